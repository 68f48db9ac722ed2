// The design document's hull records.
#include "document/CHullRecord.h"

#include "document/CRvHullData.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"

#include <memory>

IMPLEMENT_SERIAL(CHullRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

CHullRecord::CHullRecord(CHullData* hull, int id, int version) : CVersionRecord(id, version), m_hull(hull) {}

void CHullRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CHullRecord));
    if (ar.IsStoring()) {
        ar << (m_hull != nullptr);
        if (m_hull)
            m_hull->Serialize(ar);
        ar << (m_rvHull != nullptr);
        if (m_rvHull)
            m_rvHull->Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    bool present = false;
    ar >> present;
    std::unique_ptr<CHullData> hull;
    if (present) {
        hull = std::make_unique<CHullData>();
        hull->Serialize(ar);
    }
    ar >> present;
    std::unique_ptr<CRvHullData> rvHull;
    if (present) {
        rvHull = std::make_unique<CRvHullData>();
        rvHull->Serialize(ar);
    }
    // Handed out only once both are read, so a broken record leaves nothing behind.
    m_hull = hull.release();
    m_rvHull = rvHull.release();
}
