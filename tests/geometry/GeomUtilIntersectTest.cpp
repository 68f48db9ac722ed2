// Polyline intersections: which segment a first-hit scan reports, crossings at inner
// vertices listed twice by the all-hits forms, the arc length up to a crossing, the
// quadrant filter of the projected line forms, depths of side-view crossings, the
// extension rays, and the farthest crossing of a band.
#include "geometry/GeomUtil.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using testsupport::Within;
using testsupport::SamePath;

namespace {

// A tent: up from (0, 0) to the apex (10, 10), down to (20, 0).
std::vector<Point2d> Tent() { return {{0, 0}, {10, 10}, {20, 0}}; }

} // namespace

TEST(GeomUtilIntersectTest, PolylinesWithoutSegmentsYieldNoHit)
{
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        Point2d p2[1] = {Point2d(5, 5)};
        Point3i p3i[1] = {Point3i(5, 5, 5)};
        Point3d p3d[1] = {Point3d(5, 5, 5)};
        Point2i p2i[1] = {Point2i(5, 5)};
        Point2d* a2 = n ? p2 : nullptr;
        Point3i* a3i = n ? p3i : nullptr;
        Point3d* a3d = n ? p3d : nullptr;
        Point2i* a2i = n ? p2i : nullptr;
        Point2d o2(7, 7);
        Point3i o3i(7, 7, 7);
        Point3d o3d(7, 7, 7);
        double len = 99;
        std::vector<Point2d> hits;

        EXPECT_FALSE(GeomUtil::PolylinePlaneIntersect(a3i, n, Point2d(0, 0), Point2d(10, 10), o3i));
        EXPECT_FALSE(GeomUtil::PolylinePlaneIntersect(a3d, n, Point2d(0, 0), Point2d(10, 10), o3d));
        EXPECT_FALSE(GeomUtil::PolylinePlaneIntersect(a3d, n, Point3d(5, 5, 5), Point3d(1, 0, 0), o3d));
        EXPECT_FALSE(GeomUtil::PolylinePlaneIntersect(a3i, n, Point3i(5, 5, 5), Point3d(1, 0, 0), o3i));
        EXPECT_FALSE(GeomUtil::PolylineProjectedPlaneIntersect(a3d, n, Point3d(5, 5, 5), Point3d(1, 0, 0), o3d));
        EXPECT_FALSE(GeomUtil::PolylineProjectedPlaneIntersect(a3i, n, Point3i(5, 5, 5), Point3d(1, 0, 0), o3i));
        EXPECT_FALSE(GeomUtil::PolylinePlaneIntersects(a3i, n, Point2d(0, 0), Point2d(10, 10), hits));
        EXPECT_FALSE(GeomUtil::PolylineLineIntersect(a2, n, Point2d(0, 0), Point2d(10, 10), o2));
        EXPECT_FALSE(GeomUtil::PolylineLineIntersects(a2, n, Point2d(0, 0), Point2d(10, 10), hits));
        EXPECT_TRUE(hits.empty());
        EXPECT_TRUE(GeomUtil::PolylineLineIntersect(a2, n, Point2d(0, 0), Point2d(10, 10)).empty());
        EXPECT_EQ(GeomUtil::PolylineLineProjectedIntersect(a2, n, Point2d(0, 0), Point2d(10, 10), o2), 0);
        EXPECT_EQ(GeomUtil::PolylineLineProjectedIntersect(a2i, n, Point2i(0, 0), Point2i(10, 10), o2), 0);
        EXPECT_FALSE(GeomUtil::PolylineLineProjectedIntersectClosest(a2, n, Point2d(0, 0), Point2d(10, 10), o2));
        EXPECT_TRUE(GeomUtil::PolylinePolylineIntersect(a2, n, p2, 1).empty());
        EXPECT_TRUE(GeomUtil::ProjectedPolylinePolylineIntersect(a2, n, a2, n).empty());
        EXPECT_TRUE(GeomUtil::ProjectedPolylinePolylineIntersectXZ(a3i, n, a3i, n).empty());
        EXPECT_TRUE(GeomUtil::PolylinePolylineIntersectXZ_pairs(a3d, n, a3d, n).empty());
        EXPECT_TRUE(GeomUtil::RayProjectedPolylineIntersect(a2, n, Point2d(0, 0), Point2d(1, 1)).empty());
        EXPECT_TRUE(GeomUtil::RayProjectedPolylineIntersectXZ(a3i, n, Point3i(0, 0, 0), Point3i(1, 0, 1)).empty());
        EXPECT_EQ(o2, Point2d(7, 7));
        EXPECT_EQ(o3d, Point3d(7, 7, 7));

        for (int form = 0; form < 4; ++form) {
            SCOPED_TRACE(form);
            len = 99;
            bool hit = true;
            if (form == 0)
                hit = GeomUtil::PolylinePlaneIntersect(a3i, n, Point3i(0, 0, 0), Point3i(10, 0, 10), o3i, len);
            if (form == 1)
                hit = GeomUtil::PolylinePlaneIntersect(a3d, n, Point3d(0, 0, 0), Point3d(10, 0, 10), o3d, len);
            if (form == 2)
                hit = GeomUtil::PolylineLineIntersectXZ(a3i, n, Point3i(0, 0, 0), Point3i(10, 0, 10), o3i, len);
            if (form == 3)
                hit = GeomUtil::PolylineLineIntersectYZ(a3i, n, Point3i(0, 0, 0), Point3i(0, 10, 10), o3i, len);
            EXPECT_FALSE(hit);
            EXPECT_EQ(len, 0.0);
        }

        std::vector<Point2d> poly(a2, a2 + n);
        EXPECT_FALSE(GeomUtil::GetIntersectionAtMaxT(Point2d(0, 0), Point2d(10, 10), poly, o2));
        EXPECT_EQ(o2, Point2d(7, 7));
    }
}

TEST(GeomUtilIntersectTest, FirstHitFormsReportTheEarliestSegment)
{
    std::vector<Point2d> tent = Tent();
    Point2d out;
    // The line y = 5 crosses both slopes; the scan stops on the way up.
    ASSERT_TRUE(GeomUtil::PolylineLineIntersect(tent.data(), 3, Point2d(-5, 5), Point2d(25, 5), out));
    EXPECT_TRUE(Within(out, Point2d(5, 5)));

    // The same in 3D against a vertical plane and against a plane with a normal.
    Point3d ridge[3] = {Point3d(0, 1, 0), Point3d(10, 1, 10), Point3d(20, 1, 0)};
    Point3d o3d;
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(ridge, 3, Point2d(-5, 5), Point2d(25, 5), o3d));
    EXPECT_TRUE(Within(o3d, Point3d(5, 1, 5)));
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(ridge, 3, Point3d(0, 0, 5), Point3d(0, 0, 1), o3d));
    EXPECT_TRUE(Within(o3d, Point3d(5, 1, 5)));
    Point3i ridgeI[3] = {Point3i(0, 1, 0), Point3i(10, 1, 10), Point3i(20, 1, 0)};
    Point3i o3i;
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(ridgeI, 3, Point2d(-5, 5), Point2d(25, 5), o3i));
    EXPECT_EQ(o3i, Point3i(5, 1, 5));
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(ridgeI, 3, Point3i(0, 0, 5), Point3d(0, 0, 1), o3i));
    EXPECT_EQ(o3i, Point3i(5, 1, 5));
}

TEST(GeomUtilIntersectTest, AllHitsFormsListAnInnerVertexCrossingTwice)
{
    std::vector<Point2d> tent = Tent();
    // The line y = 10 touches the apex, the end of segment 0 and the start of segment 1.
    std::vector<Point2d> hits;
    ASSERT_TRUE(GeomUtil::PolylineLineIntersects(tent.data(), 3, Point2d(0, 10), Point2d(20, 10), hits));
    EXPECT_TRUE(SamePath(hits, {{10, 10}, {10, 10}}));
    EXPECT_TRUE(SamePath(GeomUtil::PolylineLineIntersect(tent.data(), 3, Point2d(0, 10), Point2d(20, 10)),
                         {{10, 10}, {10, 10}}));
    EXPECT_TRUE(SamePath(GeomUtil::PolylinePolylineIntersect(tent.data(), 3, std::vector<Point2d>{{0, 10}, {20, 10}}.data(), 2),
                         {{10, 10}, {10, 10}}));

    // Against a vertical plane, integer points, appended after what the caller had.
    Point3i ridge[3] = {Point3i(0, 0, 0), Point3i(100, 5, 100), Point3i(200, 0, 0)};
    std::vector<Point2d> plane = {Point2d(-1, -1)};
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersects(ridge, 3, Point2d(0, 100), Point2d(200, 100), plane));
    EXPECT_TRUE(SamePath(plane, {{-1, -1}, {100, 100}, {100, 100}}));
}

// A segment that stops short of an edge by less than the parameter slack still meets
// it, though the two never share a box; one a unit short does not.
TEST(GeomUtilIntersectTest, AllHitsFormKeepsAHitWithinTheSlackBeforeTheSegmentEnd)
{
    std::vector<Point2d> wall = {Point2d(0, 0), Point2d(0, 1000), Point2d(500, 1000)};
    const struct {
        double end;
        size_t hits;
    } cases[] = {{-1e-6, 1}, {0.0, 1}, {-1.0, 0}};
    for (const auto& c : cases) {
        std::vector<Point2d> hits;
        GeomUtil::PolylineLineIntersects(wall.data(), 3, Point2d(-1000, 500), Point2d(c.end, 500), hits);
        ASSERT_EQ(hits.size(), c.hits) << c.end;
        if (c.hits == 1) {
            EXPECT_TRUE(Within(hits[0], Point2d(0, 500))) << c.end;
        }
    }
}

TEST(GeomUtilIntersectTest, VectorFormSortsHitsByDistanceFromTheSegmentStart)
{
    std::vector<Point2d> tent = Tent();
    EXPECT_TRUE(SamePath(GeomUtil::PolylineLineIntersect(tent.data(), 3, Point2d(20, 5), Point2d(0, 5)),
                         {{15, 5}, {5, 5}}));
    std::vector<Point2d> inOrder;
    GeomUtil::PolylineLineIntersects(tent.data(), 3, Point2d(20, 5), Point2d(0, 5), inOrder);
    EXPECT_TRUE(SamePath(inOrder, {{5, 5}, {15, 5}}));
}

TEST(GeomUtilIntersectTest, DoublePlaneTestTruncatesTheLineRunAndAllowsSlackOnlyPastTheEnd)
{
    Point3d seg[2] = {Point3d(-5, 0, 5), Point3d(5, 0, 5)};
    Point3d out;
    // The run b.x - a.x = 0.5 is cut to 0: the plane is x = 0, not the tilted line.
    ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(seg, 2, Point2d(0, 0), Point2d(0.5, 10), out));
    EXPECT_TRUE(Within(out, Point3d(0, 0, 5)));

    struct Case {
        double x;
        bool hit;
    };
    // Segment from x = 0 to x = 10 against the plane x = c: t = c/10.
    Point3d along[2] = {Point3d(0, 0, 0), Point3d(10, 0, 0)};
    for (const Case& c : {Case{10.0005, true}, Case{10.002, false}, Case{0.0, true}, Case{-0.0001, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(GeomUtil::PolylinePlaneIntersect(along, 2, Point2d(c.x, 0), Point2d(c.x, 10), out), c.hit);
        EXPECT_EQ(GeomUtil::PolylinePlaneIntersect(along, 2, Point3d(c.x, 0, 0), Point3d(1, 0, 0), out), c.hit);
    }
}

TEST(GeomUtilIntersectTest, ProjectedPlaneCrossingPrefersTheFirstSegmentsExtension)
{
    struct Case {
        std::vector<Point3d> pts;
        Point3d expected;
    };
    const Point3d p(100, 0, 0);
    const Point3d normal(1, 0, 0);
    const Case cases[] = {
        // Wholly before the plane x = 100: the first segment's line wins although the
        // last segment points straight at the plane.
        {{{0, 0, 0}, {10, 0, 1}, {20, 0, 1}}, {100, 0, 10}},
        // First segment parallel to the plane: the last segment's line is used.
        {{{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, {100, 0, 110}},
        // A real crossing is returned as it is.
        {{{0, 0, 0}, {50, 0, 0}, {150, 0, 100}}, {100, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Str(c.pts));
        std::vector<Point3d> pts = c.pts;
        Point3d out;
        ASSERT_TRUE(GeomUtil::PolylineProjectedPlaneIntersect(pts.data(), 3, p, normal, out));
        EXPECT_TRUE(Within(out, c.expected));
        std::vector<Point3i> ints(pts.begin(), pts.end());
        Point3i outI;
        ASSERT_TRUE(GeomUtil::PolylineProjectedPlaneIntersect(ints.data(), 3, Point3i(p), normal, outI));
        EXPECT_EQ(outI, Point3i(c.expected));
    }
    // Every segment parallel: nothing.
    Point3d flat[3] = {Point3d(0, 0, 0), Point3d(0, 5, 0), Point3d(0, 5, 5)};
    Point3d out;
    EXPECT_FALSE(GeomUtil::PolylineProjectedPlaneIntersect(flat, 3, p, normal, out));
}

TEST(GeomUtilIntersectTest, ArcLengthFormsMeasureUpToTheCrossingOrTheWholeLength)
{
    // Right 100, then up 100, y rising 40 on the first leg.
    Point3i pts[3] = {Point3i(0, 0, 0), Point3i(100, 40, 0), Point3i(100, 40, 100)};
    Point3d ptsD[3] = {Point3d(0, 0, 0), Point3d(100, 40, 0), Point3d(100, 40, 100)};
    const double firstLeg = std::sqrt(100.0 * 100 + 40 * 40);

    struct Case {
        const char* what;
        Point3i a, b;
        bool hit;
        Point3i out;
        double len;
    };
    const Case cases[] = {
        {"across the second leg", {0, 0, 50}, {200, 0, 50}, true, {100, 40, 50}, firstLeg + 50},
        {"line stops short of the polyline", {0, 0, 50}, {50, 0, 50}, false, {}, firstLeg + 100},
        {"first point on the line", {0, 0, -10}, {0, 0, 10}, true, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point3i out;
        double len = -1;
        EXPECT_EQ(GeomUtil::PolylinePlaneIntersect(pts, 3, c.a, c.b, out, len), c.hit);
        EXPECT_NEAR(len, c.len, 1e-9);
        if (c.hit) {
            EXPECT_EQ(out, c.out);
        }
        Point3d outD;
        len = -1;
        EXPECT_EQ(GeomUtil::PolylinePlaneIntersect(ptsD, 3, Point3d(c.a), Point3d(c.b), outD, len), c.hit);
        EXPECT_NEAR(len, c.len, 1e-9);
        if (c.hit) {
            EXPECT_TRUE(Within(outD, Point3d(c.out)));
        }
        len = -1;
        EXPECT_EQ(GeomUtil::PolylineLineIntersectXZ(pts, 3, c.a, c.b, out, len), c.hit);
        EXPECT_NEAR(len, c.len, 1e-9);
        if (c.hit) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(GeomUtilIntersectTest, SideViewSegmentFormsInterpolateTheThirdCoordinate)
{
    Point3i out;
    double len = 0;
    // XZ: the crossing at x = 50 is half way along the first segment: y = 20.
    Point3i xz[2] = {Point3i(0, 0, 0), Point3i(100, 40, 0)};
    ASSERT_TRUE(GeomUtil::PolylineLineIntersectXZ(xz, 2, Point3i(50, 0, -10), Point3i(50, 0, 10), out, len));
    EXPECT_EQ(out, Point3i(50, 20, 0));
    EXPECT_NEAR(len, std::sqrt(50.0 * 50 + 20 * 20), 1e-9);
    // YZ: the crossing at y = 50 carries x, rounded half up (12.5 -> 13).
    Point3i yz[2] = {Point3i(0, 0, 0), Point3i(25, 100, 0)};
    ASSERT_TRUE(GeomUtil::PolylineLineIntersectYZ(yz, 2, Point3i(0, 50, -10), Point3i(0, 50, 10), out, len));
    EXPECT_EQ(out, Point3i(13, 50, 0));
    // Negative fractional offsets round half up too: -2.7 to -3 (not truncated to -2),
    // -2.5 to -2 (not away from zero to -3).
    struct Offset {
        Point3i end;
        int crossX;
        Point3i expected;
    };
    for (const Offset& c : {Offset{Point3i(100, -27, 0), 10, Point3i(10, -3, 0)},
                            Offset{Point3i(100, -5, 0), 50, Point3i(50, -2, 0)},
                            Offset{Point3i(100, 27, 0), 10, Point3i(10, 3, 0)}}) {
        Point3i run[2] = {Point3i(0, 0, 0), c.end};
        ASSERT_TRUE(GeomUtil::PolylineLineIntersectXZ(run, 2, Point3i(c.crossX, 0, -10), Point3i(c.crossX, 0, 10),
                                                      out, len));
        EXPECT_EQ(out, c.expected) << "segment to " << testsupport::Str(c.end);
    }
    // A segment running straight across the side view (only y changes) crosses at its
    // start instead of dividing by its zero projected length.
    Point3i across[3] = {Point3i(0, 0, 0), Point3i(0, 100, 0), Point3i(10, 100, 0)};
    ASSERT_TRUE(GeomUtil::PolylineLineIntersectXZ(across, 3, Point3i(-10, 0, 0), Point3i(10, 0, 0), out, len));
    EXPECT_EQ(out, Point3i(0, 0, 0));
    EXPECT_EQ(len, 0.0);
}

TEST(GeomUtilIntersectTest, ProjectedLineFormsFilterCrossingsByQuadrant)
{
    // A vertical post at x = 0 from y = -1 to 1 meets the x axis at the line's start a.
    Point2d post[2] = {Point2d(0, -1), Point2d(0, 1)};
    struct Case {
        Point2d b;
        int result;
    };
    // Accepted at a only when a - b has no negative component.
    for (const Case& c : {Case{{10, 0}, 0}, Case{{-10, 0}, 1}, Case{{10, 10}, 0}, Case{{-10, -10}, 1}}) {
        SCOPED_TRACE(testsupport::Str(c.b));
        Point2d out(7, 7);
        EXPECT_EQ(GeomUtil::PolylineLineProjectedIntersect(post, 2, Point2d(0, 0), c.b, out), c.result);
        if (c.result) {
            EXPECT_TRUE(Within(out, Point2d(0, 0)));
        }
    }

    // Crossings before and behind a are both on the line; parallel segments give none.
    Point2d pts[4] = {Point2d(8, -1), Point2d(8, 1), Point2d(-3, 1), Point2d(-3, -1)};
    Point2d out;
    ASSERT_EQ(GeomUtil::PolylineLineProjectedIntersect(pts, 4, Point2d(0, 0), Point2d(10, 0), out), 1);
    EXPECT_TRUE(Within(out, Point2d(8, 0)));
    ASSERT_TRUE(GeomUtil::PolylineLineProjectedIntersectClosest(pts, 4, Point2d(0, 0), Point2d(10, 0), out));
    EXPECT_TRUE(Within(out, Point2d(-3, 0)));
    Point2i ptsI[4] = {Point2i(8, -1), Point2i(8, 1), Point2i(-3, 1), Point2i(-3, -1)};
    ASSERT_EQ(GeomUtil::PolylineLineProjectedIntersect(ptsI, 4, Point2i(0, 0), Point2i(10, 0), out), 1);
    EXPECT_TRUE(Within(out, Point2d(8, 0)));
    Point2d parallel[2] = {Point2d(0, 1), Point2d(10, 1)};
    EXPECT_EQ(GeomUtil::PolylineLineProjectedIntersect(parallel, 2, Point2d(0, 0), Point2d(10, 0), out), 0);
    EXPECT_FALSE(GeomUtil::PolylineLineProjectedIntersectClosest(parallel, 2, Point2d(0, 0), Point2d(10, 0), out));
}

TEST(GeomUtilIntersectTest, PolylinePairsListHitsInSegmentPairOrderWithTheirDepths)
{
    // In (x, z) A rises from (0, 0) to (10, 10) and B falls from (0, 10) to (10, 0).
    Point3d A[2] = {Point3d(0, 0, 0), Point3d(10, 100, 10)};
    Point3d B[2] = {Point3d(0, -40, 10), Point3d(10, 60, 0)};
    Point3i Ai[2] = {Point3i(0, 0, 0), Point3i(10, 100, 10)};
    Point3i Bi[2] = {Point3i(0, -40, 10), Point3i(10, 60, 0)};

    auto xz = GeomUtil::PolylinePolylineIntersectXZ(A, 2, B, 2);
    ASSERT_EQ(xz.size(), 1u);
    EXPECT_TRUE(Within(xz[0], Point3d(5, 0, 5)));
    auto xzI = GeomUtil::PolylinePolylineIntersectXZ(Ai, 2, Bi, 2);
    ASSERT_EQ(xzI.size(), 1u);
    EXPECT_EQ(xzI[0], Point3i(5, 0, 5));
    // The integer plain form keeps A's depth.
    auto onA = GeomUtil::PolylinePolylineIntersect(Ai, 2, Bi, 2);
    ASSERT_EQ(onA.size(), 1u);
    EXPECT_EQ(onA[0], Point3i(5, 50, 5));

    auto pairs = GeomUtil::PolylinePolylineIntersectXZ_pairs(A, 2, B, 2);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(Within(pairs[0].first, Point3d(5, 50, 5)));
    EXPECT_TRUE(Within(pairs[0].second, Point3d(5, 10, 5)));
    auto pairsI = GeomUtil::PolylinePolylineIntersectXZ_pairs(Ai, 2, Bi, 2);
    ASSERT_EQ(pairsI.size(), 1u);
    EXPECT_EQ(pairsI[0].first, Point3i(5, 50, 5));
    EXPECT_EQ(pairsI[0].second, Point3i(5, 10, 5));

    // Order: A's segments outside, B's inside.
    std::vector<Point2d> zig = {{0, 0}, {10, 10}, {20, 0}};
    std::vector<Point2d> lines = {{0, 2}, {20, 2}, {20, 8}, {0, 8}};
    EXPECT_TRUE(SamePath(GeomUtil::PolylinePolylineIntersect(zig.data(), 3, lines.data(), 4),
                         {{2, 2}, {8, 8}, {18, 2}, {12, 8}}));
}

TEST(GeomUtilIntersectTest, SideViewDepthsStayOnTheirSegmentsWhereTheProbeCannotTell)
{
    // A segment of constant height: its depth at the crossing is interpolated along it
    // (the horizontal probe would lie along the segment and give 0 or a probe point).
    Point3d flat[2] = {Point3d(0, 0, 5), Point3d(10, 100, 5)};
    Point3d post[2] = {Point3d(5, -40, 0), Point3d(5, 60, 10)};
    auto pairs = GeomUtil::PolylinePolylineIntersectXZ_pairs(flat, 2, post, 2);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(Within(pairs[0].first, Point3d(5, 50, 5)));
    EXPECT_TRUE(Within(pairs[0].second, Point3d(5, 10, 5)));

    // Collinear segments in the side view: the vertical plane through B contains A's
    // segment, so the point of A over the side-view hit (the overlap's far end along
    // B, x = 10) is stored with A's depth there, not the zero point.
    Point3i A[2] = {Point3i(0, 0, 0), Point3i(10, 100, 0)};
    Point3i B[2] = {Point3i(5, 9, 0), Point3i(20, 9, 0)};
    auto onA = GeomUtil::PolylinePolylineIntersect(A, 2, B, 2);
    ASSERT_EQ(onA.size(), 1u);
    EXPECT_EQ(onA[0], Point3i(10, 100, 0));
}

TEST(GeomUtilIntersectTest, ProjectedFormsAddCrossingsOfTheEndExtensions)
{
    // Two short segments whose extensions meet at (2, 2); the crossing is found once
    // from each polyline's side.
    Point2d A[2] = {Point2d(0, 0), Point2d(1, 1)};
    Point2d B[2] = {Point2d(4, 0), Point2d(3, 1)};
    EXPECT_TRUE(GeomUtil::PolylinePolylineIntersect(A, 2, B, 2).empty());
    EXPECT_TRUE(SamePath(GeomUtil::ProjectedPolylinePolylineIntersect(A, 2, B, 2), {{2, 2}, {2, 2}}));
    Point3i Ai[2] = {Point3i(0, 3, 0), Point3i(10, 3, 10)};
    Point3i Bi[2] = {Point3i(40, 0, 0), Point3i(30, 0, 10)};
    auto xz = GeomUtil::ProjectedPolylinePolylineIntersectXZ(Ai, 2, Bi, 2);
    ASSERT_EQ(xz.size(), 2u);
    EXPECT_EQ(xz[0].x, 20);
    EXPECT_EQ(xz[0].z, 20);
    EXPECT_EQ(xz[1].x, 20);
    EXPECT_EQ(xz[1].z, 20);
}

TEST(GeomUtilIntersectTest, RaysKeepCrossingsAheadOfTheirStartAndWithinTheSegment)
{
    struct Case {
        const char* what;
        std::vector<Point2d> pts;
        Point2d b;
        std::vector<Point2d> plain;
        std::vector<Point2d> projected;
    };
    const Case cases[] = {
        // The projected form adds the same point from both end rays, which reach
        // back over the segment.
        {"segment across the ray", {{3, 0}, {3, 10}}, {1, 1}, {{3, 3}}, {{3, 3}, {3, 3}, {3, 3}}},
        {"ray pointing away", {{3, 0}, {3, 10}}, {-1, -1}, {}, {}},
        // The ray passes below the segment; the extension of the polyline beyond its
        // first point reaches it.
        {"segment above the ray's crossing", {{3, 5}, {3, 10}}, {1, 1}, {}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point2d> pts = c.pts;
        EXPECT_TRUE(SamePath(GeomUtil::RayPolylineIntersect(pts.data(), 2, Point2d(0, 0), c.b), c.plain));
        EXPECT_TRUE(SamePath(GeomUtil::RayProjectedPolylineIntersect(pts.data(), 2, Point2d(0, 0), c.b), c.projected));
    }
    Point3i post[2] = {Point3i(30, 7, 0), Point3i(30, 7, 100)};
    auto xz = GeomUtil::RayPolylineIntersectXZ(post, 2, Point3i(0, 0, 0), Point3i(10, 0, 10));
    ASSERT_EQ(xz.size(), 1u);
    EXPECT_EQ(xz[0], Point3i(30, 0, 30));
    Point3i high[2] = {Point3i(30, 7, 50), Point3i(30, 7, 100)};
    EXPECT_TRUE(GeomUtil::RayPolylineIntersectXZ(high, 2, Point3i(0, 0, 0), Point3i(10, 0, 10)).empty());
    auto projected = GeomUtil::RayProjectedPolylineIntersectXZ(high, 2, Point3i(0, 0, 0), Point3i(10, 0, 10));
    ASSERT_EQ(projected.size(), 1u);
    EXPECT_EQ(projected[0], Point3i(30, 0, 30));
}

TEST(GeomUtilIntersectTest, FarthestCrossingAlongTheSegmentWins)
{
    // A zigzag crossing the x axis at x = 2, 7 and 4, in that order.
    std::vector<Point2d> zig = {{2, -1}, {2, 1}, {7, 1}, {7, -1}, {4, -1}, {4, 1}};
    Point2d out;
    ASSERT_TRUE(GeomUtil::GetIntersectionAtMaxT(Point2d(0, 0), Point2d(10, 0), zig, out));
    EXPECT_TRUE(Within(out, Point2d(7, 0)));
    ASSERT_TRUE(GeomUtil::GetIntersectionAtMaxT(Point2d(10, 0), Point2d(0, 0), zig, out));
    EXPECT_TRUE(Within(out, Point2d(2, 0)));
    out = Point2d(9, 9);
    EXPECT_FALSE(GeomUtil::GetIntersectionAtMaxT(Point2d(0, 5), Point2d(10, 5), zig, out));
    EXPECT_EQ(out, Point2d(9, 9));
}

TEST(GeomUtilIntersectTest, BandReportsWhereEitherEdgeLastMeetsThePolyline)
{
    struct Case {
        const char* what;
        std::vector<Point2d> poly;
        Point2d b;
        bool found;
        Point2d out;
    };
    const Case cases[] = {
        // Half-width 10 about the x axis: the slanted edge is met at x = 490 by one
        // side and x = 510 by the other; the farther one counts, either way round.
        {"rising edge", {{400, -100}, {600, 100}}, {1000, 0}, true, {510, 0}},
        {"falling edge", {{600, -100}, {400, 100}}, {1000, 0}, true, {510, 0}},
        {"square edge", {{500, -100}, {500, 100}}, {1000, 0}, true, {500, 0}},
        // The edges are carried 2 m past a; a meeting point beyond 1000 lengths of a-b
        // behind a is not taken.
        {"far behind a", {{-150000, -100}, {-150000, 100}}, {100, 0}, false, {}},
        {"behind a within reach", {{-50000, -100}, {-50000, 100}}, {100, 0}, true, {-50000, 0}},
        {"no direction", {{0, -100}, {0, 100}}, {0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point2d out(7, 7);
        EXPECT_EQ(GeomUtil::GetIntersectionSorrel3(Point2d(0, 0), c.b, out, c.poly, 10.0), c.found);
        if (c.found) {
            EXPECT_TRUE(Within(out, c.out, 1e-6));
        }
    }
}

TEST(GeomUtilIntersectTest, BandAlongALineLastLeavesAPolygonWhereItsFartherEdgeDoes)
{
    // A square with its left side slanting: x = y from (0, 0) to (10, 10).
    const std::vector<Point2d> polygon = {Point2d(0, 0), Point2d(100, 0), Point2d(100, 10), Point2d(10, 10)};
    struct Case {
        Point2d a;
        Point2d b;
        double halfWidth;
        bool found;
        Point2d at;
    };
    const Case cases[] = {
        // Leftwards from inside: the lower edge line (y = 3) meets the slant farther on.
        {Point2d(50, 5), Point2d(40, 5), 2.0, true, Point2d(3, 5)},
        // Rightwards: both edge lines leave through x = 100.
        {Point2d(3, 5), Point2d(40, 5), 2.0, true, Point2d(100, 5)},
        // Pointing away from a polygon it lies beside: nothing ahead of a.
        {Point2d(-50, 5), Point2d(-60, 5), 2.0, false, Point2d(0, 0)},
        // No direction.
        {Point2d(50, 5), Point2d(50, 5), 2.0, false, Point2d(0, 0)},
    };
    for (const Case& c : cases) {
        Point2d out(-1, -1);
        EXPECT_EQ(GeomUtil::GetIntersectionVuvi3(c.a, c.b, out, polygon, c.halfWidth), c.found);
        if (c.found) {
            EXPECT_NEAR(out.x, c.at.x, 1e-9);
            EXPECT_NEAR(out.y, c.at.y, 1e-9);
        }
    }
}
