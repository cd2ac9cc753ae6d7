#include "ui/QFApplication.h"

#include "ui/AccessibleCheckBoxes.h"
#include "ui/AccessibleTables.h"

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    InstallAccessibleTables();
    InstallAccessibleCheckBoxes();
}

TQFApplication::~TQFApplication() = default;
