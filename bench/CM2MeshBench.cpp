// The analysis mesh of a sail-sized grid of 100,352 triangles: storing and loading it
// through a memory archive (a raw copy and read of the same bytes is the reference),
// and the edge walk with the Voronoi areas that loading and the structural mesh run.
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// nx by nz cells of two triangles each over a 10 m by 20 m rectangle.
class GridMesh : public CM2Mesh {
public:
    GridMesh(int nx, int nz)
    {
        auto id = [&](int i, int j) { return j * (nx + 1) + i; };
        for (int j = 0; j <= nz; ++j)
            for (int i = 0; i <= nx; ++i)
                m_nodes.emplace_back(10.0 * i / nx, 0.01 * ((i * j) % 7), 20.0 * j / nz);
        for (int j = 0; j < nz; ++j) {
            for (int i = 0; i < nx; ++i) {
                MeshElem a, b;
                a.nodes[0] = id(i, j), a.nodes[1] = id(i + 1, j), a.nodes[2] = id(i + 1, j + 1);
                b.nodes[0] = id(i, j), b.nodes[1] = id(i + 1, j + 1), b.nodes[2] = id(i, j + 1);
                a.plies.push_back({0.1, 0});
                b.plies.push_back({0.2, 0});
                m_elems.push_back(a);
                m_elems.push_back(b);
            }
        }
        m_nodeElems.assign(m_nodes.size(), std::vector<int>{0});
        m_neighbours = RectArray<int>(GetNumElems(), 3);
        std::unordered_map<long long, std::pair<int, int>> open;
        for (int e = 0; e < GetNumElems(); ++e) {
            const int* n = m_elems[static_cast<size_t>(e)].nodes;
            for (int k = 0; k < 3; ++k) {
                std::vector<int>& list = m_nodeElems[static_cast<size_t>(n[k])];
                ++list[0];
                list.push_back(e);
                const int p = n[(k + 1) % 3], q = n[(k + 2) % 3];
                const long long key = static_cast<long long>(std::min(p, q)) * 1000000007LL + std::max(p, q);
                auto it = open.find(key);
                if (it == open.end()) {
                    m_neighbours(e, k) = -1;
                    open.emplace(key, std::make_pair(e, k));
                } else {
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
        ComputeElemNormals();
        ComputeVoronoiNodes();
    }

    void WalkEdges()
    {
        m_footNodes.clear();
        m_leechNodes.clear();
        m_headNodes.clear();
        m_luffNodes.clear();
        build_edge_indices();
    }
    Point3d* Areas() const { return get_voronoi_elem_areas(); }
};

GridMesh& Grid()
{
    static GridMesh grid(224, 224);
    return grid;
}

std::vector<BYTE> StoreMesh(CM2Mesh& mesh)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        mesh.Serialize(ar);
        ar.Close();
    }
    return mem.Bytes();
}

void AnalysisMeshStore(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = StoreMesh(Grid());
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void AnalysisMeshLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = StoreMesh(Grid());
    for (auto _ : state) {
        CM2Mesh mesh;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        mesh.Serialize(ar);
        benchmark::DoNotOptimize(mesh.GetNumElems());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The reference: the same bytes written and read back in 4-byte words, with no parsing.
void AnalysisMeshRawBytes(benchmark::State& state)
{
    const std::vector<BYTE> stored = StoreMesh(Grid());
    for (auto _ : state) {
        std::vector<BYTE> copy(stored.size());
        std::memcpy(copy.data(), stored.data(), stored.size());
        unsigned sum = 0;
        for (size_t i = 0; i + 4 <= copy.size(); i += 4) {
            unsigned w = 0;
            std::memcpy(&w, copy.data() + i, 4);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

void AnalysisMeshEdgeWalkAndAreas(benchmark::State& state)
{
    GridMesh& grid = Grid();
    for (auto _ : state) {
        grid.WalkEdges();
        std::unique_ptr<Point3d[]> areas(grid.Areas());
        benchmark::DoNotOptimize(areas.get());
    }
}

} // namespace

BENCHMARK(AnalysisMeshStore)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshEdgeWalkAndAreas)->Unit(benchmark::kMillisecond);
