/*
 * Runs the check command on shipped, damaged and temporary configuration files and compares its
 * report, as text or JSON, with the expected one. Problems of the file go to standard output and
 * standard error stays empty. The status is 1 for an error, and for a warning only with --strict.
 * Files that a test writes itself live in a TScratchDir, which has to outlast the runs that read
 * them.
 */
#include "cli/cli_run_helpers.h"
#include "common/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// The counts are those of the shipped configuration, so adding a reagent, recipe or reagent row
// there means changing this line.
const std::string AcceptedShipped =
    "Файл принят. Реагентов: 7, рецептов: 4, строк реагентов: 11. Ошибок: 0, предупреждений: 0.\n";

// Binary mode keeps the CR of each CR LF pair, which text mode would drop on Windows. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// What the checker prints for tests/data/three_problems.ini read from Path.
std::string ThreeProblemsText(const std::string& Path) {
    return Path + ":10: Неизвестный элемент Cost в структуре файла " + Path +
           " в секции [Recipes], строка секции: 1\n" + Path +
           ":13: Неправильное значение (должно быть float) элемента CraftPrcnt в структуре файла " + Path +
           " в секции [RecipesRegs], строка секции: 0\n" + Path +
           ":14: предупреждение: реагента «Серебряная руда» нет в секции [Reagents].\n"
           "Файл не принят. Ошибок: 2, предупреждений: 1.\n";
}

TEST(CheckCommandTest, AcceptsTheShippedConfigurationFromItsDefaultPlace) {
    // Without --config the command finds the file itself; the explicit path must give the same
    // report. With no warnings in it, --strict passes as well.
    const TCliRun Run = RunCli({"check"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, AcceptedShipped);
    EXPECT_EQ(RunCli({"check", "--config", ShippedConfigPath()}).Out, Run.Out);
    EXPECT_EQ(RunCli({"check", "--strict", "--config", ShippedConfigPath()}).ExitStatus, 0);
}

TEST(CheckCommandTest, ListsEveryProblemWithItsLineForCrLfAndLfFiles) {
    const std::string CrLfPath = TestDataPath("three_problems.ini");
    std::string LfText;
    for (const char C : ReadFile(CrLfPath))
        if (C != '\r')
            LfText += C;
    // Proves that the data file really has CR characters. Had they been lost, both paths would
    // hold the same text and the loop would test one line ending twice.
    ASSERT_NE(LfText.size(), ReadFile(CrLfPath).size());
    const TScratchDir Dir;
    const std::string LfPath = Dir.Write("three_problems_lf.ini", LfText);
    for (const std::string& Path : {CrLfPath, LfPath}) {
        const TCliRun Run = RunCli({"check", "--config", Path});
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_EQ(Run.Err, "");
        EXPECT_EQ(Run.Out, ThreeProblemsText(Path));
    }
}

TEST(CheckCommandTest, JsonGivesEveryProblemWithItsPlace) {
    const std::string Path = TestDataPath("three_problems.ini");
    const TCliRun Run = RunCli({"check", "--format", "json", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Err, "");
    // The severity has its own field, so the warning's message lacks the prefix of the text
    // report, and no summary follows the array. Path is inserted unescaped: the comparison needs a
    // path without characters that JSON escapes, such as a backslash.
    EXPECT_EQ(Run.Out,
              "[\n"
              "  {\n"
              "    \"file\": \"" +
                  Path +
                  "\",\n"
                  "    \"line\": 10,\n"
                  "    \"section\": \"Recipes\",\n"
                  "    \"record\": 1,\n"
                  "    \"severity\": \"error\",\n"
                  "    \"message\": \"Неизвестный элемент Cost в структуре файла " +
                  Path +
                  " в секции [Recipes], строка секции: 1\"\n"
                  "  },\n"
                  "  {\n"
                  "    \"file\": \"" +
                  Path +
                  "\",\n"
                  "    \"line\": 13,\n"
                  "    \"section\": \"RecipesRegs\",\n"
                  "    \"record\": 0,\n"
                  "    \"severity\": \"error\",\n"
                  "    \"message\": \"Неправильное значение (должно быть float) элемента CraftPrcnt в "
                  "структуре файла " +
                  Path +
                  " в секции [RecipesRegs], строка секции: 0\"\n"
                  "  },\n"
                  "  {\n"
                  "    \"file\": \"" +
                  Path +
                  "\",\n"
                  "    \"line\": 14,\n"
                  "    \"section\": \"RecipesRegs\",\n"
                  "    \"record\": 1,\n"
                  "    \"severity\": \"warning\",\n"
                  "    \"message\": \"реагента «Серебряная руда» нет в секции [Reagents].\"\n"
                  "  }\n"
                  "]\n");

    // A file without problems still gives valid JSON, an empty array.
    const TCliRun Clean = RunCli({"check", "--format", "json", "--config", ShippedConfigPath()});
    EXPECT_EQ(Clean.ExitStatus, 0);
    EXPECT_EQ(Clean.Out, "[]\n");
}

// Field names come from the file as they are; bytes that are not UTF-8 must not end the output.
// Bytes that are no UTF-8 are refused with the line they stand on, and never reach the JSON.
TEST(CheckCommandTest, JsonOfAFileThatIsNoUtf8) {
    const TScratchDir Dir;
    // 0xFF occurs nowhere in UTF-8, and 0xC3 needs a continuation byte but is followed by a colon.
    // Both stand in a field name on the fifth line.
    const std::string Path =
        Dir.Write("bytes.ini", "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
                               "[Reagents]\r\nName: a; \xFF\xC3: 1\r\n");
    const TCliRun Run = RunCli({"check", "--format", "json", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Err, "");
    EXPECT_NE(Run.Out.find("\"line\": 5"), std::string::npos) << Run.Out;
    EXPECT_NE(Run.Out.find("сохранён не в кодировке UTF-8 (первая такая строка: 5)"), std::string::npos);
    EXPECT_EQ(Run.Out.find("\xFF"), std::string::npos);
    EXPECT_EQ(Run.Out.back(), '\n');
}

TEST(CheckCommandTest, WarningsFailTheCheckOnlyWhenStrict) {
    const TScratchDir Dir;
    const std::string Path = Dir.Write("warned.ini", "[Main]\nFormatName=quillforge_ini\nFormatVersion=1\n"
                                                     "[Recipes]\nName: A\n");
    // The recipe names no server type, so the message shows UnknownServer.
    const std::string Expected =
        Path +
        ":5: предупреждение: у рецепта «A» (сервер «UnknownServer») нет ни одной строки реагентов: его "
        "нельзя рассчитать.\n"
        "Файл принят. Реагентов: 0, рецептов: 1, строк реагентов: 0. Ошибок: 0, предупреждений: 1.\n";
    const TCliRun Run = RunCli({"check", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, Expected);
    // --strict changes the exit status alone: the report still says that the file is accepted.
    const TCliRun Strict = RunCli({"check", "--strict", "--config", Path});
    EXPECT_EQ(Strict.ExitStatus, 1);
    EXPECT_EQ(Strict.Out, Expected);
}

TEST(CheckCommandTest, MissingFileStandsAlone) {
    const std::string Path = TestDataPath("no-such-file.ini");
    const TCliRun Run = RunCli({"check", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Err, "");
    // There is no line to point at, so the path is followed directly by the message. The summary
    // still counts it as one error.
    EXPECT_EQ(Run.Out, Path + ": Не удалось открыть файл " + Path +
                           " с настройками программы.\n"
                           "Файл не принят. Ошибок: 1, предупреждений: 0.\n");
}

TEST(CheckCommandTest, HelpTellsTheFormatsAndStrict) {
    const TCliRun Help = RunCli({"check", "--help"});
    EXPECT_EQ(Help.ExitStatus, 0);
    // Looks for single words, so the help can be reworded around them.
    for (const char* Word : {"--strict", "json", "предупреждения", "строк"})
        EXPECT_NE(Help.Out.find(Word), std::string::npos) << Word;
}

} // namespace
