// A structural mesh filled member by member, as the mesh builder fills one: nodes in
// metres, triangles, node-to-element lists, neighbours, normals and Voronoi nodes; plies,
// fibre pieces and tape pieces are added by each test.
#pragma once

#include "analysis/struct/CStructMesh.h"

#include <array>
#include <utility>
#include <vector>

namespace structtest {

class StructHandMesh : public CStructMesh {
public:
    StructHandMesh(std::vector<Point3d> nodes, const std::vector<std::array<int, 3>>& triangles)
    {
        m_nodes = std::move(nodes);
        Elems().resize(triangles.size());
        m_nodeElems.assign(m_nodes.size(), std::vector<int>{0});
        for (size_t e = 0; e < triangles.size(); ++e) {
            for (int k = 0; k < 3; ++k) {
                const int n = triangles[e][static_cast<size_t>(k)];
                Elems()[e].nodes[k] = n;
                std::vector<int>& list = m_nodeElems[static_cast<size_t>(n)];
                ++list[0];
                list.push_back(static_cast<int>(e));
            }
        }
        // Neighbour k lies across the edge from node k to node k + 1.
        const int count = static_cast<int>(triangles.size());
        m_neighbours = RectArray<int>(count, 3);
        for (int e = 0; e < count; ++e) {
            for (int k = 0; k < 3; ++k) {
                const int a = triangles[static_cast<size_t>(e)][static_cast<size_t>(k)];
                const int b = triangles[static_cast<size_t>(e)][static_cast<size_t>((k + 1) % 3)];
                int across = -1;
                for (int f = 0; f < count && across < 0; ++f) {
                    if (f == e)
                        continue;
                    int shared = 0;
                    for (int n : triangles[static_cast<size_t>(f)])
                        shared += n == a || n == b;
                    if (shared == 2)
                        across = f;
                }
                m_neighbours(e, k) = across;
            }
        }
        m_validity = 0;
        ComputeElemNormals();
        ComputeVoronoiNodes();
    }

    MeshElem& Elem(int e) { return Elems()[static_cast<size_t>(e)]; }
    int AddFibre(const FiberMaterial& m) { return AddFiberMaterial(&m); }
    // The panel material colours stand for the materials: one per material.
    void SetMaterialCount(int n)
    {
        m_materialColours.assign(static_cast<size_t>(n), colourRef());
        m_hasMaterials = n > 0;
    }
    void SetCorners(int tack, int clew, int headLeech, int headLuff)
    {
        m_tack = tack;
        m_clew = clew;
        m_headLeech = headLeech;
        m_headLuff = headLuff;
    }
    void SetValidity(int code) { m_validity = code; }
    void DropNodeElemLists() { m_nodeElems.clear(); }

    using CStructMesh::find_quadrangle;
    using CStructMesh::get_bicubic_coefficients;
    using CStructMesh::get_derivatives;
    using CStructMesh::get_tutv;
    using CStructMesh::GetRotatedDMatrix;
    using CStructMesh::GroupFibres;
    using CStructMesh::GroupTapes;
    using CStructMesh::interpolate_nodes;
    using CStructMesh::m_boundarySegments;
    using CStructMesh::m_sailType;
};

} // namespace structtest
