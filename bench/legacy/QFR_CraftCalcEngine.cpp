#include "legacy/QFR_CraftCalcEngine.h"

#include "legacy/QFR_CraftCalcCombination.h"
#include "legacy/QFR_CraftCalcSearch.h"
#include "platform/SystemMemory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

namespace Legacy {

namespace {

// Any stable sort by the same comparison gives the order of the straight insertion sort; this one
// takes n log n comparisons, and n - 1 on a list already in order, which it leaves untouched.
template <class TKey>
void StableSortBy(ACraftCalcResults::iterator First, ACraftCalcResults::iterator Last, bool Descending,
                  const TKey& Key) {
    const auto Sort = [&](const auto& Before) {
        const auto Less = [&](const auto& A, const auto& B) { return Before(Key(*A), Key(*B)); };
        if (!std::is_sorted(First, Last, Less))
            std::stable_sort(First, Last, Less);
    };
    if (Descending)
        Sort(std::greater<>());
    else
        Sort(std::less<>());
}

// When the system does not tell its memory size, a size any machine running the program has.
constexpr std::uint64_t FallbackPhysicalMemory = std::uint64_t{2} << 30;

std::uint64_t DefaultResultsMemoryBudget() {
    const std::uint64_t Physical = PhysicalMemoryBytes();
    return (Physical != 0 ? Physical : FallbackPhysicalMemory) / 4;
}

} // namespace

ETooManyVariants::ETooManyVariants(std::uint64_t Count)
    : std::runtime_error("Слишком много вариантов: больше " + std::to_string(Count) +
                         ", столько не поместится в памяти. Задайте максимальное количество реагентов "
                         "вместо 0 (или больше процентов, которые уже есть) и посчитайте снова."),
      MaxCount(Count) {}

TCraftCalcEngine::TCraftCalcEngine() : ResultsMemoryBudget(DefaultResultsMemoryBudget()) {
    Clear();
}

// The result object and its counts, each a heap block with the allocator's overhead, and about
// four pointer-sized slots beside them: the list with its spare capacity, the sort buffer, the
// marking index and the window's row index.
std::uint64_t TCraftCalcEngine::PeakBytesPerResult(std::size_t RegsCount) {
    constexpr std::uint64_t HeapBlockOverhead = 16;
    return sizeof(TCraftCalcResult) + HeapBlockOverhead + RegsCount * sizeof(std::int32_t) +
           HeapBlockOverhead + 4 * sizeof(void*);
}

std::uint64_t TCraftCalcEngine::MaxResultsCount(std::size_t RegsCount) const {
    // Row numbers and counts of shown rows are 32-bit signed further on.
    constexpr std::uint64_t RowLimit = std::numeric_limits<std::int32_t>::max();
    return std::min(ResultsMemoryBudget / PeakBytesPerResult(RegsCount), RowLimit);
}

TCraftCalcEngine::~TCraftCalcEngine() = default;

void TCraftCalcEngine::Clear() {
    SetResultsCount(0);
    RegsMaxCount.clear();
    Recipe = nullptr;
    AlreadyDone = 0.0;
    BadResultsCount = 0;
}

void TCraftCalcEngine::SetResultsCount(std::uint32_t Count) {
    if (Count < Results.size())
        Results.resize(Count);
    while (Results.size() < Count)
        Results.push_back(std::make_unique<TCraftCalcResult>());
}

void TCraftCalcEngine::Calculate() {
    // The window always sets both; anything less is treated as nothing to calculate.
    if (Recipe == nullptr || RegsMaxCount.size() < Recipe->Regs.size())
        return;
    const std::size_t n = Recipe->Regs.size();
    // Written as "not less than" so that a NaN also stops here.
    if (n == 0 || !(AlreadyDone < 100.0))
        return;

    const double Needed = CalcNeededPrcnt(AlreadyDone);
    // The rows are sorted strongest first, so the last one is the weakest.
    const double MinPrcnt = Recipe->Regs[n - 1].CraftPrcnt;
    const std::int32_t Bound = CalcAutoLimit(Needed, MinPrcnt);

    for (std::size_t i = 0; i < n; ++i) {
        if (RegsMaxCount[i] == 0)
            RegsMaxCount[i] = Bound;
        else if (RegsMaxCount[i] == -1)
            RegsMaxCount[i] = 0;
    }

    // The only way a calculation ends early: its list would not fit in memory. What this run
    // appended is dropped again, so nobody sees half a list.
    const std::uint64_t MaxCount = MaxResultsCount(n);
    const std::size_t CountBefore = Results.size();
    try {
        SearchAcceptedCombinations(*Recipe, std::span<const std::int32_t>(RegsMaxCount.data(), n), Needed,
                                   [this, Needed, MaxCount](std::span<const std::int32_t> Counts,
                                                            double Total, std::uint32_t Units,
                                                            std::uint32_t Cost) {
                                       if (Results.size() >= MaxCount)
                                           throw ETooManyVariants(MaxCount);
                                       auto Result = std::make_unique<TCraftCalcResult>();
                                       Result->RegCounts.assign(Counts.begin(), Counts.end());
                                       Result->Cost = Cost;
                                       Result->LossPrcnt = CalcLossPrcnt(Total, Needed);
                                       Result->TotalCount = Units;
                                       Results.push_back(std::move(Result));
                                   });
    } catch (const ETooManyVariants&) {
        Results.resize(CountBefore);
        throw;
    } catch (const std::bad_alloc&) {
        // The budget is a quarter of the memory, but other programs may hold the rest.
        const std::uint64_t Reached = Results.size();
        Results.resize(CountBefore);
        throw ETooManyVariants(Reached);
    }

    SortResults(false, TCalcSortField::sfTotalCount, 0);
    MarkBadResults();
}

void TCraftCalcEngine::MarkBadResults() {
    BadResultsCount = 0;
    if (Recipe == nullptr)
        return;
    const std::size_t n = Recipe->Regs.size();
    if (Results.size() <= 1 || n <= 1 || RegsMaxCount.size() < n)
        return;

    BadResultsCount = MarkNonOptimalResults(Results, std::span<const std::int32_t>(RegsMaxCount.data(), n));
}

bool TCraftCalcEngine::SortCompareFunction(bool Descending, TCalcSortField SortField,
                                           const TCraftCalcResult& First, const TCraftCalcResult& Second,
                                           std::int32_t RegNum) {
    // Returns whether First, currently nearer the front, must go after Second; equal values never
    // move, which is what keeps the sort stable.
    auto Order = [Descending](const auto& A, const auto& B) { return Descending ? A < B : A > B; };
    switch (SortField) {
    case TCalcSortField::sfRegCount: {
        // Second is checked too: a shorter list there must not be read past its end.
        if (RegNum < 0 || static_cast<std::size_t>(RegNum) >= First.RegCounts.size() ||
            static_cast<std::size_t>(RegNum) >= Second.RegCounts.size())
            throw std::runtime_error("Incorrect RegNum in TCraftCalcEngine.SortCompareFunction.");
        const auto Index = static_cast<std::size_t>(RegNum);
        return Order(First.RegCounts[Index], Second.RegCounts[Index]);
    }
    case TCalcSortField::sfTotalCount:
        return Order(First.TotalCount, Second.TotalCount);
    case TCalcSortField::sfLossPrcnt:
        return Order(First.LossPrcnt, Second.LossPrcnt);
    case TCalcSortField::sfCost:
        return Order(First.Cost, Second.Cost);
    }
    throw std::runtime_error("Unknown SortField in TCraftCalcEngine.SortCompareFunction.");
}

void TCraftCalcEngine::SortResults(bool Descending, TCalcSortField SortField, std::int32_t RegNum) {
    const std::size_t c = Results.size();
    if (c < 2)
        return;
    // A straight insertion sort compares every result at least once, so one comparison of each with
    // the first raises the same errors, and raises them before anything has moved.
    for (std::size_t i = 1; i < c; ++i)
        SortCompareFunction(Descending, SortField, *Results[0], *Results[i], RegNum);

    switch (SortField) {
    case TCalcSortField::sfRegCount: {
        const auto Index = static_cast<std::size_t>(RegNum);
        StableSortBy(Results.begin(), Results.end(), Descending,
                     [Index](const TCraftCalcResult& Result) { return Result.RegCounts[Index]; });
        break;
    }
    case TCalcSortField::sfTotalCount:
        StableSortBy(Results.begin(), Results.end(), Descending,
                     [](const TCraftCalcResult& Result) { return Result.TotalCount; });
        break;
    case TCalcSortField::sfLossPrcnt: {
        // A NaN compares neither way, so the insertion sort never moves one and never carries
        // anything past one: each stretch between NaNs is sorted on its own.
        const auto IsNaN = [](const auto& Result) { return std::isnan(Result->LossPrcnt); };
        for (auto First = Results.begin(); First != Results.end();) {
            const auto Last = std::find_if(First, Results.end(), IsNaN);
            StableSortBy(First, Last, Descending,
                         [](const TCraftCalcResult& Result) { return Result.LossPrcnt; });
            First = Last == Results.end() ? Last : Last + 1;
        }
        break;
    }
    case TCalcSortField::sfCost:
        StableSortBy(Results.begin(), Results.end(), Descending,
                     [](const TCraftCalcResult& Result) { return Result.Cost; });
        break;
    }
}

} // namespace Legacy
