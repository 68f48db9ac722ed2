// The lens foot patch of a sail: a reinforcement along the foot that can be switched
// on, in one material. So far it knows its sail, its switch and its material; its
// shape and archive come with the reinforcement patches.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class CLensFootPatch : public CObject {
public:
    explicit CLensFootPatch(CBasicSail* sail) : m_sail(sail) {}

    CBasicSail* GetSail() const { return m_sail; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int material) { m_material = material; }

private:
    CBasicSail* m_sail = nullptr;
    bool m_active = false;
    int m_material = 0;
};
