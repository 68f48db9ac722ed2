// The 2D curve drawing of the design views: the model-to-screen mapping of (x, z),
// its half-up rounding and mirror, the pen, and nothing drawn for too few points.
#include "render/UiUtils.h"

#include "platform/RecordingCanvas.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;

} // namespace

TEST(UiUtilsTest, DrawCurveMapsXAndZWithHalfUpRounding)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // Scaled: x 2.5 -> 3, -2.5 -> -2; z 1.5 -> screen y 100 - 1.5 rounds to 99 (98.5 up).
    std::vector<Point3i> pts{Point3i(5, 77, 3), Point3i(-5, 0, 0), Point3i(11, 0, -7)};
    UiUtils::DrawCurve(g, pts.data(), 3, Gdiplus::Color(128, 1, 2, 3), Point2i(50, 100), 0.5, 2.0, false);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{53, 99}, {48, 100}}));
    EXPECT_EQ(lines[1].points, (std::vector<PointD>{{48, 100}, {56, 104}}));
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
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{400, 500}, {300, 400}}));
}

TEST(UiUtilsTest, DrawCurveDrawsNothingForFewerThanTwoPoints)
{
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    Point3i one(1, 2, 3);
    UiUtils::DrawCurve(g, &one, 1, Gdiplus::Color(), Point2i(0, 0), 1.0, 1.0, false);
    UiUtils::DrawCurve(g, nullptr, 5, Gdiplus::Color(), Point2i(0, 0), 1.0, 1.0, false);
    EXPECT_TRUE(canvas.Primitives().empty());
}
