// The curve pieces the hull and coach surfaces are built from: straight lines,
// tangent curves, reversed curves, halves, the station points of a chain, deep
// copies of chains, and a patch from four boundaries.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/Point3i.h"

class BezierChain;
class BezierPatch;
class CubicBezierPatch;

namespace surfacecurves {

BezierCurve Straight(const Point3i& a, const Point3i& b);
// a, a + ta/3, b - tb/3, b, the thirds in integer division.
BezierCurve Tangent(const Point3i& a, const Point3i& b, const Point3i& ta, const Point3i& tb);
BezierCurve Reversed(const BezierCurve& c);
BezierCurve FirstHalf(const BezierCurve& c);
BezierCurve SecondHalf(const BezierCurve& c);
// Station i of a chain: the first point of its first segment for 0, the last point of
// segment i - 1 after.
Point3i StationPoint(BezierChain& chain, int i);
// Segment j of the chain.
BezierCurve& Segment(BezierChain& chain, int j);
// A new chain through the same points; null for null.
BezierChain* CopyChain(BezierChain* chain);
// The patch of the four boundaries (first and second opposite; third from the start of
// the first to the start of the second, fourth joining their ends), reduced to bicubic.
CubicBezierPatch* Patch(BezierCurve first, BezierCurve second, BezierCurve third, BezierCurve fourth);
BezierPatch* SexticPatch(BezierCurve first, BezierCurve second, BezierCurve third, BezierCurve fourth);

} // namespace surfacecurves
