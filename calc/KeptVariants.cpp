/*
 * Keeps the best variants in a heap of small entries, while their full keys, counts and sums lie
 * in parallel arrays indexed by slot. A caller asks Beats first and then calls Keep, which fills a
 * new slot until the capacity is reached and after that reuses the slot of the worst variant. Heap
 * operations and Beats share one ordering, Precedes, which turns to the slot arrays only when an
 * entry cannot decide. MoveInOrderTo ends the collection by sorting the heap and handing the rows
 * over.
 */
#include "calc/KeptVariants.h"

#include <algorithm>
#include <bit>

TKeptVariants::TKeptVariants(std::size_t KeyCount, std::span<const std::int64_t> Limits,
                             std::uint64_t Capacity)
    : FKeyCount(KeyCount), FRegCount(Limits.size()), FCapacity(Capacity) {
    int Bits = 0;
    std::vector<int> Shifts(FRegCount);
    // Going from the last reagent up puts reagent 0 in the highest bits, so comparing packed
    // numbers compares counts lexicographically. Limits {5, 3, 10} take 3, 2 and 4 bits and give
    // shifts {6, 4, 0}: counts {2, 1, 7} pack to 151 and come after {1, 3, 10}, which pack to 122.
    for (std::size_t i = FRegCount; i-- > 0;) {
        Shifts[i] = Bits;
        Bits += static_cast<int>(
            std::bit_width(static_cast<std::uint64_t>(std::max<std::int64_t>(Limits[i], 0))));
        // FShifts stays empty, which makes Precedes compare the counts themselves.
        if (Bits > 64)
            return;
    }
    FShifts = std::move(Shifts);
}

TKeptVariants::TEntry TKeptVariants::EntryOf(std::span<const std::uint64_t> Keys,
                                             std::span<const std::int32_t> Counts, std::uint32_t Slot) const {
    std::uint64_t Packed = 0;
    if (!FShifts.empty())
        for (std::size_t i = 0; i < FRegCount; ++i)
            Packed |= static_cast<std::uint64_t>(Counts[i]) << FShifts[i];
    // With a single key the second is 0 in every entry, so it ties and the counts decide.
    return {Keys[0], FKeyCount > 1 ? Keys[1] : 0, Packed, Slot};
}

std::span<const std::uint64_t> TKeptVariants::KeysOf(std::uint32_t Slot) const {
    if (Slot == Offered)
        return FOfferedKeys;
    return {FKeys.data() + std::size_t{Slot} * FKeyCount, FKeyCount};
}

std::span<const std::int32_t> TKeptVariants::CountsOf(std::uint32_t Slot) const {
    if (Slot == Offered)
        return FOfferedCounts;
    return {FCounts.data() + std::size_t{Slot} * FRegCount, FRegCount};
}

bool TKeptVariants::Precedes(const TEntry& A, const TEntry& B) const {
    if (A.Key0 != B.Key0)
        return A.Key0 < B.Key0;
    if (A.Key1 != B.Key1)
        return A.Key1 < B.Key1;
    if (FKeyCount > 2) {
        const auto KeysA = KeysOf(A.Slot);
        const auto KeysB = KeysOf(B.Slot);
        for (std::size_t i = 2; i < FKeyCount; ++i)
            if (KeysA[i] != KeysB[i])
                return KeysA[i] < KeysB[i];
    }
    if (!FShifts.empty())
        return A.PackedCounts < B.PackedCounts;
    const auto CountsA = CountsOf(A.Slot);
    const auto CountsB = CountsOf(B.Slot);
    return std::lexicographical_compare(CountsA.begin(), CountsA.end(), CountsB.begin(), CountsB.end());
}

bool TKeptVariants::Beats(std::span<const std::uint64_t> Keys, std::span<const std::int32_t> Counts) const {
    if (!Full())
        return true;
    FOfferedKeys = Keys;
    FOfferedCounts = Counts;
    // The order is strict, so a variant equal to the worst kept one does not beat it.
    return Precedes(EntryOf(Keys, Counts, Offered), FHeap.front());
}

void TKeptVariants::Keep(std::span<const std::uint64_t> Keys, std::span<const std::int32_t> Counts,
                         std::uint64_t Units, std::int64_t Cost, const TExactDecimal& Loss) {
    std::uint32_t Slot;
    if (Full()) {
        // Must run before the slot is overwritten, since the comparisons may still read its old
        // keys and counts.
        std::pop_heap(FHeap.begin(), FHeap.end(), TLater{this});
        Slot = FHeap.back().Slot;
        FHeap.pop_back();
    } else {
        // The slot arrays grow by one variant at a time, so their length is the next free slot.
        Slot = static_cast<std::uint32_t>(FUnits.size());
        FKeys.resize(FKeys.size() + FKeyCount);
        FCounts.resize(FCounts.size() + FRegCount);
        FUnits.push_back(0);
        FCosts.push_back(0);
        FLosses.push_back({});
    }
    std::copy(Keys.begin(), Keys.end(), FKeys.begin() + static_cast<std::ptrdiff_t>(Slot * FKeyCount));
    std::copy(Counts.begin(), Counts.end(), FCounts.begin() + static_cast<std::ptrdiff_t>(Slot * FRegCount));
    FUnits[Slot] = Units;
    FCosts[Slot] = Cost;
    FLosses[Slot] = Loss;
    // Pushed only once the slot is filled, because push_heap may compare through it.
    FHeap.push_back(EntryOf(Keys, Counts, Slot));
    std::push_heap(FHeap.begin(), FHeap.end(), TLater{this});
}

void TKeptVariants::Clear() {
    FKeys.clear();
    FCounts.clear();
    FUnits.clear();
    FCosts.clear();
    FLosses.clear();
    FHeap.clear();
}

void TKeptVariants::MoveInOrderTo(ACraftCalcResults& Rows) {
    // Sorting by the heap's own comparison leaves the best variant first, and it needs the slot
    // arrays still in place.
    std::sort_heap(FHeap.begin(), FHeap.end(), TLater{this});
    Rows.Reserve(FHeap.size(), FRegCount);
    for (const TEntry& Entry : FHeap)
        Rows.Append(CountsOf(Entry.Slot), FUnits[Entry.Slot], FCosts[Entry.Slot], FLosses[Entry.Slot]);
    // The rows hold them now: the memory goes back before the rows are marked.
    std::vector<std::uint64_t>().swap(FKeys);
    std::vector<std::int32_t>().swap(FCounts);
    std::vector<std::uint64_t>().swap(FUnits);
    std::vector<std::int64_t>().swap(FCosts);
    std::vector<TExactDecimal>().swap(FLosses);
    std::vector<TEntry>().swap(FHeap);
}
