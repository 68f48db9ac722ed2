// Integer model-unit points: which rounding rule each operation uses, the clockwise
// rotateZ, the dot-product cross, the sort order of equal keys, and results that stay
// right for sail-sized coordinates.
#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr double kPoint3iPi = 3.14159265358979323846;
constexpr int kSailSpan = 2000000; // 20 m in model units

struct Point3iCase {
    Point3i actual;
    Point3i expected;
};

void expectPoints(const std::vector<Point3iCase>& cases)
{
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(cases[i].actual.x, cases[i].expected.x);
        EXPECT_EQ(cases[i].actual.y, cases[i].expected.y);
        EXPECT_EQ(cases[i].actual.z, cases[i].expected.z);
    }
}

} // namespace

TEST(Point3iTest, RoundsHalfUpOnConversionFromDouble)
{
    expectPoints({
        {Point3i(Point3d(2.5, -2.5, -2.4)), Point3i(3, -2, -2)},
        // The rule is floor(v + 0.5) literally: the largest double below 0.5 plus 0.5
        // rounds to 1.0 in double, so it becomes 1 where a true nearest rounding gives 0.
        {Point3i(Point3d(-0.5, -0.51, 0.49999999999999994)), Point3i(0, -1, 1)},
        {Point3i(Point3d(1234567.5, -1234567.5, 7.0)), Point3i(1234568, -1234567, 7)},
    });
}

TEST(Point3iTest, RoundsEachDoubleCoordinateBeforeAddingOrSubtracting)
{
    const Point3i p(10, 10, 10);
    expectPoints({
        // 0.5 + 0.5 would make 11 if the sum were rounded; each term is rounded first.
        {p + Point3d(0.5, -0.5, 1.49), Point3i(11, 10, 11)},
        {p - Point3d(0.5, -0.5, -1.5), Point3i(9, 10, 11)},
    });
}

TEST(Point3iTest, ScalesWithDoublesRoundingHalfUpAndWithIntsTruncating)
{
    const Point3i p(5, -5, 3);
    expectPoints({
        {p * 0.5, Point3i(3, -2, 2)},
        {p / 2.0, Point3i(3, -2, 2)},
        {p / 2, Point3i(2, -2, 1)},
        {p * 3, Point3i(15, -15, 9)},
        {p / 3.0, Point3i(2, -2, 1)},
    });
}

TEST(Point3iTest, RotationsTruncateAndRotateZTurnsClockwise)
{
    expectPoints({
        {Point3i(10, 0, 0).rotateZ(0.5), Point3i(8, -4, 0)},
        {Point3i(100000, 0, 0).rotateZ(kPoint3iPi / 2), Point3i(0, -100000, 0)},
        {Point3i(10, 0, 0).rotateZ(-0.5), Point3i(8, 4, 0)},
        // rotateX and rotateY turn counter-clockwise about their axes.
        {Point3i(0, 10, 0).rotateX(0.5), Point3i(0, 8, 4)},
        {Point3i(10, 0, 0).rotateY(0.5), Point3i(8, 0, -4)},
        {Point3i(7, 10, 0).rotateX(0.5), Point3i(7, 8, 4)},
        {Point3i(10, 0, 9).rotateZ(0.5), Point3i(8, -4, 9)},
        // About a centre: the offset is rotated, truncated, then the centre added.
        {Point3i(110, 0, 5).rotateZabout(Point3i(100, 0, 0), 0.5), Point3i(108, -4, 5)},
        {Point3i(100, 10, 0).rotateXabout(Point3i(100, 0, 0), 0.5), Point3i(100, 8, 4)},
        {Point3i(110, 0, 0).rotateYabout(Point3i(100, 0, 0), 0.5), Point3i(108, 0, -4)},
    });
}

TEST(Point3iTest, RotatesRightHandedAboutAnAxisAndLeavesDegenerateAxesAlone)
{
    const Point3i p(1234, -567, 89);
    expectPoints({
        {p.rotateAbout(Point3i(5, 5, 5), Point3i(5, 5, 5), 1.0), p},
        {p.rotateAboutNormal(Point3i(1, 2, 3), Point3d(0, 0, 0), 1.0), p},
        // About +z the axis rotation turns counter-clockwise, against rotateZ, which
        // gives (877, -479, 0) for the same point and angle.
        {Point3i(1000, 0, 0).rotateAbout(Point3i(0, 0, 0), Point3i(0, 0, 50), 0.5), Point3i(877, 479, 0)},
        {Point3i(1000, 0, 0).rotateAbout(Point3i(0, 0, 0), Point3i(0, 0, -50), 0.5), Point3i(877, -479, 0)},
        {Point3i(1000, 0, 0).rotateZ(0.5), Point3i(877, -479, 0)},
        {Point3i(1010, 20, 0).rotateAboutNormal(Point3i(10, 20, 0), Point3d(0, 0, 1), 0.5), Point3i(887, 499, 0)},
        // About +x by a half turn; the axis through a and b need not be a unit vector.
        {Point3i(0, 1000, 0).rotateAbout(Point3i(0, 0, 0), Point3i(3, 0, 0), kPoint3iPi), Point3i(0, -1000, 0)},
    });
}

TEST(Point3iTest, CrossIsTheDotProductAndCrossProdTheVectorProduct)
{
    const Point3i a(1, 2, 3);
    const Point3i b(4, 5, 6);
    EXPECT_EQ(a.cross(b), 32);
    expectPoints({{a.cross_prod(b), Point3i(-3, 6, -3)}});
    EXPECT_EQ(Point3i(1, 0, 0).scalar_prod(Point3i(-3, 0, 0)), 3);
    EXPECT_DOUBLE_EQ(Point3i(1, 0, 0).dot(Point3i(-3, 0, 0)), -3.0);
}

TEST(Point3iTest, ProductsOfSailSizedCoordinatesDoNotOverflow)
{
    // Each product here exceeds 32 bits while the component of the vector product fits.
    expectPoints({
        {Point3i(3000000, 1000, 0).cross_prod(Point3i(3000000, 1001, 0)), Point3i(0, 0, 3000000)},
        {Point3i(0, 3000000, 1000).cross_prod(Point3i(0, 3000000, 1001)), Point3i(3000000, 0, 0)},
        {Point3i::average(Point3i(2147483000, -2147483000, 1), Point3i(2147483000, -2147483000, 2)),
         Point3i(2147483000, -2147483000, 1)},
    });
    const Point3i s(kSailSpan, kSailSpan, kSailSpan);
    EXPECT_EQ(s.cross(s), 12000000000000LL);
    EXPECT_EQ(s.scalar_prod(-s), 12000000000000LL);
    EXPECT_DOUBLE_EQ(s.dot(s), 1.2e13);
    EXPECT_EQ(Point3i(0, 0, 0).distanceBetweenTwoPoints(Point3i(3 * kSailSpan / 2, 2 * kSailSpan, 0)), 5000000);
    EXPECT_DOUBLE_EQ(Point3i(kSailSpan, 0, 0).angle_betweenXZ(Point3i(0, 5, kSailSpan)), kPoint3iPi / 2);
    EXPECT_DOUBLE_EQ(Point3i(kSailSpan, 0, kSailSpan).scalar_prod_angle(Point3i(kSailSpan, 0, 0)), 1.0 / std::sqrt(2.0));
}

TEST(Point3iTest, MeasuresLengthsAndDistances)
{
    EXPECT_EQ(Point3i(0, 0, 0).distanceBetweenTwoPoints(Point3i(3, 4, 0)), 5);
    EXPECT_EQ(Point3i(0, 0, 0).distanceBetweenTwoPoints(Point3i(1, 1, 0)), 1);
    EXPECT_EQ(Point3i(9, 9, 9).distanceBetweenTwoPoints(Point3i(9, 9, 9)), 0);
    EXPECT_DOUBLE_EQ(Point3i(2, 3, 6).norm(), 7.0);
    const Point3d u = Point3i(3, 0, 4).normal();
    EXPECT_DOUBLE_EQ(u.x, 0.6);
    EXPECT_DOUBLE_EQ(u.z, 0.8);
    EXPECT_EQ(Point3i(3, 0, 4).normalize(), u);
    EXPECT_DOUBLE_EQ(Point3i(1, 2, 3).sum(), 6.0);
    EXPECT_EQ(Point3i(1, 2, 3).mul(Point3i(4, 5, 6)), Point3d(4, 10, 18));
}

TEST(Point3iTest, AverageTruncatesTowardZero)
{
    expectPoints({
        {Point3i::average(Point3i(1, 1, 1), Point3i(2, 2, 2)), Point3i(1, 1, 1)},
        {Point3i::average(Point3i(-1, -1, -1), Point3i(-2, -2, -2)), Point3i(-1, -1, -1)},
    });
}

TEST(Point3iTest, CosineIsZeroForZeroVectorsAndNotClamped)
{
    EXPECT_EQ(Point3i(0, 0, 0).scalar_prod_angle(Point3i(1, 2, 3)), 0.0);
    EXPECT_EQ(Point3i(1, 0, 0).scalar_prod_angle(Point3i(0, 1, 0)), 0.0);
    // sqrt(3) squared is just under 3, so the unclamped cosine of (1, 1, 1) with
    // itself lies just above 1; the double form clamps it.
    EXPECT_GT(Point3i(1, 1, 1).scalar_prod_angle(Point3i(1, 1, 1)), 1.0);
    EXPECT_EQ(Point3d(1, 1, 1).scalar_prod_angle(Point3d(1, 1, 1)), 1.0);
}

TEST(Point3iTest, PolarAnglesWrapWithTheStoredTwoPiLiteral)
{
    const double twoPiLiteral = 6.28318530717958;
    EXPECT_EQ(Point3i(0, 0, -1).get_angleXZ(), std::atan2(-1.0, 0.0) + twoPiLiteral);
    EXPECT_NEAR(Point3i(0, 0, -1).get_angleXZ(), 4.71238898, 1e-8);
    EXPECT_NE(Point3i(0, 0, -1).get_angleXZ(), 3 * kPoint3iPi / 2);
    EXPECT_DOUBLE_EQ(Point3i(-1, 0, 0).get_angleXZ(), kPoint3iPi);
    EXPECT_EQ(Point3i(0, -1, 0).get_angleXY(), std::atan2(-1.0, 0.0) + twoPiLiteral);
    EXPECT_EQ(Point3i(0, 1, -1).get_angleYZ(), std::atan2(-1.0, 1.0) + twoPiLiteral);
    EXPECT_DOUBLE_EQ(Point3i(0, 0, 1).get_angleXZ(), kPoint3iPi / 2);
    EXPECT_EQ(Point3i(5, 3, 0).get_angleXZ(), 0.0);
}

TEST(Point3iTest, AngleBetweenInXZIsPositiveCounterClockwiseAndIgnoresY)
{
    EXPECT_DOUBLE_EQ(Point3i(1, 0, 0).angle_betweenXZ(Point3i(0, 9, 1)), kPoint3iPi / 2);
    EXPECT_DOUBLE_EQ(Point3i(0, 0, 1).angle_betweenXZ(Point3i(1, -9, 0)), -kPoint3iPi / 2);
    EXPECT_DOUBLE_EQ(Point3i(1, 0, 0).angle_betweenXZ(Point3i(-1, 0, 0)), kPoint3iPi);
}

TEST(Point3iTest, SidewaysOffsetsTruncateTheSumAndKeepTheThirdCoordinate)
{
    expectPoints({
        // Looking along +z, the right-hand side is +x.
        {Point3i(0, 7, 0).translate_orthogonalXZ(Point3i(0, 0, 1000), 100.9), Point3i(100, 7, 0)},
        {Point3i(0, 7, 0).translate_orthogonalXZ(Point3i(0, 0, 1000), -100.9), Point3i(-100, 7, 0)},
        {Point3i(10, 20, 7).translate_orthogonalXZ(Point3i(1010, 20, 7), 50), Point3i(10, 20, -43)},
        {Point3i(0, 0, 7).translate_orthogonalXY(Point3i(0, 1000, 7), 100.9), Point3i(100, 0, 7)},
    });
}

TEST(Point3iTest, TranslateTowardRoundsHalfUpAndGivesOriginForCoincidentPoints)
{
    expectPoints({
        {Point3i(0, 0, 0).translate_toward(Point3i(10, 0, 0), 2.5), Point3i(3, 0, 0)},
        {Point3i(0, 0, 0).translate_toward(Point3i(-10, 0, 0), 2.5), Point3i(-2, 0, 0)},
        {Point3i(5, 5, 5).translate_toward(Point3i(5, 5, 5), 3.0), Point3i(0, 0, 0)},
        {Point3i(0, 0, 0).translate_toward(Point3i(3 * kSailSpan, 4 * kSailSpan, 0), 5.0), Point3i(3, 4, 0)},
    });
}

TEST(Point3iTest, ConvertsFromMatrixElementsRoundingHalfUp)
{
    MyMatrix column(1, 3);
    column(0, 0) = 1.5;
    column(1, 0) = -1.5;
    column(2, 0) = 2.4;
    expectPoints({{Point3i(column), Point3i(2, -1, 2)}});
    // A matrix too small to hold a point leaves the rest at zero instead of reading past it.
    MyMatrix one(1, 1);
    one(0, 0) = 4.6;
    expectPoints({{Point3i(one), Point3i(5, 0, 0)}, {Point3i(MyMatrix()), Point3i(0, 0, 0)}});
}

namespace {

// The partition scheme exactly as stored orders were made with, recursing on both sides.
void referenceSortZ(std::vector<Point3i>& v, int lo, int hi)
{
    while (lo < hi) {
        const Point3i pivot = v[lo];
        int i = lo;
        int j = hi;
        do {
            while (v[i].z <= pivot.z && i < hi)
                ++i;
            while (v[j].z > pivot.z)
                --j;
            if (i >= j)
                break;
            std::swap(v[i], v[j]);
        } while (i < j);
        v[lo] = v[j];
        v[j] = pivot;
        referenceSortZ(v, lo, j - 1);
        lo = j + 1;
    }
}

} // namespace

TEST(Point3iTest, SortKeepsTheSchemesOrderOfEqualKeys)
{
    // Worked by hand through the partition steps; a stable sort would give x = 1, 3, 0, 2.
    Point3i pts[] = {{0, 0, 2}, {1, 0, 1}, {2, 0, 2}, {3, 0, 1}};
    Point3i::sortZasscending(pts, 4);
    expectPoints({{pts[0], Point3i(1, 0, 1)}, {pts[1], Point3i(3, 0, 1)}, {pts[2], Point3i(2, 0, 2)},
                  {pts[3], Point3i(0, 0, 2)}});

    Point3i byX[] = {{2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 3, 0}};
    Point3i::sortXasscending(byX, 4);
    expectPoints({{byX[0], Point3i(1, 1, 0)}, {byX[1], Point3i(1, 3, 0)}, {byX[2], Point3i(2, 2, 0)},
                  {byX[3], Point3i(2, 0, 0)}});
}

TEST(Point3iTest, SortMatchesThePlainSchemeOnManyEqualKeys)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> key(0, 9);
    for (int round = 0; round < 50; ++round) {
        std::vector<Point3i> v(1 + round * 7);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = Point3i(static_cast<int>(i), -static_cast<int>(i), key(gen));
        std::vector<Point3i> expected = v;
        referenceSortZ(expected, 0, static_cast<int>(expected.size()) - 1);
        Point3i::sortZasscending(v.data(), static_cast<int>(v.size()));
        ASSERT_EQ(v, expected) << "round " << round;
        for (const Point3i& p : v)
            EXPECT_EQ(p.y, -p.x); // points move whole
    }
}

TEST(Point3iTest, SortLeavesEmptyAndSinglePointArraysAlone)
{
    Point3i one[] = {{4, 5, 6}};
    Point3i::sortZasscending(one, 1);
    Point3i::sortXasscending(one, 0);
    Point3i::sortZasscending(nullptr, 0);
    expectPoints({{one[0], Point3i(4, 5, 6)}});
}

TEST(Point3iTest, ComparesAllThreeCoordinates)
{
    EXPECT_TRUE(Point3i(1, 2, 3) == Point3i(1, 2, 3));
    EXPECT_TRUE(Point3i(1, 2, 3) != Point3i(1, 2, 4));
    EXPECT_TRUE(Point3i(1, 2, 3) != Point3i(0, 2, 3));
    Point3i p;
    p.setXYZ(7, 8, 9);
    p += Point3i(1, 1, 1);
    expectPoints({{p, Point3i(8, 9, 10)}, {-p, Point3i(-8, -9, -10)}, {Point3i(), Point3i(0, 0, 0)}});
}
