#include "calc/SearchSteps.h"

#include <cmath>

bool SearchCanAccept(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits, double Needed) {
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || Limits.size() < n || !(Needed > 0.0))
        return false;
    // Nothing wastes less than a weakest reagent of 0 or less (or NaN); a limit below 0 on the
    // weakest reagent leaves nothing to evaluate; and an infinite or NaN percentage makes every
    // total NaN, since even a count of 0 times infinity is NaN.
    if (!(Recipe.Regs.back().CraftPrcnt > 0.0) || Limits[n - 1] < 0)
        return false;
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        if (!std::isfinite(Reg.CraftPrcnt))
            return false;
    return true;
}
