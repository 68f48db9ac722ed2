// One design version of a sail in the design document: it refers to the sail design
// object, its cutting pattern, fibre layout and mold, and stores the first three with
// a data map of its own.
#pragma once

#include "document/CRvDataMap.h"
#include "document/CVersionRecord.h"

class CBasicSail;
class CSailCuttingPattern;
class CSailFiberLayout;
class CSailMold;

class CRireVavuruRecord : public CVersionRecord {
    DECLARE_SERIAL(CRireVavuruRecord)

public:
    CRireVavuruRecord() = default;
    CRireVavuruRecord(const CString& name, int id, int version);
    // Frees the data map and the name only: the design objects belong to the host.
    ~CRireVavuruRecord() override = default;

    void SetDesignData(CBasicSail* sail, CSailCuttingPattern* pattern, CSailFiberLayout* layout, CSailMold* mold);
    CBasicSail* GetRireVavuru() const { return m_sail; }
    CSailCuttingPattern* GetPanelLayout() const { return m_pattern; }
    CSailFiberLayout* GetFibers() const { return m_layout; }
    CSailMold* GetMold() const { return m_mold; }
    CString GetSailName() const { return m_sailName; }
    void SetSailName(const CString& name) { m_sailName = name; }
    CRvDataMap& GetDataMap() { return m_dataMap; }

    // The base part, the class record, the sail name, the sail, pattern and layout
    // each behind a presence byte, then the data map; the mold is never stored.
    // Loading makes the objects the bytes announce (the host frees them) and links
    // them to the loaded sail: the pattern both ways with its root zone, the layout
    // on a new surface mold of the sail. Parts stored without a sail stay unlinked.
    // A damaged record raises the archive exception and leaves the references as
    // they were.
    void Serialize(CArchive& ar) override;

private:
    CBasicSail* m_sail = nullptr;
    CSailCuttingPattern* m_pattern = nullptr;
    CSailFiberLayout* m_layout = nullptr;
    CSailMold* m_mold = nullptr;
    CString m_sailName;
    CRvDataMap m_dataMap;
};
