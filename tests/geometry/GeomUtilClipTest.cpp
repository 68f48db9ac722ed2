// Clipping and point-in-polygon: side tests, the winding rule with its skipped
// horizontal edges and open outlines, the strict single-crossing probe, strips at a
// coordinate limit, and lines cut to, outside of and around a panel outline.
#include "geometry/GeomUtil.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using testsupport::Within;
using testsupport::AsVector;
using testsupport::SamePath;

namespace {

// The square 0..100 closed by repeating its first point.
std::vector<Point2d> ClipSquare() { return {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}; }

} // namespace

TEST(GeomUtilClipTest, SideOfALineWithToleranceAndEnds)
{
    struct Case {
        Point2d p;
        double tol;
        int side;
    };
    // Directed line (0, 0) -> (10, 0): v = 10 * p.y.
    const Case cases[] = {
        {{5, 1}, 0, 1},     {{5, -1}, 0, -1},   {{5, 0}, 0, 0},     {{5, 1}, 10, 0},
        {{5, 1.01}, 10, 1}, {{5, -2}, 10, -1},  {{0, 0}, -1, 0},    {{10, 0}, -1, 0},
        {{20, 0}, -1, 1}, // on the line beyond b: v = 0 > tol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Str(c.p) + " tol " + std::to_string(c.tol));
        EXPECT_EQ(GeomUtil::IsPointLeft(c.p, Point2d(0, 0), Point2d(10, 0), c.tol), c.side);
    }
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2i(5, 1), Point2i(0, 0), Point2i(10, 0)), 1);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2i(5, -1), Point2i(0, 0), Point2i(10, 0)), -1);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2i(10, 0), Point2i(0, 0), Point2i(10, 0)), 0);
}

TEST(GeomUtilClipTest, SideOfAPolylineUsesTheSegmentSpanningTheX)
{
    Point2d pts[3] = {Point2d(0, 0), Point2d(10, 0), Point2d(20, 10)};
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(5, 1), pts, 3, 0), 1);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(15, 0), pts, 3, 0), -1);
    // No segment spans x = 25: the last one decides (the first would say left).
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(25, 5), pts, 3, 0), -1);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(5, 1), pts, 2, 0), 1);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(5, 1), pts, 1, 0), 0);
    EXPECT_EQ(GeomUtil::IsPointLeft(Point2d(5, 1), nullptr, 0, 0), 0);
}

TEST(GeomUtilClipTest, PointInPerimeterFollowsTheWindingRule)
{
    std::vector<Point2d> square = ClipSquare();
    std::vector<Point2d> open(square.begin(), square.end() - 1);
    std::vector<Point2d> diamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    std::vector<Point2d> clockwise(square.rbegin(), square.rend());
    struct Case {
        const char* what;
        const std::vector<Point2d>* outline;
        Point2d p;
        int result;
    };
    const Case cases[] = {
        {"inside", &square, {50, 50}, 1},
        {"outside", &square, {150, 50}, -1},
        {"on a side edge", &square, {100, 50}, 0},
        {"vertex ending an edge that brackets its height", &square, {100, 0}, 0},
        // Horizontal edges bracket no height: they are skipped, so a point on the
        // bottom edge reads inside and one on the top edge outside.
        {"on the bottom edge", &square, {50, 0}, 1},
        {"on the top edge", &square, {50, 100}, -1},
        // The half-open rule does not hang on the outline's direction, and the lowest
        // vertex ends an edge that brackets its height.
        {"on the bottom edge, clockwise", &clockwise, {50, 0}, 1},
        {"on the top edge, clockwise", &clockwise, {50, 100}, -1},
        {"topmost vertex", &diamond, {0, 10}, -1},
        {"bottommost vertex", &diamond, {0, -10}, 0},
        {"inside the diamond", &diamond, {1, 1}, 1},
        // Without the closing edge only the right side is crossed.
        {"left of an open outline", &open, {-50, 50}, 1},
        {"left of the closed outline", &square, {-50, 50}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point2d> outline = *c.outline;
        EXPECT_EQ(GeomUtil::PointInPerimeter(outline.data(), static_cast<int>(outline.size()), c.p), c.result);
        std::vector<Point2i> ints;
        for (const Point2d& q : outline)
            ints.push_back(Point2i(static_cast<int>(q.x), static_cast<int>(q.y)));
        EXPECT_EQ(GeomUtil::PointInPerimeter(ints.data(), static_cast<int>(ints.size()),
                                             Point2i(static_cast<int>(c.p.x), static_cast<int>(c.p.y))),
                  c.result);
    }
    EXPECT_EQ(GeomUtil::PointInPerimeter(square.data(), 1, Point2d(0, 0)), -1);
    EXPECT_EQ(GeomUtil::PointInPerimeter(static_cast<Point2d*>(nullptr), 0, Point2d(0, 0)), -1);
}

TEST(GeomUtilClipTest, InsidePolygonNeedsExactlyOneCrossingOfItsProbe)
{
    // Open outlines: insidePolygon adds the closing edge itself.
    std::vector<Point2d> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // A square with a notch cut in from the right between heights 10 and 20.
    std::vector<Point2d> notched = {{0, 0}, {30, 0}, {30, 10}, {5, 10}, {5, 20}, {30, 20}, {30, 30}, {0, 30}};
    struct Case {
        const char* what;
        std::vector<Point2d> outline;
        Point2d p;
        bool inside;
    };
    const Case cases[] = {
        {"inside", square, {50, 50}, true},
        {"outside", square, {150, 50}, false},
        {"below the notch", notched, {15, 5}, true},
        // The probe runs down through the notch: three crossings, an odd count, but
        // not exactly one.
        {"above the notch", notched, {15, 25}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point2d> outline = c.outline;
        EXPECT_EQ(GeomUtil::insidePolygon(outline.data(), static_cast<int>(outline.size()), c.p), c.inside);
    }
    std::vector<Point2d> closedNotch = notched;
    closedNotch.push_back(notched[0]);
    EXPECT_EQ(GeomUtil::PointInPerimeter(closedNotch.data(), 9, Point2d(15, 25)), 1);
    EXPECT_FALSE(GeomUtil::insidePolygon(square.data(), 1, Point2d(0, 0)));
}

TEST(GeomUtilClipTest, PolygonAreaIsAbsoluteAndNeedsThreePoints)
{
    std::vector<Point2d> ccw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<Point2d> cw(ccw.rbegin(), ccw.rend());
    std::vector<Point2d> closed = ClipSquare();
    std::vector<Point2d> tri = {{0, 0}, {4, 0}, {0, 3}};
    EXPECT_DOUBLE_EQ(GeomUtil::GetPolygonArea(ccw.data(), 4), 100.0);
    EXPECT_DOUBLE_EQ(GeomUtil::GetPolygonArea(cw.data(), 4), 100.0);
    EXPECT_DOUBLE_EQ(GeomUtil::GetPolygonArea(closed.data(), 5), 10000.0);
    EXPECT_DOUBLE_EQ(GeomUtil::GetPolygonArea(tri.data(), 3), 6.0);
    EXPECT_EQ(GeomUtil::GetPolygonArea(tri.data(), 2), 0.0);
    EXPECT_EQ(GeomUtil::GetPolygonArea(nullptr, 0), 0.0);
}

namespace {

// Runs every strip form on a polyline whose limited coordinate takes the values
// given, the other coordinates rising by 10 a point, and returns the limited
// coordinates kept; every form must agree.
std::vector<double> Strip(const std::vector<double>& values, double limit, bool below)
{
    const int n = static_cast<int>(values.size());
    std::vector<std::vector<double>> results;
    // m by reference: it is read after the strip call has written it.
    auto collect = [&](auto* returned, const int& m, auto coord) {
        const std::unique_ptr<std::remove_reference_t<decltype(*returned)>[]> out(returned);
        std::vector<double> r;
        for (int i = 0; i < m; ++i)
            r.push_back(coord(out[i]));
        EXPECT_NE(out, nullptr);
        results.push_back(r);
    };
    std::vector<Point3i> zi, xi;
    std::vector<Point3d> zd, xd;
    std::vector<Point2d> x2, y2;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        zi.push_back(Point3i(10 * i, 3, static_cast<int>(v)));
        zd.push_back(Point3d(10 * i, 3, v));
        xi.push_back(Point3i(static_cast<int>(v), 3, 10 * i));
        xd.push_back(Point3d(v, 3, 10 * i));
        x2.push_back(Point2d(v, 10 * i));
        y2.push_back(Point2d(10 * i, v));
    }
    const int li = static_cast<int>(limit);
    auto z = [](const auto& p) { return static_cast<double>(p.z); };
    auto x = [](const auto& p) { return static_cast<double>(p.x); };
    auto y = [](const auto& p) { return static_cast<double>(p.y); };
    int m = -1;
    if (below) {
        collect(GeomUtil::StripBelowZ(zi.data(), n, li, m), m, z);
        collect(GeomUtil::StripBelowZ(zd.data(), n, limit, m), m, z);
        collect(GeomUtil::StripBelowX(xi.data(), n, li, m), m, x);
        collect(GeomUtil::StripBelowX(xd.data(), n, limit, m), m, x);
        collect(GeomUtil::StripBelowX(x2.data(), n, limit, m), m, x);
        collect(GeomUtil::StripBelowY(y2.data(), n, limit, m), m, y);
    } else {
        collect(GeomUtil::StripAboveZ(zi.data(), n, li, m), m, z);
        collect(GeomUtil::StripAboveZ(zd.data(), n, limit, m), m, z);
        collect(GeomUtil::StripAboveX(xi.data(), n, li, m), m, x);
        collect(GeomUtil::StripAboveX(xd.data(), n, limit, m), m, x);
        collect(GeomUtil::StripAboveX(x2.data(), n, limit, m), m, x);
        collect(GeomUtil::StripAboveY(y2.data(), n, limit, m), m, y);
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << "form " << i;
    return results[0];
}

} // namespace

TEST(GeomUtilClipTest, StripsKeepOneSideWithTheCrossingsOfTheLimit)
{
    struct Case {
        const char* what;
        std::vector<double> values;
        bool below;
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"out and back", {0, 10, 20, 10, 0}, true, {5, 10, 20, 10, 5}},
        {"wholly below the limit", {0, 1, 2}, true, {}},
        {"wholly above: a copy", {6, 10, 8}, true, {6, 10, 8}},
        {"above keeps the low side", {0, 10, 20, 10, 0}, false, {0, 5, 5, 0}},
        // Re-entering exactly at the limit adds no crossing; leaving from a point on
        // the limit repeats that point as its crossing.
        {"re-entry at the limit", {10, 0, 5, 10}, true, {10, 5, 5, 10}},
        {"leaving from the limit", {10, 5, 0}, true, {10, 5, 5}},
        {"starting on the stripped side", {0, 10}, true, {5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Strip(c.values, 5, c.below), c.kept);
    }
}

TEST(GeomUtilClipTest, StripCrossingsInterpolateTheOtherCoordinates)
{
    Point3i pts[2] = {Point3i(0, 0, 0), Point3i(100, 50, 10)};
    int m = 0;
    std::unique_ptr<Point3i[]> kept(GeomUtil::StripBelowZ(pts, 2, 5, m));
    EXPECT_TRUE(SamePath(AsVector(kept, m), {{50, 25, 5}, {100, 50, 10}}, 0));
    Point2d flat[2] = {Point2d(0, 0), Point2d(100, 10)};
    std::unique_ptr<Point2d[]> cut(GeomUtil::StripAboveY(flat, 2, 2.5, m));
    EXPECT_TRUE(SamePath(AsVector(cut, m), {{0, 0}, {25, 2.5}}));
    // Null or empty input: an empty array, still allocated.
    m = 7;
    std::unique_ptr<Point2d[]> none(GeomUtil::StripBelowX(static_cast<Point2d*>(nullptr), 0, 1.0, m));
    EXPECT_EQ(m, 0);
    EXPECT_NE(none, nullptr);
}

TEST(GeomUtilClipTest, LineCutToPerimeterKeepsItsFirstRunInside)
{
    struct Case {
        const char* what;
        std::vector<Point2d> line;
        std::vector<Point2d> run;
        bool cut;
    };
    const Case cases[] = {
        {"enters and leaves", {{-50, 50}, {50, 50}, {50, 150}}, {{0, 50}, {50, 50}, {50, 100}}, true},
        {"one segment through both sides", {{-50, 50}, {150, 50}}, {{0, 50}, {100, 50}}, true},
        {"the same walked back", {{150, 50}, {-50, 50}}, {{100, 50}, {0, 50}}, true},
        {"starts inside and stays", {{10, 10}, {20, 20}, {30, 30}}, {{10, 10}, {20, 20}, {30, 30}}, false},
        {"misses", {{-50, 50}, {-10, 50}}, {}, false},
        // A line vertex on the outline: the next segment's hit repeats it and is not
        // taken as a second crossing.
        {"vertex on the outline", {{-50, 50}, {0, 50}, {50, 50}, {50, 150}},
         {{0, 50}, {0, 50}, {50, 50}, {50, 100}}, true},
        // Through a corner of the outline, reported by both edges meeting there: one
        // crossing, not a run of two equal points.
        {"through a corner", {{-50, -50}, {50, 50}}, {{0, 0}, {50, 50}}, true},
        {"touching a corner from outside", {{-50, 50}, {50, -50}}, {}, false},
    };
    std::vector<Point2d> square = ClipSquare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool cut = false;
        EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(c.line, square, cut), c.run));
        EXPECT_EQ(cut, c.cut);
        EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(c.line, square), c.run));
    }
    bool cut = true;
    EXPECT_TRUE(GeomUtil::GetPolylineCutToPerimeter({{10, 10}, {20, 20}}, square, cut).size() == 2);
    EXPECT_TRUE(cut) << "cut is never cleared";
    EXPECT_TRUE(GeomUtil::GetPolylineCutToPerimeter({}, square).empty());
    EXPECT_TRUE(GeomUtil::GetPolylineCutToPerimeter({{10, 10}, {20, 20}}, {}).empty());
}

namespace {

// A regular octagon about (50.3, 50.7), turned by rot, closed; the line runs through its
// opposite vertices 2 and 6, half its length beyond each.
struct ClipOctagonDiagonal {
    std::vector<Point2d> outline, line;
    Point2d v2, v6;
};

ClipOctagonDiagonal MakeClipOctagonDiagonal(double rot)
{
    ClipOctagonDiagonal o;
    for (int i = 0; i < 8; ++i) {
        const double a = rot + 2.0 * std::numbers::pi * i / 8.0;
        o.outline.emplace_back(50.3 + 30.1 * std::cos(a), 50.7 + 30.1 * std::sin(a));
    }
    o.outline.push_back(o.outline.front());
    o.v2 = o.outline[2];
    o.v6 = o.outline[6];
    o.line = {o.v2 + (o.v2 - o.v6) * 0.5, o.v6 + (o.v6 - o.v2) * 0.5};
    return o;
}

} // namespace

TEST(GeomUtilClipTest, ALineThroughTwoVerticesIsCutOnceAtEach)
{
    // Each vertex is worked out by both edges meeting there, and at these turns the two
    // results differ in their last bits: still one crossing each, so the cut is the
    // diagonal, not nothing.
    for (double rot : {0.359, 0.655, 0.766, 0.951, 1.099, 1.21, 1.543}) {
        SCOPED_TRACE(rot);
        const ClipOctagonDiagonal o = MakeClipOctagonDiagonal(rot);
        bool cut = false;
        EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(o.line, o.outline, cut), {o.v2, o.v6}, 1e-9));
        EXPECT_TRUE(cut);
        const auto runs = GeomUtil::GetPolylinesCutToPerimeter(o.line, o.outline);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_TRUE(SamePath(runs[0], {o.v2, o.v6}, 1e-9));
    }
}

TEST(GeomUtilClipTest, SideViewCutCarriesHitsOntoThe3DSegments)
{
    std::vector<Point2d> square = ClipSquare();
    // In (x, z) the polyline enters at x = 0, half way along its first segment.
    Point3i pts[3] = {Point3i(-50, 0, 50), Point3i(50, 100, 50), Point3i(50, 100, 150)};
    EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(pts, 3, square),
                         {{0, 50, 50}, {50, 100, 50}, {50, 100, 100}}, 0));
    Point3d ptsD[3] = {Point3d(-50, 0, 50), Point3d(50, 100, 50), Point3d(50, 100, 150)};
    EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(ptsD, 3, square),
                         {{0, 50, 50}, {50, 100, 50}, {50, 100, 100}}));

    // Cutting the corner: two hits 0.014 apart. The double form takes them as one
    // crossing (closer than 0.1), so the segment's end follows; the 2D form returns both.
    Point3d corner[2] = {Point3d(-0.02, 0, 0.03), Point3d(0.04, 0, -0.03)};
    std::vector<Point3d> merged = GeomUtil::GetPolylineCutToPerimeter(corner, 2, square);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_TRUE(Within(merged[0], Point3d(0, 0, 0.01), 1e-12));
    EXPECT_TRUE(Within(merged[1], corner[1]));
    EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter({{-0.02, 0.03}, {0.04, -0.03}}, square),
                         {{0, 0.01}, {0.01, 0}}, 1e-12));

    // A single point is kept when inside; nothing from an empty polyline or perimeter.
    Point3i one[1] = {Point3i(10, 5, 10)};
    EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToPerimeter(one, 1, square), {{10, 5, 10}}, 0));
    EXPECT_TRUE(GeomUtil::GetPolylineCutToPerimeter(one, 1, {}).empty());
    EXPECT_TRUE(GeomUtil::GetPolylineCutToPerimeter(static_cast<Point3d*>(nullptr), 0, square).empty());
}

TEST(GeomUtilClipTest, EveryRunInsideIsReturned)
{
    std::vector<Point2d> square = ClipSquare();
    struct Case {
        const char* what;
        std::vector<Point2d> line;
        std::vector<std::vector<Point2d>> runs;
    };
    const Case cases[] = {
        {"in and out twice", {{-50, 20}, {150, 20}, {150, 80}, {-50, 80}},
         {{{0, 20}, {100, 20}}, {{100, 80}, {0, 80}}}},
        // Line points closer than 5 to the last one stored are not stored.
        {"crowded points", {{-50, 50}, {50, 50}, {52, 50}, {150, 50}}, {{{0, 50}, {50, 50}, {100, 50}}}},
        {"inside throughout", {{10, 10}, {90, 90}}, {{{10, 10}, {90, 90}}}},
        // Leaving the outline from a point on it is a touch, not an entry.
        {"leaving from the outline", {{0, 50}, {-50, 50}}, {}},
        {"entering from the outline", {{0, 50}, {50, 50}, {150, 50}}, {{{0, 50}, {50, 50}, {100, 50}}}},
        // A line point kept 2 short of the outline: the way out just after it is a
        // crossing of its own, not a repeat, or the rest of the line would count as inside.
        {"way out just past a kept point", {{50, 50}, {98, 50}, {150, 50}, {150, 20}, {50, 20}},
         {{{50, 50}, {98, 50}, {100, 50}}, {{100, 20}, {50, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto runs = GeomUtil::GetPolylinesCutToPerimeter(c.line, square);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_TRUE(SamePath(runs[i], c.runs[i]));
    }
    EXPECT_TRUE(GeomUtil::GetPolylinesCutToPerimeter({}, square).empty());
}

TEST(GeomUtilClipTest, LineCutOutsidePerimeterKeepsItsFirstRunOutside)
{
    std::vector<Point2d> square = ClipSquare();
    struct Case {
        const char* what;
        std::vector<Point2d> line;
        std::vector<Point2d> run;
    };
    const Case cases[] = {
        {"enters", {{-50, 50}, {50, 50}, {50, 150}}, {{-50, 50}, {0, 50}}},
        {"passes through in one segment", {{-50, 50}, {150, 50}}, {{-50, 50}, {0, 50}}},
        {"starts inside", {{50, 50}, {150, 50}, {150, 150}}, {{100, 50}, {150, 50}, {150, 150}}},
        {"never meets it", {{-50, 50}, {-50, 150}}, {{-50, 50}, {-50, 150}}},
        {"wholly inside", {{10, 10}, {90, 90}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SamePath(GeomUtil::GetPolylineCutToOutsidePerimeter(c.line, square), c.run));

        int n = static_cast<int>(c.line.size());
        testsupport::OwnedArray<Point2d> pts(new Point2d[n]);
        std::copy(c.line.begin(), c.line.end(), pts.get());
        const bool changed = GeomUtil::GetPolylineCutToOutsidePerimeter(pts.Ref(), n, square);
        EXPECT_EQ(changed, c.run != c.line);
        EXPECT_TRUE(SamePath(AsVector(pts, n), c.run));
        EXPECT_EQ(pts.get() == nullptr, c.run.empty());
    }
}

TEST(GeomUtilClipTest, SimpleDifferenceRemovesThePartInsideTheRegion)
{
    std::vector<Point2d> region = ClipSquare();
    struct Case {
        const char* what;
        std::vector<Point2d> line;
        std::vector<Point2d> path;
        bool join;
        std::vector<Point2d> result;
    };
    const std::vector<Point2d> around = {{0, 50}, {0, 0}, {100, 0}, {100, 50}};
    const Case cases[] = {
        {"through, not joined", {{-50, 50}, {50, 50}, {150, 50}}, around, false, {{-50, 50}, {0, 50}}},
        {"through, joined along the path",
         {{-50, 50}, {50, 50}, {150, 50}},
         around,
         true,
         {{-50, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}, {150, 50}}},
        // The path runs against the polyline: it is turned round before use.
        {"path given backwards",
         {{-50, 50}, {50, 50}, {150, 50}},
         {{100, 50}, {100, 0}, {0, 0}, {0, 50}},
         true,
         {{-50, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}, {150, 50}}},
        {"starting inside, joined", {{50, 50}, {150, 50}}, {{50, 100}, {100, 50}}, true,
         {{50, 100}, {100, 50}, {150, 50}}},
        {"ending inside, joined", {{-50, 50}, {50, 50}}, {{0, 50}, {50, 100}}, true,
         {{-50, 50}, {0, 50}, {50, 100}}},
        {"starting inside, not joined: the outside tail", {{50, 50}, {150, 50}}, {{50, 100}, {100, 50}}, false,
         {{100, 50}, {150, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point2d> pts = c.line;
        EXPECT_TRUE(GeomUtil::GetPolylineSimpleDifference(pts, region, c.path, c.join));
        EXPECT_TRUE(SamePath(pts, c.result));

        int n = static_cast<int>(c.line.size());
        testsupport::OwnedArray<Point2d> arr(new Point2d[n]);
        std::copy(c.line.begin(), c.line.end(), arr.get());
        EXPECT_TRUE(GeomUtil::GetPolylineSimpleDifference(arr.Ref(), n, region, c.path, c.join));
        EXPECT_TRUE(SamePath(AsVector(arr, n), c.result));
    }
}

TEST(GeomUtilClipTest, SimpleDifferenceLeavesAPolylineClearOfTheRegionAlone)
{
    std::vector<Point2d> region = ClipSquare();
    std::vector<Point2d> path = {{0, 0}, {0, 100}};
    int n = 2;
    testsupport::OwnedArray<Point2d> arr(new Point2d[2]{Point2d(-50, 0), Point2d(-50, 100)});
    Point2d* before = arr.get();
    EXPECT_FALSE(GeomUtil::GetPolylineSimpleDifference(arr.Ref(), n, region, path, true));
    EXPECT_EQ(arr.get(), before);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(arr[0], Point2d(-50, 0));
    EXPECT_EQ(arr[1], Point2d(-50, 100));
    EXPECT_FALSE(GeomUtil::GetPolylineSimpleDifference(arr.Ref(), n, region, {}, true));
    EXPECT_FALSE(GeomUtil::GetPolylineSimpleDifference(arr.Ref(), n, {}, path, true));
    EXPECT_EQ(arr.get(), before);

    std::vector<Point2d> empty;
    EXPECT_FALSE(GeomUtil::GetPolylineSimpleDifference(empty, region, path, true));
}
