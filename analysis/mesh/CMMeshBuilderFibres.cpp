// The fibre and tape pieces of the mesh's elements, and the element geometry the
// material passes and the structural analysis share: local-axis angles and distances,
// boxes and edge crossings.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"

#include <algorithm>
#include <cmath>

double CMMeshBuilder::AngleToLocalAxis(const Point3d& e1, const Point3d& e2, const Point3d& d)
{
    // A direction nearly opposite to the axis may carry the cosine just below -1:
    // limited there too, it gives pi rather than not-a-number.
    const double angle = std::acos(std::max(d.scalar_prod_angle(e1), -1.0));
    if (std::isnan(angle))
        return 0.0;
    return e1.cross_prod(d).dot(e1.cross_prod(e2)) < 0.0 ? -angle : angle;
}

double CMMeshBuilder::GetAngleWithElemLocalXAxis(Point3d direction, int element) const
{
    const int* n = m_elems[static_cast<size_t>(element)].nodes;
    const Point3d& n0 = m_nodes[static_cast<size_t>(n[0])];
    return AngleToLocalAxis(m_nodes[static_cast<size_t>(n[1])] - n0, m_nodes[static_cast<size_t>(n[2])] - n0,
                            direction);
}

double CMMeshBuilder::GetDistanceToElemLocalXAxis(Point3d point, int element) const
{
    const int* n = m_elems[static_cast<size_t>(element)].nodes;
    return GeomUtil::LinePointDistance(m_nodes[static_cast<size_t>(n[0])], m_nodes[static_cast<size_t>(n[1])], point);
}

int CMMeshBuilder::is_point_left(Point3d a, Point3d b, Point3d p)
{
    if (a.x == b.x && a.z == b.z)
        return 0;
    return GeomUtil::IsPointLeft(Point2d(p.x, p.z), Point2d(a.x, a.z), Point2d(b.x, b.z), 1e-5);
}

int CMMeshBuilder::is_point_left(Point3i a, Point3i b, Point3i p) { return is_point_left(Point3d(a), Point3d(b), Point3d(p)); }
