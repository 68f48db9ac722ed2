// The mold base: optional features a kind may lack, the edge crossings and the
// relative coordinates every kind shares.
#include "molds/CSailMold.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/curves/BezierCurve.h"

#include <climits>
#include <cmath>
#include <memory>

// Supplies the empty answers a mold kind inherits when it lacks a feature, and builds edge
// crossings, relative coordinates and parallel paths on the corners, curves and depths the kind
// provides. A crossing samples an edge curve and cuts the samples in the side view. A parallel
// copy places each point beside the path, lets ComputeOffset set its depth and corrects the
// placement until the straight distance in space fits.
IMPLEMENT_DYNAMIC(CSailMold, CObject)

bool CSailMold::GetReefPoints(int, double&, double&, Point3i&, Point3i&) { return false; }

bool CSailMold::GetBattenPoints(int, Point3i&, Point3i&) { return false; }

bool CSailMold::GetBattenPoints(int, double&, double&) { return false; }

bool CSailMold::GetSpreaderMark(int, Point3i&) { return false; }

void CSailMold::EdgeIntersectsXZ(Point2d, Point2d, std::vector<Point2d>&) {}

void CSailMold::DrawSeamsGL(double) {}

double CSailMold::ComputeArea() { return 0.0; }

Point2d CSailMold::GetTranslateToTouchingOffset(Point2d, Point2d, EdgeEnum::EdgeType) { return Point2d(0.0, 0.0); }

int CSailMold::GetNumBattens() { return 0; }

int CSailMold::GetNumReefPoints() { return 0; }

int CSailMold::GetNumSpreaderMarks() { return 0; }

void CSailMold::UpdateTapeMaterials(CUDTapeLayout*) {}

void CSailMold::DrawKnockbackAndCutoutGL(double) {}

bool CSailMold::GetReefPoints(int i, double& luffPos, Point3i& luffPt, Point3i& leechPt)
{
    // The kind's own query still writes a leech position, which is dropped here.
    double leechPos = 0.0;
    return GetReefPoints(i, luffPos, leechPos, luffPt, leechPt);
}

namespace {
bool EdgeCrossing(std::list<BezierCurve*>& edge, const Point3d& a, const Point3d& b, Point3d& out)
{
    // BezierListEvaluate sets n and hands over an array that the unique_ptr frees on every return.
    int n = 0;
    std::unique_ptr<Point3d[]> pts(GeomUtil::BezierListEvaluate(edge, 0.05, n));
    if (!pts || n < 2)
        return false;
    // A separate hit keeps out untouched on a miss.
    Point3d hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts.get(), n, Point2d(a.x, a.z), Point2d(b.x, b.z), hit))
        return false;
    out = hit;
    return true;
}

// Within 0.1 mm of the asked distance, judged on the distance rounded to model units.
bool CloseEnough(double dist, int offset) { return std::fabs(std::floor(dist + 0.5) - std::abs(offset)) <= 10.0; }
} // namespace

bool CSailMold::LeechIntersectXZ(Point3d a, Point3d b, Point3d& out) { return EdgeCrossing(GetLeechCurve(), a, b, out); }

bool CSailMold::LuffIntersectXZ(Point3d a, Point3d b, Point3d& out) { return EdgeCrossing(GetLuffCurve(), a, b, out); }

Point3d CSailMold::ScalePoint(Point3d rel)
{
    const Point3d tack = GetTack();
    // The depth is added unscaled: with the tack at (100, 0, 200), a foot of 4000 and a luff of
    // 10000, (0.5, 30, 0.25) becomes (2100, 30, 2700).
    return Point3d(tack.x + rel.x * GetFootLength(), tack.y + rel.y, tack.z + rel.z * GetLuffLength());
}

Point3d CSailMold::ScalePointInv(Point3d p)
{
    const Point3d tack = GetTack();
    // Both lengths must be non-zero. The depth comes back as 0, so a round trip loses it.
    return Point3d((p.x - tack.x) / GetFootLength(), 0.0, (p.z - tack.z) / GetLuffLength());
}

void CSailMold::CopyParallel(Point3d* pts, int n, int offset, Point3d* out)
{
    // The last point looks back with sign -1, which keeps it on the same side as the others. The
    // out array must not be pts, because source points are read again after out is written.
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n)
            CopyPointParallel(pts[i], pts[i + 1], 1, offset, out[i]);
        else if (i > 0)
            CopyPointParallel(pts[i], pts[i - 1], -1, offset, out[i]);
        else
            out[i] = pts[i]; // a lone point has no direction to copy across
    }
}

void CSailMold::CopyParallel(Point3d p, Point3d next, int offset, Point3d& out)
{
    // Here p and next are copies, so out may be the caller's own point.
    CopyPointParallel(p, next, 1, offset, out);
}

void CSailMold::CopyPointParallel(const Point3d& p, const Point3d& neighbour, int sign, int offset, Point3d& out)
{
    const double dx = neighbour.x - p.x;
    const double dz = neighbour.z - p.z;
    const double len = std::sqrt(dx * dx + dz * dz);
    if (offset == 0 || len == 0.0) {
        // With no offset, or no direction to turn, the point stays where it is.
        out = p;
        return;
    }
    const double ux = dx / len, uz = dz / len;
    const double c = std::cos(-M_PI / 2.0), s = std::sin(-M_PI / 2.0);
    // The quarter turn makes (ux, uz) into (uz, -ux): travel towards +x points to -z, and travel
    // towards +z points to +x.
    const double dirX = c * ux - s * uz;
    const double dirZ = s * ux + c * uz;
    auto place = [&](int dist) {
        out.x = p.x + dirX * dist * sign;
        out.z = p.z + dirZ * dist * sign;
        out.y = p.y;
        ComputeOffset(out);
        // The distance is measured in space: 300 in the plane with a depth change of 400 counts as
        // 500.
        return (out - p).norm();
    };
    double dist = place(offset);
    if (CloseEnough(dist, offset))
        return;
    // Secant steps on the signed in-plane distance; the first slope is a guess of 1.
    const double target = std::abs(offset);
    double err = dist - target;
    // E and G are the current and previous in-plane distances, err and F their errors. If an
    // offset of 1000 measures 1100, the first step is 100 and the next try 900. The wide type
    // keeps offset + 10 from overflowing.
    long long E = offset;
    long long G = static_cast<long long>(offset) + 10;
    double F = err + 10.0;
    // Equal errors would give a zero slope, so they end the search, as do 15 rounds; out then
    // keeps the last placed point.
    for (int round = 0; round < 15 && F != err; ++round) {
        const double step = err / ((F - err) / static_cast<double>(G - E));
        // A flat or broken slope gives no further step; the last guess stays.
        if (!std::isfinite(step) || std::fabs(step) > 2e9)
            break;
        const long long L = E - static_cast<long long>(std::trunc(step));
        // The distance is cast to int for place, so a value outside that range must stop the
        // search first.
        if (L > INT_MAX || L < INT_MIN)
            break;
        dist = place(static_cast<int>(L));
        G = E;
        E = L;
        F = err;
        err = dist - target;
        if (CloseEnough(dist, offset))
            return;
    }
}
