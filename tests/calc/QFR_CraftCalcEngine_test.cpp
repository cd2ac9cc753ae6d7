#include "calc/CalcTestSupport.h"
#include "calc/EffectiveLimits.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

#if defined(__linux__)
#include <sys/sysinfo.h>
#endif

namespace {

// One calculation with its expected outcome. In SixAndFiveFrom90 the goal is 100 - 90 = 10: one 6
// and one 5 make 11, so that row has total 2, waste 1 and cost 30 + 20 = 50.
struct TCalcCase {
    const char* Name;
    // Strength and price of each reagent, in recipe order. A price of -1 takes RecipeCost instead,
    // so {5, -1} with a recipe cost of 20 makes two units cost 40.
    std::vector<TRegSpec> Regs = {};
    std::int32_t RecipeCost = 100;
    // Needs one entry per reagent. 0 asks for an automatic limit and -1 leaves the reagent out; a
    // positive number is kept as given.
    ALongInts Limits = {};
    TTestDecimal AlreadyDone = 0;
    // What RegsMaxCount must hold after the run. An automatic limit is the remainder divided by
    // the last reagent's strength, rounded up, and it is shared by all entries that were 0: from
    // 85 with 10 and 3 it is 15 / 3 = 5 for both. An entry of -1 turns into 0, while -2 stays -2.
    ALongInts EffectiveLimits = {};
    // The order matters: fewer units come first, and among equal totals the smaller waste.
    std::vector<TRow> Rows = {};
    std::int32_t BadCount = 0;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TCalcCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const TCalcCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The largest count a limit can hold, and the value at which an automatic limit stops growing.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Holds no state of its own. Instantiated suites get a prefix, as in Examples/CalculateTest, so
// the plain TEST cases below can use the same suite name.
class CalculateTest : public ::testing::TestWithParam<TCalcCase> {};

TEST_P(CalculateTest, GivesTheListedVariantsInOrderWithMarks) {
    const TCalcCase& Case = GetParam();
    // The engine gets only a raw pointer to the recipe, so this owner must outlive the call to
    // Calculate.
    const auto Recipe = MakeRecipe(Case.Regs, Case.RecipeCost);
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = Case.Limits;
    Engine.AlreadyDone = Case.AlreadyDone.Value;

    Engine.Calculate();

    EXPECT_EQ(RowsOf(Engine.Results), Case.Rows);
    EXPECT_EQ(Engine.BadResultsCount, Case.BadCount);
    // Calculate rewrites the limits in place, so the field that carried the input is compared with
    // the effective values here.
    EXPECT_EQ(Engine.RegsMaxCount, Case.EffectiveLimits);
}

// GoogleTest accepts only letters, digits and underscores in a generated name, and names must be
// unique within one instantiation; a new case has to follow that.
std::string CaseName(const ::testing::TestParamInfo<TCalcCase>& Info) {
    return Info.param.Name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, CalculateTest, ::testing::Values(
    TCalcCase{.Name = "SixAndFiveFrom90", .Regs = {{6, 30}, {5, -1}}, .RecipeCost = 20, .Limits = {0, 0},
              .AlreadyDone = 90, .EffectiveLimits = {2, 2},
              .Rows = {{{0, 2}, 2, 40, 0, false}, {{1, 1}, 2, 50, 1, true}, {{2, 0}, 2, 60, 2, true}},
              .BadCount = 2},
    TCalcCase{.Name = "TenAndThreeFrom85", .Regs = {{10, 50}, {3, -1}}, .RecipeCost = 20, .Limits = {0, 0},
              .AlreadyDone = 85, .EffectiveLimits = {5, 5},
              .Rows = {{{1, 2}, 3, 90, 1, false}, {{0, 5}, 5, 100, 0, false}}},
    TCalcCase{.Name = "SingleSevenFrom80", .Regs = {{7}}, .Limits = {0}, .AlreadyDone = 80,
              .EffectiveLimits = {3}, .Rows = {{{3}, 3, 300, 1, false}}},
    TCalcCase{.Name = "TenthTimesTenFrom99", .Regs = {{0.1}}, .Limits = {0}, .AlreadyDone = 99,
              .EffectiveLimits = {10}, .Rows = {{{10}, 10, 1000, 0, false}}},
    // 3 × 0,3 + 0,1 is exactly 1 and completes the craft; (3, 2) wastes a whole 0,1 and is not listed.
    TCalcCase{.Name = "ThreeTenthsAndTenthFrom99", .Regs = {{0.3}, {0.1}}, .Limits = {0, 0}, .AlreadyDone = 99,
              .EffectiveLimits = {10, 10},
              .Rows = {{{3, 1}, 4, 400, 0, false}, {{2, 4}, 6, 600, 0, false},
                       {{1, 7}, 8, 800, 0, false}, {{0, 10}, 10, 1000, 0, false}}},
    TCalcCase{.Name = "ThreeReagents", .Regs = {{5, 10}, {3, 20}, {2, -1}}, .RecipeCost = 7, .Limits = {0, 0, 0},
              .AlreadyDone = 90, .EffectiveLimits = {5, 5, 5},
              .Rows = {{{2, 0, 0}, 2, 20, 0, false}, {{1, 1, 1}, 3, 37, 0, false}, {{1, 2, 0}, 3, 50, 1, true},
                       {{0, 2, 2}, 4, 54, 0, false}, {{0, 3, 1}, 4, 67, 1, true}, {{1, 0, 3}, 4, 31, 1, false},
                       {{0, 0, 5}, 5, 35, 0, false}, {{0, 1, 4}, 5, 48, 1, true}},
              .BadCount = 3},
    TCalcCase{.Name = "ExplicitLimits", .Regs = {{6, 30}, {5, -1}}, .RecipeCost = 20, .Limits = {1, 3},
              .AlreadyDone = 90, .EffectiveLimits = {1, 3},
              .Rows = {{{0, 2}, 2, 40, 0, false}, {{1, 1}, 2, 50, 1, true}}, .BadCount = 1}));

INSTANTIATE_TEST_SUITE_P(EdgeCases, CalculateTest, ::testing::Values(
    // The unused weakest reagent still bounds the waste: (2, 0) wastes 2, not less than 2.
    TCalcCase{.Name = "UnusedWeakestBoundsWaste", .Regs = {{6}, {2}}, .Limits = {0, -1}, .AlreadyDone = 90,
              .EffectiveLimits = {5, 0}},
    TCalcCase{.Name = "EqualStrengthsStillMarked", .Regs = {{5, 20}, {5, 10}}, .Limits = {0, 0}, .AlreadyDone = 90,
              .EffectiveLimits = {2, 2},
              .Rows = {{{0, 2}, 2, 20, 0, false}, {{1, 1}, 2, 30, 0, true}, {{2, 0}, 2, 40, 0, true}},
              .BadCount = 2},
    // A move to a dearer reagent gives a variant that costs more: the cheapest variant stays in view.
    TCalcCase{.Name = "DearerWeakerReagentHidesNothing", .Regs = {{5, 10}, {5, 20}}, .Limits = {0, 0},
              .AlreadyDone = 90, .EffectiveLimits = {2, 2},
              .Rows = {{{0, 2}, 2, 40, 0, false}, {{1, 1}, 2, 30, 0, false}, {{2, 0}, 2, 20, 0, false}}},
    TCalcCase{.Name = "EqualPricesStillMarked", .Regs = {{6, 20}, {5, 20}}, .Limits = {0, 0}, .AlreadyDone = 90,
              .EffectiveLimits = {2, 2},
              .Rows = {{{0, 2}, 2, 40, 0, false}, {{1, 1}, 2, 40, 1, true}, {{2, 0}, 2, 40, 2, true}},
              .BadCount = 2},
    TCalcCase{.Name = "Done100", .Regs = {{6}, {5}}, .Limits = {0, 0}, .AlreadyDone = 100, .EffectiveLimits = {0, 0}},
    TCalcCase{.Name = "DoneAbove100", .Regs = {{6}, {5}}, .Limits = {0, 0}, .AlreadyDone = 150,
              .EffectiveLimits = {0, 0}},
    TCalcCase{.Name = "NegativeDone", .Regs = {{7}}, .Limits = {0}, .AlreadyDone = -5, .EffectiveLimits = {15},
              .Rows = {{{15}, 15, 1500, 0, false}}},
    TCalcCase{.Name = "NegativeLimitOnWeakest", .Regs = {{6, 30}, {5, -1}}, .RecipeCost = 20, .Limits = {0, -2},
              .AlreadyDone = 90, .EffectiveLimits = {2, -2}},
    TCalcCase{.Name = "NegativeLimitOnStronger", .Regs = {{6, 30}, {5, -1}}, .RecipeCost = 20, .Limits = {-2, 0},
              .AlreadyDone = 90, .EffectiveLimits = {-2, 2}, .Rows = {{{0, 2}, 2, 40, 0, false}}},
    TCalcCase{.Name = "NegativeWeakestStrength", .Regs = {{5}, {-1}}, .Limits = {0, 0}, .AlreadyDone = 90,
              .EffectiveLimits = {-10, -10}},
    // Any price but -1 is the reagent's own; the sums are exact, negative prices and all.
    TCalcCase{.Name = "OwnNegativePrice", .Regs = {{7, -5}}, .Limits = {0}, .AlreadyDone = 80,
              .EffectiveLimits = {3}, .Rows = {{{3}, 3, -15, 1, false}}},
    TCalcCase{.Name = "CostBeyond32Bits", .Regs = {{7, 2000000000}}, .Limits = {0}, .AlreadyDone = 80,
              .EffectiveLimits = {3}, .Rows = {{{3}, 3, 6000000000, 1, false}}},
    // A billion units at 100 each: in 32 bits the cost would read 1,215,752,192.
    TCalcCase{.Name = "BillionUnits", .Regs = {{5e-8, 100}}, .Limits = {1000000000}, .AlreadyDone = 50,
              .EffectiveLimits = {1000000000}, .Rows = {{{1000000000}, 1000000000, 100000000000, 0, false}}},
    // Five counts near 2^31 at the lowest price pass even 64 bits; the cost stops at the bottom of
    // the range instead of wrapping around to a profit.
    // Five counts near 2^31 at the lowest price pass even 64 bits; the cost stops at the bottom of
    // the range instead of wrapping around to a profit. The finest places make the counts reach.
    TCalcCase{.Name = "CostClampedTo64Bits",
              .Regs = std::vector<TRegSpec>(5, TRegSpec{0.000000001_dec, -2147483647 - 1}),
              .Limits = ALongInts(5, Max), .AlreadyDone = 89.262581765_dec, .EffectiveLimits = ALongInts(5, Max),
              .Rows = {{ALongInts(5, Max), std::uint64_t{5} * Max, std::numeric_limits<std::int64_t>::min(), 0, false}}}),
    CaseName);

// Decimals that have no exact binary form, and the edges of the exact frame: every total, waste and
// bound is the decimal one.
INSTANTIATE_TEST_SUITE_P(ExactDecimals, CalculateTest, ::testing::Values(
    // (2, 0) and (1, 3) waste exactly 0,1, one whole unit of the weakest reagent.
    TCalcCase{.Name = "WholeUnitOfWasteRefused", .Regs = {{0.3}, {0.1}}, .Limits = {0, 0},
              .AlreadyDone = 99.5, .EffectiveLimits = {5, 5},
              .Rows = {{{1, 2}, 3, 300, 0, false}, {{0, 5}, 5, 500, 0, false}}},
    // (1, 3) would waste exactly 0,3.
    TCalcCase{.Name = "WasteBelowTheWeakestAccepted", .Regs = {{0.4}, {0.3}}, .Limits = {0, 0}, .AlreadyDone = 99,
              .EffectiveLimits = {4, 4},
              .Rows = {{{1, 2}, 3, 300, 0, false}, {{2, 1}, 3, 300, 0.1, true},
                       {{3, 0}, 3, 300, 0.2, true}, {{0, 4}, 4, 400, 0.2, false}},
              .BadCount = 2},
    TCalcCase{.Name = "EveryVariantExactlyAtTheGoal", .Regs = {{0.3}, {0.1}}, .Limits = {0, 0}, .AlreadyDone = 99.4,
              .EffectiveLimits = {6, 6},
              .Rows = {{{2, 0}, 2, 200, 0, false}, {{1, 3}, 4, 400, 0, false}, {{0, 6}, 6, 600, 0, false}}},
    TCalcCase{.Name = "LossOfSixPlaces", .Regs = {{100}}, .Limits = {0}, .AlreadyDone = 0.002834,
              .EffectiveLimits = {1}, .Rows = {{{1}, 1, 100, 0.002834, false}}},
    // Three units make 99,999999999: a fourth is needed.
    TCalcCase{.Name = "ThirdsOfNinePlaces", .Regs = {{33.333333333_dec}}, .Limits = {0}, .AlreadyDone = 0,
              .EffectiveLimits = {4}, .Rows = {{{4}, 4, 400, 33.333333332_dec, false}}},
    TCalcCase{.Name = "LargestPercentage", .Regs = {{999999999}}, .Limits = {0}, .AlreadyDone = -0.5,
              .EffectiveLimits = {1}, .Rows = {{{1}, 1, 100, 999999898.5_dec, false}}},
    // The player's six reagents with the strong ones left out: 23 × 0,3 + 27 × 0,2 + 27 × 0,1 is 15.
    TCalcCase{.Name = "SixReagentsReachExactlyFrom85", .Regs = {{1}, {0.7}, {0.5}, {0.3}, {0.2}, {0.1}},
              .Limits = {-1, -1, -1, 23, 27, 27}, .AlreadyDone = 85, .EffectiveLimits = {0, 0, 0, 23, 27, 27},
              .Rows = {{{0, 0, 0, 23, 27, 27}, 77, 7700, 0, false}}},
    // 10^11 units of the finest percentage would be needed: the automatic limit stops at 2^31 - 1.
    TCalcCase{.Name = "AutomaticLimitSaturates", .Regs = {{0.000000001_dec}}, .Limits = {0}, .AlreadyDone = 0,
              .EffectiveLimits = {Max}}),
    CaseName);

// Limits far beyond what any variant uses: the work follows the variants, not the limits.
INSTANTIATE_TEST_SUITE_P(HugeLimits, CalculateTest, ::testing::Values(
    TCalcCase{.Name = "GoalOutOfReach", .Regs = {{10}, {5}, {2}}, .Limits = {1000000, 1000000, 1000000},
              .AlreadyDone = -999999999, .EffectiveLimits = {1000000, 1000000, 1000000}},
    TCalcCase{.Name = "ExplicitHugeLimits", .Regs = {{5, 10}, {3, 20}, {2, -1}}, .RecipeCost = 7,
              .Limits = {Max, 1000000, Max}, .AlreadyDone = 90, .EffectiveLimits = {Max, 1000000, Max},
              .Rows = {{{2, 0, 0}, 2, 20, 0, false}, {{1, 1, 1}, 3, 37, 0, false}, {{1, 2, 0}, 3, 50, 1, true},
                       {{0, 2, 2}, 4, 54, 0, false}, {{0, 3, 1}, 4, 67, 1, true}, {{1, 0, 3}, 4, 31, 1, false},
                       {{0, 0, 5}, 5, 35, 0, false}, {{0, 1, 4}, 5, 48, 1, true}},
              .BadCount = 3}), CaseName);
// clang-format on

// The six reagents a new player tries, from 85 %: the list holds exactly the combinations whose
// total is 15 in tenths (the weakest reagent is a tenth, so no other total wastes less), counted here
// apart from any search by the ways to make each sum of tenths.
TEST(CalculateTest, SixReagentsFrom85ListEveryCombinationThatCompletes) {
    const auto Recipe = MakeRecipe({{1}, {0.7}, {0.5}, {0.3}, {0.2}, {0.1}});
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    // Six zeros ask for automatic limits, which come out as 15 / 0.1 = 150 for all six reagents.
    Engine.RegsMaxCount.assign(6, 0);
    Engine.AlreadyDone = 85_dec;
    Engine.Calculate();

    // Ways[Sum] counts the combinations that add up to Sum tenths, for sums from 0 to 150. Ways[0]
    // starts at 1 for the combination that uses nothing, from which the other sums are built.
    std::vector<std::uint64_t> Ways(151, 0);
    Ways[0] = 1;
    constexpr std::size_t ReagentTenths[] = {10, 7, 5, 3, 2, 1};
    // Adds one reagent at a time. Sums run downwards so that the smaller sums read here do not
    // include the current reagent yet. Going upwards, the pass for 7 would have raised Ways[7] to
    // 1 before reaching 14, and 14 would get 2 ways instead of 1. The bound on Count * Tenths also
    // keeps the unsigned subtraction from wrapping.
    for (const std::size_t Tenths : ReagentTenths)
        for (std::size_t Sum = 150; Sum > 0; --Sum)
            for (std::size_t Count = 1; Count <= 150 && Count * Tenths <= Sum; ++Count)
                Ways[Sum] += Ways[Sum - Count * Tenths];
    // Pins the reference count itself, so that a mistake in the table cannot pass by agreeing with
    // the engine.
    EXPECT_EQ(Ways[150], 468044u);
    EXPECT_EQ(Engine.Results.size(), Ways[150]);
    EXPECT_EQ(Engine.RegsMaxCount, ALongInts(6, 150));
    // ASSERT ends the test at the first wrong row; EXPECT could print hundreds of thousands of
    // failures.
    for (const TCraftCalcResult Result : Engine.Results)
        ASSERT_EQ(Result.LossPrcnt, 0_dec);
}

TEST(CalculateTest, ZeroWeakestStrengthFailsBeforeAnythingChanges) {
    const auto Good = MakeRecipe({{6, 30}, {5, -1}}, 20);
    // Zero is tried in two representations, the plain one and zero units with three decimal
    // places, since both must be recognised as a zero divisor.
    for (const TExactDecimal Zero : {0_dec, TExactDecimal{0, 3}}) {
        const auto Bad = MakeRecipe({{6}, {Zero}});
        TCraftCalcEngine Engine;
        Engine.Recipe = Good.get();
        Engine.RegsMaxCount = {0, 0};
        Engine.AlreadyDone = 90_dec;
        // A successful run first, so that the failing one has three rows and two marks it could
        // damage.
        Engine.Calculate();
        const std::vector<TRow> Before = RowsOf(Engine.Results);

        Engine.Recipe = Bad.get();
        // A successful run would rewrite both entries, the 0 to an automatic limit and the -1 to
        // 0. Finding them unchanged shows that the error came before the rewrite.
        Engine.RegsMaxCount = {0, -1};
        Engine.AlreadyDone = 50_dec;
        try {
            Engine.Calculate();
            // Not fatal, so the state checks below still run when no error was thrown.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "Division by zero");
        }
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        EXPECT_EQ(Engine.RegsMaxCount, (ALongInts{0, -1}));
        EXPECT_EQ(RowsOf(Engine.Results), Before);
        EXPECT_EQ(Engine.BadResultsCount, 2);
    }
}

// Covers two incomplete setups on one engine: no recipe set, then a recipe of two reagents with a
// single limit. Both calls must return quietly and leave the fields alone.
TEST(CalculateTest, MissingInputsChangeNothing) {
    const auto Recipe = MakeRecipe({{6}, {5}});
    TCraftCalcEngine Engine;
    Engine.AlreadyDone = 90_dec;
    // An arbitrary count that an empty list could not produce, so a reset or a recount would show.
    Engine.BadResultsCount = 7;
    Engine.RegsMaxCount = {0};

    Engine.Calculate();
    Engine.Recipe = Recipe.get();
    Engine.Calculate();

    EXPECT_TRUE(Engine.Results.empty());
    EXPECT_EQ(Engine.RegsMaxCount, ALongInts{0});
    EXPECT_EQ(Engine.BadResultsCount, 7);
}

// Calculate adds to the list instead of replacing it, and the order then covers old and new rows
// together. Equal rows end up side by side, not as two sorted runs one after the other.
TEST(CalculateTest, SecondRunAppendsAndOrdersTheWholeList) {
    const auto Recipe = MakeRecipe({{10, 50}, {3, -1}}, 20);
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 85_dec;
    Engine.Calculate();
    // The first run replaced the zeros with {5, 5}; putting them back gives the second run the
    // same input.
    Engine.RegsMaxCount = {0, 0};
    Engine.Calculate();

    // One 10 and two 3s make 16 against a goal of 15, so 1 is wasted, and the cost is 50 + 2 * 20
    // = 90.
    const TRow Short{{1, 2}, 3, 90, 1, false};
    const TRow Long{{0, 5}, 5, 100, 0, false};
    EXPECT_EQ(RowsOf(Engine.Results), (std::vector<TRow>{Short, Short, Long, Long}));
}

TEST(CalculateTest, ClearDropsResultsAndInputs) {
    const auto Recipe = MakeRecipe({{6, 30}, {5, -1}}, 20);
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 90_dec;
    Engine.Calculate();
    // Makes sure there is something to clear; otherwise the checks after Clear would hold for an
    // engine that never ran.
    ASSERT_EQ(Engine.BadResultsCount, 2);

    Engine.Clear();

    EXPECT_EQ(Engine.Recipe, nullptr);
    EXPECT_TRUE(Engine.Results.empty());
    EXPECT_TRUE(Engine.RegsMaxCount.empty());
    EXPECT_EQ(Engine.AlreadyDone, 0_dec);
    EXPECT_EQ(Engine.BadResultsCount, 0);
}

TEST(SetResultsCountTest, GrowsWithFreshResultsAndShrinksFromTheBack) {
    TCraftCalcEngine Engine;
    // Each field differs from its default, so a resize that reset the surviving row would be
    // noticed.
    const TRow Kept{{4}, 4, 9, 0.5, true};
    AddResult(Engine, Kept);

    Engine.SetResultsCount(3);
    EXPECT_EQ(RowsOf(Engine.Results), (std::vector<TRow>{Kept, TRow{}, TRow{}}));
    Engine.SetResultsCount(1);
    EXPECT_EQ(RowsOf(Engine.Results), std::vector<TRow>{Kept});
}

// A non-optimal row that stays keeps naming its better variant, whether that stays or is cut off.
TEST(SetResultsCountTest, KeptRowsStillNameTheirBetterVariants) {
    TCraftCalcEngine Engine;
    AddResult(Engine, {{2, 0, 0}, 2, 20, 0.5});
    AddResult(Engine, {{1, 1, 0}, 2, 15, 0.25});
    AddResult(Engine, {{1, 0, 1}, 2, 12, 0});
    // The first argument is the row to mark and the second its better variant. This builds a
    // chain: row 0 names row 1, and row 1 names row 2.
    Engine.Results.MarkBad(0, 1);
    Engine.Results.MarkBad(1, 2);

    // Cuts off row 2, which the surviving row 1 still names.
    Engine.SetResultsCount(2);
    ASSERT_EQ(Engine.Results.size(), 2u);
    EXPECT_EQ(Engine.Results.BetterOf(0), std::optional<TResultId>(1));
    // Row 2 is no longer in the list, yet its counts must still be available through the row that
    // names it.
    const auto CutOff = Engine.Results.BetterCountsOf(1);
    ASSERT_TRUE(CutOff.has_value());
    EXPECT_EQ(ALongInts(CutOff->begin(), CutOff->end()), (ALongInts{1, 0, 1}));
}

// A hand-made list and the marks expected for it. Counts and Marks run in parallel, and marking
// must keep the order of the rows.
struct TMarkCase {
    const char* Name;
    std::size_t RegCount;
    // A neighbour counts only if it respects these limits: with {2, 1}, the row (1, 1) stays
    // unmarked although (0, 2) is listed, because 2 exceeds the second limit.
    ALongInts Limits = {};
    std::vector<ALongInts> Counts = {};
    std::vector<bool> Marks = {};
};

class MarkBadResultsTest : public ::testing::TestWithParam<TMarkCase> {};

// A row is marked when moving one unit to a reagent later in the recipe gives another listed row.
// So (1, 1) is marked because of (0, 2), but not the other way round. The reagents need not be
// adjacent: (1, 0, 0) is marked because of (0, 0, 1).
TEST_P(MarkBadResultsTest, MarksVariantsWithAWeakerNeighbourInTheList) {
    const TMarkCase& Case = GetParam();
    // All strengths are equal, so the expected marks follow from the position in the recipe alone.
    const auto Recipe = MakeRecipe(std::vector<TRegSpec>(Case.RegCount, TRegSpec{1}));
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = Case.Limits;
    for (const ALongInts& Counts : Case.Counts)
        AddResult(Engine, TRow{.Counts = Counts});
    // A stale value that must be replaced, not added to: two marked rows have to give 2, not 7.
    Engine.BadResultsCount = 5;

    Engine.MarkBadResults();

    std::vector<bool> Marks;
    for (const TCraftCalcResult Result : Engine.Results)
        Marks.push_back(Result.IsBad);
    EXPECT_EQ(Marks, Case.Marks);
    EXPECT_EQ(Engine.BadResultsCount,
              static_cast<std::int32_t>(std::count(Case.Marks.begin(), Case.Marks.end(), true)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, MarkBadResultsTest, ::testing::Values(
    TMarkCase{"NeighbourLaterInList", 2, {2, 2}, {{2, 0}, {1, 1}, {0, 2}}, {true, true, false}},
    TMarkCase{"NeighbourBeyondLimit", 2, {2, 1}, {{1, 1}, {0, 2}}, {false, false}},
    TMarkCase{"MoveToNonAdjacentReagent", 3, {5, 5, 5}, {{0, 0, 1}, {1, 0, 0}}, {false, true}},
    TMarkCase{"MoveTowardStrongerDoesNotCount", 2, {2, 2}, {{0, 2}, {1, 1}}, {false, true}},
    TMarkCase{"SingleResult", 2, {2, 2}, {{1, 1}}, {false}},
    // In the order a calculation stores its list, by units in all first: walked as stored.
    TMarkCase{"ByUnitsFirst", 2, {3, 3}, {{0, 1}, {1, 0}, {0, 2}, {1, 1}, {2, 0}},
              {false, true, false, true, true}},
    // The same with counts too large to pack into one number: compared count by count.
    TMarkCase{"ByUnitsFirstWithCountsTooLargeToPack", 4, {1 << 22, 1 << 22, 1 << 22, 1 << 22},
              {{1 << 20, 1 << 20, (1 << 20) - 1, 1}, {1 << 20, 1 << 20, 1 << 20, 0}, {0, 0, 0, (3 << 20) + 1}},
              {false, true, false}},
    TMarkCase{"SingleReagent", 1, {5}, {{2}, {3}}, {false, false}}),
    [](const ::testing::TestParamInfo<TMarkCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

} // namespace

// A recipe with more reagents than a calculation takes is refused at once, whole list or best rows, with
// the answer as it was and a message that names the recipe and the limit; one at the limit calculates.
TEST(CalculateTest, MoreReagentsThanACalculationTakesAreRefusedAtOnce) {
    const auto Refused = MakeRecipe(std::vector<TRegSpec>(MaxCalculatedRegs + 1, TRegSpec{1}));
    Refused->Name = "Большой";
    const char* const Message = "Рецепт «Большой» не рассчитать: строк реагентов в нём 65, а рассчитать "
                                "можно рецепт не больше чем из 64.";
    TCraftCalcEngine Engine;
    Engine.Recipe = Refused.get();
    Engine.RegsMaxCount.assign(MaxCalculatedRegs + 1, 0);
    Engine.AlreadyDone = 99_dec;
    const auto Refusal = [](const auto& Call) -> std::string {
        try {
            Call();
        } catch (const ETooManyReagents& Error) {
            return Error.what();
        }
        return "no refusal";
    };
    EXPECT_EQ(Refusal([&] { Engine.Calculate(); }), Message);
    EXPECT_EQ(Refusal([&] { Engine.CalculateBest(10, TListOrder(), false); }), Message);
    EXPECT_TRUE(Engine.Results.empty());
    EXPECT_FALSE(Engine.BestOf.has_value());

    const auto Taken = MakeRecipe(std::vector<TRegSpec>(MaxCalculatedRegs, TRegSpec{1}));
    Engine.Recipe = Taken.get();
    Engine.RegsMaxCount.assign(MaxCalculatedRegs, 0);
    Engine.Calculate();
    // One unit of any of the 64 reagents.
    EXPECT_EQ(Engine.Results.size(), MaxCalculatedRegs);
}

#if defined(__linux__)
// A list within the budget that this machine's memory cannot hold is reported as such, with its
// length, and leaves the answer as it was; it is never taken for a list the budget refuses. Three
// reagents of 1 % from -65 434 % hold exactly C(65 536, 2) variants, some 110 GB: more than the
// machine has, which the system's default guess at overcommitted memory refuses at once.
TEST(CalculateTest, AListTheMemoryCannotHoldIsReportedWithItsLength) {
    struct sysinfo Machine {};
    ASSERT_EQ(sysinfo(&Machine), 0);
    const double Memory =
        (static_cast<double>(Machine.totalram) + static_cast<double>(Machine.totalswap)) * Machine.mem_unit;
    constexpr std::uint64_t Variants = 2147450880;
    const double Bytes =
        static_cast<double>(Variants) * static_cast<double>(TCraftCalcEngine::PeakBytesPerResult(3));
    std::ifstream Overcommit("/proc/sys/vm/overcommit_memory");
    int Mode = -1;
    Overcommit >> Mode;
    if (Mode != 0 || Bytes < 2 * Memory)
        GTEST_SKIP() << "this machine might hand out that much memory";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' operator new ends the process on such a request instead of throwing.
    GTEST_SKIP() << "a sanitizer's allocator does not throw std::bad_alloc";
#endif
    const auto Recipe = MakeRecipe({{1}, {1}, {1}});
    TCraftCalcEngine Engine;
    Engine.ResultsMemoryBudget = std::uint64_t{1} << 42;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {0, 0, 0};
    Engine.AlreadyDone = {-65434, 0};
    try {
        Engine.Calculate();
        FAIL() << "the list was made";
    } catch (const ENotEnoughMemory& Error) {
        EXPECT_EQ(Error.Count, Variants);
        EXPECT_STREQ(Error.what(), "Не хватило памяти для списка вариантов: их 2 147 450 880.");
    }
    EXPECT_TRUE(Engine.Results.empty());
}
#endif
