#pragma once

#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>

struct TVariantCountEstimate {
    double Count = 0;
    // Counted on the calculation's own decimal grid: Count is the length of the list.
    bool Exact = false;
};

// Roughly how many variants a search with these effective limits lists, found without listing
// them: the number of count vectors whose total, in integer units of the calculation's places,
// reaches the goal and wastes less than the weakest reagent. That is a count of ways to make each
// sum, reagent by reagent, in time proportional to the number of sums. When the goal spans too many
// units for that, percentages are rounded to a coarser grid, fine enough for an estimate. std::nullopt
// when the search cannot be estimated that way (a percentage of 0 or below, or too small for the grid).
std::optional<TVariantCountEstimate> EstimateVariantCount(const TRecipeInfo& Recipe,
                                                          std::span<const std::int32_t> Limits,
                                                          const TExactDecimal& NeededPrcnt);
