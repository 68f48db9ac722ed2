// The reinforcement patches of a sail as the mesh sees them: per patch location, the
// layers with their outlines, materials and fibre directions, whose outlines become
// rows of element edges and which tell an element which patch plies it carries. Only
// x and z are used.
#pragma once

#include "analysis/mesh/mesher/DenseArrays.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "patches/PatchLocation.h"

#include <list>
#include <memory>
#include <vector>

class CMMeshBuilder;

class CMeshPatchLayer {
public:
    CMeshPatchLayer() = default;

    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    double GetSize() const { return m_size; }
    void SetSize(double s) { m_size = s; }
    Point3d GetAlignmentVec() const { return m_alignment; }
    void SetAlignmentVec(Point3d v) { m_alignment = v; }
    bool GetIsCornerHead() const { return m_isCornerHead; }
    void SetIsCornerHead() { m_isCornerHead = true; }
    bool GetWrapAround() const { return m_wrapAround; }
    void SetWrapAround(bool on) { m_wrapAround = on; }
    // The owned arrays; null with a count of 0 when there are none.
    const Point3i* GetOutline(int& n) const;
    const Point3i* GetEdgeOnSail(int& n) const;
    const std::vector<Point3i>& GetBoundary() const { return m_boundary; }

    // Chains a polyline onto the closed boundary as the panel zones chain their sides.
    void AddBoundaryPts(const Point3i* pts, int n);
    void AddEdge(const Point3i* pts, int n);
    void AddOutline(const Point3i* pts, int n);
    // 1 inside the boundary, 0 on it, -1 outside.
    int PointInsideTest(Point3i p) const;

private:
    std::vector<Point3i> m_boundary;
    std::vector<Point3i> m_edgeOnSail;
    std::vector<Point3i> m_outline;
    int m_material = 0;
    double m_size = 0.0;
    Point3d m_alignment;
    bool m_isCornerHead = false;
    bool m_wrapAround = false;
};

class CMeshPatchZone {
public:
    using SegmentMatrix = cm2::dense2D<unsigned>;
    using LineSetList = std::list<SegmentMatrix*>;

    CMeshPatchZone() = default;
    // Copies are deep: each copy owns its own layers.
    CMeshPatchZone(const CMeshPatchZone& o);
    CMeshPatchZone& operator=(const CMeshPatchZone& o);
    ~CMeshPatchZone();

    void SetLocation(PatchLocation::Type location) { m_location = location; }
    PatchLocation::Type GetLocation() const { return m_location; }
    void SetGaffSail() { m_gaffSail = true; }
    bool GetGaffSail() const { return m_gaffSail; }
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }
    const CMeshPatchLayer* GetLayer(int i) const { return m_layers[static_cast<size_t>(i)].get(); }

    // A four-sided layer: outline C, boundary A, C, B, D; sized by B's chord.
    void AddLayer(const Point3i* a, int na, const Point3i* b, int nb, const Point3i* c, int nc, const Point3i* d,
                  int nd, int material, Point3d alignment);
    // A three-sided layer: outline C, boundary A, C, B; a reef or cunningham layer that
    // does not wrap around sits on the sail edge B (A for a reef leech).
    void AddLayer(const Point3i* a, int na, const Point3i* b, int nb, const Point3i* c, int nc, int material,
                  Point3d alignment, bool wrapAround);
    // Largest first; equal sizes keep their order.
    void SortLayers();
    // The material and alignment of every layer that holds p strictly inside.
    void AddMaterialAndAlignmentAtPoint(Point3i p, std::vector<int>& materials, std::vector<Point3d>& alignments) const;
    // Every layer's outline into the builder's line sets, appended to lines.
    void InsertPointsIntoMesh(CMMeshBuilder* builder, LineSetList& lines, SegmentMatrix* foot, SegmentMatrix* leech,
                              SegmentMatrix* head, SegmentMatrix* luff);
    // A then B without B's end nearest A's last point: a new array of n points, the
    // caller's; null when n would be 0 or less.
    static Point3i* AddPolyLines(const Point3i* a, int na, const Point3i* b, int nb, int& n);

private:
    void InsertReefPointsIntoMesh(const std::vector<CMeshPatchLayer*>& layers, CMMeshBuilder* builder,
                                  LineSetList& lines, SegmentMatrix* leech, SegmentMatrix* luff);

    PatchLocation::Type m_location = PatchLocation::Head;
    std::vector<std::unique_ptr<CMeshPatchLayer>> m_layers;
    bool m_gaffSail = false;
};
