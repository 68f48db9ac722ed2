// Writing the aero grid of a 200 x 200 sail mesh record (about 80,000 facets) as STL and
// its grid file; fprintf of the same numbers to the same kind of file is the floor.
#include "document/CSailMeshRecord.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Points along each side, so 199 x 199 cells of two triangles each: 79,202 facets.
constexpr int kStlSide = 200;

std::vector<Point3d> StlLattice()
{
    std::vector<Point3d> lattice;
    // The column index runs fastest, so point (i, j) sits at i + 200 * j. The facet indices in
    // StlFprintfFloor are built on this order.
    for (int j = 0; j < kStlSide; ++j)
        for (int i = 0; i < kStlSide; ++i)
            lattice.emplace_back(0.05 * i, 0.003 * ((i * j) % 17), 0.1 * j);
    return lattice;
}

std::string StlBenchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void StlWriteMesh(benchmark::State& state)
{
    const std::vector<Point3d> lattice = StlLattice();
    const CSailMeshRecord record("Main 1.2", lattice.data(), kStlSide, kStlSide, CBasicSail::Main);
    const std::string path = StlBenchPath("quorr-bench-aero.stl");
    // Every pass writes to the same path. The files are removed only after the loop, so deleting
    // them is not timed.
    for (auto _ : state)
        record.WriteSTL(path.c_str(), false, 0.0);
    std::filesystem::remove(path);
    std::filesystem::remove(StlBenchPath("quorr-bench-aero.x"));
}

// The floor: the same facets and grid values with fprintf through the same text file.
void StlFprintfFloor(benchmark::State& state)
{
    const std::vector<Point3d> lattice = StlLattice();
    const std::string path = StlBenchPath("quorr-bench-floor.stl");
    const std::string grid = StlBenchPath("quorr-bench-floor.x");
    for (auto _ : state) {
        // The writer is made inside the loop, so opening the file and the commit count towards the
        // floor.
        platform::TextFileWriter out(path.c_str());
        std::FILE* f = out.Stream();
        std::fputs("solid MAIN_Main_1_2_centre\n", f);
        for (int r = 0; r + 1 < kStlSide; ++r)
            for (int c = 0; c + 1 < kStlSide; ++c) {
                const int b = c + kStlSide * r;
                // Both triangles share the diagonal from b + 1 to b + kStlSide. For b = 0 they are
                // {0, 200, 1} and {1, 200, 201}.
                const int facets[2][3] = {{b, b + kStlSide, b + 1}, {b + 1, b + kStlSide, b + kStlSide + 1}};
                for (const int* t : facets) {
                    // The normal is constant: three numbers are formatted, but no cross product is
                    // taken.
                    std::fprintf(f, "facet normal %g %g %g\n", 0.0, -1.0, 0.0);
                    std::fputs("\touter loop\n", f);
                    for (int k = 0; k < 3; ++k) {
                        const Point3d& p = lattice[static_cast<size_t>(t[k])];
                        std::fprintf(f, "\t\tvertex %g %g %g\n", p.x, p.y, p.z);
                    }
                    std::fputs("\tendloop\nendfacet\n", f);
                }
            }
        std::fputs("endsolid MAIN_Main_1_2_centre\n", f);
        out.Commit();
        platform::TextFileWriter x(grid.c_str());
        // All x values come first, then all y, then all z: 120,000 lines of one number each.
        for (int axis = 0; axis < 3; ++axis)
            for (const Point3d& p : lattice)
                std::fprintf(x.Stream(), "%20s%.15g\n", "\t", p[axis]);
        x.Commit();
    }
    std::filesystem::remove(path);
    std::filesystem::remove(grid);
}

} // namespace

BENCHMARK(StlWriteMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(StlFprintfFloor)->Unit(benchmark::kMillisecond);
