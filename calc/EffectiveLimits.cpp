/*
 * Turns the limits a player enters into the ones a calculation works within. The row count is
 * checked before anything else, so a recipe with too many rows throws even when there would be
 * nothing to calculate.
 */
#include "calc/EffectiveLimits.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "platform/CountText.h"

#include <cstddef>
#include <string>

ETooManyReagents::ETooManyReagents(const TRecipeInfo& Recipe)
    : std::runtime_error("Рецепт «" + Recipe.Name + "» не рассчитать: строк реагентов в нём " +
                         GroupedCount(Recipe.Regs.size()) + ", а рассчитать можно рецепт не больше чем из " +
                         std::to_string(MaxCalculatedRegs) + ".") {}

void CheckCalculable(const TRecipeInfo& Recipe) {
    if (Recipe.Regs.size() > MaxCalculatedRegs)
        throw ETooManyReagents(Recipe);
}

std::optional<ALongInts> EffectiveLimits(const TRecipeInfo& Recipe, std::span<const std::int32_t> Entered,
                                         const TExactDecimal& AlreadyDone) {
    CheckCalculable(Recipe);
    const std::size_t n = Recipe.Regs.size();
    // Leaving here keeps the index n - 1 and the copy of the first n limits below within their
    // ranges.
    if (n == 0 || Entered.size() < n || !(AlreadyDone < TExactDecimal{100, 0}))
        return std::nullopt;
    // The rows are sorted strongest first, so the last one is the weakest.
    const std::int32_t Bound = CalcAutoLimit(CalcNeededPrcnt(AlreadyDone), Recipe.Regs[n - 1].CraftPrcnt);
    ALongInts Limits(Entered.begin(), Entered.begin() + static_cast<std::ptrdiff_t>(n));
    // One pass with else-if, so the 0 written for -1 is not read again as automatic: with a Bound
    // of 12, {0, -1, 5} becomes {12, 0, 5}.
    for (std::int32_t& Limit : Limits) {
        if (Limit == 0)
            Limit = Bound;
        else if (Limit == -1)
            Limit = 0;
    }
    return Limits;
}
