#include "ExampleRecipes.h"
#include "common/ScratchDir.h"
#include "core/CraftPlanner.h"
#include "platform/NumberConversion.h"
#include "presentation/PlanText.h"
#include "recipes/QFR_Settings.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// The plan page's workflow without a window: crafts added, changed and removed, the one stock by
// reagent name, the request they make, and the answer's text.

namespace {

const std::string& Config = ExampleRecipesConfig;

class CraftPlannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TScratchDir Dir;
        ASSERT_TRUE(Settings.LoadFromFile(Dir.Write("config.ini", Config)));
    }

    // The calculator page's inputs, with a stock of its own that the plan does not take.
    static TTypedInputs Craft(const std::string& Recipe, std::vector<std::string> Limits,
                              const std::string& Done) {
        std::vector<std::string> Stock(Limits.size(), "7");
        return {"Примеры", Recipe, std::move(Limits), std::move(Stock), Done, {}};
    }

    TQFR_Settings Settings;
    TCalculator Calculator{Settings};
    TCraftPlanner Planner{Calculator};
};

TEST_F(CraftPlannerTest, CraftsAndOneStockMakeTheRequest) {
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.Add(Craft("Мелочь", {"0", "0", "0"}, "99"));
    // Each name once, in the order met: the two copper rows of the second recipe share one stock.
    EXPECT_EQ(Planner.StockNames(), (std::vector<std::string>{"Сталь", "Медь"}));
    Planner.SetStock("Медь", " 3 ");
    Planner.SetStock("Олово", "5");
    const TPlanRequest Request = Planner.Request();
    ASSERT_EQ(Request.Crafts.size(), 2U);
    EXPECT_EQ(Request.Crafts[1].Recipe, Settings.Recipes[1].get());
    EXPECT_EQ(Request.Crafts[0].Stock, (ALongInts{0, 0}));
    // An empty stock is none, and a name no craft uses stays out.
    EXPECT_EQ(Request.Stock, (std::vector<std::pair<std::string, std::int32_t>>{{"Медь", 3}}));
}

TEST_F(CraftPlannerTest, ACraftIsChangedAndRemoved) {
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.Add(Craft("Мелочь", {"0", "0", "0"}, "99"));
    Planner.SetDone(0, "80");
    // Fewer numbers than reagents: the rest are the calculator's choice.
    Planner.SetLimits(1, " 4  -1 ");
    EXPECT_EQ(TCraftPlanner::LimitsText(Planner.Crafts()[1]), "4 -1 0");
    TPlanRequest Request = Planner.Request();
    EXPECT_EQ(Request.Crafts[0].AlreadyDone, StrToExactDecimal("80"));
    EXPECT_EQ(Request.Crafts[1].Limits, (ALongInts{4, -1, 0}));
    Planner.Remove(0);
    Planner.Remove(5);
    Request = Planner.Request();
    ASSERT_EQ(Request.Crafts.size(), 1U);
    EXPECT_EQ(Request.Crafts[0].Recipe, Settings.Recipes[1].get());
    EXPECT_EQ(Planner.StockNames(), (std::vector<std::string>{"Сталь", "Медь"}));
}

TEST_F(CraftPlannerTest, MalformedInputsAreRefusedWithTheirCraft) {
    EXPECT_THROW(Planner.Request(), std::runtime_error);
    const struct {
        const char* Name;
        std::function<void(TCraftPlanner&)> Change;
        std::string Message;
    } Cases[] = {
        {"too many limits", [](TCraftPlanner& P) { P.SetLimits(1, "1 2 3"); },
         "Крафт 2: ограничений 3, а реагентов в рецепте 2."},
        {"a stock below 0", [](TCraftPlanner& P) { P.SetStock("Медь", "-1"); },
         "Запас реагента «Медь» должен быть целым числом от 0: «-1»."},
        {"a stock not a number", [](TCraftPlanner& P) { P.SetStock("Сталь", "2x"); },
         "Запас реагента «Сталь» должен быть целым числом от 0: «2x»."},
    };
    for (const auto& Case : Cases) {
        TCraftPlanner Plan(Calculator);
        Plan.Add(Craft("Мелочь", {"0", "0", "0"}, "99"));
        Plan.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
        Case.Change(Plan);
        try {
            (void)Plan.Request();
            ADD_FAILURE() << Case.Name << ": accepted";
        } catch (const std::runtime_error& Error) {
            EXPECT_EQ(Error.what(), Case.Message) << Case.Name;
        }
    }
    // The calculator's own message, with the craft it is about in front.
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "много"));
    try {
        (void)Planner.Request();
        ADD_FAILURE() << "a malformed percentage accepted";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(std::string(Error.what()).rfind("Крафт 2: ", 0), 0U) << Error.what();
    }
}

// Two crafts of the worked example from 90 % with two steel in stock: one makes 2 steel from the
// stock, the other 2 copper for 40.
TEST_F(CraftPlannerTest, TheAnswerSharesTheStockAndSaysItInTheChecksWords) {
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.SetStock("Сталь", "2");
    const TPlanRequest Request = Planner.Request();
    const TPlanShown Shown = Planner.Solve(Request, nullptr);
    EXPECT_EQ(Shown.Answer.Cost, 40);
    EXPECT_EQ(Shown.Answer.Units, 4U);
    EXPECT_EQ(Shown.Text, PlanText(Request, Shown.Answer));
    EXPECT_NE(Shown.Text.find("Крафт 2: Примеры/Шесть и пять, готово 90 %\n"), std::string::npos)
        << Shown.Text;
    const std::string Last = "Итого: единиц 4, докупить на 40.";
    EXPECT_EQ(Shown.Text.substr(Shown.Text.size() - Last.size()), Last);
    EXPECT_FALSE(Planner.Shown());
    EXPECT_FALSE(Planner.InputsDiffer());
    Planner.Show(Shown);
    ASSERT_TRUE(Planner.Shown());
    EXPECT_EQ(Planner.Shown()->Text, Shown.Text);
}

// The answer on view is the inputs' until one of them changes its value.
TEST_F(CraftPlannerTest, AnAnswerKnowsWhetherItIsStillTheInputs) {
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.SetStock("Сталь", "2");
    Planner.Show(Planner.Solve(Planner.Request(), nullptr));
    EXPECT_FALSE(Planner.InputsDiffer());
    // Written otherwise, the same.
    Planner.SetStock("Сталь", " 02");
    Planner.SetStock("Олово", "5");
    Planner.SetDone(0, " 90 ");
    EXPECT_FALSE(Planner.InputsDiffer());
    Planner.SetStock("Медь", "0");
    EXPECT_FALSE(Planner.InputsDiffer());
    const struct {
        const char* Name;
        std::function<void(TCraftPlanner&)> Change;
    } Changes[] = {
        {"the stock", [](TCraftPlanner& P) { P.SetStock("Медь", "1"); }},
        {"a percentage", [](TCraftPlanner& P) { P.SetDone(0, "80"); }},
        {"a limit", [](TCraftPlanner& P) { P.SetLimits(0, "0 3"); }},
        {"a craft added",
         [](TCraftPlanner& P) {
             P.Add(Craft("Мелочь", {"0", "0", "0"}, "99"));
         }},
        {"a craft removed", [](TCraftPlanner& P) { P.Remove(0); }},
    };
    for (const auto& Change : Changes) {
        TCraftPlanner Plan(Calculator);
        Plan.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
        Plan.Show(Plan.Solve(Plan.Request(), nullptr));
        Change.Change(Plan);
        EXPECT_TRUE(Plan.InputsDiffer()) << Change.Name;
    }
}

TEST_F(CraftPlannerTest, ACraftWithoutVariantsIsNamedWithTheCalculatorsReason) {
    Planner.Add(Craft("Шесть и пять", {"0", "0"}, "90"));
    Planner.Add(Craft("Шесть и пять", {"-1", "-1"}, "50"));
    const TPlanRequest Request = Planner.Request();
    const TPlanShown Shown = Planner.Solve(Request, nullptr);
    ASSERT_EQ(Shown.Answer.Impossible, std::optional<std::size_t>(1));
    const std::string Why = Calculator.WhyNoVariant(Request.Crafts[1]);
    ASSERT_FALSE(Why.empty());
    EXPECT_EQ(Shown.Text, "Крафт 2 (Примеры/Шесть и пять, готово 50 %) не завершить. " + Why);
}

} // namespace
