#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "platform/CountText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Five reagents of 1 each from 60 percent: 135,751 variants, far above the lowered budgets below.
std::unique_ptr<TRecipeInfo> ManyVariantsRecipe() {
    return MakeRecipe({{1}, {1}, {1}, {1}, {1}});
}

// The same inputs give the same answer on every machine: the budget is not the machine's.
TEST(ResultsLimit, DefaultBudgetIsTheSameEverywhere) {
    const TCraftCalcEngine Engine;
    EXPECT_EQ(Engine.ResultsMemoryBudget, std::uint64_t{1} << 30);
    EXPECT_EQ(Engine.MaxResultsCount(6), 16'777'216u);
}

TEST(ResultsLimit, ACalculationOutgrowingTheBudgetStopsAndLeavesTheListAsItWas) {
    const auto Previous = MakeRecipe({{6, 30}, {5, -1}}, 20);
    const auto Many = ManyVariantsRecipe();
    TCraftCalcEngine Engine;
    Engine.Recipe = Previous.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 90_dec;
    Engine.Calculate();
    const auto Before = RowsOf(Engine.Results);
    ASSERT_EQ(Before.size(), 3u);

    // Without Clear, so the earlier variants count towards the limit and must survive the stop.
    Engine.ResultsMemoryBudget = 1000 * 1024;
    const std::uint64_t Max = Engine.MaxResultsCount(5);
    ASSERT_GT(Max, 3u);
    ASSERT_LT(Max, 135'751u);
    Engine.Recipe = Many.get();
    Engine.RegsMaxCount = {0, 0, 0, 0, 0};
    Engine.AlreadyDone = 60_dec;
    try {
        Engine.Calculate();
        FAIL() << "expected the calculation to stop";
    } catch (const ETooManyVariants& Error) {
        EXPECT_EQ(Error.MaxCount, Max);
        EXPECT_EQ(Error.EstimatedCount, 135751.0);
        EXPECT_EQ(Error.what(),
                  "Слишком много вариантов: 135 751, а список целиком составляется не больше чем из " +
                      GroupedCount(Max) +
                      ". Задайте максимальное количество реагентов вместо 0 (или больше процентов, "
                      "которые уже есть) и посчитайте снова.");
    }
    EXPECT_EQ(RowsOf(Engine.Results), Before);
    EXPECT_EQ(Engine.BadResultsCount, 2);
}

TEST(ResultsLimit, AListThatFitsExactlyIsComplete) {
    const auto Many = ManyVariantsRecipe();
    TCraftCalcEngine Engine;
    Engine.Recipe = Many.get();
    Engine.RegsMaxCount = {0, 0, 0, 0, 0};
    Engine.AlreadyDone = 90_dec; // 1,001 variants
    const std::uint64_t PerResult = TCraftCalcEngine::PeakBytesPerResult(5);
    Engine.ResultsMemoryBudget = 1001 * PerResult;
    ASSERT_EQ(Engine.MaxResultsCount(5), 1001u);
    Engine.Calculate();
    EXPECT_EQ(Engine.Results.size(), 1001u);

    Engine.Clear();
    Engine.Recipe = Many.get();
    Engine.RegsMaxCount = {0, 0, 0, 0, 0};
    Engine.AlreadyDone = 90_dec;
    Engine.ResultsMemoryBudget = 1000 * PerResult;
    // Too close to the room for the estimate to decide: the count does.
    try {
        Engine.Calculate();
        FAIL() << "expected the calculation to stop";
    } catch (const ETooManyVariants& Error) {
        EXPECT_EQ(Error.MaxCount, 1000u);
    }
    EXPECT_TRUE(Engine.Results.empty());
}

// Six reagents of 0,5 from nothing make C(205, 5) variants: refused from their count on the grid of
// totals, instead of after billions of steps of a search.
TEST(ResultsLimit, AHopelessCalculationIsRefusedFromItsEstimate) {
    const auto Recipe = MakeRecipe(std::vector<TRegSpec>(6, TRegSpec{0.5}));
    TCraftCalcEngine Engine;
    Engine.ResultsMemoryBudget = std::uint64_t{1} << 30;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount.assign(6, 0);
    try {
        Engine.Calculate();
        FAIL() << "expected the calculation to be refused";
    } catch (const ETooManyVariants& Error) {
        EXPECT_EQ(Error.EstimatedCount, 2872408791.0);
        EXPECT_TRUE(std::string(Error.what()).starts_with("Слишком много вариантов: 2 872 408 791, "));
    }
    EXPECT_TRUE(Engine.Results.empty());
}

// A reagent that can lower a total leaves a long list nothing to estimate or count on the grid: the
// count through the weakest reagent alone decides, and names the limit it passed.
TEST(ResultsLimit, WithoutAnEstimateTheCountRefuses) {
    const auto Recipe = MakeRecipe({{-1}, {1}, {1}, {1}, {1}});
    TCraftCalcEngine Engine;
    Engine.ResultsMemoryBudget = 100 * TCraftCalcEngine::PeakBytesPerResult(5);
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {3, 0, 0, 0, 0};
    Engine.AlreadyDone = 50_dec;
    try {
        Engine.Calculate();
        FAIL() << "expected the calculation to stop";
    } catch (const ETooManyVariants& Error) {
        EXPECT_FALSE(Error.EstimatedCount.has_value());
        EXPECT_TRUE(
            std::string(Error.what())
                .starts_with("Слишком много вариантов: список целиком составляется не больше чем из 100."));
    }
}

} // namespace
