#include "calc/QFR_CraftCalcCombination.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

struct TAutoLimitCase {
    double Needed;
    double MinPrcnt;
    std::int32_t Bound;
};

class AutoLimitTest : public ::testing::TestWithParam<TAutoLimitCase> {};

TEST_P(AutoLimitTest, IsTheCeilingOfTheRoundedQuotient) {
    EXPECT_EQ(CalcAutoLimit(GetParam().Needed, GetParam().MinPrcnt), GetParam().Bound);
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// The conversion to 32 bits saturates and takes NaN as 0 instead of being undefined.
INSTANTIATE_TEST_SUITE_P(Quotients, AutoLimitTest,
                         ::testing::Values(TAutoLimitCase{10, 5, 2}, TAutoLimitCase{10, 3, 4},
                                           TAutoLimitCase{1, 0.1, 10}, TAutoLimitCase{10, -1, -10},
                                           TAutoLimitCase{10, -3, -3}, TAutoLimitCase{4294967293.0, 2, Max},
                                           TAutoLimitCase{4294967291.0, 2, 2147483646},
                                           TAutoLimitCase{4294967296.0, 2, Max},
                                           TAutoLimitCase{50, 1e-300, Max}, TAutoLimitCase{50, -1e-300, Min},
                                           TAutoLimitCase{4294967298.0, -2, Min}, TAutoLimitCase{Inf, 1, Max},
                                           TAutoLimitCase{Inf, Inf, 0}, TAutoLimitCase{10, NaN, 0}));

TEST(AutoLimitTest, ZeroStrengthIsADivisionByZero) {
    for (const double Zero : {0.0, -0.0}) {
        try {
            CalcAutoLimit(10, Zero);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "Division by zero");
        }
    }
}

} // namespace
