#include "calc/SearchSteps.h"

bool SearchCanAccept(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                     const TExactDecimal& Needed) {
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || Limits.size() < n || !(Needed > TExactDecimal{}))
        return false;
    // Nothing wastes less than a weakest reagent of 0 or less, and a limit below 0 on the weakest
    // reagent leaves nothing to evaluate.
    return Recipe.Regs.back().CraftPrcnt > TExactDecimal{} && Limits[n - 1] >= 0;
}
