#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

class TQFR_Settings;

// Exit statuses shared by the commands: each means one thing.
constexpr int ExitAccepted = 0;
// A configuration rejected, an unknown recipe, a calculation that failed.
constexpr int ExitRejected = 1;
// The command line asks for something that cannot be: an unknown option, a malformed value.
constexpr int ExitUsage = 2;
// Standard output's reader went away before everything was written (a closed pipe): 128 + SIGPIPE,
// what a shell shows for any Unix tool in that case, so that scripts tell a cut listing from a
// whole one as they do for those tools.
constexpr int ExitClosedOutput = 141;

// Each command of quillforge-cli registers itself on the application and gives back what runs it
// once the command line has chosen it: Run returns the process's exit status. Its options are added
// by AddOptionsWhenChosen.
struct TCommand {
    CLI::App* Command;
    std::function<int()> Run;
};
TCommand AddCheckCommand(CLI::App& App);
TCommand AddRecipesCommand(CLI::App& App);
TCommand AddCalcCommand(CLI::App& App);
TCommand AddPlanCommand(CLI::App& App);

// Has AddOptions give Command its options when the command line names the command, before CLI11 reads
// the arguments after the name. A run uses one command, and CLI11 takes far longer to add an option than
// to read one: the options of the other two commands cost a short run as many instructions as its
// calculation. A help of the program, which lists the commands, shows their names and descriptions only.
void AddOptionsWhenChosen(CLI::App& Command, std::function<void(CLI::App&)> AddOptions);

// configs/config.ini beside the executable, the path the desktop program reads.
std::string DefaultConfigPath();

// --config of a command, once AddTo has added it; ConfigPath() then gives the path to read, the default
// one when the option was not given.
class TConfigOption final {
public:
    TConfigOption() = default;
    TConfigOption(const TConfigOption&) = delete;
    TConfigOption& operator=(const TConfigOption&) = delete;
    void AddTo(CLI::App& Command);
    std::string ConfigPath() const;

private:
    std::string FPath;
    CLI::Option* FOption = nullptr;
};

// Loads the configuration as the desktop program does; each loader message goes to standard error
// on a line of its own, as the message box would show it.
bool LoadSettingsReporting(TQFR_Settings& Settings, const std::string& Path);
