// The editable curve: its archive bytes and the refusal of damaged archives, the dirty
// rules of editing and of the derived forms, the editing operations' edge cases, the
// offset queries and the fit to data.
#include "geometry/curves/CEditableCurve.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "sail/CSailSection.h"

#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using StoredBytes = std::vector<BYTE>;

// The bytes hold the three points that the first test spells out. The loading test and the
// damaged-archive test start from them too, so a change of the stored file affects all three.
StoredBytes Golden() { return testsupport::Golden("geometry/CEditableCurve_schema1.bin"); }

using testsupport::Load;
using testsupport::Store;

// A section with a given camber, as the sail would hold it.
class CamberedSection : public CSailSection {
public:
    // The camber is in percent of the length: the section test passes 10 with a length of 10000
    // and expects a depth of 1000.
    explicit CamberedSection(double camber) { m_camber = camber; }
};

// A symmetric arch with its points 25000 apart. The length of 100000 makes one unit 0.001 percent,
// which keeps the expected numbers round. Both end offsets are zero, and the tests of scaling from
// a zero offset depend on that.
std::vector<Point2d> ArchPoints()
{
    return {Point2d(0.0, 0.0), Point2d(25000.0, 7500.0), Point2d(50000.0, 10000.0), Point2d(75000.0, 7500.0),
            Point2d(100000.0, 0.0)};
}

// Hands out a curve whose dirty flag is already clear, so that a test can tell whether its own
// edit sets the flag.
CEditableCurve Clean(std::vector<Point2d> pts)
{
    CEditableCurve c(pts.data(), static_cast<int>(pts.size()));
    // Called for its side effect: the query builds the derived forms and clears the dirty flag
    // that a newly constructed curve carries.
    c.GetCurve();
    return c;
}

} // namespace

TEST(CEditableCurveTest, ArchiveHoldsTheClassRecordTheCountAndThePointsOnly)
{
    // The fractions are sums of powers of two, so they survive storage bit for bit and can be
    // compared exactly after loading.
    std::vector<Point2d> pts{Point2d(0.0, 0.0), Point2d(2500.5, 750.25), Point2d(10000.0, -3.125)};
    CEditableCurve curve(pts.data(), 3);
    // Name and colour are set only to show that they stay out of the archive. If either were
    // written, the bytes would differ from the stored ones.
    curve.SetName("Foot");
    curve.SetColor(RGB(1, 2, 3));
    const StoredBytes golden = Golden();
    // 20 bytes of class record, 4 bytes of count and three points of 16 bytes each make 72. The
    // damaged-archive test relies on this layout when it patches bytes 20 to 23.
    ASSERT_EQ(golden.size(), 72u);
    EXPECT_EQ(Store(curve), golden);

    CEditableCurve loaded;
    // Given before loading, to show that the load leaves an existing name alone. The colour
    // likewise stays at its default of 0 and does not become the RGB(1, 2, 3) of the stored curve.
    loaded.SetName("Kept");
    Load(loaded, golden);
    ASSERT_EQ(loaded.GetNumPoints(), 3);
    EXPECT_EQ(loaded.GetPoint(1), pts[1]);
    EXPECT_EQ(loaded.GetPoint(2), pts[2]);
    EXPECT_EQ(loaded.GetName(), "Kept");
    EXPECT_EQ(loaded.GetColor(), 0u);
}

TEST(CEditableCurveTest, LoadingReplacesThePointsAndMarksTheCurveDirty)
{
    // Starts with five points and a clear flag, so both the count of three and the dirty state
    // afterwards must come from the load.
    CEditableCurve curve = Clean(ArchPoints());
    ASSERT_FALSE(curve.IsDirty());
    Load(curve, Golden());
    EXPECT_EQ(curve.GetNumPoints(), 3);
    EXPECT_TRUE(curve.IsDirty());
    // The first query builds every form from the loaded points.
    EXPECT_EQ(curve.GetCurve()->GetCurve().size(), 2u);
    // Three points give two curve segments, and the query that built them has also cleared the
    // flag.
    EXPECT_FALSE(curve.IsDirty());
    // The stored offset is -3.125. The integer query cuts it towards zero, which gives -3.
    EXPECT_EQ(curve.GetYAt(10000.0), -3);
}

TEST(CEditableCurveTest, DamagedArchivesAreRefusedAndTheCurveKeepsItsPoints)
{
    const StoredBytes golden = Golden();
    // Each case pairs damaged bytes with the exception cause it must raise, so a refusal for the
    // wrong reason fails as well.
    struct Case {
        const char* what;
        StoredBytes bytes;
        int cause;
    };
    // Drops the last 8 bytes, which is the second coordinate of the third point, so the data ends
    // in the middle of a point.
    StoredBytes truncated(golden.begin(), golden.end() - 8);
    StoredBytes tooMany = golden;
    // Byte 20 is the lowest byte of the little-endian count. It now says four points while the
    // data still holds three.
    tooMany[20] = 4;
    StoredBytes negative = golden;
    // Sets the top bit of the 32-bit count, giving 0x80000003, which is negative as a signed
    // number. This must be reported as a bad index, not as an end of file.
    negative[23] = 0x80;
    StoredBytes huge = golden;
    // The count becomes 0x0FFFFFFF. At 16 bytes a point that is 0xFFFFFFF0 bytes, which just fits
    // into 32 unsigned bits, so a check for overflow alone would not catch it.
    huge[20] = 0xFF;
    huge[21] = 0xFF;
    huge[22] = 0xFF;
    huge[23] = 0x0F;
    // The largest count: its byte size overflows 32 bits.
    StoredBytes largest = golden;
    largest[20] = 0xFF;
    largest[21] = 0xFF;
    largest[22] = 0xFF;
    largest[23] = 0x7F;
    // The last case keeps 22 bytes, so the archive ends halfway through the four-byte count.
    const Case cases[] = {
        {"truncated", truncated, CArchiveException::endOfFile},
        {"count beyond the data", tooMany, CArchiveException::endOfFile},
        {"negative count", negative, CArchiveException::badIndex},
        {"count far beyond the data", huge, CArchiveException::endOfFile},
        {"count of 0x7FFFFFFF", largest, CArchiveException::endOfFile},
        {"no count", StoredBytes(golden.begin(), golden.begin() + 22), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        // A new curve for each case, so that points damaged by one case could not show up in the
        // next.
        CEditableCurve curve = Clean(ArchPoints());
        // Stays at none if the load throws nothing, so a damaged archive that is accepted fails
        // the comparison below.
        int cause = CArchiveException::none;
        try {
            Load(curve, c.bytes);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.what;
        // A refused load must leave the curve as it was: the five old points, the old middle point
        // and a clear flag. The flag matters because the derived forms still match the old points.
        EXPECT_EQ(curve.GetNumPoints(), 5) << c.what;
        EXPECT_EQ(curve.GetPoint(2), Point2d(50000.0, 10000.0)) << c.what;
        EXPECT_FALSE(curve.IsDirty()) << c.what;
    }
}

TEST(CEditableCurveTest, EditsMarkTheCurveDirtyButNameColourAndIgnoredCallsDoNot)
{
    struct Case {
        const char* what;
        // The edit is held as a function so that each row can run on its own clean curve, whatever
        // arguments the call takes.
        std::function<void(CEditableCurve&)> edit;
        bool dirty;
    };
    // The clean rows have different reasons. Index 5 is past the end, the first point takes no new
    // y, the last takes no new x, and an end point is not smoothed, so those calls are ignored.
    // Invert does change the offsets but rebuilds the forms itself. Name and colour do not enter
    // the forms.
    const Case cases[] = {
        {"SetPoints", [](CEditableCurve& c) { std::vector<Point2d> p = ArchPoints(); c.SetPoints(p.data(), 5, false); }, true},
        {"UpdatePoint", [](CEditableCurve& c) { c.UpdatePoint(2, Point2d(50000.0, 9000.0), false, false, false); }, true},
        {"UpdatePoint beyond", [](CEditableCurve& c) { c.UpdatePoint(5, Point2d(1.0, 1.0), false, false, false); }, false},
        {"UpdatePointY", [](CEditableCurve& c) { c.UpdatePointY(4, 10.0, false, false); }, true},
        {"UpdatePointY first", [](CEditableCurve& c) { c.UpdatePointY(0, 10.0, false, false); }, false},
        {"UpdatePointX", [](CEditableCurve& c) { c.UpdatePointX(1, 20000.0, false); }, true},
        {"UpdatePointX end", [](CEditableCurve& c) { c.UpdatePointX(4, 20000.0, false); }, false},
        {"AddPoint", [](CEditableCurve& c) { c.AddPoint(Point2d(60000.0, 9000.0)); }, true},
        {"DeletePoint", [](CEditableCurve& c) { c.DeletePoint(1); }, true},
        {"StraightLine", [](CEditableCurve& c) { c.StraightLine(); }, true},
        {"SmoothCurve", [](CEditableCurve& c) { c.SmoothCurve(); }, true},
        {"SmoothCurve end", [](CEditableCurve& c) { c.SmoothCurve(0); }, false},
        {"Scale", [](CEditableCurve& c) { c.Scale(200000.0, true); }, true},
        {"Invert", [](CEditableCurve& c) { c.Invert(); }, false},
        {"SetColor", [](CEditableCurve& c) { c.SetColor(RGB(9, 9, 9)); }, false},
        {"SetName", [](CEditableCurve& c) { c.SetName("Split clew"); }, false},
        {"GetSimpleCurveRelative", [](CEditableCurve& c) { c.GetSimpleCurveRelative(); }, false},
    };
    for (const Case& c : cases) {
        CEditableCurve curve = Clean(ArchPoints());
        c.edit(curve);
        EXPECT_EQ(curve.IsDirty(), c.dirty) << c.what;
    }
    // Even a curve without points starts dirty, because no form has been built for it yet.
    CEditableCurve fresh;
    EXPECT_TRUE(fresh.IsDirty());
    CEditableCurve clean = Clean(ArchPoints());
    // The source is clean, yet its copy is dirty: a copy takes the points but not the built forms,
    // so it has to build its own.
    CEditableCurve copy(clean);
    EXPECT_TRUE(copy.IsDirty());
}

TEST(CEditableCurveTest, FirstPointOfAnEmptyCurveLeavesTheFlagAlone)
{
    CEditableCurve curve;
    // Needed because a new curve is dirty. Without this query the flag would be set before
    // AddPoint and the check below would prove nothing. It also shows that a curve without points
    // can be queried.
    curve.GetCurve();
    ASSERT_FALSE(curve.IsDirty());
    curve.AddPoint(Point2d(0.0, 5.0));
    EXPECT_FALSE(curve.IsDirty());
    EXPECT_EQ(curve.GetNumPoints(), 1);
}

TEST(CEditableCurveTest, SimpleRelativeFormAfterAnEditRebuildsEveryForm)
{
    CEditableCurve curve = Clean(ArchPoints());
    // Builds and reads the integer form before the edit, so that a stale form would answer 10000
    // again further down.
    EXPECT_EQ(curve.GetYAt(50000.0), 10000);
    curve.UpdatePoint(2, Point2d(50000.0, 12000.0), false, false, false);
    BezierCurveD* relative = curve.GetSimpleCurveRelative();
    ASSERT_NE(relative, nullptr);
    // One flag covers all the forms. Since this query clears it, it must rebuild the integer and
    // double forms too, or they would go on answering from the old points.
    EXPECT_FALSE(curve.IsDirty());
    // The integer and double forms follow the edit, not the old points.
    EXPECT_EQ(curve.GetYAt(50000.0), 12000);
    EXPECT_NEAR(curve.GetYAtD(50000.0), 12000.0, 1e-3);
    // The position is in percent: 50 is the middle of the length, and 12000 out of 100000 is 12
    // percent.
    EXPECT_NEAR(curve.GetYAtRelative(50.0), 12.0, 1e-6);
}

TEST(CEditableCurveTest, DerivedFormsSwapTheAxes)
{
    // The coordinates carry fractions so that the forms which truncate can be told from those
    // which keep the full value.
    std::vector<Point2d> pts{Point2d(0.0, 0.4), Point2d(30000.7, 4000.9), Point2d(60000.2, -250.6),
                             Point2d(90000.0, 0.0)};
    CEditableCurve curve(pts.data(), 4);
    int n = 0;
    Point3i* ip = curve.GetCurve()->GetPoints(n);
    ASSERT_EQ(n, 4);
    // A point's x becomes z and its offset becomes x, with y left at 0. The integer form cuts
    // towards zero: 4000.9 gives 4000 and -250.6 gives -250.
    EXPECT_EQ(ip[1], Point3i(4000, 0, 30000));
    EXPECT_EQ(ip[2], Point3i(-250, 0, 60000));
    Point3d* rp = curve.GetCurveRelative()->GetPoints(n);
    const double f = 100.0 / 90000.0;
    // The relative chain is scaled from the truncated integers, 4000 and 30000, whereas
    // GetPointRelative below scales the full values 4000.9 and 30000.7.
    EXPECT_EQ(rp[1], Point3d(4000 * f, 0.0, 30000 * f));
    Point3d* dp = curve.GetCurveD()->GetPoints(n);
    EXPECT_EQ(dp[2], Point3d(-250.6, 0.0, 60000.2));
    EXPECT_EQ(curve.GetSimpleCurve()->GetControlPoint(3), Point3i(0, 0, 90000));
    EXPECT_EQ(curve.GetSimpleCurveD()->GetControlPoint(0), Point3d(0.4, 0.0, 0.0));
    EXPECT_EQ(curve.GetPointRelative(1), Point2d(30000.7 * f, 4000.9 * f));
    EXPECT_EQ(curve.GetMaxLength(), 90000);
}

TEST(CEditableCurveTest, OffsetsAtTheEndsAreTheEndPointsTruncated)
{
    std::vector<Point2d> pts{Point2d(0.0, 120.9), Point2d(40000.0, 3000.0), Point2d(80000.0, -60.7)};
    CEditableCurve curve(pts.data(), 3);
    // Both ends are cut towards zero: 120.9 gives 120 and -60.7 gives -60, where rounding down
    // would give -61.
    EXPECT_EQ(curve.GetYAt(0.0), 120);
    EXPECT_EQ(curve.GetYAt(80000.0), -60);
    // One unit past the end or before the start is off the curve and answers 0, not the offset of
    // the nearest end.
    EXPECT_EQ(curve.GetYAt(80001.0), 0);
    EXPECT_EQ(curve.GetYAt(-1.0), 0);
    EXPECT_NEAR(curve.GetYAtD(0.0), 120.9, 1e-9);
    // The depth is read off the chain through the points, so the raised middle one shows.
    EXPECT_GE(curve.GetMaxDepth(), 3000);
    EXPECT_LT(curve.GetMaxDepth(), 3300);
}

TEST(CEditableCurveTest, TangentIsAUnitVectorAlongTheCurve)
{
    std::vector<Point2d> pts{Point2d(0.0, 0.0), Point2d(100000.0, 100000.0)};
    CEditableCurve curve(pts.data(), 2);
    // The line rises at 45 degrees, so both components are the square root of one half, about
    // 0.7071. The query beyond the end returns the zero vector, which callers can tell from a real
    // direction.
    const Point2d t = curve.GetTangentAt(50000.0);
    EXPECT_NEAR(t.x, std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(t.y, std::sqrt(0.5), 1e-4);
    EXPECT_EQ(curve.GetTangentAt(200000.0), Point2d(0.0, 0.0));
}

TEST(CEditableCurveTest, UpdatePointWithTheSameXChangesOnlyY)
{
    CEditableCurve curve = Clean(ArchPoints());
    // The three flags are, in order, values in percent, noSort and xOnly. The x is the one the
    // point already has, so xOnly does not hold back the new y.
    curve.UpdatePoint(1, Point2d(25000.0, 1.0), false, false, true);
    EXPECT_EQ(curve.GetPoint(1), Point2d(25000.0, 1.0));
    // xOnly with a new x keeps y; the inner points are sorted again.
    curve.UpdatePoint(1, Point2d(60000.0, 99.0), false, false, true);
    // The moved point went from 25000 to 60000 and kept its offset of 1. Sorting put it behind the
    // point at 50000, so the two have exchanged indices.
    EXPECT_EQ(curve.GetPoint(1), Point2d(50000.0, 10000.0));
    EXPECT_EQ(curve.GetPoint(2), Point2d(60000.0, 1.0));
    // In percent of the length.
    curve.UpdatePoint(3, Point2d(80.0, 5.0), true, true, false);
    // One percent is 1000 units, so the point lands at 80000 with an offset of 5000. The expected
    // value repeats the division, because the comparison is exact and a rounded literal might
    // differ in the last bit.
    EXPECT_EQ(curve.GetPoint(3), Point2d(80.0 / (100.0 / 100000.0), 5.0 / (100.0 / 100000.0)));
    // noSort leaves an out-of-order point where it is.
    curve.UpdatePoint(3, Point2d(10000.0, 0.0), false, true, false);
    EXPECT_EQ(curve.GetPoint(3).x, 10000.0);
}

TEST(CEditableCurveTest, UpdatePointPastTheLastPointChangesNothing)
{
    CEditableCurve curve = Clean(ArchPoints());
    // Index 5 equals the number of points and is the first invalid one; the others lie further
    // out. Both flag settings are tried, as each could reach the points by a different path.
    for (int i : {5, 6, 1000}) {
        curve.UpdatePoint(i, Point2d(1.0, 1.0), false, false, false);
        curve.UpdatePoint(i, Point2d(1.0, 1.0), false, true, true);
    }
    ASSERT_EQ(curve.GetNumPoints(), 5);
    const std::vector<Point2d> arch = ArchPoints();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(curve.GetPoint(i), arch[static_cast<size_t>(i)]) << i;
    EXPECT_FALSE(curve.IsDirty());

    CEditableCurve empty;
    // On an empty curve index 0 is already past the end, so the call must not create a point.
    empty.UpdatePoint(0, Point2d(1.0, 1.0), false, false, false);
    EXPECT_EQ(empty.GetNumPoints(), 0);
}

TEST(CEditableCurveTest, UpdatePointYScalesAllOnlyFromANonZeroOffset)
{
    CEditableCurve curve = Clean(ArchPoints());
    curve.UpdatePointY(0, 50.0, false, false);
    EXPECT_EQ(curve.GetPoint(0).y, 0.0);
    // The last flag scales every offset by new over old, here 20000 / 10000 = 2, which takes the
    // neighbour from 7500 to 15000.
    curve.UpdatePointY(2, 20000.0, false, true);
    EXPECT_EQ(curve.GetPoint(1).y, 15000.0);
    EXPECT_EQ(curve.GetPoint(2).y, 20000.0);
    // A zero offset cannot give a factor: only the point itself is set.
    curve.UpdatePointY(4, 300.0, false, true);
    EXPECT_EQ(curve.GetPoint(4).y, 300.0);
    EXPECT_EQ(curve.GetPoint(1).y, 15000.0);
    // Moving the middle point to 90000 carries it past the one at 75000, so the sort swaps indices
    // 2 and 3.
    curve.UpdatePointX(2, 90000.0, false);
    EXPECT_EQ(curve.GetPoint(3).x, 90000.0);
    EXPECT_EQ(curve.GetPoint(2).x, 75000.0);
}

TEST(CEditableCurveTest, AddPointKeepsXOrderOnRisingAndFallingCurves)
{
    CEditableCurve rising = Clean(ArchPoints());
    rising.AddPoint(Point2d(60000.0, 1.0));
    EXPECT_EQ(rising.GetPoint(3), Point2d(60000.0, 1.0));
    // Beyond the last x the point is appended. The curve has seven points by now, so it ends up at
    // index 6.
    rising.AddPoint(Point2d(200000.0, 2.0));
    EXPECT_EQ(rising.GetPoint(6), Point2d(200000.0, 2.0));
    // At an equal x the new point goes before the old one, on a rising curve too.
    rising.AddPoint(Point2d(50000.0, 5.0));
    EXPECT_EQ(rising.GetPoint(2), Point2d(50000.0, 5.0));
    EXPECT_EQ(rising.GetPoint(3), Point2d(50000.0, 10000.0));
    // The equal-x rule holds at the start as well: the new point becomes the first, ahead of the
    // old one at 0.
    rising.AddPoint(Point2d(0.0, 6.0));
    EXPECT_EQ(rising.GetPoint(0), Point2d(0.0, 6.0));
    EXPECT_EQ(rising.GetPoint(1), Point2d(0.0, 0.0));

    // Here x decreases along the curve, and insertion must keep that order: 70 belongs between 100
    // and 50.
    std::vector<Point2d> back{Point2d(100.0, 0.0), Point2d(50.0, 1.0), Point2d(0.0, 0.0)};
    CEditableCurve falling(back.data(), 3);
    falling.AddPoint(Point2d(70.0, 3.0));
    EXPECT_EQ(falling.GetPoint(1), Point2d(70.0, 3.0));
    falling.AddPoint(Point2d(50.0, 4.0));
    EXPECT_EQ(falling.GetPoint(2), Point2d(50.0, 4.0));
    EXPECT_EQ(falling.GetPoint(3), Point2d(50.0, 1.0));
}

TEST(CEditableCurveTest, DeletePointOutsideRemovesTheLastAndAnEmptyCurveIsLeftAlone)
{
    CEditableCurve curve = Clean(ArchPoints());
    // An index past the end removes the last point, so the arch loses the one at 100000 and now
    // ends at 75000.
    curve.DeletePoint(9);
    EXPECT_EQ(curve.GetNumPoints(), 4);
    EXPECT_EQ(curve.GetPoint(3), Point2d(75000.0, 7500.0));
    curve.DeletePoint(0);
    EXPECT_EQ(curve.GetPoint(0), Point2d(25000.0, 7500.0));

    CEditableCurve empty;
    // Clears the flag of the new curve, so that the check below shows that the deletions did not
    // set it.
    empty.GetCurve();
    empty.DeletePoint(0);
    empty.DeletePoint(-1);
    EXPECT_EQ(empty.GetNumPoints(), 0);
    EXPECT_FALSE(empty.IsDirty());
    // An empty curve answers with the origin and a length of 0, so these queries need no check of
    // the count beforehand.
    EXPECT_EQ(empty.GetPoint(0), Point2d(0.0, 0.0));
    EXPECT_EQ(empty.GetMaxLength(), 0);
}

TEST(CEditableCurveTest, SmoothingUsesTheOldOffsets)
{
    std::vector<Point2d> pts{Point2d(0.0, 0.0), Point2d(1.0, 4.0), Point2d(2.0, 0.0), Point2d(3.0, 8.0)};
    CEditableCurve all(pts.data(), 4);
    all.SmoothCurve();
    // The expected values fit weights of 1, 2 and 1 on the old offsets: (0 + 2 * 4 + 0) / 4 = 2
    // and (4 + 2 * 0 + 8) / 4 = 3. Using the already smoothed 2 for the second would give 2.5.
    EXPECT_EQ(all.GetPoint(1).y, 2.0);
    EXPECT_EQ(all.GetPoint(2).y, 3.0);
    EXPECT_EQ(all.GetPoint(3).y, 8.0);
    CEditableCurve one(pts.data(), 4);
    // With an index only that point is smoothed. Its neighbour keeps 4.0.
    one.SmoothCurve(2);
    EXPECT_EQ(one.GetPoint(2).y, 3.0);
    EXPECT_EQ(one.GetPoint(1).y, 4.0);
}

TEST(CEditableCurveTest, ScaleStretchesOrSpreadsAndEndsAtTheLength)
{
    CEditableCurve curve = Clean(ArchPoints());
    curve.Scale(200000.0, true);
    // The true flag stretches the offsets together with x, so 7500 doubles to 15000. The second
    // call passes false and halves x alone, leaving the offset at 15000.
    EXPECT_EQ(curve.GetPoint(1), Point2d(50000.0, 15000.0));
    EXPECT_EQ(curve.GetPoint(4).x, 200000.0);
    curve.Scale(100000.0, false);
    EXPECT_EQ(curve.GetPoint(1), Point2d(25000.0, 15000.0));

    // All the points share x = 0, so there is no length to scale from and they are spread out
    // instead.
    std::vector<Point2d> flat(5, Point2d(0.0, 1.0));
    CEditableCurve spread(flat.data(), 5);
    spread.Scale(10000.0, true);
    // The step is the length over the number of points, 10000 / 5 = 2000, and the last point is
    // set to the length itself. That makes the final gap 4000.
    const double xs[] = {0.0, 2000.0, 4000.0, 6000.0, 10000.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(spread.GetPoint(i).x, xs[i]) << i;
        EXPECT_EQ(spread.GetPoint(i).y, 1.0) << i;
    }
}

TEST(CEditableCurveTest, RelativeValuesArePercentOfTheLength)
{
    CEditableCurve curve = Clean(ArchPoints());
    // The percentages refer to the length before the call, 100000, and not to the 100 that these
    // points span. The old length must therefore be read before the points are replaced.
    std::vector<Point2d> pct{Point2d(0.0, 0.0), Point2d(50.0, 5.0), Point2d(100.0, 0.0)};
    curve.SetPoints(pct.data(), 3, true);
    EXPECT_EQ(curve.GetPoint(1), Point2d(50.0 / 0.001, 5.0 / 0.001));
    EXPECT_EQ(curve.GetPoint(2).x, 100000.0);
    curve.UpdatePointY(1, 10.0, true, false);
    EXPECT_EQ(curve.GetPoint(1).y, 10000.0);
}

TEST(CEditableCurveTest, InvertNegatesAndRebuildsAtOnce)
{
    std::vector<Point2d> pts = ArchPoints();
    CEditableCurve c(pts.data(), 5);
    c.Invert();
    // The curve was dirty before Invert, as nothing had queried it, so the clear flag shows that
    // Invert rebuilt the forms.
    EXPECT_FALSE(c.IsDirty());
    EXPECT_EQ(c.GetPoint(2).y, -10000.0);
    EXPECT_EQ(c.GetYAt(50000.0), -10000);
}

TEST(CEditableCurveTest, SectionArchFollowsTheCamber)
{
    CamberedSection section(10.0);
    CEditableCurve curve(&section, 10000);
    // The middle offset is 10 percent of 10000. The quarter points have three quarters of it, 750,
    // as on a parabola.
    const Point2d expected[] = {Point2d(0.0, 0.0), Point2d(2500.0, 750.0), Point2d(5000.0, 1000.0),
                                Point2d(7500.0, 750.0), Point2d(10000.0, 0.0)};
    ASSERT_EQ(curve.GetNumPoints(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(curve.GetPoint(i), expected[i]) << i;
}

TEST(CEditableCurveTest, CopiesTakeThePointsOnly)
{
    CEditableCurve original = Clean(ArchPoints());
    original.SetName("Mast bend");
    original.SetColor(RGB(10, 20, 30));
    CEditableCurve byPointer(&original);
    CEditableCurve byValue(original);
    CEditableCurve assigned;
    assigned.SetName("Own");
    assigned = original;
    // Pointer constructor, copy constructor and assignment must agree: the points come across, the
    // colour does not, and the result is dirty.
    for (CEditableCurve* c : {&byPointer, &byValue, &assigned}) {
        EXPECT_EQ(c->GetNumPoints(), 5);
        EXPECT_EQ(c->GetPoint(4), Point2d(100000.0, 0.0));
        EXPECT_TRUE(c->IsDirty());
        EXPECT_EQ(c->GetColor(), 0u);
        int n = 0;
        // Each copy must have its own point array. A shared one would let an edit of the copy
        // change the original.
        EXPECT_NE(c->GetPoints(n), original.GetPoints(n));
    }
    EXPECT_EQ(byValue.GetName(), "");
    // Assignment leaves the name of its target alone, just as it leaves out the name of the
    // source.
    EXPECT_EQ(assigned.GetName(), "Own");
}

TEST(CEditableCurveTest, FitPutsTheMiddlePointAtTheTopOfASymmetricArch)
{
    std::vector<Point2d> data;
    // Half a sine wave over 100000 with its top of 10000 in the middle, sampled every 2500.
    for (int i = 0; i <= 40; ++i) {
        const double x = i * 2500.0;
        data.emplace_back(x, 10000.0 * std::sin(3.14159265358979 * x / 100000.0));
    }
    CEditableCurve curve;
    curve.FitCurveToPoints(data.data(), static_cast<int>(data.size()));
    ASSERT_EQ(curve.GetNumPoints(), 5);
    EXPECT_EQ(curve.GetPoint(0), data.front());
    EXPECT_EQ(curve.GetPoint(4), data.back());
    // The turning point lies within the chain's 0.1 sampling of the top.
    EXPECT_NEAR(curve.GetPoint(2).x, 50000.0, 2500.0);
    EXPECT_NEAR(curve.GetPoint(2).y, 10000.0, 100.0);
    // The second point is placed at half the x of the turning point, wherever that one falls. The
    // sine is about 7071 at a quarter of the length, so the bound of 6000 leaves room for the fit.
    EXPECT_NEAR(curve.GetPoint(1).x, curve.GetPoint(2).x / 2.0, 1e-6);
    EXPECT_GT(curve.GetPoint(1).y, 6000.0);
    // Straight data is crossed at offset 0 too, wherever its turning point falls.
    std::vector<Point2d> straight{Point2d(0.0, 0.0), Point2d(50000.0, 0.0), Point2d(100000.0, 0.0)};
    // Reuses the fitted curve, so its earlier points must be replaced. Flat data has no distinct
    // top, yet x must still rise strictly from point to point.
    curve.FitCurveToPoints(straight.data(), 3);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(curve.GetPoint(i).y, 0.0) << i;
        EXPECT_GT(curve.GetPoint(i).x, curve.GetPoint(i - 1).x) << i;
    }
}

TEST(CEditableCurveTest, FitOf3DPointsUnrollsThemIntoTheChordPlane)
{
    // An arch standing in the y-z plane, its chord along z.
    std::vector<Point3d> data;
    for (int i = 0; i <= 40; ++i) {
        const double z = i * 2500.0;
        data.emplace_back(0.0, 8000.0 * std::sin(3.14159265358979 * z / 100000.0), z);
    }
    CEditableCurve up;
    // The direction argument says which side of the chord counts as positive. The arch bulges
    // along +y, so this fit gives +8000 and the opposite direction below gives -8000.
    up.FitCurveToPoints(data.data(), static_cast<int>(data.size()), Point3d(0.0, 1.0, 0.0));
    EXPECT_NEAR(up.GetPoint(2).y, 8000.0, 100.0);
    // The chord from the first to the last data point becomes the x axis, so the end lies at the
    // chord length with offset 0.
    EXPECT_EQ(up.GetPoint(4), Point2d(100000.0, 0.0));
    CEditableCurve down;
    down.FitCurveToPoints(data.data(), static_cast<int>(data.size()), Point3d(0.0, -1.0, 0.0));
    EXPECT_NEAR(down.GetPoint(2).y, -8000.0, 100.0);
}

TEST(CEditableCurveTest, DistanceErrorIsSmallOnTheCurvesOwnShape)
{
    CEditableCurve curve = Clean(ArchPoints());
    int nc = 0;
    int pc = 0;
    // Evaluate hands over an array of nc * pc points, which the unique_ptr frees. Its points have
    // the axes swapped, so the loop below maps z back to x and x back to the offset.
    std::unique_ptr<Point3d[]> s(curve.GetCurveD()->Evaluate(&nc, &pc, 0.02));
    std::vector<Point2d> data;
    for (int i = 0; i < nc * pc; ++i)
        data.emplace_back(s[i].z, s[i].x);
    // The error is a sum over the samples, not a mean, so 50 allows only about one unit for each
    // of the 44.
    EXPECT_LT(curve.DistanceError(data.data(), static_cast<int>(data.size())), 50.0);
    for (Point2d& p : data)
        p.y += 100.0;
    // 44 samples, each 100 away from the shifted data.
    EXPECT_NEAR(curve.DistanceError(data.data(), static_cast<int>(data.size())), 44 * 100.0, 60.0);
}
