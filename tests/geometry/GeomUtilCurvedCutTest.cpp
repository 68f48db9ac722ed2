// Curved cut lines: the 35-point walk in truncated steps of a 34th of the chord, the
// side the bulge takes, and the arc, five-point and user-shaped forms.
#include "geometry/GeomUtil.h"

#include "geometry/curves/CEditableCurve.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using CutPoints = std::unique_ptr<Point3i[]>;

TEST(GeomUtilCurvedCut, InnerPointsStepATruncated34thOfTheChord)
{
    struct Case {
        Point3i a, b;
        int stepX, stepZ;
    } cases[] = {
        {{0, 7, 0}, {100, 9, 0}, 2, 0},     // 100/34 truncates to 2: point 33 at x = 66
        {{0, 7, 0}, {-100, 9, 50}, -2, 1},  // toward zero, not floor
        {{10, 7, 20}, {3410, 9, 20}, 100, 0},
    };
    for (const Case& k : cases) {
        int n = 0;
        CutPoints cut(GeomUtil::GetCurvedCutShape(k.a, k.b, 0.5, 0.0, n, false));
        ASSERT_EQ(35, n);
        EXPECT_EQ(k.a, cut[0]);
        EXPECT_EQ(k.b, cut[34]);
        for (int i = 1; i < 34; ++i)
            EXPECT_EQ(Point3i(k.a.x + i * k.stepX, k.a.y, k.a.z + i * k.stepZ), cut[i]) << i;
    }
}

TEST(GeomUtilCurvedCut, DepthSignAndFlipChooseTheSide)
{
    const Point3i a(0, 0, 0), b(3400, 0, 0);
    for (double pos : {0.5, 0.4}) {
        int n = 0;
        CutPoints up(GeomUtil::GetCurvedCutShape(a, b, pos, 100.0, n, false));
        CutPoints mirrored(GeomUtil::GetCurvedCutShape(a, b, pos, -100.0, n, false));
        CutPoints again(GeomUtil::GetCurvedCutShape(a, b, pos, -100.0, n, true));
        CutPoints flipped(GeomUtil::GetCurvedCutShape(a, b, pos, 100.0, n, true));
        EXPECT_NEAR(100, std::abs(up[17].z), 3) << pos;
        for (int i = 0; i < 35; ++i) {
            EXPECT_EQ(up[i].x, mirrored[i].x);
            EXPECT_EQ(-up[i].z, mirrored[i].z) << pos << " " << i;
            EXPECT_EQ(up[i], again[i]) << pos << " " << i;
            EXPECT_EQ(mirrored[i], flipped[i]) << pos << " " << i;
        }
        EXPECT_EQ(a, up[0]);
        EXPECT_EQ(b, up[34]);
    }
}

TEST(GeomUtilCurvedCut, ArcIsSymmetricAndTheFivePointCurvePeaksAtPos)
{
    const Point3i a(0, 0, 0), b(3400, 0, 0);
    int n = 0;
    CutPoints arc(GeomUtil::GetCurvedCutShape(a, b, 0.5, 200.0, n, false));
    CutPoints atZero(GeomUtil::GetCurvedCutShape(a, b, 0.0, 200.0, n, false));
    for (int i = 1; i < 34; ++i) {
        EXPECT_NEAR(arc[i].z, arc[34 - i].z, 1) << i;
        EXPECT_EQ(arc[i], atZero[i]) << i; // pos 0 also means the arc
    }
    // pos * L = 1000, a walk point: the curve passes through (1000, depth), and through
    // (500, 0.75 depth) and (2200, 0.75 depth) on either side.
    CutPoints early(GeomUtil::GetCurvedCutShape(a, b, 10.0 / 34.0, 200.0, n, false));
    EXPECT_NEAR(200, std::abs(early[10].z), 1);
    EXPECT_NEAR(150, std::abs(early[5].z), 1);
    EXPECT_NEAR(150, std::abs(early[22].z), 1);
    EXPECT_LT(std::abs(early[5].z), std::abs(early[10].z));
}

TEST(GeomUtilCurvedCut, TiltedChordBulgesAtRightAnglesToIt)
{
    // A chord rising at 45 degrees: the bulge has equal and opposite x and z parts.
    const Point3i a(0, 0, 0), b(3400, 0, 3400);
    int n = 0;
    CutPoints cut(GeomUtil::GetCurvedCutShape(a, b, 0.5, 100.0, n, false));
    const int dx = cut[17].x - 1700;
    const int dz = cut[17].z - 1700;
    EXPECT_NEAR(-dx, dz, 1);
    EXPECT_NEAR(100.0, std::sqrt(double(dx) * dx + double(dz) * dz), 3);
}

TEST(GeomUtilCurvedCut, ShapeCurveIsStretchedToTheChord)
{
    Point2d pts[3] = {{0, 0}, {50, 10}, {100, 0}};
    CEditableCurve shape(pts, 3);
    const Point3i a(0, 0, 0), b(3400, 0, 0);
    int n = 0;
    CutPoints cut(GeomUtil::GetCurvedCutShape(a, b, shape, n, false));
    CutPoints flipped(GeomUtil::GetCurvedCutShape(a, b, shape, n, true));
    ASSERT_EQ(35, n);
    EXPECT_EQ(a, cut[0]);
    EXPECT_EQ(b, cut[34]);
    EXPECT_NEAR(340, std::abs(cut[17].z), 5); // offsets scaled with the length
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(-cut[i].z, flipped[i].z) << i;
    // The caller's curve is untouched: it was received by value.
    EXPECT_EQ(100.0, shape.GetPoint(2).x);
}

TEST(GeomUtilCurvedCut, ChordOfNoSideViewLengthStaysStraight)
{
    int n = 0;
    CutPoints cut(GeomUtil::GetCurvedCutShape(Point3i(5, 0, 5), Point3i(5, 900, 5), 0.4, 100.0, n, false));
    ASSERT_EQ(35, n);
    for (int i = 1; i < 34; ++i)
        EXPECT_EQ(Point3i(5, 0, 5), cut[i]) << i;
}

} // namespace
