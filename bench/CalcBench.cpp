#include "calc/CalcReference.h"
#include "calc/CalcTestSupport.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "calc/VariantCounts.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The calculation engine against the straightforward reference (the tests' odometer, quadratic
// marking and insertion sort), case by case in one run. Each engine case reports how many times
// faster it is than the reference ("x_faster") and the heap it takes per result at the peak of the
// calculation and once it is done. Where the reference would run for minutes it is not run; the
// case then reports the time the reference was measured at when the problem was reported, and a
// reduced variant runs both.

namespace {

// Heap bytes in use, as malloc hands them out, and the most in use since the last reset.
std::size_t GLiveBytes = 0;
std::size_t GPeakBytes = 0;

// Not inlined into the replaced operators: the compiler would then pair this free with their new.
[[gnu::noinline]] void* CountedAlloc(std::size_t Size) noexcept {
    void* Block = std::malloc(Size == 0 ? 1 : Size);
    if (Block != nullptr) {
        GLiveBytes += malloc_usable_size(Block);
        GPeakBytes = std::max(GPeakBytes, GLiveBytes);
    }
    return Block;
}

// The lists' large columns come aligned to large pages (AllocateLargeBlock): the allocator maps room
// to align them that nothing touches, so they count by the size asked for, kept beside. Few of them
// live at once.
struct TAlignedBlock {
    void* Block = nullptr;
    std::size_t Size = 0;
};
std::array<TAlignedBlock, 256> GAlignedBlocks;

[[gnu::noinline]] void* CountedAlignedAlloc(std::size_t Size, std::align_val_t Alignment) noexcept {
    const auto Align = static_cast<std::size_t>(Alignment);
    // aligned_alloc takes whole multiples of the alignment.
    void* Block = std::aligned_alloc(Align, (std::max<std::size_t>(Size, 1) + Align - 1) / Align * Align);
    if (Block == nullptr)
        return nullptr;
    const auto Free = std::find_if(GAlignedBlocks.begin(), GAlignedBlocks.end(),
                                   [](const TAlignedBlock& Entry) { return Entry.Block == nullptr; });
    if (Free == GAlignedBlocks.end())
        std::abort();
    *Free = {Block, Size};
    GLiveBytes += Size;
    GPeakBytes = std::max(GPeakBytes, GLiveBytes);
    return Block;
}

[[gnu::noinline]] void CountedAlignedFree(void* Block) noexcept {
    if (Block == nullptr)
        return;
    const auto Entry = std::find_if(GAlignedBlocks.begin(), GAlignedBlocks.end(),
                                    [Block](const TAlignedBlock& Aligned) { return Aligned.Block == Block; });
    if (Entry == GAlignedBlocks.end())
        std::abort();
    GLiveBytes -= Entry->Size;
    *Entry = {};
    std::free(Block);
}

[[gnu::noinline]] void CountedFree(void* Block) noexcept {
    if (Block == nullptr)
        return;
    GLiveBytes -= malloc_usable_size(Block);
    std::free(Block);
}

} // namespace

void* operator new(std::size_t Size) {
    if (void* Block = CountedAlloc(Size))
        return Block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size) {
    if (void* Block = CountedAlloc(Size))
        return Block;
    throw std::bad_alloc();
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return CountedAlloc(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return CountedAlloc(Size);
}
void operator delete(void* Block) noexcept {
    CountedFree(Block);
}
void operator delete[](void* Block) noexcept {
    CountedFree(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    CountedFree(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
    CountedFree(Block);
}
void operator delete(void* Block, const std::nothrow_t&) noexcept {
    CountedFree(Block);
}
void operator delete[](void* Block, const std::nothrow_t&) noexcept {
    CountedFree(Block);
}
// The lists' large columns are aligned to large pages (AllocateLargeBlock).
void* operator new(std::size_t Size, std::align_val_t Alignment) {
    if (void* Block = CountedAlignedAlloc(Size, Alignment))
        return Block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size, std::align_val_t Alignment) {
    if (void* Block = CountedAlignedAlloc(Size, Alignment))
        return Block;
    throw std::bad_alloc();
}
void operator delete(void* Block, std::align_val_t) noexcept {
    CountedAlignedFree(Block);
}
void operator delete[](void* Block, std::align_val_t) noexcept {
    CountedAlignedFree(Block);
}
void operator delete(void* Block, std::size_t, std::align_val_t) noexcept {
    CountedAlignedFree(Block);
}
void operator delete[](void* Block, std::size_t, std::align_val_t) noexcept {
    CountedAlignedFree(Block);
}

namespace {

using TClock = std::chrono::steady_clock;

struct TCase {
    std::string Name;
    std::vector<double> Prcnts;
    double AlreadyDone;
    // Seconds the reference took when the problem was reported; set where it is not run here.
    double ReportedReferenceSeconds = 0;
    // 0 lets the library choose; the slow ones run once.
    int ReferenceIterations = 0;
    // Every reagent at the recipe's price of 10, as players' recipes mostly are; otherwise prices
    // of their own on every other reagent.
    bool RecipePrices = false;
    bool ReferenceRuns = true;
    // Prices of each reagent, when given, instead of either scheme.
    std::vector<std::int32_t> Prices = {};
    // The units of each reagent the player has in stock, which cost nothing.
    std::vector<std::int32_t> Stock = {};
};

// Every limit automatic, as the main window leaves them by default.
const std::vector<TCase> Cases = {
    {"10,5,2,1/done:0", {10, 5, 2, 1}, 0, 0, 1},
    {"10,5,2,1,0.5/done:50", {10, 5, 2, 1, 0.5}, 50, 12 * 60, 0, false, false},
    // Reduced variants that the reference finishes in about a second.
    {"10,5,2,1,0.5/done:90", {10, 5, 2, 1, 0.5}, 90},
    {"1,1,1,1,1/done:85", {1, 1, 1, 1, 1}, 85},
    {"10,5,2,1/done:50", {10, 5, 2, 1}, 50},
    {"1,1,1,1,1/done:90", {1, 1, 1, 1, 1}, 90},
    {"20,10,7.5,5/done:0", {20, 10, 7.5, 5}, 0},
    {"0.3,0.1/done:0", {0.3, 0.1}, 0},
    {"6,5/done:90", {6, 5}, 90},
    // The large answers players get with the default limits: 135,751 and 468,044 variants, and one
    // that cannot fit (about 2.9 billion).
    {"1,1,1,1,1/done:60", {1, 1, 1, 1, 1}, 60, 107, 0, true, false},
    {"1,0.7,0.5,0.3,0.2,0.1/done:85", {1, 0.7, 0.5, 0.3, 0.2, 0.1}, 85, 0, 0, true, false},
    {"0.5x6/done:0", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 0, 0, 0, true, false},
    // Lists of 44.7 million and about 4.3 billion variants: their best rows.
    {"1,0.7,0.5,0.3,0.2,0.1/done:60", {1, 0.7, 0.5, 0.3, 0.2, 0.1}, 60, 116, 0, true, false},
    {"1,0.7,0.5,0.3,0.2,0.1/done:0", {1, 0.7, 0.5, 0.3, 0.2, 0.1}, 0, 0, 0, true, false},
    // The same with a price of its own on each reagent, the case the window's pages were measured on.
    {"1,0.7,0.5,0.3,0.2,0.1/prices:50,31,26,11,9,4/done:0",
     {1, 0.7, 0.5, 0.3, 0.2, 0.1},
     0,
     0,
     0,
     false,
     false,
     {50, 31, 26, 11, 9, 4}},
    // And with 40 units of the strongest and 100 of the weakest in stock: from 0 % in best rows, from 85 %
    // as a whole list.
    {"1,0.7,0.5,0.3,0.2,0.1/prices:50,31,26,11,9,4/stock:40,0,0,0,0,100/done:0",
     {1, 0.7, 0.5, 0.3, 0.2, 0.1},
     0,
     0,
     0,
     false,
     false,
     {50, 31, 26, 11, 9, 4},
     {40, 0, 0, 0, 0, 100}},
    {"1,0.7,0.5,0.3,0.2,0.1/prices:50,31,26,11,9,4/stock:40,0,0,0,0,100/done:85",
     {1, 0.7, 0.5, 0.3, 0.2, 0.1},
     85,
     0,
     0,
     false,
     false,
     {50, 31, 26, 11, 9, 4},
     {40, 0, 0, 0, 0, 100}},
};

std::unique_ptr<TRecipeInfo> RecipeOf(const TCase& Case) {
    std::vector<TRegSpec> Regs;
    for (std::size_t i = 0; i < Case.Prcnts.size(); ++i) {
        const bool OwnPrice = !Case.RecipePrices && i % 2 == 1;
        if (!Case.Prices.empty())
            Regs.push_back({Case.Prcnts[i], Case.Prices[i]});
        else
            Regs.push_back({Case.Prcnts[i], OwnPrice ? static_cast<std::int32_t>(40 * (i + 1)) : -1});
    }
    return MakeRecipe(Regs, Case.RecipePrices ? 10 : 300);
}

void SetInputs(TCraftCalcEngine& Engine, const TRecipeInfo& Recipe, const TCase& Case) {
    Engine.Clear();
    Engine.Recipe = &Recipe;
    Engine.RegsMaxCount.assign(Recipe.Regs.size(), 0);
    Engine.AlreadyDone = DecimalOf(Case.AlreadyDone);
    Engine.RegsStock = Case.Stock;
}

// Results compared field by field, the exact losses too, and the count of marks.
bool SameResults(const TCraftCalcEngine& A, const TCraftCalcEngine& B) {
    if (A.Results.size() != B.Results.size() || A.BadResultsCount != B.BadResultsCount ||
        A.RegsMaxCount != B.RegsMaxCount)
        return false;
    for (std::size_t i = 0; i < A.Results.size(); ++i) {
        const TCraftCalcResult X = A.Results[i];
        const TCraftCalcResult Y = B.Results[i];
        if (!std::ranges::equal(X.RegCounts, Y.RegCounts) || X.TotalCount != Y.TotalCount ||
            X.Cost != Y.Cost || X.LossPrcnt != Y.LossPrcnt || X.IsBad != Y.IsBad)
            return false;
    }
    return true;
}

// Per case: the reference's seconds per run and its final state, for the engine's case to compare.
std::map<std::string, double> GReferenceSeconds;
std::map<std::string, std::unique_ptr<TCraftCalcEngine>> GReferenceStates;
std::map<std::string, std::unique_ptr<TRecipeInfo>> GRecipes;

const TRecipeInfo& RecipeFor(const TCase& Case) {
    auto& Recipe = GRecipes[Case.Name];
    if (!Recipe)
        Recipe = RecipeOf(Case);
    return *Recipe;
}

// Times Calculate alone and reports the heap it needs beyond the engine's empty state. A
// calculation that is refused reports its time and its peak all the same.
template <class TEngine, class TCalculate>
double TimeCalculations(benchmark::State& State, TEngine& Engine, const TCase& Case,
                        const TCalculate& Calculate) {
    const TRecipeInfo& Recipe = RecipeFor(Case);
    double Seconds = 0;
    std::size_t Peak = 0;
    std::size_t Kept = 0;
    bool Refused = false;
    for (auto _ : State) {
        SetInputs(Engine, Recipe, Case);
        const std::size_t Base = GLiveBytes;
        GPeakBytes = GLiveBytes;
        const auto Start = TClock::now();
        try {
            Calculate(Engine);
        } catch (const std::runtime_error&) {
            Refused = true;
        }
        const double Elapsed = std::chrono::duration<double>(TClock::now() - Start).count();
        Peak = GPeakBytes - Base;
        Kept = GLiveBytes - Base;
        State.SetIterationTime(Elapsed);
        Seconds += Elapsed;
    }
    const auto Results = static_cast<double>(Engine.Results.size());
    State.counters["results"] = Results;
    State.counters["bad"] = Engine.BadResultsCount;
    State.counters["peak_MB"] = static_cast<double>(Peak) / 1e6;
    if (Results > 0) {
        State.counters["peak_B_per_result"] = static_cast<double>(Peak) / Results;
        State.counters["kept_B_per_result"] = static_cast<double>(Kept) / Results;
    }
    if (Refused)
        State.SetLabel("refused: too many variants");
    return Seconds / static_cast<double>(State.iterations());
}

void RunReference(benchmark::State& State, const TCase& Case) {
    auto Engine = std::make_unique<TCraftCalcEngine>();
    GReferenceSeconds[Case.Name] = TimeCalculations(State, *Engine, Case, ReferenceCalculate);
    GReferenceStates[Case.Name] = std::move(Engine);
}

void RunEngine(benchmark::State& State, const TCase& Case) {
    TCraftCalcEngine Engine;
    const double Seconds = TimeCalculations(State, Engine, Case, [](TCraftCalcEngine& E) { E.Calculate(); });
    if (const auto Reference = GReferenceStates.find(Case.Name); Reference != GReferenceStates.end()) {
        if (!SameResults(Engine, *Reference->second)) {
            State.SkipWithError("the engine's list differs from the reference's");
            return;
        }
        State.counters["x_faster"] = GReferenceSeconds[Case.Name] / Seconds;
    } else if (Case.ReportedReferenceSeconds > 0) {
        State.counters["x_faster"] = Case.ReportedReferenceSeconds / Seconds;
        State.SetLabel("reference not run: x_faster against its reported " +
                       std::to_string(static_cast<int>(Case.ReportedReferenceSeconds)) + " s");
    }
}

// A run of header clicks: cost up, cost down, one reagent's column, losses down, back to totals.
struct TClick {
    bool Descending;
    TCalcSortField Field;
    std::int32_t RegNum;
};
const std::vector<TClick> Clicks = {{false, TCalcSortField::sfCost, 0},
                                    {true, TCalcSortField::sfCost, 0},
                                    {false, TCalcSortField::sfRegCount, 2},
                                    {true, TCalcSortField::sfLossPrcnt, 0},
                                    {false, TCalcSortField::sfTotalCount, 0}};

std::map<std::string, double> GReferenceSortSeconds;
std::map<std::string, std::unique_ptr<TCraftCalcEngine>> GReferenceSortStates;

template <class TSort>
double TimeClicks(benchmark::State& State, TCraftCalcEngine& Engine, const TCase& Case, const TSort& Sort) {
    double Seconds = 0;
    for (auto _ : State) {
        // Each run starts from the list as a calculation leaves it.
        SetInputs(Engine, RecipeFor(Case), Case);
        Engine.Calculate();
        const auto Start = TClock::now();
        for (const TClick& Click : Clicks)
            Sort(Engine, Click);
        const double Elapsed = std::chrono::duration<double>(TClock::now() - Start).count();
        State.SetIterationTime(Elapsed);
        Seconds += Elapsed;
    }
    State.counters["results"] = static_cast<double>(Engine.Results.size());
    State.counters["ms_per_click"] =
        Seconds / static_cast<double>(State.iterations()) * 1000 / static_cast<double>(Clicks.size());
    return Seconds / static_cast<double>(State.iterations());
}

void RunReferenceClicks(benchmark::State& State, const TCase& Case) {
    auto Engine = std::make_unique<TCraftCalcEngine>();
    GReferenceSortSeconds[Case.Name] =
        TimeClicks(State, *Engine, Case, [](TCraftCalcEngine& E, const TClick& C) {
            ReferenceSortResults(E, C.Descending, C.Field, C.RegNum);
        });
    GReferenceSortStates[Case.Name] = std::move(Engine);
}

void RunEngineClicks(benchmark::State& State, const TCase& Case) {
    TCraftCalcEngine Engine;
    const double Seconds = TimeClicks(State, Engine, Case, [](TCraftCalcEngine& E, const TClick& C) {
        E.SortResults(C.Descending, C.Field, C.RegNum);
    });
    if (const auto Reference = GReferenceSortStates.find(Case.Name);
        Reference != GReferenceSortStates.end()) {
        if (!SameResults(Engine, *Reference->second)) {
            State.SkipWithError("the engine's order differs from the reference's");
            return;
        }
        State.counters["x_faster"] = GReferenceSortSeconds[Case.Name] / Seconds;
    }
}

// The best Count rows of a case in the order of one sort after the calculation's, as quillforge-cli
// calc --top Count --sort Key and the window's header click find them. "x_faster" compares with the
// whole list where it was timed (Calculate and one sort, when the problem was reported).
void RunBest(benchmark::State& State, const TCase& Case, std::uint64_t Count, std::optional<TSortKey> Key) {
    TCraftCalcEngine Engine;
    TListOrder Order;
    if (Key)
        Order.Then(*Key);
    const double Seconds = TimeCalculations(State, Engine, Case, [&](TCraftCalcEngine& E) {
        E.ResolveLimits();
        E.CalculateBest(Count, Order, false);
    });
    if (Case.ReportedReferenceSeconds > 0)
        State.counters["x_faster_than_whole_list"] = Case.ReportedReferenceSeconds / Seconds;
}

// The page after the first Count rows, as the window loads it when the player scrolls to the end.
void RunBestPage(benchmark::State& State, const TCase& Case, std::uint64_t Count, TSortKey Key) {
    const TRecipeInfo& Recipe = RecipeFor(Case);
    TListOrder Order;
    Order.Then(Key);
    TCraftCalcEngine Engine;
    for (auto _ : State) {
        SetInputs(Engine, Recipe, Case);
        Engine.ResolveLimits();
        Engine.CalculateBest(Count, Order, false);
        const auto Start = TClock::now();
        Engine.CalculateMoreBest(Count);
        State.SetIterationTime(std::chrono::duration<double>(TClock::now() - Start).count());
    }
    State.counters["results"] = static_cast<double>(Engine.Results.size());
}

// How many variants a case has and how many of them are non-optimal, counted without the list, as
// the line below the window's grid says them; with the heap the count takes at its peak.
void RunCounts(benchmark::State& State, const TCase& Case) {
    const TRecipeInfo& Recipe = RecipeFor(Case);
    TCraftCalcEngine Engine;
    SetInputs(Engine, Recipe, Case);
    Engine.ResolveLimits();
    const std::span<const std::int32_t> Limits(Engine.RegsMaxCount.data(), Recipe.Regs.size());
    const TExactDecimal Needed = CalcNeededPrcnt(Engine.AlreadyDone);
    std::optional<TVariantCounts> Counts;
    std::size_t Peak = 0;
    for (auto _ : State) {
        const std::size_t Base = GLiveBytes;
        GPeakBytes = GLiveBytes;
        const auto Start = TClock::now();
        Counts = CountVariants(TCalcProblem(Recipe, Limits, Needed, PricesOf(Recipe, Case.Stock, {})),
                               TProgressSpan(nullptr, 0, 1));
        State.SetIterationTime(std::chrono::duration<double>(TClock::now() - Start).count());
        Peak = GPeakBytes - Base;
    }
    State.counters["peak_KB"] = static_cast<double>(Peak) / 1e3;
    if (Counts) {
        State.counters["variants"] = static_cast<double>(Counts->All);
        if (Counts->NonOptimal)
            State.counters["non_optimal"] = static_cast<double>(*Counts->NonOptimal);
        else
            State.SetLabel("the non-optimal ones not counted");
    } else {
        State.SetLabel("not counted: the grid is too fine");
    }
}

const TCase& CaseNamed(const std::string& Name) {
    return *std::find_if(Cases.begin(), Cases.end(), [&](const TCase& Case) { return Case.Name == Name; });
}

benchmark::internal::Benchmark* Register(const std::string& Name,
                                         void (*Run)(benchmark::State&, const TCase&), const TCase& Case,
                                         int Iterations = 0) {
    auto* Benchmark =
        benchmark::RegisterBenchmark(Name.c_str(), Run, Case)->UseManualTime()->Unit(benchmark::kMillisecond);
    if (Iterations > 0)
        Benchmark->Iterations(Iterations);
    return Benchmark;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const TCase& Case : Cases) {
        // The reference first, so that its engine counterpart finds its time and list.
        if (Case.ReferenceRuns && Case.ReportedReferenceSeconds == 0)
            Register("Calculate/Reference/" + Case.Name, RunReference, Case, Case.ReferenceIterations);
        Register("Calculate/Engine/" + Case.Name, RunEngine, Case);
    }
    // The insertion sort on the large lists would take hours: there the engine runs alone.
    const TCase& Medium = CaseNamed("1,1,1,1,1/done:85");
    Register("HeaderClicks/Reference/" + Medium.Name, RunReferenceClicks, Medium, 1);
    Register("HeaderClicks/Engine/" + Medium.Name, RunEngineClicks, Medium);
    for (const TCase* Case : {&CaseNamed("1,1,1,1,1/done:60"), &CaseNamed("1,0.7,0.5,0.3,0.2,0.1/done:85")}) {
        Register("HeaderClicks/Engine/" + Case->Name, RunEngineClicks, *Case);
    }
    const TSortKey ByCost{TCalcSortField::sfCost, 0, false};
    const TSortKey ByLoss{TCalcSortField::sfLossPrcnt, 0, false};
    const struct {
        const char* Case;
        std::uint64_t Count;
        std::optional<TSortKey> Key;
        const char* KeyName;
    } BestCases[] = {{"1,0.7,0.5,0.3,0.2,0.1/done:0", 1000, ByCost, "cost"},
                     {"1,0.7,0.5,0.3,0.2,0.1/done:0", 1000, std::nullopt, "total"},
                     {"1,0.7,0.5,0.3,0.2,0.1/done:0", 1000, ByLoss, "loss"},
                     {"1,0.7,0.5,0.3,0.2,0.1/done:60", 1000, ByCost, "cost"},
                     {"1,0.7,0.5,0.3,0.2,0.1/done:0", 200000, std::nullopt, "total"},
                     {"1,0.7,0.5,0.3,0.2,0.1/done:0", 200000, ByCost, "cost"}};
    for (const auto& Best : BestCases)
        benchmark::RegisterBenchmark(
            ("Best/" + std::to_string(Best.Count) + "/" + Best.KeyName + "/" + Best.Case).c_str(),
            [&Best](benchmark::State& State) { RunBest(State, CaseNamed(Best.Case), Best.Count, Best.Key); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    // Every order of the window's columns, both ways, on the priced case, without and with stock: the
    // first page and the next.
    const TCase& Priced = CaseNamed("1,0.7,0.5,0.3,0.2,0.1/prices:50,31,26,11,9,4/done:0");
    const TCase& Stocked =
        CaseNamed("1,0.7,0.5,0.3,0.2,0.1/prices:50,31,26,11,9,4/stock:40,0,0,0,0,100/done:0");
    const struct {
        TCalcSortField Field;
        std::int32_t RegNum;
        const char* Name;
    } Columns[] = {{TCalcSortField::sfTotalCount, 0, "total"},
                   {TCalcSortField::sfCost, 0, "cost"},
                   {TCalcSortField::sfLossPrcnt, 0, "loss"},
                   {TCalcSortField::sfRegCount, 5, "reg5"}};
    for (const TCase* Case : {&Priced, &Stocked})
        for (const auto& Column : Columns)
            for (const bool Descending : {false, true}) {
                const TSortKey Key{Column.Field, Column.RegNum, Descending};
                const std::string Name =
                    std::string(Column.Name) + (Descending ? ":desc/" : ":asc/") + Case->Name;
                benchmark::RegisterBenchmark(
                    ("Best/1000/" + Name).c_str(),
                    [Case, Key](benchmark::State& State) { RunBest(State, *Case, 1000, Key); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(
                    ("BestPage/1000/" + Name).c_str(),
                    [Case, Key](benchmark::State& State) { RunBestPage(State, *Case, 1000, Key); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    // The counts of the line below the grid: the six reagents with their prices from each tenth, the
    // eight reagents from 0, five reagents of 1 from 60 (all but one non-optimal), and a grid too fine.
    static std::vector<TCase> CountCases;
    for (const TCase* Case : {&Priced, &Stocked})
        for (const int Done : {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}) {
            TCase Count = *Case;
            Count.Name = Case->Name.substr(0, Case->Name.rfind(':') + 1) + std::to_string(Done);
            Count.AlreadyDone = Done;
            CountCases.push_back(Count);
        }
    CountCases.push_back(
        {"5,4,3,2.5,2,1.5,1,0.5/done:0", {5, 4, 3, 2.5, 2, 1.5, 1, 0.5}, 0, 0, 0, true, false});
    CountCases.push_back(CaseNamed("1,1,1,1,1/done:60"));
    CountCases.push_back({"0.0013,0.0007/done:0", {0.0013, 0.0007}, 0, 0, 0, true, false});
    for (const TCase& Case : CountCases)
        Register("Counts/" + Case.Name, RunCounts, Case);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
