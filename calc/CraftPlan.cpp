#include "calc/CraftPlan.h"

#include "calc/BestVariants.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcCombination.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

// A plan's cost for given variants: every unit of every craft at its craft's price, less what the
// stock saves. The stock of a name covers the dearest units of that name first, whichever craft they
// belong to, and only units of a price above 0. That is the cheapest use of the stock for those
// variants, so the optimum over the variants is the optimum over the variants and the stock together.
//
// Why this method: the crafts are coupled only through the stock, and each craft on its own at given
// unit prices is what the best rows' search answers exactly, over billions of variants, without
// listing them. A mixed-integer solver would need a library in the Windows zip and a model with a
// variable per count; the decomposition needs nothing new and stays exact:
//   - Relaxed, the stock of name r becomes a price λ_r ≥ 0 per unit taken from it: a unit of price p
//     then costs min(p, λ_r), each craft on its own. With h_k(λ) craft k's cheapest variant at those
//     prices, L(λ) = Σ h_k(λ) − Σ λ_r S_r is at most the cost of any plan: a unit bought costs
//     p ≥ min(p, λ_r); a unit from stock costs 0 = λ_r − λ_r ≥ min(p, λ_r) − λ_r, and the stock gives
//     at most S_r units, each charged −λ_r once in Σ λ_r S_r. So C(v) ≥ Σ g_k(v_k) − Σ λ_r S_r for
//     every plan v, with g_k the relaxed cost of its variant. Any λ gives a true bound; a good one
//     only makes the walk short. λ is sought by the subgradient method (the slope of L in λ_r is
//     the units charged λ_r less the stock), then name by name by bisection on that slope.
//   - Every set of relaxed cheapest variants is a plan, and so is each craft made again with the
//     stock the others leave it: the best of them is the upper bound UB.
//   - A plan of cost ≤ UB has Σ g_k ≤ UB + Σ λ_r S_r, and every other craft's g is at least its h,
//     so each craft's variant lies within UB − L of its own h at the relaxed prices. The best rows'
//     search pages those candidates out cheapest first; a walk over their combinations with the
//     same bound (the crafts fixed so far at their g, the rest at h), and a tighter one where the
//     crafts fixed ask for more than the stock (NodeBound), meets every plan that can beat or tie
//     UB, and each is costed exactly.
// On the plans of the benchmark the bounds meet or nearly meet (the gap is 0 for up to five crafts
// of six reagents from 0 %), so the walk costs a handful of combinations. At worst it is exponential
// in the crafts, as every exact method for an integer programme can be; it can be stopped throughout.
// Ties are part of the bound: cost and units form a pair ordered by cost first, and pairs ordered so
// add up and subtract as integers do, so the same argument bounds (cost, units) together, and a
// combination equal to the best so far is still costed for the crafts' list order to decide.
// Every cost here is formed in 128 bits; a craft whose costs could pass 64 bits is refused first, so
// the search's 64-bit costs are never clamped and its order is the order by cost.

EPlanCostOutOfRange::EPlanCostOutOfRange(std::size_t CraftIndex)
    : std::runtime_error("The costs of craft " + std::to_string(CraftIndex + 1) +
                         " of the plan may not fit in 64 bits."),
      Craft(CraftIndex) {}

namespace {

// Cost first, then units: the order of the plan's first two keys.
struct TCostUnits {
    TWideCost Cost = 0;
    TWideCost Units = 0;
    auto operator<=>(const TCostUnits&) const = default;
    TCostUnits operator+(const TCostUnits& Other) const { return {Cost + Other.Cost, Units + Other.Units}; }
    TCostUnits operator-(const TCostUnits& Other) const { return {Cost - Other.Cost, Units - Other.Units}; }
};

struct TCraft {
    TCalcProblem Problem;
    // Per reagent row: its name's index, and its price.
    std::vector<std::size_t> Names;
    std::vector<std::int32_t> Prices;
};

struct TCandidate {
    ALongInts Counts;
    // At the relaxed prices, and the units.
    TCostUnits Relaxed;
    TExactDecimal Loss;
    // Its place in the craft's own list among the craft's candidates: units, then the counts.
    std::size_t Rank = 0;
};

// A unit of stock of a name goes to the dearest row first; among rows of one price, to the earlier
// craft and row, so that what each craft is said to cost is one answer.
struct TStockRow {
    std::size_t Craft;
    std::size_t Row;
    std::int32_t Price;
};

class TPlanSearch final {
public:
    TPlanSearch(std::vector<TCraft> Crafts, std::vector<std::int32_t> Stock, const TProgressSpan& Progress)
        : FCrafts(std::move(Crafts)), FStock(std::move(Stock)), FProgress(Progress) {
        FOrder.Then({TCalcSortField::sfCost, 0, false});
        FRows.resize(FStock.size());
        FMaxPrice.assign(FStock.size(), 0);
        for (std::size_t k = 0; k < FCrafts.size(); ++k)
            for (std::size_t i = 0; i < FCrafts[k].Names.size(); ++i) {
                const std::size_t Name = FCrafts[k].Names[i];
                const std::int32_t Price = FCrafts[k].Prices[i];
                if (Price > 0) {
                    FRows[Name].push_back({k, i, Price});
                    FMaxPrice[Name] = std::max(FMaxPrice[Name], Price);
                }
            }
        for (auto& Rows : FRows)
            std::stable_sort(Rows.begin(), Rows.end(),
                             [](const TStockRow& A, const TStockRow& B) { return A.Price > B.Price; });
    }

    // Nothing when a craft has no variant at all; its index is then in Impossible.
    std::optional<std::vector<TCandidate>> Solve(std::optional<std::size_t>& Impossible,
                                                 TPlanSearchStats& Stats);

    // The stock each row of the chosen variants gets, and the exact cost and units of the plan.
    TCostUnits Exact(const std::vector<const ALongInts*>& Counts,
                     std::vector<ALongInts>* FromStock = nullptr) const;

private:
    // Names with stock and a row it can save on: the only ones whose λ is searched.
    bool Searched(std::size_t Name) const { return FStock[Name] > 0 && FMaxPrice[Name] > 0; }
    TCalcProblem Relaxed(std::size_t k, const std::vector<std::int32_t>& Lambda) const;
    // Craft k's first Count variants at the relaxed prices, after After when given.
    TBestVariants Cheapest(std::size_t k, const std::vector<std::int32_t>& Lambda, std::uint64_t Count,
                           std::span<const std::int32_t> After = {});
    // L(λ), the units each searched name is charged λ for, and the plan of the relaxed cheapest.
    struct TRelaxation {
        TCostUnits Bound;
        std::vector<TWideCost> Charged;
        std::vector<TCandidate> Cheapest;
    };
    TRelaxation Relax(const std::vector<std::int32_t>& Lambda);
    void Walk(std::size_t k, const TCostUnits& Partial);
    // The bound of a node of the walk with crafts before Fixed chosen (see Walk).
    TCostUnits NodeBound(std::size_t Fixed) const;

    std::vector<TCraft> FCrafts;
    std::vector<std::int32_t> FStock;
    TProgressSpan FProgress;
    TListOrder FOrder;
    std::vector<std::vector<TStockRow>> FRows;
    std::vector<std::int32_t> FMaxPrice;
    // Per craft: the relaxed cheapest by the λ of the craft's own names.
    std::vector<std::map<std::vector<std::int32_t>, TCandidate>> FCache;
    std::uint64_t FRelaxations = 0;

    // The walk's state.
    std::vector<std::vector<TCandidate>> FCandidates;
    std::vector<TCostUnits> FRestBound;
    // Per node depth: the relaxed cheapest of the crafts from there on, and per name the most units
    // of it they could take from stock.
    std::vector<TCostUnits> FRestCheapest;
    std::vector<std::vector<std::int64_t>> FRestCapacity;
    std::vector<std::int32_t> FLambda;
    std::vector<const ALongInts*> FPicked;
    std::vector<std::size_t> FPickedRanks;
    TCostUnits FBest;
    std::vector<std::size_t> FBestRanks;
    std::vector<std::size_t> FBestIndexes;
    std::vector<std::size_t> FPickedIndexes;
    std::uint64_t FCombinations = 0;
};

TCalcProblem TPlanSearch::Relaxed(std::size_t k, const std::vector<std::int32_t>& Lambda) const {
    const TCraft& Craft = FCrafts[k];
    std::vector<std::int32_t> Prices(Craft.Prices.size());
    for (std::size_t i = 0; i < Prices.size(); ++i)
        Prices[i] = std::min(Craft.Prices[i], Lambda[Craft.Names[i]]);
    return {Craft.Problem.Recipe(), Craft.Problem.Limits(), Craft.Problem.Needed(),
            TReagentPrices(std::move(Prices), std::vector<std::int32_t>(Craft.Prices.size(), 0))};
}

TBestVariants TPlanSearch::Cheapest(std::size_t k, const std::vector<std::int32_t>& Lambda,
                                    std::uint64_t Count, std::span<const std::int32_t> After) {
    FProgress.ThrowIfStopRequested();
    ++FRelaxations;
    return FindBestVariants(Relaxed(k, Lambda), Count, FOrder, true, TProgressSpan(nullptr, 0, 1), After);
}

TCandidate CandidateOf(const TBestVariants& Found, std::size_t Row) {
    const auto Id = static_cast<TResultId>(Row);
    const auto Counts = Found.Rows.CountsOf(Id);
    return {ALongInts(Counts.begin(), Counts.end()),
            {Found.Rows.CostOf(Id), static_cast<TWideCost>(Found.Rows.TotalCountOf(Id))},
            Found.Rows.LossPrcntOf(Id),
            0};
}

TPlanSearch::TRelaxation TPlanSearch::Relax(const std::vector<std::int32_t>& Lambda) {
    TRelaxation Result;
    Result.Charged.assign(FStock.size(), 0);
    for (std::size_t Name = 0; Name < FStock.size(); ++Name)
        Result.Bound.Cost -= static_cast<TWideCost>(Lambda[Name]) * FStock[Name];
    for (std::size_t k = 0; k < FCrafts.size(); ++k) {
        const TCraft& Craft = FCrafts[k];
        std::vector<std::int32_t> Key;
        for (const std::size_t Name : Craft.Names)
            Key.push_back(Lambda[Name]);
        auto Found = FCache[k].find(Key);
        if (Found == FCache[k].end()) {
            const TBestVariants Best = Cheapest(k, Lambda, 1);
            // Every craft was seen to have a variant before any λ is tried, and prices do not change
            // which variants there are.
            Found = FCache[k].emplace(std::move(Key), CandidateOf(Best, 0)).first;
        }
        const TCandidate& Best = Found->second;
        Result.Bound = Result.Bound + Best.Relaxed;
        for (std::size_t i = 0; i < Craft.Names.size(); ++i)
            if (Craft.Prices[i] > Lambda[Craft.Names[i]])
                Result.Charged[Craft.Names[i]] += Best.Counts[i];
        Result.Cheapest.push_back(Best);
    }
    return Result;
}

TCostUnits TPlanSearch::Exact(const std::vector<const ALongInts*>& Counts,
                              std::vector<ALongInts>* FromStock) const {
    TCostUnits Sum;
    for (std::size_t k = 0; k < FCrafts.size(); ++k)
        for (std::size_t i = 0; i < FCrafts[k].Prices.size(); ++i) {
            const std::int32_t c = (*Counts[k])[i];
            Sum.Cost += CalcCostOfUnits(c, FCrafts[k].Prices[i]);
            Sum.Units += c;
        }
    if (FromStock != nullptr) {
        FromStock->clear();
        for (const TCraft& Craft : FCrafts)
            FromStock->emplace_back(Craft.Prices.size(), 0);
    }
    for (std::size_t Name = 0; Name < FStock.size(); ++Name) {
        std::int64_t Left = FStock[Name];
        for (const TStockRow& Row : FRows[Name]) {
            if (Left == 0)
                break;
            const std::int64_t Taken = std::min<std::int64_t>(Left, (*Counts[Row.Craft])[Row.Row]);
            Left -= Taken;
            Sum.Cost -= static_cast<TWideCost>(Taken) * Row.Price;
            if (FromStock != nullptr)
                (*FromStock)[Row.Craft][Row.Row] = static_cast<std::int32_t>(Taken);
        }
    }
    return Sum;
}

std::optional<std::vector<TCandidate>> TPlanSearch::Solve(std::optional<std::size_t>& Impossible,
                                                          TPlanSearchStats& Stats) {
    const std::size_t K = FCrafts.size();
    FCache.assign(K, {});
    // Names without stock are charged their full price: their λ is then no relaxation at all.
    std::vector<std::int32_t> Lambda(FStock.size(), 0);
    for (std::size_t Name = 0; Name < FStock.size(); ++Name)
        if (!Searched(Name))
            Lambda[Name] = FMaxPrice[Name];
    for (std::size_t k = 0; k < K; ++k)
        if (Cheapest(k, Lambda, 1).Rows.empty()) {
            Impossible = k;
            return std::nullopt;
        }

    TRelaxation Current = Relax(Lambda);
    TCostUnits Lower = Current.Bound;
    std::vector<std::int32_t> BestLambda = Lambda;
    TCostUnits Upper{std::numeric_limits<std::int64_t>::max(), 0};
    Upper.Cost *= 4;
    std::vector<ALongInts> UpperPlan;
    const auto TryPlan = [&](const std::vector<ALongInts>& Plan) {
        std::vector<const ALongInts*> Counts;
        for (const ALongInts& Variant : Plan)
            Counts.push_back(&Variant);
        const TCostUnits Cost = Exact(Counts);
        if (Cost < Upper) {
            Upper = Cost;
            UpperPlan = Plan;
            return true;
        }
        return false;
    };
    const auto Consider = [&](const TRelaxation& Relaxation, const std::vector<std::int32_t>& At) {
        std::vector<ALongInts> Plan;
        for (const TCandidate& Candidate : Relaxation.Cheapest)
            Plan.push_back(Candidate.Counts);
        TryPlan(Plan);
        if (Relaxation.Bound > Lower) {
            Lower = Relaxation.Bound;
            BestLambda = At;
        }
    };
    Consider(Current, Lambda);
    // A closer upper bound narrows the candidates, and any plan is one: each craft in turn is made
    // again, the cheapest at its own prices with the stock the others leave it (their units of each
    // name on rows the stock saves on), until no craft's change makes the plan cheaper.
    const auto ImproveUpper = [&] {
        for (int Round = 0; Round < 4 && Upper > Lower; ++Round) {
            bool Better = false;
            for (std::size_t k = 0; k < K; ++k) {
                std::vector<std::int64_t> Left(FStock.begin(), FStock.end());
                for (std::size_t j = 0; j < K; ++j)
                    for (std::size_t i = 0; j != k && i < FCrafts[j].Names.size(); ++i)
                        if (FCrafts[j].Prices[i] > 0)
                            Left[FCrafts[j].Names[i]] -= UpperPlan[j][i];
                const TCraft& Craft = FCrafts[k];
                std::vector<std::int32_t> RowStock;
                for (const std::size_t Name : Craft.Names)
                    RowStock.push_back(static_cast<std::int32_t>(std::max<std::int64_t>(Left[Name], 0)));
                const TCalcProblem Alone(Craft.Problem.Recipe(), Craft.Problem.Limits(),
                                         Craft.Problem.Needed(),
                                         TReagentPrices(Craft.Prices, std::move(RowStock)));
                FProgress.ThrowIfStopRequested();
                ++FRelaxations;
                const TBestVariants Found =
                    FindBestVariants(Alone, 1, FOrder, true, TProgressSpan(nullptr, 0, 1));
                std::vector<ALongInts> Plan = UpperPlan;
                Plan[k] = CandidateOf(Found, 0).Counts;
                Better = TryPlan(Plan) || Better;
            }
            if (!Better)
                break;
        }
    };
    ImproveUpper();
    // The subgradient method first, all λ at once: a move of one λ_r alone gains nothing where the
    // crafts can switch to another name in stock, and coordinate steps then stall at once. Steps
    // are Polyak's, towards the best plan known, halved whenever a few bring no better bound.
    std::vector<double> Real(Lambda.begin(), Lambda.end());
    double Theta = 1.0;
    int Stalled = 0;
    for (int Step = 0; Step < 60 && Upper > Lower; ++Step) {
        const TRelaxation At = Relax(Lambda);
        const TCostUnits Before = Lower;
        Consider(At, Lambda);
        Stalled = Lower > Before ? 0 : Stalled + 1;
        if (Stalled >= 4) {
            Theta /= 2;
            Stalled = 0;
        }
        double Norm = 0;
        std::vector<double> Slope(FStock.size(), 0.0);
        for (std::size_t Name = 0; Name < FStock.size(); ++Name) {
            if (!Searched(Name))
                continue;
            const double g = static_cast<double>(At.Charged[Name] - FStock[Name]);
            // A slope that points out of [0, the dearest price] moves nothing.
            if ((g < 0 && Lambda[Name] == 0) || (g > 0 && Lambda[Name] == FMaxPrice[Name]))
                continue;
            Slope[Name] = g;
            Norm += g * g;
        }
        if (Norm == 0)
            break;
        const double Length = Theta * static_cast<double>(Upper.Cost - At.Bound.Cost) / Norm;
        for (std::size_t Name = 0; Name < FStock.size(); ++Name) {
            if (!Searched(Name))
                continue;
            Real[Name] =
                std::clamp(Real[Name] + Length * Slope[Name], 0.0, static_cast<double>(FMaxPrice[Name]));
            Lambda[Name] = static_cast<std::int32_t>(std::lround(Real[Name]));
        }
    }
    ImproveUpper();
    // Then coordinate ascent from the best λ: L is concave in each λ_r, and its slope there is the units
    // charged λ_r less the stock, so a bisection on the slope's sign finds the best λ_r for the others held.
    for (int Round = 0; Round < 3 && Upper > Lower; ++Round) {
        const TCostUnits Before = Lower;
        for (std::size_t Name = 0; Name < FStock.size(); ++Name) {
            if (!Searched(Name))
                continue;
            Lambda = BestLambda;
            std::int32_t Low = 0;
            std::int32_t High = FMaxPrice[Name];
            while (Low < High) {
                const std::int32_t Mid = Low + (High - Low) / 2;
                Lambda[Name] = Mid;
                const TRelaxation At = Relax(Lambda);
                Consider(At, Lambda);
                if (At.Charged[Name] > FStock[Name])
                    Low = Mid + 1;
                else
                    High = Mid;
            }
            Lambda[Name] = Low;
            Consider(Relax(Lambda), Lambda);
        }
        if (!(Lower > Before))
            break;
    }
    ImproveUpper();
    FProgress.Report(0.3);

    Lambda = BestLambda;
    const TRelaxation AtBest = Relax(Lambda);
    const TCostUnits Gap = Upper - AtBest.Bound;
    Stats.LowerBound = ClampCost(AtBest.Bound.Cost);
    Stats.UpperBound = ClampCost(Upper.Cost);

    // Each craft's candidates: its variants within the gap of its relaxed cheapest, in pages.
    FCandidates.assign(K, {});
    for (std::size_t k = 0; k < K; ++k) {
        const TCostUnits Limit = AtBest.Cheapest[k].Relaxed + Gap;
        std::uint64_t Page = 64;
        ALongInts After;
        for (bool More = true; More;) {
            const TBestVariants Found = Cheapest(k, Lambda, Page, After);
            for (std::size_t Row = 0; Row < Found.Rows.size() && More; ++Row) {
                TCandidate Candidate = CandidateOf(Found, Row);
                if (Candidate.Relaxed > Limit)
                    More = false;
                else
                    FCandidates[k].push_back(std::move(Candidate));
            }
            if (Found.Rows.size() < Page)
                More = false;
            if (More) {
                After = FCandidates[k].back().Counts;
                Page = std::min<std::uint64_t>(Page * 4, 1 << 16);
            }
        }
        std::vector<std::size_t> ByList(FCandidates[k].size());
        for (std::size_t i = 0; i < ByList.size(); ++i)
            ByList[i] = i;
        std::sort(ByList.begin(), ByList.end(), [&](std::size_t A, std::size_t B) {
            const TCandidate& a = FCandidates[k][A];
            const TCandidate& b = FCandidates[k][B];
            if (a.Relaxed.Units != b.Relaxed.Units)
                return a.Relaxed.Units < b.Relaxed.Units;
            return a.Counts < b.Counts;
        });
        for (std::size_t Place = 0; Place < ByList.size(); ++Place)
            FCandidates[k][ByList[Place]].Rank = Place;
        Stats.Candidates.push_back(FCandidates[k].size());
    }
    FProgress.Report(0.5);

    // The walk: what the crafts not yet fixed can at least add, beyond what the stock is charged.
    FRestBound.assign(K + 1, {});
    for (std::size_t Name = 0; Name < FStock.size(); ++Name)
        FRestBound[K].Cost -= static_cast<TWideCost>(Lambda[Name]) * FStock[Name];
    for (std::size_t k = K; k-- > 0;)
        FRestBound[k] = FRestBound[k + 1] + AtBest.Cheapest[k].Relaxed;
    FLambda = Lambda;
    FRestCheapest.assign(K + 1, {});
    FRestCapacity.assign(K + 1, std::vector<std::int64_t>(FStock.size(), 0));
    for (std::size_t k = K; k-- > 0;) {
        FRestCheapest[k] = FRestCheapest[k + 1] + AtBest.Cheapest[k].Relaxed;
        FRestCapacity[k] = FRestCapacity[k + 1];
        for (std::size_t i = 0; i < FCrafts[k].Names.size(); ++i)
            if (FCrafts[k].Prices[i] > 0)
                FRestCapacity[k][FCrafts[k].Names[i]] += FCrafts[k].Problem.Limits()[i];
    }
    FPicked.assign(K, nullptr);
    FPickedRanks.assign(K, 0);
    FPickedIndexes.assign(K, 0);
    FBest = Upper;
    FBestRanks.clear();
    Walk(0, {});
    Stats.Combinations = FCombinations;
    Stats.Relaxations = FRelaxations;

    // The best plan met before the walk passes every bound, so the walk always ends at a plan.
    if (FBestIndexes.size() != K)
        throw std::logic_error("SolvePlan - the walk met no plan.");
    std::vector<TCandidate> Chosen;
    for (std::size_t k = 0; k < K; ++k)
        Chosen.push_back(FCandidates[k][FBestIndexes[k]]);
    return Chosen;
}

// Two bounds prune the walk. The first is the relaxation's: the crafts chosen at their relaxed
// costs, the rest at their relaxed cheapest, less λS; candidates come cheapest first at the relaxed
// prices, so once one fails it, every later one does. The second is tighter where the crafts chosen
// already ask for more of a name than the stock holds: with those crafts' units at their own prices,
// the bound of each row (p·c − p·s ≥ min(p, λ)·c − λ·s for the crafts still open) shows that the
// stock saves at most, per name, its S dearest among the chosen units at their own price and as many
// units of the open crafts (up to their limits) at λ each. So the open crafts' relaxed cheapest, plus
// the chosen crafts' own cost, less those savings, is at most any plan below the node; at the last
// craft it is the plan's exact cost. It is not monotone in the candidates' order, so it only skips one.
TCostUnits TPlanSearch::NodeBound(std::size_t Fixed) const {
    TCostUnits Bound = FRestCheapest[Fixed];
    for (std::size_t k = 0; k < Fixed; ++k)
        for (std::size_t i = 0; i < FCrafts[k].Prices.size(); ++i) {
            const std::int32_t c = (*FPicked[k])[i];
            Bound.Cost += CalcCostOfUnits(c, FCrafts[k].Prices[i]);
            Bound.Units += c;
        }
    for (std::size_t Name = 0; Name < FStock.size(); ++Name) {
        std::int64_t Left = FStock[Name];
        const std::int32_t Lambda = FLambda[Name];
        bool OpenTaken = false;
        const auto TakeOpen = [&] {
            const std::int64_t Taken = std::min(Left, FRestCapacity[Fixed][Name]);
            Left -= Taken;
            Bound.Cost -= static_cast<TWideCost>(Taken) * Lambda;
            OpenTaken = true;
        };
        for (const TStockRow& Row : FRows[Name]) {
            if (Left == 0)
                break;
            if (Row.Craft >= Fixed)
                continue;
            if (!OpenTaken && Row.Price < Lambda)
                TakeOpen();
            const std::int64_t Taken = std::min<std::int64_t>(Left, (*FPicked[Row.Craft])[Row.Row]);
            Left -= Taken;
            Bound.Cost -= static_cast<TWideCost>(Taken) * Row.Price;
        }
        if (!OpenTaken)
            TakeOpen();
    }
    return Bound;
}

void TPlanSearch::Walk(std::size_t k, const TCostUnits& Partial) {
    if (k == FCrafts.size()) {
        if ((++FCombinations & 0xFFF) == 0)
            FProgress.ThrowIfStopRequested();
        const TCostUnits Plan = Exact(FPicked);
        if (Plan < FBest || (Plan == FBest && (FBestRanks.empty() || FPickedRanks < FBestRanks))) {
            FBest = Plan;
            FBestRanks = FPickedRanks;
            FBestIndexes = FPickedIndexes;
        }
        return;
    }
    for (std::size_t i = 0; i < FCandidates[k].size(); ++i) {
        const TCandidate& Candidate = FCandidates[k][i];
        const TCostUnits Reach = Partial + Candidate.Relaxed;
        if (Reach + FRestBound[k + 1] > FBest)
            break;
        FPicked[k] = &Candidate.Counts;
        if (k + 1 < FCrafts.size() && NodeBound(k + 1) > FBest)
            continue;
        FPickedRanks[k] = Candidate.Rank;
        FPickedIndexes[k] = i;
        Walk(k + 1, Reach);
    }
}

} // namespace

TPlanAnswer SolvePlan(const TPlanRequest& Plan, const TProgressSpan& Progress) {
    TPlanAnswer Answer;
    std::vector<std::string> Names;
    std::vector<std::int32_t> Stock;
    const auto NameIndex = [&](const std::string& Name) {
        const auto Found = std::find(Names.begin(), Names.end(), Name);
        if (Found != Names.end())
            return static_cast<std::size_t>(Found - Names.begin());
        Names.push_back(Name);
        Stock.push_back(0);
        return Names.size() - 1;
    };
    std::vector<TCraft> Crafts;
    for (std::size_t k = 0; k < Plan.Crafts.size(); ++k) {
        TCalcRequest Request = Plan.Crafts[k];
        Request.Stock.clear();
        std::optional<TCalcProblem> Problem = TCalcProblem::Of(Request);
        if (!Problem) {
            Answer.Impossible = k;
            return Answer;
        }
        TCraft Craft{std::move(*Problem), {}, {}};
        TWideCost Widest = 0;
        for (std::size_t i = 0; i < Craft.Problem.Limits().size(); ++i) {
            Craft.Names.push_back(NameIndex(Craft.Problem.Recipe().Regs[i].RegName));
            const std::int32_t Price = Craft.Problem.Prices().UnitCost(i);
            Craft.Prices.push_back(Price);
            Widest += static_cast<TWideCost>(std::max(Craft.Problem.Limits()[i], 0)) *
                      (Price < 0 ? -static_cast<TWideCost>(Price) : Price);
        }
        // A margin of four: the search's sums and the plan's differences of them stay far from the edge.
        if (Widest > std::numeric_limits<std::int64_t>::max() / 4)
            throw EPlanCostOutOfRange(k);
        Crafts.push_back(std::move(Craft));
    }
    const std::size_t Used = Names.size();
    for (const auto& [Name, Units] : Plan.Stock) {
        if (Units < 0)
            throw std::invalid_argument("TPlanRequest - the stock of «" + Name + "» is below 0.");
        const auto Found = std::find(Names.begin(), Names.begin() + static_cast<std::ptrdiff_t>(Used), Name);
        if (Found != Names.begin() + static_cast<std::ptrdiff_t>(Used))
            Stock[static_cast<std::size_t>(Found - Names.begin())] = Units;
    }

    TPlanSearch Search(Crafts, Stock, Progress);
    const std::optional<std::vector<TCandidate>> Chosen = Search.Solve(Answer.Impossible, Answer.Stats);
    if (!Chosen)
        return Answer;

    std::vector<const ALongInts*> Counts;
    for (const TCandidate& Candidate : *Chosen)
        Counts.push_back(&Candidate.Counts);
    std::vector<ALongInts> FromStock;
    const TCostUnits Total = Search.Exact(Counts, &FromStock);
    Answer.Cost = ClampCost(Total.Cost);
    Answer.Units = static_cast<std::uint64_t>(Total.Units);
    for (const std::string& Name : Names)
        Answer.Purchases.push_back({Name, 0, 0, 0, 0});
    for (std::size_t k = 0; k < Crafts.size(); ++k) {
        TPlanVariant Variant{(*Chosen)[k].Counts, FromStock[k], 0, 0, (*Chosen)[k].Loss};
        TWideCost Cost = 0;
        for (std::size_t i = 0; i < Variant.Counts.size(); ++i) {
            const auto c = static_cast<std::uint64_t>(Variant.Counts[i]);
            const auto s = static_cast<std::uint64_t>(Variant.FromStock[i]);
            const TWideCost Bought = CalcCostOfUnits(static_cast<std::int64_t>(c - s), Crafts[k].Prices[i]);
            Variant.Units += c;
            Cost += Bought;
            TPlanPurchase& Line = Answer.Purchases[Crafts[k].Names[i]];
            Line.Needed += c;
            Line.FromStock += s;
            Line.ToBuy += c - s;
            Line.Cost = ClampCost(static_cast<TWideCost>(Line.Cost) + Bought);
        }
        Variant.Cost = ClampCost(Cost);
        Answer.Variants.push_back(std::move(Variant));
    }
    // The shopping list names what the plan uses; a reagent none of the variants takes has no line.
    std::erase_if(Answer.Purchases, [](const TPlanPurchase& Line) { return Line.Needed == 0; });
    Progress.Report(1.0);
    return Answer;
}
