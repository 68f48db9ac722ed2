// Hands point loads known at arbitrary places (another analysis's forces on its own
// grid) to the nodes of a structural mesh: each node owns the cell of the sail plane
// around it bounded by its elements' edge midpoints and Voronoi nodes, and takes the
// loads that fall in it. Only x and z of positions count.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <cstdint>
#include <vector>

class CM2Mesh;

class MeshLoadTransfer {
public:
    // One load of the last transfer, at (x, z); node is -1 until a cell takes it.
    struct LoadPoint {
        double x = 0.0;
        double z = 0.0;
        Point3d load;
        std::int32_t node = -1;
    };
    struct Triangle {
        Point2d p[3];
    };

    // The mesh is not owned and must outlive the transfer.
    explicit MeshLoadTransfer(CM2Mesh& mesh);
    MeshLoadTransfer(const MeshLoadTransfer& o) = default;
    MeshLoadTransfer& operator=(const MeshLoadTransfer&) = delete;

    // A new array (the caller frees it) of one summed load per mesh node. Positions are
    // in the mesh's node units (metres). A load is counted once, by the first node in
    // node order whose cell holds it; a load no cell holds is dropped. The cells are
    // built at the first transfer from the nodes as they stand then, and kept: later
    // moves of the nodes do not change them.
    Point3d* LoadTransfer(const Point3d* loads, const Point3d* positions, int n);

    // The cells and the last transfer's load points in the current OpenGL context,
    // the selected node's cell apart; nothing before the first transfer.
    void DrawGL(double lineWidth) const;
    // Moves the node highlighted by every transfer's drawing.
    static void IncSel(int step) { m_sel += step; }
    static int m_sel;

    // Per node, its cell's triangles (x, z); empty before the first transfer.
    const std::vector<std::vector<Triangle>>& GetCells() const { return m_cells; }
    // The last transfer's loads, sorted by z, each with the node that took it.
    const std::vector<LoadPoint>& GetLoadPoints() const { return m_loadPoints; }

private:
    struct Box {
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    };

    // Two triangles per element around each node; nothing when the cells exist or the
    // mesh has no Voronoi nodes.
    void build_voronoi_tris();

    CM2Mesh& m_mesh;
    std::vector<std::vector<Triangle>> m_cells;
    std::vector<LoadPoint> m_loadPoints;
    // Each cell's bounding box, kept with the cells since they never change.
    std::vector<Box> m_boxes;
};
