// The ply panel's edge records: edges joined by their ends, and the outside pieces of
// edges cut back to a panel's perimeter.
#include "cutting/panels/PlyPanelHelper.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::Near;

std::vector<Point2d> LineOf(std::initializer_list<Point2d> pts) { return std::vector<Point2d>(pts); }

// A 100 x 100 square perimeter about the origin's corner.
std::vector<Point2d> UnitSquare()
{
    return LineOf({{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}});
}

std::vector<Point2d> Held(const PlyPanelHelper& helper, int number, bool seam = false)
{
    int n = 0;
    std::unique_ptr<Point2d[]> pts(seam ? helper.GetSeamPoints(number, n) : helper.GetEdgePoints(number, n));
    return pts == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(pts.get(), pts.get() + n);
}

TEST(PlyPanelHelperTest, ConnectedEdgesMeetAHeldEndCloserThanOneUnit)
{
    struct Case {
        double gap;
        bool inserted;
    };
    for (const Case c : {Case{0.999, true}, Case{1.0, false}}) {
        PlyPanelHelper helper;
        std::vector<Point2d> held = LineOf({{0.0, 0.0}, {100.0, 0.0}});
        helper.InsertEdge(held.data(), 2, nullptr, 0, 0);
        // From near the held edge's last point to nowhere.
        std::vector<Point2d> next = LineOf({{100.0 + c.gap, 0.0}, {100.0, 50.0}});
        helper.InsertConnectedEdge(next.data(), 2, nullptr, 0, 3);
        EXPECT_EQ(helper.FindEdge(3), c.inserted) << c.gap;
    }
}

TEST(PlyPanelHelperTest, UnnumberedEdgesTakeFourFiveAndSixAndNeedBothEndsOnTheSameSide)
{
    PlyPanelHelper helper;
    std::vector<Point2d> held = LineOf({{0.0, 0.0}, {100.0, 0.0}});
    helper.InsertEdge(held.data(), 2, nullptr, 0, 0);
    // A loop from the held edge's first point back to it.
    std::vector<Point2d> loop = LineOf({{0.0, 0.0}, {50.0, 50.0}, {0.0, 0.5}});
    // One end at the first point, the other at the last: not the same connection.
    std::vector<Point2d> across = LineOf({{0.0, 0.0}, {100.0, 0.0}});
    helper.InsertConnectedEdge(across.data(), 2, nullptr, 0, -1);
    EXPECT_FALSE(helper.FindEdge(4));
    for (int expected : {4, 5, 6}) {
        helper.InsertConnectedEdge(loop.data(), 3, nullptr, 0, -1);
        EXPECT_TRUE(helper.FindEdge(expected));
    }
    helper.InsertConnectedEdge(loop.data(), 3, nullptr, 0, -1);
    EXPECT_EQ(helper.GetEdges().size(), 4u); // all three taken: nothing more
}

TEST(PlyPanelHelperTest, EdgeStartingOutsideIsCutWhereItEntersThePerimeter)
{
    std::vector<Point2d> perimeter = UnitSquare();
    PlyPanelHelper helper;
    std::vector<Point2d> edge = LineOf({{-40.0, 50.0}, {-20.0, 50.0}, {40.0, 50.0}, {60.0, 50.0}});
    helper.InsertEdgeCutToPerimeterPanelFirst(edge.data(), 4, nullptr, 0, 1, perimeter);
    const std::vector<Point2d> first = Held(helper, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(Near(first[2], Point2d(0.0, 50.0), 1e-9));

    // From the other end: the part after it leaves, in the edge's own direction.
    std::vector<Point2d> leaving = LineOf({{50.0, 50.0}, {90.0, 50.0}, {130.0, 50.0}, {150.0, 50.0}});
    helper.InsertEdgeCutToPerimeterPanelEnd(leaving.data(), 4, nullptr, 0, 3, perimeter);
    const std::vector<Point2d> last = Held(helper, 3);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_TRUE(Near(last[0], Point2d(100.0, 50.0), 1e-9));
    EXPECT_TRUE(Near(last[2], Point2d(150.0, 50.0), 1e-9));

    // Starting inside, or never reaching the perimeter: nothing.
    std::vector<Point2d> inside = LineOf({{50.0, 50.0}, {150.0, 50.0}});
    helper.InsertEdgeCutToPerimeterPanelFirst(inside.data(), 2, nullptr, 0, 7, perimeter);
    std::vector<Point2d> away = LineOf({{-50.0, 50.0}, {-10.0, 50.0}});
    helper.InsertEdgeCutToPerimeterPanelFirst(away.data(), 2, nullptr, 0, 8, perimeter);
    EXPECT_FALSE(helper.FindEdge(7));
    EXPECT_FALSE(helper.FindEdge(8));
    int n = -1;
    EXPECT_EQ(helper.GetEdgePoints(7, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(PlyPanelHelperTest, EdgeBesideASeamIsCutAtTheCrossedPerimeterSegmentLengthened)
{
    std::vector<Point2d> perimeter = UnitSquare();
    PlyPanelHelper helper;
    // The seam enters through the left side; its edge runs 30000 units below, far past
    // the side's own end, and still stops on the side's line.
    std::vector<Point2d> seam = LineOf({{-40.0, 50.0}, {40.0, 50.0}});
    std::vector<Point2d> edge = LineOf({{-40.0, -30000.0}, {40.0, -30000.0}});
    helper.InsertEdgeCutToPerimeterPanelFirst(edge.data(), 2, seam.data(), 2, 2, perimeter);
    const std::vector<Point2d> cut = Held(helper, 2);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_TRUE(Near(cut[1], Point2d(0.0, -30000.0), 1e-6));
    EXPECT_EQ(Held(helper, 2, true).size(), 2u);

    // Beyond the 500 mm reach the edge never meets it: nothing.
    std::vector<Point2d> far = LineOf({{-40.0, -60000.0}, {40.0, -60000.0}});
    helper.InsertEdgeCutToPerimeterPanelFirst(far.data(), 2, seam.data(), 2, 9, perimeter);
    EXPECT_FALSE(helper.FindEdge(9));
}

} // namespace
