#pragma once

#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "platform/ExactDecimal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Several crafts planned at once with one stock: per craft the variant to make, so that what the whole
// plan must still buy costs the least there is (see CraftPlan.cpp for how that is found exactly).

// What a player asks a plan for: the crafts as the calculator takes them, and the stock of the whole
// plan by reagent name. Reagent rows of different recipes with the same name share that stock, so a
// craft's own Stock is not read.
struct TPlanRequest {
    std::vector<TCalcRequest> Crafts;
    // Per reagent name: the units at hand, 0 or more. A name no craft uses is kept out of the answer.
    std::vector<std::pair<std::string, std::int32_t>> Stock;
};

// The variant a plan makes for one craft.
struct TPlanVariant {
    // Per reagent row, in the recipe's order.
    ALongInts Counts;
    // Per reagent row: how many of its units the plan's stock covers.
    ALongInts FromStock;
    std::uint64_t Units = 0;
    // What is still to buy for this craft with the stock it gets.
    std::int64_t Cost = 0;
    TExactDecimal Loss;
};

// One line of the shopping list: a reagent name over the whole plan.
struct TPlanPurchase {
    std::string Name;
    std::uint64_t Needed = 0;
    std::uint64_t FromStock = 0;
    std::uint64_t ToBuy = 0;
    std::int64_t Cost = 0;
};

// What the search had to look through, for the benchmark and the curious.
struct TPlanSearchStats {
    // Crafts' cheapest variants found at the relaxed prices.
    std::uint64_t Relaxations = 0;
    // Per craft: the variants within the bound.
    std::vector<std::uint64_t> Candidates;
    // Combinations costed exactly.
    std::uint64_t Combinations = 0;
    // The best lower bound and the best upper bound found before the walk, in what is still to buy.
    std::int64_t LowerBound = 0;
    std::int64_t UpperBound = 0;
};

struct TPlanAnswer {
    // One per craft when every craft has a variant; empty otherwise.
    std::vector<TPlanVariant> Variants;
    // The first craft that has no variant, when one has none: the calculator's answer for it says why.
    std::optional<std::size_t> Impossible;
    std::vector<TPlanPurchase> Purchases;
    std::int64_t Cost = 0;
    std::uint64_t Units = 0;
    TPlanSearchStats Stats;
};

// A craft whose variants' costs may not fit in 64 bits: Craft is its index in the plan.
class EPlanCostOutOfRange final : public std::runtime_error {
public:
    explicit EPlanCostOutOfRange(std::size_t CraftIndex);
    const std::size_t Craft;
};

// The cheapest plan, exactly; ties go to fewer units in all, then craft by craft to the variant its
// own list shows first. Reports to Progress and stops with ECalcCancelled as a calculation does.
// Throws as TCalcProblem::Of does for a craft, std::invalid_argument for a stock below 0, and
// EPlanCostOutOfRange before it searches.
TPlanAnswer SolvePlan(const TPlanRequest& Plan, const TProgressSpan& Progress);
