// The ten UD-tape groups the tape benches lay on a mold, one of each style and source
// that matters, twelve paths each, the parallel patch lifted 3 m off the foot.
#pragma once

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "geometry/Point2d.h"

class CSailMold;
class CUDTapeMachine;

// showAll draws every tow of each group, as the panel mold's strings are timed.
inline void AddTenTapeGroups(CUDTapeLayout& layout, CSailMold* mold, CUDTapeMachine* machine, bool showAll)
{
    const struct {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
        double lift;
    } groups[] = {
        {UDTAPE_RADIAL, UDTAPE_SRC_TACK, 0},           {UDTAPE_RADIAL, UDTAPE_SRC_CLEW, 0},
        {UDTAPE_RADIAL, UDTAPE_SRC_HEAD, 0},           {UDTAPE_RADIAL_PATCH, UDTAPE_SRC_CLEW, 0},
        {UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, 0}, {UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_PARALLEL, 0},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_90, 0},      {UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, 300000},
        {UDTAPE_FIBER, UDTAPE_SRC_TACK, 0},            {UDTAPE_FIBER, UDTAPE_SRC_CLEW, 0},
    };
    for (const auto& g : groups) {
        auto* group = new CUDTapeGroup;
        group->InitGroup(mold, g.style, g.source, UDTAPE_DEST_HEAD, 0, true, machine);
        group->SetNumPaths(12);
        if (showAll)
            group->SetShowAll(true);
        group->MoveGroup(Point2d(0, g.lift));
        layout.AddGroup(group);
    }
    layout.UpdatePaths(mold, machine);
}
