#include "calc/ListOrder.h"

#include <algorithm>

TListOrder::TListOrder() : FKeys{TSortKey{TCalcSortField::sfTotalCount, 0, false}} {}

void TListOrder::Then(const TSortKey& Key) {
    // Only the units of one reagent tell reagents apart; for the other fields RegNum means nothing.
    const auto SameColumn = [&Key](const TSortKey& Earlier) {
        return Earlier.Field == Key.Field &&
               (Key.Field != TCalcSortField::sfRegCount || Earlier.RegNum == Key.RegNum);
    };
    std::erase_if(FKeys, SameColumn);
    FKeys.insert(FKeys.begin(), Key);
}
