#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <gtest/gtest.h>

namespace {

using enum TCalcSortField;

// Five reagents of 1 from 60 percent: 135,751 variants, enough for several progress reports.
std::unique_ptr<TRecipeInfo> FiveOnes() {
    return MakeRecipe(std::vector<TRegSpec>(5, TRegSpec{1}));
}

// The engine holds a pointer, so Recipe must outlive the calls that use it. A limit of 0 means
// automatic; Calculate replaces it with the number it works out, so limits are set anew for each
// recipe.
void SetInputs(TCraftCalcEngine& Engine, const TRecipeInfo& Recipe, std::int64_t AlreadyDone) {
    Engine.Recipe = &Recipe;
    Engine.RegsMaxCount.assign(Recipe.Regs.size(), 0);
    Engine.AlreadyDone = {AlreadyDone, 0};
}

TEST(CalcProgressTest, ReportsRiseToTheEnd) {
    const auto Recipe = FiveOnes();
    TCraftCalcEngine Engine;
    TCalcProgress Progress;
    std::vector<double> Reports;
    Progress.Listener = [&](double Fraction) { Reports.push_back(Fraction); };
    Engine.Progress = &Progress;
    SetInputs(Engine, *Recipe, 60);

    Engine.Calculate();

    ASSERT_EQ(Engine.Results.size(), 135751u);
    ASSERT_GT(Reports.size(), 5u);
    EXPECT_TRUE(std::is_sorted(Reports.begin(), Reports.end()));
    EXPECT_GE(Reports.front(), 0.0);
    EXPECT_EQ(Reports.back(), 1.0);
}

// A stop asked for at any report ends the calculation there, and the list is what it was: here
// the worked example's three variants, appended to without Clear.
TEST(CalcProgressTest, AStoppedCalculationLeavesThePreviousList) {
    // With 10 percent to go, (0, 2), (1, 1) and (2, 0) reach 10, 11 and 12. The last two can each
    // swap a 6 for a 5, hence two bad results.
    const auto Small = MakeRecipe({{6, 30}, {5, -1}}, 20);
    const auto Recipe = FiveOnes();
    for (int StopAt = 1; StopAt <= 12; ++StopAt) {
        SCOPED_TRACE("stop at report " + std::to_string(StopAt));
        TCraftCalcEngine Engine;
        SetInputs(Engine, *Small, 90);
        Engine.Calculate();
        const std::vector<TRow> Before = RowsOf(Engine.Results);
        const std::vector<TResultId> OrderBefore = Identities(Engine);

        // Attached after the small calculation, so that run's reports do not count towards StopAt.
        TCalcProgress Progress;
        int Reports = 0;
        Progress.Listener = [&](double) {
            if (++Reports == StopAt)
                Progress.RequestStop();
        };
        Engine.Progress = &Progress;
        SetInputs(Engine, *Recipe, 60);
        EXPECT_THROW(Engine.Calculate(), ECalcCancelled);

        EXPECT_EQ(RowsOf(Engine.Results), Before);
        EXPECT_EQ(Identities(Engine), OrderBefore);
        EXPECT_EQ(Engine.BadResultsCount, 2);
    }
}

TEST(CalcProgressTest, AStoppedSortKeepsTheOrder) {
    const auto Recipe = FiveOnes();
    TCraftCalcEngine Engine;
    SetInputs(Engine, *Recipe, 60);
    Engine.Calculate();
    const std::vector<TResultId> Before = Identities(Engine);

    TCalcProgress Progress;
    Progress.RequestStop();
    Engine.Progress = &Progress;
    EXPECT_THROW(Engine.SortResults(true, sfCost, 0), ECalcCancelled);
    // The earlier request still holds here. All variants cost 40 × 100, so a cost sort has nothing
    // but ties; sorting by the third reagent's count would really move rows.
    EXPECT_THROW(Engine.SortResults(false, sfRegCount, 2), ECalcCancelled);

    EXPECT_EQ(Identities(Engine), Before);
}

} // namespace

namespace {

// A long search of best rows reports as it goes, never back, and not all at the end: here 200,000
// rows of the six small reagents from 0 % by the weakest reagent's units, descending, which take
// every aspiration and block the search has. The share done of each report moves with the walk.
TEST(CalcProgressTest, ALongSearchOfBestRowsReportsAsItGoes) {
    const auto Recipe = MakeRecipe({{1, 50}, {0.7, 31}, {0.5, 26}, {0.3, 11}, {0.2, 9}, {0.1, 4}}, 10);
    TCraftCalcEngine Engine;
    TCalcProgress Progress;
    std::vector<double> Reports;
    Progress.Listener = [&](double Fraction) { Reports.push_back(Fraction); };
    Engine.Progress = &Progress;
    SetInputs(Engine, *Recipe, 0);
    ASSERT_TRUE(Engine.ResolveLimits());
    TListOrder Order;
    Order.Then({sfRegCount, 5, true});
    Engine.CalculateBest(200000, Order, false);

    ASSERT_EQ(Engine.Results.size(), 200000u);
    ASSERT_GT(Reports.size(), 5u);
    EXPECT_TRUE(std::is_sorted(Reports.begin(), Reports.end()));
    EXPECT_EQ(Reports.back(), 1.0);
    const auto Between =
        std::count_if(Reports.begin(), Reports.end(), [](double F) { return F > 0.25 && F < 0.95; });
    EXPECT_GT(Between, 2);
}

} // namespace
