#include "calc/CalcTestSupport.h"
#include "calc/CraftPlan.h"
#include "calc/RandomCalcCases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The plan against a solver of its own kind: each random plan is written as an integer programme
// that knows nothing of the search (counts, units from stock, the craft's rule as two inequalities)
// and handed to CBC; the optimum must be the same, and what the plan chose must be valid and cost
// what it says, recounted here from the counts alone.

namespace {

struct TRow {
    std::string Name;
    std::int32_t Tenths; // the percentage in tenths
    std::int32_t Price;
    std::int32_t Limit; // as entered: 0 automatic, -1 left out
};

struct TCraftCase {
    std::vector<TRow> Rows; // strongest first
    std::int32_t DoneTenths = 0;
};

struct TPlanCase {
    std::vector<TCraftCase> Crafts;
    std::map<std::string, std::int32_t> Stock;
};

// The recipes outlive the request that borrows them.
struct TBuiltPlan {
    std::vector<std::unique_ptr<TRecipeInfo>> Recipes;
    TPlanRequest Request;
};

TBuiltPlan Build(const TPlanCase& Case) {
    TBuiltPlan Built;
    for (const TCraftCase& Craft : Case.Crafts) {
        auto Recipe = std::make_unique<TRecipeInfo>();
        TCalcRequest Request;
        for (const TRow& Row : Craft.Rows) {
            RRecipeRegInfo Reg;
            Reg.RegName = Row.Name;
            Reg.CraftPrcnt = {Row.Tenths, 1};
            Reg.UpgradeCost = Row.Price;
            Recipe->Regs.push_back(Reg);
            Request.Limits.push_back(Row.Limit);
            // As a player's price: in the configuration -1 would stand for the recipe's.
            Request.Prices.push_back(Row.Price);
        }
        Request.AlreadyDone = {Craft.DoneTenths, 1};
        Request.Recipe = Recipe.get();
        Built.Request.Crafts.push_back(std::move(Request));
        Built.Recipes.push_back(std::move(Recipe));
    }
    for (const auto& [Name, Units] : Case.Stock)
        Built.Request.Stock.emplace_back(Name, Units);
    return Built;
}

std::int32_t Needed(const TCraftCase& Craft) {
    return 1000 - Craft.DoneTenths;
}
std::int32_t LimitOf(const TCraftCase& Craft, const TRow& Row) {
    if (Row.Limit == -1)
        return 0;
    if (Row.Limit == 0)
        return (Needed(Craft) + Craft.Rows.back().Tenths - 1) / Craft.Rows.back().Tenths;
    return Row.Limit;
}

// A count (c) or units from stock (s) of row i of craft k.
std::string VariableName(char Kind, std::size_t k, std::size_t i) {
    std::ostringstream Out;
    Out << Kind << k << '_' << i;
    return Out.str();
}

// A term of the LP format, which wants its sign apart from the coefficient.
std::string Term(std::int64_t Coefficient, const std::string& Variable) {
    std::ostringstream Out;
    Out << (Coefficient < 0 ? " - " : " + ") << (Coefficient < 0 ? -Coefficient : Coefficient) << " "
        << Variable;
    return Out.str();
}

// The plan as an integer programme: the least that is bought, or, given that least, the fewest units
// in all. (One objective of both, the cost weighted above every count, left CBC's simplex unstable.)
std::string ModelOf(const TPlanCase& Case, std::optional<std::int64_t> CostAtMost) {
    std::ostringstream Cost, Units, Rows, Bounds, Integers;
    std::map<std::string, std::string> Taken;
    for (std::size_t k = 0; k < Case.Crafts.size(); ++k) {
        const TCraftCase& Craft = Case.Crafts[k];
        std::ostringstream Total;
        for (std::size_t i = 0; i < Craft.Rows.size(); ++i) {
            const TRow& Row = Craft.Rows[i];
            const std::string c = VariableName('c', k, i);
            const std::string s = VariableName('s', k, i);
            Cost << Term(Row.Price, c);
            if (Row.Price > 0)
                Cost << Term(-Row.Price, s);
            Units << " + " << c;
            Total << " + " << Row.Tenths << " " << c;
            Bounds << " 0 <= " << c << " <= " << LimitOf(Craft, Row) << "\n";
            // Stock saves only on units that cost something.
            Bounds << " 0 <= " << s << " <= " << (Row.Price > 0 ? LimitOf(Craft, Row) : 0) << "\n";
            Rows << " u" << s << ": " << s << " - " << c << " <= 0\n";
            Taken[Row.Name] += " + " + s;
            Integers << " " << c << " " << s;
        }
        // The craft's rule on its total, as the bounds of one whole variable.
        const std::string t = VariableName('t', k, 0);
        Rows << " tot" << k << ":" << Total.str() << " - " << t << " = 0\n";
        Bounds << " " << Needed(Craft) << " <= " << t
               << " <= " << Needed(Craft) + Craft.Rows.back().Tenths - 1 << "\n";
        Integers << " " << t;
    }
    std::size_t n = 0;
    for (const auto& [Name, Sum] : Taken) {
        const auto Found = Case.Stock.find(Name);
        Rows << " st" << n++ << ":" << Sum << " <= " << (Found == Case.Stock.end() ? 0 : Found->second)
             << "\n";
    }
    if (CostAtMost)
        Rows << " cost:" << Cost.str() << " <= " << *CostAtMost << "\n";
    return "Minimize\n obj:" + (CostAtMost ? Units : Cost).str() + "\nSubject To\n" + Rows.str() +
           "Bounds\n" + Bounds.str() + "General\n" + Integers.str() + "\nEnd\n";
}

// CBC's optimum, or nothing for a programme without a solution, read from what it says: asked to
// write a solution file for a programme it found infeasible at once, CBC 2.10 crashes.
std::optional<std::int64_t> CbcOptimum(const std::string& Model) {
    const std::string Dir = testing::TempDir();
    const std::string ModelPath = Dir + "qf_plan_model.lp";
    const std::string LogPath = Dir + "qf_plan_cbc.txt";
    std::ofstream(ModelPath) << Model;
    // Every variable is whole, and CBC's integer preprocessing and cuts stay off: in CBC 2.10 the
    // preprocessing called a worse plan optimal on some of these models, and without it the cuts
    // stopped on a failed assertion of the simplex on others.
    const std::string Command = "cbc " + ModelPath + " preprocess off cuts off solve >" + LogPath + " 2>&1";
    if (std::system(Command.c_str()) != 0)
        throw std::runtime_error("cbc did not run: " + Command);
    std::ifstream Log(LogPath);
    std::string Line;
    bool Optimal = false;
    while (std::getline(Log, Line)) {
        if (Line.rfind("Result - Optimal solution found", 0) == 0)
            Optimal = true;
        else if (Line.rfind("Problem is infeasible", 0) == 0 ||
                 (Line.rfind("Result - ", 0) == 0 && Line.find("infeasible") != std::string::npos))
            return std::nullopt;
        else if (Optimal && Line.rfind("Objective value:", 0) == 0) {
            const double Value = std::stod(Line.substr(Line.find(':') + 1));
            return static_cast<std::int64_t>(Value < 0 ? Value - 0.5 : Value + 0.5);
        }
    }
    throw std::runtime_error("cbc gave no optimum: " + Command);
}

std::string Describe(const TPlanCase& Case) {
    std::ostringstream Out;
    for (const TCraftCase& Craft : Case.Crafts) {
        Out << "craft done " << Craft.DoneTenths << "/10:";
        for (const TRow& Row : Craft.Rows)
            Out << " " << Row.Name << "(" << Row.Tenths << "/10 %, " << Row.Price << ", limit " << Row.Limit
                << ")";
        Out << "\n";
    }
    Out << "stock:";
    for (const auto& [Name, Units] : Case.Stock)
        Out << " " << Name << "=" << Units;
    return Out.str();
}

// The chosen variants are valid, the stock they say they take exists and is taken where it saves
// most, and the costs add up; returns the cost recounted.
std::int64_t CheckAnswer(const TPlanCase& Case, const TPlanAnswer& Answer) {
    std::map<std::string, std::int64_t> FromStock;
    std::map<std::string, std::vector<std::pair<std::int32_t, std::int64_t>>> ByName; // price, units
    std::int64_t Total = 0;
    std::uint64_t Units = 0;
    for (std::size_t k = 0; k < Case.Crafts.size(); ++k) {
        const TCraftCase& Craft = Case.Crafts[k];
        const TPlanVariant& Variant = Answer.Variants.at(k);
        std::int64_t Reached = 0;
        std::int64_t Cost = 0;
        for (std::size_t i = 0; i < Craft.Rows.size(); ++i) {
            const TRow& Row = Craft.Rows[i];
            const std::int32_t c = Variant.Counts.at(i);
            const std::int32_t s = Variant.FromStock.at(i);
            EXPECT_GE(c, 0);
            EXPECT_LE(c, LimitOf(Craft, Row));
            EXPECT_GE(s, 0);
            EXPECT_LE(s, c);
            if (Row.Price <= 0) {
                EXPECT_EQ(s, 0);
            }
            Reached += std::int64_t{c} * Row.Tenths;
            Cost += std::int64_t{c - s} * Row.Price;
            Units += static_cast<std::uint64_t>(c);
            FromStock[Row.Name] += s;
            if (Row.Price > 0)
                ByName[Row.Name].emplace_back(Row.Price, c);
        }
        EXPECT_GE(Reached, Needed(Craft)) << "craft " << k;
        EXPECT_LT(Reached - Needed(Craft), Craft.Rows.back().Tenths) << "craft " << k;
        EXPECT_EQ(Variant.Loss, (TExactDecimal{Reached - Needed(Craft), 1})) << "craft " << k;
        EXPECT_EQ(Variant.Cost, Cost) << "craft " << k;
        Total += Cost;
    }
    EXPECT_EQ(Answer.Cost, Total);
    EXPECT_EQ(Answer.Units, Units);
    // The stock given is the most that saves: the dearest units of each name first.
    std::int64_t Best = 0;
    for (auto& [Name, Rows] : ByName) {
        std::sort(Rows.rbegin(), Rows.rend());
        const auto Found = Case.Stock.find(Name);
        std::int64_t Left = Found == Case.Stock.end() ? 0 : Found->second;
        EXPECT_LE(FromStock[Name], Left) << Name;
        for (const auto& [Price, Count] : Rows) {
            const std::int64_t Taken = std::min(Left, Count);
            Left -= Taken;
            Best += Taken * Price;
        }
    }
    std::int64_t Bought = 0;
    for (std::size_t k = 0; k < Case.Crafts.size(); ++k)
        for (std::size_t i = 0; i < Case.Crafts[k].Rows.size(); ++i)
            Bought += std::int64_t{Answer.Variants[k].Counts[i]} * Case.Crafts[k].Rows[i].Price;
    EXPECT_EQ(Total, Bought - Best) << "the stock is not where it saves most";
    return Total;
}

class TPlanCaseMaker {
public:
    explicit TPlanCaseMaker(std::uint64_t Seed) : FRng(Seed) {}
    std::int32_t Int(std::int32_t Low, std::int32_t High) {
        return std::uniform_int_distribution<std::int32_t>(Low, High)(FRng);
    }

    TPlanCase Make() {
        TPlanCase Case;
        const std::int32_t NameCount = Int(1, 8);
        const bool EqualPrices = Int(0, 3) == 0;
        const std::int32_t CommonPrice = Int(1, 30);
        // A price per name as a configuration gives it, changed now and then by a player for one craft.
        std::vector<std::int32_t> NamePrice;
        for (std::int32_t n = 0; n < NameCount; ++n)
            NamePrice.push_back(EqualPrices ? CommonPrice : Int(0, 40));
        const std::int32_t Crafts = Int(2, 6);
        for (std::int32_t k = 0; k < Crafts; ++k) {
            TCraftCase Craft;
            std::vector<std::int32_t> Names(static_cast<std::size_t>(NameCount));
            for (std::int32_t n = 0; n < NameCount; ++n)
                Names[static_cast<std::size_t>(n)] = n;
            std::shuffle(Names.begin(), Names.end(), FRng);
            Names.resize(static_cast<std::size_t>(Int(1, std::min(NameCount, 6))));
            for (const std::int32_t n : Names) {
                std::int32_t Price = NamePrice[static_cast<std::size_t>(n)];
                if (!EqualPrices && Int(0, 5) == 0)
                    Price = Int(-5, 40);
                const std::int32_t Limit = Int(0, 9) < 7 ? 0 : Int(0, 3) == 0 ? -1 : Int(1, 12);
                Craft.Rows.push_back(
                    {std::string(1, static_cast<char>('A' + n)), Int(20, 400), Price, Limit});
            }
            std::sort(Craft.Rows.begin(), Craft.Rows.end(),
                      [](const TRow& A, const TRow& B) { return A.Tenths > B.Tenths; });
            // The weakest row is never left out in most cases, so that most plans have an answer.
            if (Int(0, 9) != 0)
                Craft.Rows.back().Limit = 0;
            Craft.DoneTenths = Int(0, 2) == 0 ? 0 : Int(0, 990);
            Case.Crafts.push_back(std::move(Craft));
        }
        return Case;
    }

    // Stock around what the plan without stock uses: below, at or above it, or none.
    void AddStock(TPlanCase& Case, const TPlanAnswer& WithoutStock) {
        for (std::size_t n = 0; n < WithoutStock.Purchases.size(); ++n) {
            const TPlanPurchase& Line = WithoutStock.Purchases[n];
            const auto Used = static_cast<std::int32_t>(Line.Needed);
            switch (Int(0, 4)) {
            case 0:
                break;
            case 1:
                Case.Stock[Line.Name] = Int(0, std::max(Used - 1, 0));
                break;
            case 2:
                Case.Stock[Line.Name] = Used;
                break;
            case 3:
                Case.Stock[Line.Name] = Used + Int(1, 30);
                break;
            default:
                Case.Stock[Line.Name] = Int(0, 60);
            }
        }
    }

private:
    std::mt19937_64 FRng;
};

TEST(CraftPlanDifferential, OptimumEqualsCbcOnRandomPlans) {
#ifdef _WIN32
    // The Windows build's suites run under Wine, where Debian's cbc cannot be started; the Linux
    // build checks the same code.
    GTEST_SKIP() << "CBC is run by the Linux build's suite";
#endif
    TPlanCaseMaker Maker(CaseSeed(20270105));
    int Compared = 0;
    int Infeasible = 0;
    for (int Case = 0; Case < 300 * CaseTimes(); ++Case) {
        TPlanCase Plan = Maker.Make();
        {
            const TBuiltPlan Built = Build(Plan);
            const TPlanAnswer Bare = SolvePlan(Built.Request, TProgressSpan(nullptr, 0, 1));
            Maker.AddStock(Plan, Bare);
        }
        const TBuiltPlan Built = Build(Plan);
        const TPlanAnswer Answer = SolvePlan(Built.Request, TProgressSpan(nullptr, 0, 1));
        const std::optional<std::int64_t> Reference = CbcOptimum(ModelOf(Plan, std::nullopt));
        SCOPED_TRACE(testing::Message() << "case " << Case << "\n" << Describe(Plan));
        ASSERT_EQ(Answer.Impossible.has_value(), !Reference.has_value());
        if (!Reference) {
            ++Infeasible;
            continue;
        }
        ASSERT_EQ(CheckAnswer(Plan, Answer), *Reference);
        ASSERT_EQ(static_cast<std::int64_t>(Answer.Units), CbcOptimum(ModelOf(Plan, *Reference)));
        ++Compared;
    }
    // A table of plans that all fail would compare nothing.
    EXPECT_GT(Compared, 200);
    RecordProperty("compared", Compared);
    RecordProperty("infeasible", Infeasible);
    std::printf("compared %d plans with CBC, %d without a solution\n", Compared, Infeasible);
}

} // namespace

namespace {

TPlanCase TwoOfAKind(std::int32_t StockOfA) {
    // A and B of 50 % and one price: (0, 2), (1, 1) and (2, 0) cost the same, and the list shows them
    // in that order.
    const TCraftCase Craft{{{"A", 500, 10, 0}, {"B", 500, 10, 0}}, 0};
    return {{Craft, Craft}, {{"A", StockOfA}}};
}

std::vector<ALongInts> CountsOf(const TPlanAnswer& Answer) {
    std::vector<ALongInts> Counts;
    for (const TPlanVariant& Variant : Answer.Variants)
        Counts.push_back(Variant.Counts);
    return Counts;
}

TEST(CraftPlan, TiesGoToFewerUnitsThenToEachCraftsListInTurn) {
    // Without stock each craft makes the first of its list; a unit of A in stock is worth as much to
    // either craft, and the first craft keeps its first variant, so the second takes it.
    const TBuiltPlan None = Build(TwoOfAKind(0));
    EXPECT_EQ(CountsOf(SolvePlan(None.Request, TProgressSpan(nullptr, 0, 1))),
              (std::vector<ALongInts>{{0, 2}, {0, 2}}));
    const TBuiltPlan One = Build(TwoOfAKind(1));
    const TPlanAnswer Answer = SolvePlan(One.Request, TProgressSpan(nullptr, 0, 1));
    EXPECT_EQ(CountsOf(Answer), (std::vector<ALongInts>{{0, 2}, {1, 1}}));
    EXPECT_EQ(Answer.Cost, 30);
    EXPECT_EQ(Answer.Variants[1].FromStock, (ALongInts{1, 0}));
    // Two units: both crafts could use one each, or the first craft (2, 0) both; the first craft's
    // list decides, and the second then gets the stock.
    const TBuiltPlan Two = Build(TwoOfAKind(2));
    EXPECT_EQ(CountsOf(SolvePlan(Two.Request, TProgressSpan(nullptr, 0, 1))),
              (std::vector<ALongInts>{{0, 2}, {2, 0}}));
    // Fewer units beat the list: a dear 100 % reagent ties in cost with two cheap halves and wins.
    const TPlanCase Fewer{{{{{"C", 1000, 20, 0}, {"A", 500, 10, 0}}, 0}}, {}};
    const TBuiltPlan FewerBuilt = Build(Fewer);
    EXPECT_EQ(CountsOf(SolvePlan(FewerBuilt.Request, TProgressSpan(nullptr, 0, 1))),
              (std::vector<ALongInts>{{1, 0}}));
}

TEST(CraftPlan, StockGoesWhereItSavesMost) {
    // The same reagent is dearer to the second craft (the player's price there): the stock goes to
    // it, though the first craft comes first.
    const TPlanCase Case{
        {{{{"A", 500, 10, 0}, {"B", 250, 12, 0}}, 0}, {{{"A", 500, 30, 0}, {"B", 250, 12, 0}}, 0}},
        {{"A", 2}}};
    const TBuiltPlan Built = Build(Case);
    const TPlanAnswer Answer = SolvePlan(Built.Request, TProgressSpan(nullptr, 0, 1));
    EXPECT_EQ(CountsOf(Answer), (std::vector<ALongInts>{{2, 0}, {2, 0}}));
    EXPECT_EQ(Answer.Variants[0].FromStock, (ALongInts{0, 0}));
    EXPECT_EQ(Answer.Variants[1].FromStock, (ALongInts{2, 0}));
    EXPECT_EQ(Answer.Cost, 20);
    ASSERT_EQ(Answer.Purchases.size(), 1u);
    EXPECT_EQ(Answer.Purchases[0].Name, "A");
    EXPECT_EQ(Answer.Purchases[0].Needed, 4u);
    EXPECT_EQ(Answer.Purchases[0].FromStock, 2u);
    EXPECT_EQ(Answer.Purchases[0].ToBuy, 2u);
    EXPECT_EQ(Answer.Purchases[0].Cost, 20);
}

TEST(CraftPlan, NamesTheFirstCraftWithoutAVariant) {
    TPlanCase Case = TwoOfAKind(0);
    Case.Crafts.push_back({{{"A", 500, 10, -1}, {"B", 500, 10, -1}}, 0});
    Case.Crafts.push_back({{{"A", 500, 10, 0}}, 0});
    Case.Crafts[1].DoneTenths = 1000;
    const TBuiltPlan Built = Build(Case);
    // The finished craft comes first in the plan, so it is the one named.
    EXPECT_EQ(SolvePlan(Built.Request, TProgressSpan(nullptr, 0, 1)).Impossible,
              std::optional<std::size_t>(1));
    Case.Crafts[1].DoneTenths = 0;
    const TBuiltPlan Again = Build(Case);
    const TPlanAnswer Answer = SolvePlan(Again.Request, TProgressSpan(nullptr, 0, 1));
    EXPECT_EQ(Answer.Impossible, std::optional<std::size_t>(2));
    EXPECT_TRUE(Answer.Variants.empty());
}

TEST(CraftPlan, RefusesACraftWhoseCostsCouldPass64Bits) {
    const TPlanCase Case{{{{{"A", 500, 10, 0}}, 0}, {{{"A", 1, 2000000000, 2000000000}}, 0}}, {}};
    const TBuiltPlan Built = Build(Case);
    try {
        SolvePlan(Built.Request, TProgressSpan(nullptr, 0, 1));
        FAIL() << "no refusal";
    } catch (const EPlanCostOutOfRange& Error) {
        EXPECT_EQ(Error.Craft, 1u);
    }
}

} // namespace
