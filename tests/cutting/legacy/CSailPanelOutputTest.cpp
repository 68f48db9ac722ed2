// An older-layout panel's developed panels written to a cutting file (labels and sheet
// places), reported as text, and given detail marks.
#include "cutting/legacy/CSailPanel.h"

#include "CSailPanelProbe.h"
#include "ZoneBands.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/panels/Panel2d.h"
#include "platform/CapturingMessageSink.h"
#include "settings/GlobalSettings.h"
#include "support/CapturedFile.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A developed panel of a fixed size that writes its label and place as one pattern and
// keeps the marks it was given.
class StubPanel : public Panel2d {
public:
    // The extent is what Write hands back, so it alone sets the size the layout code sees; the
    // type decides whether DrawLineDetail treats the panel as cross or radial.
    explicit StubPanel(panel_type t = cross, Point2d extent = Point2d(1000.0, 2000.0)) : Panel2d(t), m_extent(extent)
    {
    }

    void DevelopPanel(bool, SailSurface&, bool, bool) override {}
    // No 2D edges: the comma expression sets the count to 0 before returning null, so the two
    // always agree.
    Point2d* GetLeft2d(int& n) override { return n = 0, nullptr; }
    Point2d* GetRight2d(int& n) override { return n = 0, nullptr; }
    // Each call hands out a new array made by Copy and keeps no pointer to it, so releasing it
    // with delete[] is up to the caller.
    Point3i* GetLeft3d(int& n) override { return Copy(left3d, n); }
    Point3i* GetRight3d(int& n) override { return Copy(right3d, n); }
    void AddDetailLine(Point2d, Point2d) override {}
    // Only the number of points is noted, so a test can tell that a line arrived and how long it
    // was, not where it ran.
    void AddDetailLine(Point3i*, int n) override { marks.push_back("line " + std::to_string(n)); }
    void AddDetailCross(Point3i p, double size) override { marks.push_back(Mark("cross", p, size, size)); }
    void AddDetailL(Point3i p, double a, double b) override { marks.push_back(Mark("L", p, a, b)); }
    void AddDetailLeech(Point3i p, double size, const char* text) override
    {
        // The kind records whether a text came along: a null text gives "leech", any other, even
        // an empty one, "leech+text".
        marks.push_back(Mark(text == nullptr ? "leech" : "leech+text", p, size, size));
    }
    void AddDetailLuff(Point3i p, double size, const char* text) override
    {
        marks.push_back(Mark(text == nullptr ? "luff" : "luff+text", p, size, size));
    }
    // The text itself takes the place of the kind, so it must not be null; a text has no size and
    // is noted with two zeros.
    void AddDetailText(Point3i p, const char* text) override { marks.push_back(Mark(text, p, 0, 0)); }
    // The index is unchecked and must lie in 0 to 4.
    double GetEdgeLength(int edge) override { return edges[static_cast<size_t>(edge)]; }
    double GetSeamLength(int edge) override { return edge == 2 ? topSeam : 0.0; }
    Point2d Write(panelWriter& writer, const char* name, Point2d origin, bool, int material) override
    {
        // The recording writer keeps these arguments under its own field names: the tests read the
        // place as origin, the material as angle, the label as text and the pair of panel number
        // and index as range.
        writer.StartPattern(origin, material, const_cast<char*>(name), Point2d(GetPanelNumber(), subPanelNum));
        writer.EndPattern();
        return m_extent;
    }

    std::vector<std::string> marks;
    // In the order of the indices: bottom, left, top, right and extra, as the detail report prints
    // them. The extra edge is 0 here, which keeps it out of the report.
    double edges[5] = {1.0, 2.5, 3.0, 4.25, 0.0};
    double topSeam = 0.0;
    // Bent on purpose: along the line it measures 300 + 400 = 700, straight from end to end only
    // 500, so the 700 in the detail report shows that the stretches are summed.
    std::vector<Point3i> left3d{{0, 0, 0}, {0, 0, 300}, {400, 0, 300}};
    std::vector<Point3i> right3d{{0, 0, 0}, {0, 0, 1000}};

private:
    // An empty line gives a count of 0 but still a non-null array, unlike the 2D edges above.
    static Point3i* Copy(const std::vector<Point3i>& v, int& n)
    {
        n = static_cast<int>(v.size());
        auto* out = new Point3i[v.size()];
        std::copy(v.begin(), v.end(), out);
        return out;
    }
    // Only x is kept of the point, so marks that must be told apart need different x values. The
    // sizes are cut to whole numbers: 3.7 would read as 3.
    static std::string Mark(const std::string& kind, Point3i p, double a, double b)
    {
        return kind + " " + std::to_string(p.x) + " " + std::to_string(static_cast<int>(a)) + " " +
               std::to_string(static_cast<int>(b));
    }
    Point2d m_extent;
};

// Sets the global numbering style for one scope and puts the former one back, even when an ASSERT
// leaves the test early. Nested scopes unwind in reverse, so each restores the style it found.
class NumberingStyle {
public:
    explicit NumberingStyle(int style) : m_saved(static_cast<int>(GetGlobalSettings()->GetNumberingStyle()))
    {
        GetGlobalSettings()->SetNumberingStyle(style);
    }
    ~NumberingStyle() { GetGlobalSettings()->SetNumberingStyle(m_saved); }

private:
    int m_saved;
};

// A panel of the style holding developed panels of the given sizes, one material each.
struct Fixture {
    CSailPanel panel;
    // Borrowed pointers to the panels that the CSailPanel holds; they are for reading marks and
    // changing edges, and must not be deleted here.
    std::vector<StubPanel*> stubs;

    Fixture(CSailPanel::panel_style_t style, int panelNum, int numSegments, int numSegmentsRight,
            std::vector<Point2d> extents, std::vector<int> materials = {})
    {
        panel.SetStyle(style);
        panel.SetPanelNum(panelNum);
        panel.SetNumSegments(numSegments);
        panel.SetNumSegmentsRight(numSegmentsRight);
        std::vector<std::unique_ptr<Panel2d>> held;
        for (const Point2d& e : extents) {
            held.push_back(std::make_unique<StubPanel>(Panel2d::cross, e));
            // The raw pointer has to be taken before held is moved into the panel below.
            stubs.push_back(static_cast<StubPanel*>(held.back().get()));
        }
        // Without materials the panel's own list is left as it is; otherwise one entry per extent
        // is expected, in the same order.
        CSailPanelProbe::Hold(panel, std::move(held));
        if (!materials.empty())
            CSailPanelProbe::Materials(panel, materials);
    }
};

// The labels in the order of writing; a panel written without a label still gives an empty string,
// so the size is the number of patterns.
std::vector<std::string> WrittenLabels(const testsupport::RecordingPanelWriter& writer)
{
    std::vector<std::string> out;
    for (const auto& c : writer.Of("StartPattern"))
        out.push_back(c.text);
    return out;
}

std::vector<Point2d> WrittenPlaces(const testsupport::RecordingPanelWriter& writer)
{
    std::vector<Point2d> out;
    for (const auto& c : writer.Of("StartPattern"))
        out.push_back(c.origin);
    return out;
}

// Labels count from 1 while the panel number counts from 0: number 3 gives "4". With several
// panels an index follows, and the part after the first adds an "a" and starts again: 2 + 1 panels
// give 4\1, 4\2, 4a\1. In this style the running counter stays untouched.
TEST(CSailPanelOutput, LabelsFollowTheNumberingStyleAndRestartInThePartAfterTheFirst)
{
    const NumberingStyle byPanel(0);
    {
        Fixture one(CSailPanel::vertical, 3, 0, 0, {{1000, 2000}});
        testsupport::RecordingPanelWriter writer;
        int counter = 7;
        one.panel.WritePanels(writer, -1, Point2d(0, 0), counter);
        EXPECT_EQ(WrittenLabels(writer), (std::vector<std::string>{"4"}));
        EXPECT_EQ(counter, 7);
    }
    Fixture three(CSailPanel::vertical, 3, 2, 1, {{1000, 2000}, {1000, 2000}, {1000, 2000}});
    testsupport::RecordingPanelWriter writer;
    int counter = 7;
    three.panel.WritePanels(writer, -1, Point2d(0, 0), counter);
    EXPECT_EQ(WrittenLabels(writer), (std::vector<std::string>{"4\\1", "4\\2", "4a\\1"}));
    // Each written panel carries the panel's number and its own index.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(writer.Of("StartPattern")[static_cast<size_t>(i)].range, Point2d(3, i));
}

TEST(CSailPanelOutput, MaterialFilterSkipsPanelsButKeepsTheirLabelsAndNumbersOnlyWhatItWrites)
{
    {
        const NumberingStyle byPanel(0);
        // The middle panel has material 0 and is filtered out. It is the second of the first part,
        // so the third panel's label is the same as if all had been written.
        Fixture f(CSailPanel::vertical, 0, 2, 1, {{1000, 2000}, {1000, 2000}, {1000, 2000}}, {1, 0, 1});
        testsupport::RecordingPanelWriter writer;
        int counter = 0;
        f.panel.WritePanels(writer, 1, Point2d(0, 0), counter);
        EXPECT_EQ(WrittenLabels(writer), (std::vector<std::string>{"1\\1", "1a\\1"}));
        EXPECT_EQ(writer.Of("StartPattern")[0].angle, 1.0) << "the material is handed to the panel";
    }
    const NumberingStyle byCounter(1);
    Fixture f(CSailPanel::vertical, 0, 2, 1, {{1000, 2000}, {1000, 2000}, {1000, 2000}}, {1, 0, 1});
    testsupport::RecordingPanelWriter writer;
    // The counter goes in and out by reference: two panels written from 12 take 12 and 13 and
    // leave 14 for the next call. Counting the skipped one would have given the last panel 14.
    int counter = 12;
    f.panel.WritePanels(writer, 1, Point2d(0, 0), counter);
    EXPECT_EQ(WrittenLabels(writer), (std::vector<std::string>{"12", "13"}));
    EXPECT_EQ(counter, 14);

    // Style 2 still writes each pattern, with an empty label; the filter -1 lets every material
    // through, so all three panels come out.
    const NumberingStyle none(2);
    testsupport::RecordingPanelWriter unlabelled;
    f.panel.WritePanels(unlabelled, -1, Point2d(0, 0), counter);
    EXPECT_EQ(WrittenLabels(unlabelled), (std::vector<std::string>{"", "", ""}));
}

TEST(CSailPanelOutput, PanelsArePlacedByTheLayoutStyleOfTheirPart)
{
    const NumberingStyle byPanel(0);
    struct Case {
        const char* name;
        CSailPanel::panel_style_t style;
        int n, m;
        std::vector<Point2d> places;
        Point2d reached;
        // The settings' mirrored cutting sheet, which the panel takes when it is made.
        bool flipped = false;
    };
    // Three panels 1000 wide and 2000, 3000 and 4000 high, from (100, 200); no sail, so
    // the radial jump after the first part has no tack-to-clew term.
    const std::vector<Case> cases = {
        {"fan cut stacks upwards", CSailPanel::fanCut, 3, 0, {{100, 200}, {100, 7200}, {100, 15200}}, {1000, 24000}},
        {"vertical runs across", CSailPanel::vertical, 3, 0, {{100, 200}, {6100, 200}, {12100, 200}}, {1000, 4000}},
        {"radial steps up and across", CSailPanel::radial, 3, 0, {{100, 200}, {5100, 5200}, {10100, 10200}},
         {1000, 4000}},
        {"radial jumps after its first part", CSailPanel::radial, 1, 2, {{100, 200}, {15100, 5200}, {10100, 200}},
         {1000, 4000}},
        {"mirrored vertical runs back", CSailPanel::vertical, 3, 0, {{100, 200}, {-5900, 200}, {-11900, 200}},
         {1000, 4000}, true},
        {"mirrored radial jumps back", CSailPanel::radial, 1, 2, {{100, 200}, {-14900, 5200}, {-9900, 200}},
         {1000, 4000}, true},
    };
    for (const Case& c : cases) {
        // Has to stand before the Fixture, whose panel reads the setting in its construction; set
        // later, it would leave the mirrored cases running forwards.
        const testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped,
                                                      c.flipped);
        Fixture f(c.style, 0, c.n, c.m, {{1000, 2000}, {1000, 3000}, {1000, 4000}});
        testsupport::RecordingPanelWriter writer;
        int counter = 0;
        const Point2d reached = f.panel.WritePanels(writer, -1, Point2d(100, 200), counter);
        EXPECT_EQ(WrittenPlaces(writer), c.places) << c.name;
        // The value returned is a size, not a place, and leaves out the start point: for the fan
        // cut 7000 + 8000 + 9000 = 24000, the last gap included.
        EXPECT_EQ(reached, c.reached) << c.name;
    }
}

// The result is (0, 0) and not the start point passed in, so a caller cannot use it as the next
// place.
TEST(CSailPanelOutput, NothingDevelopedWritesNothing)
{
    CSailPanel panel;
    testsupport::RecordingPanelWriter writer;
    int counter = 0;
    EXPECT_EQ(panel.WritePanels(writer, -1, Point2d(100, 200), counter), Point2d(0, 0));
    EXPECT_TRUE(writer.calls.empty());
}

TEST(CSailPanelOutput, DetailReportListsEachPanelsEdgesWithItsLetter)
{
    Fixture f(CSailPanel::vertical, 0, 2, 0, {{1000, 2000}, {1000, 2000}});
    // Only the second panel gets an extra edge and a top seam, so the first one's text shows that
    // both entries are left out when they are 0.
    f.stubs[1]->edges[4] = 0.5;
    f.stubs[1]->topSeam = 12.0;
    const std::string text = testsupport::Captured([&](FILE* file) { f.panel.WritePanelDetails(file); });
    EXPECT_EQ(text, "Panel 0\\a\n"
                    "Bottom Edge: 1.000000 Left Edge: 2.500000 Top Edge: 3.000000 Right Edge: 4.250000 "
                    "Right Edge(3D): 1000.000000 Left Edge(3D): 700.000000 \n\n"
                    "Panel 0\\b\n"
                    "Bottom Edge: 1.000000 Left Edge: 2.500000 Top Edge: 3.000000 Right Edge: 4.250000 "
                    "Extra Edge: 0.500000 \nTop Seam: 12.000000 "
                    "Right Edge(3D): 1000.000000 Left Edge(3D): 700.000000 \n\n");
    // A null file is accepted; the check is just that the call returns.
    f.panel.WritePanelDetails(nullptr);
}

TEST(CSailPanelOutput, TopDumpListsTheUpperBoundary)
{
    CSailPanel panel;
    panel.SetPanelNum(5);
    // With no upper boundary only the heading is written; the closing blank line comes with the
    // points.
    EXPECT_EQ(testsupport::Captured([&](FILE* file) { panel.DumpTop(file); }), "Pan# 5\n");
    CSailPanel::Boundary b;
    b.top.points = {{1, 2, 3}, {-4, 5, 60}};
    panel.SetBoundary(b);
    EXPECT_EQ(testsupport::Captured([&](FILE* file) { panel.DumpTop(file); }),
              "Pan# 5\nPoint3i(1, 2, 3)\nPoint3i(-4, 5, 60)\n\n");
}

TEST(CSailPanelOutput, BoundaryAnswersAreThePanelsOwnLines)
{
    CSailPanel panel;
    CSailPanel::Boundary b;
    b.bottom.points = {{0, 0, 0}, {100, 0, 0}};
    b.left.points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
    panel.SetBoundary(b);
    // Starts at -1 so that the 0 expected next can only have been written by the call.
    int n = -1;
    EXPECT_EQ(panel.GetBottomPoints(n, nullptr), nullptr);
    EXPECT_EQ(n, 0) << "no sail, no lower boundary";
    const Point3i* luff = panel.GetLuffPoints(n);
    ASSERT_EQ(n, 3);
    // The same address as the panel's own storage: the line is lent, not copied, so the caller
    // must not free it.
    EXPECT_EQ(luff, panel.GetLuffPoints().data());
    // The right line was never filled, and an empty line is answered with null and 0.
    EXPECT_EQ(panel.GetLeechPoints(n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CSailPanelOutput, UpperBoundaryIsLaidWhenAskedForWhileDirty)
{
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    CSailPanel panel(100.0, 0.0);
    int n = 0;
    // Nothing has laid the boundary before this call, so it must do so itself from the pattern and
    // the sail. The lower boundary is asked for afterwards, as that call takes no pattern.
    const Point3i* top = panel.GetTopPoints(&s.pattern, s.sail.get(), n);
    EXPECT_TRUE(panel.IsBoundaryValid());
    ASSERT_GT(n, 1);
    EXPECT_EQ(top, panel.GetBoundary().top.points.data());
    const Point3i* bottom = panel.GetBottomPoints(n, s.sail.get());
    EXPECT_EQ(bottom, panel.GetBoundary().bottom.points.data());
    EXPECT_EQ(n, static_cast<int>(panel.GetBoundary().bottom.points.size()));
}

TEST(CSailPanelOutput, MarksReachEveryDevelopedPanel)
{
    Fixture f(CSailPanel::vertical, 0, 2, 0, {{1000, 2000}, {1000, 2000}});
    char text[] = "Job";
    f.panel.DrawDetailCross(Point3i(10, 0, 0), 3);
    f.panel.DrawDetailL(Point3i(11, 0, 0), 4);
    f.panel.DrawDetailText(Point3i(12, 0, 0), text);
    f.panel.DrawLeechMark(Point3i(13, 0, 0), 5);
    f.panel.DrawLuffMark(Point3i(14, 0, 0), 6);
    // Each mark has its own x, 10 to 14, so a mark sent to the wrong function would show. The
    // leech and luff marks arrive without a text.
    const std::vector<std::string> expected{"cross 10 3 3", "L 11 4 4", "Job 12 0 0", "leech 13 5 5",
                                            "luff 14 6 6"};
    EXPECT_EQ(f.stubs[0]->marks, expected);
    EXPECT_EQ(f.stubs[1]->marks, expected);
}

TEST(CSailPanelOutput, DetailLinesGoToOneCrossPanelOrToEveryRadialPanel)
{
    Point3i line[2] = {{0, 0, 0}, {10, 0, 10}};
    // Must exist before the first call, since it catches the message boxes of the whole test: none
    // for the first two panels, then one for each refusal.
    platform::CapturingMessageSink boxes;

    Fixture one(CSailPanel::vertical, 0, 0, 0, {{1000, 2000}});
    // A single cross panel returns the value passed in, 7.5; radial panels and refusals return 0.
    EXPECT_EQ(one.panel.DrawLineDetail(line, 2, 7.5), 7.5);
    EXPECT_EQ(one.stubs[0]->marks, (std::vector<std::string>{"line 2"}));

    // Built by hand because Fixture makes cross panels only.
    CSailPanel radial;
    std::vector<std::unique_ptr<Panel2d>> held;
    held.push_back(std::make_unique<StubPanel>(Panel2d::radial));
    held.push_back(std::make_unique<StubPanel>(Panel2d::radial));
    auto* second = static_cast<StubPanel*>(held[1].get());
    CSailPanelProbe::Hold(radial, std::move(held));
    EXPECT_EQ(radial.DrawLineDetail(line, 2, 7.5), 0.0);
    EXPECT_EQ(second->marks, (std::vector<std::string>{"line 2"}));
    EXPECT_EQ(boxes.Count(), 0);

    // Several cross panels, or none, take no line and say so.
    Fixture several(CSailPanel::vertical, 0, 2, 0, {{1000, 2000}, {1000, 2000}});
    CSailPanel none;
    EXPECT_EQ(several.panel.DrawLineDetail(line, 2, 7.5), 0.0);
    EXPECT_EQ(none.DrawLineDetail(line, 2, 7.5), 0.0);
    EXPECT_TRUE(several.stubs[0]->marks.empty());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, CString("ERROR: CSailPanel::DrawLineDetail: NO Panels developed!"));
    EXPECT_EQ(boxes.Last().caption, CString("Error"));
}

} // namespace
