// One end patch of a batten pocket: its size across and along the batten, its shape
// and the excess beyond the sail edge. Its outlines come with the pocket's geometry.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CSailBatten;
class CrossPanel2d;
class LineList3D;
class Model3D;
namespace Gdiplus {
class Color;
class Graphics;
} // namespace Gdiplus
class Point2i;
class panelWriter;

class DetailPatchShape : public CObject {
    DECLARE_SERIAL(DetailPatchShape)
public:
    // Location 0 the batten's leech end, 1 its inner end.
    explicit DetailPatchShape(int location = 0) : m_location(location) {}

    // Schema 2; a schema-1 record has no excess. Location and outlines are not stored.
    void Serialize(CArchive& ar) override;

    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int GetPatchHeight() const { return m_height; }
    void SetPatchHeight(int v) { m_height = v; m_dirty = true; }
    int GetPatchHeightSide() const { return m_sideHeight; }
    void SetPatchHeightSide(int v) { m_sideHeight = v; m_dirty = true; }
    int GetPatchWidth() const { return m_width; }
    void SetPatchWidth(int v) { m_width = v; m_dirty = true; }
    int GetPatchExcess() const { return m_excess; }
    void SetPatchExcess(int v) { m_excess = v; m_dirty = true; }
    // 0 pointed, 1 oval.
    int GetPatchShape() const { return m_shape; }
    void SetPatchShape(int v) { m_shape = v; m_dirty = true; }
    int GetLocation() const { return m_location; }
    int GetPatchHalfHeight() const { return static_cast<int>(m_height * 0.5); }
    int GetPatchHalfWidth() const { return static_cast<int>(m_width * 0.5); }
    int GetPatchHalfSideHeight() const { return static_cast<int>(m_sideHeight * 0.5); }
    bool GetEnabledAndValid() const { return m_enabled && m_height > 0 && m_width > 0; }
    // How far beyond a partial batten's inner end an inner patch is centred.
    int GetPatchEndOffset() const { return m_endOffset; }
    void SetPatchEndOffset(int v)
    {
        if (v != m_endOffset) {
            m_endOffset = v;
            m_dirty = true;
        }
    }

    // Rebuilds the outlines from the sail and the batten: the outline is laid on a
    // covering panel at its end of the batten (shifted sideways for band positions 1
    // and 2), cut by the sail's edge for a leech or luff patch, and mapped back onto the
    // sail. The 2D parts end in the patch frame: the anchor at the origin, x along the
    // batten. An unknown location does nothing.
    void Rebuild(CBasicSail& sail, CSailBatten& batten, int position);
    // The luff-end (named "inner patch N") or leech-end patch ("leech patch N") as one
    // pattern placed at the batten's end with the batten's direction: the sail edge part
    // (moved out by the excess, with a reference line where it was) and the inner
    // outline. Nothing is written for a patch whose outline misses the sail's edge.
    void WriteBattenLuffPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin, int position,
                              int index);
    void WriteBattenLeechPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin,
                               int position, int index);
    // The inner-end patch of a partial batten ("inner patch N"), centred beyond the
    // batten's inner end by its length plus half the inner seam width.
    void WriteBattenSailPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin,
                              int position, int innerSeamWidth, int index);
    // Draws the outline on the sail in the side view, with the edge part moved out by
    // the excess beside it.
    void Draw(CBasicSail& sail, CSailBatten& batten, int position, Gdiplus::Graphics& g, Point2i origin, double scale,
              bool mirror, const Gdiplus::Color& colour);
    // The patch filled on the sail: meshed against the sail edge when it has an edge
    // part, else a fan about its anchor. Nothing for a disabled or empty patch.
    void PushGeom3D(Model3D& model, CBasicSail& sail, CSailBatten& batten, int position);
    // Appends the inner outline and then the edge part on the sail.
    void GetOutlines3D(CBasicSail& sail, CSailBatten& batten, int position, LineList3D& lines);
    const std::vector<Point3i>& GetInnerOutline3d() const { return m_inner3d; }
    const std::vector<Point3i>& GetEdgePart3d() const { return m_edge3d; }
    const std::vector<Point2d>& GetInnerOutline2d() const { return m_inner2d; }
    const std::vector<Point2d>& GetEdgePart2d() const { return m_edge2d; }
    Point3i GetAnchor() const { return m_anchor; }
    Point2d GetAnchor2d() const { return m_anchor2d; }

    // The outline centred at the origin with the half sizes, a along the batten and b
    // across it: an oval of 64 points (the last repeating the first), a diamond of 5 or,
    // with a side height, a hexagon of 7. new[] (the caller's); null for another shape.
    Point2d* GetSailPatchOutlinePoints2d(Point2d a, Point2d b, int& n) const;

    // A developed panel over the sail's width around the patch region at one end of
    // the batten: from the leech end (leech patch) or the inner end, `length` along the
    // batten, reaching margin + 0.2 m above and below. New (the caller's), or null.
    CrossPanel2d* BuildBattenCoveringPanel(CBasicSail& sail, CSailBatten& batten, int margin, int length) const;
    // The panel from the foot up to 1 m + length above the higher of tack and clew, for
    // a vertical batten's luff end. The margin is not used.
    CrossPanel2d* BuildBattenCoveringPanelFoot(CBasicSail& sail, CSailBatten& batten, int margin, int length) const;
    bool IsDirty() const { return m_dirty; }
    // The outline is rebuilt from the sail and the batten on its next use.
    void SetDirty() { m_dirty = true; }

private:
    bool m_enabled = false;
    int m_height = 0;
    int m_sideHeight = 0;
    int m_width = 0;
    int m_excess = 0;
    int m_shape = 1;
    int m_location = 0;
    bool m_dirty = true;
    int m_endOffset = 0;
    std::vector<Point3i> m_inner3d;
    std::vector<Point3i> m_edge3d;
    std::vector<Point2d> m_inner2d;
    std::vector<Point2d> m_edge2d;
    Point3i m_anchor{0, 0, 0};
    Point2d m_anchor2d{0.0, 0.0};

    void WriteEndPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin, int position,
                       int index, bool luffEnd);
    // Half extents w along a and h along b, side half-height s.
    Point2d* OutlinePoints(Point2d a, Point2d b, int w, int h, int s, int& n) const;
};
