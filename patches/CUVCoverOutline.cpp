// The sun cover outline's record.
#include "patches/CUVCoverOutline.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CUVCoverOutline, CObject, VERSIONABLE_SCHEMA | 4)

void CUVCoverOutline::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CUVCoverOutline));
    if (ar.IsStoring()) {
        ar << m_srcEdge << m_destEdge << m_srcPos << m_destPos << m_spline;
        for (const Point2d& p : m_base)
            ar << p.x << p.y;
        ar << static_cast<int>(m_controlPoints.size());
        for (const Point2d& p : m_controlPoints)
            ar << p.x << p.y;
        ar << m_width0 << m_widthEdge << m_byFinishedLengths << m_width1;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_srcEdge >> m_destEdge >> m_srcPos >> m_destPos >> m_spline;
    for (Point2d& p : m_base)
        ar >> p.x >> p.y;
    int count = 0;
    ar >> count;
    if (count > 0) {
        platform::CheckStoredCount(ar, count, 2 * sizeof(double));
        m_controlPoints.resize(static_cast<size_t>(count));
        for (Point2d& p : m_controlPoints)
            ar >> p.x >> p.y;
    }
    if (schema > 1)
        ar >> m_width0 >> m_widthEdge;
    if (schema > 2)
        ar >> m_byFinishedLengths;
    if (schema > 3)
        ar >> m_width1;
}
