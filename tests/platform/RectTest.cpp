// Screen rectangles: the outside right and bottom edges, normalising, and the
// intersections and unions that hit tests and invalidation use.
#include "platform/Rect.h"

#include <gtest/gtest.h>

namespace {

TEST(RectTest, RightAndBottomEdgesLieOutside)
{
    const CRect r(10, 20, 30, 25);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 25)));
    // A rectangle of zero width holds no point: x would have to satisfy 5 <= x < 5.
    EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect(CPoint(5, 6)));
}

TEST(RectTest, NormalizeRectOrdersTheCornersOfADraggedBox)
{
    CRect dragged(30, 25, 10, 20);
    // Left 30 lies past right 10, so the box counts as empty and its width is 10 - 30 = -20 until
    // the corners are put in order.
    EXPECT_TRUE(dragged.IsRectEmpty());
    EXPECT_EQ(dragged.Width(), -20);
    dragged.NormalizeRect();
    EXPECT_EQ(dragged, CRect(10, 20, 30, 25));
    EXPECT_FALSE(dragged.IsRectEmpty());
}

TEST(RectTest, IntersectionAndUnion)
{
    struct Case {
        CRect a, b, intersection, unionRect;
        bool overlaps;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(5, 5, 10, 10), CRect(0, 0, 15, 15), true},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(), CRect(0, 0, 20, 10), false},  // touching only
        {CRect(0, 0, 10, 10), CRect(3, 3, 3, 8), CRect(), CRect(0, 0, 10, 10), false},     // empty operand
    };
    for (const Case& c : cases) {
        CRect i, u;
        // Without overlap the call must return false and the result must equal a default CRect,
        // both for touching edges and for an operand of zero width.
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_EQ(i, c.intersection);
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.unionRect);
    }
}

TEST(RectTest, PointsAndSizesOffsetRectangles)
{
    CRect r(CPoint(1, 2), CSize(3, 4));
    EXPECT_EQ(r, CRect(1, 2, 4, 6));
    r.OffsetRect(CPoint(10, 10));
    // The offset has made it (11, 12, 14, 16). Inflating moves each side outward, so the width
    // grows by 2 and the height by 4. The centre's x is then (10 + 15) / 2 = 12, with the half
    // dropped.
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(10, 10, 15, 18));
    EXPECT_EQ(r.CenterPoint(), CPoint(12, 14));
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 1), CSize(3, 4));
    EXPECT_EQ(CPoint(5, 5) + CSize(1, 1), CPoint(6, 6));
}

} // namespace
