// Cross cuts over the sail and the positions carried from one edge to another, on a
// main without a rig whose luff stands on the tack and whose straight leech runs from
// the clew to the head.
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"

#include "support/SurfaceTestSupport.h"

#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testsails::kH;
using testsails::kW;

// Luff (0, 0, 0)-(0, 0, kH), clew (kW, 0, 0), head and aft head corner (0, 0, kH); the
// built luff and leech are the straight lines, the surface the flat rectangle when
// asked for. (The leech of the headboard variant still runs to (0, 0, kH).)
void MakeMain(CBasicSail& sail, bool surface, int headboard = 0)
{
    testsails::MakeStraightMain(sail, kW, kH, 0);
    sail.SetHeadBoardWidth(headboard, false);
    if (surface)
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
}

} // namespace

// The cross cut takes percentages: 50 is the middle of each edge. Without patches it
// is its two end points; on the surface the points between, and the point at a
// fraction of its length.
TEST(CBasicSailCrossCutsTest, CrossCutTakesPercentagesAndEndsOnTheEdges)
{
    CBasicSail bare;
    MakeMain(bare, false);
    int n = -1;
    std::unique_ptr<Point3i[]> ends(bare.GetCrossCutPoints(50.0, 50.0, n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ends[0], Point3i(0, 0, kH / 2));
    EXPECT_EQ(ends[1], Point3i(kW / 2, 0, kH / 2));

    CBasicSail sail;
    MakeMain(sail, true);
    std::unique_ptr<Point3i[]> cut(sail.GetCrossCutPoints(50.0, 50.0, n));
    ASSERT_GT(n, 2);
    EXPECT_EQ(cut[0], Point3i(0, 0, kH / 2));
    EXPECT_EQ(cut[n - 1], Point3i(kW / 2, 0, kH / 2));
    EXPECT_TRUE(testsupport::Near(sail.GetCrossCutPointAt(50.0, 50.0, 0.5), Point3i(kW / 4, 0, kH / 2), 2));
    std::unique_ptr<Point3i[]> geodesic(sail.GetCrossCutGeodesicPoints(50.0, 50.0, n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(geodesic[0], Point3i(0, 0, kH / 2));
    EXPECT_EQ(geodesic[n - 1], Point3i(kW / 2, 0, kH / 2));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(geodesic[i].z, kH / 2);
    // The level plane through mid-height cuts the whole width.
    std::unique_ptr<Point3i[]> level(sail.GetCrossCutPoints(Point3i(0, 0, kH / 2), Point3i(0, 0, 1), false, 0.01, n));
    ASSERT_GE(n, 2);
    EXPECT_NEAR(level[0].x, 0, 2);
    EXPECT_NEAR(level[n - 1].x, kW, 2);
    std::unique_ptr<Point3i[]> none(sail.GetSectionCutPoints(50.0, 50.0, n));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(n, 0);
}

// Lines from the luff at 0.5 meet the leech: square to the leech at 60 %, at 90
// degrees to it the same, level at 50 % (each in percent); the level line from the luff
// meets the straight leech half-way (a fraction); the clew-head line's middle is at
// luff position 0.5.
TEST(CBasicSailCrossCutsTest, LeechPositionsAnswerPercentagesAndConversionsFractions)
{
    CBasicSail sail;
    MakeMain(sail, true);
    EXPECT_NEAR(sail.GetLeechPosOrthog(0.5), 60.0, 1e-3);
    EXPECT_NEAR(sail.GetLeechPosAngle(0.5, 90.0), sail.GetLeechPosOrthog(0.5), 1e-9);
    EXPECT_NEAR(sail.GetLeechPosAngle(0.5, 0.0), 0.0, 1e-3); // along the leech itself: no crossing
    EXPECT_NEAR(sail.GetLeechPosWaterPara(0.5), 50.0, 1e-3);
    EXPECT_NEAR(sail.ToLuffPos(0.5), 0.5, 1e-5);
    EXPECT_NEAR(sail.GetLeechPosFootParalell(0.5), 50.0, 1e-3);
    EXPECT_NEAR(sail.ToLeechPos(0.5), 0.5, 1e-5);
    EXPECT_NEAR(sail.HeightToLuffPos(Point3i(0, 0, kH / 4)), 0.25, 1e-12);

    // The level line moved 10 000 square to itself (up, where the panel of that width
    // lies) meets the luff higher.
    double out = -1.0;
    EXPECT_TRUE(sail.GetLuffPosWaterParallel(0.5, 10000, out));
    EXPECT_NEAR(out, (kH / 2 + 10000) / double(kH), 1e-6);
    EXPECT_TRUE(sail.GetLuffPosLeechAngle(0.5, 0, out, 90.0));
    EXPECT_NEAR(out, 0.5, 1e-5);
}

// Lines parallel to the straight leech from the foot: from the foot's middle the luff
// at 0.5; a leech leaning forward of the luff sends the line
// past the luff, which answers 1.1.
TEST(CBasicSailCrossCutsTest, LeechParallelLinesFromTheFoot)
{
    CBasicSail sail;
    MakeMain(sail, true);
    EXPECT_NEAR(sail.GetLuffPosLeechParallel(0.5), 0.5, 1e-4);

    // With a headboard of kW / 3 the line from the clew meets the head a third along
    // it. A sail without a head has no part of it.
    CBasicSail headboard;
    MakeMain(headboard, true, kW / 3);
    EXPECT_NEAR(headboard.GetHeadPosLeechParallel(1.0), 1.0 / 3, 1e-4);
    CBasicSail bare;
    MakeMain(bare, false);
    EXPECT_EQ(bare.GetHeadPosLeechParallel(1.0), 0.0);

    CBasicSail leaning;
    MakeMain(leaning, true, 2 * kW); // the aft head corner far aft of the clew
    EXPECT_EQ(leaning.GetLuffPosLeechParallel(0.5), 1.1);
}

// A gaff sail's luff runs on along the gaff: its peak, on the throat-to-peak line, is
// at luff position 1, its throat at luff / (luff + gaff).
TEST(CBasicSailCrossCutsTest, GaffLuffPositionRunsOnAlongTheGaff)
{
    for (auto type : {CBasicSail::Gaff, CBasicSail::Dhow}) {
        CBasicSail gaff;
        gaff.SetSailType(type);
        gaff.SetLuffLength(1000000, false);
        gaff.SetGaffLength(500000, false);
        gaff.SetGaffDiagonal(1150000, false);
        gaff.SetFootLength(600000, false, false);
        gaff.SetLeechLength(1350000, false);
        EXPECT_NEAR(gaff.HeightToLuffPos(gaff.GetHead(false, MAST_MAX_BEND)), 1.0, 1e-5) << type;
        EXPECT_NEAR(gaff.HeightToLuffPos(gaff.GetThroat()), 1000000 / 1500000.0, 1e-9) << type;
    }
    CBasicSail empty;
    empty.SetLuffLength(0, false);
    EXPECT_EQ(empty.HeightToLuffPos(Point3i(0, 0, 1000)), 0.0);
}

// A stretch of the built luff or leech runs its length from the tack, back from the
// head, or up from the edge point at a luff position; the count is always what comes
// back, also for a start above the whole edge.
TEST(CBasicSailCrossCutsTest, EdgeStretchesRunTheirLength)
{
    CBasicSail sail;
    MakeMain(sail, false);
    const double L = 100000;
    struct Case {
        bool luff;
        double start;
        Point3i first, last;
    } cases[] = {
        {true, 0.0, {0, 0, 0}, {0, 0, 100000}},
        {true, 1.0, {0, 0, kH}, {0, 0, kH - 100000}},
        {true, 0.5, {0, 0, kH / 2}, {0, 0, kH / 2 + 100000}},
        // Up the leech from its point at half height, toward the head.
        {false, 0.5, {kW / 2, 0, kH / 2}, {kW / 2 - 44721, 0, kH / 2 + 89443}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.luff << " " << c.start);
        int n = -1;
        std::unique_ptr<Point3i[]> pts(c.luff ? sail.GetLuffPoints(c.start, L, n) : sail.GetLeechPoints(c.start, L, n));
        ASSERT_GE(n, 2);
        EXPECT_TRUE(testsupport::Near(pts[0], c.first, 1));
        EXPECT_TRUE(testsupport::Near(pts[n - 1], c.last, 1));
        EXPECT_NEAR(GeomUtil::SumLength(pts.get(), n), L, 2);
    }
    int n = -1;
    std::unique_ptr<Point3i[]> above(sail.GetLeechPoints(1.5, L, n));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(above[0].z, 3 * kH / 2);
}

// The leech-parallel line from the foot, moved square to the leech by the offset,
// meets the foot section at its foot position (along the foot, over the section's
// curve length) and the luff or the head at their positions.
TEST(CBasicSailCrossCutsTest, FootLinesParallelToTheLeech)
{
    CBasicSail sail;
    MakeMain(sail, true);
    // A lone foot section to measure along: one section builds no surface, so the
    // flat one stays.
    sail.InsertSection(new CSailSection(sail, 10.0, 40.0, 0.0, 10.0, 5.0, 0.0, 0));
    sail.GetFootSection().GetSurfaceCurve(0); // the section built
    const double length = sail.GetFootSection().GetCurveLength();
    ASSERT_GT(length, kW);
    for (int offset : {0, 20000}) {
        SCOPED_TRACE(offset);
        // The leech runs (-1, 0, 2) / sqrt 5; the offset moves the line forward along
        // the foot by offset / (2 / sqrt 5).
        const double x = kW / 2 - offset * std::sqrt(5.0) / 2;
        double foot = -1, luff = -1;
        ASSERT_TRUE(sail.GetFootLuffLeechParallel(offset, 0.9, 0.5, foot, luff));
        EXPECT_NEAR(foot, x / length, 2 / length);
        EXPECT_NEAR(luff, 2 * x / kH, 1e-5);
    }
    // From the clew with a headboard of a third of the foot, the line meets the head
    // a third along it.
    CBasicSail headboard;
    MakeMain(headboard, true, kW / 3);
    headboard.InsertSection(new CSailSection(headboard, 10.0, 40.0, 0.0, 10.0, 5.0, 0.0, 0));
    headboard.GetFootSection().GetSurfaceCurve(0); // the section built, as above
    double foot = -1, head = -1;
    ASSERT_TRUE(headboard.GetFootHeadLeechParallel(0, 0.0, 1.0, foot, head));
    EXPECT_NEAR(head, 1.0 / 3, 1e-4);
}
