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
    // Every primitive with the smoothing and clip it was drawn with, so the floor pays
    // for the same pixels (an image, of which the record keeps only the size, cannot
    // be replayed).
    using Kind = platform::RecordingCanvas::Kind;
    for (auto _ : state) {
        for (const platform::RecordingCanvas::Primitive& p : recorded.Primitives()) {
            canvas.SetAntialias(p.antialias);
            if (p.clip)
                canvas.SetClip(*p.clip);
            else
                canvas.ResetClip();
            switch (p.kind) {
            case Kind::Polyline: canvas.StrokePolyline(p.points, p.closed, p.pen); break;
            case Kind::Polygon: canvas.FillPolygon(p.points, p.fillRule, p.brush); break;
            case Kind::StrokeRectangle: canvas.StrokeRectangle(p.rect, p.pen); break;
            case Kind::FillRectangle: canvas.FillRectangle(p.rect, p.brush); break;
            case Kind::StrokeEllipse: canvas.StrokeEllipse(p.rect, p.pen); break;
            case Kind::FillEllipse: canvas.FillEllipse(p.rect, p.brush); break;
            case Kind::Text: canvas.DrawText(p.points.front(), p.text, p.font, p.colour); break;
            case Kind::Pixel:
                canvas.SetPixel(static_cast<int>(p.points.front().x), static_cast<int>(p.points.front().y), p.colour);
                break;
            case Kind::Clear: canvas.Clear(p.colour); break;
            case Kind::Image: break;
            }
        }
        canvas.Flush();
    }
}
BENCHMARK(SailDesignViewsStraightOnCairo)->Unit(benchmark::kMillisecond);

} // namespace
