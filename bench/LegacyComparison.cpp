#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/VariantCountEstimate.h"
#include "legacy/QFR_CraftCalcEngine.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

// The engine against the one it replaced on large random calculations (a hundred thousand variants
// and more, or at least the second argument): every list, loss bit, mark and header-click order must agree,
// the sums compared as the engine before kept them, wrapped around in 32 bits. Run once before the engine
// before goes:
//   quillforge_legacy_comparison [cases [fewest variants]]

namespace {

constexpr double Pool[] = {0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 2.5, 3, 5, 7.5, 10};

struct TCase {
    std::unique_ptr<TRecipeInfo> Recipe;
    double AlreadyDone = 0;
};

// Recipes of three to six reagents from the usual short decimals, prices of the recipe or their
// own, and the progress already done set so that the list has Fewest to 2,000,000 variants.
TCase MakeCase(std::mt19937_64& Rng, double Fewest) {
    for (;;) {
        const std::size_t n = 3 + Rng() % 4;
        std::vector<TRegSpec> Regs;
        for (std::size_t i = 0; i < n; ++i)
            Regs.push_back({Pool[Rng() % std::size(Pool)],
                            Rng() % 3 == 0 ? static_cast<std::int32_t>(Rng() % 200) - 20 : -1});
        std::stable_sort(Regs.begin(), Regs.end(),
                         [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
        TCase Case{MakeRecipe(Regs, static_cast<std::int32_t>(Rng() % 100)), 0};
        // The count grows as the progress done falls: the highest progress whose list is long enough.
        for (double Done = 99; Done > -200; Done -= 0.5) {
            const double Needed = CalcNeededPrcnt(Done);
            ALongInts Limits(n, CalcAutoLimit(Needed, Case.Recipe->Regs.back().CraftPrcnt));
            const auto Estimate = EstimateVariantCount(*Case.Recipe, Limits, Needed);
            if (!Estimate || Estimate->Count > 2e6)
                break;
            if (Estimate->Count >= Fewest) {
                Case.AlreadyDone = Done;
                return Case;
            }
        }
    }
}

bool Same(const TCraftCalcEngine& Engine, const Legacy::TCraftCalcEngine& Before, std::string& Why) {
    if (Engine.Results.size() != Before.Results.size()) {
        Why = std::to_string(Engine.Results.size()) + " results instead of " +
              std::to_string(Before.Results.size());
        return false;
    }
    if (Engine.BadResultsCount != Before.BadResultsCount || Engine.RegsMaxCount != Before.RegsMaxCount) {
        Why = "marks counted or limits differ";
        return false;
    }
    for (std::size_t i = 0; i < Engine.Results.size(); ++i) {
        const TCraftCalcResult A = Engine.Results[i];
        const auto& B = *Before.Results[i];
        if (!std::equal(A.RegCounts.begin(), A.RegCounts.end(), B.RegCounts.begin(), B.RegCounts.end()) ||
            static_cast<std::uint32_t>(A.TotalCount) != B.TotalCount ||
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(A.Cost)) != B.Cost ||
            std::memcmp(&A.LossPrcnt, &B.LossPrcnt, sizeof(double)) != 0 || A.IsBad != B.IsBad) {
            Why = "result " + std::to_string(i) + " differs";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int Argc, char** Argv) {
    const int Cases = Argc > 1 ? std::stoi(Argv[1]) : 40;
    const double Fewest = Argc > 2 ? std::stod(Argv[2]) : 1e5;
    std::mt19937_64 Rng(20261217);
    std::uint64_t Variants = 0;
    for (int c = 0; c < Cases; ++c) {
        const TCase Case = MakeCase(Rng, Fewest);
        TCraftCalcEngine Engine;
        Legacy::TCraftCalcEngine Before;
        for (auto* Limits : {&Engine.RegsMaxCount, &Before.RegsMaxCount})
            Limits->assign(Case.Recipe->Regs.size(), 0);
        Engine.Recipe = Before.Recipe = Case.Recipe.get();
        Engine.AlreadyDone = Before.AlreadyDone = Case.AlreadyDone;
        Engine.Calculate();
        Before.Calculate();
        std::string Why;
        bool Ok = Same(Engine, Before, Why);
        // Header clicks by the fields whose order the wrapped sums did not change.
        for (int Click = 0; Ok && Click < 4; ++Click) {
            const bool Descending = Rng() % 2 == 0;
            const auto Field = static_cast<TCalcSortField>(Rng() % 3);
            const auto RegNum = static_cast<std::int32_t>(Rng() % Case.Recipe->Regs.size());
            Engine.SortResults(Descending, Field, RegNum);
            Before.SortResults(Descending,
                               static_cast<Legacy::TCalcSortField>(static_cast<std::uint8_t>(Field)), RegNum);
            Ok = Same(Engine, Before, Why);
        }
        Variants += Engine.Results.size();
        std::printf("case %d: %zu reagents, done %.1f, %zu variants, %d non-optimal: %s\n", c,
                    Case.Recipe->Regs.size(), Case.AlreadyDone, Engine.Results.size(), Engine.BadResultsCount,
                    Ok ? "same" : Why.c_str());
        if (!Ok)
            return 1;
    }
    std::printf("%d cases, %llu variants: all the same\n", Cases, static_cast<unsigned long long>(Variants));
    return 0;
}
