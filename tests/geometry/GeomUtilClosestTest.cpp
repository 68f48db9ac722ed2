// Nearest points on polylines, their fractions, distances and the parts between them.
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// Two segments of length 1000 along x, then one up.
std::vector<Point2d> Corner2d() { return {{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}}; }
std::vector<Point3d> Corner3d() { return {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}}; }
std::vector<Point3i> Corner3i() { return {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}}; }

} // namespace

TEST(GeomUtilClosestTest, FractionOfTheNearestFootOnEveryPointType)
{
    struct Case {
        Point2d p;
        bool found;
        double frac;
        Point2d foot;
    };
    const Case cases[] = {
        {{500, 100}, true, 500.0 / 3000, {500, 0}},
        {{1000, 50}, true, 1000.0 / 3000, {1000, 0}}, // over the shared vertex: the earlier segment
        {{2100, 500}, true, 2500.0 / 3000, {2000, 500}},
        {{1500, 500}, true, 1500.0 / 3000, {1500, 0}}, // as near the third segment: the earlier wins
        {{-100, -10}, false, -1, {0, 0}},              // before the first end: no candidate
        {{2100, -100}, false, -1, {0, 0}},             // beside the convex corner: no candidate
    };
    std::vector<Point2d> flat = Corner2d();
    std::vector<Point3d> doubles = Corner3d();
    std::vector<Point3i> ints = Corner3i();
    for (const Case& c : cases) {
        double frac = 7;
        Point2d foot(7, 7);
        EXPECT_EQ(GeomUtil::FindClosestPointOnPolyLineFraction(flat.data(), 4, c.p, frac, foot), c.found);
        EXPECT_DOUBLE_EQ(frac, c.frac) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(foot, c.foot);

        Point3d foot3d(7, 7, 7);
        EXPECT_EQ(GeomUtil::FindClosestPointOnPolyLineFraction(doubles.data(), 4, Point3d(c.p.x, c.p.y, 30), frac,
                                                                foot3d),
                  c.found);
        EXPECT_DOUBLE_EQ(frac, c.frac);
        EXPECT_EQ(foot3d, Point3d(c.foot.x, c.foot.y, 0));

        Point3i foot3i(7, 7, 7);
        const Point3i p3i(static_cast<int>(c.p.x), static_cast<int>(c.p.y), -30);
        EXPECT_EQ(GeomUtil::FindClosestPointOnPolyLineFraction(ints.data(), 4, p3i, frac, foot3i), c.found);
        EXPECT_DOUBLE_EQ(frac, c.frac);
        EXPECT_EQ(foot3i, Point3i(static_cast<int>(c.foot.x), static_cast<int>(c.foot.y), 0));

        double fracOnly = 7;
        EXPECT_EQ(GeomUtil::FindClosestPointOnPolyLineFraction(ints.data(), 4, p3i, fracOnly), c.found);
        EXPECT_DOUBLE_EQ(fracOnly, c.frac);
    }
}

TEST(GeomUtilClosestTest, ZeroLengthSegmentsAreNeverCandidates)
{
    std::vector<Point3i> doubled = {{0, 0, 0}, {0, 0, 0}, {1000, 0, 0}};
    double frac = 7;
    Point3i foot;
    EXPECT_FALSE(GeomUtil::FindClosestPointOnPolyLineFraction(doubled.data(), 3, Point3i(-100, 0, 0), frac, foot));
    EXPECT_EQ(frac, -1.0);
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(doubled.data(), 3, Point3i(250, 0, 9), frac, foot));
    EXPECT_DOUBLE_EQ(frac, 0.25);
    std::vector<Point2d> flat = {{0, 0}, {0, 0}};
    EXPECT_FALSE(GeomUtil::FindClosestPointOnPolyLineFraction(flat.data(), 2, Point2d(0, 0), frac));
}

TEST(GeomUtilClosestTest, FractionAtASideViewPositionProbesAcrossTheMainDirection)
{
    // A luff running mostly up: probed along x at the position's height.
    std::vector<Point3i> luff = {{0, 0, 0}, {100, 50, 1000}, {100, 50, 2000}};
    double frac = 7;
    Point3i out;
    ASSERT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(luff.data(), 3, Point2d(-500, 1500), frac, out));
    EXPECT_EQ(out, Point3i(100, 50, 1500));
    EXPECT_DOUBLE_EQ(frac, (std::sqrt(100.0 * 100 + 50 * 50 + 1000 * 1000) + 500) /
                               (std::sqrt(100.0 * 100 + 50 * 50 + 1000 * 1000) + 1000));
    // A foot running mostly along x: probed along z at the position's x.
    std::vector<Point3i> foot = {{0, 0, 0}, {1000, 0, 100}};
    ASSERT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(foot.data(), 2, Point2d(500, 900), frac, out));
    EXPECT_EQ(out, Point3i(500, 0, 50));
    EXPECT_NEAR(frac, 0.5, 1e-12);
    // Nothing crossed: false with frac and out untouched.
    frac = 7;
    EXPECT_FALSE(GeomUtil::FindClosestPointOnPolyLineFraction(foot.data(), 2, Point2d(5000, 0), frac, out));
    EXPECT_EQ(frac, 7.0);
    EXPECT_EQ(out, Point3i(500, 0, 50));
}

TEST(GeomUtilClosestTest, FractionAtAPlaneCrossing)
{
    std::vector<Point3i> ints = Corner3i();
    double frac = 7;
    Point3i out;
    ASSERT_TRUE(
        GeomUtil::FindIntersectPointOnPolyLineFraction(ints.data(), 4, Point3i(0, 600, 0), Point3d(0, 1, 0), frac, out));
    EXPECT_EQ(out, Point3i(2000, 600, 0));
    EXPECT_DOUBLE_EQ(frac, 2600.0 / 3000);
    EXPECT_FALSE(GeomUtil::FindIntersectPointOnPolyLineFraction(ints.data(), 4, Point3i(0, 5000, 0), Point3d(0, 1, 0),
                                                                frac, out));
    EXPECT_EQ(frac, 2600.0 / 3000);
}

TEST(GeomUtilClosestTest, NearestPointFallsBackToTheNearerEnd)
{
    std::vector<Point2d> flat = Corner2d();
    struct Case {
        Point2d p;
        bool useEnds;
        bool found;
        Point2d expected;
    };
    const Case cases[] = {
        {{500, 100}, false, true, {500, 0}},
        {{-100, -10}, true, true, {0, 0}},
        {{-100, -10}, false, false, {9, 9}},
        {{2100, -100}, true, true, {2000, 1000}}, // beside the corner: the end points decide
    };
    for (const Case& c : cases) {
        Point2d out(9, 9);
        EXPECT_EQ(GeomUtil::FindClosestPointOnPolyLine(flat.data(), 4, c.p, out, c.useEnds), c.found);
        EXPECT_EQ(out, c.expected) << c.p.x << ", " << c.p.y;
    }
    // Equally near ends give the last point.
    std::vector<Point2d> bow = {{0, 0}, {50, 100}, {100, 0}};
    Point2d out;
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(bow.data(), 3, Point2d(50, -1000), out, true));
    EXPECT_EQ(out, Point2d(100, 0));

    std::vector<Point3d> doubles = Corner3d();
    Point3d out3d;
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(doubles.data(), 4, Point3d(3000, 2000, 0), out3d, true));
    EXPECT_EQ(out3d, Point3d(2000, 1000, 0));
}

TEST(GeomUtilClosestTest, IntegerNearestPointAcceptsAParameterSlack)
{
    std::vector<Point3i> ints = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}};
    Point3i out(9, 9, 9);
    // 1% beyond the first end: outside [0, 1], inside [-0.1, 1.1]; the foot is clamped.
    EXPECT_FALSE(GeomUtil::FindClosestPointOnPolyLine(ints.data(), 3, Point3i(-10, 5, 0), out, false, 0.0));
    EXPECT_EQ(out, Point3i(9, 9, 9));
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(ints.data(), 3, Point3i(-10, 5, 0), out, false, 0.1));
    EXPECT_EQ(out, Point3i(0, 0, 0));
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(ints.data(), 3, Point3i(333, 7, 0), out, false, 0.0));
    EXPECT_EQ(out, Point3i(333, 0, 0));

    // The flat integer form truncates its foot.
    std::vector<Point2i> diagonal = {{0, 0}, {10, 10}};
    Point2i foot;
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(diagonal.data(), 2, Point2i(8, 0), foot, false));
    EXPECT_EQ(foot, Point2i(4, 4));
    EXPECT_TRUE(GeomUtil::FindClosestPointOnPolyLine(diagonal.data(), 2, Point2i(9, 0), foot, false));
    EXPECT_EQ(foot, Point2i(4, 4));
}

TEST(GeomUtilClosestTest, DistanceToPolyLineIncludesTheEnds)
{
    std::vector<Point3i> ints = Corner3i();
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(ints.data(), 4, Point3i(500, 30, 40)), 50.0);
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(ints.data(), 4, Point3i(-30, -40, 0)), 50.0);
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(ints.data(), 0, Point3i()), DBL_MAX);
    std::vector<Point2d> flat = Corner2d();
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(flat.data(), 4, Point2d(2003, 1004)), 5.0);
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(static_cast<Point2d*>(nullptr), 4, Point2d()), DBL_MAX);
    std::vector<Point2i> flatInts = {{0, 0}, {100, 0}};
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(flatInts.data(), 2, Point2i(50, -7)), 7.0);
    EXPECT_EQ(GeomUtil::FindDistanceToPolyLine(flatInts.data(), 1, Point2i(3, 4)), 5.0);
}

// A nearly level foot bending down at (1000, 0): a point just off the bend, on its
// outer side, has its perpendicular miss both neighbouring segments. Its distance is
// the distance to the bend, not to the first point or to a far segment.
TEST(GeomUtilClosestTest, DistanceToPolyLineOffAConvexBendIsTheDistanceToTheBend)
{
    struct Case {
        const char* what;
        std::vector<Point2i> line;
        Point2i p;
        double distance;
    };
    const Case cases[] = {
        {"no segment has a foot", {{0, 0}, {1000, 0}, {2000, -100}}, {1001, 11}, std::hypot(1.0, 11.0)},
        {"only a far segment has a foot", {{0, 0}, {1000, 0}, {2000, -100}, {2000, 5000}}, {1001, 11},
         std::hypot(1.0, 11.0)},
        {"an inner vertex nearer than the ends", {{0, 0}, {1000, 0}, {2000, -100}, {3000, -100}}, {1001, 11},
         std::hypot(1.0, 11.0)},
        // Where a foot is nearest, its distance stands as before.
        {"beside a segment", {{0, 0}, {1000, 0}, {2000, -100}}, {500, 10}, 10.0},
        {"before the first end", {{0, 0}, {1000, 0}, {2000, -100}}, {-30, 40}, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point2i> ints = c.line;
        std::vector<Point2d> doubles(c.line.begin(), c.line.end());
        std::vector<Point3i> side;
        for (const Point2i& q : c.line)
            side.push_back(Point3i(q.x, 7, q.y));
        const int n = static_cast<int>(ints.size());
        EXPECT_DOUBLE_EQ(GeomUtil::FindDistanceToPolyLine(ints.data(), n, c.p), c.distance);
        EXPECT_DOUBLE_EQ(GeomUtil::FindDistanceToPolyLine(doubles.data(), n, Point2d(c.p)), c.distance);
        EXPECT_DOUBLE_EQ(GeomUtil::FindDistanceToPolyLine(side.data(), n, Point3i(c.p.x, 7, c.p.y)), c.distance);
    }
    // Off the convex corner of the corner fixture: the corner, not the last point.
    std::vector<Point2d> flat = Corner2d();
    EXPECT_DOUBLE_EQ(GeomUtil::FindDistanceToPolyLine(flat.data(), 4, Point2d(2100, -100)), std::hypot(100.0, 100.0));
}

TEST(GeomUtilClosestTest, PartsByPositionRunBetweenTheFeet)
{
    std::vector<Point2d> flat = Corner2d();
    int m = -1;
    // One position: from the first point to its foot, not to the end. The flat part
    // drops a second point within 1000 of its start.
    std::unique_ptr<Point2d[]> part(GeomUtil::GetPointsFromPolyLineByPositions(flat.data(), 4, Point2d(2050, 500), m));
    EXPECT_TRUE(Near(AsVector(part, m), {{0, 0}, {1000, 0}, {2000, 0}, {2000, 500}}, 1e-9));
    // Two positions, in either order; 1000 lies within 1000 of the start and goes.
    part.reset(GeomUtil::GetPointsFromPolyLineByPositions(flat.data(), 4, Point2d(1900, -5), Point2d(300, 5), m));
    EXPECT_TRUE(Near(AsVector(part, m), {{300, 0}, {1900, 0}}, 1e-9));
    // A position with no foot gives nothing.
    m = -1;
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLineByPositions(flat.data(), 4, Point2d(-50, -5), Point2d(300, 5), m),
              nullptr);
    EXPECT_EQ(m, 0);

    std::vector<Point3i> ints = Corner3i();
    std::unique_ptr<Point3i[]> part3i(
        GeomUtil::GetPointsFromPolyLineByPositions(ints.data(), 4, Point3i(200, 9, 9), Point3i(2010, 700, 0), m));
    EXPECT_EQ(AsVector(part3i, m), (std::vector<Point3i>{{200, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {2000, 700, 0}}));
    std::vector<Point3d> doubles = Corner3d();
    std::unique_ptr<Point3d[]> part3d(
        GeomUtil::GetPointsFromPolyLineByPositions(doubles.data(), 4, Point3d(200, 9, 9), Point3d(600, 1, 0), m));
    ASSERT_EQ(m, 2);
    EXPECT_TRUE(Near(part3d[0], Point3d(200, 0, 0), 1e-9));
    EXPECT_TRUE(Near(part3d[1], Point3d(600, 0, 0), 1e-9));
}

TEST(GeomUtilClosestTest, PartBetweenTwoCrossingSegments)
{
    std::vector<Point2d> flat = Corner2d();
    auto across = [](double x) { return std::pair<Point2d, Point2d>{{x, -10}, {x, 10}}; };
    struct Case {
        double first;
        double second;
        std::vector<Point2d> expected; // empty: null
    };
    const Case cases[] = {
        {500, 1500, {{500, 0}, {1000, 0}, {1500, 0}}},
        {200, 700, {{200, 0}, {700, 0}}}, // both on one segment
        {500, 500, {}},                   // both crossings the same point
        {500, 5000, {}},                  // the second line is never met
        {5000, 500, {}},                  // nor the first
    };
    for (const Case& c : cases) {
        int m = -1;
        std::unique_ptr<Point2d[]> part(GeomUtil::GetSegmentPointsPlanes(flat.data(), 4, across(c.first).first, across(c.first).second,
                                                         across(c.second).first, across(c.second).second, m));
        if (c.expected.empty()) {
            EXPECT_EQ(part, nullptr) << c.first << " to " << c.second;
            EXPECT_EQ(m, 0);
        } else {
            EXPECT_EQ(AsVector(part, m), c.expected) << c.first << " to " << c.second;
        }
    }
    // The second line on the last segment.
    int m = -1;
    std::unique_ptr<Point2d[]> part(GeomUtil::GetSegmentPointsPlanes(flat.data(), 4, Point2d(1500, -10), Point2d(1500, 10),
                                                     Point2d(1900, 500), Point2d(2100, 500), m));
    EXPECT_EQ(AsVector(part, m), (std::vector<Point2d>{{1500, 0}, {2000, 0}, {2000, 500}}));
}

TEST(GeomUtilClosestTest, PartBetweenCuttingPolylines)
{
    std::vector<Point2d> run = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}};
    std::vector<Point2d> cutA = {{500, 100}, {500, -100}};
    std::vector<Point2d> cutB = {{2500, -100}, {2500, 0}, {2500, 100}};
    int m = -1;
    // The flat part between arc lengths drops a second point within 1000 of its start.
    std::unique_ptr<Point2d[]> part(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, cutA.data(), 2, cutB.data(), 3, m, false));
    EXPECT_TRUE(Near(AsVector(part, m), {{500, 0}, {2000, 0}, {2500, 0}}, 1e-9));
    // A missing cut stands for the polyline's own end.
    part.reset(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, nullptr, 0, cutB.data(), 3, m, false));
    EXPECT_TRUE(Near(AsVector(part, m), {{0, 0}, {1000, 0}, {2000, 0}, {2500, 0}}, 1e-9));
    part.reset(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, cutA.data(), 2, nullptr, 0, m, false));
    EXPECT_TRUE(Near(AsVector(part, m), {{500, 0}, {2000, 0}, {3000, 0}}, 1e-9));

    // cutB beyond the end: nothing, unless extend carries the last segment on to it.
    std::vector<Point2d> farCut = {{4000, -100}, {4000, 100}};
    m = -1;
    EXPECT_EQ(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, cutA.data(), 2, farCut.data(), 2, m, false), nullptr);
    EXPECT_EQ(m, 0);
    part.reset(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, cutA.data(), 2, farCut.data(), 2, m, true));
    EXPECT_TRUE(Near(AsVector(part, m), {{500, 0}, {2000, 0}, {3000, 0}, {4000, 0}}, 1e-9));
    // cutA never met: nothing, whatever extend says.
    std::vector<Point2d> missA = {{-500, -100}, {-500, 100}};
    EXPECT_EQ(GeomUtil::GetSegmentPointsPlanes(run.data(), 4, missA.data(), 2, farCut.data(), 2, m, true), nullptr);
}

TEST(GeomUtilClosestTest, TouchingOffsetMovesTheLineOntoTheNearestPoint)
{
    const Point2d a(0, 0);
    const Point2d b(100, 0);
    std::vector<Point2d> flat = {{50, 30}, {500, -20}, {-70, 10}};
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, flat.data(), 3), Point2d(0, 10));
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, flat.data(), 2), Point2d(0, -20));
    // The first of equally near points.
    std::vector<Point2d> tie = {{5, -20}, {7, 20}};
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, tie.data(), 2), Point2d(0, -20));
    std::vector<Point2d> onLine = {{50, 30}, {250, 0}};
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, onLine.data(), 2), Point2d(0, 0));
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, flat.data(), 0), Point2d(0, 0));
    // Integer points are read in the side view, (x, z).
    std::vector<Point3i> ints = {{10, 999, -40}, {20, -999, 15}};
    EXPECT_EQ(GeomUtil::TranslateToTouching(a, b, ints.data(), 2), Point2d(0, 15));
}
