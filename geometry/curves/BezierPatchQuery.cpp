// Side-view questions asked of the sextic-bounded patch: inside the corner
// quadrilateral, the surface point above an (x, z) position, the depth search, and the
// area.
#include "geometry/curves/BezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/detail/PatchDepthSearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using modelunits::roundHalfUp;
using modelunits::truncate;

// The far end of the inside test's ray lies outside any sail: 1 m behind and below the
// model origin.
const Point2i kOutsidePoint(-100000, -100000);
// The depth search stops once within 2 units and answers true within sqrt(8) (a
// residual of two units in both x and z).
constexpr double kConverged = 2.0;
const double kAccepted = std::sqrt(8.0);
constexpr int kSearchSteps = 60;
// The depth written by PointAtXZ(p) must be closer than this, in model units.
constexpr int kDefaultDistance = 10;
// FindPoint's vertical probe reaches 1 m (100000 units) either side of y = 0, less
// where the face is steep in y.
constexpr double kProbeHalfLength = 100000.0;
constexpr double kFindPointStep = 0.05;

Point2i SideView(const Point3i& p) { return Point2i(p.x, p.z); }

// > 0 when c lies left of the line o->p, < 0 right of it, 0 on it; exact in 64 bits.
long long Orientation(const Point2i& o, const Point2i& p, const Point2i& c)
{
    return (static_cast<long long>(p.x) - o.x) * (static_cast<long long>(c.y) - o.y) -
           (static_cast<long long>(p.y) - o.y) * (static_cast<long long>(c.x) - o.x);
}

// Whether the triangle holds (x, z) in the side view. u and v weigh A and B, so the
// side A-B counts and the sides B-C and C-A do not: every grid point belongs to one
// face at most, and the far edges of the patch belong to none.
bool TriangleHolds(const Point3i& a, const Point3i& b, const Point3i& c, double x, double z)
{
    const double area = 0.5 * ((double(c.z) - a.z) * (double(b.x) - a.x) - (double(b.z) - a.z) * (double(c.x) - a.x));
    const double u = 0.5 * ((z - b.z) * (double(c.x) - b.x) - (x - b.x) * (double(c.z) - b.z)) / area;
    const double v = 0.5 * ((z - c.z) * (double(a.x) - c.x) - (x - c.x) * (double(a.z) - c.z)) / area;
    return u > 0.0 && v > 0.0 && u + v <= 1.0;
}

int GridCount(double step) { return truncate(curvesamples::GridSide(step)); }

} // namespace

bool BezierPatch::InsideTest(const Point3i& p) const
{
    const Point2i corners[4] = {SideView(GetBottomLeft()), SideView(GetTopLeft()), SideView(GetTopRight()),
                                SideView(GetBottomRight())};
    const Point2i target = SideView(p);
    int crossed = 0;
    for (int i = 0; i < 4; ++i) {
        const Point2i& a = corners[i];
        const Point2i& b = corners[(i + 1) % 4];
        Point2i hit;
        if (GeomUtil::LineLineIntersect(kOutsidePoint, target, a, b, hit) == 0)
            continue;
        // A ray through a corner meets both sides there. It counts once, for the side
        // whose other end lies left of the ray, so that a ray passing through a corner
        // crosses once and one grazing it crosses twice or not at all.
        const long long sa = Orientation(kOutsidePoint, target, a);
        const long long sb = Orientation(kOutsidePoint, target, b);
        if ((sa == 0 || sb == 0) && (sa > 0) == (sb > 0))
            continue;
        ++crossed;
    }
    return crossed == 1;
}

bool BezierPatch::FindPoint(Point2d xz, Point3i& out) const
{
    const double x = xz.x;
    const double z = xz.y;
    const int rx = roundHalfUp(x);
    const int rz = roundHalfUp(z);
    const Point3i bl = GetBottomLeft();
    const Point3i br = GetBottomRight();
    const Point3i tl = GetTopLeft();
    const Point3i tr = GetTopRight();
    if ((rx <= bl.x && rx <= tl.x) || (rx >= br.x && rx >= tr.x) || (rz <= bl.z && rz <= br.z) ||
        (rz >= tl.z && rz >= tr.z))
        return false;

    const std::vector<Point3i> grid = Grid(kFindPointStep, kFindPointStep);
    const int n = GridCount(kFindPointStep);
    auto g = [&](int k, int m) -> const Point3i& { return grid[k * n + m]; };
    bool found = false;
    Point3i a, b, c;
    for (int k = 0; k + 1 < n && !found; ++k) {
        for (int m = 0; m + 1 < n; ++m) {
            if (TriangleHolds(g(k, m), g(k, m + 1), g(k + 1, m), x, z)) {
                a = g(k, m);
                b = g(k, m + 1);
                c = g(k + 1, m);
                found = true;
                break;
            }
            if (TriangleHolds(g(k, m + 1), g(k + 1, m), g(k + 1, m + 1), x, z)) {
                a = g(k, m + 1);
                b = g(k + 1, m);
                c = g(k + 1, m + 1);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return false;

    const Point3d normal = Point3d(b - a).cross_prod(Point3d(c - a)).normal();
    const Point3i q(truncate(x), 0, truncate(z));
    const Point3d reach(0.0, kProbeHalfLength * normal.y, 0.0);
    return GeomUtil::LinePlaneIntersect(q + reach, q - reach, a, normal, out);
}

bool BezierPatch::SearchXZ(Point3i& p, int& dist, double& s, double& t) const
{
    const Point3i bl = GetBottomLeft();
    const double width = static_cast<double>(GetBottomRight().x) - bl.x;
    const double height = static_cast<double>(GetTopLeft().z) - bl.z;
    // The start is kept on the patch: beyond an edge the polynomial goes on, and a
    // start there would converge on that continuation and report a point outside the
    // patch as found.
    s = std::clamp(width != 0.0 ? (p.x - bl.x) / width : 0.0, 0.0, 1.0);
    t = std::clamp(height != 0.0 ? (p.z - bl.z) / height : 0.0, 0.0, 1.0);
    auto isoU = [this](double u) { return IsoCurveU(u); };
    auto isoV = [this](double v) { return IsoCurveV(v); };
    // The start of s is never tested for a stall here.
    PatchDepthSearch search(p, s, t, 0.0, 0.5, isoU, isoV);
    for (int i = 0; search.Residual() > kConverged && i < kSearchSteps; ++i)
        search.Step();
    return search.Finish(p, dist, kAccepted);
}

bool BezierPatch::PointAtXZ(Point3i& p) const
{
    int dist = kDefaultDistance;
    double s = 0.0;
    double t = 0.0;
    return SearchXZ(p, dist, s, t);
}

bool BezierPatch::PointAtXZ(Point3i& p, Point3d& /*n*/, int& dist) const
{
    double s = 0.0;
    double t = 0.0;
    return SearchXZ(p, dist, s, t);
}

bool BezierPatch::PointAtXZ(Point3i& p, Point3d& n, int& dist, double& s, double& t) const
{
    const bool found = SearchXZ(p, dist, s, t);
    n = GetSurfaceNormal(s, t);
    return found;
}

double BezierPatch::CalculateArea(double step) const
{
    const std::vector<Point3i> grid = Grid(step, step);
    if (grid.empty())
        return 0.0;
    const int n = GridCount(step);
    auto g = [&](int k, int m) -> const Point3i& { return grid[k * n + m]; };
    double area = 0.0;
    for (int k = 0; k + 1 < n; ++k)
        for (int m = 0; m + 1 < n; ++m)
            area += GeomUtil::TriArea(g(k, m), g(k + 1, m), g(k + 1, m + 1)) +
                    GeomUtil::TriArea(g(k, m), g(k, m + 1), g(k + 1, m + 1));
    return area;
}
