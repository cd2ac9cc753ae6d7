#pragma once

#include "calc/CalcProgress.h"
#include "calc/QFR_CraftCalcResult.h"

#include <bit>
#include <cstdint>
#include <vector>

// What a list is ordered by. Stored in one byte; values above sfCost are rejected when compared.
enum class TCalcSortField : std::uint8_t { sfRegCount = 0, sfTotalCount = 1, sfLossPrcnt = 2, sfCost = 3 };

// Every field maps to an unsigned 64-bit key in the same order, so one radix sort serves them all and
// a search for the best variants compares them as the sort does. A descending order uses ~key.
inline std::uint64_t KeyOfSigned(std::int64_t Value) {
    return static_cast<std::uint64_t>(Value) ^ (std::uint64_t{1} << 63);
}

// Throws what a comparison by these arguments of results with Width counts each throws: for a field
// above sfCost, or for sfRegCount with a RegNum outside the counts. Every sort, comparison and search
// by a key checks it here, so that they fail alike and with the same words.
void CheckSortKey(TCalcSortField SortField, std::int32_t RegNum, std::size_t Width);

// Throws what a comparison of two of Results by these arguments throws: CheckSortKey with the shortest
// counts of any result. A list of fewer than two results is never compared and never fails.
void CheckSortArguments(const ACraftCalcResults& Results, TCalcSortField SortField, std::int32_t RegNum);

// The list's order, sorted stably by one field: equal values keep their order.
// Descending orders from the largest value. The arguments must have passed CheckSortArguments.
// Results itself is not changed, so it can be read meanwhile and keeps its order when stopped.
std::vector<TResultId> SortedOrder(const ACraftCalcResults& Results, bool Descending,
                                   TCalcSortField SortField, std::int32_t RegNum,
                                   const TProgressSpan& Progress);
