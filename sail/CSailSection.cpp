// The design section's parameters: construction and copying, the setters with their
// coupling rules, the girth searches, numbered access and the stored record.
#include "sail/CSailSection.h"

#include "geometry/curves/Ellipse.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "sail/CBasicSail.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <cstdlib>

// Keeps the parameters of one design section consistent while they are edited, copied and stored.
// Setters mark the section dirty and carry a change over to coupled values, such as the mirrored
// side of a spinnaker or the angles linked to camber and draft. Non-const getters of built points
// and curves go through RebuildIfDirty first, so several edits can share one rebuild. Girth is
// measured on the built curve, so asking for a girth means searching for the roach that produces
// it, rebuilding in each round.
IMPLEMENT_SERIAL(CSailSection, CObject, VERSIONABLE_SCHEMA | 5)

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The first schema held the roach in metres.
constexpr double kModelUnitsPerMetre = 100000.0;
// Degrees per radian as the twist-from-depth setters write it.
constexpr double kDegreesPerRadian = 180.0 / modelunits::kPi;
// The girth search: rounds, the tolerance in model units, the first roach tried and
// the first step's spacing.
constexpr int kGirthRounds = 15;
constexpr int kGirthTolerance = 5;
constexpr int kGirthStartRoach = 500;
constexpr int kGirthFirstStep = 100;
// A section's position is a fraction of the luff, below the foot or above the head for
// some sails; a stored one ten luffs away is no section of a sail, and the shape built
// at such a position leaves the int range.
constexpr double kMaxStoredPosition = 10.0;
// The ellipse factor a spinnaker section takes, exclusive bounds.
constexpr double kEllipseMax = 0.9;
// The widest a stored angle (degrees), a percentage (camber, draft) and a tangent
// magnitude or ellipse factor (fractions of the chord) may be: far beyond any section,
// yet small enough that the shape built from them keeps its lengths within an int.
constexpr double kMaxStoredAngle = 360.0;
constexpr double kMaxStoredPercent = 1000.0;
constexpr double kMaxStoredFactor = 100.0;
// A girth is measured on the built curve, which on a sail of the longest storable
// sides and roach runs beyond those lengths: what the section held is read back.
constexpr double kMaxStoredGirth = 10.0 * platform::kMaxStoredLength;

// The offsets the camber-linked angles keep from the computed ones.
struct AngleOffsets {
    // Both stay zero when the old camber or draft was zero, and the angles then take the computed
    // values as they are.
    double entry = 0.0;
    double exit = 0.0;
};

bool CamberLinked()
{
    // Missing settings count as not linked.
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetCamberLinked();
}

// The angle whose tangent is depth over width, degrees; a zero width gives a right
// angle of the depth's sign, and no depth no angle.
double DepthAngle(int depth, double width)
{
    // Tested first because 0 / 0 would give NaN when the width is zero too. A depth of 5000 over a
    // width of 5000 gives 45 degrees.
    if (depth == 0)
        return 0.0;
    return std::atan(depth / width) * kDegreesPerRadian;
}

} // namespace

bool CSailSection::ShapeWithinStoredRange() const
{
    // Written as "not wider than", so a NaN fails the test as well.
    const auto within = [](double v, double widest) { return std::fabs(v) <= widest; };
    return within(m_camber, kMaxStoredPercent) && within(m_draft, kMaxStoredPercent) &&
           within(m_entryAngle, kMaxStoredAngle) && within(m_exitAngle, kMaxStoredAngle) &&
           within(m_entryMag, kMaxStoredFactor) && within(m_midMag, kMaxStoredFactor) &&
           within(m_exitMag, kMaxStoredFactor);
}

// ---- Construction ----------------------------------------------------------------------------

CSailSection::CSailSection() = default;

CSailSection::CSailSection(CBasicSail& sail) : m_sail(&sail) {}

// An int is exact in a double, so the truncation in the constructor called here returns the same
// roach.
CSailSection::CSailSection(CBasicSail& sail, double camber, double draft, double twist, double entry, double exit,
                           double position, int roach)
    : CSailSection(&sail, camber, draft, twist, entry, exit, position, static_cast<double>(roach))
{
}

CSailSection::CSailSection(CBasicSail* sail, double camber, double draft, double twist, double entry, double exit,
                           double position, double roach)
    : m_sail(sail),
      m_camber(camber),
      m_draft(draft),
      m_twist(twist),
      m_entryAngle(entry),
      m_exitAngle(exit),
      m_position(position),
      m_roach(truncate(roach)),
      m_entryMag(0.35),
      m_exitMag(0.35)
{
}

// Built points and curves are not copied, and neither is the selection. The member list is kept by
// hand and differs from that of operator=, so a new parameter needs a decision in both.
CSailSection::CSailSection(const CSailSection& other)
    : CObject(),
      m_sail(other.m_sail),
      m_camber(other.m_camber),
      m_draft(other.m_draft),
      m_twist(other.m_twist),
      m_entryAngle(other.m_entryAngle),
      m_exitAngle(other.m_exitAngle),
      m_position(other.m_position),
      m_roach(other.m_roach),
      m_luffRoach(other.m_luffRoach),
      m_luffTwist(other.m_luffTwist),
      m_luffTwistDepth(other.m_luffTwistDepth),
      m_depthGiven(other.m_depthGiven),
      m_girth(other.m_girth),
      m_ellipse(other.m_ellipse),
      m_predictedLuff(other.m_predictedLuff),
      m_entryMag(other.m_entryMag),
      m_midMag(other.m_midMag),
      m_exitMag(other.m_exitMag),
      m_midMagAft(other.m_midMagAft),
      m_batten(other.m_batten),
      m_clew(other.m_clew),
      m_userClew(other.m_userClew),
      m_head(other.m_head),
      m_userHead(other.m_userHead),
      m_footLocked(other.m_footLocked)
{
}

CSailSection& CSailSection::operator=(const CSailSection& other)
{
    if (this == &other)
        return *this;
    m_sail = other.m_sail;
    m_camber = other.m_camber;
    m_draft = other.m_draft;
    m_entryAngle = other.m_entryAngle;
    m_exitAngle = other.m_exitAngle;
    m_position = other.m_position;
    m_twist = other.m_twist;
    m_roach = other.m_roach;
    m_selected = other.m_selected;
    m_luffTwist = other.m_luffTwist;
    m_luffRoach = other.m_luffRoach;
    m_entryMag = other.m_entryMag;
    m_midMag = other.m_midMag;
    m_exitMag = other.m_exitMag;
    m_midMagAft = other.m_midMagAft;
    m_depthGiven = other.m_depthGiven;
    m_luffTwistDepth = other.m_luffTwistDepth;
    m_girth = other.m_girth;
    m_ellipse = other.m_ellipse;
    m_clew = other.m_clew;
    m_userClew = other.m_userClew;
    // The curves still belong to the old parameters, so they have to be built again from the
    // copied ones.
    m_dirty = true;
    return *this;
}

// ---- Sail facts ------------------------------------------------------------------------------

bool CSailSection::IsSpinnaker() const
{
    // A section without a sail is of no type, so the spinnaker couplings in the setters do not
    // apply to it.
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker;
}

bool CSailSection::IsAsym() const
{
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Asym;
}

bool CSailSection::SailHasNegSections() const
{
    return m_sail != nullptr && m_sail->HasNegSections();
}

bool CSailSection::SailHasHighSections() const
{
    return m_sail != nullptr && m_sail->HasHighSections();
}

// ---- Parameter setters -----------------------------------------------------------------------

template <class Change>
void CSailSection::ChangeLinked(Change change)
{
    m_dirty = true;
    if (!CamberLinked()) {
        change();
        return;
    }
    // Linked angles follow camber and draft but keep the distance the user gave them. If the
    // computed entry angle goes from 30 to 36 and the section held 33, the offset of 3 is carried
    // over and the new angle is 39. The offsets must be taken before change() runs, while the old
    // camber and draft are still there.
    AngleOffsets offsets;
    if (m_camber != 0.0 && m_draft != 0.0) {
        double e0 = 0.0;
        double x0 = 0.0;
        compute_entry_exit_angles(m_camber / 100.0, m_draft / 100.0, e0, x0);
        offsets = {m_entryAngle - e0, m_exitAngle - x0};
    }
    change();
    // With a camber or draft of zero there is nothing to compute from, and the angles stay as they
    // were.
    if (m_camber != 0.0 && m_draft != 0.0) {
        double e1 = 0.0;
        double x1 = 0.0;
        compute_entry_exit_angles(m_camber / 100.0, m_draft / 100.0, e1, x1);
        m_entryAngle = e1 + offsets.entry;
        m_exitAngle = x1 + offsets.exit;
    }
}

void CSailSection::SetCamber(double camber, bool reapplyGirth)
{
    // A new camber alters the curve's length, so a spinnaker then searches for the roach that
    // restores its girth. Passing false for reapplyGirth leaves that out.
    ChangeLinked([&] { m_camber = camber; });
    if (IsSpinnaker() && reapplyGirth)
        SetGirth(m_girth);
}

void CSailSection::SetDraft(double draft)
{
    // A spinnaker section is symmetric: its deepest point stays mid-chord.
    ChangeLinked([&] { m_draft = IsSpinnaker() ? 50.0 : draft; });
}

void CSailSection::SetCamberDraftLinked(double camber, double draft)
{
    // Both values change inside one call, so the angle offsets are taken once from the old pair
    // and applied once to the new pair.
    ChangeLinked([&] {
        m_camber = camber;
        m_draft = draft;
    });
}

void CSailSection::SetTwist(double twist)
{
    m_dirty = true;
    m_twist = twist;
    if (m_sail != nullptr) {
        // The section at the sail's fixed end has no twist: position 1 on a gaff topsail, position
        // 0 on other sails unless they have sections below the foot.
        if (m_sail->GetSailType() == CBasicSail::GaffTopsail) {
            if (m_position == 1.0)
                m_twist = 0.0;
        } else if (m_position == 0.0 && !SailHasNegSections()) {
            m_twist = 0.0;
        }
    }
    if (IsSpinnaker())
        m_luffTwist = m_twist;
}

void CSailSection::SetTwistDepth(int depth)
{
    const double width = m_sail != nullptr ? m_sail->GetLeechWidth(m_position) : 0.0;
    // The width includes the roach on both sides: 4000 + 500 + 500 = 5000, so a depth of 5000
    // gives 45 degrees.
    SetTwist(DepthAngle(depth, width + m_luffRoach + m_roach));
}

void CSailSection::SetLuffTwistDepth(int depth)
{
    m_dirty = true;
    const double width = m_sail != nullptr ? m_sail->GetLeechWidth(m_position) : 0.0;
    m_luffTwist = DepthAngle(depth, width + m_luffRoach + m_roach);
    // SetTwist writes its result back to m_luffTwist, so its rule for the end sections also
    // overrides the luff angle just computed.
    if (IsSpinnaker())
        SetTwist(m_luffTwist);
    m_luffTwistDepth = (m_position == 0.0 || m_position == 1.0) ? 0 : depth;
    // From here on GetLuffTwistDepth returns the stored number instead of the y of the built luff
    // point.
    m_depthGiven = true;
}

int CSailSection::GetLuffTwistDepth()
{
    if (!m_depthGiven)
        m_luffTwistDepth = m_luffPos.y;
    return m_luffTwistDepth;
}

// The parameters angle and other refer to the section's two angle members. On a spinnaker the far
// end takes the opposite sign, so an entry of 40 makes the exit -40, and the roach is searched
// again to hold the girth.
void CSailSection::SetEndAngle(double& angle, double& other, double value)
{
    m_dirty = true;
    angle = value;
    if (IsSpinnaker()) {
        other = -value;
        SetGirth(m_girth);
    }
}

void CSailSection::SetEntryA(double angle)
{
    SetEndAngle(m_entryAngle, m_exitAngle, angle);
}

void CSailSection::SetExitA(double angle)
{
    SetEndAngle(m_exitAngle, m_entryAngle, angle);
}

void CSailSection::SetEntryMag(double m)
{
    m_dirty = true;
    m_entryMag = m;
    // The two ends of a spinnaker section share one magnitude, whichever setter is used.
    if (IsSpinnaker())
        m_exitMag = m;
}

void CSailSection::SetExitMag(double m)
{
    m_dirty = true;
    m_exitMag = m;
    if (IsSpinnaker())
        m_entryMag = m;
}

void CSailSection::SetPosition(double p)
{
    m_dirty = true;
    // A position outside -0.5 to 2.0, or NaN, is ignored and the old one stays.
    if (p >= -0.5 && p <= 2.0)
        m_position = p;
}

void CSailSection::SetRoach(int roach)
{
    m_dirty = true;
    // The foot section has no roach unless the sail has sections below the foot. The next test
    // does the same for the head on a sail with sections above it.
    m_roach = (SailHasNegSections() || m_position != 0.0) ? roach : 0;
    if (m_head && SailHasHighSections())
        m_roach = 0;
    if (IsSpinnaker())
        m_luffRoach = m_roach;
    if (m_sail == nullptr)
        return;
    // Built at once instead of being left to the dirty flag, because the girth on the next line is
    // read from the new curve.
    rebuild_bezier();
    m_girth = m_curveLength;
}

void CSailSection::SetLuffRoach(int roach)
{
    m_dirty = true;
    // At position 0 the given value is dropped, but a spinnaker still copies the luff roach it
    // already had to the other side.
    if (m_position != 0.0)
        m_luffRoach = roach;
    if (IsSpinnaker())
        m_roach = m_luffRoach;
}

void CSailSection::SetEllipse(double e, bool apply)
{
    // The negated form also turns away NaN. An accepted factor is either just stored or, with
    // apply, fitted to the present girth.
    if (!(e > 0.0 && e < kEllipseMax))
        return;
    if (apply)
        SetGirth(m_girth, e);
    else
        m_ellipse = e;
}

// ---- Girth searches --------------------------------------------------------------------------

void CSailSection::RunGirthSearch(int girth, bool asym, bool halfStepBoth)
{
    // Errors and roach differences are taken wide, and a search that would carry the
    // roach beyond any sail's stops there: the shape is never built from such a roach.
    const auto outOfRange = [](double roach) { return !(std::fabs(roach) <= platform::kMaxStoredLength); };
    // A secant search on the girth error, started from an invented earlier point 100 units below
    // the luff roach with an error of 100. Suppose both roaches are 500, 200 of girth is missing
    // and each unit of roach adds 2. The invented slope is +1, so the first step goes down to 400.
    // From there the slope is the real -2, and half steps lead through 500, 550, 575, 587, 593 and
    // 596 to 598, where 4 are missing and the search ends.
    long long previousRoach = static_cast<long long>(m_luffRoach) - kGirthFirstStep;
    long long previousError = kGirthFirstStep;
    bool stepped = false;
    for (int round = 0; round < kGirthRounds; ++round) {
        if (outOfRange(m_roach) || outOfRange(m_luffRoach))
            break;
        rebuild_bezier();
        const long long error = static_cast<long long>(girth) - m_curveLength;
        stepped = false;
        if (std::llabs(error) <= kGirthTolerance)
            break;
        // Equal errors, or a roach that did not move, give no slope to follow.
        if (error == previousError || previousRoach == m_roach)
            continue;
        // The tests above keep both the divisor and the slope away from zero.
        const double slope = static_cast<double>(previousError - error) / static_cast<double>(previousRoach - m_roach);
        const double step = static_cast<double>(error) / slope;
        // The sum floor(x + 0.5) rounds to the nearest unit. When luff and leech move together
        // each takes half the step; an asymmetric sail whose luff stays put takes the whole step
        // on the leech.
        const double next = m_roach - std::floor((asym && !halfStepBoth ? step : step * 0.5) + 0.5);
        // Checked while next is still a double, so the conversion to int below stays in range.
        if (outOfRange(next))
            break;
        previousRoach = m_roach;
        previousError = error;
        m_roach = static_cast<int>(next);
        if (halfStepBoth || !asym)
            m_luffRoach = m_roach;
        stepped = true;
    }
    // A search that ran out of rounds took a last step without building it: build it,
    // so that the girth kept is this roach's own and a reload finds it settled.
    if (stepped)
        rebuild_bezier();
    // The measured girth is kept, not the requested one: the search traced above, asked for 10000,
    // would keep 9996.
    m_girth = m_curveLength;
}

void CSailSection::SetGirth(int girth)
{
    m_dirty = true;
    // Without a sail no curve can be measured, so the request is stored as it is.
    if (m_sail == nullptr) {
        m_girth = girth;
        return;
    }
    // The foot has no roach to search with. The requested girth is not used: m_girth takes the
    // sail's finished foot if finished lengths are in use, and otherwise stays as it was.
    if (m_position == 0.0 && (!SailHasNegSections() || IsSpinnaker())) {
        m_roach = m_luffRoach = 0;
        if (m_sail->GetUsingFinishedLengths())
            m_girth = m_sail->GetFinihsedFoot();
        return;
    }
    if (m_position == 1.0) {
        m_roach = m_luffRoach = 0;
        return;
    }
    const bool asym = IsAsym();
    // The search needs a starting roach. For an asymmetric sail it is the luff roach scaled by the
    // aft and forward shares of the chord: with a draft of 40 and a luff roach of 300, 60 / 40 *
    // 300 = 450.
    if (m_roach == 0) {
        // A draft of 0 has no aft share to scale the luff roach by: start as the
        // other sails do.
        if (asym && m_draft != 0.0)
            m_roach = truncate((100.0 - m_draft) / m_draft * m_luffRoach);
        else if (asym)
            m_roach = kGirthStartRoach;
        else
            m_roach = m_luffRoach = kGirthStartRoach;
    }
    RunGirthSearch(girth, asym, false);
}

// Unlike SetGirth, this moves luff and leech roach together, and the foot takes the finished
// length whether or not finished lengths are in use.
void CSailSection::InitAsymGirth(int girth)
{
    m_dirty = true;
    if (m_sail == nullptr) {
        m_girth = girth;
        return;
    }
    if (m_position == 0.0) {
        m_roach = m_luffRoach = 0;
        m_girth = m_sail->GetFinihsedFoot();
        return;
    }
    if (m_position == 1.0) {
        m_roach = m_luffRoach = 0;
        return;
    }
    if (m_roach == 0)
        m_roach = m_luffRoach = kGirthStartRoach;
    RunGirthSearch(girth, true, true);
}

// Shapes the section as an ellipse arc of the given girth, then lets the plain SetGirth correct
// the roach on the curve really built.
void CSailSection::SetGirth(int girth, double ellipse)
{
    m_dirty = true;
    m_ellipse = ellipse;
    m_girth = girth;
    if (m_sail == nullptr)
        return;
    const int width = m_sail->GetLeechWidth(m_position);
    Ellipse arc;
    arc.eccentricity = ellipse;
    arc.girth = girth;
    arc.heightFraction = m_camber / 100.0;
    arc.FitToGirth(width);
    // The angles are written directly, since SetEntryA would start a girth search on a spinnaker
    // before the magnitudes and roach are set.
    m_entryAngle = arc.GetStartTangent();
    m_exitAngle = -m_entryAngle;
    const double x0 = arc.GetStartX();
    if (x0 != 0.0) {
        // The end tangent of a cubic Bezier is three times its control leg, here taken as a
        // fraction of the arc's full width 2 * x0. A leg of 1400 with x0 = 6000 gives 4200 / 12000
        // = 0.35. The guard avoids dividing by zero.
        m_entryMag = m_exitMag = 3.0 * arc.GetControlLength(false) / (2.0 * x0);
        m_midMag = 3.0 * arc.GetControlLength(true) / (2.0 * x0);
    }
    // Foot and head keep the fitted angles and magnitudes, but have no roach and need no search.
    if (m_position == 0.0 || m_position == 1.0) {
        m_roach = m_luffRoach = 0;
        return;
    }
    // The arc's overhang on each side: x0 = 5500 over a width of 10000 gives a roach of 500.
    m_roach = m_luffRoach = truncate(x0 - width / 2);
    SetGirth(girth);
}

// ---- Numbered access -------------------------------------------------------------------------

void CSailSection::SetParam(int type, double value, bool reapplyGirth)
{
    switch (type) {
    case Camber:
        SetCamber(value, reapplyGirth);
        break;
    case Draft:
        SetDraft(value);
        break;
    case Twist:
        SetTwist(value);
        break;
    case EntryAngle:
        SetEntryA(value);
        break;
    case ExitAngle:
        // Numbered access shows the exit angle with its sign reversed. Setting 12 stores -12, and
        // GetParam turns it back into 12.
        SetExitA(-value);
        break;
    case Roach:
        SetRoach(truncate(value));
        break;
    case LuffTwistDepth:
        SetLuffTwistDepth(truncate(value));
        break;
    case LuffRoach:
        SetLuffRoach(truncate(value));
        break;
    case MidMagAft:
        m_midMagAft = value;
        break;
    case EntryMag:
        SetEntryMag(value);
        break;
    case MidMag:
        SetMidMag(value);
        break;
    case ExitMag:
        SetExitMag(value);
        break;
    case Girth:
        SetGirth(truncate(value));
        break;
    case EllipseFactor:
        // The same bounds as in SetEllipse, but other sails ignore the factor here.
        if (IsSpinnaker() && value > 0.0 && value < kEllipseMax)
            SetGirth(m_girth, value);
        break;
    // An unknown number changes nothing. FwdCamber ends here too, as it can be read by number but
    // not set.
    default:
        break;
    }
}

double CSailSection::GetParam(int type)
{
    switch (type) {
    case Camber:
        return m_camber;
    case Draft:
        return m_draft;
    case Twist:
        return m_twist;
    case EntryAngle:
        return m_entryAngle;
    case ExitAngle:
        return -m_exitAngle;
    case Roach:
        return m_roach;
    case LuffTwistDepth:
        return GetLuffTwistDepth();
    case LuffRoach:
        return m_luffRoach;
    case MidMagAft:
        return m_midMagAft;
    case EntryMag:
        return m_entryMag;
    case MidMag:
        return m_midMag;
    case ExitMag:
        return m_exitMag;
    case Girth:
        return m_girth;
    case EllipseFactor:
        return m_ellipse;
    case FwdCamber:
        return GetFwdCamber(false);
    default:
        return 0.0;
    }
}

// ---- Built geometry --------------------------------------------------------------------------

Point3i& CSailSection::GetPoint(int i)
{
    // The reference leads into the section's own array, so a later rebuild can change what the
    // caller sees. The index is not checked.
    RebuildIfDirty();
    return m_points[i];
}

Point3i& CSailSection::GetLuffPos()
{
    RebuildIfDirty();
    return m_luffPos;
}

Point3i& CSailSection::GetLeechPos()
{
    RebuildIfDirty();
    return m_leechPos;
}

Point3i CSailSection::GetMaxPos()
{
    RebuildIfDirty();
    // The start of the second curve is the joint between the entry and exit halves.
    return m_curves[1].GetControlPoint(0);
}

BezierCurve* CSailSection::GetBezierCurve(int i)
{
    RebuildIfDirty();
    return &m_curves[i];
}

BezierCurve* CSailSection::GetSurfaceCurve(int i)
{
    RebuildIfDirty();
    return &m_surfaceCurves[i];
}

BezierCurve& CSailSection::GetPrediction(int i)
{
    RebuildIfDirty();
    return m_prediction[i];
}

void CSailSection::GetTangentPoints(Point3i& a, Point3i& b, Point3i& c, Point3i& d)
{
    RebuildIfDirty();
    a = m_curves[0].GetControlPoint(1);
    b = m_curves[0].GetControlPoint(2);
    c = m_curves[1].GetControlPoint(1);
    d = m_curves[1].GetControlPoint(2);
}

void CSailSection::SetTangentPoints(Point3i a, Point3i b, Point3i c, Point3i d)
{
    // Just the inner control points move; the ends and the joint stay. The surface curves derive
    // from these curves and have to be built again afterwards.
    m_curves[0].SetControlPoint(1, a);
    m_curves[0].SetControlPoint(2, b);
    m_curves[1].SetControlPoint(1, c);
    m_curves[1].SetControlPoint(2, d);
    build_surface_curves(false);
}

void CSailSection::UpdateLeechPos(Point3i leech, Point3i max)
{
    if (m_footLocked)
        return;
    m_points[2] = leech;
    m_points[1] = max;
    m_leechPos = leech;
    calc_bezier_curves();
    // The surface curves become plain copies here, without a call to build_surface_curves.
    m_surfaceCurves[0] = m_curves[0];
    m_surfaceCurves[1] = m_curves[1];
    // Cleared so that the next getter does not rebuild the section over the points just given.
    m_dirty = false;
    // Read back from the curve's end, in case calc_bezier_curves placed it elsewhere than the
    // point passed in.
    m_leechPos = m_curves[1].GetControlPoint(3);
}

int CSailSection::GetCamberDepth() const
{
    // Uses the chord of the last build: a camber of 12 on a chord of 5000 is 600 deep.
    return roundHalfUp(m_camber / 100.0 * m_chordLength);
}

double CSailSection::GetEntryPhysical() const
{
    const Point3i leg = m_surfaceCurves[0].GetControlPoint(1) - m_surfaceCurves[0].GetControlPoint(0);
    // A leg with no x extent reports 0, not a right angle.
    if (leg.x == 0)
        return 0.0;
    double a = std::atan2(static_cast<double>(leg.y), static_cast<double>(leg.x));
    // Brings the angle into 0 to 360 degrees: a leg of (100, -100) gives -45, reported as 315.
    if (a < 0.0)
        a += modelunits::kTwoPi;
    return a * kDegreesPerRadian;
}

double CSailSection::GetExitPhysical() const
{
    // The leg runs from the end of the curve back to its control point. Because atan takes the
    // ratio, the result lies between -90 and 90: (-100, 100) gives -45.
    const Point3i leg = m_surfaceCurves[1].GetControlPoint(2) - m_surfaceCurves[1].GetControlPoint(3);
    if (leg.x == 0)
        return 0.0;
    return std::atan(static_cast<double>(leg.y) / leg.x) * kDegreesPerRadian;
}

void CSailSection::GetCurvePoints(Point3i out[3]) const
{
    out[0] = m_curves[0].GetControlPoint(0);
    out[1] = m_curves[1].GetControlPoint(0);
    out[2] = m_curves[1].GetControlPoint(3);
}

// ---- Stored record ---------------------------------------------------------------------------

void CSailSection::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailSection));
    if (ar.IsStoring()) {
        // The order here must match the reading below. The sail pointer and the clew, head and
        // batten members are not in the record.
        ar << m_camber << m_draft << m_entryAngle << m_exitAngle << m_position << m_twist << m_roach << m_luffTwist
           << m_luffRoach << m_entryMag << m_midMag << m_exitMag << m_depthGiven << m_luffTwistDepth << m_girth
           << m_ellipse << m_midMagAft;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_camber >> m_draft >> m_entryAngle >> m_exitAngle >> m_position >> m_twist;
    if (schema >= 2) {
        ar >> m_roach;
    } else {
        // The roach is a double in a schema 1 record, so reading it as an int would shift the
        // fields after it. A stored 0.05 becomes 5000.
        double metres = 0.0;
        ar >> metres;
        m_roach = roundHalfUp(metres * kModelUnitsPerMetre);
    }
    if (schema >= 3)
        ar >> m_luffTwist >> m_luffRoach >> m_entryMag >> m_midMag >> m_exitMag;
    if (schema >= 4)
        ar >> m_depthGiven >> m_luffTwistDepth >> m_girth >> m_ellipse;
    else
        m_depthGiven = false;
    if (schema >= 5)
        ar >> m_midMagAft;
    // The checks run after the last field and for old schemas too, so they also cover values the
    // record did not contain.
    for (int length : {m_roach, m_luffRoach, m_luffTwistDepth})
        platform::CheckStoredLength(ar, length);
    platform::CheckStoredRange(ar, m_girth, -kMaxStoredGirth, kMaxStoredGirth);
    platform::CheckStoredRange(ar, m_position, -kMaxStoredPosition, kMaxStoredPosition);
    for (double angle : {m_entryAngle, m_exitAngle, m_twist, m_luffTwist})
        platform::CheckStoredRange(ar, angle, -kMaxStoredAngle, kMaxStoredAngle);
    for (double percent : {m_camber, m_draft})
        platform::CheckStoredRange(ar, percent, -kMaxStoredPercent, kMaxStoredPercent);
    for (double factor : {m_entryMag, m_midMag, m_exitMag, m_midMagAft, m_ellipse})
        platform::CheckStoredRange(ar, factor, -kMaxStoredFactor, kMaxStoredFactor);
    // The record holds parameters without built geometry, so the curves must be made before they
    // are used.
    m_dirty = true;
}
