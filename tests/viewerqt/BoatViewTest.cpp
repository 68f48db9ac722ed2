// The 3D view widget on the reference boat (rig, hull and main through the design
// scene): its frame against a stored picture, a drag that turns it, and the exports
// of that view at three scales.
#include "viewer/core/QV3DSGView.h"
#include "viewer/qt/QV3DSGViewWidget.h"

#include "ViewerQtApplication.h"

#include "examples/reference/ReferenceDesigns.h"
#include "hull/CHullData.h"
#include "platform/GLDevice.h"
#include "platform/ImageFile.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "support/FileReaders.h"
#include "support/GLDisplay.h"
#include "support/GoldenImage.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The boat is this tall in model units; the scene scales it to two view units.
constexpr double kReferenceBoatHeight = 1800000.0;

// The reference boat's rig, hull and main, built into the design scene on the first
// frame and drawn, depth-peeled, with the view's camera.
class ReferenceBoatView : public QV3DSGView {
public:
    ReferenceBoatView() : m_boat(referencedesigns::MakeBoat()), m_main(m_boat.Sail(referencedesigns::SailKind::Main))
    {
        m_main->rebuild_surface();
    }
    ~ReferenceBoatView() override { OnDestroy(); }

    void UpdateScene() override
    {
        if (m_scene)
            return;
        m_scene = std::make_unique<QV3DSceneManagerRireVavuru>(GetRenderSystem());
        m_scene->InitMaterials();
        m_scene->InitSceneGraph();
        m_scene->InitStandardLighting();
        m_scene->UpdateMaterials(m_boat.hull.get());
        m_scene->InitRigNodes(*m_boat.rig);
        m_scene->AddSailNode(0);
        const Point3i middle(static_cast<int>(-kReferenceBoatHeight * 0.1), 0,
                             static_cast<int>(-kReferenceBoatHeight * 0.45));
        m_scene->SetGlobalOffsetScale(2.0 / kReferenceBoatHeight, middle, 0.0);
        Matrix4x4<float> hullPlace = Matrix4x4<float>::BuildTranslation(static_cast<float>(m_boat.HullShift()), 0, 0);
        m_scene->SetNodeTransform(hullPlace, {3, 0});
        m_scene->RebuildElementsHullData(*m_boat.hull, m_boat.rig.get(), m_boat.HullShift());
        m_scene->RebuildElementsRigData(*m_boat.rig);
        m_scene->RebuildElementsSailSurface(m_main.get(), 0);
        m_scene->ProcessSceneGraph();
    }
    void RenderScene(QV3DCADCamera& camera, bool) override
    {
        if (m_scene)
            m_scene->Render(camera, 3, -1);
    }
    void ReleaseScene() override { m_scene.reset(); }

private:
    referencedesigns::ReferenceBoat m_boat;
    std::unique_ptr<CBasicSail> m_main;
    std::unique_ptr<QV3DSceneManagerRireVavuru> m_scene;
};

platform::RgbaImage FrameImage(const QImage& frame)
{
    const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
    platform::RgbaImage image(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(image.At(0, y), rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    return image;
}

void PressDragRelease(QWidget& widget, QPointF from, QPointF to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, widget.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

TEST(BoatViewTest, TheReferenceBoatShowsTurnsAndExportsAtThreeScales)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    ReferenceBoatView view;
    QV3DSGViewWidget widget(view);
    widget.resize(320, 240);
    viewerqttest::ShowExposed(widget);
    ASSERT_TRUE(widget.IsCreated());
    widget.repaint();
    const platform::RgbaImage first = FrameImage(widget.Frame());
    ASSERT_EQ(first.width, 320);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(first, "viewer/reference-boat-view.png"));

    PressDragRelease(widget, {160, 120}, {220, 100});
    widget.repaint();
    const platform::RgbaImage turned = FrameImage(widget.Frame());
    EXPECT_NE(turned.pixels, first.pixels);

    testsupport::ScratchFolder folder;
    const struct {
        double scale;
        const char* name;
        int width;
    } exports[] = {{1.0, "boat.png", 320}, {2.5, "boat.jpg", 800}, {0.5, "boat.tif", 160}};
    for (const auto& e : exports) {
        const std::string path = folder / e.name;
        ASSERT_TRUE(view.ExportImage(path.c_str(), e.scale)) << e.name;
        platform::RgbaImage read;
        ASSERT_TRUE(platform::LoadImageFile(path.c_str(), read)) << e.name;
        EXPECT_EQ(read.width, e.width) << e.name;
    }
    // The export at scale 1 is the turned view as the window shows it.
    platform::RgbaImage one;
    ASSERT_TRUE(platform::LoadImageFile((folder / "boat.png").c_str(), one));
    EXPECT_TRUE(testsupport::PngCheckAccepts(folder / "boat.png"));
    EXPECT_TRUE(testsupport::DjpegAccepts(folder / "boat.jpg"));
    EXPECT_TRUE(testsupport::TiffinfoAccepts(folder / "boat.tif"));
    int differing = 0;
    for (std::size_t k = 0; k < one.pixels.size(); ++k)
        differing += std::abs(one.pixels[k] - turned.pixels[k]) > 24;
    EXPECT_LT(differing, static_cast<int>(one.pixels.size() / 100));
}

// Run under an X server (the viewerqt_x11 entry runs it under xvfb-run): the view
// draws on its window, whose picture is taken from the server, and into a pbuffer
// whose frame is painted; each matches the stored picture.
TEST(BoatViewTest, OnX11TheBoatDrawnOnItsWindowAndReadBackMatchItsPicture)
{
    if (!viewerqttest::ViewerApplicationWithGL())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb";
    ASSERT_TRUE(platform::GLDevice::HasWindowSurfaces()) << "the EGL display is made on Qt's X11 connection";
    for (const bool offscreen : {false, true}) {
        ReferenceBoatView view;
        QV3DSGViewWidget widget(view, nullptr, offscreen);
        widget.resize(320, 240);
        viewerqttest::ShowExposed(widget);
        ASSERT_TRUE(widget.IsCreated()) << offscreen;
        EXPECT_EQ(widget.DrawsOnWindow(), !offscreen);
        widget.repaint();
        QApplication::processEvents();
        const QImage shot = widget.screen()->grabWindow(widget.winId()).toImage();
        ASSERT_EQ(shot.width(), 320) << offscreen;
        if (!offscreen) {
            EXPECT_TRUE(widget.Frame().isNull()) << "nothing is read back";
        }
        EXPECT_TRUE(testsupport::MatchesGoldenImage(FrameImage(shot), "viewer/reference-boat-view.png"))
            << (offscreen ? "read back" : "on the window");
    }
}
