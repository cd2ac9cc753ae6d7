#include "core/QFR_LogicClass.h"

#include "core/ProgramVersion.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"

#include <utility>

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
    return Settings->LoadFromFile(ConfigDir + "config.ini");
}
