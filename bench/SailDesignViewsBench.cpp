// The reference main's 2D design views at 1920 x 1080 on the Cairo canvas (outline,
// details, luff and leech with their labels, rig), beside the same primitives replayed
// straight onto the canvas: the second is the floor the sail's own mapping adds to.
#include "DesignViews.h"
#include "ReferenceDesigns.h"
#include "platform/CairoCanvas.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

struct ViewedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    ViewedMain()
    {
        // Built once, so that the timing is the drawing's.
        platform::RecordingCanvas warm(kViewWidth, kViewHeight);
        Gdiplus::Graphics g(&warm);
        referencedesigns::DrawDesignView(g, *main, kViewWidth, kViewHeight);
    }
};

void SailDesignViewsGdiPlus(benchmark::State& state)
{
    ViewedMain viewed;
    platform::CairoCanvas canvas(kViewWidth, kViewHeight, platform::Rgba{255, 255, 255, 255});
    for (auto _ : state) {
        Gdiplus::Graphics g(&canvas);
        referencedesigns::DrawDesignView(g, *viewed.main, kViewWidth, kViewHeight);
        canvas.Flush();
    }
}
BENCHMARK(SailDesignViewsGdiPlus)->Unit(benchmark::kMillisecond);

void SailDesignViewsStraightOnCairo(benchmark::State& state)
{
    ViewedMain viewed;
    platform::RecordingCanvas recorded(kViewWidth, kViewHeight);
    {
        Gdiplus::Graphics g(&recorded);
        referencedesigns::DrawDesignView(g, *viewed.main, kViewWidth, kViewHeight);
    }
    platform::CairoCanvas canvas(kViewWidth, kViewHeight, platform::Rgba{255, 255, 255, 255});
    for (auto _ : state) {
        for (const platform::RecordingCanvas::Primitive& p : recorded.Primitives()) {
            switch (p.kind) {
            case platform::RecordingCanvas::Kind::Polyline:
                canvas.StrokePolyline(p.points, p.closed, p.pen);
                break;
            case platform::RecordingCanvas::Kind::Polygon:
                canvas.FillPolygon(p.points, p.fillRule, p.brush);
                break;
            case platform::RecordingCanvas::Kind::FillEllipse:
                canvas.FillEllipse(p.rect, p.brush);
                break;
            case platform::RecordingCanvas::Kind::FillRectangle:
                canvas.FillRectangle(p.rect, p.brush);
                break;
            case platform::RecordingCanvas::Kind::Text:
                canvas.DrawText(p.points.front(), p.text, p.font, p.colour);
                break;
            default:
                break;
            }
        }
        canvas.Flush();
    }
}
BENCHMARK(SailDesignViewsStraightOnCairo)->Unit(benchmark::kMillisecond);

} // namespace
