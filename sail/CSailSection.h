// One horizontal design section of a sail: the shape of the sail's cross-section at
// one height, given by its camber, draft, twist and the other section parameters.
#pragma once

#include "platform/Object.h"

class CBasicSail;

class CSailSection : public CObject {
    DECLARE_SERIAL(CSailSection)
public:
    CSailSection() = default;
    // A section of the sail with every parameter zero; dirty.
    explicit CSailSection(CBasicSail& sail) : m_sail(&sail) {}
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

    // ---- Stored form and the parameters it carries.
    // Schema 5, read back to schema 1 (roach then in metres). Loading marks the
    // section dirty; the sail is not stored.
    void Serialize(CArchive& ar) override;
    void SetSail(CBasicSail* sail) { m_sail = sail; m_dirty = true; }
    // With the camber-linked option of the settings the entry and exit angles follow
    // camber and draft and keep their offsets from the computed angles; reapplyGirth
    // has a spinnaker section take its girth again (CSailSectionParams.cpp).
    void SetCamber(double camber, bool reapplyGirth);
    double GetLuffTwist() const { return m_luffTwist; }
    double GetEllipse() const { return m_ellipse; }
    double GetEntryMag() const { return m_entryMag; }
    double GetMidMag() const { return m_midMag; }
    double GetExitMag() const { return m_exitMag; }
    double GetMidMagAft() const { return m_midMagAft; }
    bool GetDepthGiven() const { return m_depthGiven; }
    bool GetBatten() const { return m_batten; }
    void SetBatten(bool on) { m_batten = on; }
    bool IsClewSection() const { return m_clew; }
    void SetClewSection(bool on) { m_clew = on; }
    bool IsUserClewSection() const { return m_userClew; }
    void SetUserClewSection(bool on) { m_userClew = on; }
    bool IsHeadSection() const { return m_head; }
    void SetHeadSection(bool on) { m_head = on; }
    // Both the user-head and the head flag.
    bool IsUserHeadSection() const { return m_userHead && m_head; }
    void SetUserHeadSection(bool on) { m_userHead = on; }

    // ---- Parameters that the quick designs and copies set (CSailSectionParams.cpp).
    // A spinnaker's girth with the eccentricity of its ellipse section.
    void SetGirth(int girth, double ellipse);
    // One parameter by its number: 6 roach, 7 luff twist depth, 8 luff roach, each
    // truncated to model units; other numbers are not taken here.
    void SetParam(int type, double value, bool reapplyGirth);
    // The value a parameter curve over height takes: 1 camber, 2 draft, 3 twist, 4
    // entry angle, 5 exit angle as stored, 6 roach, 7 luff twist depth, 8 luff roach,
    // 18 girth, 19 ellipse; 0 for other numbers.
    double GetCurveParam(int type) const;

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

    // Spinnaker and shape parameters, and the flags the section build sets.
    double m_luffTwist = 0.0;
    bool m_depthGiven = true;
    double m_ellipse = 0.5;
    double m_entryMag = 0.4;
    double m_midMag = 0.45;
    double m_exitMag = 0.4;
    double m_midMagAft = 0.45;
    bool m_batten = false;
    bool m_clew = false;
    bool m_userClew = false;
    bool m_head = false;
    bool m_userHead = false;
};
