/*
 * Keeps the variants in parallel columns indexed by id, which is the place a variant was stored
 * at; the counts of all variants lie end to end, and segments record each run of equal width so
 * that they can be found again. Sorting never moves a variant: FOrder lists the ids by position,
 * and while it is empty the stored order holds. A mark is the id of the better variant or a
 * reserved value, and the counts of a better variant outside the list go to a side store sorted by
 * id. Append also tracks whether the stored order is one the marking can walk, and cuts have to
 * keep all of this in step. TResultsByUnits instead lays out every column at full size first, with
 * one stretch of places for each number of units.
 */
#include "calc/QFR_CraftCalcResult.h"

#include "calc/LargeVector.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// Gives a vector's memory back; clear(), and assigning {}, keep the capacity.
template <class TVector> void Release(TVector& Vector) {
    TVector().swap(Vector);
}

// The units in all of a variant, as the units order compares them; 64 bits hold any sum of counts.
std::int64_t UnitsOf(const std::int32_t* Counts, std::size_t Width) {
    std::int64_t Units = 0;
    for (std::size_t i = 0; i < Width; ++i)
        Units += Counts[i];
    return Units;
}

// Whether B may follow A in the units order, and, through InCountsOrder, in the lexicographic one.
bool FollowsInUnitsOrder(const std::int32_t* A, const std::int32_t* B, std::size_t Width) {
    const std::int64_t UnitsA = UnitsOf(A, Width);
    const std::int64_t UnitsB = UnitsOf(B, Width);
    // The test is that B does not come before A, so equal variants count as in order. (0,4) may
    // follow (2,1), as 3 units come before 4; (1,2) may not, as both have 3 units and it is
    // lexicographically smaller.
    return UnitsA != UnitsB ? UnitsA < UnitsB : !std::lexicographical_compare(B, B + Width, A, A + Width);
}

} // namespace

void ACraftCalcResults::clear() {
    Release(FCounts);
    Release(FTotals);
    Release(FCosts);
    Release(FLosses);
    Release(FBetter);
    Release(FOrder);
    Release(FSegments);
    Release(FElsewhere);
    Release(FElsewhereCounts);
    // An empty list is in both orders; Append can only turn these flags off as long as the width
    // stays the same.
    FInCountsOrder = true;
    FInUnitsOrder = true;
}

void ACraftCalcResults::Reserve(std::size_t Count, std::size_t Width) {
    ReserveLarge(FCounts, Count * Width);
    ReserveLarge(FTotals, Count);
    ReserveLarge(FCosts, Count);
    ReserveLarge(FLosses, Count);
    ReserveLarge(FBetter, Count);
    // Append adds to FOrder only when it is already in use, so an unsorted list needs no room for
    // it.
    if (!FOrder.empty())
        ReserveLarge(FOrder, Count);
}

const ACraftCalcResults::TSegment& ACraftCalcResults::SegmentOf(TResultId Id) const {
    // Finds the first segment that starts after Id; the one before it holds Id. With segments
    // starting at 0 and 5, id 4 gives the first and id 5 the second. The list must not be empty,
    // or there is nothing before After.
    const auto After = std::upper_bound(FSegments.begin(), FSegments.end(), Id,
                                        [](TResultId Value, const TSegment& S) { return Value < S.First; });
    return *(After - 1);
}

void ACraftCalcResults::Append(std::span<const std::int32_t> Counts, std::uint64_t TotalCount,
                               std::int64_t Cost, const TExactDecimal& LossPrcnt, bool IsBad) {
    // Places are 32-bit, and two values are kept for the marks.
    if (FTotals.size() >= BadBetterElsewhere)
        throw std::length_error("Too many results in ACraftCalcResults.");
    const auto Id = static_cast<TResultId>(FTotals.size());
    const auto Width = static_cast<std::uint32_t>(Counts.size());
    if (FSegments.empty() || FSegments.back().Width != Width) {
        // The first segment starts with both orders intact. A change of width ends both, since
        // variants of different widths cannot be walked together.
        FInCountsOrder = FSegments.empty();
        FInUnitsOrder = FSegments.empty();
        FSegments.push_back({Id, Width, FCounts.size()});
    } else if (FInCountsOrder || FInUnitsOrder) {
        // The previous variant has as many counts and stored them last.
        const std::int32_t* Previous = FCounts.data() + FCounts.size() - Width;
        // Must run before the new counts are pushed, while the previous variant still ends the
        // column. Once false, a flag stays false however the later variants compare.
        FInCountsOrder = FInCountsOrder && !std::lexicographical_compare(Counts.begin(), Counts.end(),
                                                                         Previous, Previous + Width);
        FInUnitsOrder = FInUnitsOrder && FollowsInUnitsOrder(Previous, Counts.data(), Width);
    }
    // Element by element: a call to copy a few bytes costs more than the copy.
    for (const std::int32_t Count : Counts)
        FCounts.push_back(Count);
    FTotals.push_back(TotalCount);
    FCosts.push_back(Cost);
    // Stored as a whole number of 10^-LossPlaces, so that the marking can compare losses as
    // integers.
    FLosses.push_back(UnitsAt(LossPrcnt, LossPlaces));
    FBetter.push_back(IsBad ? BadWithoutBetter : NotBad);
    // In a sorted list the new variant takes the last position, whatever its values; the list is
    // not sorted again.
    if (!FOrder.empty())
        FOrder.push_back(Id);
}

void ACraftCalcResults::MarkBad(TResultId Id, TResultId Better) {
    FBetter[Id] = Better;
}

void ACraftCalcResults::MarkBadElsewhere(TResultId Id, std::span<const std::int32_t> BetterCounts) {
    // Ids must strictly increase, because BetterCountsOf searches FElsewhere by bisection and
    // TruncateTo drops its entries from the back. The width is not stored with the entry: it is
    // read from the variant itself, hence the check that both agree.
    if (BetterCounts.size() != CountsOf(Id).size() || (!FElsewhere.empty() && FElsewhere.back().Id >= Id))
        throw std::logic_error(
            "ACraftCalcResults.MarkBadElsewhere takes the variants in order, with their width.");
    FBetter[Id] = BadBetterElsewhere;
    FElsewhere.push_back({Id, FElsewhereCounts.size()});
    FElsewhereCounts.insert(FElsewhereCounts.end(), BetterCounts.begin(), BetterCounts.end());
}

std::optional<std::span<const std::int32_t>> ACraftCalcResults::BetterCountsOf(TResultId Id) const {
    if (const auto Better = BetterOf(Id))
        return CountsOf(*Better);
    if (FBetter[Id] != BadBetterElsewhere)
        return std::nullopt;
    // The search lands on Id itself, because MarkBadElsewhere adds an entry whenever it sets this
    // mark.
    const auto Found =
        std::lower_bound(FElsewhere.begin(), FElsewhere.end(), Id,
                         [](const TElsewhere& Entry, TResultId Value) { return Entry.Id < Value; });
    return std::span<const std::int32_t>(FElsewhereCounts.data() + Found->CountsOffset, CountsOf(Id).size());
}

// Replaces the mark column only. A restored BadBetterElsewhere finds its counts only if its entry
// is still in FElsewhere.
void ACraftCalcResults::RestoreMarks(std::vector<TResultId>&& Marks) {
    if (Marks.size() != FBetter.size())
        throw std::logic_error("Marks of another length in ACraftCalcResults.RestoreMarks.");
    FBetter.assign(Marks.begin(), Marks.end());
}

void ACraftCalcResults::SetOrder(std::vector<TResultId>&& Order) {
    // Only the length is checked. Order must hold each id exactly once, since Resize and
    // PositionsById use its values as indexes.
    if (Order.size() != size())
        throw std::logic_error("An order of another length in ACraftCalcResults.SetOrder.");
    FOrder = std::move(Order);
}

std::vector<TResultId> ACraftCalcResults::Order() const {
    if (!FOrder.empty())
        return FOrder;
    std::vector<TResultId> Identity = MakeLargeVector<TResultId>(size());
    std::iota(Identity.begin(), Identity.end(), TResultId{0});
    return Identity;
}

// The inverse of the order: ids 2, 0, 1 at positions 0, 1, 2 give the positions 1, 2, 0 by id.
std::vector<std::uint32_t> ACraftCalcResults::PositionsById() const {
    std::vector<std::uint32_t> Positions = MakeLargeVector<std::uint32_t>(size());
    for (std::size_t Position = 0; Position < size(); ++Position)
        Positions[IdAt(Position)] = static_cast<std::uint32_t>(Position);
    return Positions;
}

bool ACraftCalcResults::StoredInCountsOrder(std::size_t Width) const {
    // A single segment of this width puts the counts of variant s at s * Width, which MarkResults
    // relies on when it steps through them by pointer.
    return FSegments.empty() || (FInCountsOrder && FSegments.size() == 1 && FSegments[0].Width == Width);
}

bool ACraftCalcResults::StoredInUnitsOrder(std::size_t Width) const {
    return FSegments.empty() || (FInUnitsOrder && FSegments.size() == 1 && FSegments[0].Width == Width);
}

// Cuts by id, so the variants stored last go, wherever the order shows them; Resize cuts by
// position.
void ACraftCalcResults::TruncateTo(std::size_t Count) {
    if (Count >= FTotals.size())
        return;
    const auto Kept = static_cast<TResultId>(Count);
    while (!FSegments.empty() && FSegments.back().First >= Kept)
        FSegments.pop_back();
    // The last segment left may be cut in its middle: starting at id 10 with offset 40 and width
    // 3, a cut to 12 variants keeps 40 + 2 * 3 = 46 counts.
    FCounts.resize(FSegments.empty()
                       ? 0
                       : FSegments.back().CountsOffset +
                             std::size_t{Kept - FSegments.back().First} * FSegments.back().Width);
    FTotals.resize(Count);
    FCosts.resize(Count);
    FLosses.resize(Count);
    FBetter.resize(Count);
    // Values below BadBetterElsewhere are ids. A variant whose better one is cut stays marked but
    // no longer names it.
    for (TResultId& Better : FBetter)
        if (Better < BadBetterElsewhere && Better >= Kept)
            Better = BadWithoutBetter;
    while (!FElsewhere.empty() && FElsewhere.back().Id >= Kept) {
        FElsewhereCounts.resize(FElsewhere.back().CountsOffset);
        FElsewhere.pop_back();
    }
    std::erase_if(FOrder, [Kept](TResultId Id) { return Id >= Kept; });
    // Worked out anew, since the variant that broke an order may be among those cut. With several
    // segments the flags mean nothing, as both tests ask for exactly one.
    FInCountsOrder = true;
    FInUnitsOrder = true;
    if (FSegments.size() == 1)
        for (TResultId Id = 1; Id < Kept && (FInCountsOrder || FInUnitsOrder); ++Id) {
            const auto A = CountsOf(Id - 1);
            const auto B = CountsOf(Id);
            FInCountsOrder =
                FInCountsOrder && !std::lexicographical_compare(B.begin(), B.end(), A.begin(), A.end());
            FInUnitsOrder = FInUnitsOrder && FollowsInUnitsOrder(A.data(), B.data(), A.size());
        }
}

void ACraftCalcResults::Resize(std::size_t Count) {
    // Growing adds variants without counts, which start a segment of width 0 unless the last one
    // has that width already.
    while (size() < Count)
        Append({}, 0, 0, {});
    if (Count >= size())
        return;
    // The positions past Count go, wherever their variants are stored: keep the others, renumbered.
    std::vector<TResultId> NewIds(FTotals.size(), NotBad);
    std::vector<TResultId> Order = this->Order();
    Order.resize(Count);
    // Appending in id order keeps the stored order of the remaining variants, and gives
    // MarkBadElsewhere the increasing ids it demands.
    std::vector<TResultId> KeptIds = Order;
    std::sort(KeptIds.begin(), KeptIds.end());
    // With the order 4, 1, 3, 0, 2 cut to three, ids 1, 3, 4 become 0, 1, 2 and the new order is
    // 2, 0, 1. NotBad stays in NewIds for the ids that are cut.
    for (std::size_t i = 0; i < KeptIds.size(); ++i)
        NewIds[KeptIds[i]] = static_cast<TResultId>(i);

    ACraftCalcResults Kept;
    for (const TResultId Id : KeptIds)
        Kept.Append(CountsOf(Id), FTotals[Id], FCosts[Id], LossPrcntOf(Id));
    for (const TResultId Id : KeptIds) {
        const TResultId Better = FBetter[Id];
        if (Better == NotBad)
            continue;
        if (Better == BadBetterElsewhere) {
            Kept.MarkBadElsewhere(NewIds[Id], *BetterCountsOf(Id));
            continue;
        }
        if (Better == BadWithoutBetter)
            Kept.FBetter[NewIds[Id]] = BadWithoutBetter;
        else if (NewIds[Better] != NotBad)
            Kept.FBetter[NewIds[Id]] = NewIds[Better];
        else // the better variant was cut off: the row still names it, by its counts
            Kept.MarkBadElsewhere(NewIds[Id], CountsOf(Better));
    }
    for (TResultId& Id : Order)
        Id = NewIds[Id];
    Kept.FOrder = std::move(Order);
    *this = std::move(Kept);
}

std::optional<std::span<const std::int32_t>> ACraftCalcResults::UniformCounts(std::size_t& Width) const {
    // An empty list gives nothing as well, and Width is then left untouched.
    if (FSegments.size() != 1)
        return std::nullopt;
    Width = FSegments[0].Width;
    return std::span<const std::int32_t>(FCounts);
}

std::size_t ACraftCalcResults::MinWidth() const {
    if (FSegments.empty())
        return 0;
    std::uint32_t Width = FSegments[0].Width;
    for (const TSegment& Segment : FSegments)
        Width = std::min(Width, Segment.Width);
    return Width;
}

TResultsByUnits::TResultsByUnits(ACraftCalcResults& Results, std::uint64_t FirstUnits,
                                 std::span<const std::uint64_t> UnitsCounts, std::size_t Width)
    : FFirstUnits(FirstUnits), FWidth(Width) {
    if (!Results.empty())
        throw std::logic_error("TResultsByUnits fills an empty list.");
    std::size_t Count = 0;
    std::size_t Groups = 0;
    FNext.reserve(UnitsCounts.size());
    FEnd.reserve(UnitsCounts.size());
    // Each group gets the places from FNext up to FEnd: counts of 2, 0 and 3 give the starts 0, 2,
    // 2 and the ends 2, 2, 5.
    for (const std::uint64_t InGroup : UnitsCounts) {
        FNext.push_back(Count);
        Count += InGroup;
        FEnd.push_back(Count);
        Groups += InGroup > 0 ? 1 : 0;
    }
    if (Count >= ACraftCalcResults::BadBetterElsewhere)
        throw std::length_error("Too many results in ACraftCalcResults.");
    // Reserved first, so that the system is told of the whole blocks before anything touches them.
    Results.Reserve(Count, Width);
    Results.FCounts.resize(Count * Width);
    Results.FTotals.resize(Count);
    Results.FCosts.resize(Count);
    Results.FLosses.resize(Count);
    Results.FBetter.resize(Count);
    // The units in all and the marks are known for every place already: written here from front to
    // back, they cost a fraction of what a write per variant at its place would.
    for (std::size_t Group = 0; Group < FNext.size(); ++Group)
        std::fill(Results.FTotals.begin() + static_cast<std::ptrdiff_t>(FNext[Group]),
                  Results.FTotals.begin() + static_cast<std::ptrdiff_t>(FEnd[Group]), FirstUnits + Group);
    std::fill(Results.FBetter.begin(), Results.FBetter.end(), ACraftCalcResults::NotBad);
    // An empty list keeps no segment: a later list of another width must not be taken for a mixed one.
    if (Count > 0)
        Results.FSegments.push_back({0, static_cast<std::uint32_t>(Width), 0});
    // Holds only if the variants of each group are filled in lexicographically; nothing here
    // checks that.
    Results.FInUnitsOrder = true;
    // Variants of one number of units only are in lexicographic order as well.
    Results.FInCountsOrder = Groups <= 1;
    // These pointers last only while the columns keep their memory, so Results must not grow, be
    // cleared or be replaced until filling ends.
    FCounts = Results.FCounts.data();
    FCosts = Results.FCosts.data();
    FLosses = Results.FLosses.data();
}

void TResultsByUnits::Refuse() {
    throw std::logic_error("TResultsByUnits.Append: a variant the units counts left out.");
}

void TResultsByUnits::Finish() const {
    // A group is full when its next free place has reached its end. A place left over would have a
    // total but no counts written for it.
    if (FNext != FEnd)
        throw std::logic_error("TResultsByUnits.Finish: places left unfilled.");
}
