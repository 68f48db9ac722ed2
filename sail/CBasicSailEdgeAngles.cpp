// The directions of the sail's edges and of a cross cut in the side view, the foot
// round along the foot and the width to the basic leech from the straight luff: what
// patch edges, panel layouts and cutting-file writers square their lines to.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/ModelRounding.h"
#include "sail/CSailSection.h"
#include "sail/detail/SailAngles.h"

#include <algorithm>
#include <cmath>

using modelunits::kHalfPi;
using modelunits::kPi;

namespace {

// The side-view direction from p to q: upright when they share x, else the slope.
double Slope(const Point3i& p, const Point3i& q)
{
    if (q.x == p.x)
        return kHalfPi;
    return std::atan(static_cast<double>(q.z - p.z) / (q.x - p.x));
}

// The same turned into 0 to pi, so that an edge's direction does not depend on which
// way along it the second point lies.
double EdgeDirection(const Point3i& p, const Point3i& q)
{
    const double a = Slope(p, q);
    return a < 0.0 ? a + kPi : a;
}

double Distance(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

} // namespace

double CBasicSail::GetLuffAngleAt(double pos)
{
    // A second point a tenth further up, or below the head at the head.
    const double q = pos == 0.0 ? 0.1 : pos < 1.0 ? pos * 1.1 : pos * 0.9;
    return EdgeDirection(GetLuffAt(pos, 0), GetLuffAt(q, 0));
}

double CBasicSail::GetLeechAngleAt(double pos)
{
    const double q = pos < 1.0 ? pos + 0.1 : pos * 0.9;
    return EdgeDirection(GetLeechAt(pos, 0), GetLeechAt(q, 0));
}

double CBasicSail::GetFootAngleAt(double pos)
{
    if (m_sections.empty())
        return 0.0;
    CSailSection& foot = GetFootSection();
    // The foot section's curves rebuild themselves when the section is dirty.
    if (pos == 0.0)
        return Slope(GetOrigin(MAST_MAX_BEND), foot.GetBezierCurve(0)->Evaluate(0.2));
    return Slope(foot.GetBezierCurve(1)->Evaluate(0.8), GetClew());
}

double CBasicSail::GetCrossCutAngleAt(double luffPos, double leechPos, double /*reverse*/)
{
    return Slope(GetLuffAt(luffPos, 0), GetLeechAt(leechPos, 0));
}

double CBasicSail::GetStraightLuffAngle()
{
    switch (m_sailType) {
    case Genoa:
        return kHalfPi - GenoaLuffAngle();
    case Asym: {
        const Point3i H = GetHead(false, MAST_MAX_BEND);
        const Point3i O = GetOrigin(MAST_MAX_BEND);
        return sailangles::SlopeAngle(H.z - O.z, H.x - O.x);
    }
    default:
        return 0.0;
    }
}

double CBasicSail::GetClewAngle()
{
    const Point3i C = GetClewSurface();
    const Point3i A = GetHeadAft();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const double toHead = Distance(C, A);
    const double toTack = Distance(C, O);
    if (toHead == 0.0 || toTack == 0.0)
        return kPi;
    const double across = Distance(A, O);
    const double cosine = (toHead * toHead + toTack * toTack - across * across) / (2.0 * toTack * toHead);
    // Rounded corners can put three points in a line a hair past it.
    return cosine < 1.0 ? std::acos(std::max(cosine, -1.0)) : 0.0;
}

int CBasicSail::GetFootRoundAt(double d)
{
    BezierChain* chain = m_footCurveData->GetCurve();
    return chain != nullptr ? chain->GetPointAtZ(d).x : 0;
}

int CBasicSail::GetWidthStraightLuff(double pos)
{
    const Point3i S = GetStraightLuffAt(pos, 0);
    return build_basic_leech()->GetPointAtZProjected(S.z).x - S.x;
}
