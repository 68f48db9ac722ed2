// Fibre path points placed on a radial fibre panel developed on a flat test sail: in the
// strip, where a path crosses an edge, off the strip beside an edge, and on the luff.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "geometry/NewArray.h"
#include "geometry/Point3d.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stripfixture::kStripBottom;
using stripfixture::kStripTop;
using testsupport::Near;
using Points = std::vector<Point3i>;

using stripfixture::kLeftX;
using stripfixture::kRightX;

struct FiberRadialPanel2dPaths : stripfixture::PanelSurface {
    FiberRadialPanel2d panel;

    void SetUp() override
    {
        Build(0.0);
        Points left, right;
        for (int i = 0; i < 5; ++i) {
            left.push_back(OnSurface(kLeftX, kStripBottom + 25000 * i));
            right.push_back(OnSurface(kRightX, kStripBottom + 25000 * i));
        }
        panel.SetLeftPoints(left.data(), 5);
        panel.SetRightPoints(right.data(), 5);
        panel.DevelopPanel(true, *surface, false, false);
        // The cut lines the output would give: the developed edges themselves.
        for (int edge : {RadialPanel2d::BOTTOM, RadialPanel2d::LEFT, RadialPanel2d::TOP, RadialPanel2d::RIGHT}) {
            int n = 0;
            std::unique_ptr<Point3i[]> on(RadialPanel2dEdge(edge, n));
            std::vector<Point2d> flat;
            for (int i = 0; i < n; ++i) {
                flat.push_back(Flat(on[i]));
            }
            int m = 0;
            Point2d* line = newarray::Copy(flat, m);
            panel.SetCut(edge, line, m);
        }
    }

    Point3i* RadialPanel2dEdge(int edge, int& n)
    {
        switch (edge) {
        case RadialPanel2d::BOTTOM:
            return panel.Get3dBottomPoints(n);
        case RadialPanel2d::LEFT:
            return panel.GetLeft3d(n);
        case RadialPanel2d::TOP:
            return panel.Get3dTopPoints(n);
        default:
            return panel.GetRight3d(n);
        }
    }

    // The flat place of a sail point of the strip, its edges included (the fibre
    // search takes only points strictly inside a triangle).
    Point2d Flat(const Point3i& p)
    {
        Point2d q;
        Point3i tri;
        EXPECT_TRUE(panel.RadialPanel2d::find2d_from_3d_triangle(p, q, tri));
        return q;
    }
};

TEST_F(FiberRadialPanel2dPaths, PathsCrossingAnEdgeEnterOnItsCutLine)
{
    // From outside the left edge into the strip: the crossing at z = 100000.
    Point2d in;
    ASSERT_TRUE(panel.check_start_intersect(OnSurface(20000, 100000), OnSurface(100000, 100000), in));
    EXPECT_TRUE(Near(in, Flat(OnSurface(kLeftX, 100000)), 2.0));
    Point2d out;
    ASSERT_TRUE(panel.check_end_intersect(OnSurface(100000, 120000), OnSurface(100000, 190000), out));
    EXPECT_TRUE(Near(out, Flat(OnSurface(100000, kStripTop)), 2.0));
    // A segment inside meets no edge.
    EXPECT_FALSE(panel.check_start_intersect(OnSurface(80000, 80000), OnSurface(120000, 90000), out));
}

TEST_F(FiberRadialPanel2dPaths, EndsOffTheStripGoToTheNearestEdgeOrTheLuff)
{
    Point2d q;
    // On the right edge: placed on its cut line at the same length up it.
    ASSERT_TRUE(panel.check_point_edge(OnSurface(kRightX, 110000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(kRightX, 110000)), 2.0));
    // On the foot: walked along the bottom by x.
    ASSERT_TRUE(panel.check_point_edge(OnSurface(90000, kStripBottom), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(90000, kStripBottom)), 2.0));
    // Beside an upright edge the point must lie within the segment's own x span.
    EXPECT_FALSE(panel.check_point_edge(OnSurface(kRightX + 300, 110000), q));
    // Beyond the ends of every edge.
    EXPECT_FALSE(panel.check_point_edge(OnSurface(20000, 20000), q));

    // The luff takes a point within 10 mm of it, not one farther off.
    ASSERT_TRUE(panel.check_luff_edge(OnSurface(kLeftX - 900, 80000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(kLeftX, 80000)), 2.0));
    EXPECT_FALSE(panel.check_luff_edge(OnSurface(kLeftX - 1100, 80000), q));
    // Inside the strip the fibre search maps; off it, with no bulging leech, nothing.
    ASSERT_TRUE(panel.find2d_from_3d_triangle(OnSurface(90000, 95000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(90000, 95000)), 2.0));
    EXPECT_FALSE(panel.find2d_from_3d_triangle(OnSurface(kRightX + 5000, 100000), q));
}

std::vector<Point3d> Sail(const std::vector<Point3i>& points) { return {points.begin(), points.end()}; }

TEST_F(FiberRadialPanel2dPaths, GroupsAreFlattenedAndLaidPieceByPieceWithoutAMachine)
{
    // Into the strip across the left edge, then a path wholly beside the panel.
    std::vector<Point3d> across =
        Sail({OnSurface(20000, 100000), OnSurface(100000, 100000), OnSurface(120000, 120000)});
    std::vector<Point3d> beside = Sail({OnSurface(5000, 60000), OnSurface(15000, 150000)});
    Point3d* paths[] = {across.data(), beside.data()};
    int counts[] = {3, 2};
    panel.AddFiberGroup(paths, 2, counts, 3, 7);
    ASSERT_EQ(panel.GetPieces().size(), 1u);
    ASSERT_EQ(panel.GetPaths().size(), 1u);
    const auto& laid = *panel.GetPaths()[0];
    EXPECT_EQ(laid.group, 3);
    EXPECT_EQ(laid.headConfig, 7);
    ASSERT_EQ(laid.points.size(), 3u);
    EXPECT_TRUE(Near(laid.points.front(), Flat(OnSurface(kLeftX, 100000)), 2.0));
    EXPECT_TRUE(Near(laid.points.back(), Flat(OnSurface(120000, 120000)), 2.0));
    EXPECT_FALSE(panel.GetPathsTrimmedByTurns());

    // A group that misses the panel empties the pieces and lays nothing.
    panel.AddFiberGroup(paths + 1, 1, counts + 1, 4, 7);
    EXPECT_TRUE(panel.GetPieces().empty());
    EXPECT_EQ(panel.GetPaths().size(), 1u);
}

TEST_F(FiberRadialPanel2dPaths, APanelThatIsLuffHeadAndFootTakesPointsBesideItsLuff)
{
    // Starting 9 mm off the luff and running up into the strip: otherwise the piece
    // starts where its first segment crosses the luff, higher up.
    std::vector<Point3d> path =
        Sail({OnSurface(kLeftX - 900, 80000), OnSurface(100000, 120000), OnSurface(110000, 130000)});
    Point3d* paths[] = {path.data()};
    int counts[] = {3};
    const Point2d onLuff = Flat(OnSurface(kLeftX, 80000));
    panel.AddFiberGroup(paths, 1, counts, 1, 0);
    ASSERT_EQ(panel.GetPaths().size(), 1u);
    EXPECT_FALSE(Near(panel.GetPaths()[0]->points.front(), onLuff, 200.0));

    panel.SetLuff(true);
    panel.SetHead(true);
    panel.SetFoot(true);
    panel.AddFiberGroup(paths, 1, counts, 1, 0);
    ASSERT_EQ(panel.GetPaths().size(), 2u);
    EXPECT_TRUE(Near(panel.GetPaths()[1]->points.front(), onLuff, 2.0));
}

TEST_F(FiberRadialPanel2dPaths, SinglePathsKeepTheirEntryAndExitPoints)
{
    // In across the left edge, out across the top: both crossings are kept.
    Points path = {OnSurface(20000, 100000), OnSurface(100000, 100000), OnSurface(100000, 190000)};
    panel.AddFiberPath(path.data(), 3, 5, 2);
    ASSERT_EQ(panel.GetPaths().size(), 1u);
    const auto& laid = *panel.GetPaths()[0];
    ASSERT_EQ(laid.points.size(), 3u);
    EXPECT_TRUE(Near(laid.points[0], Flat(OnSurface(kLeftX, 100000)), 2.0));
    EXPECT_TRUE(Near(laid.points[2], Flat(OnSurface(100000, kStripTop)), 2.0));
    // A path beside the panel stores nothing.
    Points touch = {OnSurface(5000, 60000), OnSurface(15000, 150000)};
    panel.AddFiberPath(touch.data(), 2, 5, 2);
    EXPECT_EQ(panel.GetPaths().size(), 1u);
    // A path starting on the panel is on it from its first point: it ends where it
    // leaves across the top.
    Points onPanel = {OnSurface(100000, 100000), OnSurface(100000, 190000)};
    panel.AddFiberPath(onPanel.data(), 2, 5, 2);
    ASSERT_EQ(panel.GetPaths().size(), 2u);
    const auto& started = *panel.GetPaths()[1];
    ASSERT_EQ(started.points.size(), 2u);
    EXPECT_TRUE(Near(started.points[1], Flat(OnSurface(100000, kStripTop)), 2.0));
}

// The fixture's panel with a machine that lays one string at a time with turns.
struct TurningRadial : FiberRadialPanel2d {
    TurningRadial(FiberRadialPanel2d* other, CFiberMachine* machine) : FiberRadialPanel2d(other)
    {
        fibreMachine = machine;
    }
    int Top() const { return topAllowance; }
    int Side() const { return sideAllowance; }
};

TEST_F(FiberRadialPanel2dPaths, TurningHeadLaysOneRunPerStringMaterialWithoutTrimming)
{
    CFiberMachine machine;
    machine.SetMaxStrings(1);
    machine.SetUseTurn(true);
    machine.SetTopAllowance(3000);
    machine.SetBottomAllowance(2000);
    machine.SetSideAllowance(1000);
    auto* head = new CFiberHeadConfig;
    head->SetName("radial group test head");
    head->SetNumStrings(3);
    const int spacings[] = {1000, 2000};
    head->SetSpacings(spacings);
    head->SetMaterials({7, 4, 7});
    GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
    const int headId = head->GetId();

    TurningRadial radial(&panel, &machine);
    std::vector<Point3d> up = Sail({OnSurface(80000, 30000), OnSurface(80000, 100000), OnSurface(80000, 170000)});
    std::vector<Point3d> down = Sail({OnSurface(110000, 170000), OnSurface(110000, 100000), OnSurface(110000, 30000)});
    Point3d* paths[] = {up.data(), down.data()};
    int counts[] = {3, 3};
    radial.AddFiberGroup(paths, 2, counts, 2, headId);
    GetGlobalSettings()->GetFiberHeadConfigLib().erase(headId);

    ASSERT_EQ(radial.GetPaths().size(), 2u);
    EXPECT_EQ(radial.GetPaths()[0]->group, 2);
    EXPECT_EQ(radial.GetPaths()[1]->group, 52);
    EXPECT_GT(radial.GetPaths()[0]->points.size(), radial.GetPaths()[1]->points.size());
    // Group 2 adds 400 to each distance; the radial panel trims nothing for turns.
    EXPECT_EQ(radial.Top(), 3400);
    EXPECT_EQ(radial.Side(), 1400);
    EXPECT_FALSE(radial.GetPathsTrimmedByTurns());
}

TEST_F(FiberRadialPanel2dPaths, ZoneHandsTheGroupToItsRadialFibrePanels)
{
    std::vector<Point3d> path = Sail({OnSurface(80000, 80000), OnSurface(100000, 100000), OnSurface(120000, 120000)});
    Point3d* paths[] = {path.data()};
    int counts[] = {3};
    auto* radial = new FiberRadialPanel2d(&panel);
    CSailZoneContents contents;
    contents.SetDeveloped(radial);
    contents.DrawFiberGroup(paths, 1, counts, 9, 4);
    ASSERT_EQ(radial->GetPaths().size(), 1u);
    EXPECT_EQ(radial->GetPaths()[0]->group, 9);
    EXPECT_EQ(radial->GetPaths()[0]->headConfig, 4);
}

} // namespace
