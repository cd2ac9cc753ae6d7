/*
 * Makes Enter one signal, whether it is pressed on a resting cell, which the key handler sees, or
 * ends an edit, which the closing of the editor shows.
 */
#include "ui/PlanTable.h"

#include <QKeyEvent>

TPlanTable::TPlanTable(QWidget* Parent) : QTableWidget(Parent) {
    setTabKeyNavigation(false);
}

TPlanTable::~TPlanTable() = default;

void TPlanTable::keyPressEvent(QKeyEvent* Event) {
    // Enter on the numeric pad arrives with KeypadModifier set, so a test for no modifiers alone
    // would miss it.
    const bool Unmodified = Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier;
    if (Unmodified && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        emit Entered();
        return;
    }
    QTableWidget::keyPressEvent(Event);
}

void TPlanTable::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    QTableWidget::closeEditor(Editor, Hint);
    // The delegate has put the text in (commitData comes before closeEditor on Enter).
    if (Hint == QAbstractItemDelegate::SubmitModelCache) {
        // Escape or Tab closes an editor with another hint, so neither of them emits the signal.
        emit Entered();
    }
}
