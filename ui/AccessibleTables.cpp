/*
 * Gives screen readers a table view as one interface with numbered children: a corner, column
 * headers, row headers and cells. The table makes a child when asked for it and remembers its id
 * by layout number. The child holds no text or state of its own and reads the view and model at
 * each call. A separate event filter, attached to a view on request, remembers the row the current
 * cell came from. The cells look that filter up to decide whether to speak the column's title and
 * the row's note. A number is meaningful only for the present row and column counts, so children
 * are checked against their number or dropped when the model changes.
 */
#include "ui/AccessibleTables.h"

#include "ui/AccessibleWholeText.h"
#include "ui/BackgroundWork.h"
#include "ui/HeaderClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <algorithm>

// Qt's interfaces of a table and its cells are not public, so the whole table is made here, child for
// child as Qt makes it: a view sends its focus and selection events with the child index Qt's layout
// gives a cell, row by row with the headers first, the corner at 0:
//   0            column header 0 ... column header C-1
//   row header 0 cell (0, 0)    ... cell (0, C-1)
// Hidden headers keep their places, as in Qt.

namespace {

// A view without a model counts as zero columns and zero rows, which leaves a layout of one child,
// the corner. Code that gets past the bounds check with a header or cell number can therefore rely
// on a model being there.
int ColumnsOf(const QTableView& View) {
    return View.model() != nullptr ? View.model()->columnCount(View.rootIndex()) : 0;
}

int RowsOf(const QTableView& View) {
    return View.model() != nullptr ? View.model()->rowCount(View.rootIndex()) : 0;
}

// The 1s make room for the header row and the header column. With 3 columns a layout row is 4
// wide, so cell (1, 2) is 2 * 4 + 2 + 1 = 11. TAccessibleTable::child() undoes this, and the two
// must change together.
int LogicalIndex(const QTableView& View, int Row, int Column) {
    return (Row + 1) * (ColumnsOf(View) + 1) + Column + 1;
}

// The reader class has no Q_OBJECT, so findChild cannot search for its type. Of() looks for this
// object name among the view's direct children and then confirms the type with a dynamic_cast.
const QString CurrentCellReaderName = QStringLiteral("qf_current_cell_reader");

// Follows where a view's current cell came from, and says it to a reader when the view takes the
// focus. Qt tells a reader of the view itself then; the cell is told from the event loop, after that.
class TCurrentCellReader final : public QObject {
public:
    // The connections go to the selection model and the model the view has at this moment. Models
    // set on the view later are not followed, so the view must have its model first.
    TCurrentCellReader(QTableView& View, bool ColumnNames)
        : QObject(&View), FView(&View), FColumnNames(ColumnNames) {
        setObjectName(CurrentCellReaderName);
        View.installEventFilter(this);
        if (QItemSelectionModel* Selection = View.selectionModel()) {
            // Only the row left behind is kept. Going from (2, 1) to (2, 2) stores 2, which equals
            // the new row, a move within the row. Going from (2, 1) to (3, 1) also stores 2, which
            // differs from 3, so row 3 is being entered.
            connect(Selection, &QItemSelectionModel::currentChanged, this,
                    [this](const QModelIndex&, const QModelIndex& Previous) {
                        FCameFromRow = Previous.isValid() ? Previous.row() : -1;
                    });
        }
        if (View.model() != nullptr) {
            // After a reset the remembered number may belong to a different row, and the selection
            // model is reset without a currentChanged signal. With -1 the next cell read counts as
            // entered from outside.
            connect(View.model(), &QAbstractItemModel::modelReset, this, [this] { FCameFromRow = -1; });
        }
    }

    // Null for a view that was never given a reader. Callers take that to mean the table does not
    // read by rows.
    static const TCurrentCellReader* Of(const QTableView& View) {
        return dynamic_cast<const TCurrentCellReader*>(
            View.findChild<QObject*>(CurrentCellReaderName, Qt::FindDirectChildrenOnly));
    }

    bool ColumnNames() const { return FColumnNames; }
    // Whether the arrows moved the current cell to Index within its row: the reader says the column
    // itself then, and has just said the row.
    bool MovedWithinRow(const QModelIndex& Index) const {
        return FView != nullptr && FView->currentIndex() == Index && FCameFromRow == Index.row();
    }
    // Whether the reader is entering Row: the current cell is in it and came from elsewhere.
    bool EnteringRow(int Row) const {
        // A remembered row of -1 differs from any real row, so coming from outside counts as
        // entering. With no current cell the view's row is -1, and the answer is false for a real
        // row.
        return FView != nullptr && FView->currentIndex().row() == Row && FCameFromRow != Row;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FView && Event->type() == QEvent::FocusIn) {
            // Entered from outside: the whole row is new to the reader.
            FCameFromRow = -1;
            // Queued so that it runs after the view has handled the focus event. With this object
            // as the context, Qt drops the call if the reader is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { SayCurrentCell(); }, Qt::QueuedConnection);
        }
        // The event is only watched. Returning true would keep the focus event from the view.
        return false;
    }

private:
    void SayCurrentCell() const {
        // Gone on meanwhile, or into a cell's editor, which the reader follows itself.
        if (FView == nullptr || QApplication::focusWidget() != FView.data()) {
            return;
        }
        const QModelIndex Current = FView->currentIndex();
        if (!Current.isValid()) {
            return;
        }
        QAccessibleEvent Event(FView.data(), QAccessible::Focus);
        // The event names the view plus a child number, and Qt turns the number into an interface
        // through the table's child(). It must therefore be the layout number, not a row or a
        // column.
        Event.setChild(LogicalIndex(*FView, Current.row(), Current.column()));
        QAccessible::updateAccessibility(&Event);
    }

    const QPointer<QTableView> FView;
    const bool FColumnNames;
    // The row of the cell that was current before this one, or -1 if there was none, the focus
    // came from outside or the model was reset.
    int FCameFromRow = -1;
};

// What every child of a table shares: it lives as long as the table's interface keeps it, has no
// children, and reads everything from the view when asked.
class TTableChild : public QAccessibleInterface {
public:
    explicit TTableChild(QTableView* View) : FView(View) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    // Asks Qt for the view's interface rather than storing a pointer to it. Qt keeps one interface
    // for an object, which is what lets indexOfChild() compare the result with itself.
    QAccessibleInterface* parent() const override {
        return FView ? QAccessible::queryAccessibleInterface(FView.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    // Where this child stands in the table's layout now; -1 once it stands nowhere.
    virtual int LogicalIndexNow() const = 0;

protected:
    // Becomes null when the view is destroyed, while a reader may still hold the child. Methods
    // that use the view test it first, directly or through isValid().
    QPointer<QTableView> FView;
};

// Fills place 0 so that the numbers of the headers and cells come out right. It says it is
// invisible and has no name and no area, so there is nothing in it to read.
class TCornerButton final : public TTableChild {
public:
    using TTableChild::TTableChild;
    bool isValid() const override { return FView != nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override {
        QAccessible::State State;
        State.invisible = true;
        return State;
    }
    int LogicalIndexNow() const override { return FView ? 0 : -1; }
};

// A column or row header. A column header of a header that takes clicks can be pressed.
class THeaderCell final : public TTableChild, public QAccessibleActionInterface {
public:
    THeaderCell(QTableView* View, int Section, Qt::Orientation Orientation)
        : TTableChild(View), FSection(Section), FOrientation(Orientation) {}

    // A header remembers a plain section number, which does not move with the model's rows or
    // columns. If the table shrinks from 5 rows to 3, the headers of sections 3 and 4 turn invalid
    // here.
    bool isValid() const override {
        return FView != nullptr && FView->model() != nullptr && FSection < Count();
    }

    QString text(QAccessible::Text Kind) const override {
        if (!isValid()) {
            return {};
        }
        const QAbstractItemModel& Model = *FView->model();
        switch (Kind) {
        case QAccessible::Name: {
            const QString Spoken =
                Model.headerData(FSection, FOrientation, Qt::AccessibleTextRole).toString();
            // The model's spoken text wins if it has one. Otherwise the title on screen is the
            // name.
            return Spoken.isEmpty() ? Model.headerData(FSection, FOrientation, Qt::DisplayRole).toString()
                                    : Spoken;
        }
        case QAccessible::Description:
            return Model.headerData(FSection, FOrientation, Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QHeaderView& Header = this->Header();
        const QPoint Origin = Header.viewport()->mapToGlobal(QPoint(0, 0));
        // The position is relative to the header's viewport and takes scrolling into account. With
        // the viewport at screen x 100, a section at 80 that is 60 wide spans x from 180 to 239.
        const int Position = Header.sectionViewportPosition(FSection);
        const int Size = Header.sectionSize(FSection);
        return FOrientation == Qt::Horizontal
                   ? QRect(Origin.x() + Position, Origin.y(), Size, Header.viewport()->height())
                   : QRect(Origin.x(), Origin.y() + Position, Header.viewport()->width(), Size);
    }

    QAccessible::Role role() const override {
        return FOrientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QAccessible::State state() const override {
        QAccessible::State State;
        if (isValid()) {
            State.invisible = !Header().isVisible() || Header().isSectionHidden(FSection);
            State.disabled = !Header().isEnabled();
        }
        return State;
    }

    // The result is a void pointer, and this class has several bases at different addresses. The
    // cast to the requested base must come first, or the caller would read the wrong part of the
    // object. A header that cannot be pressed does not offer the interface at all.
    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::ActionInterface && Pressable()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        return Pressable() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& Name) override {
        // Pressable() is asked again here because the header may have stopped taking clicks, or
        // the section may have gone, since the reader was given the action names.
        if (Name == pressAction() && Pressable()) {
            ClickHeaderSectionLater(Header(), FSection);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int LogicalIndexNow() const override {
        if (!isValid()) {
            return -1;
        }
        // A row header is the first place in its layout row. With 3 columns, the header of row 1
        // is 2 * 4 = 8 and its cells are 9 to 11.
        return FOrientation == Qt::Horizontal ? FSection + 1 : (FSection + 1) * (ColumnsOf(*FView) + 1);
    }

private:
    // Uses the view without a test, so call it only after isValid() has returned true.
    QHeaderView& Header() const {
        return *(FOrientation == Qt::Horizontal ? FView->horizontalHeader() : FView->verticalHeader());
    }
    int Count() const { return FOrientation == Qt::Horizontal ? ColumnsOf(*FView) : RowsOf(*FView); }
    bool Pressable() const {
        return isValid() && FOrientation == Qt::Horizontal && Header().sectionsClickable();
    }

    const int FSection;
    const Qt::Orientation FOrientation;
};

// A cell. One the keyboard can edit has an editable text: a text put in through it goes into the
// model as a typed one does when its editor closes, and is read back the same way.
class TCell final : public TTableChild,
                    public QAccessibleTableCellInterface,
                    public QAccessibleActionInterface,
                    public TAccessibleWholeText,
                    public QAccessibleEditableTextInterface {
public:
    TCell(QTableView* View, const QModelIndex& Index) : TTableChild(View), FIndex(Index) {}

    // The persistent index turns invalid when its row or column is removed, and from then on the
    // cell answers with empty values.
    bool isValid() const override { return FView != nullptr && FIndex.isValid(); }

    QString text(QAccessible::Text Kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (Kind) {
        case QAccessible::Name: {
            const QString Spoken = FIndex.data(Qt::AccessibleTextRole).toString();
            return Spoken.isEmpty() ? FIndex.data(Qt::DisplayRole).toString() : Spoken;
        }
        case QAccessible::Description:
            // In a table that reads rows, Spoken() says the row's note on entry. If the row has
            // one, the description therefore holds just this cell's own note, so the row's note is
            // not repeated at each step.
            if (ReadsRows() && !FIndex.data(AccessibleRowNoteRole).toString().isEmpty()) {
                return FIndex.data(AccessibleCellNoteRole).toString();
            }
            return FIndex.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // visualRect() is in viewport coordinates and is moved to screen coordinates. A null
        // rectangle is returned untranslated, because shifting it would give it a position it does
        // not have.
        const QRect Visual = FView->visualRect(FIndex);
        return Visual.isNull() ? QRect() : Visual.translated(FView->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State State;
        if (!isValid()) {
            return State;
        }
        // A cell scrolled out of view is still one of its row's: a reader reads a row from the cells
        // that say they are showing.
        State.invisible = !FView->isVisible();
        State.selected = isSelected();
        State.focused = FView->currentIndex() == FIndex;
        const Qt::ItemFlags Flags = FIndex.flags();
        if (Flags & Qt::ItemIsSelectable) {
            State.selectable = true;
            State.focusable = true;
            State.multiSelectable = FView->selectionMode() == QAbstractItemView::MultiSelection;
            State.extSelectable = FView->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        // Uses the same test as interface_cast(), so a cell that calls itself editable also offers
        // the editable text.
        State.editable = Editable();
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        switch (Type) {
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::TextInterface:
            // Read-only cells get a text too when the table reads rows. The column title and the
            // row's note are put into that text, not into the name, so without it a reader would
            // not hear them.
            return Editable() || ReadsRows() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        case QAccessible::EditableTextInterface:
            return Editable() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
        default:
            return nullptr;
        }
    }

    int LogicalIndexNow() const override {
        return isValid() ? LogicalIndex(*FView, FIndex.row(), FIndex.column()) : -1;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return isValid() && FView->selectionModel() != nullptr && FView->selectionModel()->isSelected(FIndex);
    }
    // Headers are fetched through the table's child() by layout number, so a reader gets the same
    // objects as when it walks the table. An invalid cell passes -1 and gets an empty list.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return HeaderCell(isValid() ? FIndex.column() + 1 : -1);
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return HeaderCell(isValid() ? (FIndex.row() + 1) * (ColumnsOf(*FView) + 1) : -1);
    }
    int columnIndex() const override { return FIndex.column(); }
    int rowIndex() const override { return FIndex.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: a cell is selected and unselected by its toggle, as in Qt.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& Name) override {
        if (Name != toggleAction() || !isValid() || FView->selectionModel() == nullptr ||
            FView->selectionMode() == QAbstractItemView::NoSelection) {
            return;
        }
        QItemSelectionModel::SelectionFlags How =
            isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
        // The selection is widened to match the view's own behaviour. In a table that selects
        // rows, toggling one cell selects or unselects its whole row.
        if (FView->selectionBehavior() == QAbstractItemView::SelectRows) {
            How |= QItemSelectionModel::Rows;
        } else if (FView->selectionBehavior() == QAbstractItemView::SelectColumns) {
            How |= QItemSelectionModel::Columns;
        }
        // In single selection the new choice has to replace the old one, because the selection
        // model by itself does not limit the number of selected cells. Unselecting needs no
        // clearing.
        if (FView->selectionMode() == QAbstractItemView::SingleSelection && !isSelected()) {
            How |= QItemSelectionModel::Clear;
        }
        FView->selectionModel()->select(FIndex, How);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleTextInterface: the cell's text as it shows (in a table that reads rows, as it is
    // spoken).
    QString WholeText() const override { return Spoken(); }
    // The offsets are ignored: the cell as a whole is scrolled into view.
    void scrollToSubstring(int, int) override {
        if (isValid()) {
            FView->scrollTo(FIndex);
        }
    }

    // QAccessibleEditableTextInterface
    void deleteText(int Start, int End) override { replaceText(Start, End, QString()); }
    void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override {
        // While background work runs the editor takes no typing, nor this: the work may read it.
        if (!Editable() || BackgroundWorkRunning()) {
            return;
        }
        // The offsets refer to the text the reader was given. For an editable cell Spoken()
        // returns this same displayed text with no title in front, so the positions agree.
        const QString Whole = Shown();
        Start = std::clamp(Start, 0, static_cast<int>(Whole.size()));
        // Start is clamped first so that it is a legal lower bound here. With "85", replacing 1 to
        // 2 by "0" gives "80". Inserting "%" at 9 is pulled back to 2 and gives "85%". An end
        // before the start becomes an insertion at the start.
        End = std::clamp(End, Start, static_cast<int>(Whole.size()));
        FView->model()->setData(FIndex, QString(Whole.left(Start) + Text + Whole.mid(End)), Qt::EditRole);
    }

private:
    // Both sides must agree: the model through the item's flags and the view through its edit
    // triggers. A view without edit triggers has no editable cells here, whatever the model says.
    bool Editable() const {
        return isValid() && (FIndex.flags() & Qt::ItemIsEditable) &&
               FView->editTriggers() != QAbstractItemView::NoEditTriggers;
    }
    QString Shown() const { return isValid() ? FIndex.data(Qt::DisplayRole).toString() : QString(); }
    // True only if the view was given a reader with ColumnNames on. Spoken() relies on this when
    // it uses the reader without testing for null.
    bool ReadsRows() const {
        const TCurrentCellReader* Reader = isValid() ? TCurrentCellReader::Of(*FView) : nullptr;
        return Reader != nullptr && Reader->ColumnNames();
    }
    // Orca reads a row from its cells' texts and says no column names then; moving along the row it
    // says the column itself.
    QString Spoken() const {
        // An editable cell's text is what is edited.
        if (!ReadsRows() || Editable()) {
            return Shown();
        }
        const TCurrentCellReader& Reader = *TCurrentCellReader::Of(*FView);
        // Suppose the current cell goes from row 2 to row 3. The remembered row is 2, so read-only
        // cells of row 3 give "Title: text" and the last one may add the note. One more step to
        // the right stores 3: the cell reached gives its bare text, and the note is no longer
        // added.
        if (Reader.MovedWithinRow(FIndex)) {
            return Shown();
        }
        const QString Title = FView->model()->headerData(FIndex.column(), Qt::Horizontal).toString();
        // Both values go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a title that itself contained "%2" would be filled in by mistake.
        QString Text = QStringLiteral("%1: %2").arg(Title, Shown());
        const QString Note = FIndex.data(AccessibleRowNoteRole).toString();
        // Only the cell of the last column carries the note, so that a row read from its cells
        // ends with it. With 3 columns that is column 2.
        if (FIndex.column() == ColumnsOf(*FView) - 1 && !Note.isEmpty() && Reader.EnteringRow(FIndex.row())) {
            Text += QStringLiteral(". ") + Note;
        }
        return Text;
    }
    QList<QAccessibleInterface*> HeaderCell(int Index) const {
        QAccessibleInterface* Table = parent();
        QAccessibleInterface* Header = Table != nullptr && Index >= 0 ? Table->child(Index) : nullptr;
        return Header != nullptr ? QList<QAccessibleInterface*>{Header} : QList<QAccessibleInterface*>();
    }

    // Persistent, so that the cell keeps meaning the same item when rows are inserted or removed
    // above it. LogicalIndexNow() then reports its new place.
    const QPersistentModelIndex FIndex;
};

// Maps layout numbers to children and keeps them from one call to the next, so that a reader meets
// the same object again. Selection questions and commands are passed on to the view's selection
// model.
class TAccessibleTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleTable(QTableView* View) : QAccessibleWidget(View, QAccessible::Table) {}
    // The children are registered with Qt's cache and are not deleted along with this object, so
    // they have to be dropped by hand.
    ~TAccessibleTable() override { DropChildren(); }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(Type);
    }

    // Counts the header row and the header column: 2 rows and 3 columns give 3 * 4 = 12 children,
    // numbered 0 to 11.
    int childCount() const override { return (RowsOf(View()) + 1) * (ColumnsOf(View()) + 1); }

    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= childCount()) {
            return nullptr;
        }
        // A child made before the model changed with no event to say so (Qt sends them only while a
        // reader listens) may stand elsewhere now: one made anew stands here.
        if (const auto Known = FChildren.constFind(Index); Known != FChildren.constEnd()) {
            auto* Made = dynamic_cast<TTableChild*>(QAccessible::accessibleInterface(Known.value()));
            if (Made != nullptr && Made->LogicalIndexNow() == Index) {
                return Made;
            }
            // The old child is deleted from Qt's cache before its id is forgotten. Otherwise it
            // would stay registered with nothing here left to remove it.
            QAccessible::deleteAccessibleInterface(Known.value());
            FChildren.remove(Index);
        }
        // The reverse of LogicalIndex(), where -1 means the header row or header column. With a
        // width of 4, number 11 gives row 1, column 2. Number 2 gives row -1, column 1, a column
        // header. Number 8 gives row 1, column -1, a row header.
        const int Columns = ColumnsOf(View()) + 1;
        const int Row = Index / Columns - 1;
        const int Column = Index % Columns - 1;
        TTableChild* Made = nullptr;
        if (Row < 0 && Column < 0) {
            Made = new TCornerButton(&View());
        } else if (Row < 0) {
            Made = new THeaderCell(&View(), Column, Qt::Horizontal);
        } else if (Column < 0) {
            Made = new THeaderCell(&View(), Row, Qt::Vertical);
        } else {
            // The model can be used without a test: with no model childCount() is 1, and number 0
            // has already become the corner.
            Made = new TCell(&View(), View().model()->index(Row, Column, View().rootIndex()));
        }
        // Registering hands the child over to Qt's cache. From here on it is reached by its id and
        // freed with deleteAccessibleInterface(), never with delete.
        FChildren.insert(Index, QAccessible::registerAccessibleInterface(Made));
        return Made;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override {
        const auto* Ours = dynamic_cast<const TTableChild*>(Child);
        // A child of another table has a different parent and gets -1, although its own number
        // might well exist here too.
        return Ours != nullptr && Ours->parent() == this ? Ours->LogicalIndexNow() : -1;
    }

    QAccessibleInterface* childAt(int X, int Y) const override {
        const QPoint Global(X, Y);
        const QHeaderView& Header = *View().horizontalHeader();
        // The header's area is tested in the header's own coordinates, while logicalIndexAt()
        // wants those of its viewport, hence two conversions. A point past the last section gives
        // -1 and no child.
        if (Header.isVisible() && Header.rect().contains(Header.mapFromGlobal(Global))) {
            const int Section = Header.logicalIndexAt(Header.viewport()->mapFromGlobal(Global));
            return Section >= 0 ? child(Section + 1) : nullptr;
        }
        const QModelIndex Index = View().indexAt(View().viewport()->mapFromGlobal(Global));
        return Index.isValid() ? child(LogicalIndex(View(), Index.row(), Index.column())) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const QModelIndex Current = View().currentIndex();
        return Current.isValid() ? child(LogicalIndex(View(), Current.row(), Current.column())) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override {
        // These bounds cannot be left to child(), because a column that is too large is still a
        // valid number. With 3 columns, (0, 3) would be 1 * 4 + 4 = 8, the header of row 1.
        if (Row < 0 || Column < 0 || Row >= rowCount() || Column >= columnCount()) {
            return nullptr;
        }
        return child(LogicalIndex(View(), Row, Column));
    }
    int selectedCellCount() const override { return static_cast<int>(SelectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> Cells;
        for (const QModelIndex& Index : SelectedIndexes()) {
            Cells.push_back(cellAt(Index.row(), Index.column()));
        }
        return Cells;
    }
    QString columnDescription(int Column) const override {
        return View().model() != nullptr ? View().model()->headerData(Column, Qt::Horizontal).toString()
                                         : QString();
    }
    QString rowDescription(int Row) const override {
        return View().model() != nullptr ? View().model()->headerData(Row, Qt::Vertical).toString()
                                         : QString();
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return ColumnsOf(View()); }
    int rowCount() const override { return RowsOf(View()); }
    QList<int> selectedColumns() const override {
        QList<int> Columns;
        if (const QItemSelectionModel* Selection = View().selectionModel()) {
            // The selection model lists a column here only if all of its rows are selected. Single
            // selected cells do not count, and selectedRows() works the same way for rows.
            for (const QModelIndex& Index : Selection->selectedColumns()) {
                Columns.push_back(Index.column());
            }
        }
        return Columns;
    }
    QList<int> selectedRows() const override {
        QList<int> Rows;
        if (const QItemSelectionModel* Selection = View().selectionModel()) {
            for (const QModelIndex& Index : Selection->selectedRows()) {
                Rows.push_back(Index.row());
            }
        }
        return Rows;
    }
    bool isColumnSelected(int Column) const override {
        return View().selectionModel() != nullptr &&
               View().selectionModel()->isColumnSelected(Column, View().rootIndex());
    }
    bool isRowSelected(int Row) const override {
        return View().selectionModel() != nullptr &&
               View().selectionModel()->isRowSelected(Row, View().rootIndex());
    }
    bool selectRow(int Row) override {
        // Column 0 is just a cell to start from, and the Rows flag extends the selection over the
        // whole row. The column methods do the same from row 0.
        return Select(Row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    bool selectColumn(int Column) override {
        return Select(0, Column, QItemSelectionModel::Select | QItemSelectionModel::Columns);
    }
    bool unselectRow(int Row) override {
        return Select(Row, 0, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    bool unselectColumn(int Column) override {
        return Select(0, Column, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    }

    // Children made before the change are kept where they still stand for the same thing (a cell
    // follows its model index, a header its section) and dropped otherwise.
    void modelChange(QAccessibleTableModelChangeEvent* Event) override {
        switch (Event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::DataChanged:
            // Children read the model each time they are asked, so changed data leaves nothing
            // stale in them.
            return;
        case QAccessibleTableModelChangeEvent::ModelReset:
        case QAccessibleTableModelChangeEvent::ColumnsInserted:
        case QAccessibleTableModelChangeEvent::ColumnsRemoved:
            // A new column count changes the width of a layout row and so nearly all the numbers.
            // Going from 3 columns to 4 moves cell (0, 0) from 5 to 6.
            DropChildren();
            return;
        case QAccessibleTableModelChangeEvent::RowsInserted:
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            break;
        }
        // Collected in a second table because the numbers shift while the old one is being walked.
        // With 3 columns and a row inserted at the top, the old cell (0, 0) follows its item from
        // 5 to 9, while the header of row 0 stays at 4.
        QHash<int, QAccessible::Id> Kept;
        for (auto Known = FChildren.cbegin(); Known != FChildren.cend(); ++Known) {
            const auto* Child =
                dynamic_cast<const TTableChild*>(QAccessible::accessibleInterface(Known.value()));
            const int Index = Child != nullptr ? Child->LogicalIndexNow() : -1;
            // A negative number means the child's row is gone. If two children claim one place,
            // the first one met is kept and the other is deleted, so that no id is left without an
            // entry.
            if (Index < 0 || Kept.contains(Index)) {
                QAccessible::deleteAccessibleInterface(Known.value());
            } else {
                Kept.insert(Index, Known.value());
            }
        }
        FChildren = Kept;
    }

private:
    // The cast holds because the constructor accepts nothing but a QTableView.
    QTableView& View() const { return *static_cast<QTableView*>(widget()); }

    QModelIndexList SelectedIndexes() const {
        return View().selectionModel() != nullptr ? View().selectionModel()->selectedIndexes()
                                                  : QModelIndexList();
    }

    bool Select(int Row, int Column, QItemSelectionModel::SelectionFlags How) {
        if (View().model() == nullptr || View().selectionModel() == nullptr ||
            View().selectionMode() == QAbstractItemView::NoSelection) {
            return false;
        }
        const QModelIndex Index = View().model()->index(Row, Column, View().rootIndex());
        // Rows and columns from a reader are not checked before this point. One that the model has
        // no index for ends here with false and leaves the selection as it was.
        if (!Index.isValid()) {
            return false;
        }
        // In single selection, selecting first clears what was selected. Unselecting does not
        // carry the Select flag and so leaves the rest alone.
        if (View().selectionMode() == QAbstractItemView::SingleSelection &&
            (How & QItemSelectionModel::Select)) {
            How |= QItemSelectionModel::Clear;
        }
        View().selectionModel()->select(Index, How);
        return true;
    }

    void DropChildren() {
        for (const QAccessible::Id Id : std::as_const(FChildren)) {
            QAccessible::deleteAccessibleInterface(Id);
        }
        FChildren.clear();
    }

    // The children made so far, by their index in the layout; the cache of Qt's accessibility owns
    // them, and they go when the table's interface goes.
    mutable QHash<int, QAccessible::Id> FChildren;
};

} // namespace

QAccessibleInterface* AccessibleTableFactory(const QString&, QObject* Object) {
    // The cast looks at the object itself, so the class name is not needed and classes derived
    // from QTableView are accepted too. Null lets Qt go on to its other factories.
    auto* View = qobject_cast<QTableView*>(Object);
    return View != nullptr ? new TAccessibleTable(View) : nullptr;
}

void SayTheCurrentCellOnEntry(QTableView& View, bool ColumnNames) {
    // Nothing keeps the pointer because the reader makes itself a child of the view, which deletes
    // it.
    new TCurrentCellReader(View, ColumnNames);
}
