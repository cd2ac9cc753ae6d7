#include "ExampleRecipes.h"
#include "common/ScratchDir.h"
#include "core/Calculator.h"
#include "recipes/QFR_Settings.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// The calculator on its own, without a window: typed inputs to a request, a request to an answer, its
// pages and re-sorts, and whether the inputs are still the answer's.

namespace {

const std::string& Config = ExampleRecipesConfig;

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TScratchDir Dir;
        ASSERT_TRUE(Settings.LoadFromFile(Dir.Write("config.ini", Config)));
    }

    static TTypedInputs Typed(const std::string& Recipe, std::vector<std::string> Limits,
                              std::vector<std::string> Stock, const std::string& Done,
                              std::vector<std::string> Prices = {}) {
        return {"Примеры", Recipe, std::move(Limits), std::move(Stock), Done, std::move(Prices)};
    }

    // The window's shape: lists of up to Whole rows whole, pages of Page rows beyond.
    static TAnswerShape Shape(std::uint64_t Whole, std::uint64_t Page) {
        return {Whole, Page, TListOrder(), false};
    }

    std::vector<std::vector<std::int32_t>> Counts(const TCalcAnswer& Answer) const {
        std::vector<std::vector<std::int32_t>> Rows;
        for (const TCraftCalcResult Result : Answer.Results())
            Rows.emplace_back(Result.RegCounts.begin(), Result.RegCounts.end());
        return Rows;
    }

    TQFR_Settings Settings;
};

// The worked example: two reagents of 6 and 5 % from 90 %, three variants, two of them non-optimal.
TEST_F(CalculatorTest, ARequestGivesItsAnswer) {
    TCalculator Calculator(Settings);
    const TCalcRequest Request = Calculator.RequestOf(Typed("Шесть и пять", {"0", "0"}, {"", " "}, "90"));
    ASSERT_EQ(Request.Recipe, Settings.Recipes[0].get());
    EXPECT_EQ(Request.Limits, (ALongInts{0, 0}));
    EXPECT_EQ(Request.Stock, (ALongInts{0, 0}));
    // The configuration's prices: the row's own, and the recipe's where the row says -1.
    EXPECT_EQ(Request.Prices, (ALongInts{30, 20}));
    EXPECT_EQ(Request.AlreadyDone, (TExactDecimal{90, 0}));

    const TAnswer Answer = Calculator.Calculate(Request, Shape(100, 10), nullptr);
    EXPECT_FALSE(Answer->InPages());
    EXPECT_EQ(Counts(*Answer), (std::vector<std::vector<std::int32_t>>{{0, 2}, {1, 1}, {2, 0}}));
    EXPECT_EQ(Answer->Engine().BadResultsCount, 2);
    // The effective limits are the answer's; the request keeps the limits as entered.
    EXPECT_EQ(Answer->Engine().RegsMaxCount, (ALongInts{2, 2}));
    EXPECT_EQ(Answer->Request().Limits, (ALongInts{0, 0}));
}

// A malformed input is refused with the player's message, the first in the order Tab goes through them:
// a reagent's limit, its stock, the next reagent's, the percentage.
TEST_F(CalculatorTest, AMalformedInputIsRefusedWithItsMessage) {
    const TCalculator Calculator(Settings);
    const struct {
        TTypedInputs Inputs;
        std::string Message;
    } Cases[] = {
        {Typed("Шесть и пять", {"x", "0"}, {"-1", ""}, "9o"), "\"x\" is an invalid integer"},
        {Typed("Шесть и пять", {"0", "x"}, {"-1", "y"}, "9o"),
         "Запас реагента «Сталь» не может быть отрицательным: «-1»."},
        {Typed("Шесть и пять", {"0", "0"}, {"", "y"}, "9o"), "\"y\" is an invalid integer"},
        {Typed("Шесть и пять", {"0", "x"}, {"", ""}, "9o", {"3,5"}),
         "Цена реагента «Сталь» должна быть целым числом: «3,5»."},
        {Typed("Шесть и пять", {"0", "0"}, {"", ""}, "9o", {"-7", "99999999999"}),
         "Цена реагента «Медь» должна быть целым числом: «99999999999»."},
        {Typed("Шесть и пять", {"0", "0"}, {"", ""}, "9o", {"0", " "}), "\"9o\" is an invalid float"},
    };
    for (const auto& Case : Cases) {
        try {
            Calculator.RequestOf(Case.Inputs);
            ADD_FAILURE() << "accepted: " << Case.Message;
        } catch (const std::runtime_error& Error) {
            EXPECT_EQ(std::string(Error.what()), Case.Message);
        }
    }
    // A negative stock that bypassed the check is a fault the calculation refuses, not a stock of none.
    TCalcRequest Unchecked = Calculator.RequestOf(Typed("Шесть и пять", {"0", "0"}, {"", ""}, "90"));
    Unchecked.Stock = {0, -1};
    EXPECT_THROW(Calculator.Calculate(Unchecked, Shape(100, 10), nullptr), std::invalid_argument);
    EXPECT_THROW(Calculator.Calculate(Unchecked, Shape(0, 10), nullptr), std::invalid_argument);
    // A recipe that is not there is no error: the request has none, and its answer is empty.
    const TCalcRequest Nothing = Calculator.RequestOf(Typed("Нет такого", {}, {}, "abc"));
    EXPECT_EQ(Nothing.Recipe, nullptr);
    EXPECT_TRUE(Calculator.Calculate(Nothing, Shape(100, 10), nullptr)->Results().empty());
}

// A list too long to make whole comes in pages of its best rows, each the exact continuation of the
// whole list's order; a re-sort of a whole list reorders it, of best rows searches again.
TEST_F(CalculatorTest, PagesAndReSortsMakeNewAnswers) {
    TCalculator Calculator(Settings);
    const TCalcRequest Request = Calculator.RequestOf(Typed("Мелочь", {"0", "0", "0"}, {"", "", ""}, "95"));
    const TAnswer Whole = Calculator.Calculate(Request, Shape(1000, 10), nullptr);
    ASSERT_FALSE(Whole->InPages());
    const std::size_t All = Whole->Results().size();
    ASSERT_GT(All, 25u);

    TAnswer Paged = Calculator.Calculate(Request, Shape(5, 10), nullptr);
    ASSERT_TRUE(Paged->InPages());
    EXPECT_EQ(Paged->Results().size(), 10u);
    const TAnswer First = Paged;
    while (Calculator.CanLoadMore(*Paged)) {
        const TBestPage Page = Calculator.NextPage(*Paged, nullptr);
        Paged = TCalculator::WithPage(std::move(Paged), Page);
    }
    // The pages put the whole list together; the first answer, still held, is as it was.
    EXPECT_EQ(Counts(*Paged), Counts(*Whole));
    EXPECT_EQ(First->Results().size(), 10u);

    const TSortKey ByCost{TCalcSortField::sfCost, 0, true};
    std::vector<TResultId> Order = Calculator.OrderOf(*Whole, ByCost, nullptr);
    const TAnswer Held = Whole;
    TAnswer Sorted = TCalculator::Reordered(TAnswer(Whole), std::move(Order), ByCost);
    EXPECT_EQ(Sorted->Engine().Order.Last(), ByCost);
    EXPECT_EQ(Held->Engine().Order.Last(), TListOrder().Last());
    TListOrder Order2;
    Order2.Then(ByCost);
    const TAnswer Best = Calculator.BestRows(*Paged, Order2, false, nullptr);
    ASSERT_EQ(Best->Results().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(std::ranges::equal(Best->Results()[i].RegCounts, Sorted->Results()[i].RegCounts)) << i;
}

// The inputs on screen are the answer's while they say the same, numbers compared by value.
TEST_F(CalculatorTest, TellsWhetherTheInputsAreTheAnswers) {
    TCalculator Calculator(Settings);
    const TTypedInputs Asked = Typed("Шесть и пять", {"0", "2"}, {"", "3"}, "90");
    EXPECT_FALSE(Calculator.InputsDiffer(Asked));
    Calculator.Show(Calculator.Calculate(Calculator.RequestOf(Asked), Shape(100, 10), nullptr), Asked);
    EXPECT_FALSE(Calculator.InputsDiffer(Typed("Шесть и пять", {"00", " 2"}, {"0", "03"}, "090")));
    EXPECT_TRUE(Calculator.InputsDiffer(Typed("Шесть и пять", {"0", "2"}, {"", "4"}, "90")));
    EXPECT_TRUE(Calculator.InputsDiffer(Typed("Шесть и пять", {"0", "2"}, {"", "3"}, "91")));
    EXPECT_TRUE(Calculator.InputsDiffer(Typed("Мелочь", {"0", "2"}, {"", "3"}, "90")));
    // A price is an input like the others; an empty one is a price not given.
    EXPECT_FALSE(Calculator.InputsDiffer(Typed("Шесть и пять", {"0", "2"}, {"", "3"}, "90", {"", " "})));
    EXPECT_TRUE(Calculator.InputsDiffer(Typed("Шесть и пять", {"0", "2"}, {"", "3"}, "90", {"", "5"})));
    Calculator.Forget();
    EXPECT_FALSE(Calculator.InputsDiffer(Typed("Мелочь", {}, {}, "")));
}

// A price of the player's is the price of a unit in every figure of the answer; the request keeps it.
TEST_F(CalculatorTest, APriceOfThePlayersIsThePriceInUse) {
    const TCalculator Calculator(Settings);
    const TCalcRequest Request =
        Calculator.RequestOf(Typed("Шесть и пять", {"0", "0"}, {"", ""}, "90", {"", "-5"}));
    EXPECT_EQ(Request.Prices, (ALongInts{30, -5}));
    const TAnswer Answer = Calculator.Calculate(Request, Shape(100, 10), nullptr);
    // Two units of copper at -5 each, one of each metal, two of steel.
    ASSERT_EQ(Answer->Results().size(), 3u);
    EXPECT_EQ(Answer->Results()[0].Cost, -10);
    EXPECT_EQ(Answer->Results()[1].Cost, 25);
    EXPECT_EQ(Answer->Results()[2].Cost, 60);
}

// An answer keeps the recipe it was worked out from: the configuration read again, with that recipe
// gone, leaves the answer whole.
TEST_F(CalculatorTest, AnAnswerOutlivesTheConfigurationItCameFrom) {
    TCalculator Calculator(Settings);
    const TTypedInputs Asked = Typed("Шесть и пять", {"0", "0"}, {"", ""}, "90");
    Calculator.Show(Calculator.Calculate(Calculator.RequestOf(Asked), Shape(100, 10), nullptr), Asked);
    EXPECT_FALSE(Calculator.AnswerFromPreviousData());
    const TScratchDir Dir;
    ASSERT_TRUE(Settings.LoadFromFile(
        Dir.Write("config.ini",
                  "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Reagents]\r\nName: Олово\r\n"
                  "[Recipes]\r\nName: Другой; ServerType: Примеры\r\n[RecipesRegs]\r\n"
                  "RecipeName: Другой; RegName: Олово; CraftPrcnt: 1\r\n")));
    Calculator.ConfigurationReplaced();
    EXPECT_TRUE(Calculator.AnswerFromPreviousData());
    const TCalcAnswer& Answer = *Calculator.Answer();
    EXPECT_EQ(Answer.Request().Recipe->Name, "Шесть и пять");
    EXPECT_EQ(Answer.Engine().Recipe->Regs[1].RegName, "Медь");
    const TSortKey ByCost{TCalcSortField::sfCost, 0, false};
    Calculator.Reorder(Calculator.OrderOf(Answer, ByCost, nullptr), ByCost);
    EXPECT_EQ(Calculator.Answer()->Engine().Recipe->Name, "Шесть и пять");
    EXPECT_EQ(Calculator.Answer()->Results()[0].Cost, 40);
    // A new answer is of the data read now.
    const TTypedInputs Other = Typed("Другой", {"0"}, {""}, "99");
    Calculator.Show(Calculator.Calculate(Calculator.RequestOf(Other), Shape(100, 10), nullptr), Other);
    EXPECT_FALSE(Calculator.AnswerFromPreviousData());
}

// Two calculators over the same configuration keep answers of their own.
TEST_F(CalculatorTest, TwoCalculatorsLiveSideBySide) {
    TCalculator Left(Settings);
    TCalculator Right(Settings);
    const TTypedInputs A = Typed("Шесть и пять", {"0", "0"}, {"", ""}, "90");
    const TTypedInputs B = Typed("Мелочь", {"0", "0", "0"}, {"", "", ""}, "99");
    Left.Show(Left.Calculate(Left.RequestOf(A), Shape(100, 10), nullptr), A);
    Right.Show(Right.Calculate(Right.RequestOf(B), Shape(100, 10), nullptr), B);
    EXPECT_EQ(Left.Answer()->Request().Recipe->Name, "Шесть и пять");
    EXPECT_EQ(Right.Answer()->Request().Recipe->Name, "Мелочь");
    EXPECT_EQ(Left.Answer()->Results().size(), 3u);
    EXPECT_FALSE(Left.InputsDiffer(A));
    EXPECT_TRUE(Right.InputsDiffer(A));
}

} // namespace
