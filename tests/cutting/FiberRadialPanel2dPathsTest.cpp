// Fibre path points placed on a radial fibre panel developed on a flat test sail: in the
// strip, where a path crosses an edge, off the strip beside an edge, and on the luff.
#include "cutting/FiberRadialPanel2d.h"

#include "geometry/NewArray.h"
#include "geometry/Point3d.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using stripfixture::kBottom;
using stripfixture::kTop;
using testsupport::Near;
using Points = std::vector<Point3i>;

constexpr int kLeftX = 60000;
constexpr int kRightX = 140000;

struct FiberRadialPanel2dPaths : stripfixture::PanelSurface {
    FiberRadialPanel2d panel;

    void SetUp() override
    {
        Build(0.0);
        Points left, right;
        for (int i = 0; i < 5; ++i) {
            left.push_back(OnSurface(kLeftX, kBottom + 25000 * i));
            right.push_back(OnSurface(kRightX, kBottom + 25000 * i));
        }
        panel.SetLeftPoints(left.data(), 5);
        panel.SetRightPoints(right.data(), 5);
        panel.DevelopPanel(true, *surface, false, false);
        // The cut lines the output would give: the developed edges themselves.
        for (int edge : {RadialPanel2d::BOTTOM, RadialPanel2d::LEFT, RadialPanel2d::TOP, RadialPanel2d::RIGHT}) {
            int n = 0;
            std::unique_ptr<Point3i[]> on(RadialPanel2dEdge(edge, n));
            std::vector<Point2d> flat;
            for (int i = 0; i < n; ++i) {
                flat.push_back(Flat(on[i]));
            }
            int m = 0;
            Point2d* line = newarray::Copy(flat, m);
            panel.SetCut(edge, line, m);
        }
    }

    Point3i* RadialPanel2dEdge(int edge, int& n)
    {
        switch (edge) {
        case RadialPanel2d::BOTTOM:
            return panel.Get3dBottomPoints(n);
        case RadialPanel2d::LEFT:
            return panel.GetLeft3d(n);
        case RadialPanel2d::TOP:
            return panel.Get3dTopPoints(n);
        default:
            return panel.GetRight3d(n);
        }
    }

    // The flat place of a sail point of the strip, its edges included (the fibre
    // search takes only points strictly inside a triangle).
    Point2d Flat(const Point3i& p)
    {
        Point2d q;
        Point3i tri;
        EXPECT_TRUE(panel.RadialPanel2d::find2d_from_3d_triangle(p, q, tri));
        return q;
    }
};

TEST_F(FiberRadialPanel2dPaths, PathsCrossingAnEdgeEnterOnItsCutLine)
{
    // From outside the left edge into the strip: the crossing at z = 100000.
    Point2d in;
    ASSERT_TRUE(panel.check_start_intersect(OnSurface(20000, 100000), OnSurface(100000, 100000), in));
    EXPECT_TRUE(Near(in, Flat(OnSurface(kLeftX, 100000)), 2.0));
    Point2d out;
    ASSERT_TRUE(panel.check_end_intersect(OnSurface(100000, 120000), OnSurface(100000, 190000), out));
    EXPECT_TRUE(Near(out, Flat(OnSurface(100000, kTop)), 2.0));
    // A segment inside meets no edge.
    EXPECT_FALSE(panel.check_start_intersect(OnSurface(80000, 80000), OnSurface(120000, 90000), out));
}

TEST_F(FiberRadialPanel2dPaths, EndsOffTheStripGoToTheNearestEdgeOrTheLuff)
{
    Point2d q;
    // On the right edge: placed on its cut line at the same length up it.
    ASSERT_TRUE(panel.check_point_edge(OnSurface(kRightX, 110000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(kRightX, 110000)), 2.0));
    // On the foot: walked along the bottom by x.
    ASSERT_TRUE(panel.check_point_edge(OnSurface(90000, kBottom), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(90000, kBottom)), 2.0));
    // Beside an upright edge the point must lie within the segment's own x span.
    EXPECT_FALSE(panel.check_point_edge(OnSurface(kRightX + 300, 110000), q));
    // Beyond the ends of every edge.
    EXPECT_FALSE(panel.check_point_edge(OnSurface(20000, 20000), q));

    // The luff takes a point within 10 mm of it, not one farther off.
    ASSERT_TRUE(panel.check_luff_edge(OnSurface(kLeftX - 900, 80000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(kLeftX, 80000)), 2.0));
    EXPECT_FALSE(panel.check_luff_edge(OnSurface(kLeftX - 1100, 80000), q));
    // Inside the strip the fibre search maps; off it, with no bulging leech, nothing.
    ASSERT_TRUE(panel.find2d_from_3d_triangle(OnSurface(90000, 95000), q));
    EXPECT_TRUE(Near(q, Flat(OnSurface(90000, 95000)), 2.0));
    EXPECT_FALSE(panel.find2d_from_3d_triangle(OnSurface(kRightX + 5000, 100000), q));
}

} // namespace
