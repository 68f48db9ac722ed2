// A rig of the design document. The record refers to the rig and never deletes it.
#pragma once

#include "document/CVersionRecord.h"

class CRigData;

class CRigRecord : public CVersionRecord {
    DECLARE_SERIAL(CRigRecord)

public:
    CRigRecord() = default;
    CRigRecord(CRigData* rig, int id, int version);

    CRigData* GetData() const { return m_rig; }
    void SetData(CRigData* rig) { m_rig = rig; }

    // The base part, the class record, a presence byte and the rig's archive form.
    // Loading makes a new rig (the caller frees it).
    void Serialize(CArchive& ar) override;

private:
    CRigData* m_rig = nullptr;
};
