// The legacy natural spline y(x), its extremes, and the chord-length spline.
#include "legacy/curves/Splines2d.h"

#include "legacy/curves/detail/NaturalSpline.h"
#include "platform/InvalidArgException.h"

#include <cmath>

namespace {

using naturalspline::Coordinates;

constexpr int kKnotsToBuild = 4;
constexpr int kSamplesPerInterval = 7;
constexpr int kStationKnots = 6;

} // namespace

void SplineData2d::Build()
{
    // Clearing comes first so that nothing of an earlier build survives when the knots are absent
    // or fewer than four.
    m_x.clear();
    m_work.clear();
    m_y2.clear();
    if (m_knots == nullptr || m_knots->GetSize() < kKnotsToBuild)
        return;
    // The abscissas are copied and the second derivatives worked out here, so a change to the
    // knots needs another Build.
    m_x = Coordinates(*m_knots, &point2d::x);
    const std::vector<double> ys = Coordinates(*m_knots, &point2d::y);
    m_work.assign(m_x.size(), 0.0);
    m_y2.assign(m_x.size(), 0.0);
    naturalspline::SecondDerivatives(m_x, ys, m_y2, m_work, naturalspline::Coincident::Divide);
}

point2d SplineData2d::Evaluate(double x) const
{
    if (!IsBuilt())
        return {};
    naturalspline::Weights w;
    // An x that gets no weights keeps its abscissa with a zero ordinate, whereas a spline that is
    // not built answers (0, 0).
    if (!naturalspline::WeightsAt(m_x, x, w))
        return {x, 0};
    return {x, naturalspline::Cubic(w, knotY(w.lo), knotY(w.hi), m_y2)};
}

point2d SplineData2d::EvaluateInInterval(int i, double dx) const
{
    if (!IsBuilt() || i < 0 || i + 1 >= count())
        return {};
    const double h = m_x[i + 1] - m_x[i];
    if (h == 0)
        return {};
    // dx is measured from knot i and not limited to the interval; beyond it the same cubic is
    // continued.
    const double b = dx / h;
    const double a = 1 - b;
    return {m_x[i] + dx, naturalspline::Cubic(a, b, knotY(i), knotY(i + 1), m_y2[i], m_y2[i + 1], h)};
}

double SplineData2d::SlopeAt(int i, double dx) const
{
    const int n = count();
    if (!IsBuilt() || i < 0 || i >= n)
        return 0;
    int lo = i;
    double a = 0;
    double b = 1;
    if (i < n - 1) {
        const double width = m_x[i + 1] - m_x[i];
        b = width == 0 ? 0 : dx / width;
        a = 1 - b;
    } else {
        // The last knot has no interval to its right, so the one before it is used at its right
        // end (a = 0, b = 1) and dx is ignored.
        lo = n - 2;
    }
    const int hi = lo + 1;
    const double h = m_x[hi] - m_x[lo];
    if (h == 0)
        return 0;
    return (knotY(hi) - knotY(lo)) / h - a * a * h * m_y2[lo] / 2 + b * b * h * m_y2[hi] / 2;
}

void SplineData2d::FindMinMax(point2d& lowest, point2d& highest) const
{
    lowest = highest = EvaluateInInterval(0, 0);
    for (int i = 0; i + 1 < count(); ++i) {
        const double h = m_x[i + 1] - m_x[i];
        for (int j = 0; j < kSamplesPerInterval; ++j) {
            // Samples fall at sevenths of the interval from its left knot, so an extreme is
            // located only to that spacing. The strict comparisons below keep the first of equal
            // samples.
            const point2d sample = EvaluateInInterval(i, j * h / kSamplesPerInterval);
            if (sample.y < lowest.y)
                lowest = sample;
            if (sample.y > highest.y)
                highest = sample;
        }
    }
}

void SplineData2d::FindExtremumInInterval(int lo, int hi, point2d& out, int& found) const
{
    found = 0;
    if (!IsBuilt() || lo < 0 || hi >= count())
        return;
    const double a = m_y2[lo];
    const double e = m_y2[hi] - m_y2[lo];
    const double h = m_x[hi] - m_x[lo];
    const double dy = knotY(hi) - knotY(lo);
    // With equal second derivatives the quadratic below loses its square term and e cannot divide,
    // so nothing is reported and the caller tries elsewhere.
    if (e == 0)
        return;
    // Setting SlopeAt's expression to zero at fraction b of the interval gives e * b² + 2a * b + 2
    // * dy / h² - a = 0, and g is h times the root with the positive square root. With h = 1, dy =
    // 0 and second derivatives 2 and 1, g is (1.414 - 2) / -1 = 0.586. hi must be lo + 1, since
    // the point is evaluated in the interval that starts at lo.
    const double g = h * (std::sqrt(std::fabs(a * a - (2 * dy / (h * h) - a) * e)) - a) / e;
    if (std::fabs(g) < h) {
        out = EvaluateInInterval(lo, g);
        found = 1;
    }
}

void SplineData2d::FindExtremum(point2d& out) const
{
    const int n = count();
    int i = 1;
    if (n >= 2) {
        // Looks for the first knot where the slope changes sign, a zero slope counting as rising.
        // Falling at knots 0 and 1 and rising at 2 gives i = 2, so interval 1-2 is tried first and
        // 2-3 next. Without a change the search starts at interval 0-1.
        bool rising = SlopeAt(0, 0) >= 0;
        int changed = 0;
        for (int k = 1; k < n; ++k) {
            const bool r = SlopeAt(k, 0) >= 0;
            if (r != rising) {
                changed = k;
                break;
            }
            rising = r;
        }
        i = changed == 0 ? 1 : changed;
    }
    int found = 0;
    FindExtremumInInterval(i - 1, i, out, found);
    if (found == 0 && i < n - 1)
        FindExtremumInInterval(i, i + 1, out, found);
    if (found == 0) {
        point2d highest;
        // The last resort is the lowest sample, never the highest.
        FindMinMax(out, highest);
    }
}

void CStaticSpline2d::SetPoints(const double* x, const double* y)
{
    // Both arrays must hold six values. Build comes after the loop because it takes its abscissas
    // from the finished knots.
    m_knots.SetSize(kStationKnots);
    for (int i = 0; i < kStationKnots; ++i)
        m_knots[i].Set(x[i], y[i]);
    m_data.Build();
}

point2d CStaticSpline2d::Evaluate(double x) const
{
    if (m_knots.GetSize() <= 3 || !m_data.IsBuilt())
        return {};
    return m_data.Evaluate(x);
}

void ChordSpline2d::Init(const CArray<point2d>& points)
{
    if (points.IsEmpty())
        platform::ThrowInvalidArg();
    // Only the address is kept and PointAt reads the coordinates through it, so the caller's array
    // must outlive this spline's use and stay unchanged until the next Init.
    m_points = &points;
    const size_t n = static_cast<size_t>(points.GetSize());
    m_s.assign(n, 0.0);
    m_x2.assign(n, 0.0);
    m_y2.assign(n, 0.0);
    // The parameter is the running chord length: (0, 0), (3, 4), (3, 10) gives 0, 5, 11.
    for (size_t i = 1; i < n; ++i)
        m_s[i] = m_s[i - 1] + points.GetAt(static_cast<int>(i - 1)).Distance(points.GetAt(static_cast<int>(i)));
    // With one or two points the second derivatives stay zero, so two points are joined by a
    // straight line.
    if (n <= 2)
        return;
    std::vector<double> work(n, 0.0);
    naturalspline::SecondDerivatives(m_s, Coordinates(points, &point2d::x), m_x2, work,
                                     naturalspline::Coincident::ZeroDifference);
    naturalspline::SecondDerivatives(m_s, Coordinates(points, &point2d::y), m_y2, work,
                                     naturalspline::Coincident::ZeroDifference);
}

point2d ChordSpline2d::PointAt(double s) const
{
    if (m_s.size() < 2 || m_points == nullptr)
        return {};
    naturalspline::Weights w;
    if (!naturalspline::WeightsAt(m_s, s, w))
        return {};
    const point2d& p = m_points->GetAt(w.lo);
    const point2d& q = m_points->GetAt(w.hi);
    return {naturalspline::Cubic(w, p.x, q.x, m_x2), naturalspline::Cubic(w, p.y, q.y, m_y2)};
}

void ChordSpline2d::Resample(CArray<point2d>& out, int count) const
{
    if (m_points == nullptr)
        platform::ThrowInvalidArg();
    // Too few points for resampling are copied as they are, whatever count asks for.
    if (m_points->GetSize() < kKnotsToBuild) {
        out.Copy(*m_points);
        return;
    }
    const double length = GetLength();
    // The result is gathered apart from out, so out may be the very array the spline reads; the
    // spline then needs a new Init.
    CArray<point2d> made;
    made.SetSize(0, count > 0 ? count : 0);
    made.Add(m_points->GetAt(0));
    // Inner points are evenly spaced along the length: count 5 over a length of 8 puts them at 2,
    // 4 and 6. The ends are copied exactly, so a count below 2 still gives two points.
    for (int i = 1; i <= count - 2; ++i)
        made.Add(PointAt(i * length / (count - 1)));
    made.Add(m_points->GetAt(m_points->GetUpperBound()));
    out.Copy(made);
    out.SetSize(out.GetSize(), made.GetGrowBy());
}

void ChordSpline2d::Free()
{
    // m_points stays set, but with m_s empty PointAt answers (0, 0) until the next Init.
    m_s.clear();
    m_x2.clear();
    m_y2.clear();
}
