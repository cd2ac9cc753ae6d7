#include "calc/CalcReference.h"
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/RandomCalcCases.h"
#include "calc/VariantMark.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

// The engine against the straightforward reference, which works in plain decimals of its own, on
// random inputs of the kinds players type (decimals of one to six places) and of the kinds only
// hand-made recipes hold: every list, field, exact loss, mark, order and error must agree. Each case keeps
// the reference's odometer small so the whole run suits CI.

namespace {

// The error a call raised, if any.
template <class TCall> std::optional<std::string> ErrorOf(const TCall& Call) {
    try {
        Call();
    } catch (const std::exception& Error) {
        return Error.what();
    }
    return std::nullopt;
}

::testing::AssertionResult SameState(const TCraftCalcEngine& Engine, const TCraftCalcEngine& Reference) {
    if (Engine.RegsMaxCount != Reference.RegsMaxCount)
        return ::testing::AssertionFailure() << "limits differ";
    if (Engine.BadResultsCount != Reference.BadResultsCount)
        return ::testing::AssertionFailure()
               << "BadResultsCount " << Engine.BadResultsCount << " instead of " << Reference.BadResultsCount;
    if (Engine.Results.size() != Reference.Results.size())
        return ::testing::AssertionFailure()
               << Engine.Results.size() << " results instead of " << Reference.Results.size();
    const auto BetterCounts = [](const ACraftCalcResults& Results, std::size_t Position) {
        const auto Better = Results.BetterOf(Results.IdAt(Position));
        return Better ? std::optional<TRow>(RowOf(Results.ById(*Better))) : std::nullopt;
    };
    for (std::size_t i = 0; i < Engine.Results.size(); ++i) {
        const TCraftCalcResult A = Engine.Results[i];
        const TCraftCalcResult B = Reference.Results[i];
        if (!std::ranges::equal(A.RegCounts, B.RegCounts) || A.TotalCount != B.TotalCount ||
            A.Cost != B.Cost || A.LossPrcnt != B.LossPrcnt || A.IsBad != B.IsBad) {
            return ::testing::AssertionFailure()
                   << "result " << i << " is " << ::testing::PrintToString(RowOf(A)) << " instead of "
                   << ::testing::PrintToString(RowOf(B));
        }
        // Equal counts are enough: a list may hold the same variant twice.
        const auto Better = BetterCounts(Engine.Results, i);
        const auto ReferenceBetter = BetterCounts(Reference.Results, i);
        if (Better.has_value() != ReferenceBetter.has_value() ||
            (Better && Better->Counts != ReferenceBetter->Counts))
            return ::testing::AssertionFailure() << "result " << i << " names another better variant";
    }
    return ::testing::AssertionSuccess();
}

// Runs one step on the engine and the same step on the reference, and compares what follows.
template <class TStep, class TReferenceStep>
void Both(TCraftCalcEngine& Engine, TCraftCalcEngine& Reference, const TStep& Step,
          const TReferenceStep& ReferenceStep) {
    const auto Error = ErrorOf([&] { Step(Engine); });
    const auto ReferenceError = ErrorOf([&] { ReferenceStep(Reference); });
    EXPECT_EQ(Error, ReferenceError);
    EXPECT_TRUE(SameState(Engine, Reference));
}

// How the units of a listed variant stand against the stock: the counts the reagents' stock must be
// tested with, none, some and all of them to buy.
void NoteStockUse(const TCraftCalcEngine& Engine, std::map<std::string, int>& Seen) {
    if (Engine.RegsStock.empty())
        return;
    ++Seen["with stock"];
    for (const TCraftCalcResult Result : Engine.Results)
        for (std::size_t i = 0; i < Result.RegCounts.size() && i < Engine.RegsStock.size(); ++i) {
            const std::int32_t Units = Result.RegCounts[i];
            const std::int32_t Stock = Engine.RegsStock[i];
            if (Stock > 0)
                ++Seen[Units < Stock ? "below stock" : Units == Stock ? "at stock" : "above stock"];
        }
}

// What the player's prices of a case are like: the kinds the cases must reach, a weaker reagent
// dearer than a stronger one (the moves that cost no more then differ from the configuration's), a
// price below 0, and an end of the 32-bit range.
void NotePrices(const TInputs& Inputs, std::map<std::string, int>& Seen) {
    if (Inputs.Prices.empty())
        return;
    ++Seen["with prices"];
    const auto& Regs = Inputs.Recipe->Regs;
    const ALongInts& Prices = Inputs.Prices;
    bool Dearer = false;
    for (std::size_t j = 0; j < Prices.size(); ++j)
        for (std::size_t k = j + 1; k < Prices.size(); ++k)
            Dearer = Dearer || (Regs[j].CraftPrcnt > Regs[k].CraftPrcnt && Prices[k] > Prices[j]);
    if (Dearer)
        ++Seen["weaker dearer"];
    if (std::ranges::any_of(Prices, [](std::int32_t Price) { return Price < 0; }))
        ++Seen["price below 0"];
    if (std::ranges::any_of(Prices, [](std::int32_t Price) {
            return Price == std::numeric_limits<std::int32_t>::max() ||
                   Price == std::numeric_limits<std::int32_t>::min();
        }))
        ++Seen["price at an end"];
}

TEST(CalcDifferentialTest, RandomCasesMatchTheStraightforwardCalculation) {
    const std::uint64_t FirstSeed = CaseSeed(20240601);
    const auto Cases = static_cast<std::uint64_t>(2500 * CaseTimes());
    std::map<std::string, int> Seen;
    for (std::uint64_t Seed = FirstSeed; Seed < FirstSeed + Cases && !HasFailure(); ++Seed) {
        TCaseMaker Maker(Seed);
        const TInputs First = MakeInputs(Maker);
        SCOPED_TRACE("seed " + std::to_string(Seed) + ": " + Describe(First));
        TCraftCalcEngine Engine;
        TCraftCalcEngine Reference;
        SetInputs(Engine, First);
        SetInputs(Reference, First);
        Both(
            Engine, Reference, [](TCraftCalcEngine& E) { E.Calculate(); }, ReferenceCalculate);
        NoteStockUse(Engine, Seen);
        NotePrices(First, Seen);

        // A second run without Clear appends, then orders and marks the whole list.
        TInputs Second;
        if (Maker.Chance(0.1)) {
            // The same inputs again read the effective limits, where a former -1 is now automatic.
            if (Maker.Chance(0.5) || OdometerSize(*Engine.Recipe, Engine.RegsMaxCount, Engine.AlreadyDone) >
                                         ReferenceCombinationCap) {
                Second = MakeInputs(Maker);
                SetInputs(Engine, Second);
                SetInputs(Reference, Second);
            }
            SCOPED_TRACE("second run: " + (Second.Recipe ? Describe(Second) : std::string("same inputs")));
            Both(
                Engine, Reference, [](TCraftCalcEngine& E) { E.Calculate(); }, ReferenceCalculate);
        }

        // Marking again under other limits keeps the old marks and counts only the new finds.
        if (Maker.Chance(0.05) && Engine.Recipe != nullptr) {
            ALongInts Limits = Maker.Limits(Engine.Recipe->Regs.size(), 10);
            Engine.RegsMaxCount = Limits;
            Reference.RegsMaxCount = Limits;
            Both(
                Engine, Reference, [](TCraftCalcEngine& E) { E.MarkBadResults(); }, ReferenceMarkBadResults);
        }

        const std::int32_t Sorts = Maker.Int(0, 4);
        for (std::int32_t s = 0; s < Sorts; ++s) {
            const bool Descending = Maker.Chance(0.5);
            const std::int32_t FieldChoice = Maker.Int(0, 20);
            const auto Field = static_cast<TCalcSortField>(FieldChoice < 19    ? FieldChoice % 4
                                                           : FieldChoice == 19 ? 4
                                                                               : 255);
            // After a second run with another recipe the lists are of two lengths.
            std::size_t Longest = 0;
            for (const TCraftCalcResult Result : Engine.Results)
                Longest = std::max(Longest, Result.RegCounts.size());
            const auto Regs = static_cast<std::int32_t>(Longest);
            const std::int32_t RegNum =
                Field == TCalcSortField::sfRegCount ? Maker.Int(-1, Regs) : Maker.Int(0, 1);
            SCOPED_TRACE("sort " + std::to_string(static_cast<int>(Field)) + " regnum " +
                         std::to_string(RegNum) + (Descending ? " descending" : ""));
            Both(
                Engine, Reference, [&](TCraftCalcEngine& E) { E.SortResults(Descending, Field, RegNum); },
                [&](TCraftCalcEngine& E) { ReferenceSortResults(E, Descending, Field, RegNum); });
        }
    }
    // The cases must price units within, at and beyond the stock, not only lists without any.
    for (const char* Kind : {"with stock", "below stock", "at stock", "above stock"})
        EXPECT_GT(Seen[Kind], 300 * CaseTimes()) << Kind;
    // And so with the player's prices, of every kind.
    for (const char* Kind : {"with prices", "weaker dearer", "price below 0", "price at an end"})
        EXPECT_GT(Seen[Kind], 100 * CaseTimes()) << Kind;
}

} // namespace

namespace {

// A variant's mark decided from its counts alone equals the list's marking, better variant included,
// on the random cases above (edge values of the acceptance test among them): what lets a search mark
// the variants it meets without keeping the list.
TEST(CraftCalcDifferential, MarkOfOneVariantEqualsTheListsMarking) {
    TCaseMaker Maker(CaseSeed(20261217));
    int Marked = 0;
    for (int Case = 0; Case < 1500 * CaseTimes(); ++Case) {
        const TInputs Inputs = MakeInputs(Maker);
        TCraftCalcEngine Engine;
        SetInputs(Engine, Inputs);
        if (ErrorOf([&] { Engine.Calculate(); }))
            continue;
        const TVariantMarker Marker(Engine.Problem());
        for (std::size_t i = 0; i < Engine.Results.size(); ++i) {
            const TResultId Id = Engine.Results.IdAt(i);
            const TCraftCalcResult Result = Engine.Results.ById(Id);
            ASSERT_TRUE(Marker.Accepts(Result.RegCounts)) << Describe(Inputs) << ", result " << i;
            std::vector<std::int32_t> Better;
            const bool Bad = Marker.IsNonOptimal(Result.RegCounts, &Better);
            ASSERT_EQ(Bad, Result.IsBad) << Describe(Inputs) << ", result " << i;
            if (Bad) {
                ++Marked;
                const auto ListBetter = Engine.Results.BetterOf(Id);
                ASSERT_TRUE(ListBetter.has_value());
                const auto Counts = Engine.Results.CountsOf(*ListBetter);
                ASSERT_TRUE(std::ranges::equal(Better, Counts)) << Describe(Inputs) << ", result " << i;
            }
        }
    }
    // The cases must exercise the marks, not only lists without any.
    EXPECT_GT(Marked, 1000 * CaseTimes());
}

} // namespace
