// The keyed result map: adding, looking up, merging and storing records.
#include "document/CRvDataMap.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRvDataMap, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The least an entry can occupy: a one-byte key length, a class reference, three sizes
// and three presence flags.
constexpr ULONGLONG kLeastEntryBytes = 1 + 2 + 3 * 4 + 3;

std::string KeyOf(const char* key) { return key != nullptr ? std::string(key) : std::string(); }

} // namespace

CRvDataMap::CRvDataMap(const CRvDataMap& o) : CObject()
{
    for (const auto& [key, record] : o.m_records)
        m_records[key] = record ? std::make_unique<CMapRecord>(*record) : nullptr;
}

CMapRecord& CRvDataMap::Fresh(const char* key)
{
    auto& slot = m_records[KeyOf(key)];
    slot = std::make_unique<CMapRecord>();
    return *slot;
}

void CRvDataMap::Add1DScalar(const char* key, const double* data, int n) { Fresh(key).Set1DScalar(data, n); }
void CRvDataMap::Add1DScalar(const char* key, const int* data, int n) { Fresh(key).Set1DScalar(data, n); }
void CRvDataMap::Add2DScalar(const char* key, const double* data, int rows, int columns)
{
    Fresh(key).Set2DScalar(data, rows, columns);
}
void CRvDataMap::Add2DScalar(const char* key, const int* data, int rows, int columns)
{
    Fresh(key).Set2DScalar(data, rows, columns);
}
void CRvDataMap::Add1DVector(const char* key, const double* data, int n, int components)
{
    Fresh(key).Set1DVector(data, n, components);
}
void CRvDataMap::Add1DVector(const char* key, const int* data, int n, int components)
{
    Fresh(key).Set1DVector(data, n, components);
}
void CRvDataMap::Add2DVector(const char* key, const double* data, int rows, int columns, int components)
{
    Fresh(key).Set2DVector(data, rows, columns, components);
}
void CRvDataMap::Add2DVector(const char* key, const int* data, int rows, int columns, int components)
{
    Fresh(key).Set2DVector(data, rows, columns, components);
}
void CRvDataMap::AddText(const char* key, const char* text, int n) { Fresh(key).SetText(text, n); }

CMapRecord* CRvDataMap::GetRecord(const char* key) const
{
    const auto it = m_records.find(KeyOf(key));
    return it == m_records.end() ? nullptr : it->second.get();
}

namespace {

// The record under the key with its sizes reported (all 0 without one).
const CMapRecord* Sized(const CMapRecord* record, int& rows, int& columns, int& components)
{
    rows = record != nullptr ? record->GetSize(0) : 0;
    columns = record != nullptr ? record->GetSize(1) : 0;
    components = record != nullptr ? record->GetSize(2) : 0;
    return record;
}

} // namespace

double* CRvDataMap::GetDoubleData(const char* key, int& rows, int& columns, int& components) const
{
    const CMapRecord* record = Sized(GetRecord(key), rows, columns, components);
    return record != nullptr ? record->GetDoubleDataPtr() : nullptr;
}

int* CRvDataMap::GetIntData(const char* key, int& rows, int& columns, int& components) const
{
    const CMapRecord* record = Sized(GetRecord(key), rows, columns, components);
    return record != nullptr ? record->GetIntDataPtr() : nullptr;
}

char* CRvDataMap::GetTextData(const char* key, int& n) const
{
    n = 0;
    const CMapRecord* record = GetRecord(key);
    if (record == nullptr)
        return nullptr;
    n = record->GetSize(0);
    return record->GetTextDataPtr();
}

void CRvDataMap::Merge(const CRvDataMap& other)
{
    if (&other == this) {
        const CRvDataMap copy(other);
        Merge(copy);
        return;
    }
    // Results of runs hold the same keys: both maps are walked in their common key
    // order, so a key found where the last one left off costs one comparison instead
    // of a search from the root.
    auto mine = m_records.begin();
    for (const auto& [key, record] : other.m_records) {
        if (record == nullptr)
            continue;
        if (mine == m_records.end() || mine->first != key)
            mine = m_records.lower_bound(key);
        if (mine != m_records.end() && mine->first == key) {
            if (mine->second == nullptr)
                mine->second = std::make_unique<CMapRecord>(*record);
            else
                mine->second->Merge(*record);
        } else {
            mine = m_records.emplace_hint(mine, key, std::make_unique<CMapRecord>(*record));
        }
        ++mine;
    }
}

void CRvDataMap::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRvDataMap));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_records.size());
        for (auto& [key, record] : m_records) {
            ar << CString(key);
            record->Serialize(ar);
        }
        return;
    }
    ar.GetObjectSchema(); // one form for every schema
    const int count = platform::ReadStoredCount(ar, kLeastEntryBytes);
    for (int i = 0; i < count; ++i) {
        CString key;
        ar >> key;
        auto record = std::make_unique<CMapRecord>();
        record->Serialize(ar);
        m_records[std::string(key.GetString(), static_cast<size_t>(key.GetLength()))] = std::move(record);
    }
}
