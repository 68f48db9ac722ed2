// The radial gore's own work on the reference main's lower half laid as a radial-aft
// zone of 30 gores: each gore developed again (beside the same strips unfolded from
// straight chords), each gore written to a writer that only counts (beside a plain copy
// of the same points), and the corner smoothing of a 200-point line.
#include "PatternedMain.h"
#include "cutting/panels/RadialPanel2d.h"
#include "exchange/panelWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRadialGores = 30;

// The zone's gores, developed with their seams once.
struct RadialGores : patternedmain::PatternedMain {
    CSailZone& zone;
    CSailZoneContents& contents;
    std::vector<RadialPanel2d*> gores;

    RadialGores() : zone(Split()), contents(zone.GetZoneData())
    {
        contents.SetRadialSeamWidth(1500);
        contents.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        contents.AddRadialPanelsAft(&zone, kRadialGores, 0.0, PanelEnums::SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                                    PanelEnums::MATERIAL_ALIGNMENT_0);
        contents.DevelopPanels(&pattern, sail.get(), &zone, true);
        for (const auto& panel : contents.GetPanelSet())
            if (auto* gore = dynamic_cast<RadialPanel2d*>(panel.get()))
                gores.push_back(gore);
    }
    CSailZone& Split()
    {
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        return *root.GetSubZone(0);
    }
};

void BM_RadialGoresDevelop(benchmark::State& state)
{
    RadialGores g;
    SailSurface& surface = g.sail->GetSurface(0.0);
    for (auto _ : state) {
        for (RadialPanel2d* gore : g.gores)
            gore->DevelopPanel(true, surface, false, false);
        benchmark::DoNotOptimize(g.gores.front());
    }
    state.counters["gores"] = static_cast<double>(g.gores.size());
}
BENCHMARK(BM_RadialGoresDevelop)->Unit(benchmark::kMillisecond);

// The reference: the same triangles of every gore unfolded in their order from the
// straight chords of their corners (no surface lengths), each new corner laid off by
// the cosine rule from the side it shares.
void BM_RadialGoresUnfoldFromChords(benchmark::State& state)
{
    RadialGores g;
    struct Strip {
        std::vector<Point3d> sail;
        std::vector<Point3i> tris;
    };
    std::vector<Strip> strips;
    for (RadialPanel2d* gore : g.gores) {
        int n = 0;
        int nt = 0;
        const Point3i* p = gore->GetPoints3d(n);
        const Point3i* t = gore->GetTris(nt);
        Strip s;
        for (int i = 0; i < n; ++i)
            s.sail.emplace_back(p[i]);
        s.tris.assign(t, t + nt);
        strips.push_back(std::move(s));
    }
    std::vector<Point2d> flat;
    for (auto _ : state) {
        for (const Strip& s : strips) {
            flat.assign(s.sail.size(), Point2d(0.0, 0.0));
            const auto chord = [&](int i, int j) {
                return (s.sail[static_cast<size_t>(i)] - s.sail[static_cast<size_t>(j)]).norm();
            };
            for (size_t k = 0; k < s.tris.size(); ++k) {
                const int a = s.tris[k].x, b = s.tris[k].y, c = s.tris[k].z;
                if (k == 0)
                    flat[static_cast<size_t>(b)] = Point2d(chord(a, b), 0.0);
                const double ab = chord(a, b), ac = chord(a, c), bc = chord(b, c);
                const double cosine = ab * ac > 0.0 ? (ab * ab + ac * ac - bc * bc) / (2.0 * ab * ac) : 1.0;
                const Point2d along = flat[static_cast<size_t>(b)] - flat[static_cast<size_t>(a)];
                const double len = along.norm();
                const Point2d u = len > 0.0 ? along * (1.0 / len) : Point2d(1.0, 0.0);
                flat[static_cast<size_t>(c)] =
                    flat[static_cast<size_t>(a)] + u.rotate(std::acos(std::clamp(cosine, -1.0, 1.0))) * ac;
            }
            benchmark::DoNotOptimize(flat.data());
        }
    }
    state.counters["gores"] = static_cast<double>(strips.size());
}
BENCHMARK(BM_RadialGoresUnfoldFromChords)->Unit(benchmark::kMillisecond);

// Counts what it is given and keeps nothing.
class CountingPanelWriter : public panelWriter {
public:
    CountingPanelWriter() : panelWriter(false, ".count", true) {}
    long points = 0;
    int StartDocument(int) override { return 1; }
    int EndDocument() override { return 1; }
    int SetOffset(Point2d) override { return 1; }
    int StartPattern(Point2d, double, char*, Point2d) override { return 1; }
    int EndPattern() override { return 1; }
    int WritePolyLine(char*, int, int, Point2d* p, int n, bool) override
    {
        benchmark::DoNotOptimize(p);
        points += n;
        return 1;
    }
    int WritePolySpline(char*, int, int, Point2d* p, int n, bool) override
    {
        benchmark::DoNotOptimize(p);
        points += n;
        return 1;
    }
    int WriteNativeString(char*, char* text, Point2d, double, double) override
    {
        benchmark::DoNotOptimize(text);
        return 1;
    }
};

void BM_RadialGoresWrite(benchmark::State& state)
{
    RadialGores g;
    CountingPanelWriter writer;
    for (auto _ : state) {
        for (RadialPanel2d* gore : g.gores)
            benchmark::DoNotOptimize(gore->Write(writer, "G", Point2d(0.0, 0.0), true, -1));
    }
    state.counters["gores"] = static_cast<double>(g.gores.size());
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(writer.points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RadialGoresWrite)->Unit(benchmark::kMillisecond);

// The reference: the same cut, seam and detail points copied out once per gore.
void BM_RadialGoresCopyPoints(benchmark::State& state)
{
    RadialGores g;
    std::vector<std::vector<Point2d>> lines;
    for (RadialPanel2d* gore : g.gores)
        for (int s = 0; s < RadialPanel2d::kSlots; ++s)
            for (bool seam : {false, true}) {
                int n = 0;
                const Point2d* l = seam ? gore->GetSeam(s, n) : gore->GetCut(s, n);
                if (l != nullptr && n > 0)
                    lines.emplace_back(l, l + n);
            }
    std::vector<Point2d> out;
    for (auto _ : state) {
        for (const auto& l : lines) {
            out.assign(l.begin(), l.end());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_RadialGoresCopyPoints)->Unit(benchmark::kMillisecond);

// The corner smoothing in reach.
struct Smoothing : RadialPanel2d {
    using RadialPanel2d::SmoothSharpCorners;
};

// A 200-point zig-zag whose every corner turns 60 degrees, against a 30-degree limit.
std::vector<Point2d> ZigZag()
{
    std::vector<Point2d> line;
    for (int i = 0; i < 200; ++i)
        line.emplace_back(1000.0 * i, (i % 2) * 1000.0 * std::tan(30.0 * modelunits::kDegree));
    return line;
}

void BM_RadialSmoothSharpCorners200(benchmark::State& state)
{
    std::vector<Point2d> line = ZigZag();
    const double limit = 30.0 * modelunits::kDegree;
    int n = 0;
    for (auto _ : state) {
        std::unique_ptr<Point2d[]> smoothed(Smoothing::SmoothSharpCorners(line.data(), 200, limit, n));
        benchmark::DoNotOptimize(smoothed.get());
    }
    state.counters["points"] = n;
}
BENCHMARK(BM_RadialSmoothSharpCorners200)->Unit(benchmark::kMicrosecond);

// The reference: the same 200 points copied into a fresh array.
void BM_RadialCopy200Points(benchmark::State& state)
{
    std::vector<Point2d> line = ZigZag();
    for (auto _ : state) {
        std::unique_ptr<Point2d[]> copy(new Point2d[line.size()]);
        std::copy(line.begin(), line.end(), copy.get());
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_RadialCopy200Points)->Unit(benchmark::kMicrosecond);

} // namespace
