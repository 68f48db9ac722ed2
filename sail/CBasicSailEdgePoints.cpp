// Points on the sail's luff and leech by luff position or height, and the built luff
// where a cut across the sail meets it: where sheet leads, cross cuts and reefs start.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using modelunits::kHalfPi;
using modelunits::truncate;
using modelunits::roundHalfUp;

namespace {

// The luff types that keep their edge as Bezier curves; the others are measured.
constexpr int kSmoothLuff = 1;

// The given leech above the clew height, without its first point: that is its
// crossing at the clew, where the lower leech ends.
void AppendAboveClew(std::vector<Point3i>& joined, Point3i* pts, int n, int clewZ)
{
    int s = 0;
    std::unique_ptr<Point3i[]> upper(GeomUtil::StripBelowZ(pts, n, clewZ, s));
    for (int i = 1; upper && i < s; ++i)
        joined.push_back(upper[i]);
}

} // namespace

Point3i CBasicSail::GetLuffAt(double pos, int offset)
{
    const double d = m_luff * pos;
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    switch (m_sailType) {
    case Main:
    case GaffLow:
    case GaffTopsail: {
        const Point3i H = GetHead(true, MAST_MAX_BEND);
        const double a = H.x == O.x ? kHalfPi : std::fabs(std::atan(static_cast<double>(H.z - O.z) / (H.x - O.x)));
        const double base = m_rig != nullptr ? O.z : 0;
        return GetLuffAtZ(static_cast<int>(std::floor(std::sin(a) * d + base + 0.5)) + offset, true);
    }
    case Genoa:
        return GetLuffAtZ(roundHalfUp(std::sin(GenoaLuffAngle()) * d + offset), false);
    case Spinnaker:
    case Asym: {
        // The built luff curve answers: a changed sail is built first (a query from
        // inside the build gets the curve as it stands).
        if (m_geomDirty)
            rebuild_surface();
        const Point3i S = GetStraightLuffAt(pos, offset);
        if (pos == 1.0)
            return S;
        return m_luffCurve->GetPointAtZ(S.z + offset);
    }
    case Gaff:
    case Dhow: {
        // The luff runs on along the gaff above the throat.
        const double s = (m_luff + m_gaff) * pos + offset;
        if (std::fabs(s - m_luff) < 2)
            return GetThroat();
        const Point3i T = GetThroat();
        double height = 0.0;
        if (s > m_luff) {
            const Point3i Hp = GetHead(false, MAST_MAX_BEND);
            const double along = (Point3d(Hp) - Point3d(T)).norm();
            height = (Hp.z - T.z) / along * (s - m_luff) + (T.z - O.z);
        } else {
            height = s * std::cos(std::atan(static_cast<double>(T.x - O.x) / (T.z - O.z)));
        }
        return GetLuffAtZ(truncate(height), false);
    }
    default:
        return Point3i();
    }
}

Point3i CBasicSail::ClewCornerCurvePointAt(int value, bool atX)
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(GetSplitClewLowerLeechPoints(n));
    if (!pts || n < 1)
        return Point3i();
    if (value < (atX ? pts[0].x : pts[0].z))
        return pts[0];
    const Point3i on = atX ? Point3i(value, 0, 0) : Point3i(0, 0, value);
    const Point3d normal = atX ? Point3d(1.0, 0.0, 0.0) : Point3d(0.0, 0.0, 1.0);
    Point3i out;
    if (!GeomUtil::PolylinePlaneIntersect(pts.get(), n, on, normal, out))
        return Point3i();
    return out;
}

Point3i CBasicSail::GetClewCornerCurvePointAtZ(int z) { return ClewCornerCurvePointAt(z, false); }

Point3i CBasicSail::GetClewCornerCurvePointAtX(int x) { return ClewCornerCurvePointAt(x, true); }

Point3i CBasicSail::GetLeechAt(double pos, int offset)
{
    if (pos <= 0.0)
        return LeechAtFromLuff(pos, offset, Point3i());
    return LeechAtFromLuff(pos, offset, GetLuffAt(pos, 0));
}

Point3i CBasicSail::LeechAtFromLuff(double pos, int offset, const Point3i& luffAtPos)
{
    if (pos == 0.0)
        return GetClew();
    if (pos < 0.0)
        return GetSimpleLeechAt(pos, offset);
    const int z = luffAtPos.z + offset;
    if (m_splitClewEnabled && !m_splitClewSectionEnabled && z < GetClewSurface().z)
        return GetClewCornerCurvePointAtZ(z);
    const Point3i C = GetClew();
    if (C.z < z) {
        Point3i p = m_leechCurve->GetPointAtZ(z);
        p.z = z;
        return p;
    }
    return C;
}

Point3i CBasicSail::GetLeechAtZ(int z, bool absolute)
{
    if (m_geomDirty)
        rebuild_surface();
    if (!absolute)
        z += GetOrigin(MAST_MAX_BEND).z;
    if (m_splitClewEnabled && !m_splitClewSectionEnabled && z < GetClewSurface().z)
        return GetClewCornerCurvePointAtZ(z);
    return m_leechCurve->GetPointAtZ(z);
}

Point3i CBasicSail::LuffCut(const Point3i& L, const Point3i& R)
{
    Point3i out;
    if (m_luffType == kSmoothLuff) {
        if (GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), L, R, out))
            return out;
        return Point3i();
    }
    // A straight or hollow luff is cut on the measured luff boundary, which comes with
    // the sail's measurement; until then it gives no point.
    return Point3i();
}

Point3i CBasicSail::GetLuffSurface(double luffPos, double leechPos)
{
    if (m_geomDirty)
        rebuild_surface();
    const Point3i L = GetLuffAt(luffPos, 0);
    return LuffSurfaceFrom(L, leechPos > 0.0 ? GetLuffAt(leechPos, 0) : Point3i(), leechPos);
}

Point3i CBasicSail::LuffSurfaceFrom(const Point3i& luffAtLuff, const Point3i& luffAtLeech, double leechPos)
{
    if ((m_sailType == Spinnaker || m_sailType == Asym) && HasNegSections())
        return LuffCut(luffAtLuff, GetLeechAtZ(GetLuffAt(leechPos, 0).z, false));
    return LuffCut(luffAtLuff, LeechAtFromLuff(leechPos, 0, luffAtLeech));
}

Point3i CBasicSail::GetLuffSurfaceZ(int z, bool absolute)
{
    return LuffCut(GetLuffAtZ(z, absolute), GetLeechAtZ(z, absolute));
}

Point3i* CBasicSail::GetLeechPoints(int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    m_surface.SetSail(this);
    std::unique_ptr<Point3i[]> pts(m_surface.GetRightEdgePoints(this, n, false));
    if (!pts || n <= 0)
        return pts.release();
    if (m_sailType == Dhow) {
        if (n > 3) {
            // One point per 100 mm of the straight leech, at least 20.
            const double c = (Point3d(pts[n - 1]) - Point3d(pts[0])).norm();
            int m = std::max(20, static_cast<int>(std::floor(c / 10000 + 0.5)) + 1);
            pts.reset(GeomUtil::Interpolate(pts.get(), n, m, 1.0));
            n = m;
        }
        return pts.release();
    }
    if (m_splitClewEnabled && !m_splitClewSectionEnabled) {
        int m = 0;
        // A lower leech without points leaves the leech as the surface has it.
        if (Point3i* joined = GetLeechPointsAdjustedForSplitClew(pts.get(), n, m)) {
            pts.reset(joined);
            n = m;
        }
    }
    return pts.release();
}

Point3i* CBasicSail::GetLeechPointsAdjustedForSplitClew(Point3i* pts, int n, int& m)
{
    m = 0;
    if (!m_splitClewEnabled)
        return nullptr;
    int k = 0;
    std::unique_ptr<Point3i[]> lower(GetSplitClewLowerLeechPoints(k));
    if (!lower || k <= 0)
        return nullptr;
    std::vector<Point3i> joined(lower.get(), lower.get() + k);
    AppendAboveClew(joined, pts, n, GetClewSurface().z);
    return newarray::Copy(joined, m);
}

Point3i* CBasicSail::GetPartialLeechPointsAdjustedForSplitClew(Point3i* pts, int n, int& m, int zmin, int zmax)
{
    m = 0;
    const int clewZ = GetClewSurface().z;
    if (zmin >= clewZ)
        return newarray::Copy(std::vector<Point3i>(pts, pts + std::max(n, 0)), m);
    int k = 0;
    std::unique_ptr<Point3i[]> lower(GetSplitClewLowerLeechPoints(k));
    if (lower && k > 0 && lower[0].z < zmin)
        lower.reset(GeomUtil::StripBelowZ(lower.get(), k, zmin, k));
    if (lower && k > 0 && zmax < clewZ)
        lower.reset(GeomUtil::StripAboveZ(lower.get(), k, zmax, k));
    std::vector<Point3i> joined;
    if (lower && k > 0)
        joined.assign(lower.get(), lower.get() + k);
    if (zmax > clewZ)
        AppendAboveClew(joined, pts, n, clewZ);
    return newarray::Copy(joined, m);
}

Point3i* CBasicSail::GetLuffPointsFromThroat(int direction, double length, int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    // Points closer than this (0.1 mm) add nothing to the luff the user points walk.
    constexpr int kDuplicateDistance = 10;
    n = 0;
    Point3i* pts = GetLuffBCurve().GetPointsFromThroat(direction, length, n);
    if (pts == nullptr || n <= 0) {
        delete[] pts;
        n = 0;
        return nullptr;
    }
    GeomUtil::RemoveDuplicates(&pts, n, kDuplicateDistance);
    return pts;
}
