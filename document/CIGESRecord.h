// NURBS surfaces read from an IGES file, kept under a name for an operating set. The
// record owns its IGES data.
#pragma once

#include "document/CVersionRecord.h"

#include <memory>

class IGESData;

class CIGESRecord : public CVersionRecord {
    DECLARE_SERIAL(CIGESRecord)

public:
    CIGESRecord();
    CIGESRecord(const CString& name, int id, int version);
    // Takes ownership of the data.
    explicit CIGESRecord(IGESData* data);
    CIGESRecord(const CIGESRecord&) = delete;
    CIGESRecord& operator=(const CIGESRecord&) = delete;
    ~CIGESRecord() override;

    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    IGESData* GetData() const { return m_data.get(); }
    // 0 without data.
    int GetNumSurfaces() const;

    // Replaces the data by what the file holds; a file that cannot be opened or read
    // leaves empty data.
    void ReadFromFile(const CString& path);

    // The base part, the class record, the name, a presence byte and the data.
    void Serialize(CArchive& ar) override;

private:
    CString m_name;
    std::unique_ptr<IGESData> m_data;
};
