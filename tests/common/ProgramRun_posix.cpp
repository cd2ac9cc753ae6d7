/*
 * Runs one program to its end on POSIX and gathers its exit status and output. Standard error and
 * captured standard output go to temporary files, not pipes, so the program can write more than a
 * pipe holds while RunProgram only waits, and the files are read afterwards. A step that fails
 * before the status is known returns the untouched result, with ExitStatus -1 and empty texts.
 */
#include "common/ProgramRun.h"
#include "recipes/TempConfigFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// posix_spawn's attribute and file-action objects, released on every path.
struct TSpawnSetup final {
    posix_spawn_file_actions_t Actions{};
    posix_spawnattr_t Attributes{};
    // True only when both objects were initialised, and the destructor then destroys both. A
    // constructor that fails halfway has already undone its first step.
    bool Ready = false;

    TSpawnSetup() {
        if (posix_spawn_file_actions_init(&Actions) != 0)
            return;
        if (posix_spawnattr_init(&Attributes) != 0) {
            posix_spawn_file_actions_destroy(&Actions);
            return;
        }
        Ready = true;
    }
    ~TSpawnSetup() {
        if (Ready) {
            posix_spawnattr_destroy(&Attributes);
            posix_spawn_file_actions_destroy(&Actions);
        }
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;
};

// Both ends of a pipe, closed unless handed on.
struct TPipe final {
    int Ends[2] = {-1, -1};
    TPipe() {
        if (pipe2(Ends, O_CLOEXEC) != 0)
            Ends[0] = Ends[1] = -1;
    }
    ~TPipe() {
        for (const int End : Ends)
            if (End >= 0)
                close(End);
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
};

} // namespace

TProgramRun RunProgram(const std::vector<std::string>& Argv, const TProgramOutput& Output) {
    TProgramRun Run;
    if (Argv.empty())
        return Run;
    const TTempConfigFile OutFile("");
    const TTempConfigFile ErrFile("");
    const std::string OutPath = Output.To == TOutputTo::File ? Output.OutPath : OutFile.Path();
    const std::string ErrPath = ErrFile.Path();

    // The spawn call takes pointers to writable text, hence the copy. Args must not change once
    // its pointers are taken, and the list has to end with a null pointer.
    std::vector<std::string> Args = Argv;
    std::vector<char*> ArgPointers;
    for (std::string& Arg : Args)
        ArgPointers.push_back(Arg.data());
    ArgPointers.push_back(nullptr);

    TSpawnSetup Setup;
    TPipe Pipe;
    if (!Setup.Ready)
        return Run;
    bool Arranged = posix_spawn_file_actions_addopen(&Setup.Actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                    posix_spawn_file_actions_addopen(&Setup.Actions, 2, ErrPath.c_str(),
                                                     O_WRONLY | O_CREAT | O_TRUNC, 0600) == 0;
    if (Output.To == TOutputTo::ClosedPipe) {
        // The reading end is gone before the program starts, so the first write that reaches the
        // pipe fails whatever the output's size. The writing end is close-on-exec; its copy on 1 is not.
        close(Pipe.Ends[0]);
        Pipe.Ends[0] = -1;
        // An ignored signal stays ignored in a started program, so SIGPIPE is set back to its
        // default here, whatever the test process does with it.
        sigset_t Defaults;
        sigemptyset(&Defaults);
        sigaddset(&Defaults, SIGPIPE);
        Arranged = Arranged && Pipe.Ends[1] >= 0 &&
                   posix_spawn_file_actions_adddup2(&Setup.Actions, Pipe.Ends[1], 1) == 0 &&
                   posix_spawnattr_setsigdefault(&Setup.Attributes, &Defaults) == 0 &&
                   posix_spawnattr_setflags(&Setup.Attributes, POSIX_SPAWN_SETSIGDEF) == 0;
    } else {
        Arranged = Arranged && posix_spawn_file_actions_addopen(&Setup.Actions, 1, OutPath.c_str(),
                                                                O_WRONLY | O_CREAT | O_TRUNC, 0600) == 0;
    }
    if (!Arranged)
        return Run;

    pid_t Child = 0;
    if (posix_spawn(&Child, ArgPointers[0], &Setup.Actions, &Setup.Attributes, ArgPointers.data(), environ) !=
        0)
        return Run;
    // The child has its own copy by now. Setting -1 keeps the destructor from closing the same
    // number twice.
    if (Pipe.Ends[1] >= 0) {
        close(Pipe.Ends[1]);
        Pipe.Ends[1] = -1;
    }
    int Status = 0;
    // A signal handled in the test process can interrupt the wait, so EINTR only starts it again.
    while (waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR)
            return Run;
    // An exit with 2 gives 2, but a death by signal gives -1 and not 128 plus the signal, so a 141
    // here is a status the program itself returned.
    Run.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    if (Output.To == TOutputTo::Captured)
        Run.Out = ReadAll(OutPath);
    Run.Err = ReadAll(ErrPath);
    return Run;
}
