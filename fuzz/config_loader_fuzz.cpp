// The whole configuration loader on arbitrary bytes written as a file. Whatever the bytes, the load
// must end with the process decimal separator as it was, report every failure through the sink
// and, when it succeeds, leave lists that match the file's sections.

#include "fuzz/FuzzCheck.h"
#include "platform/NumberFormat.h"
#include "recipes/LCLAnIniFile.h"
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
            FuzzCheck(std::isfinite(Row.CraftPrcnt) && std::isfinite(Row.CritPrcnt),
                      "loaded values are numbers");
            FuzzCheck(i == 0 || Recipe->Regs[i - 1].CraftPrcnt >= Row.CraftPrcnt, "rows are strongest first");
        }
    }
    FuzzCheck(Rows <= List.size(), "no row without its record");
    return 0;
}
