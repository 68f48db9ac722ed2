// Frames of the viewer's design view of the reference project at 1920 x 1080 in a Qt
// window on an X server, drawn on the window through its EGL window surface, beside
// the same view drawn into a pbuffer whose frame is read back and painted: what the
// read-back costs. Both windows show the same document through the same view class;
// each frame ends when the server has taken it. Run under xvfb-run (make bench).
#include "platform/GLDevice.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/QV3DSailglanceView.h"
#include "viewer/demo/ReferenceProject.h"
#include "viewer/qt/QV3DSGViewWidget.h"
#include "viewer/qt/QtStartup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kWindowBenchWidth = 1920;
constexpr int kWindowBenchHeight = 1080;

// Waits until the server has handled every request sent so far (the frame included).
void SyncWithServer()
{
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        XSync(x11->display(), False);
}

void DrawFrames(benchmark::State& state, bool offscreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    CSailglanceDoc doc;
    referenceproject::FillReferenceProject(doc, true);
    QV3DSailglanceView view;
    view.SetDocument(&doc);
    QV3DSGViewWidget widget(view, nullptr, offscreen);
    widget.resize(kWindowBenchWidth, kWindowBenchHeight);
    widget.show();
    for (int i = 0; i < 200 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!widget.IsCreated() || widget.DrawsOnWindow() == offscreen) {
        state.SkipWithError(offscreen ? "no pbuffer view" : "no window surface");
        return;
    }
    widget.repaint(); // builds the scene, uploads and targets
    SyncWithServer();
    for (auto _ : state) {
        widget.repaint();
        SyncWithServer();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void SailglanceWindow_DrawnOnTheWindow(benchmark::State& state) { DrawFrames(state, false); }
void SailglanceWindow_ReadBackAndPainted(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(SailglanceWindow_DrawnOnTheWindow)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SailglanceWindow_ReadBackAndPainted)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QApplication> application = viewerqt::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
