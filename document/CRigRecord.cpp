// The design document's rig records.
#include "document/CRigRecord.h"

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
        ar << (m_rig != nullptr);
        if (m_rig)
            m_rig->Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    bool present = false;
    ar >> present;
    if (!present) {
        m_rig = nullptr;
        return;
    }
    // The rig that reads itself is made as the document has always made it.
    auto rig = std::make_unique<CRigData>(false);
    rig->Serialize(ar);
    m_rig = rig.release();
}
