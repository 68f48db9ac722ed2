// A wing mast turned ahead of a sail's luff: its sections up the mast, its angle to
// the boat's centre line and where it pivots. Its points join the sail's lattice.
#pragma once

#include "platform/Object.h"
#include "rig/MastSection.h"

#include <vector>

class CWingMastDef : public CObject {
    DECLARE_SERIAL(CWingMastDef)
public:
    CWingMastDef();
    ~CWingMastDef() override = default;
    CWingMastDef(const CWingMastDef& other);
    // Returns a copy of the assigned object.
    CWingMastDef operator=(const CWingMastDef& other);

    // Schema 1, the only one: loading replaces the section list, and refuses a section
    // dimension that is negative or longer than any stored length.
    void Serialize(CArchive& ar) override;

    bool GetIncludeWingMast() const { return m_includeWingMast; }
    void SetIncludeWingMast(bool include) { m_includeWingMast = include; }
    std::vector<mastSection> GetSectionData() const { return m_sections; }
    void SetSectionData(const std::vector<mastSection>& sections) { m_sections = sections; }
    // Degrees.
    double GetWingAngle() const { return m_wingAngle; }
    void SetWingAngle(double degrees) { m_wingAngle = degrees; }
    // Metres.
    double GetPivotOffset() const { return m_pivotOffset; }
    void SetWingPivot(double metres) { m_pivotOffset = metres; }

    // The fore-and-aft section dimension (model units) at height fraction t, linear
    // between the listed sections; the first below 0, the last from 1 up. 0.1 for an
    // empty list, or when no pair of sections brackets t (a list out of height order).
    double GetMastSectionAt(double t) const;

private:
    bool m_includeWingMast = false;
    std::vector<mastSection> m_sections;
    double m_wingAngle = 10.0;
    double m_pivotOffset = 0.0;
};
