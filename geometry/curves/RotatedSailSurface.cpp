// The turned copy of a sail surface and its queries in the boat frame.
#include "geometry/curves/RotatedSailSurface.h"

#include "geometry/ModelRounding.h"

#include <cmath>

using modelunits::truncate;

namespace {

// Angles within this of a slice's range still match it (radians).
constexpr double kAngleMargin = 0.005;

} // namespace

RotatedSailSurface::RotatedSailSurface(SailSurface& source, Point3d angles) : m_angles(angles)
{
    CopyRotated(source, angles);
}

RotatedSailSurface::RotatedSailSurface(SailSurface& source, Point3d angles, double lowest, double highest)
    : m_angles(angles), m_lowest(lowest), m_highest(highest)
{
    CopyRotated(source, angles);
}

RotatedSailSurface::~RotatedSailSurface() = default;

Point3i RotatedSailSurface::ToCopyFrame(Point3i p) const
{
    // The patches were turned the same way: about z by -angles.z, then about x by
    // angles.x, truncating after each step.
    const double cz = std::cos(m_angles.z), sz = std::sin(m_angles.z);
    const double cx = std::cos(m_angles.x), sx = std::sin(m_angles.x);
    const int x1 = truncate(p.x * cz + p.y * sz);
    const int y1 = truncate(-p.x * sz + p.y * cz);
    const int z1 = p.z;
    return Point3i(x1, truncate(y1 * cx - z1 * sx), truncate(y1 * sx + z1 * cx));
}

Point3i RotatedSailSurface::FromCopyFrame(Point3i p) const
{
    const double cz = std::cos(m_angles.z), sz = std::sin(m_angles.z);
    const double cx = std::cos(m_angles.x), sx = std::sin(m_angles.x);
    const int y1 = truncate(p.y * cx + p.z * sx);
    const int z1 = truncate(-p.y * sx + p.z * cx);
    const int x1 = p.x;
    return Point3i(truncate(x1 * cz - y1 * sz), truncate(x1 * sz + y1 * cz), z1);
}

Point3i* RotatedSailSurface::ComputeGeodesic(Point3i a, Point3i b, int& n, double power)
{
    Point3i* g = m_geodesic.ComputeGeodesic(ToCopyFrame(a), ToCopyFrame(b), n, power);
    if (g != nullptr)
        for (int i = 0; i < n; ++i)
            g[i] = FromCopyFrame(g[i]);
    return g;
}

Point3i* RotatedSailSurface::GetSurfacePoints(Point3i a, Point3i b, int& n)
{
    Point3i* pts = m_geodesic.GetSurfacePoints(ToCopyFrame(a), ToCopyFrame(b), n);
    if (pts != nullptr)
        for (int i = 0; i < n; ++i)
            pts[i] = FromCopyFrame(pts[i]);
    return pts;
}

bool RotatedSailSurface::GetOffset(Point3i& p)
{
    p = ToCopyFrame(p);
    // In spinnaker mode the engine lowers its slope step to 20 units first.
    const bool ok = m_geodesic.GetOffset(p);
    p = FromCopyFrame(p);
    return ok;
}

double RotatedSailSurface::ComputeGeoDistance(Point3i a, Point3i b, int& n)
{
    return m_geodesic.ComputeGeoDistance(ToCopyFrame(a), ToCopyFrame(b), n);
}

double RotatedSailSurface::ComputeSurfaceDistance(Point3i a, Point3i b, int& n)
{
    return m_geodesic.ComputeSurfaceDistance(ToCopyFrame(a), ToCopyFrame(b), n);
}

bool RotatedSailSurface::MatchAngle(double angle) const
{
    return m_lowest - kAngleMargin < angle && angle < m_highest + kAngleMargin;
}
