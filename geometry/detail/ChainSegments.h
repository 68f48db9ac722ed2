// The segment lists of the model-unit chains and edge curves (Bezier chains, luffs,
// leeches): building the segments from the tangents and splitting them at the design
// sections' heights, and the queries, samplings and drawings that every such curve
// answers the same way. A list owns its segments.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"

#include <list>
#include <vector>

class BezierCurve;
class CDC;
class MeshWriter;
namespace Gdiplus {
class Graphics;
class Color;
} // namespace Gdiplus

namespace chainsegments {

using SegmentList = std::list<BezierCurve*>;

// Curves are drawn and written from 21 samples, parameter step 0.05.
inline constexpr double kDrawStep = 0.05;
inline constexpr int kDrawSamples = 21;

// Deletes every segment and empties the list.
void Clear(SegmentList& list);
// Entry k counted from the first; null when the list is shorter.
BezierCurve* At(const SegmentList& list, int k);
// A new list holding copies of the segments.
void AppendCopies(const SegmentList& from, SegmentList& to);

// Replaces the list by one segment per chord k of the n points, from the tangent
// matrix (3 by n): the start derivative rounded, scaled by chord k over chord k - 1
// and rounded again, the end derivative rounded. Each segment is split at the
// intermediates that lie strictly inside its height range (see AppendSplit).
void BuildSegments(const Point3i* pts, int n, const MyMatrix& tangents, const Point3i* intermediates,
                   int numIntermediates, SegmentList& list);

// Appends piece to the list, split first at the intermediates from index on while
// each one's z lies strictly above the last lower bound (lowZ, then the last split
// height) and strictly below highZ. index runs on over the whole chain, so an
// intermediate out of order blocks all later ones. The list takes the piece.
void AppendSplit(BezierCurve* piece, int lowZ, int highZ, const Point3i* intermediates, int numIntermediates,
                 int& index, SegmentList& list);

// perCurve = 1 + trunc(1 / step) samples of every segment, joints included twice:
// nCurves * perCurve points.
std::vector<Point3i> Evaluate(const SegmentList& list, int* nCurves, int* perCurve, double step);

// The segment k of the points that holds height z: the first k with
// P_k.z <= z <= P_(k+1).z, else the last; -1 when z lies outside [P_0.z, P_(n-1).z].
int SegmentAtHeight(const Point3i* pts, int n, double z);
// Entry SegmentAtHeight of the list at FindtAtZ(trunc(z)); (0, 0, 0) outside.
Point3i PointAtHeight(const Point3i* pts, int n, const SegmentList& list, double z);
// The same entry's derivative at FindtAtZ(z); (0, 0, 0) outside.
Point3i TangentAtHeight(const Point3i* pts, int n, const SegmentList& list, int z);
// The y at abscissa x of entry k, the first chord with P_k.x < x < P_(k+1).x;
// 0 when no chord holds x strictly.
double InterpY(const Point3i* pts, int n, const SegmentList& list, double x);

// New list of new segments trimmed to the heights za and zb (za below zb): segments
// inside are copied, segments beside are skipped, segments crossing a height are cut
// there (at both when they cross both). With dropDegenerate, a cut piece whose ends
// coincide is left out. The caller owns the list and its segments.
SegmentList* Cut(const SegmentList& source, int za, int zb, bool dropDegenerate);

// Drawing from the 21 samples of each segment.
void DrawGL(const SegmentList& list, double yScale);
void DrawMesh(const SegmentList& list, MeshWriter& writer);
// Device-context views: a move to each segment's first sample and lines to the others,
// model coordinates scaled and rounded half up, screen y running downward. The y-z
// and x-z views start 10 pixels right of origin.x and 20 pixels above the bottom.
void DrawXY(const SegmentList& list, CDC* dc, Point2i origin, double scale);
void DrawYZ(const SegmentList& list, CDC* dc, int height, Point2i origin, double scale);
void DrawXZ(const SegmentList& list, CDC* dc, int height, Point2i origin, double scale, bool mirror);
// GDI+ side view through UiUtils::DrawCurve, pen width 1.
void DrawXZ(const SegmentList& list, Gdiplus::Graphics& g, Point2i origin, double scale,
            const Gdiplus::Color& colour, bool mirror);

// The view of axis through the curve's own DrawXY (0), DrawYZ (1) or DrawXZ (2, not
// mirrored); any other axis draws nothing.
template <class Curve>
void DrawView(Curve& curve, CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale)
{
    switch (axis) {
    case 0:
        curve.DrawXY(dc, width, height, origin, scale);
        break;
    case 1:
        curve.DrawYZ(dc, width, height, origin, scale);
        break;
    case 2:
        curve.DrawXZ(dc, width, height, origin, scale, false);
        break;
    default:
        break;
    }
}

} // namespace chainsegments
