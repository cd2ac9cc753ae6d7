#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/VariantCountEstimate.h"

#include <gtest/gtest.h>

namespace {

struct TEstimateCase {
    const char* Name;
    std::vector<TRegSpec> Regs;
    ALongInts Limits;
    TTestDecimal AlreadyDone;
    bool Exact;
};

class VariantCountEstimateTest : public ::testing::TestWithParam<TEstimateCase> {};

// The estimate against the length of the list the engine builds for the same inputs.
TEST_P(VariantCountEstimateTest, ComesCloseToTheListsLength) {
    const TEstimateCase& Case = GetParam();
    const auto Recipe = MakeRecipe(Case.Regs);
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = Case.Limits;
    Engine.AlreadyDone = Case.AlreadyDone.Value;
    Engine.Calculate();

    const auto Estimate =
        EstimateVariantCount(*Recipe, Engine.RegsMaxCount, CalcNeededPrcnt(Case.AlreadyDone.Value));
    ASSERT_TRUE(Estimate.has_value());
    EXPECT_EQ(Estimate->Exact, Case.Exact);
    const auto Listed = static_cast<double>(Engine.Results.size());
    // On the calculation's own decimal grid the count is the list's length. On a coarser grid,
    // variants that waste almost exactly the weakest percentage fall either way: with thirds and
    // sevenths a fifth of them sit there. The engine refuses from such an estimate only far beyond
    // its room.
    if (Case.Exact)
        EXPECT_EQ(Estimate->Count, Listed);
    else
        EXPECT_NEAR(Estimate->Count, Listed, Listed * 0.3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VariantCountEstimateTest, ::testing::Values(
    TEstimateCase{"WholePercentages", {{1}, {1}, {1}, {1}, {1}}, {0, 0, 0, 0, 0}, 90, true},
    TEstimateCase{"WorkedExample", {{6}, {5}}, {0, 0}, 90, true},
    TEstimateCase{"ShortDecimals", {{2.5}, {1.5}, {0.5}}, {0, 0, 0}, 70.5, true},
    TEstimateCase{"ExplicitAndUnusedLimits", {{3}, {2}, {1}}, {4, -1, 0}, 80, true},
    TEstimateCase{"TenthsWithoutBinaryForm", {{0.7}, {0.3}, {0.1}}, {0, 0, 0}, 95, true},
    // Six places: still the calculation's own grid when the goal is small. Here a grid of five places
    // would count 88 of the 89 variants.
    TEstimateCase{"SixDecimals", {{0.004508_dec}, {0.004333_dec}, {0.003759_dec}}, {0, 0, 0}, 99.95_dec, true},
    TEstimateCase{"ThirdsAndSevenths", {{0.5}, {0.333333333_dec}, {0.142857143_dec}}, {0, 0, 0}, 90, false},
    TEstimateCase{"LongFractions", {{1.5}, {0.123456789_dec}, {0.012345678_dec}}, {0, 0, 0}, 95, false}),
    [](const ::testing::TestParamInfo<TEstimateCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

// A fine grid over few combinations: counting them is cheaper than the estimate.
TEST(VariantCountEstimateTest, NoneWhereTheLimitsAllowFewerCombinationsThanTheGridHasSums) {
    const auto Recipe = MakeRecipe({{0.333333333_dec}, {0.142857143_dec}});
    EXPECT_FALSE(EstimateVariantCount(*Recipe, ALongInts{350, 350}, 50_dec).has_value());
    EXPECT_TRUE(EstimateVariantCount(*Recipe, ALongInts{35000, 35000}, 50_dec).has_value());
}

TEST(VariantCountEstimateTest, NothingToEstimateWhereATotalCanFall) {
    const auto Recipe = MakeRecipe({{-1}, {1}});
    EXPECT_FALSE(EstimateVariantCount(*Recipe, ALongInts{5, 5}, 3_dec).has_value());
    const auto Tiny = MakeRecipe({{1}, {0.000000001_dec}});
    EXPECT_FALSE(EstimateVariantCount(*Tiny, ALongInts{5, 5}, 3_dec).has_value());
}

} // namespace
