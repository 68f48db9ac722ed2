// The operating set: its results, display choices and archive form.
#include "document/COpSetRecord.h"

#include "document/CCFDResultRecord.h"
#include "document/CIGESRecord.h"
#include "document/CRvDataMap.h"
#include "document/OptionalObject.h"
#include "platform/Archive.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/CBeamAnalysisModule.h"

// Holds the results of one sailing condition, tracks which of them are shown and moves them to and
// from the archive. VPP maps, CFD records and rig results sit in lists of raw pointers that this
// class deletes, while beam analyses are only referred to. Visibility is kept as list positions
// apart from the lists, and stale positions go when the visible entries are asked for. The count
// of VPP records is cached, so a change to that list must be followed by ResultsModified. Store
// and Load walk the same sequence of parts, and Load stops early for older schemas.
IMPLEMENT_SERIAL(COpSetRecord, CVersionRecord, VERSIONABLE_SCHEMA | 7)

namespace {

// The least each stored entry occupies, for the count checks before anything is made.
// A data map: its class reference and entry count.
constexpr ULONGLONG kLeastMapBytes = 2 + 4;
// A rig result or beam analysis: at least its class reference.
constexpr ULONGLONG kLeastObjectBytes = 2;

// Clears the list after deleting, so no dangling pointers stay behind; a null entry is harmless to
// delete.
template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* p : list)
        delete p;
    list.clear();
}

// A non-empty double array under the key.
bool HoldsValues(const CRvDataMap& map, const char* key)
{
    long long count = 0;
    return COpSetRecord::DoubleArray(map, key, count) != nullptr && count > 0;
}

bool isAeroMap(const CRvDataMap& map) { return HoldsValues(map, "awa"); }
bool isVPPMap(const CRvDataMap& map) { return HoldsValues(map, "VS"); }

} // namespace

const double* COpSetRecord::DoubleArray(const CRvDataMap& map, const char* key, long long& count)
{
    int rows = 0;
    int columns = 0;
    int components = 0;
    const double* data = map.GetDoubleData(key, rows, columns, components);
    // Sizes count only when there is data and all three are positive: 3 x 2 x 4 gives 24, 3 x 0 x
    // 4 gives 0. The cast comes before the first product, since 50,000 x 50,000 would already
    // overflow an int.
    count = data != nullptr && rows > 0 && columns > 0 && components > 0
                ? static_cast<long long>(rows) * columns * components
                : 0;
    return data;
}

COpSetRecord::COpSetRecord() = default;

COpSetRecord::COpSetRecord(const CString& name, int id, int version) : CVersionRecord(id, version)
{
    SetName(name);
}

COpSetRecord::~COpSetRecord()
{
    DeleteAll(m_vpp);
    DeleteAll(m_cfd);
    DeleteAll(m_rigResults);
    // The beam analyses stay with whoever added or loaded them.
}

void COpSetRecord::SetName(const CString& name)
{
    // Works on a copy because Replace edits in place: "Race.msh" becomes "Race".
    CString stripped = name;
    stripped.Replace(".msh", "");
    m_name = stripped;
}

void COpSetRecord::SetIGS(CIGESRecord* record) { m_iges.reset(record); }

void COpSetRecord::SetVLMData(CRvDataMap* map) { m_aeroData.reset(map); }

void COpSetRecord::SetAeroPlot(AeroResults::PlotType type)
{
    // The new type is not compared with the old one, so choosing the same plot again still marks
    // the meshes for rebuilding.
    m_aeroPlot = type;
    for (CSailMeshRecord* mesh : m_meshes.GetSailMeshes())
        mesh->SetAeroViewDirty();
}

void COpSetRecord::SetStructPlot(StructuralResults::PlotType type)
{
    m_structPlot = type;
    for (CSailMeshRecord* mesh : m_meshes.GetSailMeshes())
        mesh->SetStuctViewDirty();
}

int COpSetRecord::GetNumVPPRecords()
{
    // Looking into the maps is done once; later calls return the stored number until
    // ResultsModified clears the flag.
    if (!m_vppCountValid) {
        m_vppCount = 0;
        for (const CRvDataMap* map : m_vpp)
            if (isAeroMap(*map))
                ++m_vppCount;
        m_vppCountValid = true;
    }
    return m_vppCount;
}

bool COpSetRecord::HasVPPData()
{
    if (m_vppCountValid)
        return m_vppCount > 0;
    for (const CRvDataMap* map : m_vpp)
        if (isVPPMap(*map))
            return true;
    return false;
}

namespace {

bool Toggle(std::set<int>& set, int position)
{
    // erase returns how many elements it removed, so a nonzero result means the position was
    // visible and is now hidden.
    if (set.erase(position) != 0)
        return false;
    set.insert(position);
    return true;
}

// The entries at the set's positions, ascending; positions naming none leave the set.
template <class T>
std::vector<T*> VisibleEntries(std::set<int>& visible, const std::vector<T*>& list)
{
    std::vector<T*> shown;
    // The iterator moves on in only one branch, because erase already returns the next one. With
    // three entries and the set {0, 2, 5}, entries 0 and 2 are returned and 5 is erased.
    for (auto it = visible.begin(); it != visible.end();) {
        if (*it >= 0 && static_cast<size_t>(*it) < list.size()) {
            shown.push_back(list[static_cast<size_t>(*it)]);
            ++it;
        } else {
            it = visible.erase(it);
        }
    }
    return shown;
}

} // namespace

bool COpSetRecord::ToggleVPPVisible(int position) { return Toggle(m_vppVisible, position); }

bool COpSetRecord::ToggleCFDVisible(int position) { return Toggle(m_cfdVisible, position); }

std::vector<CRvDataMap*> COpSetRecord::GetVisibleVPP() { return VisibleEntries(m_vppVisible, m_vpp); }

std::vector<CCFDResultRecord*> COpSetRecord::GetVisibleCFD() { return VisibleEntries(m_cfdVisible, m_cfd); }

CCFDResultRecord* COpSetRecord::GetCFD(int i) const
{
    return i >= 0 && i < GetNumCFD() ? m_cfd[static_cast<size_t>(i)] : nullptr;
}

CString COpSetRecord::GetCFDName(int i) const
{
    const CCFDResultRecord* record = GetCFD(i);
    return record != nullptr ? record->GetName() : CString();
}

void COpSetRecord::AddCFD(CCFDResultRecord* record)
{
    if (record == nullptr)
        return;
    m_cfd.push_back(record);
    // Must follow the push, as the count less one is then the new record's position: with two held
    // before, that is 2.
    ToggleCFDVisible(GetNumCFD() - 1);
}

void COpSetRecord::AddResults(CBeamAnalysisModule* results)
{
    if (results != nullptr)
        m_rigResults.push_back(results);
}

void COpSetRecord::AddResults(CBeamAnalysisBase* analysis)
{
    if (analysis != nullptr)
        m_beamAnalyses.push_back(analysis);
}

CBeamAnalysisModule* COpSetRecord::GetRigResults(int i) const
{
    return i >= 0 && i < GetRigResultCount() ? m_rigResults[static_cast<size_t>(i)] : nullptr;
}

bool COpSetRecord::HasAeroData() const { return m_aeroData != nullptr && isAeroMap(*m_aeroData); }

bool COpSetRecord::HasStructData() const
{
    for (const CSailMeshRecord* mesh : m_meshes.GetSailMeshes())
        if (mesh->GetStructResultCount() > 0)
            return true;
    return false;
}

void COpSetRecord::MergeDataMap(COpSetRecord* other)
{
    // Merging a set with itself would append to the very lists being looped over and invalidate
    // their iterators.
    if (other == nullptr || other == this)
        return;
    // Sail meshes are taken in only together with aero data; without it they stay as they are in
    // both sets.
    if (other->m_aeroData) {
        if (!m_aeroData)
            m_aeroData = std::make_unique<CRvDataMap>();
        m_aeroData->Merge(*other->m_aeroData);
        if (GetNumSails() == 0) {
            m_meshes.TakeSailMeshes(other->m_meshes);
        } else if (GetNumSails() == other->GetNumSails()) {
            // Meshes are paired by index, so both sets must list their sails in the same order.
            // With 2 sails here and 3 there, neither branch runs and only the aero maps are
            // merged.
            for (int i = 0; i < GetNumSails(); ++i)
                GetSailMeshRecord(i)->MergeResults(other->GetSailMeshRecord(i));
        }
    }
    // Copies, because each set deletes its own maps and rig results; shared pointers would be
    // deleted twice.
    for (const CRvDataMap* map : other->m_vpp)
        m_vpp.push_back(new CRvDataMap(*map));
    for (const CBeamAnalysisModule* results : other->m_rigResults)
        m_rigResults.push_back(new CBeamAnalysisModule(*results));
    // The maps just added are counted afresh.
    ResultsModified();
}

void COpSetRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(COpSetRecord));
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar, ar.GetObjectSchema());
}

void COpSetRecord::Store(CArchive& ar)
{
    // The order and types written here are the format Load reads back, so a change here needs a
    // new schema and a matching branch there.
    ar << m_name << m_area;
    m_meshes.Serialize(ar);
    ar << static_cast<int>(m_vpp.size());
    for (CRvDataMap* map : m_vpp)
        map->Serialize(ar);
    recordarchive::StoreOptional(ar, m_iges.get());
    recordarchive::StoreOptional(ar, m_aeroData.get());
    ar << static_cast<int>(m_designIds.size());
    for (int id : m_designIds)
        ar << id;
    std::vector<CCFDResultRecord*> cfd;
    if (m_exportList.empty()) {
        cfd = m_cfd;
    } else {
        // The list is filtered before its count is written, so the count matches the records that
        // follow. With three records and the positions {2, 0, 9}, the count is 2, then come
        // records 2 and 0.
        for (int position : m_exportList)
            if (position >= 0 && position < GetNumCFD())
                cfd.push_back(m_cfd[static_cast<size_t>(position)]);
    }
    ar << static_cast<int>(cfd.size());
    for (CCFDResultRecord* record : cfd)
        record->Serialize(ar);
    ar << GetRigResultCount();
    for (CBeamAnalysisModule* results : m_rigResults)
        results->Serialize(ar);
    ar << static_cast<int>(m_beamAnalyses.size());
    for (CBeamAnalysisBase* analysis : m_beamAnalyses)
        analysis->Serialize(ar);
}

// Each early return marks where an older schema's data ends: 1 stops after the VPP maps, 2 after
// the IGES record, 3 after the aero map, 4 after the CFD records and 5 after the rig results.
// Reading further would consume bytes belonging to whatever follows in the archive.
void COpSetRecord::Load(CArchive& ar, UINT schema)
{
    CString name;
    ar >> name >> m_area;
    m_name = name;
    m_meshes.Serialize(ar);
    int count = platform::ReadStoredCount(ar, kLeastMapBytes);
    // Maps gather in a local owning list, so an exception while reading frees them and leaves
    // m_vpp untouched.
    std::vector<std::unique_ptr<CRvDataMap>> vpp;
    for (int i = 0; i < count; ++i) {
        auto map = std::make_unique<CRvDataMap>();
        map->Serialize(ar);
        vpp.push_back(std::move(map));
    }
    if (schema <= 2 && !vpp.empty() && isAeroMap(*vpp.front())) {
        // These schemas kept the aerodynamic summary as the first VPP map.
        m_aeroData = std::move(vpp.front());
        // Removes the slot emptied by the move, along with any further maps read, so none of them
        // reaches m_vpp.
        vpp.clear();
    }
    for (auto& map : vpp)
        m_vpp.push_back(map.release());
    // Stands before the first early return so that the cached count is dropped for every schema.
    ResultsModified();
    if (schema <= 1)
        return;
    if (auto iges = recordarchive::LoadOptional<CIGESRecord>(ar))
        m_iges = std::move(iges);
    if (schema <= 2)
        return;
    // An absent map leaves m_aeroData as it was.
    if (auto map = recordarchive::LoadOptional<CRvDataMap>(ar))
        m_aeroData = std::move(map);
    if (schema <= 3)
        return;
    // Schemas 4 to 6 kept the ids as an ordered set: the same bytes, read alike.
    count = platform::ReadStoredCount(ar, sizeof(int));
    for (int i = 0; i < count; ++i) {
        int id = 0;
        ar >> id;
        m_designIds.push_back(id);
    }
    count = platform::ReadStoredCount(ar, CCFDResultRecord::kLeastStoredBytes);
    for (int i = 0; i < count; ++i) {
        // Owned by the unique_ptr while it reads, so an exception from Serialize frees the
        // half-read record; the list takes it over only when complete.
        auto record = std::make_unique<CCFDResultRecord>();
        record->Serialize(ar);
        m_cfd.push_back(record.release());
    }
    if (schema <= 4)
        return;
    count = platform::ReadStoredCount(ar, kLeastObjectBytes);
    for (int i = 0; i < count; ++i) {
        auto results = std::make_unique<CBeamAnalysisModule>();
        results->Serialize(ar);
        m_rigResults.push_back(results.release());
    }
    if (schema <= 5)
        return;
    count = platform::ReadStoredCount(ar, kLeastObjectBytes);
    for (int i = 0; i < count; ++i) {
        auto analysis = std::make_unique<CBeamAnalysisBase>();
        analysis->Serialize(ar);
        // Released into a list the destructor does not delete, so the caller must collect these
        // through GetBeamAnalyses and free them.
        m_beamAnalyses.push_back(analysis.release());
    }
}
