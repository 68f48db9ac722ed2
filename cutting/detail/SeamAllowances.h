// The two seam allowances (first, second) a cross-cut generator measures its panels
// with: the seam on the panel's bottom edge or its top edge as the seam-at-bottom
// setting says, both half again as wide (truncated) at seam location 2.
#pragma once

#include "cutting/zones/PanelEnums.h"

namespace seamallowances {

struct Pair {
    int first = 0;
    int second = 0;
};

inline Pair Normal(int width, PanelEnums::EnumSeamLocation_t location, bool seamBottom)
{
    if (location == PanelEnums::SEAM_LOCATION_2) {
        const int wide = static_cast<int>(width * 1.5);
        return {wide, wide};
    }
    return seamBottom ? Pair{0, width} : Pair{width, 0};
}

} // namespace seamallowances
