// A trim line of a sail: a wedge-shaped stripe from a point on the luff across the
// sail, its position and length each held as a fraction or a length. Its edges on the
// surface and its drawing come with the sail's details.
#pragma once

#include "platform/Object.h"

class CSailTrimLine : public CObject {
    DECLARE_SERIAL(CSailTrimLine)
public:
    CSailTrimLine() = default;

    // Schema 1: the seven fields in their order.
    void Serialize(CArchive& ar) override;

    void SetLuffPositionRelative(double f) { m_luffPosRel = f; }
    void SetLuffPositionAbs(double v) { m_luffPosAbs = v; }
    void SetLuffPositionSettingAbs(bool on) { m_luffPosSettingAbs = on; }
    void SetLengthRelative(double f) { m_lengthRel = f; }
    void SetLengthAbs(double v) { m_lengthAbs = v; }
    void SetLengthSettingAbs(bool on) { m_lengthSettingAbs = on; }
    // Radians between the two edges.
    double GetAngle() const { return m_angle; }
    void SetAngle(double a) { m_angle = a; }
    // The stored luff position that counts, absolute or relative, unconverted.
    double GetSortParam() const { return m_luffPosSettingAbs ? m_luffPosAbs : m_luffPosRel; }

private:
    double m_luffPosRel = 0.0;
    double m_luffPosAbs = 0.0;
    bool m_luffPosSettingAbs = false;
    double m_lengthRel = 0.0;
    double m_lengthAbs = 0.0;
    bool m_lengthSettingAbs = false;
    double m_angle = 0.0;
};
