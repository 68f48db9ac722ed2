// The pictures and curves drawn on a sail's surface, kept per sail. So far an empty
// set that knows its sail; its items and archive come with the sail views.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class SailSurfaceImageData : public CObject {
public:
    SailSurfaceImageData() = default;

    CBasicSail* GetSail() const { return m_sail; }
    // Gives the set and its items the sail.
    void SetSailData(CBasicSail* sail) { m_sail = sail; }

private:
    CBasicSail* m_sail = nullptr;
};
