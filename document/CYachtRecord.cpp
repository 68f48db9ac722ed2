// The design document's yacht records.
#include "document/CYachtRecord.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CYachtRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

void CYachtRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CYachtRecord));
    if (ar.IsLoading())
        ar.GetObjectSchema(); // nothing follows in any schema
}
