// A small patch where a spreader, a stanchion or a slide touches the sail: placed on
// one edge at a fraction of it, with its size, shape and material. Its outlines come
// with the patch geometry.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

class CBasicSail;
class CSailCuttingPattern;

class CSpreaderDetailPatch : public CObject {
    DECLARE_SERIAL(CSpreaderDetailPatch)
public:
    // 1 spreader, 2 stanchion, 3 slide; the class factory makes kind 0.
    enum DetailPatchObjectType : int { None = 0, Spreader = 1, Stanchion = 2, Slide = 3 };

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
    // Placed strictly inside its edge with some length and width: what every drawing
    // and output of the patch asks first.
    bool ValidInput() const;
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

private:
    // ---- Placement on the sail: the luff-side and leech-side ends of the line across
    // ---- the sail the patch lies on, its point on the foot and its inner point. The
    // ---- two-output form gives the point on its own edge and the inner point. An edge
    // ---- other than foot, luff and leech leaves the outputs as they were.
    void get_points_3d(CBasicSail& sail, Point3i& luffSide, Point3i& leechSide, Point3i& foot, Point3i& patchPoint);
    void get_points_3d(CBasicSail& sail, Point3i& edgePoint, Point3i& patchPoint);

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
};
