// The tell-tale row's record.
#include "sail/CSailTellTale.h"

#include "platform/Archive.h"

// Stores and loads a tell-tale row in one fixed field order; each later schema appends its fields
// at the end, so older records still read.
IMPLEMENT_SERIAL(CSailTellTale, CObject, VERSIONABLE_SCHEMA | 3)

void CSailTellTale::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailTellTale));
    if (ar.IsStoring()) {
        ar << m_positionRel << m_distance << m_spacing << m_number << m_positionAbs << m_distanceRel << m_spacingRel
           << m_absRel << m_length << m_lengthRel;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_positionRel >> m_distance >> m_spacing >> m_number;
    if (schema >= 2)
        ar >> m_positionAbs >> m_distanceRel >> m_spacingRel >> m_absRel;
    if (schema >= 3)
        ar >> m_length >> m_lengthRel;
    // Set on every load, so reading a schema 2 or 3 record clears a flag left from before.
    m_oldLayout = schema < 2;
}
