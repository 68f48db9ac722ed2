// The allowance outline around a fibre panel laid by a turning machine, and the fibre
// pieces cut back to it and carried out to it at both ends.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"

#include "geometry/NewArray.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testsupport::Near;

namespace {

using Line = std::vector<Point2d>;

// A hand-cut fibre panel with its allowance steps open.
class AllowanceTurning : public FiberPanel2d {
public:
    // Cut lines: bottom, left, top, right.
    AllowanceTurning(const Line& bottom, const Line& left, const Line& top, const Line& right)
        : FiberPanel2d(left, top, right, bottom)
    {
    }
    void SetAllowances(int top, int bottom, int side)
    {
        topAllowance = top;
        bottomAllowance = bottom;
        sideAllowance = side;
    }
    using FiberPanel2d::add_turnaround_excess;
    using FiberPanel2d::build_allowance;
    using FiberPanel2d::remove_outside_allowance;
    const Line& Allowance(int edge) const { return allowanceLines[static_cast<size_t>(edge)]; }
};

// A hand-cut radial fibre panel with its allowance steps open.
class TurningGore : public FiberRadialPanel2d {
public:
    void Cut(int slot, const Line& line)
    {
        int n = 0;
        Point2d* points = newarray::Copy(line, n);
        SetCut(slot, points, n);
    }
    // The run counters of a gore of left, top and right edges, its left and right
    // meeting at the foot.
    void LeftTopRight()
    {
        nLeft = 2;
        nRightTop = 2;
    }
    // The same gore whose luff is cut in two: an extra part below the left edge.
    void LuffExtraLeftTopRight()
    {
        LeftTopRight();
        nLuffExtra = 2;
    }
    void SetSideAllowance(int s) { sideAllowance = s; }
    using FiberRadialPanel2d::add_turnaround_excess;
    using FiberRadialPanel2d::build_allowance;
    using FiberRadialPanel2d::remove_outside_allowance;
    Line Allowance(int slot) const
    {
        const Point2d* line = allowanceLines.lines[slot];
        return line == nullptr ? Line() : Line(line, line + allowanceLines.counts[slot]);
    }
};

// A rectangle 1 m by 50 cm, edges running left to right and bottom to top, with
// allowances of 30 cm all round.
struct TurningRectangle : ::testing::Test {
    AllowanceTurning panel{{{0, 0}, {100000, 0}},
                  {{0, 0}, {0, 50000}},
                  {{0, 50000}, {100000, 50000}},
                  {{100000, 0}, {100000, 50000}}};
    void SetUp() override
    {
        panel.SetAllowances(30000, 30000, 30000);
        panel.build_allowance();
    }
    // The piece after the turnaround excess.
    Line Turned(Line points)
    {
        FiberPanel2d::path_t piece;
        piece.points = std::move(points);
        std::vector<FiberPanel2d::path_t*> list{&piece};
        panel.add_turnaround_excess(list, 2, 30000);
        return piece.points;
    }
};

} // namespace

TEST_F(TurningRectangle, AllowanceLinesMeetInTheCornersOfTheGrownRectangle)
{
    const Point2d lowLeft(-30000, -30000);
    const Point2d lowRight(130000, -30000);
    const Point2d highLeft(-30000, 80000);
    const Point2d highRight(130000, 80000);
    EXPECT_TRUE(Near(panel.Allowance(0), Line{lowLeft, {0, -30000}, {100000, -30000}, lowRight}, 1e-6));
    EXPECT_TRUE(Near(panel.Allowance(1), Line{lowLeft, {-30000, 0}, {-30000, 50000}, highLeft}, 1e-6));
    EXPECT_TRUE(Near(panel.Allowance(2), Line{highLeft, {0, 80000}, {100000, 80000}, highRight}, 1e-6));
    EXPECT_TRUE(Near(panel.Allowance(3), Line{lowRight, {130000, 0}, {130000, 50000}, highRight}, 1e-6));
}

TEST_F(TurningRectangle, BuildingAgainReplacesTheLines)
{
    panel.SetAllowances(10000, 20000, 5000);
    panel.build_allowance();
    EXPECT_TRUE(Near(panel.Allowance(0), Line{{-5000, -20000}, {0, -20000}, {100000, -20000}, {105000, -20000}}, 1e-6));
    EXPECT_TRUE(Near(panel.Allowance(2).back(), Point2d(105000, 60000), 1e-6));
}

TEST_F(TurningRectangle, PieceEndsAreCarriedOutToTheOutlineAlongTheirEndDirection)
{
    struct Case {
        const char* what;
        Line piece;
        Point2d first;
        Point2d last;
    };
    const Case cases[] = {
        // Its start 10 cm inside the left cut line: 40 cm out to the left line.
        {"level piece", {{10000, 25000}, {50000, 25000}, {90000, 25000}}, {-30000, 25000}, {130000, 25000}},
        // An end segment of 1 cm or less gives no direction: the next point does.
        {"short end segments",
         {{10000, 20000}, {11000, 20000}, {50000, 30000}, {89000, 40000}, {90000, 40000}},
         {-30000, 10000},
         {130000, 50000}},
        // A steep piece leaves through the bottom and the top lines.
        {"steep piece", {{50000, 10000}, {60000, 40000}}, {36666.666667, -30000}, {73333.333333, 80000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Line got = Turned(c.piece);
        ASSERT_EQ(got.size(), c.piece.size() + 2);
        EXPECT_TRUE(Near(got.front(), c.first, 1e-3));
        EXPECT_TRUE(Near(got.back(), c.last, 1e-3));
        EXPECT_TRUE(Near(Line(got.begin() + 1, got.end() - 1), c.piece, 0.0));
    }
}

TEST_F(TurningRectangle, PointsOutsideTheOutlineAreDroppedBeforeTheEndsAreCarriedOut)
{
    // Beyond the right line, beyond the top line, and far out to the lower left (the
    // way in from far away crosses no line): all dropped; the two inside points stay.
    const Line got = Turned({{-40000, -40000}, {20000, 25000}, {60000, 25000}, {140000, 25000}, {60000, 90000}});
    EXPECT_TRUE(Near(got, Line{{-30000, 25000}, {20000, 25000}, {60000, 25000}, {130000, 25000}}, 1e-6));

    Line outside{{150000, 100000}, {-50000, 0}};
    panel.remove_outside_allowance(outside);
    EXPECT_TRUE(outside.empty());
    EXPECT_TRUE(Turned({{150000, 25000}}).empty());
}

TEST_F(TurningRectangle, APieceOfOnePointIsNotCarriedOut)
{
    EXPECT_TRUE(Near(Turned({{50000, 25000}}), Line{{50000, 25000}}, 0.0));
}

TEST(FibreAllowanceOutline, ALoopClosedByTheCornerSegmentKeepsTheCorner)
{
    // The left cut line bends into the panel just below the top: offset, the segment
    // carried out to the top corner crosses the line's first segment. The part between
    // goes, the corner stays the end of the left line and the start of the top line.
    AllowanceTurning panel({{0, 0}, {100000, 0}},
                  {{0, 0}, {0, 45000}, {4000, 48000}, {0, 50000}},
                  {{0, 50000}, {100000, 50000}},
                  {{100000, 0}, {100000, 50000}});
    panel.SetAllowances(30000, 30000, 30000);
    panel.build_allowance();
    const Line& left = panel.Allowance(1);
    const Line& top = panel.Allowance(2);
    ASSERT_EQ(left.size(), 4u);
    ASSERT_GE(top.size(), 2u);
    EXPECT_TRUE(Near(left.back(), top.front(), 1e-6));
    EXPECT_NEAR(left.back().y, 80000, 1e-6);
    EXPECT_TRUE(Near(left[1], Point2d(-30000, 0), 1e-6));
}

TEST(FibreAllowanceOutline, ParallelEndSegmentsGetNoCornerPoint)
{
    // The left cut line turns level into the top's start: both end segments run along
    // x, so they have no crossing to put at the corner (none from the origin either).
    AllowanceTurning panel({{0, 0}, {100000, 0}},
                  {{0, 0}, {0, 50000}, {10000, 50000}},
                  {{10000, 50000}, {100000, 50000}},
                  {{100000, 0}, {100000, 50000}});
    panel.SetAllowances(30000, 30000, 30000);
    panel.build_allowance();
    const Line& left = panel.Allowance(1);
    const Line& top = panel.Allowance(2);
    ASSERT_GE(left.size(), 2u);
    ASSERT_GE(top.size(), 2u);
    // The offset lines end and start where they lie, out on the top's allowance.
    EXPECT_TRUE(Near(left.back(), Point2d(10000, 80000), 1e-6));
    EXPECT_TRUE(Near(top.front(), Point2d(10000, 80000), 1e-6));
    // The top's other corner still meets the right line.
    EXPECT_TRUE(Near(top.back(), Point2d(130000, 80000), 1e-6));
}

TEST(FibrePolylines, InsertAndParallelCopies)
{
    Line points;
    FiberPanel2d::insert_front(points, {1, 2});
    EXPECT_TRUE(Near(points, Line{{1, 2}}, 0.0));
    FiberPanel2d::insert_front(points, {0, 0});
    FiberPanel2d::insert_back(points, {5, 5});
    EXPECT_TRUE(Near(points, Line{{0, 0}, {1, 2}, {5, 5}}, 0.0));

    // A positive distance moves a line running in +x down.
    EXPECT_TRUE(Near(FiberPanel2d::copyParallel({{0, 0}, {100, 0}, {200, 0}}, 10), Line{{0, -10}, {100, -10}, {200, -10}},
                     1e-9));
    EXPECT_TRUE(Near(FiberPanel2d::copyParallel({{0, 0}, {0, 100}}, 10), Line{{10, 0}, {10, 100}}, 1e-9));
    EXPECT_TRUE(Near(FiberPanel2d::copyParallel({{3, 4}}, 10), Line{{3, 4}}, 0.0));
}

TEST(FibreRadialAllowance, AGoreIsClosedRoundByItsSideAllowanceAndPiecesTurnOnIt)
{
    // Left and right from a point at the foot up to a level top 40 cm wide.
    TurningGore gore;
    gore.LeftTopRight();
    gore.Cut(RadialPanel2d::LEFT, {{20000, 0}, {0, 100000}});
    gore.Cut(RadialPanel2d::TOP, {{0, 100000}, {40000, 100000}});
    gore.Cut(RadialPanel2d::RIGHT, {{20000, 0}, {40000, 100000}});
    gore.SetSideAllowance(10000);
    gore.build_allowance();

    const Line left = gore.Allowance(RadialPanel2d::LEFT);
    const Line top = gore.Allowance(RadialPanel2d::TOP);
    const Line right = gore.Allowance(RadialPanel2d::RIGHT);
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(top.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    // The foot tip moves down by 10 cm / sin of the half angle at the tip.
    const double half = std::atan2(20000.0, 100000.0);
    EXPECT_TRUE(Near(left.front(), Point2d(20000, -10000 / std::sin(half)), 1e-3));
    EXPECT_TRUE(Near(right.front(), left.front(), 1e-6));
    EXPECT_TRUE(Near(top.front(), left.back(), 1e-6));
    EXPECT_TRUE(Near(top.back(), right.back(), 1e-6));
    EXPECT_NEAR(top.front().y, 110000, 1e-6);
    EXPECT_TRUE(gore.Allowance(RadialPanel2d::BOTTOM).empty());
    EXPECT_TRUE(gore.Allowance(RadialPanel2d::EXTRA).empty());

    // A level piece across the gore: the point beyond the right line goes, both ends
    // reach the side lines.
    FiberPanel2d::path_t piece;
    piece.points = {{15000, 50000}, {25000, 50000}, {60000, 50000}};
    std::vector<FiberPanel2d::path_t*> list{&piece};
    gore.add_turnaround_excess(list, 2, 0);
    ASSERT_EQ(piece.points.size(), 4u);
    const double reach = 10000 / std::cos(half);
    EXPECT_TRUE(Near(piece.points.front(), Point2d(10000 - reach, 50000), 1e-3));
    EXPECT_TRUE(Near(piece.points.back(), Point2d(30000 + reach, 50000), 1e-3));
}

TEST(FibreRadialAllowance, ALuffExtraLiesOutsideTheLuffAndJoinsTheFootAndTheLeftEdge)
{
    TurningGore gore;
    gore.LuffExtraLeftTopRight();
    gore.Cut(RadialPanel2d::EXTRA, {{20000, 0}, {5000, 50000}});
    gore.Cut(RadialPanel2d::LEFT, {{5000, 50000}, {0, 100000}});
    gore.Cut(RadialPanel2d::TOP, {{0, 100000}, {40000, 100000}});
    gore.Cut(RadialPanel2d::RIGHT, {{20000, 0}, {40000, 100000}});
    gore.SetSideAllowance(10000);
    gore.build_allowance();

    const Line extra = gore.Allowance(RadialPanel2d::EXTRA);
    const Line left = gore.Allowance(RadialPanel2d::LEFT);
    const Line right = gore.Allowance(RadialPanel2d::RIGHT);
    ASSERT_EQ(extra.size(), 4u);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_TRUE(Near(extra.front(), right.front(), 1e-6));
    EXPECT_TRUE(Near(extra.back(), left.front(), 1e-6));
    // Outside: left of the luff where it bends, the allowance away from it.
    EXPECT_LT(extra.back().x, 0);
    EXPECT_GE((extra.back() - Point2d(5000, 50000)).norm(), 10000 - 1e-6);
    EXPECT_GT(extra.front().y, -100000);
    EXPECT_LT(extra.front().y, 0);
}
