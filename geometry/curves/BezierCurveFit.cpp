// Fitting the model-unit cubic to sample points: the handle-length search in the side
// view, the digitised-curve fit in space, and the mean distance of points from the
// curve.
#include "geometry/curves/BezierCurve.h"

#include "geometry/detail/BezierPlanarFit.h"
#include "geometry/curves/DigitisedFit.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <cmath>
#include <vector>

using modelunits::truncate;

namespace {

// Start handles at 0.3 of the chord along the data's end directions.
constexpr double kStartHandle = 0.3;
constexpr int kCurveFitSearchPasses = 2;
// The fitters' squared-distance tolerance: 10 model units of deviation.
constexpr double kCurveFitTolerance = 100.0;

// The handle point at 0.3 of the chord from the end q towards its neighbour r. A
// repeated end sample gives no direction: the handle then starts on the end itself
// (a zero handle), which the search leaves there.
Point2d StartHandle(const Point2d& q, const Point2d& r, double chord)
{
    const Point2d d = r - q;
    const double len = d.norm();
    if (len == 0.0)
        return q;
    return q + d * (kStartHandle * chord / len);
}

} // namespace

void BezierCurve::FitCurve(const Point3i* pts, int n)
{
    if (pts == nullptr || n < 4)
        return;
    const std::vector<Point2d> samples = ToPoint2dXZ(pts, n);
    const Point2d& q0 = samples.front();
    const Point2d& qn = samples.back();
    const double chord = (qn - q0).norm();
    Point2d h1 = StartHandle(q0, samples[1], chord);
    Point2d h2 = StartHandle(qn, samples[n - 2], chord);

    auto evaluate = [&] { return bezierplanarfit::Error(samples, bezierplanarfit::FromSideView(q0, h1, h2, qn)); };
    double error = evaluate();
    for (int pass = 0; pass < kCurveFitSearchPasses; ++pass) {
        double* const first[2] = {&h1.x, &h1.y};
        const double firstAnchor[2] = {q0.x, q0.y};
        bezierplanarfit::SearchAlong(first, firstAnchor, error, evaluate);
        double* const second[2] = {&h2.x, &h2.y};
        const double secondAnchor[2] = {qn.x, qn.y};
        bezierplanarfit::SearchAlong(second, secondAnchor, error, evaluate);
    }
    m_points[0] = pts[0];
    m_points[1] = Point3i(truncate(h1.x), 0, truncate(h1.y));
    m_points[2] = Point3i(truncate(h2.x), 0, truncate(h2.y));
    m_points[3] = pts[n - 1];
    make_doubles();
}

void BezierCurve::FitCurveYX(const Point2d* pts, int n)
{
    if (pts == nullptr || n < 1)
        return;
    std::vector<Point3i> turned(n);
    for (int i = 0; i < n; ++i)
        turned[i] = Point3i(truncate(pts[i].y), 0, truncate(pts[i].x));
    FitCurve(turned.data(), n);
}

void BezierCurve::FitCurveXYZ(const Point3i* pts, int n)
{
    if (pts != nullptr && n > 3) {
        std::vector<double> coords(3 * static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            coords[3 * i] = pts[i].x;
            coords[3 * i + 1] = pts[i].y;
            coords[3 * i + 2] = pts[i].z;
        }
        double result[12];
        DigitisedFitXYZ(coords.data(), n, kCurveFitTolerance, result);
        m_points[0] = pts[0];
        m_points[1] = Point3i(truncate(result[3]), truncate(result[4]), truncate(result[5]));
        m_points[2] = Point3i(truncate(result[6]), truncate(result[7]), truncate(result[8]));
        m_points[3] = pts[n - 1];
    }
    make_doubles();
}

double BezierCurve::DistanceError(const Point3i* pts, int n)
{
    if (pts == nullptr || n < 1)
        return 0.0;
    std::vector<Point3i> samples = Sample(0.0, 1.0, 1.0 / 199.0);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        Point3i nearest = samples[0];
        GeomUtil::FindClosestPointOnPolyLine(samples.data(), 200, pts[i], nearest, true, 0.0);
        sum += (Point3d(pts[i]) - Point3d(nearest)).norm();
    }
    return sum / n;
}
