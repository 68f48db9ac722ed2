// Curve pieces of the hull and coach surfaces.
#include "hull/detail/SurfaceCurves.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/curves/CubicBezierPatch.h"

#include <iterator>

namespace surfacecurves {

namespace {
// The double copies follow the integer points again after an integer-only edit.
BezierCurve Refreshed(BezierCurve c)
{
    // Setting all four points anew, even to the same values, is what brings the double copies back
    // in line.
    Point3i p[4] = {c.GetControlPoint(0), c.GetControlPoint(1), c.GetControlPoint(2), c.GetControlPoint(3)};
    c.SetControlPoints(p);
    return c;
}
} // namespace

BezierCurve Straight(const Point3i& a, const Point3i& b)
{
    BezierCurve c;
    c.MakeStraightLine(a, b);
    return c;
}

BezierCurve Tangent(const Point3i& a, const Point3i& b, const Point3i& ta, const Point3i& tb)
{
    BezierCurve c;
    c.ControlFromTangents(a, b, ta, tb);
    return c;
}

BezierCurve Reversed(const BezierCurve& c)
{
    BezierCurve r = c;
    r.reverse();
    // The reversal is done on a copy, so the caller's curve keeps its direction.
    return Refreshed(r);
}

BezierCurve FirstHalf(const BezierCurve& c)
{
    BezierCurve left;
    BezierCurve right;
    c.split(&left, &right);
    return Refreshed(left);
}

BezierCurve SecondHalf(const BezierCurve& c)
{
    BezierCurve left;
    BezierCurve right;
    c.split(&left, &right);
    return Refreshed(right);
}

BezierCurve& Segment(BezierChain& chain, int j)
{
    // The result refers to the curve the chain itself points to, so edits through it change the
    // chain. j must name an existing segment, as nothing checks it.
    return **std::next(chain.GetCurve().begin(), j);
}

Point3i StationPoint(BezierChain& chain, int i)
{
    if (i == 0)
        return Segment(chain, 0).GetControlPoint(0);
    // Neighbouring segments share a station, so n segments have n + 1 stations: station 3 is the
    // last point of segment 2.
    return Segment(chain, i - 1).GetControlPoint(3);
}

BezierChain* CopyChain(BezierChain* chain)
{
    if (chain == nullptr)
        return nullptr;
    int n = 0;
    Point3i* pts = chain->GetPoints(n);
    // The copy is built anew from the points alone, and the caller owns it.
    return new BezierChain(pts, n);
}

BezierPatch* SexticPatch(BezierCurve first, BezierCurve second, BezierCurve third, BezierCurve fourth)
{
    // The curves arrive by value, so the constructor is given the addresses of private copies. The
    // caller owns the patch.
    return new BezierPatch(&first, &second, &third, &fourth);
}

CubicBezierPatch* Patch(BezierCurve first, BezierCurve second, BezierCurve third, BezierCurve fourth)
{
    // The unreduced patch is only an intermediate on the stack; the caller owns the bicubic one
    // made from it.
    BezierPatch patch(&first, &second, &third, &fourth);
    return new CubicBezierPatch(&patch);
}

} // namespace surfacecurves
