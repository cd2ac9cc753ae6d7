/*
 * Maps column numbers to titles, sort orders and cell texts for a list of craft results: three
 * fixed columns come first, and column FixedResultColumns + i belongs to reagent i. The titles are
 * copied at construction, and their number decides how many cells a row has. Machine-readable text
 * is written through raw pointers into room sized for the longest cell; the functions that append
 * to a string grow it by that bound, then cut it back to the end the writer returned. The other
 * texts explain how stock covers a variant's units and why a variant is non-optimal.
 */
#include "presentation/ResultsPresentation.h"

#include "platform/DecimalDigits.h"
#include "platform/ExactDecimal.h"
#include "platform/NumberFormat.h"

#include <algorithm>

namespace {

// The fixed columns, in their order.
enum EFixedColumn : std::size_t { TotalColumn, CostColumn, LossColumn };

// This array and the two below are indexed by EFixedColumn, so a change of order has to be made in
// all of them.
const std::string FixedTitles[FixedResultColumns] = {"Количество", "Стоимость", "Потери %"};
const std::string MachineNames[FixedResultColumns] = {"total", "cost", "loss"};
constexpr TCalcSortField FixedOrders[FixedResultColumns] = {
    TCalcSortField::sfTotalCount, TCalcSortField::sfCost, TCalcSortField::sfLossPrcnt};

// A cell is either an integer or an exact decimal, so the larger of the two bounds fits both.
constexpr std::size_t MachineCellMaxLength = std::max(DecimalMaxLength, ExactDecimalMaxLength);

template <class TInteger> char* WriteInteger(char* Out, TInteger Value) {
    return WriteDecimal(Out, Value);
}

// The digits go through a buffer on the stack, which spares a temporary string.
template <class TInteger> void AppendInteger(std::string& Out, TInteger Value) {
    char Digits[DecimalMaxLength];
    Out.append(Digits, WriteInteger(Digits, Value));
}

// A cell as programs read it, written at Out (room for MachineCellMaxLength bytes); returns its end.
// Lists of a million rows are printed this way, so nothing here allocates.
char* WriteMachineCell(char* Out, const TCraftCalcResult& Result, std::size_t Column) {
    switch (Column) {
    case TotalColumn:
        return WriteInteger(Out, Result.TotalCount);
    case CostColumn:
        return WriteInteger(Out, Result.Cost);
    case LossColumn:
        return ExactDecimalToChars(Out, Result.LossPrcnt, '.');
    default:
        // Only columns from FixedResultColumns up get here, so the subtraction cannot wrap: column
        // 5 is reagent 2.
        if (const std::size_t Reg = Column - FixedResultColumns; Reg < Result.RegCounts.size())
            return WriteInteger(Out, Result.RegCounts[Reg]);
        // Nothing written and Out unchanged means an empty cell.
        return Out;
    }
}

} // namespace

TColumnOrder OrderOfColumn(std::size_t Column) {
    if (Column < FixedResultColumns)
        return {FixedOrders[Column], 0};
    // Column 4 gives sfRegCount with RegNum 1.
    return {TCalcSortField::sfRegCount, static_cast<std::int32_t>(Column - FixedResultColumns)};
}

std::size_t ColumnOfOrder(TCalcSortField Field, std::int32_t RegNum) {
    // The reverse of OrderOfColumn; a negative RegNum counts as the first reagent.
    if (Field == TCalcSortField::sfRegCount)
        return FixedResultColumns + static_cast<std::size_t>(std::max(RegNum, 0));
    // A field's index in FixedOrders is its column number, so sfCost gives 1.
    return static_cast<std::size_t>(std::find(std::begin(FixedOrders), std::end(FixedOrders), Field) -
                                    std::begin(FixedOrders));
}

// Column must be below FixedResultColumns; reagent columns are named by MachineColumnName.
const std::string& FixedMachineColumnName(std::size_t Column) {
    return MachineNames[Column];
}

TResultsPresentation::TResultsPresentation(const ARecipeRegs& Regs)
    : FTitles(std::begin(FixedTitles), std::end(FixedTitles)) {
    for (const RRecipeRegInfo& Reg : Regs)
        FTitles.push_back(Reg.RegName);
}

const std::string& TResultsPresentation::MachineColumnName(std::size_t Column) const {
    return Column < FixedResultColumns ? MachineNames[Column] : FTitles[Column];
}

std::string TResultsPresentation::CellText(const TCraftCalcResult& Result, std::size_t Column) const {
    // The loss is the one cell whose text depends on the user's decimal separator; the others read
    // the same for people and programs.
    if (Column == LossColumn)
        return ExactDecimalToStr(Result.LossPrcnt, ProcessNumberFormat().DecimalSeparator);
    std::string Text;
    AppendMachineCellText(Text, Result, Column);
    return Text;
}

void TResultsPresentation::AppendMachineCellText(std::string& Out, const TCraftCalcResult& Result,
                                                 std::size_t Column) const {
    const std::size_t Start = Out.size();
    Out.resize(Start + MachineCellMaxLength);
    // Out.data() is taken after the first resize, which may have moved the buffer. If Out held 10
    // bytes and the cell is "123", the end returned is at 13 and the spare room is cut off.
    Out.resize(static_cast<std::size_t>(WriteMachineCell(Out.data() + Start, Result, Column) - Out.data()));
}

void TResultsPresentation::AppendMachineRow(std::string& Out, const TCraftCalcResult& Result,
                                            char Separator) const {
    const std::size_t Start = Out.size();
    Out.resize(Start + MachineRowMaxLength());
    // Shrinking to the returned end drops what the row did not use of its worst-case length.
    Out.resize(static_cast<std::size_t>(WriteMachineRow(Out.data() + Start, Result, Separator) - Out.data()));
}

char* TResultsPresentation::WriteMachineRow(char* Out, const TCraftCalcResult& Result, char Separator) const {
    // WriteMachineCell for each column in turn, spelled out: a row is a few dozen bytes, and a switch
    // per cell would cost as much as its digits. The counts are read through a pointer of their own,
    // which the characters written cannot change as far as the compiler knows.
    Out = WriteInteger(Out, Result.TotalCount);
    *Out++ = Separator;
    Out = WriteInteger(Out, Result.Cost);
    *Out++ = Separator;
    Out = ExactDecimalToChars(Out, Result.LossPrcnt, '.');
    *Out++ = Separator;
    const std::size_t Regs = ColumnCount() - FixedResultColumns;
    // Counts past the last reagent column are not written, so a row has as many cells as there are
    // columns.
    const std::size_t Listed = std::min(Regs, Result.RegCounts.size());
    const std::int32_t* const Counts = Result.RegCounts.data();
    for (std::size_t Reg = 0; Reg < Listed; ++Reg) {
        Out = WriteInteger(Out, Counts[Reg]);
        *Out++ = Separator;
    }
    // A reagent past the variant's counts has an empty cell.
    for (std::size_t Reg = Listed; Reg < Regs; ++Reg)
        *Out++ = Separator;
    // With ';' a total of 52, cost 1300, loss 0.1 and counts 40 and 12 give "52;1300;0.1;40;12;":
    // the last cell has its separator too.
    return Out;
}

std::size_t TResultsPresentation::MachineRowMaxLength() const {
    // The added 1 is the separator after each cell.
    return ColumnCount() * (MachineCellMaxLength + 1);
}

std::string StockUseText(const TCraftCalcResult& Result, std::size_t Column,
                         std::span<const std::int32_t> Stock) {
    if (Column < FixedResultColumns)
        return {};
    const std::size_t Reg = Column - FixedResultColumns;
    if (Reg >= Result.RegCounts.size() || Reg >= Stock.size())
        return {};
    const std::int32_t Units = Result.RegCounts[Reg];
    // 52 units with 40 in stock give 40 from stock and 12 to buy; with 60 in stock, 52 and 0.
    const std::int32_t FromStock = std::min(Units, Stock[Reg]);
    if (FromStock <= 0)
        return {};
    std::string Text = "из запаса ";
    AppendInteger(Text, FromStock);
    Text += ", купить ";
    AppendInteger(Text, Units - FromStock);
    return Text;
}

const std::string& NonOptimalRule() {
    // A static local is built on the first call and lives until the program ends, so the reference
    // returned stays valid.
    static const std::string Rule =
        "Вариант неоптимален, когда другой вариант, в котором одна его единица заменена более слабым "
        "реагентом, тоже завершает крафт и стоит не больше.";
    return Rule;
}

const std::string& CopiedNoteTitle() {
    static const std::string Title = "Примечание";
    return Title;
}

std::string TResultsPresentation::NonOptimalReason(const ACraftCalcResults& Results, TResultId Id) const {
    if (!Results.IsBadOf(Id))
        return {};
    // Without the better variant's counts the move cannot be named, and only the general sentence
    // is given.
    const auto BetterCounts = Results.BetterCountsOf(Id);
    if (!BetterCounts)
        return "Неоптимальный вариант.";
    // The better variant is this one with a unit moved from reagent Given to the weaker reagent Taken.
    const auto Counts = Results.CountsOf(Id);
    // Found by comparing counts row by row: 3, 2, 1 against a better 2, 3, 1 gives Given 0 and
    // Taken 1.
    std::size_t Given = 0;
    std::size_t Taken = 0;
    std::string Listed;
    // The smallest of the three sizes keeps each index below within both count lists and the
    // titles.
    const std::size_t Regs =
        std::min({BetterCounts->size(), Counts.size(), ColumnCount() - FixedResultColumns});
    for (std::size_t Reg = 0; Reg < Regs; ++Reg) {
        if ((*BetterCounts)[Reg] < Counts[Reg])
            Given = Reg;
        else if ((*BetterCounts)[Reg] > Counts[Reg])
            Taken = Reg;
        if (Reg > 0)
            Listed += ", ";
        Listed += ColumnTitle(FixedResultColumns + Reg) + ": ";
        AppendInteger(Listed, (*BetterCounts)[Reg]);
    }
    const std::string Move = "Неоптимальный вариант: замена одной единицы «" +
                             ColumnTitle(FixedResultColumns + Given) + "» на «" +
                             ColumnTitle(FixedResultColumns + Taken) + "» даёт ";
    // A list of the best variants only may leave the better one out.
    if (!Results.BetterOf(Id))
        return Move + "вариант не дороже этого (" + Listed + "), который не вошёл в показанные лучшие.";
    return Move + "вариант из списка, не дороже этого (" + Listed + ").";
}
