/*
 * Checks over a table of counts that each number is joined to the noun form Russian grammar asks
 * for.
 */
#include "presentation/RussianPlural.h"

#include <gtest/gtest.h>

namespace {

// The forms in order: after 1, after 2 to 4, after the rest.
const TRussianNoun Reagent{"реагент", "реагента", "реагентов"};

// The last two digits decide before the last one: 111 ends in 11 and takes the third form, while
// 101 takes the first and 122 the second.
TEST(RussianPluralTest, FormFollowsTheLastDigitsOfTheCount) {
    const struct {
        std::uint64_t Count;
        const char* Text;
    } Cases[] = {
        {0, "0 реагентов"},
        {1, "1 реагент"},
        {2, "2 реагента"},
        {4, "4 реагента"},
        {5, "5 реагентов"},
        {10, "10 реагентов"},
        {11, "11 реагентов"},
        {12, "12 реагентов"},
        {14, "14 реагентов"},
        {15, "15 реагентов"},
        {20, "20 реагентов"},
        {21, "21 реагент"},
        {22, "22 реагента"},
        {25, "25 реагентов"},
        {100, "100 реагентов"},
        {101, "101 реагент"},
        {111, "111 реагентов"},
        {112, "112 реагентов"},
        {122, "122 реагента"},
        {1001, "1001 реагент"},
        {1'000'011, "1000011 реагентов"},
        {18'446'744'073'709'551'615u, "18446744073709551615 реагентов"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(CountedNoun(Case.Count, Reagent), Case.Text) << Case.Count;
}

} // namespace
