#include "platform/NumberFormat.h"
#include "support/TranslManager.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"
#include "ui/UserMessages.h"

#include <QTimer>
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

// The translation manager lives from just after the application object to the end of main.
class TTranslManagerLifetime final {
public:
    TTranslManagerLifetime() { CreateTranslManagerInstance(); }
    ~TTranslManagerLifetime() { FreeTranslManagerInstance(); }
    TTranslManagerLifetime(const TTranslManagerLifetime&) = delete;
    TTranslManagerLifetime& operator=(const TTranslManagerLifetime&) = delete;
};

// Test hook for the install test: with QF_EXIT_AFTER_LOAD=1 the program ends right after the main
// window's first showing, with status 0 when the configuration loaded and 1 otherwise. Loader
// messages then go to stderr, since nobody is there to close a message box.
bool ExitAfterLoad() {
    const char* Value = std::getenv("QF_EXIT_AFTER_LOAD");
    return Value != nullptr && std::strcmp(Value, "1") == 0;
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
    const TTranslManagerLifetime TranslManager;
    InitProcessNumberFormatFromUserSettings();
    const bool ExitAfterFirstShow = ExitAfterLoad();
    if (ExitAfterFirstShow) {
        UserMessages::LoaderErrorSink() = [](const std::string& Text) {
            std::fprintf(stderr, "quillforge: %s\n", Text.c_str());
        };
    }
    TMainF MainF;
    MainF.show();
    if (ExitAfterFirstShow) {
        QTimer::singleShot(0, &App, &QCoreApplication::quit);
    }
    const int ExitCode = TQFApplication::exec();
    return MainF.ConfigLoadFailed() ? EXIT_FAILURE : ExitCode;
}
