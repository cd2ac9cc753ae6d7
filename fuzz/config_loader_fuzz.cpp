// The whole configuration loader on arbitrary bytes written as a file. Whatever the bytes, the load
// must end with the process decimal separator as it was, report every failure through the sink
// and, when it succeeds, leave lists that match the file's sections. The checker, which reads on
// past bad records, must begin with exactly what the load showed.

#include "fuzz/FuzzCheck.h"
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"
#include "recipes/QFR_ConfigCheck.h"
#include "recipes/QFR_Settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ConfigPath;

void RemoveConfig() {
    std::error_code Ignored;
    std::filesystem::remove(ConfigPath, Ignored);
}

void WriteConfig(const std::uint8_t* Data, std::size_t Size) {
    std::FILE* File = std::fopen(ConfigPath.c_str(), "wb");
    FuzzCheck(File != nullptr, "the temporary configuration can be written");
    if (Size > 0)
        FuzzCheck(std::fwrite(Data, 1, Size, File) == Size, "the temporary configuration is complete");
    std::fclose(File);
}

bool SamePlace(const RConfigPlace& A, const RConfigPlace& B) {
    return A.Section == B.Section && A.Record == B.Record && A.Line == B.Line;
}

// The checker's errors open with the load's messages, which cover the whole first bad record; the
// rest point at later records of the file.
void CheckTheChecker(bool Loaded, const std::vector<std::string>& Messages, std::size_t Size) {
    const RConfigCheck Check = CheckConfigFile(ConfigPath);
    FuzzCheck(Check.Accepted == Loaded, "the checker accepts what the program loads");
    const std::size_t Errors = Check.Count(EConfigSeverity::Error);
    FuzzCheck(Errors >= Messages.size() && (Errors == 0) == Loaded, "the checker finds every error shown");
    for (std::size_t i = 0; i < Check.Problems.size(); ++i) {
        const RConfigProblem& Problem = Check.Problems[i];
        FuzzCheck((Problem.Severity == EConfigSeverity::Error) == (i < Errors),
                  "errors come before warnings");
        FuzzCheck(i >= Messages.size() || Problem.Message == Messages[i], "the first errors are those shown");
        FuzzCheck(Problem.Place.Line >= 0 && static_cast<std::size_t>(Problem.Place.Line) <= Size + 1,
                  "a line lies within the file");
        if (Problem.Place.Record)
            FuzzCheck(Problem.Place.Line > 0, "a record has its line");
        const bool OfTheFile = Problem.Place.Section.empty() || Problem.Place.Section == "Main";
        if (Problem.Severity == EConfigSeverity::Error)
            FuzzCheck(OfTheFile ? Errors == 1 : Problem.Place.Record.has_value(),
                      "an error of the whole file stands alone, any other is a record's");
    }
    if (Messages.size() < Errors && !Messages.empty())
        FuzzCheck(
            !SamePlace(Check.Problems[Messages.size()].Place, Check.Problems[Messages.size() - 1].Place),
            "the load shows the whole first bad record");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ConfigPath = (std::filesystem::temp_directory_path() /
                  ("quillforge_fuzz_" + std::to_string(getpid()) + "_config.ini"))
                     .string();
    std::atexit(RemoveConfig);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    WriteConfig(Data, Size);

    // The user's own separator may be anything; the load must hand it back unchanged.
    static const char UserSeparators[] = {'.', ',', '\''};
    const char UserSeparator = UserSeparators[Size % sizeof UserSeparators];
    ProcessNumberFormat().DecimalSeparator = UserSeparator;

    std::vector<std::string> Messages;
    TQFR_Settings Settings([&Messages](const std::string& Text) { Messages.push_back(Text); });
    const bool Loaded = Settings.LoadFromFile(ConfigPath);

    FuzzCheck(ProcessNumberFormat().DecimalSeparator == UserSeparator, "the decimal separator is restored");
    FuzzCheck(Loaded == Messages.empty(), "a load fails exactly when it says why");
    for (const std::string& Message : Messages)
        FuzzCheck(Message.find(ConfigPath) != std::string::npos, "every message names the file");
    CheckTheChecker(Loaded, Messages, Size);
    FuzzCheck(ProcessNumberFormat().DecimalSeparator == UserSeparator, "the checker restores the separator");
    if (!Loaded)
        return 0;

    TAnIniFile Ini;
    Ini.LoadFromFile(ConfigPath);
    AIniValueList List;
    Ini.ReadSection("Reagents", List);
    FuzzCheck(Settings.Reagents.size() == List.size(), "one reagent per record");
    Ini.ReadSection("Recipes", List);
    FuzzCheck(Settings.Recipes.size() == List.size(), "one recipe per record");
    Ini.ReadSection("RecipesRegs", List);
    std::size_t Rows = 0;
    for (const auto& Recipe : Settings.Recipes) {
        Rows += Recipe->Regs.size();
        for (std::size_t i = 0; i < Recipe->Regs.size(); ++i) {
            const RRecipeRegInfo& Row = Recipe->Regs[i];
            FuzzCheck(IsInExactFrame(Row.CraftPrcnt) && std::isfinite(Row.CritPrcnt),
                      "loaded values are numbers, the percentages exact");
            FuzzCheck(i == 0 || Recipe->Regs[i - 1].CraftPrcnt >= Row.CraftPrcnt, "rows are strongest first");
        }
    }
    FuzzCheck(Rows <= List.size(), "no row without its record");
    return 0;
}
