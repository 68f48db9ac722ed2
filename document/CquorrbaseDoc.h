// The design document of a project: every sail with all its design versions, the
// hulls and rigs used, the operating sets with their analysis results, yachts and CFD
// results, as versioned records. It hands out the ids that make records referable
// across the document, numbers versions per family, keeps the user's visibility
// choices, stores everything in one archive and takes records over from another
// design document.
#pragma once

#include "platform/CString.h"
#include "platform/Document.h"

#include <list>
#include <set>
#include <vector>

class CBasicSail;
class CCFDResultRecord;
class CHullData;
class CHullRecord;
class COpSetRecord;
class CQBSailRecord;
class CRigData;
class CRigRecord;
class CRireVavuruRecord;
class CRvHullData;
class CSailCuttingPattern;
class CSailFiberLayout;
class CVPPResultRecord;
class CVersionRecord;
class CYachtRecord;

class CquorrbaseDoc : public CDocument {
    DECLARE_SERIAL(CquorrbaseDoc)

public:
    CquorrbaseDoc() = default;
    // Deletes the records it owns unless marked as an import: once read from an
    // archive, every record of its six stored lists, those added after the load
    // included, but operating sets another document took over; never read, only the
    // operating sets it took over from their owner by an import, and records added by
    // the Add operations stay their creator's.
    ~CquorrbaseDoc() override;

    std::list<CQBSailRecord*>& GetSailList() { return m_sails; }
    std::list<CHullRecord*>& GetHullList() { return m_hulls; }
    std::list<CRigRecord*>& GetRigList() { return m_rigs; }
    // Sorted by name (byte order), then version.
    std::list<COpSetRecord*>& GetOpSetList() { return m_opSets; }
    std::list<CYachtRecord*>& GetYachtList() { return m_yachts; }
    std::list<CCFDResultRecord*>& GetCFDList() { return m_cfd; }
    // Neither stored nor deleted by the document: its records are its filler's.
    std::list<CVPPResultRecord*>& GetVPPList() { return m_vpp; }

    // The highest id handed out or known plus 1 (1 for none); gaps are not reused.
    int GetFreeID();

    // A new design version (new id, no mold) of the last sail record of that name, or
    // of a new sail record appended for it.
    void AddSail(CBasicSail* sail, CSailCuttingPattern* pattern, CSailFiberLayout* layout, CString name);
    // Append the record as it is.
    void AddSailRecord(CQBSailRecord* record) { m_sails.push_back(record); }
    void AddHullRecord(CHullRecord* record) { m_hulls.push_back(record); }
    void AddRigRecord(CRigRecord* record) { m_rigs.push_back(record); }
    // A new record, versioned after the last of its list, with a new id; a null
    // imported hull adds nothing.
    void AddHull(CHullData* hull);
    void AddHull(CRvHullData* hull);
    void AddRig(CRigData* rig);
    // Versions the set after the head of its name, optionally gives it a new id,
    // appends it and sorts the list again (stably).
    void AddOpSet(COpSetRecord* record, bool freshId);

    // The first design record with the id over all sail records; null when none.
    CRireVavuruRecord* GetSail(int id) const;
    // The last sail record of that name (exact); null when none.
    CQBSailRecord* GetSail(CString name) const;
    CHullRecord* GetHull(int id) const;
    CRigRecord* GetRig(int id) const;
    COpSetRecord* GetOpSet(int id) const;
    // The last with that name and version.
    COpSetRecord* GetOpSet(CString name, int version) const;
    // The highest version of that name, the first of equals.
    COpSetRecord* GetHeadOpSet(CString name) const;
    bool GetHasIGESOpset() const;
    bool GetHasVLMOpset() const;

    // The last hull and rig become visible (each kept when its list is empty); the
    // visible sails become each sail record's most recent design.
    void InitVisibleSet();
    bool ToggleSailVisible(int id);
    bool ToggleOpSetVisible(int id);
    bool GetSailVisible(int id) const { return m_visibleSails.count(id) != 0; }
    bool GetOpSetVisible(int id) const { return m_visibleOpSets.count(id) != 0; }
    void SetHullVisible(int id) { m_visibleHull = id; }
    void SetRigVisible(int id) { m_visibleRig = id; }
    bool GetHullVisible(int id) const { return id == m_visibleHull; }
    bool GetRigVisible(int id) const { return id == m_visibleRig; }
    void SetVLMOpSetVisible(int id) { m_visibleVLM = id; }
    int GetVLMOpSetVisible() const { return m_visibleVLM; }
    CHullRecord* GetVisibleHull() const { return GetHull(m_visibleHull); }
    CRigRecord* GetVisibleRig() const { return GetRig(m_visibleRig); }
    // One entry per visible id, ascending; null where nothing has the id.
    std::vector<CRireVavuruRecord*> GetVisibleSails() const;
    std::vector<COpSetRecord*> GetVisibleOpSets() const;
    std::vector<COpSetRecord*> GetVisibleVLMOpSets() const;

    // Take records over from another document without copying the design objects.
    void ImportVeltStudioDesignData(CquorrbaseDoc* other);
    void ImportVeltStudioAeroData(CquorrbaseDoc* other);
    void ImportRv6DesignData(CquorrbaseDoc* other);
    void ImportRv6VPPData(CquorrbaseDoc* other);
    // With true the document deletes none of its records.
    void SetImport(bool import) { m_import = import; }

    // Schema 3; schemas 1 and 2 read. Loading appends to the lists (no re-sorting),
    // learns the ids of the loaded records and owns them; a record that breaks off
    // stays in its list with what it read, and the archive exception passes on.
    void Serialize(CArchive& ar) override;
    static void Load(CquorrbaseDoc* doc, CArchive& ar) { doc->Serialize(ar); }

    // Sends the design-document-closing message (WM_APP + 13, both parameters 0) to
    // the main window, synchronously, then closes.
    void OnCloseDocument() override;

    static bool OpsetCompare(const COpSetRecord* a, const COpSetRecord* b);

private:
    void Store(CArchive& ar);
    // Whether the destructor deletes the record (see there).
    bool Owns(const CObject* record) const;
    // A record now in both documents' lists is deleted by this one when the other
    // owned it.
    void TakeOver(CquorrbaseDoc& from, const CObject* record);
    // The ids a loaded record carries join the pool.
    void LearnIds(const CVersionRecord* record);
    void LearnIds(CQBSailRecord* record);

    std::list<CQBSailRecord*> m_sails;
    std::list<CHullRecord*> m_hulls;
    std::list<CRigRecord*> m_rigs;
    std::list<COpSetRecord*> m_opSets;
    std::list<CYachtRecord*> m_yachts;
    std::list<CCFDResultRecord*> m_cfd;
    std::list<CVPPResultRecord*> m_vpp;
    bool m_import = false;
    // Set once an archive has been read whole.
    bool m_loaded = false;
    // Records deleted besides those a loaded document owns: what a load read (also when
    // it broke off) and operating sets an import took over from their owner.
    std::set<const CObject*> m_owned;
    // Operating sets another document took over: no longer this one's to delete.
    std::set<const CObject*> m_handedOver;
    std::set<int> m_usedIds;
    int m_visibleHull = 0;
    int m_visibleRig = 0;
    std::set<int> m_visibleSails;
    std::set<int> m_visibleOpSets;
    int m_visibleVLM = 0;
};
