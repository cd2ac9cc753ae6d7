/*
 * Pushes and pops Qt's stack of override cursors, so objects can nest.
 */
#include "ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

TBusyCursor::TBusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor() {
    QApplication::restoreOverrideCursor();
}
