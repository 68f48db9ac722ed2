// The lens foot patch's edges in the side view and on the surface, its outline and
// its area.
#include "patches/CLensFootPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <memory>

namespace {

// The editable curves' Bezier chains sample each span every tenth of its parameter.
constexpr double kSampleStep = 0.1;

// A unit vector along d; zero for a zero d, so a patch whose ends meet stays a point.
Point2d UnitOrZero(const Point2d& d)
{
    const double length = d.norm();
    return length > 0.0 ? d * (1.0 / length) : Point2d(0.0, 0.0);
}

// The edge from A along dir over length L, its offsets (the samples' x) to the left of
// the chord for side +1 and to the right for side -1. The curve's abscissas become
// lengths along the chord.
std::vector<Point2d> LayEdge(CEditableCurve& curve, Point2d A, Point2d dir, double L, double side, int& nCurves,
                             int& perCurve)
{
    nCurves = 0;
    perCurve = 0;
    const Point2d E = A + dir * L;
    curve.Scale(L, false);
    std::vector<Point2d> out{A};
    BezierChain* chain = curve.GetCurve();
    std::unique_ptr<Point3i[]> samples(chain != nullptr ? chain->Evaluate(&nCurves, &perCurve, kSampleStep) : nullptr);
    if (samples == nullptr) {
        nCurves = 0;
        perCurve = 0;
    }
    const Point2d left = dir.perp();
    for (int i = 1; i <= nCurves * perCurve - 2; ++i)
        out.push_back(A + dir * samples[i].z + left * (side * samples[i].x));
    out.push_back(E);
    return out;
}

double GeoDistance(CBasicSail& sail, const Point3i& a, const Point3i& b)
{
    int steps = 0;
    return sail.GetSurface(0.0).ComputeGeoDistance(a, b, steps);
}

Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

} // namespace

Point2d CLensFootPatch::GetLuffPoint()
{
    if (m_sail == nullptr)
        return Point2d(0.0, m_tackHeight);
    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    return Point2d(tack.x, tack.z + m_tackHeight);
}

Point2d CLensFootPatch::GetLeechPoint()
{
    if (m_sail == nullptr)
        return Point2d(0.0, m_clewHeight);
    const Point3i clew = m_sail->GetClew();
    return Point2d(clew.x, clew.z + m_clewHeight);
}

std::vector<Point2d> CLensFootPatch::GetTopCurvePoints(int& nCurves, int& perCurve, bool onSurface)
{
    const Point2d A = GetLuffPoint();
    const Point2d B = GetLeechPoint();
    double L = (B - A).norm();
    if (onSurface && m_sail != nullptr)
        L = GeoDistance(*m_sail, m_sail->GetOrigin(MAST_MAX_BEND), m_sail->GetClew());
    return LayEdge(m_topCurve, A, UnitOrZero(B - A), L, 1.0, nCurves, perCurve);
}

std::vector<Point2d> CLensFootPatch::GetBottomCurvePoints(int& nCurves, int& perCurve, bool onSurface)
{
    Point2d A(0.0, 0.0);
    Point2d B(0.0, 0.0);
    if (m_sail != nullptr) {
        A = SideView(m_sail->GetOrigin(MAST_MAX_BEND));
        B = SideView(m_sail->GetClew());
    }
    double L = (B - A).norm();
    if (onSurface && m_sail != nullptr) {
        const double N = GeoDistance(*m_sail, m_sail->GetOrigin(MAST_MAX_BEND), m_sail->GetClew());
        const Point3i luff = m_sail->GetLuffAtZ(static_cast<int>(GetLuffPoint().y), true);
        const Point3i leech = m_sail->GetLeechAtZ(static_cast<int>(GetLeechPoint().y), true);
        const double M = GeoDistance(*m_sail, luff, leech);
        // Luff and leech points on one spot give no ratio: the foot keeps its own length.
        L = M > 0.0 ? N / M * N : N;
    }
    return LayEdge(m_bottomCurve, A, UnitOrZero(B - A), L, -1.0, nCurves, perCurve);
}

std::vector<Point2d> CLensFootPatch::GetPerimeterPoints()
{
    int nCurves = 0;
    int perCurve = 0;
    std::vector<Point2d> out = GetBottomCurvePoints(nCurves, perCurve, false);
    const std::vector<Point2d> top = GetTopCurvePoints(nCurves, perCurve, false);
    out.insert(out.end(), top.rbegin(), top.rend());
    return out;
}

Point3i* CLensFootPatch::GetTopCurvePoints3d(int& n)
{
    n = 0;
    if (m_sail == nullptr)
        return nullptr;
    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = m_sail->GetClew();
    const Point3i luff = m_sail->GetLuffAtZ(static_cast<int>(tack.z + m_tackHeight), true);
    // The leech query follows the split clew's lower leech below the surface clew.
    const Point3i leech = m_sail->GetLeechAtZ(static_cast<int>(clew.z + m_clewHeight), true);
    return m_sail->GetSurface(0.0).ComputeSurfaceCurve(luff, leech, CEditableCurve(m_topCurve), n, 1.0, true);
}

Point3i* CLensFootPatch::GetBottomCurvePoints3d(int& n)
{
    n = 0;
    if (m_sail == nullptr)
        return nullptr;
    int nTop = 0;
    std::unique_ptr<Point3i[]> top(GetTopCurvePoints3d(nTop));
    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = m_sail->GetClew();
    int nGeo = 0;
    Point3i* geodesic = m_sail->GetSurface(0.0).ComputeGeodesic(tack, clew, nGeo, 1.0);
    n = nGeo;
    if (geodesic == nullptr || top == nullptr || nTop != nGeo || m_bottomCurve.GetNumPoints() == 0)
        return geodesic;

    // The integer chain needs lengths, not the stored fractions: lay the curve on the
    // foot first. The offsets do not depend on that length.
    m_bottomCurve.Scale((SideView(clew) - SideView(tack)).norm(), false);
    BezierChain* chain = m_bottomCurve.GetCurve();
    if (chain == nullptr)
        return geodesic;
    const double x0 = m_bottomCurve.GetPoint(0).x;
    const double x1 = m_bottomCurve.GetPoint(m_bottomCurve.GetNumPoints() - 1).x;
    const double span = static_cast<double>(clew.x) - tack.x;
    for (int i = 0; i < nGeo; ++i) {
        Point3i& g = geodesic[i];
        const double s = span != 0.0 ? (g.x - tack.x) / span : 0.0;
        const double h = chain->GetPointAtZ((1.0 - s) * x0 + s * x1).x;
        Point3d away = Point3d(g) - Point3d(top[i]);
        const double length = away.norm();
        if (length == 0.0)
            continue;
        away = away * (h / length);
        g = Point3i(static_cast<int>(std::floor(g.x + away.x + 0.5)), static_cast<int>(std::floor(g.y + away.y + 0.5)),
                    static_cast<int>(std::floor(g.z + away.z + 0.5)));
    }
    return geodesic;
}

double CLensFootPatch::GetPatchArea()
{
    int nCurves = 0;
    int perCurve = 0;
    std::vector<Point2d> bottom = GetBottomCurvePoints(nCurves, perCurve, true);
    std::vector<Point2d> top = GetTopCurvePoints(nCurves, perCurve, true);
    GeomUtil::RemoveDuplicates(bottom, 1.0);
    GeomUtil::RemoveDuplicates(top, 1.0);
    if (bottom.empty() || top.empty())
        return 0.0;
    if (bottom.size() != top.size()) {
        std::vector<Point2d> resampled{bottom.front()};
        for (size_t i = 1; i + 1 < top.size(); ++i)
            resampled.push_back(GeomUtil::PointAtX(bottom.data(), static_cast<int>(bottom.size()), top[i].x));
        resampled.push_back(bottom.back());
        bottom = std::move(resampled);
    }
    if (bottom.size() != top.size() || top.size() < 2)
        return 0.0;
    double area = 0.0;
    for (size_t i = 0; i + 1 < top.size(); ++i)
        area += GeomUtil::TriArea(bottom[i], top[i], top[i + 1]) + GeomUtil::TriArea(bottom[i], top[i + 1], bottom[i + 1]);
    return area;
}
