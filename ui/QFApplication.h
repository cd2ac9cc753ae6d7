#pragma once

#include <QApplication>

// The application object. It is also the one place where an error that leaves an event handler
// is caught: the user is shown its message and the event loop goes on.
class TQFApplication final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQFApplication)

public:
    TQFApplication(int& Argc, char** Argv);
    ~TQFApplication() override;

    bool notify(QObject* Receiver, QEvent* Event) override;
};
