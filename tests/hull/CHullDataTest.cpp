// The hull object: its archive byte for byte and every older schema, the undo history,
// copies, the imported hull, placement queries, the surface rebuild and the boats
// whose lists do not match.
#include "hull/CHullData.h"

#include "exchange/Filehandler_3dm.h"
#include "hull/CBoat.h"

#include "HullRecords.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;
using hulltest::LoadCause;
using hulltest::RecordBuilder;
using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;

// Differs from the default hull colour in green alone, 0 against 0.5, which is enough to tell a
// kept colour from a loaded one.
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// Compares as many components as the list has, so the array must be at least that long. The index
// has already moved on when a message is built, hence the i - 1 in it.
void ExpectColour(const float* actual, std::initializer_list<float> expected)
{
    int i = 0;
    for (float v : expected)
        EXPECT_EQ(actual[i++], v) << "component " << i - 1;
}

Bytes Part(const char* golden) { return Golden(std::string("hull/") + golden); }

} // namespace

TEST(CHullDataTest, DefaultHullMatchesItsStoredBytes)
{
    CHullData hull;
    const Bytes golden = Part("CHullData_default.bin");
    // 594 bytes are 15 of class record, 1 native byte, 469 of boat, 64 of colours, 4 for the count
    // of rail sets and 41 for the two sets. The offsets in the tests below rest on this layout.
    ASSERT_EQ(golden.size(), 594u);
    EXPECT_EQ(Store(hull), golden);

    CHullData loaded;
    // The target is made to differ first: red instead of orange, three stanchions instead of none,
    // and geometry that is built and so no longer dirty. The checks after the load then cannot
    // pass on leftovers.
    loaded.SetHullRGBA(kRed);
    loaded.GetStanchions(0).SetNumStanchions(3);
    loaded.BuildGeometry();
    Load(loaded, golden);
    ExpectColour(loaded.GetHullRGBA(), {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(loaded.GetNumStanchions(), 2);
    EXPECT_EQ(loaded.GetStanchions(0).GetNumStanchions(), 0);
    EXPECT_TRUE(loaded.GeomDirty());
    EXPECT_TRUE(loaded.ViewDirty());
    EXPECT_EQ(Store(loaded), golden);
}

TEST(CHullDataTest, ColoursAreStoredInterleavedByComponent)
{
    CHullData hull;
    const float hullC[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float deck[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    hull.SetHullRGBA(hullC);
    hull.SetDeckRGBA(deck);
    const Bytes bytes = Store(hull);
    // After the class record (15 bytes), the native byte and the boat record (469).
    const size_t at = 15 + 1 + 469;
    // Sixteen floats, indexed by 4 * component + part, with the parts in the order hull, deck,
    // coach, beam: deck alpha is 4 * 3 + 1 = 13. They are copied out because offset 485 is not
    // aligned for a float.
    float stored[16];
    std::memcpy(stored, &bytes[at], sizeof stored);
    EXPECT_EQ(stored[0], 0.1f); // hull red
    EXPECT_EQ(stored[1], 0.5f); // deck red
    EXPECT_EQ(stored[2], 0.0f); // coach red
    EXPECT_EQ(stored[3], 1.0f); // beam red
    EXPECT_EQ(stored[4], 0.2f); // hull green
    EXPECT_EQ(stored[13], 0.8f); // deck alpha
}

TEST(CHullDataTest, OlderSchemasKeepWhatTheyDoNotStore)
{
    // Schema 4: no native byte and no rail sets.
    RecordBuilder v4;
    v4.Class("CHullData", 4).Append(Part("real_boat_data_default.bin"));
    // One component for all four parts per turn; the beam is the fourth, so its 0.75 is gathered
    // from four places and would be mixed with 0.25 if the order were read wrongly.
    for (int c = 0; c < 4; ++c)
        v4.Float({0.25f, 0.25f, 0.25f, 0.75f});
    CHullData h4;
    // Set before the load and absent from the record, so 5 wires afterwards mean that the rail
    // sets were left alone.
    h4.GetStanchions(1).SetNumWires(5);
    Load(h4, v4.Bytes());
    EXPECT_TRUE(h4.IsNativeFormat());
    EXPECT_EQ(h4.GetNumStanchions(), 2);
    EXPECT_EQ(h4.GetStanchions(1).GetNumWires(), 5);
    ExpectColour(h4.GetBeamRGBA(), {0.75f, 0.75f, 0.75f, 0.75f});

    // Schema 3: the older boat and no beam colour.
    CBoat old;
    // An unusual freeboard, to follow the old single-hull record into the first entry of the new
    // boat's hull list.
    old.freeboard[0] = 111000;
    RecordBuilder v3;
    v3.Class("CHullData", 3).Append(Store(old));
    // Three parts per component instead of four. Reading four would shift the values and run past
    // the end; the beam keeps its default colour.
    for (int c = 0; c < 4; ++c)
        v3.Float({0.5f, 0.5f, 0.5f});
    CHullData h3;
    Load(h3, v3.Bytes());
    EXPECT_EQ(h3.GetBoat().hullList.at(0).freeboard[0], 111000);
    ExpectColour(h3.GetHullRGBA(), {0.5f, 0.5f, 0.5f, 0.5f});
    ExpectColour(h3.GetBeamRGBA(), {1.0f, 1.0f, 0.5f, 1.0f});

    // Schema 1: nothing but the dirty flags.
    RecordBuilder v1;
    v1.Class("CHullData", 1);
    CHullData h1;
    // A catamaran with both dirty flags cleared: its type must survive the load, and the flags
    // must be set by it although nothing else is stored.
    real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    h1.SetBoat(cat);
    h1.BuildGeometry();
    h1.SetViewValid(true);
    Load(h1, v1.Bytes());
    EXPECT_EQ(h1.GetBoat().hullType, 2);
    EXPECT_TRUE(h1.GeomDirty());
    EXPECT_TRUE(h1.ViewDirty());
}

TEST(CHullDataTest, ImportedHullStoresOnlyTheModelRecord)
{
    RecordBuilder r;
    // The 0 is the native byte: with it the model's record takes the place of boat, colours and
    // rail sets.
    r.Class("CHullData", 6).Byte(0);
    r.Class("Filehandler_3dm", 2).Double({2.0}).Int({1, 2, 3}).Double({90.0}).Byte(0);
    r.Int({1}).Byte(1).Byte(0);
    CHullData hull;
    Load(hull, r.Bytes());
    EXPECT_FALSE(hull.IsNativeFormat());
    // Stops the test here if there is no model, since the next lines dereference it.
    ASSERT_NE(hull.GetExternalHull(), nullptr);
    EXPECT_EQ(hull.GetExternalHull()->GetScale(), 2.0);
    EXPECT_EQ(hull.GetExternalHull()->GetOffset(), Point3i(1, 2, 3));
    EXPECT_EQ(hull.GetStern().point, Point3i(1000000, 0, 0));
    // Storing gives back the same bytes, so neither the boat nor the colours the object still has
    // in memory are added.
    EXPECT_EQ(Store(hull), r.Bytes());

    // Giving the hull a boat turns it back into a native one and drops the imported model.
    hull.SetBoat(real_boat_data());
    EXPECT_TRUE(hull.IsNativeFormat());
    EXPECT_EQ(hull.GetExternalHull(), nullptr);
}

TEST(CHullDataTest, UnreadableImportChangesNothing)
{
    CHullData hull;
    hull.SetHullRGBA(kRed);
    const Bytes before = Store(hull);
    EXPECT_FALSE(hull.SetImport("/nonexistent/hull.3dm"));
    EXPECT_FALSE(hull.SetImport(""));
    EXPECT_TRUE(hull.IsNativeFormat());
    EXPECT_EQ(hull.GetExternalHull(), nullptr);
    EXPECT_EQ(Store(hull), before); // the next save still holds the boat, colours and rails
}

TEST(CHullDataTest, DamagedArchivesAreRefusedAndChangeNothing)
{
    const Bytes golden = Part("CHullData_default.bin");
    Bytes negative = golden;
    const int minusOne = -1;
    // 15 + 1 + 469 + 64 = 549 is where the number of rail sets stands, just behind the colours.
    std::memcpy(&negative[15 + 1 + 469 + 64], &minusOne, 4);
    Bytes tooMany = golden;
    // Only 41 bytes follow the count, so a thousand sets run out of data while they are being
    // read.
    const int many = 1000;
    std::memcpy(&tooMany[15 + 1 + 469 + 64], &many, 4);
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"negative rail set count", negative, CArchiveException::badIndex},
        {"rail sets beyond the data", tooMany, CArchiveException::endOfFile},
        {"truncated", Bytes(golden.begin(), golden.end() - 3), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CHullData hull;
        // By the time these archives fail, their boat and orange colours have been read without
        // error. Red and 4 wires afterwards show that a load hands over its values only once the
        // whole record is in.
        hull.SetHullRGBA(kRed);
        hull.GetStanchions(0).SetNumWires(4);
        EXPECT_EQ(LoadCause(hull, c.bytes), c.cause) << c.what;
        ExpectColour(hull.GetHullRGBA(), {1.0f, 0.0f, 0.0f, 1.0f});
        EXPECT_EQ(hull.GetStanchions(0).GetNumWires(), 4) << c.what;
    }
}

TEST(CHullDataTest, UndoKeepsTheTwentyNewestStates)
{
    CHullData hull;
    // setBoat records the state it replaces. 25 calls record the default boat and 1 to 24; the
    // limit of 20 leaves 5 to 24, while 25 is the current one.
    for (int k = 1; k <= 25; ++k) {
        real_boat_data boat;
        boat.hullList[0].freeboard[0] = k;
        hull.setBoat(boat);
    }
    EXPECT_EQ(hull.GetUndoCount(), 20);
    EXPECT_EQ(hull.GetBoat().hullList[0].freeboard[0], 25);
    for (int k = 24; k >= 5; --k) {
        hull.Undo();
        EXPECT_EQ(hull.GetBoat().hullList[0].freeboard[0], k);
    }
    // With the history empty, Undo leaves the boat as it is.
    hull.Undo();
    EXPECT_EQ(hull.GetBoat().hullList[0].freeboard[0], 5);
    EXPECT_EQ(hull.GetUndoCount(), 0);

    // SetBoat records nothing and leaves the dirty flags.
    hull.BuildGeometry();
    hull.SetViewValid(true);
    hull.SetBoat(real_boat_data(2, 0, real_boat_data::COACH_PER_HULL));
    EXPECT_EQ(hull.GetUndoCount(), 0);
    EXPECT_FALSE(hull.GeomDirty());
    EXPECT_FALSE(hull.ViewDirty());
}

TEST(CHullDataTest, SetBoatRebuildsInPlaceAndDropsSurfacesWithoutAHull)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(3, 0, real_boat_data::COACH_PER_HULL));
    // SetBoat does not touch the flags, so the geometry has to be marked before the build.
    hull.SetDirty();
    hull.BuildGeometry();
    ASSERT_EQ(hull.GetNumHullSurfaces(), 2);
    ASSERT_EQ(hull.GetNumCoachSurfaces(), 2);

    real_boat_data tri(3, 0, real_boat_data::COACH_PER_HULL);
    // The counts stay the same and one hull's shape changes: setBoat rebuilds the surfaces at once
    // and leaves nothing dirty.
    tri.hullList[1].sectionType = 4;
    hull.setBoat(tri);
    EXPECT_FALSE(hull.GeomDirty());
    EXPECT_EQ(hull.GetNumHullSurfaces(), 2);

    // With fewer hulls and coaches the surplus surfaces go at once, but the geometry stays dirty
    // until the next build.
    hull.setBoat(real_boat_data()); // one hull, one coach
    EXPECT_EQ(hull.GetNumHullSurfaces(), 1);
    EXPECT_EQ(hull.GetNumCoachSurfaces(), 1);
    EXPECT_TRUE(hull.GeomDirty());
}

TEST(CHullDataTest, CoachRoofsWithoutAHullGetNoSurface)
{
    CHullData hull;
    real_boat_data boat;
    // The list and its count are raised together, to two coaches on one hull. The second has no
    // hull of the same index and gets no surface.
    boat.coachList.push_back(real_coach_data());
    boat.numCoaches = 2;
    hull.SetBoat(boat);
    hull.SetDirty();
    hull.BuildGeometry();
    EXPECT_EQ(hull.GetNumHullSurfaces(), 1);
    EXPECT_EQ(hull.GetNumCoachSurfaces(), 1);
}

TEST(CHullDataTest, DeepCopyTakesTheBoatColoursAndRailsButNotTheHistory)
{
    CHullData source;
    source.SetHullRGBA(kRed);
    source.SetBeamRGBA(kRed);
    source.GetStanchions(1).SetNumStanchions(4);
    source.SetBoat(real_boat_data(2, 0, real_boat_data::COACH_PER_HULL));
    CHullData target;
    // Records one state in the target, while the source has none, as it used SetBoat. A count of 1
    // after the copy means the history was neither taken over nor cleared.
    target.setBoat(real_boat_data());
    target.SetWireframes(true);
    // Clears the geometry flag, so that it can only be dirty at the end because of the copy.
    target.BuildGeometry();
    target.DeepCopy(source);
    ExpectColour(target.GetHullRGBA(), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColour(target.GetBeamRGBA(), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColour(target.GetDeckRGBA(), {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(target.GetStanchions(1).GetNumStanchions(), 4);
    EXPECT_EQ(target.GetBoat().hullType, 2);
    EXPECT_EQ(target.GetUndoCount(), 1);
    EXPECT_TRUE(target.GetWireframes());
    EXPECT_TRUE(target.GeomDirty());
}

TEST(CHullDataTest, PlacementQueries)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(2, 0, real_boat_data::COACH_PER_HULL));
    EXPECT_EQ(hull.GetHullOffset(0), Point3i(0, 110000, 0));
    // An index outside the list gives a zero offset. Index 1 is outside too: a catamaran lists one
    // hull and mirrors it.
    EXPECT_EQ(hull.GetHullOffset(-1), Point3i(0, 0, 0));
    EXPECT_EQ(hull.GetHullOffset(1), Point3i(0, 0, 0));
    EXPECT_EQ(hull.GetStern().point, Point3i(552000, 15000, 0));
    // GetBoat hands out the boat itself, so the change is seen by the next query.
    hull.GetBoat().hullList[0].bowOffset = 321;
    EXPECT_EQ(hull.GetBowOffest(), 321);

    CHullData mono;
    // 576000 is the station of Bmax, whose half breadth is 165000. With 0 as the last argument the
    // point lies on the deck edge.
    const Point3i edge = mono.GetDeckEdgeAtXDistance(0, 576000, 0);
    EXPECT_EQ(edge.y, 165000);
    EXPECT_GT(edge.z, 80000);
    // A last argument other than 0 becomes the point's y, at the height of the edge.
    const Point3i inboard = mono.GetDeckEdgeAtXDistance(0, 576000, 5000);
    EXPECT_EQ(inboard, Point3i(576000, 5000, edge.z));
    // Behind the stern at 960000 there is no deck: x comes back as given, with y and z zero.
    EXPECT_EQ(mono.GetDeckEdgeAtXDistance(0, 2000000, 0), Point3i(2000000, 0, 0));
}

TEST(CHullDataTest, ResettingCoachesRebuildsEverySurface)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(3, 0, real_boat_data::COACH_PER_HULL));
    hull.SetDirty();
    hull.BuildGeometry();
    // One coach replaces the two, and the surfaces are built within the call, so the geometry is
    // clean without BuildGeometry.
    hull.resetCoaches(real_boat_data::COACH_SINGLE);
    EXPECT_FALSE(hull.GeomDirty());
    EXPECT_EQ(hull.GetNumHullSurfaces(), 2);
    EXPECT_EQ(hull.GetNumCoachSurfaces(), 1);
    // The coach's base points stand on the deck of hull 0.
    const real_coach_data& coach = hull.GetBoat().coachList[0];
    // Preset base points have z 0, so a height above it comes from the deck. The upper mast point
    // is then that height plus the third of the main heights, in the order forward, forward
    // middle, mast, aft.
    EXPECT_GT(coach.cMastBase.point.z, 0);
    EXPECT_EQ(coach.cMast.point.z, coach.cMastBase.point.z + coach.mainHeights[2]);
}
