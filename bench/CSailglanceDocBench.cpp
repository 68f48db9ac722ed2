// Opening a project of six sails and twelve 20,000-element membrane analyses, beside the
// same bytes read raw through the archive: what the records' own reading costs.
#include "examples/reference/ReferenceDesigns.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "tests/analysis/struct/StructHandMesh.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "viewer/core/CSailglanceDoc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Two sets of six give the twelve analyses.
constexpr int kProjectSets = 2;
constexpr int kAnalysesPerSet = 6;

// A 101 x 101 node lattice: 20,000 triangles.
std::unique_ptr<CStructMesh> TwentyThousandElements()
{
    constexpr int side = 101;
    std::vector<Point3d> nodes;
    // Nodes are laid with i running fastest, so node (i, j) has index i + 101 * j, which the
    // triangles below rely on. Border nodes stay at y = 0 and the inner ones are raised to 0.2.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            nodes.emplace_back(0.1 * i, (i > 0 && j > 0 && i < side - 1 && j < side - 1) ? 0.2 : 0.0, 0.1 * j);
    std::vector<std::array<int, 3>> triangles;
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // Each of the 100 x 100 cells is split along the diagonal from a to a + 1 + side, both
            // triangles wound the same way. The first cell gives (0, 1, 102) and (0, 102, 101).
            const int a = i + side * j;
            triangles.push_back({{a, a + 1, a + 1 + side}});
            triangles.push_back({{a, a + 1 + side, a + side}});
        }
    return std::make_unique<structtest::StructHandMesh>(nodes, triangles);
}

// The project file's bytes, built once.
const std::vector<BYTE>& ProjectBytes()
{
    // A function-local static is initialised on the first call only, so both benchmarks read
    // identical bytes. Each of them calls this before its timed loop, which keeps the building out
    // of the measurement.
    static const std::vector<BYTE> bytes = [] {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        const referencedesigns::SailKind kinds[] = {
            referencedesigns::SailKind::Main,     referencedesigns::SailKind::Genoa,
            referencedesigns::SailKind::Spinnaker, referencedesigns::SailKind::Asym,
            referencedesigns::SailKind::GaffMain, referencedesigns::SailKind::GaffTopsail};
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            // From here the fields are written by hand in the order CSailglanceDoc::Serialize
            // takes them when loading. A change to what it reads, in order or in type, has to be
            // matched here, or the values after it are read out of step.
            ar.SerializeClass(RUNTIME_CLASS(CSailglanceDoc));
            ar << true;
            boat.hull->Serialize(ar);
            boat.rig->Serialize(ar);
            // Counts go ahead of their records: six sails here, then the number of sets, then the
            // number of analyses within each set.
            ar << static_cast<int>(std::size(kinds));
            for (referencedesigns::SailKind kind : kinds) {
                std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
                sail->SetSailglanceExport(true);
                sail->Serialize(ar);
                // Declared after the sail it points to, so it is destroyed first at the end of
                // each pass.
                CSailCuttingPattern pattern;
                pattern.SetSail(sail.get());
                pattern.Serialize(ar);
                ar << false << CString("sail");
            }
            ar << kProjectSets;
            for (int s = 0; s < kProjectSets; ++s) {
                ar << CString("set") << false << true << kAnalysesPerSet;
                for (int k = 0; k < kAnalysesPerSet; ++k) {
                    // The mesh is released to the analysis and nothing here deletes it. Each of
                    // the twelve analyses gets a newly built one.
                    StructAnalysisFEM fem(TwentyThousandElements().release(), "sail", 10.0, 0, false);
                    fem.Serialize(ar);
                }
                ar << false;
            }
            ar << true << 0 << 0;
            // The archive is closed and leaves its scope before the bytes are taken from mem, so
            // nothing is still waiting to be written.
            ar.Close();
        }
        return mem.Bytes();
    }();
    return bytes;
}

void CSailglanceDoc_OpenSixSailsTwelveAnalyses(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = ProjectBytes();
    for (auto _ : state) {
        // Document, file and archive are all made anew in each pass, so every load starts at the
        // first byte into an empty document. Their construction and destruction count in the time.
        CSailglanceDoc doc;
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.GetNumAnalyses());
    }
    // Both benchmarks report the same bytes per iteration, so their throughputs can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(CSailglanceDoc_OpenSixSailsTwelveAnalyses)->Unit(benchmark::kMillisecond);

void CArchive_ReadTheSameBytesRaw(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = ProjectBytes();
    // Allocated once outside the loop, so a pass pays for the copy but not for the buffer.
    std::vector<BYTE> out(bytes.size());
    for (auto _ : state) {
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        benchmark::DoNotOptimize(ar.Read(out.data(), static_cast<UINT>(out.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(CArchive_ReadTheSameBytesRaw)->Unit(benchmark::kMillisecond);

} // namespace
