#include "calc/BestVariants.h"
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/RandomCalcCases.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The best rows of a calculation, found without the list, against the head of the whole list sorted
// the same way: the rows, their sums to the bit, their marks and the variants that beat them.

namespace {

struct TShownRow {
    TRow Row;
    std::optional<ALongInts> Better;
};

ALongInts CountsVector(std::span<const std::int32_t> Counts) {
    return ALongInts(Counts.begin(), Counts.end());
}

std::vector<TShownRow> ShownRows(const ACraftCalcResults& Results, bool WithNonOptimal) {
    std::vector<TShownRow> Rows;
    for (std::size_t Position = 0; Position < Results.size(); ++Position) {
        const TResultId Id = Results.IdAt(Position);
        if (!WithNonOptimal && Results.IsBadOf(Id))
            continue;
        const auto Better = Results.BetterCountsOf(Id);
        Rows.push_back(
            {RowOf(Results.ById(Id)), Better ? std::optional(CountsVector(*Better)) : std::nullopt});
    }
    return Rows;
}

::testing::AssertionResult SameRows(const std::vector<TShownRow>& Best, const std::vector<TShownRow>& Head) {
    if (Best.size() != Head.size())
        return ::testing::AssertionFailure() << Best.size() << " rows instead of " << Head.size();
    for (std::size_t i = 0; i < Best.size(); ++i) {
        const TRow& A = Best[i].Row;
        const TRow& B = Head[i].Row;
        // The loss to the bit: equal doubles may still differ in their sign of zero.
        if (A.Counts != B.Counts || A.Total != B.Total || A.Cost != B.Cost || A.Bad != B.Bad ||
            std::memcmp(&A.Loss, &B.Loss, sizeof(double)) != 0)
            return ::testing::AssertionFailure() << "row " << i << " is " << ::testing::PrintToString(A)
                                                 << " instead of " << ::testing::PrintToString(B);
        if (Best[i].Better != Head[i].Better)
            return ::testing::AssertionFailure() << "row " << i << " names another better variant";
    }
    return ::testing::AssertionSuccess();
}

// Places where the first key ties across the cut, so the counts must decide who is in.
std::vector<std::size_t> TiedCuts(const std::vector<TShownRow>& Rows, const TSortKey& Key) {
    std::vector<std::size_t> Cuts;
    const auto Value = [&Key](const TRow& Row) -> double {
        switch (Key.Field) {
        case TCalcSortField::sfTotalCount:
            return static_cast<double>(Row.Total);
        case TCalcSortField::sfCost:
            return static_cast<double>(Row.Cost);
        case TCalcSortField::sfLossPrcnt:
            return ToDouble(Row.Loss.Value);
        case TCalcSortField::sfRegCount:
            return Row.Counts[static_cast<std::size_t>(Key.RegNum)];
        }
        return 0;
    };
    for (std::size_t i = 1; i < Rows.size() && Cuts.size() < 2; ++i)
        if (Value(Rows[i - 1].Row) == Value(Rows[i].Row))
            Cuts.push_back(i);
    return Cuts;
}

// The whole list of Inputs in Whole, sorted by MinSorts to 3 random keys in turn, as header clicks
// sort it; Order is its order and Keys names the keys for a failure's message. False when the list is
// refused.
bool SortedWholeList(TCaseMaker& Maker, const TInputs& Inputs, std::int32_t MinSorts, TCraftCalcEngine& Whole,
                     TListOrder& Order, std::string& Keys) {
    SetInputs(Whole, Inputs);
    try {
        Whole.Calculate();
    } catch (const std::runtime_error&) {
        return false;
    }
    const std::size_t n = Inputs.Recipe->Regs.size();
    const std::int32_t Sorts = Maker.Int(MinSorts, 3);
    for (std::int32_t s = 0; s < Sorts; ++s) {
        const TSortKey Key{static_cast<TCalcSortField>(Maker.Int(0, 3)),
                           Maker.Int(0, static_cast<std::int32_t>(n) - 1), Maker.Chance(0.5)};
        Whole.SortResults(Key.Descending, Key.Field, Key.RegNum);
        Order.Then(Key);
        // Appended piece by piece here and below: GCC 12 at -O3 takes " " + std::to_string(...) for an
        // overlapping copy (a false -Wrestrict).
        Keys += ' ';
        Keys += std::to_string(static_cast<int>(Key.Field));
        Keys += ':';
        Keys += std::to_string(Key.RegNum);
        Keys += Key.Descending ? 'd' : 'a';
    }
    return true;
}

TEST(BestVariants, HeadOfEveryOrderEqualsTheHeadOfTheWholeList) {
    TCaseMaker Maker(CaseSeed(20261218));
    int Compared = 0;
    int Ties = 0;
    int Skips = 0;
    for (int Case = 0; Case < 1000 * CaseTimes() && !HasFailure(); ++Case) {
        const TInputs Inputs = MakeInputs(Maker);
        TCraftCalcEngine Whole;
        TListOrder Order;
        std::string Keys;
        if (!SortedWholeList(Maker, Inputs, 0, Whole, Order, Keys))
            continue;
        EXPECT_EQ(Whole.Order.Keys().size(), Order.Keys().size());
        for (const bool WithNonOptimal : {false, true}) {
            const std::vector<TShownRow> Shown = ShownRows(Whole.Results, WithNonOptimal);
            std::vector<std::size_t> Counts = {1, 2, Shown.size(), Shown.size() + 3};
            Counts.push_back(
                static_cast<std::size_t>(Maker.Int(1, static_cast<std::int32_t>(Shown.size()) + 1)));
            for (const std::size_t Cut : TiedCuts(Shown, Order.Last())) {
                Counts.push_back(Cut);
                ++Ties;
            }
            for (const std::size_t Count : Counts) {
                SCOPED_TRACE(Describe(Inputs) + ", sorts" + Keys + (WithNonOptimal ? ", all" : "") +
                             ", best " + std::to_string(Count));
                TCraftCalcEngine Best;
                SetInputs(Best, Inputs);
                Best.RegsMaxCount = Whole.RegsMaxCount;
                Best.CalculateBest(Count, Order, WithNonOptimal);
                const std::vector<TShownRow> Head(
                    Shown.begin(),
                    Shown.begin() + static_cast<std::ptrdiff_t>(std::min(Count, Shown.size())));
                ASSERT_TRUE(SameRows(ShownRows(Best.Results, true), Head));
                const auto Bad =
                    std::count_if(Head.begin(), Head.end(), [](const TShownRow& R) { return R.Row.Bad; });
                EXPECT_EQ(Best.BadResultsCount, Bad);
                ASSERT_TRUE(Best.BestOf.has_value());
                if (Best.BestOf->Kind == TAllVariantsCount::TKind::Counted) {
                    EXPECT_EQ(Best.BestOf->Count, static_cast<double>(Whole.Results.size()));
                }
                if (Best.BestOf->NonOptimal) {
                    EXPECT_EQ(*Best.BestOf->NonOptimal, static_cast<std::uint64_t>(Whole.BadResultsCount));
                }
                // Whether the search itself skipped variants that could not make the head.
                if (!FindBestVariants(Whole.Problem(), Count, Order, WithNonOptimal,
                                      TProgressSpan(nullptr, 0, 1))
                         .Complete)
                    ++Skips;
                ++Compared;
            }
        }
    }
    // The cases must reach ties at the cut and searches that skip, not only whole lists.
    EXPECT_GT(Compared, 5000 * CaseTimes());
    EXPECT_GT(Ties, 300 * CaseTimes());
    EXPECT_GT(Skips, 1000 * CaseTimes());
}

// The rows loaded page after page, each page the next rows after the last one shown: pages of random
// sizes, cut inside runs of ties, put together, are the whole list, marks and better variants too.
TEST(BestVariants, PagesAfterTheLastRowPutTogetherTheWholeList) {
    TCaseMaker Maker(CaseSeed(20261219));
    int Compared = 0;
    int TiedPageCuts = 0;
    for (int Case = 0; Case < 1000 * CaseTimes() && !HasFailure(); ++Case) {
        const TInputs Inputs = MakeInputs(Maker);
        TCraftCalcEngine Whole;
        TListOrder Order;
        std::string Keys;
        if (!SortedWholeList(Maker, Inputs, 1, Whole, Order, Keys))
            continue;
        for (const bool WithNonOptimal : {false, true}) {
            const std::vector<TShownRow> Shown = ShownRows(Whole.Results, WithNonOptimal);
            // Where the pages end: inside runs of ties, then anywhere.
            std::vector<std::size_t> Cuts = TiedCuts(Shown, Order.Last());
            TiedPageCuts += static_cast<int>(Cuts.size());
            const auto Most = static_cast<std::int32_t>(Shown.size()) / 3 + 1;
            for (std::size_t End = 0; End <= Shown.size();) {
                End += static_cast<std::size_t>(Maker.Int(1, Most));
                Cuts.push_back(End);
            }
            std::sort(Cuts.begin(), Cuts.end());
            Cuts.erase(std::unique(Cuts.begin(), Cuts.end()), Cuts.end());
            SCOPED_TRACE(Describe(Inputs) + ", sorts" + Keys + (WithNonOptimal ? ", all" : ""));
            TCraftCalcEngine Paged;
            SetInputs(Paged, Inputs);
            Paged.RegsMaxCount = Whole.RegsMaxCount;
            std::size_t Loaded = 0;
            std::string Pages;
            for (const std::size_t Cut : Cuts) {
                Pages += ' ';
                Pages += std::to_string(Cut - Loaded);
                SCOPED_TRACE("pages" + Pages);
                if (Loaded == 0)
                    Paged.CalculateBest(Cut, Order, WithNonOptimal);
                else
                    Paged.CalculateMoreBest(Cut - Loaded);
                Loaded = Cut;
                const std::vector<TShownRow> Head(
                    Shown.begin(), Shown.begin() + static_cast<std::ptrdiff_t>(std::min(Cut, Shown.size())));
                ASSERT_TRUE(SameRows(ShownRows(Paged.Results, true), Head));
                EXPECT_EQ(Paged.BestHasMore, Cut <= Shown.size());
                const auto Bad =
                    std::count_if(Head.begin(), Head.end(), [](const TShownRow& R) { return R.Row.Bad; });
                EXPECT_EQ(Paged.BadResultsCount, Bad);
                ++Compared;
            }
            ASSERT_TRUE(Paged.BestOf.has_value());
            if (WithNonOptimal || Paged.BestOf->Kind == TAllVariantsCount::TKind::Counted) {
                EXPECT_EQ(Paged.BestOf->Count, static_cast<double>(Whole.Results.size()));
            }
            // Nothing is left to load.
            Paged.CalculateMoreBest(5);
            EXPECT_EQ(Paged.Results.size(), ShownRows(Paged.Results, true).size());
            EXPECT_EQ(Paged.Results.size(), Shown.size());
        }
    }
    EXPECT_GT(Compared, 3000 * CaseTimes());
    EXPECT_GT(TiedPageCuts, 300 * CaseTimes());
}

// Inputs whose levels are wide (hundreds to thousands of counts of a reagent), so that the search
// bounds them a block at a time, with lists still short enough to make whole: two to four reagents of
// small percentages, equal or close ones among them, every limit automatic, prices unrelated or
// rising or falling, stock now and then, and the player's prices as MakeInputs draws them.
TInputs WideInputs(TCaseMaker& Maker) {
    for (;;) {
        const auto n = static_cast<std::size_t>(Maker.Int(2, 4));
        const std::int32_t Places = Maker.Int(1, 3);
        const std::int64_t Scale = PowerOfTen(Places);
        std::vector<TRegSpec> Regs;
        for (std::size_t i = 0; i < n; ++i) {
            const bool Same = i > 0 && Maker.Chance(0.3);
            Regs.push_back(
                {Same ? Regs.back().CraftPrcnt : TExactDecimal{Maker.Int64(1, Scale / 2 + 1), Places},
                 Maker.Cost()});
        }
        std::stable_sort(Regs.begin(), Regs.end(),
                         [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
        TInputs Inputs;
        Inputs.Recipe = MakeRecipe(Regs, Maker.Int(-50, 500));
        Inputs.Limits.assign(n, 0);
        // A few hundred to a few thousand units of the weakest reagent to go.
        const std::int64_t Missing = Regs.back().CraftPrcnt.Units * Maker.Int(300, 3000);
        Inputs.AlreadyDone = {100 * Scale - Missing, Places};
        if (Maker.Chance(0.3))
            for (std::size_t i = 0; i < n; ++i)
                Inputs.Stock.push_back(Maker.Chance(0.5) ? Maker.Int(1, 2000) : 0);
        Inputs.Prices = Maker.Prices(*Inputs.Recipe);
        TCraftCalcEngine Probe;
        SetInputs(Probe, Inputs);
        try {
            Probe.Calculate(60000);
        } catch (const std::runtime_error&) {
            continue;
        }
        if (Probe.Results.size() > 50)
            return Inputs;
    }
}

TEST(BestVariants, WideLevelsGiveTheHeadAndPagesOfTheWholeList) {
    TCaseMaker Maker(CaseSeed(20270105));
    int Compared = 0;
    for (int Case = 0; Case < 300 * CaseTimes() && !HasFailure(); ++Case) {
        const TInputs Inputs = WideInputs(Maker);
        TCraftCalcEngine Whole;
        TListOrder Order;
        std::string Keys;
        if (!SortedWholeList(Maker, Inputs, 1, Whole, Order, Keys))
            continue;
        ASSERT_GT(*std::max_element(Whole.RegsMaxCount.begin(), Whole.RegsMaxCount.end()), 256);
        for (const bool WithNonOptimal : {false, true}) {
            const std::vector<TShownRow> Shown = ShownRows(Whole.Results, WithNonOptimal);
            SCOPED_TRACE(Describe(Inputs) + ", sorts" + Keys + (WithNonOptimal ? ", all" : ""));
            TCraftCalcEngine Paged;
            SetInputs(Paged, Inputs);
            Paged.RegsMaxCount = Whole.RegsMaxCount;
            const std::size_t Page = static_cast<std::size_t>(Maker.Int(1, 400));
            Paged.CalculateBest(Page, Order, WithNonOptimal);
            for (std::size_t Pages = 1; Pages < 4 && Paged.BestHasMore; ++Pages)
                Paged.CalculateMoreBest(Page);
            const std::size_t Loaded = Paged.Results.size();
            ASSERT_EQ(Loaded, std::min(Shown.size(), 4 * Page)) << "page " << Page;
            const std::vector<TShownRow> Head(Shown.begin(),
                                              Shown.begin() + static_cast<std::ptrdiff_t>(Loaded));
            ASSERT_TRUE(SameRows(ShownRows(Paged.Results, true), Head)) << "page " << Page;
            ++Compared;
        }
    }
    EXPECT_GT(Compared, 400 * CaseTimes());
}

// What a stopped search, a key no sort takes and an answer with nothing to search leave behind.
TEST(BestVariants, RefusedOrStoppedSearchesLeaveTheAnswer) {
    const auto Recipe = MakeRecipe({{6, 30}, {5, -1}}, 20);
    TCraftCalcEngine Engine;
    Engine.Recipe = Recipe.get();
    Engine.RegsMaxCount = {0, 0};
    Engine.AlreadyDone = 90_dec;
    ASSERT_TRUE(Engine.ResolveLimits());
    Engine.CalculateBest(2, TListOrder(), true);
    const std::vector<TRow> Before = RowsOf(Engine.Results);
    ASSERT_EQ(Before.size(), 2u);

    TListOrder ByMissingReagent;
    ByMissingReagent.Then({TCalcSortField::sfRegCount, 2, false});
    EXPECT_THROW(
        try { Engine.CalculateBest(2, ByMissingReagent, true); } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), "Incorrect RegNum in TCraftCalcEngine.SortCompareFunction.");
            throw;
        },
        std::runtime_error);
    TListOrder ByNoField;
    ByNoField.Then({static_cast<TCalcSortField>(7), 0, false});
    EXPECT_THROW(Engine.CalculateBest(2, ByNoField, true), std::runtime_error);

    TCalcProgress Progress;
    Progress.RequestStop();
    Engine.Progress = &Progress;
    TListOrder ByCost;
    ByCost.Then({TCalcSortField::sfCost, 0, true});
    EXPECT_THROW(Engine.CalculateBest(2, ByCost, true), ECalcCancelled);
    EXPECT_THROW(Engine.CalculateMoreBest(2), ECalcCancelled);
    Engine.Progress = nullptr;
    EXPECT_EQ(RowsOf(Engine.Results), Before);
    EXPECT_EQ(Engine.Order.Keys().size(), 1u);
    EXPECT_TRUE(Engine.BestHasMore);

    // Nothing to search: no rows, and a count of none that is exact.
    Engine.AlreadyDone = 100_dec;
    Engine.CalculateBest(5, ByCost, false);
    EXPECT_TRUE(Engine.Results.empty());
    ASSERT_TRUE(Engine.BestOf.has_value());
    EXPECT_EQ(Engine.BestOf->Kind, TAllVariantsCount::TKind::Counted);
    EXPECT_EQ(Engine.BestOf->Count, 0.0);
}

} // namespace
