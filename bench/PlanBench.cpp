#include "calc/CraftPlan.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A plan of several crafts of six reagents each from 0 %, billions of variants each (a weakest
// reagent of 2,5 % lets each reagent take up to 40 units), drawn from eight reagent names so that
// most are shared, with a stock of about half of what the plan without stock would use of some
// names. Prices differ by name and now and then by craft, as a player's own prices do.

namespace {

struct TPlanFixture {
    std::vector<std::unique_ptr<TRecipeInfo>> Recipes;
    TPlanRequest Request;
};

TPlanFixture MakePlan(int Crafts, std::uint64_t Seed, bool EqualPrices) {
    std::mt19937_64 Rng(Seed);
    const auto Int = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
    static const char* const Names[] = {"Лунный камень",      "Пыль звёздного клёна", "Сок огнецвета",
                                        "Чешуя речного змея", "Янтарная смола",       "Перо грозовой совы",
                                        "Роса папоротника",   "Коготь грифона"};
    static const int Prices[] = {300, 120, 150, 80, 40, 500, 90, 210};
    TPlanFixture Plan;
    for (int k = 0; k < Crafts; ++k) {
        auto Recipe = std::make_unique<TRecipeInfo>();
        std::vector<int> Picked{0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(Picked.begin(), Picked.end(), Rng);
        Picked.resize(6);
        // Strongest first, as a load leaves the rows; the weakest is 2,5 %.
        int Tenths = Int(250, 400);
        TCalcRequest Craft;
        for (std::size_t i = 0; i < Picked.size(); ++i) {
            RRecipeRegInfo Reg;
            Reg.RegName = Names[Picked[i]];
            Reg.CraftPrcnt = {i + 1 == Picked.size() ? 25 : Tenths, 1};
            Reg.UpgradeCost = EqualPrices ? 100 : Prices[Picked[i]] + (Int(0, 4) == 0 ? Int(-30, 30) : 0);
            Tenths = std::max(Tenths - Int(20, 70), 30);
            Recipe->Regs.push_back(Reg);
        }
        Craft.Recipe = Recipe.get();
        Craft.Limits.assign(Picked.size(), 0);
        Plan.Request.Crafts.push_back(std::move(Craft));
        Plan.Recipes.push_back(std::move(Recipe));
    }
    const TPlanAnswer Bare = SolvePlan(Plan.Request, TProgressSpan(nullptr, 0, 1));
    for (const TPlanPurchase& Line : Bare.Purchases)
        Plan.Request.Stock.emplace_back(Line.Name, static_cast<std::int32_t>(Line.Needed / 2 + 1));
    // And a little of a name the plan does not use without stock, which it may then take up.
    Plan.Request.Stock.emplace_back(Names[Int(0, 7)], 5);
    return Plan;
}

void RunPlan(benchmark::State& State, bool EqualPrices) {
    const int Crafts = static_cast<int>(State.range(0));
    const TPlanFixture Plan = MakePlan(Crafts, 20270105 + static_cast<std::uint64_t>(Crafts), EqualPrices);
    TPlanAnswer Answer;
    for (auto _ : State) {
        Answer = SolvePlan(Plan.Request, TProgressSpan(nullptr, 0, 1));
        benchmark::DoNotOptimize(Answer.Cost);
    }
    std::uint64_t Candidates = 0;
    for (const std::uint64_t Count : Answer.Stats.Candidates)
        Candidates += Count;
    State.counters["searches"] = static_cast<double>(Answer.Stats.Relaxations);
    State.counters["candidates"] = static_cast<double>(Candidates);
    State.counters["combinations"] = static_cast<double>(Answer.Stats.Combinations);
    // How far the bounds were apart before the walk, and how far the optimum is above the lower one.
    State.counters["gap"] = static_cast<double>(Answer.Stats.UpperBound - Answer.Stats.LowerBound);
    State.counters["above_lower"] = static_cast<double>(Answer.Cost - Answer.Stats.LowerBound);
}
void BM_Plan(benchmark::State& State) {
    RunPlan(State, false);
}
BENCHMARK(BM_Plan)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// Every unit at one price: cost follows units, and variants tie in both by the hundred.
void BM_PlanEqualPrices(benchmark::State& State) {
    RunPlan(State, true);
}
BENCHMARK(BM_PlanEqualPrices)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
