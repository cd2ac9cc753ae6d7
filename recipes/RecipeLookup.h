#pragma once

#include "recipes/QFR_RecipesDataContainers.h"

#include <string_view>

// The recipe a player means by a server type and a recipe name: the first in configuration order
// whose server type and name both equal them byte for byte, or nullptr. The window's reagent
// editor, its calculation and quillforge-cli all find recipes this way, so the reagents on view are
// always those the calculation uses, even where two server types have recipes of the same name.
const TRecipeInfo* FindRecipe(const ARecipes& Recipes, std::string_view ServerType, std::string_view Name);
