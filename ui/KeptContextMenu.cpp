#include "ui/KeptContextMenu.h"

#include <QAbstractScrollArea>
#include <QMenu>

void ShowActionsInAKeptMenu(QAbstractScrollArea& Area) {
    auto* Menu = new QMenu(&Area);
    Menu->setObjectName(Area.objectName() + QStringLiteral("ContextMenu"));
    Area.setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area's request comes in its viewport's coordinates.
    QObject::connect(&Area, &QWidget::customContextMenuRequested, Menu, [&Area, Menu](const QPoint& Pos) {
        // The actions as they are now: the area may have gained or lost some since the last time.
        Menu->clear();
        Menu->addActions(Area.actions());
        if (!Menu->isEmpty()) {
            Menu->exec(Area.viewport()->mapToGlobal(Pos));
        }
    });
}
