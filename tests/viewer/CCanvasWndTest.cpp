// The canvas window's core: picture-to-screen mapping, the marker hit test, drags
// with the left button alone, pans and the marker messages to the parent.
#include "viewer/core/CCanvasWnd.h"

#include "viewer/core/ListControlTypes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace listctl;

namespace {

class CanvasTestHost : public CanvasHost {
public:
    std::vector<int> markerMessages;
    int invalidations = 0;
    // Counts those invalidations that asked for an erase, so it never exceeds invalidations.
    int erasing = 0;
    void Invalidate(bool erase) override
    {
        ++invalidations;
        erasing += erase ? 1 : 0;
    }
    void MarkerMessage(int selected) override { markerMessages.push_back(selected); }
};

// A canvas whose markers are a list the test sets; moved markers are kept.
class MarkerTestCanvas : public CCanvasWnd {
public:
    std::vector<selectPoint> markers;
    int moves = 0;
    void DrawCanvas(Gdiplus::Graphics*) override {}
    std::vector<selectPoint> GetMarkers() override { return markers; }
    // GetMarkers hands out a copy, so a drag reaches the list through this write alone. It stores
    // into markers[0] whichever marker moved, so a test that drags must drag the first one.
    void OnMarkerMoved(selectPoint& m) override
    {
        ++moves;
        markers[0].modelPoint = m.modelPoint;
    }
    void Add(double x, double y, int radius)
    {
        selectPoint p;
        p.modelPoint = Point2d(x, y);
        p.pickRadius = radius;
        markers.push_back(p);
    }
};

struct CanvasFixture : ::testing::Test {
    CanvasTestHost host;
    MarkerTestCanvas canvas;
    // The canvas holds a pointer to the host. Declaring host before canvas keeps the host alive
    // until the canvas is gone.
    CanvasFixture() { canvas.SetHost(&host); }
};

// Each nonzero case lands exactly on half a pixel. With zoom 0.5, x = 3 gives 10 + 1.5 = 11.5,
// hence 12, and y = 3 gives 100 - 1.5 = 98.5, hence 99; rounding halves to even would give 98.
TEST_F(CanvasFixture, MappingRoundsHalfUpWithTheYAxisUp)
{
    canvas.m_originX = 10;
    canvas.m_originY = 100;
    canvas.m_zoom = 0.5;
    struct Case {
        double x, y;
        int sx, sy;
    } cases[] = {{0, 0, 10, 100}, {3, 3, 12, 99}, {-3, -3, 9, 102}, {1, 1, 11, 100}, {-1, -1, 10, 101}};
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.ScreenX(c.x), c.sx) << c.x;
        EXPECT_EQ(canvas.ScreenY(c.y), c.sy) << c.y;
    }
}

TEST_F(CanvasFixture, HitsNeedTheRadiusAboveTheDistanceAndTheFirstWins)
{
    canvas.m_originY = 100;
    canvas.Add(10, 10, 5);
    canvas.Add(12, 10, 5);
    // Painting comes between adding markers and testing hits in these tests. The origin at 100
    // puts picture y 10 on screen row 90. Screen x 16 is 6 from the first marker and 4 from the
    // second, so the second is hit; x 5 is exactly 5 from the first and misses.
    canvas.Paint(50, 120);
    EXPECT_EQ(canvas.HitTestMarker(11, 90), 0) << "overlapping: the earlier marker";
    EXPECT_EQ(canvas.HitTestMarker(16, 90), 1);
    EXPECT_EQ(canvas.HitTestMarker(5, 90), -1) << "exactly at the radius";
    EXPECT_EQ(canvas.HitTestMarker(6, 90), 0);
}

TEST_F(CanvasFixture, PressesAlwaysReportAndReleasesOnlyAfterADrag)
{
    // No marker exists yet: the press reports -1 and starts no drag, so the release adds no
    // message.
    canvas.OnLButtonDown(5, 5);
    canvas.OnLButtonUp(5, 5);
    EXPECT_EQ(host.markerMessages, std::vector<int>{-1});
    EXPECT_FALSE(canvas.IsDragging());
    EXPECT_EQ(host.erasing, 1) << "the release repaints";

    canvas.m_originY = 100;
    canvas.Add(10, 10, 5);
    canvas.Paint(50, 120);
    canvas.OnLButtonDown(10, 90);
    EXPECT_TRUE(canvas.IsDragging());
    // Screen (20, 80) maps back to picture (20, 100 - 80) = (20, 20).
    canvas.OnMouseMove(20, 80, MK_LBUTTON);
    EXPECT_EQ(canvas.markers[0].modelPoint.x, 20.0);
    EXPECT_EQ(canvas.markers[0].modelPoint.y, 20.0);
    canvas.OnLButtonUp(20, 80);
    EXPECT_EQ(host.markerMessages, (std::vector<int>{-1, 0, 0}));
}

TEST_F(CanvasFixture, DragsMoveOnlyWithTheLeftButtonAlone)
{
    canvas.m_originY = 100;
    canvas.Add(10, 10, 5);
    canvas.Paint(50, 120);
    for (UINT flags : {MK_LBUTTON | MK_SHIFT, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_RBUTTON, MK_LBUTTON | MK_MBUTTON,
                       0u}) {
        // No release separates the passes, and moves runs on over all of them, so one wrongly
        // accepted combination fails the rest too.
        canvas.OnLButtonDown(10, 90);
        canvas.OnMouseMove(30, 70, flags);
        EXPECT_EQ(canvas.moves, 0) << flags;
    }
}

TEST_F(CanvasFixture, SelectionIsClampedWhenMarkersShrink)
{
    canvas.Add(10, 10, 5);
    canvas.Add(30, 10, 5);
    canvas.Add(50, 10, 5);
    canvas.Paint(60, 60);
    canvas.OnLButtonDown(canvas.ScreenX(50), canvas.ScreenY(10));
    EXPECT_EQ(canvas.GetSelectedMarker(), 2);
    // Index 2 no longer exists after this. The selection is checked after the next paint, where it
    // falls to the last index, 1, and with no markers to -1.
    canvas.markers.pop_back();
    canvas.Paint(60, 60);
    EXPECT_EQ(canvas.GetSelectedMarker(), 1);
    canvas.markers.clear();
    canvas.Paint(60, 60);
    EXPECT_EQ(canvas.GetSelectedMarker(), -1);
}

TEST_F(CanvasFixture, PansMoveTheOriginByWholePixelsWhateverTheZoom)
{
    canvas.m_zoom = 0.37;
    canvas.m_originX = 7;
    canvas.m_originY = -3;
    canvas.BeginPan(100, 100);
    // The mouse moved by (13, -9), so the origin goes from (7, -3) to (20, -12); the zoom of 0.37
    // does not enter into it.
    canvas.OnMouseMove(113, 91, MK_RBUTTON);
    EXPECT_EQ(canvas.m_originX, 20);
    EXPECT_EQ(canvas.m_originY, -12);
    canvas.EndPan();
    canvas.OnMouseMove(200, 200, 0);
    EXPECT_EQ(canvas.m_originX, 20);
}

TEST_F(CanvasFixture, PaintFillsTheBackgroundAndDrawsTheFrame)
{
    canvas.m_backgroundColour = 0xFF336699u;
    const platform::RgbaImage buffer = canvas.Paint(40, 30);
    const std::uint8_t* inside = buffer.At(20, 15);
    // The colour is written as alpha, red, green, blue, while the buffer's bytes run red, green,
    // blue, alpha.
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2], inside[3]}), (std::vector<int>{0x33, 0x66, 0x99, 0xFF}));
    EXPECT_NE(buffer.At(39, 15)[0], 0x33) << "the light frame on the right";
    EXPECT_EQ(canvas.ClientRect(), CRect(0, 0, 40, 30));
}

} // namespace
