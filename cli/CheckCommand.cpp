#include "cli/CommandLineTexts.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "presentation/ConfigProblems.h"
#include "recipes/QFR_ConfigCheck.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// With no problems the result is an empty array, not empty text, so the output still parses as
// JSON.
std::string ProblemsJson(const std::string& Path, const RConfigCheck& Check) {
    auto Items = nlohmann::ordered_json::array();
    for (const RConfigProblem& Problem : Check.Problems) {
        const RConfigPlace& Place = Problem.Place;
        using TJson = nlohmann::ordered_json;
        // The ordered type keeps the keys in the order they are assigned here; plain
        // nlohmann::json would sort them by name.
        TJson Item;
        Item["file"] = Path;
        Item["line"] = Place.Line > 0 ? TJson(Place.Line) : TJson(nullptr);
        Item["section"] = Place.Section.empty() ? TJson(nullptr) : TJson(Place.Section);
        // Tests presence, not value: record 0 is the first one and prints as 0, not null.
        Item["record"] = Place.Record ? TJson(*Place.Record) : TJson(nullptr);
        Item["severity"] = Problem.Severity == EConfigSeverity::Error ? "error" : "warning";
        Item["message"] = Problem.Message;
        Items.push_back(std::move(Item));
    }
    // Names and values come from the file and the path from the command line, neither of them
    // necessarily UTF-8: bytes that are not become U+FFFD instead of ending the run.
    return Items.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

TCommand AddCheckCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand(
        "check",
        "Проверить файл настроек и перечислить все его проблемы с номерами строк: сначала ошибки в "
        "том порядке, в каком их встречает программа, и с её сообщениями (на первой из них она "
        "останавливается), затем предупреждения о строках, которые она пропустит, и о рецептах, "
        "которые нельзя рассчитать или выбрать, в конце итог (код завершения 0 — файл принят, 1 — не принят "
        "или, с --strict, есть предупреждения, 2 — командная строка не подходит)");
    auto Config = std::make_shared<TConfigOption>();
    auto Format = std::make_shared<std::string>("text");
    auto Strict = std::make_shared<bool>(false);
    AddOptionsWhenChosen(*Command, [Config, Format, Strict](CLI::App& Chosen) {
        Config->AddTo(Chosen);
        Chosen
            .add_option("--format", *Format,
                        "text (по умолчанию): по строке <файл>:<строка>: сообщение на каждую проблему, затем "
                        "итог; json: массив {file, line, section, record, severity, message}, null там, где "
                        "места нет, record считается от 0, severity — error или warning")
            ->option_text("text|json")
            ->check(OneOf({"text", "json"}));
        Chosen.add_flag("--strict", *Strict, "Код завершения 1 и тогда, когда есть только предупреждения");
    });
    return {Command, [Config, Format, Strict] {
                const std::string Path = Config->ConfigPath();
                const RConfigCheck Check = CheckConfigFile(Path);
                std::string Text;
                if (*Format == "json") {
                    Text = ProblemsJson(Path, Check) + '\n';
                } else {
                    for (const RConfigProblem& Problem : Check.Problems)
                        Text += ConfigProblemLine(Path, Problem) + '\n';
                    Text += ConfigCheckSummary(Check) + '\n';
                }
                WriteStandardOutput(Text);
                const bool Warned = Check.Count(EConfigSeverity::Warning) > 0;
                return Check.Accepted && !(*Strict && Warned) ? ExitAccepted : ExitRejected;
            }};
}
