#pragma once

#include <QApplication>
#include <QTranslator>

// The application object. Errors never reach it: every handler catches its own (GuardedHandler.h),
// since Qt's code between the event loop and a handler is built without exceptions.
class TQFApplication final : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQFApplication)

public:
    TQFApplication(int& Argc, char** Argv);
    ~TQFApplication() override;

private:
    // Qt's own texts in Russian (a line edit's menu, the buttons of Qt's dialogs), from the catalogue
    // shipped in translations/ beside the program; without it they stay in English.
    QTranslator FQtTexts;
};
