#include "calc/CalcTestSupport.h"
#include "platform/NumberFormat.h"
#include "presentation/ResultsPresentation.h"

#include <gtest/gtest.h>

namespace {

using enum TCalcSortField;

TEST(ResultsPresentationTest, ColumnsAreTheFixedOnesThenTheReagents) {
    const auto Recipe = MakeRecipe({{6}, {5}});
    // Assigned as strings: GCC 12 at -O3 takes the copy of a short literal for an overlapping one.
    Recipe->Regs[0].RegName = std::string("A");
    Recipe->Regs[1].RegName = std::string("B");
    const TResultsPresentation Presentation(Recipe->Regs);
    ASSERT_EQ(Presentation.ColumnCount(), 5u);
    std::vector<std::string> Titles;
    std::vector<std::string> Names;
    for (std::size_t Column = 0; Column < 5; ++Column) {
        Titles.push_back(Presentation.ColumnTitle(Column));
        Names.push_back(Presentation.MachineColumnName(Column));
    }
    EXPECT_EQ(Titles, (std::vector<std::string>{"Количество", "Стоимость", "Потери %", "A", "B"}));
    EXPECT_EQ(Names, (std::vector<std::string>{"total", "cost", "loss", "A", "B"}));
}

// People read the waste as the exact decimal it is, with their decimal separator; programs with a
// point. Nothing of binary arithmetic shows: no 0,0999999999999999 for a tenth, no E-14 for a zero.
TEST(ResultsPresentationTest, CellsForPeopleAndForPrograms) {
    const TNumberFormat Saved = ProcessNumberFormat();
    ProcessNumberFormat() = TNumberFormat{',', " "};
    const auto Recipe = MakeRecipe({{0.3}, {0.1}});
    const TResultsPresentation Presentation(Recipe->Regs);
    struct TLossCase {
        TExactDecimal Loss;
        const char* ForPeople;
        const char* ForPrograms;
    };
    for (const TLossCase& Case : {TLossCase{0_dec, "0", "0"}, TLossCase{0.1_dec, "0,1", "0.1"},
                                  TLossCase{TExactDecimal{1000000, 9}, "0,001", "0.001"},
                                  TLossCase{0.000000001_dec, "0,000000001", "0.000000001"},
                                  TLossCase{999999998.5_dec, "999999998,5", "999999998.5"}}) {
        TCraftCalcEngine Engine;
        AddResult(Engine, TRow{.Counts = {3, 2}, .Total = 5000000000, .Cost = -15, .Loss = Case.Loss});
        const TCraftCalcResult Result = Engine.Results[0];
        std::vector<std::string> Cells;
        std::string Machine;
        for (std::size_t Column = 0; Column < Presentation.ColumnCount(); ++Column) {
            Cells.push_back(Presentation.CellText(Result, Column));
            Presentation.AppendMachineCellText(Machine, Result, Column);
            Machine += '|';
        }
        EXPECT_EQ(Cells, (std::vector<std::string>{"5000000000", "-15", Case.ForPeople, "3", "2"}));
        EXPECT_EQ(Machine, std::string("5000000000|-15|") + Case.ForPrograms + "|3|2|");
        // A whole row, appended after what a line already holds, is the same cells in one pass.
        std::string Row = "x";
        Presentation.AppendMachineRow(Row, Result, '|');
        EXPECT_EQ(Row, "x" + Machine);
    }
    ProcessNumberFormat() = Saved;
}

TEST(ResultsPresentationTest, AColumnSortsByItsField) {
    EXPECT_EQ(OrderOfColumn(0).Field, sfTotalCount);
    EXPECT_EQ(OrderOfColumn(1).Field, sfCost);
    EXPECT_EQ(OrderOfColumn(2).Field, sfLossPrcnt);
    EXPECT_EQ(OrderOfColumn(4).Field, sfRegCount);
    EXPECT_EQ(OrderOfColumn(4).RegNum, 1);
}

// The worked example: (1, 1) is beaten by (0, 2), (2, 0) by (1, 1).
TEST(ResultsPresentationTest, ANonOptimalVariantNamesTheOneThatBeatsIt) {
    const auto Recipe = MakeRecipe({{6, 30}, {5, -1}}, 20);
    Recipe->Regs[0].RegName = std::string("A");
    Recipe->Regs[1].RegName = std::string("B");
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 90_dec;
    Engine.Calculate();
    const TResultsPresentation Presentation(Recipe->Regs);
    std::vector<std::string> Reasons;
    for (std::size_t Position = 0; Position < Engine.Results.size(); ++Position)
        Reasons.push_back(Presentation.NonOptimalReason(Engine.Results, Engine.Results.IdAt(Position)));
    EXPECT_EQ(Reasons, (std::vector<std::string>{"",
                                                 "Неоптимальный вариант: замена одной единицы «A» на «B» "
                                                 "даёт вариант из списка, не дороже этого (A: 0, B: 2).",
                                                 "Неоптимальный вариант: замена одной единицы «A» на «B» "
                                                 "даёт вариант из списка, не дороже этого (A: 1, B: 1)."}));

    // Marked by hand, with no variant recorded.
    TCraftCalcEngine Hand;
    AddResult(Hand, TRow{.Counts = {1, 1}, .Bad = true});
    EXPECT_EQ(Presentation.NonOptimalReason(Hand.Results, 0), "Неоптимальный вариант.");
}

// A reagent cell says how much of it comes from the stock and how much is still to buy; the fixed
// columns, a reagent without stock and a reagent the variant does not use say nothing.
TEST(ResultsPresentationTest, AReagentCellSaysWhatComesFromTheStock) {
    TCraftCalcEngine Engine;
    AddResult(Engine, TRow{.Counts = {52, 40, 0, 7, 3}, .Total = 102, .Cost = 100});
    const TCraftCalcResult Result = Engine.Results[0];
    const std::vector<std::int32_t> Stock = {40, 100, 5, 0, -2};
    struct TCase {
        std::size_t Column;
        const char* Text;
    };
    for (const TCase& Case : {TCase{0, ""}, TCase{1, ""}, TCase{2, ""},
                              // Partly from the stock; wholly, with more in stock than needed.
                              TCase{3, "из запаса 40, купить 12"}, TCase{4, "из запаса 40, купить 0"},
                              // None of the reagent in the variant; none in stock; a stock below 0.
                              TCase{5, ""}, TCase{6, ""}, TCase{7, ""},
                              // Past the reagents.
                              TCase{8, ""}})
        EXPECT_EQ(StockUseText(Result, Case.Column, Stock), Case.Text) << "column " << Case.Column;
    // No stock at all, or stock for the first reagents only.
    EXPECT_EQ(StockUseText(Result, 3, {}), "");
    EXPECT_EQ(StockUseText(Result, 4, std::vector<std::int32_t>{1}), "");
    EXPECT_EQ(StockUseText(Result, 3, std::vector<std::int32_t>{1}), "из запаса 1, купить 51");
}

} // namespace
