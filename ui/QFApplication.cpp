#include "ui/QFApplication.h"

#include "ui/UserMessages.h"

#include <exception>

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

TQFApplication::~TQFApplication() = default;

bool TQFApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& Error) {
        UserMessages::ShowErrorReport(Error.what());
    } catch (...) {
        UserMessages::ShowErrorReport("Unknown error in TQFApplication.notify.");
    }
    return false;
}
