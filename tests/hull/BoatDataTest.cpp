// The parametric boat: presets by boat type and coach layout, handle updates,
// scaling, copies, conversion from the older boat, and the archives of every class
// byte for byte, with older schemas, foreign and damaged records.
#include "hull/CBoat.h"
#include "hull/real_beam_data.h"
#include "hull/real_boat_data.h"
#include "hull/real_coach_data.h"
#include "hull/real_hull_data.h"

#include "HullRecords.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Bytes = std::vector<BYTE>;
using hulltest::LoadCause;
using hulltest::RecordBuilder;
using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;

bool MoveX(const SelectablePoint3i& p) { return p.flags[1]; }
bool MoveY(const SelectablePoint3i& p) { return p.flags[2]; }
bool MoveZ(const SelectablePoint3i& p) { return p.flags[3]; }

// The deck points and keel points of a hull record of schema 2 or later, in stored order.
RecordBuilder& HullPoints(RecordBuilder& r)
{
    return r.Point({576000, 165000, 0}).Point({960000, 150000, 0}).Point({288000, 132000, 0})
        .Point({720000, 158000, 0}).Point({0, 2500, 0});
}

} // namespace

TEST(BoatDataTest, DefaultRecordsMatchTheirStoredBytes)
{
    struct Case {
        const char* name;
        std::function<Bytes()> store;
        std::function<Bytes()> roundTrip; // loads the golden into a changed object and stores it again
    };
    auto roundTrip = [](auto object, auto change) {
        change(object);
        Load(object, Golden(std::string("hull/") + object.GetRuntimeClass()->m_lpszClassName + "_default.bin"));
        return Store(object);
    };
    const Case cases[] = {
        {"real_hull_data", [] { real_hull_data h; return Store(h); },
         [&] { return roundTrip(real_hull_data(500000.0, real_hull_data::HULL_CAT), [](auto&) {}); }},
        {"real_coach_data", [] { real_coach_data c; return Store(c); },
         [&] { return roundTrip(real_coach_data(100.0, real_hull_data::HULL_TRI_MAIN), [](auto& c) { c.reserved = 9; }); }},
        {"real_beam_data", [] { real_beam_data b; return Store(b); },
         [&] { return roundTrip(real_beam_data(Point3d(1, 2, 3), Point3d(4, 5, 6)), [](auto&) {}); }},
        {"real_boat_data", [] { real_boat_data b; return Store(b); },
         [&] { return roundTrip(real_boat_data(3, 0, real_boat_data::COACH_PER_HULL), [](auto&) {}); }},
        {"CBoat", [] { CBoat b; return Store(b); },
         [&] { return roundTrip(CBoat(), [](auto& b) { b.sectionType = 3; b.bowOffset = 7; b.cAftRidge.point.z = 1; }); }},
    };
    for (const Case& c : cases) {
        const Bytes golden = Golden(std::string("hull/") + c.name + "_default.bin");
        ASSERT_FALSE(golden.empty()) << c.name;
        EXPECT_EQ(c.store(), golden) << c.name;
        EXPECT_EQ(c.roundTrip(), golden) << c.name;
    }
}

TEST(BoatDataTest, BoatPresetsByTypeAndLayout)
{
    const real_boat_data mono;
    EXPECT_EQ(mono.numHulls, 1);
    EXPECT_EQ(mono.numCoaches, 1);
    EXPECT_EQ(mono.numBeams, 0);
    EXPECT_EQ(mono.hullType, 1);
    EXPECT_EQ(mono.coachLayout, real_boat_data::COACH_PER_HULL);
    EXPECT_EQ(mono.offsetList.at(0), Point3i(0, 0, 0));
    EXPECT_EQ(mono.hullList.at(0).Stern.point, Point3i(960000, 150000, 0));

    const real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    ASSERT_EQ(cat.numHulls, 1);
    EXPECT_EQ(cat.offsetList.at(0), Point3i(0, 110000, 0));
    ASSERT_EQ(cat.numBeams, 2);
    EXPECT_TRUE(cat.beamList[0].mirrored);
    EXPECT_EQ(cat.beamList[0].End2.y, -130000.0);
    EXPECT_EQ(cat.beamList[1].End1.x, 456000.0);
    EXPECT_EQ(cat.beamList[1].Ywidth, 9000);

    const real_boat_data tri(3, 0, real_boat_data::COACH_NONE);
    ASSERT_EQ(tri.numHulls, 2);
    EXPECT_EQ(tri.offsetList[1], Point3i(10000, 374000, 0));
    EXPECT_EQ(tri.numCoaches, 0);
    EXPECT_TRUE(tri.coachList.empty());
    EXPECT_FALSE(tri.beamList[0].mirrored);
    EXPECT_EQ(tri.beamList[0].End2.y, 402001.0);

    const real_boat_data none(0, 0, real_boat_data::COACH_PER_HULL);
    EXPECT_EQ(none.numHulls + none.numCoaches + none.numBeams, 0);
    EXPECT_EQ(none.hullType, 0); // a boat set up with another type starts at type 0

    // The general rule: a monohull, then smaller hulls spaced out by the spacing.
    const real_boat_data five(5, 1000, real_boat_data::COACH_PER_HULL);
    ASSERT_EQ(five.numHulls, 3);
    EXPECT_EQ(five.offsetList[1], Point3i(666, 2000, 0));
    EXPECT_EQ(five.offsetList[2], Point3i(1000, 3000, 0));
    EXPECT_EQ(five.numCoaches, 3);
}

TEST(BoatDataTest, RebuildingCoachesFollowsTheLayout)
{
    real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    cat.rebuildCoaches(real_boat_data::COACH_SINGLE);
    ASSERT_EQ(cat.numCoaches, 1);
    EXPECT_EQ(cat.coachList[0].cFwdBase.point.x, 245000); // coach (980000, 0)
    cat.rebuildCoaches(real_boat_data::COACH_NONE);
    EXPECT_EQ(cat.numCoaches, 0);
    cat.rebuildCoaches(real_boat_data::COACH_SINGLE_BY_TYPE);
    ASSERT_EQ(cat.numCoaches, 1);
    EXPECT_EQ(cat.coachList[0].cMastBase.point, Point3i(245000, 125000, 0)); // coach (490000, 2)
    EXPECT_EQ(cat.numHulls, 1);
    EXPECT_EQ(cat.numBeams, 2);
}

TEST(BoatDataTest, PresetsKeepTheirOddValues)
{
    const real_hull_data triMain(0.0, real_hull_data::HULL_TRI_MAIN);
    EXPECT_EQ(triMain.Stern.point.y, 115999);
    const real_hull_data triFloat(0.0, real_hull_data::HULL_TRI_FLOAT);
    EXPECT_EQ(triFloat.keelPoints[4].point.z, 12000);
    real_coach_data small(980000.0, real_hull_data::HULL_SMALL);
    EXPECT_EQ(small.mainHeights[1], 4000);
    EXPECT_EQ(small.cFwdMid.point.z, 8000);
    small.UpdatePoints();
    EXPECT_EQ(small.mainHeights[1], 8000);

    const real_hull_data odd(999999.0, real_hull_data::HULL_MONO);
    EXPECT_EQ(odd.FwdB.point.x, 299999);
    EXPECT_EQ(odd.AftB.point.x, 749999);

    // Hull type 2 and coach type 3 preset nothing: every value starts at zero.
    const real_hull_data none(960000.0, real_hull_data::HULL_NONE);
    EXPECT_EQ(none.Stern.point, Point3i(0, 0, 0));
    EXPECT_EQ(none.freeboard[2], 0);
    EXPECT_EQ(none.bowAngle, 0.0);
    const real_coach_data noCoach(980000.0, real_hull_data::HULL_CAT);
    EXPECT_EQ(noCoach.cAft.point, Point3i(0, 0, 0));
    EXPECT_EQ(noCoach.ridgeHeights[3], 0);
}

TEST(BoatDataTest, UpdatePointsRakesTheSternKeelAndLiftsTheDeck)
{
    real_hull_data h;
    h.UpdatePoints();
    EXPECT_EQ(h.Stern.point.z, 80000);
    EXPECT_EQ(h.Bow.point.z, 100000);
    EXPECT_EQ(h.keelPoints[4].point.x, static_cast<int>(960000 + std::tan(0.3) * 70000));
    EXPECT_EQ(h.keelPoints[2].point.x, h.Bmax.point.x);
}

TEST(BoatDataTest, HandlesMoveOnlyInTheirAllowedCoordinates)
{
    real_hull_data h;
    const real_hull_data before = h;
    h.UpdateUI(Point3i(5000, 7000, 9000), 0);
    EXPECT_EQ(h.Bow.point, Point3i(0, 7000, 100000));
    h.UpdateUI(Point3i(5000, 7000, 9000), 7); // the keel at Bmax moves in z only
    EXPECT_EQ(h.keelPoints[2].point, Point3i(576000, 0, 9000));

    real_hull_data same = before;
    same.UpdateUI(Point3i(1, 1, 1), 10);
    EXPECT_EQ(same.GetHullSelectPointPositions(), before.GetHullSelectPointPositions());

    real_coach_data c;
    const std::vector<Point3i> coachBefore = c.GetSelectPointPositions();
    c.UpdateUI(Point3i(1, 1, 1), 12);
    EXPECT_EQ(c.GetSelectPointPositions(), coachBefore);
    c.UpdateUI(Point3i(1, 2, 3), 0); // a base point keeps its z
    EXPECT_EQ(c.cFwdBase.point, Point3i(1, 2, 0));
    c.UpdateUI(Point3i(7, 60000, 50000), 6); // the mast main point moves in y and z
    EXPECT_EQ(c.cMast.point, Point3i(7, 60000, 50000));
    EXPECT_EQ(c.mainWidths[2], 60000);
    EXPECT_EQ(c.mainHeights[2], 50000);
}

TEST(BoatDataTest, CopiesApplyTheConstraintsAndKeepThePickRadius)
{
    real_hull_data h;
    h.Bow.radius = 900;
    h.Bow.flags[1] = true;
    const real_hull_data copy(h);
    EXPECT_EQ(copy.Bow.radius, 600);
    EXPECT_FALSE(MoveX(copy.Bow));
    EXPECT_TRUE(MoveY(copy.Bow));
    EXPECT_TRUE(MoveX(copy.Bmax) && MoveY(copy.Bmax) && !MoveZ(copy.Bmax));
    EXPECT_TRUE(!MoveX(copy.keelPoints[0]) && !MoveY(copy.keelPoints[0]) && MoveZ(copy.keelPoints[0]));

    const real_coach_data c;
    EXPECT_FALSE(MoveZ(c.cFwdBase));
    EXPECT_TRUE(MoveY(c.cAft) && MoveZ(c.cAft));
}

TEST(BoatDataTest, ScalingRoundsPointsAndTruncatesFreeboards)
{
    real_hull_data h;
    h.freeboard[1] = 85001;
    h.Bmax.point = Point3i(5, -5, 0);
    h.ScaleData(0.5);
    EXPECT_EQ(h.freeboard[1], 42500);
    EXPECT_EQ(h.Bmax.point.x, 3);
    EXPECT_EQ(h.Bmax.point.y, -2);
    EXPECT_EQ(h.Bow.point.x, 0);
    EXPECT_EQ(h.bowAngle, 0.4);
    EXPECT_EQ(h.FwdB.point.z, 42500); // UpdatePoints ran

    real_beam_data b(Point3d(3, 5, 7));
    b.Xwidth = 45;
    b.ScaleData(0.5);
    EXPECT_EQ(b.End1.y, 2.5);
    EXPECT_EQ(b.Xwidth, 22);

    real_boat_data boat(2, 0, real_boat_data::COACH_PER_HULL);
    boat.offsetList[0] = Point3i(5, -5, 0);
    boat.ScaleData(0.5);
    EXPECT_EQ(boat.offsetList[0], Point3i(3, -2, 0));
}

TEST(BoatDataTest, BeamEndsFollowTheMirror)
{
    real_beam_data b(Point3d(1, 2, 3));
    EXPECT_EQ(b.End2.y, -2.0);
    b.End1 = Point3d(4, 5, 6);
    Point3d* e1 = nullptr;
    Point3d* e2 = nullptr;
    b.GetEndPoints(e1, e2);
    EXPECT_EQ(e2, &b.End2);
    EXPECT_EQ(e2->x, 4.0);
    EXPECT_EQ(e2->y, -5.0);

    real_beam_data free(Point3d(1, 2, 3), Point3d(7, 8, 9));
    free.End1 = Point3d(0, 0, 0);
    free.SyncEndPoints();
    EXPECT_EQ(free.End2.y, 8.0);
}

TEST(BoatDataTest, ConvertsTheOlderBoat)
{
    CBoat old;
    old.sectionType = 2;
    old.bowOffset = 123;
    old.freeboard[2] = 77000;
    old.cMast.point.y = 31000;
    real_boat_data boat(3, 0, real_boat_data::COACH_NONE);
    boat.buildFromCBoat(old);
    ASSERT_EQ(boat.numHulls, 1);
    ASSERT_EQ(boat.numCoaches, 1);
    EXPECT_EQ(boat.hullType, 1);
    const real_hull_data& h = boat.hullList[0];
    EXPECT_EQ(h.sectionType, 2);
    EXPECT_EQ(h.bowOffset, 123);
    EXPECT_EQ(h.freeboard[2], 77000);
    EXPECT_EQ(h.FwdB.point, Point3i(288000, 132000, 0));
    EXPECT_EQ(boat.coachList[0].reserved, 123);
    EXPECT_EQ(boat.coachList[0].cMast.point.y, 31000);
    EXPECT_EQ(boat.coachList[0].mainHeights[0], 25000);

    CBoat chine;
    chine.sectionType = 4; // not a section type of the older boat: the hull keeps its own
    real_hull_data kept(0.0, real_hull_data::HULL_CAT);
    kept.buildFromCBoat(chine);
    EXPECT_EQ(kept.sectionType, 3);
}

TEST(BoatDataTest, OlderSchemasFillWhatTheyLack)
{
    // A hull of schema 1: positive draft depths and freeboards, keel x from the stations.
    RecordBuilder oldHull;
    HullPoints(oldHull.Class("real_hull_data", 1));
    for (int i = 0; i < 5; ++i)
        oldHull.Int({5000, 90000});
    oldHull.Double({0.1, 0.2});
    real_hull_data h(0.0, real_hull_data::HULL_CAT);
    Load(h, oldHull.Bytes());
    EXPECT_EQ(h.keelPoints[1].point, Point3i(288000, 0, -5000));
    EXPECT_EQ(h.keelPoints[4].point.x, 960000);
    EXPECT_EQ(h.freeboard[3], 90000);
    EXPECT_EQ(h.sternAngle, 0.1);
    EXPECT_EQ(h.sectionType, 3); // below schema 4 the section type stays
    EXPECT_EQ(h.bowOffset, 0);

    // A coach of schema 4: no ridge points; they follow from the main x and the heights.
    RecordBuilder oldCoach;
    oldCoach.Class("real_coach_data", 4);
    for (int i = 0; i < 8; ++i)
        oldCoach.Point({1000 * (i + 1), 100, 50});
    oldCoach.Int({7});
    for (int i = 0; i < 4; ++i)
        oldCoach.Int({10, 20, 30 + i});
    real_coach_data c;
    Load(c, oldCoach.Bytes());
    EXPECT_EQ(c.reserved, 7);
    EXPECT_EQ(c.cFwdRidge.point, Point3i(2000, 0, 80));     // cFwd x, cFwdBase z + 30
    EXPECT_EQ(c.cMastRidge.point, Point3i(5000, 0, 82));    // cMast x, cMastBase z + 32
    EXPECT_EQ(c.cAftRidge.point, Point3i(4000, 0, 83));

    // A coach of schema 2 has no reserved word either.
    RecordBuilder older;
    older.Class("real_coach_data", 2);
    for (int i = 0; i < 8; ++i)
        older.Point({0, 0, 0});
    for (int i = 0; i < 12; ++i)
        older.Int({i});
    real_coach_data c2;
    c2.reserved = 5;
    Load(c2, older.Bytes());
    EXPECT_EQ(c2.reserved, 5);
    EXPECT_EQ(c2.mainHeights[0], 0);
    EXPECT_EQ(c2.ridgeHeights[3], 11);

    // The older boat of schema 1: no reserved word, draft depths, no section type.
    RecordBuilder oldBoat;
    oldBoat.Class("CBoat", 1);
    for (int i = 0; i < 13; ++i)
        oldBoat.Point({i * 1000, 10, 20});
    for (int i = 0; i < 5; ++i)
        oldBoat.Int({3000, 60000});
    for (int i = 0; i < 4; ++i)
        oldBoat.Int({1, 2, 3});
    oldBoat.Double({0.25, 0.5});
    CBoat b;
    b.sectionType = 2;
    Load(b, oldBoat.Bytes());
    EXPECT_EQ(b.keelPoints[0].point, Point3i(4000, 0, -3000)); // Bow is the fifth point
    EXPECT_EQ(b.sectionType, 2);
    EXPECT_EQ(b.bowAngle, 0.5);
    EXPECT_EQ(b.cFwdRidge.point, Point3i(6000, 0, 23)); // cFwd x, cFwdBase z + 3
}

TEST(BoatDataTest, ElementsOfABoatInheritFromTheOneReadBefore)
{
    // Two hulls, the second of schema 3: it takes section type and chine factors
    // from the first, not from a fresh hull.
    RecordBuilder r;
    r.Class("real_boat_data", 5).Int({2, 0, 0, 3, 2});
    r.Point({0, 0, 0});
    HullPoints(r.Class("real_hull_data", 6)).Int({0});
    for (int i = 0; i < 5; ++i)
        r.Point({0, 0, -1}).Int({1});
    r.Double({0.0, 0.0}).Int({4}).Double({0.5, 0.25});
    r.Point({0, 9, 0});
    HullPoints(r.Class("real_hull_data", 3));
    for (int i = 0; i < 5; ++i)
        r.Point({0, 0, -2}).Int({2});
    r.Double({0.0, 0.0});
    real_boat_data boat;
    Load(boat, r.Bytes());
    ASSERT_EQ(boat.numHulls, 2);
    EXPECT_EQ(boat.hullList[1].sectionType, 4);
    EXPECT_EQ(boat.hullList[1].chineFactors.x, 0.5);
    EXPECT_EQ(boat.offsetList[1], Point3i(0, 9, 0));
    EXPECT_EQ(boat.hullType, 3);
    EXPECT_EQ(boat.coachLayout, real_boat_data::COACH_NONE);
}

TEST(BoatDataTest, ForeignRecordsAreReadAsSchemaFiveOrRefused)
{
    // A hull record under another registered class name is read by the schema-5 rules:
    // no bow offset word.
    RecordBuilder foreign;
    HullPoints(foreign.Class("real_beam_data", 6));
    for (int i = 0; i < 5; ++i)
        foreign.Point({0, 0, -7}).Int({8});
    foreign.Double({0.0, 0.0}).Int({1}).Double({0.8, 0.8});
    real_hull_data h;
    h.bowOffset = 42;
    EXPECT_EQ(LoadCause(h, foreign.Bytes()), CArchiveException::none);
    EXPECT_EQ(h.bowOffset, 42);
    EXPECT_EQ(h.keelPoints[3].point.z, -7);
    EXPECT_EQ(h.sectionType, 1);

    // An older boat record of a foreign class stops the load and leaves the boat.
    RecordBuilder notABoat;
    notABoat.Class("real_hull_data", 5).Append(Bytes(400, 0));
    CBoat b;
    b.bowOffset = 3;
    EXPECT_EQ(LoadCause(b, notABoat.Bytes()), CArchiveException::badClass);
    EXPECT_EQ(b.bowOffset, 3);
}

TEST(BoatDataTest, DamagedBoatRecordsAreRefusedAndChangeNothing)
{
    const Bytes golden = Golden("hull/real_boat_data_default.bin");
    auto withCounts = [&](int hulls, int coaches, int beams) {
        Bytes b = golden;
        std::memcpy(&b[20], &hulls, 4); // after the 20-byte class record
        std::memcpy(&b[24], &coaches, 4);
        std::memcpy(&b[28], &beams, 4);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"negative hull count", withCounts(-1, 1, 0), CArchiveException::badIndex},
        {"negative beam count", withCounts(1, 1, -3), CArchiveException::badIndex},
        {"hull count beyond the data", withCounts(2000000000, 1, 0), CArchiveException::endOfFile},
        {"counts together beyond the data", withCounts(2, 2, 0), CArchiveException::endOfFile},
        {"truncated", Bytes(golden.begin(), golden.end() - 10), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        real_boat_data boat(2, 0, real_boat_data::COACH_PER_HULL);
        EXPECT_EQ(LoadCause(boat, c.bytes), c.cause) << c.what;
        EXPECT_EQ(boat.numHulls, 1) << c.what;
        EXPECT_EQ(boat.hullType, 2) << c.what;
        EXPECT_EQ(boat.numBeams, 2) << c.what;
        EXPECT_EQ(boat.beamList.size(), 2u) << c.what;
    }
}

TEST(BoatDataTest, OldRecordsSumsAtTheIntLimitsSaturate)
{
    // Coaches below schema 5 place each ridge at its base z plus the stored height; the
    // oldest hulls and boats turn a stored positive depth into a keel z.
    RecordBuilder coach;
    coach.Class("real_coach_data", 1);
    // Stored order: fwd base, fwd, aft base, aft, mast, fwd mid, mast base, fwd mid base.
    const bool isBase[8] = {true, false, true, false, false, false, true, true};
    for (bool base : isBase)
        coach.Point({1000, 100, base ? INT_MAX - 10 : INT_MIN + 10});
    for (int i = 0; i < 4; ++i)
        coach.Int({10, 20, i == 1 ? -100 : 100});
    real_coach_data c;
    Load(c, coach.Bytes());
    EXPECT_EQ(c.cFwdRidge.point.z, INT_MAX);  // cFwdBase z + 100
    EXPECT_EQ(c.cAftRidge.point.z, INT_MAX);
    EXPECT_EQ(c.cFwdMidRidge.point.z, INT_MAX - 110);
    c.UpdatePoints();
    EXPECT_EQ(c.mainHeights[0], INT_MIN);     // main z far below its base
    EXPECT_EQ(c.ridgeHeights[0], 10);

    RecordBuilder hull;
    HullPoints(hull.Class("real_hull_data", 1));
    for (int i = 0; i < 5; ++i)
        hull.Int({i == 2 ? INT_MIN : 5000, 90000});
    hull.Double({0.1, 0.2});
    real_hull_data h(0.0, real_hull_data::HULL_MONO);
    Load(h, hull.Bytes());
    EXPECT_EQ(h.keelPoints[2].point.z, INT_MAX);
    EXPECT_EQ(h.keelPoints[1].point.z, -5000);

    RecordBuilder boat;
    boat.Class("CBoat", 1);
    for (int i = 0; i < 13; ++i)
        boat.Point({i * 1000, 10, INT_MIN + 1});
    for (int i = 0; i < 5; ++i)
        boat.Int({INT_MIN, 60000});
    for (int i = 0; i < 4; ++i)
        boat.Int({1, 2, -3});
    boat.Double({0.25, 0.5});
    CBoat b;
    Load(b, boat.Bytes());
    EXPECT_EQ(b.keelPoints[0].point.z, INT_MAX);
    EXPECT_EQ(b.cFwdRidge.point.z, INT_MIN);
}

TEST(BoatDataTest, AStoredCoachLayoutOutsideItsValuesIsRefused)
{
    const Bytes golden = Golden("hull/real_boat_data_default.bin");
    auto withLayout = [&](int layout) {
        Bytes b = golden;
        std::memcpy(&b[36], &layout, 4); // the fifth int after the 20-byte class record
        return b;
    };
    for (int layout : {-1, 4, INT_MAX, INT_MIN}) {
        real_boat_data boat(2, 0, real_boat_data::COACH_NONE);
        EXPECT_EQ(LoadCause(boat, withLayout(layout)), CArchiveException::badIndex) << layout;
        EXPECT_EQ(boat.coachLayout, real_boat_data::COACH_NONE) << layout;
        EXPECT_EQ(boat.hullType, 2) << layout;
    }
    real_boat_data boat;
    EXPECT_EQ(LoadCause(boat, withLayout(3)), CArchiveException::none);
    EXPECT_EQ(boat.coachLayout, real_boat_data::COACH_SINGLE);
    EXPECT_EQ(Store(boat), withLayout(3));
}
