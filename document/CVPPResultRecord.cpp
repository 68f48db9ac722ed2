// The design document's VPP result records.
#include "document/CVPPResultRecord.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CVPPResultRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

void CVPPResultRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CVPPResultRecord));
    if (ar.IsStoring()) {
        ar << m_name;
    } else {
        ar.GetObjectSchema(); // schema 1 is the only form
        ar >> m_name;
    }
    m_map.Serialize(ar);
}
