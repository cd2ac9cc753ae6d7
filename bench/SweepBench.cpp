/*
 * Times single engine calls, one per simulated click, over seeded random recipes, and measures the
 * heap each one takes. The global new and delete are replaced so that the heap in use is known at
 * any moment, and a watchdog thread asks a click that has run too long to stop. A run builds a
 * recipe, answers it from several starting percentages, and repeats the first answer in other
 * orders, passing each call through one timing routine. That routine fills a shared tally, which
 * the benchmark turns into counters and printed lines.
 */
#include "calc/CalcProgress.h"
#include "calc/CalcTestSupport.h"
#include "calc/EffectiveLimits.h"
#include "calc/QFR_CraftCalcEngine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Every click of the window on a sweep of random recipes of the shapes players write: 1 to 12
// reagents; 0 to 4 decimal places; equal, repeated, close and unrelated percentages; prices rising,
// falling, equal, 0, negative or anything; with and without stock; from 0 %, some "%" of 1-99, one
// of 85-99,9 and now and then a negative one. For each, what the window's engine does: "Считать!"
// (a whole list of up to 500,000 variants, otherwise the first page of best rows), a click on every
// header both ways (a re-sort, or the first page in that order), the next page, and the non-optimal
// box. It reports the slowest of each with its inputs, the heap above rest at the peak, and how many
// answers give exact counts. A click that runs past QF_SWEEP_STOP seconds (5 by default) is stopped
// and counted as that long. QF_SWEEP_RECIPES (200) and QF_SWEEP_SEED (1) choose the sweep.

namespace {

std::size_t GLiveBytes = 0;
std::size_t GPeakBytes = 0;

// Counts the usable size malloc reports, not the size asked for, so that CountedFree can subtract
// the same number from the block alone. A request for 0 bytes becomes 1, because malloc(0) may
// return null and null here has to mean failure.
[[gnu::noinline]] void* CountedAlloc(std::size_t Size) noexcept {
    void* Block = std::malloc(Size == 0 ? 1 : Size);
    if (Block != nullptr) {
        GLiveBytes += malloc_usable_size(Block);
        GPeakBytes = std::max(GPeakBytes, GLiveBytes);
    }
    return Block;
}

[[gnu::noinline]] void CountedFree(void* Block) noexcept {
    // Deleting a null pointer is allowed and must do nothing.
    if (Block == nullptr)
        return;
    // The size has to be read before the block is freed, since afterwards it can no longer be
    // asked about.
    GLiveBytes -= malloc_usable_size(Block);
    std::free(Block);
}

} // namespace

// The watchdog thread allocates too: the counts are only read between clicks, on this thread.
void* operator new(std::size_t Size) {
    if (void* Block = CountedAlloc(Size))
        return Block;
    // The plain forms of new must throw on failure, while the nothrow forms below hand the null on
    // to the caller.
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
// The size passed in is ignored: the count went up by the usable size, which can be larger, and
// must come down by the same amount.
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

namespace {

using TClock = std::chrono::steady_clock;

// Asks the click running on the sweep's thread to stop once it has run too long.
class TWatchdog final {
public:
    TWatchdog() : FThread([this] { Watch(); }) {}
    ~TWatchdog() {
        {
            const std::lock_guard Lock(FMutex);
            // Set under the mutex so that Watch sees it at its next check. The thread must then be
            // joined, as destroying a joinable std::thread ends the program.
            FQuit = true;
        }
        FWake.notify_all();
        FThread.join();
    }
    // Progress must stay alive until Disarm. Arming again replaces both the pointer and the
    // deadline, so one click is watched at a time.
    void Arm(TCalcProgress* Progress, double Seconds) {
        const std::lock_guard Lock(FMutex);
        FProgress = Progress;
        FDeadline = TClock::now() +
                    std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(Seconds));
    }
    // RequestStop is called with the mutex held, so once this returns the watchdog no longer
    // touches the progress object and the caller may destroy it.
    void Disarm() {
        const std::lock_guard Lock(FMutex);
        FProgress = nullptr;
    }

private:
    void Watch() {
        std::unique_lock Lock(FMutex);
        while (!FQuit) {
            if (FProgress != nullptr && TClock::now() > FDeadline) {
                FProgress->RequestStop();
                // Forgetting the pointer makes the request once per arming instead of every 2 ms
                // until the click ends.
                FProgress = nullptr;
            }
            // The wait releases the mutex, which is when Arm and Disarm get in. Its timeout also
            // sets how late a stop can be noticed, about 2 ms plus scheduling. An early wake-up
            // does no harm, as the loop checks everything again.
            FWake.wait_for(Lock, std::chrono::milliseconds(2));
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    TCalcProgress* FProgress = nullptr;
    TClock::time_point FDeadline;
    bool FQuit = false;
    // Declared last so that the mutex, the condition and the flags are initialized before the
    // thread starts to use them.
    std::thread FThread;
};

// atof gives 0 for text that does not start with a number, so a mistyped variable counts as 0 and
// not as Default.
double EnvNumber(const char* Name, double Default) {
    const char* Value = std::getenv(Name);
    return Value != nullptr ? std::atof(Value) : Default;
}

// The slowest click of one kind. With Stopped set, Seconds is only how long it ran before being
// cut off, not what the whole answer would take.
struct TWorst {
    double Seconds = 0;
    std::string Case;
    bool Stopped = false;
};

struct TSweep {
    std::map<std::string, TWorst> Worst;
    std::size_t Clicks = 0;
    std::size_t Slow = 0;
    std::size_t PeakAboveRest = 0;
    std::string PeakCase;
    // Answers of best rows: counted exactly, both counts; the variants alone; estimated.
    std::size_t BothExact = 0;
    std::size_t AllExact = 0;
    std::size_t NotExact = 0;
    std::size_t NotExactUpToFourPlaces = 0;
    // Overwritten each time, so it names the last such case of the sweep and not the first.
    std::string NotExactCase;
};

class TSweepRun final {
public:
    // All random draws come from this one generator, and none depends on how a click went. A seed
    // therefore gives the same recipes whatever the machine's speed; a draw made after looking at
    // a result would break that.
    explicit TSweepRun(std::uint64_t Seed) : FRng(Seed), FStop(EnvNumber("QF_SWEEP_STOP", 5)) {}

    TSweep Run(int Recipes) {
        for (int r = 0; r < Recipes; ++r)
            OneRecipe();
        return FSweep;
    }

private:
    int Int(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRng); }

    // One click on Engine: its time, its peak heap above what was in use before it.
    template <class TClick>
    void Click(const std::string& Kind, TCraftCalcEngine& Engine, const TClick& Work,
               const std::string& What) {
        // A new object for each click, so that a stop asked of one cannot reach the next.
        TCalcProgress Progress;
        Engine.Progress = &Progress;
        const std::size_t Rest = GLiveBytes;
        // The peak restarts from what is in use now, so it is never below Rest and the subtraction
        // further down cannot wrap around.
        GPeakBytes = GLiveBytes;
        FWatchdog.Arm(&Progress, FStop);
        const auto Start = TClock::now();
        bool Stopped = false;
        try {
            Work();
        } catch (const ECalcCancelled&) {
            Stopped = true;
        }
        // Taken before Disarm, so that waiting for the watchdog's mutex is not counted as the
        // click's time.
        const double Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
        FWatchdog.Disarm();
        // Progress ends with this call while the engine lives on, so the pointer must not stay in
        // it.
        Engine.Progress = nullptr;
        ++FSweep.Clicks;
        if (Seconds > 0.3)
            ++FSweep.Slow;
        // The first click of a kind creates an entry with 0 seconds, which any measurable time
        // then replaces.
        TWorst& Worst = FSweep.Worst[Kind];
        if (Seconds > Worst.Seconds)
            Worst = {Seconds, FCase + (What.empty() ? "" : ", " + What), Stopped};
        if (GPeakBytes - Rest > FSweep.PeakAboveRest) {
            FSweep.PeakAboveRest = GPeakBytes - Rest;
            FSweep.PeakCase = FCase + ", " + Kind + (What.empty() ? "" : " " + What);
        }
    }

    void NoteCounts(const TCraftCalcEngine& Engine, int Places) {
        // An engine holding the whole list has no BestOf and is left out of these three tallies.
        if (!Engine.BestOf)
            return;
        const TAllVariantsCount& All = *Engine.BestOf;
        if (All.Kind != TAllVariantsCount::TKind::Counted) {
            ++FSweep.NotExact;
            if (Places <= 4) {
                ++FSweep.NotExactUpToFourPlaces;
                FSweep.NotExactCase = FCase;
            }
        } else if (All.NonOptimal) {
            ++FSweep.BothExact;
        } else {
            ++FSweep.AllExact;
        }
    }

    // Percentages are drawn as whole units of the last decimal place. With Places 2 the scale is
    // 100, so Base runs from 1 to 2000 units, that is 0.01 to 20 %.
    std::unique_ptr<TRecipeInfo> Recipe(std::size_t n, int Places) {
        const std::int64_t Scale = PowerOfTen(Places);
        std::vector<TRegSpec> Regs;
        // Shapes 3 and 4 both reach the default branch, so unrelated percentages come up twice as
        // often as each other shape.
        const int Shape = Int(0, 4);
        const std::int64_t Base = std::uniform_int_distribution<std::int64_t>(1, 20 * Scale)(FRng);
        for (std::size_t i = 0; i < n; ++i) {
            std::int64_t Units = 0;
            switch (Shape) {
            case 0: // all equal
                Units = Base;
                break;
            case 1: // close to each other: every gap below the weakest
                // No value is below Base and none is more than Base / 2 above it, so the gaps stay
                // below the weakest. Base 7 gives 7 to 10; Base 1 gives only 1, the same as all
                // equal.
                Units = Base + std::uniform_int_distribution<std::int64_t>(0, Base / 2)(FRng);
                break;
            case 2: // repeated now and then
                // The first reagent has nothing before it to copy. Each later one copies an
                // earlier percentage about one time in three.
                Units = i > 0 && Int(0, 2) == 0
                            ? Regs[static_cast<std::size_t>(Int(0, static_cast<int>(i) - 1))].CraftPrcnt.Units
                            : std::uniform_int_distribution<std::int64_t>(1, 40 * Scale)(FRng);
                break;
            default: // unrelated, small or large
                Units = std::uniform_int_distribution<std::int64_t>(1, (Int(0, 1) ? 40 : 3) * Scale)(FRng);
            }
            Regs.push_back({TExactDecimal{std::max<std::int64_t>(Units, 1), Places}, 0});
        }
        // Sorted before the prices are set, so that rising and falling prices follow the strength:
        // 10, 15, 20 from the strongest down, or 300, 280, 260. With twelve reagents the falling
        // price ends at 300 - 20 * 11 = 80, still above 0.
        std::stable_sort(Regs.begin(), Regs.end(),
                         [](const TRegSpec& A, const TRegSpec& B) { return A.CraftPrcnt > B.CraftPrcnt; });
        const int Prices = Int(0, 5);
        for (std::size_t i = 0; i < n; ++i) {
            const int k = static_cast<int>(i);
            Regs[i].UpgradeCost = Prices == 0   ? -1
                                  : Prices == 1 ? 10 + 5 * k
                                  : Prices == 2 ? 300 - 20 * k
                                  : Prices == 3 ? 0
                                  : Prices == 4 ? Int(-50, -1)
                                                : Int(-10, 500);
        }
        return MakeRecipe(Regs, Int(1, 200));
    }

    void OneRecipe() {
        const auto n = static_cast<std::size_t>(Int(1, 12));
        const int Places = Int(0, 4);
        // The local variable already hides the method of the same name here, hence this->.
        const auto Recipe = this->Recipe(n, Places);
        // Left empty for about half of the recipes. Otherwise it has one entry per reagent, in the
        // order of Recipe->Regs, and most entries are 0.
        ALongInts Stock;
        if (Int(0, 1) == 1)
            for (std::size_t i = 0; i < n; ++i)
                Stock.push_back(Int(0, 3) == 0 ? Int(0, 200) : 0);
        // Each pair is units and decimal places, so {873, 1} is 87.3 %.
        std::vector<TExactDecimal> Dones = {{0, 0}, {Int(1, 99), 0}, {Int(850, 999), 1}};
        if (Int(0, 4) == 0)
            Dones.push_back({-Int(1, 300), 0});
        for (const TExactDecimal& Done : Dones) {
            std::ostringstream Text;
            Text << n << " reagents";
            for (const RRecipeRegInfo& Reg : Recipe->Regs)
                Text << ' ' << ExactDecimalToStr(Reg.CraftPrcnt, ',') << '@' << Reg.UpgradeCost;
            Text << ", recipe @" << Recipe->UpgradeCost << ", from " << ExactDecimalToStr(Done, ',') << " %";
            if (!Stock.empty()) {
                Text << ", stock";
                for (const std::int32_t Units : Stock)
                    Text << ' ' << Units;
            }
            // Click and NoteCounts label their records with FCase, so it must be set before
            // OneAnswer runs. Building the text here also keeps it out of the measured time.
            FCase = Text.str();
            OneAnswer(*Recipe, Done, Stock, Places);
        }
    }

    void OneAnswer(const TRecipeInfo& Recipe, const TExactDecimal& Done, const ALongInts& Stock, int Places) {
        const std::size_t n = Recipe.Regs.size();
        TCraftCalcEngine Engine;
        Engine.Recipe = &Recipe;
        Engine.RegsMaxCount.assign(n, 0);
        Engine.AlreadyDone = Done;
        Engine.RegsStock = Stock;
        constexpr std::uint64_t WholeListRows = 500'000;
        constexpr std::uint64_t Page = 1000;
        Click(
            "Считать!", Engine,
            [&] {
                // Both attempts are one click: when the list is too long, the time spent finding
                // that out is part of the answer's time. The limits worked out from all zeros are
                // stored in the engine, and the later clicks copy them from there.
                try {
                    Engine.Calculate(WholeListRows);
                } catch (const ETooManyVariants&) {
                    Engine.RegsMaxCount = EffectiveLimits(Recipe, ALongInts(n, 0), Done).value();
                    Engine.CalculateBest(Page, TListOrder(), false);
                }
            },
            "");
        NoteCounts(Engine, Places);
        // With one row or none there is no order to change, so the other clicks are skipped.
        if (Engine.Results.size() <= 1)
            return;
        std::vector<TSortKey> Keys = {{TCalcSortField::sfTotalCount, 0, false},
                                      {TCalcSortField::sfCost, 0, false},
                                      {TCalcSortField::sfLossPrcnt, 0, false}};
        for (std::size_t i = 0; i < n; ++i)
            Keys.push_back({TCalcSortField::sfRegCount, static_cast<std::int32_t>(i), false});
        // Copies only the inputs, so that Next has to calculate its rows itself and Engine keeps
        // the first answer for the clicks that follow.
        const auto Again = [&Engine](TCraftCalcEngine& Next) {
            Next.Recipe = Engine.Recipe;
            Next.RegsMaxCount = Engine.RegsMaxCount;
            Next.AlreadyDone = Engine.AlreadyDone;
            Next.RegsStock = Engine.RegsStock;
        };
        // Key is a copy because its direction is changed below. Six reagents give 3 + 6 keys and
        // so 18 header clicks.
        for (TSortKey Key : Keys)
            for (const bool Descending : {false, true}) {
                Key.Descending = Descending;
                const std::string Column = Key.Field == TCalcSortField::sfRegCount
                                               ? "reagent " + std::to_string(Key.RegNum)
                                           : Key.Field == TCalcSortField::sfTotalCount ? "units"
                                           : Key.Field == TCalcSortField::sfCost       ? "cost"
                                                                                       : "loss";
                const std::string What = Column + (Descending ? " descending" : "");
                // The whole list is already in Engine and is re-sorted in place, so each of these
                // clicks starts from the order the one before left.
                if (!Engine.BestOf) {
                    Click(
                        "header", Engine,
                        [&] {
                            Engine.ApplyOrder(Engine.OrderedBy(Key.Descending, Key.Field, Key.RegNum), Key);
                        },
                        What);
                    continue;
                }
                TCraftCalcEngine Next;
                Again(Next);
                // Starts from the order of the first answer each time, so clicks on best rows do
                // not build on one another as those on a whole list do.
                TListOrder Order = Engine.Order;
                Order.Then(Key);
                Click(
                    "header", Next, [&] { Next.CalculateBest(Page, Order, false); }, What);
                // Continues from the page just found in Next, so it has to come after that click
                // and on the same engine.
                if (Next.BestHasMore)
                    Click(
                        "next page", Next, [&] { Next.AppendBest(Next.FindMoreBest(Page)); }, What);
            }
        if (Engine.BestOf) {
            TCraftCalcEngine Next;
            Again(Next);
            Click(
                "box", Next, [&] { Next.CalculateBest(Page, Engine.Order, true); }, "");
        }
    }

    std::mt19937_64 FRng;
    const double FStop;
    // One thread serves the whole run, so starting it is not part of any click's time.
    TWatchdog FWatchdog;
    TSweep FSweep;
    std::string FCase;
};

void BM_Sweep(benchmark::State& State) {
    const auto Recipes = static_cast<int>(EnvNumber("QF_SWEEP_RECIPES", 200));
    // The seed passes through a double, so whole numbers above 2^53 may be rounded to a neighbour.
    const auto Seed = static_cast<std::uint64_t>(EnvNumber("QF_SWEEP_SEED", 1));
    TSweep Sweep;
    for (auto _ : State)
        Sweep = TSweepRun(Seed).Run(Recipes);
    for (const auto& [Kind, Worst] : Sweep.Worst) {
        // Kind becomes part of the counter's name, so a new kind given to Click is reported
        // without a change here.
        State.counters["worst " + Kind + " ms"] = Worst.Seconds * 1000;
        std::cout << "slowest " << Kind << ": " << Worst.Seconds * 1000 << " ms"
                  << (Worst.Stopped ? " (stopped)" : "") << ", " << Worst.Case << '\n';
    }
    State.counters["clicks"] = static_cast<double>(Sweep.Clicks);
    State.counters["above 0.3 s"] = static_cast<double>(Sweep.Slow);
    State.counters["peak MB above rest"] = static_cast<double>(Sweep.PeakAboveRest) / (1 << 20);
    State.counters["both counts exact"] = static_cast<double>(Sweep.BothExact);
    State.counters["variants exact only"] = static_cast<double>(Sweep.AllExact);
    State.counters["estimated"] = static_cast<double>(Sweep.NotExact);
    State.counters["estimated, up to 4 places"] = static_cast<double>(Sweep.NotExactUpToFourPlaces);
    std::cout << "peak heap above rest: " << static_cast<double>(Sweep.PeakAboveRest) / (1 << 20) << " MB, "
              << Sweep.PeakCase << '\n';
    if (!Sweep.NotExactCase.empty())
        std::cout << "an estimate of up to four places: " << Sweep.NotExactCase << '\n';
}

// One iteration is a whole sweep. Without the fixed count the library would choose how often to
// repeat it, and only the last sweep would be reported.
BENCHMARK(BM_Sweep)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
