#pragma once

#include "calc/QFR_CraftCalcCombination.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Which sums the reagents from each one on can add exactly, within their limits: a set of bits per
// reagent over the grid of the percentages (the multiples of their greatest common divisor) up to a
// largest sum. A search asks it whether any completion of a prefix lands in a narrow range of totals,
// which the fractional bounds cannot tell: in a window of one loss only one in so many prefixes does.
// Made in a few passes over words per reagent (a bounded knapsack by binary splitting of each limit).
class TReachableTotals final {
public:
    // Nothing when the bits would take more than a click affords, or for percentages of 0 or below.
    static std::optional<TReachableTotals> Make(std::span<const std::int64_t> Prcnts,
                                                std::span<const std::int64_t> Limits, TExactTotal MaxSum);

    // Whether the reagents from First on can add a sum in [Low, High] (any signs; empty when High is
    // below Low).
    bool Any(std::size_t First, TExactTotal Low, TExactTotal High) const;

    // At most this many bits in all: 16 MB, and half as much again for the words' index.
    static constexpr std::uint64_t MaxBits = std::uint64_t{1} << 27;

private:
    TReachableTotals() = default;

    std::int64_t FStep = 1;
    std::size_t FCells = 0;
    std::size_t FWords = 0;
    // One row of FWords per reagent, and one more (only 0) past the last.
    std::vector<std::uint64_t> FBits;
    // Per row and word, the first word at or after it that is not 0 (FWords for none): a range is then
    // looked at in three reads, however wide.
    std::vector<std::uint32_t> FNextWord;
};
