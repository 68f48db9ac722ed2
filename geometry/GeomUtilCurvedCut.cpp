// Curved cut lines of the cutting layout and of patches: 35 points from a to b
// bulging sideways in the side view, by a circular arc, a five-point editable curve
// with its deepest point at a chosen fraction of the chord, or a user's shape curve.
#include "geometry/GeomUtil.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kCutPoints = 35;
// The walk from a to b takes this many equal integer steps.
constexpr int kCutSteps = 34;

// The straight walk from a to b, each step the chord divided by 34 with the
// quotient truncated toward zero, so the last inner point can fall short of b.
std::vector<Point3i> StraightCut(const Point3i& a, const Point3i& b, int& n)
{
    n = kCutPoints;
    std::vector<Point3i> pts(static_cast<size_t>(kCutPoints));
    pts[0] = a;
    const int dx = (b.x - a.x) / kCutSteps;
    const int dz = (b.z - a.z) / kCutSteps;
    for (int i = 1; i < kCutPoints - 1; ++i)
        pts[i] = Point3i(pts[i - 1].x + dx, a.y, pts[i - 1].z + dz);
    pts[kCutPoints - 1] = b;
    return pts;
}

// The side-view chord's angle to the x axis; 0 for a vertical chord.
double ChordAngle(const Point3i& a, const Point3i& b)
{
    if (b.x == a.x)
        return 0.0;
    return std::atan(static_cast<double>(b.z - a.z) / (b.x - a.x));
}

// Distance along the side-view chord from A to the foot of inner point p (clamped).
double AlongChord(const Point2d& A, const Point2d& B, const Point3i& p)
{
    return (GeomUtil::FindClosestPointOnLine(A, B, ToPoint2dXZ(p)) - A).norm();
}

} // namespace

Point3i* GeomUtil::GetCurvedCutShape(const Point3i& a, const Point3i& b, double pos, double depth, int& n, bool flip)
{
    double sign = 1.0;
    if (depth < 0.0) {
        depth = -depth;
        sign = -1.0;
    }
    if (flip)
        sign = -sign;
    std::vector<Point3i> pts = StraightCut(a, b, n);
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    const double L = (B - A).norm();
    // Ends together in the side view: no chord to bulge from, the cut stays straight.
    if (L == 0.0)
        return newarray::Copy(pts);
    const double beta = ChordAngle(a, b);
    if (pos == 0.0 || pos == 0.5) {
        BezierCurveD arc;
        arc.MakeBezierArc(Point3d(0, 0, 0), Point3d(0, 0, L), depth);
        for (int i = 1; i < kCutPoints - 1; ++i) {
            const Point3d q = arc.Evaluate(arc.FindtAtZ(AlongChord(A, B, pts[i])));
            const Point3d v = Point3d(0, 0, q.x).rotateY(-beta) * sign;
            pts[i] = pts[i] - v;
        }
        return newarray::Copy(pts);
    }
    CEditableCurve curve;
    Point2d shape[5] = {
        {0.0, 0.0},
        {0.5 * pos * L, 0.75 * depth},
        {pos * L, depth},
        {((1.0 - pos) * 0.5 + pos) * L, 0.75 * depth},
        {L, 0.0},
    };
    curve.SetPoints(shape, 5, false);
    for (int i = 1; i < kCutPoints - 1; ++i) {
        const int y = curve.GetYAt(AlongChord(A, B, pts[i]));
        const Point3d v = Point3d(0, 0, y).rotateY(-beta) * sign;
        pts[i] = pts[i] + v;
    }
    return newarray::Copy(pts);
}

Point3i* GeomUtil::GetCurvedCutShape(const Point3i& a, const Point3i& b, CEditableCurve shape, int& n, bool flip)
{
    std::vector<Point3i> pts = StraightCut(a, b, n);
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    const double L = (B - A).norm();
    if (L == 0.0)
        return newarray::Copy(pts);
    const double beta = ChordAngle(a, b);
    shape.Scale(L, true);
    for (int i = 1; i < kCutPoints - 1; ++i) {
        int y = shape.GetYAt(AlongChord(A, B, pts[i]));
        if (flip)
            y = -y;
        const Point3d v = Point3d(0, 0, y).rotateY(-beta);
        pts[i] = pts[i] + v;
    }
    return newarray::Copy(pts);
}
