#include "recipes/QFR_RecipesDataContainers.h"

void TRecipeInfo::InitRegInfo(RRecipeRegInfo& Row)
{
    Row = RRecipeRegInfo{};
}

void TRecipeInfo::InitReg(std::size_t Index)
{
    InitRegInfo(Regs.at(Index));
}

void TRecipeInfo::SetRegsCount(std::uint32_t Count)
{
    // resize() value-initialises new rows with the member defaults, which are InitRegInfo's values.
    Regs.resize(Count);
}

void TRecipeInfo::SortRegs()
{
    // Insertion sort on purpose: it moves a row only past rows with a strictly smaller
    // CraftPrcnt, so rows of equal strength keep their order from the file.
    for (std::size_t i = 1; i < Regs.size(); ++i) {
        if (Regs[i - 1].CraftPrcnt >= Regs[i].CraftPrcnt)
            continue;
        RRecipeRegInfo Taken = std::move(Regs[i]);
        std::size_t j = i;
        while (j > 0 && Regs[j - 1].CraftPrcnt < Taken.CraftPrcnt) {
            Regs[j] = std::move(Regs[j - 1]);
            --j;
        }
        Regs[j] = std::move(Taken);
    }
}
