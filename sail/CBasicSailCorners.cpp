// Where a sail's corners lie: the clew, the head's luff and leech ends, the aft head
// corner and the throat, built from the sail's lengths and switches on its rig (or, for
// a sail without one, from the tack at the origin with the luff upright), and the same
// corners as the built surface has them.
#include "sail/CBasicSail.h"
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"
#include "sail/detail/SailAngles.h"

#include <algorithm>
#include <cmath>

using modelunits::kDegree;
using modelunits::kHalfPi;
using modelunits::roundHalfUp;
using modelunits::truncate;
using sailangles::SlopeAngle;
using sailangles::Sq;

namespace {

// The headboard's angle is taken against the luff 0.1 m below the head.
constexpr int kHeadboardLuffDrop = 10000;
// The luff curve is cut by a line this long from the straight luff point.
constexpr int kLuffCutLength = 1000;

// The angle of the gaff constructions between sides a and b of a triangle whose third
// side is c: 0 when a length is negative or a side between the two is missing; the
// cosine is clamped so that lengths that cannot close a triangle still give an angle.
double TriangleAngle(double a, double b, double c)
{
    if (a < 0.0 || b < 0.0 || c < 0.0 || a * b == 0.0)
        return 0.0;
    return std::acos(std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0));
}

// The leech constructions' angle at the tack between sides a and b, c opposite. Sides
// that cannot close a triangle clamp the cosine as the gaff does (the clew then lies
// along or against the luff line) instead of leaving no angle, which would put no
// number into the clew; a missing side gives 0.
double LeechAngle(double a, double b, double c)
{
    const double k = (a * a + b * b - c * c) / (2.0 * a * b);
    return std::isnan(k) ? 0.0 : std::acos(std::clamp(k, -1.0, 1.0));
}

// Whether an imported luff spans the height z (above its own tack unless absolute).
bool ImportLuffReaches(CRireVavuruImport3DM& import, int z, bool absolute)
{
    const std::vector<Point3i>& luff = import.GetLuffPoints();
    if (luff.size() < 2)
        return false;
    const int at = absolute ? z : z + luff.front().z;
    const auto [low, high] = std::minmax_element(luff.begin(), luff.end(),
                                                 [](const Point3i& a, const Point3i& b) { return a.z < b.z; });
    return low->z <= at && at <= high->z;
}

} // namespace

// ---- Corners as designed ---------------------------------------------------------------------

Point3i CBasicSail::GetOrigin(ActiveMast mast)
{
    // Every answer is kept as the cached origin, which the four-sided sails without a
    // rig and the unnamed types answer.
    switch (m_sailType) {
    case Gaff:
    case GaffLow:
    case Dhow:
        if (m_rig == nullptr)
            return m_origin;
        m_origin = MastTack(mast, false);
        return m_origin;
    case Main:
        m_origin = m_rig != nullptr ? MastTack(mast, false) : Point3i();
        return m_origin;
    case GaffTopsail:
        m_origin = m_rig != nullptr ? MastTack(mast, true) : Point3i();
        return m_origin;
    case Genoa:
        m_origin = m_rig != nullptr ? GenoaTack() : Point3i();
        return m_origin;
    case Spinnaker:
    case Asym:
        m_origin = Point3i();
        return m_origin;
    default:
        return m_origin;
    }
}

Point3i CBasicSail::MastTack(ActiveMast mast, bool topsail)
{
    const bool held = m_heldMast.on && mast == MAST_MAX_BEND;
    bool& has = topsail ? m_heldMast.hasTopsailTack : m_heldMast.hasTack;
    Point3i& kept = topsail ? m_heldMast.topsailTack : m_heldMast.tack;
    if (held && has)
        return kept;
    const int tackHeight = truncate(m_tackHeight);
    Point3i p = topsail ? m_rig->GetGaffTopsailTackPosition(m_rigMount, tackHeight, mast)
                        : m_rig->GetMainTackPosition(m_rigMount, tackHeight, mast);
    p.z += m_rig->GetMastBase(m_rigMount);
    if (held) {
        kept = p;
        has = true;
    }
    return p;
}

Point3i CBasicSail::GenoaTack()
{
    // The tack rides up the stay by the tack height, shared between the stay's ends.
    Point3i L;
    Point3i U;
    m_rig->GetForestayEndPoints(m_rigMount, L, U);
    const double m = U.z != L.z ? m_tackHeight / (U.z - L.z) : 0.0;
    Point3i T = U * m + L * (1.0 - m);
    if (m_rigMount != 0 || m_rig->GetSplitForestayOffset() <= 0)
        return T;
    // A split forestay: the tack goes onto the part of the stay above the split, the
    // stay's upper end taken at the forward face of the mast, ahead of it by the crane.
    const ActiveMast active = m_rig->GetActiveMast();
    Point3i A = m_rig->GetMastPositionAtFwdFace(0, m_rig->GetForestayHeight(0), false, active);
    A.x -= m_rig->GetForestayCrane();
    A.z += m_rig->GetMastBase(0);
    const Point3d toTack = Point3d(T) - Point3d(A);
    const Point3i S = toTack.norm() > 0.0 ? Point3i(Point3d(A) + toTack.normal() * m_rig->GetSplitForestayDistance())
                                          : A;
    Point3i cut;
    if (GeomUtil::LinePlaneIntersect(T, A, Point3i(0, 0, S.z + truncate(m_tackHeight)), Point3i(0, 0, 1), cut))
        return cut;
    return S;
}

double CBasicSail::MountMastAngle(ActiveMast mast)
{
    return m_rig != nullptr ? m_rig->GetMastAngle(m_rigMount, mast) : 0.0;
}

Point3i CBasicSail::MastHoist(ActiveMast mast)
{
    if (m_rig == nullptr)
        return Point3i(0, 0, m_luff);
    const bool held = m_heldMast.on && mast == MAST_MAX_BEND;
    if (held && m_heldMast.hasHoist)
        return m_heldMast.hoist;
    Point3i p = m_rig->GetMainHoistPosition(m_rigMount, m_luff, truncate(m_tackHeight), mast);
    p.z += m_rig->GetMastBase(m_rigMount);
    if (held) {
        m_heldMast.hoist = p;
        m_heldMast.hasHoist = true;
    }
    return p;
}

Point3i CBasicSail::ClewByHeightOrAngle(const Point3i& T)
{
    const double F = m_foot;
    const double s = F > m_clewHeight ? std::asin(m_clewHeight / F) : 0.0;
    return Point3i(T.x + roundHalfUp(F * std::cos(s)), T.y, T.z + m_clewHeight);
}

Point3i CBasicSail::ClewByLeechFromHead(const Point3i& T, const Point3i& H)
{
    const double F = m_foot;
    const double phi = SlopeAngle(H.z - T.z, H.x - T.x);
    const double a = phi - LeechAngle(F, m_luff, m_leech);
    return Point3i(T.x + roundHalfUp(F * std::cos(a)), T.y, T.z + roundHalfUp(F * std::sin(a)));
}

Point3i CBasicSail::GaffClew(const Point3i& T, const Point3i& P)
{
    const double alpha = TriangleAngle(m_foot, m_luff, m_diagonal);
    const Point3i c0 = Point3i(m_foot, 0, 0).rotateY(alpha - kHalfPi);
    const double rho = SlopeAngle(P.x - T.x, P.z - T.z);
    return T + c0.rotateY(rho);
}

// The headboard's aft end, without the luff's slope.
Point3i CBasicSail::MainLeechTop()
{
    const Point3i A = GetHead(true, MAST_MAX_BEND);
    return A + (m_headBoardAngle == 0.0 ? Point3i(m_headBoardWidth, 0, 0)
                                        : Point3i(m_headBoardWidth, 0, 0).rotateY(kHalfPi - m_headBoardAngle * kDegree));
}

double CBasicSail::GetClewTriangleSide()
{
    if (m_sailType == Main && m_clewByLeech && m_diagIncHeadBoard)
        return (Point3d(MainLeechTop()) - Point3d(GetOrigin(MAST_MAX_BEND))).norm();
    return m_luff;
}

Point3i CBasicSail::MainClew(const Point3i& T)
{
    const double F = m_foot;
    if (m_clewByLeech && m_diagIncHeadBoard) {
        const Point3i A = MainLeechTop();
        const double Dl = (Point3d(A) - Point3d(T)).norm();
        if (Dl == 0.0)
            return T + Point3i(m_foot, 0, 0);
        const double beta = std::acos((Dl * Dl + F * F - Sq(m_leech)) / (2.0 * F * Dl));
        Point3d u = (Point3d(A) - Point3d(T)) * (F / Dl);
        if (!std::isnan(beta))
            u = u.rotateY(beta);
        return T + u;
    }
    if (m_clewByLeech) {
        const double beta = std::acos((Sq(m_luff) + F * F - Sq(m_leech)) / (2.0 * F * m_luff));
        double g = kHalfPi - beta;
        if (std::fabs(g) < 1e-5)
            g = 0.0;
        g -= MountMastAngle(MAST_MAX_BEND);
        if (std::isnan(g))
            return T + Point3i(m_foot, 0, 0);
        return T + Point3d(F * std::cos(g), 0.0, F * std::sin(g));
    }
    if (m_useTackAngle) {
        const double a = kHalfPi - (MountMastAngle(MAST_MAX_BEND) + m_tackAngle);
        return T + Point3d(F * std::cos(a), 0.0, F * std::sin(a));
    }
    return ClewByHeightOrAngle(T);
}

Point3i CBasicSail::GetClew()
{
    const Point3i T = GetOrigin(MAST_MAX_BEND);
    switch (m_sailType) {
    case Main:
        return MainClew(T);
    case Genoa: {
        const Point3i H = GetHead(false, MAST_MAX_BEND);
        if (m_clewByLeech)
            return ClewByLeechFromHead(T, H);
        if (m_useTackAngle) {
            const Point3d w = Point3d(H - T).rotateY(m_tackAngle);
            if (!(w.norm() > 0.0))
                return T + Point3i(m_foot, 0, 0);
            return T + w * (m_foot / w.norm());
        }
        return ClewByHeightOrAngle(T);
    }
    case Spinnaker:
        return Point3i(m_foot, 0, 0);
    case Asym:
        if (!HasNegSections())
            return Point3i(m_foot, 0, 0);
        return m_clewByLeech ? ClewByLeechFromHead(T, GetHead(false, MAST_MAX_BEND)) : ClewByHeightOrAngle(T);
    case Gaff:
    case Dhow:
        return GaffClew(T, GetThroat());
    case GaffLow:
        return GaffClew(T, GetHead(false, MAST_MAX_BEND));
    case GaffTopsail:
        return T + Point3i(m_foot, 0, 0);
    default:
        return Point3i();
    }
}

double CBasicSail::GenoaLuffAngle()
{
    if (m_rig != nullptr)
        return m_rig->GetForestayAngle(m_rigMount, MAST_MAX_BEND);
    return std::acos(std::clamp(m_foot / static_cast<double>(m_luff), -1.0, 1.0));
}

Point3i CBasicSail::GetStraightLuffAt(double pos, int offset)
{
    const double d = m_luff * pos;
    double theta = 0.0;
    switch (m_sailType) {
    case Main:
    case GaffTopsail:
        return GetStraightLuffAtZ(roundHalfUp(d + (m_rig != nullptr ? m_rig->GetBoomPos(m_rigMount) : 0)) +
                                  offset);
    case Genoa: {
        const double base = m_rig != nullptr ? GetOrigin(MAST_MAX_BEND).z : 0;
        return GetStraightLuffAtZ(roundHalfUp(std::sin(GenoaLuffAngle()) * d + offset + base));
    }
    case Spinnaker: {
        // Halves in whole units, as the stored spinnakers were laid out.
        const double half = (m_foot / 2 - m_headBoardWidth / 2) / static_cast<double>(m_luff);
        theta = std::acos(std::clamp(half, -1.0, 1.0));
        break;
    }
    case Asym:
        theta = TriangleAngle(m_luff, m_foot, m_leech);
        if (m_rig != nullptr && HasNegSections()) {
            // Sections below the foot stand the luff on the rig's own spinnaker luff line.
            const Point3i P = m_rig->GetSpinPoleEndPoint(m_rigMount, true);
            const Point3i M = m_rig->GetSpinMastPoint(m_rigMount);
            const double h = std::hypot(M.x - P.x, M.y - P.y);
            if (h != 0.0)
                theta = std::atan((M.z - P.z) / h);
        }
        break;
    default:
        return Point3i();
    }
    return Point3i(roundHalfUp(std::cos(theta) * d), 0, roundHalfUp(std::sin(theta) * d));
}

Point3i CBasicSail::GetStraightLuffAtZ(int z)
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i H = GetHead(true, MAST_MAX_BEND);
    const Point3d toHead = Point3d(H) - Point3d(O);
    const Point3d u = toHead.norm() > 0.0 ? toHead.normal() : Point3d(0.0, 0.0, 1.0);
    double L = 0.0;
    switch (m_sailType) {
    case Main:
    case GaffLow:
    case GaffTopsail: {
        const double rel = m_rig != nullptr ? z - O.z : z;
        const double a = std::fabs(std::atan(u.z / u.x));
        L = a == 0.0 ? rel : rel / std::sin(a);
        break;
    }
    case Genoa:
        L = (m_rig != nullptr ? z - O.z : z) / std::sin(GenoaLuffAngle());
        break;
    case Spinnaker:
        if (m_foot / 2 < m_luff) {
            L = z / std::sin(std::acos((m_foot / 2) / static_cast<double>(m_luff)));
        } else {
            // A foot as wide as twice the luff leaves no angle: the height is shared
            // out along the line to the head.
            const double r = static_cast<double>(z) / (H.z - O.z);
            L = ((Point3d(H) * r + Point3d(O) * (1 - r)) - Point3d(O)).norm();
        }
        break;
    case Asym:
        L = z / std::sin(std::acos((H.x - O.x) / static_cast<double>(m_luff)));
        break;
    case Gaff:
    case Dhow: {
        const Point3i Th = GetThroat();
        const int rel = z - O.z;
        if (rel > Th.z - O.z) {
            // On the gaff: the line from the throat toward the head at that height.
            Point3i hit = Point3i();
            GeomUtil::LinePlaneIntersect(Point3i(), H - Th, Point3i(0, 0, rel - (Th.z - O.z)), Point3i(0, 0, 1), hit);
            return hit + Th;
        }
        const Point3d toThroat = Point3d(Th) - Point3d(O);
        if (!(toThroat.norm() > 0.0))
            return O;
        L = rel / std::cos(std::atan(toThroat.x / toThroat.z));
        return O + toThroat.normal() * L;
    }
    default:
        return O;
    }
    return O + u * L;
}

Point3i CBasicSail::GetLuffAtZ(int z, bool absolute)
{
    // An imported design's luff is the luff wherever it reaches; a height above or
    // below it (the luff made longer than the import's) takes the sail's own curve
    // rather than the import's "nothing there" (0, 0, 0).
    if (m_import3DM != nullptr && ImportLuffReaches(*m_import3DM, z, absolute))
        return m_import3DM->GetLuffAtZReference(z, absolute);
    // The straight luff point at the relative height, carried into the luff's own
    // frame (luff vertical), moved by the editable curves there, and carried back.
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    double A = kHalfPi;
    double cutAngle = A;
    if (m_sailType == Genoa) {
        A = GenoaLuffAngle();
        cutAngle = A;
    } else if (m_sailType == Main || m_sailType == GaffLow || m_sailType == GaffTopsail) {
        if (m_rig != nullptr) {
            // On a rig the luff leans with its mast from the tack to the hoist.
            const Point3i P = m_sailType == GaffTopsail ? GetHead(true, MAST_MAX_BEND) : MastHoist(MAST_MAX_BEND);
            if (P.x != O.x) {
                A = std::atan(static_cast<double>(P.z - O.z) / (P.x - O.x));
                if (A < 0.0)
                    A += modelunits::kPi;
            }
            cutAngle = A;
        }
        if (m_footParallel) {
            const Point3i C = GetClew();
            cutAngle = A - SlopeAngle(C.z - O.z, C.x - O.x);
        }
    } else if (m_sailType == Gaff || m_sailType == Dhow) {
        // Up to the throat the luff leans from the tack to the throat; above it the
        // point lies on the gaff.
        const Point3i T = GetThroat();
        const int rel = absolute ? z - O.z : z;
        if (rel > T.z - O.z + 1)
            return GaffPointAtZ(rel, T, O);
        if (T.x != O.x) {
            A = std::atan(static_cast<double>(T.z - O.z) / (T.x - O.x));
            if (A < 0.0)
                A += modelunits::kPi;
        }
        cutAngle = A;
    } else if (m_sailType == Spinnaker) {
        return Point3i(0, 0, z);
    } else if (m_sailType == Asym) {
        return m_luffCurve->GetPointAtZ(z);
    } else {
        return Point3i();
    }
    const int rel = absolute ? z - O.z : z;
    const int x = std::fabs(A - kHalfPi) <= 1e-6 ? 0 : truncate(rel / std::tan(A));
    const Point3i start = Point3i(x, 0, rel).rotateY(A - kHalfPi);
    const Point3i end = start + Point3i(truncate(kLuffCutLength * std::cos(cutAngle - kHalfPi)), 0,
                                        truncate(-kLuffCutLength * std::sin(cutAngle - kHalfPi)));
    auto cut = [&](CEditableCurve* curve) {
        BezierChain* chain = curve->GetCurve();
        Point3i hit;
        if (chain == nullptr)
            return start;
        if (!GeomUtil::BezierCurvePlaneIntersectProjected(chain, start, end, hit))
            hit = chain->GetPointAtZProjected(start.z);
        return hit;
    };
    Point3i p = cut(m_luffCurveData);
    if (m_sailType != Genoa)
        p.y = cut(m_lateralLuffCurveData).x;
    if (cutAngle != 0.0)
        p = p.rotateY(kHalfPi - A);
    if (m_sailType == Genoa)
        p.z = rel;
    return p + O;
}

Point3i CBasicSail::GaffPointAtZ(int rel, const Point3i& T, const Point3i& O)
{
    // The gaff twists about the mast's axis, upright without a rig: the point is found
    // on the untwisted gaff and turned back.
    const double m = m_rig != nullptr ? m_rig->GetMastAngle(m_rigMount) : 0.0;
    const Point3d axis(std::sin(m), 0.0, std::cos(m));
    const double twist = m_gaffTwist * kDegree;
    const Point3i H = GetHead(false, MAST_MAX_BEND);
    const Point3i v = (H - T).rotateAboutNormal(Point3i(), axis, -twist);
    if (v.x == 0 && v.z == 0)
        return T;
    // An upright gaff divides by zero into a right angle.
    const double G = std::atan(static_cast<double>(v.z) / v.x);
    const int h = rel - (T.z - O.z);
    const int x = std::fabs(G - kHalfPi) <= 1e-6 ? 0 : truncate(h / std::tan(G));
    Point3i start = Point3i(x, 0, h).rotateY(G - kHalfPi);
    // Along the gaff no further than its end.
    start.z = std::min(start.z, m_gaff - 1);
    const Point3i end = start + Point3i(truncate(kLuffCutLength * std::cos(G - kHalfPi)), 0,
                                        truncate(-kLuffCutLength * std::sin(G - kHalfPi)));
    BezierChain* chain = m_gaffCurveData->GetCurve();
    Point3i p = start;
    if (chain == nullptr || !GeomUtil::BezierCurvePlaneIntersectProjected(chain, start, end, p)) {
        if (std::abs(rel - (H.z - O.z)) <= 2)
            p = Point3i(0, 0, m_gaff);
        else if (chain != nullptr)
            p = chain->GetPointAtZProjected(start.z);
    }
    return T + p.rotateY(kHalfPi - G).rotateAboutNormal(Point3i(), axis, twist);
}

Point3i CBasicSail::HeadboardEnd(const Point3i& head)
{
    if (m_headBoardAngle == 0.0)
        return head + Point3i(m_headBoardWidth, 0, 0);
    // The headboard follows the top of the luff: an angle of 90 puts it square to it.
    const Point3i T = GetOrigin(MAST_MAX_BEND);
    const Point3i P = GetLuffAtZ(head.z - T.z - kHeadboardLuffDrop, false);
    const double phi = head.x == P.x ? 0.0 : std::atan(static_cast<double>(head.x - P.x) / (head.z - P.z));
    const double a = phi + kHalfPi - m_headBoardAngle * kDegree;
    return head + Point3i(m_headBoardWidth, 0, 0).rotateY(a);
}

Point3i CBasicSail::Peak(ActiveMast mast)
{
    const Point3i Th = GetThroat(mast);
    const Point3i C = GetClew();
    // The angle at the throat between the diagonal and the gaff.
    const double beta = TriangleAngle(m_diagonal, m_gaff, m_leech);
    const Point3d toClew = Point3d(C) - Point3d(Th);
    if (!(toClew.norm() > 0.0))
        return Th;
    const Point3i p(toClew.normal().rotateY(-beta) * static_cast<double>(m_gaff));
    // The gaff twists about the mast's axis, upright without a rig.
    const double r = MountMastAngle(mast);
    const double psi = std::atan(std::sin(m_gaffTwist * kDegree));
    return Th + Point3d(p).rotateAbout(Point3d(0.0, 0.0, 0.0), Point3d(std::sin(r), 0.0, std::cos(r)), psi);
}

Point3i CBasicSail::GenoaHead(ActiveMast mast)
{
    if (m_rig == nullptr) {
        const double theta = std::acos(std::clamp(m_foot / static_cast<double>(m_luff), -1.0, 1.0));
        return Point3i(0, 0, roundHalfUp(m_luff * std::sin(theta)));
    }
    // A stay the rig no longer has sets the sail on the rig's own forestay, for good.
    if (m_rigMount < 0 || (m_rigMount > 0 && m_rig->GetForestay(m_rigMount - 1) == nullptr))
        m_rigMount = 0;
    int mastNo = 0;
    int stay = 0;
    m_rig->GetMountLocation(m_rigMount, mastNo, stay);
    if (mastNo <= 0)
        return m_rig->GetForestayHoistPoint(m_rigMount, m_luff, m_tackHeight, mast);
    // A stay of an extra mast is followed in the rig's own bend state; only its angle
    // takes the state asked for.
    const double theta = m_rig->GetForestayAngle(m_rigMount, mast);
    Point3i head = m_rig->GetForestayPositionAt(m_rigMount, m_luff, m_rig->GetActiveMast());
    head.z += truncate(m_tackHeight);
    head.x += roundHalfUp(m_tackHeight / std::tan(theta));
    return head;
}

Point3i CBasicSail::GetHead(bool luffEnd, ActiveMast mast)
{
    switch (m_sailType) {
    case Main: {
        const Point3i head = MastHoist(mast);
        return !luffEnd && m_diagIncHeadBoard ? HeadboardEnd(head) : head;
    }
    case Genoa: {
        const Point3i head = GenoaHead(mast);
        return !luffEnd && m_diagIncHeadBoard ? HeadboardEnd(head) : head;
    }
    case Spinnaker: {
        Point3i head = GetStraightLuffAt(1.0, 0);
        if (!luffEnd)
            head.x += m_headBoardWidth;
        return head;
    }
    case Asym:
        return GetStraightLuffAt(1.0, 0);
    case Gaff:
    case Dhow:
        return Peak(mast);
    case GaffLow:
        // Always the maximum-bend hoist, whatever state is asked for.
        return MastHoist(MAST_MAX_BEND);
    case GaffTopsail: {
        if (!luffEnd)
            return GetHeadAft();
        if (m_rig == nullptr)
            return Point3i(0, 0, m_luff);
        Point3i head = m_rig->GetGaffTopsailHoistPosition(m_rigMount, m_luff, truncate(m_tackHeight), mast);
        head.z += m_rig->GetMastBase(m_rigMount);
        return head;
    }
    default:
        return Point3i();
    }
}

Point3i CBasicSail::GetHeadAft()
{
    const double W = m_headBoardWidth;
    if (m_sailType == GaffTopsail) {
        const Point3i H = GetHead(true, MAST_MAX_BEND);
        const Point3i T = GetOrigin(MAST_MAX_BEND);
        if (m_clewByLeech) {
            const double L = m_luff;
            const double E = m_leech;
            const double beta = std::acos((L * L + E * E - W * W) / (2.0 * E * L));
            const Point3d up = Point3d(H) - Point3d(T);
            if (!(up.norm() > 0.0))
                return H + Point3i(m_headBoardWidth, 0, 0);
            Point3d u = up * (E / up.norm());
            if (!std::isnan(beta))
                u = u.rotateY(beta);
            return T + u;
        }
        if (m_useTackAngle) {
            const double a = kHalfPi - (MountMastAngle(MAST_MAX_BEND) + m_tackAngle);
            return H + Point3d(W * std::cos(a), 0.0, -W * std::sin(a));
        }
        const double s = W > m_clewHeight ? std::asin(m_clewHeight / W) : 0.0;
        return Point3i(H.x + roundHalfUp(W * std::cos(s)), H.y, H.z - m_clewHeight);
    }
    if (m_sailType == GaffLow) {
        // The peak of a low-aspect gaff sail, from the throat at its head.
        const Point3i H = GetHead(false, MAST_MAX_BEND);
        const Point3i C = GetClew();
        const Point3i T = GetOrigin(MAST_MAX_BEND);
        const double phi = SlopeAngle(H.x - T.x, H.z - T.z);
        const double beta = TriangleAngle(m_diagonal, m_gaff, m_leech);
        const Point3d toClew = Point3d(C) - Point3d(H);
        if (!(toClew.norm() > 0.0))
            return H;
        const Point3i p(toClew.normal().rotateY(-phi).rotateY(-beta) * static_cast<double>(m_gaff));
        return H + p.rotateY(phi);
    }
    const Point3i head = GetHead(true, MAST_MAX_BEND);
    if (m_sailType == Main || m_sailType == Genoa)
        return HeadboardEnd(head);
    return head + Point3i(m_headBoardWidth, 0, 0);
}

Point3i CBasicSail::ComputeThroat(ActiveMast mast)
{
    switch (m_sailType) {
    case Gaff:
        return MastHoist(mast);
    case Dhow: {
        if (m_rig == nullptr)
            return Point3i(0, 0, m_luff);
        // The dhow's yard hangs from the tack at the rig's dhow rake.
        Point3i p = Point3i(0, 0, m_luff).rotateY(m_rig->GetDhowRake(m_rigMount)) +
                    m_rig->GetMainTackPosition(m_rigMount, truncate(m_tackHeight), mast);
        p.z += m_rig->GetMastBase(m_rigMount);
        return p;
    }
    case GaffLow:
        return GetHead(true, mast);
    default:
        return Point3i();
    }
}

Point3i CBasicSail::GetThroat()
{
    if (m_geomDirty || m_sailType == GaffLow)
        m_throat = ComputeThroat(MAST_MAX_BEND);
    return m_throat;
}

Point3i CBasicSail::GetThroat(ActiveMast mast) { return ComputeThroat(mast); }

// ---- Corners as the surface has them ------------------------------------------------------

Point3i CBasicSail::GetClewSurface()
{
    if (m_splitClewEnabled)
        return m_splitClewPosition;
    if (!HasNegSections())
        return m_surface.GetBottomRight();
    // Sections below the foot carry the surface past the clew: the clew is where the
    // build put its clew section.
    if (m_clewSection != nullptr)
        return m_clewSection->GetLeechPos();
    if (m_footParallel)
        if (CSailSection* foot = GetSectionAt(0.0))
            return foot->GetLeechPos();
    return Point3i();
}

Point3i CBasicSail::GetHeadSurface()
{
    if (!HasHighSections())
        return m_surface.GetTopLeft();
    if (!m_footParallel) {
        CSailSection* head = GetSectionAt(1.0);
        if (head != nullptr && head->GetPosition() == 1.0)
            return head->GetLuffPos();
    }
    return GetHead(true, MAST_MAX_BEND);
}

Point3i CBasicSail::GetHeadAftSurface()
{
    if (!HasHighSections())
        return m_surface.GetTopRight();
    if (m_headSection != nullptr)
        return m_headSection->GetLeechPos();
    return build_basic_leech()->GetPointAtZProjected(GetHeadAft().z);
}
