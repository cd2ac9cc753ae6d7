#include "calc/UnitsCounts.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/SearchSteps.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// The ways to make each total with each number of units, reagent by reagent: Ways[Total][Units] for
// totals in cells of the grid up to the last accepted one (with every percentage above 0 a total only
// grows, so a prefix beyond it never completes). Counts are kept modulo 2^64: a count of prefixes may
// pass it, but each step only adds and subtracts, and the counts of accepted totals, which are the
// list's, fit.
class TUnitsGrid final {
public:
    TUnitsGrid(std::size_t Totals, std::size_t Units)
        : FUnits(Units), FWays(Totals * Units, 0), FNext(FWays.size(), 0) {
        FWays[0] = 1;
    }

    // Adds a reagent of Step cells a unit, from 0 to Limit units: each cell sums the Limit + 1 cells
    // behind it along its diagonal, a sum that slides from the one a unit and a step behind.
    void AddReagent(std::size_t Step, std::uint64_t Limit) {
        const std::size_t Totals = FWays.size() / FUnits;
        for (std::size_t Total = 0; Total < Totals; ++Total)
            for (std::size_t Units = 0; Units < FUnits; ++Units) {
                std::uint64_t Sum = At(FWays, Total, Units);
                if (Total >= Step && Units >= 1)
                    Sum += At(FNext, Total - Step, Units - 1);
                // The count beyond the limit leaves the window.
                if (Limit < Units && Limit + 1 <= Total / Step) {
                    const auto Beyond = static_cast<std::size_t>(Limit + 1);
                    Sum -= At(FWays, Total - Beyond * Step, Units - Beyond);
                }
                FNext[Total * FUnits + Units] = Sum;
            }
        std::swap(FWays, FNext);
    }

    // Per number of units, the ways to make the totals from First to the last of the grid.
    std::vector<std::uint64_t> ByUnits(std::size_t First) const {
        std::vector<std::uint64_t> Counts(FUnits, 0);
        for (std::size_t Total = First; Total < FWays.size() / FUnits; ++Total)
            for (std::size_t Units = 0; Units < FUnits; ++Units)
                Counts[Units] += At(FWays, Total, Units);
        return Counts;
    }

private:
    const std::size_t FUnits;
    std::vector<std::uint64_t> FWays;
    std::vector<std::uint64_t> FNext;

    std::uint64_t At(const std::vector<std::uint64_t>& Table, std::size_t Total, std::size_t Units) const {
        return Table[Total * FUnits + Units];
    }
};

} // namespace

std::optional<TUnitsCounts> CountVariantsByUnitsOnGrid(const TCalcProblem& Problem, std::uint64_t MaxCells) {
    if (!SearchCanAccept(Problem))
        return TUnitsCounts{};
    const std::span<const std::int32_t> Limits = Problem.Limits();
    const TExactPrcnts Exact(Problem.Recipe(), Problem.Needed());
    // Every total is a multiple of the percentages' greatest common divisor: a cell of the grid.
    std::int64_t Cell = 0;
    for (const std::int64_t Prcnt : Exact.Prcnts) {
        if (Prcnt <= 0)
            return std::nullopt;
        Cell = std::gcd(Cell, Prcnt);
    }
    // The accepted totals, in cells: from the first that reaches the goal (above 0) to the last that
    // wastes less than the weakest percentage.
    const std::int64_t First = (Exact.Needed + Cell - 1) / Cell;
    const std::int64_t Last = (Exact.Needed + Exact.MinPrcnt - 1) / Cell;
    // Each unit adds at least the smallest step, and no reagent takes more than its limit.
    const std::int64_t LeastStep = *std::min_element(Exact.Prcnts.begin(), Exact.Prcnts.end()) / Cell;
    std::uint64_t MostUnits = static_cast<std::uint64_t>(Last / LeastStep);
    std::uint64_t LimitsSum = 0;
    for (std::size_t i = 0; i < Exact.Prcnts.size(); ++i)
        LimitsSum += static_cast<std::uint64_t>(std::max(Limits[i], 0));
    MostUnits = std::min(MostUnits, LimitsSum);
    const auto Totals = static_cast<std::uint64_t>(Last) + 1;
    if (Totals > MaxCells || MostUnits + 1 > MaxCells / Totals)
        return std::nullopt;

    TUnitsGrid Grid(static_cast<std::size_t>(Totals), static_cast<std::size_t>(MostUnits + 1));
    for (std::size_t i = 0; i < Exact.Prcnts.size(); ++i)
        Grid.AddReagent(static_cast<std::size_t>(Exact.Prcnts[i] / Cell),
                        static_cast<std::uint64_t>(std::max(Limits[i], 0)));
    return TrimmedUnitsCounts(Grid.ByUnits(static_cast<std::size_t>(First)));
}

std::optional<TUnitsCounts> CountVariantsByUnits(const TCalcProblem& Problem, std::uint64_t MaxCells,
                                                 std::uint64_t ExpectedCount, const TProgressSpan& Progress) {
    // A cell costs about what the walk spends per variant, times the reagents: beyond a few cells per
    // variant the walk is the cheaper count.
    const std::uint64_t GridCells = std::min(MaxCells, 2 * ExpectedCount + 4096);
    if (auto OnGrid = CountVariantsByUnitsOnGrid(Problem, GridCells)) {
        Progress.Report(1.0);
        return OnGrid;
    }
    return CountAcceptedByUnits(Problem, MaxCells, ExpectedCount, Progress);
}
