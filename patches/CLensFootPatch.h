// The lens foot patch of a sail: a reinforcement along the foot between a point above
// the tack and one above the clew, bounded by a top and a bottom curve, in one
// material; it can be switched on. Its outline on the sail and its cutting output
// come with the reinforcement patches.
#pragma once

#include "geometry/curves/CEditableCurve.h"
#include "platform/Object.h"

class CBasicSail;

class CLensFootPatch : public CObject {
    DECLARE_SERIAL(CLensFootPatch)
public:
    CLensFootPatch() : CLensFootPatch(nullptr) {}
    explicit CLensFootPatch(CBasicSail* sail);

    // Schema 2: the heights, switch, material, seam width and both curves. The sail
    // is not stored; the owner sets it.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail) { m_sail = sail; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int material) { m_material = material; }
    // Model units above the tack and above the clew.
    double GetTackHeight() const { return m_tackHeight; }
    void SetTackHeight(double h) { m_tackHeight = h; }
    double GetClewHeight() const { return m_clewHeight; }
    void SetClewHeight(double h) { m_clewHeight = h; }
    int GetSeamWidth() const { return m_seamWidth; }
    void SetSeamWidth(int w) { m_seamWidth = w; }
    // Chord fraction (x) and offset (y) of the two edges.
    CEditableCurve& GetTopCurve() { return m_topCurve; }
    CEditableCurve& GetBottomCurve() { return m_bottomCurve; }

private:
    CBasicSail* m_sail = nullptr;
    double m_tackHeight = 5000.0;
    double m_clewHeight = 5000.0;
    int m_seamWidth = 0;
    CEditableCurve m_topCurve;
    CEditableCurve m_bottomCurve;
    bool m_active = false;
    int m_material = 0;
};
