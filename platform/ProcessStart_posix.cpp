#include "platform/ProcessStart.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

const char* const DocumentViewer = "xdg-open";

namespace {

class TSpawnAttributes final {
public:
    TSpawnAttributes() { Error = posix_spawnattr_init(&Attributes); }
    ~TSpawnAttributes() {
        if (Error == 0)
            posix_spawnattr_destroy(&Attributes);
    }
    TSpawnAttributes(const TSpawnAttributes&) = delete;
    TSpawnAttributes& operator=(const TSpawnAttributes&) = delete;

    int Error;
    posix_spawnattr_t Attributes{};
};

// The viewer must not inherit what the GUI threads happen to block or ignore, nor die with the
// terminal the program was started from.
int PrepareAttributes(TSpawnAttributes& Spawn) {
    if (Spawn.Error != 0)
        return Spawn.Error;
    sigset_t Signals;
    sigemptyset(&Signals);
    if (const int Error = posix_spawnattr_setsigmask(&Spawn.Attributes, &Signals); Error != 0)
        return Error;
    sigaddset(&Signals, SIGPIPE);
    if (const int Error = posix_spawnattr_setsigdefault(&Spawn.Attributes, &Signals); Error != 0)
        return Error;
    short Flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    Flags |= POSIX_SPAWN_SETSID;
#endif
    return posix_spawnattr_setflags(&Spawn.Attributes, Flags);
}

// What a failed viewer's end means to a player. The desktop's opener ends with 3 (a tool it needs is
// missing) or 4 (nothing took the file) when no program is set up for the document's type: that is
// said in words, with the file's place, and the command stays for whoever sets up the desktop.
std::string FailureText(const std::string& Program, const std::string& Argument, int Code) {
    const std::string CommandLine = CommandLineText(Program, Argument);
    if (Program == DocumentViewer && (Code == 3 || Code == 4)) {
        return "Не удалось открыть " + Argument +
               ": в системе не настроена программа для текстовых файлов. Откройте этот файл любым "
               "текстовым редактором. (Команда " +
               CommandLine + " завершилась с кодом " + std::to_string(Code) + ".)";
    }
    return "Не удалось открыть " + CommandLine + ": код завершения " + std::to_string(Code);
}

// Without a wait the child would stay a zombie until this program ends, and its failure would go
// unnoticed. A thread that only waits keeps the user interface free and needs no SIGCHLD handler,
// which would fight with any other code of the process that starts children. The sink is the one
// of the start, copied, so a change of it meanwhile cannot race with the thread.
void WaitInBackground(pid_t Child, const std::string& Program, const std::string& Argument,
                      TFailedProcessSink OnFailure) {
    try {
        std::thread([Child, Program, Argument, OnFailure = std::move(OnFailure)] {
            int Status = 0;
            while (waitpid(Child, &Status, 0) < 0) {
                if (errno != EINTR)
                    return;
            }
            const bool Failed = !WIFEXITED(Status) || WEXITSTATUS(Status) != 0;
            if (Failed && OnFailure) {
                const int Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
                OnFailure(FailureText(Program, Argument, Code));
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped when this program ends, and a failure goes unseen.
    }
}

} // namespace

void StartDetachedProcess(const std::string& Program, const std::string& Argument) {
    TSpawnAttributes Spawn;
    int Error = PrepareAttributes(Spawn);
    pid_t Child = 0;
    if (Error == 0) {
        // posix_spawnp takes non-const strings for historical reasons and does not change them.
        char* const Argv[] = {const_cast<char*>(Program.c_str()), const_cast<char*>(Argument.c_str()),
                              nullptr};
        Error = posix_spawnp(&Child, Program.c_str(), nullptr, &Spawn.Attributes, Argv, environ);
    }
    if (Error != 0) {
        throw std::runtime_error("Не удалось запустить " + CommandLineText(Program, Argument) +
                                 ": код ошибки " + std::to_string(Error));
    }
    WaitInBackground(Child, Program, Argument, FailedProcessSink());
}
