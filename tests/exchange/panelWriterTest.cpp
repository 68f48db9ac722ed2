// The cutting-file writer base: side views of 3D lines, labels through the writer's own
// text or the stroke font, and the stroke font file read safely.
#include "exchange/panelWriter.h"

#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <numbers>

using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SamePath;

namespace {

// A font of two glyphs: A as one diagonal stroke (1 x 2 inches, so it normalises to
// 500 x 1000), B as a flat stroke (zero height: scaled to 1000 wide), and a second A
// drawn as a single point (scale 1).
const char* kFont =
    "3\n"
    "A 1 2 (0.0, 0.0) (1.0, 2.0)\n"
    "B 1 2 (1.0, 1.0) (3.0, 1.0)\n"
    "A 1 1 (2.0,\r\n 2.0)\n";

} // namespace

TEST(panelWriter, WritesThreeDimensionalLinesAsTheirSideView)
{
    RecordingPanelWriter w;
    Point3i pts[] = {Point3i(1, 2, 3), Point3i(4, 5, 6)};
    char layer[] = "ref";
    w.WritePolyLine3d(layer, 1, 2, pts, 2, true);
    Point3d fibre[] = {Point3d(7.5, 1.0, -2.5)};
    w.WritePolyLineFiber3d(layer, 3, true, fibre, 1, 9);

    ASSERT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.calls[0].op, "WritePolyLine");
    EXPECT_EQ(w.calls[0].code1, 1);
    EXPECT_EQ(w.calls[0].code2, 2);
    EXPECT_TRUE(w.calls[0].flag);
    EXPECT_TRUE(SamePath(w.calls[0].points, {Point2d(1, 3), Point2d(4, 6)}));
    EXPECT_EQ(w.calls[1].op, "WritePolyLineFiber");
    EXPECT_EQ(w.calls[1].code2, 9);
    EXPECT_TRUE(SamePath(w.calls[1].points, {Point2d(7.5, -2.5)}));
}

TEST(panelWriter, NativeTextDropsTheLayerAndKeepsTheWritersName)
{
    RecordingPanelWriter w;
    char name[] = "label";
    char text[] = "12A";
    w.WriteString("plot", name, text, Point2d(10, 20), 0.5, 300);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.calls[0].op, "WriteNativeString");
    EXPECT_EQ(w.calls[0].layer, "label");
    EXPECT_EQ(w.calls[0].text, "12A");
    EXPECT_DOUBLE_EQ(w.calls[0].angle, 0.5);
    EXPECT_DOUBLE_EQ(w.calls[0].height, 300);
}

TEST(panelWriter, StrokeTextDrawsUpperCaseGlyphsAlongTheTextAngle)
{
    testsupport::ScratchFolder dir;
    RecordingPanelWriter w(true);
    w.LoadStrokeFont(dir.WriteBytes("charmap.map", kFont).c_str());
    ASSERT_EQ(w.GetStrokeFont().size(), 3u);

    char name[] = "label";
    char text[] = "ab";
    // Height 100: cells 90 apart; a quarter turn sends the text up +y.
    w.WriteString("plot", name, text, Point2d(1000, 0), std::numbers::pi / 2, 100);
    const auto lines = w.Of("WritePolyLine");
    // Both glyphs of A (one over the other), then B one cell further on.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.layer, "plot");
        EXPECT_FALSE(l.flag);
    }
    EXPECT_TRUE(Near(lines[0].points, {Point2d(1000, 0), Point2d(900, 50)}, 1e-9));
    EXPECT_TRUE(Near(lines[1].points, {Point2d(1000, 0)}, 1e-9));
    EXPECT_TRUE(Near(lines[2].points, {Point2d(1000, 90), Point2d(1000, 190)}, 1e-9));
}

TEST(panelWriter, AMissingOrShortFontLosesOnlyWhatIsNotThere)
{
    testsupport::ScratchFolder dir;
    RecordingPanelWriter w(true);
    w.LoadStrokeFont((dir / "none.map").c_str());
    EXPECT_TRUE(w.GetStrokeFont().empty());
    char name[] = "label";
    char text[] = "A";
    w.WriteString("plot", name, text, Point2d(0, 0), 0, 100);
    EXPECT_TRUE(w.calls.empty());

    // A count far beyond the text and a stroke cut off inside a point: the glyphs read
    // whole stay, nothing is allocated for the count.
    w.LoadStrokeFont(dir.WriteBytes("short.map", "2000000000\nA 1 2 (0, 0) (1, 2)\nB 900000000 3 (1, 1) (2,").c_str());
    ASSERT_EQ(w.GetStrokeFont().size(), 2u);
    EXPECT_EQ(w.GetStrokeFont()[0].strokes.size(), 1u);
    ASSERT_EQ(w.GetStrokeFont()[1].strokes.size(), 1u);
    EXPECT_EQ(w.GetStrokeFont()[1].strokes[0].size(), 1u);
}

TEST(panelWriter, LabelsGoOnThePlotLayerOnlyWhileBothSeamPlotsAreOn)
{
    RecordingPanelWriter w;
    struct Case {
        bool seams, temp;
        const char* layer;
    } cases[] = {{true, true, "plot"}, {true, false, "ref"}, {false, true, "ref"}, {false, false, "ref"}};
    for (const Case& c : cases) {
        testsupport::SettingScope s1(&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, c.seams);
        testsupport::SettingScope s2(&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, c.temp);
        EXPECT_EQ(std::string(w.GetLabelTextType()), c.layer) << c.seams << c.temp;
    }
}
