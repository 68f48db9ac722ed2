// The sail's tack on its rig, the lengths that follow each other (clew height, LP,
// throat angle, the relative updates, an old design's tack height) and its edges as
// point sets, on sails with and without a rig.
#include "sail/CBasicSail.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/LuffCurve.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"
#include "support/TestRigs.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testsails::kH;
using testsails::kW;

// The flat rectangle w x h from the origin in the x-z plane, in two bands of a fore
// and an aft patch.
void AddFlatBands(SailSurface& s, int w = kW, int h = kH)
{
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = Point3d(w * (0.5 * side + 0.5 * j / 3.0), 0, h * ((k + i / 3.0) / 2));
            s.AddPatch(new CubicBezierPatch(net));
        }
}

// A raked, bent mast on a base with a masthead forestay.
void GaffMastheadRig(CRigData& rig)
{
    rig.SetMastBase(30000);
    rig.SetMastRake(60000);
    rig.SetForestayHeight(1720000);
    testrigs::Bend(rig, 40000.0);
    testrigs::SetGaff(*rig.GetGaffData(0), 300000, 1400000, 50000);
}

void SetLengths(CBasicSail& sail, CBasicSail::SailType_t type, CRigData* rig)
{
    sail.SetRigData(rig);
    sail.SetSailType(type);
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(600000, false, false);
    sail.SetLeechLength(1350000, false);
    sail.SetGaffLength(500000, false);
    sail.SetGaffDiagonal(1150000, false);
    sail.SetTackHeight(50000.7);
}

Point3i MastTack(CRigData& rig, ActiveMast state)
{
    Point3i t = rig.GetMainTackPosition(0, 50000, state);
    t.z += rig.GetMastBase(0);
    return t;
}

// Twice the area of the triangle a b c over |a - b|: the distance of c from line a-b.
double OffLine(const Point3i& a, const Point3i& b, const Point3i& c)
{
    const Point3d u = Point3d(b) - Point3d(a);
    const Point3d v = Point3d(c) - Point3d(a);
    return u.cross_prod(v).norm() / u.norm();
}

} // namespace

// The tack stands on the sail's mast at the tack height (the mast base added), a
// topsail's on the topsail's tack, a genoa's up its forestay by the tack height;
// spinnakers keep theirs at the origin, and the bend state asked for counts.
TEST(CBasicSailEdgesTest, TackStandsOnTheRig)
{
    CRigData rig;
    GaffMastheadRig(rig);
    for (auto type : {CBasicSail::Main, CBasicSail::Gaff, CBasicSail::GaffLow, CBasicSail::Dhow}) {
        CBasicSail sail;
        SetLengths(sail, type, &rig);
        EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), MastTack(rig, MAST_MAX_BEND)) << type;
        EXPECT_EQ(sail.GetOrigin(MAST_PRE_BEND), MastTack(rig, MAST_PRE_BEND)) << type;
        EXPECT_NE(MastTack(rig, MAST_PRE_BEND), MastTack(rig, MAST_MAX_BEND));
    }
    CBasicSail topsail;
    SetLengths(topsail, CBasicSail::GaffTopsail, &rig);
    Point3i t = rig.GetGaffTopsailTackPosition(0, 50000, MAST_MAX_BEND);
    t.z += 30000;
    EXPECT_EQ(topsail.GetOrigin(MAST_MAX_BEND), t);
    for (auto type : {CBasicSail::Spinnaker, CBasicSail::Asym}) {
        CBasicSail sail;
        SetLengths(sail, type, &rig);
        EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), Point3i()) << type;
    }

    CBasicSail genoa;
    SetLengths(genoa, CBasicSail::Genoa, &rig);
    Point3i lower, upper;
    rig.GetForestayEndPoints(0, lower, upper);
    const Point3i tack = genoa.GetOrigin(MAST_MAX_BEND);
    EXPECT_LT(OffLine(lower, upper, tack), 1.5);
    EXPECT_NEAR(tack.z - lower.z, 50000.7, 1.0);
    // The genoa's corners now start from that tack: its foot runs from it.
    genoa.SetClewPosByLeech(false);
    EXPECT_EQ(genoa.GetFootLength(), static_cast<int>(std::floor((Point3d(genoa.GetClew()) - Point3d(tack)).norm() + 0.5)));
}

// A split forestay puts a genoa's tack on the stay's part above the split, at the tack
// height above the split point; a genoa on another stay is not moved.
TEST(CBasicSailEdgesTest, SplitForestayMovesTheGenoaTackAboveTheSplit)
{
    CRigData rig;
    GaffMastheadRig(rig);
    rig.SetSplitForestayOffset(1);
    rig.SetSplitForestayDistance(400000);
    rig.SetForestayCrane(5000);
    // The tack the whole stay would give.
    Point3i lower, upper;
    rig.GetForestayEndPoints(0, lower, upper);
    const double m = 50000.7 / (upper.z - lower.z);
    const Point3i T = upper * m + lower * (1 - m);
    CBasicSail split;
    SetLengths(split, CBasicSail::Genoa, &rig);
    Point3i A = rig.GetMastPositionAtFwdFace(0, rig.GetForestayHeight(0), false, rig.GetActiveMast());
    A.x -= 5000;
    A.z += 30000;
    const Point3d down = (Point3d(T) - Point3d(A)).normal();
    const Point3i S(Point3d(A) + down * 400000.0);
    const Point3i tack = split.GetOrigin(MAST_MAX_BEND);
    EXPECT_EQ(tack.z, S.z + 50000);
    EXPECT_LT(OffLine(T, A, tack), 1.5);
    EXPECT_NE(tack, T);
    // Off the main forestay the split does not count.
    rig.AddForestay()->SetForestayHeight(1100000);
    CBasicSail inner;
    SetLengths(inner, CBasicSail::Genoa, &rig);
    inner.SetRigMount(1);
    Point3i lo, hi;
    rig.GetForestayEndPoints(1, lo, hi);
    EXPECT_LT(OffLine(lo, hi, inner.GetOrigin(MAST_MAX_BEND)), 1.5);
}

// Without a rig a main's tack is the origin and the kept origin is cleared; a four-
// sided sail and an unnamed type answer the origin they kept.
TEST(CBasicSailEdgesTest, TackWithoutRigIsTheOriginOrTheKeptOne)
{
    CRigData rig;
    GaffMastheadRig(rig);
    for (auto type : {CBasicSail::Main, CBasicSail::Gaff, static_cast<CBasicSail::SailType_t>(6)}) {
        CBasicSail sail;
        SetLengths(sail, CBasicSail::Gaff, &rig);
        const Point3i kept = sail.GetOrigin(MAST_MAX_BEND);
        ASSERT_NE(kept, Point3i());
        sail.SetRigData(nullptr);
        sail.SetSailType(type);
        EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), type == CBasicSail::Main ? Point3i() : kept) << type;
        sail.SetSailType(CBasicSail::Gaff);
        EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), type == CBasicSail::Main ? Point3i() : kept) << type;
    }
}

// The clew height truncates every length it sets; a genoa takes its forestay's angle
// (70 degrees without a rig), an asymmetric its spinnaker luff angle, a gaff sail its
// diagonal; a height above the foot stands the clew over the tack, also on a rig.
TEST(CBasicSailEdgesTest, ClewHeightOnARig)
{
    CRigData rig;
    GaffMastheadRig(rig);
    const int h = 70001;
    auto genoaLengths = [h](CBasicSail& genoa, double alpha) {
        const double x = genoa.GetLuffPerp() / std::sin(alpha) + h / std::tan(alpha);
        const int foot = static_cast<int>(std::sqrt(x * x + double(h) * h));
        const double beta = std::asin(h / double(foot));
        const double L = 1000000;
        return std::make_pair(foot, static_cast<int>(std::sqrt(L * L + double(foot) * foot -
                                                               2.0 * foot * L * std::cos(alpha - beta))));
    };
    for (CRigData* r : {static_cast<CRigData*>(nullptr), &rig}) {
        CBasicSail genoa;
        SetLengths(genoa, CBasicSail::Genoa, r);
        genoa.SetClewPosByLeech(false);
        genoa.SetClewHeight(h);
        const double alpha = r != nullptr ? rig.GetForestayAngle(0, MAST_MAX_BEND) : 1.2217304763960295;
        const auto [foot, leech] = genoaLengths(genoa, alpha);
        EXPECT_EQ(genoa.GetFootSerial(), foot);
        EXPECT_EQ(genoa.GetLeechLength(), leech);
    }
    EXPECT_NE(rig.GetForestayAngle(0, MAST_MAX_BEND), 1.2217304763960295);

    // Main and gaff topsail: the clew at y = 0 beside the tack, the leech to the head.
    for (auto type : {CBasicSail::Main, CBasicSail::GaffTopsail}) {
        CBasicSail sail;
        SetLengths(sail, type, &rig);
        // The head as it stands before the leech changes (a topsail's follows it).
        const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
        Point3i H = sail.GetHead(false, MAST_MAX_BEND);
        sail.SetClewHeight(h);
        const Point3d K(O.x + static_cast<int>(std::sqrt(600000.0 * 600000.0 - double(h) * h)), 0, O.z + h);
        EXPECT_EQ(sail.GetLeechLength(), static_cast<int>((Point3d(H) - K).norm())) << type;
        // Higher than the foot is long: straight above the tack, not a number lost.
        H = sail.GetHead(false, MAST_MAX_BEND);
        sail.SetClewHeight(700000);
        EXPECT_EQ(sail.GetLeechLength(), static_cast<int>((Point3d(H) - Point3d(O.x, 0, O.z + 700000)).norm()))
            << type;
        EXPECT_FALSE(sail.GetUseTackAngle());
    }
    // Gaff: the diagonal to the throat changes, the leech not.
    CBasicSail gaff;
    SetLengths(gaff, CBasicSail::Gaff, &rig);
    gaff.SetClewHeight(900000);
    const Point3i O = gaff.GetOrigin(MAST_MAX_BEND);
    const Point3i T = gaff.GetThroat();
    EXPECT_EQ(gaff.GetLeechLength(), 1350000);
    EXPECT_EQ(gaff.GetGaffDiagonal(), static_cast<int>((Point3d(T) - Point3d(O.x, 0, O.z + 900000)).norm()));

    // Asymmetric: the head at the spinnaker luff angle from the origin.
    CBasicSail asym;
    SetLengths(asym, CBasicSail::Asym, &rig);
    asym.SetClewHeight(h);
    const double s = rig.GetSpinLuffAngle(0);
    const Point3d Hs(static_cast<int>(1000000 * std::sin(s)), 0, static_cast<int>(1000000 * std::cos(s)));
    const Point3d K(static_cast<int>(std::sqrt(600000.0 * 600000.0 - double(h) * h)), 0, h);
    EXPECT_EQ(asym.GetLeechLength(), static_cast<int>((Hs - K).norm()));
}

// The getters that measure keep what they measured: the clew height, the LP, the
// throat angle and a genoa's foot stay when the sail stops measuring them.
TEST(CBasicSailEdgesTest, MeasuringGettersKeepTheirAnswer)
{
    CBasicSail main;
    main.SetLuffLength(kH, false);
    main.SetHeadBoardWidth(0, false);
    AddFlatBands(surfacetest::PlacedSurface(main));
    for (int z : {0, 300000, 600000})
        main.GetLuffBCurve().PushPoint(Point3i(0, 0, z));
    main.GetLuffBCurve().ReBuild();
    // The tack at the origin: the LP is the foot of the flat sail, square to the luff.
    EXPECT_EQ(main.GetLuffPerp(), kW);
    EXPECT_EQ(main.GetClewHeight(), 0);
    main.SetClewPosByLeech(false);
    main.SetLuffPerp(1234, false);
    EXPECT_EQ(main.GetLuffPerp(), 1234);
    EXPECT_EQ(main.GetClewHeight(), 0);

    CBasicSail genoa;
    genoa.SetSailType(CBasicSail::Genoa);
    genoa.SetClewPosByLeech(false);
    const int foot = genoa.GetFootLength();
    EXPECT_EQ(genoa.GetFootSerial(), foot);
    EXPECT_EQ(foot, static_cast<int>(std::floor((Point3d(genoa.GetClew())).norm() + 0.5)));

    CBasicSail gaff;
    SetLengths(gaff, CBasicSail::Gaff, nullptr);
    const Point3i T = gaff.GetThroat();
    const Point3i A = gaff.GetHeadAft();
    const double theta = std::atan(double(A.x - T.x) / (A.z - T.z)) - std::atan(double(T.x) / T.z);
    EXPECT_DOUBLE_EQ(gaff.GetThroatAngle(), theta);
    gaff.SetHeadPointByLeech(true);
    gaff.SetGaffLength(700000, false);
    EXPECT_DOUBLE_EQ(gaff.GetThroatAngle(), theta);
}

// The throat angle gives the leech of a four-sided sail: the peak at the angle from
// the luff's upward line, the gaff long, against the clew placed by foot and diagonal.
TEST(CBasicSailEdgesTest, ThroatAngleSetsTheLeechOfAFourSidedSail)
{
    const double F = 600000, L = 1000000, D = 1150000, G = 500000, theta = 0.4;
    const double cz = (F * F - D * D + L * L) / (2 * L);
    const Point3d clew(std::sqrt(F * F - cz * cz), 0, cz);
    const Point3d peak(G * std::sin(theta), 0, L + G * std::cos(theta));
    for (auto type : {CBasicSail::Gaff, CBasicSail::GaffLow, CBasicSail::Dhow}) {
        CBasicSail sail;
        SetLengths(sail, type, nullptr);
        sail.SetThroatAngle(theta);
        EXPECT_NEAR(sail.GetLeechLength(), (peak - clew).norm(), 0.5) << type;
    }
    CBasicSail main;
    SetLengths(main, CBasicSail::Main, nullptr);
    main.SetThroatAngle(theta);
    EXPECT_EQ(main.GetLeechLength(), 1350000);
    // Lengths that close nothing still give a number.
    CBasicSail empty;
    SetLengths(empty, CBasicSail::Gaff, nullptr);
    empty.SetLuffLength(0, false);
    empty.SetThroatAngle(theta);
    EXPECT_EQ(empty.GetLeechLength(), static_cast<int>(std::floor(
                                          std::sqrt(G * G + D * D - 2 * D * G * std::cos(3.14159265358979 - theta)) + 0.5)));
}

// In relative mode the sections' roaches, luff depths and girths and the battens
// follow an edge's new length, rounded; outside it, or from an old length of 0 (a
// new sail), nothing changes.
TEST(CBasicSailEdgesTest, RelativeUpdatesFollowTheNewLength)
{
    CBasicSail sail;
    ASSERT_GE(sail.GetNumSections(), 3);
    CSailSection& foot = *sail.GetSections()[0];
    CSailSection& mid = *sail.GetSections()[1];
    ASSERT_EQ(foot.GetPosition(), 0.0);
    ASSERT_GT(mid.GetPosition(), 0.0);
    ASSERT_LT(mid.GetPosition(), 1.0);
    mid.SetRoach(10001);
    mid.SetLuffRoach(3001);
    auto* batten = new CSailBatten(sail);
    batten->SetLength(100001);
    batten->SetRoach(20001);
    sail.GetBattenList().push_back(batten);
    const int roach = mid.GetRoach();
    const int depth = mid.GetLuffTwistDepth();
    ASSERT_EQ(roach, 10001);

    const int luff = sail.GetLuffLength();
    const int leech = sail.GetLeechLength();
    sail.LeechRelativeUpdate(leech / 2);
    sail.UpdateRoachBattens(3, 2);
    sail.LuffRelativeUpdate(luff / 3);
    sail.GirthRelativeUpdate(2.0, 3.0);
    EXPECT_EQ(mid.GetRoach(), roach); // not in relative mode
    EXPECT_EQ(batten->GetLength(), 100001);

    sail.SetRelativeMode(true);
    for (int old : {0, -5}) {
        sail.LeechRelativeUpdate(old);
        sail.LuffRelativeUpdate(old);
        sail.UpdateRoachBattens(3, old);
    }
    EXPECT_EQ(mid.GetRoach(), roach);
    EXPECT_EQ(mid.GetLuffRoach(), 3001);
    EXPECT_EQ(batten->GetRoach(), 20001);

    sail.LeechRelativeUpdate(leech / 2);
    EXPECT_EQ(mid.GetRoach(), static_cast<int>(std::floor(roach / double(leech / 2) * leech + 0.5)));
    mid.SetRoach(10001);
    sail.UpdateRoachBattens(3, 2);
    EXPECT_EQ(mid.GetRoach(), 15002); // 15001.5 rounded up
    EXPECT_EQ(batten->GetLength(), 150002);
    EXPECT_EQ(batten->GetRoach(), 30002);
    sail.LuffRelativeUpdate(luff / 2);
    EXPECT_EQ(mid.GetLuffRoach(), 6002);
    EXPECT_NEAR(mid.GetLuffTwistDepth(), 2 * depth, 2);
    // Girths follow the foot on spinnakers only.
    const int before = mid.GetGirth();
    sail.GirthRelativeUpdate(2.0, 3.0);
    EXPECT_EQ(mid.GetGirth(), before);
    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    spinnaker.SetRelativeMode(true);
    CSailSection& spinMid = *spinnaker.GetSections()[2];
    spinMid.SetGirth(500000);
    const int spinGirth = spinMid.GetGirth();
    ASSERT_GT(spinGirth, 0);
    spinnaker.GirthRelativeUpdate(0.0, 3.0);
    EXPECT_EQ(spinMid.GetGirth(), spinGirth);
    spinnaker.GirthRelativeUpdate(10.0, 11.0);
    EXPECT_NEAR(spinMid.GetGirth(), spinGirth * 1.1, 10);
    // A spinnaker's battens do not follow the foot.
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.UpdateRoachBattens(3, 2);
    EXPECT_EQ(batten->GetRoach(), 30002);
}

// An old design's tack height of -1 becomes the rig mount's tack pin; without a rig,
// or with a height, nothing changes. The relative LP is a percentage of the mount's J.
TEST(CBasicSailEdgesTest, OldTackHeightAndRelativeLuffPerpFollowTheMount)
{
    CRigData rig;
    GaffMastheadRig(rig);
    rig.SetTackPin(12000);
    CForeTriangle* inner = rig.AddForestay();
    inner->SetTackPin(7000);
    inner->SetForestayBase(200000);

    CBasicSail bare;
    bare.SetTackHeight(-1.0);
    bare.LoadOldRigTackHeight();
    EXPECT_EQ(bare.GetTackHeight(), -1.0);
    bare.SetLuffPerpRel(50.0, false);
    EXPECT_EQ(bare.GetLuffPerpRel(), 0.0);

    for (int mount : {0, 1, 5}) {
        CBasicSail sail;
        SetLengths(sail, CBasicSail::Genoa, &rig);
        sail.SetClewPosByLeech(false);
        sail.SetRigMount(mount);
        sail.SetTackHeight(-1.0);
        sail.LoadOldRigTackHeight();
        EXPECT_EQ(sail.GetTackHeight(), mount == 1 ? 7000.0 : 12000.0) << mount;
        sail.SetTackHeight(3.0);
        sail.LoadOldRigTackHeight();
        EXPECT_EQ(sail.GetTackHeight(), 3.0);

        const int J = mount == 1 ? 200000 : rig.GetForestayBase(0);
        sail.SetLuffPerpRel(150.25, false);
        EXPECT_EQ(sail.GetLuffPerp(), static_cast<int>(std::floor(J * 150.25 / 100 + 0.5))) << mount;
        EXPECT_DOUBLE_EQ(sail.GetLuffPerpRel(), sail.GetLuffPerp() / double(J) * 100);
    }
}

// On a sail without a rig the tack is the zero point: the edges still start and end
// at the corners, the luff at the tack itself.
TEST(CBasicSailEdgesTest, EdgesOfASailWithoutRigRunCornerToCorner)
{
    CBasicSail sail;
    sail.SetLuffLength(kH, false);
    sail.SetHeadBoardWidth(0, false);
    AddFlatBands(surfacetest::PlacedSurface(sail));
    int n = 0;
    std::unique_ptr<Point3i[]> luff(sail.GetLuffPoints(n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(luff[0], Point3i());
    EXPECT_EQ(luff[n - 1], Point3i(0, 0, kH));
    std::unique_ptr<Point3i[]> leech(sail.GetLeechPoints(n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(leech[0], Point3i(kW, 0, 0));
    EXPECT_EQ(leech[n - 1], Point3i(kW, 0, kH));
    n = 0;
    std::unique_ptr<Point3i[]> head(sail.GetHeadPoints(n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(head[0], Point3i(0, 0, kH));
    EXPECT_EQ(head[n - 1], Point3i(kW, 0, kH));
    EXPECT_EQ(sail.GetFootAt(0.0), Point3i());
    EXPECT_EQ(sail.GetFootAt(0.5), Point3i(kW / 2, 0, 0));
    EXPECT_EQ(sail.GetHeadAt(1.0), Point3i(kW, 0, kH));

    std::unique_ptr<Point3i[]> part(sail.GetLuffPoints(100000, 200000, n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(part[0], Point3i(0, 0, 100000));
    EXPECT_EQ(part[n - 1], Point3i(0, 0, 200000));
    part.reset(sail.GetLeechPoints(0, 250000, n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(part[0], Point3i(kW, 0, 0));
    EXPECT_EQ(part[n - 1].z, 250000);
}
namespace {

// A cambered sail kW x kH: flat on the luff (y = 0, so that the tack of a sail without
// a rig is the zero point) and bellied to kCamberDepth a third of the way aft.
constexpr int kCamberDepth = 40000;
void AddCamberedBands(SailSurface& s)
{
    const double belly[7] = {0, 1, 1, 0.8, 0.6, 0.3, 0.1};
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = Point3d(kW * (0.5 * side + 0.5 * j / 3.0), kCamberDepth * belly[3 * side + j],
                                             kH * ((k + i / 3.0) / 2));
            s.AddPatch(new CubicBezierPatch(net));
        }
}

} // namespace

// The tack of a sail without a rig is the zero point, which the surface's lookups once
// read as "no luff here": a point ahead of the luff at the foot's height was then not
// moved onto the luff and had no depth, although one unit higher it had. The tack is
// a luff point like any other: the depth query, the rows and the edges start at it.
TEST(CBasicSailEdgesTest, TackAtTheOriginIsALuffPoint)
{
    CBasicSail sail;
    sail.SetLuffLength(kH, false);
    sail.SetHeadBoardWidth(0, false);
    AddCamberedBands(surfacetest::PlacedSurface(sail));
    SailSurface& s = sail.GetSurface(0.0);
    ASSERT_EQ(s.FindLeftAtZ(0), Point3i());
    for (int z : {0, 1}) {
        Point3i ahead(-5000, 9999, z);
        EXPECT_TRUE(s.GetOffset(ahead)) << z;
        EXPECT_EQ(ahead, Point3i(0, 0, z));
    }
    // Along the foot the depth is the foot's.
    for (int x : {1000, 20000, 150000}) {
        Point3i p(x, 0, 0);
        ASSERT_TRUE(s.GetOffset(p));
        EXPECT_NEAR(p.y, s.FindBottomAtX(x).y, 1) << x;
    }
    int n = 0;
    std::unique_ptr<Point3i[]> row(s.GetSurfacePoints(Point3i(), Point3i(kW, 0, 0), n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(row[0], Point3i());
    EXPECT_EQ(row[1].y, s.FindBottomAtX(row[1].x).y);
    std::unique_ptr<Point3i[]> luff(sail.GetLuffPoints(0, 100000, n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(luff[0], Point3i());
    EXPECT_EQ(luff[n - 1], Point3i(0, 0, 100000));
    luff.reset(sail.GetLuffPoints(n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(luff[0], Point3i());
}

// The LP setter writes the finished LP only for a finished call in finished-lengths
// mode, and never for spinnakers and asymmetrics, whose design LP it sets.
TEST(CBasicSailEdgesTest, LuffPerpSetterChoosesFinishedOrDesign)
{
    const struct {
        CBasicSail::SailType_t type;
        bool mode, finished, writesFinished;
    } cases[] = {
        {CBasicSail::Genoa, true, true, true},      {CBasicSail::Genoa, true, false, false},
        {CBasicSail::Genoa, false, true, false},    {CBasicSail::Spinnaker, true, true, false},
        {CBasicSail::Asym, true, true, false},
    };
    for (const auto& c : cases) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        sail.SetClewPosByLeech(false);
        sail.SetUsingFinishedLengths(c.mode);
        sail.SetFinihsedLP(1);
        sail.SetLuffPerp(2, false);
        sail.SetGeomDirty(false);
        sail.SetLuffPerp(777, c.finished);
        EXPECT_EQ(sail.GetFinihsedLP(), c.writesFinished ? 777 : 1) << c.type;
        EXPECT_EQ(sail.GetLuffPerp(), c.writesFinished ? 2 : 777) << c.type;
        EXPECT_TRUE(sail.IsGeomDirty());
    }
}
