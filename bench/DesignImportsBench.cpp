// The design imports at work: joining 5,000 outline pieces into perimeters beside a
// plain join of the same pieces by sorted end points, the head paths of a three-string
// yarn head along a 1,000-point path on a curved mold, and the panel-file mold's
// depths at 100,000 points beside the bare triangle tests over the same triangles.
#include "exchange/DXFData.h"
#include "geometry/GeomUtil.h"
#include "output/DXFSailMold.h"
#include "output/imports/CDidArevSailMold.h"
#include "output/imports/DXFFiberGroup.h"

#include "support/ScratchFolder.h"
#include "support/TestMold.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// n pieces (metres) closing into triangles of three, shuffled within each triangle so
// the join has to search, each piece a 10-point polyline.
DXFData TrianglePieces(int n)
{
    // Only whole triangles are made, so a remainder of n is dropped: 5000 gives 1666 triangles,
    // that is 4998 pieces.
    DXFData data;
    std::mt19937 random(7);
    const auto line = [](Point3d a, Point3d b) {
        auto piece = std::make_unique<DXFData::DXFPolyline>();
        piece->layer = "PERIMETER";
        // Dividing by 9 puts the first of the ten points on a and the last on b, so neighbouring
        // pieces meet at their corners to within rounding.
        for (int k = 0; k < 10; ++k)
            piece->points.push_back(a + (b - a) * (k / 9.0));
        return piece;
    };
    for (int t = 0; t < n / 3; ++t) {
        // Triangles stand 5 apart and are 4 wide, so no two of them share an end point and a join
        // cannot run from one into the next.
        const Point3d o(5.0 * t, 0.0, 0.0);
        const Point3d corners[3] = {o, o + Point3d(4, 0, 0), o + Point3d(1, 0, 3)};
        int order[3] = {0, 1, 2};
        // The first piece keeps its place and only the other two may swap. In the order 0, 2, 1
        // the second piece starts at corner 2 while the first ended at corner 1, so taking pieces
        // in file order would not close the outline.
        std::shuffle(order + 1, order + 3, random);
        for (int k : order)
            data.AddPolyline(line(corners[k], corners[(k + 1) % 3]));
    }
    return data;
}

void BM_DXFSailMold_MakePerimeter_Pieces(benchmark::State& state)
{
    const DXFData data = TrianglePieces(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The mold is new each round, but the pieces are shared by all rounds; the cast only fits
        // the parameter type, and the rounds stay alike as long as the call leaves the pieces as
        // they were.
        DXFSailMold mold("bench.dxf");
        mold.CreatePerimetersFromDXFData(const_cast<DXFData*>(&data));
        benchmark::DoNotOptimize(mold.GetNumPerimeters());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DXFSailMold_MakePerimeter_Pieces)->Arg(500)->Arg(5000);

// The plain join: every end point in a sorted map, each outline walked piece to piece.
void BM_PlainJoin_SortedEndPoints_Pieces(benchmark::State& state)
{
    const DXFData data = TrianglePieces(static_cast<int>(state.range(0)));
    // Rounds x and z to a tenth of a millimetre, so ends that differ by rounding error still get
    // equal keys: 4.00003 and 4.0 both give 40000. The y coordinate is left out because all pieces
    // lie at y = 0.
    const auto key = [](const Point3d& p) { return std::make_pair(std::lround(p.x * 1e4), std::lround(p.z * 1e4)); };
    for (auto _ : state) {
        // A multimap, since every corner is the end of two pieces; each piece is entered twice,
        // once for each end, under its index.
        std::multimap<std::pair<long, long>, size_t> ends;
        const auto& pieces = data.GetPolylines();
        for (size_t i = 0; i < pieces.size(); ++i) {
            ends.emplace(key(pieces[i]->points.front()), i);
            ends.emplace(key(pieces[i]->points.back()), i);
        }
        std::vector<bool> used(pieces.size(), false);
        int outlines = 0;
        for (size_t start = 0; start < pieces.size(); ++start) {
            if (used[start])
                continue;
            used[start] = true;
            std::vector<Point3d> outline = pieces[start]->points;
            // The outline grows at its back only, which is enough for closed outlines. It stops
            // when no unused piece touches the back, as happens once a triangle is closed and both
            // pieces at its first corner are used.
            for (bool joined = true; joined;) {
                joined = false;
                const auto range = ends.equal_range(key(outline.back()));
                for (auto it = range.first; it != range.second; ++it)
                    if (!used[it->second]) {
                        const auto& p = pieces[it->second]->points;
                        // A piece found by its last point is appended backwards. Either way its
                        // first appended point is skipped, being the outline's back already, so a
                        // triangle comes to 10 + 9 + 9 = 28 points.
                        const bool forward = key(p.front()) == key(outline.back());
                        if (forward)
                            outline.insert(outline.end(), p.begin() + 1, p.end());
                        else
                            outline.insert(outline.end(), p.rbegin() + 1, p.rend());
                        used[it->second] = true;
                        joined = true;
                        // The back has moved, so the range found for the old end no longer applies
                        // and has to be looked up again.
                        break;
                    }
            }
            // Counts the outlines whose two ends meet: 1666 for an argument of 5000.
            outlines += key(outline.front()) == key(outline.back()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(outlines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainJoin_SortedEndPoints_Pieces)->Arg(500)->Arg(5000);

// copy_parallel through BuildAllPaths: three strings beside a path of n points on a
// cambered mold, so that every point takes corrections.
void BM_DXFFiberGroup_CopyParallel_PathPoints(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    testsupport::TestMold mold(1e6, 1e6, 8e5, 300000.0);
    for (auto _ : state) {
        // Each round needs a group without head paths from the round before. The path must be
        // added before its points are offset through GetPath(0), and the heads parsed before the
        // timed BuildAllPaths; only the mold is shared between rounds.
        state.PauseTiming();
        CString name("Fibres");
        DXFFiberGroup group(name, &mold);
        polyLine3d path;
        // Runs at x = 2 from z = 0.5 to z = 5.5. The division by n - 1 needs at least two points.
        for (int i = 0; i < n; ++i)
            path.points.emplace_back(2.0, 0.0, 0.5 + 5.0 * i / (n - 1));
        group.AddNewPath(path);
        for (Point3d& p : group.GetPath(0)->points)
            mold.ComputeOffset(p);
        CString head("Fibres:3 10 10:x:x:x:<LEFT>");
        group.ParseYarnHeadsTextForConfig(head);
        state.ResumeTiming();
        group.BuildAllPaths();
        benchmark::DoNotOptimize(group.GetNumHeadPaths());
    }
    // One item is one path point for one string, so a path of 1000 points counts 3000 a round.
    state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(BM_DXFFiberGroup_CopyParallel_PathPoints)->Arg(100)->Arg(1000);

// A panel file of 10 panels, 41 stations on each long side, a gentle camber.
struct BenchPanelFile {
    // Declared before the mold, so the folder is destroyed after it.
    testsupport::ScratchFolder folder;
    std::unique_ptr<CDidArevSailMold> mold;
    BenchPanelFile()
    {
        std::string text = "bench\n0\n0\n0,0,0\n0\n";
        char line[96];
        for (int p = 0; p < 10; ++p) {
            const double z0 = 1000.0 * p, z1 = z0 + 1000.0;
            // The upper width of a panel is the lower width of the next, from 4000 and 3700 in the
            // first to 1300 and 1000 in the last, so neighbours share their long side.
            const double w0 = 4000.0 - 300.0 * p, w1 = w0 - 300.0;
            text += "P\n" + std::to_string(p) + "\n41\n";
            for (int k = 0; k <= 40; ++k) {
                // The depth is 0 at both ends, where the two-point short sides join on, and
                // reaches 200 * 20 * 20 / 1600 = 50 at k = 20. The four sides follow one another
                // round the panel, so the lower one is written from right to left.
                std::snprintf(line, sizeof line, "%g,%g,%g\n", w1 * k / 40.0, z1, 200.0 * k * (40 - k) / 1600.0);
                text += line;
            }
            text += "2\n" + std::to_string(w1) + "," + std::to_string(z1) + ",0\n" + std::to_string(w0) + "," +
                    std::to_string(z0) + ",0\n41\n";
            for (int k = 40; k >= 0; --k) {
                std::snprintf(line, sizeof line, "%g,%g,%g\n", w0 * k / 40.0, z0, 200.0 * k * (40 - k) / 1600.0);
                text += line;
            }
            text += "2\n0," + std::to_string(z0) + ",0\n0," + std::to_string(z1) + ",0\n";
        }
        const std::string path = folder / "bench.pan";
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the mold is given the path.
        std::ofstream(path, std::ios::binary) << text;
        mold = std::make_unique<CDidArevSailMold>(CString(path.c_str()), nullptr);
    }
};

std::vector<Point3d> BenchPanelPoints(int n)
{
    // The fixed seed gives both point benchmarks the same points for the same n.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0.0, 350000.0), z(0.0, 1000000.0);
    std::vector<Point3d> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(x(random), 0.0, z(random));
    return points;
}

void BM_CDidArevSailMold_ComputeOffset_Points(benchmark::State& state)
{
    BenchPanelFile file;
    const std::vector<Point3d> points = BenchPanelPoints(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int hits = 0;
        // Taken by copy, because ComputeOffset may write to its point and the next round has to
        // start from the same input.
        for (Point3d p : points)
            hits += file.mold->ComputeOffset(p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CDidArevSailMold_ComputeOffset_Points)->Arg(10000)->Arg(100000);

// The same triangles tested in a plain loop, stopping at the first panel with a hit.
void BM_TriangleInsideTest_PanelTriangles_Points(benchmark::State& state)
{
    BenchPanelFile file;
    const std::vector<Point3d> points = BenchPanelPoints(static_cast<int>(state.range(0)));
    std::vector<std::vector<Point2d>> panels;
    for (const CDidArevSailMold::PanelRecord& r : file.mold->GetPanels()) {
        std::vector<Point2d> tris;
        const auto& f = r.edges[0];
        const auto& t = r.edges[2];
        // The two long sides run in opposite directions, so point i of one faces point n - 1 - i
        // of the other. With 41 points, i = 0 gives the triangles f0, f1, t40 and f1, t40, t39; a
        // panel has 80 triangles.
        const size_t n = std::min(f.size(), t.size());
        for (size_t i = 0; i + 1 < n; ++i) {
            for (const Point3d& q : {f[i], f[i + 1], t[n - 1 - i], f[i + 1], t[n - 1 - i], t[n - 2 - i]})
                tris.emplace_back(q.x, q.z);
        }
        panels.push_back(std::move(tris));
    }
    for (auto _ : state) {
        int hits = 0;
        for (const Point3d& p : points) {
            const Point2d flat(p.x, p.z);
            for (const std::vector<Point2d>& tris : panels) {
                bool hit = false;
                // The test stands before the "or", so every triangle of a panel is tested even
                // after a hit. A point outside all ten panels costs 800 tests, one in the first
                // panel 80.
                for (size_t k = 0; k + 2 < tris.size(); k += 3)
                    hit = GeomUtil::TriangleInsideTest(tris[k], tris[k + 1], tris[k + 2], flat, 0.0) || hit;
                if (hit) {
                    ++hits;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangleInsideTest_PanelTriangles_Points)->Arg(10000)->Arg(100000);

} // namespace
