#include "calc/QFR_CraftCalcMarking.h"

#include "calc/LargeVector.h"
#include "calc/QFR_CraftCalcCombination.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The two orders the marking can walk the variants in: by their counts, reagent 0 most significant;
// or first by their units in all, then so. A one-unit move keeps the units in all, so both orders
// keep the moved counts of successive variants in order, as FindBetterVariants needs.
enum class TWalkOrder { Counts, Units };

// The units in all of n counts, in 64 bits, which hold any sum of them.
std::int64_t UnitsOf(const std::int32_t* Counts, std::size_t n) {
    std::int64_t Units = 0;
    for (std::size_t i = 0; i < n; ++i)
        Units += Counts[i];
    return Units;
}

// Compares the variants in the order the marking walks them. Counts(s) gives the counts of the s-th
// variant in that order.
template <class TCounts> class TLexicographicOrder final {
public:
    TLexicographicOrder(const TCounts& Counts, std::size_t n, TWalkOrder Walk)
        : FCounts(Counts), FN(n), FByUnits(Walk == TWalkOrder::Units) {}

    void SetX(std::size_t s) {
        FX = FCounts(s);
        FXUnits = FByUnits ? UnitsOf(FX, FN) : 0;
    }
    // Compares variant s with X after one unit moved from reagent j to reagent k.
    int CompareWithMovedX(std::size_t s, std::size_t j, std::size_t k) const {
        const std::int32_t* A = FCounts(s);
        if (FByUnits)
            if (const std::int64_t Units = UnitsOf(A, FN); Units != FXUnits)
                return Units < FXUnits ? -1 : 1;
        for (std::size_t i = 0; i < FN; ++i) {
            // 64 bits: a hand-made count at the edge of the range must not overflow when moved.
            const std::int64_t Target = std::int64_t{FX[i]} - (i == j ? 1 : 0) + (i == k ? 1 : 0);
            if (A[i] != Target)
                return A[i] < Target ? -1 : 1;
        }
        return 0;
    }

private:
    const TCounts& FCounts;
    const std::size_t FN;
    const bool FByUnits;
    const std::int32_t* FX = nullptr;
    std::int64_t FXUnits = 0;
};

// The same order with each variant's counts packed into one number: reagent 0 in the highest bits,
// each reagent in as many bits as its largest count plus one needs, so that a unit moved to it still
// fits, and the units in all above them all when the order goes by them first. A comparison is then
// one of two numbers, and a moved variant is its number minus one fixed step plus another. Only for
// counts of 0 or more that fit into 64 bits together, which lists that fit in memory nearly always do.
class TPackedOrder final {
public:
    template <class TCounts>
    static std::optional<TPackedOrder> Of(std::size_t Count, const TCounts& Counts, std::size_t n,
                                          TWalkOrder Walk) {
        std::vector<std::int32_t> Largest(n, 0);
        std::uint64_t MostUnits = 0;
        for (std::size_t s = 0; s < Count; ++s) {
            const std::int32_t* Row = Counts(s);
            std::uint64_t Units = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (Row[i] < 0)
                    return std::nullopt;
                Largest[i] = std::max(Largest[i], Row[i]);
                Units += static_cast<std::uint64_t>(Row[i]);
            }
            MostUnits = std::max(MostUnits, Units);
        }
        std::vector<int> Shifts(n, 0);
        int Bits = 0;
        for (std::size_t i = n; i-- > 0;) {
            Shifts[i] = Bits;
            Bits += static_cast<int>(std::bit_width(static_cast<std::uint32_t>(Largest[i]) + 1u));
            if (Bits > 64)
                return std::nullopt;
        }
        const int UnitsShift = Bits;
        if (Walk == TWalkOrder::Units && Bits + static_cast<int>(std::bit_width(MostUnits)) > 64)
            return std::nullopt;
        TPackedOrder Order;
        for (const int Shift : Shifts)
            Order.FUnits.push_back(std::uint64_t{1} << Shift);
        Order.FKeys = MakeLargeColumn<std::uint64_t>(Count);
        for (std::size_t s = 0; s < Count; ++s) {
            const std::int32_t* Row = Counts(s);
            std::uint64_t Key = 0;
            std::uint64_t Units = 0;
            for (std::size_t i = 0; i < n; ++i) {
                Key |= static_cast<std::uint64_t>(Row[i]) << Shifts[i];
                Units += static_cast<std::uint64_t>(Row[i]);
            }
            // A shift by 64 would be undefined; with no room left the units take no bits at all.
            if (Walk == TWalkOrder::Units && Units > 0)
                Key |= Units << UnitsShift;
            Order.FKeys[s] = Key;
        }
        return Order;
    }

    void SetX(std::size_t s) { FX = FKeys[s]; }
    int CompareWithMovedX(std::size_t s, std::size_t j, std::size_t k) const {
        const std::uint64_t Target = FX - FUnits[j] + FUnits[k];
        return FKeys[s] < Target ? -1 : FKeys[s] == Target ? 0 : 1;
    }

private:
    ALargeColumn<std::uint64_t> FKeys;
    std::vector<std::uint64_t> FUnits;
    std::uint64_t FX = 0;
};

// Which one-unit moves can give a listed variant from the variant at a place. In a list of one
// calculation's variants only, each variant's loss is by how much its total passes the goal, and a
// move from reagent j to k lowers the total by p_j - p_k: it can give a listed variant, whose loss is
// 0 or more, only from a variant that loses at least as much. In any other list every move can.
class TPossibleMoves final {
public:
    // Every move, wherever.
    TPossibleMoves() = default;
    // The moves of a list that holds only the variants of the calculation with these percentages, in
    // units of its places: the losses it stores are in units of 10^-LossPlaces.
    TPossibleMoves(const TExactPrcnts& Calculation, const ACraftCalcResults& Results)
        : FLosses(Results.LossUnits().data()) {
        const std::size_t n = Calculation.Prcnts.size();
        const TExactTotal Scale = PowerOfTen(LossPlaces - Calculation.Places);
        // Beyond 64 bits a difference is one no loss reaches, or one every loss does.
        const auto InLossUnits = [Scale](TExactTotal Units) {
            return static_cast<std::int64_t>(
                std::clamp<TExactTotal>(Units * Scale, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()));
        };
        FLeast = std::numeric_limits<std::int64_t>::max();
        for (std::size_t j = 0; j + 1 < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                FGaps.push_back(InLossUnits(TExactTotal{Calculation.Prcnts[j]} - Calculation.Prcnts[k]));
                FLeast = std::min(FLeast, FGaps.back());
            }
        // Every listed variant loses less than the weakest percentage, the waste it is allowed.
        FNone = FLeast >= InLossUnits(Calculation.MinPrcnt);
    }

    // No variant of the list can be non-optimal.
    bool None() const { return FNone; }
    // Some move from the variant at place s may give a listed variant.
    bool AnyFrom(std::size_t s) const { return FLosses == nullptr || FLosses[s] >= FLeast; }
    // The move of the pair (j, k) numbered Pair, in the order FindBetterVariants counts them, may.
    bool Possible(std::size_t s, std::size_t Pair) const {
        return FLosses == nullptr || FLosses[s] >= FGaps[Pair];
    }

private:
    const std::int64_t* FLosses = nullptr;
    // By pair, the least loss from which its move may give a listed variant.
    std::vector<std::int64_t> FGaps;
    std::int64_t FLeast = 0;
    bool FNone = false;
};

// The variants in increasing walk order (TWalkOrder): Counts(s) gives the s-th of Count. A one-unit
// move from reagent j to a later reagent k adds one fixed vector whose sum is 0, and adding such a
// vector keeps either order. So for each pair (j, k) the moved counts of successive
// variants only grow, and one cursor per pair that only moves forward finds them all: the whole
// marking reads the list a few times from front to back, never at random. Found(s, t) is told that
// variant t makes variant s non-optimal, t being the first found trying j, then k, in order.
// Only the moves that Moves finds possible are tried.
template <class TCounts, class TOrder, class TFound>
void FindBetterVariants(std::size_t Count, const TCounts& Counts, TOrder& Order,
                        std::span<const std::int32_t> Limits, const TReagentPrices& Prices,
                        const TPossibleMoves& Moves, const TProgressSpan& Progress, const TFound& Found) {
    const std::size_t n = Limits.size();
    std::vector<std::size_t> Cursors(n * (n - 1) / 2, 0);
    constexpr std::size_t CheckInterval = 1 << 14;
    for (std::size_t s = 0; s < Count; ++s) {
        if (s % CheckInterval == 0)
            Progress.Report(static_cast<double>(s) / static_cast<double>(Count));
        if (!Moves.AnyFrom(s))
            continue;
        const std::int32_t* X = Counts(s);
        Order.SetX(s);
        std::size_t Pair = 0;
        bool Marked = false;
        for (std::size_t j = 0; j + 1 < n && !Marked; ++j) {
            if (X[j] == 0) {
                Pair += n - 1 - j;
                continue;
            }
            for (std::size_t k = j + 1; k < n && !Marked; ++k, ++Pair) {
                if (X[k] >= Limits[k] || !Moves.Possible(s, Pair) ||
                    !MoveCostsNoMore(Prices, std::span<const std::int32_t>(X, n), j, k))
                    continue;
                // The moved counts come before X in this order, so the cursor stops before s.
                std::size_t& Cursor = Cursors[Pair];
                int Comparison = -1;
                while (Cursor < s && (Comparison = Order.CompareWithMovedX(Cursor, j, k)) < 0)
                    ++Cursor;
                if (Cursor < s && Comparison == 0) {
                    Found(s, Cursor);
                    Marked = true;
                }
            }
        }
    }
    Progress.Report(1.0);
}

template <class TCounts, class TFound>
void FindBetter(std::size_t Count, const TCounts& Counts, TWalkOrder Walk,
                std::span<const std::int32_t> Limits, const TReagentPrices& Prices,
                const TPossibleMoves& Moves, const TProgressSpan& Progress, const TFound& Found) {
    if (auto Packed = TPackedOrder::Of(Count, Counts, Limits.size(), Walk)) {
        FindBetterVariants(Count, Counts, *Packed, Limits, Prices, Moves, Progress, Found);
    } else {
        TLexicographicOrder<TCounts> Lexicographic(Counts, Limits.size(), Walk);
        FindBetterVariants(Count, Counts, Lexicographic, Limits, Prices, Moves, Progress, Found);
    }
}

// Marks as MarkNonOptimalResults says, trying only the moves Moves makes possible for the list's
// places: Moves knows them only where the variants are stored in a walk order.
std::int32_t MarkResults(ACraftCalcResults& Results, std::span<const std::int32_t> Limits,
                         const TReagentPrices& Prices, const TPossibleMoves& Moves,
                         const TProgressSpan& Progress) {
    const std::size_t n = Limits.size();
    if (n < 2 || Prices.size() < n)
        return 0;

    std::int32_t Marked = 0;
    const bool InCountsOrder = Results.StoredInCountsOrder(n);
    if (InCountsOrder || Results.StoredInUnitsOrder(n)) {
        // The variants of one search are stored in an order the marking can walk.
        const std::int32_t* Counts = Results.empty() ? nullptr : Results.CountsOf(0).data();
        FindBetter(
            Results.size(), [Counts, n](std::size_t s) { return Counts + s * n; },
            InCountsOrder ? TWalkOrder::Counts : TWalkOrder::Units, Limits, Prices, Moves, Progress,
            [&](std::size_t s, std::size_t Better) {
                Results.MarkBad(static_cast<TResultId>(s), static_cast<TResultId>(Better));
                ++Marked;
            });
        return Marked;
    }

    // Any other list is put in that order through an index first.
    std::vector<TResultId> Sorted;
    for (TResultId Id = 0; Id < Results.size(); ++Id)
        if (Results.CountsOf(Id).size() == n)
            Sorted.push_back(Id);
    std::stable_sort(Sorted.begin(), Sorted.end(), [&](TResultId A, TResultId B) {
        const auto CountsA = Results.CountsOf(A);
        const auto CountsB = Results.CountsOf(B);
        return std::lexicographical_compare(CountsA.begin(), CountsA.end(), CountsB.begin(), CountsB.end());
    });
    FindBetter(
        Sorted.size(), [&](std::size_t s) { return Results.CountsOf(Sorted[s]).data(); }, TWalkOrder::Counts,
        Limits, Prices, TPossibleMoves(), Progress,
        [&](std::size_t s, std::size_t Better) {
            Results.MarkBad(Sorted[s], Sorted[Better]);
            ++Marked;
        });
    return Marked;
}

} // namespace

std::int32_t MarkNonOptimalResults(ACraftCalcResults& Results, std::span<const std::int32_t> Limits,
                                   const TReagentPrices& Prices, const TProgressSpan& Progress) {
    return MarkResults(Results, Limits, Prices, TPossibleMoves(), Progress);
}

std::int32_t MarkNonOptimalOfCalculation(ACraftCalcResults& Results, const TExactPrcnts& Calculation,
                                         std::span<const std::int32_t> Limits, const TReagentPrices& Prices,
                                         const TProgressSpan& Progress) {
    // The stored losses hold LossPlaces places: a calculation of more could not be compared with them.
    if (Calculation.Prcnts.size() != Limits.size() || Calculation.Places > LossPlaces)
        return MarkNonOptimalResults(Results, Limits, Prices, Progress);
    const TPossibleMoves Moves(Calculation, Results);
    if (Moves.None()) {
        Progress.Report(1.0);
        return 0;
    }
    return MarkResults(Results, Limits, Prices, Moves, Progress);
}
