#include "calc/VariantMark.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/SearchSteps.h"

#include <algorithm>

TVariantMarker::TVariantMarker(const TCalcProblem& Problem)
    : FRecipe(Problem.Recipe()), FLimits(Problem.Limits().begin(), Problem.Limits().end()),
      FExact(Problem.Recipe(), Problem.Needed()), FPrices(Problem.Prices()) {
    FCanAccept = SearchCanAccept(Problem);
    if (FCanAccept)
        FRising = std::all_of(FExact.Prcnts.begin(), FExact.Prcnts.end(),
                              [](std::int64_t Prcnt) { return Prcnt >= 0; });
}

bool TVariantMarker::Accepts(std::span<const std::int32_t> Counts) const {
    const std::size_t n = FRecipe.Regs.size();
    if (!FCanAccept || Counts.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Counts[i] < 0 || Counts[i] > std::max(FLimits[i], 0))
            return false;
    return IsAcceptedTotal(CalcCombinationSums(FPrices, FExact, Counts).Total, FExact.Needed,
                           FExact.MinPrcnt);
}

bool TVariantMarker::IsNonOptimal(std::span<const std::int32_t> Counts,
                                  std::vector<std::int32_t>* Better) const {
    const std::size_t n = Counts.size();
    if (n != FRecipe.Regs.size() || n > FLimits.size())
        return false;
    std::vector<std::int32_t>& Moved = FMoved;
    Moved.assign(Counts.begin(), Counts.end());
    // A move changes the total by the difference of the two percentages, and the total must stay at
    // the goal or above: a move that loses more than the variant wastes cannot be accepted. With a
    // percentage below 0 the partial totals may exceed the last one, and every move is evaluated.
    TExactTotal Waste = 0;
    if (FRising)
        Waste = CalcCombinationSums(FPrices, FExact, Counts).Total - FExact.Needed;
    for (std::size_t j = 0; j < n; ++j) {
        if (Counts[j] <= 0)
            continue;
        for (std::size_t k = j + 1; k < n; ++k) {
            if (Counts[k] >= FLimits[k] || !MoveCostsNoMore(FPrices, Counts, j, k))
                continue;
            if (FRising && TExactTotal{FExact.Prcnts[j]} - FExact.Prcnts[k] > Waste)
                continue;
            --Moved[j];
            ++Moved[k];
            const bool Found = Accepts(Moved);
            if (Found && Better != nullptr)
                *Better = Moved;
            ++Moved[j];
            --Moved[k];
            if (Found)
                return true;
        }
    }
    return false;
}
