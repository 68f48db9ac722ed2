// The rig beam model's archive: a model of 10,000 nodes and elements written and read
// back, beside a raw write and a raw read of the same bytes; and the properties of
// 5,000 laminate mast elements assigned from their panels.
#include "ArchiveBench.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/library/CompositeMaterial.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A mast of `count` nodes along z joined by `count` elements (the last closes on the
// first, so the counts match).
void FillModel(CBeamAnalysisBase& model, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        Node n(Point3d(0.0, 0.0, 0.02 * i), i == 0);
        ids.push_back(model.getNodes().addNode(n));
    }
    for (int i = 0; i < count; ++i) {
        BeamElem e(BeamElem::MastSegment, 0.15, 0.09, ids[static_cast<size_t>(i)],
                   ids[static_cast<size_t>((i + 1) % count)], 0, 0);
        model.getElements().addElement(e);
    }
}

std::vector<BYTE> StoreModel(CBeamAnalysisBase& model)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    model.Serialize(ar);
    ar.Close();
    return mem.Bytes();
}

// The store as the model writes it: the archive into a fresh memory file, up to Close.
void BM_BeamAnalysisBaseWrite(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    benchsupport::StoreIntoMemoryFile(state, model);
}
BENCHMARK(BM_BeamAnalysisBaseWrite)->Arg(10000);

// The form earlier rounds timed, kept so their figures compare: the store and then a
// copy of its bytes out of the memory file into a vector.
void BM_BeamAnalysisBaseWriteAndCopyOut(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<BYTE> stored = StoreModel(model);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BeamAnalysisBaseWriteAndCopyOut)->Arg(10000);

void BM_BeamAnalysisBaseRead(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    const std::vector<BYTE> stored = StoreModel(model);
    for (auto _ : state) {
        CBeamAnalysisBase read;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        read.Serialize(ar);
        benchmark::DoNotOptimize(read.getNodes().getNodes().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_BeamAnalysisBaseRead)->Arg(10000);

// The reference: the same bytes copied as they stand.
void BM_BeamAnalysisBaseRawCopy(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    const std::vector<BYTE> stored = StoreModel(model);
    std::vector<BYTE> copy(stored.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stored.data(), stored.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_BeamAnalysisBaseRawCopy)->Arg(10000);

// The reference every other archive row is measured against: the bytes copied into a
// fresh block and read back in 4-byte words.
void BM_BeamAnalysisBaseRawRead(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    benchsupport::ReadRawWords(state, StoreModel(model));
}
BENCHMARK(BM_BeamAnalysisBaseRawRead)->Arg(10000);

// The store's reference: the same bytes written in 4-byte words into a growing block.
void BM_BeamAnalysisBaseRawWrite(benchmark::State& state)
{
    CBeamAnalysisBase model;
    FillModel(model, static_cast<int>(state.range(0)));
    benchsupport::WriteRawWords(state, StoreModel(model));
}
BENCHMARK(BM_BeamAnalysisBaseRawWrite)->Arg(10000);

void BM_SetElementMaterialPropertiesLaminate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CBeamAnalysisBase model;
    CBeamAnalysisMastData mast;
    mast.SetCompositeBeam(true);
    CompositeBaseMaterial ply;
    ply.SetVolumeFrac(0.6);
    std::vector<MastPanel> panels;
    for (double top : {25.0, 50.0, 75.0, 100.0}) {
        MastPanel p("", top);
        p.longitudinalComposite.SetNumPlies(8);
        for (int i = 0; i < 8; ++i)
            p.longitudinalComposite.SetPly(i, (i % 4) * 0.3926990816987241, ply);
        p.compositeSectionSize = Point2d(0.2, 0.1);
        panels.push_back(p);
    }
    mast.SetMastPanels(panels);
    model.AddMastData(mast);
    FillModel(model, count);
    model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBase(0), 0);
    model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastTop(0), count - 1);
    for (auto& [id, e] : model.getElements().getElements()) {
        (void)id;
        e.mastIndex = 0;
    }
    for (auto _ : state) {
        model.SetElementMaterialProperties();
        benchmark::DoNotOptimize(model.getElements().getElements().begin()->second.elasticMatrix.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_SetElementMaterialPropertiesLaminate)->Arg(5000);

} // namespace
