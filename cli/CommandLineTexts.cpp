#include "cli/CommandLineTexts.h"

#include "cli/Output.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Quoted(const std::string& Text) {
    return "«" + Text + "»";
}

// "a, b или c".
std::string Alternatives(const std::vector<std::string>& Items) {
    std::string Text;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (i > 0)
            Text += i + 1 == Items.size() ? " или " : ", ";
        Text += Items[i];
    }
    return Text;
}

std::vector<std::string> CommandNames(const CLI::App& App) {
    std::vector<std::string> Names;
    for (const CLI::App* Command : App.get_subcommands({}))
        Names.push_back(Command->get_name());
    return Names;
}

// The command the command line chose, as far as CLI11 read it before it stopped.
const CLI::App* ChosenCommand(const CLI::App& App) {
    const std::vector<CLI::App*> Chosen = App.get_subcommands();
    return Chosen.empty() ? nullptr : Chosen.front();
}

// CLI11 names the option an error is about in its message, and gives no other way to learn which it
// was: the one of the chosen command (or of the application) whose name comes first in the message.
const CLI::Option* OptionNamedIn(const CLI::App& App, const std::string& Message) {
    const CLI::Option* Found = nullptr;
    std::size_t FoundAt = std::string::npos;
    for (const CLI::App* Owner : {ChosenCommand(App), &App}) {
        if (Owner == nullptr)
            continue;
        for (const CLI::Option* Option : Owner->get_options()) {
            const std::size_t At = Message.find(Option->get_name());
            if (At < FoundAt) {
                Found = Option;
                FoundAt = At;
            }
        }
    }
    return Found;
}

// What is wrong with the command line, mapped from the kind of CLI11's error; its English message is
// read for nothing but an option's name.
std::string ProblemText(const CLI::App& App, const CLI::Error& Error) {
    const CLI::App* Command = ChosenCommand(App);
    const CLI::Option* Option = OptionNamedIn(App, Error.what());
    if (dynamic_cast<const CLI::ValidationError*>(&Error) != nullptr)
        return Error.what(); // the option's name and the message of one of our own checks
    const std::vector<std::string> Extras = App.remaining(true);
    if (dynamic_cast<const CLI::RequiredError*>(&Error) != nullptr) {
        if (Command == nullptr && !Extras.empty())
            return "Непонятный аргумент " + Quoted(Extras.front()) + ": нужна команда " +
                   Alternatives(CommandNames(App)) + ".";
        if (Command == nullptr)
            return "Не указана команда: нужна " + Alternatives(CommandNames(App)) + ".";
        if (Option != nullptr)
            return "Не задан обязательный параметр " + Option->get_name() + ".";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&Error) != nullptr && !Extras.empty()) {
        std::string Listed;
        for (const std::string& Extra : Extras)
            Listed += (Listed.empty() ? "" : ", ") + Quoted(Extra);
        return (Extras.size() == 1 ? "Непонятный аргумент " : "Непонятные аргументы: ") + Listed + ".";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&Error) != nullptr && Option != nullptr) {
        const auto Most = static_cast<std::size_t>(std::max(Option->get_items_expected_max(), 1));
        if (Option->count() > Most)
            return "Параметр " + Option->get_name() + " задан больше одного раза.";
        return "Для параметра " + Option->get_name() + " не задано значение.";
    }
    if (dynamic_cast<const CLI::ConversionError*>(&Error) != nullptr && Option != nullptr)
        return "Неподходящее значение параметра " + Option->get_name() + ".";
    return "Командная строка не подходит.";
}

// The words CLI11 puts into a help of its own accord.
constexpr std::pair<const char*, const char*> HelpLabels[] = {
    {"Usage", "Запуск"},        {"OPTIONS", "ПАРАМЕТРЫ"},        {"SUBCOMMAND", "КОМАНДА"},
    {"SUBCOMMANDS", "КОМАНДЫ"}, {"Positionals", "Аргументы"},    {"REQUIRED", "(обязательный)"},
    {"TEXT", "ТЕКСТ"},          {"Env", "Переменная окружения"}, {"Needs", "Требует"},
    {"Excludes", "Исключает"}};

// CLI11's help, with Russian headings, and its descriptions lined up by the characters a terminal shows:
// CLI11 counts bytes, and a Cyrillic letter takes two.
class TRussianHelpFormatter final : public CLI::Formatter {
public:
    TRussianHelpFormatter() {
        for (const auto& [Label, Text] : HelpLabels)
            label(Label, Text);
    }

    std::string make_option(const CLI::Option* Option, bool IsPositional) const override {
        std::string Line = "  " + make_option_name(Option, IsPositional) + make_option_opts(Option);
        const std::string Description = make_option_desc(Option);
        if (Description.empty())
            return Line + '\n';
        const std::size_t Width = DisplayWidth(Line);
        if (Width < column_width_) {
            Line.append(column_width_ - Width, ' ');
        } else {
            Line += '\n';
            Line.append(column_width_, ' ');
        }
        return Line + Description + '\n';
    }
};

std::string FailureMessage(const CLI::App* App, const CLI::Error& Error) {
    const CLI::App* Command = ChosenCommand(*App);
    return ProblemText(*App, Error) + "\nСправка: quillforge-cli " +
           (Command != nullptr ? Command->get_name() + " " : std::string()) + "--help\n";
}

} // namespace

void UseRussianCommandLineTexts(CLI::App& App) {
    const auto Formatter = std::make_shared<TRussianHelpFormatter>();
    std::vector<CLI::App*> Apps{&App};
    for (CLI::App* Command : App.get_subcommands([](CLI::App*) { return true; })) {
        Command->group("Команды");
        Apps.push_back(Command);
    }
    for (CLI::App* Each : Apps) {
        Each->formatter(Formatter);
        Each->footer(std::string(NumbersHelp) + '\n' + ClosedOutputHelp);
        Each->get_help_ptr()->description("Показать эту справку и выйти");
        // The options a command is given once it is chosen (AddOptionsWhenChosen) take the group from here.
        Each->option_defaults()->group("Параметры");
        for (CLI::Option* Option : Each->get_options())
            Option->group("Параметры");
    }
    App.failure_message(FailureMessage);
}

CLI::Validator OneOf(std::initializer_list<const char*> Values) {
    const std::vector<std::string> Allowed(Values.begin(), Values.end());
    return CLI::Validator(
        [Allowed](const std::string& Value) {
            for (const std::string& Candidate : Allowed)
                if (Value == Candidate)
                    return std::string();
            return Quoted(Value) + " не подходит: можно " + Alternatives(Allowed) + ".";
        },
        "");
}
