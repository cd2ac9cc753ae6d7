#include "legacy/QFR_CraftCalcSearch.h"

#include "legacy/QFR_CraftCalcCombination.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Legacy {

namespace {

// The smallest count in [0, Limit] for which Reaches holds, or Limit + 1 when none does. Reaches
// must be monotone: false up to some count, true from there on. The search starts at Guess and
// gallops away from it, so a good guess costs a couple of evaluations and a bad one a logarithm.
template <class TReaches>
std::int64_t FirstCountReaching(std::int64_t Guess, std::int64_t Limit, const TReaches& Reaches) {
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

// A depth-first walk over the counts in increasing order, reagent 0 outermost: the odometer's order.
//
// Every total is formed exactly as the step-by-step evaluation forms it, reagent by reagent,
// including the steps with a count of 0, so every acceptance and every loss is the same to the bit.
// The pruning rests on rounding being monotone: with percentages of 0 or more, a total never falls
// as a count grows, nor as later reagents add to it. So a prefix whose total already wastes p_min or
// more can only waste more, and neither can any larger count at its level; and a prefix that stays
// short of the goal with every later reagent at its limit can never reach it.
class TCombinationSearch final {
public:
    TCombinationSearch(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits, double Needed,
                       const TAcceptedCombinationSink& Accept)
        : FNeeded(Needed), FMinPrcnt(Recipe.Regs.back().CraftPrcnt), FAccept(Accept),
          FCount(Recipe.Regs.size()), FCounts(FCount, 0), FRisingFrom(FCount + 1, true) {
        for (std::size_t i = 0; i < FCount; ++i) {
            FLimits.push_back(std::max<std::int64_t>(Limits[i], 0));
            FUnitCosts.push_back(static_cast<std::uint32_t>(CalcUnitCost(Recipe, Recipe.Regs[i])));
            FPrcnts.push_back(Recipe.Regs[i].CraftPrcnt);
        }
        // Loaded recipes are ordered strongest first, so every percentage is at least the weakest
        // one, which is positive here. Only a hand-made list can hold a negative one; at its level
        // and the levels before it the bounds do not hold, and every count there is looked at.
        for (std::size_t i = FCount; i-- > 0;)
            FRisingFrom[i] = FRisingFrom[i + 1] && FPrcnts[i] >= 0.0;
    }

    void Run() { Walk(0, 0.0, 0, 0); }

private:
    const double FNeeded;
    const double FMinPrcnt;
    const TAcceptedCombinationSink& FAccept;
    const std::size_t FCount;
    std::vector<std::int32_t> FCounts;
    std::vector<std::int64_t> FLimits;
    std::vector<std::uint32_t> FUnitCosts;
    std::vector<double> FPrcnts;
    // Entry i: no reagent from i on can lower a total.
    std::vector<bool> FRisingFrom;

    double Step(double Total, std::int64_t Count, std::size_t Reg) const {
        return AddToCraftTotal(Total, static_cast<std::int32_t>(Count), FPrcnts[Reg]);
    }

    bool WastesTooMuch(double Total) const {
        return !(static_cast<long double>(Total) - FNeeded < FMinPrcnt);
    }

    // The largest total the reagents from First on can make of Total, each at its limit, reaches
    // the goal. Meaningful only where FRisingFrom[First] holds.
    bool CanReachNeeded(std::size_t First, double Total) const {
        for (std::size_t i = First; i < FCount; ++i)
            Total = Step(Total, FLimits[i], i);
        return Total >= FNeeded;
    }

    void Walk(std::size_t Reg, double Total, std::uint32_t Units, std::uint32_t Cost) {
        if (Reg + 1 == FCount) {
            WalkWeakest(Total, Units, Cost);
            return;
        }
        const std::int64_t Limit = FLimits[Reg];
        const auto Visit = [&](std::int64_t c, double Next) {
            FCounts[Reg] = static_cast<std::int32_t>(c);
            const auto Count = static_cast<std::uint32_t>(c);
            Walk(Reg + 1, Next, Units + Count, Cost + Count * FUnitCosts[Reg]);
        };
        if (FRisingFrom[Reg]) {
            // The counts worth a visit form one range: from the first whose prefix can still reach
            // the goal to the last whose prefix does not yet waste too much.
            std::int64_t c = FirstCountReaching(0, Limit, [&](std::int64_t Probe) {
                return CanReachNeeded(Reg + 1, Step(Total, Probe, Reg));
            });
            for (; c <= Limit; ++c) {
                const double Next = Step(Total, c, Reg);
                if (WastesTooMuch(Next))
                    break;
                Visit(c, Next);
            }
        } else if (FRisingFrom[Reg + 1]) {
            // This reagent can lower the total, the later ones cannot: each count is judged alone.
            for (std::int64_t c = 0; c <= Limit; ++c) {
                const double Next = Step(Total, c, Reg);
                if (!WastesTooMuch(Next) && CanReachNeeded(Reg + 1, Next))
                    Visit(c, Next);
            }
        } else {
            for (std::int64_t c = 0; c <= Limit; ++c)
                Visit(c, Step(Total, c, Reg));
        }
        FCounts[Reg] = 0;
    }

    // With the stronger reagents fixed, the weakest one's accepted counts form one range: its total
    // rises with the count, the goal bounds the range from below and the waste from above. The
    // division only guesses the lower end; the exact steps decide it.
    void WalkWeakest(double Total, std::uint32_t Units, std::uint32_t Cost) {
        const std::size_t Reg = FCount - 1;
        const std::int64_t Limit = FLimits[Reg];
        // Plain double arithmetic is enough for a guess, and far cheaper than an extended ceiling.
        const double Quotient = (FNeeded - Total) / FPrcnts[Reg];
        std::int64_t Guess = 0;
        if (Quotient >= static_cast<double>(Limit)) {
            Guess = Limit;
        } else if (Quotient > 0.0) {
            Guess = static_cast<std::int64_t>(Quotient);
            if (static_cast<double>(Guess) < Quotient)
                ++Guess;
        }
        std::int64_t c = FirstCountReaching(
            Guess, Limit, [&](std::int64_t Probe) { return Step(Total, Probe, Reg) >= FNeeded; });
        for (; c <= Limit; ++c) {
            const double Final = Step(Total, c, Reg);
            if (!IsAcceptedTotal(Final, FNeeded, FMinPrcnt))
                break;
            FCounts[Reg] = static_cast<std::int32_t>(c);
            const auto Count = static_cast<std::uint32_t>(c);
            FAccept(FCounts, Final, Units + Count, Cost + Count * FUnitCosts[Reg]);
        }
        FCounts[Reg] = 0;
    }
};

// Open addressing over the positions of the results, keyed by their counts. Each slot keeps the
// upper half of the hash, so a probe that meets another key rarely has to read that result.
class TCountsIndex final {
public:
    TCountsIndex(const ACraftCalcResults& Results, std::size_t RegsCount) : FResults(Results) {
        if (Results.size() >= NoResult)
            throw std::length_error("Too many results in TCountsIndex.");
        const std::size_t Size = std::bit_ceil(std::max<std::size_t>(Results.size() * 2, 16));
        FSlots.assign(Size, TSlot{0, NoResult});
        FMask = Size - 1;
        for (std::size_t i = 0; i < Results.size(); ++i) {
            const ALongInts& Counts = Results[i]->RegCounts;
            if (Counts.size() != RegsCount)
                continue;
            const std::uint64_t Hash = HashOf(Counts);
            std::size_t Slot = static_cast<std::size_t>(Hash) & FMask;
            while (FSlots[Slot].Position != NoResult)
                Slot = (Slot + 1) & FMask;
            FSlots[Slot] = TSlot{static_cast<std::uint32_t>(Hash >> 32), static_cast<std::uint32_t>(i)};
        }
    }

    bool Contains(std::span<const std::int32_t> Counts) const {
        const std::uint64_t Hash = HashOf(Counts);
        const auto Tag = static_cast<std::uint32_t>(Hash >> 32);
        for (std::size_t Slot = static_cast<std::size_t>(Hash) & FMask; FSlots[Slot].Position != NoResult;
             Slot = (Slot + 1) & FMask) {
            if (FSlots[Slot].Tag != Tag)
                continue;
            const ALongInts& Other = FResults[FSlots[Slot].Position]->RegCounts;
            if (std::equal(Other.begin(), Other.end(), Counts.begin(), Counts.end()))
                return true;
        }
        return false;
    }

private:
    struct TSlot {
        std::uint32_t Tag;
        std::uint32_t Position;
    };
    static constexpr std::uint32_t NoResult = 0xFFFFFFFFu;

    const ACraftCalcResults& FResults;
    std::vector<TSlot> FSlots;
    std::size_t FMask = 0;

    static std::uint64_t HashOf(std::span<const std::int32_t> Counts) {
        std::uint64_t Hash = 0x9E3779B97F4A7C15ull;
        for (const std::int32_t Count : Counts) {
            Hash = (Hash ^ static_cast<std::uint32_t>(Count)) * 0xFF51AFD7ED558CCDull;
            Hash ^= Hash >> 32;
        }
        Hash *= 0xC4CEB9FE1A85EC53ull;
        return Hash ^ (Hash >> 29);
    }
};

} // namespace

void SearchAcceptedCombinations(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                double Needed, const TAcceptedCombinationSink& Accept) {
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || Limits.size() < n || !(Needed > 0.0))
        return;
    // Nothing wastes less than a weakest reagent of 0 or less (or NaN); a limit below 0 on the
    // weakest reagent leaves nothing to evaluate; and an infinite or NaN percentage makes every
    // total NaN, since even a count of 0 times infinity is NaN.
    if (!(Recipe.Regs.back().CraftPrcnt > 0.0) || Limits[n - 1] < 0)
        return;
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        if (!std::isfinite(Reg.CraftPrcnt))
            return;
    TCombinationSearch(Recipe, Limits, Needed, Accept).Run();
}

std::int32_t MarkNonOptimalResults(ACraftCalcResults& Results, std::span<const std::int32_t> Limits) {
    const std::size_t n = Limits.size();
    const TCountsIndex Index(Results, n);
    std::int32_t Marked = 0;
    ALongInts Candidate(n);
    for (const auto& X : Results) {
        if (X->RegCounts.size() != n)
            continue;
        bool Found = false;
        for (std::size_t j = 0; j + 1 < n && !Found; ++j) {
            if (X->RegCounts[j] == 0)
                continue;
            for (std::size_t k = j + 1; k < n && !Found; ++k) {
                if (X->RegCounts[k] >= Limits[k])
                    continue;
                std::copy(X->RegCounts.begin(), X->RegCounts.end(), Candidate.begin());
                // Unsigned so that a hand-made count at the bottom of the range cannot overflow.
                Candidate[j] = static_cast<std::int32_t>(static_cast<std::uint32_t>(Candidate[j]) - 1u);
                ++Candidate[k];
                Found = Index.Contains(Candidate);
            }
        }
        if (Found) {
            X->IsBad = true;
            ++Marked;
        }
    }
    return Marked;
}

} // namespace Legacy
