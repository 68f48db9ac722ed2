// One horizontal design section of a sail: the shape of the sail's cross-section at
// one height, given by its camber, draft, twist and the other section parameters.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class CSailSection : public CObject {
public:
    CSailSection() = default;
    // A section of the sail's own: camber and draft in percent, twist and the entry
    // and exit angles in degrees, position a fraction of the luff.
    CSailSection(CBasicSail* sail, double camber, double draft, double twist, double entryAngle, double exitAngle,
                 double position, double roach)
        : m_sail(sail),
          m_camber(camber),
          m_draft(draft),
          m_twist(twist),
          m_entryAngle(entryAngle),
          m_exitAngle(exitAngle),
          m_roach(roach),
          m_position(position)
    {
    }

    CBasicSail* GetSail() const { return m_sail; }
    double GetDraft() const { return m_draft; }
    double GetTwist() const { return m_twist; }
    double GetEntryAngle() const { return m_entryAngle; }
    double GetExitAngle() const { return m_exitAngle; }
    double GetRoach() const { return m_roach; }
    // The section's girth, model units.
    int GetGirth() const { return m_girth; }
    void SetGirth(int girth)
    {
        m_girth = girth;
        m_dirty = true;
    }

    // Maximum depth over chord, in percent.
    double GetCamber() const { return m_camber; }

    // Height as a fraction of the luff: 0 at the foot, 1 at the head; sections may lie
    // below the foot and above the head, from -0.5 to 2.
    double GetPosition() const { return m_position; }
    // Marks the section dirty; a position outside -0.5 to 2 is not taken.
    void SetPosition(double p)
    {
        m_dirty = true;
        if (p >= -0.5 && p <= 2.0)
            m_position = p;
    }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // The section's roach at the leech, its roach at the luff and the depth of the
    // luff's twist, model units.
    void SetRoach(int roach)
    {
        m_roach = roach;
        m_dirty = true;
    }
    int GetLuffRoach() const { return m_luffRoach; }
    void SetLuffRoach(int roach) { m_luffRoach = roach; }
    int GetLuffTwistDepth() const { return m_luffTwistDepth; }
    void SetLuffTwistDepth(int depth)
    {
        m_luffTwistDepth = depth;
        m_dirty = true;
    }

protected:
    CBasicSail* m_sail = nullptr;
    double m_camber = 0.0;
    double m_draft = 0.0;
    double m_twist = 0.0;
    double m_entryAngle = 0.0;
    double m_exitAngle = 0.0;
    double m_roach = 0.0;
    int m_girth = 0;
    double m_position = 0.0;
    bool m_dirty = true;
    int m_luffRoach = 0;
    int m_luffTwistDepth = 0;
};
