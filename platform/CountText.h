#pragma once

#include <cstdint>
#include <string>

// Counts as people read them, whatever the user's regional settings: thousands apart by blanks
// ("744 972"), the way the program's Russian sentences write them.
std::string GroupedCount(std::uint64_t Count);
// Two significant digits, thousands apart by blanks ("2 900 000 000"), and beyond trillions a power of
// ten ("3,4 × 10^40").
std::string RoughCount(double Count);
