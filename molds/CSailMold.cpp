// The mold base: optional features a kind may lack, the edge crossings and the
// relative coordinates every kind shares.
#include "molds/CSailMold.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/curves/BezierCurve.h"

#include <memory>

IMPLEMENT_DYNAMIC(CSailMold, CObject)

bool CSailMold::GetReefPoints(int, double&, double&, Point3i&, Point3i&) { return false; }

bool CSailMold::GetBattenPoints(int, double&, double&) { return false; }

namespace {
bool EdgeCrossing(std::list<BezierCurve*>& edge, const Point3d& a, const Point3d& b, Point3d& out)
{
    int n = 0;
    std::unique_ptr<Point3d[]> pts(GeomUtil::BezierListEvaluate(edge, 0.05, n));
    if (!pts || n < 2)
        return false;
    Point3d hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts.get(), n, Point2d(a.x, a.z), Point2d(b.x, b.z), hit))
        return false;
    out = hit;
    return true;
}
} // namespace

bool CSailMold::LeechIntersectXZ(Point3d a, Point3d b, Point3d& out) { return EdgeCrossing(GetLeechCurve(), a, b, out); }

bool CSailMold::LuffIntersectXZ(Point3d a, Point3d b, Point3d& out) { return EdgeCrossing(GetLuffCurve(), a, b, out); }

Point3d CSailMold::ScalePoint(Point3d rel)
{
    const Point3d tack = GetTack();
    return Point3d(tack.x + rel.x * GetFootLength(), tack.y + rel.y, tack.z + rel.z * GetLuffLength());
}

Point3d CSailMold::ScalePointInv(Point3d p)
{
    const Point3d tack = GetTack();
    return Point3d((p.x - tack.x) / GetFootLength(), 0.0, (p.z - tack.z) / GetLuffLength());
}
