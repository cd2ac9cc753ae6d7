#pragma once

#include "legacy/QFR_CraftCalcResult.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Legacy {

// Receives one accepted combination: its counts (one per reagent), its total formed step by step
// as CalcCombinationSums forms it, and its units and cost wrapped around in 32 bits.
using TAcceptedCombinationSink = std::function<void(std::span<const std::int32_t> Counts, double Total,
                                                    std::uint32_t Units, std::uint32_t Cost)>;

// Finds every combination within Limits (the effective limits, one per reagent of Recipe; a limit
// below 0 lets a reagent take no unit, and on the weakest reagent leaves nothing at all) whose total
// reaches Needed and wastes less than one unit of the weakest reagent. They come in the order a
// full odometer over the counts would meet them (reagent 0 slowest, the weakest reagent fastest),
// so the list is the same, in the same order; but whole ranges of counts that cannot complete are
// skipped, so the work follows the number of variants, not the product of the limits.
// Needed must be above 0, as it is for any progress below 100: the all-zero combination is then
// never accepted, just as the odometer never evaluates it.
void SearchAcceptedCombinations(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                double Needed, const TAcceptedCombinationSink& Accept);

// Marks every result that becomes another listed result when one of its units moves from a reagent
// to a later, weaker one that is still below its limit (Limits holds one effective limit per
// reagent), and returns how many it marked. Results with another number of counts are neither
// marked nor found. Marks already set stay set; the returned count covers this run only.
std::int32_t MarkNonOptimalResults(ACraftCalcResults& Results, std::span<const std::int32_t> Limits);

} // namespace Legacy
