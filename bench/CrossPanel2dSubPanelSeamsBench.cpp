// The seaming half of a cross panel divided by five vertical seams: the six sub-panels
// between straight seams across the developed band of the reference main, each made
// from its pieces of the panel's lines and given its seams, beside a plain loop that
// only moves the same lines sideways.
#include "SeamPanelOnMain.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using seampanelonmain::SeamPanelOnMain;
using SeamLine = std::vector<Point2d>;

constexpr int kSubPanelSeams = 5;
constexpr int kSubPanels = kSubPanelSeams + 1;

// The edges of each sub-panel: the pieces of the panel's bottom and top between the
// seams, the seams (bottom to top) and the panel's own left and right lines at the ends.
struct Pieces {
    std::array<std::array<SeamLine, 4>, kSubPanels> edges;
};

SeamLine Part(Point2d* line, int n, double from, double to)
{
    const double length = GeomUtil::SumLength(line, n);
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(line, n, from * length, to * length, m), m);
}

Pieces Divide(CrossPanel2d& panel)
{
    Pieces pieces;
    int nb = 0;
    int nt = 0;
    int nl = 0;
    int nr = 0;
    Point2d* bottom = panel.GetCut(0, nb);
    Point2d* top = panel.GetCut(2, nt);
    Point2d* left = panel.GetCut(1, nl);
    Point2d* right = panel.GetCut(3, nr);
    SeamLine previous(left, left + nl);
    for (int k = 0; k < kSubPanels; ++k) {
        const double from = static_cast<double>(k) / kSubPanels;
        const double to = static_cast<double>(k + 1) / kSubPanels;
        auto& e = pieces.edges[static_cast<size_t>(k)];
        e[0] = Part(bottom, nb, from, to);
        e[2] = Part(top, nt, from, to);
        e[1] = previous;
        e[3] = k + 1 < kSubPanels ? SeamLine{e[0].back(), e[2].back()} : SeamLine(right, right + nr);
        previous = e[3];
    }
    return pieces;
}

void BM_SubPanelBuildSeams(benchmark::State& state)
{
    SeamPanelOnMain m;
    m.panel->BuildOutputSimple(&m.pattern, m.seams);
    Pieces pieces = Divide(*m.panel);
    for (auto _ : state) {
        for (int k = 0; k < kSubPanels; ++k) {
            CrossPanel2d::vertical_panel sub;
            auto& e = pieces.edges[static_cast<size_t>(k)];
            for (int edge = 0; edge < 4; ++edge)
                sub.set_edge(edge, e[static_cast<size_t>(edge)].data(), static_cast<int>(e[edge].size()));
            sub.luff = k == 0;
            sub.leech = k + 1 == kSubPanels;
            sub.rightOnLeech = sub.leech;
            sub.leftSeam = true;
            sub.build_seams(&m.pattern, m.seams);
            benchmark::DoNotOptimize(sub.cutPoints[0]);
        }
    }
    state.counters["subPanels"] = kSubPanels;
}
BENCHMARK(BM_SubPanelBuildSeams)->Unit(benchmark::kMicrosecond);

// The reference: the same lines moved sideways by a width point by point, without
// corners, tabling or any bookkeeping.
void BM_SubPanelPlainOffsets(benchmark::State& state)
{
    SeamPanelOnMain m;
    m.panel->BuildOutputSimple(&m.pattern, m.seams);
    const Pieces pieces = Divide(*m.panel);
    SeamLine moved;
    for (auto _ : state) {
        for (const auto& edges : pieces.edges) {
            for (const SeamLine& line : edges) {
                moved.clear();
                for (size_t i = 0; i + 1 < line.size(); ++i)
                    moved.push_back(line[i].translate_orthogonal(line[i + 1], 1000.0));
                if (line.size() >= 2)
                    moved.push_back(line.back().translate_orthogonal(line[line.size() - 2], -1000.0));
                benchmark::DoNotOptimize(moved.data());
            }
        }
    }
}
BENCHMARK(BM_SubPanelPlainOffsets)->Unit(benchmark::kMicrosecond);

} // namespace
