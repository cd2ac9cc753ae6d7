#pragma once

#include <cstddef>
#include <numeric>
#include <string>

// Writes configurations of any size for the load benchmark and the large-file test. Everything
// about the text follows from a few formulas below, so a test can say exactly what a load must give:
//  - recipe i is named LargeConfigRecipeName(i); every 100th recipe repeats the name of the one
//    before it, so the rows that name it belong to that earlier recipe and it gets none;
//  - [RecipesRegs] holds one group of rows per recipe, in the scrambled order of
//    LargeConfigGroupRecipe; only a group's first row names its recipe, the others inherit it;
//  - row k of recipe i has LargeConfigRegName(i, k) and LargeConfigCraftPrcnt(i, k), with ties
//    inside a recipe so that the order of equal rows shows;
//  - after every 97th group comes a group for a recipe that does not exist, and there are comment
//    and blank lines in between.
struct TLargeConfigShape {
    std::size_t Recipes = 1000;
    std::size_t RowsPerRecipe = 5;
};

inline constexpr std::size_t LargeConfigReagents = 50;

inline bool LargeConfigIsDuplicate(std::size_t Recipe) {
    return Recipe % 100 == 99;
}

inline std::string LargeConfigRecipeName(std::size_t Recipe) {
    const std::size_t Named = LargeConfigIsDuplicate(Recipe) ? Recipe - 1 : Recipe;
    return "Рецепт " + std::to_string(Named);
}

// Group j of the rows names recipe (j * Stride) mod Recipes: a stride coprime to the count visits
// every recipe exactly once, far from file order.
inline std::size_t LargeConfigGroupRecipe(const TLargeConfigShape& Shape, std::size_t Group) {
    std::size_t Stride = Shape.Recipes / 2 + 1;
    while (std::gcd(Stride, Shape.Recipes) != 1)
        ++Stride;
    return Group * Stride % Shape.Recipes;
}

inline std::string LargeConfigRegName(std::size_t Recipe, std::size_t Row) {
    return "Реагент " + std::to_string(Recipe) + "." + std::to_string(Row);
}

// Whole or half percentages; rows k and k + 3 of one recipe are equally strong.
inline double LargeConfigCraftPrcnt(std::size_t Recipe, std::size_t Row) {
    return static_cast<double>(1 + (Recipe + Row) % 3) + (Recipe % 2 == 1 ? 0.5 : 0.0);
}

inline std::string LargeConfigText(const TLargeConfigShape& Shape) {
    std::string Text;
    Text.reserve(Shape.Recipes * (110 + Shape.RowsPerRecipe * 90));
    Text += "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n\r\n[Reagents]\r\n";
    for (std::size_t i = 0; i < LargeConfigReagents; ++i)
        Text += "Name: Реагент " + std::to_string(i) + "; IcoName: reagent_" + std::to_string(i) + "\r\n";

    Text += "\r\n[Recipes]\r\n";
    for (std::size_t i = 0; i < Shape.Recipes; ++i) {
        Text += "Name: " + LargeConfigRecipeName(i) +
                "; ServerType: " + (i % 3 == 0 ? "Ускоренный" : "Классика") + "; TargetItem: Предмет " +
                std::to_string(i) +
                " +1; UpgraderItem: Свиток; UpgradeCost: " + std::to_string(100 + i % 400) + "\r\n";
    }

    Text += "\r\n[RecipesRegs]\r\n";
    for (std::size_t Group = 0; Group < Shape.Recipes; ++Group) {
        if (Group % 50 == 0)
            Text += "; группа " + std::to_string(Group) + "\r\n";
        if (Group % 10 == 0)
            Text += "\r\n";
        const std::size_t Recipe = LargeConfigGroupRecipe(Shape, Group);
        for (std::size_t Row = 0; Row < Shape.RowsPerRecipe; ++Row) {
            if (Row == 0)
                Text += "RecipeName: " + LargeConfigRecipeName(Recipe) + "; ";
            const double Prcnt = LargeConfigCraftPrcnt(Recipe, Row);
            const auto Whole = static_cast<long long>(Prcnt);
            Text += "RegName: " + LargeConfigRegName(Recipe, Row) + "; CraftPrcnt: " + std::to_string(Whole) +
                    (Prcnt > static_cast<double>(Whole) ? ",5" : "") +
                    "; CritPrcnt: 1,5; UpgradeCost: " + (Row % 2 == 0 ? "-1" : std::to_string(10 * Row)) +
                    "\r\n";
        }
        if (Group % 97 == 96) {
            Text += "RecipeName: Нет такого рецепта " + std::to_string(Group) +
                    "; RegName: Лишний; CraftPrcnt: 1\r\n";
            Text += "RegName: Тоже лишний; CraftPrcnt: 2\r\n";
        }
    }
    return Text;
}
