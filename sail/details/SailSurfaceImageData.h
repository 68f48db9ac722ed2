// The photographs of a sail with the shape traced on them, kept per sail. So far a set
// that knows its sail and stores itself; its photographs come with the photo shape,
// and a record that holds any cannot be read until then.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class SailSurfaceImageData : public CObject {
    DECLARE_SERIAL(SailSurfaceImageData)
public:
    SailSurfaceImageData() = default;

    // Schema 1: the count of photographs, then each one's record. A stored count
    // other than 0 raises the archive's bad-schema exception.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    // Gives the set and its items the sail.
    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    int GetNumImages() const { return 0; }

private:
    CBasicSail* m_sail = nullptr;
};
