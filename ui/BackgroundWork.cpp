#include "ui/BackgroundWork.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Work that ends sooner never shows a dialog.
constexpr auto QuietTime = 300ms;
// How often the dialog's bar moves and the end of the work is looked for. The worker never calls
// into Qt: it only sets a flag under a mutex, which the window's thread polls.
constexpr int PollMilliseconds = 20;
// Whole percents: each step is an event a reader has to take in, and one that is slow to (a busy
// machine) would still be catching up on the steps when the work has ended.
constexpr int ProgressSteps = 100;

// How often a reader is told how far the work has got: once it has moved this many percent, but not
// sooner than the short pause after the last telling, and after the long pause whatever it moved. A
// reader speaks what it is told one utterance after another, so a faster rate would leave it behind
// the work, the more so on the slow machine that makes the work last.
constexpr int SpokenStepPercent = 10;
constexpr qint64 SpokenShortPauseMs = 2000;
constexpr qint64 SpokenLongPauseMs = 10000;

// The progress of the work running now; read and written on the window's thread only.
TCalcProgress* RunningProgress = nullptr;

// The dialog's line over the bar: what the work is, or that it is stopping. A reader knows it as a
// notification named by the percentage the bar shows while the work runs, and is told it when Tell
// shows the line anew, which AT-SPI reports and Orca speaks as the dialog, "notification" and the
// name: Qt 6.4 has no announcement of its own, and Orca says the bar's own value changes once in ten
// seconds at most. A change of the focused button's description, the other event Orca speaks, reaches
// it from Qt 6.4 without its text.
class TWorkProgressLine final : public QLabel {
public:
    TWorkProgressLine() = default;

    // What a reader hears of the line from now on.
    void SetSpoken(const QString& Spoken) { FSpoken = Spoken; }
    const QString& Spoken() const { return FSpoken; }
    // Hidden and shown again before anything is painted: nothing moves on screen.
    void Tell() {
        if (isVisible()) {
            hide();
            show();
        }
    }

private:
    QString FSpoken;
};

class TAccessibleWorkProgressLine final : public QAccessibleWidget {
public:
    explicit TAccessibleWorkProgressLine(TWorkProgressLine* Line)
        : QAccessibleWidget(Line, QAccessible::Notification) {}

    QString text(QAccessible::Text Kind) const override {
        const auto* Line = static_cast<const TWorkProgressLine*>(widget());
        if (Kind == QAccessible::Name) {
            return Line->Spoken().isEmpty() ? Line->text() : Line->Spoken();
        }
        return QAccessibleWidget::text(Kind);
    }
};

// A progress dialog that stays until the work has really stopped: "Отмена", Escape and the title
// bar's close button only ask for the stop. Were it to disappear at once, the windows behind it
// would take input while the work still runs.
class TWorkProgressDialog final : public QProgressDialog {
public:
    TWorkProgressDialog(QWidget* Parent, const QString& Title) : QProgressDialog(Parent) {
        // QProgressDialog hides itself on canceled() through a connection of its own, made by name:
        // only a disconnection of every receiver takes that one away.
        QObject::disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
        setLabel(FLine);
        setWindowTitle(QStringLiteral("quillforge"));
        // A reader says the dialog by its name as it opens: what the work is.
        setAccessibleName(Title);
        setLabelText(Title);
        setCancelButtonText(QStringLiteral("Отмена"));
        setRange(0, ProgressSteps);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        // A dialog's buttons press themselves on Enter when focused, and "Отмена" is focused: the
        // second Enter of a player who presses it twice would stop the calculation the first began.
        if (auto* Button = findChild<QPushButton*>()) {
            Button->setAutoDefault(false);
            Button->setDefault(false);
        }
        // Qt leaves the bar unnamed; its value changes reach a reader as they come.
        if (auto* Bar = findChild<QProgressBar*>()) {
            Bar->setAccessibleName(QStringLiteral("Ход расчёта"));
        }
        connect(this, &QProgressDialog::canceled, this, [this] {
            // Nothing more is told: the stop is quick, the dialog would be gone before a reader read
            // the line, and the window says what became of the work.
            FStopping = true;
            setLabelText(QStringLiteral("Остановка..."));
            FLine->SetSpoken(labelText());
            if (auto* Button = findChild<QPushButton*>()) {
                Button->setEnabled(false);
            }
        });
    }

    // Moves the bar to Value, and tells a reader where the work is: first as soon as the dialog is on
    // screen, then when it has moved far enough. The percentage alone: a reader says the dialog, named
    // by what the work is, before each telling.
    void ShowProgress(int Value) {
        setValue(Value);
        if (FStopping || !isVisible()) {
            return;
        }
        if (!FSinceTold.isValid()) {
            Tell();
            return;
        }
        if (Value == FToldValue) {
            return;
        }
        const qint64 Since = FSinceTold.elapsed();
        if ((Value - FToldValue >= SpokenStepPercent && Since >= SpokenShortPauseMs) ||
            Since >= SpokenLongPauseMs) {
            Tell();
        }
    }

    void reject() override { emit canceled(); }

protected:
    // Only Escape, the button and the close button stop the work; Enter does nothing here.
    void keyPressEvent(QKeyEvent* Event) override {
        if (Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier) {
            if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
                Event->accept();
                return;
            }
        }
        QProgressDialog::keyPressEvent(Event);
    }

    void closeEvent(QCloseEvent* Event) override {
        Event->ignore();
        emit canceled();
    }

private:
    // The value told is kept to the next telling: a reader that reads it late hears each value once.
    void Tell() {
        FToldValue = value();
        FSinceTold.start();
        FLine->SetSpoken(QStringLiteral("%1 %").arg(FToldValue));
        FLine->Tell();
    }

    // Owned by the dialog.
    TWorkProgressLine* const FLine = new TWorkProgressLine;
    int FToldValue = 0;
    QElapsedTimer FSinceTold;
    bool FStopping = false;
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

// Marks work as running for its whole life and keeps input away from every window but the progress
// dialog, as a modal dialog would. The dialog is not modal: Qt drops the window system's close
// request (the title bar's button, WM_DELETE_WINDOW) for a window under a modal one, and a player's
// close must reach the window to stop the work and close it. A quit of the program meanwhile (quit(),
// the session ending) is held back, the work asked to stop, and the quit made once it has returned.
class TRunningWork final : public QObject {
public:
    explicit TRunningWork(TCalcProgress& Progress) : FSaved(std::exchange(RunningProgress, &Progress)) {
        qApp->installEventFilter(this);
    }
    ~TRunningWork() override {
        qApp->removeEventFilter(this);
        RunningProgress = FSaved;
    }
    TRunningWork(const TRunningWork&) = delete;
    TRunningWork& operator=(const TRunningWork&) = delete;

    void SetDialog(QWidget* Dialog) { FDialog = Dialog; }
    bool QuitAsked() const { return FQuitAsked; }

protected:
    // Looks only at events to widgets and at the application's own Quit: events posted from other
    // threads to other objects are theirs to read.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == qApp) {
            if (Event->type() != QEvent::Quit) {
                return false;
            }
            FQuitAsked = true;
            RequestBackgroundWorkStop();
            Event->ignore();
            return true;
        }
        if (!Watched->isWidgetType()) {
            return false;
        }
        auto* Widget = static_cast<QWidget*>(Watched);
        if (Event->type() == QEvent::WindowActivate && Widget->isWindow() && FDialog != nullptr &&
            Widget != FDialog && FDialog->isVisible()) {
            // A click on the window behind brings the dialog forward, where Escape and "Отмена" are.
            QMetaObject::invokeMethod(
                FDialog,
                [Dialog = FDialog] {
                    Dialog->raise();
                    Dialog->activateWindow();
                },
                Qt::QueuedConnection);
            return false;
        }
        if (!IsInput(Event->type())) {
            return false;
        }
        return FDialog == nullptr || Widget->window() != FDialog;
    }

private:
    TCalcProgress* const FSaved;
    QPointer<QWidget> FDialog;
    bool FQuitAsked = false;
};

// What waits for the end of the work, to run on the window's thread once no work runs.
std::vector<std::function<void()>>& WaitingForIdle() {
    static std::vector<std::function<void()>> Actions;
    return Actions;
}

void RunWaitingActions() {
    // One at a time, each from the event loop: an action may show a modal box, or start work itself.
    while (!WaitingForIdle().empty() && !BackgroundWorkRunning()) {
        std::function<void()> Action = std::move(WaitingForIdle().front());
        WaitingForIdle().erase(WaitingForIdle().begin());
        Action();
    }
}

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

std::function<void(TCalcProgress&)>& BackgroundWorkEndHook() {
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

void RunWhenNoBackgroundWork(std::function<void()> Action) {
    if (!BackgroundWorkRunning() && WaitingForIdle().empty()) {
        Action();
        return;
    }
    WaitingForIdle().push_back(std::move(Action));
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
    // The dialog takes the focus; it goes back where the player left it.
    const QPointer<QWidget> Focus = QApplication::focusWidget();
    bool DialogShown = false;
    bool QuitAsked = false;
    {
        TRunningWork Running(Progress);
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
            Running.SetDialog(&Dialog);
            DialogShown = true;
            QObject::connect(&Dialog, &QProgressDialog::canceled, &Dialog,
                             [&Progress] { Progress.RequestStop(); });
            QEventLoop Loop;
            QTimer Poll;
            QObject::connect(&Poll, &QTimer::timeout, &Dialog, [&] {
                Dialog.ShowProgress(static_cast<int>(Progress.Fraction() * ProgressSteps));
                if (IsDone()) {
                    Loop.quit();
                }
            });
            Poll.start(PollMilliseconds);
            Dialog.show();
            Loop.exec();
            // The loop ends early only when the program exits: nothing would show the dialog any
            // more, so the work is stopped and awaited here.
            if (!IsDone()) {
                Progress.RequestStop();
            }
            Running.SetDialog(nullptr);
        }
        Worker.Join();
        if (BackgroundWorkEndHook()) {
            BackgroundWorkEndHook()(Progress);
        }
        QuitAsked = Running.QuitAsked();
    }
    if (DialogShown && Focus != nullptr && Focus->isVisible()) {
        Focus->activateWindow();
        Focus->setFocus(Qt::OtherFocusReason);
    }
    if (!WaitingForIdle().empty()) {
        QMetaObject::invokeMethod(qApp, &RunWaitingActions, Qt::QueuedConnection);
    }
    if (QuitAsked) {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    if (Error) {
        std::rethrow_exception(Error);
    }
}

QAccessibleInterface* AccessibleWorkProgressFactory(const QString&, QObject* Object) {
    auto* Line = dynamic_cast<TWorkProgressLine*>(Object);
    return Line != nullptr ? new TAccessibleWorkProgressLine(Line) : nullptr;
}
