#pragma once

#include "calc/LargeVector.h"
#include "platform/ExactDecimal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

using ALongInts = std::vector<std::int32_t>;
using ALongInts2D = std::vector<ALongInts>;

// One variant that completes a craft, as a caller reads it: a view into the engine's list, valid
// until that list next changes.
struct TCraftCalcResult {
    // Units of each reagent, in the order of the recipe's (sorted) reagent rows.
    std::span<const std::int32_t> RegCounts;
    // Both sums are exact: 32 bits would wrap around on large counts or prices, and a negative
    // price would make the cheapest variant look the dearest.
    std::uint64_t TotalCount = 0;
    // Percentage points of progress beyond what the craft needed, exact.
    TExactDecimal LossPrcnt;
    std::int64_t Cost = 0;
    // Non-optimal: moving one unit to a weaker reagent gives another listed variant.
    bool IsBad = false;
};

// Losses are stored in units of 10^-9, the finest places of the exact frame: exact for every
// calculation, eight bytes each, and ordered by one integer comparison.
constexpr int LossPlaces = TExactDecimal::MaxPlaces;

// A variant's place in the store. It stays the same while the list is reordered, so the marking can
// name the variant that makes another one non-optimal.
using TResultId = std::uint32_t;

class TResultsByUnits;

// The engine's result list. The variants live in one contiguous store, a column per field and all
// counts in one array, and the list's order is a permutation of their places: a list of a million
// variants is a handful of allocations, and reordering it moves four bytes per variant.
class ACraftCalcResults final {
public:
    class const_iterator;

    std::size_t size() const noexcept { return FTotals.size(); }
    bool empty() const noexcept { return FTotals.empty(); }
    // The variant at a position of the list.
    TCraftCalcResult operator[](std::size_t Position) const { return ById(IdAt(Position)); }
    const_iterator begin() const;
    const_iterator end() const;

    // Empties the list and gives its memory back.
    void clear();
    // Room for Count more variants of Width counts each, so that appending them allocates nothing.
    void Reserve(std::size_t Count, std::size_t Width);
    // Appends a variant at the end of the list.
    void Append(std::span<const std::int32_t> Counts, std::uint64_t TotalCount, std::int64_t Cost,
                const TExactDecimal& LossPrcnt, bool IsBad = false);
    // Grows the list with empty variants, or drops its last positions.
    void Resize(std::size_t Count);

    // The list is in the order of the places, as a calculation leaves it: a variant's place is its
    // position.
    bool InPlaceOrder() const noexcept { return FOrder.empty(); }
    TResultId IdAt(std::size_t Position) const {
        return FOrder.empty() ? static_cast<TResultId>(Position) : FOrder[Position];
    }
    TCraftCalcResult ById(TResultId Id) const {
        return {CountsOf(Id), FTotals[Id], LossPrcntOf(Id), FCosts[Id], FBetter[Id] != NotBad};
    }
    std::span<const std::int32_t> CountsOf(TResultId Id) const {
        const TSegment& Segment = FSegments.size() == 1 ? FSegments.front() : SegmentOf(Id);
        return {FCounts.data() + Segment.CountsOffset + std::size_t{Id - Segment.First} * Segment.Width,
                Segment.Width};
    }
    std::uint64_t TotalCountOf(TResultId Id) const { return FTotals[Id]; }
    std::int64_t CostOf(TResultId Id) const { return FCosts[Id]; }
    TExactDecimal LossPrcntOf(TResultId Id) const { return {FLosses[Id], LossPlaces}; }
    bool IsBadOf(TResultId Id) const { return FBetter[Id] != NotBad; }
    // The variant whose presence made the marking call this one non-optimal, when it recorded one
    // that the list holds.
    std::optional<TResultId> BetterOf(TResultId Id) const {
        const TResultId Better = FBetter[Id];
        if (Better >= BadBetterElsewhere)
            return std::nullopt;
        return Better;
    }
    // The counts of the variant that makes this one non-optimal, whether the list holds it or not
    // (a list of the best variants only may leave it out); nothing when none was recorded.
    std::optional<std::span<const std::int32_t>> BetterCountsOf(TResultId Id) const;
    // For every place, the position in the list of the variant there (what the better ones' places
    // turn into when a list is printed).
    std::vector<std::uint32_t> PositionsById() const;

    // The columns by place, for work that reads a whole field.
    std::span<const std::uint64_t> TotalCounts() const { return FTotals; }
    std::span<const std::int64_t> Costs() const { return FCosts; }
    // In units of 10^-LossPlaces.
    std::span<const std::int64_t> LossUnits() const { return FLosses; }
    // All counts, place after place, when every variant has the same number of them (Width).
    std::optional<std::span<const std::int32_t>> UniformCounts(std::size_t& Width) const;
    // The fewest counts any variant has (0 for an empty list).
    std::size_t MinWidth() const;

    // Marks a variant non-optimal because of Better.
    void MarkBad(TResultId Id, TResultId Better);
    // Marks a variant non-optimal because of a variant the list does not hold, given by its counts.
    void MarkBadElsewhere(TResultId Id, std::span<const std::int32_t> BetterCounts);
    // The marks of every variant, to be put back after work that was stopped half-way.
    std::vector<TResultId> SavedMarks() const { return {FBetter.begin(), FBetter.end()}; }
    void RestoreMarks(std::vector<TResultId>&& Marks);
    // The places in list order. A new order must hold every place once.
    std::vector<TResultId> Order() const;
    void SetOrder(std::vector<TResultId>&& Order);

    // Every variant has Width counts and the places hold them in increasing lexicographic order
    // (reagent 0 most significant), as a search delivers them: the marking then needs no index.
    bool StoredInCountsOrder(std::size_t Width) const;
    // Every variant has Width counts and the places hold them in increasing order of their units in
    // all (the sum of their counts), those with as many units in increasing lexicographic order: the
    // order a calculation shows (TResultsByUnits). A unit moved from one reagent to another keeps the
    // units in all, so the marking needs no index here either.
    bool StoredInUnitsOrder(std::size_t Width) const;
    // Drops the variants appended after the list had Count places; the order must still list those
    // places last, as it does until the list is reordered.
    void TruncateTo(std::size_t Count);

private:
    friend class TResultsByUnits;

    static constexpr TResultId NotBad = 0xFFFFFFFFu;
    // Marked by hand, or by a variant dropped since.
    static constexpr TResultId BadWithoutBetter = 0xFFFFFFFEu;
    // Marked because of a variant outside the list: its counts are kept beside.
    static constexpr TResultId BadBetterElsewhere = 0xFFFFFFFDu;

    // Variants appended with one number of counts; a list mixes them only when a calculation is
    // appended to one of another recipe, or in tests.
    struct TSegment {
        TResultId First;
        std::uint32_t Width;
        std::size_t CountsOffset;
    };

    // A calculation places its variants in these in any order (TResultsByUnits), so they are not
    // zeroed when they grow.
    ALargeColumn<std::int32_t> FCounts;
    ALargeColumn<std::uint64_t> FTotals;
    ALargeColumn<std::int64_t> FCosts;
    ALargeColumn<std::int64_t> FLosses;
    ALargeColumn<TResultId> FBetter;
    // Empty while the list is in the order of the places, as a calculation appends it: a search's
    // list is then marked and sorted without the memory of an order besides.
    std::vector<TResultId> FOrder;
    std::vector<TSegment> FSegments;
    bool FInCountsOrder = true;
    bool FInUnitsOrder = true;
    // The variants marked because of a variant outside the list, in increasing order, each with where
    // that variant's counts start in FElsewhereCounts (as many as the marked variant has).
    struct TElsewhere {
        TResultId Id;
        std::size_t CountsOffset;
    };
    std::vector<TElsewhere> FElsewhere;
    std::vector<std::int32_t> FElsewhereCounts;

    const TSegment& SegmentOf(TResultId Id) const;
};

// Fills an empty list with the variants of one search, each straight at its place in the order of
// their units in all, those with as many units in the order they come in: the order a stable sort by
// total units gives the list appended in the order of the search, with nothing left to sort and no
// order kept besides. A list in that order is read from front to back when it is shown or printed,
// where through an order it would be read at random, a cache miss per field of every row.
class TResultsByUnits final {
public:
    // Makes Results, which must be empty, as long as UnitsCounts adds up to, for variants of Width
    // counts: UnitsCounts[i] of them with FirstUnits + i units in all. Their places are to be filled
    // before anything reads the list.
    TResultsByUnits(ACraftCalcResults& Results, std::uint64_t FirstUnits,
                    std::span<const std::uint64_t> UnitsCounts, std::size_t Width);
    TResultsByUnits(const TResultsByUnits&) = delete;
    TResultsByUnits& operator=(const TResultsByUnits&) = delete;

    // Places the next variant with TotalCount units in all, the sum of its Counts (none below 0);
    // variants come in increasing lexicographic order of their counts, as a search gives them.
    void Append(std::span<const std::int32_t> Counts, std::uint64_t TotalCount, std::int64_t Cost,
                const TExactDecimal& LossPrcnt);
    // Throws unless every place has been filled.
    void Finish() const;

private:
    const std::uint64_t FFirstUnits;
    const std::size_t FWidth;
    // The losses of one search all have its places: what turns them into the stored units.
    int FLossPlaces = -1;
    std::int64_t FLossScale = 0;
    // Per number of units: the next place for a variant with as many, and the place after the last.
    std::vector<std::size_t> FNext;
    std::vector<std::size_t> FEnd;
    std::int32_t* FCounts;
    std::int64_t* FCosts;
    std::int64_t* FLosses;

    [[noreturn]] static void Refuse();
};

// Inline: a calculation places millions of variants, a few nanoseconds each.
inline void TResultsByUnits::Append(std::span<const std::int32_t> Counts, std::uint64_t TotalCount,
                                    std::int64_t Cost, const TExactDecimal& LossPrcnt) {
    const std::uint64_t Group = TotalCount - FFirstUnits;
    if (TotalCount < FFirstUnits || Group >= FNext.size() || FNext[Group] == FEnd[Group] ||
        Counts.size() != FWidth)
        Refuse();
    const std::size_t Place = FNext[Group]++;
    // Each number of units fills its places from front to back, but hundreds of them take turns:
    // too many streams for the processor to foresee, so the columns are fetched a few places ahead.
    const std::size_t Ahead = std::min(Place + 8, FEnd[Group] - 1);
    __builtin_prefetch(FCounts + Ahead * FWidth, 1);
    __builtin_prefetch(FCosts + Ahead, 1);
    __builtin_prefetch(FLosses + Ahead, 1);
    std::int32_t* To = FCounts + Place * FWidth;
    // Element by element: a call to copy a few bytes costs more than the copy.
    for (const std::int32_t Count : Counts)
        *To++ = Count;
    FCosts[Place] = Cost;
    if (LossPrcnt.Places != FLossPlaces && LossPrcnt.Places <= LossPlaces) {
        FLossPlaces = LossPrcnt.Places;
        FLossScale = PowerOfTen(LossPlaces - LossPrcnt.Places);
    }
    FLosses[Place] =
        LossPrcnt.Places == FLossPlaces ? LossPrcnt.Units * FLossScale : UnitsAt(LossPrcnt, LossPlaces);
}

class ACraftCalcResults::const_iterator final {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TCraftCalcResult;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TCraftCalcResult;

    const_iterator() = default;
    const_iterator(const ACraftCalcResults* Results, std::size_t Position)
        : FResults(Results), FPosition(Position) {}

    TCraftCalcResult operator*() const { return (*FResults)[FPosition]; }
    TCraftCalcResult operator[](difference_type Offset) const {
        return (*FResults)[static_cast<std::size_t>(static_cast<difference_type>(FPosition) + Offset)];
    }
    const_iterator& operator++() {
        ++FPosition;
        return *this;
    }
    const_iterator operator++(int) {
        const const_iterator Before = *this;
        ++FPosition;
        return Before;
    }
    const_iterator& operator--() {
        --FPosition;
        return *this;
    }
    const_iterator operator--(int) {
        const const_iterator Before = *this;
        --FPosition;
        return Before;
    }
    const_iterator& operator+=(difference_type Offset) {
        FPosition = static_cast<std::size_t>(static_cast<difference_type>(FPosition) + Offset);
        return *this;
    }
    const_iterator& operator-=(difference_type Offset) { return *this += -Offset; }
    friend const_iterator operator+(const_iterator It, difference_type Offset) { return It += Offset; }
    friend const_iterator operator+(difference_type Offset, const_iterator It) { return It += Offset; }
    friend const_iterator operator-(const_iterator It, difference_type Offset) { return It -= Offset; }
    friend difference_type operator-(const const_iterator& A, const const_iterator& B) {
        return static_cast<difference_type>(A.FPosition) - static_cast<difference_type>(B.FPosition);
    }
    friend bool operator==(const const_iterator& A, const const_iterator& B) {
        return A.FPosition == B.FPosition;
    }
    friend auto operator<=>(const const_iterator& A, const const_iterator& B) {
        return A.FPosition <=> B.FPosition;
    }

private:
    const ACraftCalcResults* FResults = nullptr;
    std::size_t FPosition = 0;
};

inline ACraftCalcResults::const_iterator ACraftCalcResults::begin() const {
    return {this, 0};
}

inline ACraftCalcResults::const_iterator ACraftCalcResults::end() const {
    return {this, size()};
}
