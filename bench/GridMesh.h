// A sail-sized analysis mesh for the benchmarks: a regular grid of triangles filled
// member by member, as the mesh builder fills one.
#pragma once

#include "molds/CM2Mesh.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace benchsupport {

// nx by nz cells of two triangles each over a 10 m by 20 m rectangle; Base is the mesh
// class it fills (the analysis mesh or one derived from it).
template <class Base>
class GridMeshOf : public Base {
public:
    // Both counts must be at least 1, as node positions divide by them. The grid gets (nx + 1)(nz
    // + 1) nodes and 2·nx·nz triangles, so 100 by 100 cells give 10,201 nodes and 20,000 elements.
    GridMeshOf(int nx, int nz)
    {
        // Nodes are numbered row by row, so the loop below must keep j outside and i inside for an
        // id to match its place in m_nodes.
        auto id = [&](int i, int j) { return j * (nx + 1) + i; };
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i)
                m_nodes.emplace_back(10.0 * i / nx, 0.01 * ((i * j) % 7), 20.0 * j / nz);
        for (int j = 0; j < nz; ++j) {
            for (int i = 0; i < nx; ++i) {
                // Both triangles run the same way round and share the diagonal from (i, j) to (i +
                // 1, j + 1).
                typename Base::MeshElem a, b;
                a.nodes[0] = id(i, j), a.nodes[1] = id(i + 1, j), a.nodes[2] = id(i + 1, j + 1);
                b.nodes[0] = id(i, j), b.nodes[1] = id(i + 1, j + 1), b.nodes[2] = id(i, j + 1);
                a.plies.push_back({0.1, 0});
                b.plies.push_back({0.2, 0});
                Elems().push_back(a);
                Elems().push_back(b);
            }
        }
        // Entry 0 of each node's list is the count of its elements; their indices follow it.
        m_nodeElems.assign(m_nodes.size(), std::vector<int>{0});
        m_neighbours = RectArray<int>(this->GetNumElems(), 3);
        // Edges met once so far, each with the element and side that wait for a partner.
        std::unordered_map<long long, std::pair<int, int>> open;
        for (int e = 0; e < this->GetNumElems(); ++e) {
            const int* n = Elems()[static_cast<size_t>(e)].nodes;
            for (int k = 0; k < 3; ++k) {
                std::vector<int>& list = m_nodeElems[static_cast<size_t>(n[k])];
                ++list[0];
                list.push_back(e);
                // Side k is the edge opposite node k.
                const int p = n[(k + 1) % 3], q = n[(k + 2) % 3];
                // Smaller id first, because the two triangles of a shared edge walk it in opposite
                // directions.
                const long long key = static_cast<long long>(std::min(p, q)) * 1000000007LL + std::max(p, q);
                auto it = open.find(key);
                if (it == open.end()) {
                    // Stays -1 on the grid's border, where no second triangle comes.
                    m_neighbours(e, k) = -1;
                    open.emplace(key, std::make_pair(e, k));
                } else {
                    // The second triangle links both ways. In a one-cell grid, a is 0, 1, 3 and b
                    // is 0, 3, 2, so edge 0-3 sets (0, 1) to 1 and (1, 2) to 0.
                    m_neighbours(e, k) = it->second.first;
                    m_neighbours(it->second.first, it->second.second) = e;
                    open.erase(it);
                }
            }
        }
        m_tack = id(0, 0);
        m_clew = id(nx, 0);
        m_headLeech = id(nx, nz);
        m_headLuff = id(0, nz);
        m_halyard = m_headLuff;
        m_hasMaterials = true;
        m_materialColours.emplace_back(200, 10, 10, 255);
        m_validity = 0;
        this->ComputeElemNormals();
        this->ComputeVoronoiNodes();
    }

    // The constructor does not call this, so a user that needs the edge lists must.
    void WalkEdges()
    {
        m_footNodes.clear();
        m_leechNodes.clear();
        m_headNodes.clear();
        m_luffNodes.clear();
        this->build_edge_indices();
    }
    Point3d* Areas() const { return this->get_voronoi_elem_areas(); }

protected:
    using Base::m_clew;
    using Base::Elems;
    using Base::m_footNodes;
    using Base::m_halyard;
    using Base::m_hasMaterials;
    using Base::m_headLeech;
    using Base::m_headLuff;
    using Base::m_headNodes;
    using Base::m_leechNodes;
    using Base::m_luffNodes;
    using Base::m_materialColours;
    using Base::m_neighbours;
    using Base::m_nodeElems;
    using Base::m_nodes;
    using Base::m_tack;
    using Base::m_validity;
};

using GridMesh = GridMeshOf<CM2Mesh>;

} // namespace benchsupport
