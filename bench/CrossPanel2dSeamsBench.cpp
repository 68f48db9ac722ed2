// The seams of one developed cross panel of the reference main (two edges of 41 points
// across the sail, on the luff and the leech, with excess and tabling): the cut lines
// built again and the seams on them, beside the cut lines alone and beside a plain loop
// that only moves the same four lines sideways.
#include "cutting/CSailCuttingPattern.h"
#include "cutting/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kEdgePoints = 41;

struct SeamPanelOnMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    CPanelSeamData seams{1500, 1200, 1000};
    std::unique_ptr<CrossPanel2d> panel;

    SeamPanelOnMain()
    {
        sail->rebuild_surface();
        pattern.SetLuffExcess(2000);
        pattern.SetLeechExcess(1500);
        pattern.SetLuffTabling(3000);
        pattern.SetLeechTabling(2500);
        // A band across the lower main between two cross cuts.
        std::vector<Point3i> bottom;
        std::vector<Point3i> top;
        for (int i = 0; i < kEdgePoints; ++i) {
            const double t = static_cast<double>(i) / (kEdgePoints - 1);
            bottom.push_back(sail->GetCrossCutPointAt(30.0, 30.0, t));
            top.push_back(sail->GetCrossCutPointAt(34.0, 34.0, t));
        }
        panel.reset(CrossPanel2d::MakePanelFromEdges(top.data(), kEdgePoints, bottom.data(), kEdgePoints));
        Point3i left[2] = {bottom.front(), top.front()};
        Point3i right[2] = {bottom.back(), top.back()};
        panel->SetLeftPoints(left, 2);
        panel->SetRightPoints(right, 2);
        panel->SetLuff(true);
        panel->SetLeech(true);
        panel->DevelopPanel(true, sail->GetSurface(0.0), false, false);
    }
};

void BM_CrossPanelBuildSeams(benchmark::State& state)
{
    SeamPanelOnMain m;
    for (auto _ : state) {
        m.panel->BuildOutputSimple(&m.pattern, m.seams);
        m.panel->BuildSeams();
        int n = 0;
        benchmark::DoNotOptimize(m.panel->GetCutPoints(0, n));
    }
    int bottom = 0;
    int tabs = 0;
    m.panel->GetCutPoints(0, bottom);
    m.panel->GetTab(0, tabs);
    state.counters["bottom"] = bottom;
    state.counters["luffTab"] = tabs;
}
BENCHMARK(BM_CrossPanelBuildSeams)->Unit(benchmark::kMicrosecond);

void BM_CrossPanelBuildOutputSimple(benchmark::State& state)
{
    SeamPanelOnMain m;
    for (auto _ : state) {
        m.panel->BuildOutputSimple(&m.pattern, m.seams);
        int n = 0;
        benchmark::DoNotOptimize(m.panel->GetCutPoints(0, n));
    }
}
BENCHMARK(BM_CrossPanelBuildOutputSimple)->Unit(benchmark::kMicrosecond);

// The reference: the same four cut lines moved sideways by their widths point by point,
// without corners, tabling or any bookkeeping.
void BM_PlainEdgeOffsets(benchmark::State& state)
{
    SeamPanelOnMain m;
    m.panel->BuildOutputSimple(&m.pattern, m.seams);
    std::vector<Point2d> lines[4];
    for (int e = 0; e < 4; ++e) {
        int n = 0;
        Point2d* line = m.panel->GetCutPoints(e, n);
        lines[e].assign(line, line + n);
    }
    const double widths[4] = {1200.0, -2000.0, 0.0, 1500.0};
    std::vector<Point2d> moved;
    for (auto _ : state) {
        for (int e = 0; e < 4; ++e) {
            const std::vector<Point2d>& line = lines[e];
            moved.clear();
            for (size_t i = 0; i + 1 < line.size(); ++i)
                moved.push_back(line[i].translate_orthogonal(line[i + 1], widths[e]));
            if (line.size() >= 2)
                moved.push_back(line.back().translate_orthogonal(line[line.size() - 2], -widths[e]));
            benchmark::DoNotOptimize(moved.data());
        }
    }
}
BENCHMARK(BM_PlainEdgeOffsets)->Unit(benchmark::kMicrosecond);

} // namespace
