// The pattern's window panels on the reference main: which linked window groups give a
// panel, the plain window piece seamed and aligned, and a ply group's pieces with the
// panels' own cut-outs and their labels.
#include "cutting/zones/CSailCuttingPattern.h"

#include "ZoneBands.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "patches/SailWindowPanel.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailWindowLinkGroup.h"
#include "settings/GlobalSettings.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using referencedesigns::SailKind;

// The reference main in cross-cut panels, with four windows at the corners of a
// quadrilateral across its middle; the settings the development reads are put back.
struct WindowedMain : zonebands::PatternedSail {
    // A reference into the root zone, not a copy, so panels added through it are the ones the
    // pattern develops.
    CSailZoneContents& contents = root.GetZoneData();
    GlobalSettings* settings = GetGlobalSettings();
    // Members are initialised in declaration order, before the constructor's body. These two
    // therefore have to follow the settings pointer they read through, and they hold the values
    // from before the body overwrites them.
    const bool windowExport = settings->GetWindowPanelExport();
    const bool flipped = settings->GetFlipped();

    // With the default of 8 cross panels each one takes 100 / 8 = 12.5 % of the luff. The ply
    // test's choice of cut panels depends on that number.
    explicit WindowedMain(int panels = 8) : PatternedSail(SailKind::Main)
    {
        root.SetCrossSeamWidth(1500);
        root.SetRadialSeamWidth(1500);
        root.SetSplitSeamWidth(1500);
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&root, panels, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
        settings->SetWindowPanelExport(true);
        settings->SetFlipped(false);
        // The four windows run round the quadrilateral: two at height 30 going aft, then two at
        // height 70 coming forward. Linking 0, 1, 2, 3 in that order gives an outline that doesn't
        // cross itself.
        for (auto [height, offset] : {std::pair{30.0, 80000.0}, {30.0, 180000.0}, {70.0, 150000.0}, {70.0, 60000.0}})
            sail->GetWindows().push_back(new CSailWindow(sail.get(), height, offset, "W"));
    }
    // The settings object is global, so values left behind would leak into later tests. A
    // destructor also covers an ASSERT that returns from the test early.
    ~WindowedMain()
    {
        settings->SetWindowPanelExport(windowExport);
        settings->SetFlipped(flipped);
    }
    // Adds one link group to the sail. It has to be called before the development that should see
    // the group. The seam width travels in m_value, and m_ply selects between a plain piece and
    // pieces cut along the panels.
    void Link(std::vector<int> windows, bool ply, int material = 3, int seam = 1000)
    {
        SailWindowLinkGroup group;
        group.m_material = material;
        group.m_value = seam;
        group.m_ply = ply;
        group.m_windows = std::move(windows);
        sail->GetWindowLinks().push_back(group);
    }
    // Develops the cloth panels and, while the export setting is on, the window pieces in the same
    // call.
    void Develop() { pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false); }
    // The window's place on the sail in 3D, to compare with a piece's origin and direction. The
    // index is not checked, so it must name one of the four windows.
    Point3i Window(int i) { return sail->GetWindows()[static_cast<size_t>(i)]->GetPoint3d(sail.get()); }
};

TEST(CSailCuttingPatternWindows, AGroupNeedsThreeWindowsOnTheSailAndTheExportSetting)
{
    // Indices that name no window are dropped before the group is counted. {0, 1, 99, 3} keeps 0,
    // 1 and 3, which is enough for one panel, and the closed outline then has three edges. {0, 1}
    // keeps two and gives no panel.
    struct Case {
        const char* name;
        std::vector<int> windows;
        bool exportOn;
        size_t panels;
        size_t edges;
    } cases[] = {
        {"four windows", {0, 1, 2, 3}, true, 1, 4},
        {"two windows", {0, 1}, true, 0, 0},
        {"a bad third index", {0, 1, 99, 3}, true, 1, 3},
        {"a negative index", {0, -1, 2, 3}, true, 1, 3},
        {"export off", {0, 1, 2, 3}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new sail, so links don't pile up from one case to the next, and the
        // global settings are restored at the end of every pass.
        WindowedMain m;
        m.Link(c.windows, false);
        // Has to come after the constructor, which turns the export on, and before the development
        // that reads it.
        m.settings->SetWindowPanelExport(c.exportOn);
        m.Develop();
        const std::vector<SailWindowPanel*> panels = m.pattern.GetWindowPanels();
        // Stops the test on a wrong count, because the edges are read from panels[0] just below.
        ASSERT_EQ(panels.size(), c.panels);
        if (c.panels == 1) {
            EXPECT_EQ(panels[0]->GetEdges().size(), c.edges);
        }
    }
}

TEST(CSailCuttingPatternWindows, APlainGroupGivesOneSeamedAlignedPiece)
{
    WindowedMain m;
    // Material 5 differs from Link's default of 3, so finding it on the piece shows that it came
    // from the group.
    m.Link({0, 1, 2, 3}, false, 5, 1000);
    m.Develop();
    ASSERT_EQ(m.pattern.GetWindowPanels().size(), 1u);
    const SailWindowPanel& window = *m.pattern.GetWindowPanels()[0];
    EXPECT_EQ(window.GetMaterial(), 5);
    EXPECT_FALSE(window.GetPlyPanel());
    // The piece's origin is the first window of the link list, not a centre or a lowest corner.
    EXPECT_EQ(window.GetOrigin3D(), m.Window(0));
    for (const SailWindowPanelEdge& edge : window.GetEdges()) {
        EXPECT_EQ(edge.seamWidth, 1000);
        EXPECT_EQ(edge.panelEdge, -1);
        EXPECT_GE(edge.points2dSecond.size(), 2u) << "every edge has its seam line";
    }
    // The first seam line was moved by the width: the cut line lies 1000 from it.
    const SailWindowPanelEdge& first = window.GetEdges()[0];
    // The distance is taken from the middle point of the cut line to the whole seam line, so the
    // two lines need not have matching points.
    const Point2d mid = first.points2d[first.points2d.size() / 2];
    EXPECT_NEAR(GeomUtil::FindDistanceToPolyLine(const_cast<Point2d*>(first.points2dSecond.data()),
                                                 static_cast<int>(first.points2dSecond.size()), mid),
                1000.0, 5.0);
    // Aligned: the first cut line starts at the origin and ends on the x axis.
    EXPECT_TRUE(testsupport::Near(first.points2d.front(), Point2d(0, 0), 1e-6));
    // The zero y alone would also hold for a piece turned by half a turn; the positive x that
    // follows rules that out.
    EXPECT_NEAR(first.points2d.back().y, 0.0, 1e-6);
    EXPECT_GT(first.points2d.back().x, 0.0);

    // A second development drops the first one's pieces.
    m.Develop();
    // A count of 2 here would mean that the second run added to the first one's list.
    EXPECT_EQ(m.pattern.GetWindowPanels().size(), 1u);
}

TEST(CSailCuttingPatternWindows, APlyGroupCutsThePanelsItCrossesAndLabelsItsPieces)
{
    // The bottom of each panel's first piece, up to the window: the same cloth whether
    // the output is mirrored or not.
    std::vector<double> firstBottoms[2];
    // The bool doubles as the index into firstBottoms: 0 for the plain output and 1 for the
    // mirrored one.
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        WindowedMain m;
        m.Link({0, 1, 2, 3}, true, 2, 800);
        // Developed and labelled first, as the pattern's development leaves the panels
        // by the time it cuts the windows.
        m.settings->SetWindowPanelExport(false);
        // Overrides the false set by the fixture, and must precede the development.
        m.settings->SetFlipped(flip);
        m.Develop();
        std::vector<Panel2d*> labelled;
        int counter = 1;
        // The labels have to exist before the windows are cut, since each ply piece's label is
        // built from the label of the panel it crosses.
        m.contents.GetAllPanelsWithLabels(&m.root, labelled, counter);
        // Cuts the windows although the export setting is off. That setting holds the step back
        // inside DevelopPanels, not in this method.
        m.pattern.DevelopWindowPanels();

        const std::vector<SailWindowPanel*> pieces = m.pattern.GetWindowPanels();
        const CString separator = m.settings->GetPanelLabelSeparator();
        std::vector<CString> cutPanels;
        for (Panel2d* panel : labelled) {
            // Panels the window doesn't cut have no child pieces and are skipped, so cutPanels
            // lists just the cut ones, in labelled order.
            const std::vector<RadialPanel2d*>& children = panel->GetCutChildPanels();
            if (children.empty())
                continue;
            // One piece on each side of the window, each a closed outline.
            ASSERT_EQ(children.size(), 2u);
            // The child's place in the list agrees with its side of the window. The comparison of
            // bottoms further down relies on children[0] being the same side in both passes.
            EXPECT_EQ(children[0]->GetWindowCutPanel(), 0);
            EXPECT_EQ(children[1]->GetWindowCutPanel(), 1);
            for (RadialPanel2d* child : children)
                EXPECT_GT(child->GetNumValidCuts(), 2);
            firstBottoms[flip].push_back(children[0]->GetEdgeLength(RadialPanel2d::BOTTOM));
            cutPanels.push_back(panel->GetPanelLabel() + separator + "1");
        }
        // The window spans the two panels between 37.5 % and 62.5 % of the luff.
        ASSERT_EQ(cutPanels.size(), 2u);
        // The window reaches from 30 % to 70 %, so its corners lie in the panels from 25 to 37.5 %
        // and from 62.5 to 75 %. Those two give no piece; the two panels lying wholly between them
        // give one each.
        ASSERT_EQ(pieces.size(), cutPanels.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(pieces[i]->GetPlyPanel());
            EXPECT_EQ(pieces[i]->GetMaterial(), 2);
            // Pieces are expected in the order of the labelled panels, so the same index serves
            // both lists.
            EXPECT_EQ(pieces[i]->GetPlyPanelLabel(), cutPanels[i]);
            EXPECT_EQ(pieces[i]->GetEdges().size(), 4u) << "two panel seams and two window sides";
        }
    }
    // Equal sizes are required first because the loop indexes both lists together.
    ASSERT_EQ(firstBottoms[1].size(), firstBottoms[0].size());
    for (size_t i = 0; i < firstBottoms[0].size(); ++i)
        EXPECT_NEAR(firstBottoms[1][i], firstBottoms[0][i], 50.0) << i;
}

TEST(CSailCuttingPatternWindows, ThePiecesAreWrittenAsPatternsTurnedBackInDegrees)
{
    WindowedMain m;
    // The first side runs up from the lower aft window: nearly a quarter turn.
    m.Link({1, 2, 3, 0}, false, 5, 1000);
    m.Develop();
    ASSERT_EQ(m.pattern.GetWindowPanels().size(), 1u);
    SailWindowPanel& window = *m.pattern.GetWindowPanels()[0];
    testsupport::SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    testsupport::RecordingPanelWriter writer(false, true);
    // The first argument is a zero-based number and shows up one higher in the output: 0 gives
    // "Window 1" and "W1". The point shifts the piece on the plan.
    window.Write(writer, 0, Point2d(1000.0, 0.0));

    const std::vector<testsupport::RecordingPanelWriter::Call> starts = writer.Of("StartPattern");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].text, "Window 1");
    // The plan's x is the sail's x plus the shift of 1000, and the plan's y is the sail's height
    // z.
    EXPECT_EQ(starts[0].origin, Point2d(window.GetOrigin3D().x + 1000.0, window.GetOrigin3D().z));
    const Point3i from = m.Window(1);
    const Point3i to = m.Window(2);
    // The piece was developed with its first side along the x axis, so the angle that turns it
    // back is that side's direction on the sail. The chord between windows 1 and 2 stands in for
    // it, hence the tolerance of 5 degrees.
    const double onSail = std::atan2(to.z - from.z, to.x - from.x) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(starts[0].angle, onSail, 5.0);
    size_t cuts = 0;
    size_t seams = 0;
    // The conditional picks the counter to increase. Lines on a layer other than "cut" count as
    // seams, so the two fours together require exactly eight lines.
    for (const testsupport::RecordingPanelWriter::Call& line : writer.Of("WritePolyLine"))
        ++(line.layer == "cut" ? cuts : seams);
    EXPECT_EQ(cuts, 4u);
    EXPECT_EQ(seams, 4u);
    ASSERT_EQ(writer.Of("WriteNativeString").size(), 1u);
    EXPECT_EQ(writer.Of("WriteNativeString")[0].text, "W1");
}

// The lower half of the reference main in radial gores from the tack, with a ply
// window across two of them.
struct RadialWindowedMain : zonebands::PatternedSail {
    GlobalSettings* settings = GetGlobalSettings();
    const bool windowExport = settings->GetWindowPanelExport();
    const bool flipped = settings->GetFlipped();

    RadialWindowedMain() : PatternedSail(SailKind::Main)
    {
        // Both widths are set on the pattern before the root is split and the gores are added.
        pattern.SetRadialSeamWidth(2000, true);
        pattern.SetCrossSeamWidth(1000, true);
        // The split creates the sub-zone that Zone() and Contents() dereference, so neither may be
        // called before this line.
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        Contents().SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        Contents().AddRadialPanelsAft(&Zone(), 0, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                      PanelEnums::MATERIAL_ALIGNMENT_1);
        // Heights 15 and 30 keep the whole window in the lower zone, and the order again goes
        // round its outline.
        for (auto [height, offset] : {std::pair{15.0, 150000.0}, {15.0, 260000.0}, {30.0, 260000.0}, {30.0, 150000.0}})
            sail->GetWindows().push_back(new CSailWindow(sail.get(), height, offset, "W"));
        SailWindowLinkGroup group;
        group.m_ply = true;
        group.m_value = 800;
        group.m_windows = {0, 1, 2, 3};
        sail->GetWindowLinks().push_back(group);
    }
    ~RadialWindowedMain()
    {
        settings->SetWindowPanelExport(windowExport);
        settings->SetFlipped(flipped);
    }
    CSailZone& Zone() { return *root.GetSubZone(0); }
    CSailZoneContents& Contents() { return Zone().GetZoneData(); }
};

TEST(CSailCuttingPatternWindows, APlyWindowOverRadialGoresCutsEachGoreItCrosses)
{
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        RadialWindowedMain m;
        // This fixture saves the two settings but doesn't set them, so the test has to set both
        // before developing.
        m.settings->SetFlipped(flip);
        m.settings->SetWindowPanelExport(true);
        // With the export on, one call develops the gores and cuts the window through them, unlike
        // the cross-cut ply test, which runs the two steps apart.
        m.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        int cut = 0;
        for (const auto& panel : m.Contents().GetPanelSet()) {
            const std::vector<RadialPanel2d*>& children = panel->GetCutChildPanels();
            if (children.empty())
                continue;
            ++cut;
            ASSERT_EQ(children.size(), 2u);
            for (RadialPanel2d* child : children)
                EXPECT_GT(child->GetNumValidCuts(), 2);
        }
        EXPECT_EQ(cut, 2);
        // One ply piece for each of the two gores that were cut.
        EXPECT_EQ(m.pattern.GetWindowPanels().size(), 2u);
    }
}

} // namespace
