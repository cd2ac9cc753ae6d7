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
// the unit k takes costs no more to buy than the unit j gives up saves, and the moved variant is
// accepted. What a unit given or taken costs depends on the reagent's own count alone: its price where
// the count is beyond the player's stock, nothing within it. With reagents ordered
// strongest first the moved total is the variant's total less p_j - p_k, never more, so it is accepted
// exactly when the variant's waste is at least that gap. A variant is thus non-optimal exactly when its
// waste reaches the least gap of its possible moves; and going through the reagents in order, that
// least gap follows from a little state:
// - for the reagents to come, which of the reagents so far have a unit and may give it to them, and
//   what giving it saves: of two such reagents the later, whose unit saves no less, gives every move the
//   earlier could, and with a smaller gap, so only a staircase of them is kept (later ones saving less);
// - the least gap of the moves found so far.
// Ways to reach each total are counted per such state, adding a reagent's counts a range at a time:
// none, those within the stock, the stock's own count, those beyond it, the limit. In the end a state's
// variants are accepted on the range above, and non-optimal from its least gap on.

namespace {

// Cells the count may hold at once in one layer of states, 2 MB of counts, and the passes over cells
// it may make in all: a few milliseconds.
constexpr std::size_t MaxCells = std::size_t{1} << 18;
constexpr double MaxWork = double{1 << 24};

// A list this short is cheaper to make and mark than a grid of many steps is to count.
constexpr std::uint64_t ShortList = 1 << 14;

struct TCountState {
    // The staircase of reagents that have a unit, as bits; and of them, those whose units are all from
    // stock, so that giving one up saves nothing.
    std::uint64_t Givers = 0;
    std::uint64_t FromStock = 0;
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
    TGridCount(const TExactPrcnts& Exact, std::span<const std::int32_t> Limits, const TReagentPrices& Prices)
        : FLimits(Limits), FPrices(Prices) {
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
        Layer.Row({0, 0, FNoGap})[0] = 1;
        std::vector<std::uint64_t> Running(Cells, 0);
        double Work = 0;
        for (std::size_t Reg = 0; Reg < FWeights.size(); ++Reg) {
            Progress.Report(static_cast<double>(Reg) / static_cast<double>(FWeights.size()));
            TCountLayer Next(Cells, Store);
            const std::vector<TCountRange> Ranges = RangesOf(Reg);
            for (std::size_t i = 0; i < Layer.Size(); ++i) {
                Work += static_cast<double>(1 + std::max<std::size_t>(Ranges.size(), 3)) *
                        static_cast<double>(Cells);
                if (Work > MaxWork || !AddReagent(Reg, Ranges, Layer.State(i), Layer.Ways(i), Running, Next))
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

    // What giving up a unit of the giver in the staircase of State saves.
    std::int64_t SavedBy(std::size_t Giver, const TCountState& State) const {
        return (State.FromStock >> Giver & 1) != 0 ? 0 : FPrices.UnitCost(Giver);
    }

    // The least gap after reagent Reg, left with room where one unit more of it costs Paid, meets the
    // staircase of State: the latest giver saving at least that, since later givers save less.
    std::int64_t GapWithRoom(std::size_t Reg, std::int64_t Paid, const TCountState& State) const {
        for (std::uint64_t Givers = State.Givers; Givers != 0;) {
            const auto Giver = static_cast<std::size_t>(63 - std::countl_zero(Givers));
            Givers &= ~(std::uint64_t{1} << Giver);
            if (Paid <= SavedBy(Giver, State))
                return std::min(State.LeastGap, FWeights[Giver] - FWeights[Reg]);
        }
        return State.LeastGap;
    }

    // The staircase once reagent Reg has a unit whose giving up saves Saved: it drops the givers that
    // save no more.
    TCountState WithGiver(std::size_t Reg, std::int64_t Saved, const TCountState& State) const {
        TCountState Next = State;
        for (std::uint64_t Rest = State.Givers; Rest != 0;) {
            const auto Giver = static_cast<std::size_t>(std::countr_zero(Rest));
            Rest &= Rest - 1;
            if (SavedBy(Giver, State) <= Saved) {
                Next.Givers &= ~(std::uint64_t{1} << Giver);
                Next.FromStock &= ~(std::uint64_t{1} << Giver);
            }
        }
        Next.Givers |= std::uint64_t{1} << Reg;
        if (Saved != FPrices.UnitCost(Reg))
            Next.FromStock |= std::uint64_t{1} << Reg;
        return Next;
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

    // Where the count c of a reagent of weight Weight moves a total, or the cells' end where that lies
    // beyond them (formed without overflow).
    static std::size_t ShiftOf(std::int64_t c, std::int64_t Weight, std::size_t Cells) {
        const auto Whole = static_cast<std::int64_t>(Cells);
        return c > Whole / Weight ? Cells : static_cast<std::size_t>(std::min(c * Weight, Whole));
    }

    // Adds to Next the ways of Ways followed by each count of reagent Reg, a range of Ranges at a time.
    // False when the states outgrow the cells allowed.
    bool AddReagent(std::size_t Reg, const std::vector<TCountRange>& Ranges, const TCountState& State,
                    const std::uint64_t* Ways, std::vector<std::uint64_t>& Running, TCountLayer& Next) const {
        const std::int64_t Limit = std::max(FLimits[Reg], 0);
        const std::int64_t Weight = FWeights[Reg];
        const std::size_t Cells = Running.size();
        const auto W =
            static_cast<std::size_t>(std::min<std::int64_t>(Weight, static_cast<std::int64_t>(Cells)));
        // Running[t]: the ways to reach t with any count of this reagent, Ways[t] + Ways[t - w] + ...
        // (Modular sums: only ever subtracted from one another.)
        for (std::size_t t = 0; t < Cells; ++t)
            Running[t] = Ways[t] + (t >= W && W < Cells ? Running[t - W] : 0);
        for (const TCountRange& Range : Ranges) {
            const std::size_t From = ShiftOf(Range.From, Weight, Cells);
            if (From >= Cells)
                continue;
            const std::size_t To = ShiftOf(Range.To + 1, Weight, Cells);
            TCountState Reached = State;
            if (Range.From > 0)
                Reached = WithGiver(Reg, FPrices.SavedByOneLess(Reg, Range.From), State);
            Reached.LeastGap = Range.From < Limit
                                   ? GapWithRoom(Reg, FPrices.PaidForOneMore(Reg, Range.From), State)
                                   : State.LeastGap;
            std::uint64_t* Row = Next.Row(Reached);
            if (Row == nullptr)
                return false;
            // The ways with a count in the range: Running[t - From] - Running[t - To].
            for (std::size_t t = From; t < Cells; ++t)
                Row[t] += Running[t - From] - (t >= To ? Running[t - To] : 0);
        }
        return true;
    }

    std::span<const std::int32_t> FLimits;
    const TReagentPrices& FPrices;
    std::vector<std::int64_t> FWeights;
    std::int64_t FNoGap = 0;
    std::int64_t FFirst = 0;
    std::int64_t FCells = 0;
    bool FBounded = false;
};

} // namespace

std::optional<TVariantCounts> CountVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                                            const TExactDecimal& Needed, const TProgressSpan& Progress,
                                            std::span<const std::int32_t> Stock) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return TVariantCounts{};
    const std::size_t n = Recipe.Regs.size();
    const auto Effective = Limits.first(n);
    const std::uint64_t Listed =
        CountAcceptedCombinations(Recipe, Effective, Needed, ShortList, 0, Progress.Part(0, 0.2));
    if (Listed > ShortList)
        return CountVariantsOnGrid(Recipe, Limits, Needed, Progress.Part(0.2, 1), Stock);
    ACraftCalcResults List;
    List.Reserve(Listed, n);
    AppendAcceptedCombinations(Recipe, Effective, Needed, List, Listed, Progress.Part(0.2, 0.6), Stock);
    const std::int32_t NonOptimal =
        MarkNonOptimalResults(List, Effective, TReagentPrices(Recipe, Stock), Progress.Part(0.6, 1));
    return TVariantCounts{List.size(), static_cast<std::uint64_t>(NonOptimal)};
}

std::optional<TVariantCounts> CountVariantsOnGrid(const TRecipeInfo& Recipe,
                                                  std::span<const std::int32_t> Limits,
                                                  const TExactDecimal& Needed, const TProgressSpan& Progress,
                                                  std::span<const std::int32_t> Stock) {
    if (!SearchCanAccept(Recipe, Limits, Needed))
        return TVariantCounts{};
    const TExactPrcnts Exact(Recipe, Needed);
    for (std::size_t i = 0; i < Exact.Prcnts.size(); ++i)
        if (Exact.Prcnts[i] <= 0 || (i > 0 && Exact.Prcnts[i] > Exact.Prcnts[i - 1]))
            return std::nullopt;
    const TReagentPrices Prices(Recipe, Stock);
    TGridCount Count(Exact, Limits.first(Exact.Prcnts.size()), Prices);
    if (!Count.Bounded())
        return std::nullopt;
    return Count.Run(Progress);
}
