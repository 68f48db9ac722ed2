// Sail geometry carried into a radial panel developed on a flat test sail, where the
// development keeps every distance: mapped points, the inside test and the foot laid
// out again.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/Point3d.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using stripfixture::kStripBottom;
using stripfixture::kStripTop;
using Points = std::vector<Point3i>;
using testsupport::Near;
using testsupport::Str;

using stripfixture::kLeftX;
using stripfixture::kRightX;

struct RadialPanel2dMapping : stripfixture::PanelSurface {
    RadialPanel2d panel;

    void SetUp() override
    {
        Build(0.0);
        Points left = Upright(kLeftX, 5);
        Points right = Upright(kRightX, 5);
        panel.SetLeftPoints(left.data(), 5);
        panel.SetRightPoints(right.data(), 5);
        panel.DevelopPanel(true, *surface, false, false);
    }

    Points Upright(int x, int n, int z0 = kStripBottom, int z1 = kStripTop)
    {
        Points run;
        for (int i = 0; i < n; ++i)
            run.push_back(OnSurface(x, z0 + (z1 - z0) * i / (n - 1)));
        return run;
    }

    // The developed point of developed index i on the sail and in the plane.
    Point3i Sail(int i)
    {
        int n = 0;
        return panel.GetPoints3d(n)[i];
    }
    Point2d Flat(int i)
    {
        int n = 0;
        return panel.GetPoints2d(n)[i];
    }

    // A flat place keeps its distances to three corners that are not in line.
    void ExpectIsometric(const Point3i& p, const Point2d& q)
    {
        for (int corner : {0, 4, 5}) {
            EXPECT_NEAR((q - Flat(corner)).norm(), (Point3d(p) - Point3d(Sail(corner))).norm(), 2.0)
                << "corner " << corner;
        }
    }
};

TEST_F(RadialPanel2dMapping, SailPointsMapToTheirFlatPlaceInBothForms)
{
    // Inside a triangle, on a row between the runs, on a diagonal, on a run and at a
    // corner: the closed strip holds each of them.
    const Point3i inside[] = {
        OnSurface(70000, 63000), OnSurface(120000, 140000), OnSurface(100000, 100000),
        OnSurface(100000, 87500), OnSurface(kLeftX, 90000), OnSurface(kRightX, kStripTop), OnSurface(100000, kStripTop),
    };
    for (const Point3i& p : inside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        Point2d full(-1.0, -1.0), fast(-1.0, -1.0);
        Point3i tri(-1, -1, -1);
        ASSERT_TRUE(panel.find2d_from_3d_triangle(p, full, tri));
        ExpectIsometric(p, full);
        ASSERT_TRUE(panel.find2d_from_3d_triangle_fast(p, fast));
        ExpectIsometric(p, fast);
        // The triangle answered is one of the panel's own.
        int nt = 0;
        Point3i* tris = panel.GetTris(nt);
        EXPECT_TRUE(std::find(tris, tris + nt, tri) != tris + nt);
    }
    Point2d out;
    EXPECT_FALSE(panel.find2d_from_3d_triangle(OnSurface(20000, 100000), out));
    EXPECT_FALSE(panel.find2d_from_3d_triangle_fast(OnSurface(100000, kStripTop + 10), out));
    RadialPanel2d undeveloped;
    EXPECT_FALSE(undeveloped.find2d_from_3d_triangle(OnSurface(100000, 100000), out));
}

// A point off the sail is first carried along its depth line onto the triangle: the
// full form reaches 1 m each way, the quick one 0.1 m and otherwise lays the point off
// as it is, which lands it elsewhere (or nowhere).
TEST_F(RadialPanel2dMapping, TheQuickFormReachesAShorterWayOffTheSail)
{
    const Point3i on = OnSurface(100000, 90000);
    Point2d place;
    Point3i tri;
    ASSERT_TRUE(panel.find2d_from_3d_triangle(on, place, tri));
    struct Case {
        int depth;
        bool quickLandsThere;
    };
    for (const Case c : {Case{5000, true}, Case{-5000, true}, Case{50000, false}, Case{-50000, false}}) {
        SCOPED_TRACE(c.depth);
        const Point3i off = on + Point3i(0, c.depth, 0);
        Point2d full(-1, -1), fast(-1, -1);
        ASSERT_TRUE(panel.find2d_from_3d_triangle(off, full, tri));
        EXPECT_TRUE(Near(full, place, 1.0));
        const bool quick = panel.find2d_from_3d_triangle_fast(off, fast);
        EXPECT_EQ(quick && (fast - place).norm() < 1.0, c.quickLandsThere);
    }
}

TEST_F(RadialPanel2dMapping, InsideTestFollowsTheRunsOutline)
{
    EXPECT_TRUE(panel.inside_test(OnSurface(100000, 100000)));
    EXPECT_TRUE(panel.inside_test(Sail(0)));
    EXPECT_TRUE(panel.inside_test(Sail(9)));
    EXPECT_FALSE(panel.inside_test(OnSurface(200000, 100000)));
    EXPECT_FALSE(panel.inside_test(OnSurface(100000, 20000)));
}

TEST_F(RadialPanel2dMapping, TheFootIsLaidAgainFromTheGivenStart)
{
    // A foot panel: a bottom run along the foot in front of the right run.
    RadialPanel2d foot;
    Points left = Upright(kLeftX, 4);
    Points bottom;
    for (int x = kLeftX; x <= kRightX; x += 20000)
        bottom.push_back(OnSurface(x, kStripBottom + (x - kLeftX) / 10));
    Points right = Upright(kRightX, 3, kStripBottom + 8000);
    foot.SetFoot(true);
    foot.SetLeftPoints(left.data(), static_cast<int>(left.size()));
    foot.SetRightPoints(right.data(), static_cast<int>(right.size()));
    foot.SetBottomPoints(bottom.data(), static_cast<int>(bottom.size()));
    foot.DevelopPanel(true, *surface, false, false);
    int n = 0;
    const int n1 = foot.GetNumEdge1Points();
    const std::vector<Point2d> before(foot.GetPoints2d(n), foot.GetPoints2d(n) + n);

    // A spinnaker keeps its bottom.
    sail.SetSailType(CBasicSail::Spinnaker);
    foot.UpdateFoot(&sail, before[n1] + Point2d(500.0, 700.0));
    EXPECT_EQ(foot.GetPoints2d(n)[n1], before[n1]);

    // On the flat sail the profile is the developed bottom itself: it moves whole.
    sail.SetSailType(CBasicSail::Main);
    const Point2d shift(500.0, 700.0);
    foot.UpdateFoot(&sail, before[n1] + shift);
    Point2d first(0.0, 0.0), moved(0.0, 0.0);
    foot.GetFootPoint(0, first);
    foot.GetFootPoint(1, moved);
    EXPECT_EQ(first, before[n1] + shift);
    EXPECT_LT((moved - shift).norm(), 3.0) << Str(moved);
    const Point2d* after = foot.GetPoints2d(n);
    for (int i = 1; i < static_cast<int>(bottom.size()); ++i)
        EXPECT_LT((after[n1 + i] - (before[n1 + i] + shift)).norm(), 3.0) << i;

    // Without a foot the point asked for stays as given.
    Point2d untouched(1.0, 2.0);
    panel.GetFootPoint(0, untouched);
    EXPECT_EQ(untouched, Point2d(1.0, 2.0));
}

// The foot laid again takes each step's plan length truncated to a whole unit: every
// laid step is as long as the truncated plan length against the step's rise.
TEST_F(RadialPanel2dMapping, TheFootLaidAgainTruncatesEachPlanLength)
{
    RadialPanel2d foot;
    Points left = Upright(kLeftX, 4);
    Points bottom;
    for (int i = 0; i < 5; ++i)
        bottom.push_back(Point3i(kLeftX + 20000 * i, (i % 2) * 3000, kStripBottom + 2000 * i));
    Points right = Upright(kRightX, 3, kStripBottom + 8000);
    foot.SetFoot(true);
    foot.SetLeftPoints(left.data(), static_cast<int>(left.size()));
    foot.SetRightPoints(right.data(), static_cast<int>(right.size()));
    foot.SetBottomPoints(bottom.data(), static_cast<int>(bottom.size()));
    foot.DevelopPanel(true, *surface, false, false);
    sail.SetSailType(CBasicSail::Main);
    int n = 0;
    const int n1 = foot.GetNumEdge1Points();
    foot.UpdateFoot(&sail, Point2d(0.0, 0.0));
    const Point2d* laid = foot.GetPoints2d(n);
    const Point3i* onSail = foot.GetPoints3d(n);
    for (int i = 1; i < 5; ++i) {
        const Point3i step = onSail[n1 + i] - onSail[n1 + i - 1];
        const double plan = std::trunc(std::hypot(step.x, step.y));
        ASSERT_NE(plan, std::hypot(step.x, step.y));
        EXPECT_NEAR((laid[n1 + i] - laid[n1 + i - 1]).norm(), std::hypot(plan, step.z), 1e-6) << i;
    }
}

} // namespace

