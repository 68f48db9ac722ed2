// The fibre head's turnarounds between runs, on hand-placed run ends: the two-arc
// loop, the three-arc bulb, levelling of staggered ends, crossed loops, end arcs that
// would circle round, the turn towards a corner, and ends that give no direction.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/detail/FiberLoops.h"
#include "geometry/ModelRounding.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace fiberloops;
using testsupport::Near;

namespace {

constexpr double R = 100.0;
constexpr double kLoopTol = 1e-6;

// n is read once the builder has set it.
std::vector<Point2d> Take(Point2d* pts, const int& n)
{
    const std::unique_ptr<Point2d[]> owned(pts);
    return std::vector<Point2d>(pts, pts + n);
}

std::vector<Point2d> Loop(Point2d a, Point2d b, Point2d c, Point2d d, bool crossed = false)
{
    int n = -1;
    Point2d* pts = build_loop(a, b, c, d, R, n, crossed);
    return Take(pts, n);
}

// The points [from, to] all lie at r from centre; answers the signed sweep about the
// centre in degrees (positive counter-clockwise).
double Sweep(const std::vector<Point2d>& pts, size_t from, size_t to, Point2d centre, double r)
{
    double sweep = 0.0;
    for (size_t i = from; i <= to; ++i) {
        EXPECT_NEAR((pts[i] - centre).norm(), r, 1e-6) << "point " << i;
        if (i > from)
            sweep += (pts[i - 1] - centre).angle_between(pts[i] - centre);
    }
    return sweep * 180.0 / modelunits::kFullPi;
}

bool AllFinite(const std::vector<Point2d>& pts)
{
    for (const Point2d& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// A fibre panel that shows its turnarounds, laid by a head of the given radius.
class Turning : public FiberPanel2d {
public:
    explicit Turning(int radius) : FiberPanel2d({}, {}, {}, {}) { turnRadius = radius; }
    using FiberPanel2d::build_loop;
    using FiberPanel2d::turn_corner;
};

} // namespace

// Antiparallel runs 4R apart, the next run to the left of an arrival heading up.
TEST(FibreLoops, WideRunsGetTwoQuarterArcsJoinedByAStraight)
{
    const Point2d a(0, 0), c(-4 * R, 0);
    const auto pts = Loop(a, Point2d(0, -10 * R), c, Point2d(-4 * R, -10 * R));
    ASSERT_GE(pts.size(), 6u);
    EXPECT_TRUE(Near(pts.front(), a, kLoopTol));
    EXPECT_TRUE(Near(pts.back(), c, kLoopTol));
    // The first arc ends where the second begins less 2R: find the straight stretch.
    size_t gap = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        if ((pts[i] - pts[i - 1]).norm() > R)
            gap = i;
    ASSERT_GT(gap, 0u);
    EXPECT_TRUE(Near(pts[gap - 1], Point2d(-R, R), kLoopTol));
    EXPECT_TRUE(Near(pts[gap], Point2d(-3 * R, R), kLoopTol));
    EXPECT_NEAR(Sweep(pts, 0, gap - 1, Point2d(-R, 0), R), 90.0, 1e-6);
    EXPECT_NEAR(Sweep(pts, gap, pts.size() - 1, Point2d(-3 * R, 0), R), 90.0, 1e-6);
}

// The same runs 1.2R apart: end circles R outside the runs, a middle circle 2R from
// both, end arcs clockwise and the middle arc counter-clockwise through about 254
// degrees.
TEST(FibreLoops, CloseRunsGetABulbOfThreeArcs)
{
    const Point2d a(0, 0), c(-1.2 * R, 0);
    const auto pts = Loop(a, Point2d(0, -10 * R), c, Point2d(-1.2 * R, -10 * R));
    const Point2d P1(R, 0), P2(-2.2 * R, 0), M(-0.6 * R, 1.2 * R);
    const Point2d T1 = (P1 + M) / 2.0, T2 = (P2 + M) / 2.0;
    // Each arc repeats its start as its first sample: T1 ends the first arc and
    // starts the middle one, T2 ends the middle one and starts the last.
    std::vector<size_t> atT1, atT2;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (Near(pts[i], T1, kLoopTol))
            atT1.push_back(i);
        if (Near(pts[i], T2, kLoopTol))
            atT2.push_back(i);
    }
    ASSERT_EQ(atT1.size(), 3u);
    ASSERT_EQ(atT2.size(), 3u);
    EXPECT_TRUE(Near(pts.front(), a, kLoopTol));
    EXPECT_TRUE(Near(pts.back(), c, kLoopTol));
    EXPECT_LT(Sweep(pts, 0, atT1[0], P1, R), 0.0);
    EXPECT_NEAR(Sweep(pts, atT1[2], atT2[0], M, R), 253.74, 0.01);
    EXPECT_LT(Sweep(pts, atT2[2], pts.size() - 1, P2, R), 0.0);
}

// Runs R apart whose next run starts 3R higher: the arrival runs on 3R straight, so
// the bulb starts level with the next run.
TEST(FibreLoops, StaggeredEndsAreLevelledBeforeTheBulb)
{
    const auto pts = Loop(Point2d(0, 0), Point2d(0, -10 * R), Point2d(-R, 3 * R), Point2d(-R, -7 * R));
    ASSERT_FALSE(pts.empty());
    EXPECT_TRUE(Near(pts.front(), Point2d(0, 3 * R), kLoopTol));
    EXPECT_TRUE(Near(pts.back(), Point2d(-R, 3 * R), kLoopTol));
    // The first end circle now sits R to the right of the levelled end.
    EXPECT_NEAR((pts[1] - Point2d(R, 3 * R)).norm(), R, 1e-6);
}

// End segments that cross take the crossed loop whatever the caller asks for.
TEST(FibreLoops, CrossingEndSegmentsGiveTheCrossedLoop)
{
    const Point2d a(0, 0), b(0, -10 * R), c(-R, -2 * R), d(3 * R, -6 * R);
    const auto asked = Loop(a, b, c, d, false);
    int n = 0;
    const auto crossed = Take(do_crossed_loop(a, b, c, d, R, n), n);
    const auto straight = Take(do_straight_loop(a, b, c, d, R, n), n);
    ASSERT_FALSE(crossed.empty());
    ASSERT_EQ(asked.size(), crossed.size());
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_TRUE(Near(asked[i], crossed[i], 0.0)) << i;
    EXPECT_NE(asked.size(), straight.size());
}

// A two-arc loop whose arc would circle round starts (or ends) with a straight; with
// both arcs circling round there is no loop.
TEST(FibreLoops, EndArcsThatCircleRoundAreLeftOut)
{
    int n = -1;
    // The next run heads the same way 4R to the left: the arc off the arrival would
    // turn through almost a full circle.
    const auto oneArc = Take(do_straight_loop_wide(Point2d(0, 0), Point2d(0, -10 * R), Point2d(-4 * R, 0),
                                                   Point2d(-4 * R, 10 * R), R, n),
                             n);
    ASSERT_FALSE(oneArc.empty());
    EXPECT_TRUE(Near(oneArc.front(), Point2d(0, 0), kLoopTol));
    EXPECT_GT((oneArc[1] - oneArc[0]).norm(), R);
    EXPECT_TRUE(Near(oneArc.back(), Point2d(-4 * R, 0), kLoopTol));
    EXPECT_LT(oneArc.size(), 65u);

    const auto none = Take(do_straight_loop_wide(Point2d(0, 0), Point2d(0, -10 * R), Point2d(-6 * R, -R),
                                                 Point2d(-5 * R, -R), R, n),
                           n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(none.empty());
}

TEST(FibreLoops, TurnTowardsACorner)
{
    const Point2d a(0, 0), b(0, -10 * R);
    int n = -1;
    // A corner a little off the line ahead: one sample at a and the end point.
    const auto slight = Take(turn_corner(a, b, Point2d(-50 * R, 1000 * R), R, n), n);
    ASSERT_EQ(slight.size(), 3u);
    EXPECT_TRUE(Near(slight[1], a, 1e-6));
    const double turn = Sweep(slight, 0, 2, Point2d(-R, 0), R);
    EXPECT_GT(turn, 0.0);
    EXPECT_LT(turn, 5.0);

    // A corner square to the left: a counter-clockwise quarter about R left of a.
    const auto square = Take(turn_corner(a, b, Point2d(-10 * R, 0), R, n), n);
    ASSERT_FALSE(square.empty());
    EXPECT_TRUE(Near(square.back(), Point2d(-R, R), kLoopTol));
    EXPECT_NEAR(Sweep(square, 0, square.size() - 1, Point2d(-R, 0), R), 90.0, 1e-6);

    // Straight ahead the head does not turn (rather than circling round).
    Take(turn_corner(a, b, Point2d(0, 10 * R), R, n), n);
    EXPECT_EQ(n, 0);
}

// Ends without a direction, or no turn radius, give no loop instead of points that
// are not numbers; ends that coincide still give a finite loop from a to c.
TEST(FibreLoops, DegenerateEndsGiveNoLoopOrAFiniteOne)
{
    const Point2d a(0, 0), b(0, -10 * R), c(-4 * R, 0), d(-4 * R, -10 * R);
    struct Case {
        const char* what;
        Point2d a, b, c, d;
        double r;
    };
    const Case cases[] = {
        {"arrival of no length", a, a, c, d, R},
        {"departure of no length", a, b, c, c, R},
        {"no turn radius", a, b, c, d, 0.0},
    };
    for (const Case& k : cases) {
        int n = -1;
        for (bool crossed : {false, true}) {
            Take(build_loop(k.a, k.b, k.c, k.d, k.r, n, crossed), n);
            EXPECT_EQ(n, 0) << k.what;
        }
        Take(turn_corner(k.a, k.b, k.c, k.r, n), n);
        if (k.a == k.b || k.r == 0.0) {
            EXPECT_EQ(n, 0) << k.what;
        }
    }
    // The next run starts where the last ended and runs on ahead: both bulb centres
    // fall on one point.
    const auto same = Loop(a, b, a, Point2d(0, 10 * R));
    ASSERT_FALSE(same.empty());
    EXPECT_TRUE(AllFinite(same));
    EXPECT_TRUE(Near(same.front(), a, kLoopTol));
    EXPECT_TRUE(Near(same.back(), a, kLoopTol));
}

// Every arrangement of run ends on a grid gives finite points near the two ends.
TEST(FibreLoops, LoopsOverAGridOfRunEndsAreFiniteAndJoinTheRuns)
{
    const Point2d a(0, 0), b(0.3 * R, -7 * R);
    for (int cx = -5; cx <= 5; ++cx)
        for (int cy = -5; cy <= 5; ++cy)
            for (int dir = 0; dir < 8; ++dir) {
                const Point2d c(cx * 0.7 * R, cy * 0.7 * R);
                const double phi = dir * modelunits::kFullPi / 4 + 0.1;
                const Point2d d = c + Point2d(std::cos(phi), std::sin(phi)) * 5 * R;
                for (bool crossed : {false, true}) {
                    const auto pts = Loop(a, b, c, d, crossed);
                    if (pts.empty())
                        continue;
                    ASSERT_TRUE(AllFinite(pts)) << cx << " " << cy << " " << dir;
                    // Levelling moves an end by at most the ends' distance, and every
                    // circle has radius R.
                    const double reach = 2 * (c - a).norm() + 8 * R;
                    for (const Point2d& p : pts)
                        ASSERT_LT((p - a).norm(), reach) << cx << " " << cy << " " << dir;
                }
            }
}

// The panel draws its turnarounds with its own turn radius.
TEST(FibreLoops, PanelTurnsWithItsTurnRadius)
{
    Turning panel(200);
    int n = -1;
    const auto square = Take(panel.turn_corner(Point2d(0, 0), Point2d(0, -1000), Point2d(-1000, 0), n), n);
    ASSERT_FALSE(square.empty());
    EXPECT_TRUE(Near(square.back(), Point2d(-200, 200), kLoopTol));
    const auto loop = Take(panel.build_loop(Point2d(0, 0), Point2d(0, -1000), Point2d(-800, 0),
                                            Point2d(-800, -1000), n, false),
                           n);
    ASSERT_FALSE(loop.empty());
    EXPECT_TRUE(Near(loop.back(), Point2d(-800, 0), kLoopTol));
    EXPECT_NEAR((loop[1] - Point2d(-200, 0)).norm(), 200.0, 1e-6);
}
