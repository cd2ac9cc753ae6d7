#include "platform/CountText.h"

#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace {

TEST(CountTextTest, CountsAreGroupedInThrees) {
    const std::pair<std::uint64_t, const char*> Cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {744972, "744 972"},
        {1234567, "1 234 567"},
        {std::numeric_limits<std::uint64_t>::max(), "18 446 744 073 709 551 615"}};
    for (const auto& [Count, Text] : Cases)
        EXPECT_EQ(GroupedCount(Count), Text) << Count;
}

// Below a hundred a rough count is the whole number nearest; above, two significant digits, where
// rounding up may carry into one more digit; from 10^15 a power of ten.
TEST(CountTextTest, RoughCountsKeepTwoSignificantDigits) {
    const std::pair<double, const char*> Cases[] = {{0, "0"},
                                                    {0.4, "0"},
                                                    {42.5, "43"},
                                                    {99.6, "100"},
                                                    {123, "120"},
                                                    {995, "1 000"},
                                                    {140123, "140 000"},
                                                    {2.94e9, "2 900 000 000"},
                                                    {9.94e14, "990 000 000 000 000"},
                                                    {9.96e14, "1,0 × 10^15"},
                                                    {3.4e40, "3,4 × 10^40"}};
    for (const auto& [Count, Text] : Cases)
        EXPECT_EQ(RoughCount(Count), Text) << Count;
}

} // namespace
