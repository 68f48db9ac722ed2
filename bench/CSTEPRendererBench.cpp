// Writing a polyface mesh of 10 000 quads (a cambered 100 x 100 sheet) as a STEP file,
// StartDocument through EndDocument, beside OpenCASCADE's STEPControl_Writer writing
// the same quads as bilinear faces built before the timing: ours should take no longer.
#include "exchange/CSTEPRenderer.h"
#include "geometry/ModelRounding.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BezierSurface.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kStepBenchSide = 100;

// Corner (i, j) of the sheet in model units: 10 m by 10 m with 0.5 m of camber.
Point3d StepBenchCorner(int i, int j)
{
    const double s = static_cast<double>(i) / kStepBenchSide;
    return Point3d(1000000.0 * s, 50000.0 * std::sin(modelunits::kPi * s), 1000000.0 * j / kStepBenchSide);
}

std::string StepBenchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void CSTEPRendererPolyfaceMesh(benchmark::State& state)
{
    const std::string path = StepBenchPath("quorr-bench-polyface.step");
    for (auto _ : state) {
        CSTEPRenderer writer(CString(path.c_str()));
        writer.StartDocument();
        MeshWriter& mesh = writer;
        mesh.StartPolyFaceMesh();
        for (int j = 0; j < kStepBenchSide; ++j)
            for (int i = 0; i < kStepBenchSide; ++i)
                writer.WriteFace(StepBenchCorner(i, j), StepBenchCorner(i + 1, j), StepBenchCorner(i, j + 1),
                                 StepBenchCorner(i + 1, j + 1));
        mesh.EndPolyFaceMesh();
        writer.EndDocument();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kStepBenchSide * kStepBenchSide);
}
BENCHMARK(CSTEPRendererPolyfaceMesh)->Unit(benchmark::kMillisecond);

void OcctStepWriterSameFaces(benchmark::State& state)
{
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (int j = 0; j < kStepBenchSide; ++j)
        for (int i = 0; i < kStepBenchSide; ++i) {
            TColgp_Array2OfPnt poles(1, 2, 1, 2);
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    // In millimetres, as the STEP writer writes by default.
                    const Point3d p = StepBenchCorner(i + b, j + a) * 0.01;
                    poles.SetValue(a + 1, b + 1, gp_Pnt(p.x, p.y, p.z));
                }
            builder.Add(faces, BRepBuilderAPI_MakeFace(new Geom_BezierSurface(poles), 1e-6).Face());
        }
    const std::string path = StepBenchPath("quorr-bench-occt.step");
    for (auto _ : state) {
        STEPControl_Writer writer;
        writer.Transfer(faces, STEPControl_AsIs);
        writer.Write(path.c_str());
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kStepBenchSide * kStepBenchSide);
}
BENCHMARK(OcctStepWriterSameFaces)->Unit(benchmark::kMillisecond);

} // namespace
