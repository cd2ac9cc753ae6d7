#include "cli/cli_run_helpers.h"

#include "recipes/QFR_Settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include "platform/TextEncoding_win.h"
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string Quote(const std::string& Arg) {
#ifdef _WIN32
    // The tests pass no argument with a double quote in it.
    std::string Quoted(1, '"');
    Quoted += Arg;
    Quoted += '"';
    return Quoted;
#else
    std::string Quoted = "'";
    for (const char C : Arg)
        Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Quoted + "'";
#endif
}

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

} // namespace

TCliRun RunCli(const std::vector<std::string>& Args, const std::string& OutPath) {
    const TTempConfigFile OutFile("");
    const TTempConfigFile ErrFile("");
    std::string Command = Quote(QF_CLI_PATH);
    for (const std::string& Arg : Args) {
        Command += ' ';
        Command += Quote(Arg);
    }
#ifdef _WIN32
    const char* const NoInput = " <NUL >";
#else
    const char* const NoInput = " </dev/null >";
#endif
    // Appended piece by piece: GCC 12 warns falsely about string temporaries joined with '+'.
    Command += NoInput;
    Command += Quote(OutPath.empty() ? OutFile.Path() : OutPath);
    Command += " 2>";
    Command += Quote(ErrFile.Path());
#ifdef _WIN32
    // cmd.exe strips the outer quotes of a command line that begins with one.
    Command.insert(Command.begin(), '"');
    Command += '"';
#endif
    TCliRun Run;
#ifdef _WIN32
    // std::system would pass the UTF-8 bytes through the ANSI code page and garble Cyrillic names.
    const int Status = _wsystem(Utf8ToUtf16(Command).c_str());
#else
    int Status = std::system(Command.c_str());
    // -1 is the shell that could not be started or waited for, not the checker's answer: seen once
    // on a loaded machine, and the run is then made again.
    if (Status == -1)
        Status = std::system(Command.c_str());
#endif
#ifdef _WIN32
    Run.ExitStatus = Status;
#else
    Run.ExitStatus = Status != -1 && WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
#endif
    Run.Out = ReadAll(OutFile.Path());
    Run.Err = ReadAll(ErrFile.Path());
    return Run;
}

#ifndef _WIN32
TCliRun RunCliIntoClosedPipe(const std::vector<std::string>& Args) {
    const TTempConfigFile ErrFile("");
    const std::string ErrPath = ErrFile.Path();
    std::vector<std::string> Argv{QF_CLI_PATH};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<char*> ArgPointers;
    for (std::string& Arg : Argv)
        ArgPointers.push_back(Arg.data());
    ArgPointers.push_back(nullptr);

    TCliRun Run;
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return Run;
    // The reading end is gone before the program starts, so the first write that reaches the pipe fails
    // whatever the output's size.
    close(Pipe[0]);
    const pid_t Child = fork();
    if (Child == 0) {
        // Between fork and exec only calls that are safe in a child of a threaded process.
        const int In = open("/dev/null", O_RDONLY);
        const int Err = open(ErrPath.c_str(), O_WRONLY | O_TRUNC);
        if (In < 0 || Err < 0 || dup2(In, 0) < 0 || dup2(Pipe[1], 1) < 0 || dup2(Err, 2) < 0)
            _exit(127);
        signal(SIGPIPE, SIG_DFL);
        execv(ArgPointers[0], ArgPointers.data());
        _exit(127);
    }
    close(Pipe[1]);
    if (Child < 0)
        return Run;
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR)
            return Run;
    Run.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Run.Err = ReadAll(ErrPath);
    return Run;
}
#endif

std::string ShippedConfigPath() {
    const std::string Cli = QF_CLI_PATH;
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
