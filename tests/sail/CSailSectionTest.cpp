// The design section's model: its stored record at every schema, its copies, the
// setters' coupling rules, the girth searches and the numbered parameters.
#include "sail/CSailSection.h"

#include "sail/CBasicSail.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

namespace {

// A sail of the given type whose sections lie at the given positions.
void PlaceSections(CBasicSail& sail, std::initializer_list<double> positions)
{
    // Emptying the list first makes index i the section at the i-th position, whatever the sail
    // held before; the tests pick sections by that index.
    sail.DeleteSections();
    // Every section gets camber 10, draft 40, no twist, entry 20, exit -10 and no roach. Later
    // tests count on these numbers: the exit of -10 that a main keeps, and the draft of 40 behind
    // the expected roach of -300.
    for (double p : positions)
        sail.GetSections().push_back(new CSailSection(&sail, 10.0, 40.0, 0.0, 20.0, -10.0, p, 0.0));
}

// Switches the camber-linked option for one test.
class CamberLinkedScope {
public:
    // The old value is read before the new one is set, so scopes may nest: an inner one puts back
    // what the outer one set.
    explicit CamberLinkedScope(bool on) : m_settings(GetGlobalSettings())
    {
        m_old = m_settings->GetCamberLinked();
        m_settings->SetCamberLinked(on);
    }
    // Restoring in the destructor covers a test left early by a failed ASSERT or an exception, so
    // the global option does not leak into the next test.
    ~CamberLinkedScope() { m_settings->SetCamberLinked(m_old); }

private:
    GlobalSettings* m_settings;
    bool m_old = false;
};

} // namespace

// ---- Stored record ---------------------------------------------------------------------------

TEST(CSailSectionTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailSection section;
    // The golden bytes pin the field order, the field widths and the default constructor's values
    // at once; a change to any of them shows up here.
    EXPECT_EQ(Store(section), testsupport::Golden("sail/CSailSection_default.bin"));
}

// Every field is written at schema 5 in its order, whatever the section's sail.
TEST(CSailSectionTest, StoresAllSeventeenFieldsInOrder)
{
    CBasicSail sail;
    // The constructor takes the twist third, before the angles, while the record holds it sixth,
    // after the position. The distinct values make two swapped fields visible.
    CSailSection s(sail, 8.5, 42.0, 3.0, 21.0, -11.0, 0.3, 4000);
    s.SetLuffTwist(2.5);
    s.SetMidMagAft(0.55);
    const std::vector<BYTE> expected = StoreWith([](CArchive& ar) {
        WriteClassRecord(ar, "CSailSection", 5);
        // The order is camber, draft, entry and exit angle, position, twist, roach, luff twist,
        // luff roach, the three magnitudes, depth flag, twist depth, girth, ellipse and aft mid
        // magnitude. Each literal's C++ type sets the width written: 0 goes out as an int, 0.5 as
        // a double and true as a bool, so writing 0.0 for a 0 would change the record.
        ar << 8.5 << 42.0 << 21.0 << -11.0 << 0.3 << 3.0 << 4000 << 2.5 << 0 << 0.35 << 0.45 << 0.35 << true << 0 << 0
           << 0.5 << 0.55;
    });
    EXPECT_EQ(Store(s), expected);
}

// Older records: what they lack keeps the constructor's value; before schema 4 the
// depth was never given.
TEST(CSailSectionTest, ReadsEveryOlderSchema)
{
    struct Case {
        UINT schema;
        // Writes what follows the six doubles that each schema begins with.
        std::function<void(CArchive&)> tail;
        int roach;
        double entryMag;
        bool depthGiven;
        int girth;
        double ellipse;
        double midMagAft;
    };
    // Schema 1 holds the roach as a double in metres, later ones as an int at 100000 units a
    // metre, so 0.12 reads as 12000. Schema 3 adds luff twist, luff roach and the magnitudes, and
    // schema 4 the depth flag, twist depth, girth and ellipse. An entry magnitude of 0.4 and an
    // aft mid magnitude of 0.45 are the default constructor's values, left standing where the
    // record has none.
    const Case cases[] = {
        {1, [](CArchive& ar) { ar << 0.12; }, 12000, 0.4, false, 0, 0.5, 0.45},
        {2, [](CArchive& ar) { ar << 7000; }, 7000, 0.4, false, 0, 0.5, 0.45},
        {3, [](CArchive& ar) { ar << 7000 << 1.5 << 300 << 0.3 << 0.5 << 0.3; }, 7000, 0.3, false, 0, 0.5, 0.45},
        {4, [](CArchive& ar) { ar << 7000 << 1.5 << 300 << 0.3 << 0.5 << 0.3 << true << 120 << 650000 << 0.7; }, 7000,
         0.3, true, 650000, 0.7, 0.45},
    };
    for (const Case& k : cases) {
        const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
            WriteClassRecord(ar, "CSailSection", k.schema);
            ar << 8.0 << 40.0 << 20.0 << -10.0 << 0.5 << 2.0;
            k.tail(ar);
        });
        CSailSection s;
        // Cleared first, so the last check of the loop shows that reading itself marks the section
        // dirty.
        s.SetDirty(false);
        Load(s, bytes);
        SCOPED_TRACE(k.schema);
        EXPECT_EQ(s.GetCamber(), 8.0);
        EXPECT_EQ(s.GetExitA(), -10.0);
        EXPECT_EQ(s.GetTwist(), 2.0);
        EXPECT_EQ(s.GetRoach(), k.roach);
        EXPECT_EQ(s.GetEntryMag(), k.entryMag);
        EXPECT_EQ(s.GetDepthGiven(), k.depthGiven);
        EXPECT_EQ(s.GetGirth(), k.girth);
        EXPECT_EQ(s.GetEllipse(), k.ellipse);
        EXPECT_EQ(s.GetMidMagAft(), k.midMagAft);
        EXPECT_TRUE(s.IsDirty());
    }
}

// A roach, luff roach, twist depth or girth beyond any sail (1 km), or a position ten
// luffs away, is refused as it is read: the girth search a spinnaker's sail runs on
// reading builds the shape from them.
TEST(CSailSectionTest, LengthsBeyondAnySailAreRefused)
{
    struct Case {
        UINT schema;
        std::function<void(CArchive&)> tail;
        bool reads;
    };
    // Builds a schema 5 tail with the four lengths open and the rest ordinary. The inner lambda
    // must capture by value, because it outlives the parameters it was made from.
    const auto current = [](int roach, int luffRoach, int depth, int girth) {
        return [=](CArchive& ar) {
            ar << roach << 1.5 << luffRoach << 0.3 << 0.5 << 0.3 << true << depth << girth << 0.7 << 0.45;
        };
    };
    // At 100000 units a metre the 1 km limit is 100000000, and the limit itself still reads, with
    // either sign. INT_MIN is a case of its own because its absolute value does not fit an int.
    // The 30000 m of schema 1 would be 3000000000 units, more than an int holds, so that value
    // cannot simply be converted first and checked afterwards.
    const Case cases[] = {
        {5, current(100000000, -100000000, 100000000, 100000000), true},
        // A girth is a built length and may run past the sides it was built on.
        {5, current(0, 0, 0, 1000000000), true},
        {5, current(100000001, 0, 0, 0), false},
        {5, current(0, INT_MIN, 0, 0), false},
        {5, current(0, 0, -2000000000, 0), false},
        {5, current(0, 0, 0, INT_MAX), false},
        {1, [](CArchive& ar) { ar << 30000.0; }, false}, // the roach in metres
    };
    for (const Case& k : cases) {
        const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
            WriteClassRecord(ar, "CSailSection", k.schema);
            ar << 8.0 << 40.0 << 20.0 << -10.0 << 0.5 << 2.0;
            k.tail(ar);
        });
        CSailSection s;
        if (k.reads) {
            Load(s, bytes);
            // An accepted record must come back byte for byte, which shows that nothing was
            // clamped on the way in. This works only because the accepted rows are schema 5, the
            // one Store writes.
            EXPECT_EQ(Store(s), bytes);
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, because the cause matters too: a refused
        // value gives badIndex, and an exception with another cause would fail the test. The
        // number printed is the row's index in the table.
        try {
            Load(s, bytes);
            ADD_FAILURE() << "read " << &k - cases;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex) << &k - cases;
        }
    }
    // Both limits are inclusive: -10 and 10 read, -10.5 does not.
    for (double position : {-10.0, 10.0, -10.5, 1e180, std::nan("")}) {
        const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
            WriteClassRecord(ar, "CSailSection", 5);
            ar << 8.0 << 40.0 << 20.0 << -10.0 << position << 2.0;
            current(7000, 300, 120, 650000)(ar);
        });
        CSailSection s;
        // A NaN compares false with everything, so it falls to the branch that expects a throw, as
        // the large values do.
        if (std::fabs(position) <= 10.0) {
            Load(s, bytes);
            EXPECT_EQ(s.GetPosition(), position);
        } else {
            EXPECT_THROW(Load(s, bytes), CArchiveException) << position;
        }
    }
}

// Angles, percentages and tangent factors beyond any section (or not numbers at all)
// would build a shape whose lengths no record holds: they are refused as read.
TEST(CSailSectionTest, ShapeValuesBeyondAnySectionAreRefused)
{
    struct Case {
        const char* what;
        // Only these values vary; the exit angle, position, lengths and the other magnitudes stay
        // ordinary in each row.
        double camber, draft, entry, twist, luffTwist, entryMag, ellipse;
        bool reads;
    };
    const double nan = std::nan("");
    // The first row puts each varied value on its limit: 1000 for the percentages, 360 for the
    // angles and 100 for the factors, in one sign or the other. Each later row spoils a single
    // value, so a failure points at one check. The NaN rows matter because a test such as "greater
    // than the limit" is false for NaN and would let it in.
    const Case cases[] = {
        {"extremes", -1000.0, 1000.0, 360.0, -360.0, 360.0, 100.0, -100.0, true},
        {"entry", 8.0, 40.0, 1.21e65, 2.0, 1.5, 0.3, 0.7, false},
        {"twist", 8.0, 40.0, 20.0, -3.9e304, 1.5, 0.3, 0.7, false},
        {"luff twist", 8.0, 40.0, 20.0, 2.0, nan, 0.3, 0.7, false},
        {"camber", 1000.5, 40.0, 20.0, 2.0, 1.5, 0.3, 0.7, false},
        {"draft", 8.0, -1e300, 20.0, 2.0, 1.5, 0.3, 0.7, false},
        {"magnitude", 8.0, 40.0, 20.0, 2.0, 1.5, 2.6e180, 0.7, false},
        {"ellipse", 8.0, 40.0, 20.0, 2.0, 1.5, 0.3, nan, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
            WriteClassRecord(ar, "CSailSection", 5);
            ar << k.camber << k.draft << k.entry << -10.0 << 0.5 << k.twist;
            ar << 7000 << k.luffTwist << 300 << k.entryMag << 0.5 << 0.3 << true << 120 << 650000 << k.ellipse << 0.45;
        });
        CSailSection s;
        if (k.reads) {
            Load(s, bytes);
            // An ellipse of -100 survives reading although SetEllipse ignores 0.9 and 0.0: the
            // limits on reading are much wider than the setter's.
            EXPECT_EQ(Store(s), bytes);
        } else {
            EXPECT_THROW(Load(s, bytes), CArchiveException);
        }
    }
}

TEST(CSailSectionTest, ATruncatedRecordThrows)
{
    std::vector<BYTE> bytes = Store(*std::make_unique<CSailSection>());
    // The record ends with the aft mid magnitude, a double of eight bytes, so dropping four cuts
    // that last field in half and leaves the earlier ones whole.
    bytes.resize(bytes.size() - 4);
    CSailSection s;
    EXPECT_THROW(Load(s, bytes), CArchiveException);
}

// ---- Copies ----------------------------------------------------------------------------------

TEST(CSailSectionTest, CopyConstructionAndAssignmentCopyDifferentFlags)
{
    CBasicSail sail;
    CSailSection a(sail, 8.0, 45.0, 2.0, 20.0, -10.0, 0.5, 3000);
    // Each flag is raised on the source, so a false on the other side can only mean that this way
    // of copying leaves it out.
    a.SetBatten(true);
    a.SetHeadSection(true);
    a.SetUserHeadSection(true);
    a.SetClewSection(true);
    a.SetSelected(true);
    a.SetMidMagAft(0.6);

    // The copy constructor brings the batten, user head and clew flags but not the selection.
    CSailSection copied(a);
    EXPECT_TRUE(copied.GetBatten());
    EXPECT_TRUE(copied.IsUserHeadSection());
    EXPECT_TRUE(copied.IsClewSection());
    EXPECT_FALSE(copied.IsSelected());
    EXPECT_EQ(copied.GetMidMagAft(), 0.6);
    EXPECT_EQ(copied.GetRoach(), 3000);
    EXPECT_TRUE(copied.IsDirty());

    CSailSection assigned;
    // The target starts clean, so the dirty flag found at the end comes from the assignment.
    assigned.SetDirty(false);
    // Assignment differs from copy construction: it brings the selection, the clew flag and the
    // sail pointer, and leaves the target's batten and head flags alone. Code that swaps one for
    // the other changes which flags survive.
    assigned = a;
    EXPECT_FALSE(assigned.GetBatten());
    EXPECT_FALSE(assigned.IsHeadSection());
    EXPECT_TRUE(assigned.IsClewSection());
    EXPECT_TRUE(assigned.IsSelected());
    EXPECT_EQ(assigned.GetSail(), &sail);
    EXPECT_EQ(assigned.GetCamber(), 8.0);
    EXPECT_TRUE(assigned.IsDirty());
}

// ---- Setters ---------------------------------------------------------------------------------

// Each setter on a section of a sail, by the rule the setter follows.
TEST(CSailSectionTest, SettersFollowTheirCouplingRules)
{
    struct Case {
        const char* name;
        CBasicSail::SailType_t type;
        // The numbers behind each list live as long as the table only because the rows are
        // initialised in place. A Case copied out of the table would not keep them alive.
        std::initializer_list<double> positions;
        // Index into positions of the section under test.
        int section;
        std::function<void(CSailSection&)> set;
        std::function<void(CSailSection&)> check;
    };
    // Foot and head rules go by a section's place among its neighbours as well as by its position.
    // With positions 0, 0.5 and 1 the section at 0 refuses twist and roach on a main; with another
    // at -0.2 below it, the same section takes both.
    const Case cases[] = {
        {"position out of range kept", CBasicSail::Main, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetPosition(2.5); }, [](CSailSection& s) { EXPECT_EQ(s.GetPosition(), 0.5); }},
        {"position at the ends taken", CBasicSail::Main, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) {
             // Both ends of the setter's range are taken, -0.5 and 2.0, while the row above has
             // 2.5 refused with the old 0.5 kept. Reading a record allows more, up to 10 either
             // way.
             s.SetPosition(-0.5);
             EXPECT_EQ(s.GetPosition(), -0.5);
             s.SetPosition(2.0);
         },
         [](CSailSection& s) { EXPECT_EQ(s.GetPosition(), 2.0); }},
        {"foot section keeps no twist", CBasicSail::Main, {0.0, 0.5, 1.0}, 0,
         [](CSailSection& s) { s.SetTwist(5.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetTwist(), 0.0); }},
        {"foot section keeps no roach", CBasicSail::Main, {0.0, 0.5, 1.0}, 0,
         [](CSailSection& s) { s.SetRoach(3000); }, [](CSailSection& s) { EXPECT_EQ(s.GetRoach(), 0); }},
        {"foot section with one below twists", CBasicSail::Main, {-0.2, 0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetTwist(5.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetTwist(), 5.0); }},
        {"foot section with one below takes roach", CBasicSail::Main, {-0.2, 0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetRoach(3000); }, [](CSailSection& s) { EXPECT_EQ(s.GetRoach(), 3000); }},
        {"topsail head keeps no twist", CBasicSail::GaffTopsail, {0.0, 0.5, 1.0}, 2,
         [](CSailSection& s) { s.SetTwist(4.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetTwist(), 0.0); }},
        {"topsail foot twists", CBasicSail::GaffTopsail, {0.0, 0.5, 1.0}, 0,
         [](CSailSection& s) { s.SetTwist(4.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetTwist(), 4.0); }},
        {"luff roach not at the foot", CBasicSail::Main, {0.0, 0.5, 1.0}, 0,
         [](CSailSection& s) { s.SetLuffRoach(77); }, [](CSailSection& s) { EXPECT_EQ(s.GetLuffRoach(), 0); }},
        {"spinnaker mirrors the entry angle", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetEntryA(12.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetExitA(), -12.0); }},
        {"spinnaker mirrors the exit angle", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetExitA(-9.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetEntryA(), 9.0); }},
        {"spinnaker mirrors the entry magnitude", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetEntryMag(0.3); }, [](CSailSection& s) { EXPECT_EQ(s.GetExitMag(), 0.3); }},
        {"spinnaker mirrors the exit magnitude", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetExitMag(0.25); }, [](CSailSection& s) { EXPECT_EQ(s.GetEntryMag(), 0.25); }},
        {"spinnaker draft is 50", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetDraft(40.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetDraft(), 50.0); }},
        {"spinnaker twist is its luff twist", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetTwist(6.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetLuffTwist(), 6.0); }},
        {"spinnaker luff roach is its roach", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetLuffRoach(4000); }, [](CSailSection& s) { EXPECT_EQ(s.GetRoach(), 4000); }},
        {"main draft as given", CBasicSail::Main, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetDraft(40.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetDraft(), 40.0); }},
        {"main entry angle alone", CBasicSail::Main, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) { s.SetEntryA(12.0); }, [](CSailSection& s) { EXPECT_EQ(s.GetExitA(), -10.0); }},
        {"luff twist depth not stored at the ends", CBasicSail::Main, {0.0, 0.5, 1.0}, 2,
         [](CSailSection& s) { s.SetLuffTwistDepth(900); },
         [](CSailSection& s) {
             // The depth itself is not kept for the section at 1.0, yet the call still has an
             // effect: the luff twist comes out above 0.
             EXPECT_EQ(s.GetLuffTwistDepth(), 0);
             EXPECT_GT(s.GetLuffTwist(), 0.0);
         }},
        {"ellipse out of range ignored", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1,
         [](CSailSection& s) {
             // Neither value is taken, so the ellipse stays at its starting 0.5; the next row
             // shows that 0.6 is.
             s.SetEllipse(0.9, false);
             s.SetEllipse(0.0, false);
         },
         [](CSailSection& s) { EXPECT_EQ(s.GetEllipse(), 0.5); }},
        {"ellipse stored", CBasicSail::Spinnaker, {0.0, 0.5, 1.0}, 1, [](CSailSection& s) { s.SetEllipse(0.6, false); },
         [](CSailSection& s) { EXPECT_EQ(s.GetEllipse(), 0.6); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row has a sail of its own, so no coupled value carries over to the next.
        CBasicSail sail;
        sail.SetSailType(k.type);
        PlaceSections(sail, k.positions);
        CSailSection& s = *sail.GetSections()[k.section];
        s.SetDirty(false);
        k.set(s);
        k.check(s);
    }
}

// The plain setters mark the section dirty; those that need the built length rebuild
// at once and leave it clean.
TEST(CSailSectionTest, SettersMarkDirtyOrRebuildAtOnce)
{
    CBasicSail sail;
    PlaceSections(sail, {0.0, 0.5, 1.0});
    // The middle section is used because the foot and head rules would swallow some of these
    // calls.
    CSailSection& s = *sail.GetSections()[1];
    // Two of these change nothing of substance and still must mark the section dirty:
    // SetPosition(3.0) lies beyond the 2.0 that the setter takes, and SetSail hands back the sail
    // it already has.
    const std::function<void(CSailSection&)> plain[] = {
        [](CSailSection& x) { x.SetCamber(9.0, false); }, [](CSailSection& x) { x.SetDraft(45.0); },
        [](CSailSection& x) { x.SetTwist(2.0); },         [](CSailSection& x) { x.SetEntryA(15.0); },
        [](CSailSection& x) { x.SetExitA(-5.0); },        [](CSailSection& x) { x.SetLuffRoach(10); },
        [](CSailSection& x) { x.SetLuffTwist(1.0); },     [](CSailSection& x) { x.SetEntryMag(0.3); },
        [](CSailSection& x) { x.SetPosition(3.0); },      [](CSailSection& x) { x.SetSail(x.GetSail()); },
    };
    for (const auto& set : plain) {
        // Cleared before each call, so no setter passes on the flag left by the one before it.
        s.SetDirty(false);
        set(s);
        EXPECT_TRUE(s.IsDirty());
    }
    // The section is dirty when this is called, left so by the loop. Finding it clean afterwards,
    // with its girth equal to the curve length, shows that SetRoach built the shape itself.
    s.SetRoach(2000);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(s.GetGirth(), s.GetCurveLength());
}

TEST(CSailSectionTest, MidMagnitudeAftLeavesTheSectionClean)
{
    CSailSection s;
    s.SetDirty(false);
    s.SetMidMagAft(0.6);
    // The numbered route must behave like the direct setter and leave the flag alone.
    s.SetParam(CSailSection::MidMagAft, 0.65, false);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(s.GetMidMagAft(), 0.65);
    // The forward mid magnitude does mark the section, unlike its aft counterpart.
    s.SetMidMag(0.5);
    EXPECT_TRUE(s.IsDirty());
}

TEST(CSailSectionTest, NumberedParametersInvertTheExitAngle)
{
    CBasicSail sail;
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    s.SetExitA(-8.0);
    // The section stores the exit angle as negative, while the numbered parameter shows it as
    // positive. The sign turns both ways: -8 reads as 8, and setting 6 stores -6.
    EXPECT_EQ(s.GetParam(CSailSection::ExitAngle), 8.0);
    s.SetParam(CSailSection::ExitAngle, 6.0, false);
    EXPECT_EQ(s.GetExitA(), -6.0);
    // Numbers the section does not know are ignored and read 0.
    s.SetParam(9, 123.0, false);
    EXPECT_EQ(s.GetParam(9), 0.0);
    struct Case {
        int type;
        double value;
    };
    // Each value is read back right after it is set, before the next parameter can disturb it.
    for (const Case& k : {Case{CSailSection::Camber, 12.0}, Case{CSailSection::Draft, 38.0},
                          Case{CSailSection::Twist, 3.0}, Case{CSailSection::EntryAngle, 17.0},
                          Case{CSailSection::EntryMag, 0.3}, Case{CSailSection::MidMag, 0.5},
                          Case{CSailSection::ExitMag, 0.32}, Case{CSailSection::LuffRoach, 250.0}}) {
        s.SetParam(k.type, k.value, false);
        EXPECT_EQ(s.GetParam(k.type), k.value) << k.type;
    }
    // The ellipse is a spinnaker's only.
    s.SetParam(CSailSection::EllipseFactor, 0.7, false);
    // This sail keeps its default type, so the 0.7 is dropped and the starting 0.5 remains.
    EXPECT_EQ(s.GetParam(CSailSection::EllipseFactor), 0.5);
}

TEST(CSailSectionTest, CamberLinkedAnglesKeepTheirOffsets)
{
    CamberLinkedScope linked(true);
    CBasicSail sail;
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    double e0 = 0.0;
    double x0 = 0.0;
    // The function takes camber and draft as fractions, the section as percentages: 0.10 and 0.40
    // are the camber of 10 and draft of 40 that PlaceSections gives.
    compute_entry_exit_angles(0.10, 0.40, e0, x0);
    // The hand-set angles sit 2 above and 1 below the computed ones. With the option on, a new
    // camber must move both by the change in the computed angles and keep those gaps.
    s.SetEntryA(e0 + 2.0);
    s.SetExitA(x0 - 1.0);
    s.SetCamber(12.0, false);
    double e1 = 0.0;
    double x1 = 0.0;
    compute_entry_exit_angles(0.12, 0.40, e1, x1);
    EXPECT_DOUBLE_EQ(s.GetEntryA(), e1 + 2.0);
    EXPECT_DOUBLE_EQ(s.GetExitA(), x1 - 1.0);
    // A draft of 0 leaves the angles where they are.
    s.SetDraft(0.0);
    EXPECT_DOUBLE_EQ(s.GetEntryA(), e1 + 2.0);

    // Nested inside the first scope. The two are destroyed in reverse order, so the option goes
    // back to on and then to what it was before the test.
    CamberLinkedScope unlinked(false);
    // The draft is put back to 40 first, so it is the option, and not the draft of 0, that now
    // keeps the angles still.
    s.SetDraft(40.0);
    s.SetCamber(8.0, false);
    EXPECT_DOUBLE_EQ(s.GetEntryA(), e1 + 2.0);
}

// ---- Girth searches --------------------------------------------------------------------------

TEST(CSailSectionTest, GirthSearchStoresTheBuiltLength)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    // Called for its side effect: asking for a point builds the shape, so that the curve length
    // read next is current.
    s.GetPoint(0);
    const int plain = s.GetCurveLength();
    ASSERT_GT(plain, 0);
    const int target = plain + 20000;
    s.SetGirth(target);
    // What is stored is the length actually built, not the target asked for; the two may differ by
    // up to 5 units, which is 0.05 mm.
    EXPECT_EQ(s.GetGirth(), s.GetCurveLength());
    EXPECT_LE(std::abs(s.GetGirth() - target), 5);
    EXPECT_GT(s.GetRoach(), 0);
    EXPECT_EQ(s.GetLuffRoach(), s.GetRoach());
    // Within 5 units of the target no step is taken.
    const int roach = s.GetRoach();
    // The target is 3 units off, inside the tolerance of 5, so the roach must stay exactly as it
    // was.
    s.SetGirth(s.GetCurveLength() + 3);
    EXPECT_EQ(s.GetRoach(), roach);
}

TEST(CSailSectionTest, GirthAtTheEndsZeroesTheRoaches)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    sail.SetUsingFinishedLengths(true);
    sail.SetFootLength(420000, true, false);
    CSailSection& foot = *sail.GetSections()[0];
    // The 999 is ignored: with finished lengths in use, the foot section takes the sail's finished
    // foot.
    foot.SetGirth(999);
    EXPECT_EQ(foot.GetGirth(), 420000);
    EXPECT_EQ(foot.GetRoach(), 0);
    CSailSection& head = *sail.GetSections()[2];
    // A luff roach is set first so that there is something for the girth call to zero.
    head.SetLuffRoach(300);
    head.SetGirth(12345);
    EXPECT_EQ(head.GetRoach(), 0);
    EXPECT_EQ(head.GetLuffRoach(), 0);
    EXPECT_EQ(head.GetGirth(), 0);
}

// An asymmetric section of draft 0 starts its search at 500 instead of dividing by
// its draft.
TEST(CSailSectionTest, AsymmetricGirthWithoutDraftStartsAt500)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    s.SetDraft(0.0);
    s.GetPoint(0);
    const int plain = s.GetCurveLength();
    s.SetGirth(plain + 10000);
    EXPECT_EQ(s.GetGirth(), s.GetCurveLength());
    // Any positive roach below 100000 units, or 1 m, will do; the upper bound catches a search
    // thrown far off by a bad start.
    EXPECT_GT(s.GetRoach(), 0);
    EXPECT_LT(s.GetRoach(), 100000);
}

TEST(CSailSectionTest, AsymmetricGirthMovesBothRoaches)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    sail.SetFootLength(430000, true, false);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    s.GetPoint(0);
    const int plain = s.GetCurveLength();
    s.InitAsymGirth(plain + 15000);
    // An asymmetric sail's roaches are otherwise independent, so their equality here comes from
    // InitAsymGirth, which moves the two together.
    EXPECT_EQ(s.GetLuffRoach(), s.GetRoach());
    EXPECT_LE(std::abs(s.GetGirth() - (plain + 15000)), 5);
    // The foot takes the finished foot whatever lies below it.
    CSailSection& foot = *sail.GetSections()[0];
    // The 5 is ignored in favour of the finished foot, although this test never switches finished
    // lengths on.
    foot.InitAsymGirth(5);
    EXPECT_EQ(foot.GetGirth(), sail.GetFinihsedFoot());
}

TEST(CSailSectionTest, SpinnakerGirthFromTheEllipseMirrorsItsAngles)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    s.GetPoint(0);
    const int target = s.GetCurveLength() + 30000;
    // The second argument is the ellipse. This form also sets the angles and magnitudes, which
    // must come out symmetric: the exit angle is the entry's negative and the magnitudes are
    // equal.
    s.SetGirth(target, 0.6);
    EXPECT_EQ(s.GetEllipse(), 0.6);
    EXPECT_EQ(s.GetExitA(), -s.GetEntryA());
    EXPECT_GT(s.GetEntryA(), 0.0);
    EXPECT_EQ(s.GetEntryMag(), s.GetExitMag());
    // Only agreement with the built curve is asked here, not closeness to the target.
    EXPECT_EQ(s.GetGirth(), s.GetCurveLength());
}

// An asymmetric start whose roach equals the secant's previous roach gives no slope:
// the search takes no step there instead of dividing by zero, and stores what it built.
TEST(CSailSectionTest, GirthSearchTakesNoStepWithoutASlope)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    // The collision needs the draft of 40 from PlaceSections: the start is 60 / 40 x -200 = -300,
    // and the previous roach is -200 - 100 = -300 as well. With another draft the two would differ
    // and the search would have a slope.
    s.SetLuffRoach(-200);
    // (100 - 40) / 40 x -200 = -300, the luff roach less the first spacing.
    s.SetGirth(s.GetGirth() + 1000);
    EXPECT_EQ(s.GetRoach(), -300);
    EXPECT_EQ(s.GetGirth(), s.GetCurveLength());
}

// A target no roach reaches runs the search out of rounds: the girth kept is the one
// its last roach builds, so the same target again (as a reload asks) settles at once.
TEST(CSailSectionTest, AnUnreachedGirthKeepsItsLastRoachsLength)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    PlaceSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    // No roach can shrink the curve to a length of 0, so the search is bound to end without
    // reaching its target.
    s.SetGirth(0);
    const int roach = s.GetRoach();
    const int girth = s.GetGirth();
    // More than 5 units from the target of 0 proves that the search really missed it; otherwise
    // the rest would test nothing.
    ASSERT_GT(girth, 5);
    // The stored girth is the length of the shape as it stands, so this search begins within its
    // tolerance and must leave roach and girth alone.
    s.SetGirth(girth);
    EXPECT_EQ(s.GetRoach(), roach);
    EXPECT_EQ(s.GetGirth(), girth);
}
