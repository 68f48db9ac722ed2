// Every bit of the surface samplings that callers store or compare: the patch grids and
// normals, the sail's drawing mesh and the plane cuts of a patch, of a surface and of a
// single curve, over a grid of steps and planes on a 10 m sail and on odd and
// degenerate patches. Each table entry digests all points, normals, counts and
// parameters of one operation; a changed digest means a changed result somewhere.
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/CubicBezierSurface.h"
#include "geometry/curves/SailSurface.h"

#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace surfacetest;

namespace {

// FNV-1a over the bytes of the results.
class Digest {
public:
    template <class T>
    void Add(const T* values, size_t n)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(values);
        for (size_t i = 0; i < n * sizeof(T); ++i)
            m_hash = (m_hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Add(const T& value)
    {
        Add(&value, 1);
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// The 10 m sail: luff raked forward, leech falling in, a 12 cm belly.
const Outline kDigestSail{1000000.0, 1000000.0, 0.1, 0.3};

template <class Surface>
std::unique_ptr<Surface> Sail(int bands)
{
    auto surface = std::make_unique<Surface>();
    Build(*surface, bands, kDigestSail, Belly(12000.0));
    surface->RebuildSurfaceTangents(false);
    return surface;
}

CubicBezierPatch* PatchNet(const std::function<Point3d(int i, int j)>& at)
{
    Point3d net[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net[4 * i + j] = at(i, j);
    return new CubicBezierPatch(net);
}

// The sail's patches and patches that meet the edge cases: flat, a saddle, collapsed
// edges (zero tangents, not-a-number normals), a single point, a straight line, far
// coordinates, mirrored, a few units across, and a net edited without a rebuild (the
// grids read the new net, the normals the old curves).
std::vector<std::unique_ptr<CubicBezierPatch>> Patches()
{
    std::vector<std::unique_ptr<CubicBezierPatch>> patches;
    auto sail = Sail<CubicBezierSurface>(3);
    for (auto it = sail->rbegin(); it != sail->rend(); ++it)
        patches.emplace_back(new CubicBezierPatch(**it));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(100000.0 * j, 0.0, 100000.0 * i); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(1e5 * j, 3000.0 * (i - 1.5) * (j - 1.5), 1e5 * i); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(i == 3 ? 150000.0 : 1e5 * j, 5000.0 * (j % 2), 1e5 * i); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(1e5 * j, 7000.0 * i * j, j == 0 ? 0.0 : 1e5 * i); }));
    patches.emplace_back(PatchNet([](int, int) { return Point3d(1234.0, 5678.0, 91011.0); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(1000.0 * (i + j), 2000.0 * (i + j), 3000.0 * (i + j)); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(3e8 * j - 4e8, 1e7 * (i - j) * (i + j), 2.5e8 * i + 1e8); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(7.5 - 1e5 * j, 4e4 * (i * j % 3), 9e4 * i - 0.5); }));
    patches.emplace_back(PatchNet([](int i, int j) { return Point3d(12.0 * j + i, 3.0 * i * j, 11.0 * i - j); }));
    CubicBezierPatch* edited = PatchNet([](int i, int j) { return Point3d(1e5 * j, 20000.0 * (i == j), 1e5 * i); });
    edited->SetControlPoint(1, 2, Point3i(190000, -50000, 110000));
    edited->reverse();
    patches.emplace_back(edited);
    return patches;
}

// Grid steps: exact and inexact divisors of 1, a step past 1, and refused steps.
const double kSteps[] = {0.05, 0.02, 0.1, 0.3, 0.4, 0.07, 1.0 / 3.0, 1.0, 1.5, 0.0, -0.1};

// Sample count of a grid side as the patch documents it.
size_t Side(double step) { return static_cast<size_t>(1 + static_cast<int>(1.0 / step)); }

struct Case {
    const char* operation;
    std::function<void(Digest&)> record;
    uint64_t digest;
};

const Case kCases[] = {
    {"CubicBezierPatch::GetSurfaceNormals",
     [](Digest& d) {
         for (auto& patch : Patches())
             for (double ds : kSteps)
                 for (double dt : kSteps) {
                     // The iso-curves the patch keeps are those of the last normal.
                     const BezierCurve* sCurve = patch->Evaluate_U(0.37);
                     const BezierCurve* tCurve = patch->Evaluate_V(0.37);
                     std::unique_ptr<Point3d[]> normals(patch->GetSurfaceNormals(ds, dt));
                     d.Add(normals != nullptr);
                     if (normals)
                         d.Add(normals.get(), Side(ds) * Side(dt));
                     for (int i = 0; i < 4; ++i) {
                         d.Add(sCurve->GetControlPoint(i));
                         d.Add(tCurve->GetControlPoint(i));
                     }
                 }
     },
     0x0f2dc01e74d9a620ULL},
    {"CubicBezierPatch::Evaluate",
     [](Digest& d) {
         for (auto& patch : Patches())
             for (double ds : kSteps)
                 for (double dt : kSteps) {
                     std::unique_ptr<Point3i[]> grid(patch->Evaluate(ds, dt));
                     d.Add(grid != nullptr);
                     if (grid)
                         d.Add(grid.get(), Side(ds) * Side(dt));
                 }
     },
     0x96a2ded840a65489ULL},
    {"CubicBezierPatch::Evaluate window",
     [](Digest& d) {
         for (auto& patch : Patches())
             for (double s0 : {0.0, 0.1, 1.0 / 3.0, 0.95, 1.0})
                 for (double ds : {0.05, 0.3, 1.0 / 7.0, 1.0})
                     for (double t0 : {0.0, 0.25, 0.99})
                         for (double dt : {0.05, 1.0 / 3.0, 0.4}) {
                             int ns = -1, nt = -1;
                             std::unique_ptr<Point3i[]> grid(patch->Evaluate(s0, ds, t0, dt, &ns, &nt));
                             d.Add(ns);
                             d.Add(nt);
                             d.Add(grid.get(), static_cast<size_t>(ns) * nt);
                         }
     },
     0x562b01242a858eddULL},
    {"SailSurface::GetSurfaceMesh",
     [](Digest& d) {
         for (int bands : {1, 2, 3, 8}) {
             auto sail = Sail<SailSurface>(bands);
             Point3i* points = nullptr;
             Point3d* normals = nullptr;
             int cols = 0, rows = 0;
             sail->GetSurfaceMesh(points, normals, cols, rows);
             std::unique_ptr<Point3i[]> ownedPoints(points);
             std::unique_ptr<Point3d[]> ownedNormals(normals);
             d.Add(cols);
             d.Add(rows);
             d.Add(points, static_cast<size_t>(cols) * rows);
             d.Add(normals, static_cast<size_t>(cols) * rows);
         }
     },
     0x9fe83121be1bd201ULL},
    {"CubicBezierPatch::PlaneIntersections",
     [](Digest& d) {
         for (auto& patch : Patches())
             for (int h = -20000; h <= 1020000; h += 61000)
                 for (Point3i n : {Point3i(0, 0, 1), Point3i(0, 0, -1), Point3i(1, 0, 3), Point3i(-2, 0, 5),
                                   Point3i(1, 0, 0), Point3i(-1, 0, 0), Point3i(3, 0, -1), Point3i(1, 1, 1)})
                     for (double step : {0.02, 0.1, 0.047}) {
                         Point3i* cut = nullptr;
                         const int m = patch->PlaneIntersections(Point3i(h / 2, 1000, h), n, step, &cut);
                         std::unique_ptr<Point3i[]> owned(cut);
                         d.Add(m);
                         d.Add(cut, m > 0 ? static_cast<size_t>(m) : 0);
                     }
     },
     0x176d321fb0dd6114ULL},
    {"CubicBezierSurface::PlaneIntersection",
     [](Digest& d) {
         for (int bands : {1, 2, 5}) {
             auto sail = Sail<CubicBezierSurface>(bands);
             for (int h = -20000; h <= 1020000; h += 17000)
                 for (Point3i n : {Point3i(0, 0, 1), Point3i(1, 0, 3), Point3i(-2, 0, 5), Point3i(1, 0, 0),
                                   Point3i(-1, 0, 0), Point3i(3, 0, -1)})
                     for (bool bottomUp : {true, false})
                         for (double step : {0.02, 0.1}) {
                             int count = -1;
                             std::unique_ptr<Point3i[]> cut(
                                 sail->PlaneIntersection(Point3i(h / 2, 0, h), n, bottomUp, step, count));
                             d.Add(count);
                             d.Add(cut.get(), count > 0 ? static_cast<size_t>(count) : 0);
                         }
         }
     },
     0x756e17be9c85aa05ULL},
    {"BezierCurve::PlaneIntersectPoint",
     [](Digest& d) {
         for (int k = 0; k < 3000; ++k) {
             BezierCurve curve;
             const Point3i control[4] = {Point3i(k * 7 % 1000, k % 13 * 100, 0),
                                         Point3i(k * 31 % 5000, k % 7 * 1000, 30000 + k),
                                         Point3i(k * 17 % 9000, -(k % 11) * 900, 70000 - 3 * k),
                                         Point3i(100000 - k, k % 5, 100000 + k % 17)};
             curve.SetControlPoints(control);
             const Point3d n((k % 9) - 4.0, 0.25 * (k % 3), 3.0 + (k % 4));
             Point3i out;
             double t = -1.0;
             const bool hit = curve.PlaneIntersectPoint(Point3i(50000, 0, k * 29 % 110000 - 5000), n, out, t);
             d.Add(hit);
             if (hit) {
                 d.Add(out);
                 d.Add(t);
             }
         }
     },
     0x9eadabe7db60c2f3ULL},
    // Hits and the parameter a search ends at, hit or miss: long nearly straight
    // curves as the sail's iso-curves are, bent and looping ones, tiny and far ones,
    // cut by planes of every lean, through them, beside them and touching their ends.
    {"BezierCurve::PlaneIntersectPoint, hit or miss",
     [](Digest& d) {
         uint64_t state = 0x2545f4914f6cdd1dULL;
         auto next = [&](int range) {
             state = state * 6364136223846793005ULL + 1442695040888963407ULL;
             return static_cast<int>((state >> 33) % static_cast<uint64_t>(2 * range + 1)) - range;
         };
         for (int k = 0; k < 20000; ++k) {
             const int scale = k % 4 == 0 ? 1000000 : k % 4 == 1 ? 60000 : k % 4 == 2 ? 40 : 30000000;
             const int bend = k % 3 == 0 ? 2 : scale / 3;
             Point3i control[4];
             control[0] = Point3i(next(scale), next(scale), next(scale));
             control[3] = Point3i(next(scale), next(scale), next(scale));
             for (int i = 1; i <= 2; ++i)
                 control[i] = Point3i(control[0].x + (control[3].x - control[0].x) / 3 * i + next(bend),
                                      control[0].y + (control[3].y - control[0].y) / 3 * i + next(bend),
                                      control[0].z + (control[3].z - control[0].z) / 3 * i + next(bend));
             BezierCurve curve;
             curve.SetControlPoints(control);
             const Point3d n(next(5), next(5) * 0.25, next(5) + (k % 7 == 0 ? 0.0 : 0.5));
             const int end = k % 11 == 0 ? 3 : 0;
             const Point3i through = k % 5 == 0 ? control[end] : Point3i(next(scale), next(scale), next(scale));
             Point3i out(-7, -7, -7);
             double t = -1.0;
             const bool hit = curve.PlaneIntersectPoint(through, n, out, t);
             d.Add(hit);
             d.Add(t);
             // A miss leaves no point to keep.
             if (hit)
                 d.Add(out);
         }
     },
     0x8cce5dc33d4e58b4ULL},
};

TEST(SurfaceSamplingDigest, EveryResultKeepsItsBits)
{
    for (const Case& c : kCases) {
        Digest d;
        c.record(d);
        EXPECT_EQ(d.Value(), c.digest) << c.operation << std::hex << ": 0x" << d.Value();
    }
}

} // namespace
