#include "calc/CompletionBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The whole numbers a fractional bound allows, a hair wider than the fraction so that the arithmetic
// of the bounds themselves cannot cut off a completion.
long double LowerWhole(long double Value) {
    return std::ceil(Value - 1e-9L * std::max(1.0L, std::fabs(Value)));
}

long double UpperWhole(long double Value) {
    return std::floor(Value + 1e-9L * std::max(1.0L, std::fabs(Value)));
}

std::int64_t ToCount(long double Value) {
    constexpr auto Max = static_cast<long double>(std::numeric_limits<std::int64_t>::max() / 2);
    return static_cast<std::int64_t>(std::clamp(Value, 0.0L, Max));
}

TWideCost ToCost(long double Value) {
    // Nearly always within 64 bits, whose conversion is a single instruction; the 128-bit one is a
    // library call. Far beyond any sum of 64-bit costs, and well inside 128 bits, is the clamp.
    constexpr long double Reach64 = 9e18L;
    if (Value > -Reach64 && Value < Reach64)
        return static_cast<std::int64_t>(Value);
    constexpr long double Reach = 1e30L;
    return static_cast<TWideCost>(std::clamp(Value, -Reach, Reach));
}

} // namespace

TCompletionBounds::TCompletionBounds(const TRecipeInfo& Recipe, std::span<const std::int64_t> Limits,
                                     double Needed)
    : FNeeded(Needed), FMinPrcnt(Recipe.Regs.back().CraftPrcnt) {
    const std::size_t n = Recipe.Regs.size();
    for (std::size_t i = 0; i < n; ++i) {
        FPrcnts.push_back(Recipe.Regs[i].CraftPrcnt);
        FUnitCosts.push_back(CalcUnitCost(Recipe, Recipe.Regs[i]));
        FLimits.push_back(static_cast<long double>(Limits[i]));
    }
    // Each of the n roundings to double of a total below Needed + MinPrcnt errs by at most half a unit
    // in its last place; the slack is far above their sum.
    FSlack = 1e-12L * static_cast<long double>(n + 1) * (std::fabs(FNeeded) + FMinPrcnt);
    for (std::size_t First = 0; First <= n; ++First) {
        std::vector<std::size_t> Rest(n - First);
        std::iota(Rest.begin(), Rest.end(), First);
        std::vector<std::size_t> Strongest = Rest;
        std::stable_sort(Strongest.begin(), Strongest.end(),
                         [this](std::size_t A, std::size_t B) { return FPrcnts[A] > FPrcnts[B]; });
        std::vector<std::size_t> Weakest = Rest;
        std::stable_sort(Weakest.begin(), Weakest.end(),
                         [this](std::size_t A, std::size_t B) { return FPrcnts[A] < FPrcnts[B]; });
        std::vector<std::size_t> Cheapest;
        for (const std::size_t i : Rest)
            if (FPrcnts[i] > 0)
                Cheapest.push_back(i);
        std::stable_sort(Cheapest.begin(), Cheapest.end(), [this](std::size_t A, std::size_t B) {
            return FUnitCosts[A] / FPrcnts[A] < FUnitCosts[B] / FPrcnts[B];
        });
        FStrongestFirst.push_back(std::move(Strongest));
        FWeakestFirst.push_back(std::move(Weakest));
        FCheapestFirst.push_back(std::move(Cheapest));
    }
}

TCompletionBounds::TNeed TCompletionBounds::NeedOf(double Total) const {
    const long double Missing = FNeeded - static_cast<long double>(Total);
    return {Missing - FSlack, Missing + FMinPrcnt + FSlack};
}

long double TCompletionBounds::CapOf(std::size_t Reg, const TNeed& Need) const {
    if (FPrcnts[Reg] <= 0)
        return FLimits[Reg];
    return std::clamp(UpperWhole(Need.High / FPrcnts[Reg]), 0.0L, FLimits[Reg]);
}

std::int64_t TCompletionBounds::MinUnits(std::size_t First, double Total) const {
    const TNeed Need = NeedOf(Total);
    long double Missing = Need.Low;
    long double Units = 0;
    for (const std::size_t i : FStrongestFirst[First]) {
        if (Missing <= 0 || FPrcnts[i] <= 0)
            break;
        const long double Taken = std::min(CapOf(i, Need), Missing / FPrcnts[i]);
        Units += Taken;
        Missing -= Taken * FPrcnts[i];
    }
    return ToCount(LowerWhole(Units));
}

std::int64_t TCompletionBounds::MaxUnits(std::size_t First, double Total) const {
    const TNeed Need = NeedOf(Total);
    long double Room = Need.High;
    long double Units = 0;
    for (const std::size_t i : FWeakestFirst[First]) {
        if (FPrcnts[i] <= 0) {
            Units += FLimits[i];
            continue;
        }
        const long double Taken = std::clamp(Room / FPrcnts[i], 0.0L, CapOf(i, Need));
        Units += Taken;
        Room -= Taken * FPrcnts[i];
    }
    return ToCount(UpperWhole(Units));
}

// The least of Sign times the cost, over fractional counts whose points reach Need.Low and stay
// within Need.High. Whatever lowers it (a price below 0 in its sense) is taken first, the most per
// point first, as far as the room allows; whatever is left to reach the goal comes from the others,
// the least per point first. Reagents of 0 % are taken whole when they lower it and left out
// otherwise.
long double TCompletionBounds::ExtremeCost(std::size_t First, double Total, long double Sign) const {
    const TNeed Need = NeedOf(Total);
    long double Cost = 0;
    for (std::size_t i = First; i < FPrcnts.size(); ++i)
        if (FPrcnts[i] <= 0 && Sign * FUnitCosts[i] < 0)
            Cost += Sign * FUnitCosts[i] * FLimits[i];
    const std::vector<std::size_t>& ByPrice = FCheapestFirst[First];
    const auto Take = [&](std::size_t i, long double Points) {
        const long double Taken = std::clamp(Points / FPrcnts[i], 0.0L, CapOf(i, Need));
        Cost += Taken * Sign * FUnitCosts[i];
        return Taken * FPrcnts[i];
    };
    long double Covered = 0;
    // Cheapest first for the least cost, dearest first for the most.
    const auto Visit = [&](const auto& Step) {
        if (Sign > 0)
            std::for_each(ByPrice.begin(), ByPrice.end(), Step);
        else
            std::for_each(ByPrice.rbegin(), ByPrice.rend(), Step);
    };
    Visit([&](std::size_t i) {
        if (Sign * FUnitCosts[i] < 0)
            Covered += Take(i, Need.High - Covered);
    });
    Visit([&](std::size_t i) {
        if (Sign * FUnitCosts[i] >= 0 && Covered < Need.Low)
            Covered += Take(i, Need.Low - Covered);
    });
    return Cost;
}

TWideCost TCompletionBounds::MinCost(std::size_t First, double Total) const {
    return ToCost(LowerWhole(ExtremeCost(First, Total, 1)));
}

TWideCost TCompletionBounds::MaxCost(std::size_t First, double Total) const {
    return ToCost(UpperWhole(-ExtremeCost(First, Total, -1)));
}

std::int64_t TCompletionBounds::MinCountOf(std::size_t Reg, std::size_t First, double Total) const {
    if (FPrcnts[Reg] <= 0)
        return 0;
    const TNeed Need = NeedOf(Total);
    long double Missing = Need.Low;
    for (std::size_t i = First; i < FPrcnts.size(); ++i)
        if (i != Reg)
            Missing -= FPrcnts[i] * CapOf(i, Need);
    return ToCount(LowerWhole(Missing / FPrcnts[Reg]));
}

std::int64_t TCompletionBounds::MaxCountOf(std::size_t Reg, std::size_t, double Total) const {
    return ToCount(CapOf(Reg, NeedOf(Total)));
}
