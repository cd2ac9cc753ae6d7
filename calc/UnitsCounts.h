#pragma once

#include "calc/CalcProgress.h"
#include "calc/QFR_CraftCalcSearch.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>

// How many variants a calculation with these effective limits lists with each number of units in all,
// what placing its list by them needs (TResultsByUnits). Where every percentage is above 0 and the
// grid of totals up to the goal, times the numbers of units, has at most MaxCells cells and not many
// more than the ExpectedCount variants there are, they are counted there, reagent by reagent, in a
// fraction of a millisecond; otherwise by the search's own walk (CountAcceptedByUnits, with MaxCells
// as its widest table of units), which costs about as much as listing them. Nothing when neither
// fits. Progress goes by ExpectedCount.
std::optional<TUnitsCounts> CountVariantsByUnits(const TCalcProblem& Problem, std::uint64_t MaxCells,
                                                 std::uint64_t ExpectedCount, const TProgressSpan& Progress);

// The count on the grid alone: nothing where it does not apply or has more than MaxCells cells.
std::optional<TUnitsCounts> CountVariantsByUnitsOnGrid(const TCalcProblem& Problem, std::uint64_t MaxCells);
