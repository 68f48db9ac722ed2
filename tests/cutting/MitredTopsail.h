// The yard topsail with its leech holding the yard level, split at its mitre: the head
// zone above the mitre closes at the peak, where the mitre meets the yard, and has no
// leech side.
#pragma once

#include "YardTopsail.h"

struct MitredTopsail : yardtopsail::YardTopsail {
    MitredTopsail() : YardTopsail(650000) { root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0); }
    CSailZone& Head() { return *root.GetSubZone(1); }
};
