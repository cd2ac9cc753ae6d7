#include "calc/QFR_CraftCalcEngine.h"

#include "calc/BestVariants.h"
#include "calc/EffectiveLimits.h"
#include "calc/QFR_CraftCalcCombination.h"
#include "calc/QFR_CraftCalcMarking.h"
#include "calc/QFR_CraftCalcSearch.h"
#include "calc/UnitsCounts.h"
#include "calc/VariantCountEstimate.h"
#include "calc/VariantCounts.h"
#include "calc/VariantMark.h"
#include "platform/CountText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

namespace {

std::string TooManyVariantsText(std::uint64_t MaxCount, std::optional<double> EstimatedCount, bool Counted) {
    const std::string Advice = " Задайте максимальное количество реагентов вместо 0 (или больше процентов, "
                               "которые уже есть) и посчитайте снова.";
    const std::string Most = "список целиком составляется не больше чем из " + GroupedCount(MaxCount) + ".";
    if (EstimatedCount && *EstimatedCount > static_cast<double>(MaxCount))
        return "Слишком много вариантов: " +
               (Counted ? GroupedCount(static_cast<std::uint64_t>(*EstimatedCount))
                        : "около " + RoughCount(*EstimatedCount)) +
               ", а " + Most + Advice;
    return "Слишком много вариантов: " + Most + Advice;
}

// How sure an estimate must be over the room before a calculation is refused without counting.
// An exact count is the list's length, but for the rounding of sums of counts in doubles beyond 2^53;
// a grid one may be off by a few percent per reagent.
double RefusalMargin(const TVariantCountEstimate& Estimate) {
    return Estimate.Exact ? 1.000001 : 4.0;
}

// The largest table that counting a list of Count variants by their units in all may take, in cells
// (a number of units, or one on the grid of totals): with the places kept per number of units, a few
// bytes per variant at most, where the marking that follows takes eight.
std::uint64_t MaxUnitsTable(std::uint64_t Count) {
    return Count / 4 + (std::uint64_t{1} << 16);
}

} // namespace

ENotEnoughMemory::ENotEnoughMemory(std::uint64_t ListCount)
    : std::runtime_error("Не хватило памяти для списка вариантов: их " + GroupedCount(ListCount) + "."),
      Count(ListCount) {}

ETooManyVariants::ETooManyVariants(std::uint64_t Count, std::optional<double> Estimated, bool IsCounted)
    : std::runtime_error(TooManyVariantsText(Count, Estimated, IsCounted)), MaxCount(Count),
      EstimatedCount(Estimated), Counted(IsCounted) {}

TCraftCalcEngine::TCraftCalcEngine() = default;

TCraftCalcEngine::~TCraftCalcEngine() = default;
TCraftCalcEngine::TCraftCalcEngine(TCraftCalcEngine&&) noexcept = default;
TCraftCalcEngine& TCraftCalcEngine::operator=(TCraftCalcEngine&&) noexcept = default;

TCraftCalcEngine TCraftCalcEngine::CopyOfAnswer() const {
    return TCraftCalcEngine(*this);
}

// The stored variant: its counts and its total, cost, loss and mark, and its place in the order.
// Around it at the peak, never two at once: the two orders a sort works with, the marking's counts
// packed into one number, or the places by units in all a calculation fills (MaxUnitsTable).
std::uint64_t TCraftCalcEngine::PeakBytesPerResult(std::size_t RegsCount) {
    constexpr std::uint64_t Stored = sizeof(std::uint64_t) + sizeof(std::int64_t) + sizeof(std::int64_t) +
                                     sizeof(TResultId) + sizeof(TResultId);
    constexpr std::uint64_t Working = std::max(2 * sizeof(TResultId), sizeof(std::uint64_t));
    return RegsCount * sizeof(std::int32_t) + Stored + Working;
}

std::uint64_t TCraftCalcEngine::MaxResultsCount(std::size_t RegsCount) const {
    return MaxResultsCount(ResultsMemoryBudget, RegsCount);
}

std::uint64_t TCraftCalcEngine::MaxResultsCount(std::uint64_t Budget, std::size_t RegsCount) {
    // Row numbers and counts of shown rows are 32-bit signed further on.
    constexpr std::uint64_t RowLimit = std::numeric_limits<std::int32_t>::max();
    return std::min(Budget / PeakBytesPerResult(RegsCount), RowLimit);
}

void TCraftCalcEngine::Clear() {
    // Everything but the budget and the progress starts afresh, as a new engine has it.
    TCraftCalcEngine Fresh;
    Fresh.ResultsMemoryBudget = ResultsMemoryBudget;
    Fresh.Progress = Progress;
    *this = std::move(Fresh);
}

void TCraftCalcEngine::SetResultsCount(std::uint32_t Count) {
    Results.Resize(Count);
}

bool TCraftCalcEngine::ResolveLimits() {
    if (Recipe == nullptr)
        return false;
    const std::optional<ALongInts> Limits = EffectiveLimits(*Recipe, RegsMaxCount, AlreadyDone);
    if (!Limits)
        return false;
    std::copy(Limits->begin(), Limits->end(), RegsMaxCount.begin());
    return true;
}

void TCraftCalcEngine::Calculate(std::uint64_t MostResults) {
    if (!ResolveLimits())
        return;
    const std::size_t n = Recipe->Regs.size();
    const TCalcProblem Calculation = Problem();
    const TExactDecimal& Needed = Calculation.Needed();
    const std::span<const std::int32_t> Limits = Calculation.Limits();

    // A list that cannot fit is refused before it is built, and one that can is allocated once: the
    // count on the grid of totals tells its length at once; where that would take too long, an
    // estimate turns away the hopeless ones and a count through the weakest reagent settles the rest.
    const std::uint64_t MaxCount = std::min(MaxResultsCount(n), MostResults);
    const std::uint64_t Room = MaxCount - std::min<std::uint64_t>(MaxCount, Results.size());
    const TProgressSpan Whole(Progress, 0, 1);
    std::uint64_t Count = 0;
    // Only the length: the marking counts the non-optimal ones as it goes.
    if (const auto Counts = CountVariants(Calculation, Whole.Part(0, 0.05), false)) {
        if (Counts->All > Room)
            throw ETooManyVariants(MaxCount, static_cast<double>(Counts->All), true);
        Count = Counts->All;
    } else {
        const auto Estimate = EstimateVariantCount(*Recipe, Limits, Needed);
        const std::optional<double> EstimatedCount =
            Estimate ? std::optional<double>(Estimate->Count) : std::nullopt;
        if (Estimate && Estimate->Count > static_cast<double>(Room) * RefusalMargin(*Estimate))
            throw ETooManyVariants(MaxCount, EstimatedCount);
        Count =
            CountAcceptedCombinations(Calculation, Room, EstimatedCount.value_or(0), Whole.Part(0.05, 0.15));
        if (Count > Room)
            throw ETooManyVariants(MaxCount, EstimatedCount);
    }

    // Whatever stops the calculation from here on, nobody sees half a list: what this run appended
    // goes again, the earlier variants get their marks back, and the order is applied last.
    const std::size_t CountBefore = Results.size();
    std::vector<TResultId> MarksBefore;
    const auto Undo = [&] {
        Results.TruncateTo(CountBefore);
        if (CountBefore > 0)
            Results.RestoreMarks(std::move(MarksBefore));
    };
    try {
        if (CountBefore > 0)
            MarksBefore = Results.SavedMarks();
        // The room is taken first: a list this machine cannot hold is told at once, before the walk
        // that counts it by units.
        Results.Reserve(Count, n);
        // A list of its own is stored in the order it is shown in, so it needs no sort and is read from
        // front to back; one appended to another list is ordered as a whole.
        const std::optional<TUnitsCounts> ByUnits =
            CountBefore == 0
                ? CountVariantsByUnits(Calculation, MaxUnitsTable(Count), Count, Whole.Part(0.15, 0.3))
                : std::nullopt;
        if (ByUnits) {
            PlaceAcceptedCombinations(Calculation, *ByUnits, Results, Whole.Part(0.3, 0.7));
        } else {
            AppendAcceptedCombinations(Calculation, Results, Count, Whole.Part(0.15, 0.7));
        }
        const double Sorted = ByUnits ? 1 : 0.95;
        const TReagentPrices& Prices = Calculation.Prices();
        std::int32_t Marked = 0;
        if (Results.size() > 1 && n > 1)
            Marked = CountBefore == 0
                         ? MarkNonOptimalOfCalculation(Results, TExactPrcnts(*Recipe, Needed), Limits, Prices,
                                                       Whole.Part(0.7, Sorted))
                         : MarkNonOptimalResults(Results, Limits, Prices, Whole.Part(0.7, Sorted));
        if (!ByUnits)
            Results.SetOrder(
                SortedOrder(Results, false, TCalcSortField::sfTotalCount, 0, Whole.Part(Sorted, 1)));
        BadResultsCount = Marked;
        Order = TListOrder();
        BestOf.reset();
        BestWithNonOptimal = false;
        BestHasMore = false;
    } catch (const std::bad_alloc&) {
        // The budget is the same on every machine, and this one may have less memory free.
        Undo();
        throw ENotEnoughMemory(CountBefore + Count);
    } catch (...) {
        Undo();
        throw;
    }
}

void TCraftCalcEngine::CalculateBest(std::uint64_t Count, const TListOrder& NewOrder, bool WithNonOptimal) {
    // The errors a sort of the whole list by these keys would raise.
    for (const TSortKey& Key : NewOrder.Keys())
        CheckSortKey(Key.Field, Key.RegNum, Recipe != nullptr ? Recipe->Regs.size() : 0);
    if (Recipe != nullptr)
        CheckCalculable(*Recipe);
    TBestVariants Best;
    std::optional<TVariantCounts> Counts;
    TCountObstacle Obstacle = TCountObstacle::None;
    std::optional<TVariantCountEstimate> Estimate;
    std::int32_t Bad = 0;
    if (BestReady()) {
        const TCalcProblem Calculation = Problem();
        const TProgressSpan Whole(Progress, 0, 1);
        Counts = CountVariants(Calculation, Whole.Part(0, 0.2), true, &Obstacle);
        if (!Counts)
            Estimate = EstimateVariantCount(*Recipe, Calculation.Limits(), Calculation.Needed());
        Best = FindBestVariants(Calculation, Count, NewOrder, WithNonOptimal, Whole.Part(0.2, 1), {},
                                Counts ? Counts->Losses() : TLossCountsView{});
        if (WithNonOptimal) {
            TBestPage Page =
                MarkBestPage(ACraftCalcResults(), std::move(Best), Count, TVariantMarker(Calculation), true);
            Best.Complete = Page.Found.Complete;
            Best.Met = Page.Found.Met;
            Bad = Page.BadCount;
            ACraftCalcResults Marked;
            AppendBestPage(Marked, Page);
            Best.Rows = std::move(Marked);
        }
    } else {
        Best.Complete = true;
    }
    TAllVariantsCount All{static_cast<double>(Best.Met), TAllVariantsCount::TKind::Counted};
    if (Counts) {
        All.Count = static_cast<double>(Counts->All);
        All.NonOptimal = Counts->NonOptimal;
        All.Obstacle = Counts->Obstacle;
        All.ByLoss = std::move(Counts->ByLoss);
        if (!All.NonOptimal && Best.Complete && WithNonOptimal && Best.Rows.size() == Best.Met) {
            All.NonOptimal = static_cast<std::uint64_t>(Bad);
            All.Obstacle = TCountObstacle::None;
        }
    } else if (!Best.Complete) {
        All.Kind = Estimate ? TAllVariantsCount::TKind::Estimated : TAllVariantsCount::TKind::AtLeast;
        All.Obstacle = Obstacle;
        if (Estimate)
            All.Count = std::max(All.Count, Estimate->Count);
    } else if (WithNonOptimal && Best.Rows.size() == Best.Met) {
        // Every variant is among the rows, marked.
        All.NonOptimal = static_cast<std::uint64_t>(Bad);
    }
    const bool More = Best.Rows.size() >= Count;
    Results = std::move(Best.Rows);
    BadResultsCount = Bad;
    Order = NewOrder;
    BestOf = std::move(All);
    BestWithNonOptimal = WithNonOptimal;
    BestHasMore = More;
}

TCalcProblem TCraftCalcEngine::Problem() const {
    const std::size_t n = Recipe->Regs.size();
    return TCalcProblem(*Recipe,
                        std::span<const std::int32_t>(RegsMaxCount).first(std::min(n, RegsMaxCount.size())),
                        CalcNeededPrcnt(AlreadyDone), PricesOf(*Recipe, RegsStock, RegsPrices));
}

bool TCraftCalcEngine::BestReady() const {
    return Recipe != nullptr && !Recipe->Regs.empty() && RegsMaxCount.size() >= Recipe->Regs.size() &&
           AlreadyDone < TExactDecimal{100, 0};
}

void TCraftCalcEngine::CalculateMoreBest(std::uint64_t Count) {
    AppendBest(FindMoreBest(Count));
}

TBestPage TCraftCalcEngine::FindMoreBest(std::uint64_t Count) const {
    return FindMoreBest(Count, Progress);
}

TBestPage TCraftCalcEngine::FindMoreBest(std::uint64_t Count, TCalcProgress* Reports) const {
    if (!BestOf || !BestHasMore || Results.empty() || !BestReady())
        return {};
    const TCalcProblem Calculation = Problem();
    const std::vector<std::int32_t> Last(Results[Results.size() - 1].RegCounts.begin(),
                                         Results[Results.size() - 1].RegCounts.end());
    TBestVariants Found =
        FindBestVariants(Calculation, Count, Order, BestWithNonOptimal, TProgressSpan(Reports, 0, 1), Last,
                         TLossCountsView{BestOf->ByLoss, BestOf->NonOptimal.has_value()});
    return MarkBestPage(Results, std::move(Found), Count, TVariantMarker(Calculation), BestWithNonOptimal);
}

void TCraftCalcEngine::AppendBest(const TBestPage& Page) {
    if (!BestOf || !BestHasMore || Page.Asked == 0)
        return;
    AppendBestPage(Results, Page);
    BadResultsCount += Page.BadCount;
    BestHasMore = Page.Found.Rows.size() >= Page.Asked;
    // The list has ended, so every variant is among the rows when the non-optimal ones are.
    if (!BestHasMore && BestWithNonOptimal)
        BestOf = TAllVariantsCount{static_cast<double>(Results.size()), TAllVariantsCount::TKind::Counted,
                                   static_cast<std::uint64_t>(BadResultsCount)};
}

void TCraftCalcEngine::MarkBadResults() {
    BadResultsCount = 0;
    if (Recipe == nullptr)
        return;
    const std::size_t n = Recipe->Regs.size();
    if (Results.size() <= 1 || n <= 1 || RegsMaxCount.size() < n)
        return;
    BadResultsCount = MarkNonOptimalResults(Results, std::span<const std::int32_t>(RegsMaxCount.data(), n),
                                            Problem().Prices(), TProgressSpan(Progress, 0, 1));
}

bool TCraftCalcEngine::SortCompareFunction(bool Descending, TCalcSortField SortField,
                                           const TCraftCalcResult& First, const TCraftCalcResult& Second,
                                           std::int32_t RegNum) {
    // Returns whether First, currently nearer the front, must go after Second; equal values never
    // move, which is what keeps the sort stable.
    auto Order = [Descending](const auto& A, const auto& B) { return Descending ? A < B : A > B; };
    // Second is checked too: a shorter list there must not be read past its end.
    CheckSortKey(SortField, RegNum, std::min(First.RegCounts.size(), Second.RegCounts.size()));
    switch (SortField) {
    case TCalcSortField::sfRegCount: {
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
    // CheckSortKey refused every other field.
    return false;
}

std::vector<TResultId> TCraftCalcEngine::OrderedBy(bool Descending, TCalcSortField SortField,
                                                   std::int32_t RegNum) const {
    return OrderedBy(Descending, SortField, RegNum, Progress);
}

std::vector<TResultId> TCraftCalcEngine::OrderedBy(bool Descending, TCalcSortField SortField,
                                                   std::int32_t RegNum, TCalcProgress* Reports) const {
    CheckSortArguments(Results, SortField, RegNum);
    return SortedOrder(Results, Descending, SortField, RegNum, TProgressSpan(Reports, 0, 1));
}

void TCraftCalcEngine::SortResults(bool Descending, TCalcSortField SortField, std::int32_t RegNum) {
    ApplyOrder(OrderedBy(Descending, SortField, RegNum), TSortKey{SortField, RegNum, Descending});
}

void TCraftCalcEngine::ApplyOrder(std::vector<TResultId>&& NewOrder, const TSortKey& Key) {
    Results.SetOrder(std::move(NewOrder));
    Order.Then(Key);
}
