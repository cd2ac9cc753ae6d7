/*
 * Turns a request as entered into the input of a calculation, with unit costs and stock merged
 * into one entry per unit cost of the recipe. A request with nothing to calculate gives an empty
 * result, while a negative stock throws. The problem owns its limits and prices but only points at
 * the recipe, which must outlive it.
 */
#include "calc/CalcProblem.h"

#include "calc/EffectiveLimits.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TReagentPrices PricesOf(const TRecipeInfo& Recipe, std::span<const std::int32_t> Stock,
                        std::span<const std::int32_t> Prices) {
    std::vector<std::int32_t> UnitCosts = CalcUnitCosts(Recipe);
    // A given price replaces the recipe's even when it is 0: with three costs and Prices {7}, only
    // the first changes.
    for (std::size_t i = 0; i < UnitCosts.size() && i < Prices.size(); ++i)
        UnitCosts[i] = Prices[i];
    std::vector<std::int32_t> Units(UnitCosts.size(), 0);
    // Entries beyond the recipe's costs are never read, so a negative one there does not throw.
    for (std::size_t i = 0; i < Units.size() && i < Stock.size(); ++i) {
        // The ways in word their refusal for the player; one that came through regardless is a fault,
        // not a stock of none.
        if (Stock[i] < 0)
            throw std::invalid_argument("TCalcRequest - the stock of reagent " + std::to_string(i + 1) +
                                        " is below 0.");
        Units[i] = Stock[i];
    }
    return {std::move(UnitCosts), std::move(Units)};
}

std::optional<TCalcProblem> TCalcProblem::Of(const TCalcRequest& Request) {
    if (Request.Recipe == nullptr)
        return std::nullopt;
    const std::optional<ALongInts> Limits =
        EffectiveLimits(*Request.Recipe, Request.Limits, Request.AlreadyDone);
    // Leaving here comes before the stock check, so a negative stock throws only when there are
    // limits to calculate with.
    if (!Limits)
        return std::nullopt;
    return TCalcProblem(*Request.Recipe, *Limits, CalcNeededPrcnt(Request.AlreadyDone),
                        PricesOf(*Request.Recipe, Request.Stock, Request.Prices));
}

// Surplus limits are cut off, but missing ones are not filled in: for three reagents, five limits
// become three and two stay two.
TCalcProblem::TCalcProblem(const TRecipeInfo& Recipe, std::span<const std::int32_t> EffectiveLimits,
                           const TExactDecimal& Needed, TReagentPrices Prices)
    : FRecipe(&Recipe),
      FLimits(EffectiveLimits.begin(),
              EffectiveLimits.begin() +
                  static_cast<std::ptrdiff_t>(std::min(EffectiveLimits.size(), Recipe.Regs.size()))),
      FNeeded(Needed), FPrices(std::move(Prices)) {}
