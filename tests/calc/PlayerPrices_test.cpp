#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The player's own price per unit for one run: the answer is the one those prices give, marks and the
// cheapest row included, and prices equal to the configuration's change nothing.

namespace {

// Per row, the variant its mark names.
std::vector<std::optional<ALongInts>> BetterOfRows(const ACraftCalcResults& Results) {
    std::vector<std::optional<ALongInts>> Better;
    for (std::size_t Position = 0; Position < Results.size(); ++Position) {
        const auto Counts = Results.BetterCountsOf(Results.IdAt(Position));
        Better.push_back(Counts ? std::optional(ALongInts(Counts->begin(), Counts->end())) : std::nullopt);
    }
    return Better;
}

TListOrder ByCost() {
    TListOrder Order;
    Order.Then({TCalcSortField::sfCost, 0, false});
    return Order;
}

struct TPriceCase {
    const char* Name;
    ALongInts Prices;
    std::vector<TRow> Rows;
    std::vector<std::optional<ALongInts>> Better;
    TRow Cheapest;
};

class PlayerPricesTest : public ::testing::TestWithParam<TPriceCase> {};

// 6 % at 30 and 5 % at the recipe's 20, from 90 %. As configured, a unit of the 6 % reagent moved to the
// weaker one saves 10, so (2, 0) and (1, 1) are non-optimal and (0, 2) is the cheapest. At 40 for the
// weaker reagent every such move costs 10 more: nothing is non-optimal, and (2, 0), hidden before, is
// now the cheapest row, shown by default.
TEST_P(PlayerPricesTest, AWeakerReagentMadeDearerShowsTheVariantItsMoveHid) {
    const TPriceCase& Case = GetParam();
    const auto Recipe = MakeRecipe({{6, 30}, {5, -1}}, 20);
    TCraftCalcEngine Whole;
    Whole.Recipe = Recipe.get();
    Whole.RegsMaxCount = {0, 0};
    Whole.AlreadyDone = 90_dec;
    Whole.RegsPrices = Case.Prices;
    Whole.Calculate();
    EXPECT_EQ(RowsOf(Whole.Results), Case.Rows);
    EXPECT_EQ(BetterOfRows(Whole.Results), Case.Better);

    TCraftCalcEngine Best;
    Best.Recipe = Recipe.get();
    Best.RegsMaxCount = Whole.RegsMaxCount;
    Best.AlreadyDone = Whole.AlreadyDone;
    Best.RegsPrices = Case.Prices;
    Best.CalculateBest(1, ByCost(), false);
    ASSERT_EQ(Best.Results.size(), 1u);
    EXPECT_EQ(RowOf(Best.Results[0]), Case.Cheapest);
    ASSERT_TRUE(Best.BestOf.has_value());
    EXPECT_EQ(Best.BestOf->NonOptimal, static_cast<std::uint64_t>(Whole.BadResultsCount));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Prices, PlayerPricesTest, ::testing::Values(
    TPriceCase{"Configured", {},
               {{{0, 2}, 2, 40, 0, false}, {{1, 1}, 2, 50, 1, true}, {{2, 0}, 2, 60, 2, true}},
               {std::nullopt, ALongInts{0, 2}, ALongInts{1, 1}},
               {{0, 2}, 2, 40, 0, false}},
    TPriceCase{"WeakerDearer", {30, 40},
               {{{0, 2}, 2, 80, 0, false}, {{1, 1}, 2, 70, 1, false}, {{2, 0}, 2, 60, 2, false}},
               {std::nullopt, std::nullopt, std::nullopt},
               {{2, 0}, 2, 60, 2, false}}),
    [](const ::testing::TestParamInfo<TPriceCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

// Every price given, each the configuration's own (a row's, or the recipe's where the row says -1):
// the whole list and the best rows of an order, with and without the non-optimal ones, are the ones
// of no prices given, row for row, in the same order, with the same marks, better variants and counts.
TEST(PlayerPrices, TheConfigurationsOwnPricesGiveTheSameAnswerAsNone) {
    const auto Recipe = MakeRecipe({{5, 10}, {3, -1}, {2, 20}, {2, -1}, {1, 3}}, 7);
    const ALongInts Own = {10, 7, 20, 7, 3};
    const auto Engine = [&](const ALongInts& Prices) {
        TCraftCalcEngine Made;
        Made.Recipe = Recipe.get();
        Made.RegsMaxCount.assign(5, 0);
        Made.AlreadyDone = 80_dec;
        Made.RegsStock = {1, 0, 2, 0, 0};
        Made.RegsPrices = Prices;
        return Made;
    };
    TCraftCalcEngine Configured = Engine({});
    TCraftCalcEngine Given = Engine(Own);
    Configured.Calculate();
    Given.Calculate();
    // Two pages of the best rows are not the whole list, and it has non-optimal rows to hide.
    ASSERT_GT(Configured.Results.size(), 20u);
    ASSERT_GT(Configured.BadResultsCount, 0);
    EXPECT_EQ(RowsOf(Given.Results), RowsOf(Configured.Results));
    EXPECT_EQ(BetterOfRows(Given.Results), BetterOfRows(Configured.Results));
    EXPECT_EQ(Given.BadResultsCount, Configured.BadResultsCount);
    EXPECT_EQ(Given.RegsMaxCount, Configured.RegsMaxCount);

    for (const bool WithNonOptimal : {false, true}) {
        SCOPED_TRACE(WithNonOptimal ? "with the non-optimal ones" : "without the non-optimal ones");
        TCraftCalcEngine ConfiguredBest = Engine({});
        TCraftCalcEngine GivenBest = Engine(Own);
        for (TCraftCalcEngine* Best : {&ConfiguredBest, &GivenBest}) {
            Best->RegsMaxCount = Configured.RegsMaxCount;
            Best->CalculateBest(7, ByCost(), WithNonOptimal);
            Best->CalculateMoreBest(7);
        }
        EXPECT_EQ(RowsOf(GivenBest.Results), RowsOf(ConfiguredBest.Results));
        EXPECT_EQ(BetterOfRows(GivenBest.Results), BetterOfRows(ConfiguredBest.Results));
        EXPECT_EQ(GivenBest.BadResultsCount, ConfiguredBest.BadResultsCount);
        ASSERT_TRUE(GivenBest.BestOf.has_value());
        EXPECT_EQ(GivenBest.BestOf->Count, ConfiguredBest.BestOf->Count);
        EXPECT_EQ(GivenBest.BestOf->NonOptimal, ConfiguredBest.BestOf->NonOptimal);
    }
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t CostMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t CostMax = std::numeric_limits<std::int64_t>::max();

// Counts near 2^31 of reagents of the finest percentage, at prices at the ends of the 32-bit range:
// a cost beyond 64 bits stops at the end of the range, in the whole list and in the best rows by cost
// alike, over as many reagents as a calculation takes.
TEST(PlayerPrices, CostsBeyond64BitsStopAtTheEndsOfTheRange) {
    struct TCase {
        const char* Name;
        std::size_t Regs;
        // Units short of every reagent at its limit: the variants spread them over the reagents.
        std::int64_t Short;
        ALongInts Prices;
        std::vector<std::int64_t> Costs;
    };
    // Five reagents, two units short: (Max - a) of each, the a summing to 2. The two at the lowest
    // price make 2^32 - 2^63 and the third, at -3, takes that 2^31 - 3 below the range: the six variants
    // with all of both stop there. Each unit short of either of them adds 2^31, one of the third 3.
    const std::int64_t Step = std::int64_t{1} << 31;
    const std::vector<TCase> Cases = {
        {"FiveShortOfTwo",
         5,
         2,
         {Min, Min, -3, 0, 0},
         {CostMin, CostMin, CostMin, CostMin, CostMin, CostMin, CostMin + 3, CostMin + 3, CostMin + 3,
          CostMin + 3, CostMin + 6, CostMin + 6, CostMin + Step + 3, CostMin + Step + 3, CostMin + Step + 3}},
        {"SixtyFourLowest", 64, 0, ALongInts(64, Min), {CostMin}},
        {"SixtyFourHighest", 64, 0, ALongInts(64, Max), {CostMax}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const auto Recipe = MakeRecipe(std::vector<TRegSpec>(Case.Regs, TRegSpec{0.000000001_dec}));
        // What the reagents at their limits make, less the units short, in billionths of a percent.
        const std::int64_t Needed = static_cast<std::int64_t>(Case.Regs) * Max - Case.Short;
        const auto Engine = [&] {
            TCraftCalcEngine Made;
            Made.Recipe = Recipe.get();
            Made.RegsMaxCount.assign(Case.Regs, Max);
            Made.AlreadyDone = {100'000'000'000 - Needed, 9};
            Made.RegsPrices = Case.Prices;
            return Made;
        };
        TCraftCalcEngine Whole = Engine();
        Whole.Calculate();
        Whole.SortResults(false, TCalcSortField::sfCost, 0);
        std::vector<std::int64_t> Costs;
        for (const TCraftCalcResult Result : Whole.Results)
            Costs.push_back(Result.Cost);
        EXPECT_EQ(Costs, Case.Costs);

        for (const bool Descending : {false, true}) {
            TListOrder Order;
            Order.Then({TCalcSortField::sfCost, 0, Descending});
            TCraftCalcEngine Sorted = Engine();
            Sorted.Calculate();
            Sorted.SortResults(Descending, TCalcSortField::sfCost, 0);
            TCraftCalcEngine Best = Engine();
            Best.CalculateBest(4, Order, true);
            Best.CalculateMoreBest(100);
            EXPECT_EQ(RowsOf(Best.Results), RowsOf(Sorted.Results))
                << (Descending ? "descending" : "ascending");
        }
    }
}

} // namespace
