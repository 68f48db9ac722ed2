// The keyed result map: adding, looking up, merging and storing records.
#include "document/CRvDataMap.h"

#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRvDataMap, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The least an entry can occupy: a one-byte key length, a class reference, three sizes
// and three presence flags.
constexpr ULONGLONG kLeastEntryBytes = 1 + 2 + 3 * 4 + 3;

std::string_view KeyOf(const char* key) { return key != nullptr ? std::string_view(key) : std::string_view(); }

// Keys are a few bytes: compared here rather than through a library call per key.
bool SameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first entry from `from` on whose key is not below the key.
template <class Entries>
size_t LowerBound(const Entries& entries, size_t from, std::string_view key)
{
    const auto at = std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end(), key,
                                     [](const auto& entry, std::string_view k) { return std::string_view(entry.first) < k; });
    return static_cast<size_t>(at - entries.begin());
}

} // namespace

CRvDataMap::CRvDataMap(const CRvDataMap& o) : CObject()
{
    m_records.reserve(o.m_records.size());
    for (const auto& [key, record] : o.m_records)
        m_records.emplace_back(key, record ? std::make_unique<CMapRecord>(*record) : nullptr);
}

std::unique_ptr<CMapRecord>& CRvDataMap::Slot(std::string_view key)
{
    // Keys mostly come in ascending order (a stored map, results added key by key).
    if (m_records.empty() || std::string_view(m_records.back().first) < key)
        return m_records.emplace_back(std::string(key), nullptr).second;
    const size_t at = LowerBound(m_records, 0, key);
    if (at < m_records.size() && m_records[at].first == key)
        return m_records[at].second;
    return m_records.emplace(m_records.begin() + static_cast<std::ptrdiff_t>(at), std::string(key), nullptr)->second;
}

CMapRecord& CRvDataMap::Fresh(const char* key)
{
    auto& slot = Slot(KeyOf(key));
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
    const std::string_view k = KeyOf(key);
    const size_t at = LowerBound(m_records, 0, k);
    return at < m_records.size() && m_records[at].first == k ? m_records[at].second.get() : nullptr;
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
    // order, so a key found where the last one left off costs one comparison.
    size_t mine = 0;
    size_t fresh = 0;
    for (const auto& [key, record] : other.m_records) {
        if (record == nullptr)
            continue;
        bool found = mine < m_records.size() && SameKey(m_records[mine].first, key);
        if (!found) {
            mine = LowerBound(m_records, mine, key);
            found = mine < m_records.size() && m_records[mine].first == key;
        }
        if (found) {
            std::unique_ptr<CMapRecord>& slot = m_records[mine].second;
            if (slot == nullptr)
                slot = std::make_unique<CMapRecord>(*record);
            else
                slot->Merge(*record);
            ++mine;
        } else {
            ++fresh;
        }
    }
    if (fresh == 0)
        return;
    // The new keys are copied into place in one pass, not shifted in one at a time.
    std::vector<Entry> merged;
    merged.reserve(m_records.size() + fresh);
    auto theirs = other.m_records.begin();
    const auto copyNew = [&merged](const Entry& entry) {
        if (entry.second != nullptr)
            merged.emplace_back(entry.first, std::make_unique<CMapRecord>(*entry.second));
    };
    for (Entry& entry : m_records) {
        for (; theirs != other.m_records.end() && theirs->first < entry.first; ++theirs)
            copyNew(*theirs);
        if (theirs != other.m_records.end() && theirs->first == entry.first)
            ++theirs; // merged above
        merged.push_back(std::move(entry));
    }
    for (; theirs != other.m_records.end(); ++theirs)
        copyNew(*theirs);
    m_records.swap(merged);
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
        Slot(std::string_view(key.GetString(), static_cast<size_t>(key.GetLength()))) = std::move(record);
    }
}
