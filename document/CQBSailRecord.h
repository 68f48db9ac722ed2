// A sail of the design document: its name and its design versions, oldest first.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CRireVavuruRecord;
class CSailCuttingPattern;
class CSailFiberLayout;
class CSailMold;

class CQBSailRecord : public CObject {
    DECLARE_SERIAL(CQBSailRecord)

public:
    using iterator = std::vector<CRireVavuruRecord*>::iterator;

    // Owns its design records.
    CQBSailRecord() = default;
    // With true the design records outlive the sail record.
    explicit CQBSailRecord(bool keepDesigns) : m_keepDesigns(keepDesigns) {}
    CQBSailRecord(const CQBSailRecord&) = delete;
    CQBSailRecord& operator=(const CQBSailRecord&) = delete;
    // Deletes the design records unless told to keep them; never the design objects.
    ~CQBSailRecord() override;

    CString GetSailName() const { return m_sailName; }
    void SetSailName(const CString& name) { m_sailName = name; }

    // Appends the record as it is.
    void AddDesign(CRireVavuruRecord* record);
    // A new design record of this sail's name with the id, the next version (1 for
    // the first) and the four references; returns it.
    CRireVavuruRecord* AddDesign(CBasicSail* sail, CSailCuttingPattern* pattern, CSailFiberLayout* layout,
                                 CSailMold* mold, int id);
    // The first with that version or id; null when none.
    CRireVavuruRecord* GetDesign(int version) const;
    CRireVavuruRecord* GetDesignByID(int id) const;
    // The last added; null when none.
    CRireVavuruRecord* GetMostRecent() const;

    iterator begin() { return m_designs.begin(); }
    iterator end() { return m_designs.end(); }
    int size() const { return static_cast<int>(m_designs.size()); }

    // Class record, sail name, count and each design record; loading appends. A
    // design record that breaks off is dropped and the archive exception passes on.
    void Serialize(CArchive& ar) override;

private:
    CString m_sailName;
    std::vector<CRireVavuruRecord*> m_designs;
    bool m_keepDesigns = false;
};
