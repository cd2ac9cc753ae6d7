#include "ui/QFApplication.h"

#include "ui/AccessibleTables.h"

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    InstallAccessibleTables();
}

TQFApplication::~TQFApplication() = default;
