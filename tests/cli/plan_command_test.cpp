/*
 * Runs the plan command on the shipped sample configuration and compares its tsv, text and json
 * output, or its refusal, with exact expected text. RunPlan puts the common arguments before those
 * a test gives, and the order of the latter matters: --limit and --price follow the --craft they
 * belong to, while the stock from --have is shared between the crafts. The expected figures rest
 * on the sample's reagents and prices, so an edit there can change them. A plan, or the finding
 * that none is possible, exits with 0, refused arguments with 2 and an unknown recipe with 1.
 */
#include "cli/cli_run_helpers.h"

#include <gtest/gtest.h>

namespace {

// Extra comes after the command and its --config, so a test can start directly with --craft and
// keep its options in the order they are to be read.
TCliRun RunPlan(std::vector<std::string> Extra) {
    std::vector<std::string> Args{"plan", "--config", ShippedConfigPath()};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    return RunCli(Args);
}

const std::string Header = "craft\tserver\trecipe\tdone\treagent\tunits\tfrom_stock\tto_buy\tcost\tloss\n";
// A craft is written as server type, recipe and percentage already done: this one starts from 0 %,
// the amulet below from 40 %.
const std::string Staff = "Классика/Посох странника@0";
const std::string Amulet = "Ускоренный/Амулет зари@40";

TEST(PlanCommand, TheStockGoesToTheCraftItSavesMostOn) {
    // A moonstone (20 %) saves four resins (160) in the staff and two saps (120) in the amulet.
    const TCliRun Run =
        RunPlan({"--craft", Staff, "--craft", Amulet, "--have", "Лунный камень=3", "--format", "tsv"});
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.ExitStatus, 0);
    // Three moonstones cover 60 % of the staff and eight resins at 40 the other 40 %, which costs
    // 320; the amulet then needs eight saps at 60, or 480. Together that is 800, against 920 if
    // the amulet took the moonstones. Reagents with no units keep their rows.
    EXPECT_EQ(Run.Out, Header + "1\tКлассика\tПосох странника\t0\tЛунный камень\t3\t3\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tПыль звёздного клёна\t0\t0\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tСок огнецвета\t0\t0\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tЯнтарная смола\t8\t0\t8\t320\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tЛунный камень\t0\t0\t0\t0\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tСок огнецвета\t8\t0\t8\t480\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tРоса папоротника\t0\t0\t0\t0\t0\n");
}

// The -1 excludes the first reagent of the staff, the moonstone, and leaves its other reagents and
// the whole amulet unlimited. The staff then takes 20 resins for 800, and the amulet uses the
// three moonstones and buys two saps for 120.
TEST(PlanCommand, ALimitBelongsToTheCraftBeforeIt) {
    // Without moonstones in the staff they go to the amulet.
    const TCliRun Run = RunPlan({"--craft", Staff, "--limit", "-1", "--craft", Amulet, "--have",
                                 "Лунный камень=3", "--format", "tsv"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, Header + "1\tКлассика\tПосох странника\t0\tЛунный камень\t0\t0\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tПыль звёздного клёна\t0\t0\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tСок огнецвета\t0\t0\t0\t0\t0\n"
                                "1\tКлассика\tПосох странника\t0\tЯнтарная смола\t20\t0\t20\t800\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tЛунный камень\t3\t3\t0\t0\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tСок огнецвета\t2\t0\t2\t120\t0\n"
                                "2\tУскоренный\tАмулет зари\t40\tРоса папоротника\t0\t0\t0\t0\t0\n");
}

// The price of 10 follows the second craft and applies to its only reagent, so the resin in the
// first craft still costs 40. The stock also comes after the second craft, yet the first one uses
// it. Two resins give 20 % where 15 % is missing, hence the loss of 5 %. The shopping list leaves
// out reagents with no units, and its total is 1 × 40 + 4 × 10 = 80.
TEST(PlanCommand, TextShowsEachCraftTheShoppingListAndTheTotal) {
    const TCliRun Run =
        RunPlan({"--craft", "Ускоренный/Плащ сумерек@85", "--craft", "Классика/Кольцо прилива@50", "--price",
                 "10", "--have", "Янтарная смола=1"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, "Крафт 1: Ускоренный/Плащ сумерек, готово 85 %\n"
                       "  Реагент             Единиц  Из запаса  Докупить  Стоимость\n"
                       "  Перо грозовой совы       0          0         0          0\n"
                       "  Роса папоротника         0          0         0          0\n"
                       "  Янтарная смола           2          1         1         40\n"
                       "  Единиц: 2, стоимость: 40, потеря: 5 %\n"
                       "\n"
                       "Крафт 2: Классика/Кольцо прилива, готово 50 %\n"
                       "  Реагент             Единиц  Из запаса  Докупить  Стоимость\n"
                       "  Чешуя речного змея       4          0         4         40\n"
                       "  Единиц: 4, стоимость: 40, потеря: 0 %\n"
                       "\n"
                       "Список покупок\n"
                       "  Реагент             Нужно  Из запаса  Докупить  Стоимость\n"
                       "  Янтарная смола          2          1         1         40\n"
                       "  Чешуя речного змея      4          0         4         40\n"
                       "Итого: единиц 6, докупить на 80.\n");
}

TEST(PlanCommand, SaysWhichCraftCannotBeCompletedAndWhy) {
    // The staff has four reagents, so it takes four limits of -1 to exclude them all. The amulet
    // could be made, but one impossible craft replaces the whole plan: nothing is printed for
    // craft 1.
    const TCliRun Text = RunPlan({"--craft", Amulet, "--craft", Staff, "--limit", "-1", "--limit", "-1",
                                  "--limit", "-1", "--limit", "-1"});
    // That a craft cannot be completed is an answer, not an error, so the status stays 0.
    EXPECT_EQ(Text.ExitStatus, 0);
    EXPECT_EQ(Text.Out,
              "Крафт 2 (Классика/Посох странника, готово 0 %) не завершить. Вариантов нет: все реагенты "
              "исключены (количество -1).\n");
    const TCliRun Json = RunPlan({"--craft", "Классика/Посох странника@100", "--format", "json"});
    EXPECT_EQ(Json.ExitStatus, 0);
    // The crafts are still listed as asked, with the percentage as a string, and `craft` counts
    // from 1. The order of the keys is part of the compared text.
    EXPECT_EQ(Json.Out,
              "{\"crafts\":[{\"done\":\"100\",\"recipe\":\"Посох странника\",\"server\":\"Классика\"}],"
              "\"impossible\":{\"craft\":1,\"reason\":\"Вариантов нет: предмет уже готов (100 % или "
              "больше).\"}}\n");
}

struct TPlanUsageCase {
    const char* Name;
    std::vector<std::string> Args;
    // 2 when the arguments themselves are wrong, 1 when they are well formed but name a recipe the
    // configuration lacks.
    int Status;
    std::string Err;
};

class PlanCommandRefusalTest : public ::testing::TestWithParam<TPlanUsageCase> {};

TEST_P(PlanCommandRefusalTest, SaysWhy) {
    const TPlanUsageCase& Case = GetParam();
    const TCliRun Run = RunPlan(Case.Args);
    EXPECT_EQ(Run.ExitStatus, Case.Status);
    // Holds even when an earlier craft is valid, as in the UnknownRecipe case: no part of a plan
    // is printed before the refusal.
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, Case.Err);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlanCommandRefusalTest, ::testing::Values(
    TPlanUsageCase{"LimitBeforeAnyCraft", {"--limit", "2", "--craft", Staff}, 2,
                   "--limit: задаётся после --craft, к которому относится.\n"},
    TPlanUsageCase{"CraftWithoutPercentage", {"--craft", "Классика/Посох странника"}, 2,
                   "--craft: «Классика/Посох странника» — нужно ТИП_СЕРВЕРА/РЕЦЕПТ@ПРОЦЕНТ, например «x10/Посох@40».\n"},
    TPlanUsageCase{"PercentageNotANumber", {"--craft", "Классика/Посох странника@сорок"}, 2,
                   "--craft: «сорок» — не число (дробь пишется через запятую или точку: 72,5).\n"},
    TPlanUsageCase{"StockWithoutName", {"--craft", Staff, "--have", "40"}, 2,
                   "--have: «40» — нужно НАЗВАНИЕ=N, например «Лунный камень=40».\n"},
    TPlanUsageCase{"NegativeStock", {"--craft", Staff, "--have", "Лунный камень=-1"}, 2,
                   "--have: «Лунный камень=-1» — запас не может быть отрицательным (если реагента нет, укажите 0).\n"},
    TPlanUsageCase{"MoreLimitsThanReagents", {"--craft", "Классика/Кольцо прилива@0", "--limit", "1", "--limit", "2"}, 2,
                   "--limit крафта 1: задано 2, а реагентов в рецепте 1.\n"},
    TPlanUsageCase{"UnknownRecipe", {"--craft", Staff, "--craft", "Классика/Шлем@0"}, 1,
                   "Нет рецепта «Шлем» для типа сервера «Классика».\n"}),
    [](const ::testing::TestParamInfo<TPlanUsageCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

} // namespace
