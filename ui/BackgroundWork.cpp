#include "ui/BackgroundWork.h"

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

namespace {

using namespace std::chrono_literals;

// Work that ends sooner never shows a dialog.
constexpr auto QuietTime = 300ms;
constexpr int ProgressSteps = 1000;

// A progress dialog that stays until the work has really stopped: "Отмена", Escape and the title
// bar's close button only ask for the stop. Were it to disappear at once, the windows behind it
// would take input while the work still runs.
class TWorkProgressDialog final : public QProgressDialog {
public:
    TWorkProgressDialog(QWidget* Parent, const QString& Title) : QProgressDialog(Parent) {
        setWindowTitle(QStringLiteral("quillforge"));
        setLabelText(Title);
        setCancelButtonText(QStringLiteral("Отмена"));
        setRange(0, ProgressSteps);
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        QObject::disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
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

} // namespace

std::function<void(TCalcProgress&)>& BackgroundWorkStartHook() {
    static std::function<void(TCalcProgress&)> Hook;
    return Hook;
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
    QEventLoop Loop;

    std::thread Worker([&] {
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
        QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection);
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
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, &Dialog,
                         [&] { Dialog.setValue(static_cast<int>(Progress.Fraction() * ProgressSteps)); });
        Poll.start(50);
        Dialog.show();
        bool Running = true;
        while (Running) {
            Loop.exec();
            const std::lock_guard Lock(Mutex);
            Running = !Done;
        }
    }
    Worker.join();
    if (Error) {
        std::rethrow_exception(Error);
    }
}
