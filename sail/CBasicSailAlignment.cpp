// Where a sail stands in its rig for display: the placement that carries the sail from
// its own frame (tack at the origin, luff up, in the plane y = 0) onto its rig's tack,
// mast, stay, spinnaker pole or dhow yard, turned by its sheeting, and the shift of its
// setback aft of the luff line.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

#include <cmath>
#include <vector>

using modelunits::kPi;
using modelunits::truncate;

namespace {

MyMatrix T(const Point3d& v) { return MyMatrix::BuildTranslation(v); }
MyMatrix R(const Point3d& axis, double angle) { return MyMatrix::BuildRotation(axis, angle); }
const Point3d kAxisX(1.0, 0.0, 0.0);
const Point3d kAxisY(0.0, 1.0, 0.0);
const Point3d kAxisZ(0.0, 0.0, 1.0);

// The stored angles are degrees; the placement turns by radians of the kernel's pi.
double Radians(double degrees) { return degrees * kPi / 180.0; }

// The sail turned about its own luff line from the tack o toward axisEnd.
void AppendSheeting(MyMatrix& M, const Point3i& o, const Point3i& axisEnd, double degrees)
{
    // Appended last, this turn acts first on a sail point, while the luff still lies in the sail's
    // own frame; so its axis comes from the sail's points and not from the rig's.
    M = M * T(Point3d(o)) * R(Point3d(axisEnd - o), Radians(degrees)) * T(-Point3d(o));
}

// A turn about the line through pivot along axis.
void AppendTurnAbout(MyMatrix& M, const Point3i& pivot, const Point3d& axis, double angle)
{
    M = M * T(Point3d(pivot)) * R(axis, angle) * T(-Point3d(pivot));
}

// |atan(a / b)|, 0 when b is 0: the placement's guarded plane angles.
double AbsAtanOrZero(double a, double b) { return b == 0.0 ? 0.0 : std::fabs(std::atan(a / b)); }

} // namespace

// Factors are appended on the right, so a sail point meets the last one first. The unnamed flag is
// ignored. The sheeting flag governs the main, genoa and gaff cases; spinnakers and the dhow are
// turned by their angle regardless. clew is written just where a spinnaker or asymmetric is placed
// by its tack, so a caller cannot count on it otherwise. Without a rig the main and gaff cases
// still take their sheeting, and the others return the identity.
MyMatrix CBasicSail::GetSailAlignmentGL(bool, Point3i& clew, Point3i& tack, bool sheeting)
{
    MyMatrix M = MyMatrix::BuildIdentity();
    const Point3i o = GetOrigin(MAST_MAX_BEND);
    tack = o;
    const Point3i h = GetHead(true, MAST_MAX_BEND);
    const int m = m_rigMount;
    const int tackHeight = truncate(m_tackHeight);

    switch (m_sailType) {
    case Main:
    case GaffLow:
    case GaffTopsail: {
        if (m_rig != nullptr) {
            const ActiveMast active = m_rig->GetActiveMast();
            Point3i H = m_sailType == GaffTopsail ? m_rig->GetGaffTopsailHoistPosition(m, m_luff, tackHeight, active)
                                                  : m_rig->GetMainHoistPosition(m, m_luff, tackHeight, active);
            Point3i K = m_sailType == GaffTopsail ? m_rig->GetGaffTopsailTackPosition(m, tackHeight, active)
                                                  : m_rig->GetMainTackPosition(m, tackHeight, active);
            // The mast base goes on before the backwards rotation. Added afterwards, it would push
            // the points straight up instead of along the turned mast.
            H.z += m_rig->GetMastBase(m);
            K.z += m_rig->GetMastBase(m);
            m_rig->GetRotationBackwardsLocation(m, H);
            m_rig->GetRotationBackwardsLocation(m, K);
            const double r = (K - H).get_angleYZ() - (o - h).get_angleYZ();
            const Point3i h1 = h.rotateXabout(o, r);
            const Point3i K1 = K.rotateXabout(o, r);
            const Point3i H1 = H.rotateXabout(o, r);
            // b is read after the points have had the turn r, because a sideways turn changes how
            // both lines appear in the XZ plane.
            const double b = (o - h1).get_angleXZ() - (K1 - H1).get_angleXZ();
            // The sail is first shifted to bring o onto K, and K is the centre of both turns, so
            // the tack stays there whatever r and b are. With o at the origin, K at (500, 0, 2000)
            // and parallel lines, the placement is the plain shift (500, 0, 2000).
            AppendTurnAbout(M, K, kAxisX, r);
            AppendTurnAbout(M, K, kAxisY, b);
            M = M * T(Point3d(K - o));
        }
        if (sheeting)
            AppendSheeting(M, o, h, GetSheetingAngleDisplay3D());
        return M;
    }
    case Genoa: {
        if (m_rig == nullptr)
            return M;
        Point3i F1;
        Point3i F2;
        if (m_isFisherman) {
            F1 = m_rig->GetFishermanLowerPoint(m);
            if (!m_rig->GetHasFishermanChainplate())
                m_rig->GetRotationBackwardsLocation(m + 1, F1);
            Point3i P = m_rig->GetMastTop(m);
            P.x += m_rig->GetCraneLength(m);
            m_rig->GetRotationBackwardsLocation(m, P);
            // The head offset runs from the crane end toward F1. With P at height 12000, F1
            // straight below at 2000 and an offset of 500, F2 is at 11500, and a luff of 9000
            // brings the tack to 2500.
            F2 = P + Point3d(F1 - P).normal() * static_cast<double>(m_rig->GetFishermanHeadOffset());
            // The tack goes one luff length down the stay from its upper end.
            const double L = (o - h).norm();
            M = M * T(Point3d((F2 + Point3d(F1 - F2).normal() * L) - o));
        } else {
            // The mount number is resolved into a mast and a stay. The upper end is rotated with
            // that mast, while the lower end stays as the rig gives it.
            m_rig->GetForestayEndPoints(m, F1, F2);
            int mast = 0;
            int stay = 0;
            m_rig->GetMountLocation(m, mast, stay);
            m_rig->GetRotationBackwardsLocation(mast, F2);
        }
        const double r = m_isFisherman ? 0.0 : (F1 - F2).get_angleYZ() - (o - h).get_angleYZ();
        const Point3i o1 = o.rotateZ(r);
        const Point3i h1 = h.rotateZ(r);
        const Point3i F11 = F1.rotateZ(r);
        const Point3i F21 = F2.rotateZ(r);
        const double b = (o1 - h1).get_angleXZ() - (F11 - F21).get_angleXZ();
        AppendTurnAbout(M, o, kAxisX, r);
        AppendTurnAbout(M, o, kAxisY, b);
        if (!m_isFisherman) {
            // The tack is carried onto the stay line at its own distance from the lower end.
            const Point3d U = Point3d(F2 - F1).normal();
            // V is the tack's offset from the lower end, and the shift swaps its direction for
            // that of the stay. For V = (30, 0, 40) and a stay straight up it is (-30, 0, 10),
            // making the offset (0, 0, 50), still 50 long.
            const Point3d V(o - F1);
            M = M * T(U * V.norm() - V);
        }
        if (sheeting)
            AppendSheeting(M, o, h, GetSheetingAngleDisplay3D());
        return M;
    }
    case Spinnaker:
    case Asym: {
        if (m_rig == nullptr)
            return M;
        const Point3i Pe = m_rig->GetSpinPoleEndPoint(m, false);
        Point3i Pm = m_rig->GetSpinMastPoint(m);
        m_rig->GetRotationBackwardsLocation(Pm);
        const Point3i c = GetClewSurface();
        Point3i hm;
        if (m_sailType == Spinnaker) {
            const Point3i A = GetHeadAft();
            hm = Point3i((h.x + A.x) / 2, (h.y + A.y) / 2, (h.z + A.z) / 2);
        }
        const Point3i luffLine = Pm - Pe;
        // e1 is the climb of the line from pole end to mast, p its unsigned angle in plan. For Pm
        // - Pe = (4000, 3000, 5000) the plan distance is 5000, so e1 is 45 degrees and p about
        // 36.9.
        const double e1 = std::atan2(static_cast<double>(Pm.z - Pe.z), std::hypot(Pe.x - Pm.x, Pe.y - Pm.y));
        const double p = std::fabs(std::atan(static_cast<double>(Pe.y - Pm.y) / (Pe.x - Pm.x)));
        // Here the clew takes the pole: c is brought to the origin, turned half round about Z,
        // tilted onto the luff line and carried to Pe. The branch uses the stored sheeting angle,
        // adds no tack height, and returns with tack still at o and clew unwritten.
        if (m_sailType == Spinnaker && m_showStarboardTack) {
            const Point3i c2 = c.rotateZ(kPi);
            const Point3i hm2 = hm.rotateZ(kPi);
            const double e2 = std::atan2(static_cast<double>(hm2.z - c2.z), static_cast<double>(hm2.x - c2.x));
            const double s = Radians(m_sheetingAngle);
            M = M * T(Point3d(Pe)) * R(Point3d(luffLine), p - s) * R(kAxisZ, -p) * R(kAxisY, e2 - e1) * R(kAxisZ, kPi) *
                T(-Point3d(c));
            return M;
        }
        tack = Pe;
        const Point3i top = m_sailType == Spinnaker ? hm : h;
        const double e2 = std::atan2(static_cast<double>(top.z - o.z), static_cast<double>(top.x - o.x));
        const double s = Radians(GetSheetingAngleDisplay3D());
        // The tack sits the tack height up the luff line from the pole end.
        const Point3d k = Point3d(luffLine).normal() * m_tackHeight;
        // No shift by -o appears, so the turns rely on the sail's tack being at the origin. Read
        // from the right: tilt from the sail's climb e2 to the line's e1, swing in plan by p, turn
        // about the luff line, then move to the pole end and up by k.
        M = M * T(k) * T(Point3d(Pe)) * R(Point3d(luffLine), s - p) * R(kAxisZ, p) * R(kAxisY, e2 - e1);
        // The clew is turned by the stored angle, also where the matrix takes the
        // displayed one.
        const double s0 = Radians(m_sheetingAngle);
        // The clew passes through the same stages as the matrix, in the order they act, so a
        // change to one has to be made in the other.
        clew = c.rotateY(e2).rotateY(-e1).rotateZ(-p).rotateAbout(Point3i(), luffLine, s0 - p) + Pe + k;
        return M;
    }
    case Gaff: {
        const Point3i Th = GetThroat();
        if (m_rig != nullptr) {
            const ActiveMast active = m_rig->GetActiveMast();
            Point3i H = m_rig->GetMainHoistPosition(m, m_luff, tackHeight, active);
            Point3i K = m_rig->GetMainTackPosition(m, tackHeight, active);
            H.z += m_rig->GetMastBase(m);
            K.z += m_rig->GetMastBase(m);
            m_rig->GetRotationBackwardsLocation(m, H);
            m_rig->GetRotationBackwardsLocation(m, K);
            const double a = AbsAtanOrZero(o.y - Th.y, o.z - Th.z);
            const double c0 = AbsAtanOrZero(K.y - H.y, K.z - H.z);
            const double d = a - c0;
            AppendTurnAbout(M, o, kAxisX, d);
            const Point3i Th1 = Th.rotateXabout(o, -d);
            const Point3i K1 = K.rotateXabout(o, -d);
            const Point3i H1 = H.rotateXabout(o, -d);
            const double u = AbsAtanOrZero(o.x - Th1.x, o.z - Th1.z);
            // Level ends are judged on the unturned heights.
            const double w = K.z == H.z ? 0.0 : std::fabs(std::atan(static_cast<double>(K1.x - H1.x) / (K1.z - H1.z)));
            AppendTurnAbout(M, o, kAxisY, -std::fabs(u - w));
            const Point3d U = Point3d(H - K).normal();
            const Point3d V(o - K);
            M = M * T(U * V.norm() - V);
        }
        if (sheeting)
            AppendSheeting(M, o, Th, GetSheetingAngleDisplay3D());
        if (m_rig != nullptr) {
            Point3i turned = o;
            m_rig->GetRotationBackwardsLocation(turned);
            M = M * T(Point3d(turned - o));
        }
        return M;
    }
    case Dhow: {
        if (m_rig == nullptr)
            return M;
        const ActiveMast active = m_rig->GetActiveMast();
        const Point3i D = m_rig->GetDhowTack(m);
        int nm = 0;
        const Point3i* mastPts = m_rig->GetMastPointsFromBase(m, active, nm);
        // The points are copied because the offsets added below must not reach the rig's own mast.
        // A null pointer gives an empty list, the count then being taken as 0.
        std::vector<Point3i> mast(mastPts, mastPts + (mastPts != nullptr ? nm : 0));
        for (Point3i& q : mast)
            q.x += m_rig->GetMastOffset(m);
        int nl = 0;
        const Point3i* base = m_luffCurve->GetBasePoints(nl);
        std::vector<Point3i> luff(base, base + (base != nullptr ? nl : 0));
        for (Point3i& q : luff)
            q = q + D;
        const auto X = GeomUtil::PolylinePolylineIntersectXZ_pairs(mast.data(), static_cast<int>(mast.size()), luff.data(),
                                                                   static_cast<int>(luff.size()));
        const Point3i c = GetClew();
        const double ca = std::atan(static_cast<double>(c.z) / c.x);
        const double s = Radians(m_sheetingAngle);
        const CRigGaff* gaff = m_rig->GetGaffData(m);
        const int hoist = gaff != nullptr ? gaff->GetMastHoistHeight() : 0;
        if (m_rig->GetBoomLength(m) == 0) {
            Point3i A = m_rig->GetMainHoistPosition(m, hoist, 0, active);
            A.z += m_rig->GetMastBase(m);
            // The axis starts at the placed tack o + D and runs to the first crossing of mast and
            // luff, or to the hoist point when there is none. The pivot is o + D because the shift
            // by D, appended further down, acts before this turn.
            Point3i v = (X.empty() ? A : X[0].first) - (o + D);
            v.x -= m_rig->GetMastSectionLongAt(m, v.z);
            M = M * T(Point3d(o)) * T(Point3d(D)) * R(Point3d(v), s) * T(-Point3d(D)) * T(-Point3d(o));
        } else {
            Point3i A = hoist > 0 ? m_rig->GetMainHoistPosition(m, hoist, 0, active) : m_rig->GetMastTop(m);
            A.z += m_rig->GetMastBase(m);
            if ((A - o).norm() > 0.0)
                AppendTurnAbout(M, o, Point3d(A - o), s);
        }
        M = M * T(Point3d(D));
        if (!X.empty()) {
            Point3i a = X[0].first;
            Point3i b = X[0].second;
            if (ca > 0.01) {
                a = a.rotateY(ca);
                b = b.rotateY(ca);
            }
            // A height of 0 would be divided by, so the lean is then left out. With a at y 100 and
            // b at y 0, both 10000 high, t is about 0.01.
            if (a.z != 0 && b.z != 0) {
                const double t = std::atan(static_cast<double>(a.y) / a.z) - std::atan(static_cast<double>(b.y) / b.z);
                // The clew itself, taken as a direction, is the axis of the yard's lean.
                AppendTurnAbout(M, o, Point3d(c), -t);
            }
        }
        return M;
    }
    default:
        return M;
    }
}

Point3d CBasicSail::SetbackShift()
{
    const Point3i P = m_sailType == Gaff || m_sailType == Dhow ? GetThroat() : GetHead(true, MAST_MAX_BEND);
    const Point3i d = P - GetOrigin(MAST_MAX_BEND);
    // Exchanging the parts of d gives a normal to the luff in the XZ plane, on the +x side when
    // the luff rises. For d = (3000, 0, 4000) and a setback and luff rope of 50 together, the
    // shift is (40, 0, -30).
    const Point3d n(d.z, 0.0, -d.x);
    // A sail whose head stands on its tack has no luff to be set back from.
    if (!(n.norm() > 0.0))
        return Point3d();
    return n.normal() * static_cast<double>(m_setback + m_luffRope);
}

MyMatrix CBasicSail::GetSetbackGL() { return MyMatrix::BuildIdentity() * T(SetbackShift()); }
