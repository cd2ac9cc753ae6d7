#pragma once

#include "calc/QFR_CraftCalcResult.h"

#include <cstdint>
#include <span>
#include <vector>

// The best variants met so far, at most Capacity of them, as a heap whose top is the one that goes
// first when a better one comes. A variant's keys are in the order's sense (smaller comes first);
// ties in all of them fall to the counts, reagent 0 most significant, as in a calculation's list.
//
// A search offers it up to millions of variants, and a heap of a few hundred thousand does not fit
// in the processor's caches: its entries carry the first two keys and the counts packed into one
// number, so that nearly every comparison stays within the heap itself.
class TKeptVariants final {
public:
    // Limits bound the counts (every count lies in [0, its limit]).
    TKeptVariants(std::size_t KeyCount, std::span<const std::int64_t> Limits, std::uint64_t Capacity);

    bool Full() const { return FHeap.size() >= FCapacity; }
    // The worst kept variant, while there is one.
    std::span<const std::uint64_t> WorstKeys() const { return KeysOf(FHeap.front().Slot); }
    std::span<const std::int32_t> WorstCounts() const { return CountsOf(FHeap.front().Slot); }

    // Whether a variant with these keys and counts would be kept: always while there is room,
    // otherwise when it comes before the worst kept one.
    bool Beats(std::span<const std::uint64_t> Keys, std::span<const std::int32_t> Counts) const;
    // Keeps a variant that Beats, in place of the worst one when there is no room.
    void Keep(std::span<const std::uint64_t> Keys, std::span<const std::int32_t> Counts, std::uint64_t Units,
              std::int64_t Cost, const TExactDecimal& Loss);
    // Lets go of every kept variant.
    void Clear();
    // Appends the kept variants to Rows in order, and lets go of them.
    void MoveInOrderTo(ACraftCalcResults& Rows);

private:
    // The slot of a variant being offered, before it is kept.
    static constexpr std::uint32_t Offered = 0xFFFFFFFFu;

    struct TEntry {
        std::uint64_t Key0;
        std::uint64_t Key1;
        std::uint64_t PackedCounts;
        std::uint32_t Slot;
    };
    struct TLater {
        const TKeptVariants* Kept;
        bool operator()(const TEntry& A, const TEntry& B) const { return Kept->Precedes(A, B); }
    };

    TEntry EntryOf(std::span<const std::uint64_t> Keys, std::span<const std::int32_t> Counts,
                   std::uint32_t Slot) const;
    bool Precedes(const TEntry& A, const TEntry& B) const;
    std::span<const std::uint64_t> KeysOf(std::uint32_t Slot) const;
    std::span<const std::int32_t> CountsOf(std::uint32_t Slot) const;

    const std::size_t FKeyCount;
    const std::size_t FRegCount;
    const std::uint64_t FCapacity;
    // Per reagent, where its count goes in the packed number; empty when they do not fit 64 bits.
    std::vector<int> FShifts;
    // Per slot: the keys, the counts and the sums.
    std::vector<std::uint64_t> FKeys;
    std::vector<std::int32_t> FCounts;
    std::vector<std::uint64_t> FUnits;
    std::vector<std::int64_t> FCosts;
    std::vector<TExactDecimal> FLosses;
    std::vector<TEntry> FHeap;
    // The variant being offered, while Beats or Keep compares it.
    mutable std::span<const std::uint64_t> FOfferedKeys;
    mutable std::span<const std::int32_t> FOfferedCounts;
};
