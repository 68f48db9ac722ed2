// Outlines and reshaped grids built by the toolbox: ellipses for eyelets, rings and
// oval patches, circular arcs for the turns of fibre paths, spar section outlines,
// smoothed quad meshes of the sail surface, a light path smoothing and the flattening
// of a developed panel edge against a reference edge.
#include "geometry/GeomUtil.h"

#include "geometry/HArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::kTwoPi;
using modelunits::truncate;

namespace {

// compute_oval's angle step, pi/16 as stored; the angle is accumulated by adding it.
constexpr double kOvalStep = kPi / 16;
constexpr int kOvalPoints = 33;
// make_arc's angle step (5 degrees) and its most points before the end.
constexpr double kArcStep = 5 * modelunits::kDegree;
constexpr int kMaxArcPoints = 73;
constexpr int kSectionPoints = 33;
// A Point3d mesh row whose ends are at most this far apart is spaced along its
// straight chord instead of by the spline.
constexpr double kShortRowChord = 0.05;

// The full-turn angle of v in [0, 2*pi], a direction along +x giving 2*pi, not 0.
double FullTurnAngle(const Point2d& v)
{
    const double phi = std::atan(std::fabs(v.y) / std::fabs(v.x));
    if (v.y > 0.0)
        return v.x >= 0.0 ? phi : kPi - phi;
    return v.x < 0.0 ? kPi + phi : kTwoPi - phi;
}

// The section outline: a front and a back half-ellipse meeting at the widest point
// x = 0, points 0 and 32 together at the top of the width. The outer outline is
// scaled as (cos t * L) * frac, the inner one as cos t * (L * frac - front): the two
// orders are kept, as each outline was always computed so.
struct SectionPoint {
    double x, y;
};

double SectionAngle(int i) { return (i / 32.0) * kPi * 2.0 + kHalfPi; }

std::vector<SectionPoint> OuterSection(double L, double W, double f)
{
    std::vector<SectionPoint> pts(kSectionPoints);
    for (int i = 0; i < kSectionPoints; ++i) {
        const double theta = SectionAngle(i);
        const double c = std::cos(theta);
        pts[i].x = i < 16 ? c * L * f : c * (L - L * f);
        pts[i].y = std::sin(theta) * W * 0.5;
    }
    return pts;
}

std::vector<SectionPoint> InnerSection(double L, double W, double f, double front, double side, double back)
{
    std::vector<SectionPoint> pts(kSectionPoints);
    for (int i = 0; i < kSectionPoints; ++i) {
        const double theta = SectionAngle(i);
        const double c = std::cos(theta);
        pts[i].x = i < 16 ? c * (L * f - front) : c * (L - L * f - back);
        pts[i].y = std::sin(theta) * (W * 0.5 - side);
    }
    return pts;
}

// The integer outlines truncate each coordinate toward zero.
Point3i* ToPoint3i(const std::vector<SectionPoint>& s, int& n)
{
    std::vector<Point3i> pts;
    pts.reserve(s.size());
    for (const SectionPoint& p : s)
        pts.emplace_back(truncate(p.x), truncate(p.y), 0);
    return newarray::Copy(pts, n);
}

Point3d* ToPoint3d(const std::vector<SectionPoint>& s, int& n)
{
    std::vector<Point3d> pts;
    pts.reserve(s.size());
    for (const SectionPoint& p : s)
        pts.emplace_back(p.x, p.y, 0.0);
    return newarray::Copy(pts, n);
}

// The spline resampling of one line to m points; empty when the spline refuses.
template <typename Point>
std::vector<Point> interpolated(Point* line, int count, int m, bool cosine)
{
    std::unique_ptr<Point[]> fresh(cosine ? GeomUtil::InterpolateCosine(line, count, m)
                                          : GeomUtil::Interpolate(line, count, m, 1.0));
    return fresh ? std::vector<Point>(fresh.get(), fresh.get() + std::max(m, 0)) : std::vector<Point>();
}

// Resamples each row (or column) of a grid with the spline engine; empty when the grid
// is empty or a line comes back short. resample(line, count, newCount) gives the
// resampled line, empty when refused.
template <typename Point, typename Resample>
std::vector<Point> ResampleRows(const Point* grid, int cols, int rows, int newCols, Resample resample)
{
    if (grid == nullptr || cols < 1 || rows < 1 || newCols < 1)
        return {};
    const long long total = static_cast<long long>(rows) * newCols;
    if (total > INT_MAX)
        return {};
    std::vector<Point> out(static_cast<size_t>(total));
    std::vector<Point> line(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            line[c] = grid[static_cast<long long>(r) * cols + c];
        const std::vector<Point> fresh = resample(line.data(), cols, newCols);
        if (static_cast<int>(fresh.size()) < newCols)
            return {};
        for (int c = 0; c < newCols; ++c)
            out[static_cast<long long>(r) * newCols + c] = fresh[c];
    }
    return out;
}

template <typename Point>
std::vector<Point> ResampleColumns(const Point* grid, int cols, int rows, int newRows)
{
    if (grid == nullptr || cols < 1 || rows < 1 || newRows < 1)
        return {};
    const long long total = static_cast<long long>(newRows) * cols;
    if (total > INT_MAX)
        return {};
    std::vector<Point> out(static_cast<size_t>(total));
    std::vector<Point> column(rows);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r)
            column[r] = grid[static_cast<long long>(r) * cols + c];
        const std::vector<Point> fresh = interpolated(column.data(), rows, newRows, false);
        if (static_cast<int>(fresh.size()) < newRows)
            return {};
        for (int r = 0; r < newRows; ++r)
            out[static_cast<long long>(r) * cols + c] = fresh[r];
    }
    return out;
}

// Rows first, then the columns of the result.
template <typename Point, typename Resample>
std::vector<Point> resampleRowsThenColumns(const Point* grid, int cols, int rows, int newCols, int newRows,
                                           Resample resample)
{
    const std::vector<Point> rowsDone = ResampleRows(grid, cols, rows, newCols, resample);
    return ResampleColumns(rowsDone.empty() ? nullptr : rowsDone.data(), newCols, rows, newRows);
}

std::vector<Point3i> resampleRow3i(Point3i* line, int count, int m, bool cosine)
{
    return interpolated(line, count, m, cosine);
}

// A row whose ends almost meet would give the spline a near-zero chord to normalise
// by: such a row is spaced evenly on its straight chord instead.
std::vector<Point3d> resampleRow3d(Point3d* line, int count, int m, bool cosine)
{
    const Point3d first = line[0];
    const Point3d last = line[count - 1];
    const double chord = (last - first).norm();
    if (chord > kShortRowChord)
        return interpolated(line, count, m, cosine);
    std::vector<Point3d> pts(static_cast<size_t>(m));
    // Coinciding ends give no direction: every point stays at the first.
    const Point3d dir = chord == 0.0 ? Point3d(0.0, 0.0, 0.0) : (last - first).normal();
    const double step = m > 1 ? chord / (m - 1) : 0.0;
    pts[0] = first;
    for (int k = 1; k < m; ++k)
        pts[k] = pts[k - 1] + dir * step;
    pts[m - 1] = last;
    return pts;
}

} // namespace

Point2d* GeomUtil::ComputeOval(double a, double b, int& n, int segments)
{
    // Without a segment there is no point to close the outline with.
    if (segments < 1) {
        n = 0;
        return new Point2d[1];
    }
    n = segments + 1;
    std::vector<Point2d> pts(static_cast<size_t>(n));
    for (int i = 0; i < segments; ++i) {
        const double theta = (static_cast<double>(i) / segments) * kTwoPi;
        pts[i] = Point2d(a * std::cos(theta), b * std::sin(theta));
    }
    pts[segments] = pts[0];
    return newarray::Copy(pts);
}

Point3d* GeomUtil::compute_oval(double a, double b, Point3d** dirs, int& n)
{
    n = kOvalPoints;
    std::vector<Point3d> pts(static_cast<size_t>(kOvalPoints));
    double theta = 0.0;
    for (int i = 0; i <= 8; ++i) {
        pts[i] = Point3d(a / 2.0 * std::cos(theta), b / 2.0 * std::sin(theta), 0.0);
        theta += kOvalStep;
    }
    for (int k = 0; k <= 7; ++k) {
        pts[9 + k] = Point3d(-pts[7 - k].x, pts[7 - k].y, 0.0);
        pts[17 + k] = Point3d(-pts[1 + k].x, -pts[1 + k].y, 0.0);
        pts[24 + k] = Point3d(pts[8 - k].x, -pts[8 - k].y, 0.0);
    }
    pts[32] = pts[0];
    if (dirs != nullptr) {
        // Radial directions, not the ellipse's normals (they agree only on a circle); a
        // point at the centre (a zero axis) has none.
        std::vector<Point3d> d(static_cast<size_t>(kOvalPoints));
        for (int i = 0; i < kOvalPoints; ++i) {
            const double len = pts[i].norm();
            d[i] = len == 0.0 ? Point3d(0.0, 0.0, 0.0) : pts[i] / len;
        }
        d[32] = d[0];
        *dirs = newarray::Copy(d);
    }
    return newarray::Copy(pts);
}

Point2d* GeomUtil::make_arc(const Point2d& c, const Point2d& s, const Point2d& e, bool ccw, int& n)
{
    const Point2d vs = s - c;
    const Point2d ve = e - c;
    // A start or end at the centre gives no angle: the arc is just its two ends.
    if (vs.norm() == 0.0 || ve.norm() == 0.0) {
        n = 2;
        std::vector<Point2d> pts(static_cast<size_t>(2));
        pts[0] = s;
        pts[1] = e;
        return newarray::Copy(pts);
    }
    const double r = vs.norm();
    const double end = FullTurnAngle(ve);
    std::vector<Point2d> list;
    double alpha = FullTurnAngle(vs);
    while (static_cast<int>(list.size()) < kMaxArcPoints) {
        list.push_back(Point2d(r * std::cos(alpha), r * std::sin(alpha)));
        double next;
        bool reached;
        if (ccw) {
            next = alpha + kArcStep;
            if (end - kArcStep < 0.0 && next > kTwoPi)
                reached = end > alpha - kTwoPi && next - kTwoPi > end; // the step wraps past 2*pi
            else
                reached = alpha < end && end < next;
            if (next > kTwoPi)
                next -= kTwoPi;
        } else {
            next = alpha - kArcStep;
            const double endBelow = (end + kArcStep > kTwoPi && next < 0.0) ? end - kTwoPi : end;
            reached = next < endBelow && endBelow < alpha;
            if (next < 0.0)
                next += kTwoPi;
        }
        if (reached)
            break;
        alpha = next;
    }
    n = static_cast<int>(list.size()) + 2;
    std::vector<Point2d> pts(static_cast<size_t>(n));
    pts[0] = s;
    for (size_t i = 0; i < list.size(); ++i)
        pts[i + 1] = list[i] + c;
    pts[n - 1] = e;
    return newarray::Copy(pts);
}

Point3i* GeomUtil::GetSectionShapeOuter(int length, int width, double frac, int& n)
{
    return ToPoint3i(OuterSection(length, width, frac), n);
}

Point3i* GeomUtil::GetSectionShapeInner(int length, int width, double frac, double front, double side, double back,
                                        int& n)
{
    return ToPoint3i(InnerSection(length, width, frac, front, side, back), n);
}

Point3d* GeomUtil::GetSectionShapeOuter3d(double length, double width, double frac, int& n)
{
    return ToPoint3d(OuterSection(length, width, frac), n);
}

Point3d* GeomUtil::GetSectionShapeInner3d(double length, double width, double frac, double front, double side,
                                          double back, int& n)
{
    return ToPoint3d(InnerSection(length, width, frac, front, side, back), n);
}

Point3i* GeomUtil::SmoothedQuadMeshHorizonalCurves(const Point3i* grid, int cols, int rows, bool cosine, int newCols)
{
    return newarray::CopyOrNull(ResampleRows(grid, cols, rows, newCols, [cosine](Point3i* line, int count, int m) {
        return resampleRow3i(line, count, m, cosine);
    }));
}

Point3i* GeomUtil::SmoothedQuadMeshVerticalCurves(const Point3i* grid, int cols, int rows, int newRows)
{
    return newarray::CopyOrNull(ResampleColumns(grid, cols, rows, newRows));
}

Point3i* GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(const Point3i* grid, int cols, int rows, bool cosine,
                                                              int newCols, int newRows)
{
    return newarray::CopyOrNull(
        resampleRowsThenColumns(grid, cols, rows, newCols, newRows, [cosine](Point3i* line, int count, int m) {
            return resampleRow3i(line, count, m, cosine);
        }));
}

Point3d* GeomUtil::SmoothedQuadMeshHorizonalCurves(const Point3d* grid, int cols, int rows, bool cosine, int newCols)
{
    return newarray::CopyOrNull(ResampleRows(grid, cols, rows, newCols, [cosine](Point3d* line, int count, int m) {
        return resampleRow3d(line, count, m, cosine);
    }));
}

Point3d* GeomUtil::SmoothedQuadMeshVerticalCurves(const Point3d* grid, int cols, int rows, int newRows)
{
    return newarray::CopyOrNull(ResampleColumns(grid, cols, rows, newRows));
}

Point3d* GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(const Point3d* grid, int cols, int rows, bool cosine,
                                                              int newCols, int newRows)
{
    return newarray::CopyOrNull(
        resampleRowsThenColumns(grid, cols, rows, newCols, newRows, [cosine](Point3d* line, int count, int m) {
            return resampleRow3d(line, count, m, cosine);
        }));
}

void GeomUtil::SmoothPath(Point2d** path, int n)
{
    if (path == nullptr || *path == nullptr || n <= 0)
        return;
    const Point2d* old = *path;
    std::vector<Point2d> fresh(static_cast<size_t>(n));
    fresh[0] = old[0];
    for (int i = 1; i < n - 1; ++i)
        fresh[i] = (old[i - 1] + old[i] * 2.0 + old[i + 1]) / 4.0;
    fresh[n - 1] = old[n - 1];
    newarray::Replace(*path, n, fresh);
}

Point2d* GeomUtil::FlattenEdge(const Point2d* edge, int n, const Point2d* ref, int m, int& k)
{
    k = 0;
    if (edge == nullptr || ref == nullptr || n < 3 || m < 3)
        return nullptr;
    const Point2d ce = edge[n - 1] - edge[0];
    const Point2d cr = ref[m - 1] - ref[0];
    // An edge whose ends meet has no chord to lay down or to scale.
    if (ce.norm() == 0.0)
        return nullptr;
    const double thetaE = ce.get_angle();
    const double thetaR = cr.get_angle();
    const double scale = cr.norm() / ce.norm();

    const HArrayOwner data(AllocHArray(n, 2));
    const HArrayOwner at(AllocHArray(m, 1));
    std::vector<Point2d> r(m);
    for (int j = 0; j < m; ++j)
        r[j] = (ref[j] - ref[0]).rotate(-thetaR);
    HArrayOwner g;
    if (data != nullptr && at != nullptr) {
        for (int i = 0; i < n; ++i) {
            const Point2d p = (edge[i] - edge[0]).rotate(-thetaE) * scale;
            HArray::At(data.get(), i + 1, 1) = p.x;
            HArray::At(data.get(), i + 1, 2) = p.y;
        }
        for (int j = 0; j < m; ++j)
            HArray::Value(at.get(), j) = r[j].x;
        g.reset(SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0));
    }
    std::vector<Point2d> out;
    if (g != nullptr) {
        for (int j = 0; j < m; ++j)
            out.push_back(Point2d(r[j].x, r[j].y - HArray::At(g.get(), j + 1, 2)).rotate(thetaR) + ref[0]);
        k = m;
    }
    return newarray::CopyOrNull(out);
}
