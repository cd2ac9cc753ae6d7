/*
 * Checks the containers in memory, without a file: the defaults of new recipes and rows, resizing
 * that keeps existing entries, and the order SortRegs gives. The order is tested on small
 * hand-written lists and on random ones compared with a simple reference sort. Row names serve as
 * marks that show where each row went.
 */
#include "recipes/QFR_RecipesDataContainers.h"
#include "recipes/QFR_Settings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using namespace ExactDecimalLiterals;

namespace {

RRecipeRegInfo Row(TExactDecimal CraftPrcnt, const char* Name = "r") {
    RRecipeRegInfo Result;
    Result.RegName = Name;
    Result.CraftPrcnt = CraftPrcnt;
    return Result;
}

std::vector<std::string> Names(const TRecipeInfo& Recipe) {
    std::vector<std::string> Result;
    for (const RRecipeRegInfo& Reg : Recipe.Regs)
        Result.push_back(Reg.RegName);
    return Result;
}

// The plain stable insertion sort the rows are meant to end up in, kept as the reference.
void ReferenceSort(ARecipeRegs& Regs) {
    for (std::size_t i = 1; i < Regs.size(); ++i) {
        if (Regs[i - 1].CraftPrcnt >= Regs[i].CraftPrcnt)
            continue;
        // A copy, because the loop below shifts weaker rows one place down and overwrites Regs[i]
        // first.
        const RRecipeRegInfo Taken = Regs[i];
        std::size_t j = i;
        // Stops at an equal row, which keeps ties in order: 5, 10, 5, 20 becomes 20, 10, 5, 5 with
        // the first 5 still ahead of the second.
        while (j > 0 && Regs[j - 1].CraftPrcnt < Taken.CraftPrcnt) {
            Regs[j] = Regs[j - 1];
            --j;
        }
        Regs[j] = Taken;
    }
}

TEST(RecipeInfoTest, NewRecipeHasTheDefaults) {
    const TRecipeInfo Recipe;
    EXPECT_EQ(Recipe.Name, "UnknownRecipe");
    EXPECT_EQ(Recipe.ServerType, "UnknownServer");
    EXPECT_EQ(Recipe.TargetItem, "UnknownItem");
    EXPECT_EQ(Recipe.UpgraderItem, "UnknownItem");
    EXPECT_EQ(Recipe.UpgradeCost, 100);
    EXPECT_TRUE(Recipe.Regs.empty());
}

TEST(RecipeInfoTest, SetRegsCountKeepsRowsAndAddsDefaults) {
    TRecipeInfo Recipe;
    Recipe.Regs.push_back(Row(7_dec, "kept"));
    // Growing from one row to three keeps row 0 and fills 1 and 2 with defaults.
    Recipe.SetRegsCount(3);
    ASSERT_EQ(Recipe.Regs.size(), 3u);
    EXPECT_EQ(Recipe.Regs[0].RegName, "kept");
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(Recipe.Regs[i].RegName, "UnknownReg");
        EXPECT_EQ(Recipe.Regs[i].CraftPrcnt, 1_dec);
        EXPECT_EQ(Recipe.Regs[i].CritPrcnt, 1.0);
        EXPECT_EQ(Recipe.Regs[i].UpgradeCost, 100);
    }
    Recipe.SetRegsCount(0);
    EXPECT_TRUE(Recipe.Regs.empty());
}

TEST(RecipeInfoTest, SortRegsIsStableLargestFirst) {
    TRecipeInfo Recipe;
    Recipe.Regs = {Row(5_dec, "A"), Row(10_dec, "ten"), Row(5_dec, "B"), Row(20_dec, "twenty")};
    Recipe.SortRegs();
    EXPECT_EQ(Names(Recipe), (std::vector<std::string>{"twenty", "ten", "A", "B"}));

    Recipe.Regs = {Row(1_dec, "a"), Row(1_dec, "b"), Row(1_dec, "c")};
    Recipe.SortRegs();
    EXPECT_EQ(Names(Recipe), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(RecipeInfoTest, SortRegsMatchesTheInsertionSort) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 Random(12345);
    // Equal values written with other places (2,5 and 2,50) are equally strong.
    const TExactDecimal Values[] = {
        0_dec, TExactDecimal{0, 2}, 1_dec, 2.5_dec, TExactDecimal{250, 2}, 10_dec, -1_dec, 0.1_dec};
    for (int Round = 0; Round < 300; ++Round) {
        TRecipeInfo Recipe;
        // 0 to 11 rows drawn from 8 entries, so empty lists occur and ties are common. Each row is
        // named after its starting index, which makes two swapped equal rows visible.
        const std::size_t Count = Random() % 12;
        for (std::size_t i = 0; i < Count; ++i)
            Recipe.Regs.push_back(Row(Values[Random() % std::size(Values)], std::to_string(i).c_str()));
        ARecipeRegs Expected = Recipe.Regs;
        ReferenceSort(Expected);
        Recipe.SortRegs();
        ASSERT_EQ(Recipe.Regs.size(), Expected.size());
        for (std::size_t i = 0; i < Count; ++i)
            ASSERT_EQ(Recipe.Regs[i].RegName, Expected[i].RegName) << "round " << Round << ", row " << i;
    }
}

TEST(SettingsHolderTest, CountsResizeWithDefaults) {
    TQFR_Settings Settings;
    EXPECT_TRUE(Settings.Reagents.empty());
    EXPECT_TRUE(Settings.Recipes.empty());
    Settings.SetReagentsCount(2);
    Settings.Reagents[0].Name = "kept";
    Settings.SetReagentsCount(3);
    EXPECT_EQ(Settings.Reagents[0].Name, "kept");
    EXPECT_EQ(Settings.Reagents[2].Name, "UnknownReg");
    EXPECT_EQ(Settings.Reagents[2].IcoName, "none");
    Settings.SetRecipesCount(2);
    // Recipes are held by pointer, so a resize has to create the objects too; the next line
    // already reads through the pointer.
    ASSERT_NE(Settings.Recipes[1], nullptr);
    EXPECT_EQ(Settings.Recipes[1]->Name, "UnknownRecipe");
    Settings.Clear();
    EXPECT_TRUE(Settings.Reagents.empty());
    EXPECT_TRUE(Settings.Recipes.empty());
}

} // namespace
