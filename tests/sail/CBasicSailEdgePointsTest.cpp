// Points on a sail's straight luff, luff and leech, and the built luff where a cut
// across the sail meets it.
#include "sail/CBasicSail.h"

#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "rig/CRigData.h"

#include "support/SurfaceTestSupport.h"
#include "support/TestRigs.h"

#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kEdgeLuff = 1000000;
constexpr int kEdgeFoot = 400000;

void MakeEdgeSail(CBasicSail& sail, CBasicSail::SailType_t type) { testsails::MakeSail(sail, type, kEdgeLuff, kEdgeFoot); }

// The distance of p from the infinite line through a and b.
double DistanceToLine(const Point3i& p, const Point3i& a, const Point3i& b)
{
    const Point3d u = (Point3d(b) - Point3d(a)).normal();
    const Point3d w = Point3d(p) - Point3d(a);
    const double along = w.x * u.x + w.y * u.y + w.z * u.z;
    return (w - u * along).norm();
}

} // namespace

// Without a rig every straight luff stands on the tack: mains and topsails up the
// luff by the design luff; a genoa's height is taken at its foot-over-luff angle and
// laid off as that length up its upright luff; spinnakers and asymmetrics lean at
// their own luff angles; gaff-rigged sails have none.
TEST(CBasicSailEdgePointsTest, StraightLuffOfEachSailType)
{
    const double genoaSin = std::sin(std::acos(0.4));
    const int genoaZ = static_cast<int>(std::floor(genoaSin * 500000 + 100 + 0.5));
    const double spinAngle = std::acos(200000.0 / kEdgeLuff);
    const double asymAngle = std::acos(kEdgeFoot / 2.0 / kEdgeLuff); // isosceles: luff = leech
    const struct {
        CBasicSail::SailType_t type;
        Point3i want;
    } cases[] = {
        {CBasicSail::Main, Point3i(0, 0, 500100)},
        {CBasicSail::GaffTopsail, Point3i(0, 0, 500100)},
        {CBasicSail::Genoa, Point3i(0, 0, static_cast<int>(std::floor(genoaZ / genoaSin + 0.5)))},
        {CBasicSail::Spinnaker, Point3i(static_cast<int>(std::floor(std::cos(spinAngle) * 500000 + 0.5)), 0,
                                        static_cast<int>(std::floor(std::sin(spinAngle) * 500000 + 0.5)))},
        {CBasicSail::Asym, Point3i(static_cast<int>(std::floor(std::cos(asymAngle) * 500000 + 0.5)), 0,
                                   static_cast<int>(std::floor(std::sin(asymAngle) * 500000 + 0.5)))},
        {CBasicSail::Gaff, Point3i()},
        {CBasicSail::GaffLow, Point3i()},
        {CBasicSail::Dhow, Point3i()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CBasicSail sail;
        MakeEdgeSail(sail, c.type);
        EXPECT_EQ(sail.GetStraightLuffAt(0.5, 100), c.want);
    }
}

// On a raked, bent mast a main's straight luff runs from the tack toward the head;
// heights are absolute, and the luff position counts from the boom. Its luff leans
// the same way.
TEST(CBasicSailEdgePointsTest, MainStraightLuffFollowsTheRakedLuffLine)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetMastRake(60000);
    testrigs::Bend(rig, 40000.0);
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Main);
    sail.SetRigData(&rig);
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
    ASSERT_NE(O.x, H.x);
    const Point3i p = sail.GetStraightLuffAtZ(600000);
    EXPECT_NEAR(p.z, 600000, 1);
    EXPECT_LT(DistanceToLine(p, O, H), 1.0);
    EXPECT_EQ(sail.GetStraightLuffAt(0.25, 7), sail.GetStraightLuffAtZ(250000 + rig.GetBoomPos(0) + 7));
    // A luff without round leans with the mast as the straight luff does.
    const Point3i q = sail.GetLuffAt(0.5, 0);
    const double rise = std::fabs(std::atan(static_cast<double>(H.z - O.z) / (H.x - O.x)));
    EXPECT_NEAR(q.z, std::floor(std::sin(rise) * kEdgeLuff / 2 + O.z + 0.5), 1);
    EXPECT_LT(DistanceToLine(q, O, H), 2.0);
}

// An asymmetric with sections below its foot stands its straight luff on the rig's
// spinnaker luff line from the pole end to the halyard point; without them it keeps
// its own luff angle.
TEST(CBasicSailEdgePointsTest, AsymmetricWithLowSectionsTakesTheRigLuffAngle)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetSpinPoleLength(500000);
    rig.SetSpinPoleHeight(100000);
    rig.SetSpinHoist(1400000);
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Asym);
    sail.SetRigData(&rig);
    const Point3i own = sail.GetStraightLuffAt(0.5, 0);
    sail.GetSections().push_back(new CSailSection(&sail, 10, 40, 0, 0, 0, -0.1, 0));
    const Point3i P = rig.GetSpinPoleEndPoint(0, true);
    const Point3i M = rig.GetSpinMastPoint(0);
    const double theta = std::atan((M.z - P.z) / std::hypot(M.x - P.x, M.y - P.y));
    const Point3i p = sail.GetStraightLuffAt(0.5, 0);
    EXPECT_EQ(p, Point3i(static_cast<int>(std::floor(std::cos(theta) * kEdgeLuff / 2 + 0.5)), 0,
                         static_cast<int>(std::floor(std::sin(theta) * kEdgeLuff / 2 + 0.5))));
    EXPECT_NE(p, own);
}

// A gaff sail's straight luff goes up the mast to the throat, then along the line to
// the peak.
TEST(CBasicSailEdgePointsTest, GaffStraightLuffTurnsAtTheThroat)
{
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Gaff);
    // A leech long enough to raise the peak above the throat.
    sail.SetLeechLength(1300000, false);
    const Point3i Th = sail.GetThroat();
    ASSERT_EQ(Th, Point3i(0, 0, kEdgeLuff));
    EXPECT_EQ(sail.GetStraightLuffAtZ(400000), Point3i(0, 0, 400000));
    const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
    ASSERT_GT(H.z, Th.z);
    const int z = (Th.z + H.z) / 2;
    const Point3i p = sail.GetStraightLuffAtZ(z);
    EXPECT_EQ(p.z, z);
    EXPECT_LT(DistanceToLine(p, Th, H), 2.0);
}

// A spinnaker's luff at the head is its straight-luff head, not the luff curve's point;
// below it the luff curve answers at the straight luff's height.
TEST(CBasicSailEdgePointsTest, SpinnakerLuffPointsComeFromItsLuffCurve)
{
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Spinnaker);
    for (int z : {0, 500000, 1000000})
        sail.GetLuffBCurve().PushPoint(Point3i(-50000, 0, z));
    sail.GetLuffBCurve().ReBuild();
    // The laid curve stands for the built luff: a dirty sail would build its own first.
    sail.SetGeomDirty(false);
    EXPECT_EQ(sail.GetLuffAt(1.0, 0), sail.GetStraightLuffAt(1.0, 0));
    const Point3i S = sail.GetStraightLuffAt(0.5, 0);
    EXPECT_EQ(sail.GetLuffAt(0.5, 0), Point3i(-50000, 0, S.z));
}

// The leech at luff position 0 is the clew whatever the offset; higher up it is the
// leech curve's point at the luff point's height, and the clew while the clew stands
// above that height. Relative and absolute heights give one point.
TEST(CBasicSailEdgePointsTest, LeechPointsFollowTheLeechCurve)
{
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Main);
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(100000);
    const Point3i C = sail.GetClew();
    ASSERT_EQ(C.z, 100000);
    for (int z : {100000, 600000, 1000000})
        sail.GetLeechBCurve().PushPoint(Point3i(C.x - (z - 100000) / 3, 0, z));
    sail.GetLeechBCurve().ReBuild();
    EXPECT_EQ(sail.GetLeechAt(0.0, 50000), C);
    const Point3i p = sail.GetLeechAt(0.5, 10);
    EXPECT_EQ(p.z, 500010);
    EXPECT_NEAR(p.x, C.x - 400010 / 3, 2);
    EXPECT_EQ(sail.GetLeechAt(0.05, 0), C);
    EXPECT_EQ(sail.GetLeechAtZ(300000, false), sail.GetLeechAtZ(300000 + sail.GetOrigin(MAST_MAX_BEND).z, true));
}

// A smooth luff is cut where the cut across from the luff position meets it; the
// built surface is brought up to date first.
TEST(CBasicSailEdgePointsTest, SmoothLuffIsCutAcrossTheSail)
{
    CBasicSail sail;
    MakeEdgeSail(sail, CBasicSail::Main);
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(0);
    for (int z : {0, 500000, 1000000})
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
    sail.GetLuffBCurve().ReBuild();
    const Point3i C = sail.GetClew();
    for (int z : {0, 500000, 1000000})
        sail.GetLeechBCurve().PushPoint(Point3i(C.x - z / 4, 0, z));
    sail.GetLeechBCurve().ReBuild();
    const Point3i L = sail.GetLuffAt(0.4, 0);
    const Point3i hit = sail.GetLuffSurface(0.4, 0.4);
    EXPECT_FALSE(sail.IsGeomDirty());
    EXPECT_EQ(hit, Point3i(0, 0, L.z));
}

// The built leech runs from the clew to the aft head corner; a dhow's is laid out
// again at one point per 100 mm of its straight length, at least 20 points.
TEST(CBasicSailEdgePointsTest, LeechPointsOfTheBuiltSurface)
{
    const struct {
        CBasicSail::SailType_t type;
        int height;
        int count; // -1: as the surface samples it
    } cases[] = {
        {CBasicSail::Main, 600000, -1},
        {CBasicSail::Dhow, 600000, 61},
        {CBasicSail::Dhow, 100000, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        CBasicSail sail;
        MakeEdgeSail(sail, c.type);
        surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kEdgeFoot, c.height);
        int n = 0;
        std::unique_ptr<Point3i[]> pts(sail.GetLeechPoints(n));
        ASSERT_NE(pts, nullptr);
        ASSERT_GE(n, 2);
        if (c.count > 0) {
            EXPECT_EQ(n, c.count);
        }
        EXPECT_NEAR(pts[0].x, kEdgeFoot, 1);
        EXPECT_NEAR(pts[0].z, 0, 1);
        EXPECT_NEAR(pts[n - 1].x, kEdgeFoot, 1);
        EXPECT_NEAR(pts[n - 1].z, c.height, 1);
    }
}
