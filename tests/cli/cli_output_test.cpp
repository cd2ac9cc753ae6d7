#include "cli/cli_run_helpers.h"
#include "common/ScratchDir.h"
#include "core/ProgramVersion.h"

#include <gtest/gtest.h>

namespace {

// Names may hold a tab or a backslash (a line break ends the record instead).
const std::string OddNames =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Reagents]\r\nName: Руда\tжелезная; IcoName: C:\\icons\\ore\r\n"
    "[Recipes]\r\nName: Клинок\\1; ServerType: A\tB; UpgradeCost: 10\r\n"
    "[RecipesRegs]\r\nRecipeName: Клинок\\1; RegName: Руда\tжелезная; CraftPrcnt: 5\r\n";

TEST(CliOutputTest, TsvKeepsAFieldPerColumnWhateverANameHolds) {
    const TScratchDir Dir;
    const std::string Path = Dir.Write("odd.ini", OddNames);
    const TCliRun Recipes = RunCli({"recipes", "--format", "tsv", "--config", Path});
    EXPECT_EQ(Recipes.ExitStatus, 0);
    EXPECT_EQ(Recipes.Out, "reagent\tРуда\\tжелезная\tC:\\\\icons\\\\ore\n"
                           "recipe\tКлинок\\\\1\tA\\tB\tUnknownItem\tUnknownItem\t10\n"
                           "reg\tРуда\\tжелезная\t5\t1\t100\n");

    const TCliRun Calc = RunCli({"calc", "--config", Path, "--server", "A\tB", "--recipe", "Клинок\\1",
                                 "--done", "90", "--format", "tsv"});
    EXPECT_EQ(Calc.ExitStatus, 0);
    EXPECT_EQ(Calc.Out, "total\tcost\tloss\tРуда\\tжелезная\tbad\tbetter\n2\t200\t0\t2\t0\t\n");
}

TEST(CliOutputTest, VersionPrintsTheVersionText) {
    const TCliRun Run = RunCli({"--version"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Out, ProgramVersionText() + "\n");
}

#ifndef _WIN32
// A full disk takes nothing: the command says so and does not report success.
TEST(CliOutputTest, LostOutputIsAFailure) {
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"recipes", "--format", "tsv"},
          {"check"},
          {"calc", "--server", "Классика", "--recipe", "Кольцо прилива", "--format", "tsv"},
          {"--help"}}) {
        const TCliRun Run = RunCli(Args, "/dev/full");
        EXPECT_EQ(Run.ExitStatus, 1) << Args[0];
        EXPECT_EQ(Run.Err, "quillforge-cli: не удалось записать вывод: нет места на диске\n");
    }
}

// Like the Unix tools: once the reader of a pipe has gone, the program stops quietly with the status a
// shell shows for them (128 + SIGPIPE), whether the output is long (written as it is made) or short
// (written at the end).
TEST(CliOutputTest, ClosedPipeEndsQuietlyWithStatus141) {
    const TScratchDir Dir;
    // Some 10,000 variants: far more output than a pipe holds.
    const std::string Many =
        Dir.Write("many.ini", "[Main]\nFormatName=quillforge_ini\nFormatVersion=1\n"
                              "[Recipes]\nName: Много; ServerType: S; UpgradeCost: 1\n"
                              "[RecipesRegs]\nRecipeName: Много; RegName: A; CraftPrcnt: 0,02\n"
                              "RegName: B; CraftPrcnt: 0,01\n");
    const std::vector<std::string> Calc{"calc", "--config", Many,    "--server",
                                        "S",    "--recipe", "Много", "--all"};
    std::vector<std::string> CalcTsv = Calc;
    CalcTsv.insert(CalcTsv.end(), {"--format", "tsv"});
    for (const std::vector<std::string>& Args : {Calc, CalcTsv, std::vector<std::string>{"recipes"},
                                                 std::vector<std::string>{"check", "--format", "json"},
                                                 std::vector<std::string>{"calc", "--help"}}) {
        const TCliRun Run = RunCliIntoClosedPipe(Args);
        EXPECT_EQ(Run.ExitStatus, 141) << testing::PrintToString(Args);
        EXPECT_EQ(Run.Err, "") << testing::PrintToString(Args);
    }
    EXPECT_NE(RunCli({"--help"}).Out.find("с кодом 141"), std::string::npos);
}
#endif

} // namespace
