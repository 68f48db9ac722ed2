// A design section's shape: its known points, tangents and Bezier halves for each kind
// of sail, the spinnaker's turn, the camber along the chord, the genoa luff depth and
// a section read off a measured point row.
#include "sail/CSailSection.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/detail/FlagScope.h"
#include "sail/detail/SailAngles.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>

using modelunits::clampToInt;
using modelunits::kPi;
using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Lengths in model units whose sum can pass the int range on a sail that barely holds
// together (a chord with its roaches, the lengths of a section's two halves): added in
// 64 bits and held at the range's end instead of wrapping.
int AddLengths(int a, long long b) { return clampToInt(a + b); }

// The luff point offset by v as a whole-unit point adds a double vector (each part
// rounded half up), held at the int range's end the same way: a section set far beyond
// any sail lies far out, not on the model's far side.
Point3i SectionPointFromLuff(const Point3i& luff, const Point3d& v)
{
    return Point3i(AddLengths(luff.x, roundHalfUp(v.x)), AddLengths(luff.y, roundHalfUp(v.y)),
                   AddLengths(luff.z, roundHalfUp(v.z)));
}

// Degrees per radian where the measured-row angles name it in full.
constexpr double kDegreesPerRadianFull = 57.29577951308238;

// The twist form: a turn about z by a.
MyMatrix TurnZ(double a)
{
    MyMatrix m(3, 3);
    const double v[9] = {std::cos(a), -std::sin(a), 0.0, std::sin(a), std::cos(a), 0.0, 0.0, 0.0, 1.0};
    m.from_array(v, 3, 3);
    return m;
}

// The foot-plane form: a turn in the x-z plane by f; the peak and section-angle forms
// are this with -p.
MyMatrix TurnXZ(double f)
{
    MyMatrix m(3, 3);
    const double v[9] = {std::cos(f), 0.0, std::sin(f), 0.0, 1.0, 0.0, -std::sin(f), 0.0, std::cos(f)};
    m.from_array(v, 3, 3);
    return m;
}

// atan(dz / dx) of the line from a to b; 0 for a line without rise or run.
double Inclination(const Point3i& a, const Point3i& b)
{
    return sailangles::SlopeAngle(b.z - a.z, b.x - a.x);
}

// dx / dz of a control leg, 0 where the leg has no height.
double Slope(const Point3i& from, const Point3i& to)
{
    // Edge curves run along z and hold their depth in x, so this is depth gained per unit of
    // chord: a leg from (0, 0, 0) to (10, 0, 40) gives 0.25.
    const double dz = to.z - from.z;
    return dz == 0.0 ? 0.0 : (to.x - from.x) / dz;
}

// The edge curve split at the chord's draft: its forward and aft halves.
bool SplitEdgeAtDraft(CEditableCurve* data, double chord, double draft, BezierCurve& fwd, BezierCurve& aft)
{
    // The chord position is looked up as a z on the edge curve: chord 2000 at draft 45 splits at z
    // = 900. On false the halves are left untouched, and callers keep their tangents without an
    // edge slope.
    if (data == nullptr)
        return false;
    BezierCurve* curve = data->GetSimpleCurve();
    if (curve == nullptr)
        return false;
    curve->Split(fwd, aft, curve->FindtAtZ(truncate(chord * draft / 100.0)));
    return true;
}

int EdgeDepthAt(CEditableCurve* data, double s)
{
    // Without an edge curve the depth is 0, so the section's middle point is not shifted in z.
    if (data == nullptr)
        return 0;
    BezierCurve* curve = data->GetSimpleCurve();
    if (curve == nullptr)
        return 0;
    return curve->Evaluate(curve->FindtAtZ(truncate(s))).x;
}

// The unit direction in which the forward half leaves the luff; none for a half that
// does not move there.
Point3d AheadOfLuff(const BezierCurve& forward)
{
    // Evaluate returns whole-unit points, so the sample sits a tenth of the way along; a much
    // smaller step could round to no movement at all.
    const Point3i d = forward.Evaluate(0.1) - forward.Evaluate(0.0);
    if (d == Point3i(0, 0, 0))
        return Point3d(0.0, 0.0, 0.0);
    return d.normalize();
}

} // namespace

// Turns the luff, draft and leech vectors while they are still relative to the luff. Successive
// turns do not commute, so points and tangents of one section must go through the same matrices in
// the same order.
void CSailSection::Turn(const MyMatrix& m, Point3d v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = m * v[i];
}

int CSailSection::FootCurveDepthAt(double s) const
{
    return EdgeDepthAt(m_sail->GetFootCurveData(), s);
}

int CSailSection::GaffCurveDepthAt(double s) const
{
    return EdgeDepthAt(m_sail->GetGaffCurveData(), s);
}

// ---- Rebuild ---------------------------------------------------------------------------------

void CSailSection::rebuild_bezier()
{
    // The steps depend on each other: the known points need the twist matrix, the tangents need
    // the chord length that the known points set, and the halves need all six entries of m_points.
    // Entries 0 to 2 are the luff, draft and leech points, 3 to 5 their tangents.
    if (m_sail == nullptr) {
        // Without a sail there is nothing to place the section on.
        m_dirty = false;
        return;
    }
    // The section's width comes from the sail's leech, which reads the battens' leech
    // ends; a batten that misses the luff looks for the foot, which may be this very
    // section: that request gets the curves as they stand rather than a second rebuild.
    if (m_rebuilding)
        return;
    FlagScope rebuilding(m_rebuilding);
    m_camberFraction = m_camber / 100.0;
    m_draftFraction = m_draft / 100.0;
    m_spinRotation = 0.0;
    build_twist_matrix();
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym) {
        calc_known_positions_spin();
        calc_tangents_spin(m_entryAngle, m_exitAngle, m_points + 3);
    } else if (type == CBasicSail::Genoa) {
        // calc_known_positions_genoa reads the luff point but does not set it, so it is placed
        // here first.
        calc_luff_positions();
        calc_known_positions_genoa();
        calc_tangents_genoa(m_entryAngle, m_exitAngle, m_points + 3);
    } else {
        calc_known_positions();
        calc_tangents(m_entryAngle, m_exitAngle, m_points + 3);
    }
    calc_bezier_curves();
    // The foot section of a sail designed from an imported 3DM design takes the
    // import's foot curves, split at its draft; a foot too short to split gives none
    // and the section keeps its own.
    if (CRireVavuruImport3DM* import = m_sail->GetImportData3DM();
        import != nullptr && m_position == 0.0 && !m_sail->HasNegSections()) {
        BezierCurve forward, aft;
        import->GetFootSectionBezierCurves(m_draft / 100.0, forward, aft);
        // This comes after calc_bezier_curves, which would overwrite the imported halves, and
        // before build_surface_curves copies them. That method skips its genoa rebuild when the
        // sail has import data, so the halves survive there too.
        if (forward.GetControlPoint(0) != forward.GetControlPoint(3) &&
            aft.GetControlPoint(0) != aft.GetControlPoint(3)) {
            m_curves[0] = forward;
            m_curves[1] = aft;
        }
    }
    build_surface_curves(false);
    m_dirty = false;
    // The new halves have not been turned yet, so DoSpinRotate may act once more.
    m_spinRotated = false;
    // The ends are read back from the finished curves, because a spinnaker's luff roach or a
    // genoa's luff curve moves them away from the point calc_luff_positions gave.
    m_leechPos = m_surfaceCurves[1].GetControlPoint(3);
    m_luffPos = m_surfaceCurves[0].GetControlPoint(0);
    // Each half is rounded before the sum: 1200.4 and 800.6 make 1200 + 801 = 2001.
    m_curveLength = AddLengths(roundHalfUp(m_curves[0].Length()), roundHalfUp(m_curves[1].Length()));
    // A spinnaker's girth follows the built curve, except where the depth is given and the sail
    // enforces girth; then the stored girth stands.
    if ((type == CBasicSail::Spinnaker || type == CBasicSail::Asym) &&
        !(m_depthGiven && m_sail->GetEnforceGirth()))
        m_girth = m_curveLength;
    rebuild_predicted_bezier();
}

// Twist is held in degrees and turned into radians here. Gaff and Dhow sails add the twist their
// geometry imposes, while the luff twist turns in the opposite sense.
void CSailSection::build_twist_matrix()
{
    double a = m_twist * modelunits::kDegree;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Gaff || type == CBasicSail::Dhow)
        a += get_gaff_twist();
    m_twistMatrix = TurnZ(a);
    m_luffTwistMatrix = TurnZ(-m_luffTwist * modelunits::kDegree);
}

// Finds where the line from the top of the luff to the clew crosses the section's plane, and takes
// the angle in x-y from the luff point to that crossing. A luff at (0, 0) and a crossing at (2000,
// 100) give atan(0.05), about 2.9 degrees. It also places m_luffPos as a side effect.
double CSailSection::get_gaff_twist()
{
    calc_luff_positions();
    const Point3i top = m_sail->GetLuffAt(1.0, 0);
    const Point3i clew = m_sail->GetClew();
    Point3d normal(0.0, 0.0, 1.0);
    // With sections parallel to the foot, the plane tips by the foot's slope g: the normal (-sin
    // g, 0, cos g) is perpendicular to the foot direction (cos g, 0, sin g).
    if (m_sail->GetFootParallel()) {
        const double g = Inclination(m_sail->GetOrigin(MAST_MAX_BEND), clew);
        normal = Point3d(std::sin(-g), 0.0, std::cos(-g));
    }
    Point3i hit;
    if (!GeomUtil::ProjectedLinePlaneIntersect(top, clew, m_luffPos, normal, hit) || m_luffPos.y == hit.y)
        m_gaffTwist = 0.0;
    else
        m_gaffTwist = std::atan(static_cast<double>(m_luffPos.y - hit.y) / (m_luffPos.x - hit.x));
    return m_gaffTwist;
}

// Position 0 is the foot and 1 the head; -1 takes the foot of the straight luff. The listed types
// sit on the curved luff at once. Others start on the straight luff, and a genoa or spinnaker
// section gets its luff curve or luff roach in a later step.
void CSailSection::calc_luff_positions()
{
    if (m_position == -1.0) {
        m_luffPos = m_sail->GetStraightLuffAt(0.0, 0);
        return;
    }
    switch (m_sail->GetSailType()) {
    case CBasicSail::Main:
    case CBasicSail::Gaff:
    case CBasicSail::GaffLow:
    case CBasicSail::Dhow:
    case CBasicSail::GaffTopsail:
        m_luffPos = m_sail->GetLuffAt(m_position, 0);
        break;
    default:
        m_luffPos = m_sail->GetStraightLuffAt(m_position, 0);
        break;
    }
}

// ---- Known points ----------------------------------------------------------------------------

void CSailSection::calc_known_positions()
{
    // The section is first laid out with the luff at the origin, the chord along x, the camber
    // along y and edge depth along z. It is then turned and moved to the luff point. Chord 3000,
    // draft 40 and camber 10 put the middle point at (1200, 300) before any turn.
    CBasicSail& sail = *m_sail;
    calc_luff_positions();
    const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail.GetClew();
    m_footPlane = TurnXZ(-Inclination(tack, clew));
    m_peak = TurnXZ(-sail.GetPeakAngle());
    m_sectionAngle = TurnXZ(-static_cast<double>(sail.GetSectionAngleAtPosition(static_cast<float>(m_position))));

    const CBasicSail::SailType_t type = sail.GetSailType();
    // When the sail has negative sections, position 0 is treated as an ordinary section without
    // foot curve or forced foot plane; high sections do the same for the head at position 1.
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();
    m_planeFollowsFoot = sail.GetFootParallel();
    m_headParallel = type == CBasicSail::GaffTopsail && sail.GetHeadParallelSection();
    // Only one plane turn is applied below, and following the head takes precedence over following
    // the foot.
    if (m_headParallel)
        m_planeFollowsFoot = false;

    int chord = 0;
    // The head takes the head board's width, and a foot lying in the foot plane takes the true
    // tack to clew distance. The remaining cases, GaffLow heads among them, take the leech width.
    if (m_position == 1.0 && !high && type != CBasicSail::GaffLow)
        chord = sail.GetHeadBoardWidth();
    else if (m_position == 0.0 && m_planeFollowsFoot)
        chord = roundHalfUp((tack - clew).norm());
    else
        chord = sail.GetLeechWidth(m_position);
    if (sail.GetUseSectionRoach() || m_predicting)
        chord = AddLengths(chord, m_roach);
    m_chordLength = chord;

    const double C = chord;
    double mz = 0.0;
    // Foot depth hangs below the chord and is negated, gaff depth rises above it and is not: a
    // depth of 80 moves the middle point by -80 at the foot and by +80 at the gaff.
    if (m_position == 0.0 && !neg)
        mz = -FootCurveDepthAt(C * m_draftFraction);
    else if ((type == CBasicSail::GaffLow || type == CBasicSail::GaffTopsail) && m_position == 1.0 && !high)
        mz = GaffCurveDepthAt(C * m_draftFraction);
    Point3d v[3] = {Point3d(0.0, 0.0, 0.0), Point3d(C * m_draftFraction, C * m_camberFraction, mz),
                    Point3d(m_position == -1.0 ? sail.GetLeechWidth(0.0) : C, 0.0, 0.0)};
    Turn(m_twistMatrix, v);
    // Mains turn into the foot plane after the twist.
    if ((m_planeFollowsFoot && (m_position != 1.0 || high)) || (m_position == 0.0 && !neg))
        Turn(m_footPlane, v);
    else if (m_position != 1.0 || high) {
        // Sections that follow neither the foot nor the head stay level unless the gaff's spread
        // is shared among them, in which case each turns by the angle for its own position.
        if (sail.GetGaffSpreadSection() || m_headParallel)
            Turn(m_sectionAngle, v);
    } else {
        Turn(m_peak, v);
    }
    for (int i = 0; i < 3; ++i)
        m_points[i] = SectionPointFromLuff(m_luffPos, v[i]);
}

// Works from m_luffPos as it stands, so the caller must set it beforehand. build_surface_curves
// relies on this to lay the section out again from a luff point it has moved.
void CSailSection::calc_known_positions_genoa()
{
    CBasicSail& sail = *m_sail;
    const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail.GetClew();
    m_footPlane = TurnXZ(-Inclination(tack, clew));
    m_peak = TurnXZ(-sail.GetPeakAngle());
    m_planeFollowsFoot = sail.GetFootParallel();
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();

    int chord = 0;
    if (m_position == 1.0) {
        chord = sail.GetHeadBoardWidth();
    } else if (m_position == 0.0 && m_planeFollowsFoot) {
        chord = roundHalfUp((tack - clew).norm());
    } else if ((m_luffPos.z < clew.z && !neg) || m_planeFollowsFoot) {
        // A luff point below the clew cannot give a level section to the leech, so the section
        // runs to the leech point at the same position. The foot plane is replaced by this
        // section's own slope, and the flag is set so that the tangents take the same turn.
        m_leechPos = sail.GetSimpleLeechAt(m_position, 0);
        m_planeFollowsFoot = true;
        m_footPlane = TurnXZ(-Inclination(m_luffPos, m_leechPos));
        chord = truncate((m_luffPos - m_leechPos).norm());
    } else {
        // Here the section is level: the leech point is sought at the luff point's height. The
        // length is cut, not rounded, so 2500.7 gives 2500.
        m_leechPos = sail.GetSimpleLeechAtZ(m_luffPos.z, 1);
        chord = truncate((m_luffPos - m_leechPos).norm());
    }
    if (sail.GetUseSectionRoach())
        chord = AddLengths(chord, m_roach);
    m_chordLength = chord;

    const double C = chord;
    const double mz = (m_position == 0.0 && !neg) ? -FootCurveDepthAt(C * m_draftFraction) : 0.0;
    Point3d v[3] = {Point3d(0.0, 0.0, 0.0), Point3d(C * m_draftFraction, C * m_camberFraction, mz),
                    Point3d(C, 0.0, 0.0)};
    // Genoas turn into the foot plane before the twist.
    if ((m_planeFollowsFoot && (m_position != 1.0 || high)) || (m_position == 0.0 && !neg))
        Turn(m_footPlane, v);
    Turn(m_twistMatrix, v);
    if (m_position == 1.0)
        Turn(m_peak, v);
    for (int i = 0; i < 3; ++i)
        m_points[i] = SectionPointFromLuff(m_luffPos, v[i]);
}

void CSailSection::calc_known_positions_spin()
{
    CBasicSail& sail = *m_sail;
    calc_luff_positions();
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();
    const bool asym = IsAsym();
    int width = 0;
    if (m_position == 1.0 && !high)
        width = sail.GetHeadBoardWidth();
    else if (m_position == -1.0)
        width = sail.GetWidthAt(0.0);
    else
        width = sail.GetLeechWidth(m_position);
    // The luff roach lengthens the chord and also moves its start forward, so the leech end stays
    // put. Width 4000, luff roach 100 and roach 50 give a chord of 4150, running from x = -100 to
    // 4050. The roaches are summed in 64 bits, and neither is added at position 1.
    const int chord =
        AddLengths(width, m_position != 1.0 ? static_cast<long long>(m_luffRoach) + m_roach : 0);
    m_chordLength = chord;
    const double C = chord;

    double g = 0.0;
    if (asym) {
        g = Inclination(sail.GetOrigin(MAST_MAX_BEND), sail.GetClew());
        m_footPlane = TurnXZ(-g);
    }
    // Only an asymmetric sail has a foot slope here; a symmetric one keeps an angle of 0 and never
    // follows the foot plane.
    m_footAngle = g;
    m_planeFollowsFoot = sail.GetFootParallel() && asym;

    const double mz = (m_position == 0.0 && !neg) ? -FootCurveDepthAt(C * m_draftFraction) : 0.0;
    Point3d l(0.0, 0.0, 0.0);
    Point3d m(C * m_draftFraction, C * m_camberFraction, mz);
    Point3d r(C, 0.0, 0.0);
    // Kept because r.y is overwritten below, while the twist of a symmetric section is still taken
    // from the unshifted leech end.
    const Point3d r0 = r;

    // The luff roach runs along the foot when the plane follows it.
    Point3i base = m_luffPos + Point3i(-m_luffRoach, 0, 0);
    if (m_planeFollowsFoot)
        base = m_luffPos + Point3i(truncate(-m_luffRoach * std::cos(g)), 0, truncate(-m_luffRoach * std::sin(g)));

    // Without a given depth, the luff end is turned about the leech end by the luff twist and the
    // y it reaches becomes the offset. No luff twist gives 0. Both ends are then shifted by the
    // same amount.
    const double offsetY = m_depthGiven ? static_cast<double>(m_luffTwistDepth) : (r + m_luffTwistMatrix * (l - r)).y;
    l.y = r.y = l.y + offsetY;

    if (asym) {
        // The leech end turns about the luff end in the twist's sense, which is
        // rotateZ by -a.
        const Point3d turned = (r - l).rotateZ(-m_twist * modelunits::kDegree);
        r = Point3d(l.x + turned.x, l.y + turned.y, r.z);
        // The middle point is laid off from the turned chord: draft along (cos h, sin h), camber
        // along (-sin h, cos h). With h = 30 degrees, chord 5000, draft 50 and camber 20 it lies
        // about (1665, 2116) from the luff end.
        const double run = r.x - l.x;
        const double h = run == 0.0 ? 0.0 : std::atan((r.y - l.y) / run);
        m.x = l.x + std::cos(h) * C * m_draftFraction - std::sin(h) * C * m_camberFraction;
        m.y = l.y + std::sin(h) * C * m_draftFraction + std::cos(h) * C * m_camberFraction;
    } else if (m_depthGiven) {
        m.y = offsetY + C * m_camberFraction;
    } else {
        // Both ends of a symmetric section share one y, so the twist shows only in the middle
        // point, weighted by the draft fraction.
        m.y = ((m_twistMatrix * r0).y + offsetY) * m_draftFraction + C * m_camberFraction;
    }
    Point3d v[3] = {l, m, r};
    if (neg && m_planeFollowsFoot && (m_position != 1.0 || high))
        Turn(m_footPlane, v);
    for (int i = 0; i < 3; ++i)
        m_points[i] = base + v[i];
}

// ---- Tangents --------------------------------------------------------------------------------

void CSailSection::calc_tangents(double entry, double exit, Point3i out[3])
{
    // Needs the chord length, points and turn matrices left by calc_known_positions. The plain
    // tangents are tipped in z to follow the foot or gaff curve, then take the twist before the
    // plane turn, as the points do, so that they keep their angles to the chord.
    CBasicSail& sail = *m_sail;
    const CBasicSail::SailType_t type = sail.GetSailType();
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();
    const double C = m_chordLength;
    Point3d v[3];
    PlainTangents(entry, exit, v);
    BezierCurve f;
    BezierCurve a;
    if (m_position == 0.0 && !neg) {
        if (SplitEdgeAtDraft(sail.GetFootCurveData(), C, m_draft, f, a)) {
            const double p0p1 = ExactDifference(m_points[1], m_points[0]).norm();
            // Ratio of the aft span to the forward span, taken as 1 when the forward span has no
            // length, which avoids a division by zero.
            const double u = p0p1 == 0.0 ? 1.0 : ExactDifference(m_points[2], m_points[1]).norm() / p0p1;
            // The sign is turned because foot depth points down: a tangent with x = 400 on a slope
            // of 0.25 gets z = -100.
            v[0].z = -v[0].x * Slope(f.GetControlPoint(0), f.GetControlPoint(1));
            // Three times the last control leg is a cubic Bezier's derivative at its end, reversed
            // here for the downward foot and divided by u. Depths of 60 and 80 with u = 1.5 give 3
            // * (60 - 80) / 1.5 = -40.
            v[1].z = 3.0 * (f.GetControlPoint(2).x - f.GetControlPoint(3).x) / u;
            v[2].z = -v[2].x * Slope(a.GetControlPoint(3), a.GetControlPoint(2));
        }
    } else if ((type == CBasicSail::GaffLow || type == CBasicSail::GaffTopsail ||
                (type == CBasicSail::Spinnaker && high)) &&
               m_position == 1.0 && !high) {
        if (SplitEdgeAtDraft(sail.GetGaffCurveData(), C, m_draft, f, a)) {
            // Gaff depth rises, so these slopes keep their sign.
            v[0].z = v[0].x * Slope(f.GetControlPoint(0), f.GetControlPoint(1));
            v[1].z = v[1].x * Slope(f.GetControlPoint(3), f.GetControlPoint(2));
            v[2].z = v[2].x * Slope(a.GetControlPoint(3), a.GetControlPoint(2));
        }
    }
    Turn(m_twistMatrix, v);
    if ((m_planeFollowsFoot && m_position != 1.0) || (m_position == 0.0 && !neg))
        Turn(m_footPlane, v);
    else if (m_position != 1.0 || high) {
        if (sail.GetGaffSpreadSection() || m_headParallel)
            Turn(m_sectionAngle, v);
    } else {
        Turn(m_peak, v);
    }
    for (int i = 0; i < 3; ++i)
        out[i] = Point3i(v[i]);
}

// Follows calc_known_positions_genoa, with the foot plane turn before the twist. On the foot, z is
// the sine of the edge's slope angle times the full handle length: a slope of 0.75 has the sine
// 0.6, so a handle of 500 gets z = -300. The x and y parts are not shortened in return.
void CSailSection::calc_tangents_genoa(double entry, double exit, Point3i out[3])
{
    CBasicSail& sail = *m_sail;
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();
    const double C = m_chordLength;
    Point3d v[3];
    PlainTangents(entry, exit, v);
    const double E = m_entryMag * C;
    const double M = m_midMag * C;
    const double X = m_exitMag * C;
    BezierCurve f;
    BezierCurve a;
    if (m_position == 0.0 && !neg && SplitEdgeAtDraft(sail.GetFootCurveData(), C, m_draft, f, a)) {
        v[0].z = -std::sin(std::atan(Slope(f.GetControlPoint(0), f.GetControlPoint(1)))) * E;
        v[1].z = -std::sin(std::atan(Slope(a.GetControlPoint(0), a.GetControlPoint(1)))) * M;
        v[2].z = -std::sin(std::atan(Slope(a.GetControlPoint(3), a.GetControlPoint(2)))) * X;
    }
    if ((m_planeFollowsFoot && (m_position != 1.0 || high)) || (m_position == 0.0 && !neg))
        Turn(m_footPlane, v);
    Turn(m_twistMatrix, v);
    if (m_position == 1.0)
        Turn(m_peak, v);
    for (int i = 0; i < 3; ++i)
        out[i] = Point3i(v[i]);
}

// Reads the chord length and end points from calc_known_positions_spin, so it must run after it.
// The twist matrix is not applied; an asymmetric section instead turns its tangents by the angle
// of the chord those points already carry, and a symmetric one does without.
void CSailSection::calc_tangents_spin(double entry, double exit, Point3i out[3])
{
    CBasicSail& sail = *m_sail;
    const bool neg = SailHasNegSections();
    const bool high = SailHasHighSections();
    const bool asym = IsAsym();
    const double C = m_chordLength;
    Point3d v[3];
    PlainTangents(entry, exit, v);
    const double E = m_entryMag * C;
    const double M = m_midMag * C;
    const double X = m_exitMag * C;
    CEditableCurve* foot = sail.GetFootCurveData();
    BezierCurve f;
    BezierCurve a;
    if (m_position == 0.0 && !neg && SplitEdgeAtDraft(foot, C, m_draft, f, a)) {
        // The pointers need no check here, since the split succeeds only when the foot has a
        // curve.
        const BezierCurve& k = *foot->GetSimpleCurve();
        const bool perp = sail.GetSpinLeechPerp();
        const double footSlope = Slope(k.GetControlPoint(0), k.GetControlPoint(1));
        v[0].z = perp ? -std::sin(std::atan(footSlope)) * E : -3.0 * v[0].x * footSlope;
        const double aftSlope = Slope(a.GetControlPoint(3), a.GetControlPoint(2));
        if (perp) {
            // An asymmetric leech follows its own end of the foot curve. A symmetric one reuses
            // the luff's slope with the sign reversed, so the two ends mirror each other.
            const double q = asym ? std::atan(aftSlope) : -std::atan(Slope(f.GetControlPoint(0), f.GetControlPoint(1)));
            v[2].z = -std::sin(q) * X;
        } else {
            v[2].z = -2.0 * v[2].x * aftSlope;
        }
        if (asym) {
            const Point3i& f2 = f.GetControlPoint(2);
            const Point3i& f3 = f.GetControlPoint(3);
            const double q = f2.x == f3.x ? 0.0 : std::atan(Slope(f3, f2));
            v[1].z = -std::sin(q) * M;
        }
    }
    if (asym) {
        // The angle of the placed chord in x-y, or 0 when both ends share the same x.
        const double run = m_points[2].x - m_points[0].x;
        const double h = run == 0.0 ? 0.0 : std::atan((m_points[2].y - m_points[0].y) / run);
        Turn(TurnZ(h), v);
    }
    if (neg && m_planeFollowsFoot && (m_position != 1.0 || high))
        Turn(m_footPlane, v);
    for (int i = 0; i < 3; ++i)
        out[i] = Point3i(v[i]);
}

// Handle lengths are fractions of the chord, and the angles are in degrees from it. Chord 2000,
// entry magnitude 0.5 and entry angle 30 give about (866, 500, 0). The draft tangent lies along
// the chord because the camber peaks there, and a negative exit angle brings the curve back
// towards the chord.
void CSailSection::PlainTangents(double entry, double exit, Point3d v[3]) const
{
    const double C = m_chordLength;
    const double E = m_entryMag * C;
    const double M = m_midMag * C;
    const double X = m_exitMag * C;
    const double e = entry * modelunits::kDegree;
    const double x = exit * modelunits::kDegree;
    v[0] = Point3d(std::cos(e) * E, std::sin(e) * E, 0.0);
    v[1] = Point3d(M, 0.0, 0.0);
    v[2] = Point3d(std::cos(x) * X, std::sin(x) * X, 0.0);
}

// Gives the tangents in the section's own frame, with no edge slope or turn. m_chordLength must
// already be set, as it scales all three.
void CSailSection::calc_tangents_simple(double entry, double exit, Point3i out[3]) const
{
    Point3d v[3];
    PlainTangents(entry, exit, v);
    for (int i = 0; i < 3; ++i)
        out[i] = Point3i(v[i]);
}

// ---- Halves ----------------------------------------------------------------------------------

void CSailSection::calc_bezier_curves()
{
    // Scales the draft tangent for the aft half only. A forward span of 1200 and an aft span of
    // 1800 give 1.5, so the longer half gets the longer handle. Spinnakers and sections without a
    // forward span keep 1.
    double k = 1.0;
    const double fore = ExactDifference(m_points[1], m_points[0]).norm();
    if (fore != 0.0 && !IsSpinnaker()) {
        if (m_sail != nullptr && m_sail->GetUseForeAftMaxHandleLength())
            k = m_midMagAft / m_midMag;
        else
            k = ExactDifference(m_points[2], m_points[1]).norm() / fore;
    }
    // Both halves use the same draft point and tangent direction, so they join without a kink; k
    // changes only the handle length.
    m_curves[0].ControlFromTangents(m_points[0], m_points[1], m_points[3], m_points[4]);
    m_curves[1].ControlFromTangents(m_points[1], m_points[2], m_points[4] * k, m_points[5]);
}

// Copies the halves to the surface curves. A genoa without import data is rebuilt first, which
// also replaces m_curves; keepLuff leaves its luff point where it is.
void CSailSection::build_surface_curves(bool keepLuff)
{
    const bool genoa = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Genoa &&
                       m_sail->GetImportData3DM() == nullptr;
    if (genoa && !keepLuff) {
        // The luff moves along the section onto the luff curve.
        const int depth = m_sail->GetLuffCurveDepthAt(m_position);
        const double a = Inclination(m_sail->GetOrigin(MAST_MAX_BEND), m_sail->GetHead(true, MAST_MAX_BEND));
        const Point3i start = m_curves[0].GetControlPoint(0);
        const double b = Inclination(start, m_curves[1].GetControlPoint(3));
        // Depth is measured square to the luff, so a move s along the section gains s * sin(a - b)
        // of it. A depth of 50 at 30 degrees between luff and section therefore needs a move of
        // about 100. Parallel lines give no move.
        const double across = std::sin(a - b);
        const int s = across == 0.0 ? 0 : truncate(depth / across);
        // A negative move leaves the curve and continues straight ahead of the luff, against the
        // direction in which the forward half starts. A positive one walks along the forward half
        // by arc length.
        if (s <= 0) {
            m_luffPos = start + AheadOfLuff(m_curves[0]) * static_cast<double>(s);
        } else {
            m_luffPos = m_curves[0].Evaluate(m_curves[0].FindtAtLength(s));
        }
        // Chord, points and tangents must be worked out again, since the section now starts at the
        // moved luff point.
        calc_known_positions_genoa();
        calc_tangents_genoa(m_entryAngle, m_exitAngle, m_points + 3);
    }
    if (genoa)
        calc_bezier_curves();
    m_surfaceCurves[0] = m_curves[0];
    m_surfaceCurves[1] = m_curves[1];
}

// Turns the section about its luff to leech chord by an angle taken from v's y and z parts. Equal
// y and z give atan(1) = 45 degrees and a turn of -45; z = 0 gives +90, and y = 0 gives no turn.
// The flag stops a second call from adding to the turn until the next rebuild.
void CSailSection::DoSpinRotate(Point3i v)
{
    if (m_spinRotated)
        return;
    double w = 0.0;
    if (v.y != 0) {
        const double a = std::atan(static_cast<double>(v.z) / v.y);
        w = a > 0.0 ? a - modelunits::kHalfPi : a + modelunits::kHalfPi;
    }
    const Point3i a = m_curves[0].GetControlPoint(0);
    const Point3i b = m_curves[1].GetControlPoint(3);
    // The two chord ends lie on the axis and are left out. The draft point is stored in both
    // halves and gets the same turn in each, which keeps them joined.
    for (int i = 1; i < 4; ++i)
        m_curves[0].GetControlPoint(i) = m_curves[0].GetControlPoint(i).rotateAbout(a, b, w);
    for (int i = 0; i < 3; ++i)
        m_curves[1].GetControlPoint(i) = m_curves[1].GetControlPoint(i).rotateAbout(a, b, w);
    for (BezierCurve& c : m_curves) {
        const Point3i p[4] = {c.GetControlPoint(0), c.GetControlPoint(1), c.GetControlPoint(2), c.GetControlPoint(3)};
        c.SetControlPoints(p);
    }
    // GetCamberAt needs this angle to undo the turn on the foot section.
    m_spinRotation = w;
    m_spinRotated = true;
    build_surface_curves(false);
}

// ---- Camber along the chord ------------------------------------------------------------------

double CSailSection::GetCamberAt(double x)
{
    // Cuts the section with a plane square to the chord at the fraction x and returns the depth
    // there in percent of the chord: a depth of 240 on a chord of 2000 gives 12. If neither half
    // meets the plane, the result is 0.
    const Point3i A = m_curves[0].GetControlPoint(0);
    const Point3i B = m_curves[1].GetControlPoint(3);
    const double chord = (B - A).norm();
    if (chord == 0.0)
        return 0.0;
    const Point3d n = (B - A).normalize();
    const Point3i Q = A + n * (x * chord);
    Point3i hit;
    double t = 0.0;
    int depth = 0;
    if (m_curves[0].PlaneIntersectPoint(Q, n, hit, t) || m_curves[1].PlaneIntersectPoint(Q, n, hit, t)) {
        if (m_position == 0.0 && !m_clew) {
            // The foot section is measured as it lay before its spinnaker turn.
            hit = hit.rotateAbout(A, B, -m_spinRotation);
            // Only x and y count on the foot, so the drop of the foot curve in z does not add to
            // its camber.
            const double dx = hit.x - Q.x;
            const double dy = hit.y - Q.y;
            depth = roundHalfUp(std::sqrt(dx * dx + dy * dy));
        } else {
            depth = roundHalfUp((hit - Q).norm());
        }
    }
    return depth / chord * 100.0;
}

// The half's crossing with the plane normal to the chord at the fraction, laid into
// z = 0, and the camber depth there.
void CSailSection::CurvePosAt(int half, double fraction, Point3i& pos, int& depth)
{
    RebuildIfDirty();
    const Point3i A = m_curves[0].GetControlPoint(0);
    const Point3i B = m_curves[1].GetControlPoint(3);
    const Point3d n = (B - A).normalize();
    const Point3i Q = A + n * (fraction * (B - A).norm());
    Point3i hit;
    double t = 0.0;
    // When the half misses the plane, pos keeps its earlier value, while the depth is still worked
    // out.
    if (m_curves[half].PlaneIntersectPoint(Q, n, hit, t)) {
        hit.z = 0;
        pos = hit;
    }
    depth = truncate(m_chordLength * GetCamberAt(fraction) / 100.0);
}

Point3i& CSailSection::GetForwardCurvePos()
{
    // The rebuild must come before the call, because m_draftFraction is refreshed by it and is
    // read here as an argument. Draft 40 gives the fraction 0.2, midway between luff and draft.
    // The returned reference is to a member that the next call overwrites.
    RebuildIfDirty();
    CurvePosAt(0, m_draftFraction / 2.0, m_forwardCurvePos, m_forwardCamberDepth);
    return m_forwardCurvePos;
}

// Draft 40 gives (30 + 40) / 100 = 0.7. It reads m_draft itself, so the rebuild inside CurvePosAt
// comes early enough.
Point3i& CSailSection::GetAftCurvePos()
{
    // Midway between the draft and the leech.
    CurvePosAt(1, ((100.0 - m_draft) * 0.5 + m_draft) / 100.0, m_aftCurvePos, m_aftCamberDepth);
    return m_aftCurvePos;
}

double CSailSection::GetFwdCamber(bool asDepth)
{
    // Called for its side effect of refreshing m_forwardCamberDepth; the position is not used.
    GetForwardCurvePos();
    if (asDepth)
        return m_forwardCamberDepth;
    return m_chordLength == 0 ? 0.0 : static_cast<double>(m_forwardCamberDepth) / m_chordLength * 100.0;
}

double CSailSection::GetAftCamber(bool asDepth)
{
    GetAftCurvePos();
    if (asDepth)
        return m_aftCamberDepth;
    return m_chordLength == 0 ? 0.0 : static_cast<double>(m_aftCamberDepth) / m_chordLength * 100.0;
}

// ---- Genoa luff depth ------------------------------------------------------------------------

Point3i CSailSection::FindPointAtCurveDepthGenoa(double s)
{
    // Here s is a distance from the luff along the curve. Zero or a negative value goes straight
    // ahead of the luff, the same extension build_surface_curves uses.
    RebuildIfDirty();
    if (s > 0.0)
        return m_curves[0].Evaluate(m_curves[0].FindtAtLength(truncate(s)));
    return m_curves[0].GetControlPoint(0) + AheadOfLuff(m_curves[0]) * s;
}

// Reverses the step in build_surface_curves: a point 100 from the luff at 30 degrees between luff
// and section has a depth of 50. The distance carries no sign, so the sign comes from the angle
// alone. The curves are read as they stand, without a rebuild.
double CSailSection::FindGenoaLuffCurveDepth(Point3i p)
{
    const Point3i start = m_curves[0].GetControlPoint(0);
    const double a = Inclination(m_sail->GetOrigin(MAST_MAX_BEND), m_sail->GetHead(true, MAST_MAX_BEND));
    const double b = Inclination(start, m_curves[1].GetControlPoint(3));
    return (p - start).norm() * std::sin(a - b);
}

// ---- Measured rows and points along the curve ------------------------------------------------

void CSailSection::SetFromCurve(Point3d* pts, int n)
{
    // The row runs from luff to leech. With fewer than two points there is no chord, and the
    // section keeps its values.
    if (pts == nullptr || n < 2)
        return;
    const Point3d chord = pts[n - 1] - pts[0];
    const double chord2 = chord.x * chord.x + chord.y * chord.y + chord.z * chord.z;
    double deepest = 0.0;
    double where = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point3d d = pts[i] - pts[0];
        // The point's place along the chord as a fraction. On a chord from (0, 0) to (1000, 0),
        // the point (400, 120) gives 0.4 and a distance of 120, hence draft 40 and camber 12.
        const double lambda = chord2 == 0.0 ? 0.0 : (d.x * chord.x + d.y * chord.y + d.z * chord.z) / chord2;
        const double along = std::clamp(lambda, 0.0, 1.0);
        const double distance = (pts[i] - (pts[0] + chord * along)).norm();
        // The strict comparison keeps the first of several equally deep points; a straight row
        // leaves both camber and draft at 0.
        if (distance > deepest) {
            deepest = distance;
            where = lambda;
        }
    }
    const double length = std::sqrt(chord2);
    m_camber = length == 0.0 ? 0.0 : deepest / length * 100.0;
    m_draft = where * 100.0;
    const auto cosine = [](const Point3d& u, const Point3d& v) {
        const double nu = u.norm();
        const double nv = v.norm();
        if (nu == 0.0 || nv == 0.0)
            return 0.0;
        return (u.x * v.x + u.y * v.y + u.z * v.z) / (nu * nv);
    };
    // Rounding can push the cosine just above 1, where acos would return NaN.
    m_entryAngle = std::acos(std::min(1.0, cosine(pts[1] - pts[0], chord))) * kDegreesPerRadianFull;
    // The last leg is taken backwards from the leech, so its angle to the chord is close to 180
    // degrees: 160 becomes -(180 - 160) = -20.
    m_exitAngle = -(kPi - std::acos(std::min(1.0, cosine(pts[n - 2] - pts[n - 1], chord)))) * kDegreesPerRadianFull;
}

Point3i CSailSection::GetPointAlongSectionCurve(double t)
{
    // Each half gets an equal share of t whatever its length: 0.25 is the middle of the forward
    // half, 0.75 that of the aft half, and 0.5 the start of the aft half. Outside 0 to 1 the
    // origin is returned.
    RebuildIfDirty();
    if (t >= 0.0 && t < 0.5)
        return m_curves[0].Evaluate(2.0 * t);
    if (t >= 0.5 && t <= 1.0)
        return m_curves[1].Evaluate((t - 0.5) * 2.0);
    return Point3i(0, 0, 0);
}
