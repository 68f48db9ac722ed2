// The quick design of a symmetric spinnaker: its luff, head angle and foot, the girth
// at the foot and at its maximum, and the camber, ellipse and vertical camber over
// the height (0 at the foot, 100 at the head), each curve two cubic segments joined
// at the maximum. So far it holds and stores its values and keeps its head angle and
// foot consistent; writing the sections from its curves and its plots come with the
// rest of the spinnaker design.
#pragma once

#include "geometry/BezierCurveD.h"
#include "platform/Object.h"

class CArchive;
class CBasicSail;

class CSpinQuickData : public CObject {
    DECLARE_SERIAL(CSpinQuickData)
public:
    CSpinQuickData() = default;

    void Serialize(CArchive& ar) override;

    int GetLuffLength() const { return m_luffLength; }
    void SetLuffLength(int v) { m_luffLength = v; }
    // Degrees: the angle at the head between the two luffs.
    double GetHeadAngle() const { return m_headAngle; }
    // Stores the angle and sets the foot to the base of the isosceles triangle of the
    // two luffs.
    void SetHeadAngle(double degrees);
    int GetFootLength() const { return m_footLength; }
    // Stores the foot and sets the head angle to the apex of that triangle; with no
    // luff, or a foot longer than the two luffs together, the angle keeps its value
    // or is taken at the nearest closing triangle.
    void SetFootLength(int foot);
    int GetMaxGirth() const { return m_maxGirth; }
    void SetMaxGirth(int v) { m_maxGirth = v; }
    int GetFootGirth() const { return m_footGirth; }
    void SetFootGirth(int v) { m_footGirth = v; }
    void SetSailData(CBasicSail* sail) { m_sail = sail; }

private:
    int m_luffLength = 0;
    double m_headAngle = 0.0;
    int m_footLength = 0;
    int m_maxGirth = 0;
    int m_footGirth = 0;
    // Max girth position, vertical camber and its position, camber at head, maximum
    // and foot, ellipse at head, maximum and foot: the stored order.
    double m_shape[9] = {};
    CBasicSail* m_sail = nullptr;
    // Girth, ellipse, camber and vertical camber, each foot-to-maximum then
    // maximum-to-head.
    BezierCurveD m_curves[8];
    bool m_keepHandles = false;
};
