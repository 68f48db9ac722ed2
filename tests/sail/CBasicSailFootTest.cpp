// The foot of the sail and the crossings of its edges: the straight-foot fallback, the
// built foot and head, the luff, the foot split at the max curve, the foot angle, a
// genoa's boom direction and the sail type's side switches.
#include "sail/CBasicSail.h"

#include "geometry/BezierChain.h"
#include "geometry/BezierCurve.h"
#include "geometry/CubicBezierPatch.h"
#include "geometry/LuffCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kW = 300000;
constexpr int kH = 600000;

// The flat rectangle kW x kH from (shift, 0, 0), in two bands of a fore and an aft
// patch.
void AddFlatBands(SailSurface& s, int shift = 0)
{
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = Point3d(shift + kW * (0.5 * side + 0.5 * j / 3.0), 0, kH * ((k + i / 3.0) / 2));
            s.AddPatch(new CubicBezierPatch(net));
        }
}

} // namespace

// Without a surface the foot is the infinite tack-clew line of the side view: a cut
// beyond the clew still meets it, y is always 0, and a parallel cut gives (0, 0, 0)
// and false.
TEST(CBasicSailFootTest, FootWithoutSurfaceIsTheInfiniteStraightFoot)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker); // clew (F, 0, 0)
    sail.SetFootLength(400000, false, false);
    Point3i out(9, 9, 9);
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(500000, 77, -100), Point3i(500000, 55, 100), out));
    EXPECT_EQ(out, Point3i(500000, 0, 0));
    EXPECT_TRUE(sail.GetFootIntersect(Point3i(-30000, 0, -10000), Point3i(-10000, 0, 10000), out));
    EXPECT_EQ(out, Point3i(-20000, 0, 0));
    out = Point3i(9, 9, 9);
    EXPECT_FALSE(sail.GetFootIntersect(Point3i(0, 0, 1000), Point3i(10, 0, 1000), out));
    EXPECT_EQ(out, Point3i());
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

    AddFlatBands(sail.GetSurface(0.0));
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
    AddFlatBands(sail.GetSurface(0.0));
    EXPECT_EQ(sail.GetFootCurve(0), nullptr); // no max curve yet
    // Crossings between the foot's points and on one of them (the foot is laid out
    // every 10 000 units).
    for (int x : {105000, 100000}) {
        CBasicSail sail;
        AddFlatBands(sail.GetSurface(0.0));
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
    AddFlatBands(sail.GetSurface(0.0));
    sail.SetTackHeight(1234.9);
    EXPECT_EQ(sail.GetFootAngle(), std::atan(1234.0 / kW) * 180 / 3.14159265358979);
    sail.SetTackHeight(0.9);
    EXPECT_EQ(sail.GetFootAngle(), 0.0);
    sail.SetSplitClewEnabled(true);
    EXPECT_EQ(sail.GetFootAngle(), 0.0);

    CBasicSail upright;
    AddFlatBands(upright.GetSurface(0.0), -kW); // clew at x = 0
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
    AddFlatBands(genoa.GetSurface(0.0));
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
    EXPECT_TRUE(sail.GetHeadParallelSection());
    EXPECT_EQ(sail.GetSailType(), CBasicSail::Main);
}
