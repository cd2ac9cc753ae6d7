#include "ui/BackgroundWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Work that ends sooner never shows a dialog.
constexpr auto QuietTime = 300ms;
// How often the dialog's bar moves and the end of the work is looked for. The worker never calls
// into Qt: it only sets a flag under a mutex, which the window's thread polls.
constexpr int PollMilliseconds = 20;
constexpr int ProgressSteps = 1000;

// The progress of the work running now; read and written on the window's thread only.
TCalcProgress* RunningProgress = nullptr;

// A progress dialog that stays until the work has really stopped: "Отмена", Escape and the title
// bar's close button only ask for the stop. Were it to disappear at once, the windows behind it
// would take input while the work still runs.
class TWorkProgressDialog final : public QProgressDialog {
public:
    TWorkProgressDialog(QWidget* Parent, const QString& Title) : QProgressDialog(Parent) {
        // QProgressDialog hides itself on canceled() through a connection of its own, made by name:
        // only a disconnection of every receiver takes that one away.
        QObject::disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
        setWindowTitle(QStringLiteral("quillforge"));
        setLabelText(Title);
        setCancelButtonText(QStringLiteral("Отмена"));
        setRange(0, ProgressSteps);
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        connect(this, &QProgressDialog::canceled, this, [this] {
            setLabelText(QStringLiteral("Остановка..."));
            if (auto* Button = findChild<QPushButton*>()) {
                Button->setEnabled(false);
            }
        });
    }

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* Event) override {
        Event->ignore();
        emit canceled();
    }
};

bool IsInput(QEvent::Type Type) {
    switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Marks work as running for its whole life and keeps input away from the window the work belongs
// to. The progress dialog's modality does that for input that arrives once the dialog shows; this
// also stops input that reaches a widget some other way (sent to it directly, or already on its way
// when the dialog appeared), so that a check box cannot change under a handler that will not run.
class TRunningWork final : public QObject {
public:
    TRunningWork(QWidget* Parent, TCalcProgress& Progress)
        : FWindow(Parent != nullptr ? Parent->window() : nullptr),
          FSaved(std::exchange(RunningProgress, &Progress)) {
        qApp->installEventFilter(this);
    }
    ~TRunningWork() override {
        qApp->removeEventFilter(this);
        RunningProgress = FSaved;
    }
    TRunningWork(const TRunningWork&) = delete;
    TRunningWork& operator=(const TRunningWork&) = delete;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (FWindow == nullptr || !IsInput(Event->type()) || !Watched->isWidgetType()) {
            return false;
        }
        return static_cast<QWidget*>(Watched)->window() == FWindow;
    }

private:
    QWidget* const FWindow;
    TCalcProgress* const FSaved;
};

// The worker's thread, joined on every way out of RunInBackground: one still running then (the
// dialog could not be built, say) is asked to stop first. A thread left joinable would end the
// program, and one left running would go on using what the caller frees.
class TWorkerThread final {
public:
    TWorkerThread(TCalcProgress& Progress, std::function<void()> Body)
        : FProgress(Progress), FThread(std::move(Body)) {}
    ~TWorkerThread() {
        if (FThread.joinable()) {
            FProgress.RequestStop();
            FThread.join();
        }
    }
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    void Join() { FThread.join(); }

private:
    TCalcProgress& FProgress;
    std::thread FThread;
};

} // namespace

std::function<void(TCalcProgress&)>& BackgroundWorkStartHook() {
    static std::function<void(TCalcProgress&)> Hook;
    return Hook;
}

bool BackgroundWorkRunning() {
    return RunningProgress != nullptr;
}

void RequestBackgroundWorkStop() {
    if (RunningProgress != nullptr) {
        RunningProgress->RequestStop();
    }
}

void RunInBackground(QWidget* Parent, const QString& Title, TCalcProgress& Progress,
                     const std::function<void()>& Work) {
    if (BackgroundWorkStartHook()) {
        BackgroundWorkStartHook()(Progress);
    }
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    std::exception_ptr Error;
    const auto IsDone = [&] {
        const std::lock_guard Lock(Mutex);
        return Done;
    };

    const TRunningWork Running(Parent, Progress);
    TWorkerThread Worker(Progress, [&] {
        try {
            Work();
        } catch (...) {
            Error = std::current_exception();
        }
        {
            const std::lock_guard Lock(Mutex);
            Done = true;
        }
        Finished.notify_one();
    });

    bool QuickEnough = false;
    {
        std::unique_lock Lock(Mutex);
        QuickEnough = Finished.wait_for(Lock, QuietTime, [&] { return Done; });
    }
    if (!QuickEnough) {
        TWorkProgressDialog Dialog(Parent, Title);
        QObject::connect(&Dialog, &QProgressDialog::canceled, &Dialog,
                         [&Progress] { Progress.RequestStop(); });
        QEventLoop Loop;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, &Dialog, [&] {
            Dialog.setValue(static_cast<int>(Progress.Fraction() * ProgressSteps));
            if (IsDone()) {
                Loop.quit();
            }
        });
        Poll.start(PollMilliseconds);
        Dialog.show();
        Loop.exec();
        // The loop ends early only when the program quits: nothing would show the dialog any more, so
        // the work is stopped and awaited here.
        if (!IsDone()) {
            Progress.RequestStop();
        }
    }
    Worker.Join();
    if (Error) {
        std::rethrow_exception(Error);
    }
}
