// The 3D view without its window: navigation, the camera it sets up, frames under the
// lock, and the tiled export into picture files.
#include "viewer/core/QV3DSGView.h"

#include "support/FileReaders.h"
#include "support/GLDisplay.h"
#include "support/ScratchFolder.h"
#include "platform/CapturingMessageSink.h"
#include "platform/GLDevice.h"
#include "platform/ImageFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

struct ExpectedTile {
    int source[4];
    int destination[4];
};

void ExpectTiles(const std::vector<ExportTile>& tiles, const std::vector<ExpectedTile>& expected)
{
    ASSERT_EQ(tiles.size(), expected.size());
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(tiles[k].source[e], expected[k].source[e]) << "tile " << k << " source " << e;
            EXPECT_EQ(tiles[k].destination[e], expected[k].destination[e]) << "tile " << k << " destination " << e;
        }
    }
}

// A view of four coloured quadrants (in view coordinates: red lower left, green lower
// right, blue upper left, white upper right), drawn through the camera's tile window
// with scissored clears, so any drawing level shows it and a tile shows its part.
// Counts what the view asks of its window.
struct CountingViewHost : QV3DSGViewHost {
    int frames = 0;
    int redraws = 0;
    void Invalidate() override { ++redraws; }
    void PresentFrame(QV3DSGView&) override { ++frames; }
};

class QuadrantView : public QV3DSGView {
public:
    int scenes = 0;

    void UpdateScene() override { ++scenes; }
    void RenderScene(QV3DCADCamera& camera, bool onScreen) override
    {
        (void)onScreen;
        const int w = camera.m_width;
        const int h = camera.m_height;
        glViewport(0, 0, w, h);
        glEnable(GL_SCISSOR_TEST);
        const std::array<std::array<float, 3>, 4> colours = {
            {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
        for (int q = 0; q < 4; ++q) {
            double x0 = q % 2 ? 0.0 : -1.0, x1 = x0 + 1.0;
            double y0 = q / 2 ? 0.0 : -1.0, y1 = y0 + 1.0;
            if (camera.m_tileMode) {
                x0 = (x0 + camera.m_tileOffset[0]) * camera.m_tileScale[0];
                x1 = (x1 + camera.m_tileOffset[0]) * camera.m_tileScale[0];
                y0 = (y0 + camera.m_tileOffset[1]) * camera.m_tileScale[1];
                y1 = (y1 + camera.m_tileOffset[1]) * camera.m_tileScale[1];
            }
            auto pixel = [](double ndc, int size) {
                return static_cast<int>(std::lround((std::clamp(ndc, -1.0, 1.0) + 1.0) / 2.0 * size));
            };
            const int px0 = pixel(x0, w), px1 = pixel(x1, w), py0 = pixel(y0, h), py1 = pixel(y1, h);
            if (px1 <= px0 || py1 <= py0)
                continue;
            glScissor(px0, py0, px1 - px0, py1 - py0);
            glClearColor(colours[q][0], colours[q][1], colours[q][2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
};

class QV3DSGViewExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.SetHost(&host);
        auto device = std::make_unique<platform::GLDevice>(400, 300);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        ASSERT_TRUE(view.OnCreate(std::move(device)));
        view.OnSize(400, 300);
    }

    // The colour at a picture point, as red, green, blue bytes.
    static std::array<int, 3> ColourAt(const platform::RgbaImage& image, int x, int y)
    {
        const std::uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }

    // The picture shows the four quadrants upright: blue upper left, white upper right,
    // red lower left, green lower right, each nearly a quarter of it.
    static void ExpectQuadrants(const platform::RgbaImage& image, int tolerance)
    {
        const int w = image.width, h = image.height;
        const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
        const struct {
            int x, y;
            std::array<int, 3> colour;
        } samples[] = {{w / 8, h / 8, blue},      {w - 1 - w / 8, h / 8, white}, {w / 8, h - 1 - h / 8, red},
                       {w - 1 - w / 8, h - 1 - h / 8, green}, {w / 2 - 3, h / 2 + 3, red}, {w / 2 + 3, h / 2 - 3, white}};
        for (const auto& s : samples) {
            const auto got = ColourAt(image, s.x, s.y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], s.colour[c], tolerance) << "at " << s.x << ", " << s.y << " channel " << c;
        }
    }

    CountingViewHost host;
    QuadrantView view;
};

} // namespace

TEST(QV3DSGViewTilesTest, TilesSplitTheViewAndThePictureAlike)
{
    // Scale 1: one tile, the view as it is.
    ExpectTiles(QV3DSGView::ExportTiles(400, 300, 400, 300), {{{0, 0, 400, 300}, {0, 0, 400, 300}}});
    // Scale 2.5: 2 x 2 tiles, each stretched by 1.25; column by column, rows from the bottom.
    ExpectTiles(QV3DSGView::ExportTiles(400, 300, 1000, 750), {
                                                                  {{0, 0, 200, 150}, {0, 375, 500, 750}},
                                                                  {{0, 150, 200, 300}, {0, 0, 500, 375}},
                                                                  {{200, 0, 400, 150}, {500, 375, 1000, 750}},
                                                                  {{200, 150, 400, 300}, {500, 0, 1000, 375}},
                                                              });
    // Below scale 1 one tile still shows the whole view, scaled into the picture.
    ExpectTiles(QV3DSGView::ExportTiles(400, 300, 200, 150), {{{0, 0, 400, 300}, {0, 0, 200, 150}}});
    // Three columns of a 3.4-wide picture: 1000 / 3 pixels each, truncated at the edges.
    const auto thirds = QV3DSGView::ExportTiles(300, 100, 1020, 100);
    ASSERT_EQ(thirds.size(), 3u);
    EXPECT_EQ(thirds[1].source[0], 100);
    EXPECT_EQ(thirds[1].destination[0], 340);
    EXPECT_EQ(thirds[2].destination[2], 1020);
    // A view or picture of no size has no tiles.
    EXPECT_TRUE(QV3DSGView::ExportTiles(0, 300, 100, 100).empty());
    EXPECT_TRUE(QV3DSGView::ExportTiles(400, 300, 0, 100).empty());
}

TEST(QV3DSGViewNavigationTest, StartsAndResetsAtAQuarterTurnWithTheBallOfRadiusPointEight)
{
    QV3DSGView view;
    view.OnSize(400, 300);
    EXPECT_EQ(view.GetBall().GetRadius(), 0.800000011920929);
    const unitquaternion start(1.5707963267946, Point3d(1, 0, 0));
    EXPECT_EQ(view.GetBall().GetRotation().w, start.w);
    EXPECT_EQ(view.GetBall().GetRotation().x, start.x);

    view.OnLButtonDown(viewmouse::kLeftButton, 200, 150);
    view.OnMouseMove(viewmouse::kLeftButton, 260, 120);
    view.OnButtonUp();
    view.OnMouseWheel(240);
    view.OnRButtonDown(viewmouse::kRightButton, 10, 10);
    view.OnMouseMove(viewmouse::kRightButton, 50, 10);
    view.OnButtonUp();
    EXPECT_NE(view.GetBall().GetRotation().w, start.w);

    EXPECT_TRUE(view.OnCommand(ID_VIEW_RESET));
    EXPECT_EQ(view.GetBall().GetRotation().w, start.w);
    EXPECT_EQ(view.GetBall().GetRotation().x, start.x);
    EXPECT_EQ(view.GetZoom(), 1.0f);
    EXPECT_EQ(view.GetPan()[0], 0.0);
    EXPECT_EQ(view.GetPan()[1], 0.0);
}

TEST(QV3DSGViewNavigationTest, WheelAndZoomDragKeepTheZoomAboveATenth)
{
    QV3DSGView view;
    view.OnSize(400, 300);
    view.OnMouseWheel(120);
    EXPECT_EQ(view.GetZoom(), static_cast<float>(1.0 + 120 / 1200.0));
    view.OnMouseWheel(-1320); // below 0.1: unchanged
    EXPECT_EQ(view.GetZoom(), static_cast<float>(1.0 + 120 / 1200.0));

    // The middle button zooms for one drag: (press.y - y) / 50 in double precision.
    view.OnMButtonDown(viewmouse::kMiddleButton, 100, 100);
    EXPECT_EQ(view.GetCursorMode(), QV3DSGView::kZoom);
    view.OnMouseMove(viewmouse::kMiddleButton, 100, 83);
    EXPECT_EQ(view.GetZoom(), static_cast<float>(static_cast<double>(static_cast<float>(1.1)) + 17 / 50.0));
    view.OnMouseMove(viewmouse::kMiddleButton, 100, 160); // would go below 0.1
    EXPECT_EQ(view.GetZoom(), static_cast<float>(static_cast<double>(static_cast<float>(1.1)) + 17 / 50.0));
    view.OnMouseMove(0, 100, 50); // no button: no zoom
    EXPECT_EQ(view.GetZoom(), static_cast<float>(static_cast<double>(static_cast<float>(1.1)) + 17 / 50.0));
    view.OnButtonUp();
    EXPECT_EQ(view.GetDragMode(), QV3DSGView::kRotate);
}

TEST(QV3DSGViewNavigationTest, PanDragMovesInViewUnitsAndReleaseReturnsToTheChosenMode)
{
    QV3DSGView view;
    view.OnSize(400, 300);
    EXPECT_TRUE(view.OnCommand(ID_MOUSE_ZOOM));
    EXPECT_TRUE(view.IsCommandChecked(ID_MOUSE_ZOOM));
    EXPECT_FALSE(view.IsCommandChecked(ID_MOUSE_ROTATE));
    view.OnRButtonDown(viewmouse::kRightButton, 100, 100);
    view.OnMouseMove(viewmouse::kRightButton, 200, 40);
    EXPECT_DOUBLE_EQ(view.GetPan()[0], 0.5);
    EXPECT_DOUBLE_EQ(view.GetPan()[1], 0.4);
    view.OnMouseMove(viewmouse::kMiddleButton, 300, 40); // the middle button does not pan
    EXPECT_DOUBLE_EQ(view.GetPan()[0], 0.5);
    view.OnButtonUp();
    EXPECT_EQ(view.GetDragMode(), QV3DSGView::kZoom);
    EXPECT_FALSE(view.OnCommand(12345));
}

TEST(QV3DSGViewNavigationTest, RotateModeMovesTheBallOnEveryMoveAndModifiersConstrainIt)
{
    QV3DSGView view;
    view.OnSize(400, 300);
    view.OnLButtonDown(viewmouse::kLeftButton | viewmouse::kControl, 200, 150);
    EXPECT_EQ(view.GetBall().GetConstraint(), CBallController::kCameraAxes);
    view.OnButtonUp();
    view.OnLButtonDown(viewmouse::kLeftButton | viewmouse::kShift, 200, 150);
    EXPECT_EQ(view.GetBall().GetConstraint(), CBallController::kBodyAxes);
    // Moves without a button still reach the ball while it drags.
    const double before = view.GetBall().GetRotation().w;
    view.OnMouseMove(0, 250, 100);
    EXPECT_NE(view.GetBall().GetRotation().w, before);
    view.OnButtonUp();
    view.OnLButtonDown(viewmouse::kLeftButton, 200, 150);
    EXPECT_EQ(view.GetBall().GetConstraint(), CBallController::kFree);
}

TEST(QV3DSGViewNavigationTest, CameraTakesTheRotationRowMajorAsFloatsWithTheEyeAtMinusFour)
{
    QV3DSGView view;
    view.OnSize(320, 200);
    view.OnMouseWheel(120);
    view.SetupCamera();
    const QV3DCADCamera& camera = view.GetCamera();
    const QuatMatrix4 m = view.GetBall().GetRotation().GetRotationMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.m_rotation[i], static_cast<float>(m.m[i])) << i;
    // Row 1, column 2 of the quarter turn about X is -1: it lands at flat index 6.
    EXPECT_NEAR(camera.m_rotation[6], -1.0f, 1e-6f);
    EXPECT_EQ(camera.m_pan[2], -4.0);
    EXPECT_EQ(camera.m_width, 320);
    EXPECT_EQ(camera.m_height, 200);
    EXPECT_EQ(camera.m_zoom, view.GetZoom());
}

TEST_F(QV3DSGViewExportTest, FramesSkipWhileAnotherThreadHoldsTheLock)
{
    EXPECT_TRUE(view.OnDraw());
    EXPECT_EQ(host.frames, 1);
    view.OnMouseWheel(120);
    EXPECT_EQ(host.redraws, 1);
    std::atomic<bool> held{false}, done{false};
    std::thread holder([&] {
        view.GetLock().lock();
        held = true;
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        view.GetLock().unlock();
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(view.OnDraw());
    EXPECT_EQ(host.frames, 1);
    // The export waits its five seconds, then gives up without a picture.
    testsupport::ScratchFolder folder;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(view.ExportImage((folder / "locked.png").c_str(), 1.0));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(std::filesystem::exists(folder / "locked.png"));
    done = true;
    holder.join();
    EXPECT_TRUE(view.OnDraw());
}

TEST_F(QV3DSGViewExportTest, ExportsTheViewUprightAtAnyScaleIntoEachFormat)
{
    testsupport::ScratchFolder folder;
    const struct {
        double scale;
        const char* name;
        int width, height;
    } cases[] = {{1.0, "one.png", 400, 300}, {2.5, "two-and-a-half.jpg", 1000, 750}, {0.5, "half.tif", 200, 150}};
    for (const auto& c : cases) {
        const std::string path = folder / c.name;
        ASSERT_TRUE(view.ExportImage(path.c_str(), c.scale)) << c.name;
        platform::RgbaImage image;
        ASSERT_TRUE(platform::LoadImageFile(path.c_str(), image)) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        // JPEG keeps colour approximately.
        ExpectQuadrants(image, c.scale == 2.5 ? 40 : 0);
    }
    EXPECT_TRUE(testsupport::ReaderAccepts("pngcheck", "-q", folder / "one.png"));
    EXPECT_TRUE(testsupport::DjpegAccepts(folder / "two-and-a-half.jpg"));
    EXPECT_TRUE(testsupport::TiffinfoAccepts(folder / "half.tif"));
}

TEST_F(QV3DSGViewExportTest, APictureThatCannotBeSavedIsReportedAndNothingIsWrittenForNoSize)
{
    testsupport::ScratchFolder folder;
    platform::CapturingMessageSink boxes;
    EXPECT_FALSE(view.ExportImage((folder / "no-such-folder/view.png").c_str(), 1.0));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_GE(boxes.Last().text.Find("no-such-folder/view.png"), 0);
    EXPECT_FALSE(view.ExportImage((folder / "view.bmp").c_str(), 1.0));
    EXPECT_EQ(boxes.Count(), 2);

    // A view of no size and a scale of nothing export nothing, silently.
    EXPECT_FALSE(view.ExportImage((folder / "tiny.png").c_str(), 0.001));
    view.OnSize(0, 300);
    EXPECT_FALSE(view.ExportImage((folder / "empty.png").c_str(), 2.0));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "tiny.png"));
}
