/*
 * Checks how ParseSortKey turns the text of a sort key into a column number and a direction, one
 * table row per key.
 */
#include "cli/SortKeys.h"

#include <gtest/gtest.h>

namespace {

// An empty Column means the key has to be refused. Reagent columns follow total, cost and loss, so
// reg:N is column 3 + N: `reg:12:desc` gives 15, descending.
struct TSortKeyCase {
    const char* Text;
    std::optional<std::size_t> Column;
    bool Descending = false;
};

class SortKeyTest : public ::testing::TestWithParam<TSortKeyCase> {};

TEST_P(SortKeyTest, NamesAColumn) {
    const auto Request = ParseSortKey(GetParam().Text);
    // Ends the test on a mismatch, so below this line the expected Column holds a value whenever
    // Request does.
    ASSERT_EQ(Request.has_value(), GetParam().Column.has_value());
    if (Request) {
        EXPECT_EQ(Request->Column, *GetParam().Column);
        EXPECT_EQ(Request->Descending, GetParam().Descending);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SortKeyTest,
                         ::testing::Values(TSortKeyCase{"total", 0}, TSortKeyCase{"cost:desc", 1, true},
                                           TSortKeyCase{"loss", 2}, TSortKeyCase{"reg:0", 3},
                                           TSortKeyCase{"reg:12:desc", 15, true}, TSortKeyCase{"reg:", {}},
                                           TSortKeyCase{"reg:-1", {}}, TSortKeyCase{"reg:+1", {}},
                                           TSortKeyCase{"reg:1x", {}}, TSortKeyCase{"reg:99999999999", {}},
                                           TSortKeyCase{":desc", {}}, TSortKeyCase{"Total", {}},
                                           TSortKeyCase{"", {}}));

} // namespace
