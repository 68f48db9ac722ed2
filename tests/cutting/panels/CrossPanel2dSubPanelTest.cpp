// Sub-panels of a cross panel: their edges and ownership, the inside test with its
// on-edge rule, crossings with the outline, detail records kept only inside, the
// mirror and the fibre ends carried onto the top and bottom cut lines.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "fibres/library/CFiberMachine.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::AsVector;
using testsupport::Near;
using Line = std::vector<Point2d>;
using SubPanel = CrossPanel2d::vertical_panel;

void SetEdge(SubPanel& s, int e, Line line) { s.set_edge(e, line.data(), static_cast<int>(line.size())); }

Line PieceCut(const SubPanel& s, int e) { return AsVector(s.cutPoints[e], s.cutCount[e]); }

// The square 0 .. side, its left edge given (running bottom to top).
void SquarePiece(SubPanel& s, double side, Line left)
{
    SetEdge(s, 0, {{0, 0}, {side, 0}});
    SetEdge(s, 3, {{side, 0}, {side, side}});
    SetEdge(s, 2, {{0, side}, {side, side}});
    SetEdge(s, 1, std::move(left));
}

void SquarePiece(SubPanel& s, double side) { SquarePiece(s, side, {{0, 0}, {0, side}}); }

TEST(SubPanel, StartsEmptyWithZeroWidthsAndTheSeamSideFromTheSettings)
{
    for (bool seamBottom : {true, false}) {
        testsupport::SettingScope<bool> scope(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom,
                                              seamBottom);
        SubPanel s;
        EXPECT_EQ(s.seamOnTop, !seamBottom);
        for (double w : {s.luffExcess, s.leechExcess, s.footExcess, s.gaffExcess, s.luffTabling, s.leechTabling,
                         s.footTabling, s.gaffTabling})
            EXPECT_EQ(w, 0.0);
        EXPECT_EQ(s.extraLeft, 0);
        EXPECT_FALSE(s.seamsBuilt || s.flipped || s.luff || s.leech || s.foot || s.head);
        EXPECT_EQ(s.fiberMachine, nullptr);
    }
}

TEST(SubPanel, SetEdgeOwnsACopyAndANonPositiveCountLeavesNoPoints)
{
    SubPanel s;
    Line p = {{0, 0}, {1, 1}, {2, 2}};
    s.set_edge(2, p.data(), 3);
    p[1] = {50, 50};
    EXPECT_TRUE(Near(PieceCut(s, 2), Line{{0, 0}, {1, 1}, {2, 2}}, 0.0));
    s.set_edge(2, p.data(), 0);
    EXPECT_EQ(s.cutPoints[2], nullptr);
    EXPECT_EQ(s.cutCount[2], 0);

    s.set_seam(1, p.data(), 0);
    EXPECT_NE(s.seamPoints[1], nullptr);
    EXPECT_EQ(s.seamCount[1], 0);
}

TEST(SubPanel, InsideTestCountsRayCrossingsWithTheOnEdgeRule)
{
    SubPanel square;
    SquarePiece(square, 100);
    // The left edge notched in to (45, 30): the ray from (60, 50) down and to the left
    // leaves the outline into the notch, comes back and leaves again.
    SubPanel notched;
    SquarePiece(notched, 100, {{0, 0}, {0, 10}, {45, 30}, {0, 50}, {0, 100}});
    struct Case {
        SubPanel* panel;
        Point2d p;
        bool inside;
    } cases[] = {
        {&square, {50, 30}, true},     // one crossing
        {&square, {100, 50}, true},    // on the right edge: two crossings, on an edge
        {&square, {100.5, 50}, true},  // half a unit out still counts as on the edge
        {&square, {102, 50}, false},   // two crossings 2 units outside
        {&square, {150, 150}, false},  // no crossing
        {&notched, {20, 60}, true},    // the ray misses the notch
        {&notched, {60, 50}, true},    // leaves, comes back through the notch and leaves again
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.panel->inside_test(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(SubPanel, InsideTestCountsARayThroughAVertexOnce)
{
    // The ray runs at 45 degrees, so from anywhere on the square's diagonal it leaves through
    // the corner (0, 0) that the bottom and left cut lines share; a bottom line with a point at
    // (50, 0) puts that point on the ray from (90, 40).
    SubPanel square;
    SquarePiece(square, 100);
    SubPanel kinked;
    SquarePiece(kinked, 100);
    SetEdge(kinked, 0, {{0, 0}, {50, 0}, {100, 0}});
    struct Case {
        SubPanel* panel;
        Point2d p;
        bool inside;
    } cases[] = {
        {&square, {50, 50}, true},   {&square, {10, 10}, true},     {&square, {90, 90}, true},
        {&square, {90, 10}, true},   {&square, {10, 90}, true},     {&square, {-10, -10}, false},
        {&square, {110, 110}, false}, {&square, {110, -10}, false}, {&square, {-10, 110}, false},
        {&kinked, {90, 40}, true},   {&kinked, {50, 50}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.panel->inside_test(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(SubPanel, EdgeIntersectFindsTheFirstCrossingWithinTheSegment)
{
    SubPanel s;
    SquarePiece(s, 100);
    Point2d hit(0, 0);
    ASSERT_TRUE(s.edge_intersect(&hit, {50, 50}, {50, -50}));
    EXPECT_TRUE(Near(hit, Point2d(50, 0), 1e-9));
    EXPECT_FALSE(s.edge_intersect(&hit, {50, 50}, {50, 20}));
}

TEST(SubPanel, DetailRecordsKeepOnlyWhatLiesInside)
{
    SubPanel s;
    SquarePiece(s, 100);
    // (Points off the diagonal through the corner: a ray through the corner itself
    // crosses both edges there.)
    Line five = {{-10, 5}, {10, 20}, {200, 10}, {30, 20}, {300, 300}};
    s.add_detail_line(five.data(), 5);
    ASSERT_EQ(s.extraLines.size(), 1u);
    EXPECT_TRUE(Near(s.extraLines[0]->points, Line{{10, 20}, {30, 20}}, 0.0));
    Line outside = {{-10, 5}, {200, 200}};
    s.add_detail_line(outside.data(), 2);
    s.add_detail_line(Point2d(10, 20), Point2d(200, 10));
    EXPECT_EQ(s.extraLines.size(), 1u);
    s.add_detail_line(Point2d(10, 20), Point2d(90, 10));
    EXPECT_EQ(s.extraLines.size(), 2u);

    s.add_detail_text("in", {50, 40});
    s.add_detail_text("out", {150, 50});
    ASSERT_EQ(s.extraTexts.size(), 1u);
    EXPECT_EQ(s.extraTexts[0]->text, "in");

    // An edge detail line keeps the part within the outline.
    Line across = {{-50, 50}, {50, 50}};
    s.add_edge_detail_line(across.data(), 2);
    ASSERT_EQ(s.edgeExtraLines.size(), 1u);
    EXPECT_TRUE(Near(s.edgeExtraLines[0]->points, Line{{0, 50}, {50, 50}}, 1e-6));
}

TEST(SubPanel, AreaAndBoundingBoxOfTheOutline)
{
    SubPanel s;
    SquarePiece(s, 100000);
    EXPECT_DOUBLE_EQ(s.get_area(), 1e10);
    Line seam = {{0, -500}, {100000, -500}};
    s.set_seam(0, seam.data(), 2);
    Point2d min(1e9, 1e9), max(-1e9, -1e9);
    s.get_bounding_box(min, max);
    EXPECT_TRUE(Near(min, Point2d(0, -500), 0.0));
    EXPECT_TRUE(Near(max, Point2d(100000, 100000), 0.0));

    SubPanel twoPoints;
    SetEdge(twoPoints, 0, {{0, 0}, {10, 0}});
    EXPECT_EQ(twoPoints.get_area(), 0.0);
}

TEST(SubPanel, FlipMirrorsEveryLineButTheEdgeDetailLinesAndTwiceRestores)
{
    SubPanel s;
    SquarePiece(s, 1000);
    Line seam = {{300, -10}, {600, -10}};
    s.set_seam(0, seam.data(), 2);
    s.add_detail_line(Point2d(300, 10), Point2d(400, 10));
    s.add_detail_text("t", {300, 500});
    Line edge = {{-50, 300}, {300, 300}};
    s.add_edge_detail_line(edge.data(), 2);
    const Line edgeBefore = s.edgeExtraLines[0]->points;

    s.flip({1000, 0});
    EXPECT_TRUE(s.flipped);
    EXPECT_TRUE(Near(s.flipOrigin, Point2d(1000, 0), 0.0));
    EXPECT_TRUE(Near(AsVector(s.seamPoints[0], 2), Line{{700, -10}, {400, -10}}, 0.0));
    EXPECT_TRUE(Near(s.extraLines[0]->points, Line{{700, 10}, {600, 10}}, 0.0));
    EXPECT_TRUE(Near(s.extraTexts[0]->position, Point2d(700, 500), 0.0));
    EXPECT_TRUE(Near(PieceCut(s, 3), Line{{0, 0}, {0, 1000}}, 0.0));
    EXPECT_TRUE(Near(s.edgeExtraLines[0]->points, edgeBefore, 0.0));

    s.flip({1000, 0});
    EXPECT_TRUE(Near(AsVector(s.seamPoints[0], 2), seam, 0.0));
    EXPECT_TRUE(Near(PieceCut(s, 3), Line{{1000, 0}, {1000, 1000}}, 0.0));
}

// A sub-panel 0 .. 1000 wide from y = 0 to 1000 with fibre paths.
struct FibreSubPanel : SubPanel {
    FibreSubPanel()
    {
        SquarePiece(*this, 1000);
        for (Line points : {Line{{200, 100}, {200, 900}},      // upward, ends below the top
                            Line{{500, 800}, {500, 100}},      // downward, starts below the top
                            Line{{800, 100}, {800, 1200}}}) {  // already past the top
            auto* path = new FiberPanel2d::stored_path_t;
            path->points = std::move(points);
            fiberPaths.push_back(path);
        }
    }
    Line Path(size_t i) const { return fiberPaths[i]->points; }
};

TEST(SubPanel, FibreEndsAreCarriedOntoTheTopUnlessTheMachineTurns)
{
    FibreSubPanel s;
    s.extend_fibers_to_top();
    EXPECT_TRUE(Near(s.Path(0), Line{{200, 100}, {200, 1000}}, 1e-9));
    EXPECT_TRUE(Near(s.Path(1), Line{{500, 1000}, {500, 100}}, 1e-9));
    EXPECT_TRUE(Near(s.Path(2), Line{{800, 100}, {800, 1200}}, 0.0));

    FibreSubPanel turning;
    CFiberMachine machine;
    machine.SetUseTurn(true);
    turning.fiberMachine = &machine;
    turning.extend_fibers_to_top();
    EXPECT_TRUE(Near(turning.Path(0), Line{{200, 100}, {200, 900}}, 0.0));
}

TEST(SubPanel, FibreEndsReachTheBottomOnlyWhereItCarriesASeamOrExcess)
{
    CFiberMachine turns;
    turns.SetUseTurn(true);
    struct Case {
        bool foot;
        bool seamOnTop;
        int bottomSeam;
        double footExcess;
        CFiberMachine* machine;
        bool moved;
    } cases[] = {
        {false, false, 1, 0, nullptr, true},
        {false, false, 0, 0, nullptr, false},
        {false, true, 1, 0, nullptr, false},
        {true, false, 1, 500, nullptr, false},
        {true, false, 0, 500, &turns, true},
        {true, false, 0, 0, &turns, false},
    };
    for (const Case& c : cases) {
        FibreSubPanel s;
        s.foot = c.foot;
        s.seamOnTop = c.seamOnTop;
        s.seamData.crossSeamBottom = c.bottomSeam;
        s.footExcess = c.footExcess;
        s.fiberMachine = c.machine;
        s.extend_fibers_to_bottom();
        EXPECT_EQ(s.Path(0).front().y == 0.0, c.moved) << c.foot << c.seamOnTop << c.bottomSeam;
        EXPECT_EQ(s.Path(1).back().y == 0.0, c.moved);
    }
}

} // namespace
