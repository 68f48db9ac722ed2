// The design document's hull records.
#include "document/CHullRecord.h"

#include "document/CRvHullData.h"
#include "document/OptionalObject.h"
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
        recordarchive::StoreOptional(ar, m_hull);
        recordarchive::StoreOptional(ar, m_rvHull);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    std::unique_ptr<CHullData> hull = recordarchive::LoadOptional<CHullData>(ar);
    std::unique_ptr<CRvHullData> rvHull = recordarchive::LoadOptional<CRvHullData>(ar);
    // Handed out only once both are read, so a broken record leaves nothing behind.
    m_hull = hull.release();
    m_rvHull = rvHull.release();
}
