#pragma once

#include "calc/CalcProgress.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>

// How many variants a calculation lists, and how many of them are non-optimal.
struct TVariantCounts {
    std::uint64_t All = 0;
    std::uint64_t NonOptimal = 0;
    bool operator==(const TVariantCounts&) const = default;
};

// The counts of the list a calculation with these effective limits makes, exactly, without keeping
// it: a short list is made and marked; a long one is counted on the decimal grid of totals, reagent by
// reagent, as ways to reach each total, in a few passes over the totals up to the goal whatever the
// number of variants. std::nullopt where that would cost more than a click (a goal of too many steps
// of the percentages' grid, such as percentages of many decimal places that share no larger step),
// where a count would not fit in 64 bits, and for long lists no load makes (a percentage of 0 or
// below, or reagents not ordered strongest first). Stock, the units in stock per reagent (empty for
// none), decides which moves cost nothing more to buy, as in the marking.
std::optional<TVariantCounts> CountVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                            const TExactDecimal& Needed, const TProgressSpan& Progress,
                                            std::span<const std::int32_t> Stock = {});

// The count on the grid alone, for lists of any length.
std::optional<TVariantCounts> CountVariantsOnGrid(const TRecipeInfo& Recipe,
                                                  std::span<const std::int32_t> Limits,
                                                  const TExactDecimal& Needed, const TProgressSpan& Progress,
                                                  std::span<const std::int32_t> Stock = {});
