// The draft stripe's record.
#include "sail/CSailDraftStrip.h"

#include "platform/Archive.h"

// Stores and reads a stripe's two positions; a record older than schema 2 holds only the luff one,
// which then serves for both.
IMPLEMENT_SERIAL(CSailDraftStrip, CObject, VERSIONABLE_SCHEMA | 2)

void CSailDraftStrip::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailDraftStrip));
    if (ar.IsStoring()) {
        ar << m_luffPos << m_leechPos;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    ar >> m_luffPos;
    if (schema >= 2)
        ar >> m_leechPos;
    else
        m_leechPos = m_luffPos;
}
