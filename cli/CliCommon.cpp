#include "cli/Commands.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "recipes/QFR_Settings.h"

#include <iostream>
#include <utility>

std::string DefaultConfigPath() {
    return ProgramDirectory() + "configs" + PathDelim + "config.ini";
}

void AddOptionsWhenChosen(CLI::App& Command, std::function<void(CLI::App&)> AddOptions) {
    // CLI11 calls it once, when it meets the command's name.
    Command.preparse_callback(
        [&Command, AddOptions = std::move(AddOptions)](std::size_t) { AddOptions(Command); });
}

void TConfigOption::AddTo(CLI::App& Command) {
    FOption = Command
                  .add_option("--config", FPath,
                              "Файл настроек (по умолчанию configs/config.ini рядом с программой)")
                  ->option_text("ПУТЬ");
}

std::string TConfigOption::ConfigPath() const {
    return FOption != nullptr && FOption->count() > 0 ? FPath : DefaultConfigPath();
}

bool LoadSettingsReporting(TQFR_Settings& Settings, const std::string& Path) {
    Settings.ShowError = [](const std::string& Text) { std::cerr << Text << '\n'; };
    return Settings.LoadFromFile(Path);
}
