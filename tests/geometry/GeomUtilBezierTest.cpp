// Curve lists queried as one curve, and points found on a list of sextic-bounded
// patches.
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace {

// Owns the curves of a list.
template <class Curve, class P>
struct CurveList {
    explicit CurveList(const std::vector<P>& joints)
    {
        for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
            owned.push_back(std::make_unique<Curve>());
            owned.back()->MakeStraightLine(joints[i], joints[i + 1]);
            curves.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<Curve>> owned;
    std::list<Curve*> curves;
};

using IntList = CurveList<BezierCurve, Point3i>;
using DoubleList = CurveList<BezierCurveD, Point3d>;

// A rising list whose pieces lean more and more towards +x.
const std::vector<Point3i> kRising{Point3i(0, 0, 0), Point3i(10000, 0, 100000), Point3i(30000, 0, 200000),
                                   Point3i(60000, 0, 300000)};

std::vector<Point3d> ToDoubles(const std::vector<Point3i>& pts) { return std::vector<Point3d>(pts.begin(), pts.end()); }

// The flat square patch from (x0, y, 0) to (x0 + 300000, y, 300000).
std::unique_ptr<BezierPatch> FlatPatch(int x0, int y)
{
    BezierCurve bottom, top, left, right;
    bottom.MakeStraightLine(Point3i(x0, y, 0), Point3i(x0 + 300000, y, 0));
    top.MakeStraightLine(Point3i(x0, y, 300000), Point3i(x0 + 300000, y, 300000));
    left.MakeStraightLine(Point3i(x0, y, 0), Point3i(x0, y, 300000));
    right.MakeStraightLine(Point3i(x0 + 300000, y, 0), Point3i(x0 + 300000, y, 300000));
    return std::make_unique<BezierPatch>(&bottom, &top, &left, &right);
}

} // namespace

TEST(GeomUtilBezierTest, PlaneCrossingIsTheFirstInListOrder)
{
    // Up to x = 10000 and back: the vertical plane x = 5000 crosses both pieces.
    IntList folded({Point3i(0, 0, 0), Point3i(10000, 0, 100000), Point3i(0, 0, 200000)});
    Point3i out;
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersect(&folded.curves, Point3i(5000, 0, 0), Point3i(5000, 0, 100000), out));
    EXPECT_NEAR(out.x, 5000, 1);
    EXPECT_NEAR(out.z, 50000, 2);

    IntList rising(kRising);
    ASSERT_TRUE(
        GeomUtil::BezierCurvePlaneIntersect(&rising.curves, Point3i(-100000, 0, 150000), Point3i(100000, 0, 150000), out));
    EXPECT_NEAR(out.x, 20000, 2);
    EXPECT_NEAR(out.z, 150000, 2);
    EXPECT_FALSE(
        GeomUtil::BezierCurvePlaneIntersect(&rising.curves, Point3i(-100000, 0, 350000), Point3i(100000, 0, 350000), out));
    std::list<BezierCurve*> none;
    EXPECT_FALSE(GeomUtil::BezierCurvePlaneIntersect(&none, Point3i(0, 0, 0), Point3i(1, 0, 0), out));
}

TEST(GeomUtilBezierTest, ChainsAreCrossedThroughTheirCurves)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(10000, 0, 100000), Point3i(20000, 0, 200000)};
    BezierChain chain(pts.data(), 3);
    Point3i out;
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersect(&chain, Point3i(-100000, 0, 150000), Point3i(100000, 0, 150000), out));
    EXPECT_NEAR(out.z, 150000, 2);
    EXPECT_NEAR(out.x, 15000, 5);

    std::vector<Point3d> dpts = ToDoubles(pts);
    BezierChainD chainD(dpts.data(), 3);
    Point3d outD;
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersect(&chainD, Point3d(-100000, 0, 50000), Point3d(100000, 0, 50000), outD));
    EXPECT_NEAR(outD.z, 50000, 1e-3);
    EXPECT_NEAR(outD.x, 5000, 5);

    // The 2D form crosses the chain's (x, y) with a line.
    std::vector<Point3d> flat{Point3d(0, 0, 0), Point3d(100000, 20000, 0), Point3d(200000, 0, 0)};
    BezierChainD inPlan(flat.data(), 3);
    Point2d hit;
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersect(&inPlan, Point2d(150000, -50000), Point2d(150000, 50000), hit));
    EXPECT_NEAR(hit.x, 150000, 1e-3);
    EXPECT_GT(hit.y, 0.0);
    EXPECT_FALSE(GeomUtil::BezierCurvePlaneIntersect(&inPlan, Point2d(250000, -50000), Point2d(250000, 50000), hit));
}

TEST(GeomUtilBezierTest, ProjectedCrossingExtendsTheStartButNotTheEnd)
{
    // The first piece runs from (10000, 0, 100000) at a slope of 1 in 10 in x.
    IntList list({Point3i(10000, 0, 100000), Point3i(20000, 0, 200000), Point3i(40000, 0, 300000)});
    std::vector<Point3i> pts{Point3i(10000, 0, 100000), Point3i(20000, 0, 200000), Point3i(30000, 0, 300000)};
    BezierChain chain(pts.data(), 3);
    const Point3i below1(-100000, 0, 50000);
    const Point3i below2(100000, 0, 50000);
    Point3i out;
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersectProjected(&list.curves, below1, below2, out));
    EXPECT_NEAR(out.x, 5000, 2);
    EXPECT_EQ(out.z, 50000);
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersectProjected(&chain, below1, below2, out));
    EXPECT_NEAR(out.x, 5000, 50);
    EXPECT_EQ(out.z, 50000);

    // A crossing on the curves is taken as it is.
    ASSERT_TRUE(GeomUtil::BezierCurvePlaneIntersectProjected(&list.curves, Point3i(-100000, 0, 250000),
                                                             Point3i(100000, 0, 250000), out));
    EXPECT_NEAR(out.x, 30000, 2);

    // Beyond the end only the chord from t = 0.9 to 1 counts: nothing is found above it.
    EXPECT_FALSE(GeomUtil::BezierCurvePlaneIntersectProjected(&list.curves, Point3i(-100000, 0, 350000),
                                                              Point3i(100000, 0, 350000), out));
    std::list<BezierCurve*> none;
    EXPECT_FALSE(GeomUtil::BezierCurvePlaneIntersectProjected(&none, below1, below2, out));
    BezierChain empty;
    EXPECT_FALSE(GeomUtil::BezierCurvePlaneIntersectProjected(&empty, below1, below2, out));
}

TEST(GeomUtilBezierTest, SegmentBetweenTwoLinesIsSampledCurveByCurve)
{
    // Three straight pieces along x in plan (y = 0): a crosses the first at its middle,
    // b the second at its middle; the third lies beyond both.
    std::vector<Point3d> pts{Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(200000, 0, 0), Point3d(300000, 0, 0)};
    BezierChainD chain(pts.data(), 4);
    for (auto it = chain.GetIterBegin(); it != chain.GetIterEnd(); ++it)
        (*it)->MakeStraightLine();
    int m = 12345; // whatever the caller left
    std::unique_ptr<Point2d[]> piece(GeomUtil::BezierCurveSegmentPlanes(&chain, Point2d(50000, -1000), Point2d(50000, 1000),
                                                                        Point2d(150000, -1000), Point2d(150000, 1000), m));
    ASSERT_EQ(m, 22);
    EXPECT_NEAR(piece[0].x, 50000, 1e-6);
    EXPECT_NEAR(piece[10].x, 100000, 1e-6); // the joint, once for each piece
    EXPECT_NEAR(piece[11].x, 100000, 1e-6);
    EXPECT_NEAR(piece[21].x, 150000, 1e-6);
    for (int i = 1; i < m; ++i)
        EXPECT_GE(piece[i].x, piece[i - 1].x);

    BezierChainD empty;
    m = 7;
    EXPECT_EQ(GeomUtil::BezierCurveSegmentPlanes(&empty, Point2d(0, 0), Point2d(1, 0), Point2d(0, 1), Point2d(1, 1), m),
              nullptr);
    EXPECT_EQ(m, 0);
}

TEST(GeomUtilBezierTest, HeightQueriesUseTheCurveSpanningTheHeight)
{
    IntList ints(kRising);
    DoubleList doubles(ToDoubles(kRising));
    struct Case {
        double z;
        Point3i tangent; // dP/dt of a straight piece: its chord
        Point3d point;
    };
    const Case cases[] = {
        {150000, Point3i(20000, 0, 100000), Point3d(20000, 0, 150000)},
        // A joint's height belongs to the earlier piece (t = 1 there).
        {100000, Point3i(10000, 0, 100000), Point3d(10000, 0, 100000)},
        {0, Point3i(10000, 0, 100000), Point3d(0, 0, 0)},
        {300000, Point3i(30000, 0, 100000), Point3d(60000, 0, 300000)},
        // Outside the list.
        {-1, Point3i(), Point3d()},
        {300001, Point3i(), Point3d()},
    };
    for (const Case& c : cases) {
        const Point3i tangent = GeomUtil::BezierListTangentAt(&ints.curves, Point3i(0, 0, static_cast<int>(c.z)));
        EXPECT_NEAR(tangent.x, c.tangent.x, 2) << c.z;
        EXPECT_NEAR(tangent.z, c.tangent.z, 2) << c.z;
        const Point3d p = GeomUtil::BezierListAtZ(doubles.curves, Point3d(0, 0, c.z));
        EXPECT_NEAR(p.x, c.point.x, 1e-3) << c.z;
        EXPECT_NEAR(p.z, c.point.z, 1e-3) << c.z;
    }
    std::list<BezierCurveD*> none;
    EXPECT_EQ(GeomUtil::BezierListAtZ(none, Point3d(0, 0, 5)), Point3d());
}

TEST(GeomUtilBezierTest, ListSamplingStoresJointsOnce)
{
    IntList ints(kRising);
    DoubleList doubles(ToDoubles(kRising));
    int n = 0;
    std::unique_ptr<Point3d[]> a(GeomUtil::BezierListEvaluate(doubles.curves, 0.05, n));
    ASSERT_EQ(n, 61);
    std::unique_ptr<Point3d[]> b(GeomUtil::BezierListEvaluate(ints.curves, 0.05, n));
    ASSERT_EQ(n, 61);
    for (int i = 0; i < 61; ++i) {
        EXPECT_NEAR(a[i].z, i * 5000.0, 1e-6) << i;
        EXPECT_NEAR(b[i].z, i * 5000.0, 1.0) << i;
    }
    EXPECT_EQ(a[20], Point3d(10000, 0, 100000));
    EXPECT_EQ(a[40], Point3d(30000, 0, 200000));

    std::list<BezierCurveD*> none;
    std::unique_ptr<Point3d[]> empty(GeomUtil::BezierListEvaluate(none, 0.05, n));
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(n, 0);
}

TEST(GeomUtilBezierTest, MidLengthPointHalvesTheSampledLength)
{
    DoubleList doubles({Point3d(0, 0, 0), Point3d(0, 0, 100000), Point3d(0, 0, 300000)});
    const Point3d mid = GeomUtil::BezierListEvaluate(doubles.curves, 99.0);
    EXPECT_NEAR(mid.z, 150000, 1e-6);
    std::list<BezierCurveD*> none;
    EXPECT_EQ(GeomUtil::BezierListEvaluate(none, 0.0), Point3d());
}

TEST(GeomUtilBezierTest, SurfacePointComesFromTheFirstPatchHoldingIt)
{
    auto left = FlatPatch(0, 5000);
    auto right = FlatPatch(300000, 8000);
    std::list<BezierPatch*> patches{left.get(), right.get()};
    Point3i out;
    ASSERT_TRUE(GeomUtil::PointOnSurface(&patches, Point2d(450000, 100000), out));
    EXPECT_NEAR(out.y, 8000, 4);
    ASSERT_TRUE(GeomUtil::PointOnSurface(&patches, Point2d(150000, 100000), out));
    EXPECT_NEAR(out.y, 5000, 4);
    EXPECT_FALSE(GeomUtil::PointOnSurface(&patches, Point2d(150000, 400000), out));
    std::list<BezierPatch*> none;
    EXPECT_FALSE(GeomUtil::PointOnSurface(&none, Point2d(150000, 100000), out));
}

TEST(GeomUtilBezierTest, PathOnSurfaceHasOnePointPerStepAndTheEnd)
{
    auto patch = FlatPatch(0, 5000);
    std::list<BezierPatch*> patches{patch.get()};
    struct Case {
        Point3i a, b;
        int step;
        int n;
    };
    const Case cases[] = {
        // Ten steps of 10000 reach b exactly: ten positions walked, then b. (The
        // positions keep off the grid lines of the patch search, which hold no face.)
        {Point3i(31000, 0, 31000), Point3i(31000, 0, 131000), 10000, 11},
        {Point3i(31000, 0, 31000), Point3i(131000, 0, 131000), 10000, 15},
        // Shorter than the step: the start, then the end.
        {Point3i(31000, 0, 31000), Point3i(36000, 0, 31000), 10000, 2},
    };
    for (const Case& c : cases) {
        int n = -1;
        std::unique_ptr<Point3i[]> path(GeomUtil::PointsOnSurface(&patches, c.a, c.b, n, c.step));
        ASSERT_EQ(n, c.n) << c.b.x;
        EXPECT_EQ(path[0].x, c.a.x);
        EXPECT_EQ(path[0].z, c.a.z);
        EXPECT_NEAR(path[n - 1].x, c.b.x, 1);
        EXPECT_NEAR(path[n - 1].z, c.b.z, 1);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(path[i].y, 5000, 4) << i;
    }

    // The end off the surface keeps the array's zero there.
    int n = 0;
    std::unique_ptr<Point3i[]> off(
        GeomUtil::PointsOnSurface(&patches, Point3i(101000, 0, 251000), Point3i(101000, 0, 351000), n, 10000));
    ASSERT_EQ(n, 6);
    EXPECT_NEAR(off[4].z, 291000, 1);
    EXPECT_EQ(off[5], Point3i());
}

// A step whose rounded moves drift off the path (here every move rounds to (1, 0, 0))
// used to walk past b forever and write beyond the array; a step that is not positive
// never moved at all.
TEST(GeomUtilBezierTest, PathWalkStopsWhenItNoLongerClosesOnTheEnd)
{
    auto patch = FlatPatch(0, 5000);
    std::list<BezierPatch*> patches{patch.get()};
    const Point3i a(1000, 0, 1000);
    const Point3i b(3000, 0, 1200);
    int n = 0;
    std::unique_ptr<Point3i[]> path(GeomUtil::PointsOnSurface(&patches, a, b, n, 1));
    const int capacity = static_cast<int>((b - a).norm() + 2);
    ASSERT_GT(n, 1);
    EXPECT_LE(n, capacity);
    EXPECT_EQ(path[n - 2].z, 1000); // the walk kept its height
    EXPECT_NEAR(path[n - 1].x, 3000, 1); // and the end closes the path
    EXPECT_NEAR(path[n - 1].z, 1200, 1);

    for (int step : {0, -5}) {
        n = 99;
        EXPECT_EQ(GeomUtil::PointsOnSurface(&patches, a, b, n, step), nullptr);
        EXPECT_EQ(n, 0);
    }
}
