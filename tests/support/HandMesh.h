// A two-triangle analysis mesh filled member by member, as the mesh builder fills one,
// with a fibre piece, a path piece, a ply, a tape piece, two battens and two fixed
// points.
#pragma once

#include "molds/CM2Mesh.h"

namespace testsupport {

// Fills the members directly, as the mesh builder does: a 2 m by 3 m rectangle in the
// x-z plane, tack 0, clew 1, head leech 2, head luff 3, split along 0-2.
class HandMesh : public CM2Mesh {
public:
    HandMesh()
    {
        m_nodes = {{0, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 0, 3}};
        Elems().resize(2);
        const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < 3; ++k)
                Elems()[static_cast<size_t>(e)].nodes[k] = tri[e][k];
        fibSegment piece;
        piece.start = Point3d(0.5, 0, 0.1);
        piece.end = Point3d(1.5, 0, 0.2);
        piece.length = 1.0;
        Elems()[0].fibreStrings.push_back(piece);
        Elems()[1].fibrePaths.push_back(piece);
        Elems()[0].plies.push_back({0.5, 1});
        tapeSegment tape;
        tape.corners[0] = Point3d(1, 0, 1);
        Elems()[1].tapes.push_back(tape);
        m_nodeElems = {{2, 0, 1}, {1, 0}, {2, 0, 1}, {1, 1}};
        m_neighbours = RectArray<int>(2, 3);
        m_neighbours.data = {-1, -1, 1, -1, -1, 0}; // column by column
        m_footNodes = {0, 1};
        m_leechNodes = {1, 2};
        m_headNodes = {2, 3};
        m_luffNodes = {3, 0};
        m_tack = 0;
        m_clew = 1;
        m_headLeech = 2;
        m_headLuff = 3;
        m_cunningham = 3;
        m_halyard = 3;
        m_validity = 0;
        m_elemSize = 0.25;
        m_drawPatch = true;
        m_drawMat = false;
        m_reefingOptions.name = "First reef";
        m_reefingOptions.mode = MeshReefingOptions::LuffToLeech;
        m_reefingOptions.firstPos = 20.0;
        m_fixedPoints.AddPoint(Point3d(0, 0, 3), 3, "HalyardPoint");
        m_fixedPoints.AddPoint(Point3d(0, 0, 1), MeshFixedPoint::Luff, "Slide");
        RectArray<int> segs(2, 2);
        segs.data = {1, 2, 2, 3};
        m_battens.emplace_back(segs, 2e9, 0.05, 0.008);
        m_battens.emplace_back();
        m_materialColours = {colourRef(255, 0, 0, 255), colourRef(0, 128, 0, 255), colourRef(1, 2, 3, 4),
                             colourRef(4, 5, 6, 7), colourRef(10, 20, 30, 255)};
        ComputeElemNormals();
        ComputeVoronoiNodes();
    }
    void SetValidity(int code) { m_validity = code; }
    void AddFixed(int node) { m_fixedPoints.AddPoint(Point3d(), node, "Extra"); }
    void SetTolerance(double t) { m_inputTolerance = t; }
    using CM2Mesh::AddFiberMaterial;
    using CM2Mesh::build_edge_indices;
    using CM2Mesh::compute_voronoi_nodes;
    using CM2Mesh::get_voronoi_elem_areas;
    using CM2Mesh::LineLineProjIntersectInPlane;
    using CM2Mesh::m_footNodes;
    using CM2Mesh::m_headNodes;
    using CM2Mesh::m_leechNodes;
    using CM2Mesh::m_nodeElems;
    using CM2Mesh::m_neighbours;
    using CM2Mesh::m_voronoiNodes;
    using CM2Mesh::Elems;
    using CM2Mesh::m_luffNodes;
};

} // namespace testsupport
