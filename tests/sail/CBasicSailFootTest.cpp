// The foot of the sail and the crossings of its edges: the straight-foot fallback, the
// built foot and head, the luff, the foot split at the max curve, the foot angle, a
// genoa's boom direction and the sail type's side switches.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "render/LineList3D.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"

#include "support/LineLists.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testsails::kH;
using testsails::kW;

constexpr int kLeadLuff = 1000000;

// A genoa without a rig over the flat bands lifted by `lift` (its clew at (kW, 0,
// lift)), with its luff curve straight up x = 0 from the deck.
void MakeLeadGenoa(CBasicSail& sail, int lift, double sheetingPosition)
{
    sail.SetSailType(CBasicSail::Genoa);
    sail.SetLuffLength(kLeadLuff, false);
    sail.SetFootLength(kW, false, false);
    sail.SetSheetingPosition(sheetingPosition);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH, 0, lift);
    for (int z : {0, kLeadLuff / 2, kLeadLuff})
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
    sail.GetLuffBCurve().ReBuild();
}

Point3d VertexPoint(const LineList3D::Vertex& v) { return Point3d(v.x, v.y, v.z); }

// The lead's first and last vertices.
Point3d LeadStart(const LineList3D& lines) { return VertexPoint(lines.GetData().front()); }
Point3d LeadEnd(const LineList3D& lines) { return VertexPoint(lines.GetData().back()); }

void ExpectFootNear(const Point3d& got, const Point3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

// Without a surface or sections the foot is the straight line from the tack to the
// clew in the side view: a line across it meets it (y 0); a line that meets only its
// continuation beyond the clew or ahead of the tack, or runs parallel to it, misses it
// and leaves out alone.
TEST(CBasicSailFootTest, FootWithoutSurfaceIsTheStraightFootFromTackToClew)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker); // clew (F, 0, 0)
    sail.SetFootLength(400000, false, false);
    Point3i out(9, 9, 9);
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(300000, 77, -100), Point3i(300000, 55, 100), out));
    EXPECT_EQ(out, Point3i(300000, 0, 0));
    // The line a-b is a line: it need not reach the foot itself.
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(10000, 0, 30000), Point3i(20000, 0, 20000), out));
    EXPECT_EQ(out, Point3i(40000, 0, 0));
    out = Point3i(9, 9, 9);
    EXPECT_FALSE(sail.GetFootIntersect(Point3i(500000, 77, -100), Point3i(500000, 55, 100), out));
    EXPECT_FALSE(sail.GetFootIntersect(Point3i(-30000, 0, -10000), Point3i(-10000, 0, 10000), out));
    EXPECT_FALSE(sail.GetFootIntersect(Point3i(0, 0, 1000), Point3i(10, 0, 1000), out));
    EXPECT_EQ(out, Point3i(9, 9, 9));
    // On the foot line: the end of the common stretch nearer the clew, within the foot.
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(-100, 0, 0), Point3i(200000, 0, 0), out));
    EXPECT_EQ(out, Point3i(200000, 0, 0));
}

// On a built surface the foot and the head edges are cut; the head needs the
// surface, the luff only its curve.
TEST(CBasicSailFootTest, BuiltEdgesAreCut)
{
    CBasicSail sail;
    Point3i out(9, 9, 9);
    EXPECT_FALSE(sail.GetHeadIntersect(Point3i(100000, 0, 0), Point3i(100000, 0, 10), out));
    EXPECT_EQ(out, Point3i(9, 9, 9));
    EXPECT_FALSE(sail.GetLuffIntersect(Point3i(-10, 0, 300000), Point3i(10, 0, 300000), out));
    EXPECT_EQ(out, Point3i(9, 9, 9));

    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(100000, 0, 50), Point3i(100000, 0, 10), out));
    EXPECT_EQ(out, Point3i(100000, 0, 0));
    EXPECT_TRUE(sail.GetHeadIntersect(Point3i(100000, 0, 0), Point3i(100000, 0, 10), out));
    EXPECT_EQ(out, Point3i(100000, 0, kH));
    // A cut beyond the built foot falls back to the straight foot.
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(kW + 100000, 0, 0), Point3i(kW + 100000, 0, 10), out));
    EXPECT_EQ(out.y, 0);

    for (int z : {0, 300000, 600000})
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
    sail.GetLuffBCurve().ReBuild();
    EXPECT_TRUE(sail.GetLuffIntersect(Point3i(-10, 0, 450000), Point3i(10, 0, 450000), out));
    EXPECT_EQ(out, Point3i(0, 0, 450000));
}

// The foot cubic splits where the max curve crosses it, also on one of the foot's
// points; the parts join into the cubic; a max curve that misses the foot gives no
// curve.
TEST(CBasicSailFootTest, FootCurveSplitsAtTheMaxCurve)
{
    CBasicSail sail;
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    EXPECT_EQ(sail.GetFootCurve(0), nullptr); // no max curve yet
    // Crossings between the foot's points and on one of them (the foot is laid out
    // every 10 000 units).
    for (int x : {105000, 100000}) {
        CBasicSail sail;
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
        for (int z : {-50000, 0, 50000})
            sail.GetMaxBCurve().AddPoint(Point3i(x, 0, z), -1);
        sail.GetMaxBCurve().ReBuild();
        std::unique_ptr<BezierCurve> fore(sail.GetFootCurve(0));
        std::unique_ptr<BezierCurve> aft(sail.GetFootCurve(1));
        ASSERT_NE(fore, nullptr);
        ASSERT_NE(aft, nullptr);
        EXPECT_EQ(fore->GetControlPoint(3), aft->GetControlPoint(0));
        EXPECT_EQ(fore->GetControlPoint(0), Point3i(0, 0, 0));
        EXPECT_EQ(aft->GetControlPoint(3), Point3i(kW, 0, 0));
        // Split at the walked distance over the cubic's length taken as its parameter,
        // which on this fitted cubic lies a little aft of the crossing, not at the clew.
        EXPECT_GT(fore->GetControlPoint(3).x, x);
        EXPECT_LT(fore->GetControlPoint(3).x, x + 10000);
        EXPECT_EQ(fore->GetControlPoint(3).z, 0);
        EXPECT_NEAR(fore->Length() + aft->Length(), kW, 10);
    }
}

// The rise of the foot is truncated to whole units before its slope is taken; a clew
// straight above the tack gives 0.
TEST(CBasicSailFootTest, FootAngleTruncatesTheRise)
{
    CBasicSail sail;
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
    sail.SetTackHeight(1234.9);
    EXPECT_EQ(sail.GetFootAngle(), std::atan(1234.0 / kW) * 180 / modelunits::kPi);
    sail.SetTackHeight(0.9);
    EXPECT_EQ(sail.GetFootAngle(), 0.0);
    sail.SetSplitClewEnabled(true);
    EXPECT_EQ(sail.GetFootAngle(), 0.0);

    CBasicSail upright;
    surfacetest::BuildFlat(surfacetest::PlacedSurface(upright), kW, kH, -kW); // clew at x = 0
    upright.SetTackHeight(5000.0);
    upright.GetSurface(0.0);
    EXPECT_EQ(upright.GetFootAngle(), 0.0);
}

// A genoa's boom turns about its luff by the sheeting angle into [0, 360); other
// sails answer the sheeting angle as stored.
TEST(CBasicSailFootTest, BoomDirection)
{
    CBasicSail main;
    main.SetSheetingAngle(-12.5);
    EXPECT_EQ(main.GetBoomAngleHorz(), -12.5);

    CBasicSail genoa;
    genoa.SetSailType(CBasicSail::Genoa);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(genoa), kW, kH);
    genoa.SetSheetingAngle(30.0);
    genoa.GetSurface(0.0);
    EXPECT_NEAR(genoa.GetBoomAngleHorz(), 30.0, 1e-3);
    genoa.SetSheetingAngle(-30.0);
    genoa.GetSurface(0.0);
    EXPECT_NEAR(genoa.GetBoomAngleHorz(), 330.0, 1e-3);
}

// A gaff topsail turns its head-parallel section on and its parallel foot off; other
// types leave both switches.
TEST(CBasicSailFootTest, SailTypeSwitches)
{
    CBasicSail sail;
    sail.SetFootParallel(true);
    sail.rebuild_surface();
    sail.SetSailType(CBasicSail::Gaff);
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_TRUE(sail.GetFootParallel());
    EXPECT_FALSE(sail.GetHeadParallelSection());
    sail.SetSailType(CBasicSail::GaffTopsail);
    EXPECT_FALSE(sail.GetFootParallel());
    EXPECT_TRUE(sail.GetHeadParallelSection());
    sail.SetFootParallel(true);
    sail.SetSailType(CBasicSail::Main);
    EXPECT_TRUE(sail.GetFootParallel());
    // Only a topsail answers the stored switch, which a main keeps.
    EXPECT_FALSE(sail.GetHeadParallelSection());
    EXPECT_EQ(sail.GetSailType(), CBasicSail::Main);
    sail.SetSailType(CBasicSail::GaffTopsail);
    EXPECT_TRUE(sail.GetHeadParallelSection());
}

// A genoa's lead runs from its luff at the sheeting position along the surface to the
// clew and straight on: to the deck from a clew above it, by a quarter of the foot
// from a clew on the deck and, where the lead runs level from a clew above the deck
// and so never meets it, also by a quarter of the foot. Every line is black.
TEST(CBasicSailFootTest, GenoaLeadRunsOnToTheDeck)
{
    CBasicSail probe;
    MakeLeadGenoa(probe, 0, 0.2);
    const int level = probe.GetStraightLuffAt(0.2, 0).z;
    const struct {
        int lift;
        double position;
        Point3d start, end;
    } cases[] = {
        // The clew on the deck: on by kW / 4 along the lead from (0, 0, 300000).
        {0, 0.3, Point3d(0, 0, 300000), Point3d(kW + 75000 * 0.7071068, 0, -75000 * 0.7071068)},
        // From (0, 0, 500000) down through the clew at (kW, 0, 100000): the deck at kW + 75000.
        {100000, 0.5, Point3d(0, 0, 500000), Point3d(kW + 75000, 0, 0)},
        // Level along the foot from a clew above the deck.
        {level, 0.2, Point3d(0, 0, level), Point3d(kW + kW / 4, 0, level)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lift);
        CBasicSail sail;
        MakeLeadGenoa(sail, c.lift, c.position);
        LineList3D lines;
        sail.GetSheetLeadGeom3D(lines);
        ASSERT_GE(testsupport::SegmentCount(lines), 2);
        EXPECT_TRUE(lines.GetVertexColors());
        for (const LineList3D::Vertex& v : lines.GetData()) {
            EXPECT_EQ(v.colour[0] + v.colour[1] + v.colour[2], 0);
            EXPECT_EQ(v.colour[3], 255);
        }
        ExpectFootNear(LeadStart(lines), c.start, 1.0);
        ExpectFootNear(LeadEnd(lines), c.end, 3.0);
        // The clew is the last point of the surface path.
        ExpectFootNear(VertexPoint(lines.GetData()[lines.GetData().size() - 2]), Point3d(kW, 0, c.lift), 1.0);
    }
}

// A genoa that rolls its reef is sheeted to its unreefed clew, reef shown or not.
TEST(CBasicSailFootTest, RollerReefedGenoaLeadsFromItsUnreefedClew)
{
    CBasicSail plain;
    MakeLeadGenoa(plain, 0, 0.3);
    LineList3D want;
    plain.GetSheetLeadGeom3D(want);

    CBasicSail reefed;
    MakeLeadGenoa(reefed, 0, 0.3);
    reefed.GetReefingPoints().push_back(new CSailReefPoint(30.0, 30.0, 3, 0, 0));
    reefed.SetDisplayReefingPoint(0);
    reefed.SetUseRollerReefing(true);
    LineList3D got;
    reefed.GetSheetLeadGeom3D(got);
    ASSERT_EQ(testsupport::SegmentCount(got), testsupport::SegmentCount(want));
    for (size_t i = 0; i < got.GetData().size(); ++i)
        ExpectFootNear(VertexPoint(got.GetData()[i]), VertexPoint(want.GetData()[i]), 0.0);
}

namespace {

// A rig with a spinnaker pole, halyard and, when sheetPoint is set, a sheet point.
void SpinnakerRig(CRigData& rig, bool sheetPoint)
{
    rig.SetMastBase(30000);
    rig.SetSpinPoleLength(500000);
    rig.SetSpinPoleHeight(100000);
    rig.SetSpinHoist(1400000);
    if (sheetPoint) {
        rig.SetSpinDist(900000);
        rig.SetSpinOffset(250000);
        rig.SetSpinHeightWater(60000);
    }
}

void MakeLeadSpinnaker(CBasicSail& sail, CRigData* rig, CBasicSail::SailType_t type, double tackHeight)
{
    sail.SetSailType(type);
    sail.SetLuffLength(1200000, false);
    sail.SetFootLength(kW, false, false);
    sail.SetLeechLength(1200000, false);
    sail.SetSheetingPosition(0.3);
    sail.SetSheetingAngle(20.0);
    sail.SetRigData(rig);
    sail.SetTackHeight(tackHeight);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
}

// The sail frame's point p as the rig has it.
Point3d InRig(CBasicSail& sail, const Point3d& p)
{
    Point3i a;
    Point3i b;
    return sail.GetSailAlignmentGL(true, a, b, true) * sail.GetSetbackGL() * p;
}

} // namespace

// A spinnaker's sheet runs from its clew to the rig's sheet point, its halyard from
// a head's length up the luff line to the halyard point and its tack line from the
// pole end to the tack, all in the sail's own frame; a tack at height 0 has no tack
// line, a rig without sheet point no sheet, and without a rig nothing is drawn.
TEST(CBasicSailFootTest, SpinnakerLinesRunToTheRig)
{
    const struct {
        bool sheetPoint;
        double tackHeight;
        bool sheet, tack;
    } cases[] = {
        {true, 20000.0, true, true},
        {true, 0.0, true, false},
        {false, 20000.0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetPoint * 10 + (c.tackHeight > 0));
        CRigData rig;
        SpinnakerRig(rig, c.sheetPoint);
        CBasicSail sail;
        MakeLeadSpinnaker(sail, &rig, CBasicSail::Spinnaker, c.tackHeight);
        LineList3D lines;
        sail.GetSheetLeadGeom3D(lines);
        ASSERT_EQ(testsupport::SegmentCount(lines), 1 + c.sheet + c.tack);
        const auto& v = lines.GetData();
        size_t i = 0;
        const Point3i T = rig.GetSpinPoleEndPoint(0, false);
        Point3i M = rig.GetSpinMastPoint(0);
        rig.GetRotationBackwardsLocation(M);
        const Point3d u = Point3d(M - T).normal();
        if (c.sheet) {
            ExpectFootNear(VertexPoint(v[0]), Point3d(sail.GetClewSurface()), 0.0);
            ExpectFootNear(InRig(sail, VertexPoint(v[1])), Point3d(rig.GetSpinSheetPoint()), 3.0);
            i = 2;
        }
        const double up = sail.GetHead(false, MAST_MAX_BEND).norm() + c.tackHeight;
        ExpectFootNear(InRig(sail, VertexPoint(v[i])), Point3d(T) + u * up, 3.0);
        ExpectFootNear(InRig(sail, VertexPoint(v[i + 1])), Point3d(M), 3.0);
        if (c.tack) {
            ExpectFootNear(InRig(sail, VertexPoint(v[i + 2])), Point3d(T) + u * c.tackHeight, 3.0);
            ExpectFootNear(InRig(sail, VertexPoint(v[i + 3])), Point3d(T), 3.0);
        }
    }

    CBasicSail alone;
    MakeLeadSpinnaker(alone, nullptr, CBasicSail::Spinnaker, 20000.0);
    LineList3D none;
    alone.GetSheetLeadGeom3D(none);
    EXPECT_EQ(testsupport::SegmentCount(none), 0);
}

// An asymmetric gets both: its lead along the surface to the deck, then its lines to
// the rig.
TEST(CBasicSailFootTest, AsymmetricGetsLeadAndRigLines)
{
    CRigData rig;
    SpinnakerRig(rig, true);
    CBasicSail sail;
    MakeLeadSpinnaker(sail, &rig, CBasicSail::Asym, 20000.0);
    for (int z : {0, 600000, 1200000})
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
    sail.GetLuffBCurve().ReBuild();
    LineList3D lines;
    sail.GetSheetLeadGeom3D(lines);
    ASSERT_GT(testsupport::SegmentCount(lines), 4);
    const auto& v = lines.GetData();
    ExpectFootNear(InRig(sail, VertexPoint(v[v.size() - 1])), Point3d(rig.GetSpinPoleEndPoint(0, false)), 3.0);
    // The lead ends on the deck a quarter of the foot on from the deck-level clew.
    const Point3d end = VertexPoint(v[v.size() - 7]);
    EXPECT_NEAR((end - Point3d(kW, 0, 0)).norm(), kW / 4, 1.0);
}

// A genoa reefed by tying down is sheeted to the reef's leech end, its sheeting
// position taken up the reefed luff; a reef index past the list shows no reef.
TEST(CBasicSailFootTest, TiedDownReefedGenoaLeadsToTheReef)
{
    const double s = 0.3;
    CBasicSail sail;
    MakeLeadGenoa(sail, 0, s);
    for (int z : {0, kH / 2, kH})
        sail.GetLeechBCurve().PushPoint(Point3i(kW, 0, z));
    sail.GetLeechBCurve().ReBuild();
    auto* reef = new CSailReefPoint(20.0, 40.0, 3, 0, 0);
    sail.GetReefingPoints().push_back(reef);
    sail.SetDisplayReefingPoint(0);
    const Point3i R = reef->GetLeechPoint(&sail, 0);
    ASSERT_EQ(R.x, kW);
    ASSERT_GT(R.z, 0);

    LineList3D lines;
    sail.GetSheetLeadGeom3D(lines);
    ASSERT_GE(testsupport::SegmentCount(lines), 2);
    const double reefed = s + (1 - s) * 0.2;
    ExpectFootNear(LeadStart(lines), Point3d(0, 0, sail.GetStraightLuffAt(reefed, 0).z), 1.0);
    ExpectFootNear(VertexPoint(lines.GetData()[lines.GetData().size() - 2]), Point3d(R), 1.0);
    // On from the raised clew down to the deck.
    EXPECT_NEAR(LeadEnd(lines).z, 0.0, 1.0);

    sail.SetDisplayReefingPoint(1);
    LineList3D unreefed;
    sail.GetSheetLeadGeom3D(unreefed);
    ExpectFootNear(VertexPoint(unreefed.GetData()[unreefed.GetData().size() - 2]), Point3d(kW, 0, 0), 1.0);
}
