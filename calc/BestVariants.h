#pragma once

#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcResult.h"
#include "calc/VariantCounts.h"
#include "calc/VariantMark.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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

// The same search as the whole list's, over the problem's limits at its prices and stock, keeping the best
// Count variants by Order, the non-optimal ones only WithNonOptimal. Ties in every key of Order fall to the
// counts, as in the list, so the head is exact even at its last place. Whole ranges of counts whose variants
// cannot beat the Count-th best found so far are skipped by bounds of each key over them, and without the
// non-optimal ones, ranges that hold none that is not. After, when not empty, holds the counts of an accepted
// variant: the search then keeps only variants that come after it in Order, so the rows are the
// next Count of the whole list after that variant (a page that continues the rows shown). Costs are
// what is still to buy, as in the list.
// Losses, when given, are the calculation's counts per loss: an order by loss first then looks only at
// the losses that hold its rows.
TBestVariants FindBestVariants(const TCalcProblem& Problem, std::uint64_t Count, const TListOrder& Order,
                               bool WithNonOptimal, const TProgressSpan& Progress,
                               std::span<const std::int32_t> After = {}, TLossCountsView Losses = {});

// A page of best rows to be appended to the rows shown, its marks worked out against them: each
// non-optimal row carries its better variant's counts (marked as elsewhere), and where that variant
// is among the shown rows or the page, the place it will have once the page is appended.
struct TBestPage {
    TBestVariants Found;
    // How many rows were asked for: fewer in Found means the list has ended.
    std::uint64_t Asked = 0;
    std::int32_t BadCount = 0;
    static constexpr TResultId NoPlace = 0xFFFFFFFFu;
    // Per row of the page.
    std::vector<TResultId> BetterPlaces;
    // Shown rows named by counts whose better variant is in the page: the row and that place.
    std::vector<std::pair<TResultId, TResultId>> Renamed;
};

// Marks Found as the whole list's marking does, for rows to follow Shown (stored in their order, as
// best rows are). Reads Shown only, so it may run while Shown is on view.
TBestPage MarkBestPage(const ACraftCalcResults& Shown, TBestVariants&& Found, std::uint64_t Asked,
                       const TVariantMarker& Marker, bool WithNonOptimal);
// Appends the page's rows to Shown with their marks; on a lack of memory Shown stays as it was.
void AppendBestPage(ACraftCalcResults& Shown, const TBestPage& Page);
