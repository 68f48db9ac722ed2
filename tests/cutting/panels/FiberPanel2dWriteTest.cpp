// The fibre panels leaving through a cutting-file writer and drawn in the panel view:
// the pattern with its fibre groups, the sub-panels of a divided panel one after the
// other, the paths over the drawn panel, the knockback trim of the paths, and paths
// made straight.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/NewArray.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"
#include "support/ArchiveBytes.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include "LabelSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Line = std::vector<Point2d>;
using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Call = RecordingPanelWriter::Call;
using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// A panel 1 m by 20 cm whose lines, paths and state the test gives it, as development
// and laying would have left them.
class OutputPanel : public FiberPanel2d {
public:
    // The side lines are drawn between the ends of the bottom and top lines, so the four corners
    // join whatever lines a test passes. Both lines need at least one point.
    explicit OutputPanel(const Line& bottom = {Point2d(0, 0), Point2d(50000, 0), Point2d(100000, 0)},
                         const Line& top = {Point2d(0, 20000), Point2d(100000, 20000)})
        : FiberPanel2d({bottom.front(), top.front()}, top, {bottom.back(), top.back()}, bottom)
    {
    }
    void Lay(CFiberMachine* machine) { fibreMachine = machine; }
    void Mirror() { flipOutput = true; }
    // The drawing of paths depends on this flag, as the drawing tests below show by turning it
    // both ways.
    void SeamsBuilt() { seamsBuilt = true; }
    // The four-outline form starts with its seams marked built.
    void SeamsNotBuilt() { seamsBuilt = false; }
    void DropTop()
    {
        // The top is edge 2. Replacing it with an empty line leaves it without points, as on a
        // panel that has no top cut line.
        newarray::ReplaceOrNull(cutPoints[2], cutCount[2], Line());
    }
    void Seam(int edge, const Line& line) { seamPoints[edge] = newarray::Copy(line, seamCount[edge]); }
    void Tab(int kind, const Line& line) { tabPoints[kind] = newarray::Copy(line, tabCount[kind]); }
    // The points are copied into a new array for add_detail_line, so the caller's line may be a
    // temporary.
    void Path(int group, const Line& points, int headConfig = 0)
    {
        int n = 0;
        Point2d* copy = newarray::Copy(points, n);
        add_detail_line(copy, n, group, headConfig);
    }
    void Text(Point2d at, const std::string& text) { extraTexts.push_back(new extra_text{at, text}); }
    void Poke(Point2d p)
    {
        hasPoke = true;
        pokePoint = p;
    }
    void Allowance(int edge, const Line& line) { allowanceLines[static_cast<size_t>(edge)] = line; }
    void TrimmedByTurns() { pathsTrimmedByTurns = true; }
    // The line is recorded among the edge extra lines, where the knockback trim finds it.
    void Knockback(const Line& line)
    {
        auto* record = new extra_line;
        record->points = line;
        edgeExtraLines.push_back(record);
    }
    // A sub-panel with its bottom and top cut lines, numbered n.
    vertical_panel& Sub(const Line& bottom, const Line& top, int n)
    {
        auto* sub = new vertical_panel;
        Line b = bottom;
        Line t = top;
        sub->set_edge(0, b.data(), static_cast<int>(b.size()));
        sub->set_edge(2, t.data(), static_cast<int>(t.size()));
        sub->labelNumber = n;
        subPanels.push_back(sub);
        return *sub;
    }
};

// A machine in the fibre machine library's form, not in the library.
CFiberMachine Machine(bool turns)
{
    CFiberMachine m;
    m.SetUseTurn(turns);
    return m;
}

// Reduces the recorded calls to their names so that a whole sequence can be compared at once. A
// group start also carries its group's name, since the order of groups is part of what is checked.
std::vector<std::string> Ops(const RecordingPanelWriter& w)
{
    std::vector<std::string> ops;
    for (const Call& c : w.calls)
        ops.push_back(c.op == "StartFiberGroup" ? c.op + " " + c.text : c.op);
    return ops;
}

// Holds the settings that decide which calls Write makes: panel label on, detail texts and seam
// lines off, text height 1500. Tests that need another value put a scope of their own over these.
struct FibreWrite : ::testing::Test {
    SettingScope<bool> panelText{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<bool> detailText{&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, false};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1500};
    RecordingPanelWriter writer;
};

TEST_F(FibreWrite, OnePatternWithItsOutlineLabelAndAGroupBracketPerRunOfOneGroup)
{
    OutputPanel panel;
    panel.Path(1, {Point2d(1000, 1000), Point2d(90000, 1000)});
    panel.Path(1, {Point2d(1000, 2000), Point2d(90000, 2000)});
    panel.Path(2, {Point2d(1000, 3000), Point2d(90000, 3000)});
    // The first group again: a bracket of its own.
    panel.Path(1, {Point2d(1000, 4000), Point2d(90000, 4000)});
    const Point2d next = panel.Write(writer, "P7", Point2d(5000, 6000), true, 0);

    // The outline is closed before the label is written, and the fibres come after the label with
    // a bracket around each run. No call ends the fibres as a whole: the last group's end is
    // followed by the pattern's end.
    const std::vector<std::string> want = {
        "StartPattern", "SetOffset", "WritePolyLine", "WritePolyLine", "WritePolyLine", "WritePolyLine",
        "EndOutline", "WriteNativeString", "StartFibers", "StartFiberGroup Group1", "WritePolyLineFiber",
        "WritePolyLineFiber", "EndFiberGroup", "StartFiberGroup Group2", "WritePolyLineFiber", "EndFiberGroup",
        "StartFiberGroup Group1", "WritePolyLineFiber", "EndFiberGroup", "EndPattern"};
    EXPECT_EQ(Ops(writer), want);
    const Call& start = writer.calls[0];
    EXPECT_EQ(start.text, "Panel P7");
    EXPECT_TRUE(Near(start.origin, Point2d(5000, 6000), 0.0));
    EXPECT_EQ(start.angle, 0.0);
    // The outline: bottom, right, top backwards, left backwards, with the edge codes.
    const std::vector<Call> lines = writer.Of("WritePolyLine");
    // The codes belong to the order of writing: the bottom has 1, the top 2 and both sides 0.
    const int code2[] = {1, 0, 2, 0};
    // With top and left reversed the outline runs round without a jump: (0, 0), (100000, 0),
    // (100000, 20000), (0, 20000) and back to (0, 0).
    const bool reverse[] = {false, false, true, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].layer, "cut");
        EXPECT_EQ(lines[i].code1, 1);
        EXPECT_EQ(lines[i].code2, code2[i]);
        EXPECT_EQ(lines[i].flag, reverse[i]);
    }
    EXPECT_EQ(lines[0].points.size(), 3u);
    const std::vector<Call> fibres = writer.Of("WritePolyLineFiber");
    EXPECT_EQ(fibres[2].layer, "p");
    // The third fibre is the single path of group 2, and its group number travels in the second
    // code.
    EXPECT_EQ(fibres[2].code2, 2);
    EXPECT_EQ(writer.Of("StartFiberGroup")[1].code1, 2);
    // The next panel is laid out from the top's first point.
    EXPECT_TRUE(Near(next, Point2d(0, 20000), 0.0));
}

TEST_F(FibreWrite, EndsThePatternOnlyWhenAskedAndWritesNoFibresWithoutPaths)
{
    OutputPanel panel;
    // With end false the pattern stays open, so a caller can add to it before closing it.
    panel.Write(writer, "P", Point2d(0, 0), false, 0);
    const std::vector<std::string> ops = Ops(writer);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "EndPattern"), 0);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "StartFibers"), 0);
    // The last group's end must not be written when no group was ever started.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "EndFiberGroup"), 0);
}

TEST_F(FibreWrite, MachineWithoutTurnsLaysBackAndForthOthersOneWay)
{
    const CFiberMachine noTurns = Machine(false);
    const CFiberMachine turns = Machine(true);
    struct Case {
        const CFiberMachine* machine;
        std::vector<bool> alternate;
    };
    // Only the machine with turns switched off reverses every second path. With no machine at all
    // the paths run one way, as they do with turns.
    const Case cases[] = {{nullptr, {false, false, false}},
                          {&noTurns, {false, true, false}},
                          {&turns, {false, false, false}}};
    for (const Case& c : cases) {
        OutputPanel panel;
        // Lay takes a pointer to a non-const machine, while the cases hold const ones.
        panel.Lay(const_cast<CFiberMachine*>(c.machine));
        // The flag runs on across the groups.
        panel.Path(1, {Point2d(0, 1000), Point2d(1000, 1000)});
        // This path is the second overall but the first of group 2. Its flag is true in the middle
        // case, so the alternation does not start again with a new group.
        panel.Path(2, {Point2d(0, 2000), Point2d(1000, 2000)});
        panel.Path(2, {Point2d(0, 3000), Point2d(1000, 3000)});
        // Each case has a recorder of its own; the fixture's would gather the calls of all three.
        RecordingPanelWriter w;
        panel.Write(w, "P", Point2d(0, 0), true, 0);
        std::vector<bool> got;
        for (const Call& f : w.Of("WritePolyLineFiber"))
            got.push_back(f.flag);
        EXPECT_EQ(got, c.alternate) << (c.machine ? (c.machine->GetUseTurn() ? "turns" : "no turns") : "none");
    }
}

TEST_F(FibreWrite, OffsetIsTheLowestCornerOfCutLinesAndPathsNeverAboveTheOrigin)
{
    struct Case {
        Line bottom;
        Line path;
        Point2d offset;
    };
    // In the second case no point lies below y = 300, yet the offset's y stays 0. In the fourth, x
    // = -3000 comes from the path's first point and y = -900 from its second: the corner is the
    // least of each coordinate on its own and need not be a point of any line.
    const Case cases[] = {
        {{Point2d(0, 0), Point2d(100000, 0)}, {Point2d(100, 100), Point2d(200, 200)}, Point2d(0, 0)},
        {{Point2d(500, 300), Point2d(100000, 300)}, {Point2d(900, 900), Point2d(1000, 1000)}, Point2d(0, 0)},
        {{Point2d(-700, -200), Point2d(100000, -200)}, {Point2d(100, 100), Point2d(200, 200)}, Point2d(-700, -200)},
        {{Point2d(0, 0), Point2d(100000, 0)}, {Point2d(-3000, 5000), Point2d(200, -900)}, Point2d(-3000, -900)},
    };
    for (const Case& c : cases) {
        OutputPanel panel(c.bottom);
        panel.Path(1, c.path);
        RecordingPanelWriter w;
        panel.Write(w, "P", Point2d(0, 0), true, 0);
        ASSERT_EQ(w.Of("SetOffset").size(), 1u);
        EXPECT_TRUE(Near(w.Of("SetOffset")[0].origin, c.offset, 0.0));
    }
}

TEST_F(FibreWrite, ReferenceLinesAreTheSeamsAndOnlyTheFirstThreeTablingLines)
{
    OutputPanel panel;
    const Line seams[4] = {{Point2d(0, 500), Point2d(100000, 500)},
                           {Point2d(500, 0), Point2d(500, 20000)},
                           {Point2d(0, 19500), Point2d(100000, 19500)},
                           {Point2d(99500, 0), Point2d(99500, 20000)}};
    for (int e = 0; e < 4; ++e)
        panel.Seam(e, seams[e]);
    // The x of each tabling line is its own index, so the order of writing can be read back from
    // the points.
    for (int kind = 0; kind < 4; ++kind)
        panel.Tab(kind, {Point2d(kind, 1000), Point2d(kind, 2000)});
    struct Case {
        bool writerPlots;
        bool settingsPlot;
        size_t lines;
        const char* layer;
    };
    // Either the writer or the settings can ask for the reference lines, and the layer tells which
    // one did. With neither, just the four outline lines remain. The total of 11 is outline, four
    // seams and three tabling lines.
    const Case cases[] = {{false, false, 4, ""}, {true, false, 4 + 4 + 3, "ref"}, {false, true, 4 + 4 + 3, "plot"}};
    for (const Case& c : cases) {
        // Both seam settings are switched together, so the cases do not tell one from the other.
        SettingScope<bool> seamsPlot(&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, c.settingsPlot);
        SettingScope<bool> tempPlot(&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp,
                                    c.settingsPlot);
        RecordingPanelWriter w(false, c.writerPlots);
        panel.Write(w, "P", Point2d(0, 0), true, 0);
        const std::vector<Call> lines = w.Of("WritePolyLine");
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines == 4)
            continue;
        // Seams bottom, right, top backwards, left backwards; then tabling lines 0, 1, 2.
        const int seamOrder[] = {0, 3, 2, 1};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[4 + i].layer, c.layer);
            // A reversed seam is handed over in its stored order with the flag set; the writer is
            // left to turn it.
            EXPECT_EQ(lines[4 + i].points, seams[seamOrder[i]]);
            EXPECT_EQ(lines[4 + i].flag, i >= 2);
        }
        for (size_t kind = 0; kind < 3; ++kind)
            EXPECT_EQ(lines[8 + kind].points[0].x, static_cast<double>(kind));
    }
}

TEST_F(FibreWrite, LabelSitsBackAlongTheBottomsLastSegmentAndForwardWhenMirrored)
{
    // A bottom rising 1 in 2 over its last segment, its ends level: the alignment keeps
    // the panel as it is.
    const Line bottom = {Point2d(0, 0), Point2d(90000, -5000), Point2d(100000, 0)};
    const double a = std::atan(0.5);
    struct Case {
        bool mirror;
        double along;
    };
    // The distance along the segment changes its sign with the mirroring: 2500 back from the
    // corner, or 2500 on past it.
    for (const Case& c : {Case{false, -2500.0}, Case{true, 2500.0}}) {
        OutputPanel panel(bottom);
        if (c.mirror)
            panel.Mirror();
        RecordingPanelWriter w;
        panel.Write(w, "L1", Point2d(0, 0), true, 0);
        const std::vector<Call> texts = w.Of("WriteNativeString");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].layer, "label");
        EXPECT_EQ(texts[0].text, "L1");
        EXPECT_DOUBLE_EQ(texts[0].angle, a);
        EXPECT_EQ(texts[0].height, 1500.0);
        // The shift is given in the label's own direction and then turned with it. For -2500 along
        // and 100 across it comes to about (-2280.8, -1028.6), which puts the label near (97719.2,
        // -1028.6).
        const Point2d want = Point2d(100000, 0) + Point2d(c.along, 100).rotate(a);
        EXPECT_TRUE(Near(texts[0].origin, want, 1e-9)) << c.mirror;
    }
}

TEST_F(FibreWrite, DetailTextsOnlyWithPanelAndDetailTextAndALongLabelWhole)
{
    // At 80 characters the label is longer than the name field of the X7MP record, which cuts its
    // names; this output must not.
    const std::string label(80, 'x');
    struct Case {
        bool panelText;
        bool detailText;
        std::vector<std::string> texts;
    };
    // The last case has detail texts switched on and still writes none, because the panel text
    // setting governs both.
    const Case cases[] = {{true, true, {label, "reef"}}, {true, false, {label}}, {false, true, {}}};
    for (const Case& c : cases) {
        SettingScope<bool> p(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, c.panelText);
        SettingScope<bool> d(&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, c.detailText);
        OutputPanel panel;
        panel.Text(Point2d(300, 400), "reef");
        RecordingPanelWriter w;
        panel.Write(w, label.c_str(), Point2d(0, 0), true, 0);
        std::vector<std::string> got;
        for (const Call& t : w.Of("WriteNativeString"))
            got.push_back(t.text);
        EXPECT_EQ(got, c.texts);
        // The pattern's name does not depend on the text settings and appears in all three cases.
        EXPECT_EQ(w.Of("StartPattern")[0].text, "Panel " + label);
        if (got.size() == 2) {
            EXPECT_EQ(w.Of("WriteNativeString")[1].layer, "details");
            EXPECT_TRUE(Near(w.Of("WriteNativeString")[1].origin, Point2d(300, 400), 0.0));
        }
    }
}

TEST_F(FibreWrite, WithoutATopCutLineTheNextPanelStartsAtTheOrigin)
{
    OutputPanel panel;
    panel.DropTop();
    // The place passed in is (4000, 4000), so the answer (0, 0) is not simply the input returned.
    EXPECT_TRUE(Near(panel.Write(writer, "P", Point2d(4000, 4000), true, 0), Point2d(0, 0), 0.0));
    // The missing top is left out of the outline, which then has bottom, right and left.
    EXPECT_EQ(writer.Of("WritePolyLine").size(), 3u);
}

TEST_F(FibreWrite, DividedPanelWritesItsSubPanelsTwoUnitsApartWithLetteredLabels)
{
    // The sub-panels are given this machine's address, so it is declared outside the loop and
    // outlives each panel.
    CFiberMachine machine = Machine(false);
    struct Case {
        bool mirror;
        int numbering;
        std::vector<std::string> names;
        std::vector<double> x;
    };
    // Each sub-panel answers the last point of its top: 30000, 60000, 100000.
    const Case cases[] = {
        {false, 0, {"Panel P\\a", "Panel P\\b", "Panel P\\c"}, {1000, 30002, 60002}},
        {true, 0, {"Panel P\\a", "Panel P\\b", "Panel P\\c"}, {1000, 998, 996}},
        {false, 1, {"Panel 4", "Panel 5", "Panel 6"}, {1000, 30002, 60002}},
    };
    for (const Case& c : cases) {
        LabelSettings labels(c.numbering, "-");
        OutputPanel panel;
        panel.Lay(&machine);
        if (c.mirror)
            panel.Mirror();
        // Neighbouring sub-panels share their end points, so the gaps of 2 in the expected starts
        // come from the writing.
        const double ends[] = {0, 30000, 60000, 100000};
        std::vector<CrossPanel2d::vertical_panel*> subs;
        for (int i = 0; i < 3; ++i)
            subs.push_back(&panel.Sub({Point2d(ends[i], 0), Point2d(ends[i + 1], 0)},
                                      {Point2d(ends[i], 20000), Point2d(ends[i + 1], 20000)}, 4 + i));
        RecordingPanelWriter w;
        const Point2d next = panel.Write(w, "P", Point2d(1000, 700), true, 0);
        std::vector<std::string> names;
        std::vector<double> x;
        for (const Call& s : w.Of("StartPattern")) {
            names.push_back(s.text);
            x.push_back(s.origin.x);
            // The sub-panels stand side by side: only x moves on and y stays as passed in.
            EXPECT_EQ(s.origin.y, 700.0);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(x, c.x);
        for (auto* sub : subs)
            EXPECT_EQ(sub->fiberMachine, &machine);
        // The whole panel answers the first point of its own top line, not the last point that its
        // sub-panels returned.
        EXPECT_TRUE(Near(next, Point2d(0, 20000), 0.0));
    }
}

// ---- Drawing.

struct FibreDraw : ::testing::Test {
    // The canvas comes before the device context that draws on it, so it is still there when the
    // context is destroyed.
    RecordingCanvas canvas{1200, 400};
    CDC dc{&canvas};
    int redHead = 0;
    void SetUp() override
    {
        auto* head = new CFiberHeadConfig;
        head->SetName("fibre draw test red head");
        head->SetColour(1.0f, 0.0f, 0.0f, 1.0f);
        // The library is shared by the whole program. The id is read back after adding, since
        // paths name their head by it, and TearDown uses it to take the entry out again.
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        redHead = head->GetId();
    }
    void TearDown() override { GetGlobalSettings()->GetFiberHeadConfigLib().erase(redHead); }
    // The polylines drawn in a colour, as pixel points.
    std::vector<std::vector<platform::PointD>> In(platform::Rgba colour) const
    {
        std::vector<std::vector<platform::PointD>> out;
        for (const auto& p : canvas.OfKind(Kind::Polyline))
            if (p.pen.colour == colour)
                out.push_back(p.points);
        return out;
    }
};

constexpr platform::Rgba kBlue{0, 0, 255, 255};
constexpr platform::Rgba kRed{255, 0, 0, 255};
constexpr platform::Rgba kGreen{0, 255, 0, 255};

// The comparison is exact, without a tolerance, and lines of different length never match.
bool Pixels(const std::vector<platform::PointD>& got, const std::vector<platform::PointD>& want)
{
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].x != want[i].x || got[i].y != want[i].y)
            return false;
    return true;
}

TEST_F(FibreDraw, PathsFittedToTheViewInTheirHeadsColoursWithEveryPointMarked)
{
    OutputPanel panel;
    panel.SeamsBuilt();
    // The first option shows the paths; the second, used further below, brings the poke lines.
    panel.SetDrawOption(true, false, false);
    // An unknown head draws blue; a known one changes the pen for the paths after it.
    panel.Path(1, {Point2d(0, 10000), Point2d(50000, 10000)}, 999999);
    panel.Path(1, {Point2d(0, 5000), Point2d(100000, 5000)}, redHead);
    // This head is unknown as well, but the path comes out red: an unknown head leaves the pen as
    // the path before set it, and blue is just the colour at the start.
    panel.Path(1, {Point2d(20000, 0), Point2d(20000, 20000), Point2d(30000, 20000)}, 999999);
    // The view leaves 20 pixels of the width and 100 of the height free, which is where the 1000
    // and 200 in the scale come from.
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);

    // s = min(1000 / 100000, 200 / 20000) = 0.01; origin (10, 150 + 100).
    const auto blue = In(kBlue);
    ASSERT_FALSE(blue.empty());
    // A point maps to (10 + x / 100, 250 - y / 100), so y = 10000 becomes 150 and x = 50000
    // becomes 510.
    EXPECT_TRUE(Pixels(blue.back(), {{10, 150}, {510, 150}}));
    const auto red = In(kRed);
    ASSERT_GE(red.size(), 2u);
    // Each segment is its own stroke.
    ASSERT_GE(red.size(), 3u);
    // The last three red strokes are the single segment of the second path and the two segments of
    // the third.
    EXPECT_TRUE(Pixels(red[red.size() - 3], {{10, 200}, {1010, 200}}));
    EXPECT_TRUE(Pixels(red[red.size() - 2], {{210, 250}, {210, 50}}));
    EXPECT_TRUE(Pixels(red.back(), {{210, 50}, {310, 50}}));
    // The marks span (x - 2, y - 2) to (x + 2, y + 2), drawn inside that box.
    const auto marks = canvas.OfKind(Kind::StrokeEllipse);
    // One mark for each point of the three paths: 2 + 2 + 3.
    ASSERT_EQ(marks.size(), 7u);
    // The last mark belongs to the point at pixel (310, 50), so its box begins 2 before it on both
    // axes.
    EXPECT_EQ(marks.back().rect.x, 308.0);
    EXPECT_EQ(marks.back().rect.y, 48.0);
    EXPECT_EQ(marks.back().rect.width, 3.0);
}

TEST_F(FibreDraw, PokeLineWithTheTrianglesOptionAndAllowanceLinesWithTheContextsPen)
{
    OutputPanel panel;
    panel.SeamsBuilt();
    // The poke point maps to pixel (910, 150), 10 cm in from the right side.
    panel.Poke(Point2d(90000, 10000));
    panel.Allowance(0, {Point2d(0, -1000), Point2d(100000, -1000)});
    panel.SetDrawOption(false, true, false);
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    const auto green = In(kGreen);
    ASSERT_GE(green.size(), 2u);
    // The two strokes join the poke point to the right side's upper and lower corners, at pixels
    // (1010, 50) and (1010, 250).
    EXPECT_TRUE(Pixels(green[green.size() - 2], {{1010, 50}, {910, 150}}));
    EXPECT_TRUE(Pixels(green.back(), {{910, 150}, {1010, 250}}));
    const auto all = canvas.OfKind(Kind::Polyline);
    ASSERT_FALSE(all.empty());
    // The allowance line lies 1000 below the bottom, so it falls at 250 + 10 = 260. It is the last
    // line drawn and must not take over the green pen of the poke lines.
    EXPECT_TRUE(Pixels(all.back().points, {{10, 260}, {1010, 260}}));
    EXPECT_NE(all.back().pen.colour, kGreen);
}

TEST_F(FibreDraw, NothingOfThePathsBeforeSeamsWithoutOptionsOrOnADividedPanel)
{
    struct Case {
        bool seams;
        bool option;
        bool divided;
    };
    // Each case breaks one condition and meets the other two: seams not built, paths not asked
    // for, panel divided.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        OutputPanel panel;
        if (c.seams)
            panel.SeamsBuilt();
        else
            panel.SeamsNotBuilt();
        panel.SetDrawOption(c.option, false, false);
        if (c.divided)
            panel.Sub({Point2d(0, 0), Point2d(100000, 0)}, {Point2d(0, 20000), Point2d(100000, 20000)}, 1);
        panel.Path(1, {Point2d(0, 10000), Point2d(50000, 10000)});
        // The cases share the fixture's canvas, so it is emptied before each drawing.
        canvas.Reset();
        panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
        // The outline may still be drawn. The round marks come with the paths' points, so their
        // absence shows that no path was drawn.
        EXPECT_TRUE(canvas.OfKind(Kind::StrokeEllipse).empty());
    }
}

// ---- Knockback trim and straight paths.

TEST(FibreTrim, PathsCutBackBehindTheKnockbackOnceAndNotWhenLaidWithTurns)
{
    // A knockback 5 cm in from the luff across the whole panel.
    const Line knockback = {Point2d(5000, -1000), Point2d(5000, 21000)};
    for (bool byTurns : {false, true}) {
        OutputPanel panel;
        panel.Knockback(knockback);
        panel.Path(1, {Point2d(1000, 10000), Point2d(50000, 10000)});
        if (byTurns)
            panel.TrimmedByTurns();
        // The trim answers true in both runs, even where the paths trimmed by turns are left
        // alone.
        ASSERT_TRUE(panel.TrimKnockbackCutout(-1, false, false));
        // The piece from x = 1000 to 5000 lies on the luff side of the knockback and goes; the
        // path then starts on the knockback itself.
        const Line want = byTurns ? Line{Point2d(1000, 10000), Point2d(50000, 10000)}
                                  : Line{Point2d(5000, 10000), Point2d(50000, 10000)};
        EXPECT_TRUE(Near(panel.GetPaths()[0]->points, want, 1e-6)) << byTurns;
        // A second trim does nothing, not even to a path laid since.
        panel.Path(2, {Point2d(1000, 12000), Point2d(50000, 12000)});
        EXPECT_FALSE(panel.TrimKnockbackCutout(-1, false, false));
        EXPECT_EQ(panel.GetPaths()[1]->points.front().x, 1000.0);
    }
    OutputPanel bare;
    bare.Path(1, {Point2d(1000, 10000), Point2d(50000, 10000)});
    // Without a knockback line there is nothing to trim, and the answer is false already the first
    // time.
    EXPECT_FALSE(bare.TrimKnockbackCutout(-1, false, false));
}

TEST(FibreStraighten, EachPathBecomesItsFirstAndLastPoint)
{
    OutputPanel panel;
    // A path of a single point must stay one point and not have it doubled as first and last.
    panel.Path(1, {Point2d(1, 1)});
    panel.Path(1, {Point2d(1, 1), Point2d(2, 5)});
    panel.Path(1, {Point2d(1, 1), Point2d(2, 5), Point2d(7, 3), Point2d(9, 9)});
    panel.StraightenFiberPaths();
    EXPECT_EQ(panel.GetPaths()[0]->points, Line({Point2d(1, 1)}));
    EXPECT_EQ(panel.GetPaths()[1]->points, Line({Point2d(1, 1), Point2d(2, 5)}));
    // The two inner points go, and the ends keep their order.
    EXPECT_EQ(panel.GetPaths()[2]->points, Line({Point2d(1, 1), Point2d(9, 9)}));
}

// ---- The radial fibre panel.

// A radial fibre panel 1 m by 20 cm with its four cut lines, as its seams would leave it.
class RadialOutput : public FiberRadialPanel2d {
public:
    RadialOutput()
    {
        // The lines are listed by edge index: bottom, left, top, right.
        const Line lines[4] = {{Point2d(0, 0), Point2d(100000, 0)},
                               {Point2d(0, 0), Point2d(0, 20000)},
                               {Point2d(0, 20000), Point2d(100000, 20000)},
                               {Point2d(100000, 0), Point2d(100000, 20000)}};
        for (int e = 0; e < 4; ++e) {
            int n = 0;
            // SetCut gets an array of its own for each edge, since the lines listed here end with
            // the constructor.
            Point2d* copy = newarray::Copy(lines[e], n);
            SetCut(e, copy, n);
        }
        // Marked built by hand because the cut lines are set directly; the drawing of the paths
        // asks for this flag.
        seamsBuilt = true;
    }
    void Path(int group, const Line& points)
    {
        int n = 0;
        Point2d* copy = newarray::Copy(points, n);
        add_detail_line(copy, n, group, 0);
    }
    void Knockback(const Line& line)
    {
        auto* record = new extra_line;
        record->points = line;
        edgeExtraLines.push_back(record);
    }
};

TEST_F(FibreWrite, RadialPanelWritesItsPatternThenItsFibreGroupsAndEndsOnce)
{
    // Both values of end are tried, because the panel writes its fibres after its pattern and the
    // end must come once, after both.
    for (bool end : {true, false}) {
        RadialOutput panel;
        panel.Path(3, {Point2d(1000, 1000), Point2d(90000, 1000)});
        panel.Path(3, {Point2d(1000, 2000), Point2d(90000, 2000)});
        RecordingPanelWriter w;
        panel.Write(w, "R2", Point2d(0, 0), end, 0);
        std::vector<std::string> ops = Ops(w);
        // Five calls for the fibres and at least the pattern's start are needed before the tail
        // can be taken.
        ASSERT_GE(ops.size(), 6u);
        EXPECT_EQ(ops.front(), "StartPattern");
        EXPECT_EQ(std::count(ops.begin(), ops.end(), "EndPattern"), end ? 1 : 0);
        // With the closing call removed the last five calls are the same in both runs.
        if (end)
            ops.pop_back();
        const std::vector<std::string> tail(ops.end() - 5, ops.end());
        const std::vector<std::string> want = {"StartFibers", "StartFiberGroup Group3", "WritePolyLineFiber",
                                               "WritePolyLineFiber", "EndFiberGroup"};
        EXPECT_EQ(tail, want);
    }
}

TEST(FibreRadialX7MP, RadialPanelWritesNoRecord)
{
    RadialOutput panel;
    panel.Path(1, {Point2d(1000, 1000), Point2d(90000, 1000)});
    // Starting from (1, 1) shows that the (0, 0) checked below is the answer of the call.
    Point2d next(1, 1);
    const std::vector<BYTE> bytes =
        testsupport::StoreWith([&](CArchive& ar) { next = panel.WritePanelX7MP(ar, "R", Point2d(5, 5)); });
    // Nothing is written although the panel has a path, not even an empty header.
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(Near(next, Point2d(0, 0), 0.0));
}

TEST(FibreTrim, RadialPanelCutsItsPathsBackOnce)
{
    RadialOutput panel;
    panel.Knockback({Point2d(5000, -1000), Point2d(5000, 21000)});
    panel.Path(1, {Point2d(1000, 10000), Point2d(50000, 10000)});
    // The trim behaves as on the plain fibre panel: the first call cuts the path at x = 5000 and
    // answers true, the second answers false.
    ASSERT_TRUE(panel.TrimKnockbackCutout(-1, false, false));
    EXPECT_TRUE(Near(panel.GetPaths()[0]->points, Line{Point2d(5000, 10000), Point2d(50000, 10000)}, 1e-6));
    EXPECT_FALSE(panel.TrimKnockbackCutout(-1, false, false));
}

TEST_F(FibreDraw, RadialPanelDrawsItsPathsOverItsOutline)
{
    RadialOutput panel;
    panel.SetDrawOption(true, false, false);
    panel.Path(1, {Point2d(0, 10000), Point2d(50000, 10000)});
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    const auto blue = In(kBlue);
    ASSERT_FALSE(blue.empty());
    // The panel has the size of the one in the tests above and the view is the same, so the path
    // falls on the same pixels, from (10, 150) to (510, 150).
    EXPECT_TRUE(Pixels(blue.back(), {{10, 150}, {510, 150}}));
    // The path's two points give two marks; the outline adds none.
    EXPECT_EQ(canvas.OfKind(Kind::StrokeEllipse).size(), 2u);
}

} // namespace
