// The sail mesh records of one operating set, stored as a record of the design
// document.
#pragma once

#include "document/CSailMeshRecord.h"
#include "document/CVersionRecord.h"

#include <memory>
#include <vector>

class CQBMeshRecord : public CVersionRecord {
    DECLARE_SERIAL(CQBMeshRecord)

public:
    CQBMeshRecord() = default;
    CQBMeshRecord(const CString& name, int id, int version);
    CQBMeshRecord(const CQBMeshRecord&) = delete;
    CQBMeshRecord& operator=(const CQBMeshRecord&) = delete;
    // Deletes its sail mesh records.
    ~CQBMeshRecord() override = default;

    CString GetName() const { return m_name; }
    // Takes ownership and appends.
    void AddSailMesh(CSailMeshRecord* record);
    // Moves the other's sail mesh records to the end of this list, emptying the other's.
    void TakeSailMeshes(CQBMeshRecord& other);
    std::vector<CSailMeshRecord*> GetSailMeshes() const;
    int GetNumSails() const { return static_cast<int>(m_sailMeshes.size()); }
    // Null out of range.
    CSailMeshRecord* GetSailMeshRecord(int i) const;
    // "" out of range.
    CString GetSailName(int i) const;

    // The base part, the class record, the name, then the count and each sail mesh
    // record.
    void Serialize(CArchive& ar) override;

private:
    CString m_name;
    std::vector<std::unique_ptr<CSailMeshRecord>> m_sailMeshes;
};
