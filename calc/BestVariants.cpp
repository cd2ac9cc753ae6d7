#include "calc/BestVariants.h"

#include "calc/CompletionBounds.h"
#include "calc/KeptVariants.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/ReachableTotals.h"
#include "calc/SearchSteps.h"
#include "calc/VariantMark.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// A reagent of the prefix that has a unit to give, and what giving it up saves. A later reagent with
// room whose unit costs no more than that makes a move of the two open; of the givers it may take
// from, the latest is the closest in percentage and so gives the least gap.
struct TGiver {
    std::size_t Reg;
    std::int64_t Saved;
};

// The walk of the whole list's search (the same totals, step by step, so the same variants with the
// same sums), keeping the best variants instead of listing them all. Where every percentage is 0 or
// more, each subtree of counts is first bounded: each key of the order gets the least value (in the
// order's sense) any of its variants can have. When those bounds already place every variant of the
// subtree after the worst kept one (the keys compared in turn, and on a tie of all of them the counts,
// which a subtree's fixed counts decide), the subtree is skipped. Children are visited best bounds
// first, so good variants are kept early and the bounds bite soon; a wide level is bounded a block of
// children at a time, the best block split first, so that its cost follows the rows it yields, not
// its width. A page that continues the rows shown has a floor, the last of them: variants up to it
// are passed over, and a subtree whose greatest keys (the same bounds, taken the other way) place
// every variant up to it is skipped.
//
// Without the non-optimal variants, a subtree that holds none that is not is skipped too. A variant
// is non-optimal when its waste reaches the least gap p_j - p_k of its open moves (see VariantMark).
// The prefix fixes some moves: those between its own reagents (their least gap is known), and those
// from a giver of the prefix to a later reagent k that no completion closes, since k never holds as
// many units as would make its next one cost more than the giver's saves, or reach its limit, within
// the accepted totals. Every completion has those moves open, so its least gap is at most the least of
// their gaps, U; a subtree none of whose accepted totals wastes less than U holds no optimal variant.
// Which totals a subtree reaches is known exactly where the grid is small enough for TReachableTotals,
// and otherwise bounded by the grid of its percentages. The same reasoning between two reagents still
// to come lowers the limits the walk goes through before it starts (LimitToOptimal).
class TBestSearch final : private TSearchWalk {
public:
    TBestSearch(const TCalcProblem& Problem, std::uint64_t Count, const TListOrder& Order,
                bool WithNonOptimal, std::span<const std::int32_t> After, const TProgressSpan& Progress,
                std::optional<std::pair<TExactTotal, TExactTotal>> Window)
        : TSearchWalk(Problem, Progress), FRegCount(Problem.Recipe().Regs.size()),
          FKeys(Order.Keys().begin(), Order.Keys().end()), FWithNonOptimal(WithNonOptimal), FMarker(Problem),
          FKept(FKeys.size(), FLimits, Count), FCounts(FRegCount, 0), FScratchKeys(FKeys.size()),
          FChildren(FRegCount), FStairs(FRegCount + 1), FGaps(FRegCount + 1), FLeast(FRegCount + 1),
          FCount(Count) {
        if (Window)
            NarrowTo(Window->first, Window->second);
        // The bounds, like the ranges of counts, rest on totals that never fall as counts grow:
        // percentages of 0 or more. Only a hand-made list breaks that; it is searched through, as the
        // whole list's search does.
        FBounded = RisingFrom(0);
        FOrderChildren = FBounded;
        // The moves' gaps are those of percentages ordered strongest first, as every load orders them.
        bool Ordered = FBounded;
        for (std::size_t i = 0; i < FRegCount; ++i)
            Ordered = Ordered && FPrcnts[i] > 0 && (i == 0 || FPrcnts[i] <= FPrcnts[i - 1]);
        FOptimalOnly = Ordered && !WithNonOptimal;
        FGaps[0] = FMinPrcnt;
        FRoomLimits = FLimits;
        if (FOptimalOnly) {
            LimitToOptimal();
            FindHardGivers();
        }
        if (Ordered)
            FReachable = TReachableTotals::Make(FPrcnts, FLimits, FHigh);
        if (FBounded) {
            FBounds.emplace(FLimits, FPrices, FExact);
            FBounds->NarrowTo(FLow, FHigh);
        }
        if (!After.empty()) {
            // The floor's keys are worked out as the search works out every variant's, so that the
            // variant itself compares equal to them and is left out.
            const TCombinationSums Sums = CalcCombinationSums(FPrices, FExact, After);
            FFloorCounts.assign(After.begin(), After.end());
            FFloorKeys.resize(FKeys.size());
            KeysOf(FFloorKeys, FFloorCounts, Sums.Units, Sums.Cost, LossOf(Sums.Total));
        }
    }

    // Thrown when a run has visited more nodes than its budget.
    struct TBudgetSpent {};

    // The walk from the start. With an aspiration, a subtree whose first key cannot be that good is
    // skipped even while fewer rows than asked for are kept: the rows are then exact only if the
    // run kept as many as asked whose first keys are that good (Exact), since every variant that
    // good was met. NodeBudget, when not 0, ends the run with TBudgetSpent past that many nodes.
    TBestVariants Run(std::optional<std::uint64_t> Aspiration = std::nullopt, std::uint64_t NodeBudget = 0) {
        TBestVariants Found;
        FKept.Clear();
        if (FKept.Full()) {
            // No row is asked for: nothing to search.
            FRowsExact = true;
            return Found;
        }
        FAspiration = Aspiration;
        FCutByAspiration = false;
        FNodeBudget = NodeBudget;
        FNodes = 0;
        FSkipped = FLimited;
        FMet = 0;
        FDone = 0;
        std::fill(std::begin(FLevelWhole), std::end(FLevelWhole), 0.0);
        std::fill(std::begin(FLevelDone), std::end(FLevelDone), 0.0);
        std::fill(FCounts.begin(), FCounts.end(), 0);
        Walk(0, 0, 0, 0);
        FRowsExact = !FCutByAspiration || (FKept.Full() && FKept.WorstKeys()[0] <= *FAspiration);
        FKept.MoveInOrderTo(Found.Rows);
        Found.Complete = !FSkipped;
        Found.Met = FMet;
        FProgress.Report(1.0);
        return Found;
    }

    // Whether the last run's rows are the head of the order.
    bool Exact() const { return FRowsExact; }
    double Done() const { return FDone; }
    void ReportTo(const TProgressSpan& Progress) { FProgress = Progress; }

    // The best first key any row can have: the root's bound, or the floor's key when there is one.
    std::uint64_t BestFirstKey() const {
        std::uint64_t Best = FBounded ? KeyBound(FKeys.front(), TRest{0, 0}, 0, 0) : 0;
        if (!FFloorKeys.empty())
            Best = std::max(Best, FFloorKeys.front());
        return Best;
    }

private:
    using TRest = TCompletionBounds::TRest;
    using TBlock = TCompletionBounds::TBlock;

    // Whether a subtree whose first key is at best FirstBound is skipped: it cannot beat the worst kept
    // row, or misses the aspiration.
    bool BeyondThreshold(std::uint64_t FirstBound) {
        if (FKept.Full() && FirstBound > FKept.WorstKeys()[0])
            return true;
        if (FAspiration && FirstBound > *FAspiration) {
            FCutByAspiration = true;
            return true;
        }
        return false;
    }

    // Up to this many children, each is bounded and they are sorted; a wider level goes by blocks.
    static constexpr std::int64_t MaxOrderedChildren = 256;
    // A block this small is bounded child by child.
    static constexpr std::int64_t SmallBlock = 16;
    // A wider block is split into this many.
    static constexpr std::int64_t BlockSplit = 8;

    // A child and the least first and second keys its variants can have: children are visited in
    // the order of those bounds, so that where the first key ties over many of them (a reagent's
    // units, often 0; a loss, which most orders of small reagents leave at 0) the second one still
    // brings the best variants first.
    struct TChild {
        std::uint64_t Bound;
        std::uint64_t SecondBound;
        std::int64_t Count;
    };

    // A block of children of a wide level, or one child (From == To), with its bounds.
    struct TBlockEntry {
        std::uint64_t Bound;
        std::uint64_t SecondBound;
        std::int64_t From;
        std::int64_t To;
        bool Child;
        // The highest total its variants worth keeping may have.
        TExactTotal High;
        // The heap's top is the best.
        bool operator<(const TBlockEntry& Other) const {
            if (Bound != Other.Bound)
                return Bound > Other.Bound;
            if (SecondBound != Other.SecondBound)
                return SecondBound > Other.SecondBound;
            return From > Other.From;
        }
    };

    // The key of a variant, or of a bound's value, in the order's sense: smaller comes first.
    static std::uint64_t Directed(const TSortKey& Key, std::uint64_t Ascending) {
        return Key.Descending ? ~Ascending : Ascending;
    }

    void KeysOf(std::span<std::uint64_t> Keys, std::span<const std::int32_t> Counts, std::uint64_t Units,
                std::int64_t Cost, const TExactDecimal& Loss) const {
        for (std::size_t k = 0; k < FKeys.size(); ++k) {
            const TSortKey& Key = FKeys[k];
            std::uint64_t Value = 0;
            switch (Key.Field) {
            case TCalcSortField::sfTotalCount:
                Value = Units;
                break;
            case TCalcSortField::sfCost:
                Value = KeyOfSigned(Cost);
                break;
            case TCalcSortField::sfLossPrcnt:
                Value = KeyOfSigned(UnitsAt(Loss, LossPlaces));
                break;
            case TCalcSortField::sfRegCount:
                Value = KeyOfSigned(Counts[static_cast<std::size_t>(Key.RegNum)]);
                break;
            }
            Keys[k] = Directed(Key, Value);
        }
    }

    // The least key (in the order's sense) that a variant of the reagents of Rest can have, with the
    // counts before Rest.First fixed and their sums at hand; Latest, the greatest. Without the
    // non-optimal variants, a completion either has none of the reagents that would make moves open
    // give a unit, or has one of them, j, give: then the later reagents whose gap to j every waste of
    // the window reaches hold at least what closes those moves. Every completion is in one of these
    // cases, so the key is bounded by the extreme of its bounds over them.
    std::uint64_t KeyBound(const TSortKey& Key, const TRest& Rest, std::uint64_t Units, TWideCost Cost,
                           bool Latest = false) const {
        if (!FOptimalOnly || FHardGivers.empty() || FHardGivers.back() < Rest.First)
            return PlainKeyBound(Key, Rest, Units, Cost, Latest);
        const auto Fewest = [&Rest](std::size_t Reg) -> std::int64_t {
            std::int64_t Least = Rest.Least.empty() ? 0 : Rest.Least[Reg];
            if (Rest.Block && Reg == Rest.First)
                Least = std::max(Least, Rest.Block->From);
            return Least;
        };
        std::optional<std::uint64_t> Bound;
        const auto Take = [&](const TRest& Case) {
            const std::uint64_t Value = PlainKeyBound(Key, Case, Units, Cost, Latest);
            Bound = !Bound ? Value : Latest ? std::max(*Bound, Value) : std::min(*Bound, Value);
        };
        // None of them gives.
        bool NoneGives = true;
        FScratchMost.assign(FRegCount, std::numeric_limits<std::int64_t>::max());
        for (const std::size_t j : FHardGivers)
            if (j >= Rest.First) {
                NoneGives = NoneGives && Fewest(j) == 0;
                FScratchMost[j] = 0;
            }
        if (NoneGives) {
            TRest Case = Rest;
            Case.Most = FScratchMost;
            Take(Case);
        }
        // j gives.
        for (const std::size_t j : FHardGivers) {
            if (j < Rest.First)
                continue;
            FScratchGiving.assign(FRegCount, 0);
            for (std::size_t i = 0; i < FRegCount; ++i)
                FScratchGiving[i] = Fewest(i);
            FScratchGiving[j] = std::max<std::int64_t>(FScratchGiving[j], 1);
            bool Possible = FScratchGiving[j] <= FLimits[j];
            for (const auto& [k, Closing] : FHardLeast[j]) {
                FScratchGiving[k] = std::max(FScratchGiving[k], Closing);
                Possible = Possible && FScratchGiving[k] <= FLimits[k];
            }
            if (!Possible)
                continue;
            TRest Case = Rest;
            Case.Least = FScratchGiving;
            if (Case.Block) {
                // The block's own count is in Least now.
                Case.Block->From = std::min(FScratchGiving[Rest.First], Case.Block->To);
                if (FScratchGiving[Rest.First] > Rest.Block->To)
                    continue;
            }
            Take(Case);
        }
        // No case at all: no completion is optimal, and nothing can be worse.
        if (!Bound)
            return Latest ? 0 : std::numeric_limits<std::uint64_t>::max();
        return *Bound;
    }

    std::uint64_t PlainKeyBound(const TSortKey& Key, const TRest& Rest, std::uint64_t Units, TWideCost Cost,
                                bool Latest) const {
        const TCompletionBounds& Bounds = *FBounds;
        const bool Low = Key.Descending == Latest;
        std::uint64_t Value = 0;
        switch (Key.Field) {
        case TCalcSortField::sfTotalCount:
            Value = Units + static_cast<std::uint64_t>(Low ? Bounds.MinUnits(Rest) : Bounds.MaxUnits(Rest));
            break;
        case TCalcSortField::sfCost:
            Value = KeyOfSigned(ClampCost(Cost + (Low ? Bounds.MinCost(Rest) : Bounds.MaxCost(Rest))));
            break;
        case TCalcSortField::sfLossPrcnt:
            Value = KeyOfSigned(
                UnitsAt(LossOf(FNeeded + (Low ? Bounds.MinLoss(Rest) : Bounds.MaxLoss(Rest))), LossPlaces));
            break;
        case TCalcSortField::sfRegCount: {
            const auto Reg = static_cast<std::size_t>(Key.RegNum);
            const std::int64_t Count = Reg < Rest.First ? FCounts[Reg]
                                       : Low            ? Bounds.MinCountOf(Reg, Rest)
                                                        : Bounds.MaxCountOf(Reg, Rest);
            Value = KeyOfSigned(Count);
            break;
        }
        }
        return Directed(Key, Value);
    }

    // Whether no variant of the reagents of Rest (counts before Rest.First fixed) can come before the
    // worst kept one. FirstBound, when given, is the first key's bound, already worked out.
    bool CannotBeatWorst(const TRest& Rest, std::uint64_t Units, TWideCost Cost,
                         std::optional<std::uint64_t> FirstBound) const {
        const auto Worst = FKept.WorstKeys();
        for (std::size_t k = 0; k < FKeys.size(); ++k) {
            const std::uint64_t Bound =
                k == 0 && FirstBound ? *FirstBound : KeyBound(FKeys[k], Rest, Units, Cost);
            if (Bound != Worst[k])
                return Bound > Worst[k];
        }
        // Every key may tie: the subtree's fixed counts then decide against the worst one's, and a
        // block's least count of its reagent after them.
        const auto WorstCounts = FKept.WorstCounts();
        const auto First = static_cast<std::ptrdiff_t>(Rest.First);
        if (!std::equal(WorstCounts.begin(), WorstCounts.begin() + First, FCounts.begin()))
            return std::lexicographical_compare(WorstCounts.begin(), WorstCounts.begin() + First,
                                                FCounts.begin(), FCounts.begin() + First);
        return Rest.Block && WorstCounts[Rest.First] < Rest.Block->From;
    }

    // Whether every variant of the reagents of Rest comes no later than the floor: the mirror of
    // CannotBeatWorst, with the greatest keys they can have.
    bool CannotPassFloor(const TRest& Rest, std::uint64_t Units, TWideCost Cost) const {
        for (std::size_t k = 0; k < FKeys.size(); ++k) {
            const std::uint64_t Bound = KeyBound(FKeys[k], Rest, Units, Cost, true);
            if (Bound != FFloorKeys[k])
                return Bound < FFloorKeys[k];
        }
        const auto First = static_cast<std::ptrdiff_t>(Rest.First);
        if (!std::equal(FFloorCounts.begin(), FFloorCounts.begin() + First, FCounts.begin()))
            return std::lexicographical_compare(FCounts.begin(), FCounts.begin() + First,
                                                FFloorCounts.begin(), FFloorCounts.begin() + First);
        return Rest.Block && Rest.Block->To < FFloorCounts[Rest.First];
    }

    // Whether the variant whose keys are at hand comes after the floor.
    bool AfterFloor() const {
        for (std::size_t k = 0; k < FKeys.size(); ++k)
            if (FScratchKeys[k] != FFloorKeys[k])
                return FScratchKeys[k] > FFloorKeys[k];
        return std::lexicographical_compare(FFloorCounts.begin(), FFloorCounts.end(), FCounts.begin(),
                                            FCounts.end());
    }

    // The least count of reagent k at which a move to it from a giver whose unit saves Saved is closed:
    // where its next unit costs more than that (within its stock a unit costs nothing, beyond it its
    // price), or its limit.
    std::int64_t ClosedFrom(std::size_t k, std::int64_t Saved) const {
        const std::int64_t Limit = FRoomLimits[k];
        const std::int64_t Stock = FPrices.Stock(k);
        if (Saved < 0 && Stock > 0)
            return 0;
        if (FPrices.UnitCost(k) <= Saved)
            return Limit;
        return std::min(Stock, Limit);
    }

    // The most units of reagent k an accepted variant walked here holds, the others at Total.
    std::int64_t MostUnitsOf(std::size_t k, TExactTotal Total) const {
        const TExactTotal Room = FHigh - Total;
        if (Room < 0)
            return -1;
        // Within 64 bits nearly always, where a division is one instruction.
        if (Room <= std::numeric_limits<std::int64_t>::max())
            return std::min(FLimits[k], static_cast<std::int64_t>(Room) / FPrcnts[k]);
        return static_cast<std::int64_t>(std::min<TExactTotal>(FLimits[k], Room / FPrcnts[k]));
    }

    // Whether a move from a giver saving Saved to reagent k is open in every accepted variant whose
    // other reagents make Total: k never holds as many units as close it.
    bool AlwaysOpen(std::size_t k, std::int64_t Saved, TExactTotal Total) const {
        return MostUnitsOf(k, Total) < ClosedFrom(k, Saved);
    }

    // Counts no optimal variant of the window has: a reagent j with a later reagent k such that the
    // move from j to k is open in every accepted variant where j gives (k never holds as many units as
    // would close it), when the window's every waste is at least their gap. Then j gives in no optimal
    // variant: beyond its stock (a unit saving its price), or within it too (a unit saving nothing).
    // Each limit lowered may close no more moves but may keep k from the counts that close them, so it
    // goes on until nothing changes. The walk then goes only through the counts left; the moves keep
    // the limits as they were.
    void LimitToOptimal() {
        const TExactTotal LeastWaste = FLow - FNeeded;
        for (bool Changed = true; Changed;) {
            Changed = false;
            for (std::size_t j = 0; j < FRegCount; ++j) {
                const std::int64_t Stock = FPrices.Stock(j);
                for (std::size_t k = j + 1; k < FRegCount && FLimits[j] > 0; ++k) {
                    if (FPrcnts[j] - FPrcnts[k] > LeastWaste)
                        continue;
                    std::int64_t Most = FLimits[j];
                    if (Stock < Most &&
                        AlwaysOpen(k, FPrices.UnitCost(j), static_cast<TExactTotal>(Stock + 1) * FPrcnts[j]))
                        Most = Stock;
                    if (Most <= Stock && Most > 0 && AlwaysOpen(k, 0, FPrcnts[j]))
                        Most = 0;
                    if (Most < FLimits[j]) {
                        FLimits[j] = Most;
                        FSkipped = true;
                        Changed = true;
                    }
                }
            }
        }
    }

    // The reagents whose unit, given, makes moves to later reagents open that every waste of the window
    // reaches, and of those later ones, how many units close them: what any optimal variant where the
    // reagent gives holds at least.
    void FindHardGivers() {
        const TExactTotal LeastWaste = FLow - FNeeded;
        FHardLeast.assign(FRegCount, {});
        for (std::size_t j = 0; j < FRegCount; ++j) {
            if (FLimits[j] <= 0)
                continue;
            // The least a unit of j saves: nothing within its stock, its price beyond.
            const std::int64_t Saved =
                FPrices.Stock(j) > 0 ? std::min<std::int64_t>(0, FPrices.UnitCost(j)) : FPrices.UnitCost(j);
            for (std::size_t k = j + 1; k < FRegCount; ++k)
                if (FPrcnts[j] - FPrcnts[k] <= LeastWaste)
                    if (const std::int64_t Closing = ClosedFrom(k, Saved); Closing > 0)
                        FHardLeast[j].emplace_back(k, Closing);
            if (!FHardLeast[j].empty())
                FHardGivers.push_back(j);
        }
    }

    // The moves a count c of reagent Reg adds to the prefix's: the least gap and the staircase of
    // givers of the prefix with it, into Gap and Stair.
    void MovesWith(std::size_t Reg, std::int64_t c, std::int64_t& Gap, std::vector<TGiver>& Stair) const {
        Gap = FGaps[Reg];
        Stair = FStairs[Reg];
        if (c < FRoomLimits[Reg])
            if (const TGiver* Giver = LatestGiving(Stair, FPrices.PaidForOneMore(Reg, c)))
                Gap = std::min(Gap, FPrcnts[Giver->Reg] - FPrcnts[Reg]);
        if (c > 0) {
            const std::int64_t Saved = FPrices.SavedByOneLess(Reg, c);
            while (!Stair.empty() && Stair.back().Saved <= Saved)
                Stair.pop_back();
            Stair.push_back({Reg, Saved});
        }
    }

    // The latest giver of Stair whose unit saves at least Paid; the staircase saves less and less.
    static const TGiver* LatestGiving(const std::vector<TGiver>& Stair, std::int64_t Paid) {
        for (std::size_t i = Stair.size(); i-- > 0;)
            if (Stair[i].Saved >= Paid)
                return &Stair[i];
        return nullptr;
    }

    // What an optimal completion of the reagents from First on needs, the prefix at Total with the
    // moves Gap and Stair (see the class): per later reagent, the fewest units it holds, into Least
    // (empty for none), and the highest accepted total it can have; none when no completion can be
    // optimal. A move from a giver to a later reagent k whose gap every waste of the window reaches is
    // open while k holds fewer units than close it, so an optimal completion holds at least those.
    // With a block, reagent First's count lies in it (its moves, those of the block's first count, are
    // in Gap and Stair).
    std::optional<TExactTotal> OptimalHigh(std::size_t First, TExactTotal Total, std::int64_t Gap,
                                           const std::vector<TGiver>& Stair, std::vector<std::int64_t>& Least,
                                           const std::optional<TBlock>& Block = std::nullopt) const {
        TExactTotal Forced = Block ? Step(Total, Block->From, First) : Total;
        Least.clear();
        const TExactTotal LeastWaste = FLow - FNeeded;
        const std::size_t After = First + (Block ? 1 : 0);
        for (std::size_t k = After; k < FRegCount; ++k) {
            std::int64_t Units = 0;
            for (const TGiver& Giver : Stair)
                if (FPrcnts[Giver.Reg] - FPrcnts[k] <= LeastWaste)
                    Units = std::max(Units, ClosedFrom(k, Giver.Saved));
            if (Units == 0)
                continue;
            if (Units > FLimits[k])
                return std::nullopt;
            if (Least.empty())
                Least.assign(FRegCount, 0);
            Least[k] = Units;
            Forced = Step(Forced, Units, k);
        }
        if (Forced > FHigh)
            return std::nullopt;
        std::int64_t Bound = Gap;
        for (std::size_t k = After; k < FRegCount && Bound > 0; ++k) {
            const TExactTotal Others = Least.empty() ? Forced : Step(Forced, -Least[k], k);
            for (std::size_t i = Stair.size(); i-- > 0;) {
                const std::int64_t MoveGap = FPrcnts[Stair[i].Reg] - FPrcnts[k];
                if (MoveGap >= Bound)
                    break;
                if (AlwaysOpen(k, Stair[i].Saved, Others)) {
                    Bound = MoveGap;
                    break;
                }
            }
        }
        // Accepted totals that waste less than Bound.
        const TExactTotal High = std::min<TExactTotal>(FHigh, TExactTotal{FNeeded} + Bound - 1);
        if (High < FLow)
            return std::nullopt;
        if (FReachable ? !FReachable->Any(First, FLow - Forced, High - Forced)
                       : FNeeded + FBounds->MinLoss(TRest{First, Total, Block, std::nullopt, Least}) > High)
            return std::nullopt;
        return High;
    }

    // The highest total a child of the node at Reg with count c, at Next, may end in as a variant worth
    // keeping, judged by its totals alone: one it can reach exactly, and without the non-optimal ones,
    // one that may be optimal (the fewest units of the later reagents then in FScratchLeast). None when
    // there is none.
    std::optional<TExactTotal> ChildHigh(std::size_t Reg, std::int64_t c, TExactTotal Next) {
        FScratchLeast.clear();
        if (FReachable && !FReachable->Any(Reg + 1, FLow - Next, FHigh - Next))
            return std::nullopt;
        if (!FOptimalOnly)
            return FHigh;
        std::int64_t Gap = 0;
        MovesWith(Reg, c, Gap, FScratchStair);
        return OptimalHigh(Reg + 1, Next, Gap, FScratchStair, FScratchLeast);
    }

    // The same for a block of children that take the same moves (none of 0, 1, the stock, one beyond
    // and the limit inside it but at its start): the block reaches what its first child's node would
    // with the reagent free, and its moves are those of its first child, whose total is the least.
    std::optional<TExactTotal> BlockHigh(std::size_t Reg, TExactTotal Total, std::int64_t From,
                                         std::int64_t To) {
        FScratchLeast.clear();
        const TExactTotal First = Step(Total, From, Reg);
        if (FReachable && !FReachable->Any(Reg, FLow - First, FHigh - First))
            return std::nullopt;
        if (!FOptimalOnly)
            return FHigh;
        std::int64_t Gap = 0;
        MovesWith(Reg, From, Gap, FScratchStair);
        return OptimalHigh(Reg, Total, Gap, FScratchStair, FScratchLeast, TBlock{From, To});
    }

    // How much of the walk the counts [From, To] of reagent Reg below a prefix at Total stand for: the
    // room their completions have, to the power of the reagents after Reg (the volume those fill),
    // summed over the counts, for a wide range as an integral. The walk's share done is the weight of
    // the first two levels' counts dealt with, so that the bar moves with the work, not with the number
    // of children, of which a few may hold nearly all of it.
    double WeightOf(std::size_t Reg, TExactTotal Total, std::int64_t From, std::int64_t To) const {
        const double Whole = std::max(static_cast<double>(FHigh), 1.0);
        const double Power = static_cast<double>(FRegCount - 1 - Reg);
        const double Step = static_cast<double>(FPrcnts[Reg]) / Whole;
        const double Room = static_cast<double>(FHigh - Total) / Whole;
        const auto Volume = [&](double Left) { return std::pow(std::max(Left, 0.0), Power); };
        if (To - From < 64) {
            double Sum = 0;
            for (std::int64_t c = From; c <= To; ++c)
                Sum += Volume(Room - static_cast<double>(c) * Step);
            return Sum;
        }
        const double A = std::max(Room - static_cast<double>(From) * Step, 0.0);
        const double B = std::max(Room - static_cast<double>(To + 1) * Step, 0.0);
        return (std::pow(A, Power + 1) - std::pow(B, Power + 1)) / ((Power + 1) * Step);
    }

    // The counts [From, To] of reagent Reg below a prefix at Total have been dealt with.
    void Resolved(std::size_t Reg, TExactTotal Total, std::int64_t From, std::int64_t To) {
        if (Reg > 1 || !FBounded)
            return;
        FLevelDone[Reg] += WeightOf(Reg, Total, From, To);
        NoteProgress();
    }

    void BeginLevel(std::size_t Reg, TExactTotal Total, std::int64_t From, std::int64_t To) {
        if (Reg > 1)
            return;
        FLevelWhole[Reg] = WeightOf(Reg, Total, From, To);
        FLevelDone[Reg] = 0;
        if (Reg == 0)
            FLevelWhole[1] = 0;
    }

    void EndLevel(std::size_t Reg) {
        if (Reg > 1)
            return;
        FLevelDone[Reg] = FLevelWhole[Reg];
        NoteProgress();
    }

    // The child of the first level being walked.
    void BeginChild(std::size_t Reg, TExactTotal Total, std::int64_t c) {
        if (Reg == 0)
            FChildWeight = WeightOf(0, Total, c, c);
    }

    void NoteProgress() {
        if (!(FLevelWhole[0] > 0))
            return;
        double Done = FLevelDone[0];
        if (FLevelWhole[1] > 0)
            Done += FChildWeight * std::min(FLevelDone[1] / FLevelWhole[1], 1.0);
        FDone = std::max(FDone, std::min(Done / FLevelWhole[0], 1.0));
    }

    // The same for a list that cannot be bounded, walked count by count.
    void NoteUnboundedProgress(std::size_t Reg, double Done, double Children) {
        if (Children <= 0)
            return;
        if (Reg == 0) {
            FFirstLevelChild = Done;
            FFirstLevelChildren = Children;
            FDone = Done / Children;
        } else if (Reg == 1 && FFirstLevelChildren > 0) {
            FDone = (FFirstLevelChild + Done / Children) / FFirstLevelChildren;
        }
    }

    void Tick(std::uint64_t Work) {
        TSearchWalk::Tick(Work, [this] { return FDone; });
    }

    void Walk(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        if (FNodeBudget != 0 && ++FNodes > FNodeBudget)
            throw TBudgetSpent();
        if (Reg + 1 == FRegCount) {
            WalkWeakest(Total, Units, Cost);
            return;
        }
        Tick(1);
        if (!FBounded) {
            const auto Counts = static_cast<double>(FLimits[Reg] + 1);
            ForEachCountWorthAVisit(Reg, Total, [&](std::int64_t c, TExactTotal Next) {
                NoteUnboundedProgress(Reg, static_cast<double>(c), Counts);
                Enter(Reg, c, Next, Units, Cost, std::nullopt);
            });
            FCounts[Reg] = 0;
            return;
        }
        auto [From, To] = LevelRange(Reg, Total);
        // An optimal variant below this prefix holds at least so many units of this reagent.
        if (FOptimalOnly && !FLeast[Reg].empty() && FLeast[Reg][Reg] > From) {
            From = FLeast[Reg][Reg];
            FSkipped = true;
        }
        if (To < From)
            return;
        BeginLevel(Reg, Total, From, To);
        if (To - From < MaxOrderedChildren)
            WalkChildren(Reg, Total, Units, Cost, From, To);
        else
            WalkBlocks(Reg, Total, Units, Cost, From, To);
        EndLevel(Reg);
        FCounts[Reg] = 0;
    }

    // A level of few children: each bounded, then visited best first.
    void WalkChildren(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost,
                      std::int64_t From, std::int64_t To) {
        std::vector<TChild>& Children = FChildren[Reg];
        Children.clear();
        for (std::int64_t c = From; c <= To; ++c) {
            const TExactTotal ChildTotal = Step(Total, c, Reg);
            const auto High = ChildHigh(Reg, c, ChildTotal);
            if (!High) {
                FSkipped = true;
                Resolved(Reg, Total, c, c);
                continue;
            }
            FCounts[Reg] = static_cast<std::int32_t>(c);
            const TChildBounds Bounds = ChildBounds(Reg, c, ChildTotal, Units, Cost, *High);
            Children.push_back({Bounds.First, Bounds.Second, c});
        }
        std::stable_sort(Children.begin(), Children.end(), [](const TChild& A, const TChild& B) {
            return A.Bound != B.Bound ? A.Bound < B.Bound : A.SecondBound < B.SecondBound;
        });
        for (std::size_t i = 0; i < Children.size(); ++i) {
            // Ordered by the first key's bound, each later child is no better than the one before.
            if (BeyondThreshold(Children[i].Bound)) {
                FSkipped = true;
                return;
            }
            const std::int64_t c = Children[i].Count;
            BeginChild(Reg, Total, c);
            Enter(Reg, c, Step(Total, c, Reg), Units, Cost, Children[i].Bound);
            Resolved(Reg, Total, c, c);
        }
    }

    struct TChildBounds {
        std::uint64_t First;
        std::uint64_t Second;
    };

    TChildBounds ChildBounds(std::size_t Reg, std::int64_t c, TExactTotal ChildTotal, std::uint64_t Units,
                             TWideCost Cost, TExactTotal High) const {
        const TRest Rest{Reg + 1, ChildTotal, std::nullopt, High, FScratchLeast};
        const std::uint64_t ChildUnits = Units + static_cast<std::uint64_t>(c);
        const TWideCost ChildCost = Cost + CostOf(c, Reg);
        return {KeyBound(FKeys.front(), Rest, ChildUnits, ChildCost),
                FKeys.size() > 1 ? KeyBound(FKeys[1], Rest, ChildUnits, ChildCost) : 0};
    }

    // A wide level: blocks of children best bound first, a block split or bounded child by child when
    // it comes up, until the best left cannot beat the worst kept variant.
    void WalkBlocks(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost,
                    std::int64_t From, std::int64_t To) {
        std::vector<TBlockEntry> Heap;
        const auto Push = [&](std::int64_t A, std::int64_t B) {
            if (A == B) {
                const TExactTotal ChildTotal = Step(Total, A, Reg);
                const auto High = ChildHigh(Reg, A, ChildTotal);
                if (!High) {
                    FSkipped = true;
                    Resolved(Reg, Total, A, A);
                    return;
                }
                FCounts[Reg] = static_cast<std::int32_t>(A);
                const TChildBounds Bounds = ChildBounds(Reg, A, ChildTotal, Units, Cost, *High);
                Heap.push_back({Bounds.First, Bounds.Second, A, A, true, *High});
            } else {
                const auto High = BlockHigh(Reg, Total, A, B);
                if (!High) {
                    FSkipped = true;
                    Resolved(Reg, Total, A, B);
                    return;
                }
                const TRest Rest{Reg, Total, TBlock{A, B}, *High, FScratchLeast};
                Heap.push_back({KeyBound(FKeys.front(), Rest, Units, Cost),
                                FKeys.size() > 1 ? KeyBound(FKeys[1], Rest, Units, Cost) : 0, A, B, false,
                                *High});
            }
            std::push_heap(Heap.begin(), Heap.end());
        };
        // Blocks over which a count takes the same moves: the first and last counts, those at the
        // stock and one beyond it start blocks of their own.
        const std::int64_t Stock = FPrices.Stock(Reg);
        std::vector<std::int64_t> Starts{From, 1, Stock, Stock + 1, FRoomLimits[Reg], To + 1};
        std::sort(Starts.begin(), Starts.end());
        Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
        for (std::size_t i = 0; i + 1 < Starts.size(); ++i)
            if (Starts[i] >= From && Starts[i] <= To)
                Push(Starts[i], std::min(Starts[i + 1] - 1, To));
        while (!Heap.empty()) {
            std::pop_heap(Heap.begin(), Heap.end());
            const TBlockEntry Entry = Heap.back();
            Heap.pop_back();
            if (BeyondThreshold(Entry.Bound)) {
                FSkipped = true;
                break;
            }
            if (Entry.Child) {
                BeginChild(Reg, Total, Entry.From);
                Enter(Reg, Entry.From, Step(Total, Entry.From, Reg), Units, Cost, Entry.Bound);
                Resolved(Reg, Total, Entry.From, Entry.From);
                continue;
            }
            BlockHigh(Reg, Total, Entry.From, Entry.To);
            const TRest Rest{Reg, Total, TBlock{Entry.From, Entry.To}, Entry.High, FScratchLeast};
            if ((FKept.Full() && CannotBeatWorst(Rest, Units, Cost, Entry.Bound)) ||
                (!FFloorKeys.empty() && CannotPassFloor(Rest, Units, Cost))) {
                FSkipped = true;
                Resolved(Reg, Total, Entry.From, Entry.To);
                continue;
            }
            const std::int64_t Size = Entry.To - Entry.From + 1;
            if (Size <= SmallBlock) {
                for (std::int64_t c = Entry.From; c <= Entry.To; ++c)
                    Push(c, c);
                continue;
            }
            const std::int64_t Part = (Size + BlockSplit - 1) / BlockSplit;
            for (std::int64_t A = Entry.From; A <= Entry.To; A += Part)
                Push(A, std::min(A + Part - 1, Entry.To));
        }
    }

    void Enter(std::size_t Reg, std::int64_t c, TExactTotal Next, std::uint64_t Units, TWideCost Cost,
               std::optional<std::uint64_t> FirstBound) {
        FCounts[Reg] = static_cast<std::int32_t>(c);
        const std::uint64_t NextUnits = Units + static_cast<std::uint64_t>(c);
        const TWideCost NextCost = Cost + CostOf(c, Reg);
        TRest Rest{Reg + 1, Next};
        if (FOptimalOnly) {
            MovesWith(Reg, c, FGaps[Reg + 1], FStairs[Reg + 1]);
            Rest.High = OptimalHigh(Reg + 1, Next, FGaps[Reg + 1], FStairs[Reg + 1], FLeast[Reg + 1]);
            if (!Rest.High) {
                FSkipped = true;
                return;
            }
            Rest.Least = FLeast[Reg + 1];
        }
        if (FBounded && FAspiration) {
            if (!FirstBound)
                FirstBound = KeyBound(FKeys.front(), Rest, NextUnits, NextCost);
            if (*FirstBound > *FAspiration) {
                FCutByAspiration = true;
                FSkipped = true;
                return;
            }
        }
        if (FBounded && FKept.Full() && CannotBeatWorst(Rest, NextUnits, NextCost, FirstBound)) {
            FSkipped = true;
            return;
        }
        if (FBounded && !FFloorKeys.empty() && CannotPassFloor(Rest, NextUnits, NextCost)) {
            FSkipped = true;
            return;
        }
        Walk(Reg + 1, Next, NextUnits, NextCost);
    }

    void WalkWeakest(TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        const std::size_t Reg = FRegCount - 1;
        const TCountRange Range = WeakestRange(Total);
        std::uint64_t Met = 0;
        for (std::int64_t c = Range.From; c <= Range.To; ++c) {
            const TExactTotal Final = Step(Total, c, Reg);
            ++Met;
            FCounts[Reg] = static_cast<std::int32_t>(c);
            const std::uint64_t VariantUnits = Units + static_cast<std::uint64_t>(c);
            const std::int64_t VariantCost = ClampCost(Cost + CostOf(c, Reg));
            const TExactDecimal Loss = LossOf(Final);
            KeysOf(FScratchKeys, FCounts, VariantUnits, VariantCost, Loss);
            if (!FFloorKeys.empty() && !AfterFloor())
                continue;
            if (!FKept.Beats(FScratchKeys, FCounts))
                continue;
            if (!FWithNonOptimal && FMarker.IsNonOptimal(FCounts))
                continue;
            FKept.Keep(FScratchKeys, FCounts, VariantUnits, VariantCost, Loss);
        }
        FCounts[Reg] = 0;
        FMet += Met;
        Tick(Met + 1);
    }

    const std::size_t FRegCount;
    const std::vector<TSortKey> FKeys;
    const bool FWithNonOptimal;
    const TVariantMarker FMarker;
    TKeptVariants FKept;
    std::optional<TCompletionBounds> FBounds;
    std::optional<TReachableTotals> FReachable;
    bool FBounded = false;
    bool FOrderChildren = false;
    bool FOptimalOnly = false;
    std::vector<std::int32_t> FCounts;
    std::vector<std::uint64_t> FScratchKeys;
    // The row the search continues after, with its keys; empty from the start of the order.
    std::vector<std::int32_t> FFloorCounts;
    std::vector<std::uint64_t> FFloorKeys;
    // One list of children per level, reused.
    std::vector<std::vector<TChild>> FChildren;
    // Per level, the moves of the prefix before it: its staircase of givers and its least gap.
    std::vector<std::vector<TGiver>> FStairs;
    std::vector<std::int64_t> FGaps;
    std::vector<TGiver> FScratchStair;
    // Per level, the fewest units of each reagent an optimal completion of its prefix holds (empty for
    // none); the same for a child or block being judged.
    std::vector<std::vector<std::int64_t>> FLeast;
    std::vector<std::int64_t> FScratchLeast;
    mutable std::vector<std::int64_t> FScratchGiving;
    mutable std::vector<std::int64_t> FScratchMost;
    // Per reagent, the later reagents and the units that close the moves its unit would open (see
    // FindHardGivers); the reagents that have any, in order.
    std::vector<std::vector<std::pair<std::size_t, std::int64_t>>> FHardLeast;
    std::vector<std::size_t> FHardGivers;
    // The effective limits: a count below its reagent's has room for a unit more. The walk's own
    // limits may be lower (LimitToOptimal).
    std::vector<std::int64_t> FRoomLimits;
    bool FSkipped = false;
    // The walk's limits are lower than the effective ones (LimitToOptimal).
    bool FLimited = false;
    const std::uint64_t FCount;
    std::optional<std::uint64_t> FAspiration;
    bool FCutByAspiration = false;
    bool FRowsExact = false;
    std::uint64_t FNodeBudget = 0;
    std::uint64_t FNodes = 0;
    std::uint64_t FMet = 0;
    double FDone = 0;
    // Per first and second level, the weight of its counts in all and dealt with (WeightOf), and the
    // weight of the first level's child being walked.
    double FLevelWhole[2] = {0, 0};
    double FLevelDone[2] = {0, 0};
    double FChildWeight = 0;
    double FFirstLevelChild = 0;
    double FFirstLevelChildren = 0;
};

// Nodes a plain walk may visit before the search goes by aspirations: far more than a page of rows
// takes where the bounds order the walk well, a few milliseconds.
constexpr std::uint64_t PlainWalkNodes = std::uint64_t{1} << 16;

// The search, walked plainly; where that takes long (the rows kept first are far from the best, and
// the bounds bite late), walked again with an aspiration for the first key: from the best any row can
// have, then twice as far each time, until a run keeps as many rows as asked for within it. Every run
// visits only what may be that good, and the last is at most twice as far as the rows' own keys.
TBestVariants SearchWithAspiration(TBestSearch&& Search, const TProgressSpan& Progress) {
    try {
        return Search.Run(std::nullopt, PlainWalkNodes);
    } catch (const TBestSearch::TBudgetSpent&) {
    }
    const double Started = Search.Done();
    const std::uint64_t Best = Search.BestFirstKey();
    std::uint64_t Reach = 0;
    for (double Share = 1;; Share *= 2) {
        const TProgressSpan Part = Progress.Part(Started, 1).Part(1 - 1 / Share, 1 - 1 / (2 * Share));
        Search.ReportTo(Part);
        const std::uint64_t Aspiration = Best > std::numeric_limits<std::uint64_t>::max() - Reach
                                             ? std::numeric_limits<std::uint64_t>::max()
                                             : Best + Reach;
        TBestVariants Found = Search.Run(Aspiration);
        if (Search.Exact() || Aspiration == std::numeric_limits<std::uint64_t>::max()) {
            Progress.Report(1.0);
            return Found;
        }
        Reach = Reach == 0                                              ? 1
                : Reach > std::numeric_limits<std::uint64_t>::max() / 2 ? ~std::uint64_t{0}
                                                                        : 2 * Reach;
    }
}

// The losses an order by loss first looks at for Count rows after a floor of loss FloorLoss (none
// without a floor): from the first loss in the order's direction, the floor's when there is one, up to
// the loss where the rows counted after it reach Count. The floor's own loss may hold rows before it,
// so it is not counted. Nothing when every loss may be needed.
std::optional<std::pair<std::int64_t, std::int64_t>> LossWindow(std::span<const TLossCount> Losses,
                                                                bool Descending, bool OptimalOnly,
                                                                std::uint64_t Count,
                                                                std::optional<std::int64_t> FloorLoss) {
    if (Losses.empty())
        return std::nullopt;
    const auto Rows = [OptimalOnly](const TLossCount& Loss) { return OptimalOnly ? Loss.Optimal : Loss.All; };
    const std::size_t Size = Losses.size();
    const auto At = [&](std::size_t i) -> const TLossCount& { return Losses[Descending ? Size - 1 - i : i]; };
    std::size_t Start = 0;
    if (FloorLoss) {
        while (Start < Size && (Descending ? At(Start).Loss > *FloorLoss : At(Start).Loss < *FloorLoss))
            ++Start;
        if (Start == Size)
            return std::nullopt;
    }
    std::uint64_t Counted = 0;
    std::size_t End = Start;
    for (; End < Size; ++End) {
        if (!(FloorLoss && At(End).Loss == *FloorLoss))
            Counted += Rows(At(End));
        if (Counted >= Count)
            break;
    }
    if (End >= Size - 1 && Start == 0)
        return std::nullopt;
    End = std::min(End, Size - 1);
    const std::int64_t A = At(Start).Loss;
    const std::int64_t B = At(End).Loss;
    return std::pair{std::min(A, B), std::max(A, B)};
}

} // namespace

TBestVariants FindBestVariants(const TCalcProblem& Problem, std::uint64_t Count, const TListOrder& Order,
                               bool WithNonOptimal, const TProgressSpan& Progress,
                               std::span<const std::int32_t> After, TLossCountsView Counted) {
    if (!SearchCanAccept(Problem)) {
        TBestVariants Nothing;
        Nothing.Complete = true;
        return Nothing;
    }
    const TSortKey& First = Order.Keys().front();
    if (First.Field != TCalcSortField::sfLossPrcnt || Counted.ByLoss.empty())
        return SearchWithAspiration(
            TBestSearch(Problem, Count, Order, WithNonOptimal, After, Progress, std::nullopt), Progress);
    // An order by loss first: the rows lie in the first losses of the order, and the counts per loss
    // tell which; only the totals of those losses are searched. Where the optimal ones were not
    // counted, a window with enough variants of every kind may hold too few rows: the next window then
    // goes on after it.
    const TExactPrcnts Exact(Problem.Recipe(), Problem.Needed());
    const bool Known = WithNonOptimal || Counted.OptimalCounted;
    std::optional<std::int64_t> FloorLoss;
    if (!After.empty())
        FloorLoss = static_cast<std::int64_t>(CalcCombinationSums(Problem.Prices(), Exact, After).Total -
                                              Exact.Needed);
    TBestVariants Found;
    Found.Complete = true;
    std::vector<std::int32_t> Floor(After.begin(), After.end());
    std::span<const TLossCount> Losses = Counted.ByLoss;
    // Without the optimal ones counted, each next window is four times as many variants as the last.
    std::uint64_t Scale = 1;
    std::uint64_t Windows = 1;
    for (;;) {
        const std::uint64_t Left = Count - Found.Rows.size();
        const std::uint64_t Want = Left > std::numeric_limits<std::uint64_t>::max() / Scale
                                       ? std::numeric_limits<std::uint64_t>::max()
                                       : Left * Scale;
        const auto Window = LossWindow(Losses, First.Descending, Known && !WithNonOptimal, Want,
                                       Floor.empty() ? std::nullopt : FloorLoss);
        std::optional<std::pair<TExactTotal, TExactTotal>> Totals;
        if (Window)
            Totals = std::pair{TExactTotal{Exact.Needed} + Window->first,
                               TExactTotal{Exact.Needed} + Window->second};
        // Each window has its share of what is left, so that the bar never goes back.
        const auto Share = static_cast<double>(Windows);
        const TProgressSpan WindowProgress = Progress.Part(1 - 1 / Share, 1 - 1 / (2 * Share));
        Windows *= 2;
        TBestVariants Part = TBestSearch(Problem, Left, Order, WithNonOptimal, Floor,
                                         Window ? WindowProgress : Progress, Totals)
                                 .Run();
        Found.Met += Part.Met;
        Found.Complete = Found.Complete && Part.Complete && !Window;
        const bool Enough = Part.Rows.size() >= Left;
        if (!Part.Rows.empty()) {
            const auto Last = Part.Rows.CountsOf(static_cast<TResultId>(Part.Rows.size() - 1));
            Floor.assign(Last.begin(), Last.end());
        }
        if (Found.Rows.empty()) {
            Found.Rows = std::move(Part.Rows);
        } else {
            Found.Rows.Reserve(Part.Rows.size(), Problem.Recipe().Regs.size());
            for (TResultId Id = 0; Id < Part.Rows.size(); ++Id) {
                const TCraftCalcResult Row = Part.Rows.ById(Id);
                Found.Rows.Append(Row.RegCounts, Row.TotalCount, Row.Cost, Row.LossPrcnt);
            }
        }
        if (Enough || !Window)
            break;
        // The window held every row of its losses: the next begins past it.
        const std::int64_t Past = First.Descending ? Window->first : Window->second;
        std::size_t Cut = 0;
        if (First.Descending) {
            while (Cut < Losses.size() && Losses[Cut].Loss < Past)
                ++Cut;
            Losses = Losses.first(Cut);
        } else {
            while (Cut < Losses.size() && Losses[Cut].Loss <= Past)
                ++Cut;
            Losses = Losses.subspan(Cut);
        }
        if (Losses.empty())
            break;
        Floor.clear();
        if (Scale < (std::uint64_t{1} << 40))
            Scale *= 4;
    }
    Progress.Report(1.0);
    return Found;
}

namespace {

bool CountsBefore(std::span<const std::int32_t> A, std::span<const std::int32_t> B) {
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end());
}

// The places of Rows in the order of their counts, to find a variant by its counts.
std::vector<TResultId> PlacesByCounts(const ACraftCalcResults& Rows) {
    std::vector<TResultId> ByCounts(Rows.size());
    std::iota(ByCounts.begin(), ByCounts.end(), TResultId{0});
    std::sort(ByCounts.begin(), ByCounts.end(),
              [&](TResultId A, TResultId B) { return CountsBefore(Rows.CountsOf(A), Rows.CountsOf(B)); });
    return ByCounts;
}

std::optional<TResultId> PlaceOf(const ACraftCalcResults& Rows, const std::vector<TResultId>& ByCounts,
                                 std::span<const std::int32_t> Counts) {
    const auto Place =
        std::lower_bound(ByCounts.begin(), ByCounts.end(), Counts,
                         [&](TResultId A, const auto& B) { return CountsBefore(Rows.CountsOf(A), B); });
    if (Place != ByCounts.end() && std::ranges::equal(Rows.CountsOf(*Place), Counts))
        return *Place;
    return std::nullopt;
}

} // namespace

TBestPage MarkBestPage(const ACraftCalcResults& Shown, TBestVariants&& Found, std::uint64_t Asked,
                       const TVariantMarker& Marker, bool WithNonOptimal) {
    TBestPage Page;
    Page.Found = std::move(Found);
    Page.Asked = Asked;
    ACraftCalcResults& Rows = Page.Found.Rows;
    Page.BetterPlaces.assign(Rows.size(), TBestPage::NoPlace);
    if (!WithNonOptimal || Rows.empty())
        return Page;
    const auto FirstNew = static_cast<TResultId>(Shown.size());
    const std::vector<TResultId> ShownByCounts = PlacesByCounts(Shown);
    const std::vector<TResultId> PageByCounts = PlacesByCounts(Rows);
    std::vector<std::int32_t> Better;
    for (TResultId Id = 0; Id < Rows.size(); ++Id) {
        if (!Marker.IsNonOptimal(Rows.CountsOf(Id), &Better))
            continue;
        ++Page.BadCount;
        Rows.MarkBadElsewhere(Id, Better);
        if (const auto Place = PlaceOf(Shown, ShownByCounts, Better))
            Page.BetterPlaces[Id] = *Place;
        else if (const auto InPage = PlaceOf(Rows, PageByCounts, Better))
            Page.BetterPlaces[Id] = FirstNew + *InPage;
    }
    for (TResultId Id = 0; Id < FirstNew; ++Id) {
        if (!Shown.IsBadOf(Id) || Shown.BetterOf(Id))
            continue;
        if (const auto Counts = Shown.BetterCountsOf(Id))
            if (const auto InPage = PlaceOf(Rows, PageByCounts, *Counts))
                Page.Renamed.emplace_back(Id, FirstNew + *InPage);
    }
    return Page;
}

void AppendBestPage(ACraftCalcResults& Shown, const TBestPage& Page) {
    const std::size_t CountBefore = Shown.size();
    const ACraftCalcResults& Rows = Page.Found.Rows;
    std::vector<TResultId> MarksBefore = Shown.SavedMarks();
    try {
        Shown.Reserve(Rows.size(), Rows.empty() ? 0 : Rows.CountsOf(0).size());
        for (TResultId Id = 0; Id < Rows.size(); ++Id) {
            const TCraftCalcResult Row = Rows.ById(Id);
            Shown.Append(Row.RegCounts, Row.TotalCount, Row.Cost, Row.LossPrcnt);
            const auto NewId = static_cast<TResultId>(CountBefore + Id);
            if (!Row.IsBad)
                continue;
            if (Page.BetterPlaces[Id] != TBestPage::NoPlace)
                Shown.MarkBad(NewId, Page.BetterPlaces[Id]);
            else
                Shown.MarkBadElsewhere(NewId, *Rows.BetterCountsOf(Id));
        }
    } catch (...) {
        Shown.TruncateTo(CountBefore);
        Shown.RestoreMarks(std::move(MarksBefore));
        throw;
    }
    for (const auto& [Id, Place] : Page.Renamed)
        Shown.MarkBad(Id, Place);
}
