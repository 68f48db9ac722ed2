// Double 2D points: the dot-product cross and crosswise cross_prod, quadrant codes,
// the polar form that loses the quadrant, offsets, and the 16-byte archive form.
#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::Near;

constexpr double kPiFull = 3.14159265358979323846;

} // namespace

TEST(Point2dTest, CrossIsTheDotProductAndCrossProdTheCrosswiseProducts)
{
    const Point2d a(1, 2);
    const Point2d b(3, 4);
    // All three names give the same number, 1*3 + 2*4 = 11, so code that wants the signed area
    // must call perp_dot instead.
    EXPECT_EQ(a.cross(b), 11.0);
    EXPECT_EQ(a.dot(b), 11.0);
    EXPECT_EQ(a.scalar_prod(b), 11.0);
    // x is a.y * b.x = 2*3 = 6 and y is a.x * b.y = 1*4 = 4. Their difference, y minus x, is the
    // -2 that perp_dot returns.
    EXPECT_EQ(a.cross_prod(b), Point2d(6, 4));
    EXPECT_EQ(a.perp_dot(b), -2.0);
    // perp is (-y, x), a quarter turn counter-clockwise; its dot product with b, -2*3 + 1*4, is
    // again -2.
    EXPECT_EQ(a.perp(), Point2d(-2, 1));
    EXPECT_EQ(a.mul(b), Point2d(3, 8));
    EXPECT_EQ(b.div(Point2d(2, 8)), Point2d(1.5, 0.5));
    EXPECT_EQ(a.sum(), 3.0);
    EXPECT_EQ(Point2d::min(a, Point2d(0, 5)), Point2d(0, 2));
    EXPECT_EQ(Point2d::max(a, Point2d(0, 5)), Point2d(1, 5));
}

TEST(Point2dTest, QuadrantCodeCountsOnlyValuesBelowMinusOneMillionthAsNegative)
{
    struct Case {
        Point2d p;
        int code;
    };
    // A negative x adds 1 to the code and a negative y adds 2. The point (-1e-7, -5) gives 2
    // because its x is within the tolerance and counts as non-negative, while (-2e-6, -2e-6) is
    // past it on both axes and gives 3.
    const Case cases[] = {
        {{1, 1}, 0},      {{-1, 1}, 1},       {{1, -1}, 2},     {{-1, -1}, 3},
        {{-1e-7, -5}, 2}, {{-0.5, 1e-7}, 1}, {{-1e-7, 1}, 0},  {{3, -1e-7}, 0},
        {{0, 0}, 0},      {{-2e-6, -2e-6}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.quad(), c.code) << c.p.x << ", " << c.p.y;
}

TEST(Point2dTest, PolarFormLosesTheQuadrantAndRectFormReadsDegrees)
{
    // The true direction of (-1, -1) is -135 degrees, but the angle comes out as 45, so toRect
    // cannot bring such a point back. The length sqrt(2) is stored in x and the angle in y.
    const Point2d polar = Point2d(-1, -1).toPolar();
    EXPECT_NEAR(polar.x, 1.41421356, 1e-8);
    EXPECT_NEAR(polar.y, 45.0, 1e-12);
    EXPECT_NEAR(Point2d(1, -1).toPolar().y, -45.0, 1e-12);
    // Here x is read as the radius and y as the angle: (2, 90) becomes (2 cos 90, 2 sin 90). A
    // tolerance is needed because the cosine of a rounded pi/2 is not exactly zero.
    EXPECT_TRUE(Near(Point2d(2, 90).toRect(), Point2d(0, 2), 1e-12));
    EXPECT_TRUE(Near(Point2d(2, 180).toRect(), Point2d(-2, 0), 1e-12));
}

TEST(Point2dTest, RotatesCounterClockwise)
{
    EXPECT_TRUE(Near(Point2d(1, 0).rotate(kPiFull / 2), Point2d(0, 1), 1e-12));
    // The offset from the centre, (1, 0), turns to (0, 1), and adding the centre (1, 1) back gives
    // (1, 2).
    EXPECT_TRUE(Near(Point2d(2, 1).rotate_about(kPiFull / 2, Point2d(1, 1)), Point2d(1, 2), 1e-12));
    // The two-argument form turns its argument, not this point, and makes it unit length.
    EXPECT_TRUE(Near(Point2d(50, 50).rotate(kPiFull / 2, Point2d(3, 0)), Point2d(0, 1), 1e-12));
    // A zero vector has no direction to scale to unit length, so the result is exactly the origin.
    EXPECT_EQ(Point2d(50, 50).rotate(1.0, Point2d(0, 0)), Point2d(0, 0));
    EXPECT_EQ(Point2d(3, 4).mirrorX(), Point2d(3, -4));
}

TEST(Point2dTest, AnglesWrapWithTheStoredTwoPiLiteral)
{
    // atan2 gives -pi/2 here and the negative result is shifted up by a full turn. The comparison
    // is exact, so a more precise two pi in the implementation would change the last digits and
    // fail.
    EXPECT_EQ(Point2d(0, -1).get_angle(), std::atan2(-1.0, 0.0) + 6.28318530717958);
    EXPECT_DOUBLE_EQ(Point2d(-1, 0).get_angle(), kPiFull);
    EXPECT_DOUBLE_EQ(Point2d(1, 0).angle_between(Point2d(0, 1)), kPiFull / 2);
    // Swapping the two vectors flips the sign: turning counter-clockwise from this vector to the
    // argument is positive.
    EXPECT_DOUBLE_EQ(Point2d(0, 1).angle_between(Point2d(1, 0)), -kPiFull / 2);
}

TEST(Point2dTest, CosineIsZeroForZeroVectorsAndNotClamped)
{
    EXPECT_EQ(Point2d(0, 0).scalar_prod_angle(Point2d(1, 1)), 0.0);
    EXPECT_EQ(Point2d(1, 0).scalar_prod_angle(Point2d(0, 1)), 0.0);
    EXPECT_DOUBLE_EQ(Point2d(3, 0).scalar_prod_angle(Point2d(3, 4)), 0.6);
}

TEST(Point2dTest, TranslationsGiveTheOriginForCoincidentPoints)
{
    // The result is the origin, not the unmoved point (4, 5), so a caller that may pass coincident
    // points has to check for that first.
    EXPECT_EQ(Point2d(4, 5).translate_toward(Point2d(4, 5), 2.0), Point2d(0, 0));
    EXPECT_EQ(Point2d(4, 5).translate_to_dist(Point2d(4, 5), 2.0), Point2d(0, 0));
    EXPECT_TRUE(Near(Point2d(1, 1).translate_toward(Point2d(1, 11), 3.0), Point2d(1, 4), 1e-12));
    // From p, toward this point.
    EXPECT_TRUE(Near(Point2d(1, 11).translate_to_dist(Point2d(1, 1), 3.0), Point2d(1, 4), 1e-12));
    // d > 0 moves to the right of the direction toward p.
    EXPECT_TRUE(Near(Point2d(0, 0).translate_orthogonal(Point2d(0, 10), 2.0), Point2d(2, 0), 1e-12));
    // Heading along +x, the right-hand side is -y, hence (0, -2).
    EXPECT_TRUE(Near(Point2d(0, 0).translate_orthogonal(Point2d(10, 0), 2.0), Point2d(0, -2), 1e-12));
}

TEST(Point2dTest, IsCloserIsStrict)
{
    const Point2d here(0, 0);
    EXPECT_TRUE(here.is_closer(Point2d(1, 0), Point2d(2, 0)));
    EXPECT_FALSE(here.is_closer(Point2d(2, 0), Point2d(1, 0)));
    // Both candidates lie at distance 2, and a tie is not closer.
    EXPECT_FALSE(here.is_closer(Point2d(0, 2), Point2d(2, 0)));
}

TEST(Point2dTest, ConvertsFromIntegerPointsAndMatricesExactly)
{
    EXPECT_EQ(Point2d(Point2i(-7, 2000000)), Point2d(-7, 2000000));
    // The constructor takes the column count first, so this is one column of three rows. Point2d
    // uses the first two elements and ignores the 9.
    MyMatrix m(1, 3);
    m(0, 0) = 1.25;
    m(1, 0) = -2.5;
    m(2, 0) = 9;
    EXPECT_EQ(Point2d(m), Point2d(1.25, -2.5));
    EXPECT_EQ(Point2d(MyMatrix()), Point2d(0, 0));
}

TEST(Point2dTest, ArchiveFormIsTwoRawDoubles)
{
    CMemFile mem;
    {
        // The inner scope ends the archive before the bytes are read, since an archive may hold
        // buffered output until it is closed.
        CArchive ar(&mem, CArchive::store);
        ar << Point2d(1, 2);
        ar.Close();
    }
    // Comparing whole vectors also fixes the length, so a header or padding would fail as well as
    // a changed value.
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(mem.Bytes(), expected);

    // Loading starts from the literal bytes rather than from mem, so an error shared by both
    // directions cannot cancel out.
    CMemFile in(expected.data(), static_cast<UINT>(expected.size()));
    CArchive ar(&in, CArchive::load);
    Point2d p;
    ar >> p;
    EXPECT_EQ(p, Point2d(1, 2));
}

TEST(Point2dTest, TruncatedArchiveRaisesEndOfFileAndKeepsThePoint)
{
    // Eleven bytes hold all of x but only three bytes of y. A reader that stored x before finding
    // y cut short would leave (1, 8) instead of (7, 8).
    const std::vector<BYTE> bytes = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0};
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    Point2d p(7, 8);
    try {
        ar >> p;
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(p, Point2d(7, 8));
}
