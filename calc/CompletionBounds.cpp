#include "calc/CompletionBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The bounds are worked out in plain doubles: their errors are a few units in the last place of the
// largest term, and the slack below is a billionth of it, so no rounding can cut off a completion.
constexpr double Slack = 1e-9;

// The whole numbers a fractional bound allows, whose terms are at most Scale in size.
double LowerWhole(double Value, double Scale) {
    return std::ceil(Value - Slack * std::max({1.0, std::fabs(Value), Scale}));
}

double UpperWhole(double Value, double Scale) {
    return std::floor(Value + Slack * std::max({1.0, std::fabs(Value), Scale}));
}

std::int64_t ToCount(double Value) {
    constexpr auto Max = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    return static_cast<std::int64_t>(std::clamp(Value, 0.0, Max));
}

TWideCost ToCost(double Value) {
    // Nearly always within 64 bits, whose conversion is a single instruction; the 128-bit one is a
    // library call. Far beyond any sum of 64-bit costs, and well inside 128 bits, is the clamp.
    constexpr double Reach64 = 9e18;
    if (Value > -Reach64 && Value < Reach64)
        return static_cast<std::int64_t>(Value);
    constexpr double Reach = 1e30;
    return static_cast<TWideCost>(std::clamp(Value, -Reach, Reach));
}

} // namespace

TCompletionBounds::TCompletionBounds(std::span<const std::int64_t> Limits, const TReagentPrices& Prices,
                                     const TExactPrcnts& Prcnts)
    : FNeeded(Prcnts.Needed), FMinPrcnt(static_cast<double>(Prcnts.MinPrcnt)), FLow(Prcnts.Needed),
      FHigh(TExactTotal{Prcnts.Needed} + Prcnts.MinPrcnt - 1), FExactMinPrcnt(Prcnts.MinPrcnt) {
    const std::size_t n = Prcnts.Prcnts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto Prcnt = static_cast<double>(Prcnts.Prcnts[i]);
        FPrcnts.push_back(Prcnt);
        FExactPrcnts.push_back(Prcnts.Prcnts[i]);
        FInversePrcnts.push_back(Prcnt > 0 ? 1 / Prcnt : 0);
        FUnitCosts.push_back(Prices.UnitCost(i));
        FLimits.push_back(static_cast<double>(Limits[i]));
        FStock.push_back(std::min(static_cast<double>(Prices.Stock(i)), FLimits.back()));
    }
    // The percentages and the missing amount reach doubles rounded, each by at most half a unit in its
    // last place; the slack is far above the sum of those errors over n reagents.
    FSlack = 1e-12 * static_cast<double>(n + 1) * (std::fabs(static_cast<double>(FNeeded)) + FMinPrcnt);
    for (std::size_t First = 0; First <= n; ++First) {
        std::vector<std::size_t> Rest(n - First);
        std::iota(Rest.begin(), Rest.end(), First);
        std::vector<std::size_t> Strongest = Rest;
        std::stable_sort(Strongest.begin(), Strongest.end(),
                         [this](std::size_t A, std::size_t B) { return FPrcnts[A] > FPrcnts[B]; });
        std::vector<std::size_t> Weakest = Rest;
        std::stable_sort(Weakest.begin(), Weakest.end(),
                         [this](std::size_t A, std::size_t B) { return FPrcnts[A] < FPrcnts[B]; });
        FStrongestFirst.push_back(std::move(Strongest));
        FWeakestFirst.push_back(std::move(Weakest));
    }
    FGridSteps.assign(n + 1, 0);
    for (std::size_t First = n; First-- > 0;)
        FGridSteps[First] = std::gcd(FGridSteps[First + 1], Prcnts.Prcnts[First]);
}

void TCompletionBounds::NarrowTo(TExactTotal Low, TExactTotal High) {
    FLow = Low;
    FHigh = High;
}

TCompletionBounds::TFixed TCompletionBounds::FixedOf(const TRest& Rest) const {
    TFixed Fixed{Rest.Total, 0, 0};
    if (!Rest.Block && Rest.Least.empty())
        return Fixed;
    for (std::size_t i = Rest.First; i < FPrcnts.size(); ++i) {
        const double Least = LeastOf(i, Rest);
        if (Least <= 0)
            continue;
        Fixed.Total += static_cast<TExactTotal>(static_cast<std::int64_t>(Least)) * FExactPrcnts[i];
        Fixed.Units += Least;
        Fixed.Cost += FUnitCosts[i] * std::max(Least - FStock[i], 0.0);
    }
    return Fixed;
}

TCompletionBounds::TNeed TCompletionBounds::NeedOf(const TRest& Rest) const {
    const TExactTotal Total = FixedOf(Rest).Total;
    // The accepted totals are whole units, so the rest adds at most FHigh - Total: no more, as a fraction
    // would allow up to the next unit.
    return {static_cast<double>(FLow - Total) - FSlack, static_cast<double>(HighOf(Rest) - Total) + FSlack};
}

double TCompletionBounds::CapOf(std::size_t Reg, const TNeed& Need, const TRest& Rest) const {
    const double Limit = LimitOf(Reg, Rest);
    if (FPrcnts[Reg] <= 0)
        return Limit;
    const double Cap = Need.High * FInversePrcnts[Reg];
    return std::clamp(UpperWhole(Cap, Cap), 0.0, Limit);
}

std::int64_t TCompletionBounds::MinUnits(const TRest& Rest) const {
    const TNeed Need = NeedOf(Rest);
    double Missing = Need.Low;
    double Units = 0;
    for (const std::size_t i : FStrongestFirst[Rest.First]) {
        if (Missing <= 0 || FPrcnts[i] <= 0)
            break;
        const double Taken = std::min(CapOf(i, Need, Rest), Missing * FInversePrcnts[i]);
        Units += Taken;
        Missing -= Taken * FPrcnts[i];
    }
    return ToCount(LowerWhole(Units, Units) + FixedOf(Rest).Units);
}

std::int64_t TCompletionBounds::MaxUnits(const TRest& Rest) const {
    const TNeed Need = NeedOf(Rest);
    double Room = Need.High;
    double Units = 0;
    for (const std::size_t i : FWeakestFirst[Rest.First]) {
        if (FPrcnts[i] <= 0) {
            Units += LimitOf(i, Rest);
            continue;
        }
        const double Taken = std::clamp(Room * FInversePrcnts[i], 0.0, CapOf(i, Need, Rest));
        Units += Taken;
        Room -= Taken * FPrcnts[i];
    }
    return ToCount(UpperWhole(Units, Units) + FixedOf(Rest).Units);
}

// The least of Sign times the cost, over fractional counts whose points reach Need.Low and stay
// within Need.High. A reagent's cost is nothing up to its stock and its price beyond: convex in its
// count where the price is 0 or more, concave below. Where Sign times it is convex (the least cost of a
// price of 0 or more, the most of a price below 0) the reagent is two pieces here, its units in stock at
// no cost, then the rest at its price: every completion is such a choice of pieces with the same cost,
// and taking the better piece first is the cost itself. Elsewhere it is one piece at the average price
// of its units from none to the most it may hold, the chord of its cost, which lies on the right side
// of the cost everywhere between. So the extreme over the pieces is no worse than over the
// completions, and cuts off none of them. Whatever improves it (a price below 0 in its sense) is taken
// first, the most per point first, as far as the room allows; whatever is left to reach the goal comes
// from the others, the least per point first. Reagents of 0 % are taken whole when they lower it and
// left out otherwise. Scale receives the size of the largest term, for the slack. The fewest units of
// a reagent (a block's first ones) are fixed: their cost is added, and its stock is what they leave.
double TCompletionBounds::ExtremeCost(const TRest& Rest, double Sign, double& Scale) const {
    const TNeed Need = NeedOf(Rest);
    double Cost = 0;
    Scale = 0;
    const auto Add = [&](double Term) {
        Cost += Term;
        Scale = std::max(Scale, std::fabs(Term));
    };
    if (Rest.Block || !Rest.Least.empty())
        Add(Sign * FixedOf(Rest).Cost);
    for (std::size_t i = Rest.First; i < FPrcnts.size(); ++i)
        if (FPrcnts[i] <= 0 && Sign * FUnitCosts[i] < 0)
            Add(Sign * FUnitCosts[i] * (LimitOf(i, Rest) - StockOf(i, Rest)));
    struct TCostPiece {
        std::size_t Reg;
        // Sign times the price of a unit, and the units the piece may hold.
        double Price;
        double Units;
    };
    TCostPiece Pieces[2 * 64];
    std::size_t Count = 0;
    for (std::size_t i = Rest.First; i < FPrcnts.size() && Count + 2 <= std::size(Pieces); ++i) {
        if (FPrcnts[i] <= 0)
            continue;
        const double Cap = CapOf(i, Need, Rest);
        const double InStock = std::min(StockOf(i, Rest), Cap);
        const double Price = Sign * FUnitCosts[i];
        if (InStock <= 0) {
            Pieces[Count++] = {i, Price, Cap};
        } else if (Price >= 0) {
            Pieces[Count++] = {i, 0, InStock};
            Pieces[Count++] = {i, Price, Cap - InStock};
        } else {
            Pieces[Count++] = {i, Price * (Cap - InStock) / Cap, Cap};
        }
    }
    // The best per point first.
    std::stable_sort(Pieces, Pieces + Count, [this](const TCostPiece& A, const TCostPiece& B) {
        return A.Price * FInversePrcnts[A.Reg] < B.Price * FInversePrcnts[B.Reg];
    });
    double Covered = 0;
    const auto Take = [&](const TCostPiece& Piece, double Points) {
        const std::size_t i = Piece.Reg;
        // What is left to cover may be a rounding error of the points taken before: its price, at
        // the scale of the whole amount, must fall within the slack.
        Scale = std::max(Scale, std::fabs(Piece.Price) * std::fabs(Need.High) * FInversePrcnts[i]);
        const double Taken = std::clamp(Points * FInversePrcnts[i], 0.0, Piece.Units);
        Add(Taken * Piece.Price);
        Covered += Taken * FPrcnts[i];
    };
    for (std::size_t p = 0; p < Count; ++p)
        if (Pieces[p].Price < 0 && Covered < Need.High)
            Take(Pieces[p], Need.High - Covered);
    for (std::size_t p = 0; p < Count; ++p)
        if (Pieces[p].Price >= 0 && Covered < Need.Low)
            Take(Pieces[p], Need.Low - Covered);
    return Cost;
}

TWideCost TCompletionBounds::MinCost(const TRest& Rest) const {
    double Scale = 0;
    const double Cost = ExtremeCost(Rest, 1, Scale);
    return ToCost(LowerWhole(Cost, Scale));
}

TWideCost TCompletionBounds::MaxCost(const TRest& Rest) const {
    double Scale = 0;
    const double Cost = -ExtremeCost(Rest, -1, Scale);
    return ToCost(UpperWhole(Cost, Scale));
}

std::int64_t TCompletionBounds::MinCountOf(std::size_t Reg, const TRest& Rest) const {
    const double From = LeastOf(Reg, Rest);
    if (FPrcnts[Reg] <= 0)
        return ToCount(From);
    const TNeed Need = NeedOf(Rest);
    double Missing = Need.Low;
    double Scale = std::fabs(Missing);
    for (std::size_t i = Rest.First; i < FPrcnts.size(); ++i)
        if (i != Reg) {
            const double Points = FPrcnts[i] * CapOf(i, Need, Rest);
            Missing -= Points;
            Scale = std::max(Scale, Points);
        }
    // What the others cannot cover, beyond the fewest units it holds anyway.
    return ToCount(std::max(LowerWhole(Missing * FInversePrcnts[Reg], Scale * FInversePrcnts[Reg]), 0.0) +
                   From);
}

std::int64_t TCompletionBounds::MaxCountOf(std::size_t Reg, const TRest& Rest) const {
    return ToCount(CapOf(Reg, NeedOf(Rest), Rest) + LeastOf(Reg, Rest));
}

std::int64_t TCompletionBounds::GridStepOf(const TRest& Rest) const {
    return FGridSteps[Rest.First];
}

// Every completion adds to the total a sum of counts times the percentages from First on, so its total
// differs from Total by a multiple of their greatest common divisor g: it is congruent to Total modulo
// g. An accepted total lies in [Low, High] ([Needed, Needed + MinPrcnt) unless narrowed), so the least
// and the greatest such total are the first one congruent at or above Low and the last at or below
// High: worked out in integers, the bounds are exact on that grid and cut off no completion. A block's
// first units are a fixed part of the total, and its reagent one of those that add the rest. Where
// the percentages share no step above the places' unit (g = 1) they tell only the window.
TExactTotal TCompletionBounds::MinLoss(const TRest& Rest) const {
    const std::int64_t Step = GridStepOf(Rest);
    const TExactTotal Total = FixedOf(Rest).Total;
    const TExactTotal High = std::max(HighOf(Rest), FLow);
    if (Step <= 0)
        return std::clamp<TExactTotal>(Total, FLow, High) - FNeeded;
    TExactTotal Residue = (Total - FLow) % Step;
    if (Residue < 0)
        Residue += Step;
    return std::min(FLow + Residue, High) - FNeeded;
}

TExactTotal TCompletionBounds::MaxLoss(const TRest& Rest) const {
    const std::int64_t Step = GridStepOf(Rest);
    const TExactTotal Total = FixedOf(Rest).Total;
    const TExactTotal High = std::max(HighOf(Rest), FLow);
    if (Step <= 0)
        return std::clamp<TExactTotal>(Total, FLow, High) - FNeeded;
    TExactTotal Residue = (High - Total) % Step;
    if (Residue < 0)
        Residue += Step;
    return std::max(High - Residue, FLow) - FNeeded;
}
