// Rig wires and wire lists: stored forms, names, queries, centre of mass, merges by
// unique name and the technical drawing.
#include "rig/RigCable.h"

#include "platform/Exceptions.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "support/ArchiveBytes.h"
#include "RigArchiveFixture.h"

#include <gtest/gtest.h>

using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;

namespace {

// Builds a named wire with cable index 0, running from Hull to Mast. The name given is the bare
// base: getName later adds the side, so "V1" with Port is looked up as "V1-Port".
RigCable Wire(const char* name, RigCable::CableType type, RigCable::CablePosition side, Point3i p0, Point3i p1)
{
    RigCable c(p0, p1, type, side, 0, RigCable::Hull, RigCable::Mast);
    c.setName(name);
    return c;
}

// Every field away from its default.
RigCable Full()
{
    // The 3 here is the cable index, which getCableIndex returns. The 7 passed to setIndex below
    // is a separate number, read back through getExternalIndex.
    RigCable c(Point3i(1, 2, 3), Point3i(4, 5, 6), RigCable::Runner, RigCable::Port, 3, RigCable::Junction,
               RigCable::Boom);
    c.setName("Runner");
    c.getCableProperties().SetDiameter(0.012);
    c.getCableProperties().SetTuningUseLoad(true);
    c.getCableProperties().SetTuningLoad(1500.0);
    c.setIndex(7);
    c.setPartIndex(2);
    c.setIsCapCable(true);
    c.setIsEnabled(false);
    // The polyline begins and ends on the two end points and detours through (9, 9, 9), so a
    // stored polyline can be told apart from the straight line between the ends.
    c.SetPolyline({Point3i(1, 2, 3), Point3i(9, 9, 9), Point3i(4, 5, 6)});
    c.SetMastIndex0(1);
    c.SetMastIndex1(2);
    c.SetUserEnabled(false);
    c.SetCustomName("My runner");
    c.SetBeamDataID(42);
    c.SetForwardBoomAttachment(true);
    return c;
}

// A material-free properties record of the schema-7 form with the default values.
void DefaultProperties(rigfixture::Bytes& b)
{
    // The record is a bare sequence of values without field names, so order and width of every
    // value matter. One value too many or too few here would shift whatever the callers append
    // after it, such as end points and counts.
    b.Class("CableProperties", 7).Double(0.005).Bool(false).Double(0.0).Bool(false);
    // The material is a nested class record inside the properties record, with its own name and
    // schema number. The properties carry on after it with the next Double.
    b.Class("BeamMaterial", 1).Double(0.3).Double(7e10).Double(2700.0).Double(0.3).Text("Aluminium").Bool(false);
    b.Double(0.0).Bool(false);
    b.Double(0.0).Bool(false).Double(0.0).Bool(false).Double(0.0).Bool(false);
    b.Bool(false).Double(0.0).Double(0.0).Bool(false);
}

} // namespace

TEST(RigCableTest, NewWireAndEmptyListWriteTheGoldenRecords)
{
    RigCable wire;
    const Bytes golden = testsupport::Golden("rig/RigCable_default.bin");
    // Two empty byte vectors would compare equal, so an empty golden record is ruled out before
    // the comparison. The list below gets the same guard.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Store(wire), golden);

    RigCables list;
    const Bytes goldenList = testsupport::Golden("rig/RigCables_default.bin");
    ASSERT_FALSE(goldenList.empty());
    EXPECT_EQ(Store(list), goldenList);
}

TEST(RigCableTest, ListRoundTripKeepsEveryFieldAndAppendsToWhatIsThere)
{
    RigCables list;
    list.addCable(Full());
    list.addCable(Wire("V1", RigCable::Straight, RigCable::Starboard, Point3i(0, 0, 0), Point3i(0, 60000, 900000)));
    const Bytes bytes = Store(list);

    // The target already holds one wire, so loading two must give three. The wire from Full() then
    // sits at index 1, behind the one that was there.
    RigCables loaded;
    loaded.addCable(RigCable());
    Load(loaded, bytes);
    ASSERT_EQ(loaded.numberRigCables(), 3);
    const RigCable& c = loaded.getRigCable(1);
    EXPECT_EQ(c.getName(), "Runner-Port");
    EXPECT_EQ(c.getCableIndex(), 3);
    EXPECT_EQ(c.getExternalIndex(), 7);
    EXPECT_EQ(c.getPartIndex(), 2);
    EXPECT_TRUE(c.getIsCapCable());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(c.GetPolyline().size(), 3u);
    EXPECT_EQ(c.GetAttachment1(), RigCable::Boom);
    EXPECT_EQ(c.GetMastIndex1(), 2);
    EXPECT_FALSE(c.GetUserEnabled());
    EXPECT_EQ(c.GetCustomName(), "My runner");
    EXPECT_EQ(c.GetBeamDataID(), 42);
    EXPECT_TRUE(c.GetForwardBoomAttachment());
    EXPECT_DOUBLE_EQ(c.getCableProperties().GetTuningLoad().value, 1500.0);
    // With the earlier wire removed, the list should hold just the two loaded wires. Storing it
    // again and comparing bytes covers the stored fields that have no check of their own above,
    // including those of the second wire.
    loaded.removeRigCable(0);
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(RigCableTest, SchemaOneWireKeepsTheDefaultsOfTheLaterGroups)
{
    rigfixture::Bytes b;
    b.Class("RigCable", 1).Text("D1");
    DefaultProperties(b);
    // The six ints are the two end points, so end point 1 is (40, 50, 60). Of the next four, the
    // last two come back as cable index 4 and external index 5. The record ends after the two
    // Bools, and the values checked from the polyline on must come from the wire's own defaults.
    b.Ints({10, 20, 30, 40, 50, 60}).Ints({0, 1, 4, 5}).Bool(false).Bool(true);
    RigCable c;
    rigfixture::LoadWhole(c, b);
    EXPECT_EQ(c.getName(), "D1-Starboard");
    EXPECT_EQ(c.getEndPoint1(), Point3i(40, 50, 60));
    EXPECT_EQ(c.getCableIndex(), 4);
    EXPECT_EQ(c.getExternalIndex(), 5);
    EXPECT_TRUE(c.GetPolyline().empty());
    EXPECT_EQ(c.GetAttachment0(), RigCable::Hull);
    EXPECT_EQ(c.GetMastIndex0(), -1);
    EXPECT_EQ(c.GetMastIndex1(), -1);
    EXPECT_TRUE(c.GetUserEnabled());
    EXPECT_EQ(c.GetBeamDataID(), 0);
    EXPECT_EQ(c.getPartIndex(), -1);
    EXPECT_TRUE(c.GetCustomName().IsEmpty());
    EXPECT_FALSE(c.GetForwardBoomAttachment());
}

TEST(RigCableTest, ImpossibleCountsRaiseTheArchiveErrorBeforeAnyChange)
{
    // A polyline count of -1 and one of a million points in a few bytes.
    for (int count : {-1, 1000000}) {
        rigfixture::Bytes b;
        b.Class("RigCable", 2).Text("D1");
        DefaultProperties(b);
        b.Ints({0, 0, 0, 0, 0, 0}).Ints({0, 1, 4, 5}).Bool(false).Bool(true).Int(count).Ints({1, 2, 3});
        RigCable c;
        EXPECT_THROW(Load(c, b.Get()), CArchiveException) << count;
        EXPECT_TRUE(c.GetPolyline().empty());
    }
    // No wire record follows either count. The wire added beforehand must survive, so a load has
    // to reject the count before it touches the list.
    for (int count : {-5, 300}) {
        rigfixture::Bytes b;
        b.Class("RigCables", 1).Int(count);
        RigCables list;
        list.addCable(RigCable());
        EXPECT_THROW(Load(list, b.Get()), CArchiveException) << count;
        EXPECT_EQ(list.numberRigCables(), 1);
    }
}

// Checks three forms of a name: the unique one (base plus side), the shown one (custom name if
// set, without a side for jumpers) and the bare base. With base "D2", side Port and custom name
// "Cap", the unique name stays "D2-Port" while the user sees "Cap-Port". Lookups and merges rely
// on the unique form, so a custom name must not change it.
TEST(RigCableTest, NamesCarryTheSideButJumpersShowNone)
{
    struct Case {
        const char* base;
        RigCable::CablePosition side;
        const char* custom;
        const char* unique;
        const char* shown;
    };
    const Case cases[] = {
        {"V1", RigCable::Port, "", "V1-Port", "V1-Port"},
        {"V1", RigCable::Starboard, "", "V1-Starboard", "V1-Starboard"},
        {"V1", RigCable::PositionUnspecified, "", "V1", "V1"},
        {"Jumper Upper-1", RigCable::Starboard, "", "Jumper Upper-1-Starboard", "Jumper Upper-1"},
        {"D2", RigCable::Port, "Cap", "D2-Port", "Cap-Port"},
    };
    for (const Case& k : cases) {
        RigCable c = Wire(k.base, RigCable::Diagonal, k.side, Point3i(), Point3i());
        c.SetCustomName(k.custom);
        EXPECT_EQ(c.getName(), k.unique) << k.unique;
        EXPECT_EQ(c.getUserInterfaceName(true), k.shown) << k.unique;
        EXPECT_EQ(c.getNonUniqueName(), k.base);
        // Matching by name agrees with the unique name, and with nothing near it.
        EXPECT_TRUE(c.IsNamed(k.unique)) << k.unique;
        // The candidates include a cut suffix, an overlong one, a doubled one, the bare base and
        // the empty string. A match on a prefix or on the base alone would fail here. "Cap-Port"
        // shows that a custom name does not count as a match for "D2-Port".
        for (const char* other : {"V1", "V1-Port", "V1-Starboard", "V1-Por", "V1-PortX", "V1-Starboard-Port", "",
                                  "Jumper Upper-1", "D2-Port", "Cap-Port"})
            EXPECT_EQ(c.IsNamed(other), c.getName() == other) << k.unique << " asked " << other;
    }
}

TEST(RigCableTest, QueriesCountPairsFindByHeightAndSelectByMast)
{
    RigCables list;
    list.addCable(Wire("V2", RigCable::Straight, RigCable::Port, Point3i(), Point3i(0, -100, 900000)));
    list.addCable(Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i(0, -100, 400000)));
    list.addCable(Wire("V1", RigCable::Straight, RigCable::Starboard, Point3i(), Point3i(0, 100, 400000)));
    list.addCable(Wire("X", RigCable::Straight, RigCable::PositionUnspecified, Point3i(), Point3i()));
    // All four wires are Straight, so the plain count is 4, while the symmetric count for the same
    // list is 2.
    EXPECT_EQ(list.numberVerticals_Symmetric(), 2);
    EXPECT_EQ(list.numberVerticals(), 4);
    EXPECT_TRUE(list.containsVertical());
    EXPECT_FALSE(list.containsRunner());

    RigCable out;
    // The number asks for a rank by height, starting at 0 for the lowest, and not for a list
    // position. V1 ends at 400000 and V2 at 900000, so rank 0 on the port side is V1 although V2
    // was added first.
    ASSERT_TRUE(list.GetRigCable(out, RigCable::Straight, 0, RigCable::Port));
    EXPECT_EQ(out.getName(), "V1-Port");
    const RigCable before = out;
    // The port side has ranks 0 and 1, so 2 is one past the end. A failed query must return false
    // and leave the caller's wire as it was, which the name comparison below checks.
    EXPECT_FALSE(list.GetRigCable(out, RigCable::Straight, 2, RigCable::Port));
    EXPECT_FALSE(list.GetRigCable(out, RigCable::Straight, -1, RigCable::Port));
    EXPECT_FALSE(list.GetRigCable(out, "nothing"));
    EXPECT_EQ(out.getName(), before.getName());
    ASSERT_TRUE(list.GetRigCable(out, "V2-Port"));
    EXPECT_EQ(out.getEndPoint1().z, 900000);

    RigCables masts;
    // Three of the pairs contain mast 2: {2, -1}, {0, 2} and {2, 2}. Both queries below return
    // three wires; equal counts alone do not show that they select the same ones.
    const int pairs[][2] = {{-1, -1}, {2, -1}, {0, 2}, {2, 2}, {1, 1}};
    for (const auto& m : pairs) {
        RigCable c;
        c.SetMastIndex0(m[0]);
        c.SetMastIndex1(m[1]);
        masts.addCable(c);
    }
    EXPECT_EQ(masts.GetRigCablesByMastIndexExclusive(2).numberRigCables(), 3);
    EXPECT_EQ(masts.GetRigCablesByMastIndex(2).numberRigCables(), 3);
    // A wire counts as unassigned when both of its indices are -1. The first wire gets mast 4,
    // while {2, -1} keeps its -1 because one end already has a mast. This changes the list, so it
    // has to follow the counts above.
    masts.SetUnassignedMastIndices(4);
    EXPECT_EQ(masts.getRigCable(0).GetMastIndex1(), 4);
    EXPECT_EQ(masts.getRigCable(1).GetMastIndex1(), -1);

    // By mast: the n-th by height among that mast's wires of the type and side, wires
    // at one height in list order.
    RigCables two;
    const struct {
        const char* name;
        int mast;
        int z;
    } wires[] = {{"A", 1, 700000}, {"B", 0, 100000}, {"C", 1, 300000}, {"D", 1, 700000}, {"E", 0, 200000}};
    for (const auto& w : wires) {
        RigCable c = Wire(w.name, RigCable::Diagonal, RigCable::Port, Point3i(), Point3i(0, 0, w.z));
        c.SetMastIndex0(w.mast);
        c.SetMastIndex1(w.mast);
        two.addCable(c);
    }
    // Mast 1 has C at 300000, then A and D both at 700000, so its ranks run C, A, D and rank 3
    // finds nothing. B and E on mast 0 are lower than all of them, so a query that ignored the
    // mast would return B for rank 0 on mast 1.
    const struct {
        int n, mast;
        const char* found;
    } asks[] = {{0, 1, "C-Port"}, {1, 1, "A-Port"}, {2, 1, "D-Port"}, {3, 1, nullptr}, {1, 0, "E-Port"}, {0, 2, nullptr}};
    for (const auto& a : asks) {
        RigCable got;
        // The result is compared with whether a name is expected, so a null name stands for a
        // query that must fail. The assertion also keeps the name check below from reading a wire
        // that was not found.
        ASSERT_EQ(two.GetRigCable(got, RigCable::Diagonal, a.n, RigCable::Port, a.mast), a.found != nullptr);
        if (a.found != nullptr) {
            EXPECT_EQ(got.getName(), a.found) << a.n << " " << a.mast;
        }
    }
}

TEST(RigCableTest, CentreOfMassWeighsTheWireAndItsFittings)
{
    struct Case {
        Point3i p1;
        double lower, upper;
        Point3i expected;
    };
    // A 10 m aluminium wire of 10 mm; end point 1 counts as the lower end as soon as
    // any one coordinate is smaller, even when it is the top.
    const Case cases[] = {
        {Point3i(0, 0, 1000000), 1.0, 3.0, Point3i(0, 0, 663383)},
        {Point3i(-10, 0, 1000000), 1.0, 3.0, Point3i(-3, 0, 336617)},
        {Point3i(-10, 0, 1000000), 0.0, 0.0, Point3i(-5, 0, 500000)},
    };
    for (const Case& k : cases) {
        RigCable c(Point3i(0, 0, 0), k.p1, RigCable::Straight, RigCable::Hull, RigCable::Mast);
        c.getCableProperties().SetDiameter(0.01);
        c.getCableProperties().SetLowerAttachWeight(k.lower);
        c.getCableProperties().SetUpperAttachWeight(k.upper);
        EXPECT_EQ(c.GetCentreOfMass(), k.expected) << k.p1.x << " " << k.lower;
    }
    // A polyline's pieces each weigh in at their own mid point, each moment rounded to
    // whole units before the division, which moves the result off the symmetric 50000.
    RigCable bent(Point3i(0, 0, 0), Point3i(0, 0, 200000), RigCable::Runner, RigCable::Hull, RigCable::Mast);
    // Each piece weighs about 0.0749737 kg, with mid points at x = 50000 and z = 50000 and 150000.
    // The x moments of 3748.68 round to 3749 each, and 7498 / 0.1499473 gives 50004. In z, 3749 +
    // 11246 = 14995 gives 100002. Rounding at another step would change these numbers.
    bent.SetPolyline({Point3i(0, 0, 0), Point3i(100000, 0, 100000), Point3i(0, 0, 200000)});
    EXPECT_EQ(bent.GetCentreOfMass(), Point3i(50004, 0, 100002));
    EXPECT_NEAR(bent.GetLength(), 2 * 141421.356, 0.01);
    // Points at the far ends of the int range, whose differences no int holds: the
    // lengths are summed in double, and so is the mass they weigh.
    const double far = 2147483647.0 + 470000.0;
    RigCable reach(Point3i(0, 0, -470000), Point3i(0, 0, 2147483647), RigCable::ForeStay, RigCable::Hull,
                   RigCable::Mast);
    EXPECT_DOUBLE_EQ(reach.GetLength(), far);
    // The polyline goes up and back down again, so its length is twice the span even though it
    // ends where it began.
    reach.SetPolyline({Point3i(0, 0, -470000), Point3i(0, 0, 2147483647), Point3i(0, 0, -470000)});
    EXPECT_DOUBLE_EQ(reach.GetLength(), 2 * far);
    reach.getCableProperties().SetDiameter(0.01);
    // Both pieces have their mid point near z = 1073506823, and their moments are far beyond the
    // int range. The check asks just for the sign, as a wrapped value could turn negative.
    EXPECT_GT(reach.GetCentreOfMass().z, 0);

    // A wire has a length when its ends, or two points of its polyline in a row, differ.
    const Point3i o(0, 0, 0);
    const Point3i up(0, 0, 1);
    // Once a polyline is set it replaces the end points. {o, o} and the single point {up} have no
    // length although the ends differ, and {up, o} has one although the ends coincide. An empty
    // polyline falls back to the ends.
    const struct {
        Point3i p1;
        std::vector<Point3i> polyline;
        bool has;
    } lengths[] = {
        {o, {}, false},          {up, {}, true},         {up, {o, o}, false},
        {o, {o, up, up}, true},  {up, {up}, false},      {o, {up, o}, true},
    };
    for (const auto& l : lengths) {
        RigCable w(o, l.p1, RigCable::Runner, RigCable::Hull, RigCable::Mast);
        w.SetPolyline(l.polyline);
        EXPECT_EQ(w.HasLength(), l.has) << l.polyline.size();
        // HasLength must agree with the summed length, so callers can use either one to decide
        // whether a wire has a length.
        EXPECT_EQ(w.HasLength(), w.GetLength() > 0.0) << l.polyline.size();
    }
}

// A diameter of 0 and no fittings give a total mass of 0, by which the moments cannot be divided.
// The mid point stands in, with halves rounded up: 81 / 2 = 40.5 becomes 41.
TEST(RigCableTest, WireWithoutMassCentresOnItsMidPoint)
{
    RigCable c(Point3i(0, 0, 0), Point3i(20, 40, 81), RigCable::Straight, RigCable::Hull, RigCable::Mast);
    c.getCableProperties().SetDiameter(0.0);
    EXPECT_EQ(c.GetCentreOfMass(), Point3i(10, 20, 41));
}

// The diameter of 0.0123456 m is 1234.56 units and is rounded to 1235 before it is multiplied by
// the length of 1000. Of the three copies, the one with setIsEnabled(false) is left out. The one
// with SetUserEnabled(false) still counts, hence the factor 2.
TEST(RigCableTest, ProjectedAreaRoundsTheDiameterAndSkipsDisabledWires)
{
    RigCables list;
    RigCable a(Point3i(), Point3i(0, 0, 1000), RigCable::Straight, RigCable::Hull, RigCable::Mast);
    a.getCableProperties().SetDiameter(0.0123456);
    list.addCable(a);
    a.setIsEnabled(false);
    list.addCable(a);
    a.setIsEnabled(true);
    a.SetUserEnabled(false);
    list.addCable(a);
    EXPECT_DOUBLE_EQ(list.GetProjectedArea(), 2 * 1235.0 * 1000.0);
}

TEST(RigCableTest, FreshListKeepsTheUsersSettingsByName)
{
    RigCables old;
    RigCable v1 = Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i(0, 0, 100));
    v1.getCableProperties().SetDiameter(0.02);
    v1.SetCustomName("Lower");
    old.addCable(v1);
    RigCable inner = Wire("Inner Stay", RigCable::InnerStay, RigCable::PositionUnspecified, Point3i(), Point3i());
    inner.setCableIndex(1);
    inner.SetMastIndex0(0);
    inner.SetMastIndex1(0);
    inner.getCableProperties().SetDiameter(0.03);
    old.addCable(inner);

    RigCables fresh;
    fresh.addCable(Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i(0, 0, 200)));
    // The stay gets a new name but keeps its type, cable index and mast indices. It must still be
    // recognised as the old stay: the result takes the new name and the old diameter of 0.03, not
    // 0.005.
    RigCable renamed = inner;
    renamed.setName("Inner Forestay");
    renamed.getCableProperties().SetDiameter(0.005);
    fresh.addCable(renamed);
    RigCable added = Wire("D1", RigCable::Diagonal, RigCable::Port, Point3i(), Point3i());
    added.getCableProperties().SetDiameter(0.007);
    fresh.addCable(added);

    // The update works in place, so it runs on a copy and the old list stays available for the
    // second run below. Geometry comes from the fresh list (z 200 instead of 100), while diameter
    // and custom name stay with the user's values.
    RigCables merged = old;
    merged.UpdatePreservingAll(fresh, false);
    ASSERT_EQ(merged.numberRigCables(), 3);
    EXPECT_EQ(merged.getRigCable(0).getEndPoint1().z, 200);
    EXPECT_DOUBLE_EQ(merged.getRigCable(0).getCableProperties().GetDiameter().value, 0.02);
    EXPECT_EQ(merged.getRigCable(0).GetCustomName(), "Lower");
    EXPECT_EQ(merged.getRigCable(1).getName(), "Inner Forestay");
    EXPECT_DOUBLE_EQ(merged.getRigCable(1).getCableProperties().GetDiameter().value, 0.03);
    // D1 has no counterpart in the old list. With the flag false its diameter of 0.007 is replaced
    // by a delta of 0; with true, as in the second run, the wire keeps 0.007 as a plain value.
    const Delta<double> d = merged.getRigCable(2).getCableProperties().GetDiameter();
    EXPECT_TRUE(d.isDelta);
    EXPECT_EQ(d.value, 0.0);

    RigCables kept = old;
    kept.UpdatePreservingAll(fresh, true);
    EXPECT_FALSE(kept.getRigCable(2).getCableProperties().GetDiameter().isDelta);
    EXPECT_DOUBLE_EQ(kept.getRigCable(2).getCableProperties().GetDiameter().value, 0.007);
}

TEST(RigCableTest, EditsApplyByPositionOnlyOnEqualCounts)
{
    RigCables list;
    list.addCable(Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i(0, 0, 100000)));
    RigCables edit = list;
    // The switch to deltas comes before the diameter is set, so the 0.001 is a change to add and
    // not a new diameter. The edit is copied from the list before the custom name "Mine" is set
    // there.
    edit.InitAllToDelta(true);
    edit.getRigCable(0).getCableProperties().SetDiameter(0.001);
    edit.getRigCable(0).setName("V9");

    RigCables longer = edit;
    longer.addCable(RigCable());
    RigCables unchanged = list;
    // Two edits against one wire cannot be paired by position, so nothing at all is applied, not
    // even to the first wire.
    unchanged.ApplyDelta(longer);
    EXPECT_EQ(unchanged.getRigCable(0).getName(), "V1-Port");

    list.getRigCable(0).SetCustomName("Mine");
    // Pairing goes by position, so the edit reaches the wire although its name is now V9, and the
    // new name is taken over. The diameter becomes 0.005 + 0.001 = 0.006 and stays a plain value.
    // The edit's empty custom name must not erase "Mine".
    list.ApplyDelta(edit);
    const RigCable& c = list.getRigCable(0);
    EXPECT_EQ(c.getName(), "V9-Port");
    EXPECT_EQ(c.GetCustomName(), "Mine");
    EXPECT_DOUBLE_EQ(c.getCableProperties().GetDiameter().value, 0.006);
    EXPECT_FALSE(c.getCableProperties().GetDiameter().isDelta);

    RigCables target = edit;
    // The value is copied but the receiver's delta flag stays, so 0.006 is now held as a delta.
    // The same rule applies to CopyCableTuning in the next test.
    target.CopyPreservingDeltas(list);
    EXPECT_DOUBLE_EQ(target.getRigCable(0).getCableProperties().GetDiameter().value, 0.006);
    EXPECT_TRUE(target.getRigCable(0).getCableProperties().GetDiameter().isDelta);
}

TEST(RigCableTest, TakeoversMatchNamesakesAndLeaveTheRest)
{
    RigCables here;
    here.addCable(Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i()));
    here.addCable(Wire("V1", RigCable::Straight, RigCable::Starboard, Point3i(), Point3i()));
    here.getRigCable(0).getCableProperties().SetTuningLength(0.0);
    here.getRigCable(0).getCableProperties().SetDelta(true);
    RigCables there;
    RigCable tuned = Wire("V1", RigCable::Straight, RigCable::Port, Point3i(), Point3i());
    tuned.getCableProperties().SetTuningLength(0.004);
    tuned.getCableProperties().SetMaterial(BeamMaterial("Rod", false));
    tuned.SetCustomName("Port lower");
    there.addCable(tuned);

    // The port wires differ in material, Rod against Aluminium. The starboard wire has no namesake
    // in the other list and does not count as a difference, which is why the same check is false
    // once the materials have been copied.
    EXPECT_TRUE(here.CheckDiffMaterials(there));
    here.CopyCableTuning(there);
    EXPECT_DOUBLE_EQ(here.getRigCable(0).getCableProperties().GetTuningLength().value, 0.004);
    EXPECT_TRUE(here.getRigCable(0).getCableProperties().GetTuningLength().isDelta);
    here.CopyMaterials(there);
    here.CopyCustomNames(there);
    EXPECT_FALSE(here.CheckDiffMaterials(there));
    EXPECT_EQ(here.getRigCable(0).GetCustomName(), "Port lower");
    EXPECT_TRUE(here.getRigCable(1).GetCustomName().IsEmpty());
    EXPECT_EQ(here.getRigCable(1).getCableProperties().GetMaterialName(), "Aluminium");

    RigCable replaced = Wire("V1", RigCable::Straight, RigCable::Starboard, Point3i(), Point3i(5, 5, 5));
    // The replacement goes by unique name, so the starboard wire at index 1 is exchanged and the
    // port wire is left alone. A name that is not in the list gives false.
    EXPECT_TRUE(here.SetRigCable(replaced));
    EXPECT_EQ(here.getRigCable(1).getEndPoint1(), Point3i(5, 5, 5));
    EXPECT_FALSE(here.SetRigCable(Wire("V7", RigCable::Straight, RigCable::Port, Point3i(), Point3i())));
}

TEST(RigCableTest, TechnicalSideViewSortsTheCallersListAndMapsEnds)
{
    RigCables list;
    list.addCable(Wire("A", RigCable::Straight, RigCable::Starboard, Point3i(0, 100, 0), Point3i(1000, 100, 4000)));
    list.addCable(Wire("B", RigCable::Straight, RigCable::Port, Point3i(0, -100, 0), Point3i(1000, -100, 4000)));
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    // The origin is (10, 500) and the scale 0.1. The end at x = 1000, z = 4000 lands on 10 + 100 =
    // 110 and 500 - 400 = 100, because z points up while drawing y points down.
    list.DrawTechnical(g, Point2i(10, 500), 0.1, 0);
    // Drawing reorders the list itself and not a copy: the port wire at y = -100 now comes first.
    // An index taken before the call may refer to another wire afterwards.
    EXPECT_EQ(list.getRigCable(0).getName(), "B-Port");
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.back(), (platform::PointD{110.0, 100.0}));
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 0, 255}));

    // Plan view skips disabled wires; an unknown plane draws nothing.
    list.getRigCable(0).setIsEnabled(false);
    platform::RecordingCanvas plan;
    Gdiplus::Graphics gp(&plan);
    list.DrawTechnical(gp, Point2i(0, 0), 1.0, 1);
    list.DrawTechnical(gp, Point2i(0, 0), 1.0, 3);
    EXPECT_EQ(plan.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 1u);
}
