/*
 * Orders result ids by one field with a stable radix sort and leaves the results themselves
 * unchanged. SortedOrder copies the list's current order, picks a column as the key and has
 * RadixSortRange rearrange the copy through a shared buffer. A stop thrown midway therefore loses
 * only that copy. The sort does not check its key, so CheckSortArguments has to accept the field
 * and RegNum first.
 */
#include "calc/QFR_CraftCalcOrdering.h"

#include "calc/LargeVector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// Wider digits mean fewer passes but more counters; 11 bits give 2048 counters, 8 KiB in all.
constexpr int DigitBits = 11;
constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
// A stop is looked for this often within a pass: a pass over millions of ids under a sanitizer
// takes seconds, and a stop must not wait for its end. A relaxed load per 64K ids costs nothing.
constexpr std::size_t StopCheckMask = (std::size_t{1} << 16) - 1;

// A least-significant-digit radix sort of Order[First, Last) by Key(id), stable in every pass, with
// only as many passes as the spread of the keys needs: a column of totals usually takes one.
template <class TKey>
void RadixSortRange(std::vector<TResultId>& Order, std::size_t First, std::size_t Last, bool Descending,
                    const TKey& Key, std::vector<TResultId>& Buffer, const TProgressSpan& Progress) {
    if (Last - First < 2)
        return;
    // Complementing the key reverses the order but keeps equal keys equal, so ties stay in their
    // earlier order when descending too. Reversing an ascending result would flip them.
    const auto KeyOf = [&](TResultId Id) { return Descending ? ~Key(Id) : Key(Id); };
    std::uint64_t Low = KeyOf(Order[First]);
    std::uint64_t High = Low;
    bool Sorted = true;
    std::uint64_t Previous = Low;
    for (std::size_t i = First + 1; i < Last; ++i) {
        if ((i & StopCheckMask) == 0)
            Progress.ThrowIfStopRequested();
        const std::uint64_t Current = KeyOf(Order[i]);
        Low = std::min(Low, Current);
        High = std::max(High, Current);
        Sorted = Sorted && Previous <= Current;
        Previous = Current;
    }
    // Past this point High exceeds Low, so at least one pass follows.
    if (Sorted)
        return;
    // Digits are taken from the distance to Low, so large keys close together stay cheap. Keys
    // from 100000 to 102047 spread over 2047, which is 11 bits and one pass; a spread of 3000
    // needs 12 bits and two.
    const int Passes = (static_cast<int>(std::bit_width(High - Low)) + DigitBits - 1) / DigitBits;
    std::vector<std::uint32_t> Starts(Buckets);
    for (int Pass = 0; Pass < Passes; ++Pass) {
        Progress.Report(static_cast<double>(Pass) / Passes);
        const int Shift = Pass * DigitBits;
        const auto DigitOf = [&](TResultId Id) {
            return static_cast<std::size_t>(((KeyOf(Id) - Low) >> Shift) & (Buckets - 1));
        };
        std::fill(Starts.begin(), Starts.end(), 0);
        for (std::size_t i = First; i < Last; ++i) {
            if ((i & StopCheckMask) == 0)
                Progress.ThrowIfStopRequested();
            ++Starts[DigitOf(Order[i])];
        }
        std::uint32_t Sum = 0;
        // Turns each count into the first position of its bucket: counts 3, 0, 2 become 0, 3, 3.
        for (std::uint32_t& Start : Starts)
            Sum += std::exchange(Start, Sum);
        for (std::size_t i = First; i < Last; ++i) {
            if ((i & StopCheckMask) == 0)
                Progress.ThrowIfStopRequested();
            const TResultId Id = Order[i];
            // Reading front to back and advancing the bucket's position keeps ids with equal
            // digits in order; later passes rely on this to preserve the work of earlier ones.
            Buffer[Starts[DigitOf(Id)]++] = Id;
        }
        // Buffer is filled from 0 whatever First is, so it needs room for Last - First ids.
        std::copy(Buffer.begin(), Buffer.begin() + static_cast<std::ptrdiff_t>(Last - First),
                  Order.begin() + static_cast<std::ptrdiff_t>(First));
    }
}

} // namespace

void CheckSortKey(TCalcSortField SortField, std::int32_t RegNum, std::size_t Width) {
    // Relies on sfCost being the highest known field value.
    if (static_cast<std::uint8_t>(SortField) > static_cast<std::uint8_t>(TCalcSortField::sfCost))
        throw std::runtime_error("Unknown SortField in TCraftCalcEngine.SortCompareFunction.");
    if (SortField == TCalcSortField::sfRegCount && (RegNum < 0 || static_cast<std::size_t>(RegNum) >= Width))
        throw std::runtime_error("Incorrect RegNum in TCraftCalcEngine.SortCompareFunction.");
}

void CheckSortArguments(const ACraftCalcResults& Results, TCalcSortField SortField, std::int32_t RegNum) {
    // With fewer than two results nothing is compared, so even an unknown field or a bad RegNum
    // passes.
    if (Results.size() < 2)
        return;
    // Every result takes part in some comparison, so one too short for RegNum makes the sort fail.
    CheckSortKey(SortField, RegNum, Results.MinWidth());
}

std::vector<TResultId> SortedOrder(const ACraftCalcResults& Results, bool Descending,
                                   TCalcSortField SortField, std::int32_t RegNum,
                                   const TProgressSpan& Progress) {
    // Starting from the current order lets successive sorts combine: sorting by cost, then by
    // total, leaves equal totals ordered by cost.
    std::vector<TResultId> Order = Results.Order();
    if (Order.size() < 2)
        return Order;
    std::vector<TResultId> Buffer = MakeLargeVector<TResultId>(Order.size());
    const auto Sort = [&](std::size_t First, std::size_t Last, const auto& Key, const TProgressSpan& Part) {
        RadixSortRange(Order, First, Last, Descending, Key, Buffer, Part);
    };
    switch (SortField) {
    case TCalcSortField::sfRegCount: {
        const auto Reg = static_cast<std::size_t>(RegNum);
        std::size_t Width = 0;
        if (const auto Counts = Results.UniformCounts(Width))
            Sort(
                0, Order.size(),
                [&, Data = Counts->data()](TResultId Id) {
                    // Rows of equal width lie end to end: with Width 5, reagent 2 of id 3 is at
                    // index 17.
                    return KeyOfSigned(Data[std::size_t{Id} * Width + Reg]);
                },
                Progress);
        else
            Sort(
                0, Order.size(), [&](TResultId Id) { return KeyOfSigned(Results.CountsOf(Id)[Reg]); },
                Progress);
        break;
    }
    case TCalcSortField::sfTotalCount:
        Sort(
            0, Order.size(), [Data = Results.TotalCounts().data()](TResultId Id) { return Data[Id]; },
            Progress);
        break;
    case TCalcSortField::sfCost:
        Sort(
            0, Order.size(), [Data = Results.Costs().data()](TResultId Id) { return KeyOfSigned(Data[Id]); },
            Progress);
        break;
    case TCalcSortField::sfLossPrcnt:
        Sort(
            0, Order.size(),
            [Data = Results.LossUnits().data()](TResultId Id) { return KeyOfSigned(Data[Id]); }, Progress);
        break;
    }
    // The passes report only their starts, and an already sorted list reports nothing, so
    // completion is reported here.
    Progress.Report(1.0);
    return Order;
}
