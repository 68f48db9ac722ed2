// The spreader, stanchion and slide patch record.
#include "patches/CSpreaderDetailPatch.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSpreaderDetailPatch, CObject, VERSIONABLE_SCHEMA | 2)

void CSpreaderDetailPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSpreaderDetailPatch));
    if (ar.IsStoring()) {
        ar << m_length << m_width << m_edgePosition << m_material << m_sailEdge << m_excess << m_reefIndex
           << m_spreaderIndex << m_shape << m_enabled << m_sideHeight << m_innerLength << m_positionOffset;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_length >> m_width >> m_edgePosition >> m_material >> m_sailEdge >> m_excess >> m_reefIndex >>
        m_spreaderIndex >> m_shape >> m_enabled >> m_sideHeight;
    if (schema >= 2)
        ar >> m_innerLength >> m_positionOffset;
    else
        m_innerLength = m_width;
    m_stale = true;
}
