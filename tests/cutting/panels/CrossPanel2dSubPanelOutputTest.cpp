// Sub-panels written to a cutting-file writer: each as a pattern of its own (outline in
// its own order and codes, reference lines, label, detail texts, fibre groups, turned to
// its alignment and back), and the divided cross panel writing its sub-panels 20 mm
// apart with their labels, print sizes and line sets.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "exchange/PrintEntityOutputData.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"

#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include "PanelEdges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Call = RecordingPanelWriter::Call;
using Line = std::vector<Point2d>;
using Sub = CrossPanel2d::vertical_panel;

using paneledges::kBottom;
using paneledges::kLeft;
using paneledges::kRight;
using paneledges::kTop;
// Indexes of the two lines beyond the four sides. Together they make up the six cut lines a
// sub-panel hands out through get_cuts.
constexpr int kExtra = 4;
constexpr int kExtra2 = 5;
constexpr double kOutputTol = 1e-6;

// Callers pass braced lists that die at the end of the statement, while the tests read the edge
// long afterwards. The helper therefore depends on set_edge keeping its own copy of the points.
// The cast only drops const for set_edge's parameter.
void PutEdge(Sub& s, int e, const Line& line) { s.set_edge(e, const_cast<Point2d*>(line.data()), int(line.size())); }

// A 100 mm x 50 mm sub-panel from (x, 0).
void SetRectangle(Sub& s, double x = 0.0)
{
    // 100 units make one millimetre. Bottom and top are stored left to right, right and left
    // bottom to top, so a walk round the outline has to take the top and the left backwards. The
    // reverse flags expected below come from this.
    PutEdge(s, kBottom, {{x, 0}, {x + 10000, 0}});
    PutEdge(s, kRight, {{x + 10000, 0}, {x + 10000, 5000}});
    PutEdge(s, kTop, {{x, 5000}, {x + 10000, 5000}});
    PutEdge(s, kLeft, {{x, 0}, {x, 5000}});
}

// Gives an empty line for an edge that was never set, so a null pointer or a zero count never
// reaches the range constructor.
Line SubCutLine(const Sub& s, int e)
{
    return s.cutPoints[e] != nullptr && s.cutCount[e] > 0 ? Line(s.cutPoints[e], s.cutPoints[e] + s.cutCount[e])
                                                          : Line();
}

// Fixes the settings that the writing depends on, so that the expected layers, texts and label
// height do not hang on what ran before. GoogleTest builds a new fixture for each test, so a test
// may change these settings freely in its body.
struct OutputSettings : ::testing::Test {
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<bool> detailText{&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, true};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<bool> plotSeamsTemp{&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1000};
    // Read while the fixture is built and put back by its destructor, because the divided-panel
    // test switches the numbering style halfway through its body.
    const int numbering = static_cast<int>(GetGlobalSettings()->GetNumberingStyle());
    ~OutputSettings() override { GetGlobalSettings()->SetNumberingStyle(numbering); }
};

using SubPanelWrite = OutputSettings;

TEST_F(SubPanelWrite, OutlineRunsInTheSubPanelsOwnOrderWithItsCodes)
{
    struct Case {
        const char* what;
        bool extra2Right;
        int extraLeft, extraRight;
        bool withExtra, withExtra2;
        std::vector<int> order; // edges in the order written
        std::vector<int> code2;
        std::vector<bool> reverse;
    };
    // The expected walk is bottom, right, top, left. The second code is 1 for the right, 2 for the
    // left and 0 for the rest. The extra2 piece joins the bottom to the foot of its side, the
    // extra piece joins the head of its side to the top. Each piece therefore changes its place in
    // the order and its direction with the side: extra2 is reversed on the right and forward on
    // the left, extra the other way round.
    const Case cases[] = {
        {"four edges", false, 0, 0, false, false, {kBottom, kRight, kTop, kLeft}, {0, 1, 0, 2},
         {false, false, true, true}},
        {"extra2 on the right", true, 0, 0, false, true, {kBottom, kExtra2, kRight, kTop, kLeft}, {0, 0, 1, 0, 2},
         {false, true, false, true, true}},
        {"extra2 on the left", false, 0, 0, false, true, {kBottom, kRight, kTop, kLeft, kExtra2}, {0, 1, 0, 2, 0},
         {false, false, true, true, false}},
        {"extra on the right", false, 0, 1, true, false, {kBottom, kRight, kExtra, kTop, kLeft}, {0, 1, 0, 0, 2},
         {false, false, false, true, true}},
        {"extra on the left", false, 1, 0, true, false, {kBottom, kRight, kTop, kExtra, kLeft}, {0, 1, 0, 0, 2},
         {false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sub s;
        SetRectangle(s);
        // Each edge told apart by its points; the extra piece lies level, so that the
        // alignment finds nothing to turn.
        if (c.withExtra)
            PutEdge(s, kExtra, {{-1, 4}, {-2, 4}});
        if (c.withExtra2)
            PutEdge(s, kExtra2, {{-2, 5}, {-2, 6}});
        s.extra2Right = c.extra2Right;
        s.extraLeft = c.extraLeft;
        s.extraRight = c.extraRight;
        RecordingPanelWriter w;
        s.Write(w, "A", Point2d(0, 0));
        std::vector<int> order;
        std::vector<int> code2;
        std::vector<bool> reverse;
        // Call 0 opens the pattern, so the outline starts at call 1. The index is kept after the
        // loop, as the first call that is not a cut line has to be the one that ends the outline.
        size_t i = 1;
        for (; i < w.calls.size() && w.calls[i].op == "WritePolyLine" && w.calls[i].layer == "cut"; ++i) {
            const Call& call = w.calls[i];
            EXPECT_EQ(call.code1, 1);
            // The writer is not told which edge it gets, so the edge is found again by its points.
            // Two edges with the same points would both be pushed and spoil the order, which is
            // why the extra pieces have coordinates of their own. Edges that were not set are
            // passed over.
            for (int e = 0; e < Sub::kEdges; ++e) {
                if (s.cutPoints[e] != nullptr && Near(call.points, SubCutLine(s, e), kOutputTol))
                    order.push_back(e);
            }
            code2.push_back(call.code2);
            reverse.push_back(call.flag);
        }
        // The loop may have run to the end of the calls, so the index is checked before it is
        // used.
        ASSERT_LT(i, w.calls.size());
        EXPECT_EQ(w.calls[i].op, "EndOutline");
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(code2, c.code2);
        EXPECT_EQ(reverse, c.reverse);
    }
}

TEST_F(SubPanelWrite, ReferenceLinesGoToPlotOnlyWithBothPlotSettings)
{
    for (const bool temp : {false, true}) {
        SCOPED_TRACE(temp);
        GetGlobalSettings()->SetPlotSeams(true);
        GetGlobalSettings()->SetPlotSeamsTemp(temp);
        Sub s;
        SetRectangle(s);
        // The bottom and the left get the same seam points on purpose: the two calls can then be
        // told apart only by their order and their direction flag.
        Line seam{{0, 100}, {10000, 100}};
        s.set_seam(kBottom, seam.data(), 2);
        s.set_seam(kLeft, seam.data(), 2);
        RecordingPanelWriter w;
        s.Write(w, "A", Point2d(0, 0));
        const std::string layer = temp ? "plot" : "ref";
        std::vector<Call> lines;
        // The outline goes through the same writer call, so its cut layer is filtered out to leave
        // the reference lines.
        for (const Call& c : w.Of("WritePolyLine")) {
            if (c.layer != "cut")
                lines.push_back(c);
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].layer, layer);
        EXPECT_FALSE(lines[0].flag) << "the bottom's seam runs forward";
        EXPECT_TRUE(lines[1].flag) << "the left's seam runs backwards";
    }
}

TEST_F(SubPanelWrite, LabelSitsAlongTheBottomFromItsStartOrFromItsEndWhenFlipped)
{
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Sub s;
        // The bottom is the only edge set, so the label has to find its place without the other
        // three. With no detail texts either, the label is the only string written.
        PutEdge(s, kBottom, {{0, 0}, {100000, 0}});
        s.flipped = flipped;
        RecordingPanelWriter w;
        s.Write(w, "7", Point2d(0, 0));
        const std::vector<Call> texts = w.Of("WriteNativeString");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].layer, "label");
        EXPECT_EQ(texts[0].text, "7");
        EXPECT_EQ(texts[0].angle, 0.0);
        EXPECT_EQ(texts[0].height, 1000.0);
        // Flipping gives the label's origin a half turn about the middle of the bottom, (50000,
        // 0): 4000 in from the start and 300 above becomes 100000 - 4000 = 96000 and 300 below.
        // The text angle stays 0 in both cases.
        EXPECT_TRUE(Near(texts[0].origin, flipped ? Point2d(96000, -300) : Point2d(4000, 300), kOutputTol));
    }
}

TEST_F(SubPanelWrite, TurnedToItsAlignmentForTheWriterAndBackAfterwards)
{
    // A bottom rising at 30 degrees aligned by the bottom chord (kind 1 on a sub-panel
    // whose top is its longest edge).
    const double c = std::cos(modelunits::kFullPi / 6.0);
    const double sn = std::sin(modelunits::kFullPi / 6.0);
    // Turns a point counter-clockwise about the origin. The bottom's end (10000, 0), for example,
    // goes to about (8660, 5000).
    auto turn = [c, sn](double x, double y) { return Point2d(x * c - y * sn, x * sn + y * c); };
    Sub s;
    PutEdge(s, kBottom, {turn(0, 0), turn(10000, 0)});
    PutEdge(s, kRight, {turn(10000, 0), turn(10000, 5000)});
    PutEdge(s, kTop, {turn(0, 5000), turn(10000, 5000)});
    PutEdge(s, kLeft, {turn(0, 0), turn(0, 5000)});
    s.alignment = static_cast<PanelEnums::EnumMaterialAlignment_t>(1);
    auto* text = new Panel2d::extra_text{turn(5000, 2500), "REEF"};
    s.extraTexts.push_back(text);
    // Taken before the write, because Write turns the sub-panel's own points. It serves both for
    // the expected angle and for the check that they were turned back.
    const Line bottom = SubCutLine(s, kBottom);
    RecordingPanelWriter w;
    s.Write(w, "T", Point2d(0, 0));

    // The angle is worked out from the stored points instead of being written as 30 degrees, since
    // the comparisons below are exact. For the same reason the conversion to degrees has to use
    // kPi, although the slope was made with kFullPi.
    const double a = std::atan((bottom[1].y - bottom[0].y) / (bottom[1].x - bottom[0].x));
    ASSERT_FALSE(w.calls.empty());
    EXPECT_EQ(w.calls[0].op, "StartPattern");
    EXPECT_EQ(w.calls[0].angle, a * 180.0 / modelunits::kPi);
    EXPECT_NEAR(w.calls[1].points.back().y, 0.0, 1e-6) << "the bottom lies along x for the writer";
    const std::vector<Call> texts = w.Of("WriteNativeString");
    // The label comes first and the detail text second. The detail text is turned by -a, the same
    // turn that lays the bottom level, so it keeps its position relative to the cloth.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].layer, "details");
    EXPECT_EQ(texts[1].angle, -a);
    EXPECT_TRUE(Near(SubCutLine(s, kBottom), bottom, 1e-6)) << "left as it was";
}

TEST_F(SubPanelWrite, CentreOptionWritesAroundTheSubPanelsCentre)
{
    struct CentringWriter : RecordingPanelWriter {
        CentringWriter() { panelOrigAtCentre = true; }
    };
    Sub s;
    SetRectangle(s);
    CentringWriter w;
    const Point2d end = s.Write(w, "C", Point2d(100, 200));
    // The centre of the rectangle is (5000, 2500). It is added to the pattern's origin, 100 + 5000
    // and 200 + 2500, and taken off the points, so the corner (0, 0) is written as (-5000, -2500)
    // and the cloth lands where it would without the option.
    EXPECT_TRUE(Near(w.calls[0].origin, Point2d(5100, 2700), kOutputTol));
    EXPECT_TRUE(Near(w.calls[1].points.front(), Point2d(-5000, -2500), kOutputTol));
    EXPECT_TRUE(Near(end, Point2d(10000, 5000), kOutputTol)) << "the top's last point, in the sub-panel's frame";
}

TEST_F(SubPanelWrite, FibreGroupsAreBracketedAndAlternateOnlyWithoutTurns)
{
    struct Case {
        const char* what;
        bool machine;
        bool useTurn;
        std::vector<bool> reverse;
    };
    // The groups are 2, 2, 5 in each case, so only the direction flags differ. Laying back and
    // forth reverses the second path and runs the third forward again; with turns, or with no
    // machine, all three run forward.
    const Case cases[] = {
        {"no machine", false, false, {false, false, false}},
        {"machine laying back and forth", true, false, {false, true, false}},
        {"machine turning at the ends", true, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFiberMachine machine;
        machine.SetUseTurn(c.useTurn);
        Sub s;
        SetRectangle(s);
        for (const int group : {2, 2, 5}) {
            auto* path = new FiberPanel2d::stored_path_t();
            path->points = {{1000, 0}, {1000, 5000}};
            path->group = group;
            s.fiberPaths.push_back(path);
        }
        // The sub-panel gets the address of a local object. The machine is declared before the
        // sub-panel and so outlives it.
        s.fiberMachine = c.machine ? &machine : nullptr;
        RecordingPanelWriter w;
        s.Write(w, "F", Point2d(0, 0));
        std::vector<std::string> ops;
        std::vector<bool> reverse;
        for (const Call& call : w.calls) {
            // Tested before the general search, which would match this call too and lose the
            // group's name and number.
            if (call.op == "StartFiberGroup")
                ops.push_back(call.op + " " + call.text + " " + std::to_string(call.code1));
            else if (call.op.find("Fiber") != std::string::npos)
                ops.push_back(call.op);
            if (call.op == "WritePolyLineFiber")
                reverse.push_back(call.flag);
        }
        // Neighbouring paths of one group share a single bracket; the change from 2 to 5 closes it
        // and opens the next.
        EXPECT_EQ(ops, (std::vector<std::string>{"StartFibers", "StartFiberGroup Group2 2", "WritePolyLineFiber",
                                                 "WritePolyLineFiber", "EndFiberGroup", "StartFiberGroup Group5 5",
                                                 "WritePolyLineFiber", "EndFiberGroup"}));
        EXPECT_EQ(reverse, c.reverse);
    }
}

TEST_F(SubPanelWrite, LongNamesAreWrittenWhole)
{
    // An 80-character name and a nine-digit group number have to come through uncut. The pattern's
    // name carries the word Panel in front, the label is the bare name.
    const std::string name(80, 'N');
    Sub s;
    SetRectangle(s);
    auto* path = new FiberPanel2d::stored_path_t();
    path->points = {{1000, 0}, {1000, 5000}};
    path->group = 123456789;
    s.fiberPaths.push_back(path);
    RecordingPanelWriter w;
    s.Write(w, name.c_str(), Point2d(0, 0));
    EXPECT_EQ(w.calls[0].text, "Panel " + name);
    EXPECT_EQ(w.Of("WriteNativeString")[0].text, name);
    EXPECT_EQ(w.Of("StartFiberGroup")[0].text, "Group123456789");
}

TEST_F(SubPanelWrite, CentreCountsEveryEdgeWithPoints)
{
    Sub s;
    PutEdge(s, kBottom, {{0, 0}, {10000, 0}});
    PutEdge(s, kTop, {{0, 5000}, {10000, 5000}});
    // An edge of one point counts, its point twice.
    PutEdge(s, kRight, {{10000, 2000}});
    // Each edge adds its first and last point. In x that is 10000 from the bottom, 10000 from the
    // top and 2 x 10000 from the right; in y 0, 10000 and 2 x 2000. The sums are divided by six
    // points, as the left edge was never set and adds nothing.
    EXPECT_TRUE(Near(s.get_centre(), Point2d(40000.0 / 6.0, 14000.0 / 6.0), kOutputTol));
}

// A cross panel holding hand-made sub-panels.
struct DividedOutputPanel : CrossPanel2d {
    // Puts a rectangle at x into the panel's list and returns the same object, so a test can go on
    // changing the sub-panel the panel holds.
    Sub* Add(double x, PanelEnums::EnumPanelMaterial_t material, int number)
    {
        auto* s = new Sub();
        SetRectangle(*s, x);
        s->material = material;
        s->labelNumber = number;
        subPanels.push_back(s);
        return s;
    }
    using CrossPanel2d::GetPanelAlignedDimensionData;
    using CrossPanel2d::get_cuts;
    using CrossPanel2d::get_tabs;
};

using DividedPanelWrite = OutputSettings;

TEST_F(DividedPanelWrite, SubPanelsAreWrittenTwentyMillimetresApartInsteadOfThePanel)
{
    // Style 0 names a sub-panel by the panel's name and its place counted from 1, and the label
    // numbers 11 to 13 stay out of the names. Style 1, set further down, uses those numbers alone.
    GetGlobalSettings()->SetNumberingStyle(0);
    DividedOutputPanel p;
    p.Add(0, PanelEnums::MATERIAL_0, 11);
    p.Add(10000, static_cast<PanelEnums::EnumPanelMaterial_t>(1), 12);
    p.Add(20000, PanelEnums::MATERIAL_0, 13);
    RecordingPanelWriter w;
    // The last argument picks the material: -1 writes all three sub-panels, while 0 in the second
    // write leaves out the middle one.
    p.Write(w, "P", Point2d(100, 0), true, -1);
    const std::vector<Call> patterns = w.Of("StartPattern");
    ASSERT_EQ(patterns.size(), 3u);
    EXPECT_EQ(patterns[0].text, "Panel P\\1");
    EXPECT_EQ(patterns[2].text, "Panel P\\3");
    // The centres lie 10000 apart along x: each pattern 2000 further on.
    EXPECT_TRUE(Near(patterns[0].origin, Point2d(100, 0), kOutputTol));
    // The sub-panels' points already hold their 10000 steps in x, so the origin has to add only
    // the gap of 20 mm, which is 2000 units.
    EXPECT_TRUE(Near(patterns[1].origin, Point2d(2100, 0), kOutputTol));
    EXPECT_TRUE(Near(patterns[2].origin, Point2d(4100, 0), kOutputTol));
    EXPECT_EQ(w.Of("EndPattern").size(), 3u) << "no pattern of the panel's own";

    // One material, running numbers: the others are passed over but still move on.
    GetGlobalSettings()->SetNumberingStyle(1);
    RecordingPanelWriter only;
    p.Write(only, "P", Point2d(100, 0), true, 0);
    const std::vector<Call> kept = only.Of("StartPattern");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "Panel 11");
    EXPECT_EQ(kept[1].text, "Panel 13");
    EXPECT_TRUE(Near(kept[1].origin, Point2d(4100, 0), kOutputTol));
    // Under running numbers the label is the number passed in, not the 11 stored in sub-panel 0.
    EXPECT_EQ(p.GetSubPanelLabel(0, 7), CString("7"));
}

TEST_F(DividedPanelWrite, PrintSizesOfASubPanelAlignItInPlace)
{
    DividedOutputPanel p;
    Sub* s = p.Add(0, PanelEnums::MATERIAL_0, 1);
    // Lay the sub-panel at a slope, aligned by its bottom chord.
    s->rotate(0.3);
    s->alignment = static_cast<PanelEnums::EnumMaterialAlignment_t>(1);
    // The second pass has to give the same sizes as the first, which shows that measuring leaves
    // the sub-panel fit to be measured again.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        PrintEntityOutputData data;
        // The bounds start inside out, so that the first point measured replaces both the minimum
        // and the maximum.
        data.boundsMin = Point2d(1e9, 1e9);
        data.boundsMax = Point2d(-1e9, -1e9);
        p.GetPanelAlignedDimensionData(0, data);
        // Whole units, truncated: the turn there and back may leave the span a hair short.
        EXPECT_NEAR(data.length, 10000, 1);
        EXPECT_NEAR(data.width, 5000, 1);
        EXPECT_NEAR(data.area, 5e7, 1.0);
    }
}

TEST_F(DividedPanelWrite, LineSetsOfAValidSubPanelAreItsOwn)
{
    DividedOutputPanel p;
    Sub* s = p.Add(0, PanelEnums::MATERIAL_0, 1);
    int n = 0;
    int* counts = nullptr;
    // Compared as pointers: the caller gets the sub-panel's own arrays, not copies, and they are
    // valid only as long as the sub-panel keeps them.
    EXPECT_EQ(p.get_cuts(&n, &counts, 0), s->cutPoints);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(counts, s->cutCount);
    EXPECT_EQ(p.get_tabs(&n, &counts, 0), s->tabPoints);
    EXPECT_EQ(n, 4);
    // Any other index reads the panel's own lines.
    EXPECT_NE(p.get_cuts(&n, &counts, 1), s->cutPoints);
    // The count tells the two sources apart as well: four lines for the panel, six for a
    // sub-panel. A caller has to use the count returned with the lines and not assume one.
    EXPECT_EQ(n, 4);
}

} // namespace
