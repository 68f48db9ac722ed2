// Laying 3D polylines flat: developed segments keep their 3D lengths, the turning axis
// follows the chord, and the placed forms start and end exactly at the given points.
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using FlatPoints = std::unique_ptr<Point2d[]>;

using testsupport::Dist;

TEST(GeomUtilFlatten, EmptyPolylinesGiveNoArray)
{
    Point3i one[1] = {{1, 2, 3}};
    int n = 0;
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2D(one, n, true));
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2D(one, n));
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2DZ(one, n));
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2D(Point2d(0, 0), Point2d(1, 0), one, n));
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2DY(Point2d(0, 0), Point2d(1, 0), one, n, false));
    n = 3;
    EXPECT_EQ(nullptr, GeomUtil::RotateTo2D(nullptr, n, true));
}

TEST(GeomUtilFlatten, StraightLineAlongXDevelopsOntoItsOwnHeight)
{
    std::vector<Point3i> pts = {{100, 7, 50}, {300, 7, 50}, {350, 7, 50}, {1000, 7, 50}};
    int n = 4;
    FlatPoints out(GeomUtil::RotateTo2D(pts.data(), n));
    ASSERT_EQ(4, n);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Point2d(pts[i].x, 50), out[i]) << i;
}

TEST(GeomUtilFlatten, PolylinesInAVerticalPlaneDevelopToTheirShapeInIt)
{
    struct Case {
        const char* name;
        std::vector<Point3i> pts;
        std::vector<Point2d> flat;
    } cases[] = {
        // In the x-z plane: the development is the polyline's own (x, z).
        {"xz plane", {{0, 0, 0}, {300, 0, 400}, {600, 0, 0}, {900, 0, 400}}, {{0, 0}, {300, 400}, {600, 0}, {900, 400}}},
        // In the vertical plane x = y: horizontal distances along the diagonal, each
        // segment shortened by the truncation of its rotation.
        {"diagonal plane", {{0, 0, 0}, {3000, 3000, 1000}, {6000, 6000, 0}},
         {{0, 0}, {4242.64, 1000}, {8485.28, 0}}},
    };
    for (const Case& k : cases) {
        int n = static_cast<int>(k.pts.size());
        FlatPoints out(GeomUtil::RotateTo2DZ(k.pts.data(), n));
        ASSERT_EQ(static_cast<int>(k.flat.size()), n) << k.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(k.flat[i].x, out[i].x, 1.0 * i) << k.name << " " << i;
            EXPECT_NEAR(k.flat[i].y, out[i].y, 1.0 * i) << k.name << " " << i;
        }
    }
}

TEST(GeomUtilFlatten, DevelopedSegmentsKeepTheir3dLengths)
{
    std::vector<Point3i> pts = {{0, 0, 0}, {5000, 1200, 800}, {9000, 3000, 2500}, {12000, 2000, 7000}, {15000, 500, 9000}};
    for (bool aboutX : {false, true}) {
        int n = 5;
        FlatPoints out(GeomUtil::RotateTo2D(pts.data(), n, aboutX));
        EXPECT_EQ(Point2d(0, 0), out[0]);
        for (int i = 1; i < n; ++i)
            EXPECT_NEAR(Dist(pts[i - 1], pts[i]), (out[i] - out[i - 1]).norm(), 2.0) << aboutX << " " << i;
    }
}

TEST(GeomUtilFlatten, ChordMostlyInZTurnsAboutX)
{
    std::vector<Point3i> tall = {{0, 0, 0}, {200, 3000, 5000}, {500, 1000, 10000}};
    int n = 3, m = 3;
    FlatPoints chosen(GeomUtil::RotateTo2D(tall.data(), n));
    FlatPoints aboutX(GeomUtil::RotateTo2D(tall.data(), m, true));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(aboutX[i], chosen[i]);

    std::vector<Point3i> wide = {{0, 0, 0}, {5000, 3000, 200}, {10000, 1000, 500}};
    FlatPoints chosenWide(GeomUtil::RotateTo2D(wide.data(), n));
    FlatPoints aboutZ(GeomUtil::RotateTo2DZ(wide.data(), m));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(aboutZ[i], chosenWide[i]);
    // The two developments differ for this polyline.
    FlatPoints other(GeomUtil::RotateTo2D(wide.data(), m, true));
    EXPECT_NE(other[1], aboutZ[1]);
}

TEST(GeomUtilFlatten, ClosedPolylineIsNotTurned)
{
    std::vector<Point3i> ring = {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 1000}, {0, 0, 0}};
    int n = 4;
    FlatPoints out(GeomUtil::RotateTo2DZ(ring.data(), n));
    EXPECT_EQ(Point2d(1000, 0), out[1]);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y)) << i;
}

TEST(GeomUtilFlatten, PlacedFormsStartAndEndExactlyAtTheGivenPoints)
{
    std::vector<Point3i> pts = {{0, 0, 0}, {40000, 3000, 2000}, {70000, 2500, 6000}, {100000, 800, 9000}};
    const Point2d a(3.0, 4.0), b(40.0, 12.0);
    int n = 4;
    FlatPoints placed(GeomUtil::RotateTo2D(a, b, pts.data(), n));
    EXPECT_EQ(a, placed[0]);
    EXPECT_EQ(b, placed[3]);
    for (bool reverse : {false, true}) {
        int m = 4;
        FlatPoints y(GeomUtil::RotateTo2DY(a, b, pts.data(), m, reverse));
        EXPECT_EQ(reverse ? b : a, y[0]);
        EXPECT_EQ(reverse ? a : b, y[3]);
    }
}

TEST(GeomUtilFlatten, PlacedDevelopmentIsInInches)
{
    // One metre along x between a and a point one metre (39.3700787 in) to its right.
    std::vector<Point3i> pts = {{0, 0, 0}, {50000, 0, 0}, {100000, 0, 0}};
    int n = 3;
    FlatPoints out(GeomUtil::RotateTo2D(Point2d(1, 1), Point2d(1 + 39.3700787, 1), pts.data(), n));
    EXPECT_NEAR(1 + 19.68503935, out[1].x, 1e-9);
    EXPECT_NEAR(1.0, out[1].y, 1e-9);
}

TEST(GeomUtilFlatten, RotateTo2DYKeepsTheDeviationFromTheChord)
{
    std::vector<Point3i> pts = {{0, 0, 0}, {50000, 10000, 0}, {100000, 0, 0}};
    int n = 3;
    FlatPoints out(GeomUtil::RotateTo2DY(Point2d(0, 0), Point2d(39.3700787, 0), pts.data(), n, false));
    EXPECT_NEAR(19.68503935, out[1].x, 1e-9);
    EXPECT_NEAR(3.93700787, out[1].y, 1e-9);
    // Read backwards the origin is still the first point: the bump lands at the same
    // place, the ends swap.
    FlatPoints back(GeomUtil::RotateTo2DY(Point2d(0, 0), Point2d(39.3700787, 0), pts.data(), n, true));
    EXPECT_NEAR(19.68503935, back[1].x, 1e-9);
    EXPECT_NEAR(3.93700787, back[1].y, 1e-9);
    EXPECT_EQ(Point2d(39.3700787, 0), back[0]);
}

} // namespace
