// A batten on the reference sails: its record and the older ones, its copies, where
// its leech point and outer end lie, the dirty flag only its section clears, and the
// setters' range rules.
#include "sail/details/CSailBatten.h"

#include "ReferenceDesigns.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/LeechCurve.h"
#include "patches/BattenPatchPanel.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using referencedesigns::SailKind;
using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

using modelunits::kPi;

struct BattenOnSail : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
};

TEST(CSailBattenRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailBatten batten;
    EXPECT_EQ(Store(batten), testsupport::Golden("sail/CSailBatten_default.bin"));
    // Every row in its order after the class record, the pocket's own record included.
    const std::vector<BYTE> expected = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailBatten", 11);
        ar << false << 0.0 << 0.0 << 0 << 0.0 << 0 << 4000.0 << 1000.0 << 1.12e11 << false << false << 0.0 << false
           << 0 << 0 << false << false;
        BattenPatchPanel pocket;
        pocket.Serialize(ar);
        ar << false;
    });
    EXPECT_EQ(Store(batten), expected);
}

// Each older schema reads its own rows; the rows it lacks keep the constructor's values.
TEST(CSailBattenRecordTest, OlderSchemasReadTheirOwnRows)
{
    struct Case {
        UINT schema;
        int length;
        double width;
        double youngs;
        bool intermediate;
        double foot;
        int limitMax;
        bool followLuff;
        int bandWidth;
        bool imported;
    };
    const Case cases[] = {
        {0, 150000, 4000, 1.12e11, false, 0, 0, false, 0, false},
        {1, 150000, 4000, 1.12e11, false, 0, 0, false, 0, false},
        {2, 150000, 4000, 1.12e11, false, 0, 0, false, 0, false},
        {3, 150000, 3000, 1.12e11, false, 0, 0, false, 0, false},
        {4, 150000, 3000, 2e11, false, 0, 0, false, 0, false},
        {5, 150000, 3000, 2e11, true, 0, 0, false, 0, false},
        {6, 150000, 3000, 2e11, true, 40, 0, false, 0, false},
        {8, 150000, 3000, 2e11, true, 40, 9, false, 0, false},
        {9, 150000, 3000, 2e11, true, 40, 9, true, 0, false},
        {10, 150000, 3000, 2e11, true, 40, 9, true, 7000, false},
        {11, 150000, 3000, 2e11, true, 40, 9, true, 7000, true},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> bytes = StoreWith([&c](CArchive& ar) {
            WriteClassRecord(ar, "CSailBatten", c.schema);
            ar << true << 45.0 << 30.0;
            if (c.schema < 2)
                ar << 1.5 << 80.0 << 0.02; // metres
            else
                ar << 150000 << 80.0 << 2000;
            if (c.schema >= 3)
                ar << 3000.0 << 800.0;
            if (c.schema >= 4)
                ar << 2e11;
            if (c.schema >= 5)
                ar << true;
            if (c.schema >= 6)
                ar << true << 40.0;
            if (c.schema >= 7)
                ar << false;
            if (c.schema >= 8)
                ar << 3 << 9;
            if (c.schema >= 9)
                ar << true << false;
            if (c.schema >= 10) {
                BattenPatchPanel pocket;
                pocket.SetBandWidth(7000);
                pocket.Serialize(ar);
            }
            if (c.schema >= 11)
                ar << true;
        });
        CBasicSail sail;
        CSailBatten b(sail);
        b.SetDirty(false);
        Load(b, bytes);
        SCOPED_TRACE(c.schema);
        EXPECT_TRUE(b.IsFullBatten());
        EXPECT_EQ(b.GetLeechPosition(), 45.0);
        EXPECT_EQ(b.GetStoredLength(), c.length);
        EXPECT_EQ(b.GetRoach(), 2000);
        EXPECT_EQ(b.GetAngle(), 80.0);
        EXPECT_EQ(b.GetWidth(), c.width);
        EXPECT_EQ(b.GetYoungs(), c.youngs);
        EXPECT_EQ(b.GetIsIntermediateBatten(), c.intermediate);
        EXPECT_EQ(b.GetFootPosition(), c.foot);
        EXPECT_EQ(b.GetMeasureLimitMax(), c.limitMax);
        EXPECT_EQ(b.GetFollowLuffCurve(), c.followLuff);
        EXPECT_EQ(b.ExtraPatches().GetBandWidth(), c.bandWidth);
        EXPECT_EQ(b.GetImportedBatten(), c.imported);
        EXPECT_TRUE(b.IsDirty());
    }
}

// A record that breaks off raises the archive error and leaves the batten as it was,
// its pocket included.
TEST(CSailBattenRecordTest, TruncatedRecordRaisesAnArchiveErrorAndChangesNothing)
{
    CBasicSail sail;
    CSailBatten stored(sail, true, 60.0, 120000, 80.0, 2500);
    stored.ExtraPatches().SetBandWidth(3000);
    std::vector<BYTE> bytes = Store(stored);
    bytes.resize(bytes.size() - 3);
    CSailBatten b(sail, false, 30.0, 50000, 90.0, 1000);
    b.ExtraPatches().SetBandWidth(7000);
    EXPECT_THROW(Load(b, bytes), CArchiveException);
    EXPECT_FALSE(b.IsFullBatten());
    EXPECT_EQ(b.GetLeechPosition(), 30.0);
    EXPECT_EQ(b.GetStoredLength(), 50000);
    EXPECT_EQ(b.GetRoach(), 1000);
    EXPECT_EQ(b.ExtraPatches().GetBandWidth(), 7000);
}

TEST_F(BattenOnSail, CopyKeepsTheDesignAndStartsItsPocketAfresh)
{
    CSailBatten a(*main, true, 40.0, 120000, 85.0, 3000, 35.0);
    a.SetWidth(5000);
    a.SetMeasureLimits(1, 2);
    a.SetSelected(true);
    a.ExtraPatches().SetBandWidth(9000);
    a.GetSection();
    CSailBatten copy(a);
    EXPECT_EQ(copy.GetSail(), main.get());
    EXPECT_NE(copy.GetSection(), nullptr);
    EXPECT_NE(copy.GetSection(), a.GetSection());
    EXPECT_EQ(copy.GetStoredLength(), 120000);
    EXPECT_EQ(copy.GetRoach(), 3000);
    EXPECT_EQ(copy.GetWidth(), 5000);
    EXPECT_EQ(copy.GetMeasureLimitMax(), 2);
    EXPECT_FALSE(copy.GetSelected());
    EXPECT_EQ(copy.ExtraPatches().GetBandWidth(), 0);
    CBasicSail other;
    CSailBatten moved(a, &other);
    EXPECT_EQ(moved.GetSail(), &other);
    EXPECT_EQ(moved.GetAngle(), 85.0);
}

// In angle mode the outer end stands off the leech point by the roach over the sine
// of the angle, and by the roach itself at exactly 0 degrees.
TEST_F(BattenOnSail, OuterEndStandsOffByTheRoachAlongTheBatten)
{
    ASSERT_TRUE(main->GetBattensUseAngle());
    const Point3i C = main->GetClew();
    const Point3i T = main->GetHeadAft();
    const Point3d u = Point3d(T - C) / (T - C).norm();
    for (double angle : {90.0, 30.0, 0.0, 120.0}) {
        SCOPED_TRACE(angle);
        CSailBatten b(*main, false, 50.0, 100000, angle, 4000);
        const Point3i P = b.GetLeechPoint();
        EXPECT_TRUE(testsupport::Near(Point3d(P), Point3d(C) + u * ((T - C).norm() * 0.5), 1.0));
        const double want = angle == 0 ? 4000 : 4000 / std::sin(angle * kPi / 180);
        EXPECT_NEAR((b.GetOuterEndPoint() - P).norm(), want, 1.5);
        // The outer end lies aft of the straight leech (to its right, seen from the
        // clew) for a positive roach.
        const Point3d up(T - C);
        const Point3d out(b.GetOuterEndPoint() - C);
        const double side = up.x * out.z - up.z * out.x;
        if (angle != 0) {
            EXPECT_LT(side, 0);
        }
    }
}

TEST_F(BattenOnSail, LeechPositionOfOneHundredSitsOnTheHeadAftPoint)
{
    CSailBatten b(*main, false, 100.0, 50000, 90.0, 0);
    EXPECT_EQ(b.GetLeechPoint(), main->GetHeadAft());
}

// An intermediate batten without roach still stands 10 mm off the leech point, so
// that its line gives a plane to find the leech curve with: on the bare sail (no leech
// curve yet) the end stays there, on the built main it lands on the leech curve.
TEST_F(BattenOnSail, IntermediateBattenWithoutRoachStillStandsOffTheLeech)
{
    CBasicSail bare;
    CSailBatten off(bare, false, 50.0, 100000, 90.0, 0);
    off.SetIsIntermediateBatten(true);
    EXPECT_NEAR((off.GetOuterEndPoint() - off.GetLeechPoint()).norm(), 1000, 1.5);
    CSailBatten plain(*main, false, 50.0, 100000, 90.0, 0);
    EXPECT_EQ(plain.GetOuterEndPoint(), plain.GetLeechPoint());

    main->GetSurface(0);
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 0);
    b.SetIsIntermediateBatten(true);
    const Point3i E = b.GetOuterEndPoint();
    EXPECT_NE(E, b.GetLeechPoint());
    EXPECT_TRUE(testsupport::Near(Point3d(E), Point3d(main->GetLeechBCurve().GetPointAtZ(E.z)), 2.0));
}

// A full batten aimed down at the foot ends there and stands vertical.
TEST_F(BattenOnSail, FullBattenMissingTheLuffEndsOnTheFoot)
{
    main->GetSurface(0);
    CSailBatten across(*main, true, 50.0, 0, 90.0, 0);
    across.GetLuffPoint();
    EXPECT_FALSE(across.GetVertBatten());
    EXPECT_EQ(across.GetInnerEndPoint(), across.GetLuffPoint());

    CSailBatten down(*main, true, 10.0, 0, 160.0, 0);
    const Point3i foot = down.GetLuffPoint();
    EXPECT_TRUE(down.GetVertBatten());
    EXPECT_LT(foot.z, main->GetClew().z + 20000);
    EXPECT_GT(foot.x, main->GetOrigin(MAST_MAX_BEND).x + 10000);
    // A vertical batten measures both its ends from the luff over the surface.
    double inner = 0;
    double outer = 0;
    Point3i innerLuff;
    Point3i innerEnd;
    Point3i outerLuff;
    Point3i outerEnd;
    ASSERT_TRUE(down.GetLuffDistances(inner, outer, innerLuff, innerEnd, outerLuff, outerEnd));
    EXPECT_EQ(innerEnd, down.GetInnerEndPoint());
    EXPECT_GE(inner, (innerEnd - innerLuff).norm() - 1);
    EXPECT_GE(outer, (outerEnd - outerLuff).norm() - 1);
    EXPECT_GT(outer, inner);
}

TEST_F(BattenOnSail, OnlyTheSectionClearsTheDirtyFlag)
{
    CSailBatten b(*main, false, 50.0, 100000, 90.0, 2000);
    b.GetLeechPoint();
    b.GetOuterEndPoint();
    b.GetLuffPosition();
    EXPECT_TRUE(b.IsDirty());
    CSailSection* s = b.GetSection();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(b.IsDirty());
    EXPECT_TRUE(s->GetBatten());
    EXPECT_GT(s->GetPosition(), 0.3);
    EXPECT_LT(s->GetPosition(), 0.7);
    b.SetRoach(3000);
    EXPECT_TRUE(b.IsDirty());
    EXPECT_TRUE(main->IsGeomDirty());
    CSailBatten none;
    EXPECT_EQ(none.GetSection(), nullptr);
}

TEST_F(BattenOnSail, SettersKeepTheirRanges)
{
    CSailBatten b(*main, false, 40.0, 100000, 90.0, 2000);
    main->rebuild_surface();
    ASSERT_FALSE(main->IsGeomDirty());
    b.SetLeechPosition(101.0);
    EXPECT_EQ(b.GetLeechPosition(), 40.0);
    EXPECT_TRUE(main->IsGeomDirty());
    b.SetLeechPosition(-1.0);
    EXPECT_EQ(b.GetLeechPosition(), 40.0);
    b.SetFootPosition(30.0);
    b.SetFootPositionAbsAsDistanceFromClew(-5);
    EXPECT_EQ(b.GetFootPosition(), 30.0);
    const int d = b.GetFootPositionAbsAsDistanceFromClew();
    b.SetFootPositionAbsAsDistanceFromClew(d);
    EXPECT_NEAR(b.GetFootPosition(), 30.0, 1e-3);
    const int abs = b.GetLeechPositionAbs(false);
    b.SetLeechPositionAbs(abs, true);
    EXPECT_NEAR(b.GetLeechPosition(), 60.0, 1e-3);
    EXPECT_EQ(b.GetLeechPositionAbs(true) + b.GetLeechPositionAbs(false),
              static_cast<int>((main->GetHead(false, MAST_MAX_BEND) - main->GetClew()).norm()));
}

TEST_F(BattenOnSail, LuffToFootFlagBringsFullAndIntermediateAndClearsOnlyItself)
{
    CSailBatten b(*main, false, 40.0, 100000, 90.0, 2000);
    b.SetIsLuffFootBatten(true);
    EXPECT_TRUE(b.IsFullBatten());
    EXPECT_TRUE(b.GetIsIntermediateBatten());
    EXPECT_EQ(b.GetRoach(), 0);
    EXPECT_EQ(b.GetLeechFootPosition(), 0.0);
    b.SetIsLuffFootBatten(false);
    EXPECT_FALSE(b.GetIsLuffFootBatten());
    EXPECT_TRUE(b.IsFullBatten());
    EXPECT_TRUE(b.GetIsIntermediateBatten());
    EXPECT_EQ(b.GetLeechFootPosition(), 140.0);
}

TEST_F(BattenOnSail, LengthFromTheFullLengthSwitchesBackToTheSameLength)
{
    CSailBatten b(*main, false, 40.0, 90000, 90.0, 2000);
    b.SetUseLengthFromFull(true);
    const int full = b.CalculateFullBattenLength();
    EXPECT_EQ(b.GetStoredLength(), full - 90000);
    b.SetUseLengthFromFull(true);
    EXPECT_EQ(b.GetStoredLength(), full - 90000);
    b.SetUseLengthFromFull(false);
    EXPECT_EQ(b.GetStoredLength(), 90000);
    CSailBatten none;
    EXPECT_EQ(none.CalculateFullBattenLength(), 0);
}

TEST_F(BattenOnSail, LuffDistancesOnlyForAVerticalBatten)
{
    CSailBatten b(*main, false, 40.0, 90000, 90.0, 2000);
    b.GetLeechPoint();
    ASSERT_FALSE(b.GetVertBatten());
    double inner = -1;
    double outer = -2;
    Point3i p(1, 2, 3);
    Point3i q(4, 5, 6);
    Point3i r(7, 8, 9);
    Point3i t(10, 11, 12);
    EXPECT_FALSE(b.GetLuffDistances(inner, outer, p, q, r, t));
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(outer, -2);
    EXPECT_EQ(p, Point3i(1, 2, 3));
    EXPECT_EQ(t, Point3i(10, 11, 12));
}

TEST(CSailBattenSpinnakerTest, EveryBattenOfASpinnakerIsIntermediate)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Spinnaker, SailKind::Asym}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailBatten b(*sail, false, 40.0, 100000, 90.0, 0);
        b.SetIsIntermediateBatten(false);
        EXPECT_TRUE(b.GetIsIntermediateBatten());
    }
}

TEST_F(BattenOnSail, AngleAtTheLuffIsTheSupplementOfTheHeadAngle)
{
    CSailBatten b(*main, false, 40.0, 100000, 90.0, 2000);
    b.SetAngleLuff(90.0);
    EXPECT_NEAR(b.GetAngleLuff(), 90.0, 1e-9);
    const double atSquare = b.GetAngle();
    EXPECT_GT(atSquare, 0.0);
    EXPECT_LT(atSquare, 90.0);
    b.SetAngle(atSquare + 10.0);
    EXPECT_NEAR(b.GetAngleLuff(), 80.0, 1e-9);
}

// A luff longer than leech and foot together cannot close the head's triangle: the head
// angle is then a straight 0 degrees, never no number at all.
TEST_F(BattenOnSail, AHeadTriangleThatCannotCloseStillGivesAnAngle)
{
    CSailBatten b(*main, false, 40.0, 100000, 90.0, 2000);
    main->SetLuffLength(main->GetLeechLength() + main->GetFootLength() + 100000, false);
    EXPECT_NEAR(b.GetAngleLuff(), 180.0 - b.GetAngle(), 1e-9);
    b.SetAngleLuff(70.0);
    EXPECT_NEAR(b.GetAngle(), 110.0, 1e-9);
}

TEST_F(BattenOnSail, ConvertingFromALineThatMissesTheLeechChangesNothing)
{
    CSailBatten b(*main, false, 40.0, 100000, 90.0, 2000);
    const Point3i O = main->GetOrigin(MAST_MAX_BEND);
    b.ConvertBatten(O + Point3i(-500000, 0, 3000000), O + Point3i(-400000, 0, 3100000));
    EXPECT_EQ(b.GetLeechPosition(), 40.0);
    EXPECT_EQ(b.GetRoach(), 2000);
}

// Two picked ends across the leech give the leech position where the line crosses it
// and a roach whose outer end meets the leech-side end within the search's tolerance.
TEST_F(BattenOnSail, ConvertingFromTwoEndsFindsItsLeechPositionAndRoach)
{
    const Point3i C = main->GetClew();
    const Point3i T = main->GetHeadAft();
    const Point3i X = C + Point3d(T - C) * 0.5;
    const Point3i a = X + Point3i(-150000, 0, 0);
    const Point3i b = X + Point3i(3000, 0, 0);
    CSailBatten batten(*main, false, 20.0, 100000, 90.0, 0);
    batten.ConvertBatten(a, b);
    EXPECT_NEAR(batten.GetLeechPosition(), 50.0, 0.01);
    EXPECT_NEAR((batten.GetOuterEndPoint() - a).norm(), (b - a).norm(), 10.0);
    EXPECT_GT(batten.GetRoach(), 0);
}

// A sail holding an imported design: a 10 m luff up from the tack at the origin, a
// 4 m foot, the leech from the clew to a head 1 m wide.
struct ImportedDesign : ::testing::Test {
    CBasicSail sail;
    void SetUp() override
    {
        auto* design = new CRireVavuruImport3DM;
        design->GetLuffPoints() = {Point3i(0, 0, 0), Point3i(0, 0, 500000), Point3i(0, 0, 1000000)};
        design->GetLeechPoints() = {Point3i(400000, 0, 0), Point3i(100000, 0, 1000000)};
        design->GetFootPoints() = {Point3i(0, 0, 0), Point3i(400000, 0, 0)};
        design->GetHeadPoints() = {Point3i(0, 0, 1000000), Point3i(100000, 0, 1000000)};
        sail.SetImportData3DM(design);
    }
};

TEST_F(ImportedDesign, ALevelPocketIsPlacedAcrossTheSailAndStaysWhereItWasImported)
{
    Point3i pocket[] = {Point3i(250000, 0, 500000), Point3i(180000, 0, 500000), Point3i(100000, 0, 500000)};
    CSailBatten partial(sail, pocket, 3, false);
    EXPECT_EQ(partial.GetStoredLength(), 150000);
    EXPECT_TRUE(partial.GetIsIntermediateBatten());
    EXPECT_FALSE(partial.GetHeadOuterEnd());
    EXPECT_NEAR(partial.GetLeechPosition(), 50.0, 1e-9);
    EXPECT_NEAR(partial.GetLuffPosition(), 50.0, 1e-9);
    // Level, so at the leech's own angle to the horizontal.
    EXPECT_NEAR(partial.GetAngle(), std::atan2(1000000.0, 300000.0) * 180 / kPi, 1e-9);

    // The update finds the same line again from the leech position and the angle.
    EXPECT_EQ(partial.GetLeechPoint(), Point3i(250000, 0, 500000));
    EXPECT_EQ(partial.GetOuterEndPoint(), Point3i(250000, 0, 500000));
    EXPECT_EQ(partial.GetLuffPoint(), Point3i(0, 0, 500000));
    EXPECT_EQ(partial.GetInnerEndPoint(), Point3i(100000, 0, 500000));

    CSailBatten full(sail, pocket, 3, true);
    EXPECT_EQ(full.GetInnerEndPoint(), Point3i(0, 0, 500000));
}

TEST_F(ImportedDesign, APocketFromTheHeadKeepsItsOuterEndOnTheHead)
{
    Point3i pocket[] = {Point3i(50000, 0, 1000000), Point3i(0, 0, 900000)};
    CSailBatten b(sail, pocket, 2, true);
    EXPECT_TRUE(b.GetHeadOuterEnd());
    EXPECT_NEAR(b.GetLeechPosition(), 50.0, 1e-9);
    EXPECT_NEAR(b.GetLuffPosition(), 90.0, 1e-9);
    EXPECT_EQ(b.GetOuterEndPoint(), Point3i(50000, 0, 1000000));
    EXPECT_EQ(b.GetLeechPoint(), Point3i(50000, 0, 1000000));
    EXPECT_EQ(b.GetLuffPoint(), Point3i(0, 0, 900000));
}

TEST_F(ImportedDesign, APocketReachingTheFootStandsVertical)
{
    Point3i pocket[] = {Point3i(250000, 0, 500000), Point3i(200000, 0, -100000)};
    CSailBatten b(sail, pocket, 2, false);
    EXPECT_TRUE(b.GetVertBatten());
    EXPECT_EQ(b.GetLuffPosition(), 0.0);
}

TEST(ImportedBattenTest, WithoutTheImportedDesignTheBattenKeepsItsPoints)
{
    CBasicSail sail;
    Point3i pocket[] = {Point3i(250000, 0, 500000), Point3i(100000, 0, 400000)};
    CSailBatten b(sail, pocket, 2, false);
    EXPECT_EQ(b.GetLeechPosition(), 0.0);
    EXPECT_EQ(b.GetOuterEndPoint(), pocket[0]);
    EXPECT_EQ(b.GetInnerEndPoint(), pocket[1]);
}

} // namespace

// A partial batten with roach is its length long from its outer end: the inner end
// lies one batten length from the outer end, whatever the roach puts between the
// outer end and the leech point.
TEST_F(BattenOnSail, PartialBattenWithRoachIsItsLengthFromItsOuterEnd)
{
    main->GetSurface(0);
    for (double angle : {90.0, 30.0}) {
        SCOPED_TRACE(angle);
        CSailBatten b(*main, false, 50.0, 100000, angle, 4000);
        ASSERT_FALSE(b.IsFullBatten());
        const Point3i outer = b.GetOuterEndPoint();
        ASSERT_GT((outer - b.GetLeechPoint()).norm(), 3999.0);
        EXPECT_NEAR((b.GetInnerEndPoint() - outer).norm(), 100000.0, 2.0);
    }
}

// The luff position in model units rounds half up, and the distance from the head is
// what the luff leaves.
TEST(CSailBattenLuffPositionTest, LuffPositionInModelUnitsRoundsHalfUp)
{
    CBasicSail sail;
    sail.SetLuffLength(1000001, false);
    ASSERT_EQ(sail.GetLuffLength(), 1000001);
    sail.SetBattensUseAngle(false);
    CSailBatten b(sail, false, 50.0, 100000, 90.0, 0);
    b.SetLuffPosition(50.0);
    EXPECT_EQ(b.GetLuffPositionAbs(false), 500001);
    EXPECT_EQ(b.GetLuffPositionAbs(true), 500000);
}
