// Smooth resampling of edges, seams, geodesics and mesh lines: an interpolating spline
// through a polyline's points, sampled again at chosen parameters, at a constant
// straight spacing, or with the spacing of another polyline's segments so that the two
// facing edges of a seam get matching points.
#include "geometry/GeomUtil.h"

#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/detail/PolylineWalk.h"

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

using polylinewalk::SegmentLength;

namespace {

// Every evaluation goes through the spline engine the same way: chord-length
// parameter, no caller slopes, slope method 5 (end slopes from the end chords),
// values rather than derivatives or integrals.
constexpr double kSlopeScale = 1.0;
constexpr short kChordParameter = 1;
constexpr short kEndChordSlopes = 5;
constexpr short kValues = 0;

// With no count asked for, polylines of fewer than this many points keep their count
// and longer ones become kDefaultCount points.
constexpr int kKeepCountBelow = 40;
constexpr int kDefaultCount = 41;

// The Newton search for a point at a given straight distance: the derivative is taken
// by central differences over this parameter step on either side.
constexpr double kProbeStep = 0.01;
// The constant-spacing search gives up after this many steps and keeps the last point.
constexpr int kConstSpacingMaxSteps = 20;
// The matching search had no limit. Where it converged it did so in a handful of
// steps, so this cap changes no result it ever gave; past it, the best point is kept.
constexpr int kMatchingMaxSteps = 100;
// Convergence: a tenth of a thousandth of the unit for doubles, one model unit for
// integer points (their evaluations are truncated to whole units).
constexpr double kTolerance2d = 1e-4;
constexpr double kToleranceModelUnits = 1.0;

// Rows of x, y (and z) values.
template <class P>
HArrayOwner DataTable(const P* pts, int n)
{
    constexpr bool flat = std::is_same_v<P, Point2d>;
    HArrayOwner h(GeomUtil::AllocHArray(n, flat ? 2 : 3));
    for (int i = 0; h && i < n; ++i) {
        HArray::At(h.get(), i + 1, 1) = pts[i].x;
        HArray::At(h.get(), i + 1, 2) = pts[i].y;
        if constexpr (!flat)
            HArray::At(h.get(), i + 1, 3) = pts[i].z;
    }
    return h;
}

template <class P>
P FromRow(const double* h, int row);

// Integer results truncate toward zero, as stored resampled edges were made.
template <>
Point3i FromRow<Point3i>(const double* h, int row)
{
    return Point3i(modelunits::truncate(HArray::At(h, row, 1)), modelunits::truncate(HArray::At(h, row, 2)),
                   modelunits::truncate(HArray::At(h, row, 3)));
}

template <>
Point3d FromRow<Point3d>(const double* h, int row)
{
    return Point3d(HArray::At(h, row, 1), HArray::At(h, row, 2), HArray::At(h, row, 3));
}

template <>
Point2d FromRow<Point2d>(const double* h, int row)
{
    return Point2d(HArray::At(h, row, 1), HArray::At(h, row, 2));
}

// The spline through pts sampled at the m parameters that fill the one-column table
// `at`; none when the engine gives no table.
template <class P>
std::vector<P> SampleSpline(const P* pts, int n, const HArrayOwner& at, int m)
{
    const HArrayOwner data = DataTable(pts, n);
    const HArrayOwner values(data && at ? GeomUtil::CInterpolate(data.get(), at.get(), kSlopeScale, kChordParameter,
                                                                 nullptr, kEndChordSlopes, kValues)
                                        : nullptr);
    std::vector<P> out;
    if (values) {
        out.reserve(static_cast<size_t>(m));
        for (int k = 0; k < m; ++k)
            out.push_back(FromRow<P>(values.get(), k + 1));
    }
    return out;
}

int DefaultCount(int n) { return n < kKeepCountBelow ? n : kDefaultCount; }

// The spline of the polyline at the m parameters that fill(at, m) writes into a
// one-column table, m defaulting by the point count; none when the spline engine gives
// nothing. A one-point polyline's spline is that point, m times.
template <class P, class Fill>
std::vector<P> ResampleAt(const P* pts, int n, int& m, Fill fill)
{
    if (!pts || n <= 0)
        return {};
    if (m <= 0)
        m = DefaultCount(n);
    if (n == 1)
        return std::vector<P>(static_cast<size_t>(m), pts[0]);
    const HArrayOwner at(GeomUtil::AllocHArray(m, 1));
    if (at) {
        fill(at.get(), m);
        HArray::Value(at.get(), m - 1) = 1.0;
    }
    return SampleSpline(pts, n, at, m);
}

// t_k = (k/(m - 1))^power with the last parameter exactly 1.
template <class P>
std::vector<P> ResampleWithPower(const P* pts, int n, int& m, double power)
{
    return ResampleAt(pts, n, m, [power](double* at, int count) {
        // The power 1 of nearly every caller gives each parameter exactly: no call needed.
        for (int k = 0; k < count - 1; ++k) {
            const double t = static_cast<double>(k) / (count - 1);
            HArray::Value(at, k) = power == 1.0 ? t : std::pow(t, power);
        }
    });
}

// The same with the parameters spaced by repeated addition of the step, as the stored
// flat edges were sampled.
std::vector<Point2d> ResampleEvenly(const Point2d* pts, int n, int& m)
{
    return ResampleAt(pts, n, m, [](double* at, int count) {
        const double step = 1.0 / (count - 1);
        double t = 0.0;
        for (int k = 0; k < count - 1; ++k) {
            HArray::Value(at, k) = t;
            t += step;
        }
    });
}

// Flat polylines take their own sampling by repeated steps; the others power 1.
template <class P>
void ResampleVector(std::vector<P>& pts, int m)
{
    if (pts.size() < 2 || m < 2)
        return;
    int count = m;
    std::vector<P> out;
    if constexpr (std::is_same_v<P, Point2d>)
        out = ResampleEvenly(pts.data(), static_cast<int>(pts.size()), count);
    else
        out = ResampleWithPower(pts.data(), static_cast<int>(pts.size()), count, 1.0);
    if (!out.empty())
        pts = std::move(out);
}

// Evaluates the spline at t - kProbeStep, t and t + kProbeStep. The call also asks for
// both ends, as the search always has; the engine's results do not depend on it.
template <class P>
bool Probe(double* data, double t, P& before, P& at, P& after)
{
    const HArrayOwner params(GeomUtil::AllocHArray(5, 1));
    if (!params)
        return false;
    const double values[5] = {0.0, t - kProbeStep, t, t + kProbeStep, 1.0};
    for (int k = 0; k < 5; ++k)
        HArray::Value(params.get(), k) = values[k];
    const HArrayOwner result(GeomUtil::CInterpolate(data, params.get(), kSlopeScale, kChordParameter, nullptr,
                                                    kEndChordSlopes, kValues));
    if (!result)
        return false;
    before = FromRow<P>(result.get(), 2);
    at = FromRow<P>(result.get(), 3);
    after = FromRow<P>(result.get(), 4);
    return true;
}

enum class OnNoConvergence { KeepLast, KeepBest };

// Newton search along the spline from parameter t for the point whose straight
// distance from prev is `target`. On success t carries the corrected parameter on to
// the next search. A flat or broken derivative ends the search where it stands.
template <class P>
P SearchChord(double* data, const P& prev, double target, double& t, double tol, int maxSteps,
              OnNoConvergence fallback)
{
    P last = prev;
    P best = prev;
    double bestError = std::numeric_limits<double>::infinity();
    double bestT = t;
    for (int step = 0; step < maxSteps; ++step) {
        P before;
        P at;
        P after;
        if (!Probe(data, t, before, at, after))
            break;
        const double error = SegmentLength(at, prev) - target;
        const double slope = (SegmentLength(after, prev) - SegmentLength(before, prev)) / (2.0 * kProbeStep);
        last = at;
        if (std::fabs(error) < bestError) {
            bestError = std::fabs(error);
            best = at;
            bestT = t;
        }
        if (!(slope != 0.0) || !std::isfinite(slope))
            break;
        t -= error / slope;
        if (std::fabs(error) <= tol)
            return last;
    }
    if (fallback == OnNoConvergence::KeepBest) {
        t = bestT;
        return best;
    }
    return last;
}

template <class P>
P* ConstSegments(const P* pts, int n, int& m, double len, double tol)
{
    if (!pts || n <= 0) {
        m = 0;
        return nullptr;
    }
    const double total = polylinewalk::SumLength(pts, n);
    double chord = 0.0;
    if (len < 0.0) {
        if (m < 1) {
            m = 0;
            return nullptr;
        }
        chord = m > 1 ? total / (m - 1) : 0.0;
    } else {
        // Half a spacing or more makes one more segment.
        const double segments = std::floor(total / len + 0.5);
        // A spacing of 0, or one so small that the count leaves the int range, has
        // no answer.
        if (!(segments >= 0.0 && segments < INT_MAX)) {
            m = 0;
            return nullptr;
        }
        m = static_cast<int>(segments) + 1;
        chord = total / segments;
    }
    std::vector<P> out(static_cast<size_t>(m));
    out[0] = pts[0];
    if (m >= 3 && total == 0.0) {
        for (int i = 1; i < m - 1; ++i)
            out[i] = pts[0];
    } else if (m >= 3) {
        const HArrayOwner data = DataTable(pts, n);
        const double step = chord / total;
        double t = 0.0;
        for (int i = 0; i < m - 2; ++i) {
            t += step;
            out[i + 1] = data ? SearchChord(data.get(), out[i], chord, t, tol, kConstSpacingMaxSteps,
                                            OnNoConvergence::KeepLast)
                              : out[i];
        }
    }
    out[m - 1] = pts[n - 1];
    return newarray::Copy(out);
}

} // namespace

Point3i* GeomUtil::Interpolate(Point3i* pts, int n, int& m, double power)
{
    return newarray::CopyOrNull(ResampleWithPower(pts, n, m, power), m);
}

Point3d* GeomUtil::Interpolate(Point3d* pts, int n, int& m, double power)
{
    return newarray::CopyOrNull(ResampleWithPower(pts, n, m, power), m);
}

Point2d* GeomUtil::Interpolate(Point2d* pts, int n, int& m)
{
    return newarray::CopyOrNull(ResampleEvenly(pts, n, m), m);
}

void GeomUtil::Interpolate(std::vector<Point3i>& pts, int m) { ResampleVector(pts, m); }
void GeomUtil::Interpolate(std::vector<Point3d>& pts, int m) { ResampleVector(pts, m); }
void GeomUtil::Interpolate(std::vector<Point2d>& pts, int m) { ResampleVector(pts, m); }

Point2d* GeomUtil::InterpolateConstSegmentLength(Point2d* pts, int n, int& m, double len)
{
    return ConstSegments(pts, n, m, len, kTolerance2d);
}

Point3i* GeomUtil::InterpolateConstSegmentLength(Point3i* pts, int n, int& m, double len)
{
    return ConstSegments(pts, n, m, len, kToleranceModelUnits);
}

Point2d* GeomUtil::InterpolateMatchingPolylines(Point2d* a, int na, Point2d* b, int nb, int& m)
{
    // b's nb - 1 segments give the spacing and a's last point closes the result, so b
    // has no spacing for more than nb points.
    if (m > nb)
        m = nb;
    if (!a || na <= 0 || !b || m <= 0) {
        m = 0;
        return nullptr;
    }
    // Target lengths: b's segments read from its end backwards.
    std::vector<double> lengths;
    double total = 0.0;
    for (int i = nb - 1; i >= 1; --i) {
        lengths.push_back(SegmentLength(b[i - 1], b[i]));
        total += lengths.back();
    }
    if (m >= 3 && total == 0.0) {
        m = 0;
        return nullptr;
    }
    std::vector<Point2d> out(static_cast<size_t>(m));
    out[0] = a[0];
    if (m >= 3) {
        const bool singlePoint = na < 2 || SumLength(a, na) == 0.0;
        const HArrayOwner data = singlePoint ? nullptr : DataTable(a, na);
        double t = 0.0;
        for (int i = 0; i < m - 2; ++i) {
            t += lengths[i] / total;
            out[i + 1] = data ? SearchChord(data.get(), out[i], lengths[i], t, kTolerance2d, kMatchingMaxSteps,
                                            OnNoConvergence::KeepBest)
                              : a[0];
        }
    }
    out[m - 1] = a[na - 1];
    return newarray::Copy(out);
}
