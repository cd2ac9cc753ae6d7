#pragma once

#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What kept a count from being made exactly within a click.
enum class TCountObstacle : std::uint8_t {
    None,
    // The goal lies too many steps of the percentages' grid away because the percentages have many
    // decimal places that share no coarser step.
    FineGrid,
    // The same because the percentage still missing is far above 100 (a large negative "%").
    FarGoal,
    // More variants than 64 bits hold.
    TooMany,
    // A list no load makes: a percentage of 0 or below, or reagents not ordered strongest first.
    Unordered,
    // The non-optimal ones only: the states of the moves that make a variant non-optimal outgrew a
    // click (many reagents of close percentages at prices that cross each other).
    MoveStates,
};

// The variants of one loss: how many there are, and how many of them are not non-optimal.
struct TLossCount {
    // In units of the calculation's places.
    std::int64_t Loss = 0;
    std::uint64_t All = 0;
    std::uint64_t Optimal = 0;
    bool operator==(const TLossCount&) const = default;
};

// What counts per loss tell a search: how many variants each loss holds, and of them how many are not
// non-optimal where those were counted.
struct TLossCountsView {
    std::span<const TLossCount> ByLoss;
    bool OptimalCounted = false;
};

// How many variants a calculation lists, and how many of them are non-optimal.
struct TVariantCounts {
    std::uint64_t All = 0;
    // Nothing when they could not be counted (Obstacle says why).
    std::optional<std::uint64_t> NonOptimal;
    TCountObstacle Obstacle = TCountObstacle::None;
    // Per loss that some variant has, in increasing order; Optimal is meaningful with NonOptimal.
    std::vector<TLossCount> ByLoss;
    TLossCountsView Losses() const { return {ByLoss, NonOptimal.has_value()}; }
    // The counts alone: the losses are compared where a test asks for them.
    bool operator==(const TVariantCounts& Other) const {
        return All == Other.All && NonOptimal == Other.NonOptimal;
    }
};

// The counts of the list a calculation with these effective limits makes, exactly, without keeping
// it: a short list is made and marked; a long one is counted on the decimal grid of totals, reagent by
// reagent, as ways to reach each total, in a few passes over the totals up to the goal whatever the
// number of variants. The non-optimal ones are counted only WithNonOptimal. Nothing where the number
// of variants cannot be counted within a click; Obstacle then receives why. The problem's prices and
// stock decide which moves cost nothing more to buy, as in the marking.
std::optional<TVariantCounts> CountVariants(const TCalcProblem& Problem, const TProgressSpan& Progress,
                                            bool WithNonOptimal = true, TCountObstacle* Obstacle = nullptr);

// The count on the grid alone, for lists of any length.
std::optional<TVariantCounts> CountVariantsOnGrid(const TCalcProblem& Problem, const TProgressSpan& Progress,
                                                  bool WithNonOptimal = true,
                                                  TCountObstacle* Obstacle = nullptr);

// What a count may take: the totals of the grid it goes through, the cells of one layer of the
// non-optimal count's states, and its passes over cells in all. Of the order of 100 ms and 64 MB at
// the most on this project's machine.
struct TCountBudget {
    static constexpr std::size_t MaxTotals = std::size_t{1} << 22;
    static constexpr std::size_t MaxLayerCells = std::size_t{1} << 22;
    static constexpr double MaxWork = double{1 << 27};
};
