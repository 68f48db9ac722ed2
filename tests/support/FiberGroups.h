// Fibre groups for the layout tests: free groups between straight level outlines in
// the bundle's normalised frame (fractions of the foot and the luff from the tack).
#pragma once

#include "fibres/CSailFiberBundle.h"
#include "geometry/curves/BezierCurveD.h"

namespace testsupport {

inline BezierCurveD StraightOutline(double x0, double z0, double x3, double z3)
{
    BezierCurveD c;
    const Point3d p[4] = {{x0, 0, z0},
                          {x0 + (x3 - x0) / 3, 0, z0 + (z3 - z0) / 3},
                          {x0 + 2 * (x3 - x0) / 3, 0, z0 + 2 * (z3 - z0) / 3},
                          {x3, 0, z3}};
    c.SetControlPoints(p);
    return c;
}

// A new group from 10 % to 50 % of the foot between the heights z and z + 5 % of the
// luff, with three inner paths, laid by the head configuration given.
inline CSailFiberBundle* LevelGroup(CSailMold* mold, double z, int headId)
{
    auto* b = new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0, mold, false);
    b->SetEdgeCurve(0, StraightOutline(0.1, z, 0.5, z));
    b->SetEdgeCurve(1, StraightOutline(0.1, z + 0.05, 0.5, z + 0.05));
    b->SetNumPaths(3);
    b->SetHeadConfig(headId);
    return b;
}

} // namespace testsupport
