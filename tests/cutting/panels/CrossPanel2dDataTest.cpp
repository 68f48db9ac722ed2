// The cross panel's construction, copies, strip edges, sizes and its shortening along
// its edges.
#include "cutting/panels/CrossPanel2d.h"

#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StripFixture.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace stripfixture;
using testsupport::Near;
using testsupport::SettingScope;

// The panel's working state, open to the test.
struct DataPanel : CrossPanel2d {
    using CrossPanel2d::CrossPanel2d;
    using CrossPanel2d::build_triangulation;
    // Takes a plain pointer, so this is the panel's own deep-copying constructor and not the
    // language's copy constructor. A DataPanel pointer converts to the base pointer, which lets a
    // test copy one DataPanel from another.
    explicit DataPanel(CrossPanel2d* other) : CrossPanel2d(other) {}
    bool SeamOnTop() const { return seamOnTop; }
    bool FlipOutput() const { return flipOutput; }
    // Compares the two array addresses, not the triangles in them: true means one array serves
    // both the flat and the sail strip.
    bool SharesTriangles() const { return tris2d == tris3d; }
    void SetFlipOrigin(Point2d p) { flipOrigin = p; }
    // The edge indexes the seam arrays directly and is not checked, so it must be a valid edge
    // number. Points and count are replaced together, since the getters report both.
    void SetSeam(int edge, std::vector<Point2d> line)
    {
        newarray::ReplaceOrNull(seamPoints[edge], seamCount[edge], line);
    }
};

// Lays n points along x at height z, starting at x = 0, so the row spans (n - 1) * step:
// StripRow(4, 5000) ends at (3000, 0, 5000).
std::vector<Point3i> StripRow(int n, int z, int step = 1000)
{
    std::vector<Point3i> row;
    for (int i = 0; i < n; ++i)
        row.emplace_back(i * step, 0, z);
    return row;
}

TEST(CrossPanel2dData, PanelFromEqualEdgesHasTheFullStripAndItsEdges)
{
    std::vector<Point3i> top = StripRow(5, 5000);
    std::vector<Point3i> bottom = StripRow(5, 0);
    std::unique_ptr<CrossPanel2d> panel(CrossPanel2d::MakePanelFromEdges(top.data(), 5, bottom.data(), 5));
    ASSERT_NE(panel, nullptr);
    int n = 0;
    // This is the panel's own array and must not be freed here, unlike the edge and outline
    // getters below, whose arrays belong to the caller.
    const Point3i* points = panel->GetPoints3d(n);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(points[0], bottom[0]); // the bottom (second argument) comes first
    EXPECT_EQ(points[5], top[0]);
    // Five points a side make four bands of two triangles each: 2 * (5 - 1) = 8.
    EXPECT_EQ(panel->GetNumTris(), 8);
    for (auto getter : {&CrossPanel2d::Get3dBottomPoints, &CrossPanel2d::Get3dTopPoints}) {
        std::unique_ptr<Point3i[]> edge(((*panel).*getter)(n));
        ASSERT_EQ(n, 5);
        EXPECT_EQ(std::vector<Point3i>(edge.get(), edge.get() + n), getter == &CrossPanel2d::Get3dTopPoints ? top : bottom);
    }
    for (auto getter : {&CrossPanel2d::Get2dBottomPoints, &CrossPanel2d::Get2dTopPoints}) {
        std::unique_ptr<Point2d[]> edge(((*panel).*getter)(n));
        EXPECT_EQ(n, 5);
    }
    // No side edges were given: the outline is bottom and top only.
    std::unique_ptr<Point3i[]> outline(panel->GetOutline3D(n));
    EXPECT_EQ(n, 10);
    // The top is walked backwards so that the outline runs round the panel: after bottom[0] to
    // bottom[4] comes the top's last point, not its first.
    EXPECT_EQ(outline[5], top[4]);

    // Unequal counts are refused with a null panel here, although build_triangulation itself
    // accepts them.
    EXPECT_EQ(CrossPanel2d::MakePanelFromEdges(top.data(), 5, bottom.data(), 4), nullptr);
}

TEST(CrossPanel2dData, OutlineOnTheSailJoinsAllFourEdgesInTurn)
{
    std::vector<Point3i> top = StripRow(3, 5000);
    std::vector<Point3i> bottom = StripRow(3, 0);
    std::unique_ptr<CrossPanel2d> panel(CrossPanel2d::MakePanelFromEdges(top.data(), 3, bottom.data(), 3));
    std::vector<Point3i> left = {Point3i(0, 0, 0), Point3i(-100, 0, 2500), Point3i(0, 0, 5000)};
    std::vector<Point3i> right = {Point3i(2000, 0, 0), Point3i(2000, 0, 5000)};
    panel->SetLeftPoints(left.data(), 3);
    panel->SetRightPoints(right.data(), 2);
    int n = 0;
    std::unique_ptr<Point3i[]> outline(panel->GetOutline3D(n));
    // Bottom, right, top and left follow one another whole, so corners shared by two edges appear
    // twice. The bottom fills 0 to 2, the right 3 and 4, the reversed top 5 to 7 and the reversed
    // left 8 to 10.
    ASSERT_EQ(n, 3 + 2 + 3 + 3);
    EXPECT_EQ(outline[3], right[0]);
    EXPECT_EQ(outline[5], top[2]);
    EXPECT_EQ(outline[8], left[2]);
    EXPECT_EQ(outline[9], left[1]);
}

TEST(CrossPanel2dData, CopyFromAPointerIsDeepAndReadsTheSeamSettingsAgain)
{
    SettingScope<bool> seamBottom(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true);
    SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    std::unique_ptr<DataPanel> source = MakeStrip<DataPanel>(StripRow(4, 0), StripRow(4, 5000));
    std::vector<Point3i> side = {Point3i(0, 0, 0), Point3i(0, 0, 5000)};
    source->SetLeftPoints(side.data(), 2);
    source->SetPanelNumber(7);
    source->SetFlipOrigin(Point2d(3000.0, 0.0));
    source->BuildOutputSimple(nullptr, CPanelSeamData(100, 200, 300));
    source->SetSeam(0, {Point2d(0.0, 0.0), Point2d(3000.0, 0.0)});
    // The copy is expected to show the opposite of both flags, so the source must start with both
    // false. seamOnTop is the reverse of the seam-bottom setting.
    ASSERT_TRUE(source->SeamOnTop() == false && source->FlipOutput() == false);

    // Changing the settings between source and copy tells the two behaviours apart: flags copied
    // from the source would stay false, flags read again become true.
    GetGlobalSettings()->SetSeamBottom(false);
    GetGlobalSettings()->SetFlipped(true);
    auto copy = std::make_unique<DataPanel>(source.get());
    EXPECT_TRUE(copy->SeamOnTop());
    EXPECT_TRUE(copy->FlipOutput());
    EXPECT_EQ(copy->GetPanelNumber(), 0); // the cross panel's own number stays behind
    EXPECT_EQ(copy->GetFlipOrigin(), Point2d(3000.0, 0.0));
    EXPECT_FALSE(copy->SharesTriangles());
    EXPECT_EQ(copy->GetNumSubPanels(), 0);

    int m = 0;
    // The source's lines are saved before it is destroyed, so the comparisons below cannot be met
    // by memory the two panels share.
    const std::vector<Point2d> top = Own(*source, &CrossPanel2d::GetCutPoints, 2);
    const std::vector<Point2d> seam = Own(*source, &CrossPanel2d::GetSeamPoints, 0);
    source.reset();
    // Everything the copy holds is its own.
    EXPECT_EQ(Own(*copy, &CrossPanel2d::GetCutPoints, 2), top);
    EXPECT_EQ(Own(*copy, &CrossPanel2d::GetSeamPoints, 0), seam);
    std::unique_ptr<Point3i[]> left(copy->GetLeft3d(m));
    EXPECT_EQ(m, 2);
    // The first row has four points, at 0 to 3, so index 4 is the first point of the second row.
    EXPECT_EQ(copy->GetPoints3d(m)[4], Point3i(0, 0, 5000));
    // A copy of a copy, whose triangle arrays are apart, frees both once.
    auto again = std::make_unique<DataPanel>(copy.get());
    copy.reset();
    EXPECT_EQ(again->GetNumTris(), 6);
    std::unique_ptr<Point3i[]> bottom(again->Get3dBottomPoints(m));
    EXPECT_EQ(m, 4);
}

TEST(CrossPanel2dData, ReplacedArraysAreTheNewOnesAndAWrongCountIsIgnored)
{
    std::unique_ptr<DataPanel> panel = MakeStrip<DataPanel>(StripRow(3, 0), StripRow(3, 5000));
    std::vector<Point3i> moved = StripRow(6, 100);
    panel->Replace3DPoints(moved.data(), 6);
    int n = 0;
    EXPECT_EQ(panel->GetPoints3d(n)[5], Point3i(5000, 0, 100));
    // The panel holds 3 + 3 = 6 vertices, so a count of five does not match and the call leaves
    // the points as they are.
    panel->Replace3DPoints(moved.data(), 5);
    EXPECT_EQ(panel->GetPoints3d(n)[5], Point3i(5000, 0, 100));

    // A second strip given to the same panel takes the place of the first.
    int nv = 0;
    int nt = 0;
    // SetData takes over these very arrays, as the address checks below show, so the test must not
    // free them.
    Point3i* points = newarray::Copy(StripRow(4, 0), nv);
    Point3i* tris = newarray::Copy(std::vector<Point3i>{Point3i(0, 1, 2), Point3i(1, 3, 2)}, nt);
    panel->SetData(points, nv, tris, nt);
    EXPECT_EQ(panel->GetPoints3d(n), points);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(panel->GetTris(n), tris);
    EXPECT_EQ(n, 2);
    // The flat points are renewed along with the strip: index 3 exists for the four new vertices
    // and lies at the origin until the panel is developed.
    EXPECT_EQ(panel->Get2dPoints()[3], Point2d(0.0, 0.0));
}

TEST(CrossPanel2dData, StripBetweenEdgesOfAnyCountsRefersOnlyToItsVertices)
{
    struct Case {
        int nb;
        int nt;
        int tris;
    };
    // Equal counts give full bands; a top one longer closes with one triangle; counts
    // further apart give only the triangles that exist.
    for (const Case c : {Case{4, 4, 6}, Case{4, 5, 7}, Case{5, 4, 7}, Case{2, 5, 3}, Case{5, 2, 3}}) {
        // In each case the count is two triangles per band of the shorter row, plus one if the
        // rows differ: 4 and 5 give 2 * 3 + 1 = 7, 2 and 5 give 2 * 1 + 1 = 3.
        DataPanel panel(nullptr, 0, nullptr, 0);
        std::vector<Point3i> bottom = StripRow(c.nb, 0);
        std::vector<Point3i> top = StripRow(c.nt, 5000);
        panel.build_triangulation(bottom.data(), c.nb, top.data(), c.nt);
        int n = 0;
        int nt = 0;
        panel.GetPoints3d(n);
        const Point3i* tris = panel.GetTris(nt);
        EXPECT_EQ(n, c.nb + c.nt);
        ASSERT_EQ(nt, c.tris) << c.nb << " " << c.nt;
        for (int i = 0; i < nt; ++i) {
            // The largest of the three indices must stay below the vertex count, or the triangle
            // would point past the end of the points.
            EXPECT_LT(std::max({tris[i].x, tris[i].y, tris[i].z}), n) << c.nb << " " << c.nt << " " << i;
            EXPECT_NE(tris[i], Point3i(0, 0, 0));
        }
    }
}

TEST(CrossPanel2dData, CornersCentroidAndSizesReadTheCutLines)
{
    std::unique_ptr<CrossPanel2d> panel = MakeStrip<CrossPanel2d>(StripRow(3, 0), StripRow(3, 5000));
    EXPECT_EQ(panel->GetCornerTopLeft(), Point2d(0.0, 0.0)); // no left cut line
    EXPECT_EQ(panel->GetCentroid(), Point2d(0.0, 0.0));
    EXPECT_EQ(panel->GetArea(), 0.0); // not developed: every vertex at the origin

    // A 10000 x 4000 rectangle whose top bows up by 500 in its middle.
    panel->SetCut(0, new Point2d[3]{Point2d(0, 0), Point2d(5000, 0), Point2d(10000, 0)}, 3);
    // Cut lines are numbered 0 bottom, 1 left, 2 top and 3 right, and both sides run upwards, so a
    // side's last point is its top corner.
    panel->SetCut(1, new Point2d[2]{Point2d(0, 0), Point2d(0, 4000)}, 2);
    panel->SetCut(2, new Point2d[3]{Point2d(0, 4000), Point2d(5000, 4500), Point2d(10000, 4000)}, 3);
    panel->SetCut(3, new Point2d[3]{Point2d(10000, 0), Point2d(10000, 4000), Point2d(10000, 4005)}, 3);
    panel->SetCut(4, new Point2d[1]{Point2d(0, 0)}, 1); // ignored
    int n = 0;
    panel->GetCutPoints(3, n);
    EXPECT_EQ(n, 2); // the point 0.05 mm from its neighbour is dropped, the end stays
    EXPECT_EQ(panel->GetCornerBottomLeft(), Point2d(0.0, 0.0));
    EXPECT_EQ(panel->GetCornerTopLeft(), Point2d(0.0, 4000.0));
    EXPECT_EQ(panel->GetCornerBottomRight(), Point2d(10000.0, 0.0));
    // The corner comes from the end of the right line, at 4005, and not from the end of the top
    // line, at 4000.
    EXPECT_EQ(panel->GetCornerTopRight(), Point2d(10000.0, 4005.0));
    // The expected value equals the mean of the eight line ends, two from each edge: the heights
    // sum to 4000 + 4000 + 4000 + 4005 = 16005, and 16005 / 8 = 2000.625. The bow's middle point
    // does not count.
    EXPECT_TRUE(Near(panel->GetCentroid(), Point2d(5000.0, 2000.625), 1e-9));
    EXPECT_EQ(panel->GetWidth(), 4500);
    EXPECT_EQ(panel->GetLength(), 10000);
    EXPECT_EQ(panel->GetWidthInner(), 4500);
    // The curve is the line's rise over its own chord, 4500 - 4000 = 500; the straight bottom
    // gives 0.
    EXPECT_EQ(panel->GetCurve(2), 500);
    EXPECT_EQ(panel->GetCurve(0), 0);
    EXPECT_DOUBLE_EQ(panel->GetEdgeLength(1), 4000.0);
    EXPECT_EQ(panel->GetEdgeLength(4), 0.0);
    EXPECT_EQ(panel->GetNumValidCuts(), 4);
}

TEST_F(PanelSurface, NegativeExcessShortensTheBandAndLaysAGeodesicSide)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    int n = 0;
    std::unique_ptr<Point3i[]> before(panel->Get3dBottomPoints(n));
    // Only a negative excess shortens the band: zero or positive amounts leave the bottom's count
    // and first point as they were.
    for (const std::pair<int, int>& unchanged : {std::pair{0, 0}, std::pair{100, 2000}}) {
        panel->ApplyNegativeExcess(&sail, unchanged.first, unchanged.second);
        std::unique_ptr<Point3i[]> same(panel->Get3dBottomPoints(n));
        ASSERT_EQ(n, 4);
        EXPECT_EQ(same[0], before[0]);
    }

    panel->ApplyNegativeExcess(&sail, -5000, 0);
    std::unique_ptr<Point3i[]> bottom(panel->Get3dBottomPoints(n));
    // Shortening may change the number of points, so the test relies only on there being two ends.
    // Each getter overwrites n, so the last point must be read before the next call.
    ASSERT_GE(n, 2);
    EXPECT_NEAR(bottom[0].x, kStripLeft + 5000, 1.0); // 50 mm off the start
    EXPECT_NEAR(bottom[n - 1].x, kStripLeft + 3 * kStep, 1.0);
    std::unique_ptr<Point3i[]> top(panel->Get3dTopPoints(n));
    EXPECT_NEAR(top[0].x, kStripLeft + 5000, 1.0);
    std::unique_ptr<Point3i[]> left(panel->GetLeft3d(n));
    ASSERT_GE(n, 2);
    // The new side runs from the bottom's new start up to the top's new start, meeting each within
    // 2 units.
    EXPECT_TRUE(Near(Point3d(left[0]), Point3d(bottom[0]), 2.0));
    EXPECT_TRUE(Near(Point3d(left[n - 1]), Point3d(top[0]), 2.0));
    // The right side was not shortened and keeps its edge.
    std::unique_ptr<Point3i[]> right(panel->GetRight3d(n));
    EXPECT_EQ(n, 5);
}

} // namespace
