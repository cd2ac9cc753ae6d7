#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcSearch.h"
#include "calc/RandomCalcCases.h"
#include "calc/UnitsCounts.h"

#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace {

constexpr std::uint64_t AnyTable = std::numeric_limits<std::uint64_t>::max();

std::optional<TUnitsCounts> ByWalk(const TCraftCalcEngine& Engine) {
    return CountAcceptedByUnits(Engine.Problem(), AnyTable, 0, TProgressSpan(nullptr, 0, 1));
}

std::optional<TUnitsCounts> OnGrid(const TCraftCalcEngine& Engine, std::uint64_t MaxCells = 1 << 22) {
    return CountVariantsByUnitsOnGrid(Engine.Problem(), MaxCells);
}

// The list is placed by these counts, so the grid must give exactly what the search meets: on the
// random cases of the differential tests, wherever the grid applies.
TEST(UnitsCountsTest, GridCountsWhatTheSearchMeets) {
    TCaseMaker Maker(CaseSeed(20270104));
    int OnTheGrid = 0;
    for (int Case = 0; Case < 2000 * CaseTimes(); ++Case) {
        const TInputs Inputs = MakeInputs(Maker);
        TCraftCalcEngine Engine;
        SetInputs(Engine, Inputs);
        // A weakest reagent of 0 has no automatic limit: the calculation refuses it before counting.
        bool Resolved = false;
        try {
            Resolved = Engine.ResolveLimits();
        } catch (const std::runtime_error&) {
        }
        if (!Resolved)
            continue;
        const auto Grid = OnGrid(Engine);
        if (!Grid)
            continue;
        ++OnTheGrid;
        const auto Walk = ByWalk(Engine);
        ASSERT_TRUE(Walk.has_value()) << Describe(Inputs);
        EXPECT_EQ(Grid->First, Walk->First) << Describe(Inputs);
        ASSERT_EQ(Grid->Counts, Walk->Counts) << Describe(Inputs);
    }
    EXPECT_GT(OnTheGrid, 1000 * CaseTimes());
}

// The six small reagents from 85 %: 468,044 variants of 15 to 150 units, counted on a grid of 151
// totals in tenths; with a table too small for it, the walk counts them instead.
TEST(UnitsCountsTest, SixSmallReagentsOnTheGridOrByTheWalk) {
    const auto Recipe = MakeRecipe({{1}, {0.7}, {0.5}, {0.3}, {0.2}, {0.1}});
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount.assign(6, 0);
    Engine.AlreadyDone = 85_dec;
    ASSERT_TRUE(Engine.ResolveLimits());

    const auto Grid = OnGrid(Engine);
    ASSERT_TRUE(Grid.has_value());
    EXPECT_EQ(Grid->First, 15u);
    EXPECT_EQ(Grid->Counts.size(), 136u);
    EXPECT_EQ(std::accumulate(Grid->Counts.begin(), Grid->Counts.end(), std::uint64_t{0}), 468044u);
    EXPECT_EQ(Grid->Counts, ByWalk(Engine)->Counts);

    EXPECT_FALSE(OnGrid(Engine, 151 * 150).has_value());
    ASSERT_EQ(CalcNeededPrcnt(Engine.AlreadyDone), 15_dec);
    const auto Either = CountVariantsByUnits(Engine.Problem(), 151 * 150, 0, TProgressSpan(nullptr, 0, 1));
    ASSERT_TRUE(Either.has_value());
    EXPECT_EQ(Either->Counts, Grid->Counts);
}

} // namespace
