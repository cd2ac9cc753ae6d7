/*
 * Runs EffectiveLimits on a table of recipes, entered limits and percentages already done. Each
 * case calls it twice on the same input, then compares both answers and checks that the input is
 * unchanged. Where no limits can be worked out, the expected answer is an empty optional.
 */
#include "calc/CalcTestSupport.h"
#include "calc/EffectiveLimits.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct TLimitsCase {
    const char* Name;
    std::vector<TRegSpec> Regs = {};
    // One limit per reagent: 0 asks for the automatic limit, -1 leaves the reagent out, and other
    // values, even negative ones, pass through. Surplus entries are dropped from the answer.
    ALongInts Entered = {};
    // At 99.5 there is 0.5 to go; a weakest reagent of 0.3 needs 1.67 units, so the automatic
    // limit is 2.
    TTestDecimal AlreadyDone = 0;
    // Left empty for too few limits, no reagents, or nothing left to do. That differs from a list
    // of zeros, which is the answer when all reagents are left out.
    std::optional<ALongInts> Effective = {};
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the case.
void PrintTo(const TLimitsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class EffectiveLimitsTest : public ::testing::TestWithParam<TLimitsCase> {};

// The limits entered are only read: the same input gives the same limits again, and a reagent left
// out stays out however often they are worked out.
TEST_P(EffectiveLimitsTest, AreWorkedOutFromTheEnteredLimitsAlone) {
    const TLimitsCase& Case = GetParam();
    const auto Recipe = MakeRecipe(Case.Regs);
    const ALongInts Entered = Case.Entered;

    const std::optional<ALongInts> First = EffectiveLimits(*Recipe, Entered, Case.AlreadyDone.Value);
    const std::optional<ALongInts> Second = EffectiveLimits(*Recipe, Entered, Case.AlreadyDone.Value);

    EXPECT_EQ(First, Case.Effective);
    EXPECT_EQ(Second, First);
    EXPECT_EQ(Entered, Case.Entered);
}

// GoogleTest builds test names from this, so names must be unique and hold no spaces or
// punctuation.
std::string CaseName(const ::testing::TestParamInfo<TLimitsCase>& Info) {
    return Info.param.Name;
}

// 30 % to go with a weakest reagent of 3 takes 10 of it: the automatic limit.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, EffectiveLimitsTest, ::testing::Values(
    TLimitsCase{.Name = "LeftOutAutomaticAndGiven", .Regs = {{6}, {5}, {3}}, .Entered = {0, -1, 7},
                .AlreadyDone = 70, .Effective = ALongInts{10, 0, 7}},
    TLimitsCase{.Name = "EveryReagentLeftOut", .Regs = {{6}, {5}, {3}}, .Entered = {-1, -1, -1},
                .AlreadyDone = 70, .Effective = ALongInts{0, 0, 0}},
    TLimitsCase{.Name = "OtherNegativeLimitsStayAsGiven", .Regs = {{6}, {3}}, .Entered = {-5, 0},
                .AlreadyDone = 70, .Effective = ALongInts{-5, 10}},
    TLimitsCase{.Name = "DecimalsRoundTheAutomaticLimitUp", .Regs = {{1}, {0.3}}, .Entered = {0, 0},
                .AlreadyDone = 99.5, .Effective = ALongInts{2, 2}},
    TLimitsCase{.Name = "LimitsBeyondTheReagentsAreNotKept", .Regs = {{6}, {3}}, .Entered = {0, 0, 4},
                .AlreadyDone = 70, .Effective = ALongInts{10, 10}},
    TLimitsCase{.Name = "FewerLimitsThanReagents", .Regs = {{6}, {3}}, .Entered = {0}, .AlreadyDone = 70},
    TLimitsCase{.Name = "NoReagents", .Entered = {0}, .AlreadyDone = 70},
    TLimitsCase{.Name = "AlreadyComplete", .Regs = {{6}, {3}}, .Entered = {0, -1}, .AlreadyDone = 100}),
    CaseName);
// clang-format on

} // namespace
