#pragma once

#include "calc/CalcProgress.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcResult.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <span>

// The head of a list too long to keep: the first Count variants that the whole list, ordered by
// Order, would show, found by a search that holds no more than Count of them at a time.
struct TBestVariants {
    // In Order, each with the units, cost, loss and mark the whole list gives it. A non-optimal row's
    // better variant is named by its place when it is among the rows, otherwise by its counts.
    ACraftCalcResults Rows;
    std::int32_t BadCount = 0;
    // The search met every variant, so Met is how many there are in all; otherwise it skipped some
    // that could not make the head, and there are at least Met.
    bool Complete = false;
    std::uint64_t Met = 0;
};

// The same search as the whole list's (Limits are the effective limits, Needed the percentage still
// missing), keeping the best Count variants by Order, the non-optimal ones only WithNonOptimal. Ties
// in every key of Order fall to the counts, as in the list, so the head is exact even at its last
// place. Whole ranges of counts whose variants cannot beat the Count-th best found so far are
// skipped by bounds of each key over them; a key no bound helps (the loss) is searched through.
TBestVariants FindBestVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                               const TExactDecimal& Needed, std::uint64_t Count, const TListOrder& Order,
                               bool WithNonOptimal, const TProgressSpan& Progress);
