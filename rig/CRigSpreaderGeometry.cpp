// Spreader sets: angles, derived width and length, strut point lists (straight and
// curved) and the section sizes the drawings use.
#include "rig/CRigSpreader.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

using modelunits::truncate;
using modelunits::roundHalfUp;

namespace {
// Degrees to radians enlarged by a fifth (1.2 * pi / 180): the strut's end angles are
// steeper than a sail section's of the same depth. The literal is the stored one.
constexpr double kStrutAngleScale = 0.02094395102393193;
// One model unit is a hundredth of a millimetre: a point stored at 250000 comes out as 2.5 m.
constexpr double kUnitsPerMetre = 100000.0;
// Samples of each of the two cubics of a curved strut.
constexpr double kCurveStep = 0.05;
// A step of 0.05 from 0 to 1 gives 21 samples per cubic, and the joint is shared: 21 + 21 - 1 =
// 41. The literals 21 and 20 in JoinSamples follow from the same step, so all of them must change
// together.
constexpr int kCurvePoints = 41;

// A count of zero or less gives an empty list and leaves the pointer unread, so null may be passed
// with 0.
std::vector<Point3d> ToMetres(const Point3i* points, int n)
{
    std::vector<Point3d> out;
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        out.emplace_back(points[i].x / kUnitsPerMetre, points[i].y / kUnitsPerMetre, points[i].z / kUnitsPerMetre);
    return out;
}

// Two cubics sampled into one list; the second's first sample replaces the first's last.
Point3i* JoinSamples(BezierCurve& c1, BezierCurve& c2, int& n)
{
    Point3i* a = c1.Evaluate(0.0, 1.0, kCurveStep);
    Point3i* b = c2.Evaluate(0.0, 1.0, kCurveStep);
    auto* out = new Point3i[kCurvePoints];
    // Slot 20 is written twice: by b[0] on the first pass and by a[20] on the last, which stays.
    // Both cubics have the same control point there, so the joint has no gap. The result belongs
    // to the caller, to be released with delete[].
    for (int i = 0; i < 21; ++i) {
        out[i] = a[i];
        out[20 + i] = b[i];
    }
    delete[] a;
    delete[] b;
    n = kCurvePoints;
    return out;
}

// An angle that a zero depth or length leaves undefined counts as a straight strut.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }
} // namespace

Point3i CRigSpreader::GetOuterEnd(CRigData*)
{
    Point3i starboard;
    Point3i port;
    GetOuterEnds(starboard, port);
    return starboard;
}

// This is the tip's own y, not its distance from the strut's root; CalculateLength does subtract
// the root.
int CRigSpreader::CalculateWidth() { return GetOuterEnd(nullptr).y; }

int CRigSpreader::CalculateLength()
{
    Point3i r1;
    Point3i r2;
    Point3i e1;
    Point3i e2;
    GetInnerEnds(r1, r2);
    GetOuterEnds(e1, e2);
    return truncate((e1 - r1).norm());
}

double CRigSpreader::GetOffsetAngle() const
{
    const double o = GetOffsetFromMastCentreLine();
    return m_useWidth ? std::atan(o / m_width) : std::asin(o / m_length);
}

double CRigSpreader::GetInclineAngle() const { return std::asin(static_cast<double>(m_incline) / m_length); }

// m_incline holds a rise in model units, not an angle. With a length of 100000, 0.1 rad is stored
// as 9983, so GetInclineAngle returns slightly less than was set. A later change of length changes
// the angle too.
void CRigSpreader::SetInclineAngle(double a) { m_incline = truncate(std::sin(a) * m_length); }

void CRigSpreader::SetOffsetAngle(double a) { m_offset = truncate(std::sin(a) * m_length); }

namespace {
// Inverts GetOffsetAngle with the same choice between width and length. The section comes as a
// callable so that the mast is consulted just when the offset is not referred to the mast's
// centre.
template <class SectionAt>
int SweepFromAngle(double a, bool useWidth, int width, int length, SectionAt sectionLong)
{
    const int v = useWidth ? modelunits::roundHalfUp(std::tan(a) * width)
                           : modelunits::roundHalfUp(std::sin(a) * length);
    if (CRigData::GetUseMastCentreReference())
        return v;
    // Half the section moves the reference off the mast's centre: a sweep of 30000 at a section of
    // 15000 is stored as 22500.
    return truncate(v - sectionLong() * 0.5);
}
} // namespace

// Without a rig the plain overload applies, which works from the length even when the set is kept
// by width and takes off no mast section.
void CRigSpreader::SetOffsetAngle(double a, CRigData* rig)
{
    if (!rig) {
        SetOffsetAngle(a);
        return;
    }
    m_offset = SweepFromAngle(a, m_useWidth, m_width, m_length, [&] { return rig->GetMastSectionLongAt(0, m_height); });
}

void CRigSpreader::SetOffsetAngle(double a, CMastData* mast)
{
    if (!mast) {
        SetOffsetAngle(a);
        return;
    }
    m_offset = SweepFromAngle(a, m_useWidth, m_width, m_length, [&] { return mast->GetMastSectionLongAt(m_height); });
}

namespace {
// The flat frame of a curved strut from root to tip: its plan angle and elevation, the
// bulge side and depth, the end angles and the handle lengths.
struct StrutFrame {
    double a = 0.0;
    double e = 0.0;
    // The depth carries a sign opposite to d.y. Turned by the plan angle, it makes port and
    // starboard struts bulge to the same fore-and-aft side, towards +x for a positive curveMax.
    int m = 0;
    double entry = 0.0;
    double exit = 0.0;
    int b = 0;
    int k = 0;
};

StrutFrame MakeStrutFrame(const Point3i& p0, const Point3i& p1, int curveMax, int curvePos, int length)
{
    StrutFrame f;
    const Point3i d = p1 - p0;
    // Coincident plan points would give 0/0, so they get angle 0. A zero d.x alone is fine: atan
    // of an infinity is a right angle.
    f.a = (d.x == 0 && d.y == 0) ? 0.0 : std::atan(static_cast<double>(d.y) / d.x);
    // atan covers half a turn, so a strut with negative d.x needs the other half: d = (-100, 1000)
    // gives -84.3 degrees, then 95.7.
    if (d.x < 0)
        f.a += modelunits::kPi;
    // Dividing by the signed d.y gives a rising port strut a negative angle; its y is negative as
    // well, so the turn about x still lifts the tip.
    f.e = FiniteOrZero(std::atan(static_cast<double>(d.z) / d.y));
    const int s = d.y > 0 ? -1 : 1;
    f.m = s * curveMax;
    compute_entry_exit_angles(static_cast<double>(curveMax) / length, static_cast<double>(curvePos) / length, f.entry,
                              f.exit);
    f.entry = FiniteOrZero(f.entry * (s * kStrutAngleScale));
    f.exit = FiniteOrZero(f.exit * (s * kStrutAngleScale));
    f.b = truncate(length * 0.25);
    // The division is between integers: a length of 100000 gives 65000 / 3 = 21666.
    f.k = truncate(length * 0.65) / 3;
    return f;
}
} // namespace

void CRigSpreader::build_curves(Point3i p0, Point3i p1, BezierCurve& c1, BezierCurve& c2) const
{
    const StrutFrame f = MakeStrutFrame(p0, p1, m_curveMax, m_curvePos, m_length);
    const int c = m_curvePos;
    const int length = m_length;
    // The strut is laid out flat, root at the origin and tip on the x axis. Both cubics meet at
    // the deepest point with level handles of equal length k, which keeps the joint smooth.
    Point3i first[4] = {Point3i(0, 0, 0),
                        Point3i(truncate(f.b * std::cos(f.entry)) / 3, truncate(f.b * std::sin(f.entry)) / 3, 0),
                        Point3i(c - f.k, f.m, 0), Point3i(c, f.m, 0)};
    Point3i second[4] = {
        Point3i(c, f.m, 0), Point3i(c + f.k, f.m, 0),
        Point3i(length - truncate(f.b * std::cos(f.exit)) / 3, -(truncate(f.b * std::sin(f.exit)) / 3), 0),
        Point3i(length, 0, 0)};
    const double ca = std::cos(f.a);
    const double sa = std::sin(f.a);
    const double ce = std::cos(f.e);
    const double se = std::sin(f.e);
    // Turns by the plan angle about z, then by the elevation about x, and finally shifts to the
    // root. Moving the control points moves the whole cubic, so the samples need no turning. q is
    // overwritten last because each coordinate reads its old values.
    auto place = [&](Point3i& q) {
        const double x = q.x * ca - q.y * sa;
        const double yFlat = q.x * sa + q.y * ca;
        const double y = yFlat * ce - q.z * se;
        const double z = yFlat * se + q.z * ce;
        q = p0 + Point3i(Point3d(x, y, z));
    };
    for (Point3i& q : first)
        place(q);
    for (Point3i& q : second)
        place(q);
    c1.SetControlPoints(first);
    c2.SetControlPoints(second);
}

Point3i* CRigSpreader::build_curve(Point3i p0, Point3i p1, int& n) const
{
    BezierCurve c1;
    BezierCurve c2;
    build_curves(p0, p1, c1, c2);
    return JoinSamples(c1, c2, n);
}

// Measures the deepest point from the other end: with a length of 100000 and m_curvePos 40000 it
// lies at 60000. Unlike build_curves, it samples the flat curve first and then turns and shifts
// each sample.
Point3i* CRigSpreader::build_curve_reverse(Point3i p0, Point3i p1, int& n) const
{
    const StrutFrame f = MakeStrutFrame(p0, p1, m_curveMax, m_curvePos, m_length);
    const int length = m_length;
    const int c = length - m_curvePos;
    const Point3i h1 = Point3i(f.b, 0, 0).rotateZ(-f.entry) / 3;
    const Point3i h2 = Point3i(f.b, 0, 0).rotateZ(-f.exit) / 3;
    const Point3i first[4] = {Point3i(0, 0, 0), h1, Point3i(c - f.k, f.m, 0), Point3i(c, f.m, 0)};
    const Point3i second[4] = {Point3i(c, f.m, 0), Point3i(c + f.k, f.m, 0), Point3i(length, 0, 0) - h2,
                               Point3i(length, 0, 0)};
    BezierCurve c1;
    BezierCurve c2;
    c1.SetControlPoints(first);
    c2.SetControlPoints(second);
    Point3i* out = JoinSamples(c1, c2, n);
    for (int i = 0; i < n; ++i)
        out[i] = p0 + out[i].rotateZ(-f.a).rotateX(f.e);
    return out;
}

void CRigSpreader::build_pts(Point3i*& port, Point3i*& starboard, int& nPort, int& nStarboard)
{
    // Cleared before the shape test, so a shape without points leaves null and 0, which callers
    // can convert and delete[] as usual. Otherwise the caller owns both arrays.
    port = starboard = nullptr;
    nPort = nStarboard = 0;
    if (m_shape != straight && m_shape != curved)
        return;
    Point3i r1;
    Point3i r2;
    Point3i e1;
    Point3i e2;
    // Each end asks the mast for the same datum: a search along its bend line.
    const MastDatum d = GetSpreaderMastDims();
    innerEndsFrom(d, r1, r2);
    outerEndsFrom(d, e1, e2);
    if (m_shape == straight) {
        starboard = new Point3i[2]{r1, e1};
        port = new Point3i[2]{r2, e2};
        nPort = nStarboard = 2;
        return;
    }
    starboard = build_curve(r1, e1, nStarboard);
    port = build_curve(r2, e2, nPort);
}

// Builds both sides and copies out one; a shape without points gives null with n = 0.
Point3d* CRigSpreader::sidePointsSI(bool starboardSide, int& n)
{
    std::vector<Point3d> port;
    std::vector<Point3d> starboard;
    GetSpreaderPointsSI(port, starboard);
    const std::vector<Point3d>& side = starboardSide ? starboard : port;
    n = static_cast<int>(side.size());
    return n > 0 ? newarray::Copy(side) : nullptr;
}

Point3d* CRigSpreader::GetSpreaderPointsStarboardSI(CRigData*, int, int& n) { return sidePointsSI(true, n); }

void CRigSpreader::GetSpreaderPointsSI(std::vector<Point3d>& portSide, std::vector<Point3d>& starboardSide)
{
    Point3i* port = nullptr;
    Point3i* starboard = nullptr;
    int nPort = 0;
    int nStarboard = 0;
    build_pts(port, starboard, nPort, nStarboard);
    portSide = ToMetres(port, nPort);
    starboardSide = ToMetres(starboard, nStarboard);
    delete[] port;
    delete[] starboard;
}

Point3d* CRigSpreader::GetSpreaderPointsPortSI(CRigData*, int, int& n) { return sidePointsSI(false, n); }

// The rig's setting takes precedence over the mast's; a set with neither uses its own dimensions.
bool CRigSpreader::ownerUsesSectionLib() const
{
    if (m_rig)
        return m_rig->GetRigUseSectionLib();
    if (m_mast)
        return m_mast->GetRigUseSectionLib();
    return false;
}

const MastPanelSectionInfo* CRigSpreader::librarySection() const
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->GetPanelSectionLib().Find(m_spreaderSectionLib) : nullptr;
}

namespace {
// Rounds to whole units before halving, so a half unit can remain: 0.12345 m becomes 12345, then
// 6172.5. A missing entry gives a zero size.
Point2d HalfLibrarySection(const MastPanelSectionInfo* entry)
{
    if (!entry)
        return Point2d(0.0, 0.0);
    return Point2d(roundHalfUp(entry->GetSectionLong() * kUnitsPerMetre) * 0.5,
                   roundHalfUp(entry->GetSectionTran() * kUnitsPerMetre) * 0.5);
}
} // namespace

// A library section serves both ends, so such a strut has no taper. The set's own dimension is
// passed on as stored, without halving.
Point2d CRigSpreader::GetInnerSectionActual() const
{
    if (ownerUsesSectionLib())
        return HalfLibrarySection(librarySection());
    return Point2d(m_innerDimension.x, m_innerDimension.y);
}

Point2d CRigSpreader::GetOuterSectionActual() const
{
    if (ownerUsesSectionLib())
        return HalfLibrarySection(librarySection());
    return Point2d(m_outerDimension.x, m_outerDimension.y);
}
