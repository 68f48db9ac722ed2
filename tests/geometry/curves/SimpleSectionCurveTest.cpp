// The traced photograph section: its archive bytes, the refusal of damaged or unknown
// records without loss, the smoothed trace, the editing of its points and its copies.
#include "geometry/curves/SimpleSectionCurve.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using StoredBytes = std::vector<BYTE>;

StoredBytes SectionGolden() { return testsupport::Golden("geometry/SimpleSectionCurve_schema1.bin"); }

using testsupport::Load;
using testsupport::Store;

// Takes 3D points although the trace is 2D: the halves carry a z of their own, which the archive
// keeps.
BezierCurveD Half(Point3d a, Point3d b, Point3d c, Point3d d)
{
    const Point3d p[4] = {a, b, c, d};
    BezierCurveD curve;
    curve.SetControlPoints(p);
    return curve;
}

// The curve the golden file holds.
SimpleSectionCurve Traced()
{
    // The points and the two halves are set separately, and the halves are not derived here from
    // the trace. The first half ends where the second begins, at the middle point.
    SimpleSectionCurve curve({Point2d(0.0, 0.0), Point2d(1250.5, -310.25), Point2d(4000.0, 12.125)});
    curve.SetBezierCurve1(Half(Point3d(0.0, 0.0, 0.0), Point3d(400.0, -150.0, 0.0), Point3d(900.0, -300.0, 0.0),
                               Point3d(1250.5, -310.25, 0.0)));
    curve.SetBezierCurve2(Half(Point3d(1250.5, -310.25, 0.0), Point3d(2000.0, -320.0, 0.0),
                               Point3d(3500.0, -50.0, 1.5), Point3d(4000.0, 12.125, -2.0)));
    return curve;
}

// Compares control points exactly, without tolerance, since archive and copies must carry the
// doubles over unchanged. The index in the message tells which point differs.
void ExpectSameHalves(const SimpleSectionCurve& a, const SimpleSectionCurve& b)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.GetBezierCurve1().GetControlPoint(i), b.GetBezierCurve1().GetControlPoint(i)) << i;
        EXPECT_EQ(a.GetBezierCurve2().GetControlPoint(i), b.GetBezierCurve2().GetControlPoint(i)) << i;
    }
}

} // namespace

TEST(SimpleSectionCurveTest, ArchiveHoldsThePointsAndBothHalvesButNotTheMark)
{
    SimpleSectionCurve curve = Traced();
    curve.SetSelected(true);
    const StoredBytes golden = SectionGolden();
    // 24 bytes of class record come first, then a 4-byte count, three points of 16 bytes and two
    // halves of four points at 24 bytes each: 24 + 4 + 48 + 192 = 268.
    ASSERT_EQ(golden.size(), 268u);
    // The curve is marked as selected, yet the bytes are the same: the mark is not written.
    EXPECT_EQ(Store(curve), golden);

    // Starts with other points and the mark set, to show that loading replaces the points and
    // leaves the mark alone.
    SimpleSectionCurve loaded({Point2d(7.0, 7.0)});
    loaded.SetSelected(true);
    Load(loaded, golden);
    EXPECT_EQ(loaded.GetPoints(), Traced().GetPoints());
    ExpectSameHalves(loaded, Traced());
    EXPECT_TRUE(loaded.GetSelected());
    EXPECT_EQ(loaded.GetMaxPosition(), Point2d(1250.5, -310.25));
    EXPECT_EQ(loaded.GetEndPosition(), Point2d(4000.0, 12.125));
}

// The record is read in order: points, first half, second half. A failure may come after much of
// it has been read, so the curve may only change once everything is in.
TEST(SimpleSectionCurveTest, DamagedOrUnknownRecordsAreRefusedAndTheCurveIsKept)
{
    const StoredBytes golden = SectionGolden();
    StoredBytes negative = golden;
    // The count lies in bytes 24 to 27, low byte first, so 0x80 in the last one sets the sign.
    negative[27] = 0x80;
    StoredBytes tooMany = golden;
    // Four points take 64 of the 240 bytes after the count. The 176 left are 16 short of the two
    // halves, so the data ends early.
    tooMany[24] = 4;
    StoredBytes huge = golden;
    huge[24] = 0xFF;
    huge[25] = 0xFF;
    huge[26] = 0xFF;
    // The count becomes 0x7FFFFFFF, the largest positive int. It has to end as a plain end of
    // file, not as a failed attempt to make room for that many points.
    huge[27] = 0x7F;
    StoredBytes newer = golden;
    // Bytes 2 and 3 hold the schema, 1 in the golden file.
    newer[2] = 2;
    struct Case {
        const char* what;
        StoredBytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"truncated in the second half", StoredBytes(golden.begin(), golden.end() - 8), CArchiveException::endOfFile},
        {"truncated in the points", StoredBytes(golden.begin(), golden.begin() + 40), CArchiveException::endOfFile},
        {"count beyond the data", tooMany, CArchiveException::endOfFile},
        {"count far beyond the data", huge, CArchiveException::endOfFile},
        {"negative count", negative, CArchiveException::badIndex},
        {"later schema", newer, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SimpleSectionCurve curve({Point2d(1.0, 2.0), Point2d(3.0, 4.0)});
        curve.SetBezierCurve2(Half(Point3d(1, 1, 1), Point3d(2, 2, 2), Point3d(3, 3, 3), Point3d(4, 4, 4)));
        // A load that throws nothing leaves this value and fails the comparison below.
        int cause = CArchiveException::none;
        try {
            Load(curve, c.bytes);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.what;
        EXPECT_EQ(curve.GetPoints().size(), 2u) << c.what;
        // The end comes from the second half, (4, 4), and not from the last trace point, (3, 4),
        // so this also shows that the half was kept.
        EXPECT_EQ(curve.GetEndPosition(), Point2d(4.0, 4.0)) << c.what;
    }
}

TEST(SimpleSectionCurveTest, SmoothPointsSampleAChainElevenTimesASpan)
{
    SimpleSectionCurve two({Point2d(0.0, 0.0), Point2d(100.0, 5.0)});
    // Two points or none give no chain: the trace comes back as it is.
    EXPECT_EQ(two.GetSmoothPoints(), two.GetPoints());
    EXPECT_TRUE(SimpleSectionCurve().GetSmoothPoints().empty());

    SimpleSectionCurve three({Point2d(0.0, 0.0), Point2d(1000.0, 300.0), Point2d(3000.0, 0.0)});
    const std::vector<Point2d> smooth = three.GetSmoothPoints();
    ASSERT_EQ(smooth.size(), 22u);
    EXPECT_EQ(smooth[0], Point2d(0.0, 0.0));
    EXPECT_EQ(smooth[10], Point2d(1000.0, 300.0));
    // Each span contributes both its ends, so an inner point appears twice in a row. Code that
    // walks the samples meets a step of length zero there.
    EXPECT_EQ(smooth[11], smooth[10]);
    EXPECT_EQ(smooth[21], Point2d(3000.0, 0.0));
    // Between the points the chain bulges beyond the straight trace.
    EXPECT_GT(smooth[15].y, 300.0 * (3000.0 - smooth[15].x) / 2000.0);

    std::vector<Point2d> four{Point2d(0, 0), Point2d(1, 2), Point2d(3, 3), Point2d(6, 1)};
    EXPECT_EQ(SimpleSectionCurve(four).GetSmoothPoints().size(), 33u);
}

TEST(SimpleSectionCurveTest, EditingKeepsTheEndsOfTheTrace)
{
    SimpleSectionCurve curve({Point2d(0.0, 0.0), Point2d(1000.0, 300.0), Point2d(3000.0, 0.0)});
    // The two end points and the indices just outside the trace are ignored without an error.
    for (int i : {0, 2, -1, 3})
        curve.DeletePoint(i);
    EXPECT_EQ(curve.GetPoints().size(), 3u);

    // The straight segment is at y = 150 where x = 2000, so 152 is within the tolerance of 5 and
    // 400 is far outside it. The new point goes between its neighbours, at index 2.
    EXPECT_TRUE(curve.AddPoint(Point2d(2000.0, 152.0), 5.0));
    ASSERT_EQ(curve.GetPoints().size(), 4u);
    EXPECT_EQ(curve.GetPoints()[2], Point2d(2000.0, 152.0));
    EXPECT_FALSE(curve.AddPoint(Point2d(2000.0, 400.0), 5.0));

    curve.DeletePoint(1);
    EXPECT_EQ(curve.GetPoints(),
              (std::vector<Point2d>{Point2d(0.0, 0.0), Point2d(2000.0, 152.0), Point2d(3000.0, 0.0)}));
}

TEST(SimpleSectionCurveTest, NewCurvesSitAtTheOriginAndCopiesTakeEverything)
{
    SimpleSectionCurve fresh;
    EXPECT_TRUE(fresh.GetPoints().empty());
    EXPECT_FALSE(fresh.GetSelected());
    EXPECT_EQ(fresh.GetStartPosition(), Point2d(0.0, 0.0));
    EXPECT_EQ(fresh.GetMaxPosition(), Point2d(0.0, 0.0));
    EXPECT_EQ(fresh.GetEndPosition(), Point2d(0.0, 0.0));

    SimpleSectionCurve traced = Traced();
    traced.SetSelected(true);
    SimpleSectionCurve copy(traced);
    SimpleSectionCurve assigned;
    assigned = traced;
    // Self-assignment must not empty the curve.
    assigned = assigned;
    for (const SimpleSectionCurve* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetPoints(), traced.GetPoints());
        // Unlike the archive, a copy does take the mark.
        EXPECT_TRUE(c->GetSelected());
        ExpectSameHalves(*c, traced);
    }
}
