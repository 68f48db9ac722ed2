// The toolbox's segment, line, ray, plane and triangle primitives and its unit
// conversions: result codes, tolerance windows, out-parameters written on failure,
// rounding to model units and the wide integer arithmetic of large sails.
#include "geometry/GeomUtil.h"

#include "geometry/MyMatrix.h"
#include "geometry/detail/SegmentPlaneCrossing.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

// A value no operation produces: out-parameters left untouched keep it.
const Point2d kUntouched(-777.0, -777.0);

struct SegmentCase {
    const char* name;
    Point2d a, b, c, d;
    int segSeg, segLine, lineLine; // codes of the three 2D forms
    Point2d outSegSeg, outSegLine, outLineLine;
};

class LineIntersectTable : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(LineIntersectTable, GivesCodeAndPointOfEachForm)
{
    const SegmentCase& k = GetParam();
    Point2d out = kUntouched;
    EXPECT_EQ(k.segSeg, GeomUtil::LineLineIntersect(k.a, k.b, k.c, k.d, out));
    EXPECT_NEAR(k.outSegSeg.x, out.x, 1e-12);
    EXPECT_NEAR(k.outSegSeg.y, out.y, 1e-12);
    out = kUntouched;
    EXPECT_EQ(k.segLine, GeomUtil::LineProjectedLineIntersect(k.a, k.b, k.c, k.d, out));
    EXPECT_NEAR(k.outSegLine.x, out.x, 1e-12);
    EXPECT_NEAR(k.outSegLine.y, out.y, 1e-12);
    out = kUntouched;
    EXPECT_EQ(k.lineLine, GeomUtil::LineLineProjectedIntersect(k.a, k.b, k.c, k.d, out));
    EXPECT_NEAR(k.outLineLine.x, out.x, 1e-12);
    EXPECT_NEAR(k.outLineLine.y, out.y, 1e-12);
}

const Point2d U = kUntouched;

INSTANTIATE_TEST_SUITE_P(
    Segments, LineIntersectTable,
    ::testing::Values(
        SegmentCase{"Crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, 1, 1, {1, 1}, {1, 1}, {1, 1}},
        // The 1e-8 slack includes the end points.
        SegmentCase{"MeetAtEnds", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1, 1, 1, {1, 0}, {1, 0}, {1, 0}},
        SegmentCase{"CollinearSharingAnEnd", {0, 0}, {1, 0}, {1, 0}, {2, 0}, 1, 1, 1, {1, 0}, {1, 0}, {1, 0}},
        // The overlap end farthest along c->d, clamped to c-d in every form.
        SegmentCase{"CollinearOverlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 2, 2, 2, {2, 0}, {2, 0}, {2, 0}},
        SegmentCase{"CollinearOverlapReversed", {0, 0}, {2, 0}, {3, 0}, {1, 0}, 2, 2, 2, {1, 0}, {1, 0}, {1, 0}},
        SegmentCase{"CollinearApart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, 0, 0, U, U, U},
        SegmentCase{"ParallelVeryClose", {0, 0}, {1, 0}, {0, 1e-9}, {1, 1e-9}, 0, 0, 0, U, U, U},
        // Parallel within 1e-8 but the cross products are not exactly 0.
        SegmentCase{"AlmostCollinear", {0, 0}, {1, 1e-12}, {2, 0}, {3, 2e-12}, 0, 0, 0, U, U, U},
        // The crossing lies on a-b but beyond c-d: 0, with out holding the crossing.
        SegmentCase{"BeyondSecond", {0, 0}, {2, 0}, {1, 1}, {1, 0.5}, 0, 1, 1, {1, 0}, {1, 0}, {1, 0}},
        SegmentCase{"BeyondFirst", {0, 0}, {1, 0}, {2, -1}, {2, 1}, 0, 0, 1, U, U, {2, 0}},
        SegmentCase{"PointOnPoint", {1, 1}, {1, 1}, {1, 1}, {1, 1}, 1, 1, 1, {1, 1}, {1, 1}, {1, 1}},
        SegmentCase{"PointOnSegment", {1, 0}, {1, 0}, {0, 0}, {2, 0}, 1, 1, 1, {1, 0}, {1, 0}, {1, 0}},
        SegmentCase{"SegmentThroughPoint", {0, 0}, {2, 0}, {3, 0}, {3, 0}, 0, 0, 0, U, U, U}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeomUtilLines, IntegerIntersectionAlwaysWritesTheRoundedCrossing)
{
    Point2i out(5, 5);
    EXPECT_EQ(1, GeomUtil::LineLineIntersect(Point2i(0, 0), Point2i(1, 1), Point2i(0, 1), Point2i(1, 0), out));
    EXPECT_EQ(Point2i(1, 1), out); // (0.5, 0.5) rounds half up
    EXPECT_EQ(1, GeomUtil::LineLineIntersect(Point2i(0, 0), Point2i(-1, -1), Point2i(0, -1), Point2i(-1, 0), out));
    EXPECT_EQ(Point2i(0, 0), out); // (-0.5, -0.5) rounds half up to 0
    out = Point2i(5, 5);
    EXPECT_EQ(0, GeomUtil::LineLineIntersect(Point2i(0, 0), Point2i(1, 0), Point2i(0, 1), Point2i(1, 1), out));
    EXPECT_EQ(Point2i(0, 0), out);
}

TEST(GeomUtilLines, SideViewIntersectionCarriesYAlongTheFirstSegment)
{
    Point3i out(9, 9, 9);
    ASSERT_TRUE(GeomUtil::LineLineIntersectXZ(Point3i(0, 0, 0), Point3i(100, 50, 0), Point3i(25, 7, -10),
                                              Point3i(25, -7, 10), out));
    EXPECT_EQ(Point3i(25, 13, 0), out); // y 12.5 rounded half up
    out = Point3i(9, 9, 9);
    EXPECT_FALSE(GeomUtil::LineLineIntersectXZ(Point3i(0, 0, 0), Point3i(100, 50, 0), Point3i(200, 0, -10),
                                               Point3i(200, 0, 10), out));
    EXPECT_EQ(Point3i(9, 9, 9), out);

    Point3d outd;
    ASSERT_TRUE(GeomUtil::LineLineIntersectXZ(Point3d(0, 0, 0), Point3d(100, 50, 0), Point3d(25, 7, -10),
                                              Point3d(25, -7, 10), outd));
    EXPECT_DOUBLE_EQ(12.5, outd.y);
}

TEST(GeomUtilLines, ProjectedSideViewIntersectionSetsYToZeroEvenWhenParallel)
{
    Point3i out(9, 9, 9);
    EXPECT_EQ(1, GeomUtil::LineLineProjectedIntersectXZ(Point3i(0, 40, 0), Point3i(10, 40, 0), Point3i(30, 5, -1),
                                                        Point3i(30, 5, 1), out));
    EXPECT_EQ(Point3i(30, 0, 0), out);
    out = Point3i(9, 9, 9);
    EXPECT_EQ(0, GeomUtil::LineLineProjectedIntersectXZ(Point3i(0, 0, 0), Point3i(10, 0, 0), Point3i(0, 0, 5),
                                                        Point3i(10, 0, 5), out));
    EXPECT_EQ(Point3i(0, 0, 0), out);
}

TEST(GeomUtilLines, InSegmentComparesTheCoordinateThatVaries)
{
    struct Case {
        Point2d p, a, b;
        bool inside;
    } cases[] = {
        {{1, 5}, {0, 0}, {2, 10}, true},
        {{3, 15}, {0, 0}, {2, 10}, false},
        {{2, 10}, {0, 0}, {2, 10}, true},       // ends included
        {{7, 3}, {0, 0}, {0, 10}, true},        // vertical: only y is compared
        {{0, 11}, {0, 0}, {0, 10}, false},
        {{1, 1}, {1, 1}, {1, 1}, true},         // a degenerate segment needs equality
        {{1, 1.5}, {1, 1}, {1, 1}, false},
        {{5e-11, 3}, {0, 0}, {-1e-11, 10}, true}, // tiny coordinates count as 0: vertical
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.inside, GeomUtil::inSegment(k.p, k.a, k.b)) << k.p.x << "," << k.p.y;
    EXPECT_TRUE(GeomUtil::InSegmentXZ(Point3i(5, 99, 5), Point3i(0, 0, 0), Point3i(10, 0, 10)));
}

TEST(GeomUtilLines, RectLineIntersectCountsEdgesAndCornersTwice)
{
    const Point3i rect[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    EXPECT_EQ(2, GeomUtil::RectLineIntersect(Point3i(-5, 0, 5), Point3i(15, 0, 5), rect));
    EXPECT_EQ(1, GeomUtil::RectLineIntersect(Point3i(5, 0, 5), Point3i(15, 0, 5), rect));
    EXPECT_EQ(0, GeomUtil::RectLineIntersect(Point3i(2, 0, 2), Point3i(8, 0, 8), rect));
    EXPECT_EQ(2, GeomUtil::RectLineIntersect(Point3i(-5, 0, -5), Point3i(0, 0, 0), rect)); // into a corner
}

TEST(GeomUtilLines, RaysWriteTheCrossingWhateverTheResult)
{
    struct Case {
        const char* name;
        Point2d a, b, c, d;
        bool projected, bounded, rayRay;
        Point2d out;
    } cases[] = {
        {"ahead", {0, 0}, {1, 1}, {3, 0}, {3, 5}, true, true, true, {3, 3}},
        {"behind", {0, 0}, {1, 1}, {-3, 0}, {-3, 5}, false, false, false, {-3, -3}},
        {"behind the second ray", {0, 0}, {1, 1}, {3, 4}, {3, 5}, true, false, false, {3, 3}},
        // Ahead of the ray c->d, but outside the box of c and d.
        {"past the line's ends", {0, 0}, {1, 1}, {3, 5}, {3, 4}, true, false, true, {3, 3}},
        // A level ray is measured along x.
        {"level ray", {0, 2}, {1, 2}, {5, 0}, {5, 4}, true, true, true, {5, 2}},
    };
    for (const Case& k : cases) {
        Point2d out = kUntouched;
        EXPECT_EQ(k.projected, GeomUtil::RayLineProjectedIntersect(k.a, k.b, k.c, k.d, out)) << k.name;
        EXPECT_NEAR(k.out.x, out.x, 1e-12) << k.name;
        EXPECT_NEAR(k.out.y, out.y, 1e-12) << k.name;
        out = kUntouched;
        EXPECT_EQ(k.bounded, GeomUtil::RayLineIntersect(k.a, k.b, k.c, k.d, out)) << k.name;
        out = kUntouched;
        EXPECT_EQ(k.rayRay, GeomUtil::RayRayIntersect(k.a, k.b, k.c, k.d, out)) << k.name;
        EXPECT_NEAR(k.out.x, out.x, 1e-12) << k.name;
    }
    Point3i out;
    EXPECT_TRUE(GeomUtil::RayLineProjectedIntersectXZ(Point3i(0, 0, 0), Point3i(10, 4, 10), Point3i(25, 0, 0),
                                                      Point3i(25, 0, 1), out));
    EXPECT_EQ(Point3i(25, 10, 25), out); // y carried with the ray's parameter
    EXPECT_FALSE(GeomUtil::RayLineIntersectXZ(Point3i(0, 0, 0), Point3i(10, 4, 10), Point3i(25, 0, 0),
                                              Point3i(25, 0, 1), out));
    EXPECT_TRUE(GeomUtil::RayRayIntersectXZ(Point3i(0, 0, 0), Point3i(10, 4, 10), Point3i(25, 0, 0),
                                            Point3i(25, 0, 1), out));
}

// Plane z = h against the segment from z = 0 to z = 1000000: the parameter is h/1e6.
TEST(GeomUtilLines, SegmentPlaneFormsHaveTheirOwnParameterWindows)
{
    struct Case {
        int h;
        bool doubles, intNormal, doubleNormal;
    } cases[] = {
        {500000, true, true, true},
        {-5, false, true, true},       // t = -5e-6: integer slack at the start, none for doubles
        {-20, false, false, false},    // t = -2e-5
        {1000005, true, true, true},   // t = 1 + 5e-6
        {1000050, true, false, false}, // t = 1 + 5e-5: only the double form's 1e-4
        {1000200, false, false, false},
    };
    const Point3i a(0, 0, 0), b(0, 0, 1000000);
    for (const Case& k : cases) {
        Point3d outd;
        EXPECT_EQ(k.doubles, GeomUtil::LinePlaneIntersect(Point3d(a), Point3d(b), Point3d(0, 0, k.h),
                                                          Point3d(0, 0, 1), outd))
            << k.h;
        Point3i out;
        EXPECT_EQ(k.intNormal, GeomUtil::LinePlaneIntersect(a, b, Point3i(0, 0, k.h), Point3i(0, 0, 1), out)) << k.h;
        Point3i written(1, 1, 1);
        EXPECT_EQ(k.doubleNormal,
                  GeomUtil::LinePlaneIntersect(a, b, Point3i(7, 7, k.h), Point3d(0, 0, 1), written))
            << k.h;
        // The double-normal form writes the crossing also when it rejects it.
        EXPECT_EQ(Point3i(0, 0, k.h), written) << k.h;
    }
}

TEST(GeomUtilLines, CrossingBeyondTheIntRangeSaturatesInsteadOfWrapping)
{
    // One unit up per 10^6 units back: the plane z = 3000 is met 3e9 units behind a.
    Point3i out;
    EXPECT_FALSE(GeomUtil::LinePlaneIntersect(Point3i(-400000000, 0, 0), Point3i(-401000000, 0, 1),
                                              Point3i(0, 0, 3000), Point3d(0, 0, 1), out));
    EXPECT_EQ(Point3i(std::numeric_limits<int>::min(), 0, 3000), out);
    // The whole line's crossing the same way, from ends whose difference needs more
    // than an int: a leech cut of a section set far beyond any sail.
    ASSERT_TRUE(GeomUtil::ProjectedLinePlaneIntersect(Point3i(-400000000, 0, 0), Point3i(-401000000, 0, 1),
                                                      Point3i(0, 0, 3000), Point3d(0, 0, 1), out));
    EXPECT_EQ(Point3i(std::numeric_limits<int>::min(), 0, 3000), out);
    ASSERT_TRUE(GeomUtil::ProjectedLinePlaneIntersect(Point3i(INT_MIN, 0, 0), Point3i(INT_MAX, 0, 2),
                                                      Point3i(0, 0, 1), Point3d(0, 0, 1), out));
    EXPECT_EQ(Point3i(0, 0, 1), out);
}

// The bisections' test, from a known distance term or from the plane's point, decides
// every segment as the double-normal segment-plane test does: crossings just inside and just beyond the
// parameter slack at both ends, parallel and nearly parallel segments, infinite and
// not-a-number normals, and a spread of sail-sized segments and planes.
TEST(GeomUtilLines, CrossingFromADistanceTermAnswersAsTheSegmentPlaneTest)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Point3i a, b, p;
        Point3d n;
    };
    std::vector<Case> cases;
    for (int x : {-3, -2, -1, 0, 1, 50000, 99999, 100000, 100001, 100002, 100003})
        for (Point3d n : {Point3d(1, 0, 0), Point3d(-1, 0, 0), Point3d(1e-9, 0, 0), Point3d(1e-13, 0, 0),
                          Point3d(inf, 0, 0), Point3d(inf, inf, 0), Point3d(1e308, 0, 0), Point3d(std::nan(""), 0, 1),
                          Point3d(0, 0, 1), Point3d(-0.0, 0, 0)})
            cases.push_back({Point3i(0, 0, 0), Point3i(100000, 0, 0), Point3i(x, 7, -3), n});
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coordinate(-600000, 600000);
    std::uniform_real_distribution<double> direction(-1.0, 1.0);
    auto point = [&] { return Point3i(coordinate(rng), coordinate(rng), coordinate(rng)); };
    for (int k = 0; k < 20000; ++k)
        cases.push_back({point(), point(), point(), Point3d(direction(rng), direction(rng), direction(rng))});
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        Point3i ignored;
        const bool crossed = GeomUtil::LinePlaneIntersect(c.a, c.b, c.p, c.n, ignored);
        double t = 0.0;
        double toPlane = 0.0;
        EXPECT_EQ(segmentplanecrossing::CrossingParameter(c.a, c.b, c.n.dot(c.p - c.a), c.n, t), crossed) << k;
        EXPECT_EQ(segmentplanecrossing::CrossingParameter(c.a, c.b, c.p, c.n, toPlane, t), crossed) << k;
    }
}

TEST(GeomUtilLines, IntegerPlaneAcceptsAParallelSegmentOnlyFromThePlanePoint)
{
    Point3i out(1, 1, 1);
    EXPECT_TRUE(GeomUtil::LinePlaneIntersect(Point3i(5, 0, 3), Point3i(9, 0, 3), Point3i(5, 0, 3), Point3i(0, 0, 1),
                                             out));
    EXPECT_EQ(Point3i(5, 0, 3), out);
    out = Point3i(1, 1, 1);
    EXPECT_FALSE(GeomUtil::LinePlaneIntersect(Point3i(5, 0, 3), Point3i(9, 0, 3), Point3i(6, 0, 3), Point3i(0, 0, 1),
                                              out));
    EXPECT_EQ(Point3i(1, 1, 1), out);
    EXPECT_FALSE(GeomUtil::LinePlaneIntersect(Point3i(5, 0, 3), Point3i(9, 0, 3), Point3i(5, 0, 3), Point3d(0, 0, 1),
                                              out));
}

TEST(GeomUtilLines, VerticalPlaneFromSideViewLineTruncatesItsPoints)
{
    // The integer form truncates the side-view points: the plane is x = 10, not 10.7.
    Point3i out;
    ASSERT_TRUE(GeomUtil::LinePlaneIntersect(Point3i(0, 0, 0), Point3i(100, 40, 0), Point2d(10.7, 0.0),
                                             Point2d(10.7, 5.0), out));
    EXPECT_EQ(Point3i(10, 4, 0), out);
    // The double form truncates only the normal's x-z component.
    Point3d outd;
    ASSERT_TRUE(GeomUtil::LinePlaneIntersect(Point3d(0, 0, 0), Point3d(100, 40, 0), Point2d(10.7, 0.0),
                                             Point2d(10.7, 5.0), outd));
    EXPECT_NEAR(10.7, outd.x, 1e-12);
}

// A side-view line may end anywhere an int reaches (a farther end is held to the
// range), and a segment too: the plane's normal and the distances to it are
// differences of two such ints, which an int cannot hold. Each crossing is where the
// same lines drawn short cross.
TEST(GeomUtilLines, SideViewPlaneSpansTheWholeIntRange)
{
    const double far = 3e9;
    const struct {
        const char* what;
        Point2d p0, p1;
        Point3i a, b, hit;
    } cases[] = {
        {"the diagonal, corner to corner", Point2d(-far, -far), Point2d(far, far), Point3i(0, 7, 100),
         Point3i(100, 7, 0), Point3i(50, 7, 50)},
        {"a vertical line from end to end", Point2d(-7, -far), Point2d(-7, far), Point3i(-100, 0, 3),
         Point3i(100, 0, 3), Point3i(-7, 0, 3)},
        {"a segment from end to end", Point2d(0, -5), Point2d(0, 5), Point3i(INT_MIN, 0, 0), Point3i(INT_MAX, 0, 0),
         Point3i(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Point3i out;
        EXPECT_TRUE(GeomUtil::LinePlaneIntersect(c.a, c.b, c.p0, c.p1, out));
        EXPECT_EQ(out, c.hit);
        Point3i segment[2] = {c.a, c.b};
        Point3i first;
        EXPECT_TRUE(GeomUtil::PolylinePlaneIntersect(segment, 2, c.p0, c.p1, first));
        EXPECT_EQ(first, c.hit);
        std::vector<Point2d> hits;
        EXPECT_TRUE(GeomUtil::PolylinePlaneIntersects(segment, 2, c.p0, c.p1, hits));
        EXPECT_EQ(hits, (std::vector<Point2d>{Point2d(c.hit.x, c.hit.z)}));
    }
}

TEST(GeomUtilLines, CutsCrossTheInfiniteLine)
{
    Point3i out;
    ASSERT_TRUE(GeomUtil::CutAtZ(Point3i(0, 0, 0), Point3i(10, 20, 10), 30, out));
    EXPECT_EQ(Point3i(30, 60, 30), out); // beyond b
    EXPECT_FALSE(GeomUtil::CutAtZ(Point3i(0, 0, 5), Point3i(10, 20, 5), 30, out));
    ASSERT_TRUE(GeomUtil::CutAtX(Point3i(0, 0, 0), Point3i(10, 20, 10), -5, out));
    EXPECT_EQ(Point3i(-5, -10, -5), out);

    Point3d outd(1, 1, 1);
    EXPECT_FALSE(GeomUtil::CutAtX(Point3d(3, 0, 0), Point3d(3, 1, 1), 4.0, outd));
    EXPECT_EQ(Point3d(1, 1, 1), outd);

    Point2d out2(3, 3);
    EXPECT_FALSE(GeomUtil::CutAtY(Point2d(0, 1), Point2d(5, 1), 2.0, out2));
    EXPECT_EQ(Point2d(0, 0), out2); // written on failure
    ASSERT_TRUE(GeomUtil::CutAtX(Point2d(0, 1), Point2d(4, 3), 2.0, out2));
    EXPECT_EQ(Point2d(2, 2), out2);
}

TEST(GeomUtilLines, PlanesMeetInALineAndParallelPlanesLeaveTheOutputs)
{
    Point3d a(7, 7, 7), b(8, 8, 8);
    EXPECT_FALSE(GeomUtil::PlanePlaneIntersect(Point3d(0, 0, 1), Point3d(0, 0, 1), Point3d(0, 0, 5),
                                               Point3d(0, 0, -2), a, b));
    EXPECT_EQ(Point3d(7, 7, 7), a);
    EXPECT_EQ(Point3d(8, 8, 8), b);
    ASSERT_TRUE(GeomUtil::PlanePlaneIntersect(Point3d(0, 0, 5), Point3d(0, 0, 1), Point3d(3, 0, 0),
                                              Point3d(1, 0, 0), a, b));
    EXPECT_EQ(Point3d(3, 0, 5), a);
    EXPECT_EQ(Point3d(3, 1, 5), b);

    Point3i ai(7, 7, 7), bi(8, 8, 8);
    EXPECT_FALSE(GeomUtil::PlanePlaneIntersect(Point3i(0, 0, 1), Point3i(0, 0, 3), Point3i(0, 0, 5),
                                               Point3i(0, 0, 1), ai, bi));
    EXPECT_EQ(Point3i(7, 7, 7), ai);
}

TEST(GeomUtilLines, IntegerPlanePlaneTruncatesTowardZeroAndDoesNotOverflow)
{
    struct Case {
        const char* name;
        Point3i p1, n1, p2, n2;
        Point3i a, b;
    } cases[] = {
        // z = 1 and 3x + z = 3 meet at x = 2/3, truncated to 0 (not rounded).
        {"positive quotient", {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {3, 0, 1}, {0, 0, 1}, {0, 6, 1}},
        // x = -4/3 truncates to -1, not floor's -2.
        {"negative quotient", {0, 0, 1}, {0, 0, 2}, {-1, 0, 0}, {3, 0, 1}, {-1, 0, 1}, {-1, 6, 1}},
        // Plane offsets of 5e9 and products of 5e12: far beyond 32 bits.
        {"sail sized", {0, 0, 5000000}, {0, 0, 1000}, {300000, 0, 0}, {1000, 0, 0}, {300000, 0, 5000000},
         {300000, 1000000, 5000000}},
    };
    for (const Case& k : cases) {
        Point3i a, b;
        ASSERT_TRUE(GeomUtil::PlanePlaneIntersect(k.p1, k.n1, k.p2, k.n2, a, b)) << k.name;
        EXPECT_EQ(k.a, a) << k.name;
        EXPECT_EQ(k.b, b) << k.name;
    }
}

TEST(GeomUtilLines, TriangleAreaOfASailSizedIntegerTriangleIsExact)
{
    // 20 m by 30 m in model units: the vector product is 6e12, beyond 32 bits.
    EXPECT_DOUBLE_EQ(3e12, GeomUtil::TriArea(Point3i(0, 0, 0), Point3i(2000000, 0, 0), Point3i(0, 3000000, 0)));
    EXPECT_DOUBLE_EQ(3e12, GeomUtil::TriArea(Point3i(-1000000, 5, 0), Point3i(1000000, 5, 0),
                                             Point3i(-1000000, 5, 3000000)));
    EXPECT_DOUBLE_EQ(6.0, GeomUtil::TriArea(Point3d(0, 0, 0), Point3d(3, 0, 0), Point3d(0, 4, 0)));
    // Nearly collinear points whose radicand rounds below zero give 0, not NaN.
    EXPECT_EQ(0.0, GeomUtil::TriArea(Point3d(0, 0, 0), Point3d(384, 0.886, 0),
                                     Point3d(42678.857142857145, 98.472571428571428, 0)));
    EXPECT_DOUBLE_EQ(6.0, GeomUtil::TriArea(Point2d(0, 0), Point2d(0, 4), Point2d(3, 0)));
    EXPECT_DOUBLE_EQ(-6.0, GeomUtil::TriAreaSigned(Point2d(0, 0), Point2d(0, 4), Point2d(3, 0)));
}

TEST(GeomUtilLines, TriangleAreaSpanningTheWholeIntRangeDoesNotOverflow)
{
    // Edges of 2^32 - 1 units: neither an edge nor the vector product fits its 32- and
    // 64-bit forms.
    const double edge = 4294967295.0;
    EXPECT_EQ(edge * edge / 2.0, GeomUtil::TriArea(Point3i(INT_MIN, INT_MIN, 7), Point3i(INT_MAX, INT_MIN, 7),
                                                   Point3i(INT_MIN, INT_MAX, 7)));
    EXPECT_EQ(edge * edge / 2.0, GeomUtil::TriArea(Point3i(INT_MAX, 0, INT_MAX), Point3i(INT_MIN, 0, INT_MAX),
                                                   Point3i(INT_MAX, 0, INT_MIN)));
}

TEST(GeomUtilLines, SameSideTakesThePointsFirstIn3dAndTheLineFirstIn2d)
{
    const Point2d a(-3, 0), b(3, 0), p1(0, 1), p2(0, 2), below(0, -1), onLine(1, 0);
    EXPECT_TRUE(GeomUtil::SameSide(a, b, p1, p2));
    EXPECT_FALSE(GeomUtil::SameSide(a, b, p1, below));
    EXPECT_TRUE(GeomUtil::SameSide(a, b, p1, onLine)); // zero counts as the same side
    // The same four points in the 3D order ask about the line p1-p2 instead.
    EXPECT_FALSE(GeomUtil::SameSide(p1, p2, a, b));

    const Point3d A(-3, 0, 0), B(3, 0, 0), P1(0, 1, 0), P2(0, 2, 0), Below(0, -1, 0);
    EXPECT_TRUE(GeomUtil::SameSide(P1, P2, A, B));
    EXPECT_FALSE(GeomUtil::SameSide(P1, Below, A, B));
    EXPECT_FALSE(GeomUtil::SameSide(A, B, P1, P2));
}

TEST(GeomUtilLines, IsPointBetweenIsFalseOnlyStrictlyOnOneSideOfBoth)
{
    // Two upward lines x = 0 and x = 5.
    const Point2d a1(0, 0), a2(0, 10), b1(5, 0), b2(5, 10);
    struct Case {
        Point2d p;
        bool between;
    } cases[] = {
        {{2, 5}, true},
        {{-1, 5}, false}, // left of both
        {{7, 5}, false},  // right of both
        {{0, 3}, true},   // on one line
        {{0, 0}, true},   // at an end point
        {{5, 12}, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.between, GeomUtil::IsPointBetween(k.p, a1, a2, b1, b2)) << k.p.x << "," << k.p.y;
    // Opposite directions: the outer points lie on different sides of the two lines.
    EXPECT_TRUE(GeomUtil::IsPointBetween(Point2d(-1, 5), a1, a2, b2, b1));
}

TEST(GeomUtilLines, TriangleInsideTestIsStrictOnTwoEdgesOnly)
{
    const Point2d a(0, 0), b(4, 0), c(0, 4);
    struct Case {
        const char* name;
        Point2d p;
        bool inside;
    } cases[] = {
        {"interior", {1, 1}, true},
        {"edge b-c, opposite a", {2, 2}, false},
        {"edge c-a, opposite b", {0, 2}, false},
        {"edge a-b", {2, 0}, true},
        {"outside", {5, 5}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.inside, GeomUtil::TriangleInsideTest(a, b, c, k.p, 0.0)) << k.name;
    EXPECT_TRUE(GeomUtil::TriangleInsideTest(a, b, c, Point2d(2, 2), 0.01));
    EXPECT_FALSE(GeomUtil::TriangleInsideTest(a, Point2d(2, 0), Point2d(4, 0), Point2d(1, 0), 0.1));
}

TEST(GeomUtilLines, SimpleTriangleTestNeedsExactlyOneCrossing)
{
    const Point2d a(0, 0), b(400, 0), c(0, 400);
    EXPECT_TRUE(GeomUtil::TriangleInsideTestSimple(a, b, c, Point2d(100, 100)));
    EXPECT_FALSE(GeomUtil::TriangleInsideTestSimple(a, b, c, Point2d(500, 500)));
    EXPECT_TRUE(GeomUtil::TriangleInsideTestSimple(a, b, c, b)); // a vertex counts as inside
}

TEST(GeomUtilLines, BarycentricWeightsOfTheTwoFormsNameDifferentVertices)
{
    const Point2d w2 = GeomUtil::GetBarycentricCoords(Point2d(0, 0), Point2d(4, 0), Point2d(0, 4), Point2d(1, 2));
    EXPECT_DOUBLE_EQ(0.25, w2.x); // a
    EXPECT_DOUBLE_EQ(0.25, w2.y); // b
    const Point2d w3 = GeomUtil::GetBarycentricCoords(Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(0, 4, 0),
                                                      Point3d(1, 2, 0));
    EXPECT_DOUBLE_EQ(0.25, w3.x); // b
    EXPECT_DOUBLE_EQ(0.5, w3.y);  // c
    const Point2d half = GeomUtil::GetBarycentricCoords(Point2d(0, 0), Point2d(4, 0), Point2d(0, 4), Point2d(1, 2), 4.0);
    EXPECT_DOUBLE_EQ(0.5, half.x);
}

TEST(GeomUtilLines, IsCoPlanarNeedsFourPointsAndComparesTheCosine)
{
    const Point3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    EXPECT_FALSE(GeomUtil::isCoPlanar(std::vector<Point3d>{o, x, y}, 1e-6));
    EXPECT_TRUE(GeomUtil::isCoPlanar(o, o, o, Point3d(5, 5, 5), 1e-6));
    EXPECT_TRUE(GeomUtil::isCoPlanar(o, x, y, Point3d(3, 7, 0), 1e-6));
    EXPECT_FALSE(GeomUtil::isCoPlanar(o, x, y, Point3d(3, 7, 0.1), 1e-6));
    EXPECT_TRUE(GeomUtil::isCoPlanar(o, x, y, Point3d(3, 7, 0.1), 0.02)); // cosine 0.0127
    EXPECT_TRUE(GeomUtil::isCoPlanar(std::vector<Point3d>{o, x, y, x, Point3d(2, 2, 0)}, 1e-6));
}

TEST(GeomUtilLines, ClosestPointsClampAndRoundButReportTheUnclampedParameter)
{
    double t = 0;
    EXPECT_EQ(Point3i(0, 0, 0), GeomUtil::FindClosestPointOnLine(Point3i(0, 0, 0), Point3i(10, 0, 0),
                                                                   Point3i(-5, 3, 0), t));
    EXPECT_DOUBLE_EQ(-0.5, t);
    EXPECT_EQ(Point3i(10, 0, 0), GeomUtil::FindClosestPointOnLine(Point3i(0, 0, 0), Point3i(10, 0, 0),
                                                                    Point3i(25, 3, 0), t));
    EXPECT_DOUBLE_EQ(2.5, t);
    // t = 0.25: offsets of 2.5 and -2.5 round half up.
    EXPECT_EQ(Point3i(3, 3, 0), GeomUtil::FindClosestPointOnLine(Point3i(0, 0, 0), Point3i(10, 10, 0),
                                                                   Point3i(5, 0, 0)));
    EXPECT_EQ(Point3i(-2, -2, 0), GeomUtil::FindClosestPointOnLine(Point3i(0, 0, 0), Point3i(-10, -10, 0),
                                                                     Point3i(-5, 0, 0)));
    EXPECT_DOUBLE_EQ(5.0, GeomUtil::LinePointDistance(Point2d(0, 0), Point2d(10, 0), Point2d(13, 4)));
    EXPECT_DOUBLE_EQ(4.0, GeomUtil::LinePointDistanceProjected(Point2d(0, 0), Point2d(10, 0), Point2d(13, 4)));
    EXPECT_EQ(Point2d(13, 0), GeomUtil::ProjectPointOnLine(Point2d(0, 0), Point2d(10, 0), Point2d(13, 4)));
    EXPECT_DOUBLE_EQ(1.3, GeomUtil::GetTParamAt(Point2d(0, 0), Point2d(10, 0), Point2d(13, 4)));
    // A segment of no length answers its start.
    EXPECT_EQ(Point2d(1, 1), GeomUtil::FindClosestPointOnLine(Point2d(1, 1), Point2d(1, 1), Point2d(5, 5), t));
    EXPECT_EQ(0.0, t);
}

TEST(GeomUtilLines, PointsAlongAVector)
{
    EXPECT_EQ(Point3i(3, 0, 0), GeomUtil::PointOnVector(Point3i(0, 0, 0), Point3i(10, 0, 0), 0.25));
    EXPECT_EQ(Point3i(-5, 0, 0), GeomUtil::PointOnVectorLen(Point3i(0, 0, 0), Point3i(10, 0, 0), 15.0));
    EXPECT_EQ(Point2d(7, 0), GeomUtil::PointOnVectorLen(Point2d(0, 0), Point2d(10, 0), 3.0));
    EXPECT_EQ(Point3d(2.5, 5, 0), GeomUtil::PointOnVector(Point3d(0, 0, 0), Point3d(5, 10, 0), 0.5));
    EXPECT_EQ(Point3d(5, 0, 0), GeomUtil::interp(Point3d(0, 0, 0), Point3d(10, 0, 0), 2, 5));
    // With a unit direction: t times the length of b - a's component along it.
    EXPECT_EQ(Point3d(1, 5, 5), GeomUtil::interp_along(Point3d(1, 5, 5), Point3d(9, 9, 9), Point3d(0, 0, 1), 0.0));
    EXPECT_EQ(Point3d(1, 5, 7), GeomUtil::interp_along(Point3d(1, 5, 5), Point3d(9, 9, 9), Point3d(0, 0, 1), 0.5));
}

TEST(GeomUtilLines, PlanesProjectReflectAndFrame)
{
    const Point3d a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
    EXPECT_EQ(Point3d(3, 4, 0), GeomUtil::ProjectPointOnPlane(a, b, c, Point3d(3, 4, 7)));
    EXPECT_DOUBLE_EQ(7.0, GeomUtil::PointPlaneDistance(a, b, c, Point3d(3, 4, -7)));
    Point3d r;
    GeomUtil::PointPlaneReflect(Point3d(1, 1, 5), Point3d(0, 0, 2), Point3d(0, 0, 1), r);
    EXPECT_EQ(Point3d(1, 1, -3), r);
    GeomUtil::PointPlaneReflect(Point3d(1, 1, 5), Point3d(0, 0, 0), Point3d(0, 0, 1), r);
    EXPECT_EQ(Point3d(1, 1, 5), r); // no plane, no reflection
    // A side-view line along x from the origin: its plane is tilted about the z axis
    // through the origin, leaving z = 0.
    EXPECT_NEAR(3.0, GeomUtil::PointPlaneDistance(Point3d(0, 0, 0), Point3d(100, 0, 0), Point3d(50, 7, 3)), 1e-12);

    const MyMatrix m = GeomUtil::GetLocalAxisTransform(Point3d(1, 1, 1), Point3d(1, 3, 1));
    ASSERT_EQ(3, m.rows);
    ASSERT_EQ(3, m.cols);
    EXPECT_NEAR(0.0, m(0, 0), 1e-15);
    EXPECT_NEAR(1.0, m(0, 1), 1e-15);
    EXPECT_NEAR(-1.0, m(1, 0), 1e-15);
    EXPECT_NEAR(1.0, m(2, 2), 1e-15);

    double first = 0, second = 0;
    GeomUtil::GetSheetHeelRotation(Point3d(0, 0, 0), Point3d(-1, 0, 0), Point3d(0, -1, 0), first, second);
    EXPECT_NEAR(4.71238898038469, second, 1e-12); // atan2(-1, 0) brought into [0, 2pi)
    EXPECT_NEAR(3.14159265358979, first, 1e-12);
}

TEST(GeomUtilLines, TriangleCentres)
{
    const Point3d a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    const Point3d in = GeomUtil::GetTriangleIncentre(a, b, c);
    EXPECT_NEAR(1.0, in.x, 1e-12);
    EXPECT_NEAR(1.0, in.y, 1e-12);
    const Point3d cc = GeomUtil::GetTriangleCircumcentre(a, b, c);
    EXPECT_NEAR(2.0, cc.x, 1e-12);
    EXPECT_NEAR(1.5, cc.y, 1e-12);
    EXPECT_NEAR(2.5, GeomUtil::GetTriangleCircumcircleRadius(a, b, c), 1e-12);
}

TEST(GeomUtilLines, UnitConversionsKeepTheirConstantsAndRounding)
{
    EXPECT_DOUBLE_EQ(39.3700787, GeomUtil::ToInch(100000));
    EXPECT_EQ(1, GeomUtil::FromMeters(0.000005)); // half rounds up
    EXPECT_EQ(0, GeomUtil::FromMeters(-0.000005));
    EXPECT_EQ(Point3i(100000, -150000, 1), GeomUtil::FromMeters(Point3d(1.0, -1.5, 0.00001)));
    EXPECT_EQ(Point2i(250000, 0), GeomUtil::FromMeters(Point2d(2.5, -0.000005)));
    EXPECT_DOUBLE_EQ(1.5, GeomUtil::ToMeters(150000));
    EXPECT_EQ(Point3d(1, 2, -3), GeomUtil::ToMeters(Point3i(100000, 200000, -300000)));
    EXPECT_EQ(100000, GeomUtil::FromInch(39.3700787));
    EXPECT_DOUBLE_EQ(100000.0, GeomUtil::FromInch(Point2d(39.3700787, 0)).x);
    EXPECT_DOUBLE_EQ(0.5144444, GeomUtil::Knts2Mps(1.0));
    EXPECT_DOUBLE_EQ(19.438445, GeomUtil::Mps2Knts(10.0));
    // The two speed factors are not exact reciprocals: the round trip drifts.
    EXPECT_NE(10.0, GeomUtil::Mps2Knts(GeomUtil::Knts2Mps(10.0)));
    EXPECT_NEAR(10.0, GeomUtil::Mps2Knts(GeomUtil::Knts2Mps(10.0)), 1e-6);
}

} // namespace
