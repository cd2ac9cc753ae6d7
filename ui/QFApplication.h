#pragma once

#include <QApplication>

// The application object. Errors never reach it: every handler catches its own (GuardedHandler.h),
// since Qt's code between the event loop and a handler is built without exceptions.
class TQFApplication final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQFApplication)

public:
    TQFApplication(int& Argc, char** Argv);
    ~TQFApplication() override;
};
