#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Legacy {

using ALongInts = std::vector<std::int32_t>;
using ALongInts2D = std::vector<ALongInts>;

// One variant that completes a craft.
class TCraftCalcResult final {
public:
    // Units of each reagent, in the order of the recipe's (sorted) reagent rows.
    ALongInts RegCounts;
    // Unsigned: the sums wrap around in 32 bits, and they are compared and shown as unsigned.
    std::uint32_t TotalCount = 0;
    // Percentage points of progress beyond what the craft needed.
    double LossPrcnt = 0.0;
    std::uint32_t Cost = 0;
    // Non-optimal: moving one unit to a weaker reagent gives another listed variant.
    bool IsBad = false;
};

// The engine owns the results; sorting reorders the pointers only.
using ACraftCalcResults = std::vector<std::unique_ptr<TCraftCalcResult>>;

} // namespace Legacy
