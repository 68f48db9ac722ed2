// A hull of the design document: the parametric hull and, optionally, a hull imported
// from another design program. The record refers to them and never deletes them.
#pragma once

#include "document/CVersionRecord.h"

class CHullData;
class CRvHullData;

class CHullRecord : public CVersionRecord {
    DECLARE_SERIAL(CHullRecord)

public:
    CHullRecord() = default;
    CHullRecord(CHullData* hull, int id, int version);

    CHullData* GetHullData() const { return m_hull; }
    CRvHullData* GetRvHullData() const { return m_rvHull; }
    void SetData(CHullData* hull) { m_hull = hull; }
    void SetData(CRvHullData* hull) { m_rvHull = hull; }

    // The base part, the class record, then each hull as a presence byte and, when
    // present, its archive form. Loading makes new hulls (the caller frees them).
    void Serialize(CArchive& ar) override;

private:
    CHullData* m_hull = nullptr;
    CRvHullData* m_rvHull = nullptr;
};
