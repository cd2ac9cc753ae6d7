#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "recipes/QFR_Settings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// A player who trusts the default view sees only the variants that are not non-optimal: the cheapest
// of them must be the cheapest there is. On the shipped configuration, for every recipe and every
// progress a player types, by the whole list and by the best rows a long list shows instead; and so
// with units in stock, which cost nothing, and with the player's own prices.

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

// The configuration's prices, and prices a player may type for a run: the configuration's reversed
// (each weaker reagent as dear as a stronger one was), one price for all, and the strongest reagent's
// below 0.
std::vector<ALongInts> PriceSets(const TRecipeInfo& Recipe) {
    const std::vector<std::int32_t> Own = CalcUnitCosts(Recipe);
    ALongInts Reversed(Own.rbegin(), Own.rend());
    ALongInts Negative = Own;
    Negative.front() = -Negative.front() - 1;
    return {{}, Reversed, ALongInts(Own.size(), Own.front()), Negative};
}

TEST(CheapestShown, EveryRecipeOfTheShippedConfigurationShowsItsCheapestVariant) {
    TQFR_Settings Settings([](const std::string& Text) { ADD_FAILURE() << Text; });
    ASSERT_TRUE(Settings.LoadFromFile(QF_SAMPLE_CONFIG));
    ASSERT_FALSE(Settings.Recipes.empty());
    TListOrder ByCost;
    ByCost.Then({TCalcSortField::sfCost, 0, false});
    for (const auto& Recipe : Settings.Recipes) {
        const std::size_t n = Recipe->Regs.size();
        // None; some of the strongest; more of the weakest than a variant may use; a few of each.
        ALongInts Last(n, 0);
        Last.back() = 1000;
        for (const ALongInts& Stock : {ALongInts(), ALongInts{5}, Last, ALongInts(n, 3)}) {
            for (const ALongInts& Prices : PriceSets(*Recipe)) {
                for (std::int64_t Done = 0; Done <= 99; ++Done) {
                    SCOPED_TRACE(Recipe->Name + " from " + std::to_string(Done) + " %, stock " +
                                 ::testing::PrintToString(Stock) + ", prices " +
                                 ::testing::PrintToString(Prices));
                    TCraftCalcEngine Whole;
                    Whole.Recipe = Recipe.get();
                    Whole.RegsMaxCount.assign(n, 0);
                    Whole.AlreadyDone = {Done, 0};
                    Whole.RegsStock = Stock;
                    Whole.RegsPrices = Prices;
                    Whole.Calculate();
                    ASSERT_FALSE(Whole.Results.empty());
                    const std::int64_t Cheapest = CheapestOf(Whole.Results, true);
                    EXPECT_EQ(CheapestOf(Whole.Results, false), Cheapest);

                    TCraftCalcEngine Best;
                    Best.Recipe = Recipe.get();
                    Best.RegsMaxCount = Whole.RegsMaxCount;
                    Best.AlreadyDone = Whole.AlreadyDone;
                    Best.RegsStock = Stock;
                    Best.RegsPrices = Prices;
                    Best.CalculateBest(1, ByCost, false);
                    ASSERT_EQ(Best.Results.size(), 1u);
                    EXPECT_EQ(Best.Results[0].Cost, Cheapest);
                }
            }
        }
    }
}

// The six small reagents from nothing done, far too many variants for a whole list: the units in
// stock go first, and the rest is bought where a percentage point is cheapest.
TEST(CheapestShown, UnitsInStockGoFirst) {
    const auto Recipe = MakeRecipe({{1, 50}, {0.7, 31}, {0.5, 26}, {0.3, 11}, {0.2, 9}, {0.1, 4}}, 10);
    TListOrder ByCost;
    ByCost.Then({TCalcSortField::sfCost, 0, false});
    struct TCase {
        ALongInts Stock;
        std::vector<std::int32_t> Counts;
        std::int64_t Cost;
    };
    for (const TCase& Case : {TCase{{}, {0, 0, 0, 333, 0, 1}, 3667}, TCase{{40}, {40, 0, 0, 200, 0, 0}, 2200},
                              TCase{{40, 0, 0, 0, 0, 100}, {40, 0, 0, 166, 0, 102}, 1834}}) {
        SCOPED_TRACE(::testing::PrintToString(Case.Stock));
        TCraftCalcEngine Engine;
        Engine.Recipe = Recipe.get();
        Engine.RegsMaxCount.assign(6, 0);
        ASSERT_TRUE(Engine.ResolveLimits());
        Engine.RegsStock = Case.Stock;
        Engine.CalculateBest(1, ByCost, false);
        ASSERT_EQ(Engine.Results.size(), 1u);
        EXPECT_EQ(RowOf(Engine.Results[0]).Counts, Case.Counts);
        EXPECT_EQ(Engine.Results[0].Cost, Case.Cost);
    }
}

// A variant the player's stock pays for must not be hidden behind one that costs more to buy: 96 × 1 %
// + 6 × 0,7 % from stock costs nothing, and moving a unit of the 0,7 % reagent to the 0,5 % one,
// cheaper per unit, would buy that unit. Without the stock the move saves 5, and the variant is hidden.
TEST(CheapestShown, AVariantFromStockIsNotHiddenBehindADearerOne) {
    const auto Recipe = MakeRecipe({{1, 50}, {0.7, 31}, {0.5, 26}}, 10);
    for (const bool WithStock : {false, true}) {
        SCOPED_TRACE(WithStock ? "with stock" : "without stock");
        TCraftCalcEngine Engine;
        Engine.Recipe = Recipe.get();
        Engine.RegsMaxCount.assign(3, 0);
        if (WithStock)
            Engine.RegsStock = {100, 6, 0};
        Engine.Calculate();
        const auto Found =
            std::find_if(Engine.Results.begin(), Engine.Results.end(), [](const TCraftCalcResult& R) {
                return RowOf(R).Counts == ALongInts{96, 6, 0};
            });
        ASSERT_NE(Found, Engine.Results.end());
        EXPECT_EQ((*Found).Cost, WithStock ? 0 : 4986);
        EXPECT_EQ((*Found).IsBad, !WithStock);
    }
}

} // namespace
