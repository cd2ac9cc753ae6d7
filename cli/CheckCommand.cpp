#include "cli/Commands.h"
#include "recipes/QFR_ConfigCheck.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

std::string ProblemLine(const std::string& Path, const RConfigProblem& Problem) {
    std::string Line = Path;
    if (Problem.Place.Line > 0)
        Line += ":" + std::to_string(Problem.Place.Line);
    Line += ": ";
    if (Problem.Severity == EConfigSeverity::Warning)
        Line += "предупреждение: ";
    return Line + Problem.Message;
}

// Counted as "label: number", which reads right for every number without plural forms.
std::string Summary(const RConfigCheck& Check) {
    const std::string Counts = "Ошибок: " + std::to_string(Check.Count(EConfigSeverity::Error)) +
                               ", предупреждений: " + std::to_string(Check.Count(EConfigSeverity::Warning)) +
                               ".";
    if (!Check.Accepted)
        return "Файл не принят. " + Counts;
    return "Файл принят. Реагентов: " + std::to_string(Check.Reagents) +
           ", рецептов: " + std::to_string(Check.Recipes) +
           ", строк реагентов: " + std::to_string(Check.Rows) + ". " + Counts;
}

std::string ProblemsJson(const std::string& Path, const RConfigCheck& Check) {
    auto Items = nlohmann::ordered_json::array();
    for (const RConfigProblem& Problem : Check.Problems) {
        const RConfigPlace& Place = Problem.Place;
        using TJson = nlohmann::ordered_json;
        TJson Item;
        Item["file"] = Path;
        Item["line"] = Place.Line > 0 ? TJson(Place.Line) : TJson(nullptr);
        Item["section"] = Place.Section.empty() ? TJson(nullptr) : TJson(Place.Section);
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
        "Check a configuration and list every problem with its line: first the errors, in the order "
        "the program reads the file and with the messages it shows (the first ones are those it stops "
        "at), then warnings about rows it would drop and recipes it cannot calculate, then a summary. "
        "Exit status 0 accepted, 1 rejected (or warnings with --strict), 2 usage error");
    auto Config = std::make_shared<TConfigOption>(*Command);
    auto Format = std::make_shared<std::string>("text");
    Command
        ->add_option("--format", *Format,
                     "text (the default): a line <file>:<line>: message per problem, then a summary line; "
                     "json: an array of {file, line, section, record, severity, message}, with null where a "
                     "place does not apply, record counted from 0, severity error or warning")
        ->check(CLI::IsMember({"text", "json"}));
    auto Strict = std::make_shared<bool>(false);
    Command->add_flag("--strict", *Strict, "Exit with status 1 when there are warnings, too");
    return {Command, [Config, Format, Strict] {
                const std::string Path = Config->ConfigPath();
                const RConfigCheck Check = CheckConfigFile(Path);
                if (*Format == "json") {
                    std::cout << ProblemsJson(Path, Check) << '\n';
                } else {
                    for (const RConfigProblem& Problem : Check.Problems)
                        std::cout << ProblemLine(Path, Problem) << '\n';
                    std::cout << Summary(Check) << '\n';
                }
                const bool Warned = Check.Count(EConfigSeverity::Warning) > 0;
                return Check.Accepted && !(*Strict && Warned) ? ExitAccepted : ExitRejected;
            }};
}
