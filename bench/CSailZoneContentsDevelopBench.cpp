// Developing a whole cross-cut sail: the reference main's cross cuts laid by count and
// every band developed into a flat panel with its seams, forced on every run; a
// radial-aft zone's gores developed the same way; and the
// developed panels written to a cutting-file writer that keeps nothing, so only the
// panels' own output work is timed.
#include "PatternedMain.h"
#include "exchange/panelWriter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct DevelopMain : patternedmain::PatternedMain {
    CSailZoneContents& contents = root.GetZoneData();

    explicit DevelopMain(int seams)
    {
        contents.SetCrossSeamWidth(1500);
        contents.SetRadialSeamWidth(1500);
        contents.SetSplitSeamWidth(1500);
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&root, seams + 1, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
    }
};

void BM_DevelopPanelsForced(benchmark::State& state)
{
    DevelopMain m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        m.contents.DevelopPanels(&m.pattern, m.sail.get(), &m.root, true);
        benchmark::DoNotOptimize(m.contents.GetNumDevPanels());
    }
    state.counters["seams"] = m.contents.GetNumCuts();
    state.counters["panels"] = m.contents.GetNumDevPanels();
}
BENCHMARK(BM_DevelopPanelsForced)->Arg(10)->Arg(30)->ArgName("cuts")->Unit(benchmark::kMillisecond);

// The lower half of the reference main as a radial-aft zone, its seams fanned out by
// count from the tack, every gore developed flat with its seams on every run.
void BM_DevelopRadialAftZoneForced(benchmark::State& state)
{
    patternedmain::PatternedMain m;
    m.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    CSailZone& zone = *m.root.GetSubZone(0);
    CSailZoneContents& contents = zone.GetZoneData();
    contents.SetRadialSeamWidth(1500);
    contents.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    contents.AddRadialPanelsAft(&zone, static_cast<int>(state.range(0)) + 1, 0.0, PanelEnums::SEAM_CALC_COUNT, 1.0,
                                200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_0);
    for (auto _ : state) {
        contents.DevelopPanels(&m.pattern, m.sail.get(), &zone, true);
        benchmark::DoNotOptimize(contents.GetNumDevPanels());
    }
    state.counters["seams"] = contents.GetNumCuts();
    state.counters["panels"] = contents.GetNumDevPanels();
}
BENCHMARK(BM_DevelopRadialAftZoneForced)->Arg(5)->Arg(15)->ArgName("seams")->Unit(benchmark::kMillisecond);

// Every call answered and dropped.
class NullPanelWriter : public panelWriter {
public:
    NullPanelWriter() : panelWriter(false, ".null", false) {}
    int StartDocument(int) override { return 1; }
    int EndDocument() override { return 1; }
    int SetOffset(Point2d) override { return 1; }
    int StartPattern(Point2d, double, char*, Point2d) override { return 1; }
    int EndPattern() override { return 1; }
    int WritePolyLine(char*, int, int, Point2d* points, int, bool) override
    {
        benchmark::DoNotOptimize(points);
        return 1;
    }
    int WritePolySpline(char*, int, int, Point2d* points, int, bool) override
    {
        benchmark::DoNotOptimize(points);
        return 1;
    }
    int WriteNativeString(char*, char* text, Point2d, double, double) override
    {
        benchmark::DoNotOptimize(text);
        return 1;
    }
};

void BM_WritePanelsNullWriter(benchmark::State& state)
{
    DevelopMain m(static_cast<int>(state.range(0)));
    m.contents.DevelopPanels(&m.pattern, m.sail.get(), &m.root, true);
    NullPanelWriter writer;
    for (auto _ : state) {
        int counter = 1;
        const Point2d extent = m.contents.WritePanels(writer, &m.root, -1, Point2d(0.0, 0.0), counter);
        benchmark::DoNotOptimize(extent);
    }
    state.counters["panels"] = m.contents.GetNumDevPanels();
}
BENCHMARK(BM_WritePanelsNullWriter)->Arg(10)->Arg(30)->ArgName("cuts")->Unit(benchmark::kMillisecond);

} // namespace
