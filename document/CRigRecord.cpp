// The design document's rig records.
#include "document/CRigRecord.h"

#include "document/OptionalObject.h"
#include "platform/Archive.h"
#include "rig/CRigData.h"

#include <memory>

IMPLEMENT_SERIAL(CRigRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

CRigRecord::CRigRecord(CRigData* rig, int id, int version) : CVersionRecord(id, version), m_rig(rig) {}

void CRigRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CRigRecord));
    if (ar.IsStoring()) {
        recordarchive::StoreOptional(ar, m_rig);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    // The rig that reads itself is made as the document has always made it.
    m_rig = recordarchive::LoadOptional<CRigData>(ar, [] { return std::make_unique<CRigData>(false); }).release();
}
