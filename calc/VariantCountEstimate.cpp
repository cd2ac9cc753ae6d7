#include "calc/VariantCountEstimate.h"

#include "calc/QFR_CraftCalcCombination.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sums the counting runs through: two arrays of doubles, 32 MB at this size.
constexpr double MaxSums = 1 << 21;
// On a grid, the weakest percentage must span this many steps for the estimate to mean anything,
// and need span no more than the second number: finer grids cost time and barely change the count.
constexpr double MinGridSteps = 32;
constexpr double EnoughGridSteps = 4096;
// Grids up to this size cost next to nothing.
constexpr std::size_t SmallGridSums = 1 << 16;

} // namespace

std::optional<TVariantCountEstimate> EstimateVariantCount(const TRecipeInfo& Recipe,
                                                          std::span<const std::int32_t> Limits,
                                                          const TExactDecimal& NeededPrcnt) {
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || Limits.size() < n || !(NeededPrcnt > TExactDecimal{}))
        return std::nullopt;
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        if (!(Reg.CraftPrcnt > TExactDecimal{}))
            return std::nullopt;
    if (Limits[n - 1] < 0)
        return TVariantCountEstimate{0, true};
    // On the calculation's own grid every sum is exact, and the count is the list's length; a grid
    // too fine for the memory of the count gives way to a coarser one, with percentages rounded to it.
    const TExactPrcnts Exact(Recipe, NeededPrcnt);
    const double Needed = ToDouble(NeededPrcnt);
    const double MinPrcnt = ToDouble(Recipe.Regs.back().CraftPrcnt);
    const double Span = Needed + MinPrcnt;

    TVariantCountEstimate Estimate;
    double Scale = static_cast<double>(PowerOfTen(Exact.Places));
    if (static_cast<double>(Exact.Needed) + static_cast<double>(Exact.MinPrcnt) <= MaxSums) {
        Estimate.Exact = true;
    } else {
        Scale = std::min(MaxSums / Span, EnoughGridSteps / MinPrcnt);
        if (MinPrcnt * Scale < MinGridSteps)
            return std::nullopt;
    }

    // Ways[t]: how many count vectors of the reagents so far make the scaled sum t. Sums from Goal +
    // Weakest on are never accepted and, all weights being positive, never lead to one that is.
    const auto Goal = static_cast<std::int64_t>(std::llround(Needed * Scale));
    const auto Weakest = std::max<std::int64_t>(std::llround(MinPrcnt * Scale), 1);
    const auto Sums = static_cast<std::size_t>(Goal + Weakest);
    // Fine decimals make grids of millions of sums; when the limits allow fewer combinations than
    // that, counting them costs less than this estimate and it is not made.
    double Combinations = 1;
    for (std::size_t i = 0; i < n; ++i)
        Combinations *= std::max<std::int32_t>(Limits[i], 0) + 1.0;
    if (Sums > SmallGridSums && Combinations < static_cast<double>(Sums))
        return std::nullopt;
    std::vector<double> Ways(Sums, 0.0);
    std::vector<double> Next(Sums, 0.0);
    Ways[0] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double ScaledPrcnt = ToDouble(Recipe.Regs[i].CraftPrcnt) * Scale;
        // A reagent that alone oversteps every sum kept adds nothing but its count of 0.
        if (ScaledPrcnt >= static_cast<double>(Sums))
            continue;
        const std::size_t Weight =
            static_cast<std::size_t>(std::max<long long>(std::llround(ScaledPrcnt), 1));
        const double Limit = std::max<std::int32_t>(Limits[i], 0);
        // Next[t] = Ways[t] + Ways[t - w] + ... + Ways[t - Limit w], as a sum sliding by w.
        const double WindowSize = (Limit + 1) * static_cast<double>(Weight);
        const std::size_t Window =
            WindowSize < static_cast<double>(Sums) ? static_cast<std::size_t>(WindowSize) : Sums;
        for (std::size_t t = 0; t < Sums; ++t) {
            double Value = Ways[t];
            if (t >= Weight)
                Value += Next[t - Weight];
            if (t >= Window)
                Value -= Ways[t - Window];
            Next[t] = std::max(Value, 0.0);
        }
        std::swap(Ways, Next);
    }
    for (std::size_t t = static_cast<std::size_t>(Goal); t < Sums; ++t)
        Estimate.Count += Ways[t];
    return Estimate;
}
