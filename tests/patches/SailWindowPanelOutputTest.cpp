// The window piece written as a cutting pattern (its turn in degrees, cut and seam
// lines, label) and drawn as a preview on the recording canvas.
#include "patches/SailWindowPanel.h"

#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sailwindowoutput {
namespace {

using Line = std::vector<Point2d>;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;

// The square 1000 on a side with its first edge up the y axis: aligned, it is turned
// back by a quarter turn.
SailWindowPanel UprightSquare()
{
    SailWindowPanel window;
    // The edges carry flat points only, so the list of points on the sail is empty for each.
    std::vector<Point3i> none;
    for (Line e : {Line{{0, 0}, {0, 1000}}, Line{{0, 1000}, {-1000, 1000}}, Line{{-1000, 1000}, {-1000, 0}},
                   Line{{-1000, 0}, {0, 0}}})
        window.AddEdge(e, none);
    // The pattern's origin comes from x and z: with the offset (100, 200) passed to Write it
    // becomes (5100, 7200), and the 40 in y plays no part.
    window.SetOrigin3D(Point3i(5000, 40, 7000));
    return window;
}

// Seam plotting is off here, so the ref lines the test expects come from the writer taking a
// reference layer and not from the setting.
struct WindowSettings {
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<bool> seams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1200};
};

TEST(SailWindowPanelWrite, APieceIsOnePatternTurnedBackInDegreesWithItsSeamsAndLabel)
{
    WindowSettings settings;
    SailWindowPanel window = UprightSquare();
    // The seams come first, so that the alignment turns the moved-out cut lines and the lines they
    // were moved from together.
    window.BuildSeams(300);
    window.DoAlignment();
    RecordingPanelWriter writer(false, true);
    // The index counts from 0 and the texts from 1: index 2 gives "Window 3" and the label "W3".
    window.Write(writer, 2, Point2d(100.0, 200.0));

    const std::vector<RecordingPanelWriter::Call> starts = writer.Of("StartPattern");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].text, "Window 3");
    // The first edge ran straight up before the alignment laid it along x, hence 90. This angle is
    // in degrees, while the label's angle further down is in radians.
    EXPECT_NEAR(starts[0].angle, 90.0, 1e-9);
    EXPECT_EQ(starts[0].origin, Point2d(5100.0, 7200.0));
    Point2d min(0.0, 0.0), max(0.0, 0.0);
    window.GetBoundingBox(min, max);
    // The range is the pattern's extent in y, its lowest value held in the point's x and its
    // highest in the point's y.
    EXPECT_EQ(starts[0].range, Point2d(min.y, max.y));

    // The layer is joined to the name of each polyline call, so one comparison checks both the
    // sequence of calls and the layer each line goes to.
    std::vector<std::string> order;
    for (const RecordingPanelWriter::Call& c : writer.calls)
        order.push_back(c.op == "WritePolyLine" ? c.op + " " + c.layer : c.op);
    const std::vector<std::string> expected = {
        "StartPattern",      "WritePolyLine cut", "WritePolyLine cut", "WritePolyLine cut", "WritePolyLine cut",
        "EndOutline",        "WritePolyLine ref", "WritePolyLine ref", "WritePolyLine ref", "WritePolyLine ref",
        "WriteNativeString", "EndPattern"};
    EXPECT_EQ(order, expected);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(writer.Of("WritePolyLine")[i].points, window.GetEdges()[i].points2d) << i;
        EXPECT_EQ(writer.Of("WritePolyLine")[i + 4].points, window.GetEdges()[i].points2dSecond) << i;
    }

    // The label reads back along the first edge from its end, 25 mm inside it.
    const RecordingPanelWriter::Call label = writer.Of("WriteNativeString")[0];
    EXPECT_EQ(label.layer, "label");
    EXPECT_EQ(label.text, "W3");
    EXPECT_EQ(label.height, 1200.0);
    const Line& first = window.GetEdges()[0].points2d;
    // After alignment the first edge runs along positive x, so text reading from its end back to
    // its start is turned by half a turn.
    EXPECT_NEAR(label.angle, std::numbers::pi, 1e-9);
    // Lengths are in hundredths of a millimetre, so 25 mm is 2500.
    EXPECT_NEAR((label.origin - first.back()).norm(), 2500.0, 1e-6);
    // A zero perp_dot puts the label on the line from the edge's end through the centroid; the
    // positive dot then rules out the side away from the piece.
    const Point2d inward = window.GetCentroid() - first.back();
    EXPECT_NEAR((label.origin - first.back()).perp_dot(inward), 0.0, 1e-3);
    EXPECT_GT((label.origin - first.back()).dot(inward), 0.0);
}

TEST(SailWindowPanelWrite, PliesCarryTheirLabelAndSettingsChooseTheLines)
{
    struct Case {
        bool writerTakesReference, plotSeams, plotTemp, text;
        const char* seamLayer;
        bool labelled;
    };
    // A writer that takes the reference layer gets the seams on ref. Without it, the second row
    // has both seam settings on and gets plot, while the third has plotSeams alone and gets no
    // seam lines.
    const Case cases[] = {{false, false, false, true, nullptr, true},
                          {false, true, true, false, "plot", false},
                          {false, true, false, true, nullptr, true},
                          {true, true, false, true, "ref", true}};
    for (const Case& c : cases) {
        SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, c.text);
        SettingScope<bool> seams(&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, c.plotSeams);
        SettingScope<bool> temp(&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, c.plotTemp);
        SailWindowPanel window = UprightSquare();
        window.BuildSeams(300);
        window.SetPlyPanel(true);
        window.SetPlyPanelLabel("P4-W1");
        RecordingPanelWriter writer(false, c.writerTakesReference);
        window.Write(writer, 0, Point2d(0.0, 0.0));
        size_t seamLines = 0;
        for (const RecordingPanelWriter::Call& line : writer.Of("WritePolyLine"))
            if (line.layer != "cut") {
                EXPECT_EQ(line.layer, c.seamLayer);
                ++seamLines;
            }
        EXPECT_EQ(seamLines, c.seamLayer != nullptr ? 4u : 0u);
        const std::vector<RecordingPanelWriter::Call> labels = writer.Of("WriteNativeString");
        // This must stop the test on a mismatch, because labels[0] is read next.
        ASSERT_EQ(labels.size(), c.labelled ? 1u : 0u);
        if (c.labelled) {
            // Index 0 would give "W1" by the window's own numbering; the ply label takes its
            // place.
            EXPECT_EQ(labels[0].text, "P4-W1");
        }
    }

    // A window of two edges, or with an edge of one point, writes nothing.
    SailWindowPanel open;
    std::vector<Point3i> none;
    for (Line e : {Line{{0, 0}, {0, 1000}}, Line{{0, 1000}, {-1000, 1000}}})
        open.AddEdge(e, none);
    RecordingPanelWriter writer;
    open.Write(writer, 0, Point2d(0.0, 0.0));
    Line single{{-1000, 1000}};
    // The window now has three edges, but the last is a single point, so the number of edges is
    // not enough to make it valid.
    open.AddEdge(single, none);
    open.Write(writer, 0, Point2d(0.0, 0.0));
    // The same writer received both calls, so one check covers both windows.
    EXPECT_TRUE(writer.calls.empty());
}

TEST(SailWindowPanelDraw, ThePreviewFitsTheBoxAndHalvesItsHeightInWholePixels)
{
    platform::RecordingCanvas canvas(400, 400);
    CDC dc(&canvas);
    CPen caller(PS_SOLID, 3, RGB(0, 0, 255));
    // A pen of the caller's is selected first, to show below that Draw puts it back.
    dc.SelectObject(&caller);

    // Nothing to draw: nothing drawn.
    SailWindowPanel().Draw(&dc, 220, 301, Point2i(5, 7), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());

    // 1000 square, 200 x 201 pixels inside the margins: 0.2 pixels a unit.
    SailWindowPanel window = UprightSquare();
    // The square moves from x -1000 .. 0 to 0 .. 1000, so its first edge is the right side, at x
    // 1000.
    window.Translate(Point2d(1000.0, 0.0));
    window.Draw(&dc, 220, 301, Point2i(5, 7), 1.0);
    std::vector<platform::RecordingCanvas::Primitive> lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    // (1000, 0): x = 200 + 5 + 10; y = 7 + 100 + (301 - 100) / 2 + 50, the half in whole
    // pixels.
    EXPECT_EQ(lines[0].points.front().x, 215.0);
    EXPECT_EQ(lines[0].points.front().y, 257.0);
    // Canvas y grows downwards, so the edge's upper end has the smaller value: 257 - 1000 * 0.2 =
    // 57.
    EXPECT_EQ(lines[0].points.back().y, 57.0);
    EXPECT_EQ(lines[1].points.back().x, 15.0);
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dc.GetCurrentPen(), &caller);

    // Seam lines in red after each edge's cut line; a scale of 2 doubles the drawing.
    canvas.Reset();
    window.BuildSeams(100);
    window.Draw(&dc, 220, 301, Point2i(5, 7), 2.0);
    lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(lines[i].pen.colour, (i % 2 == 0 ? platform::Rgba{0, 0, 0, 255} : platform::Rgba{255, 0, 0, 255}))
            << i;
    Point2d min(0.0, 0.0), max(0.0, 0.0);
    window.GetBoundingBox(min, max);
    // The seams widen the box to 1200 each way, so the smaller ratio is 200 / 1200 and f is a
    // third of a pixel a unit: a 1200 edge is drawn 400 pixels long.
    const double f = 2.0 * std::min(200.0 / (max.x - min.x), 201.0 / (max.y - min.y));
    const Line& cut = window.GetEdges()[0].points2d;
    EXPECT_NEAR(lines[0].points.back().x - lines[0].points.front().x, (cut.back().x - cut.front().x) * f, 1.0);
    EXPECT_NEAR(lines[0].points.front().y - lines[0].points.back().y, (cut.back().y - cut.front().y) * f, 1.0);
}

} // namespace
} // namespace sailwindowoutput
