// How a sail is turned onto its mast, the bend curve's tangent and the rig's box.
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include "geometry/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"

#include <algorithm>
#include <cmath>

using modelunits::kHalfPi;
using modelunits::kTwoPi;

namespace {

// Model units per metre.
constexpr double kUnitsPerMetre = 100000.0;
// The least half extent of the main rig's box, model units.
constexpr int kBoxMargin = 50000;

double Normalised(double a) { return a < 0.0 ? a + kTwoPi : a; }

// The luff's angle less the mast line's, both from the tack in the x-z plane; the
// quarter turn is taken off each before the difference, as stored shapes were made.
double LuffToMastAngle(double tackX, double tackZ, double headX, double headZ, double mastX, double mastZ)
{
    const double a1 = Normalised(std::atan2(headZ - tackZ, headX - tackX));
    const double a2 = Normalised(std::atan2(mastZ - tackZ, mastX - tackX));
    return (a1 - kHalfPi) - (a2 - kHalfPi);
}

} // namespace

double CRigData::GetAngleBetweenHoistPosition(const Point3i& tack, const Point3i& head, int n)
{
    const int base = GetMastBase(n);
    const int h = head.z - base;
    CMastData* m = extraMast(n);
    const Point3i mast = m ? m->GetMastPositionAt(h, false, m->GetActiveMast())
                           : GetMastPositionAt(0, h, false, m_activeMast);
    return LuffToMastAngle(tack.x, tack.z, head.x, head.z, mast.x, static_cast<double>(mast.z) + base);
}

double CRigData::GetAngleBetweenHoistPosition(const Point3d& tack, const Point3d& head, int n)
{
    const int base = GetMastBase(n);
    const int h = GeomUtil::FromMeters(head.z) - base;
    CMastData* m = extraMast(n);
    const Point3i mast = m ? m->GetMastPositionAt(h, false, m->GetActiveMast())
                           : GetMastPositionAt(0, h, false, m_activeMast);
    return LuffToMastAngle(tack.x, tack.z, head.x, head.z, mast.x / kUnitsPerMetre,
                           (static_cast<double>(mast.z) + base) / kUnitsPerMetre);
}

namespace {

MyMatrix AlignmentOf(double theta, const Point3d& tack, const Point3d& head, double clewAngle)
{
    const MyMatrix r1 = Point3d::rotateAboutMat(tack, tack + Point3d(0.0, 1.0, 0.0), theta);
    const MyMatrix r2 = Point3d::rotateAboutMat(tack, head, -clewAngle);
    // Without a luff there is no axis to swing the clew about: no transform at all.
    if (r2.rows == 0)
        return MyMatrix();
    return r1 * r2;
}

} // namespace

MyMatrix CRigData::GetTransformToAlignToRig(const Point3d& tack, const Point3d& clew, const Point3d& head, int n)
{
    const double theta = GetAngleBetweenHoistPosition(tack, head, n);
    return AlignmentOf(theta, tack, head, clew.get_angleXY());
}

MyMatrix CRigData::GetTransformToAlignToRig(const Point3i& tack, const Point3i& clew, const Point3i& head, int n)
{
    const double theta = GetAngleBetweenHoistPosition(tack, head, n);
    Point2d c;
    c.x = clew.x;
    c.y = clew.y;
    return AlignmentOf(theta, Point3d(tack), Point3d(head), c.get_angle());
}

Point3d CRigData::GetTangentAt(double height, bool pre)
{
    const double a = GetMastAngle(0, m_activeMast);
    const double u = std::max(0.0, height * std::cos(a) - m_boomHeight);
    CEditableCurve* curve = pre ? m_curvePre : m_curveMax;
    if (curve == nullptr)
        return Point3d(0.0, 0.0, 0.0);
    const Point2d t = curve->GetTangentAt(u);
    const Point3d v(t.y, 0.0, t.x);
    return Point3d(v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a));
}

void CRigData::GetBoundingBox(Point3i& min, Point3i& max, int n)
{
    if (n != 0) {
        if (CMastData* m = extraMast(n))
            m->GetBoundingBox(min, max);
        return;
    }
    const int l0 = GetMastSectionLongAt(0, 0);
    min = Point3i(std::min(-(l0 + m_forestayBase), -kBoxMargin), std::min(-m_shroudBaseHalfWidth, -kBoxMargin),
                  -kBoxMargin);
    max = Point3i(std::max(m_backstayPosition + m_boomLength, kBoxMargin), std::max(m_shroudBaseHalfWidth, kBoxMargin),
                  m_mastHeight);
}
