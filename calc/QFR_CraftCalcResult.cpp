/*
 * Keeps the variants column by column, with one entry per place in each column and all counts back
 * to back in one array that segments of equal width index. List order is a separate permutation,
 * left empty while it equals the order of the places, so sorting moves no variant. Each mark holds
 * either the place of a better variant or one of three reserved top values, one of which sends the
 * reader to counts kept aside. Appending maintains all of this step by step, while shortening the
 * list has to repair segments, marks, side entries and order together.
 */
#include "calc/QFR_CraftCalcResult.h"

#include "calc/LargeVector.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// Gives a vector's memory back; clear(), and assigning {}, keep the capacity.
template <class T> void Release(std::vector<T>& Vector) {
    std::vector<T>().swap(Vector);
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
    FInCountsOrder = true;
}

void ACraftCalcResults::Reserve(std::size_t Count, std::size_t Width) {
    ReserveLarge(FCounts, Count * Width);
    ReserveLarge(FTotals, Count);
    ReserveLarge(FCosts, Count);
    ReserveLarge(FLosses, Count);
    ReserveLarge(FBetter, Count);
    if (!FOrder.empty())
        ReserveLarge(FOrder, Count);
}

const ACraftCalcResults::TSegment& ACraftCalcResults::SegmentOf(TResultId Id) const {
    // Finds the first segment starting after Id, so the one before it holds Id: with segments
    // starting at 0, 5 and 9, Id 7 gives the one at 5. The first segment starts at 0, so a
    // non-empty list always has one before.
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
        // Only the first segment can be in order; a change of width clears the flag. The offset
        // below is taken before the new counts are stored, so it points at the first of them.
        FInCountsOrder = FSegments.empty();
        FSegments.push_back({Id, Width, FCounts.size()});
    } else if (FInCountsOrder) {
        // The previous variant has as many counts and stored them last.
        const std::int32_t* Previous = FCounts.data() + FCounts.size() - Width;
        // Comparing neighbours is enough, as the order is transitive. Equal counts keep the flag;
        // {1, 2} after {1, 3} clears it.
        FInCountsOrder =
            !std::lexicographical_compare(Counts.begin(), Counts.end(), Previous, Previous + Width);
    }
    // Element by element: a call to copy a few bytes costs more than the copy.
    for (const std::int32_t Count : Counts)
        FCounts.push_back(Count);
    FTotals.push_back(TotalCount);
    FCosts.push_back(Cost);
    FLosses.push_back(UnitsAt(LossPrcnt, LossPlaces));
    FBetter.push_back(IsBad ? BadWithoutBetter : NotBad);
    // An empty order already implies the new place comes last; an explicit one must be told.
    if (!FOrder.empty())
        FOrder.push_back(Id);
}

void ACraftCalcResults::MarkBad(TResultId Id, TResultId Better) {
    FBetter[Id] = Better;
}

void ACraftCalcResults::MarkBadElsewhere(TResultId Id, std::span<const std::int32_t> BetterCounts) {
    // Increasing places let BetterCountsOf search by halves and TruncateTo cut from the back.
    // Equal width lets an entry do without a length of its own.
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
    // The result is used without a check for the end, so every BadBetterElsewhere mark needs its
    // entry in FElsewhere.
    const auto Found =
        std::lower_bound(FElsewhere.begin(), FElsewhere.end(), Id,
                         [](const TElsewhere& Entry, TResultId Value) { return Entry.Id < Value; });
    return std::span<const std::int32_t>(FElsewhereCounts.data() + Found->CountsOffset, CountsOf(Id).size());
}

void ACraftCalcResults::RestoreMarks(std::vector<TResultId>&& Marks) {
    if (Marks.size() != FBetter.size())
        throw std::logic_error("Marks of another length in ACraftCalcResults.RestoreMarks.");
    // Only the marks are replaced; FElsewhere and its counts stay as they are.
    FBetter = std::move(Marks);
}

void ACraftCalcResults::SetOrder(std::vector<TResultId>&& Order) {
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

std::vector<std::uint32_t> ACraftCalcResults::PositionsById() const {
    std::vector<std::uint32_t> Positions = MakeLargeVector<std::uint32_t>(size());
    // Inverts the order: places {2, 0, 1} in list order give positions {1, 2, 0}.
    for (std::size_t Position = 0; Position < size(); ++Position)
        Positions[IdAt(Position)] = static_cast<std::uint32_t>(Position);
    return Positions;
}

bool ACraftCalcResults::StoredInCountsOrder(std::size_t Width) const {
    return FSegments.empty() || (FInCountsOrder && FSegments.size() == 1 && FSegments[0].Width == Width);
}

void ACraftCalcResults::TruncateTo(std::size_t Count) {
    if (Count >= FTotals.size())
        return;
    const auto Kept = static_cast<TResultId>(Count);
    while (!FSegments.empty() && FSegments.back().First >= Kept)
        FSegments.pop_back();
    // Needs the emptied segments gone first. If the last one left starts at place 4 with width 2
    // and offset 12, keeping 6 variants leaves 12 + 2 * 2 = 16 counts.
    FCounts.resize(FSegments.empty()
                       ? 0
                       : FSegments.back().CountsOffset +
                             std::size_t{Kept - FSegments.back().First} * FSegments.back().Width);
    FTotals.resize(Count);
    FCosts.resize(Count);
    FLosses.resize(Count);
    FBetter.resize(Count);
    // A variant whose better one is dropped stays non-optimal but no longer names it.
    for (TResultId& Better : FBetter)
        if (Better < BadBetterElsewhere && Better >= Kept)
            Better = BadWithoutBetter;
    while (!FElsewhere.empty() && FElsewhere.back().Id >= Kept) {
        FElsewhereCounts.resize(FElsewhere.back().CountsOffset);
        FElsewhere.pop_back();
    }
    std::erase_if(FOrder, [Kept](TResultId Id) { return Id >= Kept; });
    // The variant that broke the order may be among those dropped, so the flag is worked out
    // again. With several segments it stays true, but StoredInCountsOrder also asks for a single
    // segment.
    FInCountsOrder = true;
    if (FSegments.size() == 1)
        for (TResultId Id = 1; Id < Kept && FInCountsOrder; ++Id) {
            const auto A = CountsOf(Id - 1);
            const auto B = CountsOf(Id);
            FInCountsOrder = !std::lexicographical_compare(B.begin(), B.end(), A.begin(), A.end());
        }
}

void ACraftCalcResults::Resize(std::size_t Count) {
    while (size() < Count)
        Append({}, 0, 0, {});
    if (Count >= size())
        return;
    // The positions past Count go, wherever their variants are stored: keep the others, renumbered.
    std::vector<TResultId> NewIds(FTotals.size(), NotBad);
    std::vector<TResultId> Order = this->Order();
    Order.resize(Count);
    std::vector<TResultId> KeptIds = Order;
    // Storing the kept variants by increasing old place preserves their relative storage order and
    // gives MarkBadElsewhere the increasing places it demands. With order {3, 0, 2, 1} and Count
    // 2, places 0 and 3 become 0 and 1, and the order becomes {1, 0}.
    std::sort(KeptIds.begin(), KeptIds.end());
    for (std::size_t i = 0; i < KeptIds.size(); ++i)
        NewIds[KeptIds[i]] = static_cast<TResultId>(i);

    // Built apart, so the spans read from this list stay valid while the new one grows.
    ACraftCalcResults Kept;
    for (const TResultId Id : KeptIds)
        Kept.Append(CountsOf(Id), FTotals[Id], FCosts[Id], LossPrcntOf(Id));
    // Marks wait until every kept variant is stored, since MarkBadElsewhere checks the width of a
    // stored one.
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
    // An empty list has no segment, so it also gives nothing and leaves Width untouched.
    if (FSegments.size() != 1)
        return std::nullopt;
    Width = FSegments[0].Width;
    return std::span<const std::int32_t>(FCounts);
}

std::size_t ACraftCalcResults::MinWidth() const {
    if (FSegments.empty())
        return 0;
    std::uint32_t Width = FSegments[0].Width;
    // Every segment holds at least one variant, so looking at segments alone gives the exact
    // minimum.
    for (const TSegment& Segment : FSegments)
        Width = std::min(Width, Segment.Width);
    return Width;
}
