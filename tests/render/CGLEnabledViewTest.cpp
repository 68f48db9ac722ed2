// The older OpenGL view base, headless: frames under the shared lock, size and
// projection, display lists, information, palettes, and pictures printed and saved
// tile by tile, the file to save to chosen in the host's dialog.
#include "render/CGLEnabledView.h"

#include "platform/CapturingMessageSink.h"
#include "platform/ImageFile.h"
#include "platform/Locks.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"
#include "platform/ScriptedFileDialogs.h"

#include "support/FileReaders.h"
#include "support/GoldenImage.h"
#include "support/ScratchFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace glenabledview {

// A scene of its own: a red triangle in front of a green square, and the axes.
class SceneView : public CGLEnabledView {
public:
    int frames = 0;
    std::vector<Point2i> tiles;
    bool raiseError = false;

    void OnDrawGL(bool flag1, bool flag2) override
    {
        ++frames;
        tiles.push_back(GetPrintGridLocation());
        if (raiseError)
            glEnable(0x1234);
        glBegin(GL_QUADS);
        glColor3f(0.0f, 0.8f, 0.0f);
        glVertex3f(-0.8f, -0.6f, -0.5f), glVertex3f(0.8f, -0.6f, -0.5f);
        glVertex3f(0.8f, 0.6f, -0.5f), glVertex3f(-0.8f, 0.6f, -0.5f);
        glEnd();
        glBegin(GL_TRIANGLES);
        glColor3f(0.9f, 0.1f, 0.1f);
        glVertex3f(-0.5f, -0.4f, 0.2f), glVertex3f(0.5f, -0.4f, 0.2f), glVertex3f(0.0f, 0.5f, 0.2f);
        glEnd();
        CGLEnabledView::OnDrawGL(flag1, flag2);
    }
};

// A view of the size, or a skip where the machine has no headless OpenGL.
std::unique_ptr<SceneView> MakeView(int width, int height)
{
    auto view = std::make_unique<SceneView>();
    platform::CapturingMessageSink quiet;
    if (view->Create(width, height) != 0 || !view->HasContext())
        return nullptr;
    view->OnSize(0, width, height);
    return view;
}

#define GLENABLEDVIEW_OR_SKIP(name, w, h)                                                                     \
    auto name = glenabledview::MakeView(w, h);                                                                \
    if (!name) {                                                                                              \
        if (std::getenv("QUORR_REQUIRE_GL"))                                                                  \
            FAIL() << "no headless OpenGL view";                                                              \
        GTEST_SKIP() << "no headless OpenGL view";                                                            \
    }

} // namespace glenabledview

TEST(CGLEnabledViewTest, AFrameIsSkippedWhileAnotherViewHoldsTheLock)
{
    GLENABLEDVIEW_OR_SKIP(view, 64, 48);
    std::promise<void> held, done;
    std::shared_future<void> finish = done.get_future().share();
    std::thread other([&] {
        platform::NamedLock lock(CGLEnabledView::kLockName);
        lock.lock();
        held.set_value();
        finish.wait();
        lock.unlock();
    });
    held.get_future().wait();
    view->OnDraw(nullptr);
    EXPECT_EQ(view->frames, 0);
    done.set_value();
    other.join();
    // The busy flag was left clear: the next paint draws.
    view->OnDraw(nullptr);
    EXPECT_EQ(view->frames, 1);
}

TEST(CGLEnabledViewTest, AnOpenGLErrorOfAFrameIsShownOnceAndTheNextFrameDraws)
{
    GLENABLEDVIEW_OR_SKIP(view, 32, 32);
    platform::CapturingMessageSink boxes;
    view->raiseError = true;
    view->OnDraw(nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(std::string(boxes.Last().text.GetString()).find("GLEnabledView:\n\tAn OpenGL error occurred: "),
              std::string::npos);
    EXPECT_EQ(view->GetLastGLError(), static_cast<unsigned>(GL_INVALID_ENUM));
    view->raiseError = false;
    view->OnDraw(nullptr);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(view->frames, 2);
}

TEST(CGLEnabledViewTest, SizeAndProjectionFollowTheWindow)
{
    GLENABLEDVIEW_OR_SKIP(view, 64, 32);
    EXPECT_DOUBLE_EQ(view->GetAspectRatio(), 2.0);
    view->OnSize(0, 0, 40);
    view->OnSize(0, 40, -1);
    EXPECT_EQ(view->GetRenderWidth(), 64);
    EXPECT_DOUBLE_EQ(view->GetAspectRatio(), 2.0);

    // Orthographic at aspect 0.5, zoom 1: x from -1 to 1, y from -2 to 2, then 4 back.
    view->OnSize(0, 20, 40);
    // The window's own form, which layouts and hosts call, gives the same rectangle.
    RECT client{};
    static_cast<const CWnd&>(*view).GetClientRect(&client);
    EXPECT_EQ(client.right, 20);
    EXPECT_EQ(client.bottom, 40);
    view->ToggleOrhtoPerspective();
    EXPECT_FALSE(view->GetOrthoPerspective());
    ASSERT_TRUE(view->MakeCurrent());
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 1.0, 1e-6);
    EXPECT_NEAR(m[5], 0.5, 1e-6);
    // Near 1 and far 7 with the eye 4 back: the origin lies in the middle of the depth range.
    EXPECT_NEAR(m[10], -1.0 / 3.0, 1e-6);
    EXPECT_NEAR(m[14], 0.0, 1e-6);
    view->ReleaseCurrent();
}

TEST(CGLEnabledViewTest, DisplayListsCompileDrawAndFree)
{
    GLENABLEDVIEW_OR_SKIP(view, 16, 16);
    ASSERT_TRUE(view->MakeCurrent());
    CGLEnabledView::CGLDispList list;
    EXPECT_TRUE(list.GetDirty());
    list.Draw(); // no list: nothing
    list.StartDef(false);
    glColor3f(0.25f, 0.5f, 0.75f);
    // Another list being compiled is not this one's to end.
    CGLEnabledView::CGLDispList other;
    other.EndDef();
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    EXPECT_EQ(static_cast<unsigned>(compiling), list.GetListId());
    list.EndDef();
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    EXPECT_EQ(compiling, 0);
    ASSERT_TRUE(glIsList(list.GetListId()));
    glColor3f(0, 0, 0);
    list.SetIsolation(1);
    list.Draw();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.0f) << "isolated: the colour is put back";
    list.SetIsolation(0);
    list.Draw();
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    const unsigned id = list.GetListId();
    list.SetDirty(false);
    list.Free();
    EXPECT_TRUE(list.GetDirty());
    EXPECT_EQ(list.GetListId(), 0u);
    EXPECT_FALSE(glIsList(id));

    // Stock lists: one definition at a time, drawn in slot order, cleared together.
    view->StartStockDListDef();
    glColor3f(1, 1, 1);
    view->StartStockDListDef(); // open already: nothing
    view->EndStockListDef();
    view->StartStockDListDef();
    glColor3f(0.5f, 0.5f, 0.5f);
    view->EndStockListDef();
    glColor3f(0, 0, 0);
    view->DrawStockDispLists();
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    view->ClearStockDispLists();
    glColor3f(0, 0, 0);
    view->DrawStockDispLists();
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.0f);
    view->ReleaseCurrent();
}

TEST(CGLEnabledViewTest, InformationNamesTheSoftwareRenderer)
{
    GLENABLEDVIEW_OR_SKIP(view, 16, 16);
    const GLInfoStruct info = view->GetInformation();
    EXPECT_FALSE(info.glVersion.IsEmpty());
    EXPECT_GT(info.maxLights, 0);
    EXPECT_GE(info.depthBits, 16);
    const std::string renderer = info.glRenderer.GetString();
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos) {
        EXPECT_EQ(info.acceleration, "Not Accelerated (Software)");
    }
    platform::CapturingMessageSink boxes;
    view->GetGLInfo();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(std::string(boxes.Last().text.GetString()).rfind("OpenGL Information\n\nWho: ", 0), 0u);
}

TEST(CGLEnabledViewTest, PaletteComponentsAndTheSystemColours)
{
    struct Case {
        unsigned bits;
        std::vector<int> bytes;
    };
    for (const Case& c : {Case{1, {0, 255}}, Case{2, {0, 85, 170, 255}}, Case{3, {0, 36, 73, 109, 146, 182, 219, 255}}})
        for (int i = 0; i < static_cast<int>(c.bytes.size()); ++i)
            EXPECT_EQ(CGLEnabledView::ComponentFromIndex(i << 3, c.bits, 3), c.bytes[static_cast<size_t>(i)]);
    EXPECT_EQ(CGLEnabledView::ComponentFromIndex(255, 4, 0), 0);
    const auto palette = CGLEnabledView::RGBPalette(8, 3, 0, 3, 3, 2, 6);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[3], (std::array<unsigned char, 3>{128, 0, 0}));
    EXPECT_EQ(palette[247], (std::array<unsigned char, 3>{255, 251, 240}));
    EXPECT_EQ(palette[91], (std::array<unsigned char, 3>{128, 128, 128}));
    // Index 7 is full red with no green or blue.
    EXPECT_EQ(palette[7], (std::array<unsigned char, 3>{255, 0, 0}));
}

// A 1000 x 600 view on a 4800 x 6600 portrait page: a 4800 x 2880 picture 1860 down,
// 4 x 4 tiles of 250 x 150 view pixels, each stretched to 1200 x 720, column by
// column with row 0 at the bottom.
TEST(CGLEnabledViewTest, PrintingTilesThePageColumnByColumnFromTheBottom)
{
    GLENABLEDVIEW_OR_SKIP(view, 1000, 600);
    platform::RecordingPageDevice printer(4800, 6600, 600);
    ASSERT_GT(printer.StartDoc("view"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    CPrintInfo info;
    view->OnPrint(&printer, &info, nullptr);
    ASSERT_GT(printer.EndPage(), 0);
    const auto images = printer.Pages()[0]->OfKind(platform::RecordingCanvas::Kind::Image);
    ASSERT_EQ(images.size(), 16u);
    for (size_t k = 0; k < images.size(); ++k) {
        const int i = static_cast<int>(k) / 4, j = static_cast<int>(k) % 4;
        EXPECT_EQ(images[k].imageWidth, 1000);
        EXPECT_EQ(images[k].imageHeight, 600);
        EXPECT_DOUBLE_EQ(images[k].rect.x, i * 1200 - 0.5) << k;
        EXPECT_DOUBLE_EQ(images[k].rect.y, 1860 + (3 - j) * 720 - 0.5) << k;
        EXPECT_DOUBLE_EQ(images[k].rect.width, 1200.0);
        EXPECT_DOUBLE_EQ(images[k].rect.height, 720.0);
    }
    EXPECT_EQ(view->tiles.front(), Point2i(0, 0));
    EXPECT_EQ(view->tiles[1], Point2i(0, 1));
    EXPECT_EQ(view->GetTesselationScale(), Point2d(1, 1));

    // A page smaller than the view still gets the whole view, scaled down.
    platform::RecordingPageDevice small(500, 800, 72);
    ASSERT_GT(small.StartDoc("small"), 0);
    ASSERT_GT(small.StartPage(), 0);
    view->OnPrint(&small, &info, nullptr);
    ASSERT_GT(small.EndPage(), 0);
    const auto one = small.Pages()[0]->OfKind(platform::RecordingCanvas::Kind::Image);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].rect.width, 500.0);
    EXPECT_DOUBLE_EQ(one[0].rect.height, 300.0);
}

// Pictures at twice and half the view's size: 2 x 2 tiles, or the one view scaled
// down (not a black picture), each read back by an independent reader.
TEST(CGLEnabledViewTest, SavedPicturesAtAnyScaleMatchTheirGoldens)
{
    GLENABLEDVIEW_OR_SKIP(view, 80, 60);
    testsupport::ScratchFolder folder;
    struct Case {
        double scale;
        int width, height;
        const char* golden;
    };
    for (const Case& c : {Case{2.0, 160, 120, "render/glenabledview_scale2.png"},
                          Case{0.5, 40, 30, "render/glenabledview_scale05.png"}}) {
        const std::string path = folder / "scene.png";
        view->OnSaveImage(CString(path.c_str()), c.scale);
        ASSERT_TRUE(testsupport::PngCheckAccepts(path));
        platform::RgbaImage picture;
        ASSERT_TRUE(platform::LoadImageFile(path.c_str(), picture));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, c.golden));
    }
    for (const char* name : {"scene.jpg", "scene.tif"}) {
        const std::string path = folder / name;
        view->OnSaveImage(CString(path.c_str()), 1.0);
        EXPECT_TRUE(std::string(name).ends_with("jpg") ? testsupport::DjpegAccepts(path)
                                                        : testsupport::TiffinfoAccepts(path));
    }
    // A picture that cannot be written is reported.
    platform::CapturingMessageSink boxes;
    view->OnSaveImage(CString((folder / "no/such/folder/scene.png").c_str()), 1.0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(std::string(boxes.Last().text.GetString()).find("could not be saved"), std::string::npos);
}

TEST(CGLEnabledViewTest, CharacterSetsDrawGlyphsAndMeasureInEms)
{
    GLENABLEDVIEW_OR_SKIP(view, 120, 40);
    ASSERT_TRUE(view->MakeCurrent());
    EXPECT_EQ(view->Text3D(CString("A")), 0.0f) << "no set yet";
    ASSERT_TRUE(view->PrepareCharset3D(CString("Arial"), 0.25f, 0, 0, 0, 0.01f));
    // Arial prints as Liberation Sans, whose A is 1366 of 2048 units wide; bytes past
    // 126 have no glyph.
    EXPECT_NEAR(view->Text3D(CString("AA\xe9")), 2 * 1366.0 / 2048.0, 1e-4);
    EXPECT_EQ(view->Text3D(CString("")), 0.0f);

    // The glyph's front lies at z = 0 and its extruded back at -0.25.
    std::vector<GLfloat> buffer(1 << 20);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    view->Text3D(CString("I"));
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_GT(count, 0);
    float nearest = 1.0f, farthest = 0.0f;
    for (GLint i = 0; i < count;) {
        const GLfloat token = buffer[static_cast<size_t>(i++)];
        const int n = token == GL_POLYGON_TOKEN ? static_cast<int>(buffer[static_cast<size_t>(i++)]) : 0;
        for (int k = 0; k < n; ++k, i += 3) {
            nearest = std::min(nearest, buffer[static_cast<size_t>(i + 2)]);
            farthest = std::max(farthest, buffer[static_cast<size_t>(i + 2)]);
        }
        if (n == 0)
            break;
    }
    // Window depth (1 - z / 2) / 2 for the orthographic box of +-2.
    EXPECT_NEAR(nearest, 0.5f, 1e-4);
    EXPECT_NEAR(farthest, (1.0f + 0.25f / 2.0f) / 2.0f, 1e-4);

    // A bitmap set writes black text at the client position, y down.
    ASSERT_TRUE(view->PrepareCharset2D(CString("Arial"), 24, 1, 0));
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    view->Text2D(CString("Hi"), 10.0f, 30.0f);
    glFinish();
    std::vector<GLubyte> pixels(120 * 40 * 4);
    glReadPixels(0, 0, 120, 40, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int black = 0, red = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const GLubyte* p = &pixels[static_cast<size_t>((y * 120 + x) * 4)];
            const bool ink = p[1] < 128;
            black += ink && p[0] < 128;
            red += ink && p[0] >= 128;
            // The text stands above its baseline at y 30 from the top: rows 10 and up from the bottom.
            outside += ink && (y < 8 || x < 8);
        }
    EXPECT_GT(black, 20);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(outside, 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f) << "the caller's colour is put back";
    view->ReleaseCurrent();
}

TEST(CGLEnabledViewTest, OffScreenTargetTakesItsOwnRenderSize)
{
    GLENABLEDVIEW_OR_SKIP(view, 64, 48);
    if (!view->setup_framebuffer(32, 16))
        GTEST_SKIP() << "no complete framebuffer target on this driver";
    EXPECT_NE(view->GetFramebufferTexture(), 0u);
    view->switch_to_framebuffer(true);
    EXPECT_EQ(view->GetRenderWidth(), 32);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[2], 255);
    view->switch_to_framebuffer(false);
    EXPECT_EQ(view->GetRenderWidth(), 64);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    view->destroy_framebuffer();
    EXPECT_EQ(view->GetFramebufferTexture(), 0u);
    view->ReleaseCurrent();
}

namespace glenabledview {

// A square 8.5 eye units away: past a frame's far plane at 7, inside a tile's at 10.
class FarSquareView : public CGLEnabledView {
public:
    void OnDrawGL(bool, bool) override
    {
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex3f(-3, -3, -4.5f), glVertex3f(3, -3, -4.5f), glVertex3f(3, 3, -4.5f), glVertex3f(-3, 3, -4.5f);
        glEnd();
    }
};

} // namespace glenabledview

TEST(CGLEnabledViewTest, TilesSeeFartherThanFrames)
{
    glenabledview::FarSquareView view;
    {
        platform::CapturingMessageSink quiet;
        if (view.Create(32, 32) != 0 || !view.HasContext()) {
            if (std::getenv("QUORR_REQUIRE_GL"))
                FAIL() << "no headless OpenGL view";
            GTEST_SKIP() << "no headless OpenGL view";
        }
    }
    view.OnSize(0, 32, 32);
    view.OnDraw(nullptr);
    ASSERT_TRUE(view.MakeCurrent());
    GLubyte centre[4] = {0, 0, 0, 0};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    view.ReleaseCurrent();
    EXPECT_EQ(centre[0], 0) << "clipped by the frame's far plane";
    testsupport::ScratchFolder folder;
    const std::string path = folder / "far.png";
    view.OnSaveImage(CString(path.c_str()), 1.0);
    platform::RgbaImage picture;
    ASSERT_TRUE(platform::LoadImageFile(path.c_str(), picture));
    EXPECT_EQ(picture.At(16, 16)[0], 255);
    EXPECT_EQ(picture.At(16, 16)[1], 255);
}

namespace glenabledview {

// A view that asks for a picture of itself from inside its own frame.
class SelfSavingView : public CGLEnabledView {
public:
    std::string path;
    void OnDrawGL(bool, bool) override
    {
        if (!path.empty())
            OnSaveImage(CString(path.c_str()), 1.0);
    }
};

} // namespace glenabledview

TEST(CGLEnabledViewTest, APictureAskedForFromTheViewsOwnFrameIsRefusedNotAwaited)
{
    glenabledview::SelfSavingView view;
    {
        platform::CapturingMessageSink quiet;
        if (view.Create(16, 16) != 0 || !view.HasContext())
            GTEST_SKIP() << "no headless OpenGL view";
    }
    view.OnSize(0, 16, 16);
    testsupport::ScratchFolder folder;
    view.path = folder / "inside.png";
    platform::CapturingMessageSink boxes;
    view.OnDraw(nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(std::string(boxes.Last().text.GetString()).find("still drawing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(view.path));
    // The frame ended normally: the next one draws.
    view.path.clear();
    view.OnDraw(nullptr);
    EXPECT_EQ(boxes.Count(), 1);
}

namespace glenabledview {

// A view that records the pictures asked of it instead of rendering them.
class RecordedSaveView : public CGLEnabledView {
public:
    std::vector<std::pair<std::string, double>> saved;
    void OnSaveImage(CString path, double scale) override { saved.emplace_back(path.GetString(), scale); }
};

} // namespace glenabledview

// The save dialog offers the three picture kinds, JPEG first, and asks before
// overwriting; the path chosen is saved at the scale asked, a cancelled dialog saves
// nothing.
TEST(CGLEnabledViewTest, TheSaveDialogsChoiceIsSavedAtTheScaleAndCancelSavesNothing)
{
    glenabledview::RecordedSaveView view;
    platform::ScriptedFileDialogs dialogs;
    dialogs.QueueChoice("/home/loft/views/main.png", 2);
    dialogs.QueueCancel();
    view.OnSaveDiag(2.5);
    ASSERT_EQ(view.saved.size(), 1u);
    EXPECT_EQ(view.saved[0].first, "/home/loft/views/main.png");
    EXPECT_EQ(view.saved[0].second, 2.5);
    const platform::FileDialogRequest asked = dialogs.Last();
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.defaultExtension, "JPG");
    EXPECT_NE(asked.flags & OFN_OVERWRITEPROMPT, 0u);
    ASSERT_EQ(asked.filters.size(), 3u);
    EXPECT_EQ(asked.filters[0].patterns, "*.jpg");
    EXPECT_EQ(asked.filters[1].patterns, "*.png");
    EXPECT_EQ(asked.filters[2].patterns, "*.tif");
    EXPECT_EQ(asked.filters[2].description, "TIFF Image (*.tif)");

    view.OnSaveDiag(1.0);
    EXPECT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(view.saved.size(), 1u) << "cancelled";
}
