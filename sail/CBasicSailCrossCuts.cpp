// Lines across the sail (cross cuts on the surface and geodesics) and the translation
// of a position on one edge into the position where a line of a given direction meets
// another edge: square to the leech, at an angle, parallel to the head, the water, the
// foot or the leech. Panel layouts, battens, pictures and stripes are laid with them.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "sail/CSailSection.h"

#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;

namespace {

// A luff-parallel line from the foot that misses the luff lies above the head.
constexpr double kAboveTheHead = 1.1;
// The probing line toward the leech for ToLeechPos.
constexpr double kLeechProbe = 100000.0;

Point3d Unit(const Point3i& from, const Point3i& to)
{
    const Point3d d = Point3d(to) - Point3d(from);
    return d.norm() > 0.0 ? d.normal() : Point3d();
}

// (x, y, z) turned about y by a: (x cos a + z sin a, y, -x sin a + z cos a).
Point3d TurnAboutY(const Point3d& u, double a)
{
    return Point3d(u.x * std::cos(a) + u.z * std::sin(a), u.y, -u.x * std::sin(a) + u.z * std::cos(a));
}

// p + u * length, each coordinate rounded half up.
Point3i Along(const Point3i& p, const Point3d& u, double length)
{
    return p + Point3i(roundHalfUp(u.x * length), roundHalfUp(u.y * length), roundHalfUp(u.z * length));
}

} // namespace

// ---- Cross cuts ----------------------------------------------------------------------------

Point3i* CBasicSail::GetCrossCutPoints(double luffPct, double leechPct, int& n)
{
    // Both ends are read off the built edges, so the build comes first.
    if (m_geomDirty)
        rebuild_surface();
    const Point3i L = GetLuffSurfaceZ(GetLuffAt(luffPct / 100.0, 0).z, true);
    const Point3i R = GetLeechAt(leechPct / 100.0, 0);
    return GetCrossCutPoints(luffPct, leechPct, L, R, n);
}

Point3i* CBasicSail::GetCrossCutPoints(double /*luffPct*/, double /*leechPct*/, Point3i luff, Point3i leech, int& n)
{
    SailSurface& surface = GetSurface(0.0);
    if (surface.Empty()) {
        const std::vector<Point3i> ends{luff, leech};
        return newarray::Copy(ends, n);
    }
    n = 0;
    return surface.GetSurfacePoints(luff, leech, n);
}

Point3i* CBasicSail::GetCrossCutPoints(Point3i p, Point3i normal, bool bottomUp, double tolerance, int& n)
{
    Point3i* pts = GetSurface(0.0).PlaneIntersection(p, normal, bottomUp, tolerance, n);
    if (pts == nullptr)
        n = 0;
    return pts;
}

Point3i CBasicSail::GetCrossCutPointAt(double luffPct, double leechPct, double t)
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(GetCrossCutPoints(luffPct, leechPct, n));
    if (!pts || n <= 0)
        return Point3i();
    return GeomUtil::PointOnPolyLine(pts.get(), n, t * GeomUtil::SumLength(pts.get(), n));
}

Point3i* CBasicSail::GetCrossCutGeodesicPoints(double luffPct, double leechPct, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    const Point3i L = GetLuffSurfaceZ(GetLuffAt(luffPct / 100.0, 0).z, true);
    const Point3i R = GetLeechAt(leechPct / 100.0, 0);
    return GetCrossCutGeodesicPoints(luffPct, leechPct, L, R, n);
}

Point3i* CBasicSail::GetCrossCutGeodesicPoints(double, double, Point3i a, Point3i b, int& n)
{
    n = 0;
    Point3i* pts = GetSurface(0.0).ComputeGeodesic(a, b, n, 1.0);
    if (pts == nullptr)
        n = 0;
    return pts;
}

Point3i* CBasicSail::GetSectionCutPoints(double, double, int& n)
{
    n = 0;
    return nullptr;
}

// ---- Leech positions of lines from a luff point -------------------------------------------------

double CBasicSail::LeechPosAlong(const Point3i& L, const Point3i& end)
{
    Point3i hit;
    GeomUtil::BezierCurvePlaneIntersect(&m_leechCurve->GetCurve(), L, end, hit);
    return HeightToLuffPos(GetStraightLuffAtZ(hit.z)) * 100.0;
}

double CBasicSail::GetLeechPosOrthog(double luffPos)
{
    const Point3i H = m_sailType == GaffLow || m_sailType == GaffTopsail ? GetHeadAft() : GetHead(false, MAST_MAX_BEND);
    const Point3d u = Unit(GetClew(), H);
    // Square to the straight leech: turned a right angle about y.
    const Point3d square(u.z, u.y, -u.x);
    const Point3i L = GetLuffAt(luffPos, 0);
    return LeechPosAlong(L, Along(L, square, m_foot));
}

double CBasicSail::GetLeechPosAngle(double luffPos, double angleDeg)
{
    const Point3i H = m_sailType == GaffLow ? GetHeadAft() : GetHead(false, MAST_MAX_BEND);
    const Point3d u = TurnAboutY(Unit(GetClew(), H), angleDeg * modelunits::kDegree);
    const Point3i L = GetLuffAt(luffPos, 0);
    return LeechPosAlong(L, Along(L, u, m_foot));
}

double CBasicSail::GetLeechPosHeadParallel(double luffPos)
{
    const Point3d u = Unit(GetHead(true, MAST_MAX_BEND), GetHeadAft());
    const Point3i L = GetLuffAt(luffPos, 0);
    return LeechPosAlong(L, Along(L, u, m_luff));
}

double CBasicSail::GetLeechPosWaterPara(double luffPos)
{
    const Point3i L = GetLuffAt(luffPos, 0);
    return LeechPosAlong(L, L + Point3i(2 * m_foot, 0, 0));
}

double CBasicSail::GetLeechPosFootParalell(double x) { return ToLuffPos(x) * 100.0; }

// ---- Luff positions of offset lines ---------------------------------------------------------------

bool CBasicSail::LuffPosOfOffsetLine(const Point3i& L, const Point3i& R, int offset, double& out)
{
    // The line L-R moved square to itself in the side view (y left alone), turned -90
    // degrees about y in TurnAboutY's sense: from a line running aft, towards the head,
    // so the panel of that width lies above the line.
    Point3d d(R.x - L.x, 0.0, R.z - L.z);
    d = d.norm() > 0.0 ? d.normal() : Point3d();
    const Point3d shift(-d.z, 0.0, d.x);
    const Point3i a = Along(L, shift, offset);
    const Point3i b = Along(R, shift, offset);
    Point3i hit;
    if (!GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), a, b, hit))
        return false;
    out = HeightToLuffPos(GetStraightLuffAtZ(hit.z));
    return true;
}

bool CBasicSail::GetLuffPosLeechAngle(double luffPos, int offset, double& out, double angleDeg)
{
    const Point3i R = GetLeechAt(GetLeechPosAngle(luffPos, angleDeg) / 100.0, 0);
    return LuffPosOfOffsetLine(GetLuffAt(luffPos, 0), R, offset, out);
}

bool CBasicSail::GetLuffPosWaterParallel(double luffPos, int offset, double& out)
{
    return LuffPosOfOffsetLine(GetLuffAt(luffPos, 0), GetLeechAt(luffPos, 0), offset, out);
}

bool CBasicSail::GetLuffPosFootParallel(double luffPos, int offset, double& out)
{
    return LuffPosOfOffsetLine(GetLuffAt(luffPos, 0), GetLeechAt(ToLuffPos(luffPos), 0), offset, out);
}

// ---- Lines parallel to the leech from the foot -------------------------------------------------

double CBasicSail::GetLuffPosLeechParallel(double footPos)
{
    const Point3d u = Unit(GetClewSurface(), GetHeadAft());
    const Point3i F = GetFootAt(footPos);
    Point3i hit;
    if (!GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), F, Point3i(Point3d(F) + u * m_leech), hit))
        return kAboveTheHead;
    return HeightToLuffPos(hit);
}

bool CBasicSail::HeadFractionAlong(const Point3i& F, const Point3i& G, double& fraction)
{
    int n = 0;
    std::unique_ptr<Point3i[]> head(GetHeadPoints(n));
    if (!head || n < 2)
        return false;
    // From the head's first point, cut by a line parallel to F-G, to the crossing.
    int m = 0;
    std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(head.get(), n, head[0], head[0] + (G - F), F, G, m));
    if (!part || m < 2)
        return false;
    const int cut = modelunits::truncate(GeomUtil::SumLength(part.get(), m));
    const int whole = modelunits::truncate(GeomUtil::SumLength(head.get(), n));
    if (whole <= 0 || cut > whole)
        return false;
    fraction = cut / static_cast<double>(whole);
    return true;
}

double CBasicSail::GetHeadPosLeechParallel(double footPos)
{
    const Point3d u = Unit(GetClewSurface(), GetHeadAft());
    const Point3i F = GetFootAt(footPos);
    double fraction = 0.0;
    return HeadFractionAlong(F, Point3i(Point3d(F) + u * m_leech), fraction) ? fraction : 0.0;
}

bool CBasicSail::FootLeechParallel(bool toHead, int offset, double footPos, double& footOut, double& edgeOut)
{
    const Point3d u = Unit(GetClewSurface(), GetHeadAft());
    // Moved square to the leech line by the offset, and cut square to it.
    const Point3i F = Along(GetFootAt(footPos), Point3d(-u.z, u.y, u.x), offset);
    const Point3d normal(u.z, u.y, -u.x);
    CSailSection& foot = GetFootSection();
    BezierCurve* first = foot.GetSurfaceCurve(0);
    BezierCurve* second = foot.GetSurfaceCurve(1);
    double t = 0.0;
    Point3i hit;
    if (!(first != nullptr && first->PlaneIntersectPoint(F, normal, hit, t)) &&
        !(second != nullptr && second->PlaneIntersectPoint(F, normal, hit, t)))
        return false;
    int n = 0;
    std::unique_ptr<Point3i[]> pts(GetFootPoints(n));
    int m = 0;
    std::unique_ptr<Point3i[]> part(pts && n >= 2 ? GeomUtil::GetPointsFromPolyLineByPositions(pts.get(), n, GetLuffAt(0.0, 0), hit, m)
                                                  : nullptr);
    const int along = part && m >= 2 ? modelunits::truncate(GeomUtil::SumLength(part.get(), m)) : 0;
    const int length = foot.GetCurveLength();
    footOut = length != 0 ? along / static_cast<double>(length) : 0.0;
    const Point3i far(Point3d(hit) + u * m_leech);
    if (toHead)
        return HeadFractionAlong(hit, far, edgeOut);
    Point3i luff;
    if (GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), hit, far, luff))
        edgeOut = HeightToLuffPos(luff);
    return true;
}

bool CBasicSail::GetFootLuffLeechParallel(int offset, double /*edgePos*/, double footPos, double& footOut, double& edgeOut)
{
    return FootLeechParallel(false, offset, footPos, footOut, edgeOut);
}

bool CBasicSail::GetFootHeadLeechParallel(int offset, double /*edgePos*/, double footPos, double& footOut, double& edgeOut)
{
    return FootLeechParallel(true, offset, footPos, footOut, edgeOut);
}

// ---- Conversions ------------------------------------------------------------------------------------

double CBasicSail::HeightToLuffPos(Point3i P)
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const bool overGaff = m_sailType == Gaff || m_sailType == Dhow;
    const double luff = overGaff ? static_cast<double>(m_luff) + m_gaff : m_luff;
    // A sail without a luff has no position along it.
    if (luff == 0.0)
        return 0.0;
    if (overGaff) {
        const Point3i T = GetThroat();
        if (P.z > T.z)
            return ((Point3d(T) - Point3d(O)).norm() + (Point3d(P) - Point3d(T)).norm()) / luff;
    }
    return (Point3d(P) - Point3d(O)).norm() / luff;
}

double CBasicSail::ToLuffPos(double x)
{
    const Point3i C = GetClew();
    const Point3i H = GetHead(false, MAST_MAX_BEND);
    const double chord = std::floor((Point3d(H) - Point3d(C)).norm() + 0.5);
    const Point3i P(Point3d(C) + Unit(C, H) * (chord * x));
    return HeightToLuffPos(GetStraightLuffAtZ(P.z));
}

double CBasicSail::ToLeechPos(double x)
{
    const Point3i L = GetLuffAt(x, 0);
    const Point3i R = GetLeechAt(x, 0);
    const Point3i C = GetClew();
    const Point3i A = GetHeadAft();
    const Point3i far = Along(R, Unit(L, R), kLeechProbe);
    Point3i I;
    if (!GeomUtil::LinePlaneIntersect(C, A, Point2d(L.x, L.z), Point2d(far.x, far.z), I))
        I = Point3i();
    const double chord = std::floor((Point3d(A) - Point3d(C)).norm() + 0.5);
    return chord > 0.0 ? (Point3d(I) - Point3d(C)).norm() / chord : 0.0;
}
