// Points on the sail's luff and leech by luff position or height, and the built luff
// where a cut across the sail meets it: where sheet leads, cross cuts and reefs start.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/LeechCurve.h"
#include "geometry/LuffCurve.h"
#include "geometry/ModelRounding.h"

#include <cmath>
#include <memory>

using modelunits::kHalfPi;
using modelunits::truncate;

namespace {

// The luff types that keep their edge as Bezier curves; the others are measured.
constexpr int kSmoothLuff = 1;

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
        return GetLuffAtZ(static_cast<int>(std::floor(std::sin(GenoaLuffAngle()) * d + offset + 0.5)), false);
    case Spinnaker:
    case Asym: {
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

Point3i CBasicSail::GetClewCornerCurvePointAtZ(int z)
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(GetSplitClewLowerLeechPoints(n));
    if (!pts || n < 1)
        return Point3i();
    if (z < pts[0].z)
        return pts[0];
    Point3i out;
    if (!GeomUtil::PolylinePlaneIntersect(pts.get(), n, Point3i(0, 0, z), Point3d(0.0, 0.0, 1.0), out))
        return Point3i();
    return out;
}

Point3i CBasicSail::GetLeechAt(double pos, int offset)
{
    if (pos == 0.0)
        return GetClew();
    if (pos < 0.0) {
        // A simple-leech position: its point comes with the basic leech build.
        return Point3i();
    }
    const int z = GetLuffAt(pos, 0).z + offset;
    if (m_splitClewEnabled && !GetUsingSplitClewSection() && z < GetClewSurface().z)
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
    if (!absolute)
        z += GetOrigin(MAST_MAX_BEND).z;
    if (m_splitClewEnabled && !GetUsingSplitClewSection() && z < GetClewSurface().z)
        return GetClewCornerCurvePointAtZ(z);
    return m_leechCurve->GetPointAtZ(z);
}

Point3i CBasicSail::GetLuffSurface(double luffPos, double leechPos)
{
    if (m_geomDirty)
        rebuild_surface();
    const Point3i L = GetLuffAt(luffPos, 0);
    Point3i R = GetLeechAt(leechPos, 0);
    if ((m_sailType == Spinnaker || m_sailType == Asym) && HasNegSections())
        R = GetLeechAtZ(GetLuffAt(leechPos, 0).z, false);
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
