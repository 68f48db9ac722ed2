// A reef of a sail: the line from a point on the luff to one on the leech (or a
// fixed angle), the eyelets along it and the reef's reinforcement. Its points on the
// sail come with the reef geometry.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <memory>

class CBasicSail;
class CReefPatchPanel;

class CSailReefPoint : public CObject {
    DECLARE_SERIAL(CSailReefPoint)
public:
    CSailReefPoint();
    CSailReefPoint(double luffPos, double leechPos, int numEyelets, int offset, int curveDepth);
    ~CSailReefPoint() override;
    CSailReefPoint(const CSailReefPoint&) = delete;
    CSailReefPoint& operator=(const CSailReefPoint&) = delete;

    // Schema 8, read back to schema 1; the two offsets of schema 5 stand before the
    // fields of schemas 2 to 4.
    void Serialize(CArchive& ar) override;

    // Percent of the luff and of the leech.
    double GetLuffPos() const { return m_luffPos; }
    void SetLuffPos(double p) { m_luffPos = p; m_dirty = true; }
    double GetLeechPos() const { return m_leechPos; }
    void SetLeechPos(double p) { m_leechPos = p; m_angleSet = false; m_dirty = true; }
    int GetNumEyelets() const { return m_numEyelets; }
    void SetNumEyelets(int n) { m_numEyelets = n; }
    int GetFirstOffset() const { return m_firstOffset; }
    void SetFirstOffset(int v) { m_firstOffset = v; }
    int GetLastOffset() const { return m_lastOffset; }
    void SetLastOffset(int v) { m_lastOffset = v; }
    int GetOffset() const { return m_offset; }
    void SetOffset(int v) { m_offset = v; }
    int GetCurveDepth() const { return m_curveDepth; }
    void SetCurveDepth(int v) { m_curveDepth = v; }
    int GetReefNum() const { return m_reefNum; }
    void SetReefNum(int n) { m_reefNum = n; }
    bool IsSetAngle() const { return m_angleSet; }
    // Radians from the foot line towards the head; the leech end then follows it.
    void SetAngle(double a) { m_angle = a; m_angleSet = true; m_dirty = true; }
    double GetStoredAngle() const { return m_angle; }
    // Roller reefing: percent of the foot from the tack.
    double GetFootPos() const { return m_footPos; }
    void SetFootPos(double p) { m_footPos = p; m_dirty = true; }
    CReefPatchPanel& ExtraPatches() { return *m_patches; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // ---- The reef line on its sail (points in the boat frame).
    // The built luff at the height of the luff point at the luff position raised by
    // offset; (0, 0, 0) for a null sail.
    Point3i GetLuffPoint(CBasicSail* sail, int offset);
    // Where the reef line through the raised luff end first meets the built leech:
    // the line toward the leech point at the leech position, or with a set angle the
    // foot line turned by it toward the head. The clew when it does not meet it.
    Point3i GetLeechPoint3i(CBasicSail* sail, int offset);
    // As GetLeechPoint3i; (0, 0, 0) for a null sail.
    Point3i GetLeechPoint(CBasicSail* sail, int offset);

private:
    double m_luffPos = 0.0;
    double m_leechPos = 0.0;
    int m_numEyelets = 0;
    int m_firstOffset = 0;
    int m_lastOffset = 0;
    int m_offset = 0;
    int m_curveDepth = 0;
    int m_reefNum = 0;
    bool m_angleSet = false;
    double m_angle = 0.0;
    double m_footPos = 0.0;
    std::unique_ptr<CReefPatchPanel> m_patches;
    bool m_dirty = true;
};
