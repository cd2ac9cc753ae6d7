#pragma once

#include "calc/QFR_CraftCalcOrdering.h"

#include <cstdint>
#include <span>
#include <vector>

// One stable sort of a list: by a field (a reagent's units by RegNum), ascending or descending.
struct TSortKey {
    TCalcSortField Field = TCalcSortField::sfTotalCount;
    std::int32_t RegNum = 0;
    bool Descending = false;
    bool operator==(const TSortKey&) const = default;
};

// The order a list is in after a calculation and the sorts applied to it since, as one comparison:
// a calculation lists the variants in the order of their counts (reagent 0 most significant) and sorts
// them by total units ascending; each later stable sort makes its key the most significant one and
// keeps the earlier keys for its ties. So the order compares the keys from the last sort to the first,
// then the counts. A key sorted by again only matters where it was sorted last, and is kept once.
class TListOrder final {
public:
    // The order of a calculation's list.
    TListOrder();

    // The order after a stable sort by Key of a list in this order.
    void Then(const TSortKey& Key);
    // Most significant first; never empty.
    std::span<const TSortKey> Keys() const { return FKeys; }
    // The sort applied last: the column a grid marks.
    const TSortKey& Last() const { return FKeys.front(); }

private:
    std::vector<TSortKey> FKeys;
};
