// Spreader sets: stored record, strut ends in length and width mode, angles and the
// point lists of straight and curved struts.
#include "rig/CRigSpreader.h"

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {
using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;
} // namespace

// Reading into a default set and storing again catches a field lost or changed while loading. A
// field is covered only if it is given a value here that differs from its default, so a new stored
// field needs its own setter call in this list.
TEST(CRigSpreaderTest, NewSetWritesTheGoldenRecordAndEveryFieldRoundTrips)
{
    CRigSpreader fresh;
    EXPECT_EQ(Store(fresh), testsupport::Golden("rig/CRigSpreader_default.bin"));

    CRigSpreader s(800000, 70000, 3000);
    s.SetIncline(500);
    s.SetCurveMax(2000);
    s.SetCurvePos(30000);
    s.SetShape(CRigSpreader::curved);
    s.SetSection(CRigSpreader::oval);
    s.SetDiagonal(false);
    s.SetDiagonalOffset(Point2i(1000, -200));
    s.SetInverseDiagonal(true);
    s.SetInverseDiagonalOffset(Point2i(300, 40));
    s.SetCustomShroudBase(Point3i(1, 2, 3));
    s.SetDeckAttachment(true);
    s.SetMastOffset(-700);
    s.SetUseWidth(true);
    s.SetWidth(65000);
    s.SetSpreaderSectionLib("Strut 40");
    const Bytes bytes = Store(s);
    CRigSpreader loaded;
    Load(loaded, bytes);
    EXPECT_EQ(Store(loaded), bytes);
    // The version belongs to the record that was read: 9 for one just stored, 5 for the schema 5
    // record in the next test. A new schema changes this number.
    EXPECT_EQ(loaded.GetVersion(), 9);
}

TEST(CRigSpreaderTest, SchemaFiveHasOneIntPerDiagonalOffsetAndNoWidth)
{
    rigfixture::Bytes b;
    b.Class("CRigSpreader", 5).Ints({700000, 60000, 2000, 100, 0, 0, 9000, 1800, 6000, 1500, 0, 1});
    // Order and types must follow the schema 5 layout exactly, because the stream carries no field
    // names. The single ints 4000 and 5000 become the x of the two offsets, with y left at 0.
    b.Bool(true).Int(4000).Bool(true).Int(5000).Ints({7, 8, 9}).Bool(true).Int(-300);
    CRigSpreader s;
    rigfixture::LoadWhole(s, b);
    EXPECT_EQ(s.GetVersion(), 5);
    EXPECT_EQ(s.GetDiagonalOffset(), Point2i(4000, 0));
    EXPECT_EQ(s.GetInverseDiagonalOffset(), Point2i(5000, 0));
    EXPECT_EQ(s.GetCustomShroudBase(), Point3i(7, 8, 9));
    EXPECT_EQ(s.GetMastOffset(), -300);
    EXPECT_EQ(s.GetSection(), CRigSpreader::oval);
    EXPECT_FALSE(s.GetUseWidth());
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_TRUE(s.GetSpreaderSectionLib().IsEmpty());
}

TEST(CRigSpreaderTest, StraightStrutWithoutOwnerRunsFromTheMastOffsetInMetres)
{
    // Height 0, length 50000 and sweep 30000 form a 3-4-5 triangle, so the expected coordinates
    // are round. With 100000 units to the metre, the tip's x is (1000 + 30000) / 100000 = 0.31.
    CRigSpreader s(0, 50000, 30000);
    s.SetMastOffset(1000);
    int n = -1;
    // The caller owns the returned array, which was allocated with new[]; the array form of
    // unique_ptr releases it correctly.
    std::unique_ptr<Point3d[]> port(s.GetSpreaderPointsPortSI(nullptr, 0, n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(port[0], Point3d(0.01, 0.0, 0.0));
    // Sweep 30000 of 50000 leaves 40000 athwartships.
    EXPECT_EQ(port[1], Point3d(0.31, -0.4, 0.0));
    EXPECT_EQ(s.GetWidth(), 40000);
    EXPECT_EQ(s.CalculateLength(), 50000);
    EXPECT_NEAR(s.GetOffsetAngle(), std::asin(0.6), 1e-15);

    // A shape value without a point list must give null and also reset the count, which still
    // holds 2 from the call above.
    s.SetShape(static_cast<CRigSpreader::shape_t>(5));
    std::unique_ptr<Point3d[]> none(s.GetSpreaderPointsStarboardSI(nullptr, 0, n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(none, nullptr);
}

TEST(CRigSpreaderTest, SweepBeyondTheStrutGivesATipLevelWithTheRootNotGarbage)
{
    // 20000² - 30000² is negative and has no real root. The athwartships part is held at 0 while
    // the full sweep is kept, so both tips meet on the centre line.
    CRigSpreader s(0, 20000, 30000);
    Point3i starboard;
    Point3i port;
    s.GetOuterEnds(starboard, port);
    EXPECT_EQ(starboard, Point3i(30000, 0, 0));
    EXPECT_EQ(port, Point3i(30000, 0, 0));
}

TEST(CRigSpreaderTest, WidthModeAfterLengthModeMovesTheTipInByHalfTheMast)
{
    CMastData mast;
    CRigSpreader s(&mast);
    s.SetHeight(800000);
    s.SetLength(70000);
    // The section's width must be above zero, otherwise both modes would give the same tip and the
    // comparison below would prove nothing.
    const int tran = mast.GetMastSectionTranAt(800000);
    ASSERT_GT(tran, 0);
    Point3i tipLength;
    Point3i port;
    s.GetOuterEnds(tipLength, port);
    EXPECT_EQ(s.GetWidth(), static_cast<int>(tipLength.y - tran * 0.5));
    // No width is set by hand: width mode takes over the figure left by length mode. That figure
    // was cut to a whole number, hence the tolerance of one unit below.
    s.SetUseWidth(true);
    Point3i tipWidth;
    s.GetOuterEnds(tipWidth, port);
    EXPECT_EQ(tipWidth.y, s.GetWidth());
    EXPECT_NEAR(tipLength.y - tipWidth.y, tran / 2.0, 1.0);
    EXPECT_EQ(port.y, -s.GetWidth());
}

TEST(CRigSpreaderTest, AnglesTruncateAndAJumperOfNoLengthEndsAtItsRoot)
{
    // The results are cut, not rounded: sin(0.1) * 50000 = 4991.67 gives 4991, and sin(0.2) *
    // 50000 = 9933.47 gives 9933.
    CRigSpreader s(0, 50000, 0);
    s.SetInclineAngle(0.1);
    EXPECT_EQ(s.GetIncline(), static_cast<int>(std::sin(0.1) * 50000));
    // The cast picks one of the overloads for a rig or a mast; a bare nullptr would be ambiguous.
    // Without an owner no mast section is taken off.
    s.SetOffsetAngle(0.2, static_cast<CRigData*>(nullptr));
    EXPECT_EQ(s.GetOffset(), static_cast<int>(std::sin(0.2) * 50000));

    CRigDiamond jumper;
    jumper.SetIsJumper(true);
    jumper.SetMastOffset(250);
    Point3i a;
    Point3i b;
    jumper.GetOuterEnds(a, b);
    EXPECT_EQ(a, Point3i(250, 0, 0));
    EXPECT_EQ(b, a);
}

TEST(CRigSpreaderTest, CurvedStrutHasFortyOnePointsFromTheRootBowedAft)
{
    CRigSpreader s(0, 60000, 0);
    s.SetShape(CRigSpreader::curved);
    s.SetCurveMax(3000);
    // The deepest point is 24000 / 60000 = 40% along the chord yet has the middle index 20. Each
    // side of it gets 20 steps, so the points are not evenly spaced over the strut.
    s.SetCurvePos(24000);
    int n = 0;
    std::unique_ptr<Point3d[]> pts(s.GetSpreaderPointsStarboardSI(nullptr, 0, n));
    ASSERT_EQ(n, 41);
    EXPECT_EQ(pts[0], Point3d(0.0, 0.0, 0.0));
    EXPECT_NEAR(pts[40].y, 0.6, 1e-5);
    EXPECT_NEAR(pts[40].x, 0.0, 1e-5);
    // The deepest point lies 3000 aft of the chord at 24000 along it.
    EXPECT_NEAR(pts[20].x, 0.03, 1e-5);
    EXPECT_NEAR(pts[20].y, 0.24, 1e-5);
    std::unique_ptr<Point3d[]> port(s.GetSpreaderPointsPortSI(nullptr, 0, n));
    ASSERT_EQ(n, 41);
    EXPECT_NEAR(port[20].x, 0.03, 1e-5);
    EXPECT_NEAR(port[20].y, -0.24, 1e-5);

    // No depth: the strut lies on its chord instead of carrying undefined angles.
    s.SetCurveMax(0);
    std::unique_ptr<Point3d[]> flat(s.GetSpreaderPointsStarboardSI(nullptr, 0, n));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(flat[i].x, 0.0) << i;
}

// Set by angle on a set that belongs to a rig or an extra mast, the sweep is measured
// from the mast's aft face, not its centre: half the section's fore-and-aft depth at
// the set's height comes off, unless the rig measures from the mast centre.
TEST(CRigSpreaderTest, SweepSetByAngleOnAnOwnedSetComesOffHalfTheMastSection)
{
    constexpr int kHeight = 800000;
    constexpr int kLength = 100000;
    const double angle = std::asin(0.3); // a sweep of 30000 from the centre line
    CRigData rig;
    CMastData mast;
    // Pairs each overload of the angle setter with the section depth read from the same owner, so
    // one loop can check both.
    struct Owner {
        const char* name;
        std::function<void(CRigSpreader&, double)> set;
        int sectionLong;
    };
    const Owner owners[] = {
        {"rig", [&](CRigSpreader& s, double a) { s.SetOffsetAngle(a, &rig); }, rig.GetMastSectionLongAt(0, kHeight)},
        {"extra mast", [&](CRigSpreader& s, double a) { s.SetOffsetAngle(a, &mast); },
         mast.GetMastSectionLongAt(kHeight)},
    };
    // The reference setting is static and shared by every rig in the process, so its value is kept
    // here and put back at the end.
    const bool centre = CRigData::GetUseMastCentreReference();
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        ASSERT_GT(owner.sectionLong, 1000);
        for (const bool fromCentre : {false, true}) {
            CRigData::SetUseMastCentreReference(fromCentre);
            CRigSpreader s(kHeight, kLength, 0);
            owner.set(s, angle);
            // The cut to int comes after the subtraction: a section 15001 deep would give 30000 -
            // 7500.5 = 22499.5, stored as 22499.
            const int want = fromCentre ? 30000 : static_cast<int>(30000 - owner.sectionLong * 0.5);
            EXPECT_EQ(s.GetOffset(), want) << "centre reference " << fromCentre;
        }
    }
    CRigData::SetUseMastCentreReference(centre);
}
