// A triangle mesh of an imported hull component: nodes, triangles by node index and
// one unit normal per triangle, computed when first drawn.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CTriMesh : public CObject {
    DECLARE_SERIAL(CTriMesh)

public:
    CTriMesh() = default;
    ~CTriMesh() override = default;

    // Replace nodes and triangles (n nodes, m triangles) and clear the normals. The
    // float form takes three floats per node and three indices per triangle: its
    // counts are numbers of nodes and triangles too. Null arrays count as empty.
    void SetData(const Point3d* nodes, int n, const Point3i* triangles, int m);
    void SetData(const float* nodes, int n, const int* triangles, int m);

    const std::vector<Point3d>& GetNodes() const { return m_nodes; }
    const std::vector<Point3i>& GetTriangles() const { return m_triangles; }
    // Empty until computed.
    const std::vector<Point3d>& GetNormals() const { return m_normals; }
    // Per triangle the unit (B - A) x (C - A) of its nodes in stored order; (0, 0, 0)
    // for a triangle naming a missing node or of no area.
    void ComputeNormals();

    // One triangle batch; a triangle naming a node the mesh does not hold is skipped.
    void DrawGL();

    // Class record, node count and x, y, z per node, triangle count and three indices
    // per triangle. Loading appends both and clears the normals; a triangle naming a
    // node outside the mesh raises the archive exception and changes nothing.
    void Serialize(CArchive& ar) override;

private:
    bool HoldsNodes(const Point3i& t) const;

    std::vector<Point3d> m_nodes;
    std::vector<Point3i> m_triangles;
    std::vector<Point3d> m_normals;
};
