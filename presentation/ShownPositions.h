#pragma once

#include "calc/QFR_CraftCalcResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Which positions of a result list the grid shows, row by row: every position, or only those of the
// optimal variants. One bit per position and a running count every 512 positions, so a list of
// millions costs a fraction of a byte per variant and a row is found in a few hundred bit tests.
class TShownPositions final {
public:
    void Clear();
    void Build(const ACraftCalcResults& Results, bool ShowBad);

    std::size_t size() const noexcept { return FCount; }
    // The list position shown in Row (from 0, below size()).
    std::size_t PositionOfRow(std::size_t Row) const;

private:
    static constexpr std::size_t WordsPerBlock = 8;

    bool FAll = true;
    std::size_t FCount = 0;
    std::vector<std::uint64_t> FShownBits;
    // Entry b: shown positions before block b.
    std::vector<std::size_t> FShownBeforeBlock;
};
