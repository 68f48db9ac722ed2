// The batten pocket's end patch record.
#include "patches/DetailPatchShape.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(DetailPatchShape, CObject, VERSIONABLE_SCHEMA | 2)

void DetailPatchShape::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(DetailPatchShape));
    if (ar.IsStoring()) {
        ar << m_enabled << m_height << m_sideHeight << m_width << m_shape << m_excess;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_enabled >> m_height >> m_sideHeight >> m_width >> m_shape;
    if (schema > 1)
        ar >> m_excess;
    // Outlines laid from the old values are laid again on their next use.
    m_dirty = true;
}
