#include "recipes/QFR_RecipesDataContainers.h"

#include <algorithm>

void TRecipeInfo::InitRegInfo(RRecipeRegInfo& Row) {
    Row = RRecipeRegInfo{};
}

void TRecipeInfo::InitReg(std::size_t Index) {
    InitRegInfo(Regs.at(Index));
}

void TRecipeInfo::SetRegsCount(std::uint32_t Count) {
    // resize() value-initialises new rows with the member defaults, which are InitRegInfo's values.
    Regs.resize(Count);
}

void TRecipeInfo::SortRegs() {
    // Rows of equal strength keep their order from the file; exact values compare exactly.
    std::stable_sort(Regs.begin(), Regs.end(), [](const RRecipeRegInfo& A, const RRecipeRegInfo& B) {
        return A.CraftPrcnt > B.CraftPrcnt;
    });
}
