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
    // Exact comparison works because absToRelative clamps to exactly 0.0 or 100.0, so a point held
    // past the corner gives the same value again.
    return (position == 0.0 || position == 100.0) && position == previous;
}

} // namespace

Point2d CUVCoverOutline::absToRelative(Point2d p)
{
    if (m_sail == nullptr)
        return Point2d(0.0, 0.0);
    const Point3i origin = m_sail->GetOrigin(MAST_MAX_BEND);
    // Undoes relativeToAbs(Point2d), so both must use the same origin and the same two lengths.
    // The flat point's y is compared with the origin's z.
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
    // Without a closest point on the line the nearer end of the edge decides, and a tie goes to
    // 100.
    return (flat - points[n - 1]).norm() <= (flat - points[0]).norm() ? 100.0 : 0.0;
}

// The foot runs from the luff to the leech, the luff and leech run up from the foot, and the head
// runs from the luff to the leech. So foot 100 is leech 0, and leech 100 is head 100.
int CUVCoverOutline::GetNextEdge(int edge, double& position)
{
    // Read before position is overwritten below. A position between the ends would be taken for
    // the nearer corner, so callers test for 0 or 100 first.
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
    // From foot 97 a press past the clew gives 100 and the end stays on the foot; the next press
    // gives 100 again and moves it to leech 0.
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

CUVCoverOutline::CUVCoverOutline(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, CBasicSail* sail,
                                 double sourcePosition, double destinationPosition, bool isSpline)
    : m_srcEdge(source), m_destEdge(destination), m_srcPos(sourcePosition), m_destPos(destinationPosition)
{
    // The sail and the spline flag are base class members, so they are set in the body and not in
    // the initializer list.
    m_sail = sail;
    m_isSpline = isSpline;
}

// Assigning over a freshly default-constructed object leaves the members that operator= passes
// over at their defaults.
CUVCoverOutline::CUVCoverOutline(const CUVCoverOutline& other) : COutline() { *this = other; }

CUVCoverOutline& CUVCoverOutline::operator=(const CUVCoverOutline& other)
{
    if (this == &other)
        return *this;
    m_srcEdge = other.m_srcEdge;
    m_destEdge = other.m_destEdge;
    m_sail = other.m_sail;
    m_isSpline = other.m_isSpline;
    m_srcPos = other.m_srcPos;
    m_destPos = other.m_destPos;
    m_width0 = other.m_width0;
    m_width1 = other.m_width1;
    m_controlPoints = other.m_controlPoints;
    // The sampled polylines belong to the former ends and control points, so they are dropped
    // after the copy.
    SetDirty();
    return *this;
}

void CUVCoverOutline::SetData(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, double sourcePosition,
                              double destinationPosition, bool isSpline)
{
    m_srcEdge = source;
    m_destEdge = destination;
    m_srcPos = sourcePosition;
    m_destPos = destinationPosition;
    m_isSpline = isSpline;
    SetDirty();
}

void CUVCoverOutline::UpdateEdgePoint(double& position, EdgeEnum::EdgeType& edge, Point2d p)
{
    position = absToRelative(p, edge);
    if (position == 0.0 || position == 100.0) {
        edge = static_cast<EdgeEnum::EdgeType>(GetNextEdge(edge, position));
        // The corner position from GetNextEdge is replaced by a fresh measurement, so a point
        // beyond the corner gets its true place on the adjoining edge. Unlike SetSrcAbs, this
        // turns the corner at the first touch.
        position = absToRelative(p, edge);
    }
    SetDirty();
}

bool CUVCoverOutline::is_edge_clockwise(EdgeEnum::EdgeType edge)
{
    // The same two edges take the factor -1 in SurfaceEdgePoints; a change to the direction of an
    // edge has to be made in both places.
    return edge != EdgeEnum::Foot && edge != EdgeEnum::Leech;
}
