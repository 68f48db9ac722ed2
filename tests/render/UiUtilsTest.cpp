// The 2D curve drawing of the design views: the model-to-screen mapping of (x, z),
// its half-up rounding and mirror, the pen, and nothing drawn for too few points; the
// handle markers of the device-context views.
#include "render/UiUtils.h"

#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;

} // namespace

// Each test draws through a canvas that records primitives instead of painting them, then compares
// the recorded points, pens and boxes with numbers worked out by hand. The screen position is the
// origin plus the scaled model position, with the vertical part subtracted because screen y grows
// downwards. The mapping functions without a canvas are checked on their returned points. The
// helpers do not all round alike, so an expected pixel from one test cannot be carried over to
// another.
TEST(UiUtilsTest, DrawCurveMapsXAndZWithHalfUpRounding)
{
    platform::RecordingCanvas canvas;
    // The graphics object draws into the canvas it is given, so the canvas is declared first and
    // outlives it.
    Gdiplus::Graphics g(&canvas);
    // Scaled: x 2.5 -> 3, -2.5 -> -2; z 1.5 -> screen y 100 - 1.5 rounds to 99 (98.5 up).
    std::vector<Point3i> pts{Point3i(5, 77, 3), Point3i(-5, 0, 0), Point3i(11, 0, -7)};
    // The first point's y of 77 is there to show that depth is ignored. The last point maps x 5.5
    // up to 6, giving 56, and z -3.5 to screen y 103.5, which rounds up to 104.
    UiUtils::DrawCurve(g, pts.data(), 3, Gdiplus::Color(128, 1, 2, 3), Point2i(50, 100), 0.5, 2.0, false);
    const auto lines = canvas.OfKind(Kind::Polyline);
    // Three points give two separate two-point lines rather than one polyline of three, so the
    // middle point is recorded twice.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{53, 99}, {48, 100}}));
    EXPECT_EQ(lines[1].points, (std::vector<PointD>{{48, 100}, {56, 104}}));
    // The colour goes in with alpha first and is recorded with alpha last, so 128 moves from the
    // front to the back.
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{1, 2, 3, 128}));
    EXPECT_EQ(lines[0].pen.width, 2.0);
}

TEST(UiUtilsTest, DrawCurveFlipNegatesTheScreenX)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::vector<Point3i> pts{Point3i(100, 0, 0), Point3i(200, 0, 100)};
    UiUtils::DrawCurve(g, pts.data(), 2, Gdiplus::Color(255, 0, 0, 0), Point2i(500, 500), 1.0, 1.0, true);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // Only x is mirrored, about the origin: 500 - 100 = 400 and 500 - 200 = 300. The z of 100
    // still rises, to 500 - 100 = 400.
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{400, 500}, {300, 400}}));
}

TEST(UiUtilsTest, DrawCurveDrawsNothingForFewerThanTwoPoints)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Point3i one(1, 2, 3);
    UiUtils::DrawCurve(g, &one, 1, Gdiplus::Color(), Point2i(0, 0), 1.0, 1.0, false);
    // A count of 5 with a null pointer must also draw nothing, so the pointer has to be tested
    // before the count is relied on.
    UiUtils::DrawCurve(g, static_cast<Point3i*>(nullptr), 5, Gdiplus::Color(), Point2i(0, 0), 1.0, 1.0, false);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(UiUtilsTest, MarkersAreFilledCirclesInTheirColourAndPutThePenBack)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    // The selected pen and brush are remembered by address, because the marker has to select its
    // own and then put these very objects back.
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    const platform::Rgba colour{10, 20, 30, 255};
    UiUtils::DrawMarker(&dc, 100, 50, RGB(10, 20, 30), 4);
    const auto fills = canvas.OfKind(platform::RecordingCanvas::Kind::FillEllipse);
    const auto outlines = canvas.OfKind(platform::RecordingCanvas::Kind::StrokeEllipse);
    // The counts are asserted before the lists are indexed, since reading element 0 of an empty
    // list would be undefined.
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(fills[0].brush.colour, colour);
    EXPECT_EQ(outlines[0].pen.colour, colour);
    EXPECT_EQ(outlines[0].pen.width, 1.0);
    // Centred on the point, as wide as the diameter.
    EXPECT_NEAR(outlines[0].rect.x + outlines[0].rect.width / 2.0, 100.0, 0.5);
    EXPECT_NEAR(outlines[0].rect.y + outlines[0].rect.height / 2.0, 50.0, 0.5);
    // Radius 4 gives a diameter of 8. The one-pixel tolerance leaves room for how the integer
    // bounding box is laid out around the centre.
    EXPECT_NEAR(outlines[0].rect.width, 8.0, 1.0);
    EXPECT_EQ(dc.GetCurrentPen(), pen);
    EXPECT_EQ(dc.GetCurrentBrush(), brush);

    // A negative radius takes the settings' marker radius.
    canvas.Reset();
    // The earlier marker was cleared by the reset, so index 0 below is the ellipse of this call
    // and not the one of radius 4.
    UiUtils::DrawMarker(&dc, 100, 50, RGB(10, 20, 30), -1);
    const int radius = GetGlobalSettings()->GetSelectPointDisplayRadius();
    // A radius of zero in the settings would let an ellipse without width pass the check below.
    ASSERT_GT(radius, 0);
    EXPECT_NEAR(canvas.OfKind(platform::RecordingCanvas::Kind::StrokeEllipse)[0].rect.width, 2.0 * radius, 1.0);
}

TEST(UiUtilsTest, AppToScreenTurnsThenMapsWithHalfUpRounding)
{
    struct Case {
        Point2d p;
        bool mirror;
        double angle;
        Point2i expected;
    };
    const Case cases[] = {
        // x 100 + 5; y 100 - 2.5 = 97.5, rounded up to 98.
        {Point2d(10.0, 5.0), false, 0.0, Point2i(105, 98)},
        {Point2d(10.0, 5.0), true, 0.0, Point2i(95, 98)},
        {Point2d(10.0, 0.0), false, modelunits::kHalfPi, Point2i(100, 95)}, // x turned onto y
    };
    for (const Case& c : cases) {
        // The turn comes before scaling and mirroring. In the last case (10, 0) becomes about (0,
        // 10), which is 5 pixels up from 100, hence y 95.
        const Point2i s = UiUtils::AppToScreen(c.p, Point2i(100, 100), 0.5, c.mirror, c.angle);
        EXPECT_EQ(s.x, c.expected.x) << c.p.x << " " << c.mirror << " " << c.angle;
        EXPECT_EQ(s.y, c.expected.y);
    }
}

TEST(UiUtilsTest, AppToScreenXZTruncatesWhereAppToScreenRounds)
{
    struct Case {
        Point3i p;
        Point2i origin;
        double scale;
        bool mirror;
        double angle;
        Point2i expected;
    };
    // Truncation applies to the finished coordinate, origin included. In the second case 100 - 7.5
    // = 92.5 gives 92, whereas cutting the offset to -7 first would give 93. The quarter turn also
    // runs the other way from AppToScreen: there positive x ends up above the origin, here it ends
    // up below it, at 107.
    const Case cases[] = {
        // -1.51 truncates to -1 where the rounding view gives -2; depth plays no part.
        {Point3i(-151, 7, 0), Point2i(0, 0), 0.01, false, 0.0, Point2i(-1, 0)},
        // 100 - 7.5 = 92.5 -> 92; 100 - 2.5 = 97.5 -> 97.
        {Point3i(15, 0, 5), Point2i(100, 100), 0.5, true, 0.0, Point2i(92, 97)},
        // A quarter turn takes z onto x: x' = 5, z' close to -15.
        {Point3i(15, 0, 5), Point2i(100, 100), 0.5, false, modelunits::kHalfPi, Point2i(102, 107)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiUtils::AppToScreenXZ(c.p, c.origin, c.scale, c.mirror, c.angle), c.expected) << c.p.x;
    Point3i line[2] = {Point3i(-151, 0, 0), Point3i(15, 0, 5)};
    // The array form must agree with the single-point form. The second point scales to 0.15 and
    // -0.05, and both truncate towards zero, so it lands on the origin; rounding down would have
    // put y at -1.
    const std::vector<Point2i> screen = UiUtils::AppToScreenXZ(line, 2, Point2i(0, 0), 0.01, false, 0.0);
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0], Point2i(-1, 0));
    EXPECT_EQ(screen[1], Point2i(0, 0));
}

// One run of the whole line unless split, which breaks it at corners sharper than
// 0.5 radians so that each segment is drawn once.
TEST(UiUtilsTest, PolyLineToScreenSplitsOnlyAtSharpCorners)
{
    // The closed square turns by a right angle, about 1.57 radians, at each of its three inner
    // points, so splitting yields four runs of two points.
    std::vector<Point3i> square{Point3i(0, 0, 0), Point3i(10, 0, 0), Point3i(10, 0, 10), Point3i(0, 0, 10),
                                Point3i(0, 0, 0)};
    // The only bend here is atan(4 / 10), about 0.38 radians, which is below the limit of 0.5, so
    // even with splitting the four points stay in one run.
    std::vector<Point3i> gentle{Point3i(0, 0, 0), Point3i(10, 0, 0), Point3i(20, 0, 4), Point3i(30, 0, 8)};
    struct Case {
        std::vector<Point3i>* pts;
        bool split;
        std::vector<std::size_t> runs;
    };
    for (const Case& c : {Case{&square, true, {2, 2, 2, 2}}, Case{&square, false, {5}}, Case{&gentle, true, {4}}}) {
        // A new canvas for each case keeps the runs of the previous case out of the count.
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
        UiUtils::DrawPolyLineToScreen(g, pen, c.pts->data(), static_cast<int>(c.pts->size()), Point2i(100, 200),
                                      0.5, false, c.split);
        std::vector<std::size_t> runs;
        for (const auto& line : canvas.OfKind(Kind::Polyline))
            runs.push_back(line.points.size());
        EXPECT_EQ(runs, c.runs);
    }
    // x = origin.x + floor(s x + 0.5), s negated when mirrored; z rises up the screen.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    std::vector<Point3i> two{Point3i(5, 0, 3), Point3i(-5, 0, 0)};
    UiUtils::DrawPolyLineToScreen(g, pen, two.data(), 2, Point2i(50, 100), 0.5, true, false);
    // Mirrored, x 5 gives 50 + floor(-2.5 + 0.5) = 48 and x -5 gives 50 + floor(2.5 + 0.5) = 53.
    // The z of 3 lands on 98, because its offset of 1.5 is rounded to 2 before it is subtracted.
    // DrawCurve puts the same z, with the same scale and origin, on 99.
    EXPECT_EQ(canvas.OfKind(Kind::Polyline)[0].points, (std::vector<PointD>{{48, 98}, {53, 100}}));
}

namespace {

TEST(UiUtilsTest, TextBoxesStandWhereTheirPlacementPutsThem)
{
    Gdiplus::Font font(L"Arial", 10.0f);
    Gdiplus::SolidBrush text(Gdiplus::Color(255, 0, 0, 0));
    Gdiplus::SolidBrush box(Gdiplus::Color(255, 200, 200, 200));
    // The text is measured on a canvas of its own, so that the expected boxes follow from the
    // font's real extent and hold whatever its metrics are.
    platform::RecordingCanvas probe;
    Gdiplus::Graphics measure(&probe);
    Gdiplus::RectF extent;
    measure.MeasureString(L"12.50", 5, &font, Gdiplus::PointF(0.0f, 0.0f), &extent);
    // The width comes from the measured string but the height from the font, and the box is
    // expected to use the same pair.
    const double w = extent.Width, h = font.GetHeight(&measure);
    struct Case {
        int placement;
        double left, top;
    };
    // Placements 0 to 3 put the box right of, left of, above and below the point with a gap of 5,
    // and 4 centres it. Fractions are cut off, not rounded. An unknown placement such as 9 still
    // draws its text and box, at the corner (0, 0).
    const Case cases[] = {{0, 105, std::trunc(200 - h / 2)},   {1, std::trunc(100 - w - 5), std::trunc(200 - h / 2)},
                          {2, std::trunc(100 - w / 2), std::trunc(200 - h - 5)}, {3, std::trunc(100 - w / 2), 205},
                          {4, std::trunc(100 - w / 2), std::trunc(200 - h / 2)}, {9, 0, 0}};
    for (const Case& c : cases) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        UiUtils::DrawTextA(100, 200, CString("12.50"), text, box, font, g, c.placement);
        const auto texts = canvas.OfKind(platform::RecordingCanvas::Kind::Text);
        // One text and one box are required for each placement, including the unknown one, before
        // either list is indexed.
        ASSERT_EQ(texts.size(), 1u) << c.placement;
        EXPECT_EQ(texts[0].text, "12.50");
        const auto boxes = canvas.OfKind(platform::RecordingCanvas::Kind::FillRectangle);
        ASSERT_EQ(boxes.size(), 1u) << c.placement;
        EXPECT_EQ(boxes[0].rect.x, c.left) << c.placement;
        EXPECT_EQ(boxes[0].rect.y, c.top) << c.placement;
    }
}

} // namespace
