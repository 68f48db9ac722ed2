// One layer of a retrieval patch: its shape, size and material, and its outline laid
// on the sail about the patch centre, cut where it reaches past the sail's edge.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CRetrievalDetailPatch;
class LineList3D;
class Model3D;

class CRetrievalDetailPatchLayer : public CObject {
    DECLARE_SERIAL(CRetrievalDetailPatchLayer)
public:
    CRetrievalDetailPatchLayer() = default;

    // Schema 1; the outlines are not stored and stay stale after loading.
    void Serialize(CArchive& ar) override;

    // The shape setters make the outlines stale; the material changes no outline.
    int GetPatchHeight() const { return m_height; }
    void SetPatchHeight(int v) { m_height = v; m_dirty = true; }
    int GetPatchHeightSide() const { return m_heightSide; }
    void SetPatchHeightSide(int v) { m_heightSide = v; m_dirty = true; }
    int GetPatchWidth() const { return m_width; }
    void SetPatchWidth(int v) { m_width = v; m_dirty = true; }
    int GetPatchExcess() const { return m_excess; }
    void SetPatchExcess(int v) { m_excess = v; m_dirty = true; }
    // 0 pointed, 1 oval.
    int GetPatchShape() const { return m_shape; }
    void SetPatchShape(int v) { m_shape = v; m_dirty = true; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    void SetOutlinesDirty() { m_dirty = true; }

    // The shape about (0, 0), x across and y up the patch: a closed diamond of 5
    // points, or with a side height a hexagon of 7, or an oval of 65 (the last
    // repeating the first). new[] (the caller's); null with n = 0 for another shape.
    Point2d* GetBasicShape2d(int& n) const;
    // Copies of the outline and of the sail edge piece closing a cut layer, in the
    // layer's frame (origin at the patch centre, y toward the head), rebuilt first when
    // stale. new[] (the caller's); null with n = 0 when empty.
    Point2d* GetOutline2d(CBasicSail& sail, CRetrievalDetailPatch& patch, int& n);
    Point2d* GetEdgePoints2d(CBasicSail& sail, CRetrievalDetailPatch& patch, int& n);
    // The same two lines on the sail, as strips when each has two points or more.
    void GetOutlines3D(CBasicSail& sail, LineList3D& lines, CRetrievalDetailPatch& patch);
    // The layer filled on the sail: meshed against the sail edge when it is cut, else a
    // fan about the patch centre. Nothing without an outline.
    void PushGeom3D(Model3D& model, CBasicSail& sail, CRetrievalDetailPatch& patch);

    // The cached lines as last built (no rebuild).
    const std::vector<Point3i>& GetOutline3d() const { return m_outline3d; }
    const std::vector<Point3i>& GetEdge3d() const { return m_edge3d; }

private:
    friend class CRetrievalDetailPatch;
    // Builds the four lines from the patch centre on a panel developed about it. A
    // panel the sail cannot give leaves the lines empty and the layer stale.
    void Rebuild(CBasicSail& sail, CRetrievalDetailPatch& patch);
    void RebuildIfStale(CBasicSail& sail, CRetrievalDetailPatch& patch)
    {
        if (m_dirty)
            Rebuild(sail, patch);
    }

    int m_height = 0;
    int m_heightSide = 0;
    int m_width = 0;
    int m_excess = 0;
    int m_shape = 1;
    int m_material = 0;
    std::vector<Point3i> m_outline3d;
    std::vector<Point3i> m_edge3d;
    std::vector<Point2d> m_outline2d;
    std::vector<Point2d> m_edge2d;
    bool m_dirty = true;
};
