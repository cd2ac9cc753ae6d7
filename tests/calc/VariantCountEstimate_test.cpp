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
    double AlreadyDone;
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
    Engine.AlreadyDone = Case.AlreadyDone;
    Engine.Calculate();

    const auto Estimate =
        EstimateVariantCount(*Recipe, Engine.RegsMaxCount, CalcNeededPrcnt(Case.AlreadyDone));
    ASSERT_TRUE(Estimate.has_value());
    EXPECT_EQ(Estimate->Exact, Case.Exact);
    const auto Listed = static_cast<double>(Engine.Results.size());
    // On a grid, variants that waste almost exactly the weakest percentage fall either way: with
    // thirds and sevenths a fifth of them sit there. The engine refuses from such an estimate only
    // far beyond its room.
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
    TEstimateCase{"ThirdsAndSevenths", {{1.0 / 3}, {1.0 / 7}}, {0, 0}, 50, false},
    TEstimateCase{"LongFractions", {{0.123456789}, {0.0123456789}}, {0, 0}, 90, false}),
    [](const ::testing::TestParamInfo<TEstimateCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(VariantCountEstimateTest, NothingToEstimateWhereATotalCanFall) {
    const auto Recipe = MakeRecipe({{-1}, {1}});
    EXPECT_FALSE(EstimateVariantCount(*Recipe, ALongInts{5, 5}, 3).has_value());
    const auto Tiny = MakeRecipe({{1}, {1e-12}});
    EXPECT_FALSE(EstimateVariantCount(*Tiny, ALongInts{5, 5}, 3).has_value());
}

} // namespace
