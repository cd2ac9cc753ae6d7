#pragma once

#include "calc/CraftPlan.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A plan's answer in words: the window's plan page shows the same text that quillforge-cli plan
// writes, so both come from here.

// "x10/Посох, готово 40 %".
std::string PlanCraftTitle(const TCalcRequest& Craft);
// What the units of reagent row Reg that the stock does not cover cost at the craft's prices.
std::int64_t PlanBoughtCost(const TCalcRequest& Craft, const TPlanVariant& Variant, std::size_t Reg);
// An answer with a variant for every craft: per craft its table and sums, the shopping list and the
// total, lines ending in '\n' but the last.
std::string PlanText(const TPlanRequest& Plan, const TPlanAnswer& Answer);
// A plan whose craft number Craft (from 0) cannot be completed: which one, and Why (what the
// calculator says of that craft alone).
std::string PlanImpossibleLine(const TPlanRequest& Plan, std::size_t Craft, const std::string& Why);
