// The panel sheet's detail marks on a recording canvas: batten lines by base line,
// reef ticks and crosses, the caller's points mirrored in place, tell-tale colours,
// window links that name a missing window, and the sheet's mapping.
#include "render/scene/CSailRender.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <vector>

namespace printmarkstest {

using MarksKind = platform::RecordingCanvas::Kind;

// Members are built in the order declared: the graphics takes the canvas's address and the
// renderer the pattern's, so canvas and pattern stand before them. The sail is handed to the
// pattern in the constructor body, before anything is drawn.
struct MarksFixture {
    platform::RecordingCanvas canvas{1000, 1000};
    Gdiplus::Graphics g{&canvas};
    CBasicSail sail;
    CSailCuttingPattern pattern;
    CSailRender render{&pattern};
    MarksFixture(bool mirror = false)
    {
        pattern.SetSail(&sail);
        // 100 model units a pixel, the model origin at (500, 500).
        render.SetPrintFrame(0.01, Point2i(500, 500), mirror);
    }
    std::vector<platform::RecordingCanvas::Primitive> Lines() const { return canvas.OfKind(MarksKind::Polyline); }
};

} // namespace printmarkstest

using namespace printmarkstest;

TEST(CSailRenderPrintMarksTest, BattenLinesFollowTheBaseLine)
{
    struct Case {
        int baseLine;
        double width;
        std::vector<double> ys; // device y of each line drawn
    };
    const Case cases[] = {
        {1, 4000.0, {480.0, 520.0}},
        {0, 4000.0, {500.0, 540.0}},
        {2, 4000.0, {460.0, 500.0}},
        {1, 0.0, {500.0}},
    };
    for (const Case& c : cases) {
        MarksFixture f;
        Point3i points[] = {{0, 0, 0}, {10000, 0, 0}};
        f.render.draw_batten(f.g, points, 2, 0, c.baseLine, c.width);
        const auto lines = f.Lines();
        ASSERT_EQ(lines.size(), c.ys.size()) << "base line " << c.baseLine;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].points[0].y, c.ys[i]);
            EXPECT_EQ(lines[i].pen.width, 8.0);
        }
    }
    MarksFixture numbered;
    Point3i points[] = {{0, 0, 0}, {10000, 0, 2000}};
    numbered.render.draw_batten(numbered.g, points, 2, 3, 1, 0.0);
    const auto texts = numbered.canvas.OfKind(MarksKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "3");
}

TEST(CSailRenderPrintMarksTest, ReefTicksAtTheEndsAndCrossesBetween)
{
    for (int n : {2, 5}) {
        MarksFixture f;
        std::vector<Point3i> points;
        for (int i = 0; i < n; ++i)
            points.emplace_back(1000 * i, 0, 0);
        f.render.draw_reef(f.g, points.data(), n, 0);
        const auto lines = f.Lines();
        // Each end gives one tick and each point between them a cross of two lines: 2 points give
        // 2 lines, 5 points give 2 + 2 * 3 = 8.
        ASSERT_EQ(lines.size(), static_cast<size_t>(2 + 2 * (n - 2))) << n << " points";
        EXPECT_EQ(lines.front().points[1].x, 520.0) << "first tick points along +x";
        // Points lie 10 pixels apart and the last tick runs back toward -x: with 5 points it
        // leaves 540 and ends at 520.
        EXPECT_EQ(lines.back().points[1].x, 500.0 + 10 * (n - 1) - 20);
    }
    MarksFixture one;
    Point3i single(0, 0, 0);
    one.render.draw_reef(one.g, &single, 1, 0);
    one.render.draw_reef(one.g, nullptr, 4, 0);
    EXPECT_TRUE(one.Lines().empty());
}

TEST(CSailRenderPrintMarksTest, MirroredMarksNegateTheCallersPointsInPlace)
{
    MarksFixture f(true);
    Point3i points[] = {{1000, 0, 1000}};
    f.render.draw_telltale(f.g, points, 1, 0);
    EXPECT_EQ(points[0].x, -1000) << "the caller's array is mirrored";
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The negated x of -1000 lands on 500 - 10 = 490. The height of 1000 puts the mark itself at y
    // = 490, so this line begins 10 pixels above it.
    EXPECT_EQ(lines[0].points[0].x, 490.0);
    EXPECT_EQ(lines[0].points[0].y, 480.0);
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(lines[1].points[1].x, 520.0) << "the streamer still runs to +x";
    // A window keeps the sheet's own mirror.
    f.canvas.Reset();
    f.render.draw_window(f.g, Point3i(1000, 0, 0));
    EXPECT_EQ(f.Lines()[0].points[0].x, 490.0);
}

TEST(CSailRenderPrintMarksTest, WindowLinksNeedTwoWindowsThatExist)
{
    // No window is added to this sail, so the indices 0 and 1 name nothing; the second call has
    // only one index and no pair to join.
    MarksFixture f;
    f.render.draw_window_links(f.g, {0, 1});
    f.render.draw_window_links(f.g, {0});
    EXPECT_TRUE(f.Lines().empty());
    // The same canvas now takes a line, which shows that it was the links that drew nothing and
    // not the canvas that failed to record.
    f.render.draw_cunningham(f.g, Point3i(0, 0, 0));
    ASSERT_EQ(f.Lines().size(), 1u);
    EXPECT_EQ(f.Lines()[0].points[1].x, 515.0);
}
