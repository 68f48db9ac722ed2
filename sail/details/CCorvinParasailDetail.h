// The parasail opening of a sail: which zone of the cutting pattern opens, the depths
// and curves of the reinforcements round it, its seams, and the attachment lines
// below it. Its curves on the sail and its output come with the sail's details.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CBasicSail;
class CDC;
class CSailCuttingPattern;
class LineList3D;
class MeshWriter;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CCorvinParasailDetail : public CObject {
    DECLARE_SERIAL(CCorvinParasailDetail)
public:
    CCorvinParasailDetail();

    // Schema 3, read back to schema 1. A schema-1 record holds no attachment lists and
    // leaves them as they were, so the number of marks may then differ from their
    // lengths: the attachment lines are walked only as far as every list reaches.
    void Serialize(CArchive& ar) override;

    // The depth and curve values in the asked form (absolute model units, or percent
    // of the group's reference length); the stored value when that is its form. The
    // sail must have a cutting pattern.
    double GetUpperDepth(bool absolute, CBasicSail* sail);
    double GetUpperCurve(bool absolute, CBasicSail* sail);
    double GetLowerDepth(bool absolute, CBasicSail* sail);
    double GetLowerCurve(bool absolute, CBasicSail* sail);
    double GetVerticalDepth(bool absolute, CBasicSail* sail);
    double GetVerticalCurve(bool absolute, CBasicSail* sail);
    // Every attachment seam list gets one flag per seam of the zone below the opening
    // plus one; flags added are 1, those kept keep their values.
    void UpdateAttachmentSeamListSizes(CBasicSail* sail);
    // The attachment lines walked by the operations: the number of marks, or fewer
    // when a list is shorter.
    int GetAttachmentLineCount() const;
    // Marks the flagged seam crossings of every attachment line in the panels;
    // nothing with no marks.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);

    // The edges of the reinforcement plies round the opening, on the surface (new[],
    // the caller's, with their count): the top curve its upper depth above the upper
    // cut, the bottom curve its lower depth below the lower cut, each laid as that cut's
    // own curve; the luff-side and leech-side curves the vertical patch cuts at the
    // vertical depth, null with n = 0 where the opening zone gives none. n on entry is
    // the point count asked of the surface (0 lets it choose).
    Point3i* GetTopCurvePoints3d(CBasicSail* sail, int& n);
    Point3i* GetBottomCurvePoints3d(CBasicSail* sail, int& n);
    Point3i* GetLuffCurvePoints3d(CBasicSail* sail, int& n);
    Point3i* GetLeechCurvePoints3d(CBasicSail* sail, int& n);

    // The design scene's lines: each attachment line in black with a 10 cm vertical
    // tick at each flagged seam crossing, then the four edge curves in the list's
    // current colour.
    void GetGeometry3D(CBasicSail* sail, LineList3D& lines);
    // The same lines in the current OpenGL colour.
    void DrawGL(CBasicSail* sail);
    // Only the attachment lines' flagged seam crossings, as points.
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // The opening has no 2D view and no handles: both draw nothing.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>& handles);
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
              std::list<selectPoint*>* handles, bool flag);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int GetOpeningZone() const { return m_openingZone; }
    void SetOpeningZone(int z) { m_openingZone = z; }
    int GetNumLeechPanels() const { return m_numLeechPanels; }
    void SetNumLeechPanels(int n) { m_numLeechPanels = n; }
    double GetUpperDepth() const { return m_upperDepth; }
    void SetUpperDepth(double v) { m_upperDepth = v; }
    void SetUpperDepthAbsRel(bool absolute) { m_upperDepthAbs = absolute; }
    void SetUpperCurve(double v) { m_upperCurve = v; }
    void SetUpperCurveAbsRel(bool absolute) { m_upperCurveAbs = absolute; }
    bool GetUpperCurveAbsRel() const { return m_upperCurveAbs; }
    void SetLowerDepth(double v) { m_lowerDepth = v; }
    void SetLowerDepthAbsRel(bool absolute) { m_lowerDepthAbs = absolute; }
    void SetLowerCurve(double v) { m_lowerCurve = v; }
    void SetLowerCurveAbsRel(bool absolute) { m_lowerCurveAbs = absolute; }
    bool GetLowerCurveAbsRel() const { return m_lowerCurveAbs; }
    void SetVerticalDepth(double v) { m_verticalDepth = v; }
    void SetVerticalDepthAbsRel(bool absolute) { m_verticalDepthAbs = absolute; }
    void SetVerticalCurve(double v) { m_verticalCurve = v; }
    void SetVerticalCurveAbsRel(bool absolute) { m_verticalCurveAbs = absolute; }
    bool GetVerticalCurveAbsRel() const { return m_verticalCurveAbs; }
    void SetCrossSeamWidth(int w) { m_crossSeamWidth = w; }
    void SetVertSeamWidth(int w) { m_vertSeamWidth = w; }
    void SetIncludeDoubleSeam(bool on) { m_includeDoubleSeam = on; }
    bool GetUpperDepthAbsRel() const { return m_upperDepthAbs; }
    double GetLowerDepth() const { return m_lowerDepth; }
    bool GetLowerDepthAbsRel() const { return m_lowerDepthAbs; }
    double GetVerticalDepth() const { return m_verticalDepth; }
    bool GetVerticalDepthAbsRel() const { return m_verticalDepthAbs; }
    double GetUpperCurve() const { return m_upperCurve; }
    double GetLowerCurve() const { return m_lowerCurve; }
    double GetVerticalCurve() const { return m_verticalCurve; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    int GetCrossSeamWidth() const { return m_crossSeamWidth; }
    int GetVertSeamWidth() const { return m_vertSeamWidth; }
    bool GetIncludeDoubleSeam() const { return m_includeDoubleSeam; }
    int GetNumberMarks() const { return m_numberMarks; }
    // Keeps the three attachment lists at n entries (new entries 0 or empty).
    void SetNumberMarks(int n);
    std::vector<double> GetAttachmentPositions() const { return m_attachmentPositions; }
    void SetAttachmentPositions(std::vector<double> v) { m_attachmentPositions = std::move(v); }
    std::vector<double> GetAttachmentCurves() const { return m_attachmentCurves; }
    void SetAttachmentCurves(std::vector<double> v) { m_attachmentCurves = std::move(v); }
    std::vector<std::vector<int>> GetAttachmentSeamLists() const { return m_attachmentSeamLists; }
    void SetAttachmentSeamLists(std::vector<std::vector<int>> v) { m_attachmentSeamLists = std::move(v); }

private:
    // The fields of a record of that schema, after its class record.
    void LoadFields(CArchive& ar, UINT schema);
    // One attachment line over the main surface from the luff at luffPct to the leech
    // at leechPct, its middle moved down by curve (new[], the caller's).
    Point3i* GetCurve3DSurface(CBasicSail* sail, double luffPct, double leechPct, double zOffset, double curve,
                               int& n);
    // Attachment line i, placed below the opening's lower cut.
    Point3i* GetAttachmentLine(CBasicSail* sail, int i, int& n);
    // The reference lengths of the relative forms (model units).
    double GetTopCurveAbsRelLength(CBasicSail* sail);
    double GetBotCurveAbsRelLength(CBasicSail* sail);
    double GetVerticalCurveAbsRelLength(CBasicSail* sail);
    // Across the sail between the ends of the opening's upper or lower cut.
    double CutReferenceLength(CBasicSail* sail, bool upper);
    // The opening's upper or lower cut moved up or down by its depth and laid on the
    // surface.
    Point3i* GetCutCurvePoints3d(CBasicSail* sail, bool upper, int& n);
    // The attachment lines, each with its flagged seam crossings.
    struct AttachmentLine {
        std::vector<Point3i> points;
        std::vector<Point3i> crossings;
    };
    std::vector<AttachmentLine> GetAttachmentLines(CBasicSail* sail);
    // The top, bottom, luff-side and leech-side curves, empty where there is none.
    std::vector<std::vector<Point3i>> GetEdgeCurves(CBasicSail* sail);

    bool m_enabled = false;
    int m_openingZone = 2;
    int m_numLeechPanels = 1;
    double m_upperDepth = 30000.0;
    bool m_upperDepthAbs = true;
    double m_upperCurve = 5000.0;
    bool m_upperCurveAbs = true;
    double m_lowerDepth = 30000.0;
    bool m_lowerDepthAbs = true;
    double m_lowerCurve = 5000.0;
    bool m_lowerCurveAbs = true;
    double m_verticalDepth = 30000.0;
    bool m_verticalDepthAbs = true;
    double m_verticalCurve = 5000.0;
    bool m_verticalCurveAbs = true;
    int m_material = 1;
    int m_crossSeamWidth = 3500;
    int m_vertSeamWidth = 2500;
    bool m_includeDoubleSeam = true;
    int m_numberMarks = 3;
    std::vector<double> m_attachmentPositions;
    std::vector<double> m_attachmentCurves;
    std::vector<std::vector<int>> m_attachmentSeamLists;
};
