// The radial panel as the source of other pieces: a patch's ply cut from a seamed copy,
// the ply's mesh on the sail trimmed to the patch outline, the two pieces a window
// leaves of a panel, a cross panel taken over, and detail copies.
#include "cutting/panels/RadialPanel2d.h"

#include "FlatCrossPanel.h"
#include "geometry/GeomUtil.h"
#include "patches/PatchLocation.h"
#include "support/HandCutRadialPanel.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::SamePath;

namespace {

using Line = std::vector<Point2d>;

// A hand-cut panel whose seams count as built (each cut line also kept as it was
// before the seams), with the widths and ply state open to the test.
class RadialPlyPanel : public testsupport::HandCutRadialPanel {
public:
    // The square gore 1000 wide and 2000 high: bottom and top left to right, the sides
    // upwards.
    RadialPlyPanel()
    {
        Cut(BOTTOM, {{0, 0}, {1000, 0}});
        Cut(LEFT, Side(0));
        Cut(TOP, {{0, 2000}, {1000, 2000}});
        Cut(RIGHT, Side(1000));
    }
    // A side as development leaves it, a point every 500.
    static Line Side(double x) { return {{x, 0}, {x, 500}, {x, 1000}, {x, 1500}, {x, 2000}}; }
    void Seamed()
    {
        for (int s = 0; s < kSlots; ++s)
            if (cuts.lines[s] != nullptr)
                preSeamCuts.Set(s, GeomUtil::CopyPoints(cuts.lines[s], cuts.counts[s]), cuts.counts[s]);
    }
    void Widths(double w)
    {
        luffExcess = leechExcess = footExcess = gaffExcess = w;
        luffTabling = leechTabling = footTabling = gaffTabling = w;
    }
    std::vector<double> WidthsNow() const
    {
        return {luffExcess, gaffExcess, footExcess, leechExcess, luffTabling, leechTabling, footTabling, gaffTabling};
    }
    int PlyCutEdge() const { return plyCutEdge; }
    void MirrorAbout(double x)
    {
        flipPanel = true;
        flipped = true;
        flipReference = Point2d(x, 0.0);
    }
    void Text(const std::string& text) { extraTexts.push_back(new extra_text{Point2d(1, 1), text}); }
    void Mark(const Line& points)
    {
        auto* line = new extra_line;
        line->points = points;
        line->pointMark = true;
        line->first = 3;
        extraLines.push_back(line);
    }
    const std::vector<extra_line*>& Lines() const { return extraLines; }
    const std::vector<extra_text*>& Texts() const { return extraTexts; }
    Point3i* Mesh(int& n) { return GetPoints3d(n); }
    std::vector<Point3i> Tris() const { return tris; }
    bool HasFlatPoints() const { return points2d != nullptr; }
};

std::vector<Point2d> LineEnds(const Line& l) { return l.empty() ? Line{} : Line{l.front(), l.back()}; }

// ---- The ply of a patch.

struct PlyCase {
    const char* name;
    bool alignLeft;
    PatchLocation::Type location;
    Line alignLine;
    Line outline;
    // Slots 0 .. 3 after the cut (empty: no line).
    Line expected[4];
    int cutEdge;
    Line farEdge;
};

TEST(RadialPanelSecondPly, CutsTheSeamedCopyToThePatchAndHandsOnItsFarEdge)
{
    const PlyCase cases[] = {
        // Along the left edge: the bottom starts at the left's first point and stays;
        // the crossing line becomes the top.
        {"left",
         true,
         PatchLocation::Tack,
         {{0, 0}, {0, 3000}},
         {{-500, 1500}, {1500, 1500}},
         {{{0, 0}, {1000, 0}}, {{0, 0}, {0, 1500}}, {{0, 1500}, {1000, 1500}}, {{1000, 0}, {1000, 1500}}},
         RadialPanel2d::TOP,
         {{1000, 0}, {1000, 1500}}},
        // Along the right edge: the bottom neither starts at the right edge nor ends at
        // the left's start, so no line is kept; the crossing runs left to right again.
        {"right",
         false,
         PatchLocation::Clew,
         {{1000, 0}, {1000, 3000}},
         {{1500, 1500}, {-500, 1500}},
         {{}, {{0, 0}, {0, 1500}}, {{0, 1500}, {1000, 1500}}, {{1000, 0}, {1000, 1500}}},
         RadialPanel2d::TOP,
         {{0, 0}, {0, 1500}}},
        // A head patch runs down from the head: the crossing goes to the bottom and the
        // top stays; the far edge is handed on as it runs down.
        {"head",
         true,
         PatchLocation::Head,
         {{0, 2000}, {0, -1000}},
         {{-500, 500}, {1500, 500}},
         {{{0, 500}, {1000, 500}}, {{0, 500}, {0, 2000}}, {{0, 2000}, {1000, 2000}}, {{1000, 500}, {1000, 2000}}},
         RadialPanel2d::BOTTOM,
         {{1000, 2000}, {1000, 500}}},
    };
    for (const PlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RadialPlyPanel panel;
        panel.Seamed();
        panel.Widths(7.0);
        Line align = c.alignLine;
        Line outline = c.outline;
        int n = 0;
        std::unique_ptr<Point2d[]> far(panel.MakeSecondPly(align.data(), 2, c.alignLeft, outline.data(), 2, n,
                                                           Point3i(0, 0, 0), false, false, c.location));
        ASSERT_NE(far, nullptr);
        EXPECT_TRUE(SamePath(LineEnds(Line(far.get(), far.get() + n)), c.farEdge));
        for (int s = 0; s < 4; ++s)
            EXPECT_TRUE(SamePath(LineEnds(panel.CutLine(s)), c.expected[s])) << "slot " << s;
        EXPECT_TRUE(panel.GetValidPly());
        EXPECT_EQ(panel.GetPlyAlignRight(), !c.alignLeft);
        EXPECT_EQ(panel.PlyCutEdge(), c.cutEdge);
        // Only the head (gaff) excess survives.
        EXPECT_EQ(panel.WidthsNow(), (std::vector<double>{0, 7, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(RadialPanelSecondPly, LaysThePanelAlongTheLineBeforeCutting)
{
    RadialPlyPanel panel;
    panel.Seamed();
    // The line runs along x from (5000, 100): the left edge is moved onto it and
    // turned to run along it.
    Line align = {{5000, 100}, {9000, 100}};
    Line outline = {{6500, 500}, {6500, -1500}};
    int n = 0;
    std::unique_ptr<Point2d[]> far(
        panel.MakeSecondPly(align.data(), 2, true, outline.data(), 2, n, Point3i(0, 0, 0), false, false,
                            PatchLocation::Tack));
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(SamePath(LineEnds(panel.CutLine(RadialPanel2d::LEFT)), Line{{5000, 100}, {6500, 100}}, 1e-6));
    EXPECT_TRUE(SamePath(LineEnds(panel.CutLine(RadialPanel2d::RIGHT)), Line{{5000, -900}, {6500, -900}}, 1e-6));
}

TEST(RadialPanelSecondPly, GivesNothingWithoutALineOrACrossing)
{
    RadialPlyPanel panel;
    panel.Seamed();
    int n = 5;
    EXPECT_EQ(panel.MakeSecondPly(nullptr, 0, true, nullptr, 0, n, Point3i(0, 0, 0), true, false,
                                  PatchLocation::Tack),
              nullptr);
    EXPECT_EQ(n, 0);
    Line align = {{0, 0}, {0, 3000}};
    Line outline = {{-500, 2500}, {1500, 2500}};
    EXPECT_EQ(panel.MakeSecondPly(align.data(), 2, true, outline.data(), 2, n, Point3i(0, 0, 0), false, false,
                                  PatchLocation::Tack),
              nullptr);
    EXPECT_FALSE(panel.GetValidPly());
}

// ---- The ply's mesh on the sail.

class MeshPanel : public RadialPlyPanel {
public:
    MeshPanel()
    {
        std::vector<Point3i> left = {{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}};
        // The right run lies deeper, so that the side view across (y, z) has its own
        // crossings.
        std::vector<Point3i> right = {{1000, 100, 0}, {1000, 100, 1000}, {1000, 100, 2000}};
        SetLeftPoints(left.data(), 3);
        SetRightPoints(right.data(), 3);
    }
};

TEST(RadialPanelSecondPly, TrimsTheMeshToTheOutlineOnTheReferenceSide)
{
    MeshPanel panel;
    std::vector<Point3i> outline = {{-500, 0, 1500}, {500, 0, 1600}, {1500, 0, 1500}};
    panel.TrimSecondPlyToOutline3D(outline.data(), 3, Point3i(0, 0, 0));
    ASSERT_TRUE(panel.GetPly3dDone());
    int n1 = 0;
    Point3i* run1 = panel.GetPoints3dEdge1(n1);
    // The left run up to the outline, the outline's point between the runs, then the
    // right run's crossing.
    EXPECT_EQ(std::vector<Point3i>(run1, run1 + n1),
              (std::vector<Point3i>{{0, 0, 0}, {0, 0, 1000}, {0, 0, 1550}, {500, 0, 1600}, {1000, 100, 1550}}));
    int n2 = 0;
    Point3i* run2 = panel.GetPoints3dEdge2(n2);
    ASSERT_EQ(n2, n1);
    EXPECT_EQ(run2[0], Point3i(1000, 100, 0));
    EXPECT_EQ(run2[n2 - 1], Point3i(1000, 100, 1550));
    int n = 0;
    panel.Mesh(n);
    EXPECT_EQ(n, n1 + n2);
    EXPECT_EQ(panel.Tris().size(), static_cast<size_t>(n1 + n2 - 2));
    EXPECT_EQ(panel.Tris().front(), Point3i(0, 1, n1));
    // The flat points no longer belong to the mesh.
    EXPECT_FALSE(panel.HasFlatPoints());
}

TEST(RadialPanelSecondPly, ReferenceAtTheHeadTakesTheUpperPartAndTurnsTheTriangles)
{
    MeshPanel panel;
    std::vector<Point3i> outline = {{-500, 0, 1500}, {1500, 0, 1500}};
    panel.TrimSecondPlyToOutline3D(outline.data(), 2, Point3i(0, 0, 2000));
    ASSERT_TRUE(panel.GetPly3dDone());
    int n1 = 0;
    Point3i* run1 = panel.GetPoints3dEdge1(n1);
    EXPECT_EQ(run1[0], Point3i(0, 0, 2000));
    EXPECT_EQ(run1[n1 - 1], Point3i(1000, 100, 1500));
    EXPECT_EQ(panel.Tris().front(), Point3i(0, n1, 1));
}

TEST(RadialPanelSecondPly, AnOutlineMissingARunLeavesThePanel)
{
    MeshPanel panel;
    // Short of the right run in both side views.
    std::vector<Point3i> outline = {{-500, -50, 1500}, {500, 50, 1500}};
    panel.TrimSecondPlyToOutline3D(outline.data(), 2, Point3i(0, 0, 0));
    EXPECT_FALSE(panel.GetPly3dDone());
    int n1 = 0;
    Point3i* run1 = panel.GetPoints3dEdge1(n1);
    EXPECT_EQ(std::vector<Point3i>(run1, run1 + n1), (std::vector<Point3i>{{0, 0, 0}, {0, 0, 1000}, {0, 0, 2000}}));
}

// ---- Window pieces.

// A window band across the panel between heights 800 and 1200, wider than it.
Line PlyBand() { return {{-500, 800}, {1500, 800}, {1500, 1200}, {-500, 1200}, {-500, 800}}; }

TEST(RadialPanelWindowCut, EachPieceKeepsItsSideOfTheWindowClosedAlongTheWindow)
{
    struct Case {
        int index;
        Line slots[5];
    } cases[] = {
        {0,
         {{{0, 0}, {1000, 0}},
          {{0, 0}, {0, 500}, {0, 800}},
          {},
          {{1000, 0}, {1000, 500}, {1000, 800}},
          {{0, 800}, {1000, 800}}}},
        {1,
         {{},
          {{0, 1200}, {0, 1500}, {0, 2000}},
          {{0, 2000}, {1000, 2000}},
          {{1000, 1200}, {1000, 1500}, {1000, 2000}},
          {{0, 1200}, {1000, 1200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RadialPlyPanel panel;
        Line window = PlyBand();
        EXPECT_TRUE(panel.CutWindowPanel(window, c.index));
        EXPECT_EQ(panel.GetWindowCutPanel(), c.index);
        for (int s = 0; s < 4; ++s)
            EXPECT_TRUE(SamePath(panel.CutLine(s), c.slots[s])) << "slot " << s;
        // The window's stretch across the panel, in whichever direction it ran.
        Line extra = panel.CutLine(RadialPanel2d::EXTRA);
        ASSERT_EQ(extra.size(), 2u);
        EXPECT_TRUE(SamePath(extra, c.slots[4]) || SamePath(Line{extra[1], extra[0]}, c.slots[4]));
    }
}

TEST(RadialPanelWindowCut, AMirroredPanelTakesTheWindowMirrored)
{
    // Mirrored about x = 1000, the window drawn at x 1500 .. 2500 lies over the panel.
    RadialPlyPanel panel;
    panel.MirrorAbout(1000.0);
    Line window = {{2500, 800}, {-500, 800}, {-500, 1200}, {2500, 1200}, {2500, 800}};
    for (Point2d& p : window)
        p.x = 1000.0 - p.x;
    EXPECT_TRUE(panel.CutWindowPanel(window, 0));
    EXPECT_TRUE(SamePath(panel.CutLine(RadialPanel2d::LEFT), Line{{0, 0}, {0, 500}, {0, 800}}));
}

TEST(RadialPanelWindowCut, AWindowBesideThePanelLeavesNoPiece)
{
    RadialPlyPanel panel;
    Line window = {{2000, 800}, {3000, 800}, {3000, 1200}, {2000, 1200}, {2000, 800}};
    EXPECT_FALSE(panel.CutWindowPanel(window, 0));
    EXPECT_LE(panel.GetNumValidCuts(), 2);
}

// ---- A cross panel taken over, and detail copies.

TEST(RadialPanelFromCross, TakesTheFourLinesAndMarksItselfFanCut)
{
    std::unique_ptr<flatcrosspanel::OpenPanel> cross = flatcrosspanel::Flat();
    cross->SetSeamLine(1, {{5, 0}, {5, 20000}});
    cross->SetTab(2, {{0, 10}, {30000, 10}});
    testsupport::HandCutRadialPanel panel;
    panel.CopyFromCrossPanelPointer(cross.get());
    for (int e = 0; e < 4; ++e)
        EXPECT_TRUE(SamePath(panel.CutLine(e), flatcrosspanel::Cut(*cross, e))) << e;
    int n = 0;
    ASSERT_NE(panel.GetSeam(1, n), nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(panel.GetFanCutRadial());
    // The copies are the panel's own.
    cross.reset();
    EXPECT_TRUE(SamePath(panel.CutLine(0), Line{{0, 0}, {10000, 0}, {20000, 0}, {30000, 0}}));

    testsupport::HandCutRadialPanel untouched;
    untouched.CopyFromCrossPanelPointer(nullptr);
    EXPECT_FALSE(untouched.GetFanCutRadial());
    EXPECT_EQ(untouched.GetNumValidCuts(), 0);
}

TEST(RadialPanelExtras, CopiesLinesWithoutMarksAndDropsLongTexts)
{
    RadialPlyPanel source;
    source.Mark({{1, 2}, {3, 4}});
    source.Text(std::string(29, 'a'));
    source.Text(std::string(30, 'b'));
    RadialPlyPanel target;
    target.Mark({{9, 9}});
    target.Text("old");
    target.CopyExtras(source);
    ASSERT_EQ(target.Lines().size(), 1u);
    EXPECT_TRUE(SamePath(target.Lines()[0]->points, Line{{1, 2}, {3, 4}}));
    EXPECT_FALSE(target.Lines()[0]->pointMark);
    EXPECT_EQ(target.Lines()[0]->first, -1);
    ASSERT_EQ(target.Texts().size(), 2u);
    EXPECT_EQ(target.Texts()[0]->text, std::string(29, 'a'));
    EXPECT_EQ(target.Texts()[1]->text, "");
    // A panel copying its own extras keeps them.
    source.CopyExtras(source);
    EXPECT_EQ(source.Lines().size(), 1u);
    EXPECT_EQ(source.Texts().size(), 2u);
}

} // namespace
