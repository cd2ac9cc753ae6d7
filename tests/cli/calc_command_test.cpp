#include "cli/cli_run_helpers.h"

#include <gtest/gtest.h>

namespace {

// Extra goes after the fixed arguments, so a test can give further options but the recipe and
// server type are already chosen. A test that needs another server type or file calls RunCli
// itself.
TCliRun RunCalc(const std::string& Recipe, std::vector<std::string> Extra) {
    std::vector<std::string> Args{
        "calc", "--config", TestDataPath("calc_examples.ini"), "--server", "Примеры", "--recipe", Recipe};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    return RunCli(Args);
}

// Args holds only the options that differ between cases; the test body adds the tsv format. Out is
// the whole expected output, header included, so a changed column or row order fails the case.
struct TCalcCliCase {
    const char* Name;
    std::string Recipe;
    std::vector<std::string> Args;
    std::string Out;
};

class CalcCommandTsvTest : public ::testing::TestWithParam<TCalcCliCase> {};

// Standard error is compared first, so a run that fails shows its message before the mismatch of
// status and output.
TEST_P(CalcCommandTsvTest, PrintsTheVariants) {
    const TCalcCliCase& Case = GetParam();
    std::vector<std::string> Args = Case.Args;
    Args.insert(Args.end(), {"--format", "tsv"});
    const TCliRun Run = RunCalc(Case.Recipe, Args);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, Case.Out);
}

// Shared by the recipes made of these two reagents. In the rows, bad is 1 for a non-optimal
// variant, and better is the row number, counted from 1, of a better variant. With 90 done, 10 is
// needed: 5 + 5 loses 0, 6 + 5 loses 1 and names row 1, 6 + 6 loses 2 and names row 2. Sorting
// renumbers these references: by descending cost the 6 + 5 row names row 3.
const std::string SixFiveHeader = "total\tcost\tloss\tСталь\tМедь\tbad\tbetter\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, CalcCommandTsvTest, ::testing::Values(
    TCalcCliCase{"SixAndFiveAll", "Шесть и пять", {"--done", "90", "--all"},
                 SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n2\t50\t1\t1\t1\t1\t1\n2\t60\t2\t2\t0\t1\t2\n"},
    TCalcCliCase{"SixAndFiveOptimalOnly", "Шесть и пять", {"--done", "90"}, SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n"},
    // Limits follow the loaded order, strongest first, whatever the file's order.
    TCalcCliCase{"TenAndThree", "Десять и три", {"--done", "85", "--limit", "0"},
                 SixFiveHeader + "3\t90\t1\t1\t2\t0\t\n5\t100\t0\t0\t5\t0\t\n"},
    TCalcCliCase{"SingleSeven", "Семь", {"--done", "80"}, "total\tcost\tloss\tСталь\tbad\tbetter\n3\t300\t1\t3\t0\t\n"},
    TCalcCliCase{"TenthTimesTen", "Десятая", {"--done", "99"}, "total\tcost\tloss\tПыль\tbad\tbetter\n10\t1000\t0\t10\t0\t\n"},
    // 3 × 0,3 + 0,1 is exactly 1; 3 × 0,3 + 2 × 0,1 would waste a whole 0,1.
    TCalcCliCase{"ThreeTenthsAndTenth", "Три десятых", {"--done", "99", "--all"},
                 "total\tcost\tloss\tМедь\tПыль\tbad\tbetter\n4\t400\t0\t3\t1\t0\t\n"
                 "6\t600\t0\t2\t4\t0\t\n8\t800\t0\t1\t7\t0\t\n10\t1000\t0\t0\t10\t0\t\n"},
    // Losses are the exact decimals, with a point.
    TCalcCliCase{"LossAsADecimal", "Три десятых", {"--done", "98.95", "--limit", "-1"},
                 "total\tcost\tloss\tМедь\tПыль\tbad\tbetter\n11\t1100\t0.05\t0\t11\t0\t\n"},
    TCalcCliCase{"ExplicitLimits", "Шесть и пять", {"--done", "90", "--all", "--limit", "1", "--limit", "3"},
                 SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n2\t50\t1\t1\t1\t1\t1\n"},
    TCalcCliCase{"UnusedReagent", "Шесть и пять", {"--done", "89.5", "--limit", "0", "--limit=-1"},
                 SixFiveHeader + "2\t60\t1.5\t2\t0\t0\t\n"},
    // The text table's form of a fraction is taken back, the point of earlier scripts too.
    TCalcCliCase{"DoneWithAComma", "Шесть и пять", {"--done", "89,5", "--limit", "0", "--limit=-1"},
                 SixFiveHeader + "2\t60\t1.5\t2\t0\t0\t\n"},
    TCalcCliCase{"NothingToDo", "Шесть и пять", {"--done", "100"}, SixFiveHeader},
    TCalcCliCase{"SortByCostDescending", "Шесть и пять", {"--done", "90", "--all", "--sort", "cost:desc"},
                 SixFiveHeader + "2\t60\t2\t2\t0\t1\t2\n2\t50\t1\t1\t1\t1\t3\n2\t40\t0\t0\t2\t0\t\n"},
    TCalcCliCase{"SortByReagent", "Шесть и пять", {"--done", "90", "--all", "--sort", "reg:1"},
                 SixFiveHeader + "2\t60\t2\t2\t0\t1\t2\n2\t50\t1\t1\t1\t1\t3\n2\t40\t0\t0\t2\t0\t\n"},
    // Each sort starts from the previous one's order: the zero losses stay ordered by reagent 0.
    TCalcCliCase{"SortsApplyInOrder", "Три десятых", {"--done", "99", "--sort", "reg:0", "--sort", "loss"},
                 "total\tcost\tloss\tМедь\tПыль\tbad\tbetter\n10\t1000\t0\t0\t10\t0\t\n8\t800\t0\t1\t7\t0\t\n"
                 "6\t600\t0\t2\t4\t0\t\n4\t400\t0\t3\t1\t0\t\n"},
    // The cost is what is still to buy: two steel in stock make the dearest variant free, and a move
    // to copper then saves nothing, so no variant is non-optimal any more.
    TCalcCliCase{"StockMakesAVariantFree", "Шесть и пять", {"--done", "90", "--all", "--have", "2"},
                 SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n2\t20\t1\t1\t1\t0\t\n2\t0\t2\t2\t0\t0\t\n"},
    // One steel in stock: the second steel is still bought, and (2, 0) is beaten by (1, 1).
    TCalcCliCase{"StockCoversPartOfAReagent", "Шесть и пять", {"--done", "90", "--all", "--have", "1"},
                 SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n2\t20\t1\t1\t1\t0\t\n2\t30\t2\t2\t0\t1\t2\n"},
    // A stock of the weaker reagent alone, given after the stronger one's 0.
    TCalcCliCase{"StockOfTheSecondReagent", "Шесть и пять", {"--done", "90", "--all", "--have", "0", "--have", "1"},
                 SixFiveHeader + "2\t20\t0\t0\t2\t0\t\n2\t30\t1\t1\t1\t1\t1\n2\t60\t2\t2\t0\t1\t2\n"},
    // Without stock (3, 1) is the cheapest at 400 and (2, 4) costs 600; five dust in stock bring
    // (2, 4) down to 200.
    TCalcCliCase{"StockChangesTheCheapestVariant", "Три десятых", {"--done", "99", "--have", "0", "--have", "5", "--sort", "cost"},
                 "total\tcost\tloss\tМедь\tПыль\tbad\tbetter\n6\t200\t0\t2\t4\t0\t\n4\t300\t0\t3\t1\t0\t\n"
                 "8\t300\t0\t1\t7\t0\t\n10\t500\t0\t0\t10\t0\t\n"}),
    [](const ::testing::TestParamInfo<TCalcCliCase>& Info) { return std::string(Info.param.Name); });

// Steel (6 %) costs 30 a unit in the file, copper (5 %) the recipe's 20; from 90 % the variants are
// (0, 2), (1, 1) and (2, 0), and without --price the last two are non-optimal (SixAndFiveAll).
INSTANTIATE_TEST_SUITE_P(Prices, CalcCommandTsvTest, ::testing::Values(
    // Steel at 10 makes (2, 0) the cheapest at 20; a move to copper at 20 then costs more, so no
    // variant is non-optimal. Copper, after the last value, keeps its price.
    TCalcCliCase{"PriceChangesTheCheapestVariant", "Шесть и пять", {"--done", "90", "--all", "--price", "10", "--sort", "cost"},
                 SixFiveHeader + "2\t20\t2\t2\t0\t0\t\n2\t30\t1\t1\t1\t0\t\n2\t40\t0\t0\t2\t0\t\n"},
    // "-" keeps copper at the recipe's 20 (its row says -1), not 0 nor -1.
    TCalcCliCase{"DashKeepsTheRecipesPrice", "Шесть и пять", {"--done", "90", "--all", "--price", "10", "--price", "-"},
                 SixFiveHeader + "2\t40\t0\t0\t2\t0\t\n2\t30\t1\t1\t1\t0\t\n2\t20\t2\t2\t0\t0\t\n"},
    // Copper dearer than steel's own 30, kept by "-": a move to it costs more, and (1, 1) and (2, 0)
    // become optimal.
    TCalcCliCase{"DearerWeakerReagentMakesVariantsOptimal", "Шесть и пять", {"--done", "90", "--all", "--price", "-", "--price", "35"},
                 SixFiveHeader + "2\t70\t0\t0\t2\t0\t\n2\t65\t1\t1\t1\t0\t\n2\t60\t2\t2\t0\t0\t\n"},
    // At the same price the move costs no more: still non-optimal.
    TCalcCliCase{"EqualPricesKeepTheMarks", "Шесть и пять", {"--done", "90", "--all", "--price", "-", "--price", "30"},
                 SixFiveHeader + "2\t60\t0\t0\t2\t0\t\n2\t60\t1\t1\t1\t1\t1\n2\t60\t2\t2\t0\t1\t2\n"},
    // 0 is a price (not "automatic", as for a limit), and so is -1 (not the recipe's, as in the file).
    TCalcCliCase{"ZeroIsAPrice", "Шесть и пять", {"--done", "90", "--all", "--price", "0", "--price", "0"},
                 SixFiveHeader + "2\t0\t0\t0\t2\t0\t\n2\t0\t1\t1\t1\t1\t1\n2\t0\t2\t2\t0\t1\t2\n"},
    TCalcCliCase{"MinusOneIsAPrice", "Шесть и пять", {"--done", "90", "--all", "--price", "-", "--price", "-1"},
                 SixFiveHeader + "2\t-2\t0\t0\t2\t0\t\n2\t29\t1\t1\t1\t1\t1\n2\t60\t2\t2\t0\t1\t2\n"},
    // A negative number after the option is its value, not an option of its own.
    TCalcCliCase{"NegativePrice", "Шесть и пять", {"--done", "90", "--price", "-5", "--sort", "cost"},
                 SixFiveHeader + "2\t-10\t2\t2\t0\t0\t\n2\t15\t1\t1\t1\t0\t\n2\t40\t0\t0\t2\t0\t\n"},
    TCalcCliCase{"TopWithAPrice", "Шесть и пять", {"--done", "90", "--price", "10", "--top", "1", "--sort", "cost"},
                 SixFiveHeader + "2\t20\t2\t2\t0\t0\t\n"},
    // One steel in stock, copper at 35: (2, 0) buys one steel for 30 and (1, 1) one copper for 35, so
    // the move that makes (2, 0) non-optimal without the price (StockCoversPartOfAReagent) now costs more.
    TCalcCliCase{"PriceWithStock", "Шесть и пять", {"--done", "90", "--all", "--have", "1", "--price", "-", "--price", "35", "--sort", "cost"},
                 SixFiveHeader + "2\t30\t2\t2\t0\t0\t\n2\t35\t1\t1\t1\t0\t\n2\t70\t0\t0\t2\t0\t\n"}),
    [](const ::testing::TestParamInfo<TCalcCliCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(CalcCommandTest, TextIsTheGridsTableAlignedByCharacters) {
    // Cyrillic letters take two bytes each in UTF-8, so widths counted in bytes would shift the
    // columns against their headings. The summary counts the non-optimal rows and says that they
    // are shown, because of --all.
    const TCliRun Run = RunCalc("Шесть и пять", {"--done", "90", "--all"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, "Количество  Стоимость  Потери %  Сталь  Медь  Лучше\n"
                       "         2         40         0      0     2\n"
                       "         2         50         1      1     1      1\n"
                       "         2         60         2      2     0      2\n"
                       "Вариантов: 3, из них неоптимальных: 2 (показаны)\n");
}

// A fraction takes a comma whatever the regional settings of the run, and every row counts for the
// widths, not only the first.
TEST(CalcCommandTest, TextWritesFractionsWithACommaAndWidensColumnsForAnyRow) {
    // The needed 1 % is met exactly with 0 to 3 units of 0,3 and the rest in units of 0,1. All
    // four rows lose nothing, so none is non-optimal even with --all, and the last column stays
    // blank.
    const TCliRun Run = RunCalc("Три десятых", {"--done", "99", "--all"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "Количество  Стоимость  Потери %  Медь  Пыль  Лучше\n"
                       "         4        400         0     3     1\n"
                       "         6        600         0     2     4\n"
                       "         8        800         0     1     7\n"
                       "        10       1000         0     0    10\n"
                       "Вариантов: 4, из них неоптимальных: 0\n");
}

// An empty list says why, as the line below the window's grid does.
TEST(CalcCommandTest, TextWithNothingToShowGivesTheReason) {
    // Having nothing to list is an answer and not an error: the reason goes to standard output and
    // the status is 0.
    const TCliRun Done = RunCalc("Шесть и пять", {"--done", "100"});
    EXPECT_EQ(Done.ExitStatus, 0);
    EXPECT_EQ(Done.Out, "Вариантов нет: предмет уже готов (100 % или больше).\n");
    // Copper alone reaches 1 % but always wastes 0,1 or more: the left-out dust bounds the waste.
    const TCliRun WeakestLeftOut = RunCalc("Три десятых", {"--done", "99", "--limit", "0", "--limit", "-1"});
    // Three units give 0,9 and fall short; four give 1,2 and waste 0,2, which is two units of the
    // dust. Setting the dust's limit to -1 bars its use but keeps its 0,1 as the bound on waste.
    EXPECT_EQ(WeakestLeftOut.ExitStatus, 0);
    EXPECT_EQ(WeakestLeftOut.Out,
              "Вариантов нет: каждое сочетание, которое завершает крафт, тратит впустую целую единицу самого "
              "слабого реагента «Пыль» (0,1 %) или больше. Разрешите его с количеством 0 (автоматически), и "
              "варианты будут.\n");
}

// ExitStatus is 2 when the arguments themselves cannot be used and 1 when they are well formed but
// the recipe is not found or the calculation fails.
struct TCalcCliErrorCase {
    const char* Name;
    std::string Recipe;
    std::vector<std::string> Args;
    int ExitStatus;
    std::string Err;
};

class CalcCommandErrorTest : public ::testing::TestWithParam<TCalcCliErrorCase> {};

// Standard output must stay empty on failure, so a script that reads the table never takes a
// message for a row.
TEST_P(CalcCommandErrorTest, ReportsOnStandardError) {
    const TCalcCliErrorCase& Case = GetParam();
    const TCliRun Run = RunCalc(Case.Recipe, Case.Args);
    EXPECT_EQ(Run.ExitStatus, Case.ExitStatus);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, Case.Err);
}

// Ends the messages about a value outside a fixed set of choices, such as a sort key or a format.
// Messages about a malformed number, too many limits or a missing reagent come without it.
const std::string CalcHelpHint = "Справка: quillforge-cli calc --help\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, CalcCommandErrorTest, ::testing::Values(
    TCalcCliErrorCase{"UnknownRecipe", "Пять", {}, 1, "Нет рецепта «Пять» для типа сервера «Примеры».\n"},
    // Values that cannot be used are usage errors too.
    TCalcCliErrorCase{"BadLimit", "Шесть и пять", {"--limit", "1", "--limit", "2 "}, 2, "--limit: «2 » — не целое число.\n"},
    TCalcCliErrorCase{"FractionLimit", "Шесть и пять", {"--limit", "1.5"}, 2, "--limit: «1.5» — не целое число.\n"},
    TCalcCliErrorCase{"TwoSeparatorsInDone", "Шесть и пять", {"--done", "1,5.2"}, 2,
                      "--done: «1,5.2» — не число (дробь пишется через запятую или точку: 72,5).\n"},
    TCalcCliErrorCase{"EmptyDone", "Шесть и пять", {"--done", ""}, 2,
                      "--done: «» — не число (дробь пишется через запятую или точку: 72,5).\n"},
    TCalcCliErrorCase{"BadLimitBeforeAnyRecipe", "Нет такого", {"--limit", "x"}, 2, "--limit: «x» — не целое число.\n"},
    // The engine's message is the window's, quoted as check's warning about it quotes it.
    TCalcCliErrorCase{"DivisionByZero", "Ноль", {"--done", "50"}, 1, "Расчёт остановлен с ошибкой «Division by zero».\n"},
    TCalcCliErrorCase{"ReagentPastTheEnd", "Шесть и пять", {"--done", "90", "--sort", "reg:2"}, 2,
                      "--sort reg:2: такого реагента нет, в рецепте 2 реагента.\n"},
    TCalcCliErrorCase{"TooManyLimits", "Семь", {"--limit", "1", "--limit", "2"}, 2,
                      "--limit: задано 2 значения, а в рецепте 1 реагент.\n"},
    // The stock is given as the limits are, and checked the same way.
    TCalcCliErrorCase{"TooManyStocks", "Шесть и пять", {"--have", "1", "--have", "0", "--have", "2"}, 2,
                      "--have: задано 3 значения, а в рецепте 2 реагента.\n"},
    TCalcCliErrorCase{"BadStock", "Шесть и пять", {"--have", "1", "--have", "2 "}, 2, "--have: «2 » — не целое число.\n"},
    TCalcCliErrorCase{"FractionStock", "Шесть и пять", {"--have", "1,5"}, 2, "--have: «1,5» — не целое число.\n"},
    TCalcCliErrorCase{"BadStockBeforeAnyRecipe", "Нет такого", {"--have", "x"}, 2, "--have: «x» — не целое число.\n"},
    // -1 means "unused" for a limit; a stock has no such value.
    TCalcCliErrorCase{"NegativeStock", "Шесть и пять", {"--have", "0", "--have", "-1"}, 2,
                      "--have: «-1» — запас не может быть отрицательным (если реагента нет, укажите 0).\n"},
    TCalcCliErrorCase{"NegativeStockBeforeAnyRecipe", "Нет такого", {"--have=-20"}, 2,
                      "--have: «-20» — запас не может быть отрицательным (если реагента нет, укажите 0).\n"},
    // The limits are read first, as they come first in the help.
    TCalcCliErrorCase{"BadLimitAndBadStock", "Семь", {"--have", "-1", "--limit", "y"}, 2, "--limit: «y» — не целое число.\n"},
    // A price is given as a limit is, and checked the same way; "-" counts as a value.
    TCalcCliErrorCase{"BadPrice", "Шесть и пять", {"--price", "1", "--price", "x"}, 2, "--price: «x» — не целое число.\n"},
    TCalcCliErrorCase{"FractionPrice", "Шесть и пять", {"--price", "1,5"}, 2, "--price: «1,5» — не целое число.\n"},
    TCalcCliErrorCase{"PriceBeyond32Bits", "Шесть и пять", {"--price", "2147483648"}, 2,
                      "--price: «2147483648» — не целое число.\n"},
    TCalcCliErrorCase{"DashWithABlank", "Шесть и пять", {"--price", " -"}, 2, "--price: « -» — не целое число.\n"},
    TCalcCliErrorCase{"BadPriceBeforeAnyRecipe", "Нет такого", {"--price", "x"}, 2, "--price: «x» — не целое число.\n"},
    TCalcCliErrorCase{"TooManyPrices", "Семь", {"--price", "5", "--price", "-"}, 2,
                      "--price: задано 2 значения, а в рецепте 1 реагент.\n"},
    TCalcCliErrorCase{"BadStockAndBadPrice", "Семь", {"--price", "y", "--have", "x"}, 2, "--have: «x» — не целое число.\n"},
    TCalcCliErrorCase{"UnknownSortKey", "Семь", {"--sort", "price"}, 2,
                      "--sort: «price» не подходит: можно total (количество), cost (стоимость), loss (потери) или "
                      "reg:I (реагент I, считая от 0), с :desc на конце — по убыванию.\n" + CalcHelpHint},
    TCalcCliErrorCase{"NegativeReagentKey", "Семь", {"--sort", "reg:-1"}, 2,
                      "--sort: «reg:-1» не подходит: можно total (количество), cost (стоимость), loss (потери) или "
                      "reg:I (реагент I, считая от 0), с :desc на конце — по убыванию.\n" + CalcHelpHint},
    TCalcCliErrorCase{"UnknownFormat", "Семь", {"--format", "csv"}, 2,
                      "--format: «csv» не подходит: можно text, tsv или json.\n" + CalcHelpHint}),
    [](const ::testing::TestParamInfo<TCalcCliErrorCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

TEST(CalcCommandTest, ServerTypeMustMatchToo) {
    // The second recipe of that name has no reagent rows: the rows went to the first.
    const TCliRun Other = RunCli({"calc", "--config", TestDataPath("calc_examples.ini"), "--server", "Другие",
                                  "--recipe", "Шесть и пять", "--done", "90", "--format", "tsv"});
    // A recipe without reagents is still found: the header loses its reagent columns and the
    // status is 0. A server type that matches no recipe gives status 1 below.
    EXPECT_EQ(Other.ExitStatus, 0);
    EXPECT_EQ(Other.Out, "total\tcost\tloss\tbad\tbetter\n");
    EXPECT_EQ(RunCli({"calc", "--config", TestDataPath("calc_examples.ini"), "--server", "Нет", "--recipe",
                      "Шесть и пять"})
                  .ExitStatus,
              1);
}

// The expected text comes from LoaderMessages for the same path, so the command has to pass the
// loader's messages on unchanged and add nothing of its own.
TEST(CalcCommandTest, RejectedConfigurationPrintsTheLoaderMessages) {
    const std::string Path = TestDataPath("rejected.ini");
    const TCliRun Run = RunCli({"calc", "--config", Path, "--server", "Примеры", "--recipe", "Семь"});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, LoaderMessages(Path));
}

} // namespace

namespace {

// Splits at each newline and drops whatever follows the last one: "a\nb\n" gives two lines, "a\nb"
// only the first. An empty text gives no lines, while an empty line in the middle is kept as an
// empty string.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        Out.push_back(Text.substr(Start, End - Start));
    return Out;
}

// --top N prints the first N rows of what the same command prints without it, tsv's better column
// included where the better variant is among them; a better variant left out leaves the field empty.
TEST(CalcCommandTest, TopPrintsTheHeadOfTheWholeList) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> Commands = {
        {"Шесть и пять", {"--done", "50", "--all"}},
        {"Шесть и пять", {"--done", "50", "--all", "--sort", "cost:desc"}},
        {"Шесть и пять", {"--done", "40", "--sort", "reg:1"}},
        {"Три десятых", {"--done", "95", "--all", "--sort", "loss", "--sort", "reg:0:desc"}},
        {"Три десятых", {"--done", "90,3", "--sort", "total:desc"}},
        {"Десять и три", {"--done", "20", "--all", "--sort", "cost"}},
        // With stock, by what is still to buy; many variants then cost nothing, and the ties fall to
        // the counts.
        {"Шесть и пять", {"--done", "50", "--all", "--have", "4", "--sort", "cost"}},
        {"Три десятых",
         {"--done", "95", "--all", "--have", "3", "--have", "20", "--sort", "cost", "--sort", "loss:desc"}},
        {"Десять и три", {"--done", "20", "--all", "--have", "5", "--have", "20", "--sort", "cost"}},
        {"Десять и три", {"--done", "20", "--have", "2", "--have", "9"}},
        // With prices of the command line, below 0 too, where a cost falls as units are added.
        {"Шесть и пять", {"--done", "50", "--all", "--price", "-5", "--sort", "cost"}},
        {"Три десятых",
         {"--done", "95", "--all", "--price", "-", "--price", "150", "--have", "3", "--have", "2", "--sort",
          "cost", "--sort", "loss:desc"}},
        {"Десять и три", {"--done", "20", "--all", "--price", "0", "--price", "-30", "--sort", "cost:desc"}},
        {"Десять и три", {"--done", "20", "--price", "40", "--price", "-2147483648", "--sort", "cost"}}};
    for (const auto& [Recipe, Args] : Commands) {
        std::vector<std::string> Tsv = Args;
        Tsv.insert(Tsv.end(), {"--format", "tsv"});
        const TCliRun Whole = RunCalc(Recipe, Tsv);
        ASSERT_EQ(Whole.ExitStatus, 0) << Whole.Err;
        const std::vector<std::string> WholeLines = Lines(Whole.Out);
        ASSERT_GT(WholeLines.size(), 3u);
        for (const std::size_t Top :
             {std::size_t{1}, std::size_t{2}, WholeLines.size() / 2, WholeLines.size() + 5}) {
            std::vector<std::string> TopArgs = Tsv;
            TopArgs.insert(TopArgs.end(), {"--top", std::to_string(Top)});
            const TCliRun Head = RunCalc(Recipe, TopArgs);
            SCOPED_TRACE(Recipe + " --top " + std::to_string(Top) + " " + ::testing::PrintToString(Args));
            ASSERT_EQ(Head.ExitStatus, 0) << Head.Err;
            EXPECT_EQ(Head.Err, "");
            const std::vector<std::string> HeadLines = Lines(Head.Out);
            ASSERT_EQ(HeadLines.size(), std::min(Top + 1, WholeLines.size()));
            for (std::size_t i = 0; i < HeadLines.size(); ++i) {
                std::string Expected = WholeLines[i];
                const std::size_t Better = Expected.rfind('\t') + 1;
                if (i > 0 && Better < Expected.size() && std::stoul(Expected.substr(Better)) > Top)
                    Expected.erase(Better);
                EXPECT_EQ(HeadLines[i], Expected) << "line " << i;
            }
        }
    }
}

TEST(CalcCommandTest, TopSaysWhatItShowsAndMarksABetterVariantLeftOut) {
    const TCliRun Run =
        RunCalc("Шесть и пять", {"--done", "90", "--all", "--top", "2", "--sort", "cost:desc"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, "Количество  Стоимость  Потери %  Сталь  Медь  Лучше\n"
                       "         2         60         2      2     0      2\n"
                       "         2         50         1      1     1      —\n"
                       "Показаны лучшие 2 из 3 вариантов (по столбцу «Стоимость», по убыванию), из них "
                       "неоптимальных: 2 (показаны)\n");
}

// The same answer for programs: the rows as tsv gives them, the counts, and the line below the grid.
TEST(CalcCommandTest, JsonGivesTheRowsAndTheCounts) {
    const TCliRun Run = RunCalc("Шесть и пять", {"--done", "90", "--all", "--format", "json"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, "{\n"
                       "  \"reagents\": [\"Сталь\", \"Медь\"],\n"
                       "  \"rows\": [\n"
                       "    {\"total\": 2, \"cost\": 40, \"loss\": 0, \"counts\": [0, 2], \"bad\": false, "
                       "\"better\": null},\n"
                       "    {\"total\": 2, \"cost\": 50, \"loss\": 1, \"counts\": [1, 1], \"bad\": true, "
                       "\"better\": 1},\n"
                       "    {\"total\": 2, \"cost\": 60, \"loss\": 2, \"counts\": [2, 0], \"bad\": true, "
                       "\"better\": 2}\n"
                       "  ],\n"
                       "  \"variants\": 3,\n"
                       "  \"variants_kind\": \"exact\",\n"
                       "  \"non_optimal\": 2,\n"
                       "  \"summary\": \"Вариантов: 3, из них неоптимальных: 2 (показаны)\"\n"
                       "}\n");
    const TCliRun Top = RunCalc("Шесть и пять", {"--done", "90", "--top", "1", "--format", "json"});
    EXPECT_EQ(Top.ExitStatus, 0);
    EXPECT_NE(Top.Out.find("  \"variants\": 3,\n  \"variants_kind\": \"exact\",\n  \"non_optimal\": 2,\n"),
              std::string::npos)
        << Top.Out;
}

// A stock of nothing is no stock, and the configuration's prices given as prices are no prices, in
// every format: nothing is added to the output for them.
TEST(CalcCommandTest, StockOfZeroAndTheConfiguredPricesPrintWhatNeitherPrints) {
    const std::vector<std::vector<std::string>> Neutral = {{"--have", "0", "--have", "0"},
                                                           {"--price", "-"},
                                                           {"--price", "30", "--price", "20"},
                                                           {"--price", "-", "--price", "-", "--have", "0"}};
    for (const char* Format : {"text", "tsv", "json"}) {
        for (const std::vector<std::string>& Top : {std::vector<std::string>(), {"--top", "2"}}) {
            std::vector<std::string> Args{"--done", "50", "--all", "--sort", "cost", "--format", Format};
            Args.insert(Args.end(), Top.begin(), Top.end());
            const TCliRun Without = RunCalc("Шесть и пять", Args);
            EXPECT_EQ(Without.ExitStatus, 0);
            for (const std::vector<std::string>& Inputs : Neutral) {
                std::vector<std::string> With = Args;
                With.insert(With.end(), Inputs.begin(), Inputs.end());
                const TCliRun Run = RunCalc("Шесть и пять", With);
                SCOPED_TRACE(::testing::PrintToString(With));
                EXPECT_EQ(Run.ExitStatus, 0);
                EXPECT_EQ(Run.Err, "");
                EXPECT_EQ(Run.Out, Without.Out);
            }
        }
    }
}

// Six reagents 1; 0,7; 0,5; 0,3; 0,2; 0,1 at 50, 31, 26, 11, 9, 4, from 0 %: some four billion variants.
const char* const SixPricedReagents = "[Main]\nFormatName=quillforge_ini\nFormatVersion=1\n[Recipes]\n"
                                      "Name: Шесть; ServerType: S; UpgradeCost: 10\n[RecipesRegs]\n"
                                      "RecipeName: Шесть; RegName: R1; CraftPrcnt: 1; UpgradeCost: 50\n"
                                      "RegName: R2; CraftPrcnt: 0,7; UpgradeCost: 31\n"
                                      "RegName: R3; CraftPrcnt: 0,5; UpgradeCost: 26\n"
                                      "RegName: R4; CraftPrcnt: 0,3; UpgradeCost: 11\n"
                                      "RegName: R5; CraftPrcnt: 0,2; UpgradeCost: 9\n"
                                      "RegName: R6; CraftPrcnt: 0,1; UpgradeCost: 4\n";

// The cheapest way without stock is mostly the 0,3 % reagent; with 40 of the 1 % one in stock, those
// 40 % come free and only the rest, 200 of the 0,3 % one, is bought.
TEST(CalcCommandTest, StockChangesTheCheapestOfBillionsOfVariants) {
    const TTempConfigFile Config(SixPricedReagents);
    std::vector<std::string> Args = {"calc", "--config", Config.Path(), "--server", "S", "--recipe", "Шесть"};
    Args.insert(Args.end(), {"--top", "1", "--sort", "cost"});
    const TCliRun Bought = RunCli(Args);
    EXPECT_EQ(Bought.ExitStatus, 0);
    EXPECT_EQ(Bought.Out, "Количество  Стоимость  Потери %  R1  R2  R3   R4  R5  R6\n"
                          "       334       3667         0   0   0   0  333   0   1\n"
                          "Показан лучший из 4 253 271 038 вариантов (по столбцу «Стоимость»), из них "
                          "неоптимальных: 0\n");

    std::vector<std::string> WithStock = Args;
    for (const char* Units : {"40", "0", "0", "0", "0", "0"})
        WithStock.insert(WithStock.end(), {"--have", Units});
    const TCliRun InStock = RunCli(WithStock);
    EXPECT_EQ(InStock.ExitStatus, 0);
    EXPECT_EQ(InStock.Err, "");
    EXPECT_EQ(InStock.Out, "Количество  Стоимость  Потери %  R1  R2  R3   R4  R5  R6\n"
                           "       240       2200         0  40   0   0  200   0   0\n"
                           "Показан лучший из 4 253 271 038 вариантов (по столбцу «Стоимость»), из них "
                           "неоптимальных: 0\n");
}

// At 13 the 0,3 % reagent costs 43,3 a percent, more than the 0,1 % one's 40 and below every other
// one's: a variant costs at least 40 × 100, and only a thousand units of the weakest reach exactly
// that. "-" keeps the first three prices, and the last two keep theirs after the last value.
TEST(CalcCommandTest, PriceChangesTheCheapestOfBillionsOfVariants) {
    const TTempConfigFile Config(SixPricedReagents);
    const TCliRun Run =
        RunCli({"calc", "--config", Config.Path(), "--server", "S", "--recipe", "Шесть", "--top", "1",
                "--sort", "cost", "--price", "-", "--price", "-", "--price", "-", "--price", "13"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "Количество  Стоимость  Потери %  R1  R2  R3  R4  R5    R6\n"
                       "      1000       4000         0   0   0   0   0   0  1000\n"
                       "Показан лучший из 4 253 271 038 вариантов (по столбцу «Стоимость»), из них "
                       "неоптимальных: 0\n");
}

// Billions of variants: the whole list is refused, naming --top, and the best ones come at once.
TEST(CalcCommandTest, ListTooLongForMemoryIsRefusedAndItsBestRowsAreNot) {
    const TTempConfigFile Config(
        "[Main]\nFormatName=quillforge_ini\nFormatVersion=1\n[Recipes]\n"
        "Name: Шесть; ServerType: S; UpgradeCost: 10\n[RecipesRegs]\n"
        "RecipeName: Шесть; RegName: R1; CraftPrcnt: 1\nRegName: R2; CraftPrcnt: 0,7\n"
        "RegName: R3; CraftPrcnt: 0,5\nRegName: R4; CraftPrcnt: 0,3\n"
        "RegName: R5; CraftPrcnt: 0,2\nRegName: R6; CraftPrcnt: 0,1\n");
    const std::vector<std::string> Args = {"calc", "--config", Config.Path(), "--server",
                                           "S",    "--recipe", "Шесть"};
    const TCliRun Whole = RunCli(Args);
    EXPECT_EQ(Whole.ExitStatus, 1);
    EXPECT_TRUE(
        Whole.Err.starts_with("Слишком много вариантов: 4 253 271 038, а список целиком составляется не "
                              "больше чем из 16 777 216. "))
        << Whole.Err;
    EXPECT_TRUE(Whole.Err.ends_with(" Или выведите только лучшие варианты: --top N.\n")) << Whole.Err;

    std::vector<std::string> Top = Args;
    Top.insert(Top.end(), {"--top", "3", "--sort", "cost"});
    const TCliRun Best = RunCli(Top);
    EXPECT_EQ(Best.ExitStatus, 0);
    // (98, 3, 0, 0, 0, 0) wastes exactly 0,1, a whole unit of the weakest reagent, and is not among them.
    EXPECT_EQ(Best.Out, "Количество  Стоимость  Потери %   R1  R2  R3  R4  R5  R6\n"
                        "       100      10000         0  100   0   0   0   0   0\n"
                        "       101      10100         0   99   0   2   0   0   0\n"
                        "       101      10100         0   99   1   0   1   0   0\n"
                        "Показаны лучшие 3 из 4 253 271 038 вариантов (по столбцу «Стоимость»), из них "
                        "неоптимальных: 0\n");

    // The best rows are bounded as the whole list is, whatever the machine.
    Top = Args;
    Top.insert(Top.end(), {"--top", "16777217"});
    const TCliRun TooMany = RunCli(Top);
    EXPECT_EQ(TooMany.ExitStatus, 2);
    EXPECT_EQ(TooMany.Err, "--top: не больше 16 777 216, когда в рецепте 6 реагентов.\n");
}

} // namespace
