// A reef of a sail: the line from a point on the luff to one on the leech (or a
// fixed angle), the eyelets along it and the reef's reinforcement. Its points on the
// sail come with the reef geometry.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"

#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CDC;
class CReefPatchPanel;
class CrossPanel2d;
class CSailCuttingPattern;
class MeshWriter;
class RadialPanel2d;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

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

    // ---- Eyelets, lengths and positions (a sail is needed unless said otherwise).
    // The unraised luff end, the eyelets on the raised line, the unraised leech end:
    // count = eyelets + 2 (new[], the caller's).
    Point3i* GetPoints3d(int& count, CBasicSail* sail);
    // The sail's cross cut from its luff point at the luff position (raised by the
    // offset) to the leech end (new[], the caller's), and its length truncated.
    Point3i* GetReefCrossCutPoints(CBasicSail* sail, int& count);
    int GetLength(CBasicSail* sail);
    // Straight distances, rounded half up, from the tack (luff, foot) and the clew.
    int GetLuffPosAbs(CBasicSail* sail);
    int GetLeechPosAbs(CBasicSail* sail);
    int GetFootPosAbs(CBasicSail* sail);
    // The position whose distance lies within 5 units of the given one, after at most
    // 20 corrections (the last fraction stays). A reference length of 0 leaves the
    // position as it is.
    void SetLuffPosAbs(CBasicSail* sail, int distance);
    void SetLeechPosAbs(CBasicSail* sail, int distance);
    void SetFootPosAbs(CBasicSail* sail, double distance);
    // Curve depth in percent of the straight line from luff to leech end.
    double GetCurveDepthRel(CBasicSail* sail);
    void SetCurveDepthRel(double percent, CBasicSail* sail);
    // The set angle, or the line's angle from x in [0, 2 pi) (a null sail is allowed).
    double GetAngle(CBasicSail* sail);

    // ---- Roller reefing.
    // The foot point at the foot position moved offset along the foot.
    Point3i GetRollerFootPoint(CBasicSail* sail, int offset);
    // Where the line through that foot point parallel to tack-head meets the leech.
    Point3i GetRollerLeechPoint(CBasicSail* sail, int offset);
    Point3i GetRollerLuffPoint(CBasicSail* sail);
    // One, two or three foot marks 50 mm apart telling the reef (reef number 0 to 2).
    std::vector<Point3i> GetRollerReefFootMarks(CBasicSail* sail);
    // The surface area taken in by the reef.
    double GetReefedSailArea(CBasicSail* sail);

    // ---- Marks, drawing and drags.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);
    // The older cross-cut layout's panels, in inches.
    void DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* sail);
    void DrawToPanels(RadialPanel2d** panels, int count, CBasicSail* sail);
    void DrawGL(CBasicSail* sail);
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // Side view (axis 2) only; handles appended to the caller's list.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>& handles);
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>* handles, bool mirror, int index);
    // A dragged handle sets the luff or leech position by its screen height (the foot
    // position by its screen x with roller reefing); a sail whose head and tack (or
    // clew and tack) share the screen line leaves the positions as they are.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double angle);

private:
    // The 3D scene crosses the inner reef points.
    friend class QV3DSceneManagerRireVavuru;
    // The printed panel sheet draws the reef lines from the same points.
    friend class CSailRender;

    // The eyelets' line: the geodesic between the ends raised by the offset, curved by
    // the curve depth.
    std::vector<Point3i> EyeletLine(CBasicSail* sail);
    // The eyelets' distances along a line of length s, from its luff end.
    std::vector<double> EyeletTargets(double s) const;
    // The points at those distances along the line (taken in order by one walk), each
    // moved onto the surface; a distance at or before the line's start gives its first
    // point.
    std::vector<Point3i> WalkLine(CBasicSail* sail, const std::vector<Point3i>& line,
                                  const std::vector<double>& distances);
    void build_points(CBasicSail* sail, std::vector<Point3i>& points);
    // The point at fraction f of the foot polyline's length.
    Point3i FootPointAt(CBasicSail* sail, double f);
    void DrawLegacyMarks(CrossPanel2d** panels, int count, CBasicSail* sail);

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
    // The ends last computed by the area query or the drawing; never stored.
    Point3i m_luffEnd;
    Point3i m_leechEnd;
    double m_footPos = 0.0;
    std::unique_ptr<CReefPatchPanel> m_patches;
    bool m_dirty = true;
};
