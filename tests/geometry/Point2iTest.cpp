// Integer 2D points: truncating products and assignment, the x-only ordering, and dot
// products that stay right for sail-sized vectors.
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Point2iTest, TruncatesTowardZeroOnAssignmentAndProductsWithDoubles)
{
    struct Case {
        Point2i actual;
        Point2i expected;
    };
    // Starting from (9, 9) makes an assignment that does nothing visible.
    Point2i assigned(9, 9);
    assigned = Point2d(2.7, -2.7);
    Point2i scaled(3, -3);
    // The returned value and the changed object are kept apart so that both can be checked: 3 *
    // 0.9 = 2.7 becomes 2, and -2.7 becomes -2.
    const Point2i returned = (scaled *= 0.9);
    // Negative inputs tell truncation from floor, which would turn -2.7 into -3. The halves tell
    // it from rounding half up, which would turn 2.5 into 3.
    const Case cases[] = {
        {assigned, Point2i(2, -2)},
        {Point2i(3, -3) * 0.9, Point2i(2, -2)},
        {Point2i(5, -5) * 0.5, Point2i(2, -2)},
        {scaled, Point2i(2, -2)},
        {returned, Point2i(2, -2)},
        {Point2i(3, -4) * 2, Point2i(6, -8)},
        {Point2i(1, 2) + Point2i(3, 5), Point2i(4, 7)},
        {Point2i(1, 2) - Point2i(3, 5), Point2i(-2, -3)},
        {-Point2i(1, -2), Point2i(-1, 2)},
        {Point2i(3, -4).mul(Point2i(2, 5)), Point2i(6, -20)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.x, c.expected.x);
        EXPECT_EQ(c.actual.y, c.expected.y);
    }
}

TEST(Point2iTest, OrdersByXAlone)
{
    EXPECT_TRUE(Point2i(1, 5) < Point2i(2, 0));
    // Points with equal x are equivalent under < yet differ under ==, so an ordered set keyed on <
    // would keep just one of them.
    EXPECT_FALSE(Point2i(1, 5) < Point2i(1, 9));
    EXPECT_FALSE(Point2i(1, 9) < Point2i(1, 5));
    EXPECT_TRUE(Point2i(1, 5) != Point2i(1, 9));
    EXPECT_TRUE(Point2i(1, 5) == Point2i(1, 5));
}

TEST(Point2iTest, MeasuresInDoubleWithoutWrappingOnSailSizedVectors)
{
    const Point2i s(2000000, 2000000);
    // Each product is 4e12, far beyond 32 bits, so the factors must be widened before multiplying.
    EXPECT_DOUBLE_EQ(s.scalar_prod(s), 8e12);
    // Both coordinates fit an int, but their sum of 4e9 does not.
    EXPECT_DOUBLE_EQ(Point2i(2000000000, 2000000000).sum(), 4e9);
    EXPECT_DOUBLE_EQ(s.norm(), std::sqrt(8e12));
    EXPECT_DOUBLE_EQ(Point2i(3, -4).norm(), 5.0);
    EXPECT_DOUBLE_EQ(Point2i(3, -4).scalar_prod(Point2i(2, 1)), 2.0);
    EXPECT_DOUBLE_EQ(Point2i(3, -4).sum(), -1.0);
}

TEST(Point2iTest, CosineIsZeroForZeroOrPerpendicularVectors)
{
    // A zero length would otherwise mean dividing zero by zero.
    EXPECT_EQ(Point2i(0, 0).scalar_prod_angle(Point2i(3, 4)), 0.0);
    EXPECT_EQ(Point2i(1, 0).scalar_prod_angle(Point2i(0, 7)), 0.0);
    EXPECT_DOUBLE_EQ(Point2i(3, 0).scalar_prod_angle(Point2i(3, 4)), 0.6);
    EXPECT_DOUBLE_EQ(Point2i(2000000, 0).scalar_prod_angle(Point2i(-2000000, 0)), -1.0);
}
