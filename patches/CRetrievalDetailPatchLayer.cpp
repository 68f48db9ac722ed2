// The retrieval patch layer's record.
#include "patches/CRetrievalDetailPatchLayer.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRetrievalDetailPatchLayer, CObject, VERSIONABLE_SCHEMA | 1)

void CRetrievalDetailPatchLayer::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRetrievalDetailPatchLayer));
    // The shape stands before the excess in the record.
    if (ar.IsStoring())
        ar << m_height << m_heightSide << m_width << m_shape << m_excess << m_material;
    else {
        ar >> m_height >> m_heightSide >> m_width >> m_shape >> m_excess >> m_material;
        // Lines built from the old values are built again on their next use.
        m_dirty = true;
    }
}
