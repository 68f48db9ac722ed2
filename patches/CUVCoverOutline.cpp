// The sun cover outline's record.
#include "patches/CUVCoverOutline.h"

#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// The flat point (x, z) at a percentage of a sail edge's length; the whole edge at
// 100 or more.
Point2d EdgePoint(CBasicSail* sail, int edge, double position)
{
    // A result of (0, 0) stands for no sail and for an edge without points, so a caller cannot
    // tell it from a real point there.
    if (sail == nullptr)
        return Point2d(0.0, 0.0);
    int n = 0;
    // The measure owns its edges.
    Point3i* points = sail->GetMeasure().GetEdgePoints(static_cast<EdgeEnum::EdgeType>(edge), n);
    if (points == nullptr || n < 1)
        return Point2d(0.0, 0.0);
    const double length = GeomUtil::SumLength(points, n);
    const Point3i p = position >= 100.0 ? points[n - 1] : GeomUtil::PointOnPolyLine(points, n, position * length / 100.0);
    // Flat points carry the model's z in their y; the model's y is dropped.
    return Point2d(p.x, p.z);
}

} // namespace

// VERSIONABLE_SCHEMA lets the archive accept older schema numbers, which Serialize then tells
// apart. A new field needs a higher number here and a schema test in the loading half.
IMPLEMENT_SERIAL(CUVCoverOutline, CObject, VERSIONABLE_SCHEMA | 4)

void CUVCoverOutline::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUVCoverOutline));
    if (ar.IsStoring()) {
        ar << m_srcEdge << m_destEdge << m_srcPos << m_destPos << m_isSpline;
        for (const Point2d& p : m_stored)
            ar << p.x << p.y;
        ar << static_cast<int>(m_controlPoints.size());
        for (const Point2d& p : m_controlPoints)
            ar << p.x << p.y;
        // These go out in the order the schemas added them, so m_width1 of schema 4 stands last,
        // away from m_width0.
        ar << m_width0 << m_widthEdge << m_byFinishedLengths << m_width1;
        return;
    }
    SetDirty();
    // Asked once and kept, since an archive gives the schema for a single call during a load.
    const UINT schema = ar.GetObjectSchema();
    ar >> m_srcEdge >> m_destEdge >> m_srcPos >> m_destPos >> m_isSpline;
    for (Point2d& p : m_stored)
        ar >> p.x >> p.y;
    int count = 0;
    ar >> count;
    if (count > 0) {
        // The count comes from the file, so it is checked against 16 bytes a point before it sizes
        // the vector.
        platform::CheckStoredCount(ar, count, 2 * sizeof(double));
        m_controlPoints.resize(static_cast<size_t>(count));
        for (Point2d& p : m_controlPoints)
            ar >> p.x >> p.y;
    }
    // Fields newer than the file keep their present values: a schema 2 file sets m_width0 and
    // m_widthEdge and leaves m_width1 alone.
    if (schema > 1)
        ar >> m_width0 >> m_widthEdge;
    if (schema > 2)
        ar >> m_byFinishedLengths;
    if (schema > 3)
        ar >> m_width1;
}

Point2d CUVCoverOutline::relativeToAbs(Point2d p)
{
    if (m_sail == nullptr)
        return Point2d(0.0, 0.0);
    const Point3i origin = m_sail->GetOrigin(MAST_MAX_BEND);
    // With a foot of 400000 and an origin x of 1000, 50 percent gives x = 201000.
    return Point2d(p.x * m_sail->GetFootLength() / 100.0 + origin.x, m_sail->GetLuffLength() * p.y / 100.0 + origin.z);
}

Point2d CUVCoverOutline::relativeToAbs(double percent, EdgeEnum::EdgeType edge)
{
    // The cover numbers its inner outline after the sail's edges.
    constexpr int kOutlineEdge = 5;
    if (static_cast<int>(edge) != kOutlineEdge)
        return EdgePoint(m_sail, edge, percent);
    int n = 0;
    // The polyline is an array owned here, unlike a sail edge's points, which stay with the
    // measure.
    std::unique_ptr<Point2d[]> line(GetPolyline(n));
    if (line == nullptr || n < 1)
        return Point2d(0.0, 0.0);
    return GeomUtil::PointOnPolyLine(line.get(), n, GeomUtil::SumLength(line.get(), n) * percent / 100.0);
}

Point2d CUVCoverOutline::GetAbsSrc() { return EdgePoint(m_sail, m_srcEdge, m_srcPos); }

Point2d CUVCoverOutline::GetAbsDest() { return EdgePoint(m_sail, m_destEdge, m_destPos); }
