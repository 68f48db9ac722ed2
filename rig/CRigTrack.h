// A symmetric pair of sail tracks of the rig: a starboard track and its mirror to
// port, each a straight or curved bar between a forward and an aft end.
#pragma once

#include "platform/Object.h"

class CArchive;

class CRigTrack : public CObject {
    DECLARE_SERIAL(CRigTrack)

public:
    CRigTrack() = default;
    CRigTrack(int fwdDist, int fwdHeight, int fwdOffset, int aftDist, int aftHeight, int aftOffset);
    CRigTrack(const CRigTrack& other) = default;
    ~CRigTrack() override = default;

    // Schema 3; an older schema leaves what it lacks as it was.
    void Serialize(CArchive& ar) override;

    int GetFwdDist() const { return m_fwdDist; }
    void SetFwdDist(int v) { m_fwdDist = v; }
    int GetFwdOffset() const { return m_fwdOffset; }
    void SetFwdOffset(int v) { m_fwdOffset = v; }
    int GetAftDist() const { return m_aftDist; }
    void SetAftDist(int v) { m_aftDist = v; }
    int GetAftOffset() const { return m_aftOffset; }
    void SetAftOffset(int v) { m_aftOffset = v; }
    int GetCurveDepth() const { return m_curveDepth; }
    void SetCurveDepth(int v) { m_curveDepth = v; }
    double GetCurveAngle() const { return m_curveAngle; }
    void SetCurveAngle(double v) { m_curveAngle = v; }
    // Percent of the track length; stored as a fraction.
    double GetCurvePos() const { return m_curvePos * kPercent; }
    void SetCurvePos(double v) { m_curvePos = v / kPercent; }
    bool GetHeightsTopDown() const { return m_heightsTopDown; }
    void HeightsFromTopI() { m_heightsTopDown = true; }
    void HeightsFromWaterline() { m_heightsTopDown = false; }

private:
    static constexpr double kPercent = 100.0;

    int m_fwdDist = 0;
    int m_fwdHeight = 0;
    int m_fwdOffset = 0;
    int m_aftDist = 0;
    int m_aftHeight = 0;
    int m_aftOffset = 0;
    bool m_heightsTopDown = false;
    int m_curveDepth = 0;
    double m_curveAngle = 0.0;
    double m_curvePos = 0.0;
};
