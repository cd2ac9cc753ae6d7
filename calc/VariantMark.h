#pragma once

#include "calc/CalcProblem.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <span>
#include <vector>

// Whether a variant is non-optimal, decided from its own counts, without the list. A variant is
// non-optimal exactly when one of its one-unit moves from a reagent j to a later reagent k (count j
// above 0, count k below its effective limit, the move costing nothing more to buy) gives a
// combination that the calculation accepts, and acceptance depends on that combination's counts
// alone, evaluated with the calculation's own arithmetic. So a search can mark each variant as it meets it,
// with the marks and the better variants the list's marking gives, without holding the list.
class TVariantMarker final {
public:
    // Over the problem's effective limits, at its prices with its stock; copied.
    explicit TVariantMarker(const TCalcProblem& Problem);

    // True when the calculation lists the combination Counts.
    bool Accepts(std::span<const std::int32_t> Counts) const;
    // True when the variant Counts (one the calculation lists) is non-optimal; Better, when given,
    // then receives the counts of the variant the list's marking names: the first accepted move,
    // trying the reagent that gives the unit, then the one that takes it, in list order.
    bool IsNonOptimal(std::span<const std::int32_t> Counts,
                      std::vector<std::int32_t>* Better = nullptr) const;

private:
    const TRecipeInfo& FRecipe;
    const ALongInts FLimits;
    const TExactPrcnts FExact;
    const TReagentPrices FPrices;
    bool FCanAccept = false;
    // No percentage below 0: a move that lowers the total more than the variant wastes is never
    // accepted.
    bool FRising = false;
    // The counts being tried, kept between calls: a search asks for every variant it keeps.
    mutable std::vector<std::int32_t> FMoved;
};
