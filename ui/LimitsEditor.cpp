#include "ui/LimitsEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Qt's delegate puts a typed value in and closes its editor from the event loop, after the Enter
// that asked for it: input that came with the Enter (a header click in the same batch) would be
// handled first, and a calculation begun by it would find the limit not yet in place. This one does
// both while handling the Enter.
class TLimitDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        auto* Editor = qobject_cast<QWidget*>(Object);
        if (Editor != nullptr && Event->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<const QKeyEvent*>(Event);
            const bool Plain = Key->modifiers() == Qt::NoModifier || Key->modifiers() == Qt::KeypadModifier;
            if (Plain && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
                emit commitData(Editor);
                emit closeEditor(Editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(Object, Event);
    }
};

} // namespace

TLimitsEditor::TLimitsEditor(QWidget* Parent) : QTableWidget(Parent) {
    setItemDelegate(new TLimitDelegate(this));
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
        if (Hint == QAbstractItemDelegate::SubmitModelCache) {
            emit LimitEntered();
        }
        return;
    }
    QTableWidget::closeEditor(Editor, QAbstractItemDelegate::NoHint);
    if (PastLast) {
        focusNextChild();
    } else {
        focusPreviousChild();
    }
}
