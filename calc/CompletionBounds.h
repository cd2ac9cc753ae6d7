#pragma once

#include "calc/QFR_CraftCalcCombination.h"

#include <cstdint>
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
    // Limits are the effective limits, none below 0, and Prices the price of a unit and the units in
    // stock, one per reagent: a cost is what is still to buy.
    TCompletionBounds(std::span<const std::int64_t> Limits, const TReagentPrices& Prices,
                      const TExactPrcnts& Prcnts);

    std::int64_t MinUnits(std::size_t First, TExactTotal Total) const;
    std::int64_t MaxUnits(std::size_t First, TExactTotal Total) const;
    TWideCost MinCost(std::size_t First, TExactTotal Total) const;
    TWideCost MaxCost(std::size_t First, TExactTotal Total) const;
    // Reg is First or later.
    std::int64_t MinCountOf(std::size_t Reg, std::size_t First, TExactTotal Total) const;
    std::int64_t MaxCountOf(std::size_t Reg, std::size_t First, TExactTotal Total) const;
    // The least and the greatest waste of an accepted completion, in units of the calculation's
    // places. Exact integers: the completions' totals lie on a grid (see the definition).
    TExactTotal MinLoss(std::size_t First, TExactTotal Total) const;
    TExactTotal MaxLoss(std::size_t First, TExactTotal Total) const;

private:
    // What the rest must add to the total: at least Low, less than High.
    struct TNeed {
        double Low;
        double High;
    };
    TNeed NeedOf(TExactTotal Total) const;
    // A reagent's units in stock, or the others.
    struct TPiece {
        std::size_t Reg;
        bool InStock;
    };
    double PriceOf(const TPiece& Piece) const { return Piece.InStock ? 0.0 : FUnitCosts[Piece.Reg]; }
    // The most units of Reg that the rest may hold without wasting too much.
    double CapOf(std::size_t Reg, const TNeed& Need) const;
    // The extreme cost of the rest, Sign 1 for the least and -1 for the most (the least of the
    // negated prices); Scale receives the size of its largest term.
    double ExtremeCost(std::size_t First, TExactTotal Total, double Sign, double& Scale) const;

    std::vector<double> FPrcnts;
    // 1 / percentage, or 0 for a percentage of 0: a multiplication is far cheaper than a division.
    std::vector<double> FInversePrcnts;
    std::vector<double> FUnitCosts;
    std::vector<double> FLimits;
    // The units in stock, at most the limit.
    std::vector<double> FStock;
    TExactTotal FNeeded;
    double FMinPrcnt;
    double FSlack;
    // Per First: the reagents from First on, strongest first, weakest first, and (those with a
    // percentage above 0) their pieces cheapest per percentage point first.
    std::vector<std::vector<std::size_t>> FStrongestFirst;
    std::vector<std::vector<std::size_t>> FWeakestFirst;
    std::vector<std::vector<TPiece>> FCheapestFirst;
    // Per First: the greatest common divisor of the exact percentages from First on.
    std::vector<std::int64_t> FGridSteps;
    std::int64_t FExactMinPrcnt;
};
