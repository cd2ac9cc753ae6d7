#pragma once

#include "calc/QFR_CraftCalcEngine.h"
#include "core/Calculator.h"
#include "core/VerInfoTxtFormat.h"
#include "recipes/QFR_ConfigCheck.h"
#include "recipes/QFR_Settings.h"
#include "support/MessageSink.h"

#include <memory>
#include <optional>
#include <string>

// The root of the program's own objects: version, recipe configuration, calculation engine and the
// calculator that works with them, plus the program directory the configuration is found in.
class TQFR_LogicClass final {
public:
    // Always ends with the platform's path delimiter.
    std::string AppDir;
    // Empty until LoadConfig.
    std::string ConfigDir;
    // Destroyed in reverse order, so the engine, which borrows recipes from Settings, goes first.
    const std::unique_ptr<TVerInfoTxtFormat> VerInfo;
    const std::unique_ptr<TQFR_Settings> Settings;
    const std::unique_ptr<TCraftCalcEngine> Engine;
    // The window's calculator: its requests, the answer on view and its pages, over Settings.
    const std::unique_ptr<TCalculator> Calculator;

    // ShowLoaderError receives every problem the configuration loader reports. AppDirectory
    // replaces the running executable's directory (tests run from elsewhere).
    explicit TQFR_LogicClass(TMessageSink ShowLoaderError = {},
                             const std::optional<std::string>& AppDirectory = std::nullopt);
    ~TQFR_LogicClass();
    TQFR_LogicClass(const TQFR_LogicClass&) = delete;
    TQFR_LogicClass& operator=(const TQFR_LogicClass&) = delete;

    // Loads config.ini from the "configs" sub-directory of AppDir; false when it is missing or
    // rejected (the loader has told the user why).
    bool LoadConfig();
    // Reads the same file again, as the player may have edited it meanwhile. Accepted: Settings hold
    // its data and the calculator's answer on view is of the data before. Otherwise nothing changed,
    // and the check lists every problem of the file, the loader's messages among them; nothing goes to
    // the loader's sink.
    RConfigCheck ReloadConfig();
    // The file LoadConfig reads.
    std::string ConfigFileName() const;
};
