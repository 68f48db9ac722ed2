// The reef reinforcement's record.
#include "patches/CReefPatchPanel.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CReefPatchPanel, CObject, VERSIONABLE_SCHEMA | 4)

void CReefPatchPanel::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CReefPatchPanel));
    if (ar.IsStoring()) {
        ar << m_bandEnabled << m_bandWidth << m_bandMaterial << m_bandPosition << m_eyeletType << m_eyeletWidth
           << m_eyeletHeight << m_eyeletEnabled << m_eyeletHeightSide;
        ar << static_cast<int>(m_eyeletMaterials.size());
        for (int m : m_eyeletMaterials)
            ar << m;
        ar << m_excessInner << m_excessLeech << m_bandEyeletSeam;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_bandEnabled >> m_bandWidth >> m_bandMaterial >> m_bandPosition >> m_eyeletType >> m_eyeletWidth
        >> m_eyeletHeight >> m_eyeletEnabled;
    if (schema > 2)
        ar >> m_eyeletHeightSide;
    if (schema <= 1) {
        int material = 0;
        ar >> material;
        m_eyeletMaterials.assign(1, material);
        return;
    }
    const int count = platform::ReadStoredCount(ar, sizeof(int));
    for (int i = 0; i < count; ++i) {
        int material = 0;
        ar >> material;
        m_eyeletMaterials.push_back(material);
    }
    if (schema > 3)
        ar >> m_excessInner >> m_excessLeech >> m_bandEyeletSeam;
}
