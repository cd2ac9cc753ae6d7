#include "presentation/ConfigProblems.h"

std::string ConfigProblemLine(const std::string& Path, const RConfigProblem& Problem) {
    std::string Line = Path;
    // Appended piece by piece: GCC 12 at -O3 takes ":" + std::to_string(...) for an overlapping copy
    // (a false -Wrestrict).
    if (Problem.Place.Line > 0) {
        Line += ':';
        Line += std::to_string(Problem.Place.Line);
    }
    Line += ": ";
    if (Problem.Severity == EConfigSeverity::Warning)
        Line += "предупреждение: ";
    return Line + Problem.Message;
}

// Counted as "label: number", which reads right for every number without plural forms.
std::string ConfigCheckSummary(const RConfigCheck& Check) {
    const std::string Counts = "Ошибок: " + std::to_string(Check.Count(EConfigSeverity::Error)) +
                               ", предупреждений: " + std::to_string(Check.Count(EConfigSeverity::Warning)) +
                               ".";
    if (!Check.Accepted)
        return "Файл не принят. " + Counts;
    return "Файл принят. Реагентов: " + std::to_string(Check.Reagents) +
           ", рецептов: " + std::to_string(Check.Recipes) +
           ", строк реагентов: " + std::to_string(Check.Rows) + ". " + Counts;
}
