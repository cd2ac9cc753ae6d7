/*
 * Tells whether a search can accept anything, and prepares the window of totals, limits and flags
 * its walk reads. The constructor reads one limit per reagent unchecked, which the test's size
 * check covers.
 */
#include "calc/SearchSteps.h"

bool SearchCanAccept(const TCalcProblem& Problem) {
    const TRecipeInfo& Recipe = Problem.Recipe();
    const std::span<const std::int32_t> Limits = Problem.Limits();
    const TExactDecimal& Needed = Problem.Needed();
    const std::size_t n = Recipe.Regs.size();
    // Checked first, since back() and Limits[n - 1] below need a reagent and its limit.
    if (n == 0 || Limits.size() < n || !(Needed > TExactDecimal{}))
        return false;
    // Nothing wastes less than a weakest reagent of 0 or less, and a limit below 0 on the weakest
    // reagent leaves nothing to evaluate.
    return Recipe.Regs.back().CraftPrcnt > TExactDecimal{} && Limits[n - 1] >= 0;
}

// With 100 units needed and a weakest percentage of 7, the window is 100 to 106.
TSearchWalk::TSearchWalk(const TCalcProblem& Problem, const TProgressSpan& Progress)
    : FExact(Problem.Recipe(), Problem.Needed()), FNeeded(FExact.Needed), FMinPrcnt(FExact.MinPrcnt),
      FPrcnts(FExact.Prcnts), FPrices(Problem.Prices()), FProgress(Progress), FLow(FNeeded),
      FHigh(TExactTotal{FNeeded} + FMinPrcnt - 1), FRisingFrom(Problem.Recipe().Regs.size() + 1, true) {
    const TRecipeInfo& Recipe = Problem.Recipe();
    for (std::size_t i = 0; i < Recipe.Regs.size(); ++i)
        FLimits.push_back(std::max<std::int64_t>(Problem.Limits()[i], 0));
    // Backwards, as each entry builds on the next: percentages 5, -1, 2 give false, false, true,
    // true.
    for (std::size_t i = Recipe.Regs.size(); i-- > 0;)
        FRisingFrom[i] = FRisingFrom[i + 1] && FPrcnts[i] >= 0;
}
