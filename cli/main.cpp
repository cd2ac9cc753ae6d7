#include "cli/CommandLineTexts.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "core/ProgramVersion.h"
#include "platform/Console.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <vector>

int main(int argc, char** argv) {
#ifndef _WIN32
    // A write to a pipe whose reader has gone then fails with EPIPE instead of killing the process,
    // and the output code ends it as on Windows, where there is no such signal (EndOnClosedOutput).
    std::signal(SIGPIPE, SIG_IGN);
#endif
    UseBinaryStandardStreams();
    const std::vector<std::string> Args = CommandLineUtf8(argc, argv);
    std::vector<const char*> ArgPointers;
    for (const std::string& Arg : Args)
        ArgPointers.push_back(Arg.c_str());

    // Named, so that a help shows the same usage line however the program was started.
    CLI::App App{"quillforge-cli: проверка файла настроек, его рецепты и расчёт вариантов крафта",
                 "quillforge-cli"};
    App.set_version_flag("--version", ProgramVersionText(), "Показать версию программы и выйти");
    App.require_subcommand(1);
    const TCommand Commands[] = {AddCheckCommand(App), AddRecipesCommand(App), AddCalcCommand(App),
                                 AddPlanCommand(App)};
    UseRussianCommandLineTexts(App);
    try {
        App.parse(static_cast<int>(ArgPointers.size()), ArgPointers.data());
    } catch (const CLI::ParseError& Error) {
        // CLI11 exits 0 for --help and --version; every other parse error is a usage error.
        std::ostringstream Help;
        const int Status = App.exit(Error, Help, std::cerr);
        WriteStandardOutput(Help.str());
        return FinishStandardOutput(Status == 0 ? ExitAccepted : ExitUsage);
    }
    try {
        for (const TCommand& Command : Commands)
            if (Command.Command->parsed())
                return FinishStandardOutput(Command.Run());
        return ExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "quillforge-cli: не хватило памяти\n";
        return ExitRejected;
    } catch (const std::exception& Error) {
        // The commands catch what a person can cause; anything here is a fault of the program.
        std::cerr << "quillforge-cli: внутренняя ошибка: " << Error.what() << '\n';
        return ExitRejected;
    }
}
