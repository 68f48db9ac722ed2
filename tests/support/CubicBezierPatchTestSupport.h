// Patches the bicubic patch tests share: flat squares with the regular net
// P[i][j] = (side/3 * j, y, side/3 * i), and a curved sail-like patch.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"

namespace patchtest {

// 3 m: the side of the square the patch examples use.
constexpr int kSide = 300000;

// The sixteen points of a flat square net of the given side at depth y.
inline void SquareNet(Point3d (&pts)[16], int side, int y)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            pts[4 * i + j] = Point3d(side / 3.0 * j, y, side / 3.0 * i);
}

inline CubicBezierPatch SquarePatch(int side = kSide, int y = 0)
{
    Point3d pts[16];
    SquareNet(pts, side, y);
    return CubicBezierPatch(pts);
}

// A patch with depth (y up to about 40 cm) and uneven spacing in x and z, like a piece
// of sail between two sections.
inline CubicBezierPatch SailPatch()
{
    const double x[4] = {0.0, 90000.0, 230000.0, 320000.0};
    const double z[4] = {0.0, 110000.0, 180000.0, 300000.0};
    const double y[4][4] = {{0.0, 30000.0, 25000.0, 0.0},
                            {0.0, 40000.0, 35000.0, 0.0},
                            {0.0, 38000.0, 30000.0, 0.0},
                            {0.0, 25000.0, 20000.0, 0.0}};
    Point3d pts[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            pts[4 * i + j] = Point3d(x[j] + 5000.0 * i, y[i][j], z[i] + 4000.0 * j);
    return CubicBezierPatch(pts);
}

inline BezierCurve Straight(Point3i a, Point3i b)
{
    BezierCurve c;
    c.MakeStraightLine(a, b);
    return c;
}

} // namespace patchtest
