#include "calc/ReachableTotals.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace {

// To |= From shifted up by Shift bits, within Words words.
void OrShifted(std::uint64_t* To, const std::uint64_t* From, std::size_t Words, std::size_t Shift) {
    const std::size_t WordShift = Shift / 64;
    const unsigned BitShift = static_cast<unsigned>(Shift % 64);
    if (WordShift >= Words)
        return;
    // From the top down, so that To and From may be the same row.
    for (std::size_t w = Words; w-- > WordShift;) {
        const std::size_t Source = w - WordShift;
        std::uint64_t Value = From[Source] << BitShift;
        if (BitShift != 0 && Source > 0)
            Value |= From[Source - 1] >> (64 - BitShift);
        To[w] |= Value;
    }
}

} // namespace

std::optional<TReachableTotals> TReachableTotals::Make(std::span<const std::int64_t> Prcnts,
                                                       std::span<const std::int64_t> Limits,
                                                       TExactTotal MaxSum) {
    const std::size_t n = Prcnts.size();
    if (MaxSum < 0)
        MaxSum = 0;
    std::int64_t Step = 0;
    for (const std::int64_t Prcnt : Prcnts) {
        if (Prcnt <= 0)
            return std::nullopt;
        Step = std::gcd(Step, Prcnt);
    }
    if (Step == 0)
        Step = 1;
    const TExactTotal Cells = MaxSum / Step + 1;
    const TExactTotal Words = (Cells + 63) / 64;
    // The words' index must hold a word's place in 32 bits too.
    if (Words * 64 * static_cast<TExactTotal>(n + 1) > static_cast<TExactTotal>(MaxBits) ||
        Words >= std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    TReachableTotals Reachable;
    Reachable.FStep = Step;
    Reachable.FCells = static_cast<std::size_t>(Cells);
    Reachable.FWords = static_cast<std::size_t>(Words);
    const std::size_t W = Reachable.FWords;
    Reachable.FBits.assign(W * (n + 1), 0);
    std::uint64_t* Last = Reachable.FBits.data() + W * n;
    Last[0] = 1;
    for (std::size_t Reg = n; Reg-- > 0;) {
        std::uint64_t* Row = Reachable.FBits.data() + W * Reg;
        std::copy(Row + W, Row + 2 * W, Row);
        const std::int64_t Weight = Prcnts[Reg] / Step;
        // Any count up to the limit is a sum of some of the pieces 1, 2, 4, ..., and what is left.
        std::int64_t Left = std::max<std::int64_t>(Limits[Reg], 0);
        for (std::int64_t Piece = 1; Left > 0; Piece *= 2) {
            const std::int64_t Taken = std::min(Piece, Left);
            Left -= Taken;
            const TExactTotal Shift = static_cast<TExactTotal>(Taken) * Weight;
            if (Shift >= Cells)
                break;
            OrShifted(Row, Row, W, static_cast<std::size_t>(Shift));
        }
        // Bits past the largest sum stay clear, so that a range check may read whole words.
        if (const std::size_t Spare = W * 64 - Reachable.FCells; Spare > 0)
            Row[W - 1] &= ~std::uint64_t{0} >> Spare;
    }
    Reachable.FNextWord.assign(W * (n + 1), static_cast<std::uint32_t>(W));
    for (std::size_t Reg = 0; Reg <= n; ++Reg) {
        const std::uint64_t* Row = Reachable.FBits.data() + W * Reg;
        std::uint32_t* Next = Reachable.FNextWord.data() + W * Reg;
        auto Following = static_cast<std::uint32_t>(W);
        for (std::size_t w = W; w-- > 0;) {
            if (Row[w] != 0)
                Following = static_cast<std::uint32_t>(w);
            Next[w] = Following;
        }
    }
    return Reachable;
}

bool TReachableTotals::Any(std::size_t First, TExactTotal Low, TExactTotal High) const {
    // The multiples of the step in [Low, High], as cells. The sums kept are far within 64 bits, where a
    // division is one instruction.
    const auto Last = static_cast<std::int64_t>(FCells) - 1;
    const TExactTotal Top = static_cast<TExactTotal>(Last) * FStep;
    if (High < 0 || Low > Top)
        return false;
    const std::int64_t From = Low <= 0 ? 0 : (static_cast<std::int64_t>(Low) + FStep - 1) / FStep;
    const std::int64_t To = High >= Top ? Last : static_cast<std::int64_t>(High) / FStep;
    if (To < From)
        return false;
    const std::uint64_t* Row = FBits.data() + FWords * First;
    const auto A = static_cast<std::size_t>(From);
    const auto B = static_cast<std::size_t>(To);
    const std::size_t FirstWord = A / 64;
    const std::size_t LastWord = B / 64;
    const std::uint64_t LowMask = ~std::uint64_t{0} << (A % 64);
    const std::uint64_t HighMask = ~std::uint64_t{0} >> (63 - B % 64);
    if (FirstWord == LastWord)
        return (Row[FirstWord] & LowMask & HighMask) != 0;
    if ((Row[FirstWord] & LowMask) != 0 || (Row[LastWord] & HighMask) != 0)
        return true;
    return FNextWord[FWords * First + FirstWord + 1] < LastWord;
}
