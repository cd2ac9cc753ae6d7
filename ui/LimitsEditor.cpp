#include "ui/LimitsEditor.h"

#include <QFocusEvent>

TLimitsEditor::TLimitsEditor(QWidget* Parent) : QTableWidget(Parent) {
    // Tab moves within the editor as long as moveCursor finds a next limit; at either end it finds
    // none and the focus goes on to the next control, as without Tab navigation.
    setTabKeyNavigation(true);
}

TLimitsEditor::~TLimitsEditor() = default;

QModelIndex TLimitsEditor::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    if (Action != MoveNext && Action != MovePrevious) {
        return QTableWidget::moveCursor(Action, Modifiers);
    }
    const QModelIndex Current = currentIndex();
    int Row = Current.isValid() ? Current.row() : -1;
    // From a name, Tab goes to the limit beside it.
    if (!(Action == MoveNext && Current.isValid() && Current.column() != LimitColumn)) {
        Row += Action == MoveNext ? 1 : -1;
    }
    if (Row < 0 || Row >= rowCount()) {
        return {};
    }
    return model()->index(Row, LimitColumn);
}

void TLimitsEditor::focusInEvent(QFocusEvent* Event) {
    if (rowCount() > 0 &&
        (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason)) {
        setCurrentCell(Event->reason() == Qt::TabFocusReason ? 0 : rowCount() - 1, LimitColumn);
    }
    QTableWidget::focusInEvent(Event);
}

void TLimitsEditor::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // Tab while typing the last limit (Shift+Tab on the first) leaves the editor at once, as Tab on
    // a limit that is not being typed does.
    const bool PastLast = Hint == QAbstractItemDelegate::EditNextItem && currentRow() == rowCount() - 1;
    const bool BeforeFirst = Hint == QAbstractItemDelegate::EditPreviousItem && currentRow() == 0;
    if (!PastLast && !BeforeFirst) {
        QTableWidget::closeEditor(Editor, Hint);
        return;
    }
    QTableWidget::closeEditor(Editor, QAbstractItemDelegate::NoHint);
    if (PastLast) {
        focusNextChild();
    } else {
        focusPreviousChild();
    }
}
