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
// Every total is exact, so every acceptance and every loss is the plain decimal one; the ranges of
// counts it skips are those TSearchWalk rules out.
template <TSearchMode Mode> class TCombinationSearch final : private TSearchWalk {
public:
    TCombinationSearch(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                       const TExactDecimal& Needed, const TProgressSpan& Progress, double ExpectedCount,
                       std::span<const std::int32_t> Stock = {})
        : TSearchWalk(Recipe, Limits, Needed, Progress, Stock), FCount(Recipe.Regs.size()),
          FCounts(FCount, 0), FExpectedCount(ExpectedCount) {}

    // Lists into Results (Mode List), or counts up to Cap (Mode Count) and returns the count.
    std::uint64_t Run(ACraftCalcResults* Results, std::uint64_t Cap) {
        FResults = Results;
        FCap = Cap;
        Walk(0, 0, 0, 0);
        return FFound;
    }

private:
    const std::size_t FCount;
    std::vector<std::int32_t> FCounts;
    const double FExpectedCount;
    ACraftCalcResults* FResults = nullptr;
    std::uint64_t FCap = 0;
    std::uint64_t FFound = 0;

    void Tick(std::uint64_t Work) {
        TSearchWalk::Tick(Work, [this] {
            return FExpectedCount > 0 ? std::min(static_cast<double>(FFound) / FExpectedCount, 1.0) : 0.0;
        });
    }

    void Walk(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        if (Reg + 1 == FCount) {
            WalkWeakest(Total, Units, Cost);
            return;
        }
        Tick(1);
        ForEachCountWorthAVisit(Reg, Total, [&](std::int64_t c, TExactTotal Next) {
            FCounts[Reg] = static_cast<std::int32_t>(c);
            Walk(Reg + 1, Next, Units + static_cast<std::uint64_t>(c), Cost + CostOf(c, Reg));
        });
        FCounts[Reg] = 0;
    }

    void WalkWeakest(TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        const std::size_t Reg = FCount - 1;
        const TCountRange Range = WeakestRange(Total);
        if (Range.From > FLimits[Reg])
            return;
        if constexpr (Mode == TSearchMode::Count) {
            FFound += static_cast<std::uint64_t>(Range.To - Range.From + 1);
            if (FFound > FCap)
                throw TCountCapReached();
            Tick(1);
        } else {
            std::uint64_t Listed = 0;
            for (std::int64_t c = Range.From; c <= Range.To; ++c) {
                const TExactTotal Final = Step(Total, c, Reg);
                FCounts[Reg] = static_cast<std::int32_t>(c);
                FResults->Append(FCounts, Units + static_cast<std::uint64_t>(c),
                                 ClampCost(Cost + CostOf(c, Reg)), LossOf(Final));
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
                                std::uint64_t ExpectedCount, const TProgressSpan& Progress,
                                std::span<const std::int32_t> Stock) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return;
    TCombinationSearch<TSearchMode::List>(Recipe, Limits, Needed, Progress,
                                          static_cast<double>(ExpectedCount), Stock)
        .Run(&Results, 0);
}
