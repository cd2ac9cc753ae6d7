#include "calc/QFR_CraftCalcEngine.h"

#include "calc/QFR_CraftCalcCombination.h"

#include <numeric>
#include <stdexcept>

TCraftCalcEngine::TCraftCalcEngine() {
    Clear();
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

    // An odometer: the weakest reagent turns fastest, reagent 0 slowest; the all-zero combination
    // is never evaluated. A count is only increased while it is below its limit, which is the same
    // as "exceeds after the increase" without ever overflowing at the top of the 32-bit range.
    ALongInts Counts(n, 0);
    std::size_t Cursor = n - 1;
    for (;;) {
        if (Counts[Cursor] >= RegsMaxCount[Cursor]) {
            Counts[Cursor] = 0;
            if (Cursor == 0)
                break;
            --Cursor;
            continue;
        }
        ++Counts[Cursor];
        if (Cursor != n - 1) {
            Cursor = n - 1;
            Counts[Cursor] = -1;
            continue;
        }
        const TCombinationSums Sums = CalcCombinationSums(*Recipe, Counts);
        if (!IsAcceptedTotal(Sums.Total, Needed, MinPrcnt))
            continue;
        SetResultsCount(static_cast<std::uint32_t>(Results.size() + 1));
        TCraftCalcResult& Result = *Results.back();
        Result.RegCounts = Counts;
        Result.Cost = Sums.Cost;
        Result.LossPrcnt = CalcLossPrcnt(Sums.Total, Needed);
        Result.TotalCount = Sums.Units;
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

    ALongInts2D Candidates;
    for (const auto& X : Results) {
        if (X->RegCounts.size() != n)
            continue;
        // Every variant one step "weaker": a unit moved from reagent j to a later reagent k that
        // still has room under its limit.
        Candidates.clear();
        for (std::size_t j = 0; j + 1 < n; ++j) {
            if (X->RegCounts[j] == 0)
                continue;
            for (std::size_t k = j + 1; k < n; ++k) {
                if (X->RegCounts[k] >= RegsMaxCount[k])
                    continue;
                ALongInts Candidate = X->RegCounts;
                // Unsigned so that a hand-made count at the bottom of the range cannot overflow.
                Candidate[j] = static_cast<std::int32_t>(static_cast<std::uint32_t>(Candidate[j]) - 1u);
                ++Candidate[k];
                Candidates.push_back(std::move(Candidate));
            }
        }
        if (Candidates.empty())
            continue;
        bool Found = false;
        for (const auto& Y : Results) {
            for (const ALongInts& Candidate : Candidates) {
                if (Y->RegCounts == Candidate) {
                    Found = true;
                    break;
                }
            }
            if (Found)
                break;
        }
        if (Found) {
            X->IsBad = true;
            ++BadResultsCount;
        }
    }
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
    // A straight insertion sort over positions; the owning list is rearranged only once every
    // comparison has succeeded, so an error leaves Results exactly as it was.
    std::vector<std::size_t> Order(c);
    std::iota(Order.begin(), Order.end(), std::size_t{0});
    auto After = [&](std::size_t A, std::size_t B) {
        return SortCompareFunction(Descending, SortField, *Results[A], *Results[B], RegNum);
    };
    for (std::size_t i = 1; i < c; ++i) {
        if (!After(Order[i - 1], Order[i]))
            continue;
        const std::size_t Taken = Order[i];
        std::size_t j = i;
        while (j > 0 && After(Order[j - 1], Taken)) {
            Order[j] = Order[j - 1];
            --j;
        }
        Order[j] = Taken;
    }
    ACraftCalcResults Sorted;
    Sorted.reserve(c);
    for (const std::size_t Index : Order)
        Sorted.push_back(std::move(Results[Index]));
    Results = std::move(Sorted);
}
