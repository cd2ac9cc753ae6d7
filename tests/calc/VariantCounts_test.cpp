#include "calc/CalcTestSupport.h"
#include "calc/EffectiveLimits.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/RandomCalcCases.h"
#include "calc/VariantCounts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

// The counts made on the grid of totals against the whole list: how many variants it holds and how
// many of them it marks non-optimal.

namespace {

std::optional<TVariantCounts> CountsOf(const TRecipeInfo& Recipe, const ALongInts& EffectiveLimits,
                                       const TExactDecimal& AlreadyDone, const ALongInts& Stock = {},
                                       const ALongInts& Prices = {}) {
    return CountVariantsOnGrid(
        TCalcProblem(Recipe, EffectiveLimits, CalcNeededPrcnt(AlreadyDone), PricesOf(Recipe, Stock, Prices)),
        TProgressSpan(nullptr, 0, 1));
}

TVariantCounts Counted(std::uint64_t All, std::uint64_t NonOptimal) {
    TVariantCounts Counts;
    Counts.All = All;
    Counts.NonOptimal = NonOptimal;
    return Counts;
}

// The kind of limit a player gives a reagent, as the calculation reads it.
const char* LimitForm(std::int32_t Limit) {
    return Limit == 0 ? "automatic" : Limit == -1 ? "left out" : Limit < 0 ? "below -1" : "fixed";
}

// Whole percentages and progress, which the random cases of the differential tests seldom draw.
TInputs WholePercentInputs(TCaseMaker& Maker) {
    const auto n = static_cast<std::size_t>(Maker.Int(1, 5));
    std::vector<TRegSpec> Regs;
    for (std::size_t i = 0; i < n; ++i)
        Regs.push_back({Maker.Int(1, 30), Maker.Cost()});
    std::stable_sort(Regs.begin(), Regs.end(),
                     [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
    TInputs Inputs;
    Inputs.Limits = Maker.Limits(n, 12);
    Inputs.AlreadyDone = {100 - Maker.Int(1, static_cast<std::int32_t>(Regs.back().CraftPrcnt.Units) * 8), 0};
    Inputs.Recipe = MakeRecipe(Regs, Maker.Int(-50, 500));
    TCraftCalcEngine Probe;
    SetInputs(Probe, Inputs);
    try {
        Probe.Calculate();
    } catch (const std::runtime_error&) {
    }
    Inputs.Stock = Maker.Stock(Probe.Results, n, 12);
    Inputs.Prices = Maker.Prices(*Inputs.Recipe);
    return Inputs;
}

// Random cases of every kind the differential tests draw (the reference checks their lists): every
// limit form, percentages of 0 to 6 decimal places, random prices with negative and equal ones, the
// player's prices and stock.
TEST(VariantCounts, EqualTheWholeListsCountsOnRandomCases) {
    TCaseMaker Maker(CaseSeed(20261220));
    std::map<std::string, int> Seen;
    int NonOptimal = 0;
    for (int Case = 0; Case < 2000 * CaseTimes() && !HasFailure(); ++Case) {
        const TInputs Inputs = Case % 5 == 0 ? WholePercentInputs(Maker) : MakeInputs(Maker);
        TCraftCalcEngine Whole;
        SetInputs(Whole, Inputs);
        try {
            Whole.Calculate();
        } catch (const std::runtime_error&) {
            continue;
        }
        const auto Counts =
            CountsOf(*Inputs.Recipe, Whole.RegsMaxCount, Inputs.AlreadyDone, Inputs.Stock, Inputs.Prices);
        if (!Counts)
            continue;
        SCOPED_TRACE(Describe(Inputs));
        EXPECT_EQ(Counts->All, Whole.Results.size());
        // The non-optimal ones only where their states fitted a click.
        if (!Counts->NonOptimal) {
            EXPECT_EQ(Counts->Obstacle, TCountObstacle::MoveStates);
            ++Seen["not counted"];
            continue;
        }
        EXPECT_EQ(*Counts->NonOptimal, static_cast<std::uint64_t>(Whole.BadResultsCount));
        NonOptimal += Whole.BadResultsCount > 0 ? 1 : 0;
        const int Places = CalcPlaces(*Inputs.Recipe, CalcNeededPrcnt(Inputs.AlreadyDone));
        ++Seen["places " + std::to_string(Places)];
        for (const std::int32_t Limit : Inputs.Limits)
            ++Seen[LimitForm(Limit)];
    }
    // The cases must reach every form and every number of places, and lists with marks.
    for (const char* Kind : {"automatic", "left out", "fixed", "places 0", "places 1", "places 2", "places 3",
                             "places 4", "places 5", "places 6"})
        EXPECT_GT(Seen[Kind], 20 * CaseTimes()) << Kind;
    EXPECT_GT(NonOptimal, 300 * CaseTimes());
    EXPECT_LT(Seen["not counted"], 20 * CaseTimes());
}

// A list too long to be counted by making it: the count on the grid, with units in stock at no cost
// and so with moves that are allowed for some counts of a reagent and not for others, against the
// whole list's marking.
TEST(VariantCounts, WithStockEqualTheWholeListsCountsOnALongList) {
    const auto Recipe = MakeRecipe({{5, 50}, {3, 31}, {2, 26}, {1.5, 11}, {1, 9}, {0.7, 4}}, 10);
    for (const ALongInts& Stock : {ALongInts{}, ALongInts{3, 0, 5, 0, 10, 20}, ALongInts{0, 2, 0, 7, 0, 1}}) {
        SCOPED_TRACE(::testing::PrintToString(Stock));
        TCraftCalcEngine Whole;
        Whole.Recipe = Recipe.get();
        Whole.RegsMaxCount.assign(6, 0);
        Whole.AlreadyDone = 50_dec;
        Whole.RegsStock = Stock;
        Whole.Calculate();
        ASSERT_GT(Whole.Results.size(), 20000u);
        ASSERT_GT(Whole.BadResultsCount, 1000);
        EXPECT_EQ(CountsOf(*Recipe, Whole.RegsMaxCount, Whole.AlreadyDone, Stock),
                  Counted(Whole.Results.size(), static_cast<std::uint64_t>(Whole.BadResultsCount)));
    }
}

struct TCountCase {
    const char* Name;
    std::vector<TRegSpec> Regs;
    TTestDecimal AlreadyDone;
    std::optional<TVariantCounts> Counts;
};

class VariantCountsTest : public ::testing::TestWithParam<TCountCase> {};

TEST_P(VariantCountsTest, CountsWithoutListing) {
    const TCountCase& Case = GetParam();
    const auto Recipe = MakeRecipe(Case.Regs, 10);
    const ALongInts Automatic(Case.Regs.size(), 0);
    const ALongInts Limits = EffectiveLimits(*Recipe, Automatic, Case.AlreadyDone.Value).value_or(Automatic);
    EXPECT_EQ(CountsOf(*Recipe, Limits, Case.AlreadyDone.Value), Case.Counts);
}

const std::vector<TRegSpec> SixSmall = {{1, 50}, {0.7, 31}, {0.5, 26}, {0.3, 11}, {0.2, 9}, {0.1, 4}};

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantCountsTest,
    ::testing::Values(
        // The whole list's lengths, measured: no move keeps a waste of 0 on a grid of the weakest step.
        TCountCase{"SixFrom85", SixSmall, 85, Counted(468044, 0)},
        TCountCase{"SixFrom60", SixSmall, 60, Counted(48217438, 0)},
        // Five reagents of 1 from 60: every variant but the one of the weakest reagent alone.
        TCountCase{"FiveOfOne", {{1}, {1}, {1}, {1}, {1}}, 60, Counted(135751, 135750)},
        // A grid of millions of steps to the goal: an exact count would cost more than a click.
        TCountCase{"TooFineAGrid", {{12.345679}, {0.000007}}, 0, std::nullopt},
        // Lists no load makes.
        TCountCase{"WeakerFirst", {{0.5}, {1}}, 90, std::nullopt},
        TCountCase{"Complete", {{1}}, 100, Counted(0, 0)}),
    [](const ::testing::TestParamInfo<TCountCase>& Info) { return std::string(Info.param.Name); });

} // namespace
