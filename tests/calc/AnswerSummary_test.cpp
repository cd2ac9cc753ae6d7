/*
 * Checks that GroupedCount splits digits into threes from the right, from zero to the largest
 * 64-bit value, including both sides of the first separator, 999 and 1000.
 */
#include "calc/AnswerSummary.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(AnswerSummary, CountsAreGroupedInThrees) {
    const struct {
        std::uint64_t Count;
        const char* Text;
    } Cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1 000"},
                 {744972, "744 972"},
                 {1234567, "1 234 567"},
                 {std::numeric_limits<std::uint64_t>::max(), "18 446 744 073 709 551 615"}};
    for (const auto& Case : Cases)
        EXPECT_EQ(GroupedCount(Case.Count), Case.Text) << Case.Count;
}

} // namespace
