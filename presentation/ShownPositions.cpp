/*
 * Maps grid rows to list positions through a bit set with running counts. Build records the list
 * as it stands, so it has to run again when the list or its flags change. PositionOfRow finds the
 * block by binary search, then the word, then the bit.
 */
#include "presentation/ShownPositions.h"

#include <algorithm>
#include <bit>

void TShownPositions::Clear() {
    FAll = true;
    FCount = 0;
    FShownBits = {};
    FShownBeforeBlock = {};
}

void TShownPositions::Build(const ACraftCalcResults& Results, bool ShowBad) {
    Clear();
    FAll = ShowBad;
    if (ShowBad) {
        FCount = Results.size();
        return;
    }
    FShownBits.assign((Results.size() + 63) / 64, 0);
    for (std::size_t Position = 0; Position < Results.size(); ++Position)
        if (!Results.IsBadOf(Results.IdAt(Position)))
            FShownBits[Position / 64] |= std::uint64_t{1} << (Position % 64);
    for (std::size_t Word = 0; Word < FShownBits.size(); ++Word) {
        if (Word % WordsPerBlock == 0)
            FShownBeforeBlock.push_back(FCount);
        FCount += static_cast<std::size_t>(std::popcount(FShownBits[Word]));
    }
}

std::size_t TShownPositions::PositionOfRow(std::size_t Row) const {
    if (FAll)
        return Row;
    // The last block that starts with at most Row shown positions before it holds the row.
    const auto Block =
        static_cast<std::size_t>(std::upper_bound(FShownBeforeBlock.begin(), FShownBeforeBlock.end(), Row) -
                                 FShownBeforeBlock.begin() - 1);
    // No end check follows, so Row must be below size().
    std::size_t Remaining = Row - FShownBeforeBlock[Block];
    for (std::size_t Word = Block * WordsPerBlock;; ++Word) {
        std::uint64_t Bits = FShownBits[Word];
        const auto InWord = static_cast<std::size_t>(std::popcount(Bits));
        if (Remaining >= InWord) {
            Remaining -= InWord;
            continue;
        }
        // Each step clears the lowest set bit: with bits 10110 and Remaining 1, 10100 is left, and
        // its lowest set bit, 2, is the answer.
        for (; Remaining > 0; --Remaining)
            Bits &= Bits - 1;
        return Word * 64 + static_cast<std::size_t>(std::countr_zero(Bits));
    }
}
