#pragma once

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcResult.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a player asks a calculation for, as entered: the one value every way into the calculation
// takes. A new input (a price, a plan) is a field here.
struct TCalcRequest {
    // Borrowed from the settings holder.
    const TRecipeInfo* Recipe = nullptr;
    // Per reagent of Recipe, in its order: 0 lets the calculation choose, -1 leaves the reagent out,
    // any other number is the limit.
    ALongInts Limits;
    // Per reagent: the units already at hand (0 or more), which cost nothing; missing entries are none.
    ALongInts Stock;
    // Per reagent: the price of a unit; missing entries are the configuration's (the row's own, or the
    // recipe's where the row says -1).
    ALongInts Prices;
    TExactDecimal AlreadyDone;
};

// A request made ready for the calculation's steps, derived once: the recipe, the effective limits
// (see EffectiveLimits), the percentage still missing, and what a unit of each reagent costs with the
// units in stock. Every step of a calculation takes one.
class TCalcProblem final {
public:
    // Nothing when there is nothing to calculate: no recipe, no reagents, fewer limits than reagents,
    // 100 % or more done. Throws as EffectiveLimits does (a recipe no calculation takes, a weakest
    // reagent of 0 %), and std::invalid_argument for a stock below 0, which the ways in refuse first.
    static std::optional<TCalcProblem> Of(const TCalcRequest& Request);

    // From limits already effective (the engine's after a calculation rewrote them).
    TCalcProblem(const TRecipeInfo& Recipe, std::span<const std::int32_t> EffectiveLimits,
                 const TExactDecimal& Needed, TReagentPrices Prices);

    const TRecipeInfo& Recipe() const { return *FRecipe; }
    // One per reagent of the recipe.
    std::span<const std::int32_t> Limits() const { return FLimits; }
    const TExactDecimal& Needed() const { return FNeeded; }
    const TReagentPrices& Prices() const { return FPrices; }

private:
    const TRecipeInfo* FRecipe;
    ALongInts FLimits;
    TExactDecimal FNeeded;
    TReagentPrices FPrices;
};

// The prices of a request's recipe with its stock and its own prices where it has them.
TReagentPrices PricesOf(const TRecipeInfo& Recipe, std::span<const std::int32_t> Stock,
                        std::span<const std::int32_t> Prices);
