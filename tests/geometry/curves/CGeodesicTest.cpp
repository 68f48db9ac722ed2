// Geodesics on the patch-list surface: the counts chosen from the distance, straight
// paths on a flat sail and shorter-than-lifted paths on a curved one, the orientation
// of the result, the pass limit, the spinnaker steps and the straight-distance fallback.
#include "geometry/curves/CGeodesic.h"

#include "geometry/curves/CubicBezierSurface.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace surfacetest;

namespace {

// A 10 m sail: raked luff, leech falling in, 12 cm belly.
const Outline kGeodesicSail{1000000.0, 1000000.0, 0.1, 0.3};

using testsupport::Dist;

// Works on a copy of p and returns it with its depth set from the surface. A point that cannot be
// placed fails the test but does not stop it.
Point3i OnSurface(CubicBezierSurface& s, Point3i p)
{
    bool onEdge = false;
    Point3d ignored;
    EXPECT_TRUE(s.Offset_New(p, onEdge, ignored));
    return p;
}

// Counts depth queries: each asks for the luff point at its height once.
class CountingSurface : public CubicBezierSurface {
public:
    int queries = 0;

protected:
    // Every depth query looks up the luff once.
    bool LocateSideAtZ(int first, int z, Point3i& point) override
    {
        // The override is also called for the other sides. Counting only side 0 keeps it at one
        // count per depth query, and the base class still does the lookup, so the surface behaves
        // as usual.
        if (first == 0)
            ++queries;
        return CubicBezierSurface::LocateSideAtZ(first, z, point);
    }
};

// Opens the tolerance, the pass limit and the step to the tests, which need them to force or
// observe the relaxation.
class TunedGeodesic : public CGeodesic {
public:
    using CGeodesic::CGeodesic;
    void SetTolerance(double t) { m_tolerance = t; }
    void SetMaxIterations(int n) { m_maxIterations = n; }
    int Step() const { return m_step; }
};

// GoogleTest constructs the fixture anew for each test, so a change to a surface cannot leak into
// the next one. The flat sail has a constant depth of 5000, so expected depths there can be
// written down exactly.
class CGeodesicTest : public testing::Test {
protected:
    CGeodesicTest()
    {
        Build(flat, 2, Outline{}, Flat(5000));
        Build(sail, 6, kGeodesicSail, Belly(12000));
        sail.RebuildSurfaceTangents(false);
    }
    CubicBezierSurface flat;
    CubicBezierSurface sail;
};

} // namespace

// The counts expected below rest on this spacing. With 10000 units to 0.1 m, one unit is 0.01 mm.
TEST(CGeodesicSpacingTest, PointsAreSpacedATenthOfAMetre) { EXPECT_EQ(CGeodesic::POINT_SEPARATION, 10000.0); }

TEST_F(CGeodesicTest, SurfacePointsStepAlongTheChordOntoTheSurface)
{
    CGeodesic g(flat);
    const Point3i a(20000, 0, 20000);
    struct Case {
        Point3i b;
        int asked;
        int expected;
    };
    // A positive count is taken as asked, a negative one becomes the minimum of 2, and 0 lets the
    // function choose from the distance.
    const Case cases[] = {
        {Point3i(50000, 0, 20000), 2, 2},
        {Point3i(50000, 0, 20000), -3, 2},
        // 0.3 m: four points by the spacing, raised to the floor of 20.
        {Point3i(50000, 0, 20000), 0, 20},
        // 2.5 m: one point every 0.1 m.
        {Point3i(270000, 0, 20000), 0, 26},
        {Point3i(270000, 0, 270000), 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << ", " << c.b.z << " asked " << c.asked);
        // The count goes in as the request and comes back as the number of points returned.
        int n = c.asked;
        std::unique_ptr<Point3i[]> pts(g.GetSurfacePoints(a, c.b, n));
        ASSERT_EQ(n, c.expected);
        // The ends come back exactly as given, at depth 0, while the inner points are lifted to
        // the surface at 5000.
        EXPECT_EQ(pts[0], a);
        EXPECT_EQ(pts[n - 1], c.b);
        // The step is an integer division. For 30000 over 19 intervals it is 1578, and 19 steps
        // reach only 29982, so the last point has to be set to b directly and not stepped to.
        const int dx = (c.b.x - a.x) / (n - 1), dz = (c.b.z - a.z) / (n - 1);
        for (int i = 1; i < n - 1; ++i)
            EXPECT_EQ(pts[i], Point3i(a.x + i * dx, 5000, a.z + i * dz)) << i;
    }
}

TEST_F(CGeodesicTest, ChosenCountFollowsTheDistanceBetweenTwentyAndSixty)
{
    CGeodesic g(sail);
    const Point3i a(200000, 0, 100000);
    struct Case {
        Point3i b;
        int asked;
        int expected;
    };
    // In the third row 350000 units are 35 spacings, hence 36 points. A count given by the caller
    // is not raised to 20, but 1 becomes 2 because both ends are needed.
    const Case cases[] = {
        {Point3i(200030, 0, 100040), 0, 2}, // 50 units: the ends alone
        {Point3i(230000, 0, 100000), 0, 20},
        {Point3i(200000, 0, 450000), 0, 36},
        {Point3i(200000, 0, 1100000), 0, 60}, // 10 m would be 101 points
        {Point3i(200000, 0, 1100000), 7, 7},
        {Point3i(200000, 0, 1100000), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << ", " << c.b.z << " asked " << c.asked);
        int n = c.asked;
        std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, c.b, n, 1.0));
        EXPECT_EQ(n, c.expected);
    }

    // Two points are returned as given, without touching the surface.
    CountingSurface counting;
    Build(counting, 1, Outline{}, Flat(5000));
    CGeodesic onCounting(counting);
    int n = 0;
    // The ends differ by 30 and 40, so they are 50 apart and the chosen count is 2. Their depth of
    // 2 is not replaced by the 5000 of the surface, which agrees with the query count of 0.
    std::unique_ptr<Point3i[]> pts(onCounting.ComputeGeodesic(Point3i(1, 2, 3), Point3i(31, 2, 43), n, 1.0));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pts[0], Point3i(1, 2, 3));
    EXPECT_EQ(pts[1], Point3i(31, 2, 43));
    EXPECT_EQ(counting.queries, 0);
}

TEST_F(CGeodesicTest, GeodesicOnAFlatSailIsTheStraightChord)
{
    CGeodesic g(flat);
    const Point3i a(20000, 5000, 20000), b(280000, 5000, 250000);
    for (double power : {1.0, 2.0}) {
        SCOPED_TRACE(power);
        int n = 0;
        std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, b, n, power));
        ASSERT_EQ(n, 36);
        EXPECT_EQ(pts[0], a);
        EXPECT_EQ(pts[n - 1], b);
        for (int i = 1; i < n - 1; ++i) {
            // The length of the cross product divided by the chord length is the distance of the
            // point from the chord. Three units are allowed because the points have integer
            // coordinates.
            const double offChord = (Point3d(pts[i]) - Point3d(a)).cross_prod(Point3d(b) - Point3d(a)).norm() /
                                    Dist(a, b);
            EXPECT_LE(offChord, 3.0) << i;
            EXPECT_EQ(pts[i].y, 5000) << i;
        }
        // A larger power crowds the points towards a.
        if (power > 1.0) {
            // With power 1 the spacing is even, so only the larger power is checked for a shorter
            // first interval.
            EXPECT_LT(Dist(pts[0], pts[1]), Dist(pts[n - 2], pts[n - 1]));
        }
    }
}

TEST_F(CGeodesicTest, GeodesicOnABellyIsShorterThanTheLiftedChord)
{
    CGeodesic g(sail);
    struct Case {
        const char* name;
        Point3i a;
        Point3i b;
    };
    const Case cases[] = {
        {"across", Point3i(100000, 0, 500000), Point3i(650000, 0, 520000)},
        {"up the sail", Point3i(150000, 0, 100000), Point3i(550000, 0, 800000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are lifted first because the path returns them as given. A depth of 0 would add
        // the climb to the surface to the measured length.
        const Point3i a = OnSurface(sail, c.a), b = OnSurface(sail, c.b);
        int n = 0;
        std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, b, n, 1.0));
        double length = 0.0;
        for (int i = 1; i < n; ++i) {
            length += Dist(pts[i - 1], pts[i]);
            if (i < n - 1) {
                // Lifting a path point again must hardly change its depth, which shows that the
                // relaxed points lie on the surface.
                EXPECT_NEAR(pts[i].y, OnSurface(sail, pts[i]).y, 2) << i;
            }
        }

        int nSurface = 0, nGeo = 0;
        const double lifted = g.ComputeSurfaceDistance(a, b, nSurface);
        const double geodesic = g.ComputeGeoDistance(a, b, nGeo);
        EXPECT_GT(nSurface, 50);
        EXPECT_EQ(nGeo, nSurface);
        // The geodesic distance must lie between two bounds: longer than the straight line through
        // space, as the sail is curved, and shorter than the chord lifted onto the surface.
        EXPECT_GT(geodesic, Dist(a, b));
        EXPECT_LT(geodesic, lifted);
        // The path itself (at most 60 points) is no longer than the lifted chord either.
        EXPECT_LT(length, lifted);
    }
}

TEST_F(CGeodesicTest, ResultRunsUpwardOrForeToAftUnlessItRises)
{
    CGeodesic g(sail);
    struct Case {
        const char* name;
        Point3i a;
        Point3i b;
        bool reversed;
    };
    // A mainly vertical path is turned to run upward. A mainly horizontal one is turned to run
    // fore to aft, unless it rises from a to b, in which case it stays. The last row falls by
    // 50000 but runs 500000 aft, so it keeps its order.
    const Case cases[] = {
        {"head to foot", Point3i(150000, 0, 800000), Point3i(200000, 0, 100000), true},
        {"foot to head", Point3i(200000, 0, 100000), Point3i(150000, 0, 800000), false},
        {"aft to fore falling", Point3i(600000, 0, 450000), Point3i(100000, 0, 400000), true},
        {"aft to fore rising", Point3i(600000, 0, 400000), Point3i(100000, 0, 450000), false},
        {"fore to aft falling", Point3i(100000, 0, 450000), Point3i(600000, 0, 400000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3i a = OnSurface(sail, c.a), b = OnSurface(sail, c.b);
        int n = 0;
        std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, b, n, 1.0));
        // Two-point results are returned as given, so the orientation can only be checked on a
        // longer path.
        ASSERT_GT(n, 2);
        EXPECT_EQ(pts[0], c.reversed ? b : a);
        EXPECT_EQ(pts[n - 1], c.reversed ? a : b);
    }
}

TEST_F(CGeodesicTest, CloseEndsAreMeasuredOverThreePoints)
{
    CGeodesic g(flat);
    const Point3i a(100000, 5000, 100000);
    int n = 0;
    EXPECT_EQ(g.ComputeGeoDistance(a, a, n), 0.0);

    const Point3i b(100048, 5000, 100064); // 80 units away
    n = 0;
    // The differences of 48 and 64 make 80. The distance is measured over at least three points,
    // and the middle one has integer coordinates, hence the tolerance of 1.
    EXPECT_NEAR(g.ComputeGeoDistance(a, b, n), 80.0, 1.0);
    EXPECT_EQ(n, 3);
    // With two points asked for, the surface distance is the plain distance between the ends and
    // comes out exactly.
    n = 2;
    EXPECT_EQ(g.ComputeSurfaceDistance(a, b, n), 80.0);
}

TEST_F(CGeodesicTest, RelaxationStopsAfterThirteenPasses)
{
    // A pass puts each inner point and its slope probe on the surface; the final
    // placement puts each inner point once more. Four points: two inner points.
    CountingSurface counting;
    Build(counting, 2, Outline{}, Belly(30000));
    const Point3i a = OnSurface(counting, Point3i(50000, 0, 50000));
    const Point3i b = OnSurface(counting, Point3i(250000, 0, 250000));
    struct Case {
        double tolerance;
        int maxIterations;
        int queries;
    };
    // Two inner points with two queries each make 4 per pass, and the final placement adds 2. A
    // limit of 12 allows 13 passes, so 13 * 4 + 2 = 54; a limit of -1 leaves the 2 alone. A
    // negative query count marks the case that must stay below the limit.
    const Case cases[] = {
        {1e-300, 12, 13 * 4 + 2}, // never converges: the pass limit ends it
        {1e-300, 3, 4 * 4 + 2},
        {1e-300, -1, 2}, // no relaxation at all
        {2.0, 12, -1}, // the default converges early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tolerance << " " << c.maxIterations);
        TunedGeodesic g(counting);
        g.SetTolerance(c.tolerance);
        g.SetMaxIterations(c.maxIterations);
        // Clears what the OnSurface calls above and the previous case have counted.
        counting.queries = 0;
        int n = 4;
        std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, b, n, 1.0));
        if (c.queries >= 0) {
            EXPECT_EQ(counting.queries, c.queries);
        } else {
            EXPECT_LT(counting.queries, 13 * 4 + 2);
        }
    }
}

TEST_F(CGeodesicTest, ZeroLastButOneSegmentEndsTheRelaxation)
{
    // Power 0.1 over three units truncates both inner points of the start path onto
    // the same spot, one unit before b: the last equation's ratio would be infinite.
    CGeodesic g(flat);
    const Point3i a(100000, 5000, 100000), b(100003, 5000, 100000);
    int n = 4;
    // Raising 1/3 and 2/3 to the power 0.1 gives about 0.896 and 0.960. Over three units that is
    // 2.69 and 2.88, and both are cut to 2.
    std::unique_ptr<Point3i[]> pts(g.ComputeGeodesic(a, b, n, 0.1));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(pts[1], Point3i(100002, 5000, 100000));
    EXPECT_EQ(pts[2], Point3i(100002, 5000, 100000));
}

TEST_F(CGeodesicTest, SpinnakerStepsFollowTheCut)
{
    // The step is read after each call, because GetOffset and ComputeGeodesic choose different
    // ones for a spinnaker: 20 and 50. Without the spinnaker setting GetOffset uses 500.
    TunedGeodesic g(flat);
    EXPECT_FALSE(g.GetSpin());
    Point3i p(100000, 0, 100000);
    EXPECT_TRUE(g.GetOffset(p));
    EXPECT_EQ(p.y, 5000);
    EXPECT_EQ(g.Step(), 500);

    g.SetSpin();
    EXPECT_TRUE(g.GetSpin());
    EXPECT_TRUE(g.GetOffset(p));
    EXPECT_EQ(g.Step(), 20);
    int n = 5;
    std::unique_ptr<Point3i[]> path(g.ComputeGeodesic(Point3i(20000, 0, 20000), Point3i(200000, 0, 250000), n, 1.0));
    EXPECT_EQ(g.Step(), 50);
    // A hybrid cross cut takes the geodesic back to the step of 500 although the spinnaker setting
    // was made before.
    g.SetHybridCross(true);
    n = 5;
    path.reset(g.ComputeGeodesic(Point3i(20000, 0, 20000), Point3i(200000, 0, 250000), n, 1.0));
    EXPECT_EQ(g.Step(), 500);
}

TEST_F(CGeodesicTest, DistancesFallBackToTheStraightLineWhereNothingCanBePlaced)
{
    // A surface that was never built, so no point can be placed on it.
    CubicBezierSurface empty;
    CGeodesic g(empty);
    const Point3i a(0, 0, 0), b(30000, 4000, 40000);
    int n = 0;
    // The fallback is the exact distance between the ends, depth included, about 50160. The count
    // is still set: five spacings make 6 points.
    EXPECT_EQ(g.ComputeSurfaceDistance(a, b, n), Dist(a, b));
    EXPECT_EQ(n, 6);
    n = 0;
    EXPECT_EQ(g.ComputeGeoDistance(a, b, n), Dist(a, b));
}

TEST_F(CGeodesicTest, EdgeLookupsGoThroughTheSurfaceOverrides)
{
    // The one-argument override hides the base class overload that also reports patch and
    // parameter. The using declaration below brings it back into reach.
    class ShiftedLuff : public CubicBezierSurface {
    public:
        Point3i FindLeftAtZ(int z) override { return Point3i(-7, 0, z); }
        using CubicBezierSurface::FindLeftAtZ;
    } shifted;
    Build(shifted, 1, Outline{}, Flat(5000));
    CGeodesic g(shifted);
    // An x of -7 can come only from the override, so the lookup must have gone through the virtual
    // call.
    EXPECT_EQ(g.FindLeftAtZ(1000), Point3i(-7, 0, 1000));
    int patch = -1;
    double t = -1.0;
    // The longer overload is not overridden and finds the real luff at x = 0. With one patch its
    // index is 0, and 150000 is halfway up the 300000 high outline, so the parameter is 0.5.
    EXPECT_EQ(g.FindLeftAtZ(150000, patch, t), Point3i(0, 5000, 150000));
    EXPECT_EQ(patch, 0);
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_EQ(g.FindRightAtZ(150000), Point3i(300000, 5000, 150000));
    EXPECT_EQ(g.FindBottomAtX(75000), Point3i(75000, 5000, 0));
    EXPECT_EQ(g.FindTopAtX(225000), Point3i(225000, 5000, 300000));
}
