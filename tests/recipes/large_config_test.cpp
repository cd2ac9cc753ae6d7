/*
 * Writes a generated configuration of 20000 recipes with 5 rows each to a temporary file, loads it
 * through TQFR_Settings and compares each recipe with rows worked out separately. ExpectedRows
 * asks the generator's functions for the same shape, so file and expectation agree only while both
 * use one Shape. The data includes repeated recipe names, whose rows move to an earlier recipe.
 */
#include "recipes/QFR_Settings.h"
#include "recipes/TempConfigFile.h"
#include "tools/LargeConfigGenerator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TExpectedRow {
    std::string RegName;
    double CraftPrcnt;
};

// What each recipe must hold after the load: the rows of every group that names it, in file order,
// then the strongest first with equal rows keeping that order.
std::vector<std::vector<TExpectedRow>> ExpectedRows(const TLargeConfigShape& Shape) {
    std::vector<std::vector<TExpectedRow>> Rows(Shape.Recipes);
    for (std::size_t Group = 0; Group < Shape.Recipes; ++Group) {
        const std::size_t Recipe = LargeConfigGroupRecipe(Shape, Group);
        // A repeated recipe has its rows filed under the one before it, but they keep the names
        // and values made for Recipe: 98 ends up with its own 5 rows and the 5 of 99.
        const std::size_t Owner = LargeConfigIsDuplicate(Recipe) ? Recipe - 1 : Recipe;
        for (std::size_t Row = 0; Row < Shape.RowsPerRecipe; ++Row)
            Rows[Owner].push_back({LargeConfigRegName(Recipe, Row), LargeConfigCraftPrcnt(Recipe, Row)});
    }
    for (auto& List : Rows)
        std::stable_sort(List.begin(), List.end(), [](const TExpectedRow& A, const TExpectedRow& B) {
            // Strictly greater, as >= would put equal rows before each other and break what
            // std::stable_sort requires of a comparison.
            return A.CraftPrcnt > B.CraftPrcnt;
        });
    return Rows;
}

TEST(LargeConfig, LoadsEveryRecipeAndRowInOrder) {
    const TLargeConfigShape Shape{20000, 5};
    std::vector<std::string> Messages;
    TQFR_Settings Settings([&Messages](const std::string& Text) { Messages.push_back(Text); });
    {
        const TTempConfigFile File(LargeConfigText(Shape));
        ASSERT_TRUE(Settings.LoadFromFile(File.Path()));
    }
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(Settings.Reagents.size(), LargeConfigReagents);
    EXPECT_EQ(Settings.Reagents.back().Name, "Реагент 49");
    ASSERT_EQ(Settings.Recipes.size(), Shape.Recipes);

    const auto Expected = ExpectedRows(Shape);
    std::size_t TotalRows = 0;
    std::size_t Mismatches = 0;
    for (std::size_t i = 0; i < Shape.Recipes; ++i) {
        const TRecipeInfo& Recipe = *Settings.Recipes[i];
        TotalRows += Recipe.Regs.size();
        bool Same = Recipe.Name == LargeConfigRecipeName(i) && Recipe.Regs.size() == Expected[i].size();
        for (std::size_t k = 0; Same && k < Recipe.Regs.size(); ++k)
            Same = Recipe.Regs[k].RegName == Expected[i][k].RegName &&
                   ToDouble(Recipe.Regs[k].CraftPrcnt) == Expected[i][k].CraftPrcnt;
        // Counts each mismatch but prints only the first three, so a general failure does not
        // flood the log with thousands of lines.
        if (!Same && ++Mismatches <= 3)
            ADD_FAILURE() << "recipe " << i << " (" << Recipe.Name << ") has " << Recipe.Regs.size()
                          << " rows, expected " << Expected[i].size() << " in the expected order";
    }
    EXPECT_EQ(Mismatches, 0u);
    // The rows of unknown recipes are dropped; all others arrive, those of a repeated name at the
    // first recipe of that name.
    EXPECT_EQ(TotalRows, Shape.Recipes * Shape.RowsPerRecipe);
    EXPECT_TRUE(Settings.Recipes[99]->Regs.empty());
    EXPECT_EQ(Settings.Recipes[98]->Regs.size(), 2 * Shape.RowsPerRecipe);
}

} // namespace
