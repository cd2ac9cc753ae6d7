#include "core/QFR_LogicClass.h"

#include "core/ProgramVersion.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"

#include <utility>
#include <vector>

TQFR_LogicClass::TQFR_LogicClass(TMessageSink ShowLoaderError, const std::optional<std::string>& AppDirectory)
    : VerInfo(std::make_unique<TVerInfoTxtFormat>()),
      Settings(std::make_unique<TQFR_Settings>(std::move(ShowLoaderError))),
      Engine(std::make_unique<TCraftCalcEngine>()), Calculator(std::make_unique<TCalculator>(*Settings)) {
    AppDir = AppDirectory ? WithTrailingDelimiter(*AppDirectory) : ProgramDirectory();
    SetProgramVersion(*VerInfo);
}

TQFR_LogicClass::~TQFR_LogicClass() = default;

bool TQFR_LogicClass::LoadConfig() {
    ConfigDir = AppDir + "configs" + PathDelim;
    return Settings->LoadFromFile(ConfigFileName());
}

std::string TQFR_LogicClass::ConfigFileName() const {
    return AppDir + "configs" + PathDelim + "config.ini";
}

RConfigCheck TQFR_LogicClass::ReloadConfig() {
    // The check reads on past the first bad record, so the player sees everything to mend at once.
    RConfigCheck Check = CheckConfigFile(ConfigFileName());
    if (!Check.Accepted)
        return Check;
    // The file may change between the two reads: what the load then says is what there is to tell.
    std::vector<std::string> Said;
    TMessageSink Shown =
        std::exchange(Settings->ShowError, [&Said](const std::string& Text) { Said.push_back(Text); });
    bool Loaded = false;
    try {
        Loaded = Settings->LoadFromFile(ConfigFileName());
    } catch (...) {
        Settings->ShowError = std::move(Shown);
        throw;
    }
    Settings->ShowError = std::move(Shown);
    if (!Loaded) {
        RConfigCheck Failed;
        for (std::string& Text : Said)
            Failed.Problems.push_back({EConfigSeverity::Error, {}, std::move(Text)});
        return Failed;
    }
    ConfigDir = AppDir + "configs" + PathDelim;
    Calculator->ConfigurationReplaced();
    return Check;
}
