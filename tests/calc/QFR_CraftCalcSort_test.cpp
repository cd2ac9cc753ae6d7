/*
 * Checks that SortResults orders the engine's list by total, cost, loss or the count of one
 * reagent, keeps ties in their earlier order, and leaves the list alone when it fails or is
 * stopped. Lists are built by hand with AddResult, so no recipe or calculation is involved. Short
 * cases compare row identities before and after the sort, while long ones compare whole rows with
 * std::stable_sort run on a copy of the same list.
 */
#include "calc/CalcReference.h"
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace {

struct TSortCase {
    const char* Name;
    std::vector<TRow> Rows = {};
    bool Descending;
    TCalcSortField Field;
    // Zero-based position in Counts, which matters only when sorting by sfRegCount: 1 compares the
    // second count of each row.
    std::int32_t RegNum;
    // Positions in Rows, in the order expected after the sort.
    std::vector<std::size_t> Order = {};
};

class SortResultsTest : public ::testing::TestWithParam<TSortCase> {};

TEST_P(SortResultsTest, OrdersStablyByTheField) {
    const TSortCase& Case = GetParam();
    TCraftCalcEngine Engine;
    for (const TRow& Row : Case.Rows)
        AddResult(Engine, Row);
    // Identities tell apart rows that tie on the sort key, so a swapped tie is noticed.
    const auto Before = Identities(Engine);

    Engine.SortResults(Case.Descending, Case.Field, Case.RegNum);

    std::vector<TResultId> Expected;
    // Turns positions into identities: an Order of {1, 2, 0} expects the row added second, then
    // the third, then the first.
    for (const std::size_t Index : Case.Order)
        Expected.push_back(Before[Index]);
    EXPECT_EQ(Identities(Engine), Expected);
}

using enum TCalcSortField;

const TRow Total3{.Counts = {3}, .Total = 3, .Cost = 60};
// Ties with the next row on total and differs in cost, with the higher cost first, so falling back
// on cost to break the tie would show as a wrong order.
const TRow Total2Cost70{.Counts = {2}, .Total = 2, .Cost = 70};
const TRow Total2Cost50{.Counts = {2}, .Total = 2, .Cost = 50};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, SortResultsTest, ::testing::Values(
    TSortCase{"TotalAscendingKeepsTies", {Total3, Total2Cost70, Total2Cost50}, false, sfTotalCount, 0, {1, 2, 0}},
    TSortCase{"TotalDescendingKeepsTies", {Total2Cost70, Total3, Total2Cost50}, true, sfTotalCount, 0, {1, 0, 2}},
    TSortCase{"CostByValueNotText", {{.Cost = 100}, {.Cost = 90}}, false, sfCost, 0, {1, 0}},
    TSortCase{"CostIsSigned", {{.Cost = -15}, {.Cost = 100}, {.Cost = -20}}, false, sfCost, 0, {2, 0, 1}},
    TSortCase{"CostBeyond32Bits", {{.Cost = 6000000000}, {.Cost = 4294967281}}, false, sfCost, 0, {1, 0}},
    TSortCase{"TotalBeyond32Bits", {{.Total = 4294967296u}, {.Total = 1}}, false, sfTotalCount, 0, {1, 0}},
    TSortCase{"LossByValueNotText", {{.Loss = 10}, {.Loss = 9.5}, {.Loss = 0}}, false, sfLossPrcnt, 0,
              {2, 1, 0}},
    TSortCase{"LossDescending", {{.Loss = 0}, {.Loss = 1}, {.Loss = 0.1}}, true, sfLossPrcnt, 0,
              {1, 2, 0}},
    TSortCase{"RegCountIsSigned", {{.Counts = {0, 1}}, {.Counts = {0, -1}}, {.Counts = {0, 0}}}, false, sfRegCount, 1,
              {1, 2, 0}},
    TSortCase{"RegCountDescending", {{.Counts = {1, 0}}, {.Counts = {3, 0}}, {.Counts = {2, 0}}}, true, sfRegCount, 0,
              {1, 2, 0}},
    // The other arguments are not looked at when there is nothing to compare.
    TSortCase{"SingleResultWithBadRegNum", {Total3}, false, sfRegCount, 5, {0}},
    TSortCase{"SingleResultWithBadField", {Total3}, false, static_cast<TCalcSortField>(4), 0, {0}},
    TSortCase{"EmptyList", {}, true, static_cast<TCalcSortField>(200), -1, {}}),
    [](const ::testing::TestParamInfo<TSortCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(SortResultsTest, SecondSortKeepsTheFirstWithinTies) {
    TCraftCalcEngine Engine;
    for (const TRow& Row : {Total3, Total2Cost70, Total2Cost50, TRow{.Counts = {1}, .Total = 3, .Cost = 10}})
        AddResult(Engine, Row);

    // Leaves the costs as 10, 50, 60, 70. The sort by total then moves the rows with total 2 (50
    // and 70) ahead of those with total 3 (10 and 60), each pair still in cost order.
    Engine.SortResults(false, sfCost, 0);
    Engine.SortResults(false, sfTotalCount, 0);

    std::vector<std::int64_t> Costs;
    for (const TCraftCalcResult Result : Engine.Results)
        Costs.push_back(Result.Cost);
    EXPECT_EQ(Costs, (std::vector<std::int64_t>{50, 70, 10, 60}));
}

// Long enough that a sort which is only stable on short runs shows itself.
TEST(SortResultsTest, IsStableOnALongListInBothDirections) {
    for (const bool Descending : {false, true}) {
        TCraftCalcEngine Engine;
        // The totals take five values, 60 rows each, while the cost is the row's number and so
        // records the order of insertion.
        for (std::uint32_t i = 0; i < 300; ++i)
            AddResult(Engine, TRow{.Total = (i * 7) % 5, .Cost = i});
        std::vector<TRow> Expected = RowsOf(Engine.Results);
        // Descending swaps the comparison instead of reversing an ascending result, because a
        // reversal would also turn the ties around.
        std::stable_sort(Expected.begin(), Expected.end(), [Descending](const TRow& A, const TRow& B) {
            return Descending ? A.Total > B.Total : A.Total < B.Total;
        });

        Engine.SortResults(Descending, sfTotalCount, 0);

        EXPECT_EQ(RowsOf(Engine.Results), Expected) << "descending " << Descending;
    }
}

// Keys spread over the whole range take several passes of the sort, each of which must keep ties.
TEST(SortResultsTest, IsStableOnWideKeysInBothDirections) {
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937_64 Rng(7);
    // The ends of the 64-bit range, the values around zero, and two values at the edge of 32 bits.
    const std::vector<std::int64_t> Pool = {
        std::numeric_limits<std::int64_t>::min(), -4294967296, -1, 0, 1, 4294967295,
        std::numeric_limits<std::int64_t>::max()};
    for (const bool Descending : {false, true}) {
        TCraftCalcEngine Engine;
        for (std::uint64_t i = 0; i < 5000; ++i) {
            // Every third row draws from the seven pool values, which guarantees many ties on
            // cost; the rest spread over all 64 bits. The loss is the remainder of the cost by
            // 10^18 at nine places, so it stays below 10^9 in size and keeps the sign: a cost of
            // -1 gives a loss of -0.000000001.
            const std::int64_t Cost =
                i % 3 == 0 ? Pool[Rng() % Pool.size()] : static_cast<std::int64_t>(Rng());
            // Losses over the whole exact frame, negative ones included.
            AddResult(Engine,
                      TRow{.Total = i, .Cost = Cost, .Loss = TExactDecimal{Cost % PowerOfTen(18), 9}});
        }
        for (const TCalcSortField Field : {sfCost, sfLossPrcnt}) {
            // Copied again for each field, since the second sort starts from the order the first
            // one left.
            std::vector<TRow> Expected = RowsOf(Engine.Results);
            std::stable_sort(Expected.begin(), Expected.end(), [&](const TRow& A, const TRow& B) {
                const auto Less = [&](const auto& X, const auto& Y) { return Descending ? X > Y : X < Y; };
                return Field == sfCost ? Less(A.Cost, B.Cost) : Less(A.Loss, B.Loss);
            });

            Engine.SortResults(Descending, Field, 0);

            EXPECT_EQ(RowsOf(Engine.Results), Expected) << "descending " << Descending;
        }
    }
}

// A stop is looked for within a pass over the ids, not only where a pass begins: a pass over a long
// list takes long under a sanitizer. Asked before the sort, it ends the sort before the first pass is
// reported, and the list keeps its order.
TEST(SortResultsTest, StopIsNoticedWithinAPass) {
    TCraftCalcEngine Engine;
    // The totals fall from 70000 to 1, so an ascending sort would reverse the whole list and even
    // a partly finished one could hardly go unnoticed.
    for (std::uint64_t i = 0; i < 70000; ++i)
        AddResult(Engine, TRow{.Total = 70000 - i, .Cost = static_cast<std::int64_t>(i)});
    const std::vector<TRow> Before = RowsOf(Engine.Results);
    TCalcProgress Progress;
    int Reports = 0;
    Progress.Listener = [&Reports](double) { ++Reports; };
    // Requested before the sort starts, so the very first look for a stop has to find it.
    Progress.RequestStop();
    Engine.Progress = &Progress;

    EXPECT_THROW(Engine.SortResults(false, sfTotalCount, 0), ECalcCancelled);

    EXPECT_EQ(Reports, 0);
    EXPECT_EQ(RowsOf(Engine.Results), Before);
}

struct TSortErrorCase {
    const char* Name;
    TCalcSortField Field;
    std::int32_t RegNum;
    const char* Message;
};

class SortResultsErrorTest : public ::testing::TestWithParam<TSortErrorCase> {};

// Uses three rows because the arguments are not examined when there are fewer than two.
TEST_P(SortResultsErrorTest, FailsBeforeAnythingMoves) {
    const TSortErrorCase& Case = GetParam();
    TCraftCalcEngine Engine;
    for (const TRow& Row : {Total3, Total2Cost70, Total2Cost50})
        AddResult(Engine, Row);
    const auto Before = Identities(Engine);

    try {
        Engine.SortResults(false, Case.Field, Case.RegNum);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), Case.Message);
    }
    EXPECT_EQ(Identities(Engine), Before);
}

// The full text is compared, so rewording the engine's message means changing it here too. When
// field and number are both wrong, the message about the field is expected.
constexpr const char* BadRegNum = "Incorrect RegNum in TCraftCalcEngine.SortCompareFunction.";
constexpr const char* BadField = "Unknown SortField in TCraftCalcEngine.SortCompareFunction.";

INSTANTIATE_TEST_SUITE_P(
    Arguments, SortResultsErrorTest,
    ::testing::Values(TSortErrorCase{"RegNumPastTheEnd", sfRegCount, 1, BadRegNum},
                      TSortErrorCase{"NegativeRegNum", sfRegCount, -1, BadRegNum},
                      TSortErrorCase{"FieldFour", static_cast<TCalcSortField>(4), 0, BadField},
                      TSortErrorCase{"FieldWithBadRegNum", static_cast<TCalcSortField>(255), -1, BadField}),
    [](const ::testing::TestParamInfo<TSortErrorCase>& Info) { return std::string(Info.param.Name); });

// A shorter count list further down must not be read past its end, nor leave the list half sorted.
TEST(SortResultsErrorTest, ShorterCountsLaterInTheList) {
    TCraftCalcEngine Engine;
    // Position 1 exists in the first two rows but not in the third, so looking at the first row
    // alone would not reveal the problem.
    for (const TRow& Row : {TRow{.Counts = {0, 5}}, TRow{.Counts = {0, 3}}, TRow{.Counts = {0}}})
        AddResult(Engine, Row);
    const auto Before = Identities(Engine);

    EXPECT_THROW(Engine.SortResults(false, sfRegCount, 1), std::runtime_error);
    EXPECT_EQ(Identities(Engine), Before);
}

} // namespace
