#include "ui/LimitsEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Qt's delegate puts a typed value in and closes its editor from the event loop, after the Enter
// that asked for it: input that came with the Enter (a header click in the same batch) would be
// handled first, and a calculation begun by it would find the value not yet in place. This one does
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
    // Tab moves within the editor as long as moveCursor finds a next cell; at either end it finds
    // none and the focus goes on to the next control, as without Tab navigation.
    setTabKeyNavigation(true);
}

TLimitsEditor::~TLimitsEditor() = default;

QModelIndex TLimitsEditor::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    if (Action != MoveNext && Action != MovePrevious) {
        return QTableWidget::moveCursor(Action, Modifiers);
    }
    // The cells Tab goes through, numbered in reading order: row R's limit is 2R, its stock 2R + 1.
    // A name stands between the previous row's stock and its own row's limit.
    const QModelIndex Current = currentIndex();
    int Next = 0;
    int Previous = -1;
    if (Current.isValid()) {
        const int RowStart = 2 * Current.row();
        if (Current.column() == LimitColumn || Current.column() == StockColumn) {
            const int Here = RowStart + (Current.column() == StockColumn ? 1 : 0);
            Next = Here + 1;
            Previous = Here - 1;
        } else {
            Next = RowStart;
            Previous = RowStart - 1;
        }
    }
    const int Target = Action == MoveNext ? Next : Previous;
    if (Target < 0 || Target >= 2 * rowCount()) {
        return {};
    }
    return model()->index(Target / 2, Target % 2 == 0 ? LimitColumn : StockColumn);
}

void TLimitsEditor::focusInEvent(QFocusEvent* Event) {
    if (rowCount() > 0 &&
        (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason)) {
        if (Event->reason() == Qt::TabFocusReason) {
            setCurrentCell(0, LimitColumn);
        } else {
            setCurrentCell(rowCount() - 1, StockColumn);
        }
    }
    QTableWidget::focusInEvent(Event);
}

void TLimitsEditor::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // Tab while typing the last stock (Shift+Tab on the first limit) leaves the editor at once, as Tab
    // on a cell that is not being typed does.
    const bool PastLast =
        Hint == QAbstractItemDelegate::EditNextItem && !moveCursor(MoveNext, Qt::NoModifier).isValid();
    const bool BeforeFirst = Hint == QAbstractItemDelegate::EditPreviousItem &&
                             !moveCursor(MovePrevious, Qt::NoModifier).isValid();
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
