/*
 * Writes counts with a blank between groups of three digits; both public functions finish in the
 * same grouping step.
 */
#include "platform/CountText.h"

#include <cmath>

namespace {

std::string GroupedDigits(const std::string& Digits) {
    std::string Grouped;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        // The digits still to come, this one included, decide: 744972 gets its blank at i = 3.
        if (i > 0 && (Digits.size() - i) % 3 == 0)
            Grouped += ' ';
        Grouped += Digits[i];
    }
    return Grouped;
}

} // namespace

std::string GroupedCount(std::uint64_t Count) {
    return GroupedDigits(std::to_string(Count));
}

std::string RoughCount(double Count) {
    int Exponent = Count < 1 ? 0 : static_cast<int>(std::floor(std::log10(Count)));
    auto Leading = std::llround(Count / std::pow(10.0, Exponent - 1));
    // Rounding can carry into a third digit: 999 gives 99.9, rounded to 100, so Exponent becomes
    // 3, Leading 10 and the text "1 000".
    if (Leading >= 100) {
        ++Exponent;
        Leading = std::llround(static_cast<double>(Leading) / 10);
    }
    if (Exponent >= 15)
        return std::to_string(Leading / 10) + "," + std::to_string(Leading % 10) + " × 10^" +
               std::to_string(Exponent);
    std::string Digits = std::to_string(Count < 100 ? std::llround(Count) : Leading);
    if (Count >= 100)
        Digits.append(static_cast<std::size_t>(Exponent - 1), '0');
    return GroupedDigits(Digits);
}
