#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

class TQFR_Settings;

// Each command of quillforge-cli registers itself on the application; the callback it installs
// runs the command and throws CliExit with the process's exit status.
struct CliExit {
    int Status;
};

// Exit statuses shared by the commands.
constexpr int ExitAccepted = 0;
constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;

void AddCheckCommand(CLI::App& App);
void AddRecipesCommand(CLI::App& App);
void AddCalcCommand(CLI::App& App);

// configs/config.ini beside the executable, the path the desktop program reads.
std::string DefaultConfigPath();

// Adds --config to a command; ConfigPath() then gives the path to read, the default one when the
// option was not given.
class TConfigOption final {
public:
    explicit TConfigOption(CLI::App& Command);
    TConfigOption(const TConfigOption&) = delete;
    TConfigOption& operator=(const TConfigOption&) = delete;
    std::string ConfigPath() const;

private:
    std::string FPath;
    CLI::Option* FOption;
};

// Loads the configuration as the desktop program does; each loader message goes to standard error
// on a line of its own, as the message box would show it.
bool LoadSettingsReporting(TQFR_Settings& Settings, const std::string& Path);

// The process's arguments in UTF-8, the form every text of the program takes; on Windows they are
// taken from the wide command line, since argv there is in the ANSI code page.
std::vector<std::string> CommandLineUtf8(int argc, char** argv);

// Standard output and error keep "\n" line ends and the bytes as written, on every platform.
void UseBinaryStdStreams();
