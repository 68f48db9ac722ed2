// A radial panel laid flat on a flat test sail, where the flat shape must keep every
// length of the sail: the strip's rows and its fan from a shared start, the runs
// brought to one count, the shared top corner, runs of one point.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using stripfixture::kStripBottom;
using stripfixture::kStripTop;
using Points = std::vector<Point3i>;

struct RadialPanel2dDevelop : stripfixture::PanelSurface {
    void SetUp() override { Build(0.0); }

    // n points up the sail at x from z0 to z1.
    Points Upright(int x, int n, int z0 = kStripBottom, int z1 = kStripTop)
    {
        Points run;
        for (int i = 0; i < n; ++i)
            run.push_back(OnSurface(x, z0 + (z1 - z0) * i / (n - 1)));
        return run;
    }

    void Develop(RadialPanel2d& panel, Points left, Points right)
    {
        panel.SetLeftPoints(left.data(), static_cast<int>(left.size()));
        panel.SetRightPoints(right.data(), static_cast<int>(right.size()));
        panel.DevelopPanel(true, *surface, false, false);
    }
};

// Every side of every triangle is as long flat as on the (flat) sail.
void ExpectSidesKeepTheirLengths(RadialPanel2d& panel, double tol)
{
    int n = 0, nt = 0;
    Point3i* p3 = panel.GetPoints3d(n);
    Point2d* p2 = panel.GetPoints2d(n);
    Point3i* tris = panel.GetTris(nt);
    ASSERT_GT(nt, 0);
    for (int k = 0; k < nt; ++k) {
        const int v[3] = {tris[k].x, tris[k].y, tris[k].z};
        for (int s = 0; s < 3; ++s) {
            const int i = v[s], j = v[(s + 1) % 3];
            ASSERT_LT(std::max(i, j), n);
            EXPECT_NEAR((p2[i] - p2[j]).norm(), (Point3d(p3[i]) - Point3d(p3[j])).norm(), tol)
                << "triangle " << k << " side " << i << "-" << j;
        }
    }
}

} // namespace

TEST_F(RadialPanel2dDevelop, AGoreBetweenTwoRunsUnfoldsRowByRowKeepingItsLengths)
{
    RadialPanel2d panel;
    Develop(panel, Upright(60000, 5), Upright(140000, 5));
    int n = 0, nt = 0;
    panel.GetPoints2d(n);
    Point3i* tris = panel.GetTris(nt);
    EXPECT_EQ(n, 10);
    ASSERT_EQ(nt, 8);
    EXPECT_EQ(tris[0], Point3i(0, 1, 5));
    ExpectSidesKeepTheirLengths(panel, 2.0);
    // The left run starts along +x and the right run lies to its left.
    Point2d* p2 = panel.GetPoints2d(n);
    EXPECT_EQ(p2[0], Point2d(0.0, 0.0));
    EXPECT_NEAR(p2[1].y, 0.0, 1e-9);
    EXPECT_GT(p2[5].y, 0.0);
    EXPECT_NEAR(panel.GetArea(), 80000.0 * 100000.0, 80000.0 * 100000.0 * 1e-3);
}

TEST_F(RadialPanel2dDevelop, RunsFromOneStartFanOutFromThatPoint)
{
    RadialPanel2d panel;
    const Point3i apex = OnSurface(100000, kStripBottom);
    Points left = {apex, OnSurface(60000, 100000), OnSurface(60000, kStripTop)};
    Points right = {apex + Point3i(1, 0, 0), OnSurface(140000, 100000), OnSurface(140000, kStripTop)};
    Develop(panel, left, right);
    int n = 0, nt = 0;
    Point2d* p2 = panel.GetPoints2d(n);
    panel.GetTris(nt);
    EXPECT_EQ(nt, 3);
    EXPECT_EQ(p2[0], Point2d(0.0, 0.0));
    ExpectSidesKeepTheirLengths(panel, 2.0);
}

TEST_F(RadialPanel2dDevelop, TheShorterRunIsBroughtToTheOthersCount)
{
    {
        // A left edge of 4 points against 7 is laid again along the surface from its
        // first point to its last.
        RadialPanel2d panel;
        const Points left = Upright(60000, 4);
        Develop(panel, left, Upright(140000, 7));
        int n = 0;
        Point3i* run = panel.GetPoints3dEdge1(n);
        ASSERT_EQ(n, 7);
        EXPECT_EQ(run[0], left.front());
        EXPECT_EQ(run[6], left.back());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(run[i].x, 60000, 1) << i;
        ExpectSidesKeepTheirLengths(panel, 2.0);
    }
    {
        // A leech's run gains midpoints of its own segments.
        RadialPanel2d panel;
        panel.SetLeech(true);
        const Points right = Upright(140000, 3);
        Develop(panel, Upright(60000, 6), right);
        int n = 0;
        Point3i* run = panel.GetPoints3dEdge2(n);
        ASSERT_EQ(n, 6);
        EXPECT_EQ(run[0], right.front());
        EXPECT_EQ(run[5], right.back());
        ExpectSidesKeepTheirLengths(panel, 2.0);
    }
}

TEST_F(RadialPanel2dDevelop, RunsEndingTogetherShareOneFlatTopCorner)
{
    RadialPanel2d panel;
    Points left = Upright(60000, 4);
    Points right = {OnSurface(140000, kStripBottom), OnSurface(120000, 100000), OnSurface(80000, 130000),
                 left.back() + Point3i(3, 0, 0)};
    Develop(panel, left, right);
    int n = 0;
    Point2d* p2 = panel.GetPoints2d(n);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(p2[7], p2[3]);
}

TEST_F(RadialPanel2dDevelop, ARunOfOnePointMakesOnlyTheTrianglesWhoseCornersExist)
{
    RadialPanel2d panel;
    Develop(panel, Upright(60000, 3), {OnSurface(140000, kStripBottom)});
    int n = 0, nt = 0;
    panel.GetPoints2d(n);
    panel.GetTris(nt);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(nt, 1);
    ExpectSidesKeepTheirLengths(panel, 2.0);

    // Without a right run nothing is laid.
    RadialPanel2d alone;
    Points left = Upright(60000, 3);
    alone.SetLeftPoints(left.data(), 3);
    alone.DevelopPanel(true, *surface, false, false);
    alone.GetPoints2d(n);
    EXPECT_EQ(n, 0);
}

namespace {

// Runs across the belly of a bellied test sail, where a step along a run is longer on
// the surface than its chord.
struct RadialPanel2dDevelopBellied : stripfixture::PanelSurface {
    void SetUp() override { Build(30000.0); }
    Points Across(int z)
    {
        Points run;
        for (int i = 0; i < 5; ++i)
            run.push_back(OnSurface(20000 + 65000 * i, z));
        return run;
    }
};

// The panel with its run counters in reach.
struct CountedPanel : RadialPanel2d {
    int LeechExtra() const { return nLeechExtra; }
    Points Right() const { return edge2; }
};

} // namespace

// Sides are the surface length over five samples, or the geodesic one when asked;
// the even triangles from the third on take their step along the left run as the
// chord rounded to a unit, a foot panel the larger of that and the surface length.
TEST_F(RadialPanel2dDevelopBellied, StepsAlongTheRunAreSurfaceLengthsOrRoundedChords)
{
    struct Case {
        const char* what;
        bool foot;
        bool geodesic;
    };
    for (const Case& c : {Case{"plain", false, false}, Case{"foot panel", true, false},
                          Case{"along geodesics", false, true}}) {
        SCOPED_TRACE(c.what);
        RadialPanel2d panel;
        panel.SetFoot(c.foot);
        panel.SetTriDevelUseGeo(c.geodesic);
        Points left = Across(kStripBottom);
        Points right = Across(kStripTop);
        panel.SetLeftPoints(left.data(), 5);
        panel.SetRightPoints(right.data(), 5);
        panel.DevelopPanel(true, *surface, false, false);
        int n = 0;
        const Point3i* p3 = panel.GetPoints3d(n);
        const Point2d* p2 = panel.GetPoints2d(n);
        ASSERT_EQ(n, 10);
        const auto flat = [&](int i, int j) { return (p2[i] - p2[j]).norm(); };
        const auto onSail = [&](int i, int j) {
            int samples = 5;
            return c.geodesic ? surface->ComputeGeoDistance(p3[i], p3[j], samples)
                              : surface->ComputeSurfaceDistance(p3[i], p3[j], samples);
        };
        const auto chord = [&](int i, int j) {
            return static_cast<double>(modelunits::roundHalfUp((Point3d(p3[i]) - Point3d(p3[j])).norm()));
        };
        ASSERT_GT(onSail(1, 2) - chord(1, 2), 10.0) << "the belly makes the two lengths differ";
        EXPECT_NEAR(flat(0, 1), onSail(0, 1), 1e-6) << "the first triangle's side";
        for (int j = 2; j < 5; ++j)
            EXPECT_NEAR(flat(j - 1, j), c.foot ? std::max(chord(j - 1, j), onSail(j - 1, j)) : chord(j - 1, j), 1e-6)
                << "step " << j;
    }
}

// A spinnaker's run laid again to the other's count takes its points at fractions
// raised to 0.9: they lie wider apart near its start and closer towards its end; any
// other panel's are evenly spread.
TEST_F(RadialPanel2dDevelop, ASpinnakersRunLaidAgainCrowdsTowardsItsEnd)
{
    for (bool spin : {false, true}) {
        SCOPED_TRACE(spin);
        RadialPanel2d panel;
        Points left = Upright(60000, 4);
        Points right = Upright(140000, 7);
        panel.SetLeftPoints(left.data(), 4);
        panel.SetRightPoints(right.data(), 7);
        panel.DevelopPanel(true, *surface, spin, false);
        int n = 0;
        const Point3i* run = panel.GetPoints3dEdge1(n);
        ASSERT_EQ(n, 7);
        const double first = run[1].z - run[0].z;
        const double last = run[6].z - run[5].z;
        if (spin)
            EXPECT_GT(first, 1.2 * last);
        else
            EXPECT_NEAR(first, last, 2.0);
    }
}

// A right run starting on a repeated point loses it when the strip is built; the
// counter of the leech piece it came with stays as it was.
TEST_F(RadialPanel2dDevelop, ARepeatedFirstRightPointIsDroppedWithoutItsCounter)
{
    CountedPanel panel;
    const Point3i q = OnSurface(150000, kStripBottom - 20000);
    Points leech{q, q};
    Points left = Upright(60000, 5);
    Points right = Upright(140000, 5);
    panel.SetLeftPoints(left.data(), 5);
    panel.SetRightPoints(right.data(), 5);
    panel.AddLeechExtra(leech.data(), 2);
    ASSERT_EQ(panel.Right().size(), 7u);
    panel.DevelopPanel(true, *surface, false, false);
    EXPECT_EQ(panel.Right().front(), q);
    EXPECT_NE(panel.Right()[1], q);
    EXPECT_EQ(panel.LeechExtra(), 2);
}
