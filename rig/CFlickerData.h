// The backstay flicker of a mast: a batten at the masthead bent to a circular arc
// that holds the backstay clear of the mainsail's roach. Present when its batten
// length is above 0.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

class CArchive;

class CFlickerData : public CObject {
    DECLARE_SERIAL(CFlickerData)

public:
    // Which value the user gave; the others are derived from it and the batten length.
    enum set_by_t : int { byChordAngle = 0, byRadius = 1, byCenterAngle = 2 };

    CFlickerData() = default;
    // Copies every value; the copy is dirty.
    CFlickerData(const CFlickerData& other);
    CFlickerData& operator=(const CFlickerData& other);
    ~CFlickerData() override = default;

    // Stored under the spinnaker hoist's class record, as it always was; the schema
    // read is not looked at and loading leaves the dirty flag as it was.
    void Serialize(CArchive& ar) override;

    void SetBattenLen(int v) { m_battenLen = v; m_dirty = true; }
    void SetChordAngle(double v) { m_chordAngle = v; m_setBy = byChordAngle; m_dirty = true; }
    void SetRadius(int v) { m_radius = v; m_setBy = byRadius; m_dirty = true; }
    void SetCenterAngle(double v) { m_centerAngle = v; m_setBy = byCenterAngle; m_dirty = true; }
    // Rebuilds the derived values (radius, angles, chord) when dirty; the getters call it.
    void build_data();
    // The getters rebuild the derived values first when dirty.
    int GetBattenLen();
    double GetChordAngle();
    int GetRadius();
    double GetCenterAngle();
    int GetChordLen();
    set_by_t GetSetBy() const { return m_setBy; }
    bool IsDirty() const { return m_dirty; }
    bool IsPresent() const { return m_battenLen > 0; }

    // The chord from the batten's root to its tip, aft and down.
    Point3i GetStayVector();
    // The bent batten as one line strip from the root, in the current colour; nothing
    // for a flicker without an arc (no batten, radius or centre angle).
    void DrawFlickerBeamGL(Point3i root);

private:
    void rebuild();

    bool m_dirty = true;
    int m_battenLen = 0;
    double m_chordAngle = 0.0;
    int m_radius = 0;
    double m_centerAngle = 0.0;
    int m_chordLen = 0;
    set_by_t m_setBy = byChordAngle;
};
