// The design document: ids, versions, lookups, visibility, imports, its archive and
// the ownership of what it loaded.
#include "document/CquorrbaseDoc.h"

#include "document/CCFDResultRecord.h"
#include "document/CHullRecord.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CYachtRecord.h"
#include "platform/Archive.h"
#include "platform/HostMessages.h"

#include <string_view>

// Keeps the document's records in lists of raw pointers and tracks beside them which ones the
// destructor deletes. The Add operations wrap design objects in records and draw ids from one pool
// shared by all kinds of record; loading feeds the ids it meets into that same pool. Visibility is
// held as ids, not pointers, and is resolved by scanning the lists on each query. Imports either
// wrap another document's design objects in new records or put its operating sets into both lists
// and move their ownership. Store and Serialize walk the lists in one fixed order, so the two must
// change together.
IMPLEMENT_SERIAL(CquorrbaseDoc, CDocument, VERSIONABLE_SCHEMA | 3)

namespace {

// The design document is closing; the host's main window lets go of its views.
constexpr UINT WM_DESIGN_DOC_CLOSING = WM_APP + 13;

// The least each stored record occupies, for the count checks before anything is made.
// A sail record: its class reference, an empty name and the design count.
constexpr ULONGLONG kLeastSailRecordBytes = 2 + 1 + 4;
// Hull and rig records: the base part, the class reference and their presence bytes.
constexpr ULONGLONG kLeastHullRecordBytes = CVersionRecord::kLeastStoredBytes + 2 + 2;
// With a base part of 20 bytes the least sizes come to 24 for a hull, 23 for a rig and 22 for a
// yacht record.
constexpr ULONGLONG kLeastRigRecordBytes = CVersionRecord::kLeastStoredBytes + 2 + 1;
constexpr ULONGLONG kLeastYachtRecordBytes = CVersionRecord::kLeastStoredBytes + 2;

template <class T>
T* FirstWithId(const std::list<T*>& list, int id)
{
    for (T* r : list)
        if (r->GetID() == id)
            return r;
    return nullptr;
}

// Each record is written through its own Serialize, not as an object pointer, so one that sits
// twice in a list is written twice and loads as two objects.
template <class T>
void StoreList(CArchive& ar, const std::list<T*>& list)
{
    ar << static_cast<int>(list.size());
    for (T* r : list)
        r->Serialize(ar);
}

} // namespace

CquorrbaseDoc::~CquorrbaseDoc()
{
    if (m_import)
        return;
    // A record that sits twice in a list (the same set imported twice) goes once.
    std::set<const CObject*> deleted;
    // The insert into the set comes before the delete, so a second entry with the same address
    // fails it and is skipped. Records not owned only drop out of the list.
    const auto deleteOwned = [&](auto& list) {
        for (auto* r : list)
            if (Owns(r) && deleted.insert(r).second)
                delete r;
        list.clear();
    };
    deleteOwned(m_sails);
    deleteOwned(m_hulls);
    deleteOwned(m_rigs);
    deleteOwned(m_opSets);
    deleteOwned(m_yachts);
    deleteOwned(m_cfd);
}

bool CquorrbaseDoc::Owns(const CObject* record) const
{
    if (m_import)
        return false;
    // After a whole load everything counts as owned unless handed over; after a broken-off one
    // only m_owned speaks. m_owned is asked first, so a set handed over and later taken back is
    // owned again although it still stands in m_handedOver.
    return m_owned.count(record) != 0 || (m_loaded && m_handedOver.count(record) == 0);
}

void CquorrbaseDoc::TakeOver(CquorrbaseDoc& from, const CObject* record)
{
    if (!from.Owns(record))
        return;
    from.m_owned.erase(record);
    // Erasing from m_owned is not enough: a loaded document would still claim the record through
    // m_loaded.
    from.m_handedOver.insert(record);
    m_owned.insert(record);
}

int CquorrbaseDoc::GetFreeID()
{
    // The set is ordered, so its last element is the highest id: {1, 2, 7} gives 8, and 3 to 6
    // stay unused.
    const int id = m_usedIds.empty() ? 1 : *m_usedIds.rbegin() + 1;
    m_usedIds.insert(id);
    return id;
}

void CquorrbaseDoc::AddSail(CBasicSail* sail, CSailCuttingPattern* pattern, CSailFiberLayout* layout, CString name)
{
    CQBSailRecord* record = GetSail(name);
    if (record == nullptr) {
        record = new CQBSailRecord();
        record->SetSailName(name);
        m_sails.push_back(record);
    }
    record->AddDesign(sail, pattern, layout, nullptr, GetFreeID());
}

void CquorrbaseDoc::AddHull(CHullData* hull)
{
    // Only the last record counts, not the highest version: after versions 5 and 2 the next is 3.
    const int version = m_hulls.empty() ? 1 : m_hulls.back()->GetVersion() + 1;
    m_hulls.push_back(new CHullRecord(hull, GetFreeID(), version));
}

void CquorrbaseDoc::AddHull(CRvHullData* hull)
{
    // Tested before GetFreeID, so a missing hull uses up no id. ImportRv6DesignData relies on this
    // when it passes on a hull record without imported data.
    if (hull == nullptr)
        return;
    const int version = m_hulls.empty() ? 1 : m_hulls.back()->GetVersion() + 1;
    auto* record = new CHullRecord(nullptr, GetFreeID(), version);
    record->SetData(hull);
    m_hulls.push_back(record);
}

void CquorrbaseDoc::AddRig(CRigData* rig)
{
    const int version = m_rigs.empty() ? 1 : m_rigs.back()->GetVersion() + 1;
    m_rigs.push_back(new CRigRecord(rig, GetFreeID(), version));
}

bool CquorrbaseDoc::OpsetCompare(const COpSetRecord* a, const COpSetRecord* b)
{
    const CString an = a->GetName();
    const CString bn = b->GetName();
    // Bytes are compared, so the order does not depend on a locale, and "Main" sorts before "jib".
    if (an != bn)
        return std::string_view(an.GetString(), static_cast<size_t>(an.GetLength())) <
               std::string_view(bn.GetString(), static_cast<size_t>(bn.GetLength()));
    return a->GetVersion() < b->GetVersion();
}

void CquorrbaseDoc::AddOpSet(COpSetRecord* record, bool freshId)
{
    if (record == nullptr)
        return;
    // The head is sought before the record joins the list: with versions 1 and 3 of its name
    // present, it becomes 4. A set already in the list counts too, so adding it again raises the
    // version both entries show.
    const COpSetRecord* head = GetHeadOpSet(record->GetName());
    record->SetVersion(head != nullptr ? head->GetVersion() + 1 : 1);
    if (freshId)
        record->SetID(GetFreeID());
    m_opSets.push_back(record);
    // The version must be set by now, because the comparison uses it.
    m_opSets.sort(OpsetCompare); // stable
}

CRireVavuruRecord* CquorrbaseDoc::GetSail(int id) const
{
    for (CQBSailRecord* sail : m_sails)
        if (CRireVavuruRecord* design = sail->GetDesignByID(id))
            return design;
    return nullptr;
}

CQBSailRecord* CquorrbaseDoc::GetSail(CString name) const
{
    CQBSailRecord* found = nullptr;
    // The scan runs to the end so that the last match wins, which decides the record AddSail
    // extends.
    for (CQBSailRecord* sail : m_sails)
        if (sail->GetSailName() == name)
            found = sail;
    return found;
}

CHullRecord* CquorrbaseDoc::GetHull(int id) const { return FirstWithId(m_hulls, id); }

CRigRecord* CquorrbaseDoc::GetRig(int id) const { return FirstWithId(m_rigs, id); }

COpSetRecord* CquorrbaseDoc::GetOpSet(int id) const { return FirstWithId(m_opSets, id); }

COpSetRecord* CquorrbaseDoc::GetOpSet(CString name, int version) const
{
    COpSetRecord* found = nullptr;
    for (COpSetRecord* set : m_opSets)
        if (set->GetName() == name && set->GetVersion() == version)
            found = set;
    return found;
}

COpSetRecord* CquorrbaseDoc::GetHeadOpSet(CString name) const
{
    COpSetRecord* head = nullptr;
    // Every set is looked at, since a loaded list keeps its archive order and the head need not
    // come last.
    for (COpSetRecord* set : m_opSets)
        if (set->GetName() == name && (head == nullptr || set->GetVersion() > head->GetVersion()))
            head = set;
    return head;
}

bool CquorrbaseDoc::GetHasIGESOpset() const
{
    for (const COpSetRecord* set : m_opSets)
        if (set->GetIGS() != nullptr)
            return true;
    return false;
}

bool CquorrbaseDoc::GetHasVLMOpset() const
{
    for (const COpSetRecord* set : m_opSets)
        if (set->GetNumSails() > 0)
            return true;
    return false;
}

void CquorrbaseDoc::InitVisibleSet()
{
    if (!m_hulls.empty())
        m_visibleHull = m_hulls.back()->GetID();
    if (!m_rigs.empty())
        m_visibleRig = m_rigs.back()->GetID();
    // Unlike the hull and rig choices, the sail choice is always rebuilt, even to empty. The
    // visible operating sets and the VLM choice stay as they are.
    m_visibleSails.clear();
    for (CQBSailRecord* sail : m_sails)
        if (const CRireVavuruRecord* design = sail->GetMostRecent())
            m_visibleSails.insert(design->GetID());
}

namespace {

bool ToggleId(std::set<int>& set, int id)
{
    // The result is the new state: toggling 3 in {3, 5} leaves {5} and gives false, and toggling
    // it again gives true.
    if (set.erase(id) != 0)
        return false;
    set.insert(id);
    return true;
}

} // namespace

bool CquorrbaseDoc::ToggleSailVisible(int id) { return ToggleId(m_visibleSails, id); }

bool CquorrbaseDoc::ToggleOpSetVisible(int id) { return ToggleId(m_visibleOpSets, id); }

std::vector<CRireVavuruRecord*> CquorrbaseDoc::GetVisibleSails() const
{
    std::vector<CRireVavuruRecord*> sails;
    for (int id : m_visibleSails)
        sails.push_back(GetSail(id));
    return sails;
}

std::vector<COpSetRecord*> CquorrbaseDoc::GetVisibleOpSets() const
{
    std::vector<COpSetRecord*> sets;
    for (int id : m_visibleOpSets)
        sets.push_back(GetOpSet(id));
    return sets;
}

std::vector<COpSetRecord*> CquorrbaseDoc::GetVisibleVLMOpSets() const
{
    // An id without a set gives an empty vector here, not a null entry as in the two functions
    // above.
    if (COpSetRecord* set = GetOpSet(m_visibleVLM))
        return {set};
    return {};
}

void CquorrbaseDoc::ImportVeltStudioDesignData(CquorrbaseDoc* other)
{
    // Importing from itself would make the sail loop below append designs to the very records it
    // walks.
    if (other == nullptr || other == this)
        return;
    if (!other->m_rigs.empty())
        AddRig(other->m_rigs.front()->GetData());
    if (!other->m_hulls.empty()) {
        const CHullRecord* hull = other->m_hulls.front();
        // The imported form wins when a record holds both.
        if (hull->GetRvHullData() != nullptr)
            AddHull(hull->GetRvHullData());
        else if (hull->GetHullData() != nullptr)
            AddHull(hull->GetHullData());
    }
    // Designs are regrouped by name, so same-named sails merge into one record. Each gets a new
    // id, and its mold is not carried over.
    for (CQBSailRecord* sail : other->m_sails)
        for (CRireVavuruRecord* design : *sail)
            AddSail(design->GetRireVavuru(), design->GetPanelLayout(), design->GetFibers(), sail->GetSailName());
}

void CquorrbaseDoc::ImportVeltStudioAeroData(CquorrbaseDoc* other)
{
    if (other == nullptr || other == this || other->m_opSets.empty())
        return;
    COpSetRecord* set = other->m_opSets.front();
    // The set is shared, so its new version and id show in the other document too.
    AddOpSet(set, true);
    // The record now sits in both lists; the one that owned it hands it over, so it is
    // deleted once.
    TakeOver(*other, set);
}

void CquorrbaseDoc::ImportRv6DesignData(CquorrbaseDoc* other)
{
    if (other == nullptr || other == this)
        return;
    if (!other->m_hulls.empty())
        AddHull(other->m_hulls.front()->GetRvHullData());
    if (!other->m_rigs.empty())
        AddRig(other->m_rigs.front()->GetData());
}

void CquorrbaseDoc::ImportRv6VPPData(CquorrbaseDoc* other)
{
    if (other == nullptr || other == this)
        return;
    // Sets are renumbered in list order: if the head here is version 3, the other document's
    // versions 1 and 2 of that name become 4 and 5.
    for (COpSetRecord* set : other->m_opSets) {
        AddOpSet(set, true);
        TakeOver(*other, set);
    }
}

void CquorrbaseDoc::LearnIds(const CVersionRecord* record) { m_usedIds.insert(record->GetID()); }

void CquorrbaseDoc::LearnIds(CQBSailRecord* record)
{
    // The ids sit on the designs, so those are what the pool learns from a sail record.
    for (const CRireVavuruRecord* design : *record)
        m_usedIds.insert(design->GetID());
}

namespace {

// Reads a list's count and each record into a new object. The record joins the list
// and the document's ownership before it reads, so that one that breaks off is still
// freed with the document, with whatever it had read: nothing read is lost to a leak.
template <class T, class OwnFn, class IdsFn>
void LoadList(CArchive& ar, std::list<T*>& list, ULONGLONG leastBytes, OwnFn own, IdsFn learnIds)
{
    const int count = platform::ReadStoredCount(ar, leastBytes);
    for (int i = 0; i < count; ++i) {
        T* record = new T();
        list.push_back(record);
        own(record);
        record->Serialize(ar);
        // Learned only after reading, because the record has no stored id before that.
        learnIds(record);
    }
}

} // namespace

void CquorrbaseDoc::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CquorrbaseDoc));
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    // Fetched before the lists, because the records read from the same archive set and query
    // schemas of their own.
    const UINT schema = ar.GetObjectSchema();
    // Loaded ids join the pool at once, so that ids handed out later stay unique even
    // in a schema-1 document, which stores no pool.
    const auto own = [this](const CObject* record) { m_owned.insert(record); };
    const auto learn = [this](auto* record) { LearnIds(record); };
    LoadList(ar, m_sails, kLeastSailRecordBytes, own, learn);
    LoadList(ar, m_hulls, kLeastHullRecordBytes, own, learn);
    LoadList(ar, m_rigs, kLeastRigRecordBytes, own, learn);
    LoadList(ar, m_opSets, COpSetRecord::kLeastStoredBytes, own, learn);
    LoadList(ar, m_yachts, kLeastYachtRecordBytes, own, learn);
    LoadList(ar, m_cfd, CCFDResultRecord::kLeastStoredBytes, own, learn);
    // The stored pool also keeps ids no record carries any more: with records 1 and 2 and a pool
    // of {1, 2, 9}, the next id is 10.
    if (schema > 1) {
        const int count = platform::ReadStoredCount(ar, sizeof(int));
        for (int i = 0; i < count; ++i) {
            int id = 0;
            ar >> id;
            m_usedIds.insert(id);
        }
    }
    // Reached only when nothing threw; otherwise the destructor goes by m_owned alone.
    m_loaded = true;
}

void CquorrbaseDoc::Store(CArchive& ar)
{
    StoreList(ar, m_sails);
    StoreList(ar, m_hulls);
    StoreList(ar, m_rigs);
    StoreList(ar, m_opSets);
    StoreList(ar, m_yachts);
    StoreList(ar, m_cfd);
    ar << static_cast<int>(m_usedIds.size());
    for (int id : m_usedIds)
        ar << id;
}

void CquorrbaseDoc::OnCloseDocument()
{
    // Sent before the base class closes the document, so the receiver still finds the records in
    // place.
    platform::SendToMainWindow(WM_DESIGN_DOC_CLOSING, 0, 0);
    CDocument::OnCloseDocument();
}
