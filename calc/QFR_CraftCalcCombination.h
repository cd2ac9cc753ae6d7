#pragma once

#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

// The arithmetic of one calculation, shared by every way of enumerating the combinations.
//
// Percentages are decimals as players write them, and the rule a player checks is decimal: a variant
// completes the craft (total ≥ needed) and wastes less than one unit of the weakest reagent. So every
// total, waste and bound is formed exactly, in integer units of the calculation's places: the most
// decimal places any of its percentages has. In binary floating point 3 × 0,3 + 0,1 fell short of 1
// and 3 × 0,3 + 2 × 0,1 wasted a hair less than 0,1; in units of 0,1 they are 10 and 11.
//
// Every percentage lies in the exact frame (TExactDecimal): in units of at most 10^-9 it is below
// 10^18, so one fits in 64 bits, and a count (below 2^31) times one, or a sum of such products, in
// 128 bits with room to spare.
__extension__ using TExactTotal = __int128;
static_assert(std::numeric_limits<std::int32_t>::digits + 60 + 8 < 127,
              "a sum of count × percentage products must fit in the exact total");

// The percentage still missing: 100 less what is done, exactly.
inline TExactDecimal CalcNeededPrcnt(const TExactDecimal& AlreadyDone) {
    return {UnitsAt({100, 0}, AlreadyDone.Places) - AlreadyDone.Units, AlreadyDone.Places};
}

// The places a calculation works in: the most any of its percentages needs.
inline int CalcPlaces(const TRecipeInfo& Recipe, const TExactDecimal& Needed) {
    int Places = SignificantPlaces(Needed);
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        Places = std::max(Places, SignificantPlaces(Reg.CraftPrcnt));
    return Places;
}

// The percentages of one calculation in integer units of its places.
struct TExactPrcnts {
    TExactPrcnts(const TRecipeInfo& Recipe, const TExactDecimal& NeededPrcnt)
        : Places(CalcPlaces(Recipe, NeededPrcnt)), Needed(UnitsAt(NeededPrcnt, Places)) {
        for (const RRecipeRegInfo& Reg : Recipe.Regs)
            Prcnts.push_back(UnitsAt(Reg.CraftPrcnt, Places));
        MinPrcnt = Prcnts.empty() ? 0 : Prcnts.back();
    }

    int Places;
    std::int64_t Needed;
    // One per reagent, in the recipe's order; the last is the weakest.
    std::vector<std::int64_t> Prcnts;
    std::int64_t MinPrcnt = 0;
};

// The smallest count c with c × MinPrcnt ≥ Needed (the exact ceiling of the quotient, for any signs),
// clamped to the 32-bit range. A weakest reagent of 0 has no such count.
inline std::int32_t CalcAutoLimit(const TExactDecimal& Needed, const TExactDecimal& MinPrcnt) {
    if (MinPrcnt.Units == 0)
        throw std::runtime_error("Division by zero");
    const int Places = std::max(SignificantPlaces(Needed), SignificantPlaces(MinPrcnt));
    TExactTotal Dividend = UnitsAt(Needed, Places);
    TExactTotal Divisor = UnitsAt(MinPrcnt, Places);
    if (Divisor < 0) {
        Dividend = -Dividend;
        Divisor = -Divisor;
    }
    // Division truncates toward zero: a positive remainder means the ceiling is one more.
    TExactTotal Bound = Dividend / Divisor;
    if (Dividend % Divisor > 0)
        ++Bound;
    return static_cast<std::int32_t>(std::clamp<TExactTotal>(Bound, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// What one reagent unit costs in this recipe: -1 stands for the recipe's own price.
inline std::int32_t CalcUnitCost(const TRecipeInfo& Recipe, const RRecipeRegInfo& Reg) {
    return Reg.UpgradeCost == -1 ? Recipe.UpgradeCost : Reg.UpgradeCost;
}

// What a unit of each reagent costs, in the recipe's order.
inline std::vector<std::int32_t> CalcUnitCosts(const TRecipeInfo& Recipe) {
    std::vector<std::int32_t> Costs;
    Costs.reserve(Recipe.Regs.size());
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        Costs.push_back(CalcUnitCost(Recipe, Reg));
    return Costs;
}

// One step of a combination's total. Every way of forming a total goes through here, so the
// enumeration and the searches accept exactly the same variants.
inline TExactTotal AddToCraftTotal(TExactTotal Total, std::int64_t Count, std::int64_t Prcnt) {
    return Total + static_cast<TExactTotal>(Count) * Prcnt;
}

// Costs are summed in 128 bits and only the sum is brought into 64: a product of a count and a price
// always fits in 64 bits, but six of them need not, and that only with a percentage already done far
// below zero. Such a sum is clamped to the 64-bit range instead of wrapping around.
__extension__ using TWideCost = __int128;

inline TWideCost CalcCostOfUnits(std::int64_t Count, std::int32_t UnitCost) {
    return static_cast<TWideCost>(Count * static_cast<std::int64_t>(UnitCost));
}

inline std::int64_t ClampCost(TWideCost Cost) {
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto Min = std::numeric_limits<std::int64_t>::min();
    return Cost > Max ? Max : Cost < Min ? Min : static_cast<std::int64_t>(Cost);
}

// What the player still has to buy for a variant: the units of each reagent beyond those already in
// stock, at the reagent's unit price. Units in stock cost nothing, so a cost is free up to the stock
// and linear beyond it: never lower for a larger count where the price is 0 or more.
class TReagentPrices final {
public:
    // Per reagent of a recipe, in its order: the price of a unit, and the units in stock (0 or more).
    TReagentPrices(std::vector<std::int32_t> UnitCosts, std::vector<std::int32_t> Stock)
        : FUnitCosts(std::move(UnitCosts)), FStock(std::move(Stock)) {
        FStock.resize(FUnitCosts.size(), 0);
    }

    // The recipe's own prices and no stock: a calculation as configured.
    static TReagentPrices OfRecipe(const TRecipeInfo& Recipe) {
        return {CalcUnitCosts(Recipe), std::vector<std::int32_t>(Recipe.Regs.size(), 0)};
    }

    std::size_t size() const { return FUnitCosts.size(); }
    std::int32_t UnitCost(std::size_t Reg) const { return FUnitCosts[Reg]; }
    std::int32_t Stock(std::size_t Reg) const { return FStock[Reg]; }

    // The units of Count that are still to buy.
    std::int64_t ToBuy(std::size_t Reg, std::int64_t Count) const {
        return std::max<std::int64_t>(Count - FStock[Reg], 0);
    }
    TWideCost CostOf(std::size_t Reg, std::int64_t Count) const {
        return CalcCostOfUnits(ToBuy(Reg, Count), FUnitCosts[Reg]);
    }
    // What one unit less of Reg, at Count (above 0), saves: its price when that unit was bought.
    std::int64_t SavedByOneLess(std::size_t Reg, std::int64_t Count) const {
        return Count > FStock[Reg] ? FUnitCosts[Reg] : 0;
    }
    // What one unit more of Reg, at Count, costs: its price once the stock is used up.
    std::int64_t PaidForOneMore(std::size_t Reg, std::int64_t Count) const {
        return Count >= FStock[Reg] ? FUnitCosts[Reg] : 0;
    }

private:
    std::vector<std::int32_t> FUnitCosts;
    std::vector<std::int32_t> FStock;
};

// A variant is non-optimal when one of its units, moved to a later (weaker) reagent, gives another
// variant that completes the craft and costs no more to buy. A move to a dearer reagent would name as
// better a variant that costs more, and hide the cheaper one from a player who trusts the default
// view. The move changes what is to buy only at the two reagents, by what the unit given up saves and
// what the unit taken costs, so it is decided by their two counts alone; without stock, by their
// prices alone.
inline bool MoveCostsNoMore(const TReagentPrices& Prices, std::span<const std::int32_t> Counts,
                            std::size_t From, std::size_t To) {
    return Prices.PaidForOneMore(To, Counts[To]) <= Prices.SavedByOneLess(From, Counts[From]);
}

struct TCombinationSums {
    TExactTotal Total = 0;
    // Exact: the counts are never negative here, and six of them fit easily.
    std::uint64_t Units = 0;
    std::int64_t Cost = 0;
};

// Sums one combination. Counts holds one entry per reagent of the recipe, none below 0.
inline TCombinationSums CalcCombinationSums(const TReagentPrices& Prices, const TExactPrcnts& Prcnts,
                                            std::span<const std::int32_t> Counts) {
    TCombinationSums Sums;
    TWideCost Cost = 0;
    for (std::size_t i = 0; i < Counts.size(); ++i) {
        Sums.Total = AddToCraftTotal(Sums.Total, Counts[i], Prcnts.Prcnts[i]);
        Sums.Units += static_cast<std::uint64_t>(Counts[i]);
        Cost += Prices.CostOf(i, Counts[i]);
    }
    Sums.Cost = ClampCost(Cost);
    return Sums;
}

// A variant completes the craft and wastes less than one unit of the weakest reagent, exactly.
inline bool IsAcceptedTotal(TExactTotal Total, std::int64_t Needed, std::int64_t MinPrcnt) {
    return Total >= Needed && Total - Needed < MinPrcnt;
}

// The waste of an accepted total as the exact decimal it is. It lies in [0, MinPrcnt), inside the frame.
inline TExactDecimal CalcLossPrcnt(TExactTotal Total, std::int64_t Needed, int Places) {
    return {static_cast<std::int64_t>(Total - Needed), Places};
}
