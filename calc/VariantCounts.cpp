#include "calc/VariantCounts.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcMarking.h"
#include "calc/QFR_CraftCalcSearch.h"
#include "calc/SearchSteps.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>
#include <vector>

// Counting on the grid of totals.
//
// Every total is a sum of counts times the percentages, so a multiple of their greatest common
// divisor g (in units of the calculation's places); a step of the grid is g. A variant is accepted
// when its total lies in [Needed, Needed + weakest), which on the grid is the Weakest / g steps from
// the first multiple of g at or above Needed. With every percentage above 0 a total never falls as a
// count grows or a later reagent adds to it, so the totals at or beyond that range never lead to an
// accepted variant and are not kept: the count goes through Goal + Weakest / g totals per reagent.
//
// Whether a variant is non-optimal is decided, as the marking decides it, by its one-unit moves from
// a reagent j to a later reagent k: j has a unit (count above 0), k has room (count below its limit),
// a unit of k costs no more than one of j, and the moved variant is accepted. With reagents ordered
// strongest first the moved total is the variant's total less p_j - p_k, never more, so it is accepted
// exactly when the variant's waste is at least that gap. A variant is thus non-optimal exactly when its
// waste reaches the least gap of its possible moves; and going through the reagents in order, that
// least gap follows from a little state:
// - for the reagents to come, which of the reagents so far have a unit and may give it to them: of two
//   such reagents the later, whose unit costs no less, gives every move the earlier could, and with a
//   smaller gap, so only a staircase of them is kept (later ones cheaper);
// - the least gap of the moves found so far.
// Ways to reach each total are counted per such state; in the end a state's variants are accepted on
// the range above, and non-optimal from its least gap on.

namespace {

// Cells the count may hold at once in one layer of states, 2 MB of counts, and the passes over cells
// it may make in all: a few milliseconds.
constexpr std::size_t MaxCells = std::size_t{1} << 18;
constexpr double MaxWork = double{1 << 24};

// A list this short is cheaper to make and mark than a grid of many steps is to count.
constexpr std::uint64_t ShortList = 1 << 14;

struct TCountState {
    // The staircase of reagents that have a unit, as bits.
    std::uint64_t Givers = 0;
    // The least gap of a move found, in steps of the grid; the weakest percentage's steps for none.
    std::int64_t LeastGap = 0;
    bool operator==(const TCountState&) const = default;
};

// The ways to reach each total, one row of cells per state. Rows are taken from a store that the
// layers pass on to each other, so the memory is allocated (and its pages touched) once.
class TCountLayer final {
public:
    TCountLayer(std::size_t Cells, std::vector<std::vector<std::uint64_t>>& Store)
        : FCells(Cells), FStore(&Store) {}

    // The row of State, zeroed when new; nullptr when the rows would outgrow the cells allowed.
    std::uint64_t* Row(const TCountState& State) {
        for (std::size_t i = 0; i < FStates.size(); ++i)
            if (FStates[i] == State)
                return FRows[i].data();
        if ((FRows.size() + 1) * FCells > MaxCells)
            return nullptr;
        std::vector<std::uint64_t> Row;
        if (!FStore->empty()) {
            Row = std::move(FStore->back());
            FStore->pop_back();
            std::fill(Row.begin(), Row.end(), 0);
        } else {
            Row.assign(FCells, 0);
        }
        FStates.push_back(State);
        FRows.push_back(std::move(Row));
        return FRows.back().data();
    }

    std::size_t Size() const { return FStates.size(); }
    const TCountState& State(std::size_t i) const { return FStates[i]; }
    const std::uint64_t* Ways(std::size_t i) const { return FRows[i].data(); }

    // Gives the rows back to the store.
    void Release() {
        for (std::vector<std::uint64_t>& Row : FRows)
            FStore->push_back(std::move(Row));
        FRows.clear();
        FStates.clear();
    }

private:
    std::size_t FCells;
    std::vector<std::vector<std::uint64_t>>* FStore;
    std::vector<TCountState> FStates;
    std::vector<std::vector<std::uint64_t>> FRows;
};

class TGridCount final {
public:
    TGridCount(const TExactPrcnts& Exact, std::span<const std::int32_t> Limits,
               std::span<const std::int32_t> UnitCosts)
        : FLimits(Limits), FUnitCosts(UnitCosts) {
        const std::size_t n = Exact.Prcnts.size();
        std::int64_t Step = 0;
        for (const std::int64_t Prcnt : Exact.Prcnts)
            Step = std::gcd(Step, Prcnt);
        for (const std::int64_t Prcnt : Exact.Prcnts)
            FWeights.push_back(Prcnt / Step);
        FNoGap = Exact.MinPrcnt / Step;
        // The first total on the grid at or above the goal; Needed is above 0.
        FFirst = (Exact.Needed + Step - 1) / Step;
        FCells = FFirst + FNoGap;
        FBounded = n <= 64 && FCells <= static_cast<std::int64_t>(MaxCells) &&
                   static_cast<double>(FCells) * static_cast<double>(n) <= MaxWork && CountsFit();
    }

    // Whether the count can be made within the time and memory of a click and its numbers fit in 64 bits.
    bool Bounded() const { return FBounded; }

    std::optional<TVariantCounts> Run(const TProgressSpan& Progress) {
        const auto Cells = static_cast<std::size_t>(FCells);
        std::vector<std::vector<std::uint64_t>> Store;
        TCountLayer Layer(Cells, Store);
        Layer.Row({0, FNoGap})[0] = 1;
        std::vector<std::uint64_t> Running(Cells, 0);
        double Work = 0;
        for (std::size_t Reg = 0; Reg < FWeights.size(); ++Reg) {
            Progress.Report(static_cast<double>(Reg) / static_cast<double>(FWeights.size()));
            TCountLayer Next(Cells, Store);
            for (std::size_t i = 0; i < Layer.Size(); ++i) {
                Work += 4 * static_cast<double>(Cells);
                if (Work > MaxWork || !AddReagent(Reg, Layer.State(i), Layer.Ways(i), Running, Next))
                    return std::nullopt;
            }
            Layer.Release();
            Layer = std::move(Next);
        }
        TVariantCounts Counts;
        for (std::size_t i = 0; i < Layer.Size(); ++i) {
            const std::uint64_t* Ways = Layer.Ways(i);
            for (std::int64_t t = FFirst; t < FCells; ++t) {
                const std::uint64_t Variants = Ways[t];
                Counts.All += Variants;
                if (t - FFirst >= Layer.State(i).LeastGap)
                    Counts.NonOptimal += Variants;
            }
        }
        Progress.Report(1.0);
        return Counts;
    }

private:
    // Every number the count forms is at most the combinations of counts that keep their totals
    // below the cells' end, which must stay below 2^64. (The running sums may wrap around: they are
    // only ever subtracted from one another, which modular arithmetic keeps exact.)
    bool CountsFit() const {
        double Combinations = 1;
        for (std::size_t i = 0; i < FWeights.size(); ++i) {
            const double Useful = static_cast<double>((FCells - 1) / FWeights[i]);
            Combinations *= std::min<double>(std::max(FLimits[i], 0), Useful) + 1;
        }
        return Combinations < 1e19;
    }

    // The least gap after reagent Reg, left with room, meets the staircase of State.
    std::int64_t GapWithRoom(std::size_t Reg, const TCountState& State) const {
        for (std::uint64_t Givers = State.Givers; Givers != 0;) {
            const auto Giver = static_cast<std::size_t>(63 - std::countl_zero(Givers));
            Givers &= ~(std::uint64_t{1} << Giver);
            if (MoveCostsNoMore(FUnitCosts, Giver, Reg))
                return std::min(State.LeastGap, FWeights[Giver] - FWeights[Reg]);
        }
        return State.LeastGap;
    }

    // The staircase once reagent Reg has a unit: it drops the givers whose unit costs no more.
    std::uint64_t WithGiver(std::size_t Reg, std::uint64_t Givers) const {
        for (std::uint64_t Rest = Givers; Rest != 0;) {
            const auto Giver = static_cast<std::size_t>(std::countr_zero(Rest));
            Rest &= Rest - 1;
            if (FUnitCosts[Giver] <= FUnitCosts[Reg])
                Givers &= ~(std::uint64_t{1} << Giver);
        }
        return Givers | (std::uint64_t{1} << Reg);
    }

    // Adds to Next the ways of Ways followed by each count of reagent Reg: none, some with room left,
    // or its limit. False when the states outgrow the cells allowed.
    bool AddReagent(std::size_t Reg, const TCountState& State, const std::uint64_t* Ways,
                    std::vector<std::uint64_t>& Running, TCountLayer& Next) const {
        const std::int64_t Limit = std::max(FLimits[Reg], 0);
        const std::int64_t Weight = FWeights[Reg];
        const std::size_t Cells = Running.size();
        const std::int64_t LeastGapWithRoom = GapWithRoom(Reg, State);

        // None of it: room left when its limit is above 0.
        std::uint64_t* None = Next.Row({State.Givers, Limit > 0 ? LeastGapWithRoom : State.LeastGap});
        if (None == nullptr)
            return false;
        for (std::size_t t = 0; t < Cells; ++t)
            None[t] += Ways[t];
        if (Limit == 0)
            return true;

        const std::uint64_t Givers = WithGiver(Reg, State.Givers);
        const auto W = static_cast<std::size_t>(Weight);
        // Running[t]: the ways to reach t with any count of this reagent, Ways[t] + Ways[t - w] + ...
        for (std::size_t t = 0; t < Cells; ++t)
            Running[t] = Ways[t] + (t >= W ? Running[t - W] : 0);
        // Its limit: no room left. Beyond the cells the shift need not be formed exactly (nor overflow).
        const std::int64_t FullShift =
            std::min<std::int64_t>(Limit, static_cast<std::int64_t>(Cells) / Weight + 1) * Weight;
        if (FullShift < static_cast<std::int64_t>(Cells)) {
            std::uint64_t* Full = Next.Row({Givers, State.LeastGap});
            if (Full == nullptr)
                return false;
            for (auto t = static_cast<std::size_t>(FullShift); t < Cells; ++t)
                Full[t] += Ways[t - static_cast<std::size_t>(FullShift)];
        }
        // From 1 to its limit less 1, with room: Running[t - w] - Running[t - Limit w].
        if (Limit >= 2 && W < Cells) {
            std::uint64_t* Some = Next.Row({Givers, LeastGapWithRoom});
            if (Some == nullptr)
                return false;
            for (std::size_t t = W; t < Cells; ++t) {
                std::uint64_t Sum = Running[t - W];
                if (static_cast<std::int64_t>(t) >= FullShift)
                    Sum -= Running[t - static_cast<std::size_t>(FullShift)];
                Some[t] += Sum;
            }
        }
        return true;
    }

    std::span<const std::int32_t> FLimits;
    std::span<const std::int32_t> FUnitCosts;
    std::vector<std::int64_t> FWeights;
    std::int64_t FNoGap = 0;
    std::int64_t FFirst = 0;
    std::int64_t FCells = 0;
    bool FBounded = false;
};

} // namespace

std::optional<TVariantCounts> CountVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                            const TExactDecimal& Needed, const TProgressSpan& Progress) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return TVariantCounts{};
    const std::size_t n = Recipe.Regs.size();
    const auto Effective = Limits.first(n);
    const std::uint64_t Listed =
        CountAcceptedCombinations(Recipe, Effective, Needed, ShortList, 0, Progress.Part(0, 0.2));
    if (Listed > ShortList)
        return CountVariantsOnGrid(Recipe, Limits, Needed, Progress.Part(0.2, 1));
    ACraftCalcResults List;
    List.Reserve(Listed, n);
    AppendAcceptedCombinations(Recipe, Effective, Needed, List, Listed, Progress.Part(0.2, 0.6));
    const std::int32_t NonOptimal =
        MarkNonOptimalResults(List, Effective, CalcUnitCosts(Recipe), Progress.Part(0.6, 1));
    return TVariantCounts{List.size(), static_cast<std::uint64_t>(NonOptimal)};
}

std::optional<TVariantCounts> CountVariantsOnGrid(const TRecipeInfo& Recipe,
                                                  std::span<const std::int32_t> Limits,
                                                  const TExactDecimal& Needed,
                                                  const TProgressSpan& Progress) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return TVariantCounts{};
    const TExactPrcnts Exact(Recipe, Needed);
    for (std::size_t i = 0; i < Exact.Prcnts.size(); ++i)
        if (Exact.Prcnts[i] <= 0 || (i > 0 && Exact.Prcnts[i] > Exact.Prcnts[i - 1]))
            return std::nullopt;
    const std::vector<std::int32_t> UnitCosts = CalcUnitCosts(Recipe);
    TGridCount Count(Exact, Limits.first(Exact.Prcnts.size()), UnitCosts);
    if (!Count.Bounded())
        return std::nullopt;
    return Count.Run(Progress);
}
