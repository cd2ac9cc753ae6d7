#include "calc/QFR_CraftCalcSearch.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/SearchSteps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// What the walk does with the weakest reagent's accepted counts: hand each to a list, only count
// them, or count them by their units in all.
enum class TSearchMode { List, Count, CountByUnits };

// Counts by units in all into a table of the units the limits allow, [0, the sum of the limits].
class TUnitsTable final {
public:
    explicit TUnitsTable(std::size_t Size) : FCounts(Size, 0) {}
    void Add(std::uint64_t Units) { ++FCounts[Units]; }
    TUnitsCounts Take() const { return TrimmedUnitsCounts(FCounts); }

private:
    std::vector<std::uint64_t> FCounts;
};

// Thrown to end a count as soon as it passes its cap.
struct TCountCapReached {};

// A depth-first walk over the counts in increasing order, reagent 0 outermost: the odometer's order.
// Every total is exact, so every acceptance and every loss is the plain decimal one; the ranges of
// counts it skips are those TSearchWalk rules out. In List mode each accepted combination goes to a
// TSink (a result list, or TResultsByUnits); in CountByUnits mode it is counted in a TUnitsTable.
template <TSearchMode Mode, class TSink = ACraftCalcResults>
class TCombinationSearch final : private TSearchWalk {
public:
    TCombinationSearch(const TCalcProblem& Problem, const TProgressSpan& Progress, double ExpectedCount)
        : TSearchWalk(Problem, Progress), FCount(Problem.Recipe().Regs.size()), FCounts(FCount, 0),
          FExpectedCount(ExpectedCount) {}

    // Lists into Sink (Mode List), counts into it (Mode CountByUnits), or counts up to Cap (Mode Count)
    // and returns the count.
    std::uint64_t Run(TSink* Sink, std::uint64_t Cap) {
        FSink = Sink;
        FCap = Cap;
        Walk(0, 0, 0, 0);
        return FFound;
    }

private:
    const std::size_t FCount;
    std::vector<std::int32_t> FCounts;
    const double FExpectedCount;
    TSink* FSink = nullptr;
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
        // The weakest reagent's level is walked right here, not through one more call per prefix: a
        // call hands the 128-bit cost over through memory, and reading it back whole waits for the two
        // halves just written, a stall per variant.
        const bool AboveWeakest = Reg + 2 == FCount;
        ForEachCountWorthAVisit(Reg, Total, [&](std::int64_t c, TExactTotal Next) {
            FCounts[Reg] = static_cast<std::int32_t>(c);
            const std::uint64_t NextUnits = Units + static_cast<std::uint64_t>(c);
            const TWideCost NextCost = Cost + CostOf(c, Reg);
            if (AboveWeakest)
                WalkWeakest(Next, NextUnits, NextCost);
            else
                Walk(Reg + 1, Next, NextUnits, NextCost);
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
        } else if constexpr (Mode == TSearchMode::CountByUnits) {
            for (std::int64_t c = Range.From; c <= Range.To; ++c)
                FSink->Add(Units + static_cast<std::uint64_t>(c));
            FFound += static_cast<std::uint64_t>(Range.To - Range.From + 1);
            Tick(1);
        } else {
            std::uint64_t Listed = 0;
            for (std::int64_t c = Range.From; c <= Range.To; ++c) {
                const TExactTotal Final = Step(Total, c, Reg);
                FCounts[Reg] = static_cast<std::int32_t>(c);
                FSink->Append(FCounts, Units + static_cast<std::uint64_t>(c),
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

std::uint64_t CountAcceptedCombinations(const TCalcProblem& Problem, std::uint64_t Cap, double ExpectedCount,
                                        const TProgressSpan& Progress) {
    if (!SearchCanAccept(Problem))
        return 0;
    try {
        return TCombinationSearch<TSearchMode::Count>(Problem, Progress, ExpectedCount).Run(nullptr, Cap);
    } catch (const TCountCapReached&) {
        return Cap + 1;
    }
}

void AppendAcceptedCombinations(const TCalcProblem& Problem, ACraftCalcResults& Results,
                                std::uint64_t ExpectedCount, const TProgressSpan& Progress) {
    if (!SearchCanAccept(Problem))
        return;
    TCombinationSearch<TSearchMode::List>(Problem, Progress, static_cast<double>(ExpectedCount))
        .Run(&Results, 0);
}

TUnitsCounts TrimmedUnitsCounts(const std::vector<std::uint64_t>& ByUnits) {
    const auto IsSome = [](std::uint64_t Count) { return Count > 0; };
    const auto First = std::find_if(ByUnits.begin(), ByUnits.end(), IsSome);
    if (First == ByUnits.end())
        return {};
    const auto Last = std::find_if(ByUnits.rbegin(), ByUnits.rend(), IsSome).base();
    return {static_cast<std::uint64_t>(First - ByUnits.begin()), std::vector<std::uint64_t>(First, Last)};
}

std::optional<TUnitsCounts> CountAcceptedByUnits(const TCalcProblem& Problem, std::uint64_t MaxSpread,
                                                 std::uint64_t ExpectedCount, const TProgressSpan& Progress) {
    if (!SearchCanAccept(Problem))
        return TUnitsCounts{};
    const TRecipeInfo& Recipe = Problem.Recipe();
    const std::span<const std::int32_t> Limits = Problem.Limits();
    // A combination's units lie between 0 and the sum of the limits.
    std::uint64_t Spread = 1;
    for (std::size_t i = 0; i < Recipe.Regs.size(); ++i)
        Spread += static_cast<std::uint64_t>(std::max(Limits[i], 0));
    if (Spread > MaxSpread)
        return std::nullopt;
    TUnitsTable Table(static_cast<std::size_t>(Spread));
    TCombinationSearch<TSearchMode::CountByUnits, TUnitsTable>(Problem, Progress,
                                                               static_cast<double>(ExpectedCount))
        .Run(&Table, 0);
    return Table.Take();
}

void PlaceAcceptedCombinations(const TCalcProblem& Problem, const TUnitsCounts& ByUnits,
                               ACraftCalcResults& Results, const TProgressSpan& Progress) {
    TResultsByUnits Places(Results, ByUnits.First, ByUnits.Counts, Problem.Recipe().Regs.size());
    std::uint64_t Count = 0;
    for (const std::uint64_t InGroup : ByUnits.Counts)
        Count += InGroup;
    if (Count > 0)
        TCombinationSearch<TSearchMode::List, TResultsByUnits>(Problem, Progress, static_cast<double>(Count))
            .Run(&Places, 0);
    Places.Finish();
}
