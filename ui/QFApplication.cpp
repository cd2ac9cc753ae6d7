#include "ui/QFApplication.h"

#include "platform/ProgramDirectory.h"
#include "ui/AccessibleCheckBoxes.h"
#include "ui/AccessibleComboBoxes.h"
#include "ui/AccessibleLineEdits.h"
#include "ui/AccessibleTables.h"
#include "ui/AnswerLine.h"
#include "ui/BackgroundWork.h"
#include "ui/ContextMenuKey.h"

#include <QAccessible>

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // Only the program's own folder is asked: not the working directory, nor Qt's folders of the
    // system, which differ from one machine to the next and are not what the program ships.
    const QString Translations = QString::fromStdString(ProgramDirectory() + "translations");
    if (FQtTexts.load(QStringLiteral("qtbase_ru"), Translations)) {
        installTranslator(&FQtTexts);
    }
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
