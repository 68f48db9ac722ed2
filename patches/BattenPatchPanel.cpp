// The batten pocket's record, read back to its first schema.
#include "patches/BattenPatchPanel.h"

#include "platform/Archive.h"

#include <initializer_list>

IMPLEMENT_SERIAL(BattenPatchPanel, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// Material slots run from 0 to 9.
int SlotOrFirst(int material) { return material >= 0 && material <= 9 ? material : 0; }

} // namespace

void BattenPatchPanel::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(BattenPatchPanel));
    if (ar.IsStoring()) {
        ar << m_bandEnabled << m_bandWidth << m_innerSeamWidth;
        m_inner.Serialize(ar);
        m_leech.Serialize(ar);
        ar << m_materialPocket << m_materialInnerEnd << m_materialLeechEnd << m_excessInner << m_excessLeech;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (schema <= 1) {
        // The first form: one inner patch given by its height and width.
        int height = 0;
        int width = 0;
        ar >> m_bandEnabled >> height >> width >> m_bandWidth >> m_innerSeamWidth;
        m_inner.SetPatchHeight(height);
        m_inner.SetPatchWidth(width);
        if (height > 0 && width > 0)
            m_inner.SetEnabled(true);
    } else {
        ar >> m_bandEnabled >> m_bandWidth >> m_innerSeamWidth;
        m_inner.Serialize(ar);
        m_leech.Serialize(ar);
        ar >> m_materialPocket >> m_materialInnerEnd >> m_materialLeechEnd;
        if (schema >= 3)
            ar >> m_excessInner >> m_excessLeech;
        m_materialPocket = SlotOrFirst(m_materialPocket);
        m_materialInnerEnd = SlotOrFirst(m_materialInnerEnd);
        m_materialLeechEnd = SlotOrFirst(m_materialLeechEnd);
    }
    // The inner seam is no longer used; stored values are dropped.
    m_innerSeamWidth = 0;
    // Bands and end patches built from the old values are built again on their next use.
    SetDirty();
}

void BattenPatchPanel::SetMaxMaterial(int limit, int value)
{
    for (int* m : {&m_materialPocket, &m_materialInnerEnd, &m_materialLeechEnd})
        if (*m >= limit)
            *m = value;
}
