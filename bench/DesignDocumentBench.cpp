// Saving and loading a design document of 20 sails (three design versions each, with
// their cutting patterns) and an operating set of four sail meshes, beside storing and
// loading the same sails, patterns and meshes one by one: the document's own cost is
// the difference. Run alone, a save of this size pays for the allocator handing the
// output buffer's pages back after every round (glibc's trim threshold); compare the
// two in one run, or with MALLOC_TRIM_THRESHOLD_ and MALLOC_MMAP_THRESHOLD_ raised.
#include "ArchiveBench.h"
#include "PatternedMain.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CSailMeshRecord.h"
#include "document/CquorrbaseDoc.h"
#include "document/DesignObjects.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSails = 20;
constexpr int kVersions = 3;
constexpr int kSailMeshes = 4;
constexpr int kLatticeSide = 60;

struct BenchDocument {
    patternedmain::PatternedMain main;
    std::vector<std::unique_ptr<CSailMeshRecord>> meshes; // the parts one by one
    CquorrbaseDoc doc;
    COpSetRecord* set = nullptr;

    BenchDocument()
    {
        for (int s = 0; s < kSails; ++s)
            for (int v = 0; v < kVersions; ++v)
            {
                CString name;
                name.Format("Sail %d", s);
                doc.AddSail(main.sail.get(), &main.pattern, nullptr, name);
            }
        std::vector<Point3d> lattice;
        for (int j = 0; j < kLatticeSide; ++j)
            for (int i = 0; i < kLatticeSide; ++i)
                lattice.emplace_back(0.1 * i, 0.01 * ((i * j) % 5), 0.2 * j);
        set = new COpSetRecord("Beat", 0, 1);
        for (int m = 0; m < kSailMeshes; ++m) {
            set->GetMeshRecord().AddSailMesh(
                new CSailMeshRecord("Sail", lattice.data(), kLatticeSide, kLatticeSide, CBasicSail::Main));
            meshes.push_back(
                std::make_unique<CSailMeshRecord>("Sail", lattice.data(), kLatticeSide, kLatticeSide, CBasicSail::Main));
        }
        doc.AddOpSet(set, true);
    }
    // Built by the Add operations: the records are ours to free.
    ~BenchDocument() { DeleteRecords(doc); }
};

BenchDocument& Document()
{
    static BenchDocument* document = new BenchDocument();
    return *document;
}

void DesignDocumentSave(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<BYTE> stored = benchsupport::StoreToBytes(Document().doc);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void DesignDocumentLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = benchsupport::StoreToBytes(Document().doc);
    for (auto _ : state) {
        CquorrbaseDoc doc;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        CquorrbaseDoc::Load(&doc, ar);
        benchmark::DoNotOptimize(doc.GetSailList().size());
        DeleteDesignObjects(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The same objects one after another, each by its own Serialize, into one archive: the
// same amount of output, so that what differs is the document's own work.
std::vector<BYTE> StorePartsOneByOne()
{
    BenchDocument& d = Document();
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        for (int i = 0; i < kSails * kVersions; ++i) {
            d.main.sail->Serialize(ar);
            d.main.pattern.Serialize(ar);
        }
        for (const auto& mesh : d.meshes)
            mesh->Serialize(ar);
        ar.Close();
    }
    return mem.Bytes();
}

void DesignDocumentPartsSave(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<BYTE> stored = StorePartsOneByOne();
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void DesignDocumentPartsLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = StorePartsOneByOne();
    for (auto _ : state) {
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        // Kept until all are read, as the document keeps what it loads.
        std::vector<std::unique_ptr<CBasicSail>> sails;
        std::vector<std::unique_ptr<CSailCuttingPattern>> patterns;
        std::vector<std::unique_ptr<CSailMeshRecord>> meshes;
        for (int i = 0; i < kSails * kVersions; ++i) {
            sails.push_back(std::make_unique<CBasicSail>());
            sails.back()->Serialize(ar);
            patterns.push_back(std::make_unique<CSailCuttingPattern>());
            patterns.back()->Serialize(ar);
        }
        for (int m = 0; m < kSailMeshes; ++m) {
            meshes.push_back(std::make_unique<CSailMeshRecord>());
            meshes.back()->Serialize(ar);
        }
        benchmark::DoNotOptimize(meshes.back()->GetTotalArea());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

} // namespace

BENCHMARK(DesignDocumentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignDocumentPartsSave)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignDocumentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(DesignDocumentPartsLoad)->Unit(benchmark::kMillisecond);
