/*
 * Wraps the geometry kernel's raw-array polyline routines in vectors and adds a few plain measures
 * of its own. The wrappers hand the kernel a pointer and a count, hold the returned array in a
 * unique_ptr and copy it out, so callers own no raw memory. A null result becomes an empty vector,
 * except in Resample, which fills up to the requested number. The functions share no state and can
 * be called in any order.
 */
#include "molds/detail/TarnelPolylines.h"

#include "geometry/GeomUtil.h"

#include <algorithm>
#include <memory>

namespace tarnelpolylines {

std::vector<Point2d> Flat(const std::vector<Point3d>& pts)
{
    std::vector<Point2d> out;
    out.reserve(pts.size());
    // The height z becomes the y of the 2D point, so code working on the result must read y as
    // height.
    for (const Point3d& p : pts)
        out.emplace_back(p.x, p.z);
    return out;
}

std::vector<Point3d> Resample(const std::vector<Point3d>& pts, int m)
{
    // Repeated points give the spline's chord parameters no length to divide by: they
    // are passed over, and a polyline of one place is that place m times.
    std::vector<Point3d> copy;
    // Only neighbours that are exactly equal are merged: A, A, B, A becomes A, B, A.
    for (const Point3d& p : pts)
        if (copy.empty() || p != copy.back())
            copy.push_back(p);
    if (copy.size() < 2)
        return copy.empty() ? std::vector<Point3d>() : std::vector<Point3d>(static_cast<size_t>(m), copy[0]);
    int count = m;
    std::unique_ptr<Point3d[]> out(GeomUtil::Interpolate(copy.data(), static_cast<int>(copy.size()), count, 1.0));
    std::vector<Point3d> result;
    if (out)
        result.assign(out.get(), out.get() + count);
    // The kernel gives what was asked; keep every caller's indexing safe regardless.
    result.resize(static_cast<size_t>(m), result.empty() ? pts.back() : result.back());
    return result;
}

double Length(const std::vector<Point3d>& pts)
{
    // Starting at the second point makes an empty or one-point polyline measure 0.
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        sum += (pts[i] - pts[i - 1]).norm();
    return sum;
}

double Length(const std::vector<Point2d>& pts)
{
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        sum += (pts[i] - pts[i - 1]).norm();
    return sum;
}

bool StrictlyInside(const std::vector<Point2d>& outline, Point2d p)
{
    // Segments are taken between stored neighbours only, so the outline has to repeat its first
    // point at the end for its closing side to be tested.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Point2d a = outline[i];
        const Point2d b = outline[i + 1];
        // Zero when p is on the infinite line through a and b; the box test then limits that to
        // the segment. For a (0,0) and b (4,0), p (2,0) is on the segment and gives false, while p
        // (6,0) also has cross 0 but fails the box test and the loop goes on.
        const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (cross == 0.0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
            p.y <= std::max(a.y, b.y))
            return false;
    }
    // The kernel reads the points only.
    return GeomUtil::PointInPerimeter(const_cast<Point2d*>(outline.data()), static_cast<int>(outline.size()), p) ==
           1;
}

std::vector<Point3d> StripAbove(const std::vector<Point3d>& pts, double z)
{
    std::vector<Point3d> copy(pts);
    int m = 0;
    std::unique_ptr<Point3d[]> out(GeomUtil::StripAboveZ(copy.data(), static_cast<int>(copy.size()), z, m));
    if (!out)
        return {};
    return std::vector<Point3d>(out.get(), out.get() + m);
}

std::vector<Point2d> PieceBetween(const std::vector<Point2d>& pts, double s0, double s1)
{
    // The arc lengths are scaled by the same factor as the points, so 0.5 m is asked for as 50000
    // units, and the result is divided back to metres.
    std::vector<Point2d> scaled;
    scaled.reserve(pts.size());
    for (const Point2d& p : pts)
        scaled.push_back(p * kModelUnitsPerMetre);
    int m = 0;
    std::unique_ptr<Point2d[]> out(GeomUtil::GetPointsFromPolyLine(scaled.data(), static_cast<int>(scaled.size()),
                                                                   s0 * kModelUnitsPerMetre,
                                                                   s1 * kModelUnitsPerMetre, m));
    std::vector<Point2d> piece;
    if (!out)
        return piece;
    piece.reserve(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        piece.push_back(out[i] / kModelUnitsPerMetre);
    return piece;
}

} // namespace tarnelpolylines
