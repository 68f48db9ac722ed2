// The editable curve: its points, archive form, editing and derived Bezier forms.
#include "geometry/curves/CEditableCurve.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/NewArray.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/TurningPoint.h"
#include "platform/Archive.h"
#include "sail/CSailSection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Keeps a curve as an array of (position, offset) points and derives Bezier chains and single
// curves from it in whole model units, in doubles and in percentages of the length. The array is
// the only stored state; dirty tells that the derived forms lag behind it, and the getters rebuild
// them on demand. The object owns those forms, so a pointer from a getter lasts only until the
// next rebuild, assignment or load. The derived forms carry the position in z and the offset in x,
// and the evaluation methods swap the axes back. The length is the x of the last point, so scaling
// and percentages depend on the order of the points.
IMPLEMENT_SERIAL(CEditableCurve, CObject, VERSIONABLE_SCHEMA | 1)

using modelunits::truncate;

namespace {

// Relative values are percentages of the curve's length.
constexpr double kPercent = 100.0;
// Bytes of one stored point: two doubles.
constexpr ULONGLONG kStoredPointSize = 16;
// The double form is sampled at this parameter step to measure and to find bends.
constexpr double kSampleStep = 0.1;
// The chain is sampled this finely for its deepest point.
constexpr double kDepthCurveStep = 0.01;
// Neighbouring vertical probes reach one unit either side of a sample.
constexpr double kEditableCurveProbeHalfLength = 1.0;

// The derived forms swap the curve's axes: its x is the chain's height.
Point3i ToModelUnits(const Point2d& p) { return Point3i(truncate(p.y), 0, truncate(p.x)); }
// Truncates to whole units before scaling, so the relative form describes the same points as the
// integer one. With a length of 1000, f is 0.1 and (250.7, 30.9) becomes x = 3, z = 25.
Point3d ToRelative(const Point2d& p, double f) { return Point3d(truncate(p.y) * f, 0.0, truncate(p.x) * f); }
Point3d ToDoubles(const Point2d& p) { return Point3d(p.y, 0.0, p.x); }

// The first crossing of the data polyline with the vertical line at x; (0, 0) when
// there is none. The probe reaches past the data on both sides, so a crossing at any
// offset of the data is seen.
Point2d CrossingAtX(Point2d* data, int n, double x)
{
    // Reads data[0] unconditionally, so the caller must pass at least one point.
    double low = data[0].y;
    double high = data[0].y;
    for (int i = 1; i < n; ++i) {
        low = std::min(low, data[i].y);
        high = std::max(high, data[i].y);
    }
    Point2d hit(0.0, 0.0);
    if (GeomUtil::PolylineLineProjectedIntersect(data, n, Point2d(x, low - kEditableCurveProbeHalfLength),
                                                 Point2d(x, high + kEditableCurveProbeHalfLength), hit) == 0)
        return Point2d(0.0, 0.0);
    return hit;
}

} // namespace

CEditableCurve::CEditableCurve() = default;

// numPoints is set from the result of the copy, so points has to be declared before it in the
// class. If no array results, the count is 0 and the two stay consistent.
CEditableCurve::CEditableCurve(Point2d* pts, int n)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
}

// Builds a symmetric five-point arc whose height is the section's camber, read as a percentage of
// the length. Camber 10 and length 1000 give h = 100 and the points (0, 0), (250, 75), (500, 100),
// (750, 75), (1000, 0); 0.75 h is a parabola's height at the quarter points. Without a section the
// line is flat.
CEditableCurve::CEditableCurve(CSailSection* section, int length)
{
    const double L = length;
    const double h = (section != nullptr ? section->GetCamber() : 0.0) / kPercent * L;
    const Point2d shape[5] = {Point2d(0.0, 0.0), Point2d(L / 4.0, 0.75 * h), Point2d(L / 2.0, h),
                              Point2d(3.0 * L / 4.0, 0.75 * h), Point2d(L, 0.0)};
    points = newarray::Copy(shape, numPoints);
}

CEditableCurve::CEditableCurve(CEditableCurve* other)
{
    if (other != nullptr) {
        points = chaintangents::CopyPoints(other->points, other->numPoints);
        numPoints = points ? other->numPoints : 0;
    }
}

// Copies the points only. The derived forms are owned through raw pointers, so sharing them would
// delete them twice; the copy builds its own when asked.
CEditableCurve::CEditableCurve(const CEditableCurve& other)
    : CObject(), points(chaintangents::CopyPoints(other.points, other.numPoints)),
      numPoints(points ? other.numPoints : 0)
{
}

CEditableCurve CEditableCurve::operator=(const CEditableCurve& other)
{
    if (this != &other) {
        free_forms();
        newarray::ReplaceOrNull(points, numPoints, newarray::View(other.points, other.numPoints));
        dirty = true;
    }
    return *this;
}

CEditableCurve::~CEditableCurve()
{
    free_forms();
    delete[] points;
}

// Only the count and the points are archived; the derived forms are rebuilt after loading. Reading
// must follow the order of writing: class, count, then points.
void CEditableCurve::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CEditableCurve));
    if (ar.IsStoring()) {
        ar << numPoints;
        for (int i = 0; i < numPoints; ++i)
            ar << points[i];
        return;
    }
    ar.GetObjectSchema();
    // The curve keeps its points unless the whole list is read.
    const int count = platform::ReadStoredCount(ar, kStoredPointSize);
    std::vector<Point2d> loaded(static_cast<size_t>(count));
    for (Point2d& p : loaded)
        ar >> p;
    // Reached only once every point has been read, so an exception from the archive leaves both
    // the old points and their forms in place.
    free_forms();
    newarray::ReplaceOrNull(points, numPoints, loaded);
    dirty = true;
}

// An index out of range gives (0, 0), which a caller cannot tell from a real point at the origin.
Point2d CEditableCurve::GetPoint(int i) const
{
    if (i < 0 || i >= numPoints)
        return Point2d(0.0, 0.0);
    return points[i];
}

// Both coordinates take the same factor, so offsets are percentages of the length too: with a
// length of 2000, (500, 100) reads as (25, 5).
Point2d CEditableCurve::GetPointRelative(int i) const
{
    if (i < 0 || i >= numPoints)
        return Point2d(0.0, 0.0);
    return points[i] * get_relative_scale_factor();
}

int CEditableCurve::GetMaxLength() const { return numPoints > 0 ? truncate(points[numPoints - 1].x) : 0; }

double CEditableCurve::get_relative_scale_factor() const
{
    return numPoints > 0 ? kPercent / points[numPoints - 1].x : 0.0;
}

void CEditableCurve::SetPoints(Point2d* pts, int n, bool relative)
{
    // Taken before the points are replaced: relative input is measured against the old length. If
    // that is 2000, f is 0.05 and (25, 5) becomes (500, 100). The new points are stored in the
    // order given, without sorting.
    const double f = get_relative_scale_factor();
    const std::span<Point2d> given = newarray::View(pts, n);
    std::vector<Point2d> copy(given.begin(), given.end());
    if (relative)
        for (Point2d& p : copy)
            p = Point2d(p.x / f, p.y / f);
    newarray::ReplaceOrNull(points, numPoints, copy);
    dirty = true;
}

void CEditableCurve::UpdatePoint(int i, Point2d p, bool relative, bool noSort, bool xOnly)
{
    if (numPoints == 0 || i < 0 || i >= numPoints)
        return;
    if (relative) {
        const double f = get_relative_scale_factor();
        p = Point2d(p.x / f, p.y / f);
    }
    // With x unchanged the order cannot change, so only the offset is written and no sort is
    // needed.
    if (p.x == points[i].x) {
        points[i].y = p.y;
    } else {
        if (xOnly)
            points[i].x = p.x;
        else
            points[i] = p;
        // The two end points keep their places, but the edited point may move to another index, so
        // i need not refer to it after this call.
        if (!noSort)
            sort_points_fixed_ends();
    }
    dirty = true;
}

void CEditableCurve::UpdatePointY(int i, double y, bool relative, bool scaleAll)
{
    // The first point is excluded while the last may be changed, unlike in UpdatePointX, where
    // both ends are.
    if (i < 1 || i > numPoints - 1)
        return;
    if (relative)
        y = y / get_relative_scale_factor();
    const double old = points[i].y;
    // Scales the whole curve so that point i lands on y: moving it from 80 to 100 gives a factor
    // of 1.25, and a neighbour at 40 goes to 50. An old offset of 0 gives no factor, so then only
    // this point is set.
    if (scaleAll && old != 0.0) {
        const double factor = y / old;
        for (int k = 0; k < numPoints; ++k)
            points[k].y *= factor;
    } else {
        points[i].y = y;
    }
    dirty = true;
}

void CEditableCurve::UpdatePointX(int i, double x, bool relative)
{
    if (i < 1 || i > numPoints - 2)
        return;
    if (relative)
        x = x / get_relative_scale_factor();
    points[i].x = x;
    // This sort includes the ends. A point moved beyond the last one becomes the last itself and
    // so changes the curve's length.
    sort_points();
    dirty = true;
}

void CEditableCurve::AddPoint(Point2d p)
{
    if (numPoints == 0) {
        newarray::ReplaceOrNull(points, numPoints, std::span<const Point2d>(&p, 1));
        return;
    }
    // The curve may run either way along x, and comparing its ends tells which. For x values 0,
    // 100, 300 a new point at 200 gets index 2, before 300; one with an equal x goes ahead of the
    // existing point, and one beyond the end is appended.
    const bool rising = points[numPoints - 1].x >= points[0].x;
    int index = numPoints;
    for (int i = 0; i < numPoints; ++i) {
        if (rising ? points[i].x >= p.x : points[i].x <= p.x) {
            index = i;
            break;
        }
    }
    chaintangents::InsertPoint(points, numPoints, p, index);
    dirty = true;
}

void CEditableCurve::DeletePoint(int i)
{
    if (numPoints == 0)
        return;
    // An index out of range deletes the last point instead of being refused.
    if (i < 0 || i >= numPoints)
        i = numPoints - 1;
    // Closes the gap within the same array, so the allocation may be longer than numPoints
    // afterwards.
    for (int k = i; k + 1 < numPoints; ++k)
        points[k] = points[k + 1];
    --numPoints;
    // The last point gone, the curve holds no array.
    if (numPoints == 0)
        newarray::ReplaceOrNull(points, numPoints, std::span<const Point2d>());
    dirty = true;
}

void CEditableCurve::StraightLine()
{
    for (int i = 0; i < numPoints; ++i)
        points[i].y = 0.0;
    dirty = true;
}

void CEditableCurve::SmoothCurve()
{
    // The averages must read the offsets from before the pass. Offsets 0, 80, 40, 0 become 0, 50,
    // 40, 0; working in place would give 32.5 for the third. The end points are not smoothed.
    std::vector<double> old(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        old[i] = points[i].y;
    for (int i = 1; i + 1 < numPoints; ++i)
        points[i].y = (old[i - 1] + 2.0 * old[i] + old[i + 1]) / 4.0;
    dirty = true;
}

void CEditableCurve::SmoothCurve(int i)
{
    if (i < 1 || i > numPoints - 2)
        return;
    points[i].y = (points[i - 1].y + 2.0 * points[i].y + points[i + 1].y) / 4.0;
    dirty = true;
}

void CEditableCurve::Scale(double length, bool scaleY)
{
    if (numPoints == 0)
        return;
    // Saved first because the loop overwrites the last point, from which the length is read.
    const double L0 = points[numPoints - 1].x;
    // Without a usable length there is no ratio, so the points are spread evenly and the offsets
    // stay as they are. Four points over 1000 get 0, 250, 500 and 750, and the last is then moved
    // to 1000.
    if (L0 == 0.0 || std::isnan(L0)) {
        for (int i = 0; i < numPoints; ++i)
            points[i].x = i * length / numPoints;
    } else {
        for (int i = 0; i < numPoints; ++i) {
            points[i].x = points[i].x * length / L0;
            if (scaleY)
                points[i].y = points[i].y * length / L0;
        }
    }
    // Sets the end exactly, free of rounding from the division, since it defines the length.
    points[numPoints - 1].x = length;
    dirty = true;
}

void CEditableCurve::Invert()
{
    for (int i = 0; i < numPoints; ++i)
        points[i].y = -points[i].y;
    // Rebuilds at once instead of setting dirty, so form pointers obtained earlier are no longer
    // valid after this call.
    rebuild_all();
}

void CEditableCurve::sort_points()
{
    if (numPoints < 2)
        return;
    for (int i = 0; i < numPoints; ++i)
        for (int j = i + 1; j < numPoints; ++j)
            if (points[j].x < points[i].x)
                std::swap(points[i], points[j]);
}

// Sorts only the points between the ends. An inner point dragged past the last one therefore stays
// inside the list and the length is kept.
void CEditableCurve::sort_points_fixed_ends()
{
    if (numPoints < 3)
        return;
    for (int i = 1; i < numPoints - 1; ++i)
        for (int j = i + 1; j < numPoints - 1; ++j)
            if (points[j].x < points[i].x)
                std::swap(points[i], points[j]);
}

// ---------------------------------------------------------------- derived forms

void CEditableCurve::free_forms()
{
    // The pointers must be null afterwards: the getters take null as a form still to be built, and
    // the rebuilds delete whatever they find.
    delete curve;
    delete curveRelative;
    delete curveD;
    delete simpleCurve;
    delete simpleCurveRelative;
    delete simpleCurveD;
    delete depthCurve;
    curve = nullptr;
    curveRelative = nullptr;
    curveD = nullptr;
    simpleCurve = nullptr;
    simpleCurveRelative = nullptr;
    simpleCurveD = nullptr;
    depthCurve = nullptr;
}

// Each of the three steps clears dirty by itself, so after an edit they have to run together; one
// alone would mark the other forms as current.
void CEditableCurve::rebuild_all()
{
    rebuild_bezierInt();
    rebuild_bezierRelative();
    rebuild_bezierD();
}

void CEditableCurve::rebuild_bezierInt()
{
    std::vector<Point3i> pts(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        pts[i] = ToModelUnits(points[i]);
    delete curve;
    delete simpleCurve;
    // The depth curve is sampled from the chain being replaced, so it goes too; GetDepthCurve
    // makes a new one when next asked.
    delete depthCurve;
    depthCurve = nullptr;
    curve = new BezierChain(pts.data(), numPoints);
    simpleCurve = new BezierCurve(pts.data(), numPoints);
    dirty = false;
}

void CEditableCurve::rebuild_bezierRelative()
{
    const double f = get_relative_scale_factor();
    std::vector<Point3d> pts(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        pts[i] = ToRelative(points[i], f);
    delete curveRelative;
    delete simpleCurveRelative;
    curveRelative = new BezierChainD(pts.data(), numPoints);
    simpleCurveRelative = new BezierCurveD(pts.data(), numPoints);
    dirty = false;
}

void CEditableCurve::rebuild_bezierD()
{
    std::vector<Point3d> pts(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        pts[i] = ToDoubles(points[i]);
    delete curveD;
    delete simpleCurveD;
    curveD = new BezierChainD(pts.data(), numPoints);
    simpleCurveD = new BezierCurveD(pts.data(), numPoints);
    dirty = false;
}

// A rebuild here replaces the double and relative forms as well, so after an edit a pointer held
// from another getter does not survive this call.
BezierChain* CEditableCurve::GetCurve()
{
    if (dirty || curve == nullptr)
        rebuild_all();
    return curve;
}

BezierChainD* CEditableCurve::GetCurveD()
{
    if (dirty || curveD == nullptr)
        rebuild_all();
    return curveD;
}

BezierChainD* CEditableCurve::GetCurveRelative()
{
    if (dirty || curveRelative == nullptr)
        rebuild_all();
    return curveRelative;
}

BezierCurve* CEditableCurve::GetSimpleCurve()
{
    if (dirty || simpleCurve == nullptr)
        rebuild_all();
    return simpleCurve;
}

BezierCurveD* CEditableCurve::GetSimpleCurveD()
{
    if (dirty || simpleCurveD == nullptr)
        rebuild_all();
    return simpleCurveD;
}

// Rebuilds the relative pair on every call, even when nothing has changed, so a pointer from an
// earlier GetCurveRelative is invalid afterwards.
BezierCurveD* CEditableCurve::GetSimpleCurveRelative()
{
    // Rebuilding only the relative forms of a dirty curve would clear the flag and
    // leave the integer and double forms of the old points in service.
    if (dirty)
        rebuild_all();
    else
        rebuild_bezierRelative();
    return simpleCurveRelative;
}

int CEditableCurve::GetMaxDepth()
{
    BezierChain* chain = GetCurve();
    if (chain == nullptr || chain->GetIterBegin() == chain->GetIterEnd())
        return 0;
    // Starts from the first curve's depth rather than 0, so a chain whose depths are all negative
    // still reports its own largest value.
    int depth = (*chain->GetIterBegin())->GetMaxDepth();
    for (auto it = chain->GetIterBegin(); it != chain->GetIterEnd(); ++it)
        depth = std::max(depth, (*it)->GetMaxDepth());
    return depth;
}

BezierCurve* CEditableCurve::GetDepthCurve()
{
    // Must come before the cached curve is tested: after an edit GetCurve rebuilds the forms and
    // drops the old depth curve.
    BezierChain* chain = GetCurve();
    if (depthCurve != nullptr || chain == nullptr)
        return depthCurve;
    int nCurves = 0;
    int perCurve = 0;
    const std::unique_ptr<Point3i[]> samples(chain->Evaluate(&nCurves, &perCurve, kDepthCurveStep));
    const int n = samples != nullptr ? nCurves * perCurve : 0;
    depthCurve = new BezierCurve();
    if (n < 2)
        return depthCurve;
    const Point3i& a = samples[0];
    const Point3i& b = samples[static_cast<size_t>(n - 1)];
    // The chain's deepest point, offsets taken from the line between its ends.
    const Point2d chord(static_cast<double>(b.z) - a.z, static_cast<double>(b.x) - a.x);
    // Zero when the ends coincide; the search is then skipped and the first sample stands as the
    // deepest.
    const double chordLength = chord.norm();
    Point3i deepest = a;
    double largest = 0.0;
    for (int i = 0; i < n && chordLength > 0.0; ++i) {
        const Point3i& p = samples[static_cast<size_t>(i)];
        const Point2d r(static_cast<double>(p.z) - a.z, static_cast<double>(p.x) - a.x);
        // The cross product over the chord's length is the perpendicular distance, whichever side
        // the sample lies on. For a chord (1000, 0) and r = (300, 80) it is 80000 / 1000 = 80.
        const double offset = std::fabs(chord.x * r.y - chord.y * r.x) / chordLength;
        if (offset > largest) {
            largest = offset;
            deepest = samples[static_cast<size_t>(i)];
        }
    }
    // The quadratic through the ends with the deepest point at its middle, raised to a
    // cubic: its largest offset is the deepest point's, wherever that lies along it.
    const Point3d d(deepest);
    // Chosen so that the quadratic's middle, (a + 2c + b) / 4, is d. With end offsets 0 and a
    // depth of 90, c is 180 and both cubic handles are 120; the cubic's middle is then 3/8 * 240 =
    // 90.
    const Point3d c = d * 2.0 - (Point3d(a) + Point3d(b)) * 0.5;
    const Point3d h1 = Point3d(a) + (c - Point3d(a)) * (2.0 / 3.0);
    const Point3d h2 = Point3d(b) + (c - Point3d(b)) * (2.0 / 3.0);
    depthCurve->SetControlPoint(0, a);
    depthCurve->SetControlPoint(1, Point3i(modelunits::roundHalfUp(h1.x), modelunits::roundHalfUp(h1.y), modelunits::roundHalfUp(h1.z)));
    depthCurve->SetControlPoint(2, Point3i(modelunits::roundHalfUp(h2.x), modelunits::roundHalfUp(h2.y), modelunits::roundHalfUp(h2.z)));
    depthCurve->SetControlPoint(3, b);
    return depthCurve;
}

int CEditableCurve::GetYAt(double x) { return GetCurve()->GetPointAtZ(x).x; }

double CEditableCurve::GetYAtD(double x) { return GetCurveD()->GetPointAtZ(x).x; }

// Here x is a percentage of the length, and so is the result.
double CEditableCurve::GetYAtRelative(double x) { return GetCurveRelative()->GetPointAtZ(x).x; }

// Returns a unit vector as (position, offset), or (0, 0) where the chain gives no direction. A
// chain tangent with x = 30 and z = 40 becomes (0.8, 0.6).
Point2d CEditableCurve::GetTangentAt(double x)
{
    const Point3i t = GetCurve()->GetTangentAt(Point3i(0, 0, modelunits::roundHalfUp(x)));
    const double length = Point3d(t).norm();
    if (length == 0.0)
        return Point2d(0.0, 0.0);
    return Point2d(t.z / length, t.x / length);
}

// Returns a sum, not a mean, so it grows with the number of samples; compare results only between
// curves sampled alike. Samples whose probe meets no data add nothing.
double CEditableCurve::DistanceError(Point2d* data, int n)
{
    BezierChainD* chain = GetCurveD();
    int nCurves = 0;
    int perCurve = 0;
    const std::vector<Point3d> samples = chain->Sample(&nCurves, &perCurve, kSampleStep);
    double sum = 0.0;
    for (int i = 0; i < nCurves * perCurve; ++i) {
        // Chain height is the position along the curve, chain x the offset.
        const Point2d sample(samples[i].z, samples[i].x);
        Point2d hit;
        if (GeomUtil::PolylineLineProjectedIntersect(data, n, Point2d(sample.x, sample.y - kEditableCurveProbeHalfLength),
                                                     Point2d(sample.x, sample.y + kEditableCurveProbeHalfLength), hit) != 0)
            sum += (hit - sample).norm();
    }
    return sum;
}

double CEditableCurve::find_turning_point(Point2d* data, int n)
{
    return turningpoint::MiddleTurnX(newarray::View(data, n), kSampleStep);
}

void CEditableCurve::FitCurveToPoints(Point2d* data, int n)
{
    if (data == nullptr || n < 2)
        return;
    const double t = find_turning_point(data, n);
    const double end = data[n - 1].x;
    // Keeps the data's ends and puts three points between them, at half the turning position, at
    // the turn, and midway from there to the end. With data from 0 to 1000 turning at 400 these
    // are 200, 400 and 700.
    Point2d fitted[5] = {data[0], CrossingAtX(data, n, t / 2.0), CrossingAtX(data, n, t),
                         CrossingAtX(data, n, (t + end) / 2.0), data[n - 1]};
    newarray::ReplaceOrNull(points, numPoints, fitted);
    dirty = true;
}

// Flattens the points onto the chord from first to last and hands them to the planar fit. Each
// becomes its distance along the chord and its distance from it, negative when it lies against
// side. For a chord from the origin to (1000, 0, 0) and side (0, 0, 1), the point (400, 0, -50)
// becomes (400, -50).
void CEditableCurve::FitCurveToPoints(Point3d* data, int n, Point3d side)
{
    if (data == nullptr || n < 2)
        return;
    const Point3d a = data[0];
    const Point3d b = data[n - 1];
    std::vector<Point2d> flat(static_cast<size_t>(n));
    flat[0] = Point2d(0.0, 0.0);
    for (int i = 1; i + 1 < n; ++i) {
        const Point3d h = GeomUtil::FindClosestPointOnLine(a, b, data[i]);
        const Point3d off = data[i] - h;
        const double offset = off.norm();
        flat[i] = Point2d((h - a).norm(), off.dot(side) < 0.0 ? -offset : offset);
    }
    flat[n - 1] = Point2d((b - a).norm(), 0.0);
    FitCurveToPoints(flat.data(), n);
}
