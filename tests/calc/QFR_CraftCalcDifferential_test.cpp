#include "calc/CalcReference.h"
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/VariantMark.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

// The engine against the straightforward reference on random inputs of the kinds players type and
// of the kinds only hand-made recipes hold: every list, field, bit of every loss, mark, order and
// error must agree. Each case keeps the reference's odometer small so the whole run suits CI.

namespace {

// The reference visits every combination and compares every result with every other result's
// candidates: cases past these sizes are drawn again.
constexpr double ReferenceCombinationCap = 20000;
constexpr std::size_t ReferenceResultCap = 300;

class TCaseMaker {
public:
    explicit TCaseMaker(std::uint64_t Seed) : FRng(Seed) {}

    bool Chance(double P) { return std::bernoulli_distribution(P)(FRng); }
    std::int32_t Int(std::int32_t Low, std::int32_t High) {
        return std::uniform_int_distribution<std::int32_t>(Low, High)(FRng);
    }

    // Short decimals, as the configuration writes them; k / 10.0 is the double nearest to the text.
    double Prcnt() {
        static constexpr double Pool[] = {0.1, 0.2, 0.3, 0.5, 0.7, 1,    1.5, 2,    2.5,
                                          3,   3.3, 5,   7.5, 10,  12.5, 20,  33.3, 50};
        if (Chance(0.5))
            return Pool[Int(0, static_cast<std::int32_t>(std::size(Pool)) - 1)];
        return Chance(0.7) ? Int(1, 400) / 10.0 : Int(1, 300) / 100.0;
    }

    std::int32_t Cost() {
        switch (Int(0, 5)) {
        case 0:
        case 1:
            return -1;
        case 2:
            return 0;
        case 3:
            return Int(-100, 100);
        case 4:
            return Int(1, 5000);
        default:
            return Chance(0.5) ? 2000000000 : -2000000000;
        }
    }

    std::unique_ptr<TRecipeInfo> Recipe(std::size_t n) {
        std::vector<TRegSpec> Regs;
        for (std::size_t i = 0; i < n; ++i) {
            const bool Repeat = i > 0 && Chance(0.25);
            Regs.push_back(
                {Repeat ? Regs[static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(i) - 1))].CraftPrcnt
                        : Prcnt(),
                 Cost()});
        }
        std::stable_sort(Regs.begin(), Regs.end(),
                         [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
        // Lists no load produces: out of order, a percentage of 0 or below, or not finite.
        if (Chance(0.06)) {
            auto& Row = Regs[static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(n) - 1))];
            switch (Int(0, 5)) {
            case 0:
                std::shuffle(Regs.begin(), Regs.end(), FRng);
                break;
            case 1:
                Row.CraftPrcnt = -Row.CraftPrcnt;
                break;
            case 2:
                Row.CraftPrcnt = 0.0;
                break;
            case 3:
                Row.CraftPrcnt = std::numeric_limits<double>::infinity();
                break;
            case 4:
                Row.CraftPrcnt = std::numeric_limits<double>::quiet_NaN();
                break;
            default:
                Row.CraftPrcnt = 1e300;
                break;
            }
        }
        return MakeRecipe(Regs, Chance(0.1) ? 2000000000 : Int(-50, 500));
    }

    // Mostly a remainder that a few units of the weakest reagent cover; now and then anything.
    double AlreadyDone(double MinPrcnt, std::int32_t PerReagent) {
        if (Chance(0.01))
            return std::numeric_limits<double>::quiet_NaN();
        if (Chance(0.08))
            return Int(1000, 1100) / 10.0;
        if (Chance(0.1))
            return Int(-300, 1100) / 10.0;
        const double Reach = std::isfinite(MinPrcnt) ? std::abs(MinPrcnt) * (PerReagent - 1) : 10.0;
        const auto Tenths = static_cast<std::int32_t>(std::clamp(Reach * 10.0, 1.0, 5000.0));
        const std::int32_t Needed = Int(1, Tenths);
        return Chance(0.8) ? (1000 - Needed) / 10.0 : (10000 - Needed * 10 - Int(0, 9)) / 100.0;
    }

    ALongInts Limits(std::size_t n, std::int32_t PerReagent) {
        ALongInts Out;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t Kind = Int(0, 19);
            if (Kind < 9)
                Out.push_back(0);
            else if (Kind < 11)
                Out.push_back(-1);
            else if (Kind < 12)
                Out.push_back(Int(-3, -2));
            else if (Kind < 18)
                Out.push_back(Int(1, PerReagent));
            else
                Out.push_back(Int(PerReagent, 3 * PerReagent));
        }
        return Out;
    }

    std::mt19937_64& Rng() { return FRng; }

private:
    std::mt19937_64 FRng;
};

// How many combinations the reference would visit with these inputs (Calculate's limit rewrite included).
double OdometerSize(const TRecipeInfo& Recipe, const ALongInts& Limits, double AlreadyDone) {
    const std::size_t n = Recipe.Regs.size();
    if (!(AlreadyDone < 100.0))
        return 0;
    std::int32_t Bound = 0;
    try {
        Bound = CalcAutoLimit(CalcNeededPrcnt(AlreadyDone), Recipe.Regs[n - 1].CraftPrcnt);
    } catch (const std::runtime_error&) {
        return 0;
    }
    double Size = 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Below 0 the weakest reagent leaves nothing to evaluate, but the odometer still turns
        // through every count of the others.
        const std::int32_t Limit = Limits[i] == 0 ? Bound : Limits[i] == -1 ? 0 : Limits[i];
        Size *= std::max(Limit, 0) + 1.0;
    }
    return Size;
}

struct TInputs {
    std::unique_ptr<TRecipeInfo> Recipe;
    ALongInts Limits;
    double AlreadyDone = 0.0;
};

std::string Describe(const TInputs& Inputs) {
    std::ostringstream Out;
    Out.precision(17);
    Out << "recipe cost " << Inputs.Recipe->UpgradeCost << ", reagents";
    for (const RRecipeRegInfo& Reg : Inputs.Recipe->Regs)
        Out << " (" << Reg.CraftPrcnt << ", " << Reg.UpgradeCost << ")";
    Out << ", limits";
    for (const std::int32_t Limit : Inputs.Limits)
        Out << " " << Limit;
    Out << ", done " << Inputs.AlreadyDone;
    return Out.str();
}

void SetInputs(TCraftCalcEngine& Engine, const TInputs& Inputs) {
    Engine.Recipe = Inputs.Recipe.get();
    Engine.RegsMaxCount = Inputs.Limits;
    Engine.AlreadyDone = Inputs.AlreadyDone;
}

TInputs MakeInputs(TCaseMaker& Maker) {
    for (;;) {
        const auto n = static_cast<std::size_t>(Maker.Int(1, 6));
        const auto PerReagent =
            static_cast<std::int32_t>(std::pow(ReferenceCombinationCap, 1.0 / static_cast<double>(n)));
        TInputs Inputs;
        Inputs.Recipe = Maker.Recipe(n);
        Inputs.Limits = Maker.Limits(n, PerReagent);
        Inputs.AlreadyDone = Maker.AlreadyDone(Inputs.Recipe->Regs.back().CraftPrcnt, PerReagent);
        if (OdometerSize(*Inputs.Recipe, Inputs.Limits, Inputs.AlreadyDone) > ReferenceCombinationCap)
            continue;
        // The engine tells the length of the list cheaply; only a list it makes too long is redrawn,
        // so variants it misses are still caught.
        TCraftCalcEngine Probe;
        SetInputs(Probe, Inputs);
        try {
            Probe.Calculate();
        } catch (const std::runtime_error&) {
        }
        if (Probe.Results.size() <= ReferenceResultCap)
            return Inputs;
    }
}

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
            A.Cost != B.Cost || std::memcmp(&A.LossPrcnt, &B.LossPrcnt, sizeof(double)) != 0 ||
            A.IsBad != B.IsBad) {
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

TEST(CalcDifferentialTest, RandomCasesMatchTheStraightforwardCalculation) {
    constexpr std::uint64_t FirstSeed = 20240601;
    constexpr int Cases = 2500;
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
}

} // namespace

namespace {

// A variant's mark decided from its counts alone equals the list's marking, better variant included,
// on the random cases above (edge values of the acceptance test among them): what lets a search mark
// the variants it meets without keeping the list.
TEST(CraftCalcDifferential, MarkOfOneVariantEqualsTheListsMarking) {
    TCaseMaker Maker(20261217);
    int Marked = 0;
    for (int Case = 0; Case < 1500; ++Case) {
        const TInputs Inputs = MakeInputs(Maker);
        TCraftCalcEngine Engine;
        SetInputs(Engine, Inputs);
        if (ErrorOf([&] { Engine.Calculate(); }))
            continue;
        const std::size_t n = Inputs.Recipe->Regs.size();
        const double Needed = CalcNeededPrcnt(Inputs.AlreadyDone);
        const TVariantMarker Marker(*Inputs.Recipe,
                                    std::span<const std::int32_t>(Engine.RegsMaxCount.data(), n), Needed);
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
    EXPECT_GT(Marked, 1000);
}

} // namespace
