// A fibre path on the sail laid onto a developed fibre panel: mapped point by point,
// with the points where it crosses into and out of the panel on the cut lines, and
// handed on by an older-layout panel that holds the fibre panel.
#include "cutting/panels/FiberPanel2d.h"

#include "FibreStripFixture.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace stripfixture;

TEST_F(FibreStrip, PathInsideThePanelKeepsItsPointsAndTheirSpacing)
{
    std::vector<Point3i> path = {OnSurface(80000, 70000), OnSurface(100000, 100000), OnSurface(120000, 130000)};
    panel->AddFiberPath(path.data(), 3, 7, 2);
    ASSERT_EQ(panel->GetPaths().size(), 1u);
    const auto& stored = *panel->GetPaths()[0];
    EXPECT_EQ(stored.group, 7);
    EXPECT_EQ(stored.headConfig, 2);
    ASSERT_EQ(stored.points.size(), 3u);
    // The flat surface develops without stretch.
    const double step = std::hypot(20000.0, 30000.0);
    EXPECT_NEAR(Length(stored.points[0], stored.points[1]), step, 1.0);
    EXPECT_NEAR(Length(stored.points[1], stored.points[2]), step, 1.0);
}

TEST_F(FibreStrip, PathAcrossThePanelGainsItsEntryAndExitOnTheCutLines)
{
    // From below the foot to above the head, straight up the middle.
    std::vector<Point3i> path = {OnSurface(100000, 20000), OnSurface(100000, 100000), OnSurface(100000, 180000)};
    panel->AddFiberPath(path.data(), 3, 1, 0);
    ASSERT_EQ(panel->GetPaths().size(), 1u);
    const std::vector<Point2d> flat = Path(0);
    ASSERT_EQ(flat.size(), 3u);
    int nb = 0;
    int nt = 0;
    Point2d* bottom = panel->GetCutPoints(0, nb);
    Point2d* top = panel->GetCutPoints(2, nt);
    ASSERT_GE(nb, 2);
    ASSERT_GE(nt, 2);
    // Entry halfway along the bottom cut line, exit halfway along the top.
    EXPECT_TRUE(testsupport::Near(flat[0], GeomUtil::PointOnPolyLine(bottom, nb, 40000.0), 1.0));
    EXPECT_TRUE(testsupport::Near(flat[2], GeomUtil::PointOnPolyLine(top, nt, 40000.0), 1.0));
    EXPECT_NEAR(Length(flat[0], flat[1]), 50000.0, 1.0);
    EXPECT_NEAR(Length(flat[1], flat[2]), 50000.0, 1.0);
}

TEST_F(FibreStrip, LeechExcessBandTakesPointsJustBeyondTheLeech)
{
    // 5 mm beyond the right edge: in the band of a leech panel with 2 cm excess, else
    // the path ends where it leaves the panel.
    std::vector<Point3i> path = {OnSurface(118000, 100000), OnSurface(140500, 100000)};
    struct Case {
        bool leech;
        double excess;
        double reach;
    } cases[] = {{true, 2000.0, 22500.0}, {true, 0.0, 22000.0}, {false, 2000.0, 22000.0}};
    for (const Case& c : cases) {
        Fresh();
        panel->SetLeech(c.leech);
        panel->SetLeechExcess(c.excess);
        panel->AddFiberPath(path.data(), 2, 1, 0);
        ASSERT_EQ(panel->GetPaths().size(), 1u);
        const std::vector<Point2d> flat = Path(0);
        ASSERT_EQ(flat.size(), 2u);
        EXPECT_NEAR(Length(flat[0], flat[1]), c.reach, 1.0) << c.leech << " " << c.excess;
    }
}

TEST_F(FibreStrip, PathStartingOnThePanelEndsWhereItLeaves)
{
    std::vector<Point3i> leaving = {OnSurface(100000, 100000), OnSurface(250000, 100000)};
    panel->AddFiberPath(leaving.data(), 2, 1, 0);
    ASSERT_EQ(panel->GetPaths().size(), 1u);
    const std::vector<Point2d> flat = Path(0);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_NEAR(Length(flat[0], flat[1]), 40000.0, 1.0);

    // Nothing of a path beside the panel, of a lone point or of no points is kept.
    std::vector<Point3i> beside = {OnSurface(200000, 70000), OnSurface(220000, 130000)};
    panel->AddFiberPath(beside.data(), 2, 1, 0);
    panel->AddFiberPath(leaving.data(), 1, 1, 0);
    panel->AddFiberPath(nullptr, 3, 1, 0);
    EXPECT_EQ(panel->GetPaths().size(), 1u);
}

TEST_F(FibreStrip, OlderLayoutPanelHandsTheFibrePathToItsFibrePanelOnly)
{
    std::vector<Point3i> path = {OnSurface(80000, 70000), OnSurface(120000, 130000)};
    CSailPanel holder;
    holder.DrawFiberPath(path.data(), 2, 1, 0); // nothing handed in yet
    Fibre* fibre = panel.release();
    holder.SetDeveloped(fibre);
    holder.DrawFiberPath(path.data(), 2, 3, 0);
    ASSERT_EQ(fibre->GetPaths().size(), 1u);
    EXPECT_EQ(fibre->GetPaths()[0]->group, 3);

    // A radial panel handed in takes no fibre path, and nothing complains.
    CSailPanel radial;
    radial.SetDeveloped(new RadialPanel2d());
    radial.DrawFiberPath(path.data(), 2, 1, 0);
}

TEST_F(FibreStrip, PatternHandsTheFibrePathToEachOlderLayoutPanel)
{
    std::vector<Point3i> path = {OnSurface(80000, 70000), OnSurface(120000, 130000)};
    Fibre* fibre = panel.release();
    auto* holder = new CSailPanel;
    holder->SetDeveloped(fibre);
    CSailCuttingPattern pattern;
    // A panel not yet developed sits before the one that takes the path.
    pattern.GetPanelList() = {new CSailPanel, holder};
    pattern.DrawFibersToPanels(path.data(), 2, 5, 4);
    ASSERT_EQ(fibre->GetPaths().size(), 1u);
    EXPECT_EQ(fibre->GetPaths()[0]->group, 5);
    EXPECT_EQ(fibre->GetPaths()[0]->headConfig, 4);
    EXPECT_EQ(fibre->GetPaths()[0]->points.size(), 2u);
}

namespace {

// A strip whose bottom cut line is cut to its first half, shorter than the bottom edge on
// the sail: a crossing of the edge's far half lies beyond the cut line.
struct ShortBottom : Fibre {
    using Fibre::Fibre;
    void HalveBottom()
    {
        Point2d* line = cutPoints[0];
        const Point2d half = GeomUtil::PointOnPolyLine(line, cutCount[0], 40000.0);
        newarray::Replace(cutPoints[0], cutCount[0], std::vector<Point2d>{line[0], half});
    }
};

} // namespace

TEST_F(FibreStrip, ExitBeyondTheBottomCutLineIsLeftOutNotWrittenAsTheOrigin)
{
    auto shortBottom = Strip<ShortBottom>(3);
    shortBottom->BuildOutputSimple(nullptr, CPanelSeamData());
    std::vector<Point3i> inside = {OnSurface(110000, 115000), OnSurface(110000, 95000)};
    shortBottom->AddFiberPath(inside.data(), 2, 1, 0);
    ASSERT_EQ(shortBottom->GetPaths().size(), 1u) << "the path's points lie on the panel";
    shortBottom->HalveBottom();
    // Down through the bottom edge 5 dm along it, past the 4 dm the cut line runs.
    std::vector<Point3i> path = {OnSurface(110000, 115000), OnSurface(110000, 95000), OnSurface(110000, 20000)};
    shortBottom->AddFiberPath(path.data(), 3, 1, 0);
    ASSERT_EQ(shortBottom->GetPaths().size(), 2u);
    const std::vector<Point2d>& flat = shortBottom->GetPaths()[1]->points;
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_NEAR(Length(flat[0], flat[1]), 20000.0, 1.0);
}
