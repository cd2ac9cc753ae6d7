#pragma once

#include "calc/CalcProgress.h"
#include "calc/QFR_CraftCalcResult.h"

#include <cstdint>
#include <vector>

// What a list is ordered by. Stored in one byte; values above sfCost are rejected when compared.
enum class TCalcSortField : std::uint8_t { sfRegCount = 0, sfTotalCount = 1, sfLossPrcnt = 2, sfCost = 3 };

// Throws what a comparison of two of Results by these arguments throws: for a field above sfCost,
// or for sfRegCount with a RegNum outside any result's counts. A list of fewer than two results is
// never compared and never fails.
void CheckSortArguments(const ACraftCalcResults& Results, TCalcSortField SortField, std::int32_t RegNum);

// The list's order, sorted stably by one field: equal values keep their order, and with losses a
// NaN keeps its place and splits the list, as in an insertion sort where a NaN compares neither way.
// Descending orders from the largest value. The arguments must have passed CheckSortArguments.
// Results itself is not changed, so it can be read meanwhile and keeps its order when stopped.
std::vector<TResultId> SortedOrder(const ACraftCalcResults& Results, bool Descending,
                                   TCalcSortField SortField, std::int32_t RegNum,
                                   const TProgressSpan& Progress);
