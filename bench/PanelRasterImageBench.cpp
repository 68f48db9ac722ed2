// A 50 x 50 picture grid laid onto a cross panel of the reference main developed between
// the cross cuts at 10 and 20 per cent, with 25 or 101 points on each seam: the mapping
// through the panel's triangles, the outline clearance and the growth to the outline.
#include "ReferenceCut.h"
#include "examples/reference/ReferenceDesigns.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/details/PanelRasterImage.h"
#include "sail/details/PanelRasterImage3dData.h"
#include "sail/detail/PanelStrip.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using referencecut::Cut;

void PanelRasterImage3dData_FlattenGridToPanel(benchmark::State& state)
{
    const int seam = static_cast<int>(state.range(0));
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::vector<Point3i> bottom = Cut(*main, 10, seam);
    const std::vector<Point3i> top = Cut(*main, 20, seam);
    std::vector<Point3i> points = bottom;
    points.insert(points.end(), top.begin(), top.end());
    int n = 0, nt = 0;
    Point3i* pts = newarray::Copy(points, n);
    Point3i* tris = newarray::Copy(panelstrip::Triangles(seam, seam), nt);
    CrossPanel2d panel(pts, n, tris, nt);
    std::vector<Point3i> left{bottom.front(), top.front()};
    std::vector<Point3i> right{bottom.back(), top.back()};
    panel.SetLeftPoints(left.data(), 2);
    panel.SetRightPoints(right.data(), 2);
    panel.DevelopPanel(false, main->GetSurface(0.0), false, false);

    constexpr int kDim = 50;
    std::vector<Point3i> grid(kDim * kDim);
    for (int y = 0; y < kDim; ++y) {
        const std::vector<Point3i> line = Cut(*main, 25.0 - 20.0 * y / (kDim - 1), kDim + 2);
        for (int x = 0; x < kDim; ++x)
            grid[static_cast<size_t>(y + x * kDim)] = line[static_cast<size_t>(x + 1)];
    }
    const PanelRasterImage3dData data(grid.data(), kDim, kDim, Point2d(1, 1), "logo.png");
    for (auto _ : state) {
        std::unique_ptr<PanelRasterImage> image(data.FlattenGridToPanel(&panel));
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(PanelRasterImage3dData_FlattenGridToPanel)->Arg(25)->Arg(101)->Unit(benchmark::kMicrosecond);

} // namespace
