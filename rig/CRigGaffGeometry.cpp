// Where the gaff, the jackyard and the topsail yard lie: the bent gaff polyline, points
// along it and on its top face, the yards' ends and the sections in use.
#include "rig/CRigGaff.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

using modelunits::truncate;
using modelunits::roundHalfUp;

namespace {
// The bend curve is sampled at this parameter step: 101 points per cubic piece.
constexpr double kBendStep = 0.01;
constexpr double kDegreesToRadians = 0.017453292519943278;
// Points closer than this to the previous one drop out.
constexpr double kDuplicateTolerance = 0.1;

// Turns p about the y axis so that a positive t carries +z towards +x. Each coordinate is cut to a
// whole unit: (0, 0, 1000) turned by 0.1 rad gives x 99 and z 995.
Point3i RotY(const Point3i& p, double t)
{
    return Point3i(truncate(p.x * std::cos(t) + p.z * std::sin(t)), p.y,
                   truncate(-p.x * std::sin(t) + p.z * std::cos(t)));
}

// The second point of the mast axis through p.
Point3i MastAxisTop(const Point3i& p, double mastAngle)
{
    // The far point matters only as a direction for rotateAbout. It lies 10000 units out so that
    // whole-unit components still hold a small angle well: at 0.05 rad the step is (499, 0, 9987).
    return p + Point3i(truncate(10000 * std::sin(mastAngle)), 0, truncate(10000 * std::cos(mastAngle)));
}

// The first crossing of the polyline with the plane through p with normal n.
bool PolylinePlaneIntersect(const std::vector<Point3i>& pts, const Point3i& p, const Point3d& n, Point3i& out)
{
    // A polyline of fewer than two points has no segment, so the loop is skipped and the result is
    // false.
    for (size_t i = 1; i < pts.size(); ++i) {
        // The test works on a copy, so out changes only when a crossing is found. GetGaffPoints
        // relies on this for its fallback.
        Point3i hit = out;
        if (GeomUtil::LinePlaneIntersect(pts[i - 1], pts[i], p, n, hit)) {
            out = hit;
            return true;
        }
    }
    return false;
}

// The nearest perpendicular foot of q inside a segment, or q itself when none lies inside.
Point3i ClosestFootOnPolyline(const std::vector<Point3i>& pts, const Point3i& q)
{
    // Each segment is tried by projection. For a segment from (0, 0, 0) to (0, 0, 1000) and q =
    // (50, 0, 250), t is 0.25, the foot is (0, 0, 250) and the distance is 50.
    Point3i best = q;
    double bestDistance = -1.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Point3d a(pts[i - 1]);
        const Point3d d = Point3d(pts[i]) - a;
        const double lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
        // A segment of no length has no direction, and dividing by its squared length would spoil
        // t.
        if (lengthSquared <= 0.0)
            continue;
        const Point3d w = Point3d(q) - a;
        const double t = (w.x * d.x + w.y * d.y + w.z * d.z) / lengthSquared;
        // A foot beyond a segment's end is dropped, not moved to the end point, so q may find no
        // foot even when it lies close to a corner.
        if (t < 0.0 || t > 1.0)
            continue;
        const Point3d foot = a + d * t;
        const double distance = (Point3d(q) - foot).norm();
        // The negative start value marks that nothing has been found yet. The strict comparison
        // keeps the earlier segment when two are equally near.
        if (bestDistance < 0.0 || distance < bestDistance) {
            bestDistance = distance;
            best = Point3i(foot);
        }
    }
    return best;
}

// Picks the section sizes, x fore-and-aft and y across. The caller's own sizes stand when the
// library is switched off, the settings are absent or the name has no entry.
Point2d LibrarySection(CRigData& rig, const CString& name, Point2d own, double& maxWidthPos)
{
    // Set before the early returns, so whatever the caller put in maxWidthPos is overwritten on
    // every path.
    maxWidthPos = 0.5;
    if (!rig.GetRigUseSectionLib())
        return own;
    GlobalSettings* settings = GetGlobalSettings();
    const MastPanelSectionInfo* entry = settings ? settings->GetPanelSectionLib().Find(name) : nullptr;
    if (!entry)
        return own;
    maxWidthPos = entry->GetMaxWidthPosition();
    // Scales library sizes to model units: an entry of 0.12 becomes 12000.
    return Point2d(roundHalfUp(entry->GetSectionLong() * 100000.0), roundHalfUp(entry->GetSectionTran() * 100000.0));
}

int MastBaseOf(CRigData& rig, int mastIndex)
{
    // Index 0 is the rig's main mast. Further masts are stored from 0, so index 2 reads
    // GetMastData(1); a missing one counts as base 0.
    if (mastIndex == 0)
        return rig.GetMastBase(0);
    CMastData* mast = rig.GetMastData(mastIndex - 1);
    return mast ? mast->GetMastBase() : 0;
}
} // namespace

// Builds the spar in steps whose order matters: sample the bend, pitch it by gaff plus mast angle,
// slid it to the hoist, twist it about the mast, lay a dhow spar towards its tack, then lift
// everything by the mast base. The result is empty when there is no curve or no samples.
std::vector<Point3i> CRigGaff::GetGaffPoints(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack)
{
    std::vector<Point3i> pts;
    BezierChain* chain = m_bendData->GetCurve();
    if (!chain)
        return pts;
    int nCurves = 0;
    int perCurve = 0;
    // Evaluate hands over an array, which the unique_ptr frees on every return path.
    std::unique_ptr<Point3i[]> samples(chain->Evaluate(&nCurves, &perCurve, kBendStep));
    if (!samples)
        return pts;
    const double phi = m_gaffAngle + mastAngle;
    for (int i = 0; i < nCurves * perCurve; ++i)
        pts.push_back(RotY(samples[i], phi));
    // The point m_lowerLength along the spar is the one held at the mast. It is taken as a copy
    // before the shift, so moving the points does not disturb it.
    const Point3i jaws = GeomUtil::PointOnPolyLine(pts.data(), static_cast<int>(pts.size()), m_lowerLength);
    for (Point3i& p : pts)
        p = p - jaws + hoist;
    // A dhow spar turns in two stages about different axes. With a twist of 10 and a dhow angle of
    // 4 degrees, it turns 6 here about the mast axis and -4 later about the line from hoist to
    // tack.
    const double twist = m_dhowSpar ? m_gaffTwistAngle - m_dhowAngle : m_gaffTwistAngle;
    const Point3i axisTop = MastAxisTop(hoist, mastAngle);
    for (Point3i& p : pts)
        p = p.rotateAbout(hoist, axisTop, twist * modelunits::kPi / 180.0);
    if (m_dhowSpar && !pts.empty()) {
        // Copied before the loop, because the loop sets the first point's own y to 0. The same
        // amount is added back after the tilt by theta.
        const int firstY = pts.front().y;
        for (Point3i& p : pts)
            p.y -= firstY;
        Point3i crossing(0, 0, 0);
        // The plane is x = hoist.x. Without a crossing the point stays at the origin, and theta is
        // measured from there.
        if (!PolylinePlaneIntersect(pts, hoist, Point3d(1, 0, 0), crossing))
            crossing = Point3i(crossing.x, 0, 0);
        // The slope in the y-z plane, with its sign removed: differences of 300 and -4000 give
        // 0.075 rad, not -0.075, so the tilt below turns the same way for either sign.
        const double theta =
            std::fabs(std::atan(static_cast<double>(hoist.y - crossing.y) / (dhowTack.z - crossing.z)));
        for (Point3i& p : pts) {
            const Point3i d = p - hoist;
            // Tilts the offset from the hoist about the x axis, so its x part is carried over
            // unchanged.
            p = hoist + Point3i(d.x, truncate(d.y * std::cos(theta) - d.z * std::sin(theta)),
                                truncate(d.y * std::sin(theta) + d.z * std::cos(theta)));
            p.y += firstY;
            p = p.rotateAbout(hoist, dhowTack, -m_dhowAngle * modelunits::kPi / 180.0);
        }
    }
    // The base comes last because hoist and dhowTack, which define the turning axes above, are
    // given without it.
    for (Point3i& p : pts)
        p.z += mastBase;
    // Points hold whole units, so two different ones are at least 1 apart and this tolerance
    // removes only coincident neighbours.
    GeomUtil::RemoveDuplicates(pts, kDuplicateTolerance);
    return pts;
}

// Hoist and angle are read with one active-mast state so that they agree. The base is handed back
// apart from hoist, as GetGaffPoints adds it itself.
void CRigGaff::placement(CRigData& rig, Point3i& hoist, int& base, double& angle, Point3i& dhowTack) const
{
    const ActiveMast s = rig.GetActiveMast();
    hoist = rig.GetMastPositionAt(m_mastIndex, m_mastHoistHeight, false, s);
    base = MastBaseOf(rig, m_mastIndex);
    angle = rig.GetMastAngle(m_mastIndex, s);
    dhowTack = rig.GetDhowTack(m_mastIndex);
}

std::vector<Point3i> CRigGaff::GetGaffPoints(CRigData* rig)
{
    Point3i hoist;
    int base = 0;
    double angle = 0.0;
    Point3i dhowTack;
    placement(*rig, hoist, base, angle, dhowTack);
    return GetGaffPoints(hoist, base, angle, dhowTack);
}

std::vector<Point3i> CRigGaff::GetGaffPoints(CMastData* mast)
{
    // The mast supplies every input here, so m_mastIndex plays no part in this form.
    return GetGaffPoints(mast->GetMastPositionAt(m_mastHoistHeight, true, mast->GetActiveMast()), mast->GetMastBase(),
                         mast->GetMastAngle(), mast->GetDhowTack());
}

std::vector<Point3i> CRigGaff::GetGaffUpperPoints(CRigData* rig)
{
    std::vector<Point3i> pts = GetGaffPoints(rig);
    if (m_lowerLength <= 0)
        return pts;
    const double total = GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size()));
    // The length asked for is what remains beyond the mast: a spar of 9000 with a lower length of
    // 1500 leaves 7500.
    return GeomUtil::GetPointsFromPolyLineReverse(pts, truncate(total - m_lowerLength));
}

std::vector<Point3i> CRigGaff::GetGaffLowerPoints(CRigData* rig)
{
    // With no lower length there is no lower part, while GetGaffUpperPoints then returns the whole
    // spar.
    if (m_lowerLength <= 0)
        return {};
    std::vector<Point3i> pts = GetGaffPoints(rig);
    std::vector<Point3i> lower = GeomUtil::GetPointsFromPolyLine(pts, m_lowerLength);
    // Reversed so that the part starts at the mast and runs to the spar's first point.
    std::reverse(lower.begin(), lower.end());
    return lower;
}

// Here s is measured along the straight chord from first to last point, not along the bend; the
// chord point is then dropped square onto the bent line. With ends (0, 0, 0) and (0, 0, 10000), s
// = 2500 starts from (0, 0, 2500).
Point3i CRigGaff::GetGaffPositionAt(std::vector<Point3i>& pts, double s)
{
    if (pts.empty())
        return Point3i();
    const Point3i d = pts.front() - pts.back();
    const double length = d.norm();
    // Coincident ends give the chord no direction, so the division below is avoided.
    if (!(length > 0.0))
        return pts.front();
    const Point3i q = pts.front() - Point3d(d.x / length * s, d.y / length * s, d.z / length * s);
    // If no segment has a foot for q, the chord point itself comes back, which may lie off the
    // spar.
    return ClosestFootOnPolyline(pts, q);
}

Point3i CRigGaff::GetGaffPositionAt(CRigData* rig, double s)
{
    std::vector<Point3i> pts = GetGaffPoints(rig);
    return GetGaffPositionAt(pts, s);
}

Point3i CRigGaff::GetGaffTopFacePositionAt(CRigData* rig, std::vector<Point3i>& pts, double s, Point3i hoist,
                                           double mastAngle, double extra)
{
    const Point3i g = GetGaffPositionAt(pts, s);
    const Point2d t = m_bendData->GetTangentAt(s);
    // The bend's tangent is turned by the gaff angle into c along x and a along z. The offset (-a,
    // c) is square to it: gaff angle 0 and tangent (1, 0) push the point towards negative x.
    const double a = std::cos(m_gaffAngle) * t.x - std::sin(m_gaffAngle) * t.y;
    const double c = std::sin(m_gaffAngle) * t.x + std::cos(m_gaffAngle) * t.y;
    double k = 0.5;
    const Point2d section = GetGaffSectionActual(*rig, k);
    // The distance from spar line to face: a section of 200 with k = 0.5 gives 100, plus extra.
    const double h = section.x * k + extra;
    const double norm = std::sqrt(a * a + c * c);
    // A zero tangent gives no offset instead of a division by zero.
    const Point3i n = norm > 0.0 ? Point3i(truncate(h * -a / norm), 0, truncate(h * c / norm)) : Point3i();
    const double twist = m_gaffTwistAngle * kDegreesToRadians;
    const Point3i axisTop = MastAxisTop(hoist, mastAngle);
    // The offset was worked out in the untwisted x-z plane, so the point is turned back, moved,
    // and twisted again about the same axis.
    return (g.rotateAbout(hoist, axisTop, -twist) + n).rotateAbout(hoist, axisTop, twist);
}

Point3i CRigGaff::GetGaffTopFacePositionAt(CRigData* rig, double s, double extra)
{
    std::vector<Point3i> pts = GetGaffPoints(rig);
    const ActiveMast state = rig->GetActiveMast();
    return GetGaffTopFacePositionAt(rig, pts, s, rig->GetMastPositionAt(m_mastIndex, m_mastHoistHeight, false, state),
                                    rig->GetMastAngle(m_mastIndex, state), extra);
}

bool CRigGaff::GetJackYardPoints(CRigData& rig, int mastIndex, Point3i& a, Point3i& b, bool useClew)
{
    const double phi = m_gaffAngle + rig.GetMastAngle(mastIndex, rig.GetActiveMast());
    double k = 0.5;
    const Point2d section = GetJackyardSectionActual(rig, k);
    // a and b are left untouched when there is no yard.
    if (m_jackYardLength <= 0 || m_jackYardAttachment <= 0)
        return false;
    // The lift is the yard's own depth on the gaff side, so the yard rests on the face: a section
    // of 80 with k = 0.5 adds 40.
    a = GetGaffTopFacePositionAt(&rig, m_jackYardAttachment, (1.0 - k) * section.x);
    const Point3i toClew = m_jackYardClewPosition - a;
    // A clew position equal to the default point counts as unset, and a clew at the attachment
    // gives no direction. Either way the yard follows the gaff angle plus mast angle instead.
    if (useClew && m_jackYardClewPosition != Point3i() && toClew.norm() > 0.0) {
        // Scales the line to the clew to the yard's length: a yard of 3000 and a clew 6000 away
        // give 0.5, so b lies halfway.
        const double f = m_jackYardLength / toClew.norm();
        b = a + Point3d(toClew.x * f, toClew.y * f, toClew.z * f);
    } else {
        b = a + Point3i(truncate(m_jackYardLength * std::sin(phi)), 0, truncate(m_jackYardLength * std::cos(phi)));
    }
    return true;
}

bool CRigGaff::GetTopSailYardPoints(CRigData& rig, int mastIndex, Point3i& a, Point3i& b)
{
    double k = 0.5;
    const Point2d section = GetTopsailSectionActual(rig, k);
    const int base = MastBaseOf(rig, mastIndex);
    // Also keeps a zero length out of the division below.
    if (m_topsailYardLength < 1 || m_topsailYardAttachment < 1)
        return false;
    const ActiveMast s = rig.GetActiveMast();
    const Point3i p = rig.GetMastPositionAt(mastIndex, m_topsailYardAttachment, false, s);
    a = Point3i(truncate(p.x + section.x * k), p.y, p.z + base);
    // The angle whose sine is offset over length, added to the mast angle. On an upright mast a
    // length of 4000 and an offset of 400 put b about 400 along x and 3979 up.
    const double psi =
        std::asin(static_cast<double>(m_topsailYardOffset) / m_topsailYardLength) + rig.GetMastAngle(mastIndex, s);
    b = a + Point3i(truncate(m_topsailYardLength * std::sin(psi)), 0, truncate(m_topsailYardLength * std::cos(psi)));
    return true;
}

Point2d CRigGaff::GetGaffSectionActual(CRigData& rig, double& maxWidthPos) const
{
    return LibrarySection(rig, m_gaffSectionLibName, Point2d(m_sectionLong, m_sectionTran), maxWidthPos);
}

Point2d CRigGaff::GetJackyardSectionActual(CRigData& rig, double& maxWidthPos) const
{
    return LibrarySection(rig, m_jackYardSectionLibName, Point2d(m_jackYardSectionLong, m_jackYardSectionTran),
                          maxWidthPos);
}

Point2d CRigGaff::GetTopsailSectionActual(CRigData& rig, double& maxWidthPos) const
{
    return LibrarySection(rig, m_topsailYardSectionLibName,
                          Point2d(m_topsailYardSectionLong, m_topsailYardSectionTran), maxWidthPos);
}

std::vector<RigCable> CRigGaff::GetGaffHalyards(CRigData* rig)
{
    std::vector<RigCable> out;
    if (m_hoistPositions.empty())
        return out;
    const ActiveMast s = rig->GetActiveMast();
    const int base = MastBaseOf(*rig, m_mastIndex);
    const double angle = rig->GetMastAngle(m_mastIndex, s);
    const Point3i hoist = rig->GetMastPositionAt(m_mastIndex, m_mastHoistHeight, false, s);
    // Worked out once and shared by all the halyards, since resampling the bend for each would
    // give the same points.
    std::vector<Point3i> gaff = GetGaffPoints(hoist, base, angle, rig->GetDhowTack(m_mastIndex));
    const int mastHeight = rig->GetMastHeight(m_mastIndex);
    for (size_t k = 0; k < m_hoistPositions.size(); ++k) {
        const Point2d& hp = m_hoistPositions[k];
        // Both ends must lie on their spars: x above the mast point but within the upper length, y
        // within the mast height. Other entries are passed over.
        if (!(hp.x > 0.0 && hp.x <= m_upperLength && hp.y > 0.0 && hp.y <= mastHeight))
            continue;
        Point3i p = rig->GetMastPositionAt(m_mastIndex, truncate(hp.y), false, s);
        // The mast position comes without the base, while the gaff points already include it.
        p.z += base;
        // hp.x counts from the mast point but s from the spar's first point: 4000 with a lower
        // length of 1500 asks for 5500.
        const Point3i q = GetGaffTopFacePositionAt(rig, gaff, m_lowerLength + hp.x, hoist, angle, 0.0);
        RigCable c(p, q, RigCable::GaffHalyard, RigCable::Mast, RigCable::Gaff);
        CString name;
        // The number follows the slot, not the count, so when slot 0 is passed over the first
        // cable is "Gaff Halyard 2".
        name.Format("Gaff Halyard %d", static_cast<int>(k) + 1);
        c.setName(name);
        out.push_back(c);
    }
    return out;
}
