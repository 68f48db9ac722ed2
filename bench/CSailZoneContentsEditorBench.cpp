// The seam editor on the reference main: a full repaint of a cross-cut zone of n seams
// (its seams with their handles, its outline, its panels filled with marks and hit
// areas) on the recording canvas, with nothing changed since the last paint (the fill's
// seam lines reused) and with every seam moved before each paint (every line laid
// again), beside a plain loop drawing the same seams' end to end lines; and a seam end
// dragged 100 steps along the luff through UpdateUI.
#include "PatternedMain.h"

#include "cutting/zones/UIInputState.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include <benchmark/benchmark.h>

#include <list>
#include <vector>

namespace {

const Point2i kEditorOffset(100, 700);
constexpr double kEditorScale = 0.0004;

struct EditorMain : patternedmain::PatternedMain {
    CSailZoneContents& contents = root.GetZoneData();

    explicit EditorMain(int seams)
    {
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&root, seams + 1, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
        root.SetSelected(true);
    }
};

template <class T>
void Free(std::list<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

void Repaint(benchmark::State& state, bool moveSeams)
{
    EditorMain m(static_cast<int>(state.range(0)));
    platform::RecordingCanvas canvas;
    std::list<selectPoint*> points;
    std::list<ui_rect*> rects;
    double nudge = 0.01;
    for (auto _ : state) {
        if (moveSeams) {
            for (int i = 0; i < m.contents.GetNumCuts(); ++i) {
                CSailRadialCut& seam = *m.contents.GetCut(i);
                seam.SetLeft(seam.GetLeft() + nudge);
                seam.SetRight(seam.GetRight() + nudge);
            }
            nudge = -nudge;
        }
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        m.contents.Draw(&m.root, g, kEditorOffset, kEditorScale, false, &points, &rects);
        m.contents.DrawOutline(&m.root, g, kEditorOffset, kEditorScale, false, &points, &rects, true);
        m.contents.DrawFilled(&m.root, g, kEditorOffset, kEditorScale, false, &rects, true);
        benchmark::DoNotOptimize(canvas.Primitives().size());
        Free(points);
        Free(rects);
    }
    state.counters["seams"] = m.contents.GetNumCuts();
    state.counters["lines laid"] = m.contents.GetFillLinesLaid();
}

void BM_EditorRepaint(benchmark::State& state) { Repaint(state, false); }
BENCHMARK(BM_EditorRepaint)->Arg(10)->Arg(30)->ArgName("seams")->Unit(benchmark::kMillisecond);

void BM_EditorRepaintSeamsMoved(benchmark::State& state) { Repaint(state, true); }
BENCHMARK(BM_EditorRepaintSeamsMoved)->Arg(10)->Arg(30)->ArgName("seams")->Unit(benchmark::kMillisecond);

// The reference: each seam drawn as one line between its two ends, the same pen.
void BM_PlainSeamLines(benchmark::State& state)
{
    EditorMain m(static_cast<int>(state.range(0)));
    std::vector<std::pair<Point3i, Point3i>> ends;
    for (int i = 0; i < m.contents.GetNumCuts(); ++i) {
        Point3i a;
        Point3i b;
        double alpha = 0.0;
        CSailRadialCut& seam = *m.contents.GetCut(i);
        m.contents.get_crosscut_end_points(&m.root, seam.GetTopLeft() / 100.0, seam.GetBottomRight() / 100.0, a, b,
                                           alpha);
        ends.emplace_back(a, b);
    }
    platform::RecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        Gdiplus::Pen pen(Gdiplus::Color(0xFF0000FF), 1.0f);
        for (const auto& [a, b] : ends)
            g.DrawLine(&pen, kEditorOffset.x + static_cast<int>(kEditorScale * a.x), kEditorOffset.y - static_cast<int>(kEditorScale * a.z),
                       kEditorOffset.x + static_cast<int>(kEditorScale * b.x), kEditorOffset.y - static_cast<int>(kEditorScale * b.z));
        benchmark::DoNotOptimize(canvas.Primitives().size());
    }
}
BENCHMARK(BM_PlainSeamLines)->Arg(10)->Arg(30)->ArgName("seams")->Unit(benchmark::kMillisecond);

// Seam 10's luff end dragged up the luff in 100 mouse steps, limits and all.
void BM_DragSeamEnd(benchmark::State& state)
{
    EditorMain m(30);
    UIInputState input;
    for (auto _ : state) {
        selectPoint handle(luff_end, Point2i(), 0.0, 5, 10, &m.root);
        handle.subIndex = 0;
        for (int step = 0; step < 100; ++step)
            m.contents.UpdateUI(&m.root, kEditorOffset, kEditorScale, &handle, Point2i(kEditorOffset.x, kEditorOffset.y - 100 - 3 * step),
                                false, input);
        benchmark::DoNotOptimize(m.contents.GetCut(10)->GetLeft());
    }
}
BENCHMARK(BM_DragSeamEnd)->Unit(benchmark::kMicrosecond);

} // namespace
