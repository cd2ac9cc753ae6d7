#pragma once

#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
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
inline std::int64_t GuessOfWeakestCount(TExactTotal Needed, TExactTotal Total, std::int64_t Prcnt,
                                        std::int64_t Limit) {
    const TExactTotal Missing = Needed - Total;
    if (Missing <= 0)
        return 0;
    const TExactTotal Count = (Missing + Prcnt - 1) / Prcnt;
    return Count > Limit ? Limit + 1 : static_cast<std::int64_t>(Count);
}

// Whether a search can accept anything at all; when it can, the weakest percentage is above 0.
bool SearchCanAccept(const TCalcProblem& Problem);

// A range of counts, both ends included; empty when To is below From.
struct TCountRange {
    std::int64_t From;
    std::int64_t To;
};

// The steps of a walk over a recipe's combinations, reagent 0 outermost, that both searches take:
// the totals, formed exactly in units of the calculation's places, the costs, the counts of each
// level worth a visit, and the look up from the work: over a problem's effective limits, a limit below
// 0 taken as 0, at its prices with its stock.
//
// The ranges rest on monotony: with percentages of 0 or more, a total never falls as a count grows,
// nor as later reagents add to it. So a prefix whose total already wastes the weakest percentage or
// more can only waste more, and neither can any larger count at its level; and a prefix that stays
// short of the goal with every later reagent at its limit can never reach it.
class TSearchWalk {
public:
    TSearchWalk(const TCalcProblem& Problem, const TProgressSpan& Progress);

protected:
    TExactTotal Step(TExactTotal Total, std::int64_t Count, std::size_t Reg) const {
        return AddToCraftTotal(Total, Count, FPrcnts[Reg]);
    }

    TWideCost CostOf(std::int64_t Count, std::size_t Reg) const { return FPrices.CostOf(Reg, Count); }

    // Beyond the accepted totals: wasting the weakest percentage or more, or past the narrowed window.
    bool WastesTooMuch(TExactTotal Total) const { return Total > FHigh; }

    // The largest total the reagents from First on can make of Total, each at its limit, reaches
    // the goal (the window's low end). Meaningful only where no percentage from First on is below 0.
    bool CanReachNeeded(std::size_t First, TExactTotal Total) const {
        for (std::size_t i = First; i < FPrcnts.size(); ++i)
            Total = Step(Total, FLimits[i], i);
        return Total >= FLow;
    }

    // Accepts only the totals in [Low, High], a part of the accepted ones: the variants of some losses.
    void NarrowTo(TExactTotal Low, TExactTotal High) {
        FLow = Low;
        FHigh = High;
    }

    // The loss of an accepted total, exact.
    TExactDecimal LossOf(TExactTotal Total) const { return CalcLossPrcnt(Total, FNeeded, FExact.Places); }

    // No reagent from First on can lower a total. Loaded recipes are ordered strongest first, so every
    // percentage is at least the weakest one, which is above 0 in any search; only a hand-made list
    // can hold a negative one, and at its level and the levels before it the ranges do not hold.
    bool RisingFrom(std::size_t First) const { return FRisingFrom[First]; }

    // The counts of a reagent other than the weakest, below a prefix of Total, that are worth a visit,
    // where RisingFrom(Reg): from the first whose prefix can still reach the goal to the last whose
    // prefix does not yet waste too much.
    TCountRange LevelRange(std::size_t Reg, TExactTotal Total) const {
        const std::int64_t Limit = FLimits[Reg];
        const std::int64_t From = FirstCountReaching(
            0, Limit, [&](std::int64_t Probe) { return CanReachNeeded(Reg + 1, Step(Total, Probe, Reg)); });
        if (From > Limit)
            return {From, Limit};
        return {From, FirstCountReaching(From, Limit, [&](std::int64_t Probe) {
                          return WastesTooMuch(Step(Total, Probe, Reg));
                      }) - 1};
    }

    // Visit(count, total) for each count of a reagent other than the weakest, below a prefix of Total,
    // that is worth a visit, in increasing order. Where the reagent can lower the total and the later
    // ones cannot, each count is judged alone; where a later one can, every count is visited.
    template <class TVisit>
    void ForEachCountWorthAVisit(std::size_t Reg, TExactTotal Total, const TVisit& Visit) {
        if (RisingFrom(Reg)) {
            const TCountRange Range = LevelRange(Reg, Total);
            for (std::int64_t c = Range.From; c <= Range.To; ++c)
                Visit(c, Step(Total, c, Reg));
            return;
        }
        const bool Judged = RisingFrom(Reg + 1);
        for (std::int64_t c = 0; c <= FLimits[Reg]; ++c) {
            const TExactTotal Next = Step(Total, c, Reg);
            if (!Judged || (!WastesTooMuch(Next) && CanReachNeeded(Reg + 1, Next)))
                Visit(c, Next);
        }
    }

    // The weakest reagent's accepted counts below a prefix of Total: the first count that reaches the
    // goal (its limit + 1 when none does), and no other, since its own percentage is the waste allowed
    // (and a narrowed window is no wider).
    // The range is empty when that count wastes too much already.
    TCountRange WeakestRange(TExactTotal Total) const {
        const std::size_t Reg = FPrcnts.size() - 1;
        const std::int64_t Limit = FLimits[Reg];
        const std::int64_t From =
            FirstCountReaching(GuessOfWeakestCount(FLow, Total, FPrcnts[Reg], Limit), Limit,
                               [&](std::int64_t Probe) { return Step(Total, Probe, Reg) >= FLow; });
        if (From > Limit || WastesTooMuch(Step(Total, From, Reg)))
            return {From, From - 1};
        return {From, From};
    }

    // Counts units of work (visited prefixes, met variants) and, every so many, reports how far the
    // walk has got, Fraction(): that report is also where a request to stop is noticed.
    template <class TFraction> void Tick(std::uint64_t Work, const TFraction& Fraction) {
        FSteps += Work;
        if (FSteps < CheckInterval)
            return;
        FSteps = 0;
        FProgress.Report(Fraction());
    }

    const TExactPrcnts FExact;
    const std::int64_t FNeeded;
    const std::int64_t FMinPrcnt;
    const std::vector<std::int64_t>& FPrcnts;
    std::vector<std::int64_t> FLimits;
    const TReagentPrices FPrices;
    TProgressSpan FProgress;
    // The accepted totals, [Needed, Needed + weakest) unless narrowed.
    TExactTotal FLow;
    TExactTotal FHigh;

private:
    // How often the walk looks up from its work.
    static constexpr std::uint64_t CheckInterval = 1 << 14;

    // Entry i: RisingFrom(i); one more entry, for no reagent at all.
    std::vector<bool> FRisingFrom;
    std::uint64_t FSteps = 0;
};
