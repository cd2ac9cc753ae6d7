#include "ui/LimitsEditor.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Qt's delegate puts a typed value in and closes its editor from the event loop, after the Enter
// that asked for it: input that came with the Enter (a header click in the same batch) would be
// handled first, and a calculation begun by it would find the value not yet in place. This one does
// both while handling the Enter.
// More than one line: a column copied from a spreadsheet, which ends its last line too.
bool ClipboardHoldsLines() {
    QString Text = QGuiApplication::clipboard()->text();
    while (Text.endsWith(QLatin1Char('\n')) || Text.endsWith(QLatin1Char('\r'))) {
        Text.chop(1);
    }
    return Text.contains(QLatin1Char('\n')) || Text.contains(QLatin1Char('\r'));
}

class TLimitDelegate final : public QStyledItemDelegate {
public:
    explicit TLimitDelegate(TLimitsEditor* Parent) : QStyledItemDelegate(Parent), FEditor(Parent) {}

    // A reader hears the field being typed as it takes the focus, and nothing else of the cell: the
    // field says which reagent and which column it is, and what the cell's description says.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override {
        QWidget* Editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (Editor != nullptr) {
            const QString Reagent = Index.sibling(Index.row(), TLimitsEditor::NameColumn).data().toString();
            const QString Column = Index.model()->headerData(Index.column(), Qt::Horizontal).toString();
            Editor->setAccessibleName(QStringLiteral("%1, %2").arg(Reagent, Column));
            Editor->setAccessibleDescription(Index.data(Qt::AccessibleDescriptionRole).toString());
        }
        return Editor;
    }

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        auto* Editor = qobject_cast<QWidget*>(Object);
        if (Editor != nullptr && Event->type() == QEvent::KeyPress) {
            const auto* Key = static_cast<const QKeyEvent*>(Event);
            // Lines into one cell would be run together: the typing is given up for the paste down
            // the column, which leaves the cells as they were if any line is refused.
            if (Key->matches(QKeySequence::Paste) && ClipboardHoldsLines()) {
                emit closeEditor(Editor, QAbstractItemDelegate::RevertModelCache);
                FEditor->AskForColumnPaste();
                return true;
            }
            const bool Plain = Key->modifiers() == Qt::NoModifier || Key->modifiers() == Qt::KeypadModifier;
            if (Plain && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
                emit commitData(Editor);
                emit closeEditor(Editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(Object, Event);
    }

private:
    TLimitsEditor* const FEditor;
};

} // namespace

TLimitsEditor::TLimitsEditor(QWidget* Parent) : QTableWidget(Parent) {
    setItemDelegate(new TLimitDelegate(this));
    // Tab moves within the editor as long as moveCursor finds a next cell; at either end it finds
    // none and the focus goes on to the next control, as without Tab navigation.
    setTabKeyNavigation(true);
    // A name longer than the others may widen its column; a recipe of more rows makes the editor taller.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TLimitsEditor::FitToRows);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TLimitsEditor::FitToRows);
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& TopLeft) {
        if (TopLeft.column() == NameColumn) {
            FitNameColumn();
        }
    });
}

void TLimitsEditor::SetColumnRoom(int NameLeast, int NameDesigned, int PriceLeast) {
    FNameLeast = NameLeast;
    FNameDesigned = NameDesigned;
    FPriceLeast = PriceLeast;
    int Least = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) +
                NameLeast + PriceLeast;
    for (int Column = PrcntColumn; Column < PriceColumn; ++Column) {
        Least += columnWidth(Column);
    }
    setMinimumWidth(Least);
    FitNameColumn();
}

int TLimitsEditor::RowsHeight() const {
    return 2 * frameWidth() + horizontalHeader()->sizeHint().height() + verticalHeader()->length();
}

QSize TLimitsEditor::sizeHint() const {
    return {QTableWidget::sizeHint().width(), std::max(minimumHeight(), RowsHeight())};
}

void TLimitsEditor::FitToRows() {
    // Never taller than the rows: the room under the last one is the results grid's.
    setMaximumHeight(std::max(minimumHeight(), RowsHeight()));
    updateGeometry();
    FitNameColumn();
}

void TLimitsEditor::FitNameColumn() {
    if (FNameDesigned <= 0) {
        return;
    }
    int Needed = horizontalHeader()->sectionSizeHint(NameColumn);
    for (int Row = 0; Row < rowCount(); ++Row) {
        if (const QTableWidgetItem* Name = item(Row, NameColumn)) {
            // An item without a font of its own is drawn in the editor's.
            const QFontMetrics Metrics =
                Name->data(Qt::FontRole).isValid() ? QFontMetrics(Name->font()) : fontMetrics();
            Needed = std::max(Needed, Metrics.horizontalAdvance(Name->text()) + CellTextMargins);
        }
    }
    int Others = FPriceLeast;
    for (int Column = PrcntColumn; Column < PriceColumn; ++Column) {
        Others += columnWidth(Column);
    }
    const int Room = viewport()->width() - Others;
    setColumnWidth(NameColumn, std::max(FNameLeast, std::min(Room, std::max(FNameDesigned, Needed))));
}

bool TLimitsEditor::viewportEvent(QEvent* Event) {
    // The viewport, not the editor: a scroll bar that comes or goes changes the room too.
    if (Event->type() == QEvent::Resize) {
        FitNameColumn();
    }
    return QTableWidget::viewportEvent(Event);
}

TLimitsEditor::~TLimitsEditor() = default;

QModelIndex TLimitsEditor::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) {
    if (Action != MoveNext && Action != MovePrevious) {
        return QTableWidget::moveCursor(Action, Modifiers);
    }
    // The cells Tab goes through, numbered in reading order: row R's limit is 3R, its stock 3R + 1, its
    // price 3R + 2. A name and a % stand between the previous row's price and the row's own limit.
    constexpr int PerRow = PriceColumn - LimitColumn + 1;
    const QModelIndex Current = currentIndex();
    int Next = 0;
    int Previous = -1;
    if (Current.isValid()) {
        const int RowStart = PerRow * Current.row();
        if (IsInputColumn(Current.column())) {
            const int Here = RowStart + Current.column() - LimitColumn;
            Next = Here + 1;
            Previous = Here - 1;
        } else {
            Next = RowStart;
            Previous = RowStart - 1;
        }
    }
    const int Target = Action == MoveNext ? Next : Previous;
    if (Target < 0 || Target >= PerRow * rowCount()) {
        return {};
    }
    return model()->index(Target / PerRow, LimitColumn + Target % PerRow);
}

void TLimitsEditor::focusInEvent(QFocusEvent* Event) {
    if (rowCount() > 0 &&
        (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason)) {
        if (Event->reason() == Qt::TabFocusReason) {
            setCurrentCell(0, LimitColumn);
        } else {
            setCurrentCell(rowCount() - 1, PriceColumn);
        }
    }
    QTableWidget::focusInEvent(Event);
}

void TLimitsEditor::keyPressEvent(QKeyEvent* Event) {
    // Before the edit triggers, which would open the cell's editor and paste the lines into it.
    if (Event->matches(QKeySequence::Paste) && state() != EditingState && IsInputColumn(currentColumn())) {
        Event->accept();
        AskForColumnPaste();
        return;
    }
    QTableWidget::keyPressEvent(Event);
}

void TLimitsEditor::AskForColumnPaste() {
    if (currentIndex().isValid() && IsInputColumn(currentColumn())) {
        emit ColumnPasteAsked(currentIndex());
    }
}

void TLimitsEditor::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // Tab while typing the last price (Shift+Tab on the first limit) leaves the editor at once, as Tab
    // on a cell that is not being typed does.
    const bool PastLast =
        Hint == QAbstractItemDelegate::EditNextItem && !moveCursor(MoveNext, Qt::NoModifier).isValid();
    const bool BeforeFirst = Hint == QAbstractItemDelegate::EditPreviousItem &&
                             !moveCursor(MovePrevious, Qt::NoModifier).isValid();
    // Tab while typing puts the text in and goes on to the next cell as Tab on a cell does, with no
    // editor open there: typing over it replaces it all the same. Qt would open the next cell's
    // editor, whose text events Orca takes for the focus before the focus comes, and then it says
    // nothing of where the player is; a cell taking the focus it says with its reagent and column.
    if (!PastLast && !BeforeFirst &&
        (Hint == QAbstractItemDelegate::EditNextItem || Hint == QAbstractItemDelegate::EditPreviousItem)) {
        QTableWidget::closeEditor(Editor, QAbstractItemDelegate::NoHint);
        const QModelIndex Next =
            moveCursor(Hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (Next.isValid()) {
            setCurrentIndex(Next);
        }
        return;
    }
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
