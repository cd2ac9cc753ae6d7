#include "cli/Commands.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "recipes/QFR_Settings.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include "platform/TextEncoding_win.h"

#include <fcntl.h>
#include <io.h>
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#endif

std::string DefaultConfigPath() {
    return ProgramDirectory() + "configs" + PathDelim + "config.ini";
}

TConfigOption::TConfigOption(CLI::App& Command)
    : FOption(Command.add_option(
          "--config", FPath,
          "Configuration file to read (default: configs/config.ini beside this program)")) {}

std::string TConfigOption::ConfigPath() const {
    return FOption->count() > 0 ? FPath : DefaultConfigPath();
}

bool LoadSettingsReporting(TQFR_Settings& Settings, const std::string& Path) {
    Settings.ShowError = [](const std::string& Text) { std::cerr << Text << '\n'; };
    return Settings.LoadFromFile(Path);
}

std::vector<std::string> CommandLineUtf8(int argc, char** argv) {
#ifdef _WIN32
    int Count = 0;
    if (wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count)) {
        std::vector<std::string> Args;
        for (int i = 0; i < Count; ++i)
            Args.push_back(Utf16ToUtf8(Wide[i]));
        LocalFree(Wide);
        return Args;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStdStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Our output is UTF-8; a console left at its OEM code page would garble the Russian texts.
    SetConsoleOutputCP(CP_UTF8);
#endif
}
