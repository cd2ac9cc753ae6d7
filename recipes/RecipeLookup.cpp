/*
 * Searches linearly and returns a pointer still owned by the container, not a copy.
 */
#include "recipes/RecipeLookup.h"

const TRecipeInfo* FindRecipe(const ARecipes& Recipes, std::string_view ServerType, std::string_view Name) {
    for (const auto& Recipe : Recipes)
        if (Recipe->ServerType == ServerType && Recipe->Name == Name)
            return Recipe.get();
    return nullptr;
}
