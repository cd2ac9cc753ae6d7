#pragma once

#include "calc/CalcProgress.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcResult.h"
#include "calc/VariantMark.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <span>

// The head of a list too long to keep: the first Count variants that the whole list, ordered by
// Order, would show, found by a search that holds no more than Count of them at a time.
struct TBestVariants {
    // In Order, each with the units, cost and loss the whole list gives it, not yet marked.
    ACraftCalcResults Rows;
    // The search met every variant, so Met is how many there are in all; otherwise it skipped some
    // that could not make the head, and there are at least Met.
    bool Complete = false;
    std::uint64_t Met = 0;
};

// The same search as the whole list's (Limits are the effective limits, Needed the percentage still
// missing), keeping the best Count variants by Order, the non-optimal ones only WithNonOptimal. Ties
// in every key of Order fall to the counts, as in the list, so the head is exact even at its last
// place. Whole ranges of counts whose variants cannot beat the Count-th best found so far are
// skipped by bounds of each key over them. After, when not empty, holds the counts of an accepted
// variant: the search then keeps only variants that come after it in Order, so the rows are the
// next Count of the whole list after that variant (a page that continues the rows shown).
TBestVariants FindBestVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                               const TExactDecimal& Needed, std::uint64_t Count, const TListOrder& Order,
                               bool WithNonOptimal, const TProgressSpan& Progress,
                               std::span<const std::int32_t> After = {});

// Marks the rows from place FirstNew on (Rows stored in their order, the places before it marked
// already) as the whole list's marking does, naming each one's better variant by its place when it
// is among the rows, by its counts otherwise; an earlier row named by counts that a new row holds is
// named by that row's place. Returns how many of the new rows are non-optimal.
std::int32_t MarkBestRows(ACraftCalcResults& Rows, std::size_t FirstNew, const TVariantMarker& Marker);
