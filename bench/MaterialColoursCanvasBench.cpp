// One paint of the material colours preview for the reference main's cross-cut
// pattern (fit, panel fills, outline, seams and labels through the GDI+ surface into
// the back buffer, with the frame), beside a plain Cairo fill of the same panel
// polygons: what the zone drawing and the surface add to the fills alone.
#include "cutting/zones/ui_rect.h"
#include "sail/CBasicSail.h"
#include "viewer/core/CMaterialColoursDlg.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/demo/ReferenceProject.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

namespace {

constexpr int kWidth = 425;
constexpr int kHeight = 308;

struct MaterialCanvasBenchFixture {
    CSailglanceDoc doc;
    std::unique_ptr<CMaterialColoursWnd> canvas;
    std::vector<std::vector<Point2i>> polygons;
    MaterialCanvasBenchFixture()
    {
        referenceproject::FillReferenceProject(doc, true);
        canvas = std::make_unique<CMaterialColoursWnd>(doc.GetSail(0));
        canvas->Paint(kWidth, kHeight);
        for (const ui_rect* area : canvas->PanelAreas())
            polygons.push_back(CMaterialColoursWnd::PanelPolygon(*area));
    }
};

MaterialCanvasBenchFixture& MaterialCanvasBench()
{
    static MaterialCanvasBenchFixture fixture;
    return fixture;
}

void BM_MaterialColoursCanvasPaint(benchmark::State& state)
{
    MaterialCanvasBenchFixture& f = MaterialCanvasBench();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.canvas->Paint(kWidth, kHeight));
    state.counters["panels"] = static_cast<double>(f.polygons.size());
}
BENCHMARK(BM_MaterialColoursCanvasPaint)->Unit(benchmark::kMicrosecond);

void BM_MaterialColoursPlainCairoFill(benchmark::State& state)
{
    MaterialCanvasBenchFixture& f = MaterialCanvasBench();
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0xF2 / 255.0, 0xD9 / 255.0, 0xCC / 255.0);
        cairo_paint(cr);
        int k = 0;
        for (const std::vector<Point2i>& polygon : f.polygons) {
            cairo_move_to(cr, polygon[0].x, polygon[0].y);
            for (std::size_t i = 1; i < polygon.size(); ++i)
                cairo_line_to(cr, polygon[i].x, polygon[i].y);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, (k % 3) / 3.0, 0.5, 0.8);
            cairo_fill(cr);
            ++k;
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    state.counters["panels"] = static_cast<double>(f.polygons.size());
}
BENCHMARK(BM_MaterialColoursPlainCairoFill)->Unit(benchmark::kMicrosecond);

} // namespace
