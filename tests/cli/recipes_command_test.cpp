/*
 * Runs the recipes command and checks its listing in both formats, its answer to a rejected
 * configuration and the content of the shipped sample. The first two tests compare whole outputs
 * for the same input file, so they also fix the order of reagents, recipes and rows. The last one
 * splits the TSV listing with TsvLines and gathers figures from it, relying on reg lines to follow
 * their recipe.
 */
#include "cli/cli_run_helpers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// Splits on line breaks, then on tabs. getline gives no cell after a final tab, so a line whose
// last field is empty comes back one cell short, and an empty line gives no cells.
std::vector<std::vector<std::string>> TsvLines(const std::string& Text) {
    std::vector<std::vector<std::string>> Lines;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);) {
        std::vector<std::string> Cells;
        std::istringstream Cols(Line);
        for (std::string Cell; std::getline(Cols, Cell, '\t');)
            Cells.push_back(Cell);
        Lines.push_back(Cells);
    }
    return Lines;
}

TEST(RecipesCommandTest, TsvListsWhatWasLoadedInOrder) {
    const TCliRun Run = RunCli({"recipes", "--format", "tsv", "--config", TestDataPath("example_lf.ini")});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "reagent\tЖелезная руда\tiron_ore\n"
                       "reagent\tСеребряная руда\tsilver_ore\n"
                       "recipe\tКлинок\tКлассика\tКлинок\tТочило\t120\n"
                       "reg\tСеребряная руда\t10\t1.5\t400\n"
                       "reg\tЖелезная руда\t2.5\t1\t-1\n");
}

// In Russian, with the comma of the calc command's table.
TEST(RecipesCommandTest, TextIsTheDefault) {
    const TCliRun Run = RunCli({"recipes", "--config", TestDataPath("example_lf.ini")});
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out,
              "Реагентов: 2\n"
              "  Железная руда (значок iron_ore)\n"
              "  Серебряная руда (значок silver_ore)\n"
              "Рецептов: 1\n"
              "  Клинок [Классика]: целевой предмет Клинок, предмет улучшения Точило, цена улучшения 120\n"
              "    Серебряная руда: крафт 10%, крит 1,5%, цена 400\n"
              "    Железная руда: крафт 2,5%, крит 1%, цена 120 (как у рецепта)\n");
}

TEST(RecipesCommandTest, RejectedConfigurationPrintsTheMessagesOnly) {
    const std::string Path = TestDataPath("rejected.ini");
    const TCliRun Run = RunCli({"recipes", "--format", "tsv", "--config", Path});
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Out, "");
    EXPECT_EQ(Run.Err, LoaderMessages(Path));
    // An unknown format is a usage error with status 2, apart from the 1 of a configuration that
    // was refused.
    EXPECT_EQ(RunCli({"recipes", "--format", "xml"}).ExitStatus, 2);
}

// The sample that ships with the program has to show what the calculator can do.
TEST(RecipesCommandTest, ShippedConfigurationCoversTheMainCases) {
    const TCliRun Run = RunCli({"recipes", "--format", "tsv"});
    ASSERT_EQ(Run.ExitStatus, 0);
    std::set<std::string> Servers;
    // One counter per recipe line; a reg line adds to the last counter. The lines recipe, reg,
    // reg, recipe, reg give {2, 1}.
    std::vector<int> RowsPerRecipe;
    bool RecipeCostRow = false;
    for (const auto& Cells : TsvLines(Run.Out)) {
        ASSERT_FALSE(Cells.empty());
        if (Cells[0] == "recipe") {
            ASSERT_EQ(Cells.size(), 6u);
            Servers.insert(Cells[2]);
            RowsPerRecipe.push_back(0);
        } else if (Cells[0] == "reg") {
            ASSERT_EQ(Cells.size(), 5u);
            ASSERT_FALSE(RowsPerRecipe.empty());
            ++RowsPerRecipe.back();
            // A cost of -1 means the recipe's own upgrade cost applies, which the text format
            // shows as `цена 120 (как у рецепта)`.
            RecipeCostRow = RecipeCostRow || Cells[4] == "-1";
        } else {
            ASSERT_EQ(Cells[0], "reagent");
            ASSERT_EQ(Cells.size(), 3u);
        }
    }
    EXPECT_GE(Servers.size(), 2u);
    EXPECT_NE(std::find(RowsPerRecipe.begin(), RowsPerRecipe.end(), 1), RowsPerRecipe.end());
    EXPECT_GE(*std::max_element(RowsPerRecipe.begin(), RowsPerRecipe.end()), 4);
    EXPECT_TRUE(RecipeCostRow);
}

} // namespace
