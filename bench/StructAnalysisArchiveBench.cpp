// The structural analysis object stored and loaded with a result on a 20,000-element
// mesh, beside a raw copy and read of the same bytes; and an aerodynamic lattice of
// 25 x 73 points moved by a result on 5,000 and 20,000 elements, beside a plain loop
// that asks every element of every point the same question the mapping asks.
#include "ArchiveBench.h"
#include "GridMesh.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kLatticeColumns = 25;
constexpr int kLatticeRows = 73;

class ArchiveBenchAnalysis : public StructAnalysisFEM {
public:
    // A square grid of cells x cells (2 cells^2 elements) with every result array of a
    // finished run filled.
    explicit ArchiveBenchAnalysis(int cells)
        : StructAnalysisFEM(MakeMesh(cells), "Bench", 5.0, 0, false)
    {
        std::vector<Material> cloths(1);
        SetAnalysisSettingsOrtho(nullptr, 4, 1e-6f, 100.0f, 3, 1.0f, 1.0f, AERO_OUTPUT, cloths, 0.01f, false);
        const Point3d* nodes = GetStartingMesh()->GetNodes3d();
        m_displacedNodes.reset(new Point3d[static_cast<size_t>(m_numNodes)]);
        m_finalLoads.reset(new Point3d[static_cast<size_t>(m_numNodes)]);
        for (int i = 0; i < m_numNodes; ++i) {
            m_displacedNodes[i] = nodes[i] + Point3d(0.01, 0.05 * (i % 11), 0.02);
            m_finalLoads[i] = Point3d(1.0, 2.0, 3.0);
        }
        auto values = [&](int count) {
            std::unique_ptr<float[]> out(new float[static_cast<size_t>(count)]);
            for (int e = 0; e < count; ++e)
                out[e] = 0.5f * static_cast<float>(e % 97);
            return out;
        };
        const int e = m_numElems;
        m_vonMises = values(e);
        m_stress1 = values(e);
        m_stress2 = values(e);
        m_prinAngle = values(e);
        m_prinStrain1 = values(e);
        m_prinStrain2 = values(e);
        m_preStress = values(3 * e);
        m_strainCorrection = values(3 * e);
        m_strainComponents = values(3 * e);
        m_wrinklingAmount = values(e);
        m_wrinklingDirection = values(e);
        m_hasResults = true;
    }

private:
    static CStructMesh* MakeMesh(int cells)
    {
        auto* mesh = new benchsupport::GridMeshOf<CStructMesh>(cells, cells);
        mesh->WalkEdges();
        return mesh;
    }
};

ArchiveBenchAnalysis& BenchAnalysis(int elements)
{
    static std::map<int, std::unique_ptr<ArchiveBenchAnalysis>> made;
    std::unique_ptr<ArchiveBenchAnalysis>& a = made[elements];
    if (!a)
        a = std::make_unique<ArchiveBenchAnalysis>(elements == 5000 ? 50 : 100);
    return *a;
}

void StructAnalysisFEMStore(benchmark::State& state)
{
    ArchiveBenchAnalysis& analysis = BenchAnalysis(20000);
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = benchsupport::StoreToBytes(analysis);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void StructAnalysisFEMLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = benchsupport::StoreToBytes(BenchAnalysis(20000));
    for (auto _ : state) {
        StructAnalysisFEM analysis;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        analysis.Serialize(ar);
        benchmark::DoNotOptimize(analysis.GetDeformedMeshNodes());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The reference for the archive's own cost.
void StructAnalysisFEMRawBytes(benchmark::State& state)
{
    benchsupport::ReadRawWords(state, benchsupport::StoreToBytes(BenchAnalysis(20000)));
}

// The lattice over the 10 m by 20 m grid, its border on the sail's edges.
std::vector<Point3d> BenchLattice()
{
    std::vector<Point3d> lattice;
    for (int j = 0; j < kLatticeRows; ++j)
        for (int i = 0; i < kLatticeColumns; ++i)
            lattice.emplace_back(10.0 * i / (kLatticeColumns - 1), 0.0, 20.0 * j / (kLatticeRows - 1));
    return lattice;
}

void StructAnalysisFEMGetDisplacedNodes(benchmark::State& state)
{
    ArchiveBenchAnalysis& analysis = BenchAnalysis(static_cast<int>(state.range(0)));
    std::vector<Point3d> lattice = BenchLattice();
    for (auto _ : state) {
        std::unique_ptr<Point3d[]> moved(
            analysis.GetDisplacedNodes(lattice.data(), kLatticeColumns, kLatticeRows, true, 0.1, 0.05));
        benchmark::DoNotOptimize(moved.get());
    }
    state.counters["elements"] = static_cast<double>(analysis.GetNumElems());
}

// The reference: every point asks every element whether it holds it, first hit ends.
void StructAnalysisFEMPointElementLoop(benchmark::State& state)
{
    ArchiveBenchAnalysis& analysis = BenchAnalysis(static_cast<int>(state.range(0)));
    const CStructMesh& mesh = *analysis.GetStartingMesh();
    const std::vector<Point3d> lattice = BenchLattice();
    for (auto _ : state) {
        int found = 0;
        for (const Point3d& p : lattice) {
            const Point2d at(p.x, p.z);
            for (int e = 0; e < mesh.GetNumElems(); ++e) {
                if (mesh.PointInElem2dSI(at, e)) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(StructAnalysisFEMStore)->Unit(benchmark::kMillisecond);
BENCHMARK(StructAnalysisFEMLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(StructAnalysisFEMRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(StructAnalysisFEMGetDisplacedNodes)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(StructAnalysisFEMPointElementLoop)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
