// Points of a test rig as the wire builders and alignments take them.
#pragma once

#include "rig/CRigData.h"

namespace rigpoints {

// The main mast's bend-line point at a height above its base, with the base in z.
inline Point3i AbsoluteMastPoint(CRigData& rig, int height)
{
    Point3i p = rig.GetMastPositionAt(0, height, false);
    p.z += rig.GetMastBase();
    return p;
}

} // namespace rigpoints
