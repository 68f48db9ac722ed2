// A named VPP result table of the design document.
#pragma once

#include "document/CRvDataMap.h"
#include "document/CVersionRecord.h"

class CVPPResultRecord : public CVersionRecord {
    DECLARE_SERIAL(CVPPResultRecord)

public:
    CVPPResultRecord() = default;

    CRvDataMap& GetDataMap() { return m_map; }
    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    // The base part, the class record, the name and the map.
    void Serialize(CArchive& ar) override;

private:
    CRvDataMap m_map;
    CString m_name;
};
