// The sail's lengths that follow each other (the luff perpendicular, the throat angle
// and the leech it gives, the foot curve with the foot, the tack height of old
// designs) and its edges as point sets and stretches on the built surface.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/SailAngles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;
using sailangles::SlopeAngle;
using sailangles::Sq;

namespace {

// Luff points closer than 0.1 mm are one point.
constexpr int kLuffDuplicates = 10;
// The edge curves are sampled at this parameter step for the stretches of an edge.
constexpr double kStretchStep = 0.05;

// The samples of an edge curve, or none.
std::vector<Point3i> Samples(Point3i* pts, int nCurves, int perCurve)
{
    std::unique_ptr<Point3i[]> owned(pts);
    if (!owned || nCurves <= 0 || perCurve <= 0)
        return {};
    return std::vector<Point3i>(owned.get(), owned.get() + static_cast<size_t>(nCurves) * perCurve);
}

// The stretch of the sampled edge `length` long: from its first sample (start 0),
// back from its last (start 1), or from the start point P up the samples that do
// not lie below it, ending exactly at that length. A start above every sample gives
// the start point alone.
std::vector<Point3i> Stretch(std::vector<Point3i>& samples, double start, const Point3i& P, double length)
{
    const int n = static_cast<int>(samples.size());
    std::vector<Point3i> out;
    if (samples.empty())
        return out;
    if (start == 0.0 || start == 1.0) {
        int m = 0;
        std::unique_ptr<Point3i[]> part(start == 0.0 ? GeomUtil::GetPointsFromPolyLine(samples.data(), n, 0.0, length, m)
                                                     : GeomUtil::GetPointsFromPolyLineReverse(samples.data(), n, length, m));
        if (part && m > 0)
            out.assign(part.get(), part.get() + m);
    } else {
        out.push_back(P);
        double sum = 0.0;
        Point3i prev = P;
        size_t i = 0;
        while (i < samples.size() && samples[i].z < P.z)
            ++i;
        for (; i < samples.size(); ++i) {
            const double d = (Point3d(samples[i]) - Point3d(prev)).norm();
            if (sum + d > length) {
                out.push_back(GeomUtil::PointOnVectorLen(prev, samples[i], sum + d - length));
                break;
            }
            sum += d;
            prev = samples[i];
            out.push_back(prev);
        }
    }
    GeomUtil::RemoveDuplicates(out, kLuffDuplicates);
    return out;
}

// The stretch of the curve sampled at the stretch step, its start point asked for only
// when it starts inside the edge; n the count returned.
template <class Curve, class StartPoint>
Point3i* StretchOf(Curve& curve, double start, double length, int& n, StartPoint startPoint)
{
    int nc = 0;
    int per = 0;
    Point3i* sampled = curve.Evaluate(&nc, &per, kStretchStep);
    std::vector<Point3i> samples = Samples(sampled, nc, per);
    const bool fromEnd = start == 0.0 || start == 1.0;
    const Point3i P = samples.empty() || fromEnd ? Point3i() : startPoint();
    return newarray::CopyOrNull(Stretch(samples, start, P, length), n);
}

} // namespace

// ---- Luff perpendicular ---------------------------------------------------------------

void CBasicSail::SetLuffPerp(int lp, bool finished)
{
    if (finished && m_usingFinishedLengths && m_sailType != Spinnaker && m_sailType != Asym)
        m_finishedLP = lp;
    else
        m_luffPerp = lp;
    SetGeomDirty(true);
}

int CBasicSail::GetLuffPerp()
{
    if (m_clewByLeech && m_sailType != Spinnaker && m_sailType != Asym) {
        // Square from the clew to the straight tack-head line, then out to the built
        // luff along that line.
        const Point3i C = GetClewSurface();
        const Point3i X = GeomUtil::FindClosestPointOnLine(GetOrigin(MAST_MAX_BEND), GetHead(false, MAST_MAX_BEND), C);
        Point3i I;
        if (GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), X, C, I))
            m_luffPerp = truncate((Point3d(C) - Point3d(I)).norm());
    }
    return m_luffPerp;
}

int CBasicSail::MountForestayBase() const
{
    if (m_rigMount > 0) {
        if (const CForeTriangle* stay = m_rig->GetForestay(m_rigMount - 1))
            return stay->GetForestayBase();
    }
    return m_rig->GetForestayBase(0);
}

void CBasicSail::SetLuffPerpRel(double percent, bool finished)
{
    if (m_rig == nullptr)
        return;
    SetLuffPerp(roundHalfUp(MountForestayBase() * percent / 100.0), finished);
}

double CBasicSail::GetLuffPerpRel()
{
    if (m_rig == nullptr)
        return 0.0;
    const int J = MountForestayBase();
    if (J == 0)
        return 0.0;
    const int lp = GetLuffPerp();
    return (m_usingFinishedLengths ? m_finishedLP : lp) / static_cast<double>(J) * 100.0;
}

// ---- Throat angle -----------------------------------------------------------------------

void CBasicSail::SetThroatAngle(double radians)
{
    m_throatAngle = radians;
    if (m_sailType != Gaff && m_sailType != GaffLow && m_sailType != Dhow)
        return;
    const double F = m_foot;
    const double L = m_luff;
    const double D = m_diagonal;
    // The angle at the throat between the luff and the diagonal; lengths that close no
    // triangle clamp it, and a missing side gives none rather than no number.
    double phi = 0.0;
    if (F >= 0.0 && L >= 0.0 && D >= 0.0 && L * D != 0.0)
        phi = std::acos(std::clamp((D * D + L * L - F * F) / (2.0 * L * D), -1.0, 1.0));
    m_leech = roundHalfUp(std::sqrt(Sq(m_gaff) + D * D - 2.0 * D * m_gaff * std::cos(modelunits::kPi - phi - radians)));
    SetGeomDirty(true);
}

double CBasicSail::GetThroatAngle()
{
    if (m_headByLeech)
        return m_throatAngle;
    const Point3i T = m_sailType == GaffLow ? GetHead(true, MAST_MAX_BEND) : GetThroat();
    const Point3i A = GetHeadAft();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    // Both angles from the vertical; a corner on another gives no angle.
    m_throatAngle = SlopeAngle(A.x - T.x, A.z - T.z) - SlopeAngle(T.x - O.x, T.z - O.z);
    return m_throatAngle;
}

// ---- Rescaling when an edge length changes -------------------------------------------------

void CBasicSail::UpdateFootCurve()
{
    m_footCurveData->Scale(m_foot, m_relativeMode);
    m_geomDirty = true;
}

// ---- Tack height of old designs --------------------------------------------------------------

void CBasicSail::LoadOldRigTackHeight()
{
    if (m_rig == nullptr || m_tackHeight != -1.0)
        return;
    const CForeTriangle* stay = m_rigMount > 0 ? m_rig->GetForestay(m_rigMount - 1) : nullptr;
    m_tackHeight = stay != nullptr ? stay->GetTackPin() : m_rig->GetTackPin(0);
    SetGeomDirty(true);
}

// ---- Edge point sets ----------------------------------------------------------------------------

std::vector<Point3i> CBasicSail::GetLuffHollowEndPoints()
{
    // The luff hollows hang between the full battens that reach the luff across the
    // sail.
    std::vector<Point3i> ends{GetOrigin(MAST_MAX_BEND)};
    for (CSailBatten* batten : m_battens)
        if (batten->IsFullBatten() && !batten->GetIsLuffFootBatten() && !batten->GetVertBatten())
            ends.push_back(batten->GetLuffPoint());
    ends.push_back(GetHead(true, MAST_MAX_BEND));
    return ends;
}

Point3i* CBasicSail::GetLuffPoints(int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    if (m_luffType != 0 && m_luffType != 2)
        return m_surface.GetLeftEdgePoints(this, n);
    SailSurface& surface = GetSurface(0.0);
    const std::vector<Point3i> ends = GetLuffHollowEndPoints();
    std::vector<Point3i> luff;
    for (size_t i = 1; i < ends.size(); ++i) {
        const Point3i a = ends[i - 1];
        const Point3i b = ends[i];
        const double offset = i - 1 < m_luffHollow.size() ? (Point3d(b) - Point3d(a)).norm() * m_luffHollow[i - 1] : 0.0;
        int count = 0;
        std::unique_ptr<Point3i[]> piece(m_luffType == 2 ? surface.ComputeSurfaceCurve(a, b, 0.5, -offset, count, 1.0, false)
                                                         : surface.ComputeGeodesic(a, b, count, 1.0));
        if (!piece || count <= 1)
            continue;
        luff.insert(luff.end(), piece.get() + (luff.empty() ? 0 : 1), piece.get() + count);
    }
    GeomUtil::RemoveDuplicates(luff, kLuffDuplicates);
    return newarray::CopyOrNull(luff, n);
}

Point3i* CBasicSail::GetLuffPoints(int zmin, int zmax, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    if (m_luffType != 0 && m_luffType != 2)
        return m_surface.GetLuffEdgePointsZ(this, zmin, zmax, n);
    // A straight or hollow luff is the luff laid on the surface, cut to the heights.
    int m = 0;
    std::unique_ptr<Point3i[]> luff(GetLuffPoints(m));
    if (!luff || m <= 0) {
        n = 0;
        return nullptr;
    }
    int below = 0;
    std::unique_ptr<Point3i[]> upper(GeomUtil::StripBelowZ(luff.get(), m, zmin, below));
    if (!upper || below <= 0) {
        n = 0;
        return nullptr;
    }
    Point3i* pts = GeomUtil::StripAboveZ(upper.get(), below, zmax, n);
    if (pts == nullptr)
        n = 0;
    return pts;
}

Point3i* CBasicSail::GetLuffPoints(double start, double length, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    // The luff point moved onto the built luff at its height.
    return StretchOf(*m_luffCurve, start, length, n,
                     [&] { return m_luffCurve->GetPointAtZ(GetLuffAt(start, 0).z); });
}

Point3i* CBasicSail::GetLeechPoints(double start, double length, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    return StretchOf(*m_leechCurve, start, length, n, [&] { return GetLeechAt(start, 0); });
}

Point3i* CBasicSail::GetLeechPoints(int zmin, int zmax, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    Point3i* pts = m_surface.GetLeechEdgePointsZ(this, zmin, zmax, n);
    if (pts == nullptr)
        n = 0;
    return pts;
}

Point3i* CBasicSail::GetHeadPoints(int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    Point3i* pts = HasHighSections() ? m_surface.GetHeadCurvePoints(this, n) : m_surface.GetTopEdgePoints(this, n);
    if (pts == nullptr)
        n = 0;
    return pts;
}

namespace {

Point3i PointAtFraction(Point3i* pts, int n, double t)
{
    std::unique_ptr<Point3i[]> owned(pts);
    if (!owned || n <= 0)
        return Point3i();
    return GeomUtil::PointOnPolyLine(owned.get(), n, t * GeomUtil::SumLength(owned.get(), n));
}

} // namespace

Point3i CBasicSail::GetFootAt(double t)
{
    int n = 0;
    Point3i* pts = GetFootPoints(n);
    return PointAtFraction(pts, n, t);
}

Point3i CBasicSail::GetHeadAt(double t)
{
    int n = 0;
    Point3i* pts = GetHeadPoints(n);
    return PointAtFraction(pts, n, t);
}
