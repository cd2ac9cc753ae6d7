#include "platform/NumberFormat.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Without a display Qt aborts with a message about platform plugins that users cannot act on.
bool DisplayAvailable(int Argc, char** Argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* Value = std::getenv(Name);
        if (Value != nullptr && *Value != '\0') {
            return true;
        }
    }
    for (int I = 1; I < Argc; ++I) {
        if (std::strcmp(Argv[I], "-platform") == 0) {
            return true;
        }
    }
    return false;
#else
    (void)Argc;
    (void)Argv;
    return true;
#endif
}

} // namespace

int main(int Argc, char** Argv) {
    if (!DisplayAvailable(Argc, Argv)) {
        std::fputs(
            "quillforge: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Start it from a desktop session, or under a virtual display: xvfb-run quillforge\n",
            stderr);
        return EXIT_FAILURE;
    }
    TQFApplication App(Argc, Argv);
    InitProcessNumberFormatFromUserSettings();
    TMainF MainF;
    MainF.show();
    const int ExitCode = TQFApplication::exec();
    return MainF.ConfigLoadFailed() ? EXIT_FAILURE : ExitCode;
}
