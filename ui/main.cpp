#include "platform/NumberFormat.h"
#include "support/TranslManager.h"
#include "ui/BackgroundWork.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"
#include "ui/UserMessages.h"

#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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

// Test hook for the screen-reader test: with QF_WORK_LASTS_MS=N every piece of work takes about N
// milliseconds, its progress moving at an even pace, as on a slow machine: the work's thread waits at
// each report until that share of the time has passed. The engine is too quick on any input the
// window takes for a reader to hear its progress otherwise.
void PaceWorkFromEnvironment() {
    const char* Value = std::getenv("QF_WORK_LASTS_MS");
    int Lasting = 0;
    // Ten minutes at most; anything else than a number of milliseconds leaves the work as it is.
    if (Value == nullptr || std::from_chars(Value, Value + std::strlen(Value), Lasting).ec != std::errc() ||
        Lasting <= 0 || Lasting > 600'000) {
        return;
    }
    BackgroundWorkStartHook() = [Lasting](TCalcProgress& Progress) {
        const auto Start = std::chrono::steady_clock::now();
        Progress.Listener = [&Progress, Start, Lasting](double Fraction) {
            const double Share = Fraction > 0.0 ? std::min(Fraction, 1.0) : 0.0;
            const auto Until = Start + std::chrono::milliseconds(static_cast<int>(Share * Lasting));
            while (!Progress.StopRequested() && std::chrono::steady_clock::now() < Until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
    };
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
    PaceWorkFromEnvironment();
    TMainF MainF;
    MainF.show();
    if (ExitAfterFirstShow) {
        QTimer::singleShot(0, &App, &QCoreApplication::quit);
    }
    const int ExitCode = TQFApplication::exec();
    return MainF.ConfigLoadFailed() ? EXIT_FAILURE : ExitCode;
}
