// The seams of one developed cross panel of the reference main (two edges of 41 points
// across the sail, on the luff and the leech, with excess and tabling): the cut lines
// built again and the seams on them, beside the cut lines alone and beside a plain loop
// that only moves the same four lines sideways.
#include "SeamPanelOnMain.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using seampanelonmain::SeamPanelOnMain;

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
