// Rig set-ups that the rig and sail tests share: a bent main mast and a gaff with its
// jaws and topsail yard.
#pragma once

#include "geometry/curves/CEditableCurve.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

namespace testrigs {

// A main mast bent aft by `depth` at mid height, the pre-bend half as deep.
inline void Bend(CRigData& rig, double depth)
{
    const double L = 1680000.0;
    Point2d max[5] = {Point2d(0, 0), Point2d(L / 4, depth * 0.7), Point2d(L / 2, depth), Point2d(3 * L / 4, depth * 0.7),
                      Point2d(L, 0)};
    Point2d pre[5];
    for (int i = 0; i < 5; ++i)
        pre[i] = Point2d(max[i].x, max[i].y / 2);
    rig.GetMastBendDataXZ()->SetPoints(max, 5, false);
    rig.GetMastBendDataPreXZ()->SetPoints(pre, 5, false);
    rig.SetGeomDirty();
}

// Gaff jaws of a 20 000 section at 10 m; a topsail yard of the given length (0 for
// none) from the attachment height, its head offset aft.
inline void SetGaff(CRigGaff& gaff, int yardLength, int yardAttachment, int yardOffset)
{
    gaff.SetSectionLong(20000);
    gaff.SetMastHoistHeight(1000000);
    gaff.SetTopsailYardLength(yardLength);
    gaff.SetTopsailYardAttachment(yardAttachment);
    gaff.SetTopsailYardOffset(yardOffset);
}

} // namespace testrigs
