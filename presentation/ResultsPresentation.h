#pragma once

#include "calc/QFR_CraftCalcOrdering.h"
#include "calc/QFR_CraftCalcResult.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How a list of results is shown, wherever it is shown: the window's grid and quillforge-cli lay out
// what this says. The columns are three fixed ones (units in all, cost, waste), then one per reagent
// of the recipe in its order; each has a title, a text per cell and a field it sorts by.

constexpr std::size_t FixedResultColumns = 3;

// What a list is ordered by when a column's header is clicked.
struct TColumnOrder {
    TCalcSortField Field;
    std::int32_t RegNum;
};
TColumnOrder OrderOfColumn(std::size_t Column);
// The column whose header click orders a list by Field (a reagent's units by RegNum).
std::size_t ColumnOfOrder(TCalcSortField Field, std::int32_t RegNum);

// The names machine-readable output gives the fixed columns: total, cost, loss.
const std::string& FixedMachineColumnName(std::size_t Column);

// When a variant is non-optimal, in a sentence a player understands: what the check box, the manual
// and the checker's help say.
const std::string& NonOptimalRule();

// The title of the column that rows copied from the window end with: a non-optimal row's reason
// (NonOptimalReason, as its tooltip says it), empty for an optimal one, so that the grey rows stay
// told apart in a spreadsheet.
const std::string& CopiedNoteTitle();

// How a reagent cell's units are met where the player has some of that reagent in stock (Stock: units
// per reagent, in the recipe's order): "из запаса 40, купить 12", the units taken from the stock and
// those still to buy, which are what the cost counts. Empty for a fixed column, a reagent without
// stock, or a variant with none of its units.
std::string StockUseText(const TCraftCalcResult& Result, std::size_t Column,
                         std::span<const std::int32_t> Stock);

class TResultsPresentation final {
public:
    explicit TResultsPresentation(const ARecipeRegs& Regs);

    std::size_t ColumnCount() const { return FTitles.size(); }
    // "Количество", "Стоимость", "Потери %", then the reagents' names.
    const std::string& ColumnTitle(std::size_t Column) const { return FTitles[Column]; }
    // The names machine-readable output gives the columns: total, cost, loss, then the reagents'.
    const std::string& MachineColumnName(std::size_t Column) const;

    // A cell as people read it: whole numbers in decimal, the waste as the exact decimal it is
    // ("0", "0,1") with the user's decimal separator.
    std::string CellText(const TCraftCalcResult& Result, std::size_t Column) const;
    // A cell as programs read it, appended to Out: the waste as its exact decimal with a point ("0.1").
    void AppendMachineCellText(std::string& Out, const TCraftCalcResult& Result, std::size_t Column) const;
    // Every cell of Result as programs read them, each followed by Separator: what a line of a long
    // list is made of, in one pass.
    void AppendMachineRow(std::string& Out, const TCraftCalcResult& Result, char Separator) const;
    // The same row written at Out, which has room for MachineRowMaxLength() bytes; returns its end.
    // Lists of millions of rows are written this way, straight into a block of their own.
    char* WriteMachineRow(char* Out, const TCraftCalcResult& Result, char Separator) const;
    std::size_t MachineRowMaxLength() const;

    // Why the variant Id of Results is non-optimal, naming the listed variant that makes it so; empty
    // for an optimal one.
    std::string NonOptimalReason(const ACraftCalcResults& Results, TResultId Id) const;

private:
    std::vector<std::string> FTitles;
};
