// A reef on its sail and in its record: the ends of its line (the luff end on the
// built luff, the leech end where the line toward the leech position, or the foot
// line turned by a set angle, meets the built leech), its eyelets, positions, angle,
// roller points and areas, and its record at every schema.
#include "sail/details/CSailReefPoint.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailCount.h"

#include "patches/CReefPatchPanel.h"
#include "geometry/curves/SailSurface.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsails::kH;
using testsails::kW;

// A main without a rig, its clew on the deck at (kW, 0, 0), on the flat rectangle
// kW x kH with its luff and leech curves straight up its sides.
void MakeFlatMain(CBasicSail& sail)
{
    sail.SetLuffLength(kH, false);
    sail.SetFootLength(kW, false, false);
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(0);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    for (int z : {0, kH / 2, kH}) {
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
        sail.GetLeechBCurve().PushPoint(Point3i(kW, 0, z));
    }
    sail.GetLuffBCurve().ReBuild();
    sail.GetLeechBCurve().ReBuild();
}

} // namespace

// The line from the luff end at 30 % toward the leech point at 50 % meets the leech
// there; raised by an offset its leech end rises with it. The luff end lies on the
// built luff.
TEST(CSailReefPointTest, LeechEndFollowsTheLineTowardTheLeechPosition)
{
    CBasicSail sail;
    MakeFlatMain(sail);
    CSailReefPoint reef(30.0, 50.0, 3, 0, 0);
    EXPECT_EQ(reef.GetLuffPoint(&sail, 0), Point3i(0, 0, 180000));
    EXPECT_EQ(reef.GetLuffPoint(&sail, 10000), Point3i(0, 0, 190000));
    const Point3i e = reef.GetLeechPoint(&sail, 0);
    EXPECT_EQ(e.x, kW);
    EXPECT_NEAR(e.z, 300000, 1);
    EXPECT_NEAR(reef.GetLeechPoint(&sail, 10000).z, 310000, 1);
}

// With a set angle the reef line is the foot line turned toward the head through the
// luff end; a line that leaves the sail above the leech ends at the clew. Without a
// sail both ends are (0, 0, 0).
TEST(CSailReefPointTest, SetAngleTurnsTheFootLine)
{
    CBasicSail sail;
    MakeFlatMain(sail);
    CSailReefPoint reef(30.0, 50.0, 3, 0, 0);
    reef.SetAngle(0.5);
    const Point3i e = reef.GetLeechPoint(&sail, 0);
    EXPECT_EQ(e.x, kW);
    EXPECT_NEAR(e.z, 180000 + kW * std::tan(0.5), 2);
    reef.SetAngle(1.4);
    EXPECT_EQ(reef.GetLeechPoint(&sail, 0), sail.GetClew());
    EXPECT_EQ(reef.GetLeechPoint(nullptr, 0), Point3i());
    EXPECT_EQ(reef.GetLuffPoint(nullptr, 0), Point3i());
}

namespace {

struct FlatReef : ::testing::Test {
    CBasicSail sail;
    FlatReef() { MakeFlatMain(sail); }
    std::vector<Point3i> Points(CSailReefPoint& reef)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> p(reef.GetPoints3d(n, &sail));
        return std::vector<Point3i>(p.get(), p.get() + n);
    }
};

} // namespace

// The reef line at 30 % runs level across the flat sail, kW long: eyelets spaced
// evenly, or from the first offset on (to the last offset when both are set); the
// ends are those of the unraised line whatever the offset.
TEST_F(FlatReef, EyeletsAreSpacedAlongTheLineBetweenTheUnraisedEnds)
{
    struct Case {
        int eyelets, first, last, offset;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {}},
        {3, 0, 0, 0, {75000, 150000, 225000}},
        {3, 30000, 0, 0, {30000, 105000, 180000}},
        {3, 30000, 50000, 0, {30000, 140000, 250000}},
        {1, 30000, 50000, 0, {30000}},
        {2, 0, 0, 20000, {100000, 200000}},
        // A first offset before the luff end takes the line's first point.
        {2, -40000, 0, 0, {0, 60000}},
    };
    for (const Case& c : cases) {
        CSailReefPoint reef(30.0, 30.0, c.eyelets, c.offset, 0);
        reef.SetFirstOffset(c.first);
        reef.SetLastOffset(c.last);
        const std::vector<Point3i> pts = Points(reef);
        ASSERT_EQ(pts.size(), c.xs.size() + 2) << c.eyelets;
        EXPECT_EQ(pts.front(), Point3i(0, 0, 180000));
        EXPECT_EQ(pts.back().x, kW);
        EXPECT_NEAR(pts.back().z, 180000, 1);
        for (size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_NEAR(pts[k + 1].x, c.xs[k], 2) << c.eyelets << " " << c.first << " eyelet " << k;
            EXPECT_NEAR(pts[k + 1].z, 180000 + c.offset, 2) << c.eyelets << " eyelet " << k;
        }
    }
}

// A stored eyelet count far beyond any reef (a damaged file) lays out a bounded row
// along the whole line and is kept as stored.
TEST_F(FlatReef, AHugeEyeletCountLaysOutABoundedRow)
{
    CSailReefPoint reef(30.0, 30.0, INT_MAX, 0, 0);
    const std::vector<Point3i> pts = Points(reef);
    ASSERT_EQ(pts.size(), static_cast<size_t>(detailcount::kMaxLaidOut) + 2);
    EXPECT_NEAR(pts[1].x, kW / (detailcount::kMaxLaidOut + 1.0), 2);
    EXPECT_NEAR(pts[pts.size() - 2].x, kW - kW / (detailcount::kMaxLaidOut + 1.0), 2);
    EXPECT_EQ(reef.GetNumEyelets(), INT_MAX);
}

// A curve depth lifts the eyelet row by the arc: the middle by the depth, the outer
// eyelets by the arc's height at their own parameter; the arc's z is truncated.
TEST_F(FlatReef, CurveDepthRaisesTheMiddleEyelets)
{
    CSailReefPoint reef(30.0, 30.0, 3, 0, 8000);
    const std::vector<Point3i> pts = Points(reef);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_NEAR(pts[2].z, 188000, 60);
    EXPECT_GT(pts[1].z, 180000 + 4000);
    EXPECT_LT(pts[1].z, pts[2].z);
    EXPECT_NEAR(pts[1].z, pts[3].z, 60);
    CSailReefPoint down(30.0, 30.0, 1, 0, -8000);
    EXPECT_NEAR(Points(down)[1].z, 172000, 60);
}

TEST_F(FlatReef, CrossCutLengthAndCurveDepthAreMeasuredOnTheLine)
{
    CSailReefPoint reef(30.0, 30.0, 3, 0, 3000);
    EXPECT_NEAR(reef.GetLength(&sail), kW, 2);
    EXPECT_NEAR(reef.GetCurveDepthRel(&sail), 1.0, 1e-3);
    reef.SetCurveDepthRel(2.5, &sail);
    EXPECT_EQ(reef.GetCurveDepth(), 7500);
}

// The absolute setters find the fraction whose straight distance lies within 5 units;
// a distance past the luff's end stops after 20 corrections with the last fraction;
// a sail without a luff length, or a negative distance, leaves the position alone.
TEST_F(FlatReef, AbsoluteSettersSearchTheFractionAndStop)
{
    CSailReefPoint reef(0.0, 0.0, 0, 0, 0);
    reef.SetLuffPosAbs(&sail, 240000);
    EXPECT_NEAR(reef.GetLuffPos(), 40.0, 5.0 / kH * 100);
    EXPECT_NEAR(reef.GetLuffPosAbs(&sail), 240000, 5);
    reef.SetAngle(0.2);
    reef.SetLeechPosAbs(&sail, 120000);
    EXPECT_FALSE(reef.IsSetAngle());
    EXPECT_NEAR(reef.GetLeechPosAbs(&sail), 120000, 5);
    reef.SetFootPosAbs(&sail, 90000.0);
    EXPECT_NEAR(reef.GetFootPosAbs(&sail), 90000, 5);
    EXPECT_NEAR(reef.GetFootPos(), 30.0, 0.01);

    CBasicSail empty;
    MakeFlatMain(empty);
    empty.SetLuffLength(0, false);
    CSailReefPoint kept(12.0, 0.0, 0, 0, 0);
    kept.SetLuffPosAbs(&empty, 50000);
    EXPECT_EQ(kept.GetLuffPos(), 12.0);

    // No point lies a negative distance along an edge.
    CSailReefPoint negative(12.0, 30.0, 0, 0, 0);
    negative.SetLuffPosAbs(&sail, -50000);
    negative.SetLeechPosAbs(&sail, -50000);
    EXPECT_EQ(negative.GetLuffPos(), 12.0);
    EXPECT_EQ(negative.GetLeechPos(), 30.0);
}

// Against a finished luff a hundred times the designed one each correction makes up
// 1 % of the shortfall: the search stops after its 20 corrections, the distance then
// D (1 - 0.99^21), far from the 5 units.
TEST_F(FlatReef, AbsoluteSetterStopsAfterTwentyCorrections)
{
    sail.SetUsingFinishedLengths(true);
    sail.SetLuffLength(kH * 100, true);
    ASSERT_EQ(sail.GetLuffLength(), kH * 100);
    CSailReefPoint reef;
    const double D = 240000.0;
    reef.SetLuffPosAbs(&sail, static_cast<int>(D));
    EXPECT_NEAR(reef.GetLuffPos(), 100.0 * D / kH * (1.0 - std::pow(0.99, 21)), 0.01);
}

// A set angle comes back exactly; a computed one that falls below zero has the
// kernel's two pi added.
TEST_F(FlatReef, AngleIsTheSetOneOrTheLinesOwnInZeroToTwoPi)
{
    CSailReefPoint reef(30.0, 20.0, 0, 0, 0);
    const Point3i A = reef.GetLuffPoint(&sail, 0);
    const Point3i E = reef.GetLeechPoint3i(&sail, 0);
    ASSERT_LT(E.z, A.z);
    EXPECT_EQ(reef.GetAngle(&sail),
              std::atan2(static_cast<double>(E.z - A.z), static_cast<double>(E.x - A.x)) + 6.28318530717958);
    CSailReefPoint up(30.0, 40.0, 0, 0, 0);
    EXPECT_GT(up.GetAngle(&sail), 0.0);
    EXPECT_LT(up.GetAngle(&sail), 0.5);
    up.SetAngle(-0.123456789);
    EXPECT_EQ(up.GetAngle(&sail), -0.123456789);
    EXPECT_EQ(CSailReefPoint().GetAngle(nullptr), 0.0);
}

// Foot marks 50 mm apart, placed in single precision: one, two or three of them tell
// the reef; a fourth reef has one again.
TEST_F(FlatReef, RollerFootMarksCountTheReefInSinglePrecision)
{
    const float f = static_cast<float>(37.3 / 100);
    const float step = 5000.0f / static_cast<float>(sail.GetSurfaceFoot());
    struct Case {
        int reef;
        std::vector<float> at;
    };
    const Case cases[] = {{0, {f}}, {1, {f - step / 2, f + step / 2}}, {2, {f - step, f, f + step}}, {3, {f}}};
    for (const Case& c : cases) {
        CSailReefPoint reef;
        reef.SetFootPos(37.3);
        reef.SetReefNum(c.reef);
        const std::vector<Point3i> marks = reef.GetRollerReefFootMarks(&sail);
        ASSERT_EQ(marks.size(), c.at.size()) << c.reef;
        for (size_t k = 0; k < marks.size(); ++k)
            EXPECT_EQ(marks[k], sail.GetFootAt(c.at[k])) << c.reef;
    }
}

// The roller line through the foot point parallel to tack-head does not meet a leech
// parallel to it: the leech point is the foot point moved by tack-head.
TEST_F(FlatReef, RollerPointsFallBackWhenTheLineMissesTheEdge)
{
    CSailReefPoint reef;
    reef.SetFootPos(50.0);
    const Point3i F = reef.GetRollerFootPoint(&sail, 0);
    EXPECT_NEAR(F.x, kW / 2, 1);
    EXPECT_NEAR(reef.GetRollerFootPoint(&sail, 30000).x, kW / 2 + 30000, 1);
    const Point3i head = sail.GetHead(false, MAST_MAX_BEND);
    EXPECT_EQ(reef.GetRollerLeechPoint(&sail, 0), F + (head - sail.GetOrigin(MAST_MAX_BEND)));
    EXPECT_EQ(reef.GetRollerLuffPoint(&sail).x, 0);
}

// The reef takes in the sail between the foot and its line; a roller reef what lies
// forward of its line.
TEST_F(FlatReef, ReefedAreaAndCentreOfEffortFollowTheReefLine)
{
    CSailReefPoint* reef = new CSailReefPoint(50.0, 50.0, 0, 0, 0);
    reef->SetFootPos(50.0);
    sail.GetReefingPoints().push_back(reef);
    const double whole = static_cast<double>(kW) * kH;
    EXPECT_NEAR(reef->GetReefedSailArea(&sail), whole / 2, whole * 0.01);

    SailSurface& surface = sail.GetSurface(0);
    const Point3i full = surface.ComputeCentreOfEffort(&sail);
    EXPECT_NEAR(full.z, kH / 2, kH * 0.02);
    sail.SetDisplayReefingPoint(0);
    const Point3i reefed = surface.ComputeCentreOfEffort(&sail);
    EXPECT_NEAR(reefed.z, kH * 3 / 4, kH * 0.02);
    EXPECT_NEAR(reefed.x, kW / 2, kW * 0.02);

    sail.SetUseRollerReefing(true);
    // The surface measures the side left of a line on its coarser side-area step.
    EXPECT_NEAR(reef->GetReefedSailArea(&sail), whole / 2, whole * 0.08);
    const Point3i rolled = surface.ComputeCentreOfEffort(&sail);
    EXPECT_NEAR(rolled.x, kW * 3 / 4, kW * 0.02);
    sail.SetDisplayReefingPoint(1); // no such reef: the whole sail
    EXPECT_EQ(surface.ComputeCentreOfEffort(&sail), full);
}

// ---- The reef's record --------------------------------------------------------------

namespace {

// A record of the schema with the fields that schema has, in stream order (the two
// offsets of schema 5 before the offset, curve depth and number of schemas 2 to 4).
std::vector<BYTE> ReefRecord(UINT schema)
{
    return testsupport::StoreWith([schema](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailReefPoint", schema);
        ar << 12.5 << 14.5 << 4;
        if (schema >= 5)
            ar << 1100 << 2200;
        if (schema >= 2)
            ar << 3300;
        if (schema >= 3)
            ar << 4400;
        if (schema >= 4)
            ar << 2;
        if (schema >= 6)
            ar << true << 0.25;
        if (schema >= 7)
            ar << 61.5;
        if (schema >= 8) {
            CReefPatchPanel patches;
            patches.SetBandWidth(7000.0);
            patches.Serialize(ar);
        }
    });
}

} // namespace

TEST(CSailReefPointRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailReefPoint reef;
    EXPECT_EQ(testsupport::Store(reef), testsupport::Golden("sail/CSailReefPoint_default.bin"));
}

// Each schema reads what it has; the rest keeps the constructor's values.
TEST(CSailReefPointRecordTest, EachSchemaReadsItsFieldsAndLeavesTheRest)
{
    for (UINT schema = 1; schema <= 8; ++schema) {
        CSailReefPoint r;
        testsupport::Load(r, ReefRecord(schema));
        EXPECT_EQ(r.GetLuffPos(), 12.5);
        EXPECT_EQ(r.GetLeechPos(), 14.5);
        EXPECT_EQ(r.GetNumEyelets(), 4);
        EXPECT_EQ(r.GetFirstOffset(), schema >= 5 ? 1100 : 0) << schema;
        EXPECT_EQ(r.GetLastOffset(), schema >= 5 ? 2200 : 0) << schema;
        EXPECT_EQ(r.GetOffset(), schema >= 2 ? 3300 : 0) << schema;
        EXPECT_EQ(r.GetCurveDepth(), schema >= 3 ? 4400 : 0) << schema;
        EXPECT_EQ(r.GetReefNum(), schema >= 4 ? 2 : 0) << schema;
        EXPECT_EQ(r.IsSetAngle(), schema >= 6) << schema;
        EXPECT_EQ(r.GetStoredAngle(), schema >= 6 ? 0.25 : 0.0) << schema;
        EXPECT_EQ(r.GetFootPos(), schema >= 7 ? 61.5 : 0.0) << schema;
        EXPECT_EQ(r.ExtraPatches().GetBandWidth(), schema >= 8 ? 7000.0 : CReefPatchPanel().GetBandWidth()) << schema;
    }
    // A current record is stored as it was read.
    CSailReefPoint r;
    testsupport::Load(r, ReefRecord(8));
    EXPECT_EQ(testsupport::Store(r), ReefRecord(8));
}

// A record cut short anywhere raises the archive's exception.
TEST(CSailReefPointRecordTest, ShortRecordRaisesTheArchiveException)
{
    const std::vector<BYTE> whole = ReefRecord(8);
    for (size_t cut : {whole.size() - 1, whole.size() / 2, size_t{20}}) {
        CSailReefPoint r;
        EXPECT_THROW(testsupport::Load(r, std::vector<BYTE>(whole.begin(), whole.begin() + cut)), CArchiveException)
            << cut;
    }
}

// Without a built surface there is no line to walk: the eyelets stand at the raised
// luff end instead of reaching outside the line.
TEST(CSailReefPointTest, EyeletsOfASailWithoutSurfaceStandAtTheRaisedLuffEnd)
{
    CBasicSail sail;
    sail.DeleteSections();
    CSailReefPoint reef(30.0, 30.0, 2, 5000, 0);
    int n = 0;
    std::unique_ptr<Point3i[]> pts(reef.GetPoints3d(n, &sail));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(pts[1].x, reef.GetLuffPoint(&sail, 5000).x);
    EXPECT_EQ(pts[1].z, reef.GetLuffPoint(&sail, 5000).z);
    EXPECT_EQ(pts[2].x, pts[1].x);
}

// The patch record inside a reef's: a negative count of eyelet materials, or one the
// bytes left cannot hold, raises the archive's exception before anything is made.
TEST(CSailReefPointRecordTest, PatchMaterialCountIsCheckedAgainstTheBytesLeft)
{
    for (const int count : {-1, 1000000, INT_MAX}) {
        const std::vector<BYTE> bytes = testsupport::StoreWith([count](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "CSailReefPoint", 8);
            ar << 12.5 << 14.5 << 4 << 0 << 0 << 0 << 0 << 0 << false << 0.0 << 0.0;
            testsupport::WriteClassRecord(ar, "CReefPatchPanel", 4);
            ar << true << 100.0 << 1 << 2 << 3 << 4.0 << 5.0 << true << 6.0 << count << 7 << 8 << 9;
        });
        CSailReefPoint r;
        EXPECT_THROW(testsupport::Load(r, bytes), CArchiveException) << count;
        EXPECT_TRUE(r.ExtraPatches().GetEyeletMaterials().empty());
    }
}

// A gaff sail measures its luff positions against the designed luff and gaff: a
// finished luff far from it does not slow the search.
TEST(CSailReefPointTest, GaffLuffSearchStartsFromLuffAndGaff)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> gaff = boat.Sail(referencedesigns::SailKind::GaffMain);
    ASSERT_EQ(gaff->GetSailType(), CBasicSail::Gaff);
    gaff->SetUsingFinishedLengths(true);
    gaff->SetLuffLength(gaff->GetFullLuffLength() * 100, true);
    CSailReefPoint reef;
    reef.SetLuffPosAbs(gaff.get(), 300000);
    EXPECT_NEAR(reef.GetLuffPosAbs(gaff.get()), 300000, 5);
}
