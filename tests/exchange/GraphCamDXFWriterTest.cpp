// The GraphCam cutting writer's one file, byte for byte: a pattern's cut pieces chained
// into one closed polyline, everything else left out, aligned stacking, and a file
// that cannot be created.
#include "exchange/GraphCamDXFWriter.h"

#include "platform/CapturingMessageSink.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/CapturedFile.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace graphcamdxfwritertest {

using testsupport::CrLfLines;
using testsupport::ScratchFolder;
using testsupport::SettingScope;

// Drives the writer through whole documents and compares what reaches the disk. Data goes in as a
// document, then patterns, then named pieces; the cut pieces gather until the outline ends and
// come out as one polyline, with coordinates a hundredth of those passed in. The fixture fixes the
// unit and the alignment setting and gives each test a folder of its own. One test checks every
// byte, one reads back only where each stacked outline starts, and one has no file to write to.
char* GraphCamText(const char* text) { return const_cast<char*>(text); }

class GraphCamDXFWriterTest : public ::testing::Test {
protected:
    // The expected coordinates depend on the unit: with millimetres, 1000 is written as 10.0000.
    SettingScope<GlobalSettings::UiUnits_t> m_units{&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits,
                                                    GlobalSettings::UNITS_MM};
    SettingScope<bool> m_aligned{&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput, false};
    ScratchFolder m_folder;
};

TEST_F(GraphCamDXFWriterTest, ThePiecesOfAnOutlineMakeOneClosedPolylineAndNothingElseIsWritten)
{
    // The outline is 200 by 100, cut into three pieces that meet end to end, so each joint is
    // passed in twice but must be written once.
    const std::string path = m_folder / "cut.dxf";
    GraphCamDXFWriter w(path.c_str(), "", false);
    w.StartDocument(0);
    w.StartPattern(Point2d(1000, 0), 0.0, GraphCamText("one"), Point2d(0, 0));
    Point2d a[4] = {{0, 0}, {100, 0}, {200, 0}, {200, 100}};
    Point2d b[3] = {{200, 100}, {100, 100}, {0, 100}};
    Point2d c[2] = {{0, 0}, {0, 100}};
    w.WritePolyLine(GraphCamText("cut"), 1, 0, a, 4, false);
    // The name differs from the first piece's in case only, and the piece still joins the same
    // outline. Its first point, (200, 100), is where the last piece ended and is not written
    // again.
    w.WritePolySpline(GraphCamText("Cut"), 1, 0, b, 3, false);
    // Reversed, the piece runs from (0, 100), which it skips, to (0, 0).
    w.WritePolyLine(GraphCamText("cut"), 1, 0, c, 2, true);
    EXPECT_EQ(w.EndOutline(), 1);
    // These come after the outline's end and carry other names; none of them leaves a trace in the
    // expected text.
    w.WritePolyLine(GraphCamText("plot"), 1, 0, a, 4, false);
    w.WritePolyLine(GraphCamText("ref"), 1, 0, a, 4, false);
    w.WriteString("ref", GraphCamText("label"), GraphCamText("text"), Point2d(0, 0), 0.0, 100.0);
    w.WritePolyLineFiber(GraphCamText("fibre"), 0, false, a, 4, 0);
    w.EndPattern();
    // A pattern without cut pieces writes nothing at its outline's end.
    w.StartPattern(Point2d(0, 0), 0.0, GraphCamText("two"), Point2d(0, 0));
    EXPECT_EQ(w.EndOutline(), 1);
    w.EndPattern();
    w.EndDocument();

    // Each vertex takes four pairs of group code and value: the entity, its layer, x and y.
    auto vertex = [](const char* x, const char* y) {
        return std::vector<std::string>{"0", "VERTEX", "8", "1", "10", x, "20", y};
    };
    // Group 66 announces that vertices follow, and 70 with value 1 marks the polyline as closed.
    std::vector<std::string> lines{"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "1", "62", "1",
                                   "66", "1", "6", "CONTINUOUS", "70", "1"};
    // Seven vertices: four from the first piece, two from the second and one from the reversed
    // third. With the origin at 1000, x = 200 becomes (1000 + 200) / 100 = 12. The last vertex
    // repeats the first even though the closed flag is set.
    for (const auto& v : {vertex("10.0000", "0.0000"), vertex("11.0000", "0.0000"), vertex("12.0000", "0.0000"),
                          vertex("12.0000", "1.0000"), vertex("11.0000", "1.0000"), vertex("10.0000", "1.0000"),
                          vertex("10.0000", "0.0000")})
        lines.insert(lines.end(), v.begin(), v.end());
    for (const char* tail : {"0", "SEQEND", "0", "ENDSEC", "0", "EOF"})
        lines.emplace_back(tail);
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\r\n";
    // The writer is still in scope here, so the end of the document must itself have put the whole
    // text on disk.
    EXPECT_EQ(ScratchFolder::ReadBytes(path), expected);
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
}

// The y of each pattern's first outline point as written.
std::vector<std::string> GraphCamFirstYs(const std::string& path)
{
    std::istringstream in(ScratchFolder::ReadBytes(path));
    std::vector<std::string> lines;
    // getline removes only the line feed, so the carriage return is cut off here. This needs every
    // line to hold at least one character.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.size() - 1));
    std::vector<std::string> ys;
    // From the word POLYLINE, ten lines of header values and two opening the vertex follow, then
    // its layer pair, its x pair and code 20, which puts the first y at offset 18. A change to the
    // header moves that offset.
    for (size_t i = 0; i + 18 < lines.size(); ++i)
        if (lines[i] == "POLYLINE")
            ys.push_back(lines[i + 18]);
    return ys;
}

TEST_F(GraphCamDXFWriterTest, AlignedPatternsStackFourUnitsAboveTheHighestPointBefore)
{
    SettingScope<bool> aligned(&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput, true);
    const std::string path = m_folder / "stack.dxf";
    GraphCamDXFWriter w(path.c_str(), "", false);
    w.StartDocument(0);
    Point2d tall[2] = {{0, 0}, {0, 1000}};
    // Reaching 150 below its origin: lifted by that, 100 * (0 + 4) + 150 = 550.
    w.StartPattern(Point2d(5000, 5000), 30.0, GraphCamText("a"), Point2d(-150, 900));
    // The origin of 5000 and the turn of 30 degrees have no effect when aligned. The piece starts
    // at 5.5 and is 1000 long, so its top is 5.5 + 10 = 15.5; the 900 given as the pattern's upper
    // reach would have made it 14.5.
    w.WritePolyLine(GraphCamText("cut"), 0, 0, tall, 2, false);
    w.EndOutline();
    // Above the first's top of 15.5: 100 * (15.5 + 4).
    w.StartPattern(Point2d(0, 0), 0.0, GraphCamText("b"), Point2d(0, 100));
    w.WritePolyLine(GraphCamText("cut"), 0, 0, tall, 2, false);
    w.EndOutline();
    // No cut piece: top stays 0, and the next pattern is placed as the first would be.
    w.StartPattern(Point2d(0, 0), 0.0, GraphCamText("c"), Point2d(0, 100));
    w.EndOutline();
    w.StartPattern(Point2d(0, 0), 0.0, GraphCamText("d"), Point2d(0, 100));
    w.WritePolyLine(GraphCamText("cut"), 0, 0, tall, 2, false);
    // The last pattern has had neither its outline nor itself ended.
    w.EndDocument();
    EXPECT_EQ(GraphCamFirstYs(path), (std::vector<std::string>{"5.5000", "19.5000", "4.0000"}));
    // The outline the document's end found open was ended first.
    const std::string text = ScratchFolder::ReadBytes(path);
    const std::string end = CrLfLines({"0", "SEQEND", "0", "ENDSEC", "0", "EOF"});
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(GraphCamDXFWriterTest, AFileThatCannotBeCreatedShowsTheBoxAndNothingIsWritten)
{
    platform::CapturingMessageSink sink;
    // The folder in between does not exist, so the file cannot be opened.
    const std::string path = m_folder / "missing/cut.dxf";
    GraphCamDXFWriter w(path.c_str(), "", false);
    w.StartDocument(0);
    Point2d line[2] = {{0, 0}, {1, 0}};
    w.StartPattern(Point2d(0, 0), 0.0, GraphCamText("a"), Point2d(0, 0));
    w.WritePolyLine(GraphCamText("cut"), 0, 0, line, 2, false);
    // The calls still run to the end without a file, and the outline's end returns the same 1 as
    // in a good run.
    EXPECT_EQ(w.EndOutline(), 1);
    w.EndDocument();
    // One message for the whole run, not one for each call that had nothing to write to.
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_EQ(std::string(sink.Last().text).find("Error: "), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
}

} // namespace graphcamdxfwritertest
