#include "calc/VariantCounts.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcMarking.h"
#include "calc/QFR_CraftCalcSearch.h"
#include "calc/SearchSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

// Counting on the grid of totals.
//
// Every total is a sum of counts times the percentages, so a multiple of their greatest common
// divisor g (in units of the calculation's places); a step of the grid is g. A variant is accepted
// when its total lies in [Needed, Needed + weakest), which on the grid is the Weakest / g steps from
// the first multiple of g at or above Needed. With every percentage above 0 a total never falls as a
// count grows or a later reagent adds to it, so the totals at or beyond that range never lead to an
// accepted variant and are not kept: the count goes through Goal + Weakest / g totals per reagent, as
// ways to reach each total, a sum sliding by the reagent's step.
//
// Whether a variant is non-optimal is decided, as the marking decides it, by its one-unit moves from
// a reagent j to a later reagent k: j has a unit (count above 0), k has room (count below its limit),
// the unit k takes costs no more to buy than the unit j gives up saves, and the moved variant is
// accepted. What a unit given or taken costs depends on the reagent's own count alone: its price where
// the count is beyond the player's stock, nothing within it. With reagents ordered strongest first the
// moved total is the variant's total less p_j - p_k, so it is accepted exactly when the variant's waste
// is at least that gap: a variant is non-optimal exactly when its waste reaches the least gap of its
// open moves. The count follows the variants that may still be optimal, reagent by reagent, in a
// state that holds what the reagents to come need to know:
// - the least gap of the moves found so far;
// - for each price a later reagent may pay for a unit taken (its own price, or nothing within its
//   stock), the latest reagent so far with a unit whose giving up saves at least that price. A later
//   reagent paying it meets that one, the closest in percentage of all that may give to it, so its
//   least gap is that one's percentage less its own.
// Only the prices some later reagent can pay are kept, and a giver whose gap to the next reagent is
// already no less than the least gap found is forgotten, since it cannot lower it: states that tell the
// reagents to come the same are one. A variant whose least gap is 0 is non-optimal whatever its waste
// and is not followed further, nor is a total that already wastes its least gap: the non-optimal
// variants are those of the whole count that are not counted here.

namespace {

constexpr std::int64_t NoGiver = -1;

// A list this short is cheaper to make and mark than a grid of many steps is to count.
constexpr std::uint64_t ShortList = 1 << 14;

struct TMoveState {
    // In steps of the grid, 1 to the weakest percentage's steps (no move yet).
    std::int64_t LeastGap = 0;
    // Per price of the level's takers, ascending: the weight of the giver it meets, or NoGiver.
    std::vector<std::int64_t> Givers;
    bool operator==(const TMoveState&) const = default;
};

struct TMoveStateHash {
    std::size_t operator()(const TMoveState& State) const noexcept {
        std::size_t Hash = std::hash<std::int64_t>()(State.LeastGap);
        for (const std::int64_t Giver : State.Givers)
            Hash = Hash * 1000003u ^ std::hash<std::int64_t>()(Giver);
        return Hash;
    }
};

// The ways to reach each total, one row of cells per state. Rows are taken from a store that the
// layers pass on to each other, so the memory is allocated (and its pages touched) once.
class TStateLayer final {
public:
    TStateLayer(std::size_t Cells, std::vector<std::vector<std::uint64_t>>& Store)
        : FCells(Cells), FStore(&Store) {}

    // The row of State, zeroed when new; nullptr when the rows would outgrow a layer's cells.
    std::uint64_t* Row(TMoveState&& State) {
        if (const auto Found = FIndex.find(State); Found != FIndex.end())
            return FRows[Found->second].data();
        if ((FRows.size() + 1) * FCells > TCountBudget::MaxLayerCells)
            return nullptr;
        std::vector<std::uint64_t> Row;
        if (!FStore->empty()) {
            Row = std::move(FStore->back());
            FStore->pop_back();
            std::fill(Row.begin(), Row.end(), 0);
        } else {
            Row.assign(FCells, 0);
        }
        FIndex.emplace(State, FRows.size());
        FStates.push_back(std::move(State));
        FRows.push_back(std::move(Row));
        return FRows.back().data();
    }

    std::size_t Size() const { return FStates.size(); }
    const TMoveState& State(std::size_t i) const { return FStates[i]; }
    const std::uint64_t* Ways(std::size_t i) const { return FRows[i].data(); }

    // Gives the rows back to the store.
    void Release() {
        for (std::vector<std::uint64_t>& Row : FRows)
            FStore->push_back(std::move(Row));
        FRows.clear();
        FStates.clear();
        FIndex.clear();
    }

private:
    std::size_t FCells;
    std::vector<std::vector<std::uint64_t>>* FStore;
    std::vector<TMoveState> FStates;
    std::vector<std::vector<std::uint64_t>> FRows;
    std::unordered_map<TMoveState, std::size_t, TMoveStateHash> FIndex;
};

// Where the count c of a reagent of weight Weight moves a total, or the cells' end where that lies
// beyond them (formed without overflow).
std::size_t ShiftOf(std::int64_t c, std::int64_t Weight, std::size_t Cells) {
    const auto Whole = static_cast<std::int64_t>(Cells);
    return c > Whole / Weight ? Cells : static_cast<std::size_t>(std::min(c * Weight, Whole));
}

// Ways[t] becomes the ways to reach t followed by any count 0..Limit of a reagent of weight Weight,
// the sum of Ways[t - c Weight] over those counts, through prefix sums by Weight in Running (scratch of
// the same length). The counts are modular, only ever added and subtracted, so exact modulo 2^64.
void AddAnyCount(std::vector<std::uint64_t>& Ways, std::vector<std::uint64_t>& Running, std::int64_t Weight,
                 std::int64_t Limit) {
    const std::size_t Cells = Ways.size();
    const std::size_t W = ShiftOf(1, Weight, Cells);
    if (W >= Cells)
        return;
    for (std::size_t t = 0; t < Cells; ++t)
        Running[t] = Ways[t] + (t >= W ? Running[t - W] : 0);
    const std::size_t Past = ShiftOf(Limit + 1, Weight, Cells);
    for (std::size_t t = 0; t < Cells; ++t)
        Ways[t] = Running[t] - (t >= Past ? Running[t - Past] : 0);
}

// The same in doubles, for the size of counts beyond 64 bits: each new value is the previous one
// along its stride plus what enters the window less what leaves it, so every value and every error
// stays within a few units in the last place of the largest window sum, Largest.
void AddAnyCount(std::vector<double>& Ways, std::vector<double>& Next, std::int64_t Weight,
                 std::int64_t Limit, double& Largest) {
    const std::size_t Cells = Ways.size();
    const std::size_t W = ShiftOf(1, Weight, Cells);
    if (W >= Cells)
        return;
    const std::size_t Past = ShiftOf(Limit + 1, Weight, Cells);
    for (std::size_t t = 0; t < Cells; ++t) {
        const double Value = Ways[t] + (t >= W ? Next[t - W] : 0) - (t >= Past ? Ways[t - Past] : 0);
        Next[t] = std::max(Value, 0.0);
        Largest = std::max(Largest, Next[t]);
    }
    std::swap(Ways, Next);
}

class TGridCount final {
public:
    TGridCount(const TExactPrcnts& Exact, std::span<const std::int32_t> Limits, const TReagentPrices& Prices)
        : FLimits(Limits), FPrices(Prices), FNeeded(Exact.Needed) {
        for (const std::int64_t Prcnt : Exact.Prcnts)
            FStep = std::gcd(FStep, Prcnt);
        for (const std::int64_t Prcnt : Exact.Prcnts)
            FWeights.push_back(Prcnt / FStep);
        FNoGap = Exact.MinPrcnt / FStep;
        // The first total on the grid at or above the goal; Needed is above 0.
        FFirst = (Exact.Needed + FStep - 1) / FStep;
        // Overflow-free: Needed and the weakest percentage are below 10^18 each.
        FCells = FFirst + FNoGap;
    }

    // Whether the totals to the goal fit a click.
    bool Fits() const { return FCells <= static_cast<std::int64_t>(TCountBudget::MaxTotals); }
    // Whether they would fit if no more than 100 % were missing.
    bool FitsWithinAHundred(std::int64_t Hundred) const {
        return Hundred / FStep + FNoGap <= static_cast<std::int64_t>(TCountBudget::MaxTotals);
    }

    // The count of all variants, and per total on the goal's range the ways to reach it; nothing when
    // they would not fit in 64 bits.
    std::optional<std::vector<std::uint64_t>> CountAll(const TProgressSpan& Progress) const {
        const auto Cells = static_cast<std::size_t>(FCells);
        std::vector<std::uint64_t> Ways(Cells, 0);
        std::vector<std::uint64_t> Running(Cells, 0);
        Ways[0] = 1;
        for (std::size_t Reg = 0; Reg < FWeights.size(); ++Reg) {
            Progress.ThrowIfStopRequested();
            AddAnyCount(Ways, Running, FWeights[Reg], std::max(FLimits[Reg], 0));
        }
        if (!CountsFit(Progress))
            return std::nullopt;
        return std::vector<std::uint64_t>(Ways.begin() + static_cast<std::ptrdiff_t>(FFirst), Ways.end());
    }

    // Per total on the goal's range, the ways to reach it that end in a variant that is not
    // non-optimal; nothing when the states outgrow the budget. Exact wherever the count of all fits in
    // 64 bits, since there are never more of these.
    std::optional<std::vector<std::uint64_t>> CountOptimal(const TProgressSpan& Progress) {
        const auto Cells = static_cast<std::size_t>(FCells);
        const std::size_t n = FWeights.size();
        std::vector<std::vector<std::int64_t>> Prices(n + 1);
        for (std::size_t Reg = n; Reg-- > 0;) {
            Prices[Reg] = Prices[Reg + 1];
            for (const std::int64_t Paid : PricesPaidBy(Reg))
                Prices[Reg].push_back(Paid);
            std::sort(Prices[Reg].begin(), Prices[Reg].end());
            Prices[Reg].erase(std::unique(Prices[Reg].begin(), Prices[Reg].end()), Prices[Reg].end());
        }
        std::vector<std::vector<std::uint64_t>> Store;
        TStateLayer Layer(Cells, Store);
        Layer.Row({FNoGap, std::vector<std::int64_t>(Prices[0].size(), NoGiver)})[0] = 1;
        std::vector<std::uint64_t> Running(Cells, 0);
        double Work = 0;
        for (std::size_t Reg = 0; Reg < n; ++Reg) {
            Progress.Report(static_cast<double>(Reg) / static_cast<double>(n));
            Progress.ThrowIfStopRequested();
            TStateLayer Next(Cells, Store);
            const std::vector<TCountRange> Ranges = RangesOf(Reg);
            for (std::size_t i = 0; i < Layer.Size(); ++i) {
                Work += static_cast<double>(1 + Ranges.size()) * static_cast<double>(Cells);
                if (Work > TCountBudget::MaxWork || !AddReagent(Reg, Ranges, Prices[Reg], Prices[Reg + 1],
                                                                Layer.State(i), Layer.Ways(i), Running, Next))
                    return std::nullopt;
            }
            Layer.Release();
            Layer = std::move(Next);
        }
        std::vector<std::uint64_t> Optimal(static_cast<std::size_t>(FNoGap), 0);
        for (std::size_t i = 0; i < Layer.Size(); ++i) {
            const std::uint64_t* Ways = Layer.Ways(i);
            for (std::int64_t Step = 0; Step < Layer.State(i).LeastGap; ++Step)
                Optimal[static_cast<std::size_t>(Step)] += Ways[static_cast<std::size_t>(FFirst + Step)];
        }
        Progress.Report(1.0);
        return Optimal;
    }

    // The loss of the variants at the Step-th total of the goal's range, in units of the places.
    std::int64_t LossAt(std::int64_t Step) const { return (FFirst + Step) * FStep - FNeeded; }

private:
    // Whether the count of all variants is below 2^64, so that the modular counts are exact: where the
    // product of the counts each reagent can take does not tell, the same count in doubles.
    bool CountsFit(const TProgressSpan& Progress) const {
        double Combinations = 1;
        for (std::size_t i = 0; i < FWeights.size(); ++i) {
            const double Useful = static_cast<double>((FCells - 1) / FWeights[i]);
            Combinations *= std::min<double>(std::max(FLimits[i], 0), Useful) + 1;
        }
        if (Combinations < 1e19)
            return true;
        const auto Cells = static_cast<std::size_t>(FCells);
        std::vector<double> Ways(Cells, 0);
        std::vector<double> Next(Cells, 0);
        Ways[0] = 1;
        double Largest = 1;
        for (std::size_t Reg = 0; Reg < FWeights.size(); ++Reg) {
            Progress.ThrowIfStopRequested();
            AddAnyCount(Ways, Next, FWeights[Reg], std::max(FLimits[Reg], 0), Largest);
        }
        // Chains of up to a few million steps of rounding: far within a millionth of the largest value.
        double All = 0;
        for (std::int64_t t = FFirst; t < FCells; ++t)
            All += Ways[static_cast<std::size_t>(t)];
        return All + 1e-6 * Largest < 1.8e19;
    }

    // The prices reagent Reg can pay for one unit more while below its limit.
    std::vector<std::int64_t> PricesPaidBy(std::size_t Reg) const {
        const std::int64_t Limit = std::max(FLimits[Reg], 0);
        const std::int64_t Stock = FPrices.Stock(Reg);
        std::vector<std::int64_t> Paid;
        if (Limit > 0 && Stock > 0)
            Paid.push_back(0);
        if (Stock < Limit)
            Paid.push_back(FPrices.UnitCost(Reg));
        return Paid;
    }

    // The counts of reagent Reg in ranges over which it has a unit or not, room or not, and the same
    // prices for a unit given up and a unit taken: none, within the stock, the stock's own count, beyond
    // it, the limit (those that are there).
    std::vector<TCountRange> RangesOf(std::size_t Reg) const {
        const std::int64_t Limit = std::max(FLimits[Reg], 0);
        const std::int64_t Stock = FPrices.Stock(Reg);
        std::vector<std::int64_t> Starts{0, 1, Stock, Stock + 1, Limit};
        std::sort(Starts.begin(), Starts.end());
        Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
        std::vector<TCountRange> Ranges;
        for (std::size_t i = 0; i < Starts.size() && Starts[i] <= Limit; ++i) {
            const std::int64_t To = i + 1 < Starts.size() ? std::min(Starts[i + 1] - 1, Limit) : Limit;
            Ranges.push_back({Starts[i], To});
        }
        return Ranges;
    }

    // The state after reagent Reg takes a count in [From, ...] of one range; LeastGap 0 when every
    // variant that follows is non-optimal.
    TMoveState Follow(std::size_t Reg, std::int64_t From, std::span<const std::int64_t> Prices,
                      std::span<const std::int64_t> NextPrices, const TMoveState& State) const {
        const std::int64_t Limit = std::max(FLimits[Reg], 0);
        const std::int64_t Weight = FWeights[Reg];
        std::int64_t LeastGap = State.LeastGap;
        if (From < Limit) {
            const std::int64_t Paid = FPrices.PaidForOneMore(Reg, From);
            const auto At = std::lower_bound(Prices.begin(), Prices.end(), Paid) - Prices.begin();
            const std::int64_t Giver = State.Givers[static_cast<std::size_t>(At)];
            if (Giver != NoGiver)
                LeastGap = std::min(LeastGap, Giver - Weight);
        }
        TMoveState Next{LeastGap, {}};
        if (LeastGap <= 0)
            return Next;
        const std::int64_t Saved = From > 0 ? FPrices.SavedByOneLess(Reg, From) : 0;
        const std::int64_t NextWeight = Reg + 1 < FWeights.size() ? FWeights[Reg + 1] : 0;
        Next.Givers.reserve(NextPrices.size());
        std::size_t At = 0;
        for (const std::int64_t Price : NextPrices) {
            while (Prices[At] < Price)
                ++At;
            std::int64_t Giver = From > 0 && Price <= Saved ? Weight : State.Givers[At];
            if (Giver != NoGiver && Giver - NextWeight >= LeastGap)
                Giver = NoGiver;
            Next.Givers.push_back(Giver);
        }
        return Next;
    }

    // Adds to Next the ways of Ways followed by each count of reagent Reg, a range of Ranges at a time.
    // False when the states outgrow a layer's cells.
    bool AddReagent(std::size_t Reg, const std::vector<TCountRange>& Ranges,
                    std::span<const std::int64_t> Prices, std::span<const std::int64_t> NextPrices,
                    const TMoveState& State, const std::uint64_t* Ways, std::vector<std::uint64_t>& Running,
                    TStateLayer& Next) const {
        const std::int64_t Weight = FWeights[Reg];
        const std::size_t Cells = Running.size();
        const std::size_t W = ShiftOf(1, Weight, Cells);
        // Running[t]: the ways to reach t with any count of this reagent, Ways[t] + Ways[t - w] + ...
        // (Modular sums: only ever subtracted from one another.)
        for (std::size_t t = 0; t < Cells; ++t)
            Running[t] = Ways[t] + (t >= W && W < Cells ? Running[t - W] : 0);
        for (const TCountRange& Range : Ranges) {
            const std::size_t From = ShiftOf(Range.From, Weight, Cells);
            if (From >= Cells)
                continue;
            const std::size_t To = ShiftOf(Range.To + 1, Weight, Cells);
            TMoveState Reached = Follow(Reg, Range.From, Prices, NextPrices, State);
            if (Reached.LeastGap <= 0)
                continue;
            // A total at or beyond the least gap's end of the goal's range cannot end optimal.
            const std::size_t End =
                static_cast<std::size_t>(std::min<std::int64_t>(FFirst + Reached.LeastGap, FCells));
            std::uint64_t* Row = Next.Row(std::move(Reached));
            if (Row == nullptr)
                return false;
            // The ways with a count in the range: Running[t - From] - Running[t - To].
            for (std::size_t t = From; t < End; ++t)
                Row[t] += Running[t - From] - (t >= To ? Running[t - To] : 0);
        }
        return true;
    }

    std::span<const std::int32_t> FLimits;
    const TReagentPrices& FPrices;
    const std::int64_t FNeeded;
    std::int64_t FStep = 0;
    std::vector<std::int64_t> FWeights;
    std::int64_t FNoGap = 0;
    std::int64_t FFirst = 0;
    std::int64_t FCells = 0;
};

// How many totals the grid of these percentages has up to the end of the goal's range (a double:
// the missing amount may be far beyond any budget). Every percentage must be above 0.
double GridTotals(const TExactPrcnts& Exact) {
    std::int64_t Step = 0;
    for (const std::int64_t Prcnt : Exact.Prcnts)
        Step = std::gcd(Step, Prcnt);
    if (Step <= 0)
        return std::numeric_limits<double>::infinity();
    return (static_cast<double>(Exact.Needed) + static_cast<double>(Exact.MinPrcnt)) /
           static_cast<double>(Step);
}

// The variants of a short list, by loss.
std::vector<TLossCount> LossesOf(const ACraftCalcResults& List, int Places) {
    std::map<std::int64_t, TLossCount> ByLoss;
    for (TResultId Id = 0; Id < List.size(); ++Id) {
        const std::int64_t Loss = UnitsAt(List.LossPrcntOf(Id), Places);
        TLossCount& Count = ByLoss[Loss];
        Count.Loss = Loss;
        ++Count.All;
        if (!List.IsBadOf(Id))
            ++Count.Optimal;
    }
    std::vector<TLossCount> Losses;
    for (const auto& [Loss, Count] : ByLoss)
        Losses.push_back(Count);
    return Losses;
}

TVariantCounts NoVariants() {
    TVariantCounts Counts;
    Counts.NonOptimal = 0;
    return Counts;
}

void Tell(TCountObstacle* Obstacle, TCountObstacle Value) {
    if (Obstacle != nullptr)
        *Obstacle = Value;
}

} // namespace

std::optional<TVariantCounts> CountVariants(const TCalcProblem& Problem, const TProgressSpan& Progress,
                                            bool WithNonOptimal, TCountObstacle* Obstacle) {
    Tell(Obstacle, TCountObstacle::None);
    if (!SearchCanAccept(Problem))
        return NoVariants();
    const TRecipeInfo& Recipe = Problem.Recipe();
    const TExactDecimal& Needed = Problem.Needed();
    const std::size_t n = Recipe.Regs.size();
    // A grid of few totals is counted in less than the short list takes to walk.
    if (GridTotals(TExactPrcnts(Recipe, Needed)) * static_cast<double>(n) <=
        static_cast<double>(ShortList) * 16) {
        TCountObstacle Why = TCountObstacle::None;
        if (auto Counts = CountVariantsOnGrid(Problem, Progress, WithNonOptimal, &Why);
            Counts && (!WithNonOptimal || Counts->NonOptimal))
            return Counts;
    }
    const std::uint64_t Listed = CountAcceptedCombinations(Problem, ShortList, 0, Progress.Part(0, 0.1));
    if (Listed > ShortList)
        return CountVariantsOnGrid(Problem, Progress.Part(0.1, 1), WithNonOptimal, Obstacle);
    ACraftCalcResults List;
    List.Reserve(Listed, n);
    AppendAcceptedCombinations(Problem, List, Listed, Progress.Part(0.1, 0.6));
    const std::int32_t NonOptimal =
        MarkNonOptimalResults(List, Problem.Limits(), Problem.Prices(), Progress.Part(0.6, 1));
    TVariantCounts Counts;
    Counts.All = List.size();
    Counts.NonOptimal = static_cast<std::uint64_t>(NonOptimal);
    Counts.ByLoss = LossesOf(List, TExactPrcnts(Recipe, Needed).Places);
    return Counts;
}

std::optional<TVariantCounts> CountVariantsOnGrid(const TCalcProblem& Problem, const TProgressSpan& Progress,
                                                  bool WithNonOptimal, TCountObstacle* Obstacle) {
    Tell(Obstacle, TCountObstacle::None);
    if (!SearchCanAccept(Problem))
        return NoVariants();
    const TExactPrcnts Exact(Problem.Recipe(), Problem.Needed());
    for (std::size_t i = 0; i < Exact.Prcnts.size(); ++i)
        if (Exact.Prcnts[i] <= 0 || (i > 0 && Exact.Prcnts[i] > Exact.Prcnts[i - 1])) {
            Tell(Obstacle, TCountObstacle::Unordered);
            return std::nullopt;
        }
    TGridCount Count(Exact, Problem.Limits(), Problem.Prices());
    if (!Count.Fits()) {
        Tell(Obstacle, Count.FitsWithinAHundred(UnitsAt({100, 0}, Exact.Places)) ? TCountObstacle::FarGoal
                                                                                 : TCountObstacle::FineGrid);
        return std::nullopt;
    }
    const auto All = Count.CountAll(Progress.Part(0, WithNonOptimal ? 0.2 : 1));
    if (!All) {
        Tell(Obstacle, TCountObstacle::TooMany);
        return std::nullopt;
    }
    std::optional<std::vector<std::uint64_t>> Optimal;
    if (WithNonOptimal)
        Optimal = Count.CountOptimal(Progress.Part(0.2, 1));
    TVariantCounts Counts;
    std::uint64_t OptimalCount = 0;
    for (std::size_t Step = 0; Step < All->size(); ++Step) {
        const std::uint64_t Variants = (*All)[Step];
        if (Variants == 0)
            continue;
        const std::uint64_t Good = Optimal ? (*Optimal)[Step] : 0;
        Counts.All += Variants;
        OptimalCount += Good;
        Counts.ByLoss.push_back({Count.LossAt(static_cast<std::int64_t>(Step)), Variants, Good});
    }
    if (Optimal) {
        Counts.NonOptimal = Counts.All - OptimalCount;
    } else if (WithNonOptimal) {
        Counts.Obstacle = TCountObstacle::MoveStates;
        Tell(Obstacle, TCountObstacle::MoveStates);
    }
    Progress.Report(1.0);
    return Counts;
}
