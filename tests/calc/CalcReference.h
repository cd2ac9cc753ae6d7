#pragma once

#include "calc/QFR_CraftCalcEngine.h"

#include <cstdint>

// The straightforward calculation, kept as the yardstick for the engine: it visits every combination
// within the limits with an odometer, marks by comparing every result with every candidate of every
// other result, and orders with a straight insertion sort. Its lists, marks, order and errors are the
// ones the engine must give; only its cost differs. The functions read and write Engine's public
// fields exactly as the engine's own operations do, so the two can be run on twin engines.
void ReferenceCalculate(TCraftCalcEngine& Engine);
void ReferenceMarkBadResults(TCraftCalcEngine& Engine);
void ReferenceSortResults(TCraftCalcEngine& Engine, bool Descending, TCalcSortField SortField,
                          std::int32_t RegNum);
