#include "cli/Commands.h"
#include "cli/Output.h"
#include "core/ProgramVersion.h"
#include "platform/Console.h"

#include <exception>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    const std::vector<std::string> Args = CommandLineUtf8(argc, argv);
    std::vector<const char*> ArgPointers;
    for (const std::string& Arg : Args)
        ArgPointers.push_back(Arg.c_str());

    CLI::App App{"quillforge-cli: check a configuration, list its recipes, run a calculation"};
    App.set_version_flag("--version", ProgramVersionText(), "Print the version and exit");
    App.require_subcommand(1);
    const TCommand Commands[] = {AddCheckCommand(App), AddRecipesCommand(App), AddCalcCommand(App)};
    try {
        App.parse(static_cast<int>(ArgPointers.size()), ArgPointers.data());
    } catch (const CLI::ParseError& Error) {
        // CLI11 exits 0 for --help and --version; every other parse error is a usage error.
        return FinishStandardOutput(App.exit(Error) == 0 ? ExitAccepted : ExitUsage);
    }
    try {
        for (const TCommand& Command : Commands)
            if (Command.Command->parsed())
                return FinishStandardOutput(Command.Run());
        return ExitUsage;
    } catch (const std::exception& Error) {
        std::cerr << "quillforge-cli: " << Error.what() << '\n';
        return ExitRejected;
    }
}
