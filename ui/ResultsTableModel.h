#pragma once

#include "calc/QFR_CraftCalcResult.h"
#include "core/Calculator.h"
#include "presentation/ResultsPresentation.h"
#include "presentation/ShownPositions.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <QAbstractTableModel>
#include <QList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The results grid's view of an answer, laid out as the results presentation says: it holds the answer
// it shows, reads its list in place and keeps only a bit per variant for the rows on view, so a refill
// of a huge list costs one pass.
class TResultsTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TResultsTableModel)

public:
    explicit TResultsTableModel(QObject* Parent = nullptr);
    ~TResultsTableModel() override;

    // No columns, no rows.
    void Clear();
    // Shows the answer's rows in their order, the non-optimal ones only with ShowBad; a reagent cell's
    // tooltip tells how its units use the stock the answer was worked out with.
    void Fill(TAnswer Answer, bool ShowBad);
    // Lets go of the answer while Grow makes the next one from it (a page appended, with the rows on
    // view the same): the grid gains the rows at its end, the rest stays as it is.
    void Grow(const std::function<TAnswer()>& Grow);
    // The answer on view; none after Clear.
    const TAnswer& Answer() const { return FAnswer; }
    // The column the list is ordered by and the direction, as the header shows them: bold for an
    // ascending order, underlined for a descending one. The one place the window keeps them; a refill
    // keeps them too, as the list keeps its order.
    void SetSortMark(int Column, bool Descending);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }
    // How the grid grows: the view asks CanLoad when the player reaches its last row and then Load,
    // which must not load at once (it is called from within the view's own event handling).
    void SetRowLoader(std::function<bool()> CanLoad, std::function<void()> Load);
    bool canFetchMore(const QModelIndex& Parent) const override;
    void fetchMore(const QModelIndex& Parent) override;
    // The header and the given rows as tab-separated lines, each ending with why its row is
    // non-optimal, or nothing (CopiedNoteTitle).
    QString RowsAsText(QList<int> Rows) const;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
    TResultId IdOfRow(int Row) const;
    QString CellText(TResultId Id, int Column) const;
    // What a cell's tooltip says, and a reader hears as its description: how the reagent's units use
    // the stock, then why the row is non-optimal, each on a line of its own where it applies.
    std::string CellNotes(TResultId Id, int Column) const;

    const ACraftCalcResults& Results() const { return FAnswer->Results(); }

    TAnswer FAnswer;
    TShownPositions FShown;
    std::optional<TResultsPresentation> FPresentation;
    bool FShowBad = false;
    std::function<bool()> FCanLoad;
    std::function<void()> FLoad;
    int FSortColumn = -1;
    bool FSortDescending = false;
};
