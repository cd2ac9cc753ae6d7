/*
 * Looks up recipes by server type and name in small hand-made lists; FindRecipe returns a pointer
 * to the recipe in the list, or null if none fits.
 */
#include "recipes/RecipeLookup.h"

#include <gtest/gtest.h>

namespace {

ARecipes Recipes(const std::vector<std::pair<std::string, std::string>>& ServerAndName) {
    ARecipes Out;
    for (const auto& [Server, Name] : ServerAndName) {
        Out.push_back(std::make_unique<TRecipeInfo>());
        Out.back()->ServerType = Server;
        Out.back()->Name = Name;
    }
    return Out;
}

// Both texts must match exactly, and the first such recipe in configuration order wins.
TEST(RecipeLookupTest, FindsTheFirstRecipeOfTheServerTypeAndName) {
    // Entries 1 and 2 are equal, so getting entry 1 proves that the first wins; "pvp" and "PvP"
    // are different server types.
    const ARecipes List = Recipes({{"Classic", "Меч"}, {"PvP", "Меч"}, {"PvP", "Меч"}, {"pvp", "Щит"}});
    EXPECT_EQ(FindRecipe(List, "Classic", "Меч"), List[0].get());
    EXPECT_EQ(FindRecipe(List, "PvP", "Меч"), List[1].get());
    EXPECT_EQ(FindRecipe(List, "pvp", "Щит"), List[3].get());
    EXPECT_EQ(FindRecipe(List, "PvP", "Щит"), nullptr);
    EXPECT_EQ(FindRecipe(List, "Classic", "меч"), nullptr);
    EXPECT_EQ(FindRecipe(ARecipes{}, "", ""), nullptr);
}

} // namespace
