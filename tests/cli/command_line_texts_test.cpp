/*
 * Checks the Russian texts that quillforge-cli prints about its own command line: the errors it
 * writes when the arguments cannot be accepted, and the contents of its helps. The usage errors
 * form a table, each row holding a command line and its expected text, which one parameterised
 * test runs through RunCli. The help tests run with --help instead and search standard output,
 * first for Latin words outside an allowed list, then for whole lines with aligned columns. Error
 * texts are compared literally, so rewording a message in the program means changing its row here.
 */
#include "cli/cli_run_helpers.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// One row of the table. Name becomes the end of the generated test's name, so it must be unique
// among the rows and hold only letters, digits and underscores.
struct TUsageCase {
    const char* Name;
    std::vector<std::string> Args;
    // The whole of standard error: message, help hint and final newline, since the test compares
    // for equality.
    std::string Err;
};

class UsageErrorTest : public ::testing::TestWithParam<TUsageCase> {};

// CLI11's own errors, each kind said in Russian with what it is about, and the help to read.
TEST_P(UsageErrorTest, IsSaidInRussianWithStatusTwo) {
    const TUsageCase& Case = GetParam();
    const TCliRun Run = RunCli(Case.Args);
    EXPECT_EQ(Run.ExitStatus, 2);
    // An error must leave standard output empty, so that a script reading the result cannot take
    // the message for data.
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, Case.Err);
}

const std::string RootHint = "Справка: quillforge-cli --help\n";
// The hint follows the command that was recognised, not the position of the mistake: `--colour
// check` expects this one although the unknown option comes before the command. RootHint is for
// the rows where no command was recognised.
const std::string CheckHint = "Справка: quillforge-cli check --help\n";
const std::string CalcHint = "Справка: quillforge-cli calc --help\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageErrorTest, ::testing::Values(
    TUsageCase{"NoCommand", {}, "Не указана команда: нужна check, recipes, calc или plan.\n" + RootHint},
    TUsageCase{"UnknownCommand", {"frobnicate"},
               "Непонятный аргумент «frobnicate»: нужна команда check, recipes, calc или plan.\n" + RootHint},
    TUsageCase{"UnknownOptionBeforeTheCommand", {"--colour", "check"}, "Непонятный аргумент «--colour».\n" + CheckHint},
    TUsageCase{"UnknownOption", {"check", "--colour"}, "Непонятный аргумент «--colour».\n" + CheckHint},
    TUsageCase{"ExtraArguments", {"check", "one", "two"}, "Непонятные аргументы: «one», «two».\n" + CheckHint},
    TUsageCase{"NoValue", {"check", "--config"}, "Для параметра --config не задано значение.\n" + CheckHint},
    TUsageCase{"NoFormat", {"check", "--format"}, "Для параметра --format не задано значение.\n" + CheckHint},
    TUsageCase{"UnknownFormat", {"check", "--format", "xml"}, "--format: «xml» не подходит: можно text или json.\n" + CheckHint},
    TUsageCase{"UnknownRecipesFormat", {"recipes", "--format", "json"},
               "--format: «json» не подходит: можно text или tsv.\nСправка: quillforge-cli recipes --help\n"},
    TUsageCase{"GivenTwice", {"calc", "--server", "a", "--server", "b", "--recipe", "c"},
               "Параметр --server задан больше одного раза.\n" + CalcHint},
    TUsageCase{"RequiredMissing", {"calc", "--server", "a"}, "Не задан обязательный параметр --recipe.\n" + CalcHint},
    TUsageCase{"FlagWithAValue", {"calc", "--all=maybe", "--server", "a", "--recipe", "b"},
               "Неподходящее значение параметра --all.\n" + CalcHint},
    TUsageCase{"SecondLimitValueWithoutItsOption", {"calc", "--server", "a", "--recipe", "b", "--limit", "1", "2"},
               "Непонятный аргумент «2».\n" + CalcHint},
    TUsageCase{"SecondStockValueWithoutItsOption", {"calc", "--server", "a", "--recipe", "b", "--have", "1", "2"},
               "Непонятный аргумент «2».\n" + CalcHint},
    TUsageCase{"NoStockValue", {"calc", "--server", "a", "--recipe", "b", "--have"},
               "Для параметра --have не задано значение.\n" + CalcHint},
    // A negative number or "-" is the value of the --price before it, and only of that one.
    TUsageCase{"SecondPriceValueWithoutItsOption", {"calc", "--server", "a", "--recipe", "b", "--price", "-5", "-6"},
               "Непонятный аргумент «-6».\n" + CalcHint},
    TUsageCase{"DashWithoutItsOption", {"calc", "--server", "a", "--recipe", "b", "--price", "1", "-"},
               "Непонятный аргумент «-».\n" + CalcHint},
    TUsageCase{"NoPriceValue", {"calc", "--server", "a", "--recipe", "b", "--price"},
               "Для параметра --price не задано значение.\n" + CalcHint}),
    [](const ::testing::TestParamInfo<TUsageCase>& Info) { return std::string(Info.param.Name); });
// clang-format on

// The words in Latin letters that a help may hold: the program's, the commands' and options' names,
// the values they take and the field names of machine formats.
const std::set<std::string> MachineWords{
    "quillforge", "cli", "check", "recipes", "calc", "h", "help", "version", "config", "configs", "ini",
    "server", "recipe", "limit", "N", "done", "all", "sort", "total", "cost", "loss", "reg", "I", "desc",
    "format", "text", "tsv", "json", "strict", "file", "line", "section", "record", "severity", "message",
    "null", "head", "error", "warning", "t", "r", "n", "top", "better", "reagents", "rows", "counts", "bad",
    "variants", "kind", "exact", "estimate", "at", "least", "non", "optimal", "summary", "have", "price",
    // plan's
    "plan", "craft", "crafts", "reagent", "units", "from", "stock", "to", "buy", "shopping", "needed", "name",
    "impossible", "reason", "x"};

TEST(HelpTest, EveryWordAPersonReadsIsRussian) {
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{{"--help"},
                                                                                      {"check", "--help"},
                                                                                      {"recipes", "--help"},
                                                                                      {"calc", "--help"},
                                                                                      {"plan", "--help"}}) {
        const TCliRun Run = RunCli(Args);
        EXPECT_EQ(Run.ExitStatus, 0);
        // A help that printed nothing would pass the word check below, so its Russian heading is
        // required first.
        EXPECT_NE(Run.Out.find("Параметры:\n"), std::string::npos) << Run.Out;
        std::string Word;
        // Cuts the text into runs of ASCII letters. Every other byte ends a word, including
        // digits, hyphens, underscores and both bytes of a Cyrillic letter, so `--config ПУТЬ`
        // yields just `config` and `quillforge-cli` yields `quillforge` and `cli`. The added space
        // ends a word that stands last in the text, which would otherwise go unchecked.
        for (const char C : Run.Out + ' ') {
            if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z')) {
                Word += C;
                continue;
            }
            // Two separators in a row, as in `--`, leave Word empty, and there is nothing to look
            // up.
            if (!Word.empty()) {
                // The lookup is case-sensitive: `I` is listed but `i` is not. A new option, value
                // or field name that a help mentions has to be added to MachineWords.
                EXPECT_TRUE(MachineWords.count(Word)) << Word << " in the help of " << Args.front();
            }
            Word.clear();
        }
    }
}

// The usage line names the program however it was started, and the descriptions line up although
// CLI11 counts bytes and a Cyrillic letter takes two.
TEST(HelpTest, UsageLineAndColumnsOfTheCalcHelp) {
    // The line breaks around each expected text make it match a whole line, not a part of one.
    // Both descriptions start after 30 characters, but after different numbers of bytes: 34 on the
    // --config line, where ПУТЬ has four Cyrillic letters, and 38 on the --recipe line, where
    // НАЗВАНИЕ has eight. Padding by bytes would set them apart.
    const TCliRun Run = RunCli({"calc", "--help"});
    for (const char* Line : {"\nЗапуск: quillforge-cli calc [ПАРАМЕТРЫ]\n",
                             "\n  --config ПУТЬ               Файл настроек (по умолчанию configs/config.ini "
                             "рядом с программой)\n",
                             "\n  --recipe НАЗВАНИЕ           Обязательный: название рецепта\n"})
        EXPECT_NE(Run.Out.find(Line), std::string::npos) << Run.Out;
}

} // namespace
