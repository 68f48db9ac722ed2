// One imported CFD result (a legacy VTK file) kept under a name in the design
// document; operating sets show and export it.
#pragma once

#include "document/CVersionRecord.h"

#include <iosfwd>
#include <memory>

class VTKData;

class CCFDResultRecord : public CVersionRecord {
    DECLARE_SERIAL(CCFDResultRecord)

public:
    // The base part, the class reference, an empty name and the presence byte.
    static constexpr ULONGLONG kLeastStoredBytes = CVersionRecord::kLeastStoredBytes + 2 + 1 + 1;

    CCFDResultRecord();
    CCFDResultRecord(const CString& name, int id, int version);
    CCFDResultRecord(const CCFDResultRecord&) = delete;
    CCFDResultRecord& operator=(const CCFDResultRecord&) = delete;
    // Deletes the result it holds.
    ~CCFDResultRecord() override;

    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // Null when none is held.
    VTKData* GetData() const { return m_data.get(); }

    // Reads a new result; it replaces the held one only when the reader accepts the
    // text, otherwise the held result stays.
    void ReadFromFile(std::istream& file);

    // The base part, the class record, the name, a presence byte and the result.
    void Serialize(CArchive& ar) override;

private:
    CString m_name;
    std::unique_ptr<VTKData> m_data;
};
