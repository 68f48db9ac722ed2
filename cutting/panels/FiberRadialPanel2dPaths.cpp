// Fibre path points placed on a radial fibre panel: located in the developed strip as
// on every fibre panel, and off it placed by the radial panel's own edges and luff.
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/detail/FibreStripMap.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"

#include <memory>

namespace {

// A point this close to the developed luff lies on it.
constexpr double kFiberPathLuffReach = 1000.0;

double FiberPathDistance(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

// The order of a and b does not matter. A value equal to either is outside, so a span with a equal
// to b holds nothing.
bool FiberPathStrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

// Ends included, so a span from 5 to 5 still accepts 5; this lets a perfectly straight edge pass
// the crosswise test.
bool FiberPathBetween(double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); }

} // namespace

// The extra edges are the panel's own points; the other edges are new arrays.
struct FiberRadialPanel2d::EdgeOnSail {
    std::unique_ptr<Point3i[]> owned;
    Point3i* points = nullptr;
    int n = 0;
    EdgeOnSail(FiberRadialPanel2d& panel, int edge)
    {
        points = panel.GetEdgePoints3d(edge, n);
        // The extra edges must stay out of owned, or the panel's own points would be deleted with
        // this object.
        if (edge != EXTRA && edge != EXTRA2)
            owned.reset(points);
        // With no points n is 0, so callers need only test n.
        if (points == nullptr)
            n = 0;
    }
};

bool FiberRadialPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri)
{
    const int held = fibrestripmap::FindInStrip(*this, p, out, tri);
    // Only kNone goes on to the batten area; any other answer but kFound is a refusal and ends the
    // search.
    if (held != fibrestripmap::kNone)
        return held == fibrestripmap::kFound;
    return check_batten_area(p, out);
}

bool FiberRadialPanel2d::check_batten_area(Point3i p, Point2d& out)
{
    return fibrestripmap::InBattenArea(*this, {pokePoint, pokePoint3d, hasPoke, pokePointsBuilt}, p, out);
}

bool FiberRadialPanel2d::check_start_intersect(Point3i a, Point3i b, Point2d& out)
{
    for (int edge = 0; edge < kSlots; ++edge) {
        const EdgeOnSail E(*this, edge);
        int nCut = 0;
        Point2d* cut = GetCut(edge, nCut);
        if (E.n < 2 || cut == nullptr || nCut < 1)
            continue;
        Point3i hit;
        double t = 0.0;
        // t is a length along the 3D edge and is used unchanged on the cut line: a hit 300 along
        // the edge is placed 300 along the cut. A hit at or past the edge's full length is dropped
        // and the next edge tried.
        if (GeomUtil::PolylinePlaneIntersect(E.points, E.n, a, b, hit, t) && t < GeomUtil::SumLength(E.points, E.n)) {
            out = GeomUtil::PointOnPolyLine(cut, nCut, t);
            return true;
        }
    }
    return false;
}

bool FiberRadialPanel2d::check_end_intersect(Point3i a, Point3i b, Point2d& out)
{
    // Leaving uses the same test as entering, so with several edges crossed the lowest index wins,
    // not the crossing nearest to a or b.
    return check_start_intersect(a, b, out);
}

// Works in two passes: first the nearest edge whose cut line has as many points as the edge
// itself, then a walk along that edge to find the length at which the point lies.
bool FiberRadialPanel2d::check_point_edge(Point3i p, Point2d& out)
{
    int nearest = -1;
    double best = 0.0;
    for (int edge = 0; edge < kSlots; ++edge) {
        const EdgeOnSail E(*this, edge);
        int nCut = 0;
        if (E.n < 1 || GetCut(edge, nCut) == nullptr || nCut != E.n)
            continue;
        const double d = GeomUtil::FindDistanceToPolyLine(E.points, E.n, p);
        if (nearest < 0 || d < best) {
            nearest = edge;
            best = d;
        }
    }
    if (nearest < 0)
        return false;
    // Fetched again, since the array used in the search was released at the end of its loop pass.
    const EdgeOnSail E(*this, nearest);
    int nCut = 0;
    Point2d* cut = GetCut(nearest, nCut);
    const Point3i* e = E.points;
    // An upright edge is walked by height, a lying one by x.
    const bool upright = std::abs(e[0].x - e[E.n - 1].x) < std::abs(e[0].z - e[E.n - 1].z);
    double s = 0.0;
    // On an upright edge with heights 0, 100 and 250, a point at 180 passes the first span, whose
    // length goes into s, and is placed at s plus its distance from the second vertex.
    for (int i = 0; i + 1 < E.n; ++i) {
        const bool inSpan = upright ? FiberPathStrictlyBetween(p.z, e[i].z, e[i + 1].z) : FiberPathStrictlyBetween(p.x, e[i].x, e[i + 1].x);
        if (inSpan) {
            const bool across = upright ? FiberPathBetween(p.x, e[i].x, e[i + 1].x) : FiberPathBetween(p.z, e[i].z, e[i + 1].z);
            // The first span that holds the point decides: if it lies outside that span crosswise,
            // later spans are not tried.
            if (!across)
                return false;
            out = GeomUtil::PointOnPolyLine(cut, nCut, s + FiberPathDistance(e[i], p));
            return true;
        }
        s += FiberPathDistance(e[i], e[i + 1]);
    }
    return false;
}

bool FiberRadialPanel2d::check_luff_edge(Point3i p, Point2d& out)
{
    const int m = nLeft - nLeftExtra;
    if (points3d == nullptr || points2d == nullptr || m <= 1 || m >= pointCount)
        return false;
    for (int i = 1; i < m; ++i) {
        double t = 0.0;
        const Point3d on =
            GeomUtil::FindClosestPointOnLine(Point3d(points3d[i - 1]), Point3d(points3d[i]), Point3d(p), t);
        // The closest point must fall within the segment itself. The first segment within reach is
        // taken, even if a later one is nearer.
        if (t >= 0.0 && t <= 1.0 && (on - Point3d(p)).norm() < kFiberPathLuffReach) {
            // The same share of the developed segment: t = 0.25 gives three quarters of the first
            // point and one quarter of the second.
            out = points2d[i - 1] * (1.0 - t) + points2d[i] * t;
            return true;
        }
    }
    return false;
}
