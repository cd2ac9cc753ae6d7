#include "ui/QFApplication.h"

#include "ui/AccessibleCheckBoxes.h"
#include "ui/AccessibleComboBoxes.h"
#include "ui/AccessibleLineEdits.h"
#include "ui/AccessibleTables.h"
#include "ui/AnswerLine.h"
#include "ui/BackgroundWork.h"
#include "ui/ContextMenuKey.h"

#include <QAccessible>

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // Qt keeps the accessible interface it first made for a widget: ours are in before any window.
    QAccessible::installFactory(&AccessibleTableFactory);
    QAccessible::installFactory(&AccessibleCheckBoxFactory);
    QAccessible::installFactory(&AccessibleAnswerLineFactory);
    QAccessible::installFactory(&AccessibleWorkProgressFactory);
    QAccessible::installFactory(&AccessibleComboBoxFactory);
    QAccessible::installFactory(&AccessibleLineEditFactory);
    OpenContextMenusWithShiftF10(*this);
}

TQFApplication::~TQFApplication() = default;
