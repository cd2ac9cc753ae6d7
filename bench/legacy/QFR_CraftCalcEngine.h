#pragma once

#include "legacy/QFR_CraftCalcResult.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <stdexcept>

namespace Legacy {

// What SortResults orders by. Stored in one byte; values above sfCost are rejected when compared.
enum class TCalcSortField : std::uint8_t { sfRegCount = 0, sfTotalCount = 1, sfLossPrcnt = 2, sfCost = 3 };

// A calculation that would list more variants than the memory can hold. The message is for the
// player: it says so and asks for limits.
class ETooManyVariants final : public std::runtime_error {
public:
    explicit ETooManyVariants(std::uint64_t MaxCount);
    const std::uint64_t MaxCount;
};

class TCraftCalcEngine final {
public:
    // Borrowed from the settings holder; never freed here.
    const TRecipeInfo* Recipe = nullptr;
    ACraftCalcResults Results;
    // Per reagent: 0 automatic, -1 unused, anything else the limit. Calculate rewrites 0 and -1
    // into the effective limits and leaves them so.
    ALongInts RegsMaxCount;
    double AlreadyDone = 0.0;
    std::int32_t BadResultsCount = 0;
    // Bytes the result list may take. A calculation whose list would outgrow it stops with
    // ETooManyVariants and leaves Results as they were before it. By default a quarter of the
    // physical memory: the list, its sorting, its marking and the window's index of shown rows
    // then stay in memory with room for the rest of the system. Clear keeps it.
    std::uint64_t ResultsMemoryBudget;

    TCraftCalcEngine();
    ~TCraftCalcEngine();
    TCraftCalcEngine(const TCraftCalcEngine&) = delete;
    TCraftCalcEngine& operator=(const TCraftCalcEngine&) = delete;

    void Clear();
    // Appends every completing variant to Results, sorts by TotalCount and marks the non-optimal.
    // The work grows with the number of variants, not with the product of the limits.
    void Calculate();
    // Stable, in n log n; throws std::runtime_error before anything moves for an unknown field or a
    // RegNum outside any result's counts.
    void SortResults(bool Descending, TCalcSortField SortField, std::int32_t RegNum);
    // True when First (nearer the front) must be placed after Second.
    static bool SortCompareFunction(bool Descending, TCalcSortField SortField, const TCraftCalcResult& First,
                                    const TCraftCalcResult& Second, std::int32_t RegNum);

    // What one result of a recipe with RegsCount reagents costs at the peak of a calculation.
    static std::uint64_t PeakBytesPerResult(std::size_t RegsCount);
    // The most results a list for a recipe of RegsCount reagents may hold within the budget.
    std::uint64_t MaxResultsCount(std::size_t RegsCount) const;

    // Grows with fresh results or frees the surplus at the back.
    void SetResultsCount(std::uint32_t Count);
    // Marks X when moving one unit of X to a later, weaker reagent within its limit gives another
    // listed variant. Needs Recipe and the effective limits in RegsMaxCount.
    void MarkBadResults();
};

} // namespace Legacy
