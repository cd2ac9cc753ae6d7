#include "cli/cli_run_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckCommandTest, AcceptsTheShippedConfigurationFromItsDefaultPlace) {
    const TCliRun Run = RunCli({"check"});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "Accepted: 7 reagents, 4 recipes, 11 reagent rows\n");
    EXPECT_EQ(RunCli({"check", "--config", ShippedConfigPath()}).Out, Run.Out);
}

TEST(CheckCommandTest, AcceptsAnLfOnlyFile) {
    const TCliRun Run = RunCli({"check", "--config", TestDataPath("example_lf.ini")});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "Accepted: 2 reagents, 1 recipes, 2 reagent rows\n");
}

TEST(CheckCommandTest, PrintsEachLoaderMessageOnALineOfItsOwn) {
    const std::string Path = TestDataPath("rejected.ini");
    const TCliRun Run = RunCli({"check", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err,
              "Неизвестный элемент Cost в структуре файла " + Path +
                  " в секции [Recipes], строка секции: 1\n"
                  "Неправильное значение (должно быть целочисленное) элемента UpgradeCost в структуре "
                  "файла " +
                  Path + " в секции [Recipes], строка секции: 1\n");
}

TEST(CheckCommandTest, MissingFileIsRejected) {
    const std::string Path = TestDataPath("no-such-file.ini");
    const TCliRun Run = RunCli({"check", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Err, "Не удалось открыть файл " + Path + " с настройками программы.\n");
}

TEST(CheckCommandTest, UsageErrorsAndHelp) {
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {}, {"check", "--config"}, {"check", "--colour"}, {"check", "extra"}, {"frobnicate"}})
        EXPECT_EQ(RunCli(Args).ExitStatus, 2) << testing::PrintToString(Args);
    const TCliRun Help = RunCli({"--help"});
    EXPECT_EQ(Help.ExitStatus, 0);
    EXPECT_NE(Help.Out.find("check"), std::string::npos);
    EXPECT_EQ(RunCli({"check", "--help"}).ExitStatus, 0);
}

} // namespace
