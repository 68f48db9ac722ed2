// The legacy head and main sails' girths: across the sail from a leech point, at a
// height, and the girth tables with the luff camber that keeps every girth when the
// luff and the foot change; with the two circular-arc functions they rest on.
#include "legacy/curves/LegacyUnits.h"
#include "legacy/model/CShape.h"
#include "legacy/model/CSail.h"
#include "platform/InvalidArgException.h"
#include "platform/MessageSink.h"

#include <cmath>
#include <vector>

namespace {

using legacyunits::kDegreesPerRadian;

// The arc functions' first guesses and their correction gains.
constexpr double kHalfAngleGain = 3.8191;
// One tolerance serves both arc functions: in ChordFromArc it bounds a difference of cambers, in
// CamberFromArcRatio a difference of arc-to-chord ratios.
constexpr double kArcTolerance = 0.0001;
constexpr double kArcRatioScale = 22.64;
constexpr double kArcRatioPower = 0.48077;
constexpr double kFullAngleGain = 4.0;
// At or below this ratio of arc to chord the section counts as flat, so the solver is never
// started where its first guess would shrink to zero.
constexpr double kFlatArcRatio = 1.001;
// Corrections after which an arc or the headsail's refinement gives up with a beep.
constexpr int kMostCorrections = 42;
// The girth directions: every 5 degrees from -35 to 35.
constexpr int kGirthDirections = 15;
constexpr double kGirthFirstDegrees = -35.0;
constexpr double kGirthStepDegrees = 5.0;
constexpr int kMainGirthLinePoints = 30;
constexpr double kLuffSlopeRise = 0.01;
// The headsail's refinement: the sag curve's shape along the luff and its stop.
constexpr double kSagCurveScale = 2.79e-5;
constexpr double kSagTopFraction = 0.423;
constexpr double kSagCubic = 7.33e-5;
constexpr double kSagSquare = 0.000125;
constexpr double kRefinementTolerance = 0.001;
// One more than kMostCorrections, so the closing test on 42 repeats can be reached before the
// passes run out.
constexpr int kRefinementPasses = 43;
constexpr int kGirthStations = CSail::kStations;

// An arc of radius R and half angle theta has depth R(1 - cos theta) on a chord of 2R sin theta,
// and R cancels out of their ratio. Theta must not be zero, as the sine divides.
double HalfArcCamber(double theta) { return (1 - std::cos(theta)) / (2 * std::sin(theta)); }

// Length of the circular arc with this camber and chord, divided by the measured girth. The camber
// functions multiply the ratio by the girth again to get back the arc length that they hold
// constant.
double ArcRatio(double camber, double chord, double girth)
{
    const double r = CamberRadius(camber, chord);
    return 2 * r * std::asin(0.5 * chord / r) / girth;
}

double TableValue(const CStaticSpline2d& table, double h) { return table.Evaluate(h).y; }

// The knot array must not be empty; the callers test that before they read the foot value.
double FirstKnotValue(const CStaticSpline2d& table) { return table.GetKnots().GetAt(0).y; }

// The luff and leech at h: the chord in plan and the girth along the surface.
struct Across {
    double chord;
    double girth;
};

// Both points are taken at the same height, so the chord needs only x and y. The girth is asked
// for with smoothing in mode 0, which relaxes the path on the surface before it is measured.
Across MeasureAcross(CHMSail& sail, double h)
{
    const point3d u = sail.luff.PointAtHeight(h);
    const point3d l = sail.leech.PointAtHeight(h);
    return {std::sqrt((u.x - l.x) * (u.x - l.x) + (u.y - l.y) * (u.y - l.y)), sail.GetGeoDistance(u, l, 1, 0)};
}

// The foot's arc ratio from the shape's foot depth, or the next station's when flat.
double FootArcRatio(CHMSail& sail, double above)
{
    const double footDepth = sail.base.shape->GetFootDepth();
    // A foot without depth gives no arc to measure, so the caller's ratio for the next station
    // stands in.
    if (footDepth == 0)
        return above;
    const double r = Length3(sail.clewX, sail.clewY, sail.clewHeight);
    return ArcRatio(footDepth, r, sail.base.sizes.measured.footLength);
}

// Fills a matching pair of arrays, height and camber per section, used as keys and values for
// TableInterpolate at other heights.
void StationTables(CHMSail& sail, double* heights, double* cambers)
{
    for (int k = 0; k < kGirthStations; ++k) {
        heights[k] = sail.HeightAt(sail.base.shape->sections[k].height);
        cambers[k] = sail.base.shape->sections[k].camber;
    }
}

} // namespace

// Finds the half angle whose arc has the given camber, then uses chord / arc = sin(theta) / theta.
// For camber 0.1 the first guess 0.3819 gives 0.0967; one correction brings theta to 0.3947 and
// the camber within tolerance, so an arc of 10 has a chord of about 9.74.
double ChordFromArc(double arc, double camber)
{
    double theta = kHalfAngleGain * camber;
    double d = camber - HalfArcCamber(theta);
    int corrections = 0;
    while (std::fabs(d) > kArcTolerance && corrections < kMostCorrections) {
        theta += kHalfAngleGain * d;
        d = camber - HalfArcCamber(theta);
        ++corrections;
    }
    // The beep only reports that the limit was reached; the last angle is still used for the
    // result.
    if (corrections == kMostCorrections)
        MessageBeep(MB_OK);
    return arc * std::sin(theta) / theta;
}

// The reverse question to ChordFromArc: the camber of an arc from its length over its chord. The
// unknown is the full angle, so each formula halves it. A ratio of 1.05 starts from an angle near
// 1.06 and ends near camber 0.138.
double CamberFromArcRatio(double ratio)
{
    if (ratio <= kFlatArcRatio)
        return 0;
    double alpha = std::pow((ratio - 1) * kArcRatioScale, kArcRatioPower);
    const auto miss = [ratio](double a) { return ratio - (a / 2) / std::sin(a / 2); };
    double b = miss(alpha);
    int corrections = 0;
    // One-sided, as the stored designs were computed: an angle already too large ends it.
    while (b > kArcTolerance && corrections < kMostCorrections) {
        alpha += kFullAngleGain * b;
        b = miss(alpha);
        ++corrections;
    }
    if (corrections == kMostCorrections)
        MessageBeep(MB_OK);
    return (1 - std::cos(alpha / 2)) * 0.5 / std::sin(alpha / 2);
}

// The fraction runs up the leech from the clew's height at 0 to the head at 1, not from the foot.
double CHMSail::GetGirth(double fraction)
{
    const point3d p = leech.PointAtHeight(clewHeight + (head.z - clewHeight) * fraction);
    return GirthFromLeechPoint(p, rakeAngle);
}

// Measures the girth from the leech point to the luff in a fan of directions around the given
// angle, fits a spline of girth against direction and returns the value at its extremum. The
// result can therefore lie between two measured directions.
double CHMSail::GirthFromLeechPoint(const point3d& p, double angle)
{
    CPoly samples;
    samples.SetSize(kGirthDirections);
    const int battened = IsBattenedMain();
    for (int k = 0; k < kGirthDirections; ++k) {
        // Angles are in radians. At k = 7 the step term is -35 + 35 = 0, so the middle sample lies
        // exactly on the given angle.
        const double a = (kGirthFirstDegrees + k * kGirthStepDegrees) / kDegreesPerRadian + angle;
        // On a battened main the leech end depends on the direction, so it is found anew for each
        // sample; otherwise the point itself is the end.
        const point3d d = battened != 0 ? leechCurve.PointOnLineAtAngle(p, a, this, nullptr) : p;
        const point3d u = luff.GetSpline().PointInRotatedFrame(d, a);
        samples.SetAt(k, {a, GetGeoDistance(d, u, 1, 0)});
    }
    SplineData2d spline;
    spline.Bind(&samples);
    spline.Build();
    point2d shortest;
    spline.FindExtremum(shortest);
    return shortest.y;
}

// The two ends lie at different heights: the leech fraction counts from the clew, the luff
// fraction from zero. With the clew at 2, the head at 12 and fraction 0.5, the line joins leech
// height 7 to luff height 6. Only out[0] is written.
void CGenoaSail::ComputeGirthAt(double fraction, double* out)
{
    point3d l = leech.PointAtHeight(clewHeight + (head.z - clewHeight) * fraction);
    const point3d u = luff.PointAtHeight(head.z * fraction);
    if (IsBattenedMain() != 0)
        l = leechCurve.PointOnLine(l, u, this);
    out[0] = GetGeoDistance(l, u, 1, 0);
}

// Writes two values, so out needs room for both: the girth to the luff point at the same fraction,
// and the girth found by the fan search from the same leech point.
void CMainSail::ComputeGirthAt(double fraction, double* out)
{
    CPoly3 line;
    BuildSurfaceLine(line, kMainGirthLinePoints, ClewPoint(), {head.x, 0, head.z});
    const point3d p = line.PointAtLengthFraction(fraction);
    // Lean of the straight leech from the vertical, positive when the clew is aft of the head. The
    // head must be higher than the clew.
    const double a = std::atan((clewX - head.x) / (head.z - clewHeight));
    // The leech point square to the straight leech.
    const point3d d = IsBattenedMain() != 0 ? leechCurve.PointOnLineAtAngle(p, -a, this, nullptr)
                                            : leech.GetSpline().PointInRotatedFrame(p, -a);
    // The local lean of the luff at the leech point's height, from a small difference in height;
    // it centres the fan of GirthFromLeechPoint on the direction square to the luff there.
    const double s =
        std::atan((luff.PointAtHeight(d.z).x - luff.PointAtHeight(d.z + kLuffSlopeRise).x) / kLuffSlopeRise);
    const point3d q = luff.PointAtFraction(fraction);
    out[0] = GetGeoDistance(q, d, 1, 0);
    out[1] = GirthFromLeechPoint(d, s);
}

// Records the sail as it stands: chords, girths, luff offsets and arc ratios at each station.
// ComputeLuffCamber later works from these tables, so they must be filled before it is called.
void CGenoaSail::ComputeGirthTables()
{
    // The tables are kept until the flag is set again; a change of shape that leaves the flag at
    // zero keeps the old values.
    if (girthTablesDirty == 0)
        return;
    girthTablesDirty = 0;
    double s[kGirthStations];
    double c[kGirthStations];
    StationTables(*this, s, c);
    double h[kGirthStations];
    double chord[kGirthStations];
    double girth[kGirthStations];
    for (int i = 0; i < kGirthStations; ++i) {
        h[i] = HeightAt(i / 5.0);
        const Across m = MeasureAcross(*this, h[i]);
        chord[i] = m.chord;
        girth[i] = m.girth;
    }
    // The excess at the foot, shared out towards the head.
    const double e = girth[0] - chord[0];
    // Station 0 is skipped by the loop below, so its offset and excess stay at these zeros.
    double offset[kGirthStations] = {};
    double excess[kGirthStations] = {};
    double ratio[kGirthStations] = {};
    for (int i = 1; i < kGirthStations; ++i) {
        const point3d u = luff.PointAtHeight(h[i]);
        // How far the luff stands aft of the straight raked line at this height.
        offset[i] = u.x - tanRake * h[i];
        // The foot's excess fades linearly: with e = 10, station 1 gives up 8, station 4 gives up
        // 2 and the head nothing.
        excess[i] = (girth[i] - chord[i] - offset[i] - (1 - i / 5.0) * e) * cosRake;
        ratio[i] = ArcRatio(TableInterpolate(s, c, h[i], kGirthStations), chord[i], girth[i]);
    }
    // Must follow the loop, because a flat foot borrows ratio[1].
    ratio[0] = FootArcRatio(*this, ratio[1]);
    const double excessKeys[kGirthStations] = {tack.z, h[1], h[2], h[3], h[4], head.z};
    girthExcessTable.SetPoints(excessKeys, excess);
    luffOffsetTable.SetPoints(s, offset);
    chordTable.SetPoints(s, chord);
    arcRatioTable.SetPoints(s, ratio);
    girthTable.SetPoints(s, girth);
}

void CMainSail::ComputeGirthTables()
{
    if (girthTablesDirty == 0)
        return;
    girthTablesDirty = 0;
    CBend& bend = *GetBend();
    const int n = bend.GetPointCount();
    // The bend points are taken as evenly spaced up the luff; a bend of fewer than four
    // points cannot be interpolated and counts as straight.
    std::vector<double> z(static_cast<size_t>(n));
    std::vector<double> offsets(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        // With five points and the head at 12 the heights are 0, 3, 6, 9 and 12. The test on n
        // keeps a single point from dividing by zero.
        z[static_cast<size_t>(j)] = n > 1 ? j / (n - 1.0) * head.z : 0.0;
        offsets[static_cast<size_t>(j)] = bend.GetPointOffset1(j);
    }
    double s[kGirthStations];
    double c[kGirthStations];
    StationTables(*this, s, c);
    // While the stations are measured the blend height is set below every station, so that none
    // counts as lying under it. It must be restored before other code queries the surface.
    const double savedBlend = footBlendHeight;
    footBlendHeight = -1.0;
    double h[kGirthStations];
    double chord[kGirthStations];
    double girth[kGirthStations];
    double bendOffset[kGirthStations] = {};
    for (int i = 0; i < kGirthStations; ++i) {
        h[i] = i * head.z / 5;
        const Across m = MeasureAcross(*this, h[i]);
        chord[i] = m.chord;
        girth[i] = m.girth;
        if (n >= 4)
            bendOffset[i] = TableInterpolate(z.data(), offsets.data(), h[i], n);
    }
    footBlendHeight = savedBlend;
    double excess[kGirthStations] = {};
    double ratio[kGirthStations] = {};
    const double mastOffset = base.sizes.rigging.mast[4];
    for (int i = 1; i < kGirthStations; ++i) {
        const point3d u = luff.PointAtHeight(h[i]);
        // The luff's offset from the raked line, counted from the mast offset. Unlike the
        // headsail's excess, this one has no share of the foot's excess taken off.
        const double o = u.x - mastOffset - tanRake * h[i];
        excess[i] = (girth[i] - chord[i] - o) * cosRake;
        ratio[i] = ArcRatio(TableInterpolate(s, c, h[i], kGirthStations), chord[i], girth[i]);
    }
    ratio[0] = FootArcRatio(*this, ratio[1]);
    const double excessKeys[kGirthStations] = {0, h[1], h[2], h[3], h[4], head.z};
    girthExcessTable.SetPoints(excessKeys, excess);
    // Stores the interpolated bend offsets, not the offset o from the loop: ComputeLuffCamber
    // scales this table by the old and new bend values.
    luffOffsetTable.SetPoints(s, bendOffset);
    chordTable.SetPoints(s, chord);
    arcRatioTable.SetPoints(s, ratio);
    girthTable.SetPoints(s, girth);
}

// Finds the station cambers that keep each arc length when the foot takes camber x and the
// forestay sag follows from *g and *q. It writes cambers, *sag and maxSag, and only reads *g, *q
// and *twist.
void CGenoaSail::ComputeLuffCamber(double x, double* cambers, double* sag, double* g, double* q, double* twist)
{
    if (arcRatioTable.GetKnots().IsEmpty())
        platform::ThrowInvalidArg();
    const double meanCamber = base.shape->GetMeanCamber();
    const double r = Length3(clewX, clewY, clewHeight);
    const double phi = std::atan(clewHeight / clewX);
    // How far the clew moves forward when the foot arc keeps its length and takes x.
    const double dX =
        std::cos(phi) * (r - ChordFromArc(FirstKnotValue(arcRatioTable) * base.sizes.measured.footLength, x));
    const CSag& sagRecord = static_cast<CGenoaShape&>(*base.shape).sag;
    maxSag = ComputeForestaySag(meanCamber, sagRecord.sagValue5, sagRecord.sagValue4);
    const double t = ComputeForestaySag(meanCamber, *q, *g);
    *sag = t;
    // The new sag as a share of the sag worked out from the shape's own record; it scales the
    // recorded luff offsets for the first estimate.
    const double ratio = t / maxSag;
    const double drop = head.z - clewHeight;
    // Divides the recorded arc length, ratio times girth, by the new chord v. An arc of 10.5 over
    // a chord of 10 gives 1.05 and so a camber near 0.138.
    const auto camberFor = [&](int i, double luffShift) {
        const double hi = i * head.z / 5;
        // Putting back the old luff offset and taking off the new one moves the luff end. The
        // clew's shift fades to nothing at the head: with the head at 12 and the clew at 2, height
        // 7.2 takes 0.48 of dX.
        const double v = TableValue(chordTable, hi) + TableValue(luffOffsetTable, hi) - luffShift -
                         (head.z - hi) / drop * dX;
        return CamberFromArcRatio(TableValue(arcRatioTable, hi) * TableValue(girthTable, hi) / v);
    };
    cambers[0] = x;
    for (int i = 1; i < kGirthStations; ++i)
        cambers[i] = camberFor(i, TableValue(luffOffsetTable, i * head.z / 5) * ratio);

    const double luffLength = base.sizes.design.luffLength;
    // Scales the sag curve so that it reaches t at 0.423 of the luff length and falls to almost
    // nothing at both ends, whatever the length.
    const double k = t / (kSagCurveScale * luffLength * luffLength);
    int repeats = 0;
    // The sag's direction depends on the camber being sought, so both are repeated until they
    // agree. Only station 3 is watched for the stop, and the top station keeps its first estimate.
    for (int pass = 0; pass < kRefinementPasses; ++pass) {
        const double before = cambers[3];
        for (int i = 1; i <= 4; ++i) {
            const double s = i * luffLength / 5;
            const double d = kSagTopFraction * luffLength - s;
            // The twist is shared out by height, so 10 degrees gives 6 at station 3; five times
            // the camber from the previous pass is added in radians.
            const double a = (i / 5.0) * *twist / kDegreesPerRadian + 5 * cambers[i];
            const double sagAt = std::cos(a) * (t - k * (kSagCubic * d * d * d / luffLength + kSagSquare * d * d));
            cambers[i] = camberFor(i, sagAt);
        }
        if (std::fabs(cambers[3] - before) <= kRefinementTolerance)
            break;
        ++repeats;
    }
    if (repeats >= kMostCorrections)
        MessageBeep(MB_OK);
}

// Here x is the new bend value, not a foot camber. The caller must put the new foot camber in
// cambers[0] first, as it is read and not written; the stations above are filled in.
void CMainSail::ComputeLuffCamber(double x, double* cambers, double*, double*, double*, double*)
{
    if (girthTable.GetKnots().IsEmpty() || arcRatioTable.GetKnots().IsEmpty())
        platform::ThrowInvalidArg();
    const double footArc = FirstKnotValue(girthTable) * FirstKnotValue(arcRatioTable);
    // How much the foot chord shortens with the new foot camber.
    const double dC = ChordFromArc(footArc, base.shape->sections[0].camber) - ChordFromArc(footArc, cambers[0]);
    const CBend& bend = *GetBend();
    for (int i = 1; i < kGirthStations; ++i) {
        const double hi = i * head.z / 5;
        const double lo = TableValue(luffOffsetTable, hi);
        // Swaps the old bend's offset for the new one and takes off the foot's shortening, 0.8 of
        // it at station 1 and none at the head. With x equal to the old bend value and an
        // unchanged foot camber, v is the recorded chord again.
        const double v = TableValue(chordTable, hi) - lo * bend.bendValue1 + lo * x - (1 - i / 5.0) * dC;
        cambers[i] = CamberFromArcRatio(TableValue(arcRatioTable, hi) * TableValue(girthTable, hi) / v);
    }
}
