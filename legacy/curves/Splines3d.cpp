// The legacy chord-length and axis splines, and the height and x searches on them.
#include "legacy/curves/Splines3d.h"

#include "legacy/curves/detail/NaturalSpline.h"
#include "platform/InvalidArgException.h"

#include <cmath>

namespace {

using naturalspline::Coordinates;

// The same threshold stands as a literal > 3 in Bind and in AxisSpline3d::Build; change them
// together.
constexpr int kKnotsToBuild3d = 4;
constexpr int kLengthSamples = 40;
// The searches stop within this of the wanted coordinate, after at most kMaxSteps.
constexpr double kSearchTolerance = 0.001;
constexpr int kMaxSteps = 30;
// The height search's finite-difference step: nine times the tolerance.
constexpr double kHeightStep = 0.009;
// The x search's step; its slope is the difference over the step, i.e. doubled.
constexpr double kXStep = 0.5;
// How far along the chord the extrapolation below the first knot looks.
constexpr double kExtrapolationReach = 1.0;

// The axis coordinate and the two dependent ones of an axis.
struct AxisMembers {
    // Pointers to members let one Build and one Evaluate serve all three axes: first goes with the
    // second derivatives in m_a2, second with those in m_b2.
    double point3d::* axis;
    double point3d::* first;
    double point3d::* second;
};

// False for an axis other than 0, 1 or 2, with members left as it was.
bool MembersOf(int axis, AxisMembers& members)
{
    switch (axis) {
    case 0: members = {&point3d::x, &point3d::y, &point3d::z}; return true;
    case 1: members = {&point3d::y, &point3d::z, &point3d::x}; return true;
    case 2: members = {&point3d::z, &point3d::x, &point3d::y}; return true;
    default: return false;
    }
}

} // namespace

// The spline keeps the array's address, so the array must outlive it, and every later Build reads
// what the array holds then. Freeing first is what leaves the spline unbuilt when the new array
// has fewer than four knots; Build alone would keep the old data.
void ChordSpline3d::Bind(CArray<point3d>& knots)
{
    m_knots = &knots;
    Free();
    if (knots.GetSize() > 3)
        Build();
}

// The parameter is the running sum of the straight distances between knots: (0, 0, 0), (3, 4, 0),
// (3, 4, 2) get 0, 5, 7. Each coordinate then becomes its own natural spline over these shared
// parameters.
void ChordSpline3d::Build()
{
    if (m_knots == nullptr || m_knots->GetSize() < kKnotsToBuild3d)
        return;
    const int n = m_knots->GetSize();
    m_count = n;
    m_t.assign(static_cast<size_t>(n), 0.0);
    for (int i = 1; i < n; ++i) {
        const point3d d = m_knots->GetAt(i) - m_knots->GetAt(i - 1);
        m_t[static_cast<size_t>(i)] = m_t[static_cast<size_t>(i - 1)] + Length3(d.x, d.y, d.z);
    }
    // One scratch array serves the three passes, since the recurrence writes each entry before
    // reading it.
    std::vector<double> work(static_cast<size_t>(n), 0.0);
    const auto second = [&](double point3d::* c, std::vector<double>& y2) {
        y2.assign(static_cast<size_t>(n), 0.0);
        // Two equal knots in a row have the same parameter; ZeroBoth skips the division by their
        // zero distance and so keeps the coefficients finite.
        naturalspline::SecondDerivatives(m_t, Coordinates(*m_knots, c), y2, work,
                                         naturalspline::Coincident::ZeroBoth);
    };
    second(&point3d::x, m_x2);
    second(&point3d::y, m_y2);
    second(&point3d::z, m_z2);
}

// Positions are read from the bound array at the time of the call, second derivatives from the
// last build, so a changed array needs a Build before it is evaluated.
point3d ChordSpline3d::Evaluate(double t) const
{
    if (m_count == 0 || m_knots == nullptr)
        return {};
    naturalspline::Weights w;
    if (!naturalspline::WeightsAt(m_t, t, w))
        return {};
    const point3d& p = m_knots->GetAt(w.lo);
    const point3d& q = m_knots->GetAt(w.hi);
    return {naturalspline::Cubic(w, p.x, q.x, m_x2), naturalspline::Cubic(w, p.y, q.y, m_y2),
            naturalspline::Cubic(w, p.z, q.z, m_z2)};
}

// An index outside the built knots also gives 0, which is the first knot's parameter too.
double ChordSpline3d::KnotParameter(int i) const
{
    if (i < 0 || i >= m_count)
        return 0;
    return m_t[static_cast<size_t>(i)];
}

// With count 5 over a length of 8 the inner points lie at 2, 4 and 6. Count must be at least 2 for
// both ends to have a place of their own; it is ignored when the knots are merely copied.
void ChordSpline3d::Resample(CArray<point3d>& out, int count) const
{
    if (m_knots == nullptr)
        platform::ThrowInvalidArg();
    if (m_knots->GetSize() < kKnotsToBuild3d) {
        out.Copy(*m_knots);
        return;
    }
    // Filling a separate array keeps the knots readable to the last point, should out be the bound
    // array itself.
    CArray<point3d> made;
    made.SetSize(count);
    // The ends are copied, not evaluated, so they equal the knots without rounding.
    made[0] = m_knots->GetAt(0);
    for (int i = 1; i <= count - 2; ++i)
        made[i] = Evaluate(i * totalLength() / (count - 1));
    made[count - 1] = m_knots->GetAt(m_knots->GetUpperBound());
    out.Copy(made);
}

// The fractions refer to the whole length: f0 0.2, f1 0.6 and count 3 give 0.2, 0.4 and 0.6 of it.
// Unlike in Resample the ends are evaluated too, and f0 above f1 runs the points backwards. Count
// must be at least 2.
void ChordSpline3d::ResampleBetween(CArray<point3d>& out, int count, const double& f0, const double& f1) const
{
    const double total = totalLength();
    CArray<point3d> made;
    made.SetSize(count);
    made[0] = Evaluate(f0 * total);
    for (int i = 1; i <= count - 2; ++i)
        made[i] = Evaluate((f0 + i * (f1 - f0) / (count - 1)) * total);
    made[count - 1] = Evaluate(f1 * total);
    out.Copy(made);
}

double ChordSpline3d::GetLength() const
{
    CPoly3 samples;
    Resample(samples, kLengthSamples);
    return samples.GetLength();
}

// Turns the knots about the y axis until the given direction lies along z, splines x and y over
// that turned z, evaluates at p's own turned z and turns the result back. The knots must advance
// steadily along the direction, as the axis spline needs increasing parameters.
point3d ChordSpline3d::PointInRotatedFrame(const point3d& p, double angle) const
{
    if (m_knots == nullptr)
        platform::ThrowInvalidArg();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    CArray<point3d> turned;
    turned.SetSize(m_knots->GetSize());
    for (int i = 0; i < m_knots->GetSize(); ++i) {
        const point3d& k = m_knots->GetAt(i);
        turned[i] = {k.x * c - k.z * s, k.y, k.z * c + k.x * s};
    }
    AxisSpline3d spline;
    spline.Init(turned, 2);
    // The component of p along the direction: p.z at angle 0, p.x at a quarter turn. p.y has no
    // influence.
    const point3d q = spline.Evaluate(p.z * c + p.x * s);
    const double cb = std::cos(-angle);
    const double sb = std::sin(-angle);
    return {q.x * cb - q.z * sb, q.y, q.x * sb + q.z * cb};
}

// The knots stay bound, so Build can follow without another Bind.
void ChordSpline3d::Free()
{
    m_count = 0;
    m_t.clear();
    m_x2.clear();
    m_y2.clear();
    m_z2.clear();
}

// Axis and knots are set before Build, which picks its coordinates by them; Free makes sure that a
// wrong axis or too few knots end in an unbuilt spline.
void AxisSpline3d::Init(CArray<point3d>& knots, int axis)
{
    m_knots = &knots;
    m_axis = axis;
    Free();
    Build();
}

void AxisSpline3d::Build()
{
    AxisMembers members{};
    if (m_knots == nullptr || m_knots->GetSize() <= 3 || !MembersOf(m_axis, members))
        return;
    const int n = m_knots->GetSize();
    m_count = n;
    // The parameter is the axis coordinate itself, not a chord length.
    m_t = Coordinates(*m_knots, members.axis);
    std::vector<double> work(static_cast<size_t>(n), 0.0);
    m_a2.assign(static_cast<size_t>(n), 0.0);
    m_b2.assign(static_cast<size_t>(n), 0.0);
    naturalspline::SecondDerivatives(m_t, Coordinates(*m_knots, members.first), m_a2, work,
                                     naturalspline::Coincident::Divide);
    naturalspline::SecondDerivatives(m_t, Coordinates(*m_knots, members.second), m_b2, work,
                                     naturalspline::Coincident::Divide);
}

point3d AxisSpline3d::Evaluate(const double& t) const
{
    AxisMembers members{};
    if (m_count == 0 || m_knots == nullptr || !MembersOf(m_axis, members))
        return {};
    naturalspline::Weights w;
    if (!naturalspline::WeightsAt(m_t, t, w))
        return {};
    const point3d& p = m_knots->GetAt(w.lo);
    const point3d& q = m_knots->GetAt(w.hi);
    point3d out;
    // Writing through the same member pointers as Build puts each value back in its own
    // coordinate; for axis 2 and t = 5 the result has z = 5.
    out.*members.axis = t;
    out.*members.first = naturalspline::Cubic(w, p.*members.first, q.*members.first, m_a2);
    out.*members.second = naturalspline::Cubic(w, p.*members.second, q.*members.second, m_b2);
    return out;
}

void AxisSpline3d::Free()
{
    m_count = 0;
    m_t.clear();
    m_a2.clear();
    m_b2.clear();
}

// The spline was bound to m_knots in the constructor, so the setters refill that array in place
// and rebuild only when it is complete.
void CStaticSplinePoly3::SetPoints(const CArray<point3d>& points)
{
    m_knots.Copy(points);
    rebuild();
}

// The second plan coordinate becomes z. A y that is not null must hold as many values as p has
// points.
void CStaticSplinePoly3::SetPointsFrom2d(const CArray<point2d>& p, const double* y)
{
    m_knots.SetSize(p.GetSize());
    for (int i = 0; i < p.GetSize(); ++i)
        m_knots[i] = {p[i].x, y != nullptr ? y[i] : 0.0, p[i].y};
    rebuild();
}

void CStaticSplinePoly3::SetPointsFromList(const point3d* points, int count)
{
    m_knots.SetSize(count);
    for (int i = 0; i < count; ++i)
        m_knots[i] = points[i];
    rebuild();
}

void CStaticSplinePoly3::SetPointsFromArrays(const double* x, const double* y, const double* z, int count)
{
    m_knots.SetSize(count);
    for (int i = 0; i < count; ++i)
        m_knots[i] = {x[i], y[i], z[i]};
    rebuild();
}

namespace {

// Newton steps on one coordinate of the spline from parameter t: the last point
// evaluated; t ends at the final step.
point3d SearchCoordinate(const ChordSpline3d& spline, double point3d::* coordinate, double wanted, double& t,
                         double step, double slopeDivisor)
{
    point3d p;
    for (int i = 0; i < kMaxSteps; ++i) {
        p = spline.Evaluate(t);
        const double error = wanted - p.*coordinate;
        const point3d q = spline.Evaluate(t + step);
        // With wanted 10, a coordinate of 9.9 at t and 9.909 at t + 0.009, the slope is 1 and t
        // moves on by 0.1.
        t += error / ((q.*coordinate - p.*coordinate) / slopeDivisor);
        // Tested after the step, so the final t lies one correction beyond the returned point.
        if (std::fabs(error) <= kSearchTolerance)
            break;
    }
    return p;
}

// The knot segment holding value by bisection on one coordinate, or -1 at or beyond
// either end (end set to the knot that answers).
int SegmentOf(const CPoly3& knots, double point3d::* coordinate, double value, point3d& end)
{
    if (knots.IsEmpty())
        platform::ThrowInvalidArg();
    if (value <= knots[0].*coordinate) {
        end = knots[0];
        return -1;
    }
    // A single knot is caught by this test or the one above, so the bisection has two knots or
    // more.
    if (value >= knots[knots.GetUpperBound()].*coordinate) {
        end = knots[knots.GetUpperBound()];
        return -1;
    }
    // On the knots in place: the searches run for every point of every curve.
    return naturalspline::BisectBy(knots.GetSize(), value, [&](int i) { return knots[i].*coordinate; });
}

} // namespace

point3d CStaticSplinePoly3::PointAtHeight(const double& z, double* tOut) const
{
    if (m_knots.IsEmpty())
        platform::ThrowInvalidArg();
    const point3d& first = m_knots[0];
    // Extends the line from the first knot to the point at parameter 1. With first.x = 10, q.x =
    // 10.2 and a rise of 1, a height 2 below the first knot gives x = 9.6.
    if (z < first.z) {
        const point3d q = m_spline.Evaluate(kExtrapolationReach);
        const double rise = q.z - first.z;
        return {first.x - (q.x - first.x) / rise * (first.z - z), first.y - (q.y - first.y) / rise * (first.z - z), z};
    }
    point3d end;
    const int lo = SegmentOf(m_knots, &point3d::z, z, end);
    if (lo < 0)
        return end;
    // The bisection guarantees a.z <= z < b.z, so the divisions by b.z - a.z below are by a
    // positive number.
    const point3d& a = m_knots[lo];
    const point3d& b = m_knots[lo + 1];
    if (!m_spline.IsBuilt()) // too few knots for a spline: along the segment
        return a.Lerp(b, (z - a.z) / (b.z - a.z));
    const double t0 = m_spline.KnotParameter(lo);
    // First guess by proportion: heights 0 to 4 over parameters 10 to 20 start z = 1 at 12.5.
    double t = t0 + (z - a.z) * (m_spline.KnotParameter(lo + 1) - t0) / (b.z - a.z);
    const point3d p = SearchCoordinate(m_spline, &point3d::z, z, t, kHeightStep, kHeightStep);
    if (tOut != nullptr)
        *tOut = t;
    return p;
}

// Only p.x counts. Unlike PointAtHeight this does not extrapolate below the first knot but answers
// with that knot; an empty list is refused inside SegmentOf.
point3d CStaticSplinePoly3::PointAtX(const point3d& p) const
{
    point3d end;
    const int lo = SegmentOf(m_knots, &point3d::x, p.x, end);
    if (lo < 0)
        return end;
    const point3d& a = m_knots[lo];
    const point3d& b = m_knots[lo + 1];
    if (!m_spline.IsBuilt())
        return a.Lerp(b, (p.x - a.x) / (b.x - a.x));
    const double t0 = m_spline.KnotParameter(lo);
    double t = t0 + (p.x - a.x) * (m_spline.KnotParameter(lo + 1) - t0) / (b.x - a.x);
    return SearchCoordinate(m_spline, &point3d::x, p.x, t, kXStep, kXStep);
}

// The spline is rebuilt, not copied, because its knot pointer must go on pointing at this object's
// own array.
CStaticSpline3d& CStaticSpline3d::operator=(const CStaticSpline3d& other)
{
    m_knots.Copy(other.m_knots);
    m_spline.Build();
    return *this;
}

void CStaticSpline3d::SetPoints(const CArray<point3d>& points)
{
    m_knots.Copy(points);
    m_spline.Build();
}
