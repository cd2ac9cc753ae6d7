#pragma once

// The calculation, and where each of its steps lives:
//   counts    VariantCounts            how many variants and non-optimal ones, exactly, on the grid of totals
//   estimate  VariantCountEstimate     how many variants, roughly, where the grid is too fine to count on
//   count     QFR_CraftCalcSearch      how many exactly, skipping through the weakest reagent
//   units     UnitsCounts              how many have each number of units in all, on the grid or by
//                                      the search's walk
//   list      QFR_CraftCalcSearch      every variant, in the order of its counts, each stored at its
//                                      place by units in all (TResultsByUnits), the order shown first
//   mark      QFR_CraftCalcMarking     the non-optimal ones, by one pass over that order
//             (VariantMark decides one variant alone, with the same answer)
//   order     QFR_CraftCalcOrdering    stable radix sorts by a field; ListOrder names the result
// A list too long to keep takes another road: BestVariants walks the same search and keeps only
// the first rows of an order, skipping what CompletionBounds shows cannot reach them (KeptVariants
// holds them). The floor above, presentation/, says what an answer holds, for people.

#include "calc/BestVariants.h"
#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcOrdering.h"
#include "calc/QFR_CraftCalcResult.h"
#include "calc/VariantCounts.h"
#include "platform/ExactDecimal.h"
#include "recipes/QFR_RecipesDataContainers.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

// A calculation that would list more variants than a whole list may hold. The message is for the
// player: it says so, how many there would be (exactly where counted, otherwise roughly) when that is
// known, and asks for limits.
class ETooManyVariants final : public std::runtime_error {
public:
    ETooManyVariants(std::uint64_t MaxCount, std::optional<double> EstimatedCount, bool Counted = false);
    const std::uint64_t MaxCount;
    const std::optional<double> EstimatedCount;
    const bool Counted;
};

// A whole list that the budget allows but the machine's memory did not: Count is its length.
class ENotEnoughMemory final : public std::runtime_error {
public:
    explicit ENotEnoughMemory(std::uint64_t Count);
    const std::uint64_t Count;
};

// How many variants a calculation has in all, when its list holds only the best of them.
struct TAllVariantsCount {
    enum class TKind : std::uint8_t {
        // Exactly: counted on the grid of totals (CountVariants), or met one by one by the search.
        Counted,
        // Counting would have cost more than the search, which skipped the variants that could not be
        // among the best: the count is an estimate.
        Estimated,
        // No estimate could be made: there are at least Count, the variants the search met.
        AtLeast,
    };
    TAllVariantsCount(double AllCount = 0, TKind CountKind = TKind::Counted,
                      std::optional<std::uint64_t> NonOptimalCount = std::nullopt)
        : Count(AllCount), Kind(CountKind), NonOptimal(NonOptimalCount) {}
    double Count;
    TKind Kind;
    // How many of them are non-optimal, where that was counted too.
    std::optional<std::uint64_t> NonOptimal;
    // Why Count is not exact, or, when it is, why NonOptimal is missing (None where nobody tried).
    TCountObstacle Obstacle = TCountObstacle::None;
    // Per loss, when counted on the grid: the next page of an order by loss looks only at its losses.
    std::vector<TLossCount> ByLoss;
};

class TCraftCalcEngine final {
public:
    // Borrowed from the settings holder; never freed here.
    const TRecipeInfo* Recipe = nullptr;
    ACraftCalcResults Results;
    // Per reagent: 0 automatic, -1 unused, anything else the limit. Calculate rewrites 0 and -1
    // into the effective limits and leaves them so.
    ALongInts RegsMaxCount;
    // Exact, as typed: the calculation's totals are exact decimals too.
    TExactDecimal AlreadyDone;
    // Per reagent: the units the player already has, which cost nothing; a variant's cost is what is
    // still to buy beyond them. Empty (or shorter than the reagents, or an entry of 0) for none.
    ALongInts RegsStock;
    // Per reagent: the price of a unit; empty (or shorter than the reagents) for the configuration's.
    ALongInts RegsPrices;
    std::int32_t BadResultsCount = 0;
    // The order Results are in: a calculation's, then the sorts applied since.
    TListOrder Order;
    // Set when Results hold only the best variants by Order (CalculateBest): how many there are in
    // all. The non-optimal ones are among them only with BestWithNonOptimal.
    std::optional<TAllVariantsCount> BestOf;
    bool BestWithNonOptimal = false;
    // With BestOf: the whole list may hold rows after the last of Results (CalculateMoreBest).
    bool BestHasMore = false;
    // Bytes the result list may take. A calculation whose list would outgrow it stops with
    // ETooManyVariants and leaves Results as they were before it; one the machine has no memory for stops
    // with ENotEnoughMemory, the same way. By default DefaultResultsMemoryBudget,
    // the same on every machine, so that the same inputs give the same answer everywhere. Clear keeps it.
    std::uint64_t ResultsMemoryBudget = DefaultResultsMemoryBudget;
    // A gibibyte: a list of some 15 million variants of six reagents, with its sorting and marking.
    static constexpr std::uint64_t DefaultResultsMemoryBudget = std::uint64_t{1} << 30;
    // Where a long Calculate or sort reports how far it has got and learns that it should stop; it
    // then throws ECalcCancelled and leaves Results as they were. Borrowed, optional; Clear keeps it.
    TCalcProgress* Progress = nullptr;

    TCraftCalcEngine();
    ~TCraftCalcEngine();
    // Moved as a whole (an answer taken over); copied only on purpose (CopyOfAnswer): a list may be a
    // gigabyte.
    TCraftCalcEngine(TCraftCalcEngine&&) noexcept;
    TCraftCalcEngine& operator=(TCraftCalcEngine&&) noexcept;
    TCraftCalcEngine& operator=(const TCraftCalcEngine&) = delete;
    // Another engine with the same inputs, answer, budget and progress.
    TCraftCalcEngine CopyOfAnswer() const;

    // Forgets the inputs and the answer; the budget and the progress stay.
    void Clear();
    // Appends every completing variant to Results, sorts by TotalCount and marks the non-optimal.
    // The work grows with the number of variants, not with the product of the limits; a list longer
    // than MaxCount or than the budget allows is refused (ETooManyVariants) before it is built.
    void Calculate(std::uint64_t MaxCount = std::numeric_limits<std::uint64_t>::max());
    // Rewrites RegsMaxCount, read as entered, into EffectiveLimits, as Calculate does first; false, with
    // nothing rewritten, when there is nothing to calculate (no recipe, no reagents, too few limits,
    // 100 % or more done). Not to be called twice: the limits it leaves are no longer as entered.
    bool ResolveLimits();
    // Replaces Results with the first Count variants that the whole list of a calculation would
    // show in NewOrder, the non-optimal ones only WithNonOptimal, with the units, cost, loss and
    // marks the list gives them, and sets BestOf. RegsMaxCount must hold the effective limits
    // (EffectiveLimits). Memory grows with Count, not with the number of variants; the time with the
    // variants the bounds cannot rule out (every order has bounds;
    // the loss's are exact on the grid of the percentages). Stopped, it leaves the answer as it was; a key a
    // sort would refuse (an unknown field, a RegNum outside the recipe) throws that sort's error before
    // anything changes.
    void CalculateBest(std::uint64_t Count, const TListOrder& NewOrder, bool WithNonOptimal);
    // With BestOf, appends to Results the next Count rows of the whole list after their last one, by
    // the same search with that row as a floor, so that Results stay exactly the head of the whole
    // list; marks them and names the better variants as CalculateBest would have for the longer head.
    // Clears BestHasMore when fewer come. Stopped, it leaves the answer as it was.
    void CalculateMoreBest(std::uint64_t Count);
    // CalculateMoreBest in two steps: the search, which only reads the answer (so the rows may stay
    // on view meanwhile, and a stop leaves everything as it was), and the quick append of its page.
    TBestPage FindMoreBest(std::uint64_t Count) const;
    // The same, reporting to Progress instead (optional) while the engine itself only is read.
    TBestPage FindMoreBest(std::uint64_t Count, TCalcProgress* Progress) const;
    void AppendBest(const TBestPage& Page);
    // Stable; throws std::runtime_error before anything moves for an unknown field or a RegNum
    // outside any result's counts. A list of the best variants only is not sorted this way: its
    // best in another order may be other variants (CalculateBest).
    void SortResults(bool Descending, TCalcSortField SortField, std::int32_t RegNum);
    // Puts Results into NewOrder, which OrderedBy gave for Key.
    void ApplyOrder(std::vector<TResultId>&& NewOrder, const TSortKey& Key);
    // The order SortResults would give, computed without changing Results, so that another thread
    // may read the list meanwhile; Results.SetOrder then applies it.
    std::vector<TResultId> OrderedBy(bool Descending, TCalcSortField SortField, std::int32_t RegNum) const;
    std::vector<TResultId> OrderedBy(bool Descending, TCalcSortField SortField, std::int32_t RegNum,
                                     TCalcProgress* Progress) const;
    // True when First (nearer the front) must be placed after Second.
    static bool SortCompareFunction(bool Descending, TCalcSortField SortField, const TCraftCalcResult& First,
                                    const TCraftCalcResult& Second, std::int32_t RegNum);

    // What one result of a recipe with RegsCount reagents costs at the peak of a calculation or sort.
    static std::uint64_t PeakBytesPerResult(std::size_t RegsCount);
    // The most results a list for a recipe of RegsCount reagents may hold within the budget, or within
    // another one.
    std::uint64_t MaxResultsCount(std::size_t RegsCount) const;
    static std::uint64_t MaxResultsCount(std::uint64_t Budget, std::size_t RegsCount);

    // The calculation the inputs ask for, over the limits as they are (effective after a calculation);
    // Recipe must be set.
    TCalcProblem Problem() const;

    // Grows with empty results or drops the last positions of the list.
    void SetResultsCount(std::uint32_t Count);
    // Marks X when moving one unit of X to a later, weaker reagent within its limit gives another
    // listed variant that costs no more, and records that variant. Needs Recipe and the effective limits in
    // RegsMaxCount.
    void MarkBadResults();

private:
    TCraftCalcEngine(const TCraftCalcEngine&) = default;
    // Recipe, limits and progress allow a search of the best rows.
    bool BestReady() const;
};
