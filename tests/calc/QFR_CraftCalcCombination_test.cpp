/*
 * Checks the exact decimal arithmetic behind a craft's reagent limits and totals. The first suite
 * feeds quotients to CalcAutoLimit, including ones at the ends of the 32-bit range, and a separate
 * test covers a zero divisor. The others build a recipe, put its percentages and the needed one on
 * a common number of decimal places through TExactPrcnts, and judge totals in those units.
 */
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

struct TAutoLimitCase {
    TTestDecimal Needed;
    TTestDecimal MinPrcnt;
    std::int32_t Bound;
};

class AutoLimitTest : public ::testing::TestWithParam<TAutoLimitCase> {};

TEST_P(AutoLimitTest, IsTheExactCeilingOfTheQuotient) {
    // The ceiling goes towards positive infinity for either sign: 10 / -3 gives -3, and
    // 4.294967291 / 0.000000002 = 2147483645.5 gives 2147483646, one below the maximum.
    EXPECT_EQ(CalcAutoLimit(GetParam().Needed.Value, GetParam().MinPrcnt.Value), GetParam().Bound);
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// Exact for any places and signs, and saturating at the ends of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(Quotients, AutoLimitTest,
                         ::testing::Values(TAutoLimitCase{10, 5, 2}, TAutoLimitCase{10, 3, 4},
                                           TAutoLimitCase{1, 0.1, 10}, TAutoLimitCase{0.9, 0.3, 3},
                                           TAutoLimitCase{100, 33.333333333_dec, 4},
                                           TAutoLimitCase{10, -1, -10}, TAutoLimitCase{10, -3, -3},
                                           TAutoLimitCase{0.000000002_dec, 0.000000001_dec, 2},
                                           TAutoLimitCase{4.294967293, 0.000000002_dec, Max},
                                           TAutoLimitCase{4.294967291, 0.000000002_dec, 2147483646},
                                           TAutoLimitCase{50, 0.000000001_dec, Max},
                                           TAutoLimitCase{50, -0.000000001_dec, Min}));

TEST(AutoLimitTest, ZeroStrengthIsADivisionByZero) {
    // Zero with four decimal places must be caught like plain zero, so the check has to look at
    // the value and not at the scale.
    for (const TExactDecimal Zero : {0_dec, TExactDecimal{0, 4}}) {
        try {
            CalcAutoLimit(10_dec, Zero);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "Division by zero");
        }
    }
}

// The examples whose answers binary floating point got wrong, in decimal units.
TEST(CombinationTest, TotalsAreExactDecimals) {
    const auto Recipe = MakeRecipe({{0.3}, {0.1}});
    // 99 % done leaves 1 %; at one place that is 10 tenths, against strengths of 3 and 1.
    const TExactPrcnts Exact(*Recipe, CalcNeededPrcnt(99_dec));
    ASSERT_EQ(Exact.Places, 1);
    const auto TotalOf = [&](std::vector<std::int32_t> Counts) {
        return CalcCombinationSums(TReagentPrices::OfRecipe(*Recipe), Exact, Counts).Total;
    };
    // 3 × 0,3 + 0,1 reaches 1 exactly and wastes nothing.
    EXPECT_TRUE(IsAcceptedTotal(TotalOf({3, 1}), Exact.Needed, Exact.MinPrcnt));
    EXPECT_EQ(CalcLossPrcnt(TotalOf({3, 1}), Exact.Needed, Exact.Places), 0_dec);
    // 3 × 0,3 + 2 × 0,1 wastes exactly 0,1: a whole unit of the weakest reagent.
    EXPECT_FALSE(IsAcceptedTotal(TotalOf({3, 2}), Exact.Needed, Exact.MinPrcnt));
    // 9 tenths fall short of the 10 needed, so of these three totals only exactly 10 lies in the
    // accepted range from 10 up to, but excluding, 11.
    EXPECT_FALSE(IsAcceptedTotal(TotalOf({3, 0}), Exact.Needed, Exact.MinPrcnt));
}

TEST(CombinationTest, PlacesAreTheMostAnyValueNeeds) {
    const auto Recipe = MakeRecipe({{12.5}, {2}});
    EXPECT_EQ(TExactPrcnts(*Recipe, CalcNeededPrcnt(0_dec)).Places, 1);
    // The remainder counts too: 100 - 85.125 = 14.875 needs three places, more than the one of
    // 12.5.
    EXPECT_EQ(TExactPrcnts(*Recipe, CalcNeededPrcnt(85.125_dec)).Places, 3);
    // Trailing zeros do not count.
    EXPECT_EQ(TExactPrcnts(*Recipe, CalcNeededPrcnt(TExactDecimal{8500, 2})).Places, 1);
}

} // namespace
