// A small patch where a spreader, a stanchion or a slide touches the sail: placed on
// one edge at a fraction of it, with its size, shape and material. Its outlines come
// with the patch geometry.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class CrossPanel2d;
class LineList3D;
class Model3D;
namespace Gdiplus {
class Graphics;
} // namespace Gdiplus
class panelWriter;
class selectPoint;

class CSpreaderDetailPatch : public CObject {
    DECLARE_SERIAL(CSpreaderDetailPatch)
public:
    // 1 spreader, 2 stanchion, 3 slide; the class factory makes kind 0.
    enum DetailPatchObjectType : int { None = 0, Spreader = 1, Stanchion = 2, Slide = 3 };

    // The shapes beyond the pointed (0) and oval (1) ones: a strip with a rounded inner
    // end running out over the sail edge, and a slot rounded at both ends.
    static constexpr int kRoundedStrip = 2;
    static constexpr int kRoundedSlot = 3;

    explicit CSpreaderDetailPatch(DetailPatchObjectType kind = None) : m_kind(kind) {}

    // Schema 2. The kind is not stored: the owner makes each patch with its kind
    // before it loads it.
    void Serialize(CArchive& ar) override;

    DetailPatchObjectType GetKind() const { return m_kind; }
    // A fraction strictly between 0 and 1.
    double GetEdgePosition() const { return m_edgePosition; }
    void SetEdgePosition(double p) { m_edgePosition = p; m_stale = true; }
    int GetPatchWidth() const { return m_width; }
    void SetPatchWidth(int w) { m_width = w; m_stale = true; }
    int GetPatchLength() const { return m_length; }
    void SetPatchLength(int l) { m_length = l; m_stale = true; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    int GetPatchExcess() const { return m_excess; }
    void SetPatchExcess(int e) { m_excess = e; }
    int GetPatchSideHeight() const { return m_sideHeight; }
    void SetPatchSideHeight(int h) { m_sideHeight = h; m_stale = true; }
    int GetPatchInnerLength() const { return m_innerLength; }
    // Never less than the width.
    void SetPatchInnerLength(int l) { m_innerLength = l > m_width ? l : m_width; m_stale = true; }
    int GetPatchPositionOffset() const { return m_positionOffset; }
    void SetPatchPositionOffset(int o) { m_positionOffset = o; m_stale = true; }
    // 0 foot, 1 luff, 2 leech.
    int GetSailEdge() const { return m_sailEdge; }
    void SetSailEdge(int e) { m_sailEdge = e; }
    // 0 pointed, 1 oval, 2 rounded strip, 3 rounded slot.
    int GetPatchShape() const { return m_shape; }
    void SetPatchShape(int s) { m_shape = s; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int GetReefIndex() const { return m_reefIndex; }
    void SetReefIndex(int i) { m_reefIndex = i; }
    int GetSpreaderIndex() const { return m_spreaderIndex; }
    void SetSpreaderIndex(int i) { m_spreaderIndex = i; }
    // Set by the owner when it finds the patch's point again; not stored.
    bool GetPatchImportPosFound() const { return m_importPosFound; }
    void SetPatchImportPosFound(bool found) { m_importPosFound = found; }
    void SetDirty() { m_stale = true; }
    // Takes over every setting of other, its kind included, but comes disabled; the
    // geometry and its stale mark stay as they were.
    void Copy(const CSpreaderDetailPatch& other);
    // Placed strictly inside its edge with some length and width: what every drawing
    // and output of the patch asks first.
    bool ValidInput() const;
    bool GetEnabledAndValid() const { return m_enabled && ValidInput(); }
    // Enough developed outline to write: two points of the inner cap for the rounded
    // shapes, two of the outline and two of the sail edge piece for the others.
    bool ValidOutput() const;
    // Moves the patch along its luff or leech so that it reaches the sail point
    // target: its edge position from the target's height (luff) or from where the
    // target's cross line meets the leech, its length from the target's place along
    // that line over the surface. The position offset is kept; a foot patch, and a
    // length the line cannot give, stay as they are.
    void FitPatchToPoint(CBasicSail& sail, Point3i target);
    bool IsStale() const { return m_stale; }
    // What building the patch's outline leaves.
    void ClearStale() { m_stale = false; }

    // ---- Marks in the developed panels, from the placement alone: an edge mark with
    // ---- the kind's letter where the patch meets its edge, a cross at its inner
    // ---- point turned along the patch, and with the full outline setting the line
    // ---- between them. Nothing for an invalid placement.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);

    // ---- The patch on the sail, rebuilt first when stale; nothing for an invalid
    // ---- placement. Drawn in its material's colour in the side view, with the sail
    // ---- edge moved out by the excess; as outline strips; filled.
    void Draw(CBasicSail& sail, Gdiplus::Graphics& g, Point2i origin, double scale, int index,
              std::list<selectPoint*>* picks, bool flip);
    void GetOutlines3D(CBasicSail& sail, LineList3D& lines);
    void PushGeom3D(Model3D& model, CBasicSail& sail);

    // One cutting pattern of the patch (material < 0 for any material), mirrored when
    // flip is set, placed where the patch meets its edge and turned along it: "spreader
    // patch N" for the rounded shapes, else named by kind; labelled with the kind's
    // letter, N and the side ('>' or '<'). Nothing for an invalid placement or an
    // outline too short to cut.
    void WritePatches(CBasicSail& sail, int index, panelWriter& writer, Point2d origin, int material, bool flip);

    // ---- The cached geometry as last built (no rebuild): on the sail, and developed
    // ---- (in the covering panel's plane after a rebuild, in the pattern's frame after
    // ---- a write).
    const std::vector<Point3i>& GetOutline3d() const { return m_outline3d; }
    const std::vector<Point3i>& GetSide1_3d() const { return m_side1_3d; }
    const std::vector<Point3i>& GetSide2_3d() const { return m_side2_3d; }
    const std::vector<Point3i>& GetEdge3d() const { return m_edge3d; }
    const std::vector<Point2d>& GetOutline2d() const { return m_outline2d; }
    const std::vector<Point2d>& GetSide1_2d() const { return m_side1_2d; }
    const std::vector<Point2d>& GetSide2_2d() const { return m_side2_2d; }
    const std::vector<Point2d>& GetEdge2d() const { return m_edge2d; }
    Point3i GetPatchPoint() const { return m_patchPoint; }
    Point2d GetEdgeMark() const { return m_edgeMark; }
    Point2d GetPatchMark() const { return m_patchMark; }
    // Builds the geometry now (what every drawing and output does when stale).
    void RebuildNow(CBasicSail& sail) { Rebuild(sail); }
    // Keeps the points of a 3D outline more than 0.5 mm apart from the last one kept;
    // the last point replaces a near one. Lines of fewer than three points stay.
    static void ThinOutline(std::vector<Point3i>& line);

private:
    // ---- Placement on the sail: the luff-side and leech-side ends of the line across
    // ---- the sail the patch lies on, its point on the foot and its inner point. The
    // ---- two-output form gives the point on its own edge and the inner point. An edge
    // ---- other than foot, luff and leech leaves the outputs as they were.
    void get_points_3d(CBasicSail& sail, Point3i& luffSide, Point3i& leechSide, Point3i& foot, Point3i& patchPoint);
    void get_points_3d(CBasicSail& sail, Point3i& edgePoint, Point3i& patchPoint);

    // ---- The geometry: placed on a panel developed about the patch, shaped there and
    // ---- carried back onto the sail. A panel the sail cannot give leaves everything
    // ---- as it was, stale.
    void Rebuild(CBasicSail& sail);
    void RebuildIfStale(CBasicSail& sail)
    {
        if (m_stale)
            Rebuild(sail);
    }
    // The developed points put onto the sail in order; points the panel cannot place
    // are dropped.
    std::vector<Point3i> GetPoints3d(const std::vector<Point2d>& points, CBasicSail& sail, CrossPanel2d& panel);
    // Fills the four developed lists from the edge mark M and the patch mark Q.
    void Rebuild2d(Point2d edgeMark, Point2d patchMark, CrossPanel2d& panel);
    // A copy of line whose part beyond the sail edge is replaced by the edge between
    // the two crossings; unchanged unless the line crosses the edge exactly twice.
    static std::vector<Point2d> GetPointsInsideEdge(const std::vector<Point2d>& line, Point2d* edge, int m);

    // ---- The pattern: the developed lists turned into its frame (once per rebuild)
    // ---- and the 3D points giving its direction on the sail.
    void DoAlignment(CBasicSail& sail, Point3i& o1, Point3i& o2);
    static void AlignPoints(Point2d* points, int n, Point2d origin, double angle);
    void WriteRoundedRect(panelWriter& writer, Point2d position, double angle, int index, bool flip);
    void WriteOvalDiamond(panelWriter& writer, Point2d position, double angle, int index, bool flip);

    double m_edgePosition = 0.0;
    int m_width = 25000;
    int m_length = 100000;
    int m_material = 0;
    int m_excess = 0;
    int m_sideHeight = 0;
    int m_innerLength = 0;
    int m_positionOffset = 0;
    int m_sailEdge = 1;
    int m_shape = 2;
    DetailPatchObjectType m_kind = None;
    bool m_enabled = false;
    bool m_stale = true;
    bool m_importPosFound = false;
    int m_reefIndex = 0;
    int m_spreaderIndex = 0;
    std::vector<Point3i> m_outline3d;
    std::vector<Point3i> m_side1_3d;
    std::vector<Point3i> m_side2_3d;
    std::vector<Point3i> m_edge3d;
    Point3i m_patchPoint{0, 0, 0};
    std::vector<Point2d> m_outline2d;
    std::vector<Point2d> m_side1_2d;
    std::vector<Point2d> m_side2_2d;
    std::vector<Point2d> m_edge2d;
    Point2d m_edgeMark{0.0, 0.0};
    Point2d m_patchMark{0.0, 0.0};
    // The developed lists are in the pattern's frame: a second write (the other side
    // of the boat) must not turn them again.
    bool m_aligned = false;
};
