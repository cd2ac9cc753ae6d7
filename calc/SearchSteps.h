#pragma once

#include "calc/QFR_CraftCalcCombination.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// Steps shared by the searches over a recipe's combinations.

// The smallest count in [0, Limit] for which Reaches holds, or Limit + 1 when none does. Reaches
// must be monotone: false up to some count, true from there on. The search starts at Guess and
// gallops away from it, so a good guess costs a couple of evaluations and a bad one a logarithm.
template <class TReaches>
inline std::int64_t FirstCountReaching(std::int64_t Guess, std::int64_t Limit, const TReaches& Reaches) {
    Guess = std::clamp<std::int64_t>(Guess, 0, Limit);
    // The answer lies in [Low, High]; Reaches(High) holds unless High is Limit + 1.
    std::int64_t Low = 0;
    std::int64_t High = Limit + 1;
    std::int64_t Stride = 1;
    if (Reaches(Guess)) {
        High = Guess;
        while (High > 0) {
            const std::int64_t Probe = std::max<std::int64_t>(High - Stride, 0);
            if (!Reaches(Probe)) {
                Low = Probe + 1;
                break;
            }
            High = Probe;
            Stride *= 2;
        }
    } else {
        Low = Guess + 1;
        while (Low <= Limit) {
            const std::int64_t Probe = std::min(Low + Stride - 1, Limit);
            if (Reaches(Probe)) {
                High = Probe;
                break;
            }
            Low = Probe + 1;
            Stride *= 2;
        }
        if (Low > Limit)
            return Limit + 1;
    }
    while (Low < High) {
        const std::int64_t Middle = Low + (High - Low) / 2;
        if (Reaches(Middle))
            High = Middle;
        else
            Low = Middle + 1;
    }
    return Low;
}

// The weakest reagent's first count reaching Needed from Total: the exact ceiling of the missing
// amount over its percentage (above 0), clamped to [0, Limit + 1]. FirstCountReaching starts there and
// finds it at once; the search for it stays, as the one rule that decides every level.
inline std::int64_t GuessOfWeakestCount(std::int64_t Needed, TExactTotal Total, std::int64_t Prcnt,
                                        std::int64_t Limit) {
    const TExactTotal Missing = Needed - Total;
    if (Missing <= 0)
        return 0;
    const TExactTotal Count = (Missing + Prcnt - 1) / Prcnt;
    return Count > Limit ? Limit + 1 : static_cast<std::int64_t>(Count);
}

// Whether a search can accept anything at all; when it can, the weakest percentage is above 0.
bool SearchCanAccept(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                     const TExactDecimal& Needed);

// The totals of a search, formed exactly, in units of the calculation's places. Limits are the
// effective limits, a limit below 0 taken as 0.
class TSearchTotals {
public:
    TSearchTotals(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                  const TExactDecimal& Needed)
        : FExact(Recipe, Needed), FNeeded(FExact.Needed), FMinPrcnt(FExact.MinPrcnt), FPrcnts(FExact.Prcnts) {
        for (std::size_t i = 0; i < Recipe.Regs.size(); ++i)
            FLimits.push_back(std::max<std::int64_t>(Limits[i], 0));
    }

    TExactTotal Step(TExactTotal Total, std::int64_t Count, std::size_t Reg) const {
        return AddToCraftTotal(Total, Count, FPrcnts[Reg]);
    }

    bool WastesTooMuch(TExactTotal Total) const { return !(Total - FNeeded < FMinPrcnt); }

    // The largest total the reagents from First on can make of Total, each at its limit, reaches
    // the goal. Meaningful only where no percentage from First on is below 0.
    bool CanReachNeeded(std::size_t First, TExactTotal Total) const {
        for (std::size_t i = First; i < FPrcnts.size(); ++i)
            Total = Step(Total, FLimits[i], i);
        return Total >= FNeeded;
    }

    // The loss of an accepted total, exact.
    TExactDecimal LossOf(TExactTotal Total) const { return CalcLossPrcnt(Total, FNeeded, FExact.Places); }

protected:
    const TExactPrcnts FExact;
    const std::int64_t FNeeded;
    const std::int64_t FMinPrcnt;
    const std::vector<std::int64_t>& FPrcnts;
    std::vector<std::int64_t> FLimits;
};
