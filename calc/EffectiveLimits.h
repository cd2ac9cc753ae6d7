#pragma once

#include "calc/QFR_CraftCalcResult.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

// A recipe with more reagent rows than a calculation takes (MaxCalculatedRegs); the message names the
// recipe and the limit.
class ETooManyReagents final : public std::runtime_error {
public:
    explicit ETooManyReagents(const TRecipeInfo& Recipe);
};

// Throws ETooManyReagents for a recipe no calculation takes.
void CheckCalculable(const TRecipeInfo& Recipe);

// The limits a calculation works within, one per reagent of Recipe, from the limits as a player enters
// them: 0 lets the calculation choose (as many of a reagent as the weakest one alone would need to
// complete the craft), -1 leaves the reagent out (an effective limit of 0), any other number is the
// limit. Nothing when there is nothing to calculate: no reagents, fewer limits than reagents, or 100 %
// or more done. Entered is only read, so the same input always gives the same limits; the result must
// not be entered again, since its 0 for a reagent left out would read as "automatic". Throws
// "Division by zero" for a recipe whose weakest reagent adds nothing, and ETooManyReagents for one with
// more reagents than a calculation takes.
std::optional<ALongInts> EffectiveLimits(const TRecipeInfo& Recipe, std::span<const std::int32_t> Entered,
                                         const TExactDecimal& AlreadyDone);
