/*
 * Checks the decimal writers, taking std::to_chars and fixed texts as the reference. Written and
 * Expected turn the two writers' buffers into strings for comparison. Values at the edges come
 * first, then random ones from a fixed seed, so a failure repeats.
 */
#include "platform/DecimalDigits.h"

#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

template <class TInteger> std::string Written(TInteger Value) {
    char Text[DecimalMaxLength];
    return {Text, WriteDecimal(Text, Value)};
}

// The buffer must hold 20 characters, the length of both the lowest int64 and the highest uint64.
template <class TInteger> std::string Expected(TInteger Value) {
    char Text[DecimalMaxLength];
    return {Text, std::to_chars(Text, Text + sizeof Text, Value).ptr};
}

// Every length, both sides of each power of ten, the ends of each type, as std::to_chars writes them.
TEST(DecimalDigitsTest, WholeNumbersAsToCharsWritesThem) {
    std::uint64_t Power = 1;
    // The last power is 10^19; multiplying it further wraps modulo 2^64, which is defined for
    // unsigned numbers and just gives another sample.
    for (int Digits = 1; Digits <= 20; ++Digits, Power *= 10)
        for (const std::uint64_t Value : {Power - 1, Power, Power + 1, Power * 5}) {
            EXPECT_EQ(Written(Value), Expected(Value));
            // The casts also produce negatives: 10^19 becomes -8446744073709551616.
            const auto Signed = static_cast<std::int64_t>(Value);
            EXPECT_EQ(Written(Signed), Expected(Signed));
            EXPECT_EQ(Written(static_cast<std::int32_t>(Value)), Expected(static_cast<std::int32_t>(Value)));
        }
    EXPECT_EQ(Written(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Written(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Written(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(Written(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    std::mt19937_64 Random(20270104);
    for (int i = 0; i < 100000; ++i) {
        // Shifting by 0 to 63 bits spreads the lengths; unshifted, about 95 in 100 values would
        // have 19 or 20 digits.
        const std::uint64_t Value = Random() >> (Random() % 64);
        ASSERT_EQ(Written(static_cast<std::int64_t>(Value)), Expected(static_cast<std::int64_t>(Value)));
        ASSERT_EQ(Written(static_cast<std::int32_t>(Value)), Expected(static_cast<std::int32_t>(Value)));
    }
}

// Each value here has at most Count digits; 5 with a count of 9 gets eight zeros in front.
TEST(DecimalDigitsTest, DigitsAreZeroPaddedToTheirCount) {
    const struct {
        std::uint64_t Value;
        int Count;
        const char* Text;
    } Cases[] = {{0, 1, "0"},
                 {5, 1, "5"},
                 {5, 2, "05"},
                 {5, 9, "000000005"},
                 {12, 3, "012"},
                 {123, 3, "123"},
                 {999999999, 9, "999999999"},
                 {1, 19, "0000000000000000001"}};
    for (const auto& Case : Cases) {
        char Text[24];
        EXPECT_EQ(std::string(Text, WriteDecimalDigits(Text, Case.Value, Case.Count)), Case.Text)
            << Case.Value;
    }
}

} // namespace
