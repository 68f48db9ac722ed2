// Construction, queries and drawing of the double Bezier chain.
#include "geometry/curves/BezierChainD.h"

#include "geometry/detail/ChainTangents.h"
#include "geometry/NewArray.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "platform/Dc.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The end vectors are half the end chords.
constexpr double kEndVectorShare = 0.5;
// Beyond its ends the chain continues along the chord from the end point to the
// curve point this far (in x) inside the end segment.
constexpr double kExtensionOffset = 0.05;
// A step of 0.05 gives 1 + trunc(1 / 0.05) = 21 samples, so each segment is drawn as 20 straight
// lines.
constexpr double kDrawStep = 0.05;
// Margins in device units, added by DrawYZ and DrawXZ; DrawXY2 places the origin without them.
constexpr int kViewLeft = 10;
constexpr int kViewBottom = 20;

// The result becomes the chain's own points array, which the destructor releases with delete[].
Point3d* CopyConverted(const Point3i* pts, int n)
{
    const std::span<const Point3i> given = newarray::View(pts, n);
    std::vector<Point3d> converted;
    converted.reserve(given.size());
    for (const Point3i& p : given)
        converted.push_back(Point3d(p));
    return newarray::CopyOrNull(converted);
}

// The end point of the segment with the larger (or smaller) x; the start on a tie.
Point3d EndWithLargerX(BezierCurveD* c)
{
    const Point3d& p0 = c->GetControlPoint(0);
    const Point3d& p3 = c->GetControlPoint(3);
    return p3.x > p0.x ? p3 : p0;
}

Point3d EndWithSmallerX(BezierCurveD* c)
{
    const Point3d& p0 = c->GetControlPoint(0);
    const Point3d& p3 = c->GetControlPoint(3);
    return p3.x < p0.x ? p3 : p0;
}

// Each segment starts with its own MoveTo, so the stroke doesn't depend on where the previous
// segment ended. toScreen supplies the projection, which is all that differs between the views.
template <class ToScreen>
void StrokeSegments(std::list<BezierCurveD*>& curves, CDC* dc, ToScreen toScreen)
{
    if (dc == nullptr)
        return;
    for (BezierCurveD* segment : curves) {
        const std::vector<Point3d> samples = segment->Sample(0.0, 1.0, kDrawStep);
        const int n = truncate(curvesamples::GridSide(kDrawStep));
        const CPoint first = toScreen(samples[0]);
        dc->MoveTo(first.x, first.y);
        for (int i = 1; i < n; ++i) {
            const CPoint p = toScreen(samples[i]);
            dc->LineTo(p.x, p.y);
        }
    }
}

} // namespace

BezierChainD::BezierChainD() = default;

// points is declared before numPoints, so the copy exists by the time the count is set. A null
// copy gives count 0, and ReBuild then leaves the chain without segments.
BezierChainD::BezierChainD(Point3d* pts, int n)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
    ReBuild();
}

BezierChainD::BezierChainD(Point3i* pts, int n) : points(CopyConverted(pts, n)), numPoints(points ? n : 0)
{
    ReBuild();
}

BezierChainD::BezierChainD(Point3d* pts, int n, Point3d startTangent, Point3d endTangent)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
    ReBuild(startTangent, endTangent);
}

// The segments are owned through raw pointers. Sharing them with the other chain would delete them
// twice, so the copy builds its own.
BezierChainD::BezierChainD(const BezierChainD& other)
    : points(chaintangents::CopyPoints(other.points, other.numPoints)), numPoints(points ? other.numPoints : 0)
{
    ReBuild();
}

BezierChainD& BezierChainD::operator=(const BezierChainD& other)
{
    // Assigning a chain to itself changes nothing; going through SetPoints would replace end
    // tangents given by hand with ones computed from the points.
    if (this != &other)
        SetPoints(other.points, other.numPoints);
    return *this;
}

// The chain owns both the segments and the point array, so a caller must not delete what GetPoints
// or the iterators hand out.
BezierChainD::~BezierChainD()
{
    clear_curves();
    delete[] points;
}

void BezierChainD::SetPoints(Point3d* pts, int n)
{
    newarray::ReplaceOrNull(points, numPoints, newarray::View(pts, n));
    ReBuild();
}

// Until the next ReBuild the segments still describe the old points. With 4 points and 3 segments,
// a push gives 5 points but still 3 segments, and curve_at(3) returns null.
int BezierChainD::AddPoint(Point3d p, int index) { return chaintangents::InsertPoint(points, numPoints, p, index); }

int BezierChainD::PushPoint(Point3d p) { return AddPoint(p, numPoints); }

void BezierChainD::ReBuild()
{
    // The steps below read points[1] and points[numPoints - 2], so they need two points. Their
    // order matters too: the end tangents feed the solve, and the solved tangents feed the
    // segments.
    if (numPoints < 2) {
        clear_curves();
        return;
    }
    calc_end_tangents();
    calc_inter_tangents();
    build_bezier();
}

void BezierChainD::ReBuild(Point3d start, Point3d end)
{
    // Stored before the count is tested, so the given values are kept even when no segment can be
    // built. A later ReBuild() without arguments replaces them once there are two points.
    startTangent = start;
    endTangent = end;
    if (numPoints < 2) {
        clear_curves();
        return;
    }
    calc_inter_tangents();
    build_bezier();
}

void BezierChainD::clear_curves()
{
    for (BezierCurveD* c : curves)
        delete c;
    curves.clear();
}

// Walks the list from the front, so the cost grows with k. Null is returned for a negative k or
// one past the last segment, and callers have to test for it.
BezierCurveD* BezierChainD::curve_at(int k) const
{
    if (k < 0)
        return nullptr;
    for (BezierCurveD* c : curves) {
        if (k == 0)
            return c;
        --k;
    }
    return nullptr;
}

void BezierChainD::calc_end_tangents()
{
    // No bending factors in the double chain.
    chaintangents::EndAngles(points[1] - points[0], points[numPoints - 1] - points[numPoints - 2], 1.0, 1.0,
                             startTangent, endTangent);
}

// The z parts always come from the points, even when the end tangents were given by the caller:
// end points at z 0 and 10 give dz0 = 5.
void BezierChainD::calc_inter_tangents()
{
    const double dz0 = (points[1].z - points[0].z) * kEndVectorShare;
    const double dzE = (points[numPoints - 1].z - points[numPoints - 2].z) * kEndVectorShare;
    v_tangent(chaintangents::EndVector(startTangent, dz0), chaintangents::EndVector(endTangent, dzE));
}

// Fills tangents with a column per point; build_bezier reads columns k and k + 1 for segment k.
void BezierChainD::v_tangent(const Point3d& startVector, const Point3d& endVector)
{
    chaintangents::SolveTangents(points, numPoints, startVector, endVector, tangents);
}

void BezierChainD::build_bezier()
{
    clear_curves();
    // Segment k joins points k and k + 1, so n points give n - 1 segments in point order. The
    // lookups by z and x rely on this match between indices.
    for (int k = 0; k + 1 < numPoints; ++k) {
        Point3d start = points[k];
        Point3d end = points[k + 1];
        Point3d m0 = chaintangents::Column(tangents, k) * chaintangents::SegmentScale(points, k);
        Point3d m1 = chaintangents::Column(tangents, k + 1);
        auto* segment = new BezierCurveD();
        segment->ControlFromTangents(start, end, m0, m1);
        curves.push_back(segment);
    }
}

// Works on the built segments and changes only their handles, so it has to be called again after
// each rebuild.
void BezierChainD::LoopTangents()
{
    if (points == nullptr || numPoints < 3 || curves.empty())
        return;
    // The last point repeats the first, so the neighbour before the joint is P_(n-2). For P0 P1 P2
    // P3 P0 the small chain runs P3, P0, P1.
    Point3d joint[3] = {points[numPoints - 2], points[0], points[1]};
    BezierChainD loop(joint, 3);
    if (loop.curves.size() > 1) {
        // The small chain's second segment leaves the joint, as the front segment does, and its
        // first segment arrives there, as the back one does.
        curves.front()->GetControlPoint(1) = loop.curve_at(1)->GetControlPoint(1);
        curves.back()->GetControlPoint(2) = loop.curves.front()->GetControlPoint(2);
    }
}

void BezierChainD::DrawGL()
{
    for (BezierCurveD* segment : curves)
        segment->DrawGL();
}

void BezierChainD::Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale)
{
    if (axis == 1)
        DrawYZ(dc, width, height, origin, scale);
    else if (axis == 2)
        DrawXZ(dc, width, height, origin, scale);
}

void BezierChainD::DrawXY(CDC*, int, int, Point2i, double) {}

void BezierChainD::DrawXY2(CDC* dc, int, int, Point2i origin, double scale)
{
    // Device y grows downward, hence the minus: with origin (100, 100) and scale 2, the point (3,
    // 4) lands on (106, 92).
    StrokeSegments(curves, dc, [&](const Point3d& p) {
        return CPoint(origin.x + roundHalfUp(p.x * scale), origin.y - roundHalfUp(p.y * scale));
    });
}

void BezierChainD::DrawYZ(CDC* dc, int, int height, Point2i origin, double scale)
{
    // World y runs to the right and z upward from the bottom margin. With origin (0, 0), height
    // 400 and scale 2, y = 5 and z = 30 give (20, 320).
    StrokeSegments(curves, dc, [&](const Point3d& p) {
        return CPoint(origin.x + kViewLeft + roundHalfUp(p.y * scale),
                      origin.y + height - kViewBottom - roundHalfUp(p.z * scale));
    });
}

void BezierChainD::DrawXZ(CDC* dc, int, int height, Point2i origin, double scale)
{
    StrokeSegments(curves, dc, [&](const Point3d& p) {
        return CPoint(origin.x + kViewLeft + roundHalfUp(p.x * scale),
                      origin.y + height - kViewBottom - roundHalfUp(p.z * scale));
    });
}

// The caller receives a new array to release with delete[], and its length in n.
Point3d* BezierChainD::EvaluateMinSpacing(int& n, double maxLength)
{
    std::vector<Point3d> all;
    for (BezierCurveD* segment : curves) {
        const std::vector<Point3d> samples = segment->SampleAdaptive(maxLength);
        all.insert(all.end(), samples.begin(), samples.end());
    }
    return newarray::Copy(all, n);
}

Point3d* BezierChainD::Evaluate(int* nCurves, int* perCurve, double step)
{
    return newarray::Copy(Sample(nCurves, perCurve, step));
}

// Both counts are written unconditionally, so neither pointer may be null. Segment k starts at
// index k * per: step 0.25 with three segments gives 5 samples each, 15 in all, and indices 4 and
// 5 hold the same joint.
std::vector<Point3d> BezierChainD::Sample(int* nCurves, int* perCurve, double step)
{
    const int per = truncate(curvesamples::GridSide(step));
    const int count = static_cast<int>(curves.size());
    *perCurve = per;
    *nCurves = count;
    std::vector<Point3d> out;
    out.reserve(static_cast<size_t>(count) * per);
    for (BezierCurveD* segment : curves) {
        const std::vector<Point3d> samples = segment->Sample(0.0, 1.0, step);
        // Exactly per samples are taken from each segment, which keeps the blocks equally long for
        // callers that index by segment.
        out.insert(out.end(), samples.begin(), samples.begin() + per);
    }
    return out;
}

Point3d BezierChainD::GetPointAtZ(double z)
{
    if (points == nullptr || numPoints < 2 || z < points[0].z || z > points[numPoints - 1].z)
        return Point3d(0.0, 0.0, 0.0);
    // The last segment is the fallback, so the loop tests only the spans before it. For z values
    // 0, 10, 20, 30, z = 25 matches neither tested span and keeps k = 2, while z = 10 stops at k =
    // 0.
    int k = numPoints - 2;
    for (int i = 0; i <= numPoints - 3; ++i) {
        if (points[i].z <= z && z <= points[i + 1].z) {
            k = i;
            break;
        }
    }
    BezierCurveD* segment = curve_at(k);
    if (segment == nullptr)
        return Point3d(0.0, 0.0, 0.0);
    return segment->Evaluate(segment->FindtAtZ(z));
}

double BezierChainD::InterpY(double x)
{
    if (points == nullptr)
        return 0.0;
    // The first matching span wins, so an x on a joint is answered by the earlier segment. A span
    // whose x falls from start to end can't match.
    for (int k = 0; k + 1 < numPoints; ++k) {
        if (points[k].x <= x && x <= points[k + 1].x) {
            BezierCurveD* segment = curve_at(k);
            return segment == nullptr ? 0.0 : segment->SearchOnX(x).y;
        }
    }
    if (numPoints < 2 || curves.empty())
        return 0.0;

    // Straight continuation beyond the ends; a later case replaces an earlier one.
    const Point3d& p0 = points[0];
    const Point3d& p1 = points[1];
    const Point3d& pl = points[numPoints - 1];
    const Point3d& pm = points[numPoints - 2];
    bool found = false;
    Point3d e;
    Point3d q;
    // E is the end point and Q a curve point slightly inside: for an end at x = 10 reached from
    // smaller x, Q is sought at x = 9.95.
    auto take = [&](BezierCurveD* segment, const Point3d& end, double towardInside) {
        e = end;
        q = segment->Evaluate(segment->FindtAtX(end.x + towardInside));
        found = true;
    };
    // An end is extended only on the side facing away from its neighbouring point, so the sign of
    // the offset always leads back into the segment.
    if (x > p0.x && p0.x > p1.x)
        take(curves.front(), EndWithLargerX(curves.front()), -kExtensionOffset);
    if (x < p0.x && p0.x < p1.x)
        take(curves.front(), EndWithSmallerX(curves.front()), kExtensionOffset);
    if (x < pl.x && pl.x < pm.x)
        take(curves.back(), EndWithSmallerX(curves.back()), kExtensionOffset);
    if (x > pl.x && pl.x > pm.x)
        take(curves.back(), EndWithLargerX(curves.back()), -kExtensionOffset);
    if (!found)
        return 0.0;
    // The line through E and Q, with x carried as the height of the cut.
    Point3d cut;
    // With E at x = 10, y = 4 and Q at x = 9.95, y = 3.9, the slope is 2, so x = 11 gives y = 6.
    if (!GeomUtil::CutAtZ(Point3d(0.0, e.y, e.x), Point3d(0.0, q.y, q.x), x, cut))
        return 0.0;
    return cut.y;
}
