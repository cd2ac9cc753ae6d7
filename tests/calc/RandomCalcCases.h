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
double OdometerSize(const TRecipeInfo& Recipe, const ALongInts& Limits, double AlreadyDone);

struct TInputs {
    std::unique_ptr<TRecipeInfo> Recipe;
    ALongInts Limits;
    double AlreadyDone = 0.0;
};

std::string Describe(const TInputs& Inputs);
void SetInputs(TCraftCalcEngine& Engine, const TInputs& Inputs);
// Inputs whose list the reference can work out: a small odometer and a short list.
TInputs MakeInputs(TCaseMaker& Maker);
