// The panel mold at work: the whole fit of 25 broadseamed panels at 40 stations, the
// fast flat-to-3D lookup beside the full triangle scan on 100,000 points, and reading
// 100 cutting-file panels of 4 edges of 500 points beside a bare scan of their words.
#include "cutting/import/DAZSailMold.h"
#include "geometry/ModelRounding.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

polyLine3d EdgeLine(std::vector<Point3d> pts)
{
    polyLine3d l;
    l.points = std::move(pts);
    return l;
}

// Panel i of a sail of n tapered panels, each top edge rising by bulge in its middle.
DAZPanel2d* SailPanel(int i, int n, double bulge)
{
    const double height = 50000.0;
    // The top width of panel i is the bottom width of panel i + 1: of 25 panels the first narrows
    // from 600000 to 580800 and the last from 139200 to 120000. The leading 0.8 keeps the
    // divisions in floating point.
    const double wb = 600000.0 * (1.0 - 0.8 * i / n), wt = 600000.0 * (1.0 - 0.8 * (i + 1) / n);
    std::vector<Point3d> bottom, top;
    for (int k = 0; k <= 20; ++k)
        bottom.push_back(Point3d(wb * k / 20.0, 0.0, 0.0));
    // Walked from right to left, so that the four edges run head to tail: down the luff, along the
    // bottom, up the leech and back along the top. With a bulge of 3000 the middle point, k = 10,
    // stands at 53000.
    for (int k = 20; k >= 0; --k)
        top.push_back(Point3d(wt * k / 20.0, 0.0, height + bulge * std::sin(modelunits::kFullPi * k / 20.0)));
    polyLine3d luff = EdgeLine({Point3d(0, 0, height), Point3d(0, 0, 0)});
    polyLine3d leech = EdgeLine({Point3d(wb, 0, 0), Point3d(wt, 0, height)});
    polyLine3d b = EdgeLine(bottom), t = EdgeLine(top);
    auto* p = new DAZPanel2d;
    p->CreateFromEdges(&luff, &b, &leech, &t);
    return p;
}

void BM_DAZSailMold_MatchTriangleRotations_25Panels(benchmark::State& state)
{
    for (auto _ : state) {
        // A new mold each round, so that no fit starts from panels already fitted; building the
        // panels stays off the clock.
        state.PauseTiming();
        DAZSailMold mold;
        for (int i = 0; i < 25; ++i)
            mold.getDAZPanels()->push_back(SailPanel(i, 25, 3000.0));
        state.ResumeTiming();
        mold.MatchTriangleRotations();
        benchmark::DoNotOptimize(mold.GetAvgError());
    }
}
BENCHMARK(BM_DAZSailMold_MatchTriangleRotations_25Panels)->Unit(benchmark::kMillisecond);

// The panels are fitted here, before any 3D lookup is asked of them. The points are drawn over the
// bottom width and the unbulged height of panel 0, and the fixed seed gives every instance the
// same points.
struct FittedPanel {
    DAZSailMold mold;
    std::vector<Point2d> points;
    FittedPanel()
    {
        for (int i = 0; i < 3; ++i)
            mold.getDAZPanels()->push_back(SailPanel(i, 25, 3000.0));
        mold.MatchTriangleRotations();
        std::mt19937 gen(11);
        std::uniform_real_distribution<double> x(0.0, 600000.0), y(0.0, 50000.0);
        for (int k = 0; k < 100000; ++k)
            points.push_back(Point2d(x(gen), y(gen)));
    }
};

template <bool fast>
void BM_DAZPanel2d_Find3DPoint_100000(benchmark::State& state)
{
    // Static, so the fit is made once, before the timed loop, however often the library calls this
    // function to settle its round count. Each value of fast has its own copy, equal to the other.
    static FittedPanel fitted;
    DAZPanel2d* panel = fitted.mold.getDAZPanels()->at(0);
    for (auto _ : state) {
        int found = 0;
        Point3d out;
        for (const Point2d& p : fitted.points)
            found += (fast ? panel->Find3DPointFrom2DFast(p, out) : panel->Find3DPointFrom2D(p, out)) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_DAZPanel2d_Find3DPoint_100000<true>)->Name("BM_DAZPanel2d_Find3DPointFrom2DFast_100000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DAZPanel2d_Find3DPoint_100000<false>)->Name("BM_DAZPanel2d_Find3DPointFrom2D_100000")->Unit(benchmark::kMillisecond);

// 100 panels of four 500-point edge records each, in the system's own dialect.
const std::string& CuttingText()
{
    static const std::string text = [] {
        std::string s;
        char buf[64];
        for (int p = 0; p < 100; ++p) {
            s += "1A 6 PANEL\n";
            for (int e = 0; e < 4; ++e) {
                s += "1A P 0 C 0 0 0\nA 500";
                for (int k = 0; k < 500; ++k) {
                    // Point k = 4 of edge 1 in panel 2 reads " (2.0000,80.0400)". The space stands
                    // only in front, so a point is a single word to the bare scan; the longest
                    // takes 21 characters, well within buf.
                    std::snprintf(buf, sizeof buf, " (%.4f,%.4f)", k * 0.25 + e, p * 40.0 + k * 0.01);
                    s += buf;
                }
                s += " 0 0\n";
            }
            s += "0\n";
        }
        return s;
    }();
    return text;
}

void BM_DAZPanel2d_LoadFromFile_100Panels(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream in(CuttingText());
        int read = 0;
        // All panels come from one stream in turn, so each load has to stop exactly where the next
        // panel begins.
        for (int p = 0; p < 100; ++p) {
            DAZPanel2d panel;
            read += panel.LoadFromFile(in, "Velt-Studio") ? 1 : 0;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_DAZPanel2d_LoadFromFile_100Panels)->Unit(benchmark::kMillisecond);

// The reference: every whitespace-separated word of the same text, nothing parsed.
void BM_DAZPanel2d_BareTokenScan_100Panels(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream in(CuttingText());
        std::string word;
        // Each panel has 2048 words: 3 in its head, 511 in each of four edges and the closing 0. A
        // full scan therefore counts 204,800.
        size_t words = 0;
        while (in >> word)
            ++words;
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_DAZPanel2d_BareTokenScan_100Panels)->Unit(benchmark::kMillisecond);

} // namespace
