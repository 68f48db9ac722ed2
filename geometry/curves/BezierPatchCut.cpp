// Plane cuts of the sextic-bounded patch: one cubic across it, or the ordered points
// where the plane meets it.
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/detail/PatchPlaneCut.h"

#include <memory>

namespace {

// The handles of the cut curve reach 0.35 of the chord between its ends.
constexpr double kHandleShare = 0.35;

Point3d PatchCutToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// An edge reduced to a cubic, with the double copies that single-point work reads.
BezierCurve Refreshed(BezierCurve* reduced)
{
    std::unique_ptr<BezierCurve> owned(reduced);
    return BezierCurve(owned.get());
}

// A cut point with the surface tangents there.
struct EdgeCrossing {
    Point3i point;
    Point3d alongS;
    Point3d alongT;
};

} // namespace

bool BezierPatch::PlaneIntersect(Point3i p0, Point3i n, BezierCurve& out) const
{
    enum { Left, Top, Right, Bottom };
    const Point3i chords[4][2] = {{GetBottomLeft(), GetTopLeft()},
                                  {GetTopLeft(), GetTopRight()},
                                  {GetTopRight(), GetBottomRight()},
                                  {GetBottomLeft(), GetBottomRight()}};
    EdgeCrossing found[2];
    int cut = 0;
    for (int edge = Left; edge <= Bottom && cut < 2; ++edge) {
        Point3i hit;
        if (!GeomUtil::LinePlaneIntersect(chords[edge][0], chords[edge][1], p0, n, hit))
            continue;
        const BezierCurve curve = Refreshed(edge == Left    ? GetLeft()
                                            : edge == Top   ? GetTop()
                                            : edge == Right ? GetRight()
                                                            : GetBottom());
        EdgeCrossing& c = found[cut];
        double u = 0.0;
        // A crossing the curve search cannot settle gives no tangents: the edge is
        // passed over like an uncut one.
        if (!curve.PlaneIntersectPoint(p0, n, c.point, u))
            continue;
        const Point3d alongEdge = PatchCutToDouble(curve.TangentAt(u));
        switch (edge) {
        case Left:
            c.alongT = alongEdge;
            c.alongS = PatchCutToDouble(IsoCurveU(u).TangentAt(0.0));
            break;
        case Top:
            c.alongS = alongEdge;
            c.alongT = PatchCutToDouble(IsoCurveV(u).TangentAt(1.0));
            break;
        case Right:
            c.alongT = alongEdge;
            c.alongS = PatchCutToDouble(IsoCurveU(u).TangentAt(1.0));
            break;
        default:
            c.alongS = alongEdge;
            c.alongT = PatchCutToDouble(IsoCurveV(u).TangentAt(0.0));
            break;
        }
        ++cut;
    }
    if (cut < 2)
        return false;

    // The cut curve leaves each end along the line where the tangent plane there meets
    // the cutting plane. The normals and that line are formed in doubles: tangents of a
    // patch a few metres across already multiply beyond 32 bits. Each direction is
    // rounded to a unit step per axis as before.
    const Point3d plane = PatchCutToDouble(n);
    auto direction = [&](const EdgeCrossing& c) {
        const Point3d d = c.alongS.cross_prod(c.alongT).cross_prod(plane);
        const double length = d.norm();
        return length > 0.0 ? Point3i(d * (1.0 / length)) : Point3i();
    };
    const Point3i& a = found[0].point;
    const Point3i& b = found[1].point;
    const double handle = kHandleShare * (b - a).norm();
    out.GetControlPoint(0) = a;
    out.GetControlPoint(1) = a - direction(found[0]) * handle;
    out.GetControlPoint(2) = b + direction(found[1]) * handle;
    out.GetControlPoint(3) = b;
    return true;
}

int BezierPatch::PlaneIntersections(Point3i p0, Point3d n, double step, Point3i** out) const
{
    const Point3i bl = GetBottomLeft();
    const Point3i tl = GetTopLeft();
    const Point3i tr = GetTopRight();
    const Point3i br = GetBottomRight();
    const Point3i chords[4][2] = {{bl, tl}, {tl, tr}, {tr, br}, {br, bl}};
    auto isoCrossing = [&](bool tCurves, double w, Point3i& q) {
        const SexticBezierCurve iso = tCurves ? IsoCurveV(w) : IsoCurveU(w);
        double par = 0.0;
        return iso.PlaneIntersectPoint(p0, n, q, par);
    };
    auto edgeCrossing = [&](patchplanecut::Edge edge, Point3i& q) {
        using patchplanecut::Edge;
        const BezierCurve curve = Refreshed(edge == Edge::Bottom  ? GetBottom()
                                            : edge == Edge::Right ? GetRight()
                                            : edge == Edge::Top   ? GetTop()
                                                                  : GetLeft());
        double par = 0.0;
        return curve.PlaneIntersectPoint(p0, n, q, par);
    };
    // Sweep points beyond the count are dropped.
    return patchplanecut::IntersectionsToArray(chords, p0, n, step, 0, out, isoCrossing, edgeCrossing);
}

int BezierPatch::PlaneIntersections(Point3i p0, Point3i n, double step, Point3i** out) const
{
    return PlaneIntersections(p0, PatchCutToDouble(n), step, out);
}
