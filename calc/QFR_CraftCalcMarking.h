#pragma once

#include "calc/CalcProgress.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcResult.h"

#include <cstdint>
#include <span>

// Marks every result that becomes another listed result when one of its units moves from a reagent
// to a later, weaker one that is still below its limit, and costs no more to buy (Limits holds one effective
// limit per reagent, Prices the prices and stock: MoveCostsNoMore), records that other result (the first
// found, trying the reagent that gives the unit, then the one that takes it, in list order), and returns how
// many it marked. Results with another number of counts are neither marked nor found. Marks already set stay
// set; the returned count covers this run only. When it is stopped, the marks found until then stay set.
std::int32_t MarkNonOptimalResults(ACraftCalcResults& Results, std::span<const std::int32_t> Limits,
                                   const TReagentPrices& Prices, const TProgressSpan& Progress);

// The same marks for a list that holds only the variants of one calculation, Calculation its
// percentages: a move can then give a listed variant only from a variant that loses at least the
// difference of the two reagents' percentages (every loss being what its total passes the goal by),
// so no other move is tried, and where no two reagents are closer than the weakest percentage, which
// every loss stays below, nothing is read at all.
std::int32_t MarkNonOptimalOfCalculation(ACraftCalcResults& Results, const TExactPrcnts& Calculation,
                                         std::span<const std::int32_t> Limits, const TReagentPrices& Prices,
                                         const TProgressSpan& Progress);
