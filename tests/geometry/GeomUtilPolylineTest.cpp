// Point-array plumbing and polyline measures of the geometry toolbox.
#include "geometry/GeomUtil.h"

#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// Hands back a new[] array that the caller owns. The functions under test may replace such an
// array, so a stack array or a vector's storage would not do here.
template <class P>
P* HeapCopy(const std::vector<P>& pts)
{
    P* out = new P[pts.size()];
    std::copy(pts.begin(), pts.end(), out);
    return out;
}

// Points on the x axis, so the distance between two of them is simply the difference of their x
// values.
std::vector<Point3i> AlongX3i(const std::vector<int>& xs)
{
    std::vector<Point3i> out;
    for (int x : xs)
        out.emplace_back(x, 0, 0);
    return out;
}

std::vector<Point2d> AlongX2d(const std::vector<double>& xs)
{
    std::vector<Point2d> out;
    for (double x : xs)
        out.emplace_back(x, 0.0);
    return out;
}

} // namespace

// ---- Growth, insertion, copies

TEST(GeomUtilPolylineTest, GrowingFunctionsReplaceTheArrayAndCount)
{
    // Starting from a null array and a count of 0 makes the first push create the array.
    testsupport::OwnedArray<Point3i> arr(nullptr);
    int n = 0;
    Point3i more[2] = {{1, 2, 3}, {4, 5, 6}};
    // The pointer and n are updated together by each call. Using an older copy of either
    // afterwards would pair an array with the wrong length.
    GeomUtil::ArrayPushBack(arr.InOut(), n, more, 2);
    GeomUtil::ArrayPushBack(arr.InOut(), n, more, 1);
    EXPECT_EQ(AsVector(arr, n), (std::vector<Point3i>{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}));

    // The index is the place the new point takes. The array holds three points here, so 0 puts 9
    // in front, n (now 4) appends 8, and 2 puts 7 between {1, 2, 3} and {4, 5, 6}.
    GeomUtil::insert_point(Point3i(9, 9, 9), 0, arr.InOut(), n);
    GeomUtil::insert_point(Point3i(8, 8, 8), n, arr.InOut(), n);
    GeomUtil::insert_point(Point3i(7, 7, 7), 2, arr.InOut(), n);
    // An index past the end is clamped to an append rather than writing past the array.
    GeomUtil::insert_point(Point3i(6, 6, 6), 99, arr.InOut(), n);
    EXPECT_EQ(AsVector(arr, n), (std::vector<Point3i>{{9, 9, 9}, {1, 2, 3}, {7, 7, 7}, {4, 5, 6}, {1, 2, 3},
                                                      {8, 8, 8}, {6, 6, 6}}));

    testsupport::OwnedArray<Point2d> flat(nullptr);
    int m = 0;
    // The first point goes into a null array, the next in front of it and the third behind, so the
    // expected order differs from the order of the calls.
    GeomUtil::ArrayPushBack(flat.InOut(), m, Point2d(1, 1));
    GeomUtil::ArrayPushFront(flat.InOut(), m, Point2d(0, 0));
    GeomUtil::ArrayPushBack(flat.InOut(), m, Point2d(2, 2));
    EXPECT_EQ(AsVector(flat, m), (std::vector<Point2d>{{0, 0}, {1, 1}, {2, 2}}));
}

TEST(GeomUtilPolylineTest, RenewZeroFillsTheNewTailAndNeverWritesPastAShorterArray)
{
    // The arguments are the array, its present count and the wanted count. The copy is passed
    // straight in and no other pointer to it is kept, so the result is the one handle left.
    Point3i* grown = GeomUtil::renew(HeapCopy(std::vector<Point3i>{{1, 1, 1}}), 1, 3);
    EXPECT_EQ(AsVector(grown, 3), (std::vector<Point3i>{{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}));
    // grown is given up to this call and must not be used afterwards; shrunk owns what comes back.
    // With a count of 1, index 0 is the sole element that may be read.
    std::unique_ptr<Point3i[]> shrunk(GeomUtil::renew(grown, 3, 1));
    EXPECT_EQ(shrunk[0], Point3i(1, 1, 1));
    // The cast gives the null pointer an element type, without which the call could not choose a
    // point type.
    std::unique_ptr<Point3i[]> fromNull(GeomUtil::renew(static_cast<Point3i*>(nullptr), 0, 2));
    EXPECT_EQ(fromNull[1], Point3i());

    std::unique_ptr<Point2d[]> flat(GeomUtil::renew(HeapCopy(std::vector<Point2d>{{1, 2}}), 1, 2));
    EXPECT_EQ(AsVector(flat, 2), (std::vector<Point2d>{{1, 2}, {0, 0}}));
}

// The forms differ on empty input: Point2d answers null for a count of 0 or a null source, while
// Point3i and Point3d answer a real array even for a count of 0 or -1. A caller cannot use null as
// a sign of "no points" across all three.
TEST(GeomUtilPolylineTest, CopyPointsGivesNullOnlyForTheFlatForm)
{
    Point2d flat[2] = {{1, 2}, {3, 4}};
    EXPECT_EQ(GeomUtil::CopyPoints(flat, 0), nullptr);
    EXPECT_EQ(GeomUtil::CopyPoints(static_cast<Point2d*>(nullptr), 2), nullptr);
    std::unique_ptr<Point2d[]> copy(GeomUtil::CopyPoints(flat, 2));
    EXPECT_EQ(AsVector(copy, 2), AsVector(flat, 2));
    // A different address shows that the copy has storage of its own. unique_ptr will delete[] it,
    // which would be undefined for the stack array flat.
    EXPECT_NE(copy.get(), flat);

    // The returned array has no elements to read but still has to be released, hence the owner
    // around it.
    std::unique_ptr<Point3i[]> empty(GeomUtil::CopyPoints(static_cast<Point3i*>(nullptr), 0));
    EXPECT_NE(empty, nullptr);
    std::unique_ptr<Point3d[]> negative(GeomUtil::CopyPoints(static_cast<Point3d*>(nullptr), -1));
    EXPECT_NE(negative, nullptr);
}

TEST(GeomUtilPolylineTest, AddUniqueSkipsEqualPointsAndLeavesAFullArrayAlone)
{
    // The array has a fixed capacity, passed as 2, while n counts the slots in use. AddUnique
    // fills it in place and does not grow it.
    Point3i arr[2];
    int n = 0;
    GeomUtil::AddUnique(arr, n, 2, Point3i(1, 2, 3));
    GeomUtil::AddUnique(arr, n, 2, Point3i(1, 2, 3));
    EXPECT_EQ(n, 1);
    // A difference in z alone makes this a new point and fills the array. The next point is new as
    // well but finds no room, so it is dropped and n stays 2.
    GeomUtil::AddUnique(arr, n, 2, Point3i(1, 2, 4));
    GeomUtil::AddUnique(arr, n, 2, Point3i(5, 5, 5));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(arr[1], Point3i(1, 2, 4));
}

// With an odd count the middle point keeps its place; with an even count every point changes
// places. Both are tried, since a loop bound that is off by one would show in one of them.
TEST(GeomUtilPolylineTest, ReverseSwapsAroundTheMiddle)
{
    std::vector<Point3i> odd = AlongX3i({1, 2, 3});
    GeomUtil::Reverse(odd.data(), 3);
    EXPECT_EQ(odd, AlongX3i({3, 2, 1}));
    std::vector<Point2d> even = AlongX2d({1, 2, 3, 4});
    GeomUtil::Reverse(even.data(), 4);
    EXPECT_EQ(even, AlongX2d({4, 3, 2, 1}));
    std::vector<Point3d> pair = {{1, 0, 0}, {2, 0, 0}};
    GeomUtil::Reverse(pair.data(), 2);
    EXPECT_EQ(pair[0], Point3d(2, 0, 0));
}

// ---- Removing duplicates

TEST(GeomUtilPolylineTest, RemoveDuplicatesRulesDifferOnRunsOfClosePoints)
{
    struct Case {
        std::vector<int> xs;
        std::vector<int> integerRule; // compared with the last point kept
        std::vector<int> flatRule;    // compared with the next point, first point kept
    };
    // Row one, tolerance 10, integer rule: 6 is too near 0, 12 is kept, 18 is too near 12, and 100
    // is kept. Flat rule: 0, 6 and 12 each lie 6 from their next point and go, leaving 18 and 100;
    // the first place then goes back to 0, giving {0, 100}.
    const Case cases[] = {
        {{0, 6, 12, 18, 100}, {0, 12, 100}, {0, 100}},
        {{0, 5}, {0, 5}, {0, 5}},                     // never fewer than two points
        {{0, 1, 2, 3, 4}, {0, 4}, {0, 4}},             // all close: the two ends
        {{0, 5, 100, 200}, {0, 100, 200}, {0, 100, 200}}, // the flat rule keeps p0, not p1
        {{0, 100, 105}, {0, 100, 105}, {0, 105}},      // the integer rule keeps a close last point
        {{0, 50, 100}, {0, 50, 100}, {0, 50, 100}},    // nothing close
    };
    for (const Case& c : cases) {
        std::vector<Point3i> in3 = AlongX3i(c.xs);
        int n = static_cast<int>(in3.size());
        testsupport::OwnedArray<Point3i> arr(HeapCopy(in3));
        // n goes in as the old count and comes out as the new one, so the comparison below reads
        // just the points that were kept.
        GeomUtil::RemoveDuplicates(arr.InOut(), n, 10);
        EXPECT_EQ(AsVector(arr, n), AlongX3i(c.integerRule)) << "first x " << c.xs[0] << ", count " << c.xs.size();

        // The same x values are turned into doubles so that both rules run on identical input. The
        // flat call names no tolerance; the rows use gaps of at most 6 as close and at least 50 as
        // apart.
        std::vector<double> xs(c.xs.begin(), c.xs.end());
        std::vector<double> flat(c.flatRule.begin(), c.flatRule.end());
        int m = static_cast<int>(xs.size());
        testsupport::OwnedArray<Point2d> arr2(HeapCopy(AlongX2d(xs)));
        GeomUtil::RemoveDuplicates(arr2.InOut(), m);
        EXPECT_EQ(AsVector(arr2, m), AlongX2d(flat)) << "count " << c.xs.size();
    }
}

TEST(GeomUtilPolylineTest, RemoveDuplicatesLeavesAnArrayWithoutClosePointsInPlace)
{
    testsupport::OwnedArray<Point3i> arr(HeapCopy(AlongX3i({0, 50, 100})));
    // This pointer is compared and not read through. If the call had built a new array, the
    // address in arr would have changed.
    Point3i* before = arr.get();
    int n = 3;
    GeomUtil::RemoveDuplicates(arr.InOut(), n, 10);
    EXPECT_EQ(arr.get(), before);
}

TEST(GeomUtilPolylineTest, RemoveDuplicatesOfDoublePointsComparesEachCoordinate)
{
    struct Case {
        Point3d second;
        int expected;
    };
    // The test is made per coordinate and not on the distance: 9e-6 in all three is within 1e-5
    // each, so the first point goes and two remain.
    const Case cases[] = {
        {{2e-5, 0, 0}, 3},       // apart in x alone
        {{9e-6, 9e-6, 9e-6}, 2}, // within 1e-5 in every coordinate, though 1.6e-5 away
    };
    for (const Case& c : cases) {
        testsupport::OwnedArray<Point3d> arr(HeapCopy(std::vector<Point3d>{{0, 0, 0}, c.second, {1, 0, 0}}));
        int n = 3;
        GeomUtil::RemoveDuplicates(arr.InOut(), n);
        EXPECT_EQ(n, c.expected);
        // n was updated by the call, so this looks at the last point kept, index 2 in the first
        // case and index 1 in the second.
        EXPECT_EQ(arr[n - 1], Point3d(1, 0, 0));
    }
    // The earlier of two coinciding points goes; the last point always stays.
    testsupport::OwnedArray<Point3d> arr(HeapCopy(std::vector<Point3d>{{0, 0, 0}, {1e-6, 0, 0}, {1, 0, 0}, {1, 0, 1e-6}}));
    int n = 4;
    GeomUtil::RemoveDuplicates(arr.InOut(), n);
    // Traced: {0, 0, 0} is 1e-6 from its successor and goes, {1e-6, 0, 0} is about 1 from the next
    // and stays, {1, 0, 0} is 1e-6 from the last and goes. The first point has no protection here,
    // unlike in the flat array form.
    EXPECT_EQ(AsVector(arr, n), (std::vector<Point3d>{{1e-6, 0, 0}, {1, 0, 1e-6}}));
}

TEST(GeomUtilPolylineTest, RemoveDuplicatesOfVectorsCanDropTheLastPoint)
{
    // Each point is compared with the last one kept, and the end gets no special treatment: 105
    // lies 5 from 100 and is dropped, where the array forms would keep it.
    std::vector<Point2d> flat = AlongX2d({0, 6, 12, 18, 100, 105});
    GeomUtil::RemoveDuplicates(flat, 10.0);
    EXPECT_EQ(flat, AlongX2d({0, 12, 100}));

    // A single point can be left over, so a caller that needs a segment has to check the size
    // afterwards.
    std::vector<Point3i> ints = AlongX3i({0, 3});
    GeomUtil::RemoveDuplicates(ints, 10.0);
    EXPECT_EQ(ints, AlongX3i({0}));

    // A distance of exactly the tolerance counts as apart: z = 10 stays. z = 19.5 is 9.5 from it
    // and goes.
    std::vector<Point3d> doubles = {{0, 0, 0}, {0, 0, 10}, {0, 0, 19.5}};
    GeomUtil::RemoveDuplicates(doubles, 10.0);
    EXPECT_EQ(doubles, (std::vector<Point3d>{{0, 0, 0}, {0, 0, 10}}));

    std::vector<Point2d> empty;
    GeomUtil::RemoveDuplicates(empty, 10.0);
    EXPECT_TRUE(empty.empty());
}

// ---- In-place transforms

TEST(GeomUtilPolylineTest, MirrorFlipAndRotateMoveEveryPoint)
{
    // Mirroring about x = a gives 2a - x. With a = 100, 10 becomes 190 and -5 becomes 205, while y
    // and z stay as they are.
    std::vector<Point3i> ints = {{10, 1, 2}, {-5, 3, 4}};
    GeomUtil::MirrorPointsX(ints.data(), 2, 100);
    EXPECT_EQ(ints, (std::vector<Point3i>{{190, 1, 2}, {205, 3, 4}}));
    std::vector<Point3d> doubles = {{0.5, 1, 2}};
    GeomUtil::MirrorPointsX(doubles.data(), 1, 1);
    EXPECT_EQ(doubles[0], Point3d(1.5, 1, 2));
    std::vector<Point2d> flat = {{3, 4}};
    GeomUtil::MirrorPointsX(flat.data(), 1, -1);
    EXPECT_EQ(flat[0], Point2d(-5, 4));
    // flipx is the mirror about x = 0. It works on the point already moved by the call before, so
    // -5 becomes 5.
    GeomUtil::flipx(flat.data(), 1);
    EXPECT_EQ(flat[0], Point2d(5, 4));

    // A positive angle turns counterclockwise. (2, 1) is offset (1, 0) from the centre (1, 1), a
    // quarter turn makes that (0, 1), and the point ends at (1, 2). The cosine of the computed
    // angle is not exactly zero, hence the tolerance.
    std::vector<Point2d> square = {{2, 1}, {1, 2}};
    GeomUtil::RotateAbout(square.data(), 2, Point2d(1, 1), std::acos(-1.0) / 2);
    EXPECT_TRUE(Near(square[0], Point2d(1, 2), 1e-12));
    EXPECT_TRUE(Near(square[1], Point2d(0, 1), 1e-12));
}

TEST(GeomUtilPolylineTest, TranslateOrthogonalMovesToTheRightOfTravel)
{
    // For a unit direction (dx, dy) the right-hand side is (dy, -dx). Travel along +x thus moves
    // both points by 5 toward -y.
    std::vector<Point2d> line = {{0, 0}, {100, 0}};
    GeomUtil::TranslateOrthogonal(line.data(), 2, 5.0);
    EXPECT_TRUE(Near(line[0], Point2d(0, -5), 1e-12));
    EXPECT_TRUE(Near(line[1], Point2d(100, -5), 1e-12));

    // Each inner point moves square to its outgoing segment; the last one square to
    // the segment before it.
    std::vector<Point2d> corner = {{0, 0}, {100, 0}, {100, 100}};
    // The last point lands on exactly (105, 100) only if its direction is taken from the old
    // position of the point before it. Measured from the moved (105, 0), the direction would lean
    // by 5 in x and the result would be off.
    GeomUtil::TranslateOrthogonal(corner.data(), 3, 5.0);
    EXPECT_TRUE(Near(corner[0], Point2d(0, -5), 1e-12));
    EXPECT_TRUE(Near(corner[1], Point2d(105, 0), 1e-12));
    EXPECT_TRUE(Near(corner[2], Point2d(105, 100), 1e-12));

    // The integer side view truncates each new coordinate toward zero.
    std::vector<Point3i> edge = {{0, 7, 0}, {0, 7, 100}};
    GeomUtil::TranslateOrthogonalXZ(edge.data(), 2, 5);
    EXPECT_EQ(edge, (std::vector<Point3i>{{5, 7, 0}, {5, 7, 100}}));
    // The offset is 10 / sqrt(2) = 7.07 in x and -7.07 in z. 107.07 becomes 107, -7.07 becomes -7
    // and 92.93 becomes 92; rounding to nearest would have given 93.
    std::vector<Point3i> slanted = {{0, 0, 0}, {100, 0, 100}};
    GeomUtil::TranslateOrthogonalXZ(slanted.data(), 2, 10);
    EXPECT_EQ(slanted, (std::vector<Point3i>{{7, 0, -7}, {107, 0, 92}}));
}

TEST(GeomUtilPolylineTest, TranslateOrthogonalLeavesAPointWithoutDirectionWhereItIs)
{
    // The first point coincides with its successor, so it has no direction and stays. The second
    // one has a real outgoing segment and moves as usual.
    std::vector<Point2d> doubled = {{0, 0}, {0, 0}, {100, 0}};
    GeomUtil::TranslateOrthogonal(doubled.data(), 3, 5.0);
    EXPECT_EQ(doubled[0], Point2d(0, 0));
    EXPECT_TRUE(Near(doubled[1], Point2d(0, -5), 1e-12));
    EXPECT_FALSE(std::isnan(doubled[2].x));
}

// ---- Measures

TEST(GeomUtilPolylineTest, SumLengthAddsSegmentsOfEveryPointType)
{
    // The segments are 5 and 12 long, both exact in floating point, so exact comparison is
    // possible. The 0.3, 0.4 case below is not exact and is compared within rounding.
    std::vector<Point3i> ints = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
    EXPECT_EQ(GeomUtil::SumLength(ints.data(), 3), 17.0);
    EXPECT_EQ(GeomUtil::SumLength(ints.data(), 1), 0.0);
    // Null gives 0 even with a count of 5, so the pointer is checked before the count is relied
    // on.
    EXPECT_EQ(GeomUtil::SumLength(static_cast<Point3i*>(nullptr), 5), 0.0);
    std::vector<Point2i> flatInts = {{0, 0}, {3, 4}, {3, 0}};
    EXPECT_EQ(GeomUtil::SumLength(flatInts.data(), 3), 9.0);
    std::vector<Point2d> flat = {{0, 0}, {0.3, 0.4}};
    EXPECT_DOUBLE_EQ(GeomUtil::SumLength(flat.data(), 2), 0.5);
    std::vector<Point3d> doubles = {{0, 0, 0}, {0, 0, 2.5}};
    EXPECT_EQ(GeomUtil::SumLength(doubles.data(), 2), 2.5);
    EXPECT_EQ(GeomUtil::SumLength(doubles.data(), 0), 0.0);
    // Far-apart integer points: the differences do not wrap.
    std::vector<Point3i> wide = {{-2000000000, 0, 0}, {2000000000, 0, 0}};
    // The difference of 4000000000 exceeds the largest 32-bit int, 2147483647, so it has to be
    // formed in a wider type.
    EXPECT_EQ(GeomUtil::SumLength(wide.data(), 2), 4e9);
}

TEST(GeomUtilPolylineTest, BoundingBoxAndRangeWidenOverThePoints)
{
    std::vector<Point3i> ints = {{5, -1, 3}, {-2, 4, 3}, {0, 0, 9}};
    // The seeds lie outside the data on purpose: hi must come down from 99 to 5, 4 and 9, which
    // shows that the box starts afresh from the points and does not widen what it was given.
    Point3i lo(99, 99, 99);
    Point3i hi(99, 99, 99);
    GeomUtil::GetPolylineBoundingBox(ints.data(), 3, lo, hi);
    EXPECT_EQ(lo, Point3i(-2, -1, 3));
    EXPECT_EQ(hi, Point3i(5, 4, 9));
    // Without points the box is left as it was, so a caller has to initialise it to get a defined
    // answer for empty input.
    GeomUtil::GetPolylineBoundingBox(static_cast<Point3i*>(nullptr), 3, lo, hi);
    EXPECT_EQ(lo, Point3i(-2, -1, 3));

    std::vector<Point3d> doubles = {{1, 2, 3}, {0, 5, -1}};
    Point3d dlo, dhi;
    GeomUtil::GetPolylineBoundingBox(doubles.data(), 2, dlo, dhi);
    EXPECT_EQ(dlo, Point3d(0, 2, -1));
    EXPECT_EQ(dhi, Point3d(1, 5, 3));

    std::vector<Point2d> flat = {{1, 2}, {-1, 7}};
    Point2d flo(50, 50), fhi(50, 50);
    GeomUtil::GetPolylineBoundingBox(flat.data(), 0, flo, fhi);
    EXPECT_EQ(flo, Point2d(50, 50));
    GeomUtil::GetPolylineBoundingBox(flat.data(), 2, flo, fhi);
    EXPECT_EQ(flo, Point2d(-1, 2));
    EXPECT_EQ(fhi, Point2d(1, 7));

    // The caller seeds the range; it only widens.
    Point2d range(3, 4);
    // The range is held in a point, with x as the minimum and y as the maximum. The y values 2 and
    // 7 widen 3..4 to 2..7.
    GeomUtil::FindMinMaxY(flat.data(), 2, range);
    EXPECT_EQ(range, Point2d(2, 7));
    Point2d wide(-10, 10);
    GeomUtil::FindMinMaxY(flat.data(), 2, wide);
    EXPECT_EQ(wide, Point2d(-10, 10));
}

TEST(GeomUtilPolylineTest, FindEdgePosGivesThePercentageOfLengthAtAValue)
{
    // Segments of length 100 (x 0..100), 100 (up in z) and 200 (x 100..300).
    std::vector<Point3i> edge = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {300, 0, 100}};
    struct Case {
        int x;
        double pct;
    };
    // The total is 400. x = 50 gives 50 / 400. x = 100 is reached at the end of the first segment,
    // so the upright one does not count yet: 25 and not 50. x = 200 adds all of the upright and
    // half of the last: 300 / 400. Values outside the edge clamp to 0 or 100.
    const Case cases[] = {
        {-1, 0.0}, {0, 0.0}, {50, 12.5}, {100, 25.0}, {200, 75.0}, {300, 100.0}, {301, 100.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GeomUtil::FindEdgePosX(edge.data(), 4, c.x), c.pct) << "x " << c.x;

    // The segments are 50 and 100 long. z = 20 lies halfway up the first, which is 25 of 150.
    std::vector<Point3i> luff = {{0, 0, 0}, {30, 0, 40}, {30, 0, 140}};
    EXPECT_DOUBLE_EQ(GeomUtil::FindEdgePosZ(luff.data(), 3, 20), 25.0 / 150.0 * 100.0);
    EXPECT_EQ(GeomUtil::FindEdgePosZ(luff.data(), 3, 140), 100.0);
    EXPECT_EQ(GeomUtil::FindEdgePosZ(luff.data(), 0, 20), 0.0);

    // Degenerate input answers 0 rather than dividing zero by zero.
    std::vector<Point3i> point = {{7, 7, 7}};
    EXPECT_EQ(GeomUtil::FindEdgePosX(point.data(), 1, 7), 0.0);
    // The first segment has no extent in x, so a fraction along it cannot be formed at x = 0.
    std::vector<Point3i> riseFirst = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    EXPECT_EQ(GeomUtil::FindEdgePosX(riseFirst.data(), 3, 0), 0.0);
}

TEST(GeomUtilPolylineTest, FindEdgePosTruncatesTheCrossingOfIntegerPoints)
{
    // At x = 1 the crossing's z is trunc(0.5) = 0, so only 1 unit of the first segment
    // counts: 1 / (sqrt(5) + 0) of a polyline of length sqrt(5).
    std::vector<Point3i> edge = {{0, 0, 0}, {2, 0, 1}};
    // This is about 44.7 percent; without the cut the crossing would lie at 50.
    EXPECT_DOUBLE_EQ(GeomUtil::FindEdgePosX(edge.data(), 2, 1), 1.0 / std::sqrt(5.0) * 100.0);
}

TEST(GeomUtilPolylineTest, PointAtXOfALineRoundsIntegerOffsetsAndGivesZeroForAVerticalLine)
{
    // At x = 5 the exact values are y = 2.5 and z = 1.5, which round to 3 and 2. FindEdgePosX
    // truncates instead, so the two can disagree by a unit.
    EXPECT_EQ(GeomUtil::PointAtX(Point3i(0, 0, 0), Point3i(10, 5, 3), 5.0), Point3i(5, 3, 2));
    // The zero point stands for "no answer" here and cannot be told from a genuine result at the
    // origin, so callers should rule out vertical lines first.
    EXPECT_EQ(GeomUtil::PointAtX(Point3i(4, 1, 1), Point3i(4, 9, 9), 4.0), Point3i());
    // The line is treated as endless: x = 20 is twice the segment's extent, so y and z double too.
    // The polyline forms clamp to their ends instead.
    EXPECT_EQ(GeomUtil::PointAtX(Point3d(0, 0, 0), Point3d(10, 5, 3), 20.0), Point3d(20, 10, 6));
    EXPECT_EQ(GeomUtil::PointAtX(Point2d(1, 1), Point2d(1, 5), 1.0), Point2d());
    EXPECT_EQ(GeomUtil::PointAtX(Point2d(0, 1), Point2d(4, 5), 1.0), Point2d(1, 2));
}

TEST(GeomUtilPolylineTest, PointAtCoordinateInterpolatesAnAscendingPolyline)
{
    // The second segment is level at z = 100. A search for 100 stops at (10, 2, 100), and 200 is
    // found halfway between (20, 4, 100) and (30, 0, 300).
    std::vector<Point3d> luff = {{0, 0, 0}, {10, 2, 100}, {20, 4, 100}, {30, 0, 300}};
    struct Case {
        double z;
        Point3d expected;
    };
    const Case cases[] = {
        {-5, {0, 0, 0}},      // below: the first point unchanged
        {400, {30, 0, 300}},  // above: the last point
        {50, {5, 1, 50}},
        {100, {10, 2, 100}},  // on a vertex: the earlier segment
        {200, {25, 2, 200}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(GeomUtil::PointAtZ(luff.data(), 4, c.z), c.expected, 1e-12)) << "z " << c.z;

    std::vector<Point2d> flat = {{0, 0}, {10, 100}};
    // The same point is looked up once by x and once by y, so a mix-up of the two coordinates
    // would show.
    EXPECT_EQ(GeomUtil::PointAtX(flat.data(), 2, 2.5), Point2d(2.5, 25));
    EXPECT_EQ(GeomUtil::PointAtY(flat.data(), 2, 25), Point2d(2.5, 25));
    std::vector<Point2d> single = {{3, 4}};
    EXPECT_EQ(GeomUtil::PointAtY(single.data(), 1, 4), Point2d(3, 4));
    // A segment flat in the coordinate gives its start.
    std::vector<Point2d> flatStart = {{0, 0}, {5, 0}, {10, 10}};
    EXPECT_EQ(GeomUtil::PointAtY(flatStart.data(), 3, 0), Point2d(0, 0));
}

TEST(GeomUtilPolylineTest, PolylineLineFracAtZFindsTheHeightAndTheArcLengthToIt)
{
    // The seed of -1 is no possible length, so a call that failed to set len would be noticed.
    double len = -1;
    std::vector<Point3i> slanted = {{0, 0, 0}, {300, 0, 400}, {300, 0, 1400}};
    // The first segment is 500 long and ends at z = 400; another 500 up the second reaches z =
    // 900, which makes 1000.
    EXPECT_EQ(GeomUtil::PolylineLineFracAtZ(slanted.data(), 3, 900, len), Point3i(300, 0, 900));
    EXPECT_DOUBLE_EQ(len, 1000.0);

    // Ends sharing x: the probing line runs from x = 0 to x = 100000.
    std::vector<Point3i> upright = {{500, 0, 0}, {900, 0, 300}, {500, 0, 600}};
    EXPECT_EQ(GeomUtil::PolylineLineFracAtZ(upright.data(), 3, 150, len), Point3i(700, 0, 150));
    EXPECT_DOUBLE_EQ(len, 250.0);

    // Nothing crosses: len is the whole length.
    GeomUtil::PolylineLineFracAtZ(slanted.data(), 3, 5000, len);
    EXPECT_DOUBLE_EQ(len, 1500.0);
    EXPECT_EQ(GeomUtil::PolylineLineFracAtZ(static_cast<Point3i*>(nullptr), 0, 5, len), Point3i());
    EXPECT_EQ(len, 0.0);
}

TEST(GeomUtilPolylineTest, InsertPointGoesOnTheNearestSegmentHoldingItsFoot)
{
    // The outline is open: no segment joins (0, 100) back to (0, 0). That is why the centre has
    // three nearest segments and not four.
    const std::vector<Point2d> outline = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        Point2d p;
        double tol;
        bool inserted;
        size_t at;
    };
    const Case cases[] = {
        {{50, 3}, 5, true, 1},
        {{97, 50}, 5, true, 2},
        {{50, 97}, 2, false, 0},   // nearer than 3 is needed
        {{105, -2}, 50, false, 0}, // beyond both segments at the corner: no foot
        {{-3, 0}, 50, false, 0},   // close to the first point, yet before it
        {{50, 50}, 51, true, 1},   // equally near three segments: the first
    };
    for (const Case& c : cases) {
        // InsertPoint changes the vector it is given, so each case works on a fresh copy.
        std::vector<Point2d> pts = outline;
        EXPECT_EQ(GeomUtil::InsertPoint(c.p, pts, c.tol), c.inserted) << c.p.x << ", " << c.p.y;
        if (c.inserted) {
            // A fatal check, because the index used next is valid only if the point really went
            // in.
            ASSERT_EQ(pts.size(), outline.size() + 1);
            EXPECT_EQ(pts[c.at], c.p);
        } else {
            EXPECT_EQ(pts, outline);
        }
    }
    // A single point forms no segment, so there is nothing to insert into even when the new point
    // coincides with it.
    std::vector<Point2d> lone = {{0, 0}};
    EXPECT_FALSE(GeomUtil::InsertPoint(Point2d(0, 0), lone, 10));
}
