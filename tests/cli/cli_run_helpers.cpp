/*
 * Starts the built command-line program for the tests and finds the files they compare it with.
 * Both run functions put QF_CLI_PATH in front of the caller's arguments and leave the rest to
 * RunProgram, so they differ only in where standard output goes.
 */
#include "cli/cli_run_helpers.h"

#include "recipes/QFR_Settings.h"

namespace {

std::vector<std::string> CliArgv(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv{QF_CLI_PATH};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    return Argv;
}

} // namespace

TCliRun RunCli(const std::vector<std::string>& Args, const std::string& OutPath) {
    TProgramOutput Output;
    if (!OutPath.empty())
        Output = TProgramOutput{TOutputTo::File, OutPath};
    return RunProgram(CliArgv(Args), Output);
}

#ifndef _WIN32
TCliRun RunCliIntoClosedPipe(const std::vector<std::string>& Args) {
    return RunProgram(CliArgv(Args), TProgramOutput{TOutputTo::ClosedPipe, ""});
}
#endif

std::string ShippedConfigPath() {
    const std::string Cli = QF_CLI_PATH;
    // Without a separator in the path find_last_of gives npos, and npos + 1 wraps to 0, so the
    // result is the relative configs/config.ini.
    const std::size_t Delim = Cli.find_last_of("/\\");
    return Cli.substr(0, Delim + 1) + "configs/config.ini";
}

std::string TestDataPath(const std::string& Name) {
    return std::string(QF_TEST_DATA_DIR) + "/" + Name;
}

std::string LoaderMessages(const std::string& Path) {
    std::string Lines;
    TQFR_Settings Settings([&Lines](const std::string& Text) { Lines += Text + "\n"; });
    Settings.LoadFromFile(Path);
    return Lines;
}
