#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcResult.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Two variants of two units, one of three and one of four, in the order a search meets them.
const std::vector<std::uint64_t> UnitsCounts = {2, 1, 1};
const std::vector<TRow> SearchOrder = {
    {{0, 2}, 2, 20, 0}, {{0, 3}, 3, 30, 0.1}, {{1, 1}, 2, 40, 0.2}, {{2, 2}, 4, 50, 0}};

void Place(TResultsByUnits& Places, const TRow& Row) {
    Places.Append(Row.Counts, Row.Total, Row.Cost, Row.Loss.Value);
}

TEST(ResultsByUnits, PlacesEachVariantAfterThoseWithFewerUnits) {
    ACraftCalcResults Results;
    TResultsByUnits Places(Results, 2, UnitsCounts, 2);
    for (const TRow& Row : SearchOrder)
        Place(Places, Row);
    Places.Finish();

    EXPECT_EQ(RowsOf(Results),
              (std::vector<TRow>{SearchOrder[0], SearchOrder[2], SearchOrder[1], SearchOrder[3]}));
    // The places are the list's order, which a sort by units would give, and the marking can walk.
    EXPECT_TRUE(Results.InPlaceOrder());
    EXPECT_TRUE(Results.StoredInUnitsOrder(2));
    EXPECT_FALSE(Results.StoredInCountsOrder(2));
    EXPECT_FALSE(Results.IsBadOf(0));
}

// The list's places are not zeroed first, so every one must be filled exactly once before anything
// reads the list; whatever the units counts did not foresee is refused.
TEST(ResultsByUnits, RefusesWhatTheUnitsCountsLeftOut) {
    struct TCase {
        const char* Name;
        std::function<void(TResultsByUnits&)> Fill;
    };
    const TCase Cases[] = {
        {"a number of units below the table",
         [](TResultsByUnits& Places) {
             Place(Places, {{0, 1}, 1, 0, 0});
         }},
        {"a number of units past the table",
         [](TResultsByUnits& Places) {
             Place(Places, {{0, 5}, 5, 0, 0});
         }},
        {"one variant too many of a number of units",
         [](TResultsByUnits& Places) {
             for (const TRow& Row : SearchOrder)
                 Place(Places, Row);
             Place(Places, {{3, 0}, 3, 0, 0});
         }},
        {"another number of counts",
         [](TResultsByUnits& Places) {
             Place(Places, {{0, 0, 2}, 2, 0, 0});
         }},
        {"a place left empty",
         [](TResultsByUnits& Places) {
             for (std::size_t i = 0; i + 1 < SearchOrder.size(); ++i)
                 Place(Places, SearchOrder[i]);
             Places.Finish();
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ACraftCalcResults Results;
        TResultsByUnits Places(Results, 2, UnitsCounts, 2);
        EXPECT_THROW(Case.Fill(Places), std::logic_error);
    }

    ACraftCalcResults Filled;
    Filled.Append(std::vector<std::int32_t>{1, 1}, 2, 0, {});
    EXPECT_THROW(TResultsByUnits(Filled, 2, UnitsCounts, 2), std::logic_error);
}

} // namespace
