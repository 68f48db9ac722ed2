// The legacy head and main sails' shape computation: the head, the section tables
// from the stations, the clew solved so that the measured edges meet the design, the
// luff from the forestay sag or the mast bend, the leech from its round and twist, the
// foot from its round, and the rig a mainsail completes.
#include "legacy/curves/CPoly.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/curves/Splines2d.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CShape.h"
#include "legacy/model/CSail.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using legacyunits::kDegreesPerRadian;
using legacyunits::kQuarterTurn;

constexpr int kStations = CSail::kStations;
// The clew solves: their rounds, the corrections after which they beep, the tolerance
// on every measured length, the damping of each correction, and how far a first clew
// must lie from the present one to be adopted.
constexpr int kClewRounds = 43;
constexpr int kBeepCorrections = 42;
constexpr double kClewTolerance = 0.3;
constexpr double kClewDamping = 0.9;
constexpr double kAdoptDistance = 4.0;
// No foot blending.
constexpr double kNoBlend = -100.0;
// A genoa shape whose foot blend height is at or below this fraction gets no foot blending.
constexpr double kLeastShapeBlend = 0.01;
// The share of the largest sag that the by-height first clew adds to the LP.
constexpr double kSagShareOfLP = 0.8;
// The arc over a chord of 2 that turns a chord length into an arc length.
constexpr double kUnitChord = 2.0;
// A mainsail whose design leech is shorter is placed by its clew height.
constexpr double kLeastLeech = 1.0;
constexpr double kLeastLeechRound = 0.001;
constexpr int kFootPoints = 10;
constexpr int kFootPlanGrow = 21;
constexpr int kLeechPoints = 10;
constexpr int kLeechPlanGrow = 10;
constexpr int kLeechOffsetPoints = 6;
constexpr int kComputeDraftStations = 11;
// These are intervals, not points: with the start taken separately, the bend is sampled at 50
// places from 0 to 1.
constexpr int kBendSamples = 49;
// The forestay sag formula's constants.
constexpr double kSagAngleScale = 216.28;
constexpr double kSagAngleBase = 0.675;
constexpr double kSagExcessScale = 5.75;
constexpr double kSagExcessBase = 0.4;
constexpr double kSagTensionKnee = 14.0;
// Taken off the excess for each unit of g above the knee: g of 30 is 16 above it and takes off
// 0.3.
constexpr double kSagTensionSlope = 0.01875;
constexpr double kSagScale = 1.19e-7;
// A rig without a mast length takes this when the sail has no luff either.
constexpr double kLeastMastLength = 12.0;

// Runs the rounds of a clew solve; round measures and, unless the tolerance is met,
// corrects (returning false). The clew stays where the last correction put it; 42 or
// more corrections give the only notice, a beep.
template <class Round>
void SolveInRounds(Round round)
{
    int corrections = 0;
    for (int r = 0; r < kClewRounds; ++r) {
        if (round())
            break;
        ++corrections;
    }
    // Meeting the tolerance in the 43rd round still beeps, since 42 corrections came before it.
    if (corrections >= kBeepCorrections)
        MessageBeep(MB_OK);
}

// The clew-correction gains from the leech and foot directions.
struct ClewGains {
    double k1, k2, k3, k4;
};

// Solves for the clew move that changes the foot by dF and the leech by dL. Moving the clew by
// (dx, dz) lengthens the foot by dx cos(af) + dz sin(af) and the leech by dx sin(at) - dz cos(at);
// inverting that pair gives dx = k3 dF + k1 dL and dz = k4 dF + k2 dL. With a level foot and an
// upright leech the gains are k3 = 1, k2 = -1 and the others 0: a longer foot moves the clew aft,
// a longer leech lowers it.
ClewGains GainsOf(const CSail& sail)
{
    // at is the leech's lean from the vertical and af the foot's rise from the horizontal,
    // measured from the origin; the head must already be placed above the clew.
    const double at = std::atan((sail.clewX - sail.head.x) / (sail.head.z - sail.clewHeight));
    const double af = std::atan(sail.clewHeight / sail.clewX);
    return {std::sin(af) / std::cos(af - at), -std::cos(af) / std::cos(af - at), std::cos(at) / std::cos(at - af),
            std::sin(at) / std::cos(at - af)};
}

// The clew is taken from the origin, so clewX 4 and clewHeight 3 give 0.8.
double FootAngleCos(const CSail& sail) { return sail.clewX / std::hypot(sail.clewX, sail.clewHeight); }

// Half the arc over a chord of 2 with this camber.
double UnitArc(double camber)
{
    // Half the chord is 1, so half the arc is also the arc-to-chord ratio: dividing a length along
    // the cloth by it gives the straight chord. A radius of 2.6 gives about 1.026.
    const double r = CamberRadius(camber, kUnitChord);
    return std::asin(1 / r) * r;
}

double SheetingAngle(const CSail& sail) { return sail.base.sizes.rig.sheetingAngle; }

// A station value as a cubic look-up over the station heights.
double StationValue(CHMSail& sail, double h, double CSection::* value)
{
    // Reads the shape's stations directly rather than the section tables, but scales their height
    // fractions by head.z, so the head must be placed first.
    double heights[kStations];
    double values[kStations];
    for (int k = 0; k < kStations; ++k) {
        heights[k] = sail.HeightAt(sail.base.shape->sections[k].height);
        values[k] = sail.base.shape->sections[k].*value;
    }
    return TableInterpolate(heights, values, h, kStations);
}

void PlaceHeadOf(CSail& sail)
{
    // The luff length is laid along the raked luff, so the head's height is shorter than the luff
    // by cosRake. headAft is provisional here: it points straight aft until BuildLeech turns it
    // with the top twist.
    const double luffLength = sail.base.sizes.design.luffLength;
    sail.head.x = sail.sinRake * luffLength;
    sail.head.z = sail.cosRake * luffLength;
    sail.headAft = {sail.base.sizes.design.headWidth + sail.sinRake * luffLength, 0, sail.cosRake * luffLength};
}

// The head board's aft end, turned with the top station's twist.
void PlaceHeadBoard(CSail& sail)
{
    // Twist and sheeting are both in degrees and add up before the conversion to radians.
    const double a = (sail.base.shape->sections[kStations - 1].twist + SheetingAngle(sail)) / kDegreesPerRadian;
    const double width = sail.base.sizes.design.headWidth;
    sail.headAft = {sail.head.x + std::cos(a) * width, std::sin(a) * width, sail.head.z};
}

// The luff's first knot and its last at the head, on the sail's plane.
void SetLuffEnds(const point3d& first, const point3d& head, double* x, double* y, double* z)
{
    // Fills only knots 0 and 5; the caller must fill 1 to 4 before it hands over the arrays.
    x[0] = first.x;
    y[0] = first.y;
    z[0] = first.z;
    x[kStations - 1] = head.x;
    y[kStations - 1] = 0;
    z[kStations - 1] = head.z;
}

// A leech round below 0.001 in magnitude is stored back as 0.001.
double GuardedLeechRound(CSailSize& design)
{
    // This writes to the design itself, not to a copy. It keeps the camber given to CamberRadius
    // off zero, and a tiny negative round comes back as +0.001.
    if (std::fabs(design.leechRoundDepth) < kLeastLeechRound)
        design.leechRoundDepth = kLeastLeechRound;
    return design.leechRoundDepth;
}

// The y of a leech point (x, z) twisted from the luff point at its height.
double TwistedDepth(CHMSail& sail, double x, double z)
{
    // Needs the luff built and the twist table filled, and that table already includes the
    // sheeting angle. At 10 degrees, a point 2 aft of the luff lies about 0.35 further out in y.
    const point3d p = sail.luff.PointAtHeight(z);
    return p.y + std::tan(sail.twistTable.Evaluate(z).y / kDegreesPerRadian) * (x - p.x);
}

// Turns the leech round into six offsets from the clew (index 0) to the head (index 5). It works
// from the solved clew and the head, and recomputes the head board's aft end from the twist
// instead of reading headAft.
void LeechOffsetsOf(CSail& sail)
{
    CSailSize& design = sail.base.sizes.design;
    const double a = (sail.base.shape->sections[kStations - 1].twist + SheetingAngle(sail)) / kDegreesPerRadian;
    const double depth = GuardedLeechRound(design);
    const double dx = sail.head.x + std::cos(a) * design.headWidth - sail.clewX;
    const double dz = sail.head.z - sail.clewHeight;
    const double chord = std::sqrt(dx * dx + dz * dz);
    // The round is measured from the clew-to-head chord, so both ends stay on it.
    design.leechOffsets[0] = 0;
    design.leechOffsets[kStations - 1] = 0;
    const double radius = CamberRadius(depth / chord, chord);
    double xs[kComputeDraftStations];
    double ys[kComputeDraftStations];
    // The position is a percentage that is flipped because the offsets count up from the clew: 40
    // becomes 0.6.
    DraftStations(1 - design.leechRoundPosition / 100, xs, ys);
    for (int i = 1; i <= 4; ++i)
        design.leechOffsets[i] = DraftRoundOffset(depth, chord, radius, xs, ys, i / 5.0);
}

} // namespace

void CHMSail::Compute()
{
    // Must come first: HeightAt multiplies by head.z, and every table below uses those heights as
    // its knots.
    PlaceHead();
    const CShape& shape = *base.shape;
    const double sheeting = SheetingAngle(*this);
    double h[kStations];
    double camber[kStations], draft[kStations], twist[kStations], entryTotal[kStations], exitTotal[kStations];
    double entry[kStations], exit[kStations], entryTangent[kStations], exitTangent[kStations], top[kStations];
    for (int k = 0; k < kStations; ++k) {
        const CSection& s = shape.sections[k];
        h[k] = HeightAt(s.height);
        camber[k] = s.camber;
        draft[k] = s.draft;
        // Sheeting is folded in here, so code that reads twistTable must not add it again.
        twist[k] = s.twist + sheeting;
        double e = 0;
        double x = 0;
        // The section's camber and draft give the end angles of its basic curve; the totals add
        // the station's own entry and exit to them, while entryTable and exitTable keep the
        // station's values alone.
        SectionEndAngles(s.camber, s.draft, e, x);
        entryTotal[k] = s.entry + e;
        exitTotal[k] = x + s.exit;
        entry[k] = s.entry;
        exit[k] = s.exit;
        entryTangent[k] = s.tangents.entryTangent;
        exitTangent[k] = s.tangents.exitTangent;
        top[k] = s.tangents.topTangent;
    }
    camberTable.SetPoints(h, camber);
    draftTable.SetPoints(h, draft);
    twistTable.SetPoints(h, twist);
    entryTotalTable.SetPoints(h, entryTotal);
    exitTotalTable.SetPoints(h, exitTotal);
    entryTable.SetPoints(h, entry);
    exitTable.SetPoints(h, exit);
    entryTangentTable.SetPoints(h, entryTangent);
    exitTangentTable.SetPoints(h, exitTangent);
    topTangentTable.SetPoints(h, top);
    // Comes after the tables because building the leech reads twistTable, and before the seams and
    // plot points so that they see the solved clew.
    SolveClew();
    if (base.panels)
        base.panels->BuildSeamCurve();
    ComputePlotPoints();
}

void CSail::BuildFoot()
{
    // The foot ends at the leech's first point, so the leech must be built before the foot.
    const point3d clewEnd = leech.GetFirstPoint();
    CPoly plan;
    plan.SetSize(0, kFootPlanGrow);
    plan.Add({tack.x, tack.z});
    plan.Add({clewEnd.x, clewEnd.z});
    // The round depth is a length and becomes a ratio of the design foot length, which must not be
    // zero. The foot's round position is passed as it stands, unlike the leech's, which is a
    // percentage.
    const CSailSize& design = base.sizes.design;
    // A foot that rounds down from the chord.
    plan.BuildArcSection(kFootPoints, static_cast<float>(-(design.footRoundDepth / design.footLength)),
                         static_cast<float>(design.footRoundPosition));
    // The flat arc first: the section blending of the lift below reads the foot.
    foot.SetPointsFrom2d(plan, nullptr);
    CPoly3 lifted;
    BuildSurfaceCurve(lifted, kFootPoints, plan);
    foot.SetPoints(lifted);
}

void CMainSail::PlaceHead() { PlaceHeadOf(*this); }

void CGenoaSail::PlaceHead() { PlaceHeadOf(*this); }

// Solves the clew in one of two ways. By height, the clew height and LP are given and only clewX
// moves; otherwise the leech and foot lengths are given and both coordinates move. Whichever pair
// was not given is then written back to the design from the result.
void CGenoaSail::SolveClew()
{
    CRSSize& sizes = base.sizes;
    CSailSize& design = sizes.design;
    double* fore = sizes.rigging.foretriangle;
    const double c = std::cos(SheetingAngle(*this) / kDegreesPerRadian);
    // The LP is a ratio of foretriangle[5]; when that is unset, foretriangle[4] stands in, except
    // in clew mode 1.
    if (fore[5] == 0 && fore[4] > 0 && sizes.clewMode != 1)
        fore[5] = fore[4];
    const double j = fore[5];
    const CShape& shape = *base.shape;
    const auto blend = [&]() {
        // The height lies a fraction of the way from clew to head: clew at 100, head at 1100 and a
        // fraction of 0.2 give 300. It depends on clewHeight, so each round sets it again before
        // the edges are built.
        footBlendHeight = shape.GetFootBlendHeight() > kLeastShapeBlend && shape.sections[0].camber > shape.GetFootDepth()
                              ? clewHeight + (head.z - clewHeight) * shape.GetFootBlendHeight()
                              : kNoBlend;
    };
    if (sizes.IsClewByHeight(0) != 0) {
        clewHeight = design.clewHeight;
        // The ratio becomes a length here, to be compared with the measured lpRatio field, which
        // also holds a length.
        const double lp = design.lpRatio * j;
        // The LP is a length along the cloth, so it is reduced to a chord with station 1's camber,
        // then widened by the sag left by the last luff built.
        const double f = (lp / UnitArc(shape.sections[1].camber) + kSagShareOfLP * maxSag) * cosRake;
        // Finds the point at clewHeight that lies the chord's distance square to the raked luff:
        // the terms add up to clewHeight * tanRake plus that distance over cosRake, then scaled by
        // the sheeting cosine.
        const double x = ((tanRake * f + clewHeight) * tanRake + f) * c;
        // A clew already near the estimate is kept as the start, so a solved sail does not jump
        // back to the rougher first guess.
        if (std::fabs(clewX - x) > kAdoptDistance)
            clewX = x;
        SolveInRounds([&]() {
            blend();
            footAngleCos = FootAngleCos(*this);
            ComputeEdges();
            const double d = lp - sizes.measured.lpRatio;
            if (std::fabs(d) <= kClewTolerance)
                return true;
            // Moving the clew aft by 1 adds only cosRake to its distance from the luff, hence the
            // division. With no rake or sheeting, an LP short by 10 moves the clew 9 aft.
            clewX += d / cosRake * c * kClewDamping;
            return false;
        });
        CopyMeasuredLengths();
        return;
    }
    const double f = design.footLength / UnitArc(shape.sections[0].camber);
    // TriangleAngle gives the corner at the tack, opposite the leech; a quarter turn less that and
    // the rake is the foot's rise. With leech 5, luff 4, foot chord 3 and no rake, the corner is a
    // right angle, theta is 0 and the clew starts at (3, 0).
    const double theta = kQuarterTurn - (rakeAngle + TriangleAngle(design.leechLength, design.luffLength, f));
    const double x = std::cos(theta) * f * c;
    const double z = std::sin(theta) * f * c;
    // The test looks at x alone, but both coordinates are replaced together.
    if (std::fabs(clewX - x) > kAdoptDistance) {
        clewX = x;
        clewHeight = z;
    }
    SolveInRounds([&]() {
        const ClewGains k = GainsOf(*this);
        blend();
        footAngleCos = FootAngleCos(*this);
        ComputeEdges();
        const double dF = design.footLength - sizes.measured.footLength;
        const double dL = design.leechLength - sizes.measured.leechLength;
        if (std::fabs(dF) <= kClewTolerance && std::fabs(dL) <= kClewTolerance)
            return true;
        // The gains share out both errors at once, so correcting the foot does not undo the leech
        // to first order.
        clewX += (k.k3 * dF + k.k1 * dL) * kClewDamping;
        clewHeight += (k.k4 * dF + k.k2 * dL) * kClewDamping;
        return false;
    });
    UpdateLP();
}

void CGenoaSail::UpdateLP()
{
    // The LP is the girth at the clew's height, so the edges must already stand at the solved
    // clew. A girth of 150 over a base of 100 gives 1.5.
    const double g = GetGirth(0);
    double* fore = base.sizes.rigging.foretriangle;
    // Here foretriangle[5] is filled whatever the clew mode; if it is still zero, the ratio is
    // stored as 1.
    if (fore[5] == 0)
        fore[5] = fore[4];
    base.sizes.design.ClewHeightRef(base.GetSailType()) = clewHeight;
    base.sizes.design.lpRatio = fore[5] != 0 ? g / fore[5] : 1.0;
}

void CGenoaSail::CopyMeasuredLengths()
{
    base.sizes.design.leechLength = base.sizes.measured.leechLength;
    base.sizes.design.footLength = base.sizes.measured.footLength;
}

void CMainSail::SolveClew()
{
    CRSSize& sizes = base.sizes;
    const CSailSize& design = sizes.design;
    const double shapeBlend = base.shape->GetFootBlendHeight();
    // Unlike the genoa's, this is a share of the whole head height added to the clew height: 0.2
    // of 1000 over a clew at 100 gives 300. A clew below zero counts as zero.
    const auto blend = [&]() { footBlendHeight = shapeBlend * head.z + std::max(0.0, clewHeight); };
    if (sizes.IsClewByHeight(1) == 0 && std::fabs(design.leechLength) >= kLeastLeech) {
        // The first clew comes from the flat triangle of leech, luff and foot and replaces the
        // present clew outright, with no least distance as for the genoa.
        const double theta = kQuarterTurn - TriangleAngle(design.leechLength, design.luffLength, design.footLength);
        footAngleCos = std::cos(theta);
        clewX = std::cos(theta) * design.footLength;
        clewHeight = std::sin(theta) * design.footLength;
        blend();
        SolveInRounds([&]() {
            ComputeEdges();
            const double dL = design.leechLength - sizes.measured.leechLength;
            const double dF = design.footLength - sizes.measured.footLength;
            if (std::fabs(dL) <= kClewTolerance && std::fabs(dF) <= kClewTolerance)
                return true;
            const ClewGains k = GainsOf(*this);
            footAngleCos = FootAngleCos(*this);
            clewX += (k.k1 * dL + k.k3 * dF) * kClewDamping;
            clewHeight += (k.k2 * dL + k.k4 * dF) * kClewDamping;
            return false;
        });
        // The rounds kept the blend height of the first clew; this sets it for the solved clew
        // height.
        blend();
        return;
    }
    clewHeight = design.clewHeight;
    // The foot is the slope of a right triangle: height 3 and foot 5 give a cosine of 0.8 and
    // clewX 4. The clew height must not exceed the foot length, or asin has no result.
    footAngleCos = std::cos(std::asin(clewHeight / design.footLength));
    clewX = footAngleCos * design.footLength;
    blend();
    SolveInRounds([&]() {
        ComputeEdges();
        const double d = design.footLength - sizes.measured.footLength;
        if (std::fabs(d) <= kClewTolerance)
            return true;
        // The height is given, so only x moves, by the foot error's horizontal share: short by 1
        // at a cosine of 0.8 adds 0.72.
        clewX += d * kClewDamping * footAngleCos;
        return false;
    });
}

double CGenoaSail::ComputeForestaySag(const double& c, const double& q, const double& g)
{
    const CSailSize& design = base.sizes.design;
    // The angle is formed in degrees: a camber of 0.1 gives about 22.3. The same camber gives an
    // excess e of 0.975, before any reduction for g.
    const double a = (kSagAngleScale * c + kSagAngleBase) / kDegreesPerRadian;
    double e = kSagExcessScale * c + kSagExcessBase;
    if (g > kSagTensionKnee)
        e -= kSagTensionSlope * (g - kSagTensionKnee);
    const double luffLength = design.luffLength;
    // The clew's distance square to the luff, from the corner at the head; it is zero unless both
    // lengths are positive, and then the LP from the ratio decides alone.
    const double baseLength =
        design.leechLength > 0 && design.footLength > 0
            ? std::sin(TriangleAngle(design.footLength, luffLength, design.leechLength)) * design.leechLength
            : 0.0;
    const double lp = std::max(base.sizes.rigging.foretriangle[5] * design.lpRatio, baseLength);
    // Sag grows with the square of g while g stays at or below 14, and with the square of the
    // luff; it halves when q doubles. Neither q nor c may be zero, as both divide.
    return g * lp * g * luffLength * luffLength * kSagScale * (cosRake * e) / (std::cos(a) * (q * c));
}

void CGenoaSail::BuildLuff()
{
    // The cast relies on the constructor having bound a CGenoaShape.
    CSag& sag = static_cast<CGenoaShape&>(*base.shape).sag;
    // With given offsets, maxSag is the largest of offsets 1 to 4, the end pointer being one past
    // the last; otherwise the formula sets it and the profile polynomial spreads it over the
    // height.
    if (sag.kind != 0)
        maxSag = *std::max_element(sag.offsets + 1, sag.offsets + 5);
    else
        maxSag = ComputeForestaySag(base.shape->GetMeanCamber(), sag.sagValue5, sag.sagValue4);
    const double sheeting = SheetingAngle(*this);
    double x[kStations], y[kStations], z[kStations];
    SetLuffEnds(tack, head, x, y, z);
    for (int j = 1; j <= 4; ++j) {
        const double f = j / 5.0;
        const double h = HeightAt(f);
        const double s = sag.kind != 0 ? sag.offsets[j] : ProfilePolynomial(f) * maxSag;
        // Only the twist and sheeting are converted from degrees; five times the camber is added
        // directly in radians, so a camber of 0.1 turns the sag direction by a further 0.5, about
        // 29 degrees.
        const double a = (StationValue(*this, h, &CSection::twist) + sheeting) / kDegreesPerRadian +
                         5 * StationValue(*this, h, &CSection::camber);
        // The sag's in-plane part acts square to the raked luff, so it moves the point aft and,
        // with rake, slightly down; the rest goes into y.
        x[j] = h * tanRake + s * std::cos(a) * cosRake;
        y[j] = s * std::sin(a);
        z[j] = h - s * std::cos(a) * sinRake;
    }
    luff.SetPointsFromArrays(x, y, z, kStations);
}

void CMainSail::BuildLuff()
{
    CBend& bend = *GetBend();
    // Must run before the curve is read below, since it rebuilds the rigging's mast bend from the
    // bend record.
    BuildMastBend(0);
    const CStaticSpline3d& curve = base.sizes.rigging.mastBend;
    double x[kStations], y[kStations], z[kStations];
    SetLuffEnds({tack.x, 0, tack.z}, head, x, y, z);
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 5.0;
        const double h = HeightAt(t);
        const point3d p = curve.Evaluate(t);
        // Bend pushes the luff forward and, with rake, up, the reverse of the genoa's sag.
        // bendValue1 scales the fore-and-aft bend and bendValue2 the sideways one.
        const double a = bend.bendValue1 * p.x;
        x[i] = h * tanRake - a * cosRake;
        y[i] = bend.bendValue2 * p.y;
        z[i] = h + a * sinRake;
    }
    luff.SetPointsFromArrays(x, y, z, kStations);
    // Records the largest bend in each direction, unscaled. Starting from the curve's own first
    // point rather than zero keeps the result right when every offset is negative.
    const point3d first = curve.Evaluate(0.0);
    bend.bendValue3 = first.x;
    bend.bendValue4 = first.y;
    for (int j = 1; j <= kBendSamples; ++j) {
        const point3d p = curve.Evaluate(static_cast<double>(j) / kBendSamples);
        bend.bendValue3 = std::max(bend.bendValue3, p.x);
        bend.bendValue4 = std::max(bend.bendValue4, p.y);
    }
}

void CMainSail::BuildMastBend(int fromPoints)
{
    CBend& bend = *GetBend();
    CStaticSpline3d& curve = base.sizes.rigging.mastBend;
    CPoly3 knots;
    // Offsets are used only when they are enabled and not all blank; each knot holds the
    // fore-and-aft offset, the sideways offset and the height fraction.
    if (fromPoints == 0 && bend.kind != 0 && !bend.IsZero()) {
        knots.SetSize(kStations);
        for (int i = 0; i < kStations; ++i)
            knots.SetAt(i, {bend.offsets[i], bend.secondLuff.offsets[i], i / 5.0});
        curve.SetPoints(knots);
        return;
    }
    knots.SetSize(bend.GetPointCount());
    for (int j = 0; j < bend.GetPointCount(); ++j)
        knots.SetAt(j, {bend.GetPointOffset1(j), bend.GetPointOffset2(j), bend.GetPointHeight(j)});
    curve.SetPoints(knots);
    // Keeps the offsets in step with the curve drawn from the points; the end offsets, 0 and 5,
    // are left as they were.
    for (int i = 1; i <= 4; ++i) {
        const point3d p = curve.Evaluate(i / 5.0);
        bend.offsets[i] = p.x;
        bend.secondLuff.offsets[i] = p.y;
    }
}

void CGenoaSail::BuildLeech()
{
    PlaceHeadBoard(*this);
    const CSailSize& design = base.sizes.design;
    CPoly plan;
    plan.SetSize(0, kLeechPlanGrow);
    plan.Add({clewX, clewHeight});
    plan.Add({headAft.x, headAft.z});
    // The straight chord must be measured now, before the plan is replaced by the curve.
    const double g = plan.GetLength();
    if (design.leechOffsetsGiven != 0) {
        CPoly offsetCurve;
        offsetCurve.Add({clewX, clewHeight});
        offsetCurve.Add({headAft.x, headAft.z});
        offsetCurve.BuildOffsetCurve(kLeechOffsetPoints, design.leechOffsets);
        ChordSpline2d spline;
        spline.Init(offsetCurve);
        spline.Resample(plan, kLeechPoints);
    } else {
        plan.BuildArcSection(kLeechPoints, static_cast<float>(design.leechRoundDepth / g),
                             static_cast<float>(1 - design.leechRoundPosition / 100));
    }
    // The plan holds only x and height; each point's y comes from the twist, so the luff must be
    // built first.
    std::vector<double> y(static_cast<size_t>(plan.GetSize()));
    for (int i = 0; i < plan.GetSize(); ++i)
        y[static_cast<size_t>(i)] = TwistedDepth(*this, plan.GetAt(i).x, plan.GetAt(i).y);
    // The clew's y is a result of the leech, taken from its first point.
    clewY = y.empty() ? clewY : y[0];
    leech.SetPointsFrom2d(plan, y.data());
}

void CMainSail::BuildLeech()
{
    PlaceHeadBoard(*this);
    CSailSize& design = base.sizes.design;
    const double dz = head.z - clewHeight;
    const double dx = clewX - headAft.x;
    const double chord = std::sqrt(dx * dx + dz * dz);
    // The chord's lean from the vertical. Offsets go square to the chord: with dx 3 and dz 4, an
    // offset of 1 moves a point 0.8 aft and 0.6 up.
    const double b = std::atan(dx / dz);
    const double depth = GuardedLeechRound(design);
    const double radius = CamberRadius(depth / chord, chord);
    double xs[kComputeDraftStations];
    double ys[kComputeDraftStations];
    DraftStations(1 - design.leechRoundPosition / 100, xs, ys);
    double x[kStations], y[kStations], z[kStations];
    x[5] = headAft.x;
    y[5] = headAft.y;
    z[5] = headAft.z;
    for (int i = 0; i <= 4; ++i) {
        const double f = i / 5.0;
        double o = 0;
        // Point 0 gets no offset, so the leech starts exactly at the clew being solved.
        if (i > 0)
            o = design.leechOffsetsGiven != 0 ? design.leechOffsets[i] : DraftRoundOffset(depth, chord, radius, xs, ys, f);
        z[i] = clewHeight + f * dz + std::sin(b) * o;
        x[i] = clewX - f * dx + std::cos(b) * o;
        y[i] = TwistedDepth(*this, x[i], z[i]);
    }
    clewY = y[0];
    leech.SetPointsFromArrays(x, y, z, kStations);
}

void CGenoaSail::ComputeLeechOffsets() { LeechOffsetsOf(*this); }

void CMainSail::ComputeLeechOffsets()
{
    LeechOffsetsOf(*this);
    // From now on BuildLeech uses the stored offsets, so a new round depth or position shows only
    // after they are computed again. The genoa leaves this flag alone.
    base.sizes.design.leechOffsetsGiven = 1;
}

int CMainSail::CheckRig()
{
    CRigging& rigging = base.sizes.rigging;
    // One length that is already set is enough to leave the whole rig untouched.
    if (rigging.mast[0] != 0 || rigging.mast[1] != 0)
        return 0;
    const double luffLength = base.sizes.design.luffLength;
    // An incomplete sail may have no usable luff curve, so its design luff length stands in, or 12
    // if that is zero. A complete sail gives the height of its luff's top, which rake makes less
    // than the luff length.
    if (IsIncomplete() != 0)
        rigging.SetMastLength(luffLength == 0 ? kLeastMastLength : luffLength);
    else
        rigging.SetMastLength(luff.GetLastPoint().z);
    rigging.mast[1] = base.sizes.design.footLength;
    return 1;
}
