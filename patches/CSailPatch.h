// A reinforcement patch at one corner or point of a sail. So far it knows its sail
// and its location; its layers, outlines and archive come with the reinforcement
// patches.
#pragma once

#include "patches/PatchLocation.h"
#include "platform/Object.h"

class CBasicSail;

class CSailPatch : public CObject {
public:
    CSailPatch() = default;
    // A patch of the sail at the location (9 for a gaff topsail's head).
    CSailPatch(CBasicSail* sail, PatchLocation::Type location) : m_sail(sail), m_location(location) {}

    CBasicSail* GetSail() const { return m_sail; }
    PatchLocation::Type GetLocation() const { return m_location; }

private:
    CBasicSail* m_sail = nullptr;
    PatchLocation::Type m_location = PatchLocation::Head;
};
