#pragma once

#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

// Random inputs for the calculation, of the kinds players type and of the kinds only hand-made
// recipes hold, each small enough for the straightforward reference: what the differential tests
// draw their cases from.

// The reference visits every combination and compares every result with every other result's
// candidates: cases past these sizes are drawn again.
inline constexpr double ReferenceCombinationCap = 20000;
inline constexpr std::size_t ReferenceResultCap = 300;

class TCaseMaker {
public:
    explicit TCaseMaker(std::uint64_t Seed) : FRng(Seed) {}

    bool Chance(double P) { return std::bernoulli_distribution(P)(FRng); }
    std::int32_t Int(std::int32_t Low, std::int32_t High) {
        return std::uniform_int_distribution<std::int32_t>(Low, High)(FRng);
    }

    std::int64_t Int64(std::int64_t Low, std::int64_t High) {
        return std::uniform_int_distribution<std::int64_t>(Low, High)(FRng);
    }

    // Decimals as the configuration writes them: mostly the short ones players use, which have no
    // exact binary form (0,1, 0,3, 33,3), decimals of two to four places that share no coarser step
    // (1,234, 0,777), and decimals of up to six places.
    TExactDecimal Prcnt() {
        static constexpr TExactDecimal Pool[] = {0.1_dec, 0.2_dec, 0.3_dec,  0.5_dec, 0.7_dec,  1_dec,
                                                 1.5_dec, 2_dec,   2.5_dec,  3_dec,   3.3_dec,  5_dec,
                                                 7.5_dec, 10_dec,  12.5_dec, 20_dec,  33.3_dec, 50_dec};
        if (Chance(0.35))
            return Pool[Int(0, static_cast<std::int32_t>(std::size(Pool)) - 1)];
        if (Chance(0.25)) {
            const std::int32_t Places = Int(2, 4);
            const std::int64_t Scale = PowerOfTen(Places);
            // The last place is never 0, so no coarser step divides them all.
            const std::int64_t Units = Int64(0, 5 * Scale / 10 - 1) * 10 + Int(1, 9);
            return {Units, Places};
        }
        const std::int32_t Places = Chance(0.6) ? Int(1, 2) : Int(1, 6);
        const std::int64_t Scale = PowerOfTen(Places);
        // Mostly below 40 %, now and then below a hundredth.
        const std::int64_t Units =
            Chance(0.85) ? Int64(1, 40 * Scale) : Int64(1, std::max<std::int64_t>(Scale / 100, 1));
        return {Units, Places};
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

    // Percentages as players write them: unrelated, repeated now and then, all equal (as in the game's
    // own example of two equal reagents), or all close to the weakest (every move's gap below it). Prices
    // unrelated, or all rising or falling with strength.
    std::unique_ptr<TRecipeInfo> Recipe(std::size_t n) {
        std::vector<TRegSpec> Regs;
        const std::int32_t Shape = Int(0, 9);
        const TExactDecimal Base = Prcnt();
        for (std::size_t i = 0; i < n; ++i) {
            TExactDecimal Percent = Prcnt();
            if (Shape == 0)
                Percent = Base;
            else if (Shape == 1)
                Percent = {Base.Units + Int64(0, std::max<std::int64_t>(Base.Units / 2, 1)), Base.Places};
            else if (i > 0 && Chance(0.25))
                Percent = Regs[static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(i) - 1))].CraftPrcnt;
            Regs.push_back({Percent, Cost()});
        }
        const std::int32_t Prices = Int(0, 5);
        if (Prices < 2) {
            const std::int32_t Start = Int(0, 300);
            const std::int32_t Step = Int(1, 40) * (Prices == 0 ? 1 : -1);
            std::stable_sort(Regs.begin(), Regs.end(), [](const TRegSpec& A, const TRegSpec& B) {
                return A.CraftPrcnt > B.CraftPrcnt;
            });
            for (std::size_t i = 0; i < n; ++i)
                Regs[i].UpgradeCost = Start + Step * static_cast<std::int32_t>(i);
        }
        std::stable_sort(Regs.begin(), Regs.end(),
                         [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
        // Lists no load produces (out of order, a percentage of 0 or below), and the edges of the
        // exact frame: the largest magnitude and the finest places.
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
                Row.CraftPrcnt = {};
                break;
            case 3:
                Row.CraftPrcnt = {TExactDecimal::WholeLimit - 1, 0};
                break;
            case 4:
                Row.CraftPrcnt = {Int64(1, 999'999'999), 9};
                break;
            default:
                Row.CraftPrcnt = {PowerOfTen(18) - 1, 9};
                break;
            }
        }
        return MakeRecipe(Regs, Chance(0.1) ? 2000000000 : Int(-50, 500));
    }

    // Mostly a remainder that a few units of the weakest reagent cover, as a decimal of one to six
    // places; now and then anything.
    TExactDecimal AlreadyDone(const TExactDecimal& MinPrcnt, std::int32_t PerReagent) {
        if (Chance(0.08))
            return {Int(1000, 1100), 1};
        if (Chance(0.1))
            return {Int(-300, 1100), 1};
        const double Min = std::abs(ToDouble(MinPrcnt));
        const double Reach = Min > 0 ? Min * (PerReagent - 1) : 10.0;
        const std::int32_t Places = Chance(0.7) ? 1 : Int(2, 6);
        const std::int64_t Scale = PowerOfTen(Places);
        const auto MaxUnits = static_cast<std::int64_t>(
            std::clamp(Reach * static_cast<double>(Scale), 1.0, 500.0 * static_cast<double>(Scale)));
        return {100 * Scale - Int64(1, MaxUnits), Places};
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

    // The player's stock: none in some cases; otherwise per reagent none, a count some variant uses,
    // one below or above it, or any count up to the limits' size. Variants is the list made without
    // stock (stock changes costs and marks, never the variants).
    ALongInts Stock(const ACraftCalcResults& Variants, std::size_t n, std::int32_t PerReagent) {
        if (Chance(0.3))
            return {};
        const bool FromVariant = !Variants.empty() && Chance(0.8);
        const TResultId Used =
            FromVariant ? static_cast<TResultId>(Int(0, static_cast<std::int32_t>(Variants.size()) - 1)) : 0;
        ALongInts Out;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t Kind = Int(0, 9);
            const auto Counts = FromVariant ? Variants.CountsOf(Used) : std::span<const std::int32_t>();
            const std::int32_t Count = i < Counts.size() ? Counts[i] : 0;
            if (Kind < 3 || (!FromVariant && Kind < 8))
                Out.push_back(Kind < 3 ? 0 : Int(1, std::max(PerReagent, 1)));
            else if (Kind < 8)
                Out.push_back(std::max(Count + Int(-1, 1), 0));
            else
                Out.push_back(Int(1, 3 * std::max(PerReagent, 1)));
        }
        return Out;
    }

    // The player's own prices for one run, drawn after the rest of a case: none in many cases;
    // otherwise one price for all, prices that rise as strength falls (a weaker reagent dearer than a
    // stronger one, which changes the moves that cost no more), the configuration's own for every
    // reagent, or per reagent any of the prices a player types (see Price). Now and then fewer than
    // the reagents: the rest keep the configuration's.
    ALongInts Prices(const TRecipeInfo& Recipe) {
        if (Chance(0.35))
            return {};
        const std::size_t n = Recipe.Regs.size();
        ALongInts Out;
        switch (Int(0, 9)) {
        case 0:
            Out.assign(n, Price(OwnPrice(
                              Recipe, static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(n) - 1)))));
            break;
        case 1:
        case 2: {
            const std::int32_t Start = Int(-50, 300);
            const std::int32_t Step = Chance(0.8) ? Int(1, 40) : Int(1000, 100000);
            for (std::size_t i = 0; i < n; ++i)
                Out.push_back(Start + Step * static_cast<std::int32_t>(i));
            break;
        }
        case 3:
            for (std::size_t i = 0; i < n; ++i)
                Out.push_back(OwnPrice(Recipe, i));
            break;
        default:
            for (std::size_t i = 0; i < n; ++i)
                Out.push_back(Price(OwnPrice(Recipe, i)));
            break;
        }
        if (Chance(0.1))
            Out.resize(static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(n) - 1)));
        return Out;
    }

    // One price a player types for a reagent whose configured price is Own: that one, one beside it,
    // 0, a small price below or above 0, a large one, or an end of the 32-bit range.
    std::int32_t Price(std::int32_t Own) {
        constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
        switch (Int(0, 11)) {
        case 0:
        case 1:
            return Own;
        case 2:
            return static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{Own} + Int(-2, 2), Min, Max));
        case 3:
            return 0;
        case 4:
            return Int(-30, -1);
        case 5:
        case 6:
        case 7:
            return Int(1, 300);
        case 8:
            return Int(1, 5000);
        case 9:
            return Chance(0.5) ? Max : Min;
        case 10:
            return Chance(0.5) ? -Max : Max - Int(0, 5);
        default:
            return Int(-5000, 5000);
        }
    }

    std::mt19937_64& Rng() { return FRng; }

private:
    static std::int32_t OwnPrice(const TRecipeInfo& Recipe, std::size_t i) {
        return Recipe.Regs[i].UpgradeCost == -1 ? Recipe.UpgradeCost : Recipe.Regs[i].UpgradeCost;
    }

    std::mt19937_64 FRng;
};

// The random-case suites draw the same cases on every run, so that a failure repeats. QF_CALC_SEED=<n>
// draws other ones (n, mixed into each suite's own seed; 0 or unset for the usual ones), and
// QF_CALC_CASES_TIMES=<k> runs k times as many cases.
std::uint64_t CaseSeed(std::uint64_t SuiteSeed);
int CaseTimes();

// How many combinations the reference would visit with these inputs (Calculate's limit rewrite included).
double OdometerSize(const TRecipeInfo& Recipe, const ALongInts& Limits, const TExactDecimal& AlreadyDone);

struct TInputs {
    std::unique_ptr<TRecipeInfo> Recipe;
    ALongInts Limits;
    TExactDecimal AlreadyDone;
    ALongInts Stock;
    // The player's price per unit; empty, or missing entries, for the configuration's.
    ALongInts Prices;
};

std::string Describe(const TInputs& Inputs);
void SetInputs(TCraftCalcEngine& Engine, const TInputs& Inputs);
// Inputs whose list the reference can work out: a small odometer and a short list.
TInputs MakeInputs(TCaseMaker& Maker);
