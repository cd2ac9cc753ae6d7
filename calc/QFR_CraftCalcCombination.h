#pragma once

#include "recipes/QFR_RecipesDataContainers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>

// The arithmetic of one calculation, shared by every way of enumerating the combinations.
//
// Which variants are accepted at the threshold, and the losses shown, depend on the exact rounding:
// the intermediate values are formed in the x87 80-bit format and only then rounded to double, and
// players compare our lists with each other's to the last digit. Plain double arithmetic would move
// some variants across the threshold, so the extended steps must stay extended.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculation needs long double to be the 80-bit extended format");

// The percentage still missing, rounded to double after an extended subtraction.
inline double CalcNeededPrcnt(double AlreadyDone) {
    return static_cast<double>(100.0L - static_cast<long double>(AlreadyDone));
}

// The automatic limit: how many units of the weakest reagent alone cover Needed. The quotient is
// rounded to double before its ceiling is taken. Quotients beyond the 32-bit range saturate and a
// NaN gives 0, so a degenerate reagent yields a usable limit instead of an undefined conversion.
inline std::int32_t CalcAutoLimit(double Needed, double MinPrcnt) {
    if (MinPrcnt == 0.0)
        throw std::runtime_error("Division by zero");
    const double Quotient = static_cast<double>(static_cast<long double>(Needed) / MinPrcnt);
    if (std::isnan(Quotient))
        return 0;
    double Bound = std::trunc(Quotient);
    if (Quotient - Bound > 0.0)
        Bound += 1.0;
    if (Bound >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (Bound <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(Bound);
}

// What one reagent unit costs in this recipe: -1 stands for the recipe's own price.
inline std::int32_t CalcUnitCost(const TRecipeInfo& Recipe, const RRecipeRegInfo& Reg) {
    return Reg.UpgradeCost == -1 ? Recipe.UpgradeCost : Reg.UpgradeCost;
}

// One step of a combination's total: the extended product of the count and the percentage plus the
// previous total, rounded to double. Every way of forming a total goes through here, so the
// enumeration and the search accept exactly the same variants.
inline double AddToCraftTotal(double Total, std::int32_t Count, double Prcnt) {
    return static_cast<double>(static_cast<long double>(Count) * Prcnt + static_cast<long double>(Total));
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

struct TCombinationSums {
    double Total = 0.0;
    // Exact: the counts are never negative here, and six of them fit easily.
    std::uint64_t Units = 0;
    std::int64_t Cost = 0;
};

// Sums one combination, reagent by reagent in list order; each new total is the extended product
// plus the previous total, rounded to double. Counts holds one entry per reagent of Recipe, none
// below 0.
inline TCombinationSums CalcCombinationSums(const TRecipeInfo& Recipe, std::span<const std::int32_t> Counts) {
    TCombinationSums Sums;
    TWideCost Cost = 0;
    for (std::size_t i = 0; i < Counts.size(); ++i) {
        const RRecipeRegInfo& Reg = Recipe.Regs[i];
        Sums.Total = AddToCraftTotal(Sums.Total, Counts[i], Reg.CraftPrcnt);
        Sums.Units += static_cast<std::uint64_t>(Counts[i]);
        Cost += CalcCostOfUnits(Counts[i], CalcUnitCost(Recipe, Reg));
    }
    Sums.Cost = ClampCost(Cost);
    return Sums;
}

// A variant completes the craft and wastes less than one unit of the weakest reagent. The waste is
// compared before any rounding to double, so a waste just below MinPrcnt is not rounded up to it.
inline bool IsAcceptedTotal(double Total, double Needed, double MinPrcnt) {
    return Total >= Needed && static_cast<long double>(Total) - Needed < MinPrcnt;
}

inline double CalcLossPrcnt(double Total, double Needed) {
    return static_cast<double>(static_cast<long double>(Total) - Needed);
}
