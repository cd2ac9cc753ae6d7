/*
 * Checks the configuration checker against expected lists of numbered problems and against the
 * program's own loader. A table of file contents drives one parameterised test: each content is
 * written to a temporary file, run through CheckConfigFile, and its problems are turned into text
 * and compared in order. The same file is then loaded by TQFR_Settings, whose messages must equal
 * the leading errors of the check, so the two readers cannot drift apart. Two plain tests cover
 * what the table does not: a file that does not exist, and the counts reported for an accepted
 * one.
 */
#include "recipes/QFR_ConfigCheck.h"
#include "recipes/QFR_Settings.h"
#include "recipes/TempConfigFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string MainOk = "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n";

// Count rows of the reagent "x" for Recipe.
std::string RowsOf(const std::string& Recipe, std::size_t Count) {
    // Only the first row names the recipe. The rows after it leave RecipeName out and belong to
    // the recipe named last above them, which is how the checker counts them as rows of one
    // recipe.
    std::string Rows = "RecipeName: " + Recipe + "; RegName: x; CraftPrcnt: 1\r\n";
    // Starts at 1 because the first row is already in place, so a Count of 0 would still give one
    // row.
    for (std::size_t i = 1; i < Count; ++i)
        Rows += "RegName: x; CraftPrcnt: 1\r\n";
    return Rows;
}

// Drops every CR rather than only those before an LF, which is the same thing for these contents
// since none has a lone CR. The number of lines stays as it was, so one list of expected line
// numbers serves both forms.
std::string WithLfOnly(const std::string& CrLfText) {
    std::string Text;
    for (const char C : CrLfText)
        if (C != '\r')
            Text += C;
    return Text;
}

// Puts the file name in place of each {F}. The name is random for every temporary file, so the
// expected texts can be completed only once the file exists.
std::string Expand(std::string Text, const std::string& FileName) {
    // The search resumes after the inserted name, not at its start. A name that itself contained
    // {F} would otherwise be replaced again without end.
    for (std::size_t At = Text.find("{F}"); At != std::string::npos;
         At = Text.find("{F}", At + FileName.size()))
        Text.replace(At, 3, FileName);
    return Text;
}

// "<line>: <message>", with "предупреждение: " before a warning's sentence.
std::string Shown(const RConfigProblem& Problem) {
    return std::to_string(Problem.Place.Line) +
           (Problem.Severity == EConfigSeverity::Warning ? ": предупреждение: " : ": ") + Problem.Message;
}

struct TCheckCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* Name;
    // CR LF line ends; every case is checked with LF alone as well.
    std::string Content;
    // How many of the leading errors the program's own load shows before it stops.
    std::size_t LoaderShows;
    // As Shown() gives them, {F} standing for the file name.
    std::vector<std::string> Problems;
};

// Holds no state: each test takes its case from GetParam().
class ConfigCheckTest : public testing::TestWithParam<TCheckCase> {};

TEST_P(ConfigCheckTest, ListsEveryProblemAndBeginsWithWhatTheProgramShows) {
    for (const std::string& Content : {GetParam().Content, WithLfOnly(GetParam().Content)}) {
        // PrintToString escapes the line ends, so a failure shows whether the CR LF or the LF form
        // was being checked.
        SCOPED_TRACE(testing::PrintToString(Content));
        // Lives to the end of the loop body, since both the checker and the loader below open it
        // by its path.
        const TTempConfigFile File(Content);
        const RConfigCheck Check = CheckConfigFile(File.Path());
        std::vector<std::string> Problems;
        for (const RConfigProblem& Problem : Check.Problems)
            Problems.push_back(Shown(Problem));
        std::vector<std::string> Expected;
        for (const std::string& Line : GetParam().Problems)
            Expected.push_back(Expand(Line, File.Path()));
        EXPECT_EQ(Problems, Expected);

        // The window's load stops at the first bad record; what it shows up to there opens the list.
        std::vector<std::string> Messages;
        // The callback stands in for the window and keeps each message the loader would show. It
        // refers to Messages, which is declared first and so outlives Settings.
        TQFR_Settings Settings([&Messages](const std::string& Text) { Messages.push_back(Text); });
        // This call does the loading and fills Messages, so it has to come before the checks of
        // Messages below.
        EXPECT_EQ(Settings.LoadFromFile(File.Path()), Check.Accepted);
        // Warnings alone do not make a file refused: WarningsOnly lists six of them and is still
        // accepted.
        EXPECT_EQ(Check.Accepted, Check.Count(EConfigSeverity::Error) == 0);
        // Also proves that the loader is silent about warnings, as the cases holding nothing else
        // expect 0 messages.
        ASSERT_EQ(Messages.size(), GetParam().LoaderShows);
        // Guards the indexing below. The comparison of the lists above is not fatal, so a list
        // that came out too short would still get here.
        ASSERT_GE(Check.Problems.size(), Messages.size());
        for (std::size_t i = 0; i < Messages.size(); ++i) {
            // A warning among the leading entries would mean that the checker's order no longer
            // follows what the loader shows.
            EXPECT_EQ(Check.Problems[i].Severity, EConfigSeverity::Error);
            EXPECT_EQ(Check.Problems[i].Message, Messages[i]);
        }
    }
}

const std::string UnknownFormat =
    "Не удалось открыть файл {F} с настройками программы. Неизвестный формат файла.";

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigCheckTest,
    testing::Values(
        TCheckCase{
            "ErrorsInEverySection",
            MainOk + "\r\n"
                     "[Reagents]\r\n"
                     "Name: Руда; Colour: red\r\n"
                     "; a comment is no record\r\n"
                     "\r\n"
                     "Name: Уголь\r\n"
                     "[Recipes]\r\n"
                     "Name: Клинок; UpgradeCost: +5\r\n"
                     "   Name: Топор; ServerType: Б\r\n"
                     "[RecipesRegs]\r\n"
                     "RecipeName: Клинок; RegName: Руда; CraftPrcnt: 2.5; Foo: 1\r\n"
                     "RecipeName: Топор; RegName: Уголь; CraftPrcnt: 5",
            1,
            {"6: Неизвестный элемент Colour в структуре файла {F} в секции [Reagents], строка секции: 0",
             "11: Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре "
             "файла {F} в секции [Recipes], строка секции: 0",
             "14: Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла {F} в "
             "секции [RecipesRegs], строка секции: 0",
             "14: Неизвестный элемент Foo в структуре файла {F} в секции [RecipesRegs], строка секции: 0"}},
        TCheckCase{
            "FirstBadRecordWithSeveralMessagesThenWarnings",
            MainOk + "[Recipes]\r\n"
                     "Name: Клинок; Cost: 1; Server: x\r\n"
                     "Name: Щит; UpgradeCost: 1,5\r\n"
                     "[RecipesRegs]\r\n"
                     "RecipeName: Клинок; RegName: Руда; CraftPrcnt: 4\r\n",
            2,
            {"5: Неизвестный элемент Cost в структуре файла {F} в секции [Recipes], строка секции: 0",
             "5: Неизвестный элемент Server в структуре файла {F} в секции [Recipes], строка секции: 0",
             "6: Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре файла "
             "{F} в секции [Recipes], строка секции: 1",
             "6: предупреждение: у рецепта «Щит» (сервер «UnknownServer») нет ни одной строки реагентов: "
             "его нельзя рассчитать.",
             "8: предупреждение: реагента «Руда» нет в секции [Reagents]."}},
        TCheckCase{
            "WarningsOnly",
            MainOk + "[Reagents]\r\n"
                     "Name: Руда\r\n"
                     "[Recipes]\r\n"
                     "Name: Клинок; ServerType: А\r\n"
                     "Name: Щит; ServerType: А\r\n"
                     "Name: Клинок; ServerType: Б\r\n"
                     "[RecipesRegs]\r\n"
                     "RecipeName: Клинок; RegName: Руда; CraftPrcnt: 0\r\n"
                     "RegName: Уголь; CraftPrcnt: 5\r\n"
                     "RecipeName: Меч; RegName: Руда; CraftPrcnt: -1\r\n",
            0,
            {"8: предупреждение: у рецепта «Щит» (сервер «А») нет ни одной строки реагентов: его нельзя "
             "рассчитать.",
             "9: предупреждение: рецепт «Клинок» (сервер «Б») назван так же, как рецепт в строке 7 "
             "(сервер «А»): все строки реагентов с этим именем получит тот, что в строке 7.",
             "11: предупреждение: CraftPrcnt реагента «Руда» не больше нуля: расчёт остановится с ошибкой "
             "«Division by zero» или не даст вариантов.",
             "12: предупреждение: реагента «Уголь» нет в секции [Reagents].",
             "13: предупреждение: рецепта «Меч» нет в секции [Recipes]: программа пропустит эту строку.",
             "13: предупреждение: CraftPrcnt реагента «Руда» не больше нуля: расчёт остановится с ошибкой "
             "«Division by zero» или не даст вариантов."}},
        // The window lists "PvE" once, as first spelled, and offers only the recipes spelled so; Cyrillic
        // letters of another case are another server type there.
        TCheckCase{
            "ServerTypesThatDifferOnlyInLatinCase",
            MainOk +
                "[Reagents]\r\nName: x\r\n[Recipes]\r\n"
                "Name: A; ServerType: PvE\r\n"
                "Name: B; ServerType: pve\r\n"
                "Name: C; ServerType: PvE\r\n"
                "Name: D; ServerType: Классика\r\n"
                "Name: E; ServerType: классика\r\n"
                "[RecipesRegs]\r\n"
                "RecipeName: A; RegName: x; CraftPrcnt: 1\r\nRecipeName: B; RegName: x; CraftPrcnt: 1\r\n"
                "RecipeName: C; RegName: x; CraftPrcnt: 1\r\nRecipeName: D; RegName: x; CraftPrcnt: 1\r\n"
                "RecipeName: E; RegName: x; CraftPrcnt: 1\r\n",
            0,
            {"8: предупреждение: сервер «pve» рецепта «B» отличается от сервера «PvE» в строке 7 только "
             "регистром латинских букв: программа покажет один сервер, «PvE», и этого рецепта среди его "
             "рецептов не будет."}},
        // One row more than a calculation takes: the recipe loads, and the checker says it will not be
        // calculated.
        TCheckCase{"MoreReagentsThanACalculationTakes",
                   MainOk +
                       "[Reagents]\r\nName: x\r\n[Recipes]\r\nName: A; ServerType: S\r\n[RecipesRegs]\r\n" +
                       RowsOf("A", MaxCalculatedRegs + 1),
                   0,
                   {"7: предупреждение: у рецепта «A» (сервер «S») строк реагентов 65, а рассчитать можно "
                    "рецепт не больше чем из 64: программа откажется его считать."}},
        TCheckCase{"AsManyReagentsAsACalculationTakes",
                   MainOk +
                       "[Reagents]\r\nName: x\r\n[Recipes]\r\nName: A; ServerType: S\r\n[RecipesRegs]\r\n" +
                       RowsOf("A", MaxCalculatedRegs),
                   0,
                   {}},
        TCheckCase{
            "RowsBeforeAnyRecipeName",
            MainOk + "[Reagents]\r\nName: x\r\n[Recipes]\r\nName: A\r\n"
                     "[RecipesRegs]\r\nRegName: x\r\nRecipeName: A; RegName: x\r\n",
            0,
            {"9: предупреждение: строка не относится ни к одному рецепту (RecipeName пуст или не задан ни "
             "в ней, ни выше): программа её пропустит."}},
        // Only the first header of a section is read: the records under the second are never seen,
        // so their bad field is no error, and the lines of the records are those of the first.
        TCheckCase{
            "RepeatedSection",
            MainOk + "[Recipes]\r\n"
                     "Name: A\r\n"
                     "[Reagents]\r\n"
                     "Name: x\r\n"
                     "[RECIPES] again\r\n"
                     "Name: B; Bad: 1\r\n"
                     "[RecipesRegs]\r\n"
                     "RecipeName: B; RegName: x\r\n"
                     "RecipeName: A; RegName: x; Oops: 1\r\n",
            1,
            {"12: Неизвестный элемент Oops в структуре файла {F} в секции [RecipesRegs], строка секции: 1",
             "8: предупреждение: секция [Recipes] уже была в строке 4: программа читает только первую, и "
             "записи этой секции пропадут.",
             "11: предупреждение: рецепта «B» нет в секции [Recipes]: программа пропустит эту строку."}},
        TCheckCase{
            "RowsWithoutRecipesAreNotRead",
            MainOk +
                "[Recipes]\r\n; none yet\r\n\r\n[RecipesRegs]\r\nRecipeName: A; Bad: 1\r\nRegName: b\r\n",
            0,
            {"7: предупреждение: в секции [Recipes] нет ни одного рецепта, поэтому программа не читает "
             "секцию [RecipesRegs] (записей: 2)."}},
        // A byte order mark, as Notepad wrote it, is read as the same file without it.
        TCheckCase{
            "ByteOrderMarkIsRead",
            "\xEF\xBB\xBF" + MainOk + "[Reagents]\r\nBad: 1\r\n",
            1,
            {"5: Неизвестный элемент Bad в структуре файла {F} в секции [Reagents], строка секции: 0"}},
        // Windows-1251 from an old editor: refused, naming the first line that is not UTF-8.
        TCheckCase{"NotUtf8",
                   MainOk + "[Reagents]\r\nName: \xD0\xA1\xD1\x82\r\nName: \xCC\xE5\xE4\xFC\r\n"
                            "Name: \xCF\xFB\xEB\xFC\r\n",
                   1,
                   {"6: Файл {F} сохранён не в кодировке UTF-8 (первая такая строка: 6): названия в нём не "
                    "прочитать. Сохраните файл в кодировке UTF-8."}},
        TCheckCase{
            "WrongFormatName",
            "; config\r\n[Main]\r\nFormatVersion=1\r\nFormatName=QUILLFORGE_INI\r\n[Reagents]\r\nBad: 1\r\n",
            1,
            {"4: " + UnknownFormat}},
        TCheckCase{"NoFormatVersion",
                   "[Main]\r\nFormatName=quillforge_ini\r\n[Reagents]\r\nBad: 1\r\n",
                   1,
                   {"1: Не указано значение элемента FormatVersion в структуре файла {F} в секции [Main]"}},
        TCheckCase{"UnknownVersion",
                   "[Main]\r\nFormatName=quillforge_ini\r\n\r\nFormatVersion=2\r\n[Reagents]\r\nBad: 1\r\n",
                   1,
                   {"4: Формат файла {F} имеет неизвестную версию 2. Возможно, вам следует установить более "
                    "новую версию данной программы."}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A plain TEST can share the fixture's name because the parameterised cases are registered under
// the prefix Files/.
TEST(ConfigCheckTest, MissingFileStandsAloneWithoutALine) {
    // The temporary object is destroyed at the end of this statement and removes its file, while
    // the returned string remains. That leaves a well-formed path at which nothing exists.
    const std::string Path = TTempConfigFile("").Path();
    const RConfigCheck Check = CheckConfigFile(Path);
    EXPECT_FALSE(Check.Accepted);
    // Fatal, because the lines below index the first problem.
    ASSERT_EQ(Check.Problems.size(), 1u);
    EXPECT_EQ(Shown(Check.Problems[0]), "0: Не удалось открыть файл " + Path + " с настройками программы.");
    // With no file read there is no section to name, just as there is no line.
    EXPECT_TRUE(Check.Problems[0].Place.Section.empty());
}

// The second row has no RecipeName and still counts, as it belongs to R from the row above. Both
// rows name listed reagents and R has rows, so not even a warning is expected.
TEST(ConfigCheckTest, CountsWhatAnAcceptedFileHolds) {
    const TTempConfigFile File(MainOk + "[Reagents]\r\nName: a\r\nName: b\r\n[Recipes]\r\nName: R\r\n"
                                        "[RecipesRegs]\r\nRecipeName: R; RegName: a\r\nRegName: b\r\n");
    const RConfigCheck Check = CheckConfigFile(File.Path());
    EXPECT_TRUE(Check.Accepted);
    EXPECT_TRUE(Check.Problems.empty());
    EXPECT_EQ(Check.Reagents, 2u);
    EXPECT_EQ(Check.Recipes, 1u);
    EXPECT_EQ(Check.Rows, 2u);
}

} // namespace
