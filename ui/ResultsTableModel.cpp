/*
 * Serves a calculated answer to a Qt table view as read-only cells. Fill takes the answer and
 * derives two things from it: the map of rows on view and the presentation that words the cells. A
 * lookup goes from row to position through the map, from position to result id through the
 * answer's list, and from there to text. The map fits one answer only, so whatever replaces the
 * answer rebuilds or clears the map too. The view asks for more rows through fetchMore, which only
 * signals the loader; the longer answer arrives later through Grow.
 */
#include "ui/ResultsTableModel.h"

#include "ui/AccessibleTables.h"
#include "ui/RowToolTips.h"
#include "ui/ScreenReaderNames.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <utility>

TResultsTableModel::TResultsTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

TResultsTableModel::~TResultsTableModel() = default;

void TResultsTableModel::Clear() {
    beginResetModel();
    FAnswer.reset();
    FShown.Clear();
    // Without a presentation columnCount() gives 0, so the header empties as well; the sort mark
    // and the row loader stay.
    FPresentation.reset();
    endResetModel();
}

// Answer must not be null: it is dereferenced at once. ShowBad is kept, so that Grow filters later
// pages the same way.
void TResultsTableModel::Fill(TAnswer Answer, bool ShowBad) {
    beginResetModel();
    FAnswer = std::move(Answer);
    FShowBad = ShowBad;
    FShown.Build(FAnswer->Results(), ShowBad);
    // Static, so the empty list outlives this call, as the presentation built on it does.
    static const ARecipeRegs NoRegs;
    const TRecipeInfo* Recipe = FAnswer->Engine().Recipe;
    FPresentation.emplace(Recipe != nullptr ? Recipe->Regs : NoRegs);
    endResetModel();
}

// Without an answer Grow is not called at all; otherwise it must return one, since the result is
// read straight away.
void TResultsTableModel::Grow(const std::function<TAnswer()>& Grow) {
    if (!FAnswer)
        return;
    // Nothing is drawn or asked for until the new answer is here: the rows on view are its first ones.
    FAnswer.reset();
    FAnswer = Grow();
    // Built aside, so rowCount() still gives the old number when the insertion is announced.
    TShownPositions Grown;
    Grown.Build(FAnswer->Results(), FShowBad);
    const auto Before = static_cast<int>(FShown.size());
    const auto After = static_cast<int>(Grown.size());
    // With no row gained there is no range to announce, but the map is still taken over, as it
    // belongs to the new answer.
    if (After <= Before) {
        FShown = std::move(Grown);
        return;
    }
    // The last row is inclusive: growing from 100 rows to 150 announces rows 100 to 149.
    beginInsertRows(QModelIndex(), Before, After - 1);
    FShown = std::move(Grown);
    endInsertRows();
}

void TResultsTableModel::SetRowLoader(std::function<bool()> CanLoad, std::function<void()> Load) {
    FCanLoad = std::move(CanLoad);
    FLoad = std::move(Load);
}

// A valid Parent is a cell, and cells of a flat table have no children to fetch.
bool TResultsTableModel::canFetchMore(const QModelIndex& Parent) const {
    return !Parent.isValid() && FAnswer != nullptr && FCanLoad && FCanLoad();
}

void TResultsTableModel::fetchMore(const QModelIndex& Parent) {
    if (canFetchMore(Parent) && FLoad)
        FLoad();
}

// Only records and shows the mark; the rows are not reordered here.
void TResultsTableModel::SetSortMark(int Column, bool Descending) {
    FSortColumn = Column;
    FSortDescending = Descending;
    if (columnCount() > 0) {
        // The whole header is announced because the column that loses the mark changes along with
        // the one that gains it. With no columns the last section would be -1, hence the check.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

int TResultsTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FShown.size());
}

int TResultsTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() || !FPresentation ? 0 : static_cast<int>(FPresentation->ColumnCount());
}

// Needs an answer and a Row below rowCount(); neither is checked here, so callers check first. Row
// and position differ once rows are hidden: if position 1 is left out, row 1 is position 2.
TResultId TResultsTableModel::IdOfRow(int Row) const {
    return Results().IdAt(FShown.PositionOfRow(static_cast<std::size_t>(Row)));
}

QString TResultsTableModel::CellText(TResultId Id, int Column) const {
    return QString::fromStdString(
        FPresentation->CellText(Results().ById(Id), static_cast<std::size_t>(Column)));
}

std::string TResultsTableModel::CellNotes(TResultId Id, int Column) const {
    std::string Notes =
        StockUseText(Results().ById(Id), static_cast<std::size_t>(Column), FAnswer->Engine().RegsStock);
    if (Results().IsBadOf(Id)) {
        // The line break goes in only between two notes, so a lone reason does not start with a
        // blank line.
        if (!Notes.empty()) {
            Notes += '\n';
        }
        Notes += FPresentation->NonOptimalReason(Results(), Id);
    }
    return Notes;
}

QVariant TResultsTableModel::data(const QModelIndex& Index, int Role) const {
    // The null check also covers the time inside Grow, when the old rows are still counted but the
    // answer is gone.
    if (!Index.isValid() || FAnswer == nullptr || Index.row() >= rowCount() ||
        Index.column() >= columnCount()) {
        return {};
    }
    const TResultId Id = IdOfRow(Index.row());
    switch (Role) {
    case Qt::DisplayRole:
        return CellText(Id, Index.column());
    case Qt::ForegroundRole:
        if (Results().IsBadOf(Id)) {
            // Read from the palette at each request, so the grey follows a change of the
            // application's colours.
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::ToolTipRole:
        if (const std::string Notes = CellNotes(Id, Index.column()); !Notes.empty()) {
            return ToolTipOfNotes(Notes);
        }
        return {};
    // Grey text and tooltips are not heard: a reader hears the same notes as the cell's description.
    case Qt::AccessibleDescriptionRole:
        if (const std::string Notes = CellNotes(Id, Index.column()); !Notes.empty()) {
            return QString::fromStdString(Notes);
        }
        return {};
    // The same notes apart, for a reader that says the row's once as it enters the row.
    case AccessibleCellNoteRole:
        return QString::fromStdString(StockUseText(
            Results().ById(Id), static_cast<std::size_t>(Index.column()), FAnswer->Engine().RegsStock));
    case AccessibleRowNoteRole:
        if (Results().IsBadOf(Id)) {
            return QString::fromStdString(FPresentation->NonOptimalReason(Results(), Id));
        }
        return {};
    default:
        return {};
    }
}

QVariant TResultsTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= columnCount()) {
        // The base class numbers the rows in the vertical header, starting from 1.
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    }
    switch (Role) {
    case Qt::DisplayRole:
        return QString::fromStdString(FPresentation->ColumnTitle(static_cast<std::size_t>(Section)));
    // A column the player narrowed cuts its title: the whole of it shows when the pointer rests on the
    // header.
    case Qt::ToolTipRole:
        return ToolTipOfNotes(FPresentation->ColumnTitle(static_cast<std::size_t>(Section)));
    // Bold and underlined are not heard: the description says how the list is ordered.
    case Qt::AccessibleDescriptionRole:
        return HeaderDescription(Section == FSortColumn, FSortDescending);
    case Qt::FontRole:
        // FSortColumn starts at -1, which matches no section, so nothing is marked until
        // SetSortMark is called.
        if (Section == FSortColumn) {
            // Starts from the font the application gives headers, so the marked title differs in
            // weight or underline alone.
            QFont Font = QApplication::font("QHeaderView");
            Font.setBold(!FSortDescending);
            Font.setUnderline(FSortDescending);
            return Font;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TResultsTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TResultsTableModel::RowsAsText(QList<int> Rows) const {
    // A selection may list its rows in the order they were picked: 5, 2 is copied as 2, 5. A row
    // given twice is copied twice.
    std::sort(Rows.begin(), Rows.end());
    QStringList Titles;
    for (int Column = 0; Column < columnCount(); ++Column) {
        Titles.push_back(headerData(Column, Qt::Horizontal).toString());
    }
    Titles.push_back(QString::fromStdString(CopiedNoteTitle()));
    QString Text = Titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const int Row : Rows) {
        // Has to come before IdOfRow, which does not check its argument.
        if (Row < 0 || Row >= rowCount()) {
            continue;
        }
        const TResultId Id = IdOfRow(Row);
        QStringList Cells;
        for (int Column = 0; Column < columnCount(); ++Column) {
            Cells.push_back(CellText(Id, Column));
        }
        // Added for optimal rows too, so each line has as many fields as the header line.
        Cells.push_back(QString::fromStdString(FPresentation->NonOptimalReason(Results(), Id)));
        Text += Cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return Text;
}
