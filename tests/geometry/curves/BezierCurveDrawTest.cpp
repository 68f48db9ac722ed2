// Drawing of the model-unit cubic: the device-context and GDI+ side views on the
// recording canvas, the mesh writer's polyline and the OpenGL line strip.
#include "geometry/curves/BezierCurve.h"

#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include "support/BezierTestSupport.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;

// The three axes get different coordinates, so a view that mixes them up or drops one gives wrong
// numbers. Evenly spaced y values make y run linearly from 200 to 800.
BezierCurve Sample()
{
    BezierCurve c;
    const Point3i p[4] = {{1000, 200, 0}, {3000, 400, 3000}, {3000, 600, 7000}, {2000, 800, 10000}};
    c.SetControlPoints(p);
    return c;
}

std::vector<Point3i> Samples(BezierCurve& c)
{
    // The caller owns the array Evaluate returns, hence the unique_ptr. Step 0.05 over [0, 1]
    // gives 20 steps and so 21 points; the 21 in the copy below must change with the step, or it
    // reads past the end.
    std::unique_ptr<Point3i[]> pts(c.Evaluate(0.0, 1.0, 0.05));
    std::vector<Point3i> v(pts.get(), pts.get() + 21);
    return v;
}

TEST(BezierCurveDrawTest, DeviceContextSideViewStartsTenRightAndTwentyAboveTheBottom)
{
    BezierCurve c = Sample();
    const std::vector<Point3i> s = Samples(c);
    for (bool mirror : {false, true}) {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        c.DrawXZ(&dc, 999, 400, Point2i(30, 5), 0.01, mirror);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 20u);
        // The offset (30, 5) and the fixed margins give 30 + 10 = 40 and 400 - 20 + 5 = 385.
        // Mirroring negates the model x before the offset is added, so P0 moves from pixel 50 to
        // 30. Adding 0.5 before floor rounds to the nearest pixel.
        auto device = [&](const Point3i& p) {
            const double x = mirror ? -p.x : p.x;
            return PointD{std::floor(x * 0.01 + 40 + 0.5), std::floor(385 - p.z * 0.01 + 0.5)};
        };
        // The first point is checked here and each segment's end in the loop, which together cover
        // all 21 samples.
        EXPECT_EQ(lines[0].points[0], device(s[0])) << mirror;
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(lines[i].points[1], device(s[i + 1])) << mirror << " " << i;
    }
    // Concretely: P0 = (1000, _, 0) lands 10 + 10 pixels right and 20 above the bottom.
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    // A width of 0 in place of 999 leaves the expected position unchanged.
    c.DrawXZ(&dc, 0, 400, Point2i(30, 5), 0.01, false);
    EXPECT_EQ(canvas.OfKind(Kind::Polyline)[0].points[0], (PointD{50, 385}));
}

TEST(BezierCurveDrawTest, GdiPlusSideViewDividesByTheScaleAndTruncates)
{
    BezierCurve c = Sample();
    const std::vector<Point3i> s = Samples(c);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    c.DrawXZ(g, Point2i(-500, 12000), 40.0, Gdiplus::Color(255, 10, 20, 30), true);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 20u);
    // Gdiplus::Color takes alpha first, whereas Rgba holds it last.
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{10, 20, 30, 255}));
    // Mirrored: x = -1000 gives (-1000 + 500)/40 = -12.5, truncated to -12.
    EXPECT_EQ(lines[0].points[0].x, -12.0);
    EXPECT_EQ(lines[0].points[0].y, 300.0);
    for (int i = 0; i < 20; ++i) {
        // The cast drops the fraction toward zero; floor would move these negative mirrored x
        // values one pixel left.
        const double x = static_cast<int>((-s[i + 1].x + 500) / 40.0);
        const double y = static_cast<int>((12000 - s[i + 1].z) / 40.0);
        EXPECT_EQ(lines[i].points.back(), (PointD{x, y})) << i;
    }
}

TEST(BezierCurveDrawTest, MeshWriterGetsTheTwentyOneSamples)
{
    BezierCurve c = Sample();
    beziertest::RecordingMeshWriter writer;
    c.DrawMesh(writer);
    ASSERT_EQ(writer.polylines.size(), 1u);
    EXPECT_EQ(writer.polylines[0], Samples(c));
}

class BezierCurveGlTest : public GlTest {};

TEST_F(BezierCurveGlTest, LineStripScalesYAndKeepsModelUnits)
{
    BezierCurve c = Sample();
    const std::vector<Point3i> s = Samples(c);
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // x over [0, 6400] and y over [0, 6400] onto the 64 pixels; z passes as depth.
    glOrtho(0.0, 6400.0, 0.0, 6400.0, -20000.0, 20000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096, 0.0f);
    // The feedback buffer has to be set before GL_FEEDBACK mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    c.DrawGL(3.0);
    // Leaving feedback mode returns the number of floats written, here 140 of the 4096 available.
    const GLint count = glRenderMode(GL_RENDER);
    // Twenty segments of two vertices, each a token and three coordinates.
    ASSERT_EQ(count, 20 * 7);
    for (int i = 0; i < 20; ++i) {
        const GLfloat* seg = &buffer[i * 7];
        // OpenGL marks a segment that restarts the line stipple, such as a strip's first, with the
        // reset token.
        EXPECT_TRUE(seg[0] == GL_LINE_TOKEN || seg[0] == GL_LINE_RESET_TOKEN);
        EXPECT_NEAR(seg[1], s[i].x / 100.0, 1e-3) << i;
        // One pixel spans 100 units, so the first sample's y of 200 lands at 200 * 3 / 100 = 6.
        EXPECT_NEAR(seg[2], s[i].y * 3.0 / 100.0, 1e-3) << i;
        EXPECT_NEAR(seg[4], s[i + 1].x / 100.0, 1e-3) << i;
    }
}

} // namespace
