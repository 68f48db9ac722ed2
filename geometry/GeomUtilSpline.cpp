// The toolbox's spline engine entry points (Hermite interpolation, smoothing splines)
// and the small Profile smoothers of polylines built on them.
#include "geometry/GeomUtil.h"

#include "geometry/HArray.h"
#include "geometry/detail/HermiteInterpolation.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/SmoothingSpline.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The smoothing parameter of SmoothY3d's Profile spline.
constexpr double kProfileLambda = 200.0;
// SmoothX3d stops straightening when no point is farther than this from the chord, in
// model units.
constexpr double kStraightTolerance = 1.0;
// Rounding to whole units leaves at most half a unit after one straightening pass; the
// cap only guards against coordinates so large that rounding saturates.
constexpr int kMaxStraightenPasses = 16;
// Neighbour-weight of the inner points of SmoothVectors, kept as the literal stored
// shapes were smoothed with.
constexpr double kThird = 0.3333333333333333;

// Profile points (z, y) as doubles.
Point2d Profile(const Point3i& p) { return Point2d(p.z, p.y); }

} // namespace

double* GeomUtil::AllocHArray(long rows, long cols) { return HArray::Alloc(rows, cols); }

double* GeomUtil::CInterpolate(double* data, double* at, double slopeScale, short chordParam, double* slopes,
                               short method, short mode)
{
    return HermiteInterpolation::Run(data, at, slopeScale, chordParam, slopes, method, mode);
}

double* GeomUtil::SmoothSpline(double* data, double* weights, double lambda, double* at, short mode)
{
    return SmoothingSpline::smoothing_spline(data, weights, lambda, at, mode);
}

// Each pass fits a smoothing spline through the first point, the midpoints between
// consecutive turning points of the depth and the last point, until at most one
// turning point is left between the ends.
bool GeomUtil::SmoothY3d(Point3i* pts, int n)
{
    if (pts == nullptr || n < 2)
        return true;
    const Point2d first = Profile(pts[0]);
    const Point2d last = Profile(pts[n - 1]);
    const double phi = last.x == first.x ? 0.0 : std::atan((last.y - first.y) / (last.x - first.x));
    std::vector<Point2d> q(n);
    for (int i = 0; i < n; ++i)
        q[i] = (Profile(pts[i]) - first).rotate(-phi);

    // Each pass normally removes a turning point; the cap keeps a Profile that the
    // spline cannot calm from looping forever.
    for (int pass = 0; pass <= n; ++pass) {
        std::vector<Point2d> r{q[0]};
        bool rising = n > 1 && q[1].y > q[0].y;
        for (int k = 1; k <= n - 2; ++k) {
            if (q[k + 1].y <= q[k].y && rising) {
                r.push_back(q[k]);
                rising = false;
            }
            if (q[k + 1].y > q[k].y && !rising) {
                r.push_back(q[k]);
                rising = true;
            }
        }
        if (r.size() >= 3 && r.back() != q[n - 1])
            r.push_back(q[n - 1]);
        size_t count = r.size();
        if (count > 3) {
            for (size_t k = 1; k + 1 < count; ++k)
                r[k] = (r[k] + r[k + 1]) / 2.0;
            r[count - 2] = r[count - 1];
            --count;
        }
        if (count >= 3) {
            const HArrayOwner table(AllocHArray(static_cast<long>(count), 2));
            const HArrayOwner at(AllocHArray(n, 1));
            HArrayOwner fit;
            if (table != nullptr && at != nullptr) {
                for (size_t k = 0; k < count; ++k) {
                    HArray::At(table.get(), static_cast<int>(k + 1), 1) = r[k].x;
                    HArray::At(table.get(), static_cast<int>(k + 1), 2) = r[k].y;
                }
                for (int i = 0; i < n; ++i)
                    HArray::Value(at.get(), i) = q[i].x;
                fit.reset(SmoothSpline(table.get(), nullptr, kProfileLambda, at.get(), 0));
            }
            if (fit != nullptr)
                for (int i = 0; i < n; ++i)
                    q[i].y = HArray::At(fit.get(), i + 1, 2);
            if (fit == nullptr)
                break;
        }
        if (count <= 3)
            break;
    }
    for (int i = 1; i <= n - 2; ++i) {
        const Point2d v = q[i].rotate(phi) + first;
        pts[i].y = roundHalfUp(v.y);
    }
    return true;
}

bool GeomUtil::SmoothX3d(Point3i* pts, int n)
{
    if (pts == nullptr || n < 3)
        return true;
    // Points of the (z, x) view.
    std::vector<Point2d> q(n);
    for (int i = 0; i < n; ++i)
        q[i] = Point2d(pts[i].z, pts[i].x);
    const Point2d delta = q[n - 1] - q[0];
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        const double phi = std::atan(delta.y / delta.x);
        for (int pass = 0; pass < kMaxStraightenPasses; ++pass) {
            double largest = 0.0;
            for (int i = 1; i <= n - 2; ++i) {
                Point2d u = (q[i] - q[0]).rotate(-phi);
                largest = std::max(largest, std::fabs(u.y));
                u.y = 0.0;
                const Point2d w = u.rotate(phi) + q[0];
                q[i].y = roundHalfUp(w.y);
            }
            if (largest <= kStraightTolerance)
                break;
        }
        for (int i = 1; i <= n - 2; ++i)
            pts[i].x = truncate(q[i].y);
    } else {
        const double phi = delta.y == 0.0 ? 0.0 : std::atan(delta.x / delta.y);
        for (int i = 1; i <= n - 2; ++i) {
            Point2d u = (q[i] - q[0]).rotate(phi);
            u.x = 0.0;
            const Point2d w = u.rotate(-phi) + q[0];
            pts[i].z = roundHalfUp(w.x);
        }
    }
    return true;
}

void GeomUtil::SmoothVectors(Point3d* v, int n, int iterations)
{
    if (v == nullptr || n <= 1 || iterations <= 0)
        return;
    std::vector<Point3d> next(n);
    for (int it = 0; it < iterations; ++it) {
        next[0] = (v[0] + v[1]) / 2.0;
        for (int i = 1; i < n - 1; ++i)
            next[i] = (v[i - 1] + v[i] + v[i + 1]) * kThird;
        next[n - 1] = (v[n - 2] + v[n - 1]) / 2.0;
        for (int i = 0; i < n; ++i)
            v[i] = next[i];
    }
}

void GeomUtil::SmoothVectors(Point3i* v, int n, int iterations)
{
    if (v == nullptr || n <= 1 || iterations <= 0)
        return;
    // Sums in 64 bits so that neighbouring coordinates near the int range do not wrap.
    auto end = [](int a, int b) { return roundHalfUp(static_cast<double>(static_cast<long long>(a) + b) * 0.5); };
    auto inner = [](int a, int b, int c) {
        return roundHalfUp(static_cast<double>(static_cast<long long>(a) + b + c) / 3.0);
    };
    std::vector<Point3i> next(n);
    for (int it = 0; it < iterations; ++it) {
        next[0] = Point3i(end(v[0].x, v[1].x), end(v[0].y, v[1].y), end(v[0].z, v[1].z));
        for (int i = 1; i < n - 1; ++i)
            next[i] = Point3i(inner(v[i - 1].x, v[i].x, v[i + 1].x), inner(v[i - 1].y, v[i].y, v[i + 1].y),
                              inner(v[i - 1].z, v[i].z, v[i + 1].z));
        next[n - 1] = Point3i(end(v[n - 2].x, v[n - 1].x), end(v[n - 2].y, v[n - 1].y), end(v[n - 2].z, v[n - 1].z));
        for (int i = 0; i < n; ++i)
            v[i] = next[i];
    }
}
