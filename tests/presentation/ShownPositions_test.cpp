#include "calc/CalcTestSupport.h"
#include "presentation/ShownPositions.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Lists of several 512-position blocks, with runs of hidden variants across block ends, whole blocks
// hidden and a last block cut short: each shown row maps to the position a plain filter gives.
TEST(ShownPositions, RowsMapToTheOptimalVariantsAcrossBlocks) {
    std::mt19937 Random(7);
    for (const std::size_t Count : {std::size_t{0}, std::size_t{1}, std::size_t{511}, std::size_t{512},
                                    std::size_t{513}, std::size_t{1500}, std::size_t{5000}}) {
        ACraftCalcResults Results;
        std::vector<std::size_t> Optimal;
        for (std::size_t Position = 0; Position < Count; ++Position) {
            // Positions 600 to 1300 are all hidden: a block without any shown row.
            const bool Bad = (Position >= 600 && Position < 1300) || Random() % 3 == 0;
            const std::int32_t Counts[] = {static_cast<std::int32_t>(Position)};
            Results.Append(Counts, Position, 0, {}, Bad);
            if (!Bad)
                Optimal.push_back(Position);
        }
        TShownPositions Shown;
        Shown.Build(Results, false);
        ASSERT_EQ(Shown.size(), Optimal.size()) << Count;
        for (std::size_t Row = 0; Row < Optimal.size(); ++Row)
            ASSERT_EQ(Shown.PositionOfRow(Row), Optimal[Row]) << Count << " row " << Row;

        Shown.Build(Results, true);
        ASSERT_EQ(Shown.size(), Count);
        if (Count > 0) {
            EXPECT_EQ(Shown.PositionOfRow(Count - 1), Count - 1);
        }
    }
}

// A reordered list is shown in its order: rows follow positions, not places in the store.
TEST(ShownPositions, FollowTheListsOrder) {
    ACraftCalcResults Results;
    for (std::int32_t i = 0; i < 1100; ++i) {
        const std::int32_t Counts[] = {i};
        Results.Append(Counts, static_cast<std::uint64_t>(i), 0, {}, i % 2 == 1);
    }
    std::vector<TResultId> Reversed;
    for (TResultId Id = 1100; Id-- > 0;)
        Reversed.push_back(Id);
    Results.SetOrder(std::move(Reversed));
    TShownPositions Shown;
    Shown.Build(Results, false);
    ASSERT_EQ(Shown.size(), 550u);
    // Position 1 holds place 1098, the last even one.
    EXPECT_EQ(Shown.PositionOfRow(0), 1u);
    EXPECT_EQ(Results.IdAt(Shown.PositionOfRow(549)), 0u);
}

} // namespace
