#pragma once

#include "calc/QFR_CraftCalcCombination.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Ranges that the accepted completions of a prefix keep to: with the counts of the reagents before
// First fixed and their total at Total, how few and how many units, how cheap and how dear the
// reagents from First on can be, and how few and how many units of one of them. They are the
// bounds of a relaxation in which counts may be fractions, so they never cut off a completion. The
// totals are exact; the bounds are worked out in doubles, in units of the calculation's places, and a
// little slack covers the rounding of that arithmetic. Meaningful only when no percentage is below 0.
class TCompletionBounds final {
public:
    // The reagents a bound is over: those from First on, each within [0, its limit], the total of the
    // others at Total; with a Block, the counts of reagent First in [Block.From, Block.To] (a block of a
    // node's children bounded at once), Total then being the node's. Least, when not empty, holds per
    // reagent the fewest units it has in the completions looked for (a move would make them
    // non-optimal with fewer); High narrows their accepted totals further.
    struct TBlock {
        std::int64_t From = 0;
        std::int64_t To = 0;
    };
    struct TRest {
        std::size_t First;
        TExactTotal Total;
        std::optional<TBlock> Block = std::nullopt;
        std::optional<TExactTotal> High = std::nullopt;
        std::span<const std::int64_t> Least = {};
        // When not empty, per reagent the most units it may have, below its limit where lower.
        std::span<const std::int64_t> Most = {};
    };

    // Limits are the effective limits, none below 0, and Prices the price of a unit and the units in
    // stock, one per reagent: a cost is what is still to buy.
    TCompletionBounds(std::span<const std::int64_t> Limits, const TReagentPrices& Prices,
                      const TExactPrcnts& Prcnts);

    // The units and the cost of the reagents from First on, reagent First's count within its block
    // when there is one.
    std::int64_t MinUnits(const TRest& Rest) const;
    std::int64_t MaxUnits(const TRest& Rest) const;
    TWideCost MinCost(const TRest& Rest) const;
    TWideCost MaxCost(const TRest& Rest) const;
    // Reg is First or later.
    std::int64_t MinCountOf(std::size_t Reg, const TRest& Rest) const;
    std::int64_t MaxCountOf(std::size_t Reg, const TRest& Rest) const;
    // The least and the greatest waste of an accepted completion, in units of the calculation's
    // places. Exact integers: the completions' totals lie on a grid (see the definition).
    TExactTotal MinLoss(const TRest& Rest) const;
    TExactTotal MaxLoss(const TRest& Rest) const;
    // What the accepted totals are narrowed to: [Low, High] instead of [Needed, Needed + weakest),
    // the window of losses a search looks in.
    void NarrowTo(TExactTotal Low, TExactTotal High);

private:
    // What the rest must add to the total: at least Low, at most High.
    struct TNeed {
        double Low;
        double High;
    };
    TNeed NeedOf(const TRest& Rest) const;
    TExactTotal HighOf(const TRest& Rest) const { return Rest.High ? std::min(*Rest.High, FHigh) : FHigh; }
    // The fewest units of Reg in the completions of Rest, and beyond them, the most units it may
    // take and those of them in stock.
    double LeastOf(std::size_t Reg, const TRest& Rest) const {
        double Least = Rest.Least.empty() ? 0.0 : static_cast<double>(Rest.Least[Reg]);
        if (Rest.Block && Reg == Rest.First)
            Least = std::max(Least, static_cast<double>(Rest.Block->From));
        return Least;
    }
    double LimitOf(std::size_t Reg, const TRest& Rest) const {
        double Most = Rest.Block && Reg == Rest.First ? static_cast<double>(Rest.Block->To) : FLimits[Reg];
        if (!Rest.Most.empty())
            Most = std::min(Most, static_cast<double>(Rest.Most[Reg]));
        return std::max(Most - LeastOf(Reg, Rest), 0.0);
    }
    double StockOf(std::size_t Reg, const TRest& Rest) const {
        return std::clamp(FStock[Reg] - LeastOf(Reg, Rest), 0.0, LimitOf(Reg, Rest));
    }
    // What the fewest units of every reagent of Rest make: their total (with the others'), units and
    // cost, as fixed parts of every completion.
    struct TFixed {
        TExactTotal Total;
        double Units;
        double Cost;
    };
    TFixed FixedOf(const TRest& Rest) const;
    // The most units of Reg that the rest may hold without wasting too much.
    double CapOf(std::size_t Reg, const TNeed& Need, const TRest& Rest) const;
    // The extreme cost of the rest, Sign 1 for the least and -1 for the most (the least of the
    // negated prices); Scale receives the size of its largest term.
    double ExtremeCost(const TRest& Rest, double Sign, double& Scale) const;
    // The grid step of the totals the reagents of Rest can add.
    std::int64_t GridStepOf(const TRest& Rest) const;

    std::vector<double> FPrcnts;
    std::vector<std::int64_t> FExactPrcnts;
    // 1 / percentage, or 0 for a percentage of 0: a multiplication is far cheaper than a division.
    std::vector<double> FInversePrcnts;
    std::vector<double> FUnitCosts;
    std::vector<double> FLimits;
    // The units in stock, at most the limit.
    std::vector<double> FStock;
    TExactTotal FNeeded;
    double FMinPrcnt;
    // The accepted totals: [FLow, FHigh].
    TExactTotal FLow;
    TExactTotal FHigh;
    double FSlack;
    // Per First: the reagents from First on, strongest first and weakest first.
    std::vector<std::vector<std::size_t>> FStrongestFirst;
    std::vector<std::vector<std::size_t>> FWeakestFirst;
    // Per First: the greatest common divisor of the exact percentages from First on.
    std::vector<std::int64_t> FGridSteps;
    std::int64_t FExactMinPrcnt;
};
