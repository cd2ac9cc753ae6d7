#include "calc/RandomCalcCases.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

std::uint64_t NumberFrom(const char* Variable) {
    const char* Text = std::getenv(Variable);
    return Text != nullptr ? std::strtoull(Text, nullptr, 10) : 0;
}

} // namespace

std::uint64_t CaseSeed(std::uint64_t SuiteSeed) {
    // Unsigned, so the mix wraps around as it should; a multiple of the golden ratio's fraction keeps
    // the streams of nearby n far apart.
    return SuiteSeed + NumberFrom("QF_CALC_SEED") * 0x9E3779B97F4A7C15u;
}

int CaseTimes() {
    return static_cast<int>(std::clamp<std::uint64_t>(NumberFrom("QF_CALC_CASES_TIMES"), 1, 1000));
}

// Multiplies limit + 1 over the reagents, since a count runs from 0 to its limit. With an
// automatic bound of 4, limits 2, 0 and -1 give 3 × 5 × 1 = 15. The recipe needs at least one
// reagent.
double OdometerSize(const TRecipeInfo& Recipe, const ALongInts& Limits, const TExactDecimal& AlreadyDone) {
    const std::size_t n = Recipe.Regs.size();
    if (!(AlreadyDone < 100_dec))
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

std::string Describe(const TInputs& Inputs) {
    std::ostringstream Out;
    Out.precision(17);
    Out << "recipe cost " << Inputs.Recipe->UpgradeCost << ", reagents";
    for (const RRecipeRegInfo& Reg : Inputs.Recipe->Regs)
        Out << " (" << ExactDecimalToStr(Reg.CraftPrcnt, '.') << ", " << Reg.UpgradeCost << ")";
    Out << ", limits";
    for (const std::int32_t Limit : Inputs.Limits)
        Out << " " << Limit;
    Out << ", done " << ExactDecimalToStr(Inputs.AlreadyDone, '.');
    if (!Inputs.Stock.empty()) {
        Out << ", stock";
        for (const std::int32_t Units : Inputs.Stock)
            Out << " " << Units;
    }
    if (!Inputs.Prices.empty()) {
        Out << ", prices";
        for (const std::int32_t Price : Inputs.Prices)
            Out << " " << Price;
    }
    return Out.str();
}

void SetInputs(TCraftCalcEngine& Engine, const TInputs& Inputs) {
    Engine.Recipe = Inputs.Recipe.get();
    Engine.RegsMaxCount = Inputs.Limits;
    Engine.AlreadyDone = Inputs.AlreadyDone;
    Engine.RegsStock = Inputs.Stock;
    Engine.RegsPrices = Inputs.Prices;
}

TInputs MakeInputs(TCaseMaker& Maker) {
    for (;;) {
        // Mostly up to six reagents; now and then the eight to twelve of large recipes, whose limits
        // the reference's odometer then keeps to a unit or two.
        const auto n = static_cast<std::size_t>(Maker.Chance(0.12) ? Maker.Int(8, 12) : Maker.Int(1, 6));
        const auto PerReagent = std::max<std::int32_t>(
            static_cast<std::int32_t>(std::pow(ReferenceCombinationCap, 1.0 / static_cast<double>(n))), 1);
        TInputs Inputs;
        Inputs.Recipe = Maker.Recipe(n);
        Inputs.Limits = Maker.Limits(n, PerReagent);
        Inputs.AlreadyDone = Maker.AlreadyDone(Inputs.Recipe->Regs.back().CraftPrcnt, PerReagent);
        // A large missing "%" (a negative one typed in the field) with limits of their own, which keep the
        // combinations few however far the goal.
        if (Maker.Chance(0.05)) {
            Inputs.AlreadyDone = {Maker.Int(-400, -20), 0};
            for (std::int32_t& Limit : Inputs.Limits)
                Limit = Maker.Int(1, 3 * PerReagent);
        }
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
        if (Probe.Results.size() <= ReferenceResultCap) {
            Inputs.Stock = Maker.Stock(Probe.Results, n, PerReagent);
            Inputs.Prices = Maker.Prices(*Inputs.Recipe);
            return Inputs;
        }
    }
}
