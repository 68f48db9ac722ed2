// The surface mold on the reference main: corners, depths, edge crossings, reefs
// plain and rolled, battens and a main with a section below its foot; and the mold
// without a sail, as a mold read back from its record is.
#include "molds/CVSSailMold.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/SailSurface.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace surfacemold_test {

using referencedesigns::SailKind;

struct MainOnBoat {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    MainOnBoat() { sail->GetSurface(0.0); }
};

void ExpectEmptyMold(CVSSailMold& mold)
{
    EXPECT_EQ(mold.GetSail(), nullptr);
    EXPECT_EQ(mold.GetMoldType(), CSailMold::mold_surface);
    EXPECT_EQ(mold.GetTack(), Point3d());
    EXPECT_EQ(mold.GetHeadAft(), Point3d());
    EXPECT_EQ(mold.GetLuffAt(0.5), Point3d());
    EXPECT_EQ(mold.GetFootAt(0.5), Point3d());
    EXPECT_EQ(mold.GetLuffLength(), 1.0);
    EXPECT_EQ(mold.GetFootLength(), 1.0);
    EXPECT_EQ(mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(100, 0, 0)), -1.0);
    EXPECT_EQ(mold.GetMeshPoints(4, 4), nullptr);
    EXPECT_EQ(mold.GetNumBattens(), 0);
    EXPECT_EQ(mold.GetNumReefPoints(), 0);
    EXPECT_EQ(mold.GetNumSpreaderMarks(), 0);
    EXPECT_TRUE(mold.GetLeechCurve().empty());
    EXPECT_TRUE(mold.GetLuffCurve().empty());
    double luff = 7, leech = 8;
    Point3i a(1, 2, 3), b(4, 5, 6);
    EXPECT_FALSE(mold.GetReefPoints(0, luff, leech, a, b));
    EXPECT_FALSE(mold.GetBattenPoints(0, luff, leech));
    EXPECT_FALSE(mold.GetSpreaderMark(0, a));
    EXPECT_EQ(luff, 7);
    EXPECT_EQ(a, Point3i(1, 2, 3));
    Point3d p(10.4, 20.6, 30.2);
    EXPECT_FALSE(mold.ComputeOffset(p));
    EXPECT_EQ(p, Point3d(10.4, 21.0, 30.2));
    Point3d from(0, 0, 0), to(100, 0, 100);
    EXPECT_FALSE(mold.EdgeIntersectPlane(from, to));
    EXPECT_EQ(to, Point3d(100, 0, 100));
    EXPECT_EQ(mold.GetTranslateToTouchingOffset(Point2d(0, 0), Point2d(1, 0), EdgeEnum::Luff), Point2d(0, 0));
}

TEST(CVSSailMoldTest, RecordIsTheClassAloneAndReadsBackWithoutSail)
{
    MainOnBoat main;
    CVSSailMold onSail(main.sail.get());
    const std::vector<BYTE> bytes = testsupport::Store(onSail);
    // New-class tag, schema 1, the name's length and the name.
    const std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00, 'C', 'V', 'S', 'S', 'a', 'i', 'l', 'M', 'o', 'l', 'd'};
    EXPECT_EQ(bytes, expected);
    CVSSailMold read;
    testsupport::Load(read, bytes);
    ExpectEmptyMold(read);
    CVSSailMold empty;
    ExpectEmptyMold(empty);
}

TEST(CVSSailMoldTest, CornersLengthsAndEdgesComeFromTheSail)
{
    MainOnBoat main;
    CBasicSail& sail = *main.sail;
    CVSSailMold mold(&sail);
    EXPECT_EQ(mold.GetSail(), &sail);
    EXPECT_EQ(mold.GetTack(), Point3d(sail.GetOrigin(MAST_MAX_BEND)));
    EXPECT_EQ(mold.GetHeadFwd(), Point3d(sail.GetHead(true, MAST_MAX_BEND)));
    EXPECT_EQ(mold.GetHeadAft(), Point3d(sail.GetHeadAft()));
    EXPECT_EQ(mold.GetClew(), Point3d(sail.GetClew()));
    EXPECT_EQ(mold.GetLuffLength(), sail.GetLuffLength());
    EXPECT_EQ(mold.GetFootLength(), sail.GetFootLength());
    EXPECT_EQ(mold.GetLeechAt(0.5), Point3d(sail.GetLeechAt(0.5, 0)));
    // The foot's ends at 0 and 1 of its arc length.
    int n = 0;
    std::unique_ptr<Point3i[]> foot(sail.GetFootPoints(n));
    ASSERT_GE(n, 2);
    EXPECT_EQ(mold.GetFootAt(0.0), Point3d(foot[0]));
    EXPECT_NEAR((mold.GetFootAt(1.0) - Point3d(foot[n - 1])).norm(), 0.0, 1.0);
    // Without sections past the corners the edges are the sail's own lists.
    EXPECT_EQ(&mold.GetLeechCurve(), &mold.GetLeechCurve());
    EXPECT_FALSE(mold.GetLuffCurve().empty());
    // The leech point found from a height keeps the height and lies on the leech.
    Point3d p(0, 0, mold.GetLeechAt(0.5).z + 0.7);
    mold.GetLeechAt(p);
    EXPECT_EQ(p.z, mold.GetLeechAt(0.5).z + 0.7);
    EXPECT_NEAR(p.x, mold.GetLeechAt(0.5).x, 2000.0);
    const std::unique_ptr<Point3i[]> grid(mold.GetMeshPoints(5, 4));
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(mold.GetGeoDistance(Point3i(mold.GetTack()), Point3i(mold.GetClew())), 0.9 * sail.GetFootLength());
}

TEST(CVSSailMoldTest, DepthsOnAndOffTheSurface)
{
    MainOnBoat main;
    CVSSailMold mold(main.sail.get());
    const Point3d mid = (mold.GetLuffAt(0.5) + mold.GetLeechAt(0.5)) * 0.5;
    Point3d on(mid.x + 0.3, -5.0, mid.z - 0.2);
    EXPECT_TRUE(mold.ComputeOffset(on));
    EXPECT_EQ(on.x, mid.x + 0.3); // x and z are never moved
    Point3i q(static_cast<int>(std::floor(on.x + 0.5)), 0, static_cast<int>(std::floor(on.z + 0.5)));
    main.sail->GetSurface(0.0).GetOffset(q);
    EXPECT_EQ(on.y, q.y);
    Point3i onInt(q.x, 0, q.z);
    EXPECT_TRUE(mold.ComputeOffset(onInt));
    EXPECT_EQ(onInt.y, q.y);
    // Far aft of the leech: false, and y still written.
    Point3d off(mold.GetClew().x + 500000.0, 123.4, mid.z);
    EXPECT_FALSE(mold.ComputeOffset(off));
    EXPECT_NE(off.y, 123.4);
}

// The surface remembers the patch of its last answer and tries it first; that must
// only save time. Each point is asked after earlier queries that leave the memory in
// different patches (and once right after itself): same answer, same depth. Beyond the
// head and past the leech's end the surface has no point at all, so the depth there is
// the caller's own y (rounded): a parallel copy that hands in its neighbour's depth
// gets that back, a caller handing in 0 gets 0.
TEST(CVSSailMoldTest, DepthDoesNotDependOnEarlierQueries)
{
    MainOnBoat main;
    CVSSailMold mold(main.sail.get());
    const Point3d tack = mold.GetTack(), clew = mold.GetClew();
    const Point3d fwd = mold.GetHeadFwd(), aft = mold.GetHeadAft();
    const Point3d mid = (mold.GetLuffAt(0.5) + mold.GetLeechAt(0.5)) * 0.5;
    const Point3d overHead((fwd.x + aft.x) / 2, 0, std::max(fwd.z, aft.z) + 10000.0);
    const Point3d pastHeadCorner(aft.x + 10000.0, 0, aft.z + 10000.0);
    const Point3d earlier[] = {tack, clew, fwd, aft, mid, mold.GetLuffAt(0.25), mold.GetLeechAt(0.75),
                               overHead, pastHeadCorner, Point3d(clew.x + 300000.0, 0, 800000.0)};
    const struct {
        const char* what;
        Point3d p;
        bool on;
    } cases[] = {
        {"mid sail", mid + Point3d(7.0, 0, 3.0), true},
        {"low near the luff", mold.GetLuffAt(0.1) + Point3d(500.0, 0, 0), true},
        {"over the head", overHead, false},
        {"past the head's aft corner", pastHeadCorner, false},
        {"aft of the leech", Point3d(clew.x + 50000.0, 0, mid.z), false},
    };
    for (const auto& c : cases) {
        for (const double callerY : {0.0, 3234.4}) {
            Point3d first(c.p.x, callerY, c.p.z);
            ASSERT_EQ(mold.ComputeOffset(first), c.on) << c.what;
            for (const Point3d& e : earlier) {
                Point3d before = e;
                mold.ComputeOffset(before);
                Point3d again(c.p.x, callerY, c.p.z);
                EXPECT_EQ(mold.ComputeOffset(again), c.on) << c.what << " after " << e.x << ", " << e.z;
                EXPECT_EQ(again.y, first.y) << c.what << " after " << e.x << ", " << e.z;
            }
            // Asked right after itself, from the remembered answer.
            Point3d repeat = first;
            EXPECT_EQ(mold.ComputeOffset(repeat), c.on) << c.what;
            EXPECT_EQ(repeat.y, first.y) << c.what;
        }
    }
    // The surface has nothing past the head's corner: the caller's depth, rounded.
    for (const double callerY : {0.0, 3234.4, -512.6}) {
        Point3d p(pastHeadCorner.x, callerY, pastHeadCorner.z);
        EXPECT_FALSE(mold.ComputeOffset(p));
        EXPECT_EQ(p.y, std::floor(callerY + 0.5));
    }
    // Over the head the surface answers with the head's depth whatever the caller hands in.
    Point3d a(overHead.x, 0.0, overHead.z), b(overHead.x, 3234.0, overHead.z);
    mold.ComputeOffset(a);
    mold.ComputeOffset(b);
    EXPECT_EQ(a.y, b.y);
}

TEST(CVSSailMoldTest, EdgeCrossingsTakeTheLuffFirst)
{
    MainOnBoat main;
    CVSSailMold mold(main.sail.get());
    const Point3d tack = mold.GetTack();
    // From ahead of the luff low down to well inside above the foot: crosses the luff
    // and, continued below, the foot; the luff wins.
    Point3d a(tack.x - 100000.0, 0, tack.z + 50000.0);
    Point3d b(tack.x + 200000.0, 0, tack.z - 20000.0);
    ASSERT_TRUE(mold.EdgeIntersectPlane(a, b));
    EXPECT_NEAR(b.x, mold.GetLuffAt(0.03).x, 5000.0);
    EXPECT_GT(b.z, tack.z);
    std::vector<Point2d> hits;
    mold.EdgeIntersectsXZ(Point2d(tack.x - 100000.0, tack.z + 300000.0), Point2d(mold.GetClew().x + 100000.0, tack.z + 300000.0), hits);
    EXPECT_GE(hits.size(), 2u); // luff and leech
    // A side-view line left of the luff, moved aft until it touches it.
    const Point2d shift = mold.GetTranslateToTouchingOffset(Point2d(tack.x - 100000.0, 0), Point2d(tack.x - 100000.0, 1000000.0), EdgeEnum::Luff);
    EXPECT_GT(shift.x, 0.0);
    EXPECT_EQ(mold.GetTranslateToTouchingOffset(Point2d(0, 0), Point2d(0, 1), EdgeEnum::Midline), Point2d(0, 0));
}

TEST(CVSSailMoldTest, ReefsPlainAndRolled)
{
    MainOnBoat main;
    CBasicSail& sail = *main.sail;
    auto* reef = new CSailReefPoint(30.0, 35.0, 4, 0, 0);
    reef->SetFootPos(40.0);
    sail.GetReefingPoints().push_back(reef);
    CVSSailMold mold(&sail);
    ASSERT_EQ(mold.GetNumReefPoints(), 1);
    double luff = -1, leech = -1;
    Point3i l, r;
    ASSERT_TRUE(mold.GetReefPoints(0, luff, leech, l, r));
    EXPECT_EQ(luff, 30.0);
    EXPECT_EQ(leech, 35.0);
    EXPECT_EQ(l, reef->GetLuffPoint(&sail, 0));
    EXPECT_EQ(r, reef->GetLeechPoint(&sail, 0));
    EXPECT_FALSE(mold.GetReefPoints(1, luff, leech, l, r));
    // Rolled: the ends move to the foot and the leech, the positions stay as given.
    sail.SetUseRollerReefing(true);
    luff = leech = -1;
    ASSERT_TRUE(mold.GetReefPoints(0, luff, leech, l, r));
    EXPECT_EQ(luff, -1.0);
    EXPECT_EQ(leech, -1.0);
    EXPECT_EQ(l, reef->GetRollerFootPoint(&sail, 0));
    EXPECT_EQ(r, reef->GetRollerLeechPoint(&sail, 0));
    EXPECT_NEAR(Point3d(l).z, mold.GetFootAt(0.4).z, 1.0);
}

TEST(CVSSailMoldTest, BattensAsLuffPositions)
{
    MainOnBoat main;
    CBasicSail& sail = *main.sail;
    sail.AddBattens(2, ParallelToWater, false);
    CVSSailMold mold(&sail);
    ASSERT_EQ(mold.GetNumBattens(), 2);
    double luff = -1, leech = -1;
    ASSERT_TRUE(mold.GetBattenPoints(1, luff, leech));
    CSailBatten* batten = sail.GetBattenList()[1];
    EXPECT_EQ(luff, batten->GetLuffPosition());
    EXPECT_EQ(leech, 100.0 * sail.ToLuffPos(batten->GetLeechPosition() / 100.0));
    luff = leech = -1;
    EXPECT_FALSE(mold.GetBattenPoints(2, luff, leech));
    EXPECT_EQ(luff, -1.0);
    EXPECT_EQ(leech, -1.0);
}

TEST(CVSSailMoldTest, SectionBelowTheFootCutsEdgesAndDepths)
{
    MainOnBoat main;
    CBasicSail& sail = *main.sail;
    sail.InsertSection(new CSailSection(sail, 0.08, 0.45, 0.0, 10.0, 5.0, -0.1, 0));
    sail.GetSurface(0.0);
    ASSERT_TRUE(sail.HasNegSections());
    CVSSailMold mold(&sail);
    // Each call cuts a new leech; the lists differ.
    std::list<BezierCurve*>* first = &mold.GetLeechCurve();
    ASSERT_FALSE(first->empty());
    std::list<BezierCurve*>* second = &mold.GetLeechCurve();
    EXPECT_NE(first, second);
    EXPECT_FALSE(mold.GetSectionlessLeechCurve().empty());
    EXPECT_FALSE(mold.GetLuffCurve().empty());

    int n = 0;
    const Point3i* foot = sail.GetMeasure().GetFootPoints(n);
    ASSERT_GE(n, 3);
    // The measured foot runs from the tack to the clew.
    EXPECT_EQ(foot[0], sail.GetOrigin(MAST_MAX_BEND));
    const Point3i C = foot[n - 1];
    EXPECT_EQ(C, sail.GetClew());
    // Just above and just below the middle of the measured foot. The surface runs on
    // below the foot (the bare surface query takes the point below), so the foot alone
    // keeps that point off the mold.
    const Point3i m = foot[n / 2];
    EXPECT_GT(m.x, foot[0].x + 100000);
    EXPECT_LT(m.x, C.x - 100000);
    Point3d above(m.x, 0, m.z + 2000), below(m.x, 0, m.z - 2000);
    Point3i belowOnSurface(m.x, 0, m.z - 2000);
    EXPECT_TRUE(mold.ComputeOffset(belowOnSurface));
    EXPECT_TRUE(mold.ComputeOffset(above));
    EXPECT_FALSE(mold.ComputeOffset(below));
    // Ahead of the foot's first point the tack's height is the limit.
    Point3d ahead(foot[0].x - 1000, 0, foot[0].z - 1000);
    EXPECT_FALSE(mold.ComputeOffset(ahead));
    // Aft of the clew its height is the limit: just below it the surface runs on but
    // the mold does not, and above it the leech has turned forward of the clew, so
    // only a point just ahead of the clew lies on the mold there.
    Point3i aftBelowOnSurface(C.x + 100, 0, C.z - 2000);
    EXPECT_TRUE(mold.ComputeOffset(aftBelowOnSurface));
    Point3d aftBelow(C.x + 100, 0, C.z - 2000), aftAbove(C.x + 100, 0, C.z + 100);
    EXPECT_FALSE(mold.ComputeOffset(aftBelow));
    EXPECT_FALSE(mold.ComputeOffset(aftAbove));
    Point3d aheadAbove(C.x - 2000, 0, C.z + 100), aheadBelow(C.x - 2000, 0, C.z - 2000);
    EXPECT_TRUE(mold.ComputeOffset(aheadAbove));
    EXPECT_FALSE(mold.ComputeOffset(aheadBelow));
}

} // namespace surfacemold_test
