// The trim line's record.
#include "sail/CSailTrimLine.h"

#include "platform/Archive.h"

// Stores and loads a trim line, keeping the relative and absolute values side by side with their
// flags.
IMPLEMENT_SERIAL(CSailTrimLine, CObject, VERSIONABLE_SCHEMA | 1)

void CSailTrimLine::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailTrimLine));
    // No schema is checked here, so both lists must keep the same order.
    if (ar.IsStoring())
        ar << m_luffPosRel << m_luffPosAbs << m_luffPosSettingAbs << m_lengthRel << m_lengthAbs << m_lengthSettingAbs
           << m_angle;
    else
        ar >> m_luffPosRel >> m_luffPosAbs >> m_luffPosSettingAbs >> m_lengthRel >> m_lengthAbs >> m_lengthSettingAbs >>
            m_angle;
}
