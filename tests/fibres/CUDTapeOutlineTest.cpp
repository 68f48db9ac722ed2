// UD-tape outlines: starting shapes, samples on the mold, edits, trimming a band to
// the samples, and their archive record.
#include "fibres/CUDTapeOutline.h"

#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace udtape_outline_test {

using testsupport::TestMold;

// The profile's fibre point spacing for the length of one test.
class SpacingScope {
public:
    // The old spacing is saved in the initialiser, before the body overwrites it.
    explicit SpacingScope(double spacing) : saved(GetGlobalSettings()->GetFibPointSpacing())
    {
        GetGlobalSettings()->SetFibPointSpacing(spacing);
    }
    // Puts the user's spacing back even when an ASSERT leaves the test early.
    ~SpacingScope() { GetGlobalSettings()->SetFibPointSpacing(saved); }
    // A copy would restore the setting a second time, possibly over a newer value.
    SpacingScope(const SpacingScope&) = delete;
    SpacingScope& operator=(const SpacingScope&) = delete;

private:
    double saved;
};

// An equilateral triangle with sides of 100000 (its height is 100000 times half the root of 3), so
// the three sides get the same number of samples.
CUDTapeOutline Triangle()
{
    CUDTapeOutline o;
    o.PushBack(Point2d(100000, 100000));
    o.PushBack(Point2d(200000, 100000));
    o.PushBack(Point2d(150000, 100000 + 86602.541));
    return o;
}

TEST(CUDTapeOutlineTest, PolygonSidesAreSampledAtThePointSpacingCornersTwiceClosingSideLast)
{
    TestMold mold(400000, 900000, 100000, 20000);
    // At 10000 a side of 100000 has 10 steps and 11 samples, so three sides give 33. The other two
    // spacings must come to the same count, since they fall back to 10000.
    for (double spacing : {10000.0, 0.0, -5.0}) {
        SCOPED_TRACE(spacing);
        // A spacing of 0 or less is taken as the usual 0.1 m.
        SpacingScope scope(spacing);
        CUDTapeOutline o = Triangle();
        o.UpdateOutline(&mold, true);
        const std::vector<Point3i>& s = o.GetSurfacePoints();
        ASSERT_EQ(s.size(), 33u);
        // The height is compared with itself, so this checks x and z alone.
        EXPECT_EQ(s[0], Point3i(100000, s[0].y, 100000));
        // Sample 10 ends the first side and sample 11 starts the second.
        EXPECT_EQ(s[10], s[11]) << "a shared corner appears twice";
        EXPECT_EQ(s[32].x, 100000) << "the closing side ends the samples";
        // Five steps of 10000 from 100000 reach the middle of the first side.
        EXPECT_EQ(s[5].x, 150000);
        EXPECT_GT(s[5].y, 0) << "samples lie on the cambered surface";
        o.UpdateOutline(&mold, false);
        // Without the closing side there are two sides of 11 samples.
        EXPECT_EQ(o.GetSurfacePoints().size(), 22u);
    }
    // A very short side still gets both its ends; one point makes no side.
    SpacingScope scope(10000.0);
    CUDTapeOutline shortSide;
    shortSide.PushBack(Point2d(1000, 1000));
    // A side 3 long is far below the spacing. Rounding its number of steps down to 0 would lose
    // it, so it gets one step and two samples.
    shortSide.PushBack(Point2d(1003, 1000));
    shortSide.UpdateOutline(&mold, false);
    EXPECT_EQ(shortSide.GetSurfacePoints().size(), 2u);
    CUDTapeOutline single;
    single.PushBack(Point2d(1000, 1000));
    single.UpdateOutline(&mold, false);
    EXPECT_TRUE(single.GetSurfacePoints().empty());
}

TEST(CUDTapeOutlineTest, CurveOutlinePassesThroughItsPointsAndAnEmptyOneHasNoSamples)
{
    TestMold mold(400000, 900000, 100000);
    CUDTapeOutline curve = Triangle();
    curve.SetType(CUDTapeOutline::OUTLINE_CURVE);
    curve.UpdateOutline(&mold, true);
    const std::vector<Point3i>& s = curve.GetSurfacePoints();
    // The closed outline has a curve for each of its three points, the last one leading back to
    // the first. Sample 41 therefore starts the second curve at the second point.
    ASSERT_EQ(s.size(), 3u * 41u) << "three curves of 41 samples";
    EXPECT_EQ(s.front().x, 100000);
    EXPECT_EQ(s.front().z, 100000);
    // The samples are ints taken from a calculated curve, so they may be off by one.
    EXPECT_NEAR(s[41].x, 200000, 1);
    EXPECT_NEAR(s.back().x, 100000, 1);

    CUDTapeOutline empty;
    empty.SetType(CUDTapeOutline::OUTLINE_CURVE);
    empty.UpdateOutline(&mold, true);
    EXPECT_TRUE(empty.GetSurfacePoints().empty());
    // Even a huge search distance finds nothing when there are no samples.
    EXPECT_FALSE(empty.InsertPoint(Point2d(0, 0), 1e9));

    CUDTapeOutline other = Triangle();
    // A type that is neither polygon nor curve must give no samples instead of being treated as
    // one of them.
    other.SetType(7);
    other.UpdateOutline(&mold, true);
    EXPECT_TRUE(other.GetSurfacePoints().empty());
}

TEST(CUDTapeOutlineTest, EllipseHas32FlatSamplesStartingAndEndingAtTheRightSide)
{
    TestMold mold(400000, 900000, 100000, 20000);
    CUDTapeOutline o;
    // The two points are opposite corners of the box: the centre is (1000, 500) and the half axes
    // are 1000 and 500. The 32 samples make 31 steps, so the last one lands on the first again.
    // The height stays 0 although the mold is cambered.
    o.UpdateOutlineEllipse(&mold, Point2d(0, 0), Point2d(2000, 1000));
    const std::vector<Point3i>& s = o.GetSurfacePoints();
    ASSERT_EQ(s.size(), 32u);
    EXPECT_EQ(s.front(), Point3i(2000, 0, 500));
    EXPECT_EQ(s.back(), Point3i(2000, 0, 500));
    // Sample 8 at a quarter of 2 pi * 31/32... : cos(8 * 2pi/31) < 0 just past the top.
    EXPECT_EQ(s[8].y, 0);
    EXPECT_LT(s[8].x, 1000);
    EXPECT_GT(s[8].z, 990);
}

TEST(CUDTapeOutlineTest, StartingOutlinesOfThePatchStyles)
{
    CUDTapeOutline radial;
    // The line from start to end is 4000 long. Its middle (0, 2000) moves sideways by a quarter of
    // that, 1000, to give the third point.
    radial.InitOutline(Point2d(0, 0), Point2d(0, 4000), UDTAPE_RADIAL_PATCH, false);
    ASSERT_EQ(radial.GetPoints().size(), 3u);
    EXPECT_EQ(radial.GetPoints()[1], Point2d(1000, 2000)) << "a quarter of the chord to the right";
    CUDTapeOutline mirrored;
    mirrored.InitOutline(Point2d(0, 0), Point2d(0, 4000), UDTAPE_RADIAL_PATCH, true);
    EXPECT_EQ(mirrored.GetPoints(), (std::vector<Point2d>{{0, 0}, {-1000, 2000}, {0, 4000}})) << "and to the left";

    CUDTapeOutline patch;
    // Set to the other type first, to show that a parallel patch turns the outline back into a
    // polygon.
    patch.SetType(CUDTapeOutline::OUTLINE_CURVE);
    patch.InitOutline(Point2d(0, 0), Point2d(0, 4000), UDTAPE_PARALLEL_PATCH, false);
    EXPECT_EQ(patch.GetType(), CUDTapeOutline::OUTLINE_POLYGON);
    ASSERT_EQ(patch.GetPoints().size(), 4u);
    // The far side of the patch lies 50000 to the left of the line, running back from its end to
    // its start; the flipped one below lies to the right.
    EXPECT_EQ(patch.GetPoints()[2], Point2d(-50000, 4000));
    EXPECT_EQ(patch.GetPoints()[3], Point2d(-50000, 0));

    CUDTapeOutline flipped;
    flipped.InitOutline(Point2d(0, 0), Point2d(0, 4000), UDTAPE_PARALLEL_PATCH, true);
    EXPECT_EQ(flipped.GetPoints()[2], Point2d(50000, 4000));

    CUDTapeOutline none;
    // A style that is no patch gets no starting outline.
    none.InitOutline(Point2d(0, 0), Point2d(0, 4000), UDTAPE_FIBER, false);
    EXPECT_TRUE(none.GetPoints().empty());
}

TEST(CUDTapeOutlineTest, RadialPatchSamplesCloseTheLoopThroughTheSourceLine)
{
    SpacingScope scope(10000.0);
    TestMold mold(400000, 900000, 100000);
    CUDTapeOutline o;
    // The first and last points are throwaway values: the update replaces them with the path ends
    // it is given, while the middle point is kept.
    o.PushBack(Point2d(1, 1));
    o.PushBack(Point2d(50000, 130000));
    o.PushBack(Point2d(2, 2));
    // The second and fourth arguments become the outline's ends. The samples then go on to the
    // third and first arguments and back to the start, which closes the loop.
    o.UpdateOutline(Point2d(10000, 100000), Point2d(100000, 100000), Point2d(10000, 160000),
                    Point2d(100000, 160000), &mold);
    EXPECT_EQ(o.GetPoints().front(), Point2d(100000, 100000));
    EXPECT_EQ(o.GetPoints().back(), Point2d(100000, 160000));
    const std::vector<Point3i>& s = o.GetSurfacePoints();
    // The unsigned subtractions below would wrap round with fewer samples.
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[s.size() - 3], Point3i(10000, 0, 160000));
    EXPECT_EQ(s[s.size() - 2], Point3i(10000, 0, 100000));
    EXPECT_EQ(s.back(), s.front());

    // An outline without points gets the two ends, where there was nothing to replace.
    CUDTapeOutline fresh;
    fresh.UpdateOutline(Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), Point2d(3, 0), &mold);
    EXPECT_EQ(fresh.GetPoints(), (std::vector<Point2d>{Point2d(1, 0), Point2d(3, 0)}));
}

TEST(CUDTapeOutlineTest, InsertingAndDeletingPoints)
{
    SpacingScope scope(10000.0);
    TestMold mold(400000, 900000, 100000);
    // An open square from (0,0) by 100000: the closing side runs down the left.
    auto square = [] {
        CUDTapeOutline o;
        for (Point2d p : {Point2d(100000, 100000), Point2d(200000, 100000), Point2d(200000, 200000),
                          Point2d(100000, 200000)})
            o.PushBack(p);
        return o;
    };
    CUDTapeOutline open = square();
    open.UpdateOutline(&mold, false);
    // The point lies on the left side, which is not sampled while the outline is open, so nothing
    // is within 100 of it.
    EXPECT_FALSE(open.InsertPoint(Point2d(100000, 150000), 100)) << "no open sample near the left";
    // The nearest sample is (150000, 100000), 50 away. It belongs to the first side, so the new
    // point goes in at index 1, at the clicked place and not on the side.
    EXPECT_TRUE(open.InsertPoint(Point2d(150000, 100050), 100));
    EXPECT_EQ(open.GetPoints()[1], Point2d(150000, 100050));

    CUDTapeOutline closed = square();
    closed.UpdateOutline(&mold, true);
    // With the closing side sampled, the same click works. That side runs from the last point to
    // the first, so the new point goes at the end.
    EXPECT_TRUE(closed.InsertPoint(Point2d(100050, 150000), 100));
    EXPECT_EQ(closed.GetPoints().back(), Point2d(100050, 150000)) << "appended on the closing side";

    CUDTapeOutline longest = square();
    longest.PushBack(Point2d(100000, 500000));
    // Without arguments the longest side is halved: 300000 from z-value 200000 to 500000, giving
    // 350000. The way back to the first point would be 400000 long, but it doesn't count in an
    // open outline.
    longest.InsertPoint();
    EXPECT_EQ(longest.GetPoints()[4], Point2d(100000, 350000));

    CUDTapeOutline two;
    two.PushBack(Point2d(0, 0));
    two.PushBack(Point2d(10, 0));
    // An outline of two points consists of its ends, so neither can be deleted.
    EXPECT_FALSE(two.DeletePointAt(Point2d(0, 0), 100));
    CUDTapeOutline four = square();
    EXPECT_FALSE(four.DeletePointAt(Point2d(100000, 100000), 100)) << "the ends stay";
    // The click is 10 from the third point, well within the reach of 100, and that is an inner
    // point.
    EXPECT_TRUE(four.DeletePointAt(Point2d(200010, 200000), 100));
    EXPECT_EQ(four.GetPoints().size(), 3u);
    four.Move(Point2d(5, -5));
    EXPECT_EQ(four.GetPoints()[1], Point2d(200005, 99995));
}

TEST(CUDTapeOutlineTest, PathEndsAreTrimmedToTheSamplesInTheBand)
{
    SpacingScope scope(10000.0);
    TestMold mold(400000, 900000, 100000);
    CUDTapeOutline o;
    for (Point2d p :
         {Point2d(100000, 100000), Point2d(200000, 100000), Point2d(200000, 200000), Point2d(100000, 200000)})
        o.PushBack(p);
    o.UpdateOutline(&mold, true);

    // A horizontal band through the middle ends 500 beyond the left and right sides.
    Point2d s(140000, 150000);
    Point2d e(160000, 150000);
    // The path starts well inside the square, so the ends are moved outwards. The nearest samples
    // in the band are at 100000 and 200000, and 500 is added beyond each.
    ASSERT_TRUE(o.FindPathEnds(s, e, 2540, 500));
    EXPECT_NEAR(s.x, 99500, 1e-6);
    EXPECT_NEAR(e.x, 200500, 1e-6);
    EXPECT_NEAR(s.y, 150000, 1e-6);

    Point2d s2(140000, 500000);
    Point2d e2(160000, 500000);
    // No sample lies near 500000. The ends must stay as they were, so that the caller can go on
    // using or dropping them.
    EXPECT_FALSE(o.FindPathEnds(s2, e2, 2540, 500));
    EXPECT_EQ(s2, Point2d(140000, 500000));

    // A single sample in the band is enough: the path shrinks to its projection.
    CUDTapeOutline dot;
    // An ellipse in a box of no size puts its 32 samples on one point, so with nothing added both
    // ends meet at x 0.
    dot.UpdateOutlineEllipse(&mold, Point2d(0, 0), Point2d(0, 0));
    Point2d s3(-100, 5);
    Point2d e3(100, 5);
    ASSERT_TRUE(dot.FindPathEnds(s3, e3, 0, 0));
    EXPECT_NEAR(s3.x, 0, 1e-9);
    EXPECT_NEAR(e3.x, 0, 1e-9);
}

TEST(CUDTapeOutlineTest, CopiesTakeThePointsButNotTheSamples)
{
    SpacingScope scope(10000.0);
    TestMold mold(400000, 900000, 100000);
    CUDTapeOutline o = Triangle();
    o.SetType(CUDTapeOutline::OUTLINE_CURVE);
    o.UpdateOutline(&mold, true);
    const CUDTapeOutline copy(o);
    EXPECT_EQ(copy.GetPoints(), o.GetPoints());
    EXPECT_EQ(copy.GetType(), CUDTapeOutline::OUTLINE_CURVE);
    // The closed flag was set by the update and does go along with the copy, so sampling the copy
    // again can give the same outline.
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_TRUE(copy.GetSurfacePoints().empty());
    CUDTapeOutline assigned;
    assigned = o;
    // Assigning to itself must not clear the points before copying them.
    assigned = *&assigned;
    EXPECT_EQ(assigned.GetPoints(), o.GetPoints());
    EXPECT_TRUE(assigned.GetSurfacePoints().empty());
}

TEST(CUDTapeOutlineTest, RecordHoldsTypeAndPointsAndReadingAppends)
{
    using testsupport::LittleEndianBytes;
    CUDTapeOutline empty;
    LittleEndianBytes golden;
    // The record holds the type and the number of points. Samples are left out, since they can be
    // made again from the points and the mold.
    golden.NewClass("CUDTapeOutline", 1).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(empty), golden.b);

    LittleEndianBytes record;
    record.NewClass("CUDTapeOutline", 1).I32(1).I32(2).F64(1.5).F64(2.5).F64(-3.0).F64(4.0);
    CUDTapeOutline held;
    // A point held beforehand shows that reading adds to the list. A caller who wants just the
    // stored points has to start with an empty outline.
    held.PushBack(Point2d(9, 9));
    testsupport::Load(held, record.b);
    EXPECT_EQ(held.GetType(), 1);
    EXPECT_EQ(held.GetPoints(), (std::vector<Point2d>{Point2d(9, 9), Point2d(1.5, 2.5), Point2d(-3, 4)}));

    // The record carries two points. A negative count, one more than there is and one far beyond
    // the data must all be refused.
    for (int count : {-1, 3, 1 << 30}) {
        SCOPED_TRACE(count);
        LittleEndianBytes bad;
        bad.NewClass("CUDTapeOutline", 1).I32(1).I32(count).F64(1.5).F64(2.5).F64(-3.0).F64(4.0);
        CUDTapeOutline kept;
        kept.PushBack(Point2d(9, 9));
        EXPECT_THROW(testsupport::Load(kept, bad.b), CArchiveException);
        EXPECT_EQ(kept.GetPoints().size(), 1u);
        // The type comes before the count in the record, so it must be held back until the points
        // have been read.
        EXPECT_EQ(kept.GetType(), 0);
    }
}

// The points are sampled on the mold as ints: a point beyond a stored length's reach
// (1 km) is refused before anything is taken, one at it is read.
TEST(CUDTapeOutlineTest, APointBeyondAStoredLengthsReachIsRefused)
{
    using testsupport::LittleEndianBytes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The list goes from half a unit too far to values no int can hold. NaN is there because it
    // compares false with everything, so a check for "greater than the limit" alone would let it
    // through.
    for (const double far : {3e9, -1e12, 1.5e31, 100000000.5, nan, -inf}) {
        SCOPED_TRACE(far);
        // Puts the bad value in x, then in y, so that a check of one coordinate would not be
        // enough.
        for (const bool asX : {true, false}) {
            LittleEndianBytes bad;
            // The first point is good and the second is not. The good one must not be left behind
            // in the outline.
            bad.NewClass("CUDTapeOutline", 1).I32(0).I32(2).F64(1.5).F64(2.5);
            bad.F64(asX ? far : 0.0).F64(asX ? 0.0 : far);
            CUDTapeOutline kept;
            kept.PushBack(Point2d(9, 9));
            EXPECT_THROW(testsupport::Load(kept, bad.b), CArchiveException);
            EXPECT_EQ(kept.GetPoints(), (std::vector<Point2d>{Point2d(9, 9)}));
        }
    }
    LittleEndianBytes atReach;
    // The limit itself is allowed in both directions: 100000000 units are 1 km.
    atReach.NewClass("CUDTapeOutline", 1).I32(0).I32(1).F64(-100000000.0).F64(100000000.0);
    CUDTapeOutline read;
    testsupport::Load(read, atReach.b);
    EXPECT_EQ(read.GetPoints(), (std::vector<Point2d>{Point2d(-1e8, 1e8)}));
}

} // namespace udtape_outline_test
