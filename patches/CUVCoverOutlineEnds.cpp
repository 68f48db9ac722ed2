// Where a sun cover outline's ends lie on the sail's edges, set from flat points
// (the anchors an outline edit moves), and a flat point back in the cover's frame.
#include "patches/CUVCoverOutline.h"

#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

#include <algorithm>

namespace {

// An end pressed against a corner it already stands at.
bool AtSameCorner(double position, double previous)
{
    return (position == 0.0 || position == 100.0) && position == previous;
}

} // namespace

Point2d CUVCoverOutline::absToRelative(Point2d p)
{
    if (m_sail == nullptr)
        return Point2d(0.0, 0.0);
    const Point3i origin = m_sail->GetOrigin(MAST_MAX_BEND);
    return Point2d((p.x - origin.x) * 100.0 / m_sail->GetFootLength(), (p.y - origin.z) * 100.0 / m_sail->GetLuffLength());
}

double CUVCoverOutline::absToRelative(Point2d p, int edge)
{
    if (m_sail == nullptr)
        return 0.0;
    int n = 0;
    // The measure owns its edges.
    Point3i* points = m_sail->GetMeasure().GetEdgePoints(static_cast<EdgeEnum::EdgeType>(edge), n);
    if (points == nullptr || n < 1)
        return 0.0;
    double fraction = 0.0;
    Point3i nearest;
    if (GeomUtil::FindClosestPointOnPolyLineFraction(points, n, p, fraction, nearest))
        return std::min(100.0, std::max(0.0, fraction * 100.0));
    const Point3i flat(static_cast<int>(p.x), 0, static_cast<int>(p.y));
    return (flat - points[n - 1]).norm() <= (flat - points[0]).norm() ? 100.0 : 0.0;
}

int CUVCoverOutline::GetNextEdge(int edge, double& position)
{
    const bool nearStart = position < 50.0;
    switch (edge) {
    case EdgeEnum::Foot:
        position = 0.0;
        return nearStart ? EdgeEnum::Luff : EdgeEnum::Leech;
    case EdgeEnum::Luff:
        position = 0.0;
        return nearStart ? EdgeEnum::Foot : EdgeEnum::Head;
    case EdgeEnum::Leech:
        position = 100.0;
        return nearStart ? EdgeEnum::Foot : EdgeEnum::Head;
    case EdgeEnum::Head:
        position = 100.0;
        return nearStart ? EdgeEnum::Luff : EdgeEnum::Leech;
    default:
        return edge;
    }
}

void CUVCoverOutline::SetSrcAbs(Point2d p)
{
    double position = absToRelative(p, m_srcEdge);
    if (AtSameCorner(position, m_srcPos))
        m_srcEdge = GetNextEdge(m_srcEdge, position);
    m_srcPos = position;
}

void CUVCoverOutline::SetDestAbs(Point2d p)
{
    double position = absToRelative(p, m_destEdge);
    if (AtSameCorner(position, m_destPos))
        m_destEdge = GetNextEdge(m_destEdge, position);
    m_destPos = position;
}
