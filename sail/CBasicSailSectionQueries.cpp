// What the design sections are built on besides the luff and leech points: the basic
// leech beside the leech, the section's width, the luff curve's depth, the peak and
// section-line angles.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/HollowLeech.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SmoothLeech.h"
#include "geometry/curves/StraightLeech.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/SailAngles.h"
#include "sail/detail/SurfaceSections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;
using surfacesections::kBattenAtHead;

namespace {

double Inclination(const Point3i& a, const Point3i& b)
{
    return sailangles::SlopeAngle(b.z - a.z, b.x - a.x);
}

// The angle of a side-view direction in 0 to 2 pi.
double SideAngle(const Point3i& from, const Point3i& to)
{
    return (to - from).get_angleXZ();
}

} // namespace

LeechCurve* CBasicSail::build_basic_leech()
{
    if (!m_basicLeechDirty && m_basicLeechCurve != nullptr)
        return m_basicLeechCurve;
    delete m_basicLeechCurve;
    m_basicLeechCurve = nullptr;
    // The leech runs through the battens' outer ends: their roach, and the split clew's
    // batten with it the clew it places, shape the leech the sections are measured to.
    std::vector<Point3i> pts{GetClew()};
    const std::vector<CSailBatten*> surfaceBattens = GetSurfaceBattens();
    for (CSailBatten* batten : surfaceBattens)
        pts.push_back(batten->GetOuterEndPoint());
    // A batten that ends at the aft head corner closes the leech itself.
    if (surfaceBattens.empty() || surfaceBattens.back()->GetLeechPosition() != kBattenAtHead)
        pts.push_back(GetHeadAft());
    const int count = static_cast<int>(pts.size());
    if (m_leechStyle == 1) {
        m_basicLeechCurve = new SmoothLeech(pts.data(), count);
    } else if (m_leechStyle == 2 && !surfaceBattens.empty()) {
        // The hollows hang between battens; the leech reads them at every rebuild.
        m_basicLeechHollow = surfacesections::LeechHollows(m_leechHollow, 0, false, false, count - 1);
        m_basicLeechCurve = new HollowLeech(pts.data(), count, m_basicLeechHollow.data());
    } else {
        // Straight also for a style outside 0 to 2: the width queries need a leech.
        m_basicLeechCurve = new StraightLeech(pts.data(), count);
    }
    m_basicLeechDirty = false;
    return m_basicLeechCurve;
}

Point3i CBasicSail::GetSimpleLeechAt(double pos, int /*offset*/)
{
    const Point3i C = GetClew();
    const Point3i A = GetHeadAft();
    const int z = roundHalfUp(C.z + (A.z - C.z) * pos);
    return build_basic_leech()->GetPointAtZProjected(z);
}

int CBasicSail::GetSimpleLeechZAtPos(double pos)
{
    const Point3i C = m_splitClewEnabled ? GetSplitClewLowerCorner() : GetClew();
    const Point3i A = GetHeadAft();
    return roundHalfUp(C.z + (A.z - C.z) * pos);
}

Point3i CBasicSail::GetSimpleLeechAtZ(int z, int /*offset*/)
{
    return build_basic_leech()->GetPointAtZProjected(z);
}

int CBasicSail::GetWidthAt(double pos)
{
    const int W = m_headBoardWidth;
    switch (m_sailType) {
    case Main: {
        const double D = m_foot - W;
        if (D <= 0.0)
            return W;
        return W + roundHalfUp((1.0 - pos) * m_luff / std::tan(std::atan(m_luff / D)));
    }
    case Genoa:
    case Spinnaker:
    case Asym:
    case GaffTopsail:
        if (pos == 1.0)
            return W;
        return truncate((GetLuffAt(pos, 0) - GetLeechAt(pos, 0)).norm());
    default:
        return 0;
    }
}

int CBasicSail::GetLeechWidth(double pos)
{
    const bool neg = HasNegSections();
    const bool high = HasHighSections();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i C = GetClew();
    LeechCurve& leech = *build_basic_leech();
    // The basic leech where the line from p towards p + along meets it, else straight
    // across at p's height. A line that meets the leech's straight extension farther
    // off than the sail's whole outline reaches runs along the leech rather than across
    // it: so does a sail's foot when its luff, leech and foot cannot close a triangle and
    // the clew lies on the luff line. Such a meeting is no crossing, and the width is
    // taken straight across as for a miss, never a distance beyond the int range.
    const auto widthFrom = [&](const Point3i& p, bool cut, const Point3i& along) {
        const Point3i across = leech.GetPointAtZProjected(p.z);
        Point3i r = across;
        if (cut) {
            GeomUtil::BezierCurvePlaneIntersectProjected(&leech.GetCurve(), p, p + along, r);
            const Point3d A(GetHeadAft());
            const double outline =
                (Point3d(C) - Point3d(O)).norm() + (A - Point3d(C)).norm() + (A - Point3d(O)).norm();
            if ((Point3d(r) - Point3d(p)).norm() > outline)
                r = across;
        }
        return truncate((Point3d(r) - Point3d(p)).norm());
    };
    switch (m_sailType) {
    case Main:
    case Gaff:
    case Dhow:
    case GaffLow: {
        if (pos == 0.0 && !neg)
            return truncate((C - O).norm());
        if (pos == 1.0 && !high)
            return m_sailType == GaffLow ? m_gaff : m_headBoardWidth;
        const Point3i P = GetLuffAt(pos, 0);
        if (m_footParallel) {
            if (m_sailType == GaffLow)
                return widthFrom(P, true, (C - O) * 2);
            const Point3i across = leech.GetPointAtZProjected(P.z) - P;
            return widthFrom(P, true, across.rotateY(-Inclination(O, C)));
        }
        if (m_sailType == GaffLow && m_gaffSpreadSection) {
            const double s = GetSectionAngleAtPosition(static_cast<float>(pos));
            return widthFrom(P, true, Point3i(truncate(2.0 * m_foot * std::cos(s)), 0, truncate(2.0 * m_foot * std::sin(s))));
        }
        return widthFrom(P, false, Point3i());
    }
    case Genoa:
    case Spinnaker:
    case Asym: {
        if (pos == 0.0 && !neg)
            return C.x - O.x;
        if (pos == 1.0 && !high)
            return m_headBoardWidth;
        return widthFrom(GetStraightLuffAt(pos, 0), m_footParallel, (C - O) * 2);
    }
    case GaffTopsail: {
        if (pos == 0.0 && !neg)
            return truncate((C - O).norm());
        if (pos == 1.0 && !high)
            return m_headBoardWidth;
        const double W = m_headBoardWidth;
        const double s = m_headParallelSection ? GetSectionAngleAtPosition(static_cast<float>(pos)) : 0.0;
        return widthFrom(GetLuffAt(pos, 0), true,
                         Point3i(truncate(2.0 * W * std::cos(s)), 0, truncate(2.0 * W * std::sin(s))));
    }
    default:
        return 0;
    }
}

int CBasicSail::GetLuffCurveDepthAt(double pos)
{
    if (m_sailType != Main && m_sailType != Genoa)
        return 0;
    BezierChain* chain = m_luffCurveData->GetCurve();
    if (chain == nullptr)
        return 0;
    return chain->GetPointAtZProjected(roundHalfUp(m_luff * pos)).x;
}

int CBasicSail::GetFootRound() { return m_footCurveData->GetMaxDepth(); }

double CBasicSail::GetPeakAngle()
{
    const Point3i A = GetHeadAft();
    const Point3i H = GetHead(true, MAST_MAX_BEND);
    if (A.z == H.z)
        return 0.0;
    return std::atan(static_cast<double>(A.z - H.z) / (A.x - H.x));
}

float CBasicSail::GetSectionAngleAtPosition(float pos)
{
    if (m_sailType == GaffTopsail)
        return static_cast<float>(SideAngle(GetHead(true, MAST_MAX_BEND), GetHeadAft()));
    if (m_footParallel)
        return static_cast<float>(SideAngle(GetOrigin(MAST_MAX_BEND), GetClew()));
    if (m_sailType == GaffLow && m_gaffSpreadSection) {
        const double f = std::clamp(static_cast<double>(pos), 0.0, 1.0);
        const double foot = SideAngle(GetOrigin(MAST_MAX_BEND), GetClew());
        const double head = SideAngle(GetHead(true, MAST_MAX_BEND), GetHeadAft());
        return static_cast<float>((1.0 - f) * foot + f * head);
    }
    return 0.0f;
}
