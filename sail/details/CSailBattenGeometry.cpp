// Where a batten lies on its sail: its leech point, outer and inner ends and luff
// point from the few numbers the sailmaker edits, its design section through the outer
// end, and the placing of a batten through two picked end points.
#include "sail/details/CSailBatten.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CSailSection.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using modelunits::kPi;
using modelunits::truncate;

// How far the batten line is carried toward the luff to be sure to cross it.
constexpr int kFarAlong = 100000;
// An intermediate batten without roach still stands this far (10 mm) off the leech
// point before its end is put onto the leech curve.
constexpr int kIntermediateRoach = 1000;

// The integer vector is widened to doubles before the division, so the result keeps its fractions.
// v must have a length, which is why UpdateImported compares its corners before it calls this.
Point3d Unit(const Point3i& v) { return Point3d(v) / v.norm(); }

// u turned about the y axis by theta.
Point3d TurnY(const Point3d& u, double theta)
{
    // A positive theta swings the z axis toward x: (0, 0, 1) turned by 90 degrees becomes (1, 0,
    // 0). Batten angles are counted the other way round, hence the minus sign wherever m_angle is
    // passed in.
    return Point3d(std::cos(theta) * u.x + std::sin(theta) * u.z, u.y, -std::sin(theta) * u.x + std::cos(theta) * u.z);
}

bool IsGaffOrDhow(const CBasicSail& sail)
{
    return sail.GetSailType() == CBasicSail::Gaff || sail.GetSailType() == CBasicSail::Dhow;
}

// The crossing of the segment a-b with the vertical plane holding p and q.
bool CrossPlaneOf(const Point3i& a, const Point3i& b, const Point3i& p, const Point3i& q, Point3i& out)
{
    return GeomUtil::LinePlaneIntersect(a, b, Point2d(p.x, p.z), Point2d(q.x, q.z), out);
}

} // namespace

void CSailBatten::update_points()
{
    // An imported batten goes by its design even when it is also marked as luff to foot. None of
    // the three branches clears m_dirty. GetSection does that once the section has its values, so
    // until then the getters work the points out again at each call.
    if (m_imported)
        UpdateImported();
    else if (m_luffToFoot)
        UpdateLuffFoot();
    else
        UpdateLeechBatten();
}

// Works on local points P (leech), E (outer end), I (inner end) and F (luff) and stores them
// together at the end. P is found on the straight line from clew to head, d is the direction from
// there to the luff, and E is stepped back from P against d. Later steps may move P and E, so the
// inner end has to be worked out last.
void CSailBatten::UpdateLeechBatten()
{
    CBasicSail& sail = *m_sail;
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i T = sail.GetRoachInnerEnd() ? sail.GetHead(true, MAST_MAX_BEND) : sail.GetHeadAft();
    Point3i C = sail.GetClew();

    bool splitClewCase = false;
    // With a split clew section the straight leech starts where the foot line meets the line from
    // the head through the surface's clew corner, seen from the side. C is moved there before L
    // and u are taken, so the leech position is a percentage of that longer or shorter line.
    if (sail.GetSplitClewEnabled() && sail.GetSplitClewSectionEnabled() &&
        !(sail.GetClewPosByLeech() && sail.GetSplitClewSectionLowerLeechLength() <= sail.GetFinihsedLeech()) &&
        !m_splitClewSectionBatten) {
        Point3i S;
        splitClewCase = true;
        if (GeomUtil::LineLineProjectedIntersectXZ(O, C, T, sail.GetClewSurface(), S) == 1) {
            m_splitClewPoint = S;
            C = S;
        }
    }

    const double L = (T - C).norm();
    const Point3d u = Point3d(T - C) / L;
    // The leech position runs from 0 at the clew to 100 at the head: 25 on a leech of 8000 puts P
    // 2000 from C. At exactly 100 the aft head is taken itself, which differs from T when the
    // roach runs to the inner end.
    Point3i P = C + u * (L * m_leechPosition / 100);
    if (m_leechPosition == 100)
        P = sail.GetHeadAft();

    Point3d d;
    // Aims at the luff position and derives m_angle from the result, as cross over dot product of
    // d and u. With u = (0, 0, 1) and d = (-1, 0, 0) this is atan2(1, 0), or 90 degrees. The sign
    // matches TurnY(u, -angle), so switching between the two ways of editing leaves the direction
    // alone.
    auto towardLuff = [&]() {
        const Point3i G = sail.GetLuffAt(m_luffPosition / 100, 0);
        d = Unit(G - P);
        m_angle = std::atan2(d.z * u.x - d.x * u.z, u.x * d.x + u.z * d.z) * 180 / kPi;
    };
    // One of angle and luff position is what the user sets and the other follows from it. Here the
    // angle may follow. When the angle leads, the luff position is derived at the end of this
    // method.
    if (sail.GetBattensUseAngle())
        d = TurnY(u, -m_angle * kPi / 180);
    else
        towardLuff();

    // The roach is measured square to the straight leech, while r runs along the batten: a roach
    // of 300 at 30 degrees gives 300 / 0.5 = 600. An angle of 0 would divide by zero, so the roach
    // is then used unchanged. m_angle must be up to date here, which is why the direction comes
    // first.
    double r = m_angle == 0 ? m_roach : m_roach / std::sin(m_angle * kPi / 180);
    if (IsSpinnakerType())
        m_intermediate = true;
    // With r = 0, E and P would coincide and E - P could not span the plane that is cut with the
    // leech curve below.
    if (m_intermediate && r == 0)
        r = kIntermediateRoach;

    // d points to the luff, so a positive r puts the outer end aft of P.
    Point3i E = P - d * r;
    m_splitClewState = 0;
    if (splitClewCase) {
        const Point3i K = sail.GetClewSurface();
        // The clew corner's height above the new leech start is expressed as a percentage of L:
        // 500 on 10000 gives 5. Battens above that limit keep P on the shifted leech (state 1).
        if (m_leechPosition > (K.z - m_splitClewPoint.z) / L * 100) {
            m_splitClewState = 1;
        } else {
            Point3i Q;
            // At or below the limit the batten line is cut with the line from the real clew to the
            // head. P moves to that crossing and E is stepped back again by the same r (state 2).
            // Without a single crossing both stay and the state remains 0.
            if (GeomUtil::LineLineProjectedIntersectXZ(sail.GetClew(), T, P, P + d * kFarAlong, Q) == 1) {
                P = Q;
                E = Q - d * r;
                m_splitClewState = 2;
            }
        }
    }

    if (IsSpinnakerType())
        m_intermediate = true;
    if (m_intermediate) {
        // Crossing with the y axis and swapping the parts back gives E - P without its y part. For
        // E - P = (300, 0, 100), n is (-100, 0, 300) and the second plane point is E + (300, 0,
        // 100), which lies on the batten line seen from the side.
        const Point3i n = (E - P).cross_prod(Point3i(0, 1, 0));
        Point3i hit;
        // The plane through E with normal n holds the batten line and the y direction.
        const Point3i other = E + Point3i(n.z, 0, -n.x);
        // If the plane misses the leech curve, E keeps its place at distance r from P.
        if (GeomUtil::BezierCurvePlaneIntersect(&sail.GetLeechBCurve().GetCurve(), E, other, hit))
            E = hit;
    }

    // Here the split clew has no section of its own, so C is still the plain clew. An outer end
    // below the surface's clew corner is moved onto the curve of that corner.
    if (sail.GetSplitClewEnabled() && !sail.GetSplitClewSectionEnabled()) {
        const Point3i K = sail.GetClewSurface();
        const Point3i Kc = sail.GetSplitClewLowerCorner();
        m_lowerClew = false;
        if (E.z < K.z) {
            // Spreads the leech positions below the corner over the height of the corner curve.
            // With K 500 above C and L = 10000 the limit is 5, so position 2 gives f = 0.4.
            // Between Kc.z = 0 and K.z = 500 that is z = 200. f is capped at 1, and a height
            // outside the corner curve leaves the batten where it was.
            const double f = std::min(1.0, m_leechPosition / ((K.z - C.z) / L * 100));
            const double z = (1 - f) * Kc.z + f * K.z;
            if (Kc.z <= z && z <= K.z) {
                // P and E become the same point, so the roach no longer counts. Marking the batten
                // intermediate makes its length below run from E, where the other formula would
                // take r off. Because P has moved, a batten aimed at a luff position needs its
                // direction and angle worked out again. One set by angle just shifts parallel to
                // itself.
                P = E = sail.GetClewCornerCurvePointAtZ(truncate(z));
                m_intermediate = true;
                m_lowerClew = true;
                if (!sail.GetBattensUseAngle())
                    towardLuff();
            }
        }
    }

    m_vertical = false;
    Point3i I;
    Point3i F = m_luffPoint;
    // Both kinds need the far end of the whole line first: a full batten stops there, and m_length
    // is otherwise counted back from there.
    if (m_full || m_useLengthFromFull) {
        // The whole line's end: on the luff, else on the foot (the batten then stands
        // vertical), else on the head.
        I = P + d * kFarAlong;
        if (!sail.GetLuffIntersect(E, I, F)) {
            if (sail.GetFootIntersect(I, E, F))
                m_vertical = true;
            else
                sail.GetHeadIntersect(I, E, F);
        }
        if (m_full) {
            I = F;
            m_recomputeFullLength = true;
        } else {
            // m_length is the part left out at the far end here, not the batten's own length.
            // KeptLength reads it in the same way.
            I = F - d * static_cast<double>(m_length);
        }
    } else {
        if (IsSpinnakerType())
            m_intermediate = true;
        // Both forms give m_length from the outer end. With m_length = 5000 and r = 600 the inner
        // end is 4400 inside P and so 5000 from E. An intermediate batten is measured from E
        // directly, because E may have been moved onto the leech curve and is then no longer r
        // away from P.
        I = m_intermediate ? E + d * static_cast<double>(m_length) : P + d * static_cast<double>(m_length - r);
        if (!sail.GetLuffIntersect(E, I, F)) {
            if (CrossPlaneOf(O, C, I, E, F))
                m_vertical = true;
            else
                sail.GetHeadIntersect(I, E, F);
        }
    }

    m_leechPoint = P;
    m_outerEnd = E;
    m_innerEnd = I;
    m_luffPoint = F;

    // With the angle leading, the luff position is read back from where the line from P crosses
    // the luff, so both values describe the same batten. The height of the crossing is first
    // carried over to the straight luff.
    if (sail.GetBattensUseAngle()) {
        Point3i H(0, 0, 0);
        sail.GetLuffIntersect(P, P + d * kFarAlong, H);
        m_luffPosition = sail.HeightToLuffPos(sail.GetStraightLuffAtZ(H.z)) * 100;
    }
}

namespace {

// The imported design's corners as its battens are placed on: its clew, the heads of
// its luff and leech (the leech's at the luff's head when the roach runs to the inner
// end) and its tack.
struct ImportedCorners {
    Point3i C, H, T, O;
};

ImportedCorners CornersOf(const CRireVavuruImport3DM& design, const CBasicSail& sail)
{
    // The initialisers follow the field order C, H, T, O. Reordering the fields would silently
    // swap corners.
    ImportedCorners c{design.GetClewFinal(), design.GetHeadFwdFinal(), design.GetHeadAftFinal(),
                      design.GetTackFinal()};
    if (sail.GetRoachInnerEnd())
        c.T = c.H;
    return c;
}

} // namespace

// Places the batten on the imported design's corners instead of the sail's own. Position, angle
// and length are read, while the luff position is not. SetFromImportedPoints produces these values
// from a drawn line with the same corners and the same angle sense.
void CSailBatten::UpdateImported()
{
    CBasicSail& sail = *m_sail;
    const CRireVavuruImport3DM* design = sail.GetImportData3DM();
    if (design == nullptr)
        return;
    const ImportedCorners k = CornersOf(*design, sail);
    // A design whose leech has no length gives the batten no direction: it stays.
    if (k.T == k.C)
        return;
    const Point3d u = Unit(k.T - k.C);
    const Point3d d = TurnY(u, -m_angle * kPi / 180);
    const double t = m_leechPosition / 100;
    // For a batten that ends on the head, the position runs from the luff head (0) to the leech
    // head (100) instead of up from the clew. With t = 0.25, P is a quarter of T and three
    // quarters of the other corner.
    const Point3i P = k.T * t + (m_headOuterEnd ? k.H : k.C) * (1 - t);
    Point3i F = P + d * static_cast<double>(m_length);
    // An edge the batten line does not cross keeps the point found before.
    Point3i E = m_outerEnd;
    // F is first the trial inner end and then receives the luff or foot point. The search for the
    // outer edge therefore has to run before it, while F still marks the batten line.
    if (m_headOuterEnd) {
        design->GetHeadPointSurface(F, P, E);
        design->GetLuffPointSurface(F, P, F);
    } else {
        design->GetLeechPointSurface(F, P, E);
        if (!design->GetLuffPointSurface(F, P, F))
            design->GetFootPointSurface(F, P, F);
    }
    m_leechPoint = P;
    m_outerEnd = E;
    m_luffPoint = F;
    m_innerEnd = m_full ? F : E.translate_toward(F, m_length);
}

// Takes a batten drawn as a polyline, first point at the leech side and last point at the luff
// side, and derives the values from which it can be placed again. Fewer than two points change
// nothing. The length is that of the polyline and not of its chord.
void CSailBatten::SetFromImportedPoints(const Point3i* pts, int n)
{
    if (n < 2)
        return;
    std::vector<Point3i> line(pts, pts + n);
    m_length = truncate(GeomUtil::SumLength(line.data(), n));
    // The leech and luff points start as the line's ends and keep these values when no straight
    // edge of the design is crossed, or when there is no design.
    m_outerEnd = m_leechPoint = line.front();
    m_innerEnd = m_luffPoint = line.back();
    m_intermediate = true;

    const CRireVavuruImport3DM* design = m_sail != nullptr ? m_sail->GetImportData3DM() : nullptr;
    if (design == nullptr)
        return;
    const ImportedCorners k = CornersOf(*design, *m_sail);
    // A share of an edge without extent is taken as its start.
    auto share = [](int v, int from, int to) { return to == from ? 0.0 : static_cast<double>(v - from) / (to - from) * 100; };
    const Point3i& E = m_outerEnd;
    const Point3i& I = m_innerEnd;
    Point3i P;
    // The leech is tried before the head. A leech position is a share of height: with C.z = 1000,
    // T.z = 9000 and P.z = 3000 it is 2000 / 8000, or 25. On the head the share is taken in x.
    if (CrossPlaneOf(k.C, k.T, I, E, P)) {
        m_leechPoint = P;
        m_leechPosition = share(P.z, k.C.z, k.T.z);
    } else if (CrossPlaneOf(k.H, k.T, I, E, P)) {
        m_leechPoint = P;
        m_headOuterEnd = true;
        m_leechPosition = share(P.x, k.H.x, k.T.x);
    }
    Point3i F;
    if (CrossPlaneOf(k.O, k.H, I, E, F)) {
        m_luffPoint = F;
        // Measured against the leech head's height, as the imported design gives it.
        m_luffPosition = share(F.z, k.O.z, k.T.z);
        // The section position is the same share on a scale of 0 to 1, where the luff position is
        // a percentage.
        m_sectionPosition = m_luffPosition / 100;
    } else if (CrossPlaneOf(k.O, k.C, I, E, F)) {
        // A batten that meets the foot instead of the luff is vertical and counts as standing at
        // the bottom of the luff.
        m_luffPoint = F;
        m_vertical = true;
        m_luffPosition = 0.0;
        m_sectionPosition = 0.0;
    }
    const Point3i a = k.T - k.C;
    const Point3i b = I - E;
    // The same angle as in UpdateLeechBatten, but from vectors of any length, since atan2 depends
    // on their ratio alone. The casts make the products doubles: at 100 units to the millimetre,
    // two sides of 10 m multiply to 10^12, which does not fit a 32-bit int.
    m_angle = std::atan2(static_cast<double>(b.z) * a.x - static_cast<double>(b.x) * a.z,
                         static_cast<double>(a.x) * b.x + static_cast<double>(a.z) * b.z) *
              modelunits::kDegreesPerRadian;
}

// A batten from foot to luff ignores m_length and the leech position. Its outer end is a share of
// the foot measured along the curve: 40 on a foot of 5000 lies 2000 from the first foot point. The
// crossing with the luff then serves as both luff point and inner end.
void CSailBatten::UpdateLuffFoot()
{
    CBasicSail& sail = *m_sail;
    int n = 0;
    std::unique_ptr<Point3i[]> foot(sail.GetFootPoints(n));
    const Point3i Q =
        GeomUtil::PointOnPolyLine(foot.get(), n, m_footPosition / 100 * GeomUtil::SumLength(foot.get(), n));
    m_leechPoint = m_outerEnd = Q;
    const Point3i G = sail.GetLuffAt(m_luffPosition / 100, 0);
    const Point3d d = Unit(G - Q);
    m_innerEnd = Q + d * kFarAlong;
    Point3i F;
    if (sail.GetLuffIntersect(m_outerEnd, m_innerEnd, F)) {
        m_luffPoint = F;
        m_innerEnd = F;
    }
}

// This and the following getters refresh the points while the batten is dirty, so callers need no
// update of their own. They leave the flag set, because the section still has to be placed.
Point3i CSailBatten::GetLeechPoint()
{
    if (m_dirty)
        update_points();
    return m_leechPoint;
}

Point3i CSailBatten::GetOuterEndPoint()
{
    if (m_dirty)
        update_points();
    return m_outerEnd;
}

Point3i CSailBatten::GetInnerEndPoint()
{
    if (m_dirty)
        update_points();
    return m_innerEnd;
}

Point3i CSailBatten::GetLuffPoint()
{
    if (m_dirty)
        update_points();
    return m_luffPoint;
}

double CSailBatten::GetLuffPosition()
{
    if (m_dirty)
        update_points();
    return m_luffPosition;
}

// Adds the batten's slope to the leech's slope. A level batten on a leech rising at 60 degrees
// gives 0 + 60 = 60, and a luff point below the leech point makes the angle larger. A leech that
// stands exactly upright divides by 0.0, and the arctangent of infinity gives the wanted 90
// degrees.
void CSailBatten::AngleTowardLuff(Point3i G)
{
    const Point3i T = m_sail->GetRoachInnerEnd() ? m_sail->GetHead(true, MAST_MAX_BEND) : m_sail->GetHeadAft();
    const Point3i C = m_sail->GetClew();
    const Point3i Pl = GeomUtil::PointOnVector(C, T, m_leechPosition / 100);
    m_angle = (std::atan(static_cast<double>(Pl.z - G.z) / (Pl.x - G.x)) +
               std::atan(std::fabs(static_cast<double>(T.z - C.z)) / std::fabs(static_cast<double>(T.x - C.x)))) *
              180 / kPi;
}

void CSailBatten::SetLuffPosition(double p)
{
    // The angle is stored in both modes. When the angle leads, p itself is not kept, because
    // UpdateLeechBatten derives the luff position from the angle.
    AngleTowardLuff(m_sail->GetLuffAt(p / 100, 0));
    if (!m_sail->GetBattensUseAngle())
        m_luffPosition = p;
    m_sail->SetGeomDirty(true);
}

void CSailBatten::SetLuffPositionAbs(int z, bool fromTop)
{
    const int luff = m_sail->GetLuffLength();
    // From here on z counts from the bottom of the luff: 3000 from the top of a luff of 12000
    // becomes 9000, which is stored as 75 percent.
    if (fromTop)
        z = luff - z;
    AngleTowardLuff(m_sail->GetLuffAtZ(z, false));
    if (!m_sail->GetBattensUseAngle())
        m_luffPosition = static_cast<double>(z) / luff * 100;
    m_sail->SetGeomDirty(true);
}

// The angle between luff and leech at the head, in degrees, from the three side lengths. A
// headboard keeps the two edges apart at the top, so its width is taken off the foot to make them
// meet in one point.
double CSailBatten::get_head_angle()
{
    CBasicSail& sail = *m_sail;
    const double Lf = sail.GetLuffLength();
    const double hb = sail.GetHeadBoardWidth();
    const Point3i C = sail.GetClew();
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const double a = (sail.GetHeadAft() - C).norm();
    const double f = (C - O).norm();
    // The width is carried along the sloping foot, hence the cosine. On a level foot of 4000 a
    // headboard of 150 leaves 3850.
    const double c = f - hb / std::cos(std::atan(static_cast<double>(C.z - O.z) / (C.x - O.x)));
    // Luff, leech and foot less the headboard need not close a triangle (a finished luff
    // longer than the built corners allow): the cosine is held to [-1, 1], which gives
    // the straight or the closed angle in place of no angle at all.
    return CosineRuleAngle(c, Lf, a) * modelunits::kDegreesPerRadian;
}

// Head, leech point and luff point form a triangle whose angles add up to 180 degrees: 20 at the
// head and 65 at the leech leave 95 at the luff. SetAngleLuff solves the same sum for m_angle.
double CSailBatten::GetAngleLuff() { return 180 - get_head_angle() - m_angle; }

void CSailBatten::SetAngleLuff(double a)
{
    m_angle = 180 - get_head_angle() - a;
    m_sail->SetGeomDirty(true);
}

int CSailBatten::CalculateFullBattenLength()
{
    if (m_section == nullptr)
        return 0;
    // Measured on the built surface between the luff point and the leech point of the
    // placed section: a section the sail's build has not placed yet has no leech point
    // of this batten.
    m_sail->GetSurface(0);
    // GetSection also sets m_sectionPosition, which the next call reads, so it must come first.
    const Point3i leech = GetSection()->GetLeechPos();
    int n = 0;
    std::unique_ptr<Point3i[]> line(
        m_sail->GetCrossCutPoints(m_sectionPosition * 100, m_leechPosition, GetLuffPoint(), leech, n));
    return truncate(GeomUtil::SumLength(line.get(), n));
}

// Finds the share of the luff, 1 at the head, of the section that ends at the batten's outer end.
// Level sections share its height. Otherwise a line is followed from the outer end forward along
// the section's slope until it meets the luff.
double CSailBatten::GetSectionPosition()
{
    CBasicSail& sail = *m_sail;
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail.GetClew();
    const Point3i E = GetOuterEndPoint();
    Point3i X(0, 0, 0);
    if (!sail.GetFootParallel() && !sail.GetGaffSpreadSection()) {
        X = sail.GetStraightLuffAtZ(E.z);
    } else if (IsGaffOrDhow(sail)) {
        const double s = std::atan(static_cast<double>(C.z - O.z) / (C.x - O.x));
        // The second point serves to fix the direction of the plane. A step of 10000 keeps the
        // slope accurate although the coordinates are cut to whole units.
        const Point3i E2 = E + Point3i(truncate(-10000 * std::cos(s)), 0, truncate(-10000 * std::sin(s)));
        // The luff side has two straight parts here, tack to throat and throat to head. The upper
        // one is tried when the lower is missed.
        if (!CrossPlaneOf(O, sail.GetThroat(), E2, E, X))
            CrossPlaneOf(sail.GetThroat(), sail.GetHead(true, MAST_MAX_BEND), E2, E, X);
    } else {
        const double theta = sail.GetSectionAngleAtPosition(static_cast<float>(m_luffPosition / 100));
        const Point3i E2 = E + Point3i(truncate(-10000 * std::cos(theta)), 0, truncate(-10000 * std::sin(theta)));
        const Point3i Hd = sail.GetHead(true, MAST_MAX_BEND);
        if (CrossPlaneOf(O, Hd, E2, E, X)) {
            const bool genoaMode = sail.GetSailType() == CBasicSail::Genoa && sail.GetFootParallel();
            int h = X.z;
            // Gives the leech height of the section that starts at height h on the luff. It reads
            // h by reference, so each call sees the latest trial value.
            auto leechZ = [&](bool simple) {
                Point3i at = X;
                at.z = h;
                const double p = sail.HeightToLuffPos(at);
                if (simple || genoaMode)
                    return sail.GetSimpleLeechAt(p, 0).z;
                const double tp = sail.GetSectionAngleAtPosition(static_cast<float>(p));
                return h + truncate(sail.GetLeechWidth(p) * std::sin(tp));
            };
            // The height on the luff whose section line ends at the outer end.
            int m = leechZ(true) - E.z;
            // Moves h by half the miss each round. A miss of 400 lowers h by 200, and if the
            // section's slope and width stay the same the next miss is about 200. The search ends
            // within 10 units or after 20 rounds. The first miss uses the simple leech, the later
            // ones the section's width and angle.
            for (int k = 0; std::abs(m) > 10 && k < 20; ++k) {
                h = truncate(h - 0.5 * m);
                m = leechZ(false) - E.z;
            }
            X.z = h;
        } else {
            Point3i Y(0, 0, 0);
            // Lengthens the straight luff by its own length at both ends, for outer ends whose
            // section line passes above the head or below the tack. Above the head the answer is
            // 1. Below the tack the extended point is used.
            CrossPlaneOf(O * 2 - Hd, Hd * 2 - O, E2, E, Y);
            if (Y.z > Hd.z)
                return 1;
            X = Y;
        }
    }
    const double p = sail.HeightToLuffPos(X);
    return m_leechPosition == 100 ? 1 : p;
}

// Brings the batten's section up to date and is the step that clears m_dirty. The points must be
// updated first, as the section position depends on the outer end. A clean batten, or one without
// a section, is returned as it stands.
CSailSection* CSailBatten::GetSection()
{
    if (!m_dirty || m_section == nullptr)
        return m_section;
    CBasicSail& sail = *m_sail;
    update_points();
    m_sectionPosition = std::min(1.0, GetSectionPosition());
    const double at = m_sectionPosition * 100;
    const double camber = sail.GetParamAt(1, at);
    const double draft = sail.GetParamAt(2, at);
    const double twist = sail.GetParamAt(3, at);
    const double entry = sail.GetParamAt(4, at);
    const double exit = sail.GetParamAt(5, at);

    const Point3i E = m_outerEnd;
    std::unique_ptr<BezierChain> maxChain(sail.GetBasicMaxCurve());
    const Point3i M = maxChain->GetPointAtZ(E.z);
    const Point3i G = sail.GetLuffAt(m_sectionPosition, 0);
    // A genoa takes camber and draft from the curves further down, so the values divided by this 1
    // do not reach its section.
    const double w = sail.GetSailType() == CBasicSail::Genoa ? 1 : sail.GetLeechWidth(m_sectionPosition);

    // The twist is taken out of the deepest point before it is measured.
    auto turn = [&G](int& X, int& Y, int mx, int my, double a) {
        X = G.x + truncate((mx - G.x) * std::cos(a) + (my - G.y) * std::sin(a));
        Y = G.y + truncate((my - G.y) * std::cos(a) - (mx - G.x) * std::sin(a));
    };
    int X = 0;
    int Y = 0;
    turn(X, Y, M.x, M.y, twist * kPi / 180);
    if (IsGaffOrDhow(sail)) {
        const Point3i C = sail.GetClew();
        const Point3i A = sail.GetHeadAft();
        Point3i K(0, 0, 0);
        // K is the point of the straight leech at G's height. The sideways slope from G to K is
        // turned out as well, so that the depth is measured from the chord.
        GeomUtil::LinePlaneIntersect(C, A, G, Point3d(0, 0, 1), K);
        const Point3i onLeech = C + Point3d(A - C) * m_sectionPosition;
        const double a = G.y != onLeech.y ? std::atan(std::fabs(static_cast<double>(G.y - K.y)) /
                                                      std::fabs(static_cast<double>(G.x - K.x)))
                                          : 0.0;
        turn(X, Y, X, Y, a);
    }
    // Depth and distance from the luff become percentages of the section's width: 300 on a width
    // of 2500 is a camber of 12.
    const double measuredCamber = (Y - G.y) / w * 100;
    const double measuredDraft = (X - G.x) / w * 100;

    // A position below -0.5 is not passed on, and the section keeps the one it had.
    if (m_sectionPosition >= -0.5 && m_sectionPosition <= 2)
        m_section->SetPosition(m_sectionPosition);
    m_section->SetDirty(true);

    const CBasicSail::SailType_t type = sail.GetSailType();
    // These sails take camber and draft from the sail's curves. The others get the values measured
    // at the batten's own outer end.
    const bool fromCurves = sail.GetGaffSpreadSection() || type == CBasicSail::Genoa ||
                            ((type == CBasicSail::Main || type == CBasicSail::Gaff || type == CBasicSail::GaffLow ||
                              type == CBasicSail::Dhow) &&
                             sail.GetFootParallel());
    m_section->SetCamber(fromCurves ? camber : measuredCamber, false);
    m_section->SetDraft(fromCurves ? draft : measuredDraft);
    m_section->SetTwist(twist);

    // The section's setters mirror a spinnaker's angles and magnitudes themselves.
    m_section->SetEntryA(entry);
    m_section->SetDirty(true);
    m_section->SetExitA(exit);
    m_section->SetDirty(true);
    m_section->SetEntryMag(sail.GetParamAt(15, at));
    m_section->SetDirty(true);
    m_section->SetExitMag(sail.GetParamAt(17, at));
    m_section->SetDirty(true);
    m_section->SetMidMag(sail.GetParamAt(16, at));
    m_section->SetDirty(true);
    m_section->SetMidMagAft(sail.GetParamAt(10, at));
    m_section->SetBatten(true);

    m_dirty = false;
    m_sectionPlaced = true;
    return m_section;
}

// Applies to vertical battens: for others it returns false and leaves the outputs untouched. Each
// end of the batten is paired with a luff point, and the distance between them is measured over
// the surface.
bool CSailBatten::GetLuffDistances(double& innerDist, double& outerDist, Point3i& innerLuff, Point3i& inner,
                                   Point3i& outerLuff, Point3i& outer)
{
    if (m_dirty)
        update_points();
    if (!m_vertical)
        return false;
    CBasicSail& sail = *m_sail;
    Point3i R = m_outerEnd;
    if (m_section != nullptr && !m_luffToFoot && !GetIsIntermediateBatten())
        R = m_section->GetLeechPos();
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i Hd = sail.GetHead(true, MAST_MAX_BEND);
    auto luffFor = [&](const Point3i& p) {
        // The nearest point on the straight luff gives the direction. If that line meets the real
        // luff, the crossing replaces it.
        Point3i q = GeomUtil::FindClosestPointOnLine(O, Hd, p);
        Point3i hit;
        if (sail.GetLuffIntersect(q, p, hit))
            q = hit;
        return q;
    };
    outerLuff = luffFor(R);
    innerLuff = luffFor(m_innerEnd);
    int n = 0;
    SailSurface& surface = sail.GetSurface(0);
    innerDist = surface.ComputeGeoDistance(innerLuff, m_innerEnd, n);
    outerDist = surface.ComputeGeoDistance(outerLuff, R, n);
    inner = m_innerEnd;
    outer = R;
    return true;
}

// a is the end at the luff and b the one at the leech. Position and direction follow directly from
// the two points. The roach has to be searched for, because UpdateLeechBatten may move the outer
// end onto a curve.
void CSailBatten::ConvertBatten(Point3i a, Point3i b)
{
    CBasicSail& sail = *m_sail;
    // The surface's clew corner is read below: the sail is built first.
    sail.GetSurface(0);
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i T = sail.GetRoachInnerEnd() ? sail.GetHead(true, MAST_MAX_BEND) : sail.GetHeadAft();
    const Point3i Hd = sail.GetHead(true, MAST_MAX_BEND);
    const Point3i K = sail.GetClewSurface();
    Point3i C = sail.GetClew();
    Point3i S;
    if (GeomUtil::LineLineProjectedIntersectXZ(O, C, T, K, S) == 1)
        C = S;

    auto setLuffOrAngle = [&]() {
        if (!sail.GetBattensUseAngle() || m_luffToFoot)
            m_luffPosition = static_cast<double>(a.z - O.z) / (Hd.z - O.z) * 100;
        else
            m_angle = (kPi - modelunits::angleOfCosine((T - C).scalar_prod_angle(b - a))) * 180 / kPi;
    };
    // A batten at the very top is fixed to the aft head, so the points change its direction but
    // neither its leech position nor its roach.
    if (m_leechPosition == 100) {
        setLuffOrAngle();
        return;
    }
    Point3i X;
    if (!GeomUtil::LineLineIntersectXZ(C, T, a, b, X))
        return;
    m_leechPosition = (X - C).norm() / (T - C).norm() * 100;
    setLuffOrAngle();

    const double span = (a - b).norm();
    // The first guess is the part of the batten beyond the leech: with a span of 5000 and the
    // crossing 4700 from a, it is 300. The line from the surface's clew corner gives a closer
    // guess where it is crossed.
    double r0 = span - (X - a).norm();
    Point3i X2;
    if (GeomUtil::LineLineProjectedIntersectXZ(K, T, a, b, X2) != 0)
        r0 = span - (X2 - a).norm();

    // A secant search on the outer end's distance from a; the roach keeps the value
    // of its last evaluation.
    auto residual = [&](double r) {
        m_roach = truncate(r);
        sail.SetGeomDirty(true);
        m_dirty = true;
        update_points();
        return (m_outerEnd - a).norm() - span;
    };
    double R0 = residual(r0);
    double r1 = r0 > 0 ? r0 * 1.01 : r0 + 1000;
    for (int round = 0; round < 20; ++round) {
        const double R1 = residual(r1);
        // Stops within 10 units of the span, or when two residuals hardly differ, which also keeps
        // the divisor below away from zero.
        if (std::fabs(R1) <= 10 || std::fabs(R1 - R0) <= 1)
            break;
        // The line through the last two results is followed to zero. Roaches 300 and 303 with
        // residuals -60 and -57 give 303 + 57 = 360.
        const double r2 = r1 - R1 * (r0 - r1) / (R0 - R1);
        r0 = r1;
        R0 = R1;
        r1 = r2;
    }
}
