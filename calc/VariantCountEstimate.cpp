#include "calc/VariantCountEstimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sums the counting runs through: two arrays of doubles, 32 MB at this size.
constexpr double MaxSums = 1 << 21;
// On a grid, the weakest percentage must span this many steps for the estimate to mean anything.
constexpr double MinGridSteps = 32;

// Value (above 0) times Scale is a whole number of at least 1, give or take the error of its decimal
// written as a double.
bool IsWholeAtScale(double Value, double Scale) {
    const double Scaled = Value * Scale;
    return std::round(Scaled) >= 1 && std::abs(Scaled - std::round(Scaled)) <= 1e-7 * Scaled;
}

} // namespace

std::optional<TVariantCountEstimate>
EstimateVariantCount(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits, double Needed) {
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || Limits.size() < n || !(Needed > 0.0) || !std::isfinite(Needed))
        return std::nullopt;
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        if (!(Reg.CraftPrcnt > 0.0) || !std::isfinite(Reg.CraftPrcnt))
            return std::nullopt;
    if (Limits[n - 1] < 0)
        return TVariantCountEstimate{0, true};
    const double MinPrcnt = Recipe.Regs.back().CraftPrcnt;
    const double Span = Needed + MinPrcnt;

    TVariantCountEstimate Estimate;
    double Scale = 0;
    for (double Power = 1; Power <= 1e6 && Span * Power <= MaxSums; Power *= 10) {
        bool Whole = IsWholeAtScale(Needed, Power);
        for (const RRecipeRegInfo& Reg : Recipe.Regs)
            Whole = Whole && IsWholeAtScale(Reg.CraftPrcnt, Power);
        if (Whole) {
            Scale = Power;
            Estimate.Exact = true;
            break;
        }
    }
    if (Scale == 0) {
        Scale = MaxSums / Span;
        if (MinPrcnt * Scale < MinGridSteps)
            return std::nullopt;
    }

    // Ways[t]: how many count vectors of the reagents so far make the scaled sum t. Sums from Goal +
    // Weakest on are never accepted and, all weights being positive, never lead to one that is.
    const auto Goal = static_cast<std::int64_t>(std::llround(Needed * Scale));
    const auto Weakest = std::max<std::int64_t>(std::llround(MinPrcnt * Scale), 1);
    const auto Sums = static_cast<std::size_t>(Goal + Weakest);
    std::vector<double> Ways(Sums, 0.0);
    std::vector<double> Next(Sums, 0.0);
    Ways[0] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double ScaledPrcnt = Recipe.Regs[i].CraftPrcnt * Scale;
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
