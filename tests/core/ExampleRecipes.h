#pragma once

#include <string>

// Two recipes of one server type for the calculator's and the plan's tests: "Шесть и пять" (Сталь 6 %
// at 30, Медь 5 % at the recipe's 20), and "Мелочь" of fine percentages (0,3; 0,2; 0,1), where Медь
// stands in two rows.
inline const std::string ExampleRecipesConfig =
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Reagents]\r\nName: Сталь\r\nName: Медь\r\n"
    "[Recipes]\r\nName: Шесть и пять; ServerType: Примеры; UpgradeCost: 20\r\n"
    "Name: Мелочь; ServerType: Примеры; UpgradeCost: 10\r\n"
    "[RecipesRegs]\r\n"
    "RecipeName: Шесть и пять; RegName: Сталь; CraftPrcnt: 6; UpgradeCost: 30\r\n"
    "RegName: Медь; CraftPrcnt: 5; UpgradeCost: -1\r\n"
    "RecipeName: Мелочь; RegName: Сталь; CraftPrcnt: 0,3\r\n"
    "RegName: Медь; CraftPrcnt: 0,2\r\nRegName: Медь; CraftPrcnt: 0,1\r\n";
