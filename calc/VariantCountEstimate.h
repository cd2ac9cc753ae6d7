#pragma once

#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>

struct TVariantCountEstimate {
    double Count = 0;
    // The percentages and the goal are short decimals, counted exactly: the list differs from Count
    // only by the few variants at the threshold that the rounding rules move across it.
    bool Exact = false;
};

// Roughly how many variants a search with these effective limits lists, found without listing
// them: the number of count vectors whose total, in integer arithmetic on percentages scaled by a
// power of ten, reaches the goal and wastes less than the weakest reagent. That is a count of ways
// to make each sum, reagent by reagent, in time proportional to the number of sums. Percentages that
// no small power of ten makes whole are rounded to a grid fine enough for an estimate. std::nullopt
// when the search cannot be estimated that way (a percentage of 0 or below, or too small for the grid).
std::optional<TVariantCountEstimate>
EstimateVariantCount(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits, double Needed);
