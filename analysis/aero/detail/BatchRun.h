// One analysis of a batch list as the result writers read it: its first and second
// sail, its total force F and its centre of effort C.
#pragma once

#include "analysis/aero/AeroMultiSail.h"

namespace batchrun {

struct Run {
    const CAeroSailData* first = nullptr;
    // Null unless the analysis has a second sail.
    const CAeroSailData* second = nullptr;
    Point3d force;
    Point3d centre;
};

// False for an analysis without a first sail, which no writer has a row for.
inline bool Read(const AeroMultiSail& a, Run& run)
{
    run.first = a.GetSail(0);
    if (run.first == nullptr)
        return false;
    run.second = a.GetNumSails() >= 2 ? a.GetSail(1) : nullptr;
    run.force = a.GetForce();
    run.centre = a.GetCenterOfEffort();
    return true;
}

} // namespace batchrun
