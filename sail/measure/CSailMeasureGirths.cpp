// The measure's girths: the standard girth points and girths, the half-half girth of
// spinnakers, and the search for the maximum girth along the leech.
#include "sail/measure/CSailMeasure.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/detail/MeasureSearch.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The turned surfaces a spinnaker's leech and luff are measured on.
constexpr double kQuarterTurn = 0.7853981633974475;

bool IsMissing(const Point3i& p)
{
    return p == CSailMeasure::MissingPoint();
}

// The point at arc-length share f of the polyline from its first point.
Point3i PointAtShare(Point3i* pts, int n, double f)
{
    if (pts == nullptr || n <= 0)
        return Point3i();
    if (n == 1)
        return pts[0];
    const double L = GeomUtil::SumLength(pts, n);
    int m = 0;
    std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(pts, n, f * L, m));
    return part && m > 0 ? part[m - 1] : pts[0];
}

// Which of the four built girths stands at exactly this leech fraction; -1 for none.
int StandardGirth(double fraction)
{
    return fraction == 0.25 ? 0 : fraction == 0.5 ? 1 : fraction == 0.75 ? 2 : fraction == 0.875 ? 3 : -1;
}

} // namespace

void CSailMeasure::build_girth_points()
{
    CBasicSail& sail = *m_sail;
    const CBasicSail::SailType_t type = sail.GetSailType();
    // The surface first: it rebuilds a changed sail, and the clew is read from it.
    SailSurface& S = sail.GetSurface(type == CBasicSail::Spinnaker ? -kQuarterTurn : 0.0);
    const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
    const Point3i C = sail.GetClewSurface();
    const Point3i T = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i HA = sail.GetHeadAft();
    auto& leech = sail.GetLeechBCurve().GetCurve();
    auto& luff = sail.GetLuffBCurve().GetCurve();

    const Point3i B = type == CBasicSail::GaffTopsail ? T : C;
    const Point3i X = type == CBasicSail::Spinnaker || type == CBasicSail::GaffTopsail ? HA : H;
    Point3i* L = m_girthLeech;
    L[1] = S.FindCurveEquiDistancePoint(&leech, B, X);
    L[2] = S.FindCurveEquiDistancePoint(&leech, L[1], X);
    L[0] = S.FindCurveEquiDistancePoint(&leech, B, L[1]);
    L[3] = S.FindCurveEquiDistancePoint(&leech, L[2], X);

    for (int i = 0; i < 4; ++i) {
        const Point3i P = L[i];
        Point3i hit;
        if (type == CBasicSail::Spinnaker) {
            // A level cut; where it misses, the girth has no luff end.
            m_girthLuff[i] = GeomUtil::BezierCurvePlaneIntersect(&luff, P + Point3i(10000, 0, 0), P, hit)
                                 ? hit
                                 : MissingPoint();
            continue;
        }
        const Point3i F = GeomUtil::FindClosestPointOnLine(T, H, P);
        if (GeomUtil::BezierCurvePlaneIntersect(&luff, F, P, hit))
            m_girthLuff[i] = hit;
        else if (F.z >= H.z)
            m_girthLuff[i] = H;
        else if (F.z <= T.z)
            m_girthLuff[i] = T;
        else
            m_girthLuff[i] = MissingPoint();
    }

    SailSurface& turned = sail.GetSurface(kQuarterTurn);
    m_luffMid[0] = turned.FindCurveEquiDistancePoint(&luff, T, H);
    m_luffMid[1] = turned.FindCurveEquiDistancePoint(&luff, m_luffMid[0], H);
    m_luffMid[2] = turned.FindCurveEquiDistancePoint(&luff, T, m_luffMid[0]);
    build_girths();
    m_girthPointsBuilt = true;
}

void CSailMeasure::build_girths()
{
    for (int i = 0; i < 4; ++i)
        m_girths[i] = IsMissing(m_girthLuff[i]) ? 0 : m_sail->MeasureGirth(m_girthLuff[i], m_girthLeech[i], true);
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym) {
        m_girth7575 = m_sail->MeasureGirth(m_luffMid[1], m_girthLeech[2], true);
        m_girth2525 = m_sail->MeasureGirth(m_luffMid[2], m_girthLeech[0], true);
    }
}

int CSailMeasure::GetGirth(double fraction)
{
    const int rope = m_sail->GetLuffRope();
    const int standard = StandardGirth(fraction);
    if (standard < 0)
        return m_sail->GetGirth(fraction) + rope;
    if (!m_girthPointsBuilt)
        build_girth_points();
    return m_girths[standard] + rope;
}

void CSailMeasure::GetStandardGirths(int& quarter, int& half, int& threeQuarter)
{
    quarter = GetGirth(0.25);
    half = GetGirth(0.5);
    threeQuarter = GetGirth(0.75);
}

int CSailMeasure::GetHalfHalfGirth()
{
    return Cached(m_halfHalfGirth, [this] {
        CBasicSail& sail = *m_sail;
        const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
        // The edge curves run up from the clew and the tack, and the search for the
        // midpoint walks them from the point given first: from the head it finds no
        // curve at all, and the girth would measure nothing.
        const Point3i leech = sail.GetSurface(0.0).FindCurveEquiDistancePoint(&sail.GetLeechBCurve().GetCurve(),
                                                                              sail.GetClewSurface(), H);
        const Point3i luff = sail.GetSurface(kQuarterTurn)
                                 .FindCurveEquiDistancePoint(&sail.GetLuffBCurve().GetCurve(),
                                                             sail.GetOrigin(MAST_MAX_BEND), H);
        return sail.MeasureGirth(luff, leech, true);
    });
}

int CSailMeasure::Get2525Girth()
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    return m_girth2525;
}

int CSailMeasure::Get7575Girth()
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    return m_girth7575;
}

void CSailMeasure::GetGirthLeechPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter)
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    quarter = m_girthLeech[0];
    half = m_girthLeech[1];
    threeQuarter = m_girthLeech[2];
}

void CSailMeasure::GetGirthLeechPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter, Point3i& sevenEighths)
{
    GetGirthLeechPoints(quarter, half, threeQuarter);
    sevenEighths = m_girthLeech[3];
}

void CSailMeasure::GetGirthLuffPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter)
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    half = m_luffMid[0];
    threeQuarter = m_luffMid[1];
    quarter = m_luffMid[2];
}

void CSailMeasure::GetGirthLuffEnds(Point3i ends[4])
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    for (int i = 0; i < 4; ++i)
        ends[i] = m_girthLuff[i];
}

Point3i CSailMeasure::GetGirthLeechPoint(double fraction)
{
    const int standard = StandardGirth(fraction);
    if (standard < 0)
        return m_sail->GetLeechMeasurePoint(fraction);
    if (!m_girthPointsBuilt)
        build_girth_points();
    return m_girthLeech[standard];
}

// ---- The maximum girth --------------------------------------------------------------------------

int CSailMeasure::GirthAtLeechFraction(double fraction)
{
    CBasicSail& sail = *m_sail;
    int n = 0;
    std::unique_ptr<Point3i[]> leech(sail.GetLeechPoints(n));
    const Point3i P = PointAtShare(leech.get(), n, fraction);
    if (sail.GetSailType() != CBasicSail::Spinnaker) {
        // The luff curve's point nearest the leech point; a sail without a luff curve
        // yet has its nearest luff point stand in.
        bool found = false;
        const Point3i Q = CUserMeasurement::GetClosestPointOnCurve(&sail, P, EdgeEnum::Luff, found);
        if (found)
            return sail.MeasureGirth(Q, P, true);
    }
    int m = 0;
    std::unique_ptr<Point3i[]> luff(sail.GetLuffPoints(m));
    if (!luff || m <= 0)
        return 0;
    const Point3i Q = sail.GetSailType() == CBasicSail::Spinnaker
                          ? PointAtShare(luff.get(), m, fraction)
                          : measuresearch::NearestPoint(std::span<const Point3i>(luff.get(), m), P);
    return sail.MeasureGirth(Q, P, true);
}

Point3d* CSailMeasure::GetGirthCurvePts(int n)
{
    constexpr int kMaxSamples = 100;
    if (n < 1 || n > kMaxSamples)
        return nullptr;
    std::vector<Point3d> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        // A single sample stands at the clew end.
        const double f = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
        pts.emplace_back(f, GirthAtLeechFraction(f), 0.0);
    }
    return newarray::Copy(pts);
}

int CSailMeasure::GetMaxGirth(double& position)
{
    if (!m_maxGirthValid) {
        constexpr int kSamples = 8;
        std::unique_ptr<Point3d[]> pts(GetGirthCurvePts(kSamples));
        std::vector<int> samples;
        for (int i = 0; i < kSamples; ++i)
            samples.push_back(static_cast<int>(pts[i].y));
        const measuresearch::MaxGirthResult best =
            measuresearch::MaxGirth(samples, [this](double f) { return GirthAtLeechFraction(f); });
        m_maxGirth = best.girth;
        m_maxGirthPosition = best.position;
        m_maxGirthValid = true;
    }
    position = m_maxGirthPosition;
    return m_maxGirth;
}
