#include "calc/QFR_CraftCalcSearch.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/SearchSteps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// What the walk does with the weakest reagent's accepted counts: list each, or only count them.
enum class TSearchMode { List, Count };

// Thrown to end a count as soon as it passes its cap.
struct TCountCapReached {};

// A depth-first walk over the counts in increasing order, reagent 0 outermost: the odometer's order.
//
// Every total is exact, so every acceptance and every loss is the plain decimal one. The pruning
// rests on monotony: with percentages of 0 or more, a total never falls as a count grows, nor as
// later reagents add to it. So a prefix whose total already wastes p_min or
// more can only waste more, and neither can any larger count at its level; and a prefix that stays
// short of the goal with every later reagent at its limit can never reach it.
template <TSearchMode Mode> class TCombinationSearch final : private TSearchTotals {
public:
    TCombinationSearch(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                       const TExactDecimal& Needed, const TProgressSpan& Progress, double ExpectedCount)
        : TSearchTotals(Recipe, Limits, Needed), FCount(Recipe.Regs.size()), FCounts(FCount, 0),
          FRisingFrom(FCount + 1, true), FProgress(Progress), FExpectedCount(ExpectedCount) {
        for (std::size_t i = 0; i < FCount; ++i)
            FUnitCosts.push_back(CalcUnitCost(Recipe, Recipe.Regs[i]));
        // Loaded recipes are ordered strongest first, so every percentage is at least the weakest
        // one, which is positive here. Only a hand-made list can hold a negative one; at its level
        // and the levels before it the bounds do not hold, and every count there is looked at.
        for (std::size_t i = FCount; i-- > 0;)
            FRisingFrom[i] = FRisingFrom[i + 1] && FPrcnts[i] >= 0;
    }

    // Lists into Results (Mode List), or counts up to Cap (Mode Count) and returns the count.
    std::uint64_t Run(ACraftCalcResults* Results, std::uint64_t Cap) {
        FResults = Results;
        FCap = Cap;
        Walk(0, 0, 0, 0);
        return FFound;
    }

private:
    // How often the walk looks up from its work: reports progress and notices a request to stop.
    static constexpr std::uint64_t CheckInterval = 1 << 14;

    const std::size_t FCount;
    std::vector<std::int32_t> FCounts;
    std::vector<std::int32_t> FUnitCosts;
    // Entry i: no reagent from i on can lower a total.
    std::vector<bool> FRisingFrom;
    const TProgressSpan& FProgress;
    const double FExpectedCount;
    ACraftCalcResults* FResults = nullptr;
    std::uint64_t FCap = 0;
    std::uint64_t FFound = 0;
    std::uint64_t FSteps = 0;

    // Counts units of work (visited prefixes, found variants) and looks up from time to time.
    void Tick(std::uint64_t Work) {
        FSteps += Work;
        if (FSteps < CheckInterval)
            return;
        FSteps = 0;
        FProgress.Report(FExpectedCount > 0 ? std::min(static_cast<double>(FFound) / FExpectedCount, 1.0)
                                            : 0.0);
    }

    void Walk(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        if (Reg + 1 == FCount) {
            WalkWeakest(Total, Units, Cost);
            return;
        }
        Tick(1);
        const std::int64_t Limit = FLimits[Reg];
        const auto Visit = [&](std::int64_t c, TExactTotal Next) {
            FCounts[Reg] = static_cast<std::int32_t>(c);
            Walk(Reg + 1, Next, Units + static_cast<std::uint64_t>(c),
                 Cost + CalcCostOfUnits(c, FUnitCosts[Reg]));
        };
        if (FRisingFrom[Reg]) {
            // The counts worth a visit form one range: from the first whose prefix can still reach
            // the goal to the last whose prefix does not yet waste too much.
            std::int64_t c = FirstCountReaching(0, Limit, [&](std::int64_t Probe) {
                return CanReachNeeded(Reg + 1, Step(Total, Probe, Reg));
            });
            for (; c <= Limit; ++c) {
                const TExactTotal Next = Step(Total, c, Reg);
                if (WastesTooMuch(Next))
                    break;
                Visit(c, Next);
            }
        } else if (FRisingFrom[Reg + 1]) {
            // This reagent can lower the total, the later ones cannot: each count is judged alone.
            for (std::int64_t c = 0; c <= Limit; ++c) {
                const TExactTotal Next = Step(Total, c, Reg);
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
    // rises with the count, the goal bounds the range from below and the waste from above. Since the
    // weakest reagent's unit is the allowed waste, the range holds one count at most.
    void WalkWeakest(TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        const std::size_t Reg = FCount - 1;
        const std::int64_t Limit = FLimits[Reg];
        const std::int64_t Guess = GuessOfWeakestCount(FNeeded, Total, FPrcnts[Reg], Limit);
        std::int64_t c = FirstCountReaching(
            Guess, Limit, [&](std::int64_t Probe) { return Step(Total, Probe, Reg) >= FNeeded; });
        if (c > Limit)
            return;
        if constexpr (Mode == TSearchMode::Count) {
            // Past the first count that reaches the goal, acceptance ends where the waste grows too
            // large, and the waste only grows with the count.
            const std::int64_t End = FirstCountReaching(
                c + 1, Limit, [&](std::int64_t Probe) { return WastesTooMuch(Step(Total, Probe, Reg)); });
            FFound += static_cast<std::uint64_t>(std::max<std::int64_t>(End - c, 0));
            if (FFound > FCap)
                throw TCountCapReached();
            Tick(1);
        } else {
            std::uint64_t Listed = 0;
            for (; c <= Limit; ++c) {
                const TExactTotal Final = Step(Total, c, Reg);
                if (!IsAcceptedTotal(Final, FNeeded, FMinPrcnt))
                    break;
                FCounts[Reg] = static_cast<std::int32_t>(c);
                FResults->Append(FCounts, Units + static_cast<std::uint64_t>(c),
                                 ClampCost(Cost + CalcCostOfUnits(c, FUnitCosts[Reg])), LossOf(Final));
                ++Listed;
            }
            FCounts[Reg] = 0;
            FFound += Listed;
            Tick(Listed + 1);
        }
    }
};

} // namespace

std::uint64_t CountAcceptedCombinations(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                        const TExactDecimal& Needed, std::uint64_t Cap, double ExpectedCount,
                                        const TProgressSpan& Progress) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return 0;
    try {
        return TCombinationSearch<TSearchMode::Count>(Recipe, Limits, Needed, Progress, ExpectedCount)
            .Run(nullptr, Cap);
    } catch (const TCountCapReached&) {
        return Cap + 1;
    }
}

void AppendAcceptedCombinations(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                const TExactDecimal& Needed, ACraftCalcResults& Results,
                                std::uint64_t ExpectedCount, const TProgressSpan& Progress) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return;
    TCombinationSearch<TSearchMode::List>(Recipe, Limits, Needed, Progress,
                                          static_cast<double>(ExpectedCount))
        .Run(&Results, 0);
}
