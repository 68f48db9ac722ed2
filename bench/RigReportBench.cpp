// Writing a solved two-mast rig analysis of about 2,500 nodes as its CSV and its text
// report (each to a file, CR LF, replaced whole), beside a plain fprintf of the same node
// coordinates, displacements and element force rows to the same kind of file.
#include "ReferenceDesigns.h"
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fine enough that the builder places its closest nodes: the two-mast rig then has
// about 2,500 nodes (the sloop no more than about 1,500).
constexpr double kReportSegmentLength = 0.008;

struct ReportBenchRig {
    std::unique_ptr<CRigData> rig = referencedesigns::MakeTwoMastRig();
    CBeamAnalysisNew model{std::vector<StructAnalysisFEM*>{}, rig.get()};
    std::string folder;

    ReportBenchRig()
    {
        model.Init(nullptr);
        model.SetUsePreBend(false);
        model.BuildSparsAndCables(kReportSegmentLength, false);
        model.getNodes().SortSupportedNodes();
        std::vector<double> state;
        for (const Node& n : model.getNodes().getNodes()) {
            const Point3d p = n.getPosition();
            for (double v : {p.x + 0.001 * p.z, p.y, p.z, 0.001, -0.002, 0.0})
                state.push_back(v);
        }
        std::vector<float> ends;
        for (size_t j = 0; j < model.getElements().getElements().size(); ++j)
            for (float v : {-1500.0f, 0.5f, 120.0f, -40.0f, -110.0f, 35.0f})
                ends.push_back(v);
        std::vector<float> loads(6 * model.getNodes().getNodes().size(), 0.0f);
        model.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
        // The panel stresses are computed once and kept by the model: the reports time
        // what they write, not that first computation.
        std::ostringstream warm;
        BeamAnalysisTextOutput(&model).TextOutputCSV(warm);
        folder = (std::filesystem::temp_directory_path() / "quorr-rig-report-bench").string();
        std::filesystem::create_directories(folder);
    }
    ~ReportBenchRig()
    {
        if (std::getenv("QUORR_KEEP_BENCH_FILES"))
            return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

ReportBenchRig& SharedReportRig()
{
    static ReportBenchRig rig;
    return rig;
}

void BM_RigReportTextOutputCSV(benchmark::State& state)
{
    ReportBenchRig& r = SharedReportRig();
    BeamAnalysisTextOutput report(&r.model);
    const std::string path = r.folder + "/rig.csv";
    for (auto _ : state)
        benchmark::DoNotOptimize(report.TextOutputCSV(path.c_str()));
    state.counters["nodes"] = static_cast<double>(r.model.getNodes().getNodes().size());
}
BENCHMARK(BM_RigReportTextOutputCSV)->Unit(benchmark::kMillisecond);

void BM_RigReportTextOutput(benchmark::State& state)
{
    ReportBenchRig& r = SharedReportRig();
    BeamAnalysisTextOutput report(&r.model);
    const std::string path = r.folder + "/rig.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(report.TextOutput(path.c_str()));
    state.counters["nodes"] = static_cast<double>(r.model.getNodes().getNodes().size());
}
BENCHMARK(BM_RigReportTextOutput)->Unit(benchmark::kMillisecond);

// The reference: the CSV's tables printed straight with fprintf through the text-file
// stream (CR LF, replaced at close): every mast's displacement rows and its elements'
// two force rows (the same shears, thrust and moments), every boom's force rows, and the
// node and element lists.
void BM_RigReportPlainFprintf(benchmark::State& state)
{
    ReportBenchRig& r = SharedReportRig();
    const std::string path = r.folder + "/plain.csv";
    Nodes& nodes = r.model.getNodes();
    Elements& elements = r.model.getElements();
    auto forceRows = [&](std::FILE* f, const CString& key) {
        double s = 0.0;
        for (int id : elements.GetKeyElemPolyline(key)) {
            BeamElem e;
            if (!elements.getElement(id, e))
                continue;
            const double L = r.model.GetElementLength(e);
            const double longShear = -(e.endMoment0.y + e.endMoment1.y) / L;
            const double latShear = -(e.endMoment0.z + e.endMoment1.z) / L;
            std::fprintf(f, "%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g\n", s, longShear, latShear, e.axialForce,
                         e.endMoment1.z, e.endMoment1.y, e.endMoment0.x);
            std::fprintf(f, "%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g,%11.4g\n", s + L, longShear, latShear,
                         e.axialForce, -e.endMoment0.z, -e.endMoment0.y, e.endMoment0.x);
            s += L;
        }
    };
    for (auto _ : state) {
        std::FILE* f = platform::OpenTextFile(path.c_str(), "w");
        for (int m = 0; m < r.model.GetNumMasts(); ++m) {
            for (int id : nodes.GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(m))) {
                Node n;
                if (!nodes.getNode(id, n))
                    continue;
                const Point3d p = n.getPosition();
                const Point3d d = n.getFinalPos() - p;
                const Point3d t = n.getTheta();
                std::fprintf(f, "%.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f\n", p.z, d.x, d.y, d.z, t.x, t.y, t.z);
            }
            forceRows(f, CBeamAnalysisBase::GetMastNodeName(m));
            forceRows(f, CBeamAnalysisBase::GetBoomSparNodeName(m));
        }
        for (const Node& n : nodes.getNodes()) {
            const Point3d p = n.getPosition();
            std::fprintf(f, "%d, %.3f, %.3f, %.3f\n", n.getNodeID(), p.x, p.y, p.z);
        }
        for (const auto& [id, e] : elements.getElements())
            std::fprintf(f, "%d, %d, %s\n", e.node0Id, e.node1Id, static_cast<const char*>(e.GetTypeString()));
        benchmark::DoNotOptimize(std::fclose(f));
    }
}
BENCHMARK(BM_RigReportPlainFprintf)->Unit(benchmark::kMillisecond);

} // namespace

