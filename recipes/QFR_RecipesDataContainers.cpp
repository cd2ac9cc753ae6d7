#include "recipes/QFR_RecipesDataContainers.h"

#include <algorithm>
#include <cmath>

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
    // Rows of equal strength keep their order from the file. A NaN compares false with
    // everything, so no row may be moved across one: the stretches between NaNs are sorted
    // each on its own, which also keeps the comparison a strict weak order.
    const auto Stronger = [](const RRecipeRegInfo& A, const RRecipeRegInfo& B) {
        return A.CraftPrcnt > B.CraftPrcnt;
    };
    const auto IsNan = [](const RRecipeRegInfo& Row) { return std::isnan(Row.CraftPrcnt); };
    auto First = Regs.begin();
    while (First != Regs.end()) {
        const auto Last = std::find_if(First, Regs.end(), IsNan);
        std::stable_sort(First, Last, Stronger);
        First = Last == Regs.end() ? Last : Last + 1;
    }
}
