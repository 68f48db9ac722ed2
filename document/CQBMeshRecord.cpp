// The operating set's group of sail mesh records.
#include "document/CQBMeshRecord.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CQBMeshRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

namespace {

// The least a stored sail mesh record occupies: a class reference, nu, nv, the grid
// count, an empty name, the reserved int, the type and two doubles.
constexpr ULONGLONG kLeastSailMeshBytes = 2 + 4 + 4 + 4 + 1 + 4 + 4 + 8 + 8;

} // namespace

CQBMeshRecord::CQBMeshRecord(const CString& name, int id, int version) : CVersionRecord(id, version), m_name(name) {}

void CQBMeshRecord::AddSailMesh(CSailMeshRecord* record)
{
    if (record != nullptr)
        m_sailMeshes.emplace_back(record);
}

void CQBMeshRecord::TakeSailMeshes(CQBMeshRecord& other)
{
    if (&other == this)
        return;
    for (auto& r : other.m_sailMeshes)
        m_sailMeshes.push_back(std::move(r));
    other.m_sailMeshes.clear();
}

std::vector<CSailMeshRecord*> CQBMeshRecord::GetSailMeshes() const
{
    std::vector<CSailMeshRecord*> records;
    for (const auto& r : m_sailMeshes)
        records.push_back(r.get());
    return records;
}

CSailMeshRecord* CQBMeshRecord::GetSailMeshRecord(int i) const
{
    if (i < 0 || i >= GetNumSails())
        return nullptr;
    return m_sailMeshes[static_cast<size_t>(i)].get();
}

CString CQBMeshRecord::GetSailName(int i) const
{
    const CSailMeshRecord* record = GetSailMeshRecord(i);
    return record != nullptr ? record->GetSailName() : CString();
}

void CQBMeshRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CQBMeshRecord));
    if (ar.IsStoring()) {
        ar << m_name << GetNumSails();
        for (const auto& r : m_sailMeshes)
            r->Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    ar >> m_name;
    const int count = platform::ReadStoredCount(ar, kLeastSailMeshBytes);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CSailMeshRecord>();
        record->Serialize(ar);
        m_sailMeshes.push_back(std::move(record));
    }
}
