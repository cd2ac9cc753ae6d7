#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "platform/SystemMemory.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Five reagents of 1 each from 60 percent: 135,751 variants, far above the lowered budgets below.
std::unique_ptr<TRecipeInfo> ManyVariantsRecipe() {
    return MakeRecipe({{1}, {1}, {1}, {1}, {1}});
}

TEST(ResultsLimit, DefaultBudgetIsAQuarterOfThePhysicalMemory) {
    const TCraftCalcEngine Engine;
    ASSERT_GT(PhysicalMemoryBytes(), 0u);
    EXPECT_EQ(Engine.ResultsMemoryBudget, PhysicalMemoryBytes() / 4);
    // Millions of variants on any machine the program runs on, never more rows than a grid can number.
    EXPECT_GT(Engine.MaxResultsCount(6), 1'000'000u);
    EXPECT_LE(Engine.MaxResultsCount(1), 2147483647u);
}

TEST(ResultsLimit, ACalculationOutgrowingTheBudgetStopsAndLeavesTheListAsItWas) {
    const auto Previous = MakeRecipe({{6, 30}, {5, -1}}, 20);
    const auto Many = ManyVariantsRecipe();
    TCraftCalcEngine Engine;
    Engine.Recipe = Previous.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 90;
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
    Engine.AlreadyDone = 60;
    try {
        Engine.Calculate();
        FAIL() << "expected the calculation to stop";
    } catch (const ETooManyVariants& Error) {
        EXPECT_EQ(Error.MaxCount, Max);
        const std::string Message = Error.what();
        EXPECT_NE(Message.find("Слишком много вариантов: больше " + std::to_string(Max)), std::string::npos);
        EXPECT_NE(Message.find("Задайте максимальное количество реагентов"), std::string::npos);
    }
    EXPECT_EQ(RowsOf(Engine.Results), Before);
    EXPECT_EQ(Engine.BadResultsCount, 2);
}

TEST(ResultsLimit, AListThatFitsExactlyIsComplete) {
    const auto Many = ManyVariantsRecipe();
    TCraftCalcEngine Engine;
    Engine.Recipe = Many.get();
    Engine.RegsMaxCount = {0, 0, 0, 0, 0};
    Engine.AlreadyDone = 90; // 1,001 variants
    const std::uint64_t PerResult = TCraftCalcEngine::PeakBytesPerResult(5);
    Engine.ResultsMemoryBudget = 1001 * PerResult;
    ASSERT_EQ(Engine.MaxResultsCount(5), 1001u);
    Engine.Calculate();
    EXPECT_EQ(Engine.Results.size(), 1001u);

    Engine.Clear();
    Engine.Recipe = Many.get();
    Engine.RegsMaxCount = {0, 0, 0, 0, 0};
    Engine.AlreadyDone = 90;
    Engine.ResultsMemoryBudget = 1000 * PerResult;
    EXPECT_THROW(Engine.Calculate(), ETooManyVariants);
    EXPECT_TRUE(Engine.Results.empty());
}

} // namespace
