#pragma once

#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "calc/QFR_CraftCalcResult.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The search for every combination within a problem's limits (the effective limits, one per reagent
// of its recipe; a limit below 0 lets a reagent take no unit, and on the weakest reagent leaves nothing
// at all) whose total reaches the percentage still missing and wastes less than one unit of the
// weakest reagent. The combinations
// come in the order a full odometer over the counts would meet them (reagent 0 slowest, the weakest
// reagent fastest), so the list is the same, in the same order; but whole ranges of counts that
// cannot complete are skipped, so the work follows the number of variants, not the product of the
// limits. Needed must be above 0, as it is for any progress below 100: the all-zero combination is
// then never accepted, just as the odometer never evaluates it.

// How many combinations the search accepts, or Cap + 1 as soon as it knows there are more than Cap.
// Counting skips through the weakest reagent's accepted counts instead of visiting them, so it costs
// a fraction of the search that lists them. Progress goes by ExpectedCount, a guess that may be 0.
std::uint64_t CountAcceptedCombinations(const TCalcProblem& Problem, std::uint64_t Cap, double ExpectedCount,
                                        const TProgressSpan& Progress);

// Appends every accepted combination to Results, with its exact units, its cost (what is still to buy
// beyond the units in stock, at the problem's prices) and its loss. Progress goes by ExpectedCount,
// the number it will append.
void AppendAcceptedCombinations(const TCalcProblem& Problem, ACraftCalcResults& Results,
                                std::uint64_t ExpectedCount, const TProgressSpan& Progress);

// How many accepted combinations have each number of units in all: Counts[i] those with First + i.
// Counts starts and ends with numbers of units some combination has; First is 0 when none has any.
struct TUnitsCounts {
    std::uint64_t First = 0;
    std::vector<std::uint64_t> Counts;
};

// The counts of a table by units in all from 0, trimmed.
TUnitsCounts TrimmedUnitsCounts(const std::vector<std::uint64_t>& ByUnits);

// The accepted combinations counted by their units in all, by the walk CountAcceptedCombinations
// takes; nothing when those numbers could spread over more than MaxSpread values (the limits allow
// that many), where a table of them would cost more than it saves. Progress goes by ExpectedCount,
// the number it will count.
std::optional<TUnitsCounts> CountAcceptedByUnits(const TCalcProblem& Problem, std::uint64_t MaxSpread,
                                                 std::uint64_t ExpectedCount, const TProgressSpan& Progress);

// Fills Results, which must be empty, with what AppendAcceptedCombinations appends, each variant at
// its place in the order of units in all (TResultsByUnits): ByUnits is what CountAcceptedByUnits gave
// for the same inputs.
void PlaceAcceptedCombinations(const TCalcProblem& Problem, const TUnitsCounts& ByUnits,
                               ACraftCalcResults& Results, const TProgressSpan& Progress);
