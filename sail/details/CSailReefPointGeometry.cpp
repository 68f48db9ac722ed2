// A reef on its sail: the eyelets along the reef line, the line as a cross cut, the
// positions as straight distances and back, the curve depth and angle of the line,
// the roller-reefing points and foot marks, and the area the reef takes in.
#include "sail/details/CSailReefPoint.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailCount.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The absolute setters stop within this many model units, or after this many
// corrections.
constexpr int kAbsTolerance = 5;
constexpr int kAbsRounds = 20;
// Roller-reef foot marks stand 50 mm apart.
constexpr float kFootMarkSpacing = 5000.0f;

double Distance(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

int RoundedDistance(const Point3i& a, const Point3i& b) { return modelunits::roundHalfUp(Distance(a, b)); }

// The fraction whose rounded distance lies within the tolerance of the target, from
// target / reference on; nothing for a reference length of 0, which has no fraction,
// nor for a negative distance, which no point lies at: each correction would push the
// fraction further out until the edge's points left the int range.
std::optional<double> SearchFraction(double target, double reference, const std::function<int(double)>& distanceAt)
{
    if (reference == 0.0 || target < 0.0)
        return std::nullopt;
    double f = target / reference;
    int d = distanceAt(f);
    for (int round = 0; round < kAbsRounds && std::abs(d - target) > kAbsTolerance; ++round) {
        f += (target - d) / reference;
        d = distanceAt(f);
    }
    return f;
}

} // namespace

Point3i CSailReefPoint::FootPointAt(CBasicSail* sail, double f)
{
    int n = 0;
    std::vector<Point3i> foot = newarray::Take(sail->GetFootPoints(n), n);
    if (foot.empty())
        return Point3i();
    const int count = static_cast<int>(foot.size());
    return GeomUtil::PointOnPolyLine(foot.data(), count, f * GeomUtil::SumLength(foot.data(), count));
}

// ---- Eyelets ---------------------------------------------------------------------------

std::vector<Point3i> CSailReefPoint::EyeletLine(CBasicSail* sail)
{
    // The ends are found on the built sail.
    SailSurface& surface = sail->GetSurface(0);
    const Point3i L = GetLuffPoint(sail, m_offset);
    const Point3i R = GetLeechPoint3i(sail, m_offset);
    int n = 0;
    std::vector<Point3i> line = newarray::Take(surface.ComputeGeodesic(L, R, n, 1.0), n);
    if (m_curveDepth != 0 && line.size() >= 2) {
        const int count = static_cast<int>(line.size());
        const double s = GeomUtil::SumLength(line.data(), count);
        BezierCurveD arc;
        arc.MakeBezierArc(Point3d(0, 0, 0), Point3d(s, 0, 0), -m_curveDepth);
        const std::vector<Point3d> samples = arc.Sample(0.0, 1.0, 1.0 / (count - 1));
        for (size_t i = 0; i < line.size() && i < samples.size(); ++i)
            line[i].z = modelunits::truncate(line[i].z - samples[i].z);
    }
    return line;
}

std::vector<double> CSailReefPoint::EyeletTargets(double s) const
{
    const int N = detailcount::LaidOut(m_numEyelets);
    double spacing = s / (N + 1);
    if (m_firstOffset != 0 && m_lastOffset != 0)
        spacing = (s - (static_cast<double>(m_firstOffset) + m_lastOffset)) / (N - 1);
    std::vector<double> targets;
    double target = m_firstOffset != 0 ? m_firstOffset : spacing;
    for (int k = 0; k < N; ++k) {
        targets.push_back(target);
        target += spacing;
    }
    return targets;
}

std::vector<Point3i> CSailReefPoint::WalkLine(CBasicSail* sail, const std::vector<Point3i>& G,
                                              const std::vector<double>& distances)
{
    SailSurface& surface = sail->GetSurface(0);
    const int n = static_cast<int>(G.size());
    std::vector<Point3i> points;
    double a = 0.0;
    int i = 1;
    for (double target : distances) {
        while (i < n && a < target) {
            a += Distance(G[i], G[i - 1]);
            ++i;
        }
        Point3i p;
        if (i >= 2)
            p = GeomUtil::PointOnVectorLen(G[i - 2], G[i - 1], a - target);
        else
            // A distance at or before the line's start (a first offset of 0 or less, a
            // line of no length) has no segment behind it: the line's first point.
            p = G.empty() ? GetLuffPoint(sail, m_offset) : G.front();
        surface.GetOffset(p);
        points.push_back(p);
    }
    return points;
}

void CSailReefPoint::build_points(CBasicSail* sail, std::vector<Point3i>& points)
{
    // The ends are found on the built sail.
    sail->GetSurface(0);
    points.clear();
    points.push_back(GetLuffPoint(sail, 0));
    if (m_numEyelets > 0) {
        std::vector<Point3i> G = EyeletLine(sail);
        const double s = G.size() >= 2 ? GeomUtil::SumLength(G.data(), static_cast<int>(G.size())) : 0.0;
        const std::vector<Point3i> eyelets = WalkLine(sail, G, EyeletTargets(s));
        points.insert(points.end(), eyelets.begin(), eyelets.end());
    }
    points.push_back(GetLeechPoint3i(sail, 0));
}

Point3i* CSailReefPoint::GetPoints3d(int& count, CBasicSail* sail)
{
    std::vector<Point3i> points;
    build_points(sail, points);
    return newarray::Copy(points, count);
}

// ---- The line as a cross cut ------------------------------------------------------------

Point3i* CSailReefPoint::GetReefCrossCutPoints(CBasicSail* sail, int& count)
{
    const Point3i L = sail->GetLuffAt(m_luffPos / 100, m_offset);
    const Point3i R = GetLeechPoint3i(sail, 0);
    return sail->GetCrossCutPoints(m_luffPos, m_leechPos, L, R, count);
}

int CSailReefPoint::GetLength(CBasicSail* sail)
{
    int n = 0;
    std::vector<Point3i> pts = newarray::Take(GetReefCrossCutPoints(sail, n), n);
    return pts.size() < 2 ? 0 : modelunits::truncate(GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size())));
}

// ---- Absolute positions -----------------------------------------------------------------

int CSailReefPoint::GetLuffPosAbs(CBasicSail* sail)
{
    return RoundedDistance(sail->GetOrigin(MAST_MAX_BEND), sail->GetLuffAt(m_luffPos / 100, 0));
}

int CSailReefPoint::GetLeechPosAbs(CBasicSail* sail)
{
    // The clew needs the sail: without one there is no distance to give.
    if (sail == nullptr)
        return 0;
    return RoundedDistance(sail->GetClew(), GetLeechPoint(sail, 0));
}

int CSailReefPoint::GetFootPosAbs(CBasicSail* sail)
{
    return RoundedDistance(sail->GetOrigin(MAST_MAX_BEND), FootPointAt(sail, m_footPos / 100));
}

void CSailReefPoint::SetLuffPosAbs(CBasicSail* sail, int distance)
{
    const CBasicSail::SailType_t type = sail->GetSailType();
    const int reference =
        type == CBasicSail::Gaff || type == CBasicSail::Dhow ? sail->GetFullLuffLength() : sail->GetLuffLength();
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const std::optional<double> f = SearchFraction(
        distance, reference, [&](double t) { return RoundedDistance(tack, sail->GetLuffAt(t, 0)); });
    if (f)
        SetLuffPos(100 * *f);
}

void CSailReefPoint::SetLeechPosAbs(CBasicSail* sail, int distance)
{
    const Point3i clew = sail->GetClew();
    const std::optional<double> f = SearchFraction(
        distance, sail->GetLeechLength(), [&](double t) { return RoundedDistance(clew, sail->GetLeechAt(t, 0)); });
    if (f)
        SetLeechPos(100 * *f);
}

void CSailReefPoint::SetFootPosAbs(CBasicSail* sail, double distance)
{
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const std::optional<double> f = SearchFraction(
        distance, sail->GetFootLength(), [&](double t) { return RoundedDistance(tack, FootPointAt(sail, t)); });
    if (f)
        SetFootPos(100 * *f);
}

// ---- Curve depth and angle --------------------------------------------------------------

double CSailReefPoint::GetCurveDepthRel(CBasicSail* sail)
{
    const double c = Distance(sail->GetLuffAt(m_luffPos / 100, 0), GetLeechPoint3i(sail, 0));
    return m_curveDepth / c * 100;
}

void CSailReefPoint::SetCurveDepthRel(double percent, CBasicSail* sail)
{
    const double c = Distance(sail->GetLuffAt(m_luffPos / 100, 0), GetLeechPoint3i(sail, 0));
    m_curveDepth = modelunits::roundHalfUp(c * percent / 100);
}

double CSailReefPoint::GetAngle(CBasicSail* sail)
{
    if (m_angleSet)
        return m_angle;
    const Point3i A = GetLuffPoint(sail, 0);
    const Point3i E = GetLeechPoint(sail, 0);
    double angle = std::atan2(static_cast<double>(E.z - A.z), static_cast<double>(E.x - A.x));
    // The kernel's two pi, which the stored angles were made with.
    if (angle < 0)
        angle += modelunits::kTwoPi;
    return angle;
}

// ---- Roller reefing ---------------------------------------------------------------------

Point3i CSailReefPoint::GetRollerFootPoint(CBasicSail* sail, int offset)
{
    double t = m_footPos / 100;
    const int footLength = sail->GetFootLength();
    if (offset != 0 && footLength != 0)
        t += static_cast<double>(offset) / footLength;
    return FootPointAt(sail, t);
}

Point3i CSailReefPoint::GetRollerLeechPoint(CBasicSail* sail, int offset)
{
    const Point3i F = GetRollerFootPoint(sail, offset);
    const Point3i Q = F + (sail->GetHead(false, MAST_MAX_BEND) - sail->GetOrigin(MAST_MAX_BEND));
    Point3i hit;
    if (GeomUtil::BezierCurvePlaneIntersect(&sail->GetLeechBCurve().GetCurve(), F, Q, hit))
        return hit;
    return Q;
}

Point3i CSailReefPoint::GetRollerLuffPoint(CBasicSail* sail)
{
    const Point3i F = FootPointAt(sail, m_footPos / 100);
    const Point3i P =
        GeomUtil::FindClosestPointOnLine(sail->GetOrigin(MAST_MAX_BEND), sail->GetHead(false, MAST_MAX_BEND), F);
    Point3i hit;
    if (GeomUtil::BezierCurvePlaneIntersect(&sail->GetLuffBCurve().GetCurve(), F, P, hit))
        return hit;
    return P;
}

std::vector<Point3i> CSailReefPoint::GetRollerReefFootMarks(CBasicSail* sail)
{
    // Single precision, as the marks were always placed.
    const float f = static_cast<float>(m_footPos / 100);
    const int surfaceFoot = sail->GetSurfaceFoot();
    // A foot not measured on the surface has no spacing: the marks coincide.
    const float step = surfaceFoot > 0 ? kFootMarkSpacing / static_cast<float>(surfaceFoot) : 0.0f;
    std::vector<float> at;
    switch (m_reefNum) {
    case 1:
        at = {f - step / 2, f + step / 2};
        break;
    case 2:
        at = {f - step, f, f + step};
        break;
    default:
        at = {f};
        break;
    }
    std::vector<Point3i> marks;
    for (float t : at)
        marks.push_back(sail->GetFootAt(t));
    return marks;
}

double CSailReefPoint::GetReefedSailArea(CBasicSail* sail)
{
    SailSurface& surface = sail->GetSurface(0);
    if (sail->GetUseRollerReefing()) {
        const Point3i F = FootPointAt(sail, m_footPos / 100);
        return surface.GetAreaLeft(F, GetRollerLeechPoint(sail, 0));
    }
    m_luffEnd = sail->GetLuffAt(m_luffPos / 100, 0);
    m_leechEnd = GetLeechPoint3i(sail, 0);
    int n = 0;
    std::vector<Point3i> foot = newarray::Take(surface.GetFootCurvePoints(sail, n), n);
    const double below = foot.empty() ? 0.0 : surface.GetAreaBelow(foot.data(), static_cast<int>(foot.size()));
    return surface.GetAreaBelow(m_luffEnd, m_leechEnd) - below;
}
