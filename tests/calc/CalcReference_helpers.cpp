#include "calc/CalcReference.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

// Plain decimal arithmetic of its own, not the engine's: every percentage in units of 10^-9, the
// finest places a configuration or the window accepts, whatever places the values have; totals and
// costs in 128 bits, which hold any sum a reference case can make.
__extension__ using TWide = __int128;

// At most one of the two loops runs. With MaxPlaces at 9, 0.3 stored as 3 units with 1 place
// becomes 300,000,000; places beyond the maximum are cut off towards zero.
TWide Nano(const TExactDecimal& Value) {
    TWide Units = Value.Units;
    for (int Places = Value.Places; Places < TExactDecimal::MaxPlaces; ++Places)
        Units *= 10;
    for (int Places = Value.Places; Places > TExactDecimal::MaxPlaces; --Places)
        Units /= 10;
    return Units;
}

constexpr TWide Hundred = TWide{100} * 1'000'000'000;

// The least count c with c × Min ≥ Needed, for any signs, clamped to 32 bits.
std::int32_t ReferenceBound(TWide Needed, TWide Min) {
    if (Min == 0)
        throw std::runtime_error("Division by zero");
    // Integer division truncates towards zero, which is already the ceiling of a negative
    // quotient. So one is added only for a remainder with equal signs: 10 / 3 gives 3, then 4,
    // while 10 / -3 stays -3.
    TWide Quotient = Needed / Min;
    if (Needed % Min != 0 && (Needed > 0) == (Min > 0))
        ++Quotient;
    return static_cast<std::int32_t>(std::clamp<TWide>(Quotient, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max()));
}

// True means First belongs after Second. Both directions compare strictly, so equal values give
// false and the sort leaves ties as they stand.
bool ReferenceCompare(bool Descending, TCalcSortField SortField, const TCraftCalcResult& First,
                      const TCraftCalcResult& Second, std::int32_t RegNum) {
    auto Order = [Descending](const auto& A, const auto& B) { return Descending ? A < B : A > B; };
    switch (SortField) {
    case TCalcSortField::sfRegCount: {
        // Both lengths are checked because runs with different recipes can leave rows of different
        // lengths in one list.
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

// The units of reagent i the player has in stock.
std::int64_t StockOf(const TCraftCalcEngine& Engine, std::size_t i) {
    return i < Engine.RegsStock.size() ? std::max(Engine.RegsStock[i], 0) : 0;
}

// The price of a unit of reagent i: the player's where given, otherwise the configuration's (the
// row's own, or the recipe's where the row says -1).
std::int64_t PriceOf(const TCraftCalcEngine& Engine, std::size_t i) {
    if (i < Engine.RegsPrices.size())
        return Engine.RegsPrices[i];
    const TRecipeInfo& Recipe = *Engine.Recipe;
    return Recipe.Regs[i].UpgradeCost == -1 ? Recipe.UpgradeCost : Recipe.Regs[i].UpgradeCost;
}

// What is still to buy for Counts: every unit beyond the stock, at its price.
TWide CostToBuy(const TCraftCalcEngine& Engine, std::span<const std::int32_t> Counts) {
    TWide Cost = 0;
    for (std::size_t i = 0; i < Counts.size(); ++i)
        Cost += std::max<TWide>(Counts[i] - StockOf(Engine, i), 0) * PriceOf(Engine, i);
    return Cost;
}

} // namespace

void ReferenceCalculate(TCraftCalcEngine& Engine) {
    if (Engine.Recipe == nullptr || Engine.RegsMaxCount.size() < Engine.Recipe->Regs.size())
        return;
    const TRecipeInfo& Recipe = *Engine.Recipe;
    ALongInts& Limits = Engine.RegsMaxCount;
    const std::size_t n = Recipe.Regs.size();
    if (n == 0 || !(Nano(Engine.AlreadyDone) < Hundred))
        return;

    const TWide Needed = Hundred - Nano(Engine.AlreadyDone);
    const TWide MinPrcnt = Nano(Recipe.Regs[n - 1].CraftPrcnt);
    const std::int32_t Bound = ReferenceBound(Needed, MinPrcnt);

    for (std::size_t i = 0; i < n; ++i) {
        if (Limits[i] == 0)
            Limits[i] = Bound;
        else if (Limits[i] == -1)
            Limits[i] = 0;
    }

    ALongInts Counts(n, 0);
    std::size_t Cursor = n - 1;
    for (;;) {
        if (Counts[Cursor] >= Limits[Cursor]) {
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
        TWide Total = 0;
        std::uint64_t Units = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Total += Counts[i] * Nano(Recipe.Regs[i].CraftPrcnt);
            Units += static_cast<std::uint64_t>(Counts[i]);
        }
        const TWide Cost = CostToBuy(Engine, Counts);
        if (!(Total >= Needed && Total - Needed < MinPrcnt))
            continue;
        const auto Clamped = static_cast<std::int64_t>(std::clamp<TWide>(
            Cost, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
        Engine.Results.Append(
            Counts, Units, Clamped,
            TExactDecimal{static_cast<std::int64_t>(Total - Needed), TExactDecimal::MaxPlaces});
    }

    ReferenceSortResults(Engine, false, TCalcSortField::sfTotalCount, 0);
    ReferenceMarkBadResults(Engine);
}

void ReferenceMarkBadResults(TCraftCalcEngine& Engine) {
    Engine.BadResultsCount = 0;
    if (Engine.Recipe == nullptr)
        return;
    const std::size_t n = Engine.Recipe->Regs.size();
    if (Engine.Results.size() <= 1 || n <= 1 || Engine.RegsMaxCount.size() < n)
        return;

    // For each result, its candidates in the order of the reagent giving the unit, then the one
    // taking it; the first candidate found in the list names the variant recorded as better. A
    // candidate counts only when it costs no more to buy than the result, the two costs worked out
    // in full.
    const ACraftCalcResults& Results = Engine.Results;
    for (std::size_t x = 0; x < Results.size(); ++x) {
        const TCraftCalcResult X = Results[x];
        if (X.RegCounts.size() != n)
            continue;
        std::optional<TResultId> Better;
        for (std::size_t j = 0; j + 1 < n && !Better; ++j) {
            if (X.RegCounts[j] == 0)
                continue;
            for (std::size_t k = j + 1; k < n && !Better; ++k) {
                if (X.RegCounts[k] >= Engine.RegsMaxCount[k])
                    continue;
                ALongInts Candidate(X.RegCounts.begin(), X.RegCounts.end());
                Candidate[j] = static_cast<std::int32_t>(static_cast<std::uint32_t>(Candidate[j]) - 1u);
                ++Candidate[k];
                if (CostToBuy(Engine, Candidate) > CostToBuy(Engine, X.RegCounts))
                    continue;
                for (std::size_t y = 0; y < Results.size() && !Better; ++y) {
                    const auto Y = Results[y].RegCounts;
                    if (std::equal(Y.begin(), Y.end(), Candidate.begin(), Candidate.end()))
                        Better = Results.IdAt(y);
                }
            }
        }
        if (Better) {
            Engine.Results.MarkBad(Results.IdAt(x), *Better);
            ++Engine.BadResultsCount;
        }
    }
}

void ReferenceSortResults(TCraftCalcEngine& Engine, bool Descending, TCalcSortField SortField,
                          std::int32_t RegNum) {
    const ACraftCalcResults& Results = Engine.Results;
    const std::size_t c = Results.size();
    // With fewer than two rows nothing is compared, so even a wrong field or RegNum raises no
    // error.
    if (c < 2)
        return;
    // Positions are sorted and the list rearranged once at the end, so an error moves nothing.
    std::vector<std::size_t> Order(c);
    std::iota(Order.begin(), Order.end(), std::size_t{0});
    auto After = [&](std::size_t A, std::size_t B) {
        return ReferenceCompare(Descending, SortField, Results[A], Results[B], RegNum);
    };
    for (std::size_t i = 1; i < c; ++i) {
        if (!After(Order[i - 1], Order[i]))
            continue;
        const std::size_t Taken = Order[i];
        std::size_t j = i;
        // Stopping at the first row that is not strictly after Taken keeps ties in order: totals
        // 5, 3, 3 at positions 0, 1, 2 end as 1, 2, 0.
        while (j > 0 && After(Order[j - 1], Taken)) {
            Order[j] = Order[j - 1];
            --j;
        }
        Order[j] = Taken;
    }
    std::vector<TResultId> Ids;
    Ids.reserve(c);
    for (const std::size_t Position : Order)
        Ids.push_back(Results.IdAt(Position));
    Engine.Results.SetOrder(std::move(Ids));
}
