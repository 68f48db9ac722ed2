// Fitting the double cubic to sample points: the free control-value search and the
// digitised-curve fits in the side view, the handle-length search in space, and the
// distance of samples from the curve.
#include "geometry/curves/BezierCurveD.h"

#include "geometry/detail/BezierPlanarFit.h"
#include "geometry/curves/DigitisedFit.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kSearchPasses = 2;
// The fitters' squared-distance tolerance: 10 model units of deviation.
constexpr double kFitTolerance = 100.0;
// Secant steps of the space handle search, and the error size (and change) below which
// it stops stepping.
constexpr int kLengthSteps = 20;
constexpr double kErrorWorthStepping = 1000.0;
constexpr double kErrorChangeWorthStepping = 100.0;
// Halvings back towards an admissible length before the search gives up on a step.
constexpr int kMaxHalvings = 200;

using PlanarFitter = void (*)(const double*, int, double, double*);

// The model-unit point at distance length from anchor towards target. A target on the
// anchor gives no direction: the handle then stays on the anchor (rounded).
Point3d Toward(const Point3d& anchor, const Point3d& target, double length)
{
    const Point3i to(target);
    if (!((Point3d(to) - anchor).norm() > 0.0))
        return Point3d(Point3i(anchor));
    return Point3d(anchor.translate_toward(to, length));
}

} // namespace

void BezierCurveD::FitCurve(const Point3d* pts, int n)
{
    if (pts == nullptr || n < 4)
        return;
    const std::vector<Point2d> samples = ToPoint2dXZ(pts, n);
    const Point2d& q0 = samples.front();
    const Point2d& qn = samples.back();
    // Each inner control value starts as its end sample's neighbour reflected through it.
    Point2d h1 = samples[1] * 2.0 - q0;
    Point2d h2 = samples[n - 2] * 2.0 - qn;

    auto evaluate = [&] { return bezierplanarfit::Error(samples, bezierplanarfit::FromSideView(q0, h1, h2, qn)); };
    double error = evaluate();
    double* const values[4] = {&h1.x, &h1.y, &h2.x, &h2.y};
    const double anchors[4] = {q0.x, q0.y, qn.x, qn.y};
    for (int pass = 0; pass < kSearchPasses; ++pass)
        for (int v = 0; v < 4; ++v)
            bezierplanarfit::SearchAlong({&values[v], 1}, {&anchors[v], 1}, error, evaluate);
    m_points[0] = pts[0];
    m_points[1] = Point3d(h1.x, 0.0, h1.y);
    m_points[2] = Point3d(h2.x, 0.0, h2.y);
    m_points[3] = pts[n - 1];
}

namespace {

void FitSideView(Point3d* points, const Point3d* pts, int n, PlanarFitter fitter)
{
    std::vector<double> coords(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        coords[2 * i] = pts[i].x;
        coords[2 * i + 1] = pts[i].z;
    }
    double result[8];
    fitter(coords.data(), 2 * n, kFitTolerance, result);
    points[0] = pts[0];
    points[1] = Point3d(result[2], 0.0, result[3]);
    points[2] = Point3d(result[4], 0.0, result[5]);
    points[3] = pts[n - 1];
}

} // namespace

void BezierCurveD::FitCurveGG(const Point3d* pts, int n)
{
    if (pts != nullptr && n > 3)
        FitSideView(m_points, pts, n, DigitisedFitGG);
}

void BezierCurveD::FitCurveSectionFwd(const Point3d* pts, int n, double /*ignored*/)
{
    if (pts != nullptr && n > 3)
        FitSideView(m_points, pts, n, DigitisedFitFwd);
}

void BezierCurveD::FitCurveSectionAft(const Point3d* pts, int n, double /*ignored*/)
{
    if (pts != nullptr && n > 3)
        FitSideView(m_points, pts, n, DigitisedFitAft);
}

void BezierCurveD::FitCurveXYZ(const Point3d* pts, int n)
{
    if (pts == nullptr || n < 4)
        return;
    const double third = (pts[n - 1] - pts[0]).norm() / 3.0;
    m_points[0] = pts[0];
    m_points[1] = Toward(pts[0], pts[1], third);
    m_points[2] = Toward(pts[n - 1], pts[n - 2], third);
    m_points[3] = pts[n - 1];

    // Secant search on one handle's length with the other points fixed; the handle's
    // direction is taken from where it stands. Lengths outside (0, half the chord) are
    // not admissible.
    auto searchLength = [&](int handle, int anchor) {
        const Point3d direction = m_points[handle];
        auto error = [&](double h) {
            BezierCurveD trial = *this;
            trial.m_points[handle] = Toward(m_points[anchor], direction, h);
            return trial.DistanceError(pts, n);
        };
        const double half = (m_points[3] - m_points[0]).norm() / 2.0;
        auto admissible = [&](double h) { return h > 0.0 && h < half; };
        double x0 = third;
        if (!admissible(x0))
            return x0;
        double f0 = error(x0);
        double best = x0;
        double bestError = std::fabs(f0);
        double x1 = x0 > 0.0 ? 1.01 * x0 : x0 + 100000.0;
        int halvings = 0;
        for (int step = 0; step < kLengthSteps;) {
            if (!admissible(x1)) {
                if (++halvings > kMaxHalvings || std::isnan(x1))
                    break;
                x1 = x1 + (x0 - x1) / 2.0;
                continue;
            }
            ++step;
            const double f1 = error(x1);
            if (std::fabs(f1) < bestError) {
                bestError = std::fabs(f1);
                best = x1;
            }
            if (!(std::fabs(f1) > kErrorWorthStepping && std::fabs(f1 - f0) > kErrorChangeWorthStepping))
                break;
            const double x2 = x1 - f1 * (x0 - x1) / (f0 - f1);
            x0 = x1;
            f0 = f1;
            x1 = x2;
        }
        return best;
    };

    for (int pass = 0; pass < kSearchPasses; ++pass) {
        m_points[1] = Toward(m_points[0], m_points[1], searchLength(1, 0));
        m_points[2] = Toward(m_points[3], m_points[2], searchLength(2, 3));
    }
}

double BezierCurveD::DistanceError(const Point3d* pts, int n) const
{
    if (pts == nullptr || n < 2)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (pts[i] - Evaluate(static_cast<double>(i) / (n - 1))).norm();
    return sum;
}
