#pragma once

#include "platform/ExactDecimal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The in-memory game data: reagents, recipes and each recipe's reagent rows.

struct RReagent {
    std::string Name = "UnknownReg";
    std::string IcoName = "none";
};
using AReagents = std::vector<RReagent>;

// One reagent row of a recipe. UpgradeCost -1 stands for the recipe's own UpgradeCost.
struct RRecipeRegInfo {
    std::string RegName = "UnknownReg";
    // Exact, as written: the calculation forms its totals from it in decimal units.
    TExactDecimal CraftPrcnt{1, 0};
    // Stored as read; nothing calculates with it.
    double CritPrcnt = 1.0;
    std::int32_t UpgradeCost = 100;
};
using ARecipeRegs = std::vector<RRecipeRegInfo>;

class TRecipeInfo final {
public:
    std::string Name = "UnknownRecipe";
    std::string ServerType = "UnknownServer";
    std::string TargetItem = "UnknownItem";
    std::string UpgraderItem = "UnknownItem";
    std::int32_t UpgradeCost = 100;
    // Ordered by CraftPrcnt, largest first, once the loader has attached them (SortRegs).
    ARecipeRegs Regs;

    static void InitRegInfo(RRecipeRegInfo& Row);
    void InitReg(std::size_t Index);
    // Resizes Regs; rows that exist keep their values, new rows get the defaults.
    void SetRegsCount(std::uint32_t Count);
    // Stable, largest CraftPrcnt first, exact comparisons.
    void SortRegs();
};

// The most reagent rows a recipe may have to be calculated. Each reagent is a level of the
// calculation's walk and a step of its counts: far more than any game recipe holds (a dozen), and few
// enough that every calculation stays within the time and memory of a click. A recipe with more loads
// as written, is warned about by the checker and refused by the calculation.
inline constexpr std::size_t MaxCalculatedRegs = 64;

// The holder of the array owns the recipes; everybody else keeps plain pointers into it.
using ARecipes = std::vector<std::unique_ptr<TRecipeInfo>>;
