#include "core/QFR_LogicClass.h"

#include "platform/FileSystem.h"

#include <utility>

std::string WithTrailingDelimiter(const std::string& Path, char Delim) {
    if (!Path.empty() && Path.back() == Delim) {
        return Path;
    }
    return Path + Delim;
}

std::string AppDirFromExecutablePath(const std::string& ExePath, char Delim) {
    const auto Last = ExePath.rfind(Delim);
    const std::string Dir = Last == std::string::npos ? std::string() : ExePath.substr(0, Last + 1);
    return WithTrailingDelimiter(Dir, Delim);
}

TQFR_LogicClass::TQFR_LogicClass(TMessageSink ShowLoaderError, const std::optional<std::string>& AppDirectory)
    : VerInfo(std::make_unique<TVerInfoTxtFormat>()),
      Settings(std::make_unique<TQFR_Settings>(std::move(ShowLoaderError))),
      Engine(std::make_unique<TCraftCalcEngine>()) {
    AppDir = AppDirectory ? WithTrailingDelimiter(*AppDirectory, PathDelim)
                          : AppDirFromExecutablePath(ExecutablePath(), PathDelim);
    VerInfo->Major = 0;
    VerInfo->Minor = 1;
    VerInfo->Release = 0;
    VerInfo->Revision = 61;
    VerInfo->Stage = 0;
    VerInfo->StageNumber = 0;
}

TQFR_LogicClass::~TQFR_LogicClass() = default;

bool TQFR_LogicClass::LoadConfig() {
    ConfigDir = AppDir + "configs" + PathDelim;
    return Settings->LoadFromFile(ConfigDir + "config.ini");
}
