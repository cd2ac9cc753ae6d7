#include "cli/Commands.h"

int main(int argc, char** argv) {
    UseBinaryStdStreams();
    const std::vector<std::string> Args = CommandLineUtf8(argc, argv);
    std::vector<const char*> ArgPointers;
    for (const std::string& Arg : Args)
        ArgPointers.push_back(Arg.c_str());

    CLI::App App{"quillforge-cli: check a configuration, list its recipes, run a calculation"};
    App.require_subcommand(1);
    AddCheckCommand(App);
    AddRecipesCommand(App);
    AddCalcCommand(App);
    try {
        App.parse(static_cast<int>(ArgPointers.size()), ArgPointers.data());
    } catch (const CLI::ParseError& Error) {
        // CLI11 exits 0 for --help; every other parse error is a usage error.
        return App.exit(Error) == 0 ? ExitAccepted : ExitUsage;
    } catch (const CliExit& Exit) {
        return Exit.Status;
    }
    return ExitAccepted;
}
