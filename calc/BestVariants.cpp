#include "calc/BestVariants.h"

#include "calc/CompletionBounds.h"
#include "calc/KeptVariants.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/SearchSteps.h"
#include "calc/VariantMark.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// The walk of the whole list's search (the same totals, step by step, so the same variants with the
// same sums), keeping the best variants instead of listing them all. Where every percentage is 0 or
// more, each subtree of counts is first bounded: each key of the order gets the least value (in the
// order's sense) any of its variants can have. When those bounds already place every variant of the
// subtree after the worst kept one (the keys compared in turn, and on a tie of all of them the counts,
// which a subtree's fixed counts decide), the subtree is skipped. Children are visited best bounds
// first, so good variants are kept early and the bounds bite soon. A page that continues the rows
// shown has a floor, the last of them: variants up to it are passed over, and a subtree whose
// greatest keys (the same bounds, taken the other way) place every variant up to it is skipped.
class TBestSearch final : private TSearchWalk {
public:
    TBestSearch(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits, const TExactDecimal& Needed,
                std::uint64_t Count, const TListOrder& Order, bool WithNonOptimal,
                std::span<const std::int32_t> After, const TProgressSpan& Progress,
                std::span<const std::int32_t> Stock)
        : TSearchWalk(Recipe, Limits, Needed, Progress, Stock), FRegCount(Recipe.Regs.size()),
          FKeys(Order.Keys().begin(), Order.Keys().end()), FWithNonOptimal(WithNonOptimal),
          FMarker(Recipe, Limits, Needed, Stock), FKept(FKeys.size(), FLimits, Count), FCounts(FRegCount, 0),
          FScratchKeys(FKeys.size()), FChildren(FRegCount) {
        // The bounds, like the ranges of counts, rest on totals that never fall as counts grow:
        // percentages of 0 or more. Only a hand-made list breaks that; it is searched through, as the
        // whole list's search does.
        FBounded = RisingFrom(0);
        if (FBounded)
            FBounds.emplace(FLimits, FPrices, FExact);
        FOrderChildren = FBounded;
        if (!After.empty()) {
            // The floor's keys are worked out as the search works out every variant's, so that the
            // variant itself compares equal to them and is left out.
            const TCombinationSums Sums = CalcCombinationSums(FPrices, FExact, After);
            FFloorCounts.assign(After.begin(), After.end());
            FFloorKeys.resize(FKeys.size());
            KeysOf(FFloorKeys, FFloorCounts, Sums.Units, Sums.Cost, LossOf(Sums.Total));
        }
    }

    TBestVariants Run() {
        TBestVariants Found;
        if (FKept.Full()) {
            // No row is asked for: nothing to search.
            return Found;
        }
        Walk(0, 0, 0, 0);
        FKept.MoveInOrderTo(Found.Rows);
        Found.Complete = !FSkipped;
        Found.Met = FMet;
        FProgress.Report(1.0);
        return Found;
    }

private:
    // Beyond this many children, sorting them by their bounds costs more than it could save.
    static constexpr std::size_t MaxOrderedChildren = 4096;

    // A child and the least first and second keys its variants can have: children are visited in
    // the order of those bounds, so that where the first key ties over many of them (a reagent's
    // units, often 0; a loss, which most orders of small reagents leave at 0) the second one still
    // brings the best variants first.
    struct TChild {
        std::uint64_t Bound;
        std::uint64_t SecondBound;
        std::int64_t Count;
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

    // The least key (in the order's sense) that a variant of the subtree can have, with the counts
    // before First fixed and their sums at hand; Latest, the greatest.
    std::uint64_t KeyBound(const TSortKey& Key, std::size_t First, TExactTotal Total, std::uint64_t Units,
                           TWideCost Cost, bool Latest = false) const {
        const TCompletionBounds& Bounds = *FBounds;
        const bool Low = Key.Descending == Latest;
        std::uint64_t Value = 0;
        switch (Key.Field) {
        case TCalcSortField::sfTotalCount:
            Value = Units + static_cast<std::uint64_t>(Low ? Bounds.MinUnits(First, Total)
                                                           : Bounds.MaxUnits(First, Total));
            break;
        case TCalcSortField::sfCost:
            Value = KeyOfSigned(
                ClampCost(Cost + (Low ? Bounds.MinCost(First, Total) : Bounds.MaxCost(First, Total))));
            break;
        case TCalcSortField::sfLossPrcnt:
            Value = KeyOfSigned(
                UnitsAt(LossOf(FNeeded + (Low ? Bounds.MinLoss(First, Total) : Bounds.MaxLoss(First, Total))),
                        LossPlaces));
            break;
        case TCalcSortField::sfRegCount: {
            const auto Reg = static_cast<std::size_t>(Key.RegNum);
            const std::int64_t Count = Reg < First ? FCounts[Reg]
                                       : Low       ? Bounds.MinCountOf(Reg, First, Total)
                                                   : Bounds.MaxCountOf(Reg, First, Total);
            Value = KeyOfSigned(Count);
            break;
        }
        }
        return Directed(Key, Value);
    }

    // Whether no variant of the subtree (counts before First fixed) can come before the worst kept one.
    // FirstBound, when given, is the first key's bound, already worked out.
    bool CannotBeatWorst(std::size_t First, TExactTotal Total, std::uint64_t Units, TWideCost Cost,
                         std::optional<std::uint64_t> FirstBound) const {
        const auto Worst = FKept.WorstKeys();
        for (std::size_t k = 0; k < FKeys.size(); ++k) {
            const std::uint64_t Bound =
                k == 0 && FirstBound ? *FirstBound : KeyBound(FKeys[k], First, Total, Units, Cost);
            if (Bound != Worst[k])
                return Bound > Worst[k];
        }
        // Every key may tie: the subtree's fixed counts then decide against the worst one's.
        const auto WorstCounts = FKept.WorstCounts();
        return std::lexicographical_compare(
            WorstCounts.begin(), WorstCounts.begin() + static_cast<std::ptrdiff_t>(First), FCounts.begin(),
            FCounts.begin() + static_cast<std::ptrdiff_t>(First));
    }

    // Whether every variant of the subtree (counts before First fixed) comes no later than the floor:
    // the mirror of CannotBeatWorst, with the greatest keys the subtree can have.
    bool CannotPassFloor(std::size_t First, TExactTotal Total, std::uint64_t Units, TWideCost Cost) const {
        for (std::size_t k = 0; k < FKeys.size(); ++k) {
            const std::uint64_t Bound = KeyBound(FKeys[k], First, Total, Units, Cost, true);
            if (Bound != FFloorKeys[k])
                return Bound < FFloorKeys[k];
        }
        return std::lexicographical_compare(
            FCounts.begin(), FCounts.begin() + static_cast<std::ptrdiff_t>(First), FFloorCounts.begin(),
            FFloorCounts.begin() + static_cast<std::ptrdiff_t>(First));
    }

    // Whether the variant whose keys are at hand comes after the floor.
    bool AfterFloor() const {
        for (std::size_t k = 0; k < FKeys.size(); ++k)
            if (FScratchKeys[k] != FFloorKeys[k])
                return FScratchKeys[k] > FFloorKeys[k];
        return std::lexicographical_compare(FFloorCounts.begin(), FFloorCounts.end(), FCounts.begin(),
                                            FCounts.end());
    }

    // How far the walk has got: the child of the first two levels it is in, of how many.
    void NoteProgress(std::size_t Reg, double Child, double Children) {
        if (Reg == 0) {
            FFirstLevelChild = Child;
            FFirstLevelChildren = Children;
            FDone = Child / Children;
        } else if (Reg == 1 && FFirstLevelChildren > 0) {
            FDone = (FFirstLevelChild + Child / Children) / FFirstLevelChildren;
        }
    }

    void Tick(std::uint64_t Work) {
        TSearchWalk::Tick(Work, [this] { return FDone; });
    }

    void Walk(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost) {
        if (Reg + 1 == FRegCount) {
            WalkWeakest(Total, Units, Cost);
            return;
        }
        Tick(1);
        std::vector<TChild>& Children = FChildren[Reg];
        Children.clear();
        if (FBounded) {
            const auto [From, To] = LevelRange(Reg, Total);
            if (To < From)
                return;
            const bool Ordered = FOrderChildren && static_cast<std::uint64_t>(To - From) < MaxOrderedChildren;
            for (std::int64_t c = From; c <= To; ++c) {
                std::uint64_t Bound = 0;
                std::uint64_t SecondBound = 0;
                if (Ordered) {
                    FCounts[Reg] = static_cast<std::int32_t>(c);
                    const TExactTotal ChildTotal = Step(Total, c, Reg);
                    const std::uint64_t ChildUnits = Units + static_cast<std::uint64_t>(c);
                    const TWideCost ChildCost = Cost + CostOf(c, Reg);
                    Bound = KeyBound(FKeys.front(), Reg + 1, ChildTotal, ChildUnits, ChildCost);
                    if (FKeys.size() > 1)
                        SecondBound = KeyBound(FKeys[1], Reg + 1, ChildTotal, ChildUnits, ChildCost);
                }
                Children.push_back({Bound, SecondBound, c});
                if (!Ordered && Children.size() >= MaxOrderedChildren)
                    break;
            }
            if (Ordered)
                std::stable_sort(Children.begin(), Children.end(), [](const TChild& A, const TChild& B) {
                    return A.Bound != B.Bound ? A.Bound < B.Bound : A.SecondBound < B.SecondBound;
                });
            // Too many to list at once: the children go in count order, a block at a time.
            for (std::int64_t Next = From;;) {
                if (VisitChildren(Reg, Total, Units, Cost, Children, Ordered))
                    break;
                Next += static_cast<std::int64_t>(Children.size());
                if (Ordered || Next > To)
                    break;
                Children.clear();
                for (std::int64_t c = Next; c <= To && Children.size() < MaxOrderedChildren; ++c)
                    Children.push_back({0, 0, c});
            }
        } else {
            const auto Counts = static_cast<double>(FLimits[Reg] + 1);
            ForEachCountWorthAVisit(Reg, Total, [&](std::int64_t c, TExactTotal Next) {
                NoteProgress(Reg, static_cast<double>(c), Counts);
                Enter(Reg, c, Next, Units, Cost, std::nullopt);
            });
        }
        FCounts[Reg] = 0;
    }

    // Visits Children of the node at Reg in their order; true once the rest cannot beat the worst kept
    // variant (ordered by the first key's bound, each later child is no better than the one before).
    bool VisitChildren(std::size_t Reg, TExactTotal Total, std::uint64_t Units, TWideCost Cost,
                       const std::vector<TChild>& Children, bool Ordered) {
        for (std::size_t i = 0; i < Children.size(); ++i) {
            const std::int64_t c = Children[i].Count;
            NoteProgress(Reg, static_cast<double>(i), static_cast<double>(Children.size()));
            if (Ordered && FKept.Full() && Children[i].Bound > FKept.WorstKeys()[0]) {
                FSkipped = true;
                return true;
            }
            Enter(Reg, c, Step(Total, c, Reg), Units, Cost,
                  Ordered ? std::optional<std::uint64_t>(Children[i].Bound) : std::nullopt);
        }
        return false;
    }

    void Enter(std::size_t Reg, std::int64_t c, TExactTotal Next, std::uint64_t Units, TWideCost Cost,
               std::optional<std::uint64_t> FirstBound) {
        FCounts[Reg] = static_cast<std::int32_t>(c);
        const std::uint64_t NextUnits = Units + static_cast<std::uint64_t>(c);
        const TWideCost NextCost = Cost + CostOf(c, Reg);
        if (FBounded && FKept.Full() && CannotBeatWorst(Reg + 1, Next, NextUnits, NextCost, FirstBound)) {
            FSkipped = true;
            return;
        }
        if (FBounded && !FFloorKeys.empty() && CannotPassFloor(Reg + 1, Next, NextUnits, NextCost)) {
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
    bool FBounded = false;
    bool FOrderChildren = false;
    std::vector<std::int32_t> FCounts;
    std::vector<std::uint64_t> FScratchKeys;
    // The row the search continues after, with its keys; empty from the start of the order.
    std::vector<std::int32_t> FFloorCounts;
    std::vector<std::uint64_t> FFloorKeys;
    // One list of children per level, reused.
    std::vector<std::vector<TChild>> FChildren;
    bool FSkipped = false;
    std::uint64_t FMet = 0;
    double FDone = 0;
    double FFirstLevelChild = 0;
    double FFirstLevelChildren = 0;
};

} // namespace

TBestVariants FindBestVariants(const TRecipeInfo& Recipe, std::span<const std::int32_t> Limits,
                               const TExactDecimal& Needed, std::uint64_t Count, const TListOrder& Order,
                               bool WithNonOptimal, const TProgressSpan& Progress,
                               std::span<const std::int32_t> After, std::span<const std::int32_t> Stock) {
    if (!SearchCanAccept(Recipe, Limits, Needed)) {
        TBestVariants Nothing;
        Nothing.Complete = true;
        return Nothing;
    }
    return TBestSearch(Recipe, Limits, Needed, Count, Order, WithNonOptimal, After, Progress, Stock).Run();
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
