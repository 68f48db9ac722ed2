// The design document's sail records.
#include "document/CQBSailRecord.h"

#include "document/CRireVavuruRecord.h"
#include "document/CVersionRecord.h"
#include "platform/Archive.h"

#include <memory>

// Keeps one sail's design versions in a plain list of pointers, in the order they were added. New
// versions are numbered on from the last entry, the lookups scan from the front, and storing
// writes the list in that same order, so a reload brings back the same sequence. A flag fixed at
// construction decides whether the destructor deletes the records.
IMPLEMENT_SERIAL(CQBSailRecord, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The least a stored design record occupies: the base part, its class reference, an
// empty name, three presence bytes and an empty data map (class reference and count).
constexpr ULONGLONG kLeastDesignBytes = CVersionRecord::kLeastStoredBytes + 2 + 1 + 3 + 2 + 4;

} // namespace

CQBSailRecord::~CQBSailRecord()
{
    if (!m_keepDesigns)
        for (CRireVavuruRecord* r : m_designs)
            delete r;
}

void CQBSailRecord::AddDesign(CRireVavuruRecord* record) { m_designs.push_back(record); }

CRireVavuruRecord* CQBSailRecord::AddDesign(CBasicSail* sail, CSailCuttingPattern* pattern,
                                            CSailFiberLayout* layout, CSailMold* mold, int id)
{
    // Counts on from the last entry, not from the number of entries: after versions 1, 2 and 5 the
    // next is 6.
    const int version = m_designs.empty() ? 1 : m_designs.back()->GetVersion() + 1;
    // The record gets its own copy of the sail name, so a later SetSailName here does not rename
    // it.
    auto* record = new CRireVavuruRecord(m_sailName, id, version);
    record->SetDesignData(sail, pattern, layout, mold);
    m_designs.push_back(record);
    return record;
}

CRireVavuruRecord* CQBSailRecord::GetDesign(int version) const
{
    for (CRireVavuruRecord* r : m_designs)
        if (r->GetVersion() == version)
            return r;
    return nullptr;
}

CRireVavuruRecord* CQBSailRecord::GetDesignByID(int id) const
{
    for (CRireVavuruRecord* r : m_designs)
        if (r->GetID() == id)
            return r;
    return nullptr;
}

CRireVavuruRecord* CQBSailRecord::GetMostRecent() const { return m_designs.empty() ? nullptr : m_designs.back(); }

void CQBSailRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CQBSailRecord));
    if (ar.IsStoring()) {
        ar << m_sailName << size();
        for (CRireVavuruRecord* r : m_designs)
            r->Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    ar >> m_sailName;
    const int count = platform::ReadStoredCount(ar, kLeastDesignBytes);
    for (int i = 0; i < count; ++i) {
        // The smart pointer holds the record until it is read in full; records read before a
        // failure stay in the list.
        auto record = std::make_unique<CRireVavuruRecord>();
        record->Serialize(ar);
        m_designs.push_back(record.release());
    }
}
