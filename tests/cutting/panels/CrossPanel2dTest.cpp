// Cross and picture panels: a strip laid flat on a plane and on a bellied surface, its
// edges read from the strip, the mappings between the sail and the flat panel, and the
// detail lines drawn into it.
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/ImagePanel2d.h"

#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::Str;

using namespace stripfixture;

TEST_F(PanelSurface, FlatStripDevelopsToTheSameRectangleFromTheOrigin)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    int n = 0;
    const Point2d* q = panel->GetPoints2d(n);
    ASSERT_EQ(n, 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(q[i], Point2d(i * kStep, 0.0), 1.0)) << i;
        EXPECT_TRUE(Near(q[4 + i], Point2d(i * kStep, kStripTop - kStripBottom), 1.0)) << i;
    }
    // The side edges are laid along the developed sides and end on the corners.
    int nl = 0;
    int nr = 0;
    std::unique_ptr<Point2d[]> left(panel->GetLeft2d(nl));
    std::unique_ptr<Point2d[]> right(panel->GetRight2d(nr));
    ASSERT_EQ(nl, 5);
    ASSERT_EQ(nr, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(Near(left[k], Point2d(0.0, (kStripTop - kStripBottom) * k / 4.0), 1.0)) << k;
        EXPECT_TRUE(Near(right[k], Point2d(3.0 * kStep, (kStripTop - kStripBottom) * k / 4.0), 1.0)) << k;
    }
    EXPECT_EQ(left[4], q[4]);
    EXPECT_EQ(right[4], q[7]);
}

TEST_F(PanelSurface, SpinnakerAndGaffLeftEdgesLieAlongTheFlatSideToo)
{
    Build(0.0);
    for (const bool spin : {false, true})
        for (const bool gaff : {false, true}) {
            std::unique_ptr<ImagePanel2d> panel = Strip(4, spin, gaff);
            int n = 0;
            std::unique_ptr<Point2d[]> left(panel->GetLeft2d(n));
            ASSERT_EQ(n, 5);
            for (int k = 0; k < 5; ++k)
                EXPECT_TRUE(Near(left[k], Point2d(0.0, (kStripTop - kStripBottom) * k / 4.0), 2.0)) << spin << gaff << k;
        }
}

TEST_F(PanelSurface, BelliedStripKeepsEverySideLengthOverTheSurface)
{
    Build(30000.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(6);
    int n = 0;
    int nt = 0;
    const Point3i* P = panel->GetPoints3d(n);
    const Point2d* Q = panel->GetPoints2d(n);
    const Point3i* tris = panel->GetTris(nt);
    ASSERT_EQ(nt, 10);
    for (int k = 0; k < nt; ++k) {
        const int v[3] = {tris[k].x, tris[k].y, tris[k].z};
        for (int s = 0; s < 3; ++s) {
            int steps = 6;
            const double over = surface->ComputeSurfaceDistance(P[v[s]], P[v[(s + 1) % 3]], steps);
            EXPECT_NEAR((Q[v[s]] - Q[v[(s + 1) % 3]]).norm(), over, 1.0) << k << " " << s;
        }
    }
    // The belly makes the flat bottom longer than its chord on the sail.
    int nb = 0;
    std::unique_ptr<Point2d[]> bottom(panel->Get2dBottomPoints(nb));
    ASSERT_EQ(nb, 6);
    EXPECT_GT(bottom[5].x - bottom[0].x, 5.0 * kStep + 100.0);
    // Developing again gives the same flat points.
    const std::vector<Point2d> first(Q, Q + n);
    panel->DevelopPanel(true, *surface, false, false);
    EXPECT_EQ(std::vector<Point2d>(Q, Q + n), first);
}

TEST_F(PanelSurface, SurfacePointsMapIntoThePanelAndBack)
{
    for (const double depth : {0.0, 30000.0}) {
        Build(depth);
        std::unique_ptr<ImagePanel2d> panel = Strip(6);
        // Tight on the plane; on the belly the flat sides are surface lengths, not
        // chords, and the way back ends on the triangle's plane, not on the surface.
        const double tolerance = depth == 0.0 ? 2.0 : 50.0;
        for (const Point3i& at : {Point3i(77000, 0, 71000), Point3i(150000, 0, 100000), Point3i(255000, 0, 140000)}) {
            const Point3i p = OnSurface(at.x, at.z);
            Point2d d;
            ASSERT_TRUE(panel->find2d_from_3d_triangle(p, d, 0.001)) << depth << " " << Str(at);
            Point3i back;
            Point3i triangle;
            ASSERT_TRUE(panel->find3d_from_2d_triangle(d, back, triangle)) << depth << " " << Str(at);
            surface->GetOffset(back);
            EXPECT_TRUE(Near(Point3d(back), Point3d(p), tolerance)) << depth << " " << Str(p) << " " << Str(back);
        }
        // Off the panel: false, out unchanged.
        Point3i out(1, 2, 3);
        Point3i triangle;
        EXPECT_FALSE(panel->find3d_from_2d_triangle(Point2d(-50000.0, 0.0), out, triangle));
        EXPECT_EQ(out, Point3i(1, 2, 3));
        Point2d d;
        EXPECT_FALSE(panel->find2d_from_3d_triangle(OnSurface(20000, 100000), d, 0.001));
    }
}

TEST_F(PanelSurface, AlignLaysTheBottomChordAlongXAndTheCentreIsTheCornersMean)
{
    Build(30000.0);
    // A bottom edge that climbs: its developed chord is not along x before alignment.
    std::vector<Point3i> bottom;
    std::vector<Point3i> top;
    for (int i = 0; i < 5; ++i) {
        bottom.push_back(OnSurface(kStripLeft + i * kStep, kStripBottom + i * 10000));
        top.push_back(OnSurface(kStripLeft + i * kStep, kStripTop));
    }
    std::unique_ptr<ImagePanel2d> panel = MakeStrip(bottom, top);
    panel->DevelopPanel(true, *surface, false, false);
    int n = 0;
    const Point2d* q = panel->GetPoints2d(n);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(q[1].y, q[0].y); // the first segment lies on x, the chord climbs ...
    EXPECT_GT(q[4].y - q[0].y, 1000.0);
    const Point2d chordBefore = q[4] - q[0];
    panel->Align();
    EXPECT_NEAR(q[4].y, q[0].y, 1e-6); // ... until the panel is aligned
    EXPECT_NEAR((q[4] - q[0]).norm(), chordBefore.norm(), 1e-6);
    const Point2d centre = panel->GetCentre2d();
    EXPECT_TRUE(Near(centre, (q[0] + q[4] + q[5] + q[9]) / 4.0, 1e-9));
}

TEST_F(PanelSurface, QuickSideMapsTakeOnlyPointsOutsideTheirSide)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    Point2d d;
    // Forward of the luff-side chord, a quarter up: a quarter up the developed side.
    ASSERT_TRUE(panel->find2d_from_3d_left_simple(Point3i(kStripLeft - 5000, 0, kStripBottom + 25000), d));
    EXPECT_TRUE(Near(d, Point2d(0.0, 25000.0), 1.0));
    EXPECT_FALSE(panel->find2d_from_3d_left_simple(Point3i(kStripLeft, 0, kStripBottom + 25000), d)); // on the chord
    EXPECT_FALSE(panel->find2d_from_3d_left_simple(Point3i(kStripLeft + 5000, 0, kStripBottom + 25000), d)); // inside
    EXPECT_FALSE(panel->find2d_from_3d_left_simple(Point3i(kStripLeft - 5000, 0, kStripTop + 1000), d)); // above
    ASSERT_TRUE(panel->find2d_from_3d_right_simple(Point3i(kStripLeft + 3 * kStep + 5000, 0, kStripTop), d));
    EXPECT_TRUE(Near(d, Point2d(3.0 * kStep, kStripTop - kStripBottom), 1.0));
    EXPECT_FALSE(panel->find2d_from_3d_right_simple(Point3i(kStripLeft + 3 * kStep - 5000, 0, kStripTop - 1000), d));
}

TEST_F(PanelSurface, PointOnASharedTriangleEdgeMapsThroughTheFirstTriangle)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    int nt = 0;
    const Point3i* tris = panel->GetTris(nt);
    int np = 0;
    const Point2d* flat = panel->GetPoints2d(np);
    ASSERT_GE(nt, 2);
    // The two vertices the first two triangles share.
    std::vector<int> shared;
    for (int a : {tris[0].x, tris[0].y, tris[0].z})
        for (int b : {tris[1].x, tris[1].y, tris[1].z})
            if (a == b)
                shared.push_back(a);
    ASSERT_EQ(shared.size(), 2u);
    const Point2d onEdge = (flat[shared[0]] + flat[shared[1]]) / 2.0;
    Point3i out;
    Point3i triangle;
    ASSERT_TRUE(panel->find3d_from_2d_triangle(onEdge, out, triangle));
    EXPECT_EQ(triangle, tris[0]);
}

static_assert(!std::is_copy_constructible_v<ImagePanel2d> && !std::is_copy_assignable_v<ImagePanel2d>,
              "a copied picture panel would free its arrays twice");

TEST_F(PanelSurface, TriangleNormalTakesTheSecondEdgeFirstAndRefusesIndicesOutsideThePanel)
{
    Build(0.0);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    // Points 0 and 1 run along x at the bottom, point 4 stands above point 0: (P4 - P0) x
    // (P1 - P0), height across length, points along +y; the other order would give -y.
    const Point3d n = panel->get_triangle_normal(Point3i(0, 1, 4));
    EXPECT_NEAR(n.x, 0.0, 1e-12);
    EXPECT_NEAR(n.y, 1.0, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    for (const Point3i& outside : {Point3i(0, 1, 8), Point3i(-1, 1, 4), Point3i(0, 8, 4)}) {
        const Point3d zero = panel->get_triangle_normal(outside);
        EXPECT_EQ(zero.norm(), 0.0) << Str(outside);
    }
    ImagePanel2d empty;
    EXPECT_EQ(empty.get_triangle_normal(Point3i(0, 1, 2)).norm(), 0.0);
    const Point2d centre = empty.GetCentre2d();
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
}

TEST(CrossPanel2dTest, EdgesReadFromTheStripWithAndWithoutAClosingTriangle)
{
    std::vector<Point3i> bottom;
    std::vector<Point3i> top;
    for (int i = 0; i < 4; ++i)
        bottom.emplace_back(i * 1000, 0, 0);
    for (int i = 0; i < 5; ++i)
        top.emplace_back(i * 1000, 0, 5000);
    std::unique_ptr<ImagePanel2d> closed = MakeStrip(bottom, top);
    ASSERT_EQ(closed->GetNumTris(), 7);
    int n = 0;
    std::unique_ptr<Point3i[]> b3(closed->Get3dBottomPoints(n));
    ASSERT_EQ(n, 5); // h + 2: the bottom ends with the top's last vertex
    EXPECT_EQ(b3[3], bottom[3]);
    EXPECT_EQ(b3[4], top[4]);
    std::unique_ptr<Point3i[]> t3(closed->Get3dTopPoints(n));
    ASSERT_EQ(n, 4); // stops at the top's second-last vertex
    EXPECT_EQ(t3[3], top[3]);
    std::unique_ptr<Point2d[]> b2(closed->Get2dBottomPoints(n));
    EXPECT_EQ(n, 4);
    std::unique_ptr<Point2d[]> t2(closed->Get2dTopPoints(n));
    EXPECT_EQ(n, 4);

    top.pop_back();
    std::unique_ptr<ImagePanel2d> even = MakeStrip(bottom, top);
    b3.reset(even->Get3dBottomPoints(n));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<Point3i>(b3.get(), b3.get() + n), bottom);
    t3.reset(even->Get3dTopPoints(n));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<Point3i>(t3.get(), t3.get() + n), top);

    // No side edges given: none to copy.
    EXPECT_EQ(even->GetLeft3d(n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(PanelSurface, CutLinesAndTheirBowAgainstTheChord)
{
    Build(0.0);
    // A bottom edge sagging 4000 below its chord in the middle, a straight top.
    constexpr int kSag = 4000;
    std::vector<Point3i> bottom;
    std::vector<Point3i> top;
    for (int i = 0; i < 5; ++i) {
        const int sag = (i == 0 || i == 4) ? 0 : (i == 2 ? kSag : kSag / 2);
        bottom.push_back(OnSurface(kStripLeft + i * kStep, kStripBottom - sag));
        top.push_back(OnSurface(kStripLeft + i * kStep, kStripTop));
    }
    std::vector<Point3i> side = {bottom.front(), top.front()};
    for (const bool withLeft : {true, false}) {
        std::unique_ptr<ImagePanel2d> panel = MakeStrip(bottom, top);
        if (withLeft)
            panel->SetLeftPoints(side.data(), 2);
        panel->DevelopPanel(true, *surface, false, false);
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
        int n = 0;
        ASSERT_NE(panel->GetCutPoints(0, n), nullptr);
        EXPECT_EQ(n, 5);
        const Point2d* topLine = panel->GetCutPoints(2, n);
        // Without a left edge the panel is closed by the bottom's first point.
        ASSERT_EQ(n, withLeft ? 5 : 6) << withLeft;
        int nb = 0;
        EXPECT_EQ(topLine[0] == panel->GetCutPoints(0, nb)[0], !withLeft);
        EXPECT_EQ(panel->GetCutPoints(1, n) != nullptr, withLeft);
        EXPECT_EQ(panel->GetCutPoints(4, n), nullptr);
        EXPECT_EQ(n, 0);
    }

    std::unique_ptr<ImagePanel2d> panel = MakeStrip(bottom, top);
    panel->SetLeftPoints(side.data(), 2);
    panel->DevelopPanel(true, *surface, false, false);
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    // The bottom sags to the right of its run from luff to leech: negative depths,
    // deepest at the middle; the ends are pinned.
    const std::vector<Point2d> sag = panel->GetEdgeDepthFunction(0);
    ASSERT_EQ(sag.size(), 5u);
    EXPECT_EQ(sag.front(), Point2d(0.0, 0.0));
    EXPECT_EQ(sag.back(), Point2d(1.0, 0.0));
    EXPECT_NEAR(sag[2].x, 0.5, 0.01);
    EXPECT_LT(sag[2].y, 0.0);
    EXPECT_NEAR(sag[2].y, -kSag, 0.03 * kSag);
    EXPECT_NEAR(sag[1].y, -kSag / 2.0, 0.05 * kSag);
    // The straight top has no depth.
    for (const Point2d& d : panel->GetEdgeDepthFunction(2))
        EXPECT_NEAR(d.y, 0.0, 1.0);
    // A line of two points has no inner points to measure.
    std::unique_ptr<ImagePanel2d> square =
        MakeStrip({Point3i(0, 0, 0), Point3i(1000, 0, 0)}, {Point3i(0, 0, 1000), Point3i(1000, 0, 1000)});
    square->BuildOutputSimple(nullptr, CPanelSeamData());
    EXPECT_TRUE(square->GetEdgeDepthFunction(0).empty());
}

TEST(CrossPanel2dTest, DetailLinesFollowTheFlippedOutputUnlessAskedNotTo)
{
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    for (const bool flip : {false, true}) {
        settings->SetFlipped(flip);
        std::unique_ptr<ImagePanel2d> panel =
            MakeStrip({Point3i(0, 0, 0), Point3i(1000, 0, 0)}, {Point3i(0, 0, 1000), Point3i(1000, 0, 1000)});
        panel->AddDetailLine(Point2d(100.0, 10.0), Point2d(300.0, 20.0));
        panel->AddDetailLineSimple(Point2d(100.0, 10.0), Point2d(300.0, 20.0), true);
        ASSERT_EQ(panel->GetNumExtraLines(), 2);
        int n = 0;
        std::unique_ptr<Point2d[]> line(panel->GetExtraLine(0, n));
        ASSERT_EQ(n, 2);
        const double sign = flip ? -1.0 : 1.0;
        EXPECT_EQ(line[0], Point2d(sign * 100.0, 10.0));
        EXPECT_EQ(line[1], Point2d(sign * 300.0, 20.0));
        line.reset(panel->GetExtraLine(1, n));
        EXPECT_EQ(line[0], Point2d(100.0, 10.0));
        EXPECT_EQ(panel->GetExtraLine(2, n), nullptr);
    }
    settings->SetFlipped(flipped);
}

} // namespace
