#include "calc/QFR_CraftCalcEngine.h"
#include "recipes/QFR_Settings.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

// A player who trusts the default view sees only the variants that are not non-optimal: the cheapest
// of them must be the cheapest there is. On the shipped configuration, for every recipe and every
// progress a player types, by the whole list and by the best rows a long list shows instead.

namespace {

std::int64_t CheapestOf(const ACraftCalcResults& Results, bool WithNonOptimal) {
    std::int64_t Cheapest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < Results.size(); ++i) {
        const TCraftCalcResult Result = Results[i];
        if (WithNonOptimal || !Result.IsBad)
            Cheapest = std::min(Cheapest, Result.Cost);
    }
    return Cheapest;
}

TEST(CheapestShown, EveryRecipeOfTheShippedConfigurationShowsItsCheapestVariant) {
    TQFR_Settings Settings([](const std::string& Text) { ADD_FAILURE() << Text; });
    ASSERT_TRUE(Settings.LoadFromFile(QF_SAMPLE_CONFIG));
    ASSERT_FALSE(Settings.Recipes.empty());
    TListOrder ByCost;
    ByCost.Then({TCalcSortField::sfCost, 0, false});
    for (const auto& Recipe : Settings.Recipes) {
        for (std::int64_t Done = 0; Done <= 99; ++Done) {
            SCOPED_TRACE(Recipe->Name + " from " + std::to_string(Done) + " %");
            TCraftCalcEngine Whole;
            Whole.Recipe = Recipe.get();
            Whole.RegsMaxCount.assign(Recipe->Regs.size(), 0);
            Whole.AlreadyDone = {Done, 0};
            Whole.Calculate();
            ASSERT_FALSE(Whole.Results.empty());
            const std::int64_t Cheapest = CheapestOf(Whole.Results, true);
            EXPECT_EQ(CheapestOf(Whole.Results, false), Cheapest);

            TCraftCalcEngine Best;
            Best.Recipe = Recipe.get();
            Best.RegsMaxCount = Whole.RegsMaxCount;
            Best.AlreadyDone = Whole.AlreadyDone;
            Best.CalculateBest(1, ByCost, false);
            ASSERT_EQ(Best.Results.size(), 1u);
            EXPECT_EQ(Best.Results[0].Cost, Cheapest);
        }
    }
}

} // namespace
