// A cross panel written to a cutting-file writer: the outline and reference lines in
// their order, the label and job text placed against the panel's edges, the centre
// option, cut child panels written in the panel's place, the extents, the sub-panel
// labels and the plain-text dumps.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"

#include "support/CapturedFile.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include "PanelEdges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Call = RecordingPanelWriter::Call;

using paneledges::kBottom;
using paneledges::kLeft;
using paneledges::kRight;
using paneledges::kTop;

// The panel's lines open to the test as the seams would leave them.
struct OpenWritePanel : CrossPanel2d {
    using CrossPanel2d::CrossPanel2d;
    static void Put(Point2d** lines, int* counts, int i, const std::vector<Point2d>& line)
    {
        // Cut, Seam and Tab all come through here, so the pointer and the count of one edge are
        // always replaced together. Changing only one of them would let a reader run past the
        // line's points.
        newarray::ReplaceOrNull(lines[i], counts[i], line);
    }
    void Cut(int edge, const std::vector<Point2d>& line) { Put(cutPoints, cutCount, edge, line); }
    void Seam(int edge, const std::vector<Point2d>& line) { Put(seamPoints, seamCount, edge, line); }
    void Tab(int kind, const std::vector<Point2d>& line) { Put(tabPoints, tabCount, kind, line); }
    // Sets the stored length on its own and leaves the points as they are, so a test can call an
    // edge short while its drawn line stays long.
    void SetCutLength(int edge, double length) { cutLength[edge] = length; }
    void SetFlipOutput(bool on) { flipOutput = on; }
    // Returns a copy, so a line taken before Write can be compared with the panel afterwards. An
    // edge without points gives an empty vector, and the count is used only once the pointer is
    // known not to be null.
    std::vector<Point2d> CutLine(int edge)
    {
        int n = 0;
        const Point2d* p = GetCutPoints(edge, n);
        return p == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(p, p + n);
    }
};

// A 100 mm x 50 mm panel with its corners at (0, 0) and (10000, 5000).
void ShapeRectangle(OpenWritePanel& p)
{
    // The middle point lies on the straight line, so it adds a point without changing the shape.
    // Bottom and top run left to right, right and left run upwards, and the expected ends in the
    // tests below rest on these directions.
    p.Cut(kBottom, {{0, 0}, {5000, 0}, {10000, 0}});
    p.Cut(kRight, {{10000, 0}, {10000, 5000}});
    p.Cut(kTop, {{0, 5000}, {10000, 5000}});
    p.Cut(kLeft, {{0, 0}, {0, 5000}});
}

// What the panel's writing reads of the settings, put back after each test.
struct WriteSettings : ::testing::Test {
    // The four switches start off, so a test gets only the texts and lines it turns on itself.
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, false};
    SettingScope<bool> detailText{&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, false};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<bool> plotSeamsTemp{&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false};
    // Lengths are in hundredths of a millimetre, as in the rectangle above, so 1000 is a text
    // height of 10 mm. The expected label height and job text offsets are built on this value.
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1000};
    // Member initialisers run before the constructor's body, so this holds the user's separator
    // and not the "-" set below. Reading it in the body after the change would restore the wrong
    // one.
    const CString separator = GetGlobalSettings()->GetPanelLabelSeparator();
    const int numbering = static_cast<int>(GetGlobalSettings()->GetNumberingStyle());
    WriteSettings() { GetGlobalSettings()->SetPanelLabelSeparator("-"); }
    ~WriteSettings() override
    {
        // The constructor leaves the numbering style alone, but a test may change it. Restoring it
        // in the destructor also covers a test that an ASSERT ends early.
        GetGlobalSettings()->SetNumberingStyle(numbering);
        GetGlobalSettings()->SetPanelLabelSeparator(separator);
    }
};

// Joins each call's operation and layer with a space, or gives the operation alone when the layer
// is empty, so one comparison checks both the order of the calls and their layers.
std::vector<std::string> Ops(const RecordingPanelWriter& w)
{
    std::vector<std::string> out;
    for (const Call& c : w.calls)
        out.push_back(c.op + (c.layer.empty() ? "" : " " + c.layer));
    return out;
}

using CrossPanel2dWrite = WriteSettings;

TEST_F(CrossPanel2dWrite, OutlineThenReferenceLinesInTheirOrderAndDirections)
{
    OpenWritePanel p;
    // The repeated point (5000, -300) must be written once, which is why three points are expected
    // of these four. It is also the lowest cut point and gives the lower end of the range.
    p.Cut(kBottom, {{0, 0}, {5000, -300}, {5000, -300}, {10000, 0}});
    p.Cut(kRight, {{10000, 0}, {10000, 5000}});
    p.Cut(kTop, {{0, 5000}, {5000, 5400}, {10000, 5000}});
    p.Cut(kLeft, {{0, 0}, {0, 5000}});
    p.Seam(kBottom, {{0, 100}, {10000, 100}, {10000, 100}});
    p.Seam(kTop, {{0, 4900}, {10000, 4900}});
    p.Tab(Panel2d::LEECH, {{9800, 0}, {9800, 5000}});
    // The fixture has switched seam plotting off, yet this writer receives the reference lines.
    // The writer built without arguments in the next test receives none under the same settings.
    RecordingPanelWriter w(false, true);
    // The returned extent is checked at the end of the test. The top line rises to 5400 in its
    // middle, but the cut lines end at (10000, 0), (10000, 5000), (10000, 5000) and (0, 5000),
    // which gives (10000, 5000).
    const Point2d extent = p.Write(w, "P1", Point2d(7, 8), true, -1);

    EXPECT_EQ(Ops(w), (std::vector<std::string>{"StartPattern", "WritePolyLine cut", "WritePolyLine cut",
                                                "WritePolyLine cut", "WritePolyLine cut", "EndOutline",
                                                "WritePolyLine ref", "WritePolyLine ref", "WritePolyLine ref",
                                                "EndPattern"}));
    EXPECT_EQ(w.calls[0].text, "Panel P1");
    EXPECT_TRUE(Near(w.calls[0].origin, Point2d(7, 8), 1e-9));
    // The y range always holds 0: here the lowest and highest cut point.
    EXPECT_TRUE(Near(w.calls[0].range, Point2d(-300, 5400), 1e-9));
    struct Line {
        int call, code1, code2;
        bool reverse;
        Point2d first;
        size_t count;
    };
    // Bottom, right, top reversed, left reversed; then the seams the same way (the
    // duplicates dropped), then the tabling forward.
    const Line lines[] = {{1, 1, 1, false, {0, 0}, 3}, {2, 1, 0, false, {10000, 0}, 2},
                          {3, 1, 2, true, {0, 5000}, 3}, {4, 1, 0, true, {0, 0}, 2},
                          {6, 0, 0, false, {0, 100}, 2},  {7, 0, 0, true, {0, 4900}, 2},
                          {8, 0, 0, false, {9800, 0}, 2}};
    for (const Line& l : lines) {
        const Call& c = w.calls[static_cast<size_t>(l.call)];
        EXPECT_EQ(c.code1, l.code1) << l.call;
        EXPECT_EQ(c.code2, l.code2) << l.call;
        // A reversed line is handed over in its stored order with the flag set, not with its
        // points turned round. The top is flagged as reversed and still begins at its left end,
        // (0, 5000).
        EXPECT_EQ(c.flag, l.reverse) << l.call;
        EXPECT_EQ(c.points.size(), l.count) << l.call;
        EXPECT_TRUE(Near(c.points.front(), l.first, 1e-9)) << l.call;
    }
    // The largest x and y of the cut lines' last points, not of their points.
    EXPECT_TRUE(Near(extent, Point2d(10000, 5000), 1e-9));
}

TEST_F(CrossPanel2dWrite, ReferenceLayerAndInclusionFollowTheSettings)
{
    OpenWritePanel p;
    ShapeRectangle(p);
    p.Seam(kBottom, {{0, 100}, {10000, 100}});
    {
        RecordingPanelWriter w;
        // Passing false for the end of the pattern leaves it open, hence no EndPattern call below.
        p.Write(w, "P", Point2d(), false, -1);
        EXPECT_TRUE(w.Of("WritePolyLine").size() == 4u) << "no reference lines without the writer or settings";
        EXPECT_TRUE(w.Of("EndPattern").empty());
    }
    GetGlobalSettings()->SetPlotSeams(true);
    GetGlobalSettings()->SetPlotSeamsTemp(true);
    RecordingPanelWriter w;
    p.Write(w, "P", Point2d(), true, -1);
    // Four outline lines and one seam. This has to be an ASSERT, because the next line reads
    // element 4 and a shorter list would be read past its end.
    ASSERT_EQ(w.Of("WritePolyLine").size(), 5u);
    EXPECT_EQ(w.Of("WritePolyLine")[4].layer, "plot");
}

TEST_F(CrossPanel2dWrite, AsMouldPlotsTheOutlineWithoutAlignmentOrYRange)
{
    OpenWritePanel p;
    // The bottom climbs 1000 over 10000, so a panel that is turned level can be told from one left
    // as it lies.
    p.Cut(kBottom, {{0, -300}, {10000, 700}});
    p.Cut(kTop, {{0, 5000}, {10000, 6000}});
    const std::vector<Point2d> bottom = p.CutLine(kBottom);
    RecordingPanelWriter w;
    // The mould has to be written first, because the cloth's write below turns the panel itself
    // and leaves it turned. Both calls pass the same material, so only the last argument makes the
    // difference.
    p.Write(w, "M", Point2d(), true, 0, true);
    EXPECT_TRUE(Near(w.calls[0].range, Point2d(0, 0), 1e-9));
    EXPECT_EQ(w.calls[1].layer, "plot");
    EXPECT_TRUE(Near(p.CutLine(kBottom), bottom, 1e-9)) << "the mould keeps the panel as it lies";

    RecordingPanelWriter aligned;
    p.Write(aligned, "M", Point2d(), true, 0);
    EXPECT_EQ(aligned.calls[1].layer, "cut");
    EXPECT_NEAR(p.CutLine(kBottom).back().y, p.CutLine(kBottom).front().y, 1e-6) << "the cloth's run turned level";
}

TEST_F(CrossPanel2dWrite, LabelStandsBackFromTheBottomsLastPoint)
{
    GetGlobalSettings()->SetPlotPanelText(true);
    // The slope of a bottom line that rises 1000 over 10000.
    const double a = std::atan(0.1);
    struct Case {
        const char* name;
        std::vector<Point2d> bottom;
        bool flipOutput, spinFlip;
        Point2d position;
        double angle;
    };
    // Offsets are given along and across the line, turned by its slope and added to its last
    // point, (10000, 1000). Here that is 5000 back along the line and 100, or 1 mm, off it. The
    // next value differs only in the sign of the 5000.
    const Point2d back50 = Point2d(-5000, 100).rotate(a) + Point2d(10000, 1000);
    const Point2d ahead50 = Point2d(5000, 100).rotate(a) + Point2d(10000, 1000);
    const Case cases[] = {
        {"towards +x: 50 mm back", {{0, 0}, {10000, 1000}}, false, false, back50, a},
        {"towards -x: 25 mm back", {{10000, 0}, {0, 0}}, false, false, Point2d(-2500, 100), 0.0},
        {"flip differs from spin flip", {{0, 0}, {10000, 1000}}, true, false, ahead50, a},
        {"both flips: as unflipped", {{0, 0}, {10000, 1000}}, true, true, back50, a},
        // No bottom line: the label sits at the panel's centroid, level.
        {"no bottom", {}, false, false, Point2d(5000, 20000.0 / 6.0), 0.0},
    };
    // In the case running towards -x the last point is (0, 0) and the angle stays 0, so 2500 back
    // gives x = -2500. With no bottom, six points remain: their heights 0, 5000, 5000, 5000, 0 and
    // 5000 add up to 20000, and a sixth of that is the expected y.
    for (const Case& c : cases) {
        OpenWritePanel p;
        ShapeRectangle(p);
        // Replaces only the rectangle's bottom. The other three edges stay, and they are what
        // places the label when this line is empty.
        p.Cut(kBottom, c.bottom);
        p.SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_2);
        p.SetFlipOutput(c.flipOutput);
        p.SetSpinFlip(c.spinFlip);
        RecordingPanelWriter w;
        p.Write(w, "L7", Point2d(), true, -1);
        const std::vector<Call> texts = w.Of("WriteNativeString");
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].layer, "label") << c.name;
        EXPECT_EQ(texts[0].text, "L7") << c.name;
        EXPECT_TRUE(Near(texts[0].origin, c.position, 1e-6)) << c.name;
        EXPECT_NEAR(texts[0].angle, c.angle, 1e-12) << c.name;
        EXPECT_EQ(texts[0].height, 1000.0) << c.name;
    }
}

TEST_F(CrossPanel2dWrite, JobTextOnAHeadLuffPanelUnderTheTopOrAlongTheLeft)
{
    GetGlobalSettings()->SetPlotPanelText(true);
    struct Case {
        const char* name;
        double topLength;
        bool flipOutput;
        Point2d position;
    };
    // "J1": 2 x 1000 wide; clear of the line by the height and 2 mm.
    const Case cases[] = {
        {"top long enough", 10000, false, Point2d(5000, 5000 - 1200)},
        // Along the left line: the offset turned a quarter from the label's angle.
        {"top too short", 1500, false, Point2d(0, 5000) + Point2d(1200, -2000).rotate(-modelunits::kHalfPi)},
        {"top too short, flipped", 1500, true, Point2d(0, 5000) + Point2d(-1200, -2000).rotate(modelunits::kHalfPi)},
    };
    for (const Case& c : cases) {
        OpenWritePanel p;
        ShapeRectangle(p);
        p.SetHead(true);
        p.SetLuff(true);
        p.SetJobDetailText("J1");
        // The text needs 2000. A top length of 10000 holds it, so it is centred at x = 5000 and
        // sits 1200 below the line, while 1500 does not and sends it to the left line. The drawn
        // top is 10000 long in every case, so it is the stored length that decides.
        p.SetCutLength(kTop, c.topLength);
        p.SetFlipOutput(c.flipOutput);
        RecordingPanelWriter w;
        p.Write(w, "L", Point2d(), true, -1);
        const std::vector<Call> texts = w.Of("WriteNativeString");
        ASSERT_EQ(texts.size(), 2u) << c.name;
        EXPECT_EQ(texts[1].layer, "jobNum") << c.name;
        EXPECT_EQ(texts[1].text, "J1") << c.name;
        EXPECT_TRUE(Near(texts[1].origin, c.position, 1e-6)) << c.name;
        EXPECT_NEAR(texts[1].angle, 0.0, 1e-12) << c.name;
    }
    // A head panel that is not on the luff gets its label and no job text: both flags are needed.
    OpenWritePanel notOnLuff;
    ShapeRectangle(notOnLuff);
    notOnLuff.SetHead(true);
    notOnLuff.SetJobDetailText("J1");
    RecordingPanelWriter w;
    notOnLuff.Write(w, "L", Point2d(), true, -1);
    EXPECT_EQ(w.Of("WriteNativeString").size(), 1u);
}

// Panel text alone brings neither the detail line nor its text: four outline lines and the label
// are all that is written. The second write turns on detail text and also uses a writer that takes
// reference lines, and both details then arrive before the pattern is closed.
TEST_F(CrossPanel2dWrite, DetailLinesAndTextsByTheirSettings)
{
    GetGlobalSettings()->SetPlotPanelText(true);
    OpenWritePanel p;
    ShapeRectangle(p);
    p.AddDetailLine(Point2d(1000, 1000), Point2d(2000, 2000));
    p.AddDetailText(Point2d(3000, 3000), "BATTEN");
    {
        RecordingPanelWriter w;
        p.Write(w, "L", Point2d(), true, -1);
        EXPECT_EQ(w.Of("WritePolyLine").size(), 4u);
        EXPECT_EQ(w.Of("WriteNativeString").size(), 1u);
    }
    GetGlobalSettings()->SetDrawDetailText(true);
    RecordingPanelWriter w(false, true);
    p.Write(w, "L", Point2d(), true, -1);
    const std::vector<Call> lines = w.Of("WritePolyLine");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].layer, "ref");
    EXPECT_EQ(lines[4].points.size(), 2u);
    const std::vector<Call> texts = w.Of("WriteNativeString");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].layer, "details");
    EXPECT_EQ(texts[1].text, "BATTEN");
    EXPECT_EQ(texts[1].angle, 0.0);
    EXPECT_EQ(w.calls.back().op, "EndPattern");
}

// A writer that asks for each pattern relative to its centre.
struct CentringWriter : RecordingPanelWriter {
    // Set in the body because a member of the base class can't be named in this class's
    // initialiser list.
    CentringWriter() { panelOrigAtCentre = true; }
};

TEST_F(CrossPanel2dWrite, CentreOptionWritesAroundTheCentroidAndPutsThePanelBack)
{
    OpenWritePanel p;
    ShapeRectangle(p);
    const std::vector<Point2d> bottom = p.CutLine(kBottom);
    CentringWriter w;
    const Point2d extent = p.Write(w, "C", Point2d(100, 200), true, -1);
    // The centre, (5000, 2500), is added to the given origin (100, 200) and taken off the points,
    // so the corner (0, 0) is written as (-5000, -2500). Origin and point together still give
    // (100, 200), the place it would have without the option.
    EXPECT_TRUE(Near(w.calls[0].origin, Point2d(5100, 2700), 1e-9));
    EXPECT_TRUE(Near(w.calls[1].points.front(), Point2d(-5000, -2500), 1e-9));
    EXPECT_TRUE(Near(w.calls[0].range, Point2d(0, 5000), 1e-9)) << "the range is read before the move";
    EXPECT_TRUE(Near(p.CutLine(kBottom), bottom, 1e-9));
    EXPECT_TRUE(Near(extent, Point2d(10000, 5000), 1e-9));
}

TEST_F(CrossPanel2dWrite, LongLabelsAreWrittenWhole)
{
    GetGlobalSettings()->SetPlotPanelText(true);
    // The parentheses matter: with braces the string would be made of two characters instead of
    // 120 copies of one.
    const std::string label(120, 'X');
    OpenWritePanel p;
    ShapeRectangle(p);
    RecordingPanelWriter w;
    p.Write(w, label.c_str(), Point2d(), true, -1);
    EXPECT_EQ(w.calls[0].text, "Panel " + label);
    EXPECT_EQ(w.Of("WriteNativeString")[0].text, label);
}

// A radial kind that keeps what it was asked to write.
struct RecordedChild : RadialPanel2d {
    // Only a reference to the log is kept, so the log must outlive the child. In the initialiser
    // the outer name is the member and the inner one the parameter.
    explicit RecordedChild(int window, std::vector<std::string>& log) : log(log) { windowCutPanel = window; }
    Point2d Write(panelWriter&, const char* name, Point2d origin, bool endPattern, int material) override
    {
        // Only the x of the origin is recorded, cut to a whole number, which is enough to show
        // that the parent's origin was passed on.
        log.push_back(std::string(name) + " " + std::to_string(static_cast<int>(origin.x)) + " " +
                      (endPattern ? "end" : "open") + " " + std::to_string(material));
        // A size unlike the parent's, so the extent checked in the test can't have come from a
        // child.
        return Point2d(1, 1);
    }
    std::vector<std::string>& log;
};

TEST_F(CrossPanel2dWrite, CutChildrenAreWrittenInThePanelsPlace)
{
    // Declared before the panel and so destroyed after it, since the children refer to it.
    std::vector<std::string> log;
    OpenWritePanel p;
    ShapeRectangle(p);
    // The cross panel's own form makes sub-panels of a child; the interface's keeps it.
    p.Panel2d::AddCutChildPanel(new RecordedChild(0, log));
    // Window 2 is written as "P4-3": the panel's name, the separator set by the fixture and the
    // window number plus one. The child with window 0 keeps the plain name.
    p.Panel2d::AddCutChildPanel(new RecordedChild(2, log));
    RecordingPanelWriter w;
    const Point2d extent = p.Write(w, "P4", Point2d(30, 0), true, 2);
    EXPECT_TRUE(w.calls.empty()) << "the parent writes no outline of its own";
    EXPECT_EQ(log, (std::vector<std::string>{"P4 30 end 2", "P4-3 30 end 2"}));
    EXPECT_TRUE(Near(extent, Point2d(10000, 5000), 1e-9));
}

TEST_F(CrossPanel2dWrite, FileExtentTakesTheTopThenRightThenLeftEnd)
{
    OpenWritePanel p;
    // With no cut lines the result is (0, 0), whatever point is passed in.
    EXPECT_TRUE(Near(p.ComputeFileExtent(Point2d(9, 9)), Point2d(0, 0), 1e-9));
    p.Cut(kLeft, {{0, 0}, {0, 4000}});
    EXPECT_TRUE(Near(p.ComputeFileExtent(Point2d()), Point2d(0, 4000), 1e-9));
    p.Cut(kRight, {{9000, 0}, {9000, 4500}});
    EXPECT_TRUE(Near(p.ComputeFileExtent(Point2d()), Point2d(9000, 4500), 1e-9));
    // The edges are added from the weakest to the strongest, so each new one must take over the
    // result. The top's end wins here although the right edge reaches further both ways, at (9000,
    // 4500): one edge is chosen and no maximum is taken.
    p.Cut(kTop, {{0, 4000}, {8000, 4000}});
    EXPECT_TRUE(Near(p.ComputeFileExtent(Point2d()), Point2d(8000, 4000), 1e-9));
}

TEST_F(CrossPanel2dWrite, SubPanelLabelByNumberingStyle)
{
    OpenWritePanel p;
    p.SetPanelLabel("A12");
    // Style 1 gives the second argument alone. Style 0 joins the panel's label, a single backslash
    // and the first argument plus one, so 2 becomes "A12\3", and the "-" separator of the fixture
    // plays no part.
    GetGlobalSettings()->SetNumberingStyle(1);
    EXPECT_STREQ(p.GetSubPanelLabel(0, 7).GetString(), "7");
    GetGlobalSettings()->SetNumberingStyle(0);
    EXPECT_STREQ(p.GetSubPanelLabel(0, 7).GetString(), "A12\\1");
    EXPECT_STREQ(p.GetSubPanelLabel(2, 7).GetString(), "A12\\3");
}

TEST(CrossPanel2dDumps, VerticesThenTriangles)
{
    // The arrays are handed to the panel and the test never deletes them. The z values 5 and -7
    // show that the third coordinate and its sign are printed.
    auto* points = new Point3i[4]{{0, 0, 0}, {1000, 0, 5}, {0, 2000, 0}, {1000, 2000, -7}};
    auto* tris = new Point3i[2]{{0, 1, 2}, {1, 3, 2}};
    CrossPanel2d p(points, 4, tris, 2);
    auto* flat = new Point2d[4]{{0, 0}, {1000.5, 0}, {0, 2000.25}, {1000, 2000.125}};
    p.Set2DPoints(flat, 4);
    // Both lists count from 0 and end with a blank line. The 3D points print as whole numbers and
    // the flat ones with four decimals, so 1000.5 becomes 1000.5000.
    EXPECT_EQ(testsupport::Captured([&](FILE* f) { p.PrintPanel(f); }),
              "0 = ( 0 , 0 , 0 )\n1 = ( 1000 , 0 , 5 )\n2 = ( 0 , 2000 , 0 )\n3 = ( 1000 , 2000 , -7 )\n\n"
              "0 = ( 0.0000 , 0.0000 )\n1 = ( 1000.5000 , 0.0000 )\n2 = ( 0.0000 , 2000.2500 )\n"
              "3 = ( 1000.0000 , 2000.1250 )\n\n");
    // The text is compared exactly, including the space after each closing bracket.
    EXPECT_EQ(testsupport::Captured([&](FILE* f) { p.PrintTriangles(f); }),
              "\nTriangles :\n\n( 0 , 1 , 2 ) \n( 1 , 3 , 2 ) \n\n");
}

} // namespace
