// The DXF writer and reader beside dxflib doing the same work: Bezier patches written
// as 3DFACEs (400 a patch, through CDXFRenderer and through DL_Dxf::write3dFace of the
// same faces), and a drawing of LINEs read (DXFReader::ReadFile and DL_Dxf::in). The
// pairs are read side by side: the writer within 1.5 times dxflib, the reader within 2.
#include "exchange/CDXFRenderer.h"
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string DxfBenchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// The 16 control points of patch i: a gently curved metre square, each patch beside
// the one before.
std::vector<Point3d> DxfBenchPatch(int i)
{
    std::vector<Point3d> control;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            control.emplace_back(i * 100000.0 + c * 33333.0, (r == 1 || r == 2) * 5000.0 + c * 1000.0, r * 33333.0);
    return control;
}

void CDXFRenderer_WriteBezierPatches(benchmark::State& state)
{
    const int patches = static_cast<int>(state.range(0));
    const std::string path = DxfBenchPath("quorr-bench-patches.dxf");
    std::vector<std::vector<Point3d>> controls;
    for (int i = 0; i < patches; ++i)
        controls.push_back(DxfBenchPatch(i));
    for (auto _ : state) {
        CDXFRenderer w(path.c_str());
        w.StartDocument();
        w.StartBlock("patches", "0", Point3d(), Point3d());
        for (auto& control : controls)
            w.WriteBezierSurface(4, 4, control.data());
        w.EndBlock("patches");
        w.EndDocument();
    }
    state.SetItemsProcessed(state.iterations() * patches * 400);
    std::remove(path.c_str());
}
BENCHMARK(CDXFRenderer_WriteBezierPatches)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The same faces in the same unit, tessellated before the timing starts.
void Dxflib_Write3dFaceSameFaces(benchmark::State& state)
{
    const int patches = static_cast<int>(state.range(0));
    const std::string path = DxfBenchPath("quorr-bench-dxflib-faces.dxf");
    const GlobalSettings& settings = *GetGlobalSettings();
    std::vector<DL_3dFaceData> faces;
    for (int i = 0; i < patches; ++i) {
        std::vector<Point3d> control = DxfBenchPatch(i);
        CubicBezierPatch patch(control.data());
        const std::unique_ptr<Point3i[]> grid(patch.Evaluate(0.05, 0.05));
        auto at = [&](int r, int c) { return settings.ToDXFUnits(grid[static_cast<size_t>(r * 21 + c)]); };
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c) {
                const Point3d a = at(r, c), b = at(r, c + 1), d = at(r + 1, c + 1), e = at(r + 1, c);
                faces.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, d.x, d.y, d.z, e.x, e.y, e.z);
            }
    }
    const DL_Attributes attributes("0", 256, 0, "CONTINUOUS", 1.0);
    for (auto _ : state) {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1009));
        dw->sectionEntities();
        for (const DL_3dFaceData& face : faces)
            dxf.write3dFace(*dw, face, attributes);
        dw->sectionEnd();
        dw->dxfEOF();
        dw->close();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(faces.size()));
    std::remove(path.c_str());
}
BENCHMARK(Dxflib_Write3dFaceSameFaces)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A drawing of n LINEs, each starting where the one before ended, in R12 form.
std::string DxfBenchLines(int n)
{
    const std::string path = DxfBenchPath("quorr-bench-lines-" + std::to_string(n) + ".dxf");
    if (std::filesystem::exists(path))
        return path;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("0\nSECTION\n2\nENTITIES\n", f);
    for (int i = 0; i < n; ++i)
        std::fprintf(f, "0\nLINE\n8\n0\n10\n%.4f\n20\n%.4f\n30\n0.0\n11\n%.4f\n21\n%.4f\n31\n0.0\n", i * 1.5,
                     (i % 7) * 0.25, (i + 1) * 1.5, ((i + 1) % 7) * 0.25);
    std::fputs("0\nENDSEC\n0\nEOF\n", f);
    std::fclose(f);
    return path;
}

void DXFReader_ReadFileOfLines(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = DxfBenchLines(n);
    for (auto _ : state) {
        DXFData data;
        benchmark::DoNotOptimize(DXFReader::ReadFile(path, data));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(DXFReader_ReadFileOfLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// dxflib's reader keeping each line's two points, as the reader keeps its points.
class DxfBenchLineKeeper : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData& d) override
    {
        points.emplace_back(d.x1, d.z1, d.y1);
        points.emplace_back(d.x2, d.z2, d.y2);
    }
    std::vector<Point3d> points;
};

void Dxflib_InSameLines(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string path = DxfBenchLines(n);
    for (auto _ : state) {
        DxfBenchLineKeeper keeper;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &keeper));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Dxflib_InSameLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
