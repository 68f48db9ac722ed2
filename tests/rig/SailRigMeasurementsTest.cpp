// Sail fitting measurements: the stored records of the five kinds, the measurement
// form's keys and the report texts.
#include "rig/HeadsailRigMeasurements.h"
#include "rig/HeadsailStayMeasurements.h"
#include "rig/MainsailRigMeasurements.h"
#include "rig/SailRigMeasurements.h"
#include "rig/SpinSailRigMeasurements.h"

#include "platform/Exceptions.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;

// Reports in metres for the test's life.
class MetresScope {
public:
    // Members are initialised in the order they are declared, so m_settings is set before m_old
    // reads the current units through it.
    MetresScope() : m_settings(GetGlobalSettings()), m_old(m_settings->GetUiUnits())
    {
        // The settings object is global, so the change reaches any code that reads the units while
        // the scope lives, the report texts included.
        m_settings->SetUiUnits(GlobalSettings::UNITS_M);
    }
    // Runs on every way out of the test body, including the early return of a failed ASSERT, so
    // later tests find the units they would have had. It restores the units read at construction,
    // even if the test changed them again in between.
    ~MetresScope() { m_settings->SetUiUnits(m_old); }

private:
    // Has to stay declared above m_old, whose initialiser uses it. The scope only borrows the
    // object and does not delete it.
    GlobalSettings* m_settings;
    GlobalSettings::UiUnits_t m_old;
};

// The height is in model units, 100000 to the metre: 120000.0 is reported as 1.20m. Both indices
// count from zero, while the report counts from one, so mast 0 and stay 1 read "Mast 1 Stay 2".
HeadsailStayMeasurements Stay(double height, int mast, int stay)
{
    HeadsailStayMeasurements s;
    s.SetTackPinHeight(height);
    s.SetMastIndex(mast);
    s.SetStayIndex(stay);
    return s;
}

} // namespace

// --- Stored records -------------------------------------------------------------------

TEST(SailRigMeasurementsTest, NewRecordsWriteTheirGoldenBytes)
{
    // Each record is stored straight after construction, so the comparison fixes both the layout
    // and the starting value of each stored field. A changed default breaks it just as a moved
    // field does.
    SailRigMeasurements base;
    MainsailRigMeasurements main;
    HeadsailRigMeasurements head;
    SpinSailRigMeasurements spin;
    HeadsailStayMeasurements stay;
    EXPECT_EQ(Store(base), Golden("rig/SailRigMeasurements_default.bin"));
    EXPECT_EQ(Store(main), Golden("rig/MainsailRigMeasurements_default.bin"));
    EXPECT_EQ(Store(head), Golden("rig/HeadsailRigMeasurements_default.bin"));
    EXPECT_EQ(Store(spin), Golden("rig/SpinSailRigMeasurements_default.bin"));
    EXPECT_EQ(Store(stay), Golden("rig/HeadsailStayMeasurements_default.bin"));
}

TEST(SailRigMeasurementsTest, TheMainsailWritesNameAndNotesFirstAndTheSwitchAfterSixLengths)
{
    // Only some fields are set, each with its position in the run of nineteen lengths: 1 and 6 are
    // the ends of the first six, 7 and 19 the ends of the thirteen after the switch. The zeros
    // between them are untouched defaults, so a length written on the wrong side of the switch
    // shows up.
    MainsailRigMeasurements m;
    m.SetSailName("Main");
    m.SetSailNotes("N");
    m.SetTackAttachmentHeight(1);
    m.SetCunninghamHeight(6);
    m.SetHasCunningham(true);
    m.SetReefHookHeight(7);
    m.SetBoltRopeDiameter(19);
    m.SetSlidesInfo("S");
    m.SetLuffAttachType("L");
    rigfixture::Bytes expected;
    expected.Class("MainsailRigMeasurements", 2).Text("Main").Text("N").Ints({1, 0, 0, 0, 0, 6}).Bool(true);
    expected.Ints({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19}).Text("S").Text("L");
    EXPECT_EQ(Store(m), expected.Get());

    // The copies are compared through their stored bytes rather than getter by getter, which
    // covers each stored field at once. Assignment is tested on the loaded object, so it has to
    // carry over what loading filled in.
    MainsailRigMeasurements back;
    Load(back, Store(m));
    EXPECT_EQ(Store(back), Store(m));
    MainsailRigMeasurements copy;
    copy = back;
    EXPECT_EQ(Store(copy), Store(m));
}

TEST(SailRigMeasurementsTest, AFirstMainsailRecordHasNoNotes)
{
    // Schema 1 goes from the name straight to the lengths. Reading a notes string there would
    // shift everything behind it. The lengths run from 1 to 19, so a getter's value tells its
    // place: the fourth reef foot is 16, the tenth length after the switch.
    rigfixture::Bytes old;
    old.Class("MainsailRigMeasurements", 1).Text("Old main").Ints({1, 2, 3, 4, 5, 6}).Bool(true);
    old.Ints({7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}).Text("slides").Text("luff");
    MainsailRigMeasurements m;
    rigfixture::LoadWhole(m, old);
    EXPECT_EQ(m.GetSailName(), "Old main");
    EXPECT_TRUE(m.GetSailNotes().IsEmpty());
    EXPECT_EQ(m.GetCunninghamHeight(), 6);
    EXPECT_TRUE(m.GetHasCunningham());
    EXPECT_EQ(m.GetReefFoot4(), 16);
    EXPECT_EQ(m.GetBoltRopeDiameter(), 19);
    EXPECT_EQ(m.GetLuffAttachType(), "luff");
}

TEST(SailRigMeasurementsTest, TheHeadsailWritesItsStaysFirstAndOlderRecordsLackTheirLaterFields)
{
    // The stay list comes first, as a count followed by complete stay records with their own class
    // headers, in the order the stays were added. The headsail's four doubles follow. The feeder
    // height is the second of them, hence 2.5 after a 0.0.
    HeadsailRigMeasurements h;
    h.AddStayMeasurement(Stay(120000.0, 0, 1));
    h.AddStayMeasurement(Stay(90000.0, 1, 0));
    h.SetFeederHeight(2.5);
    h.SetSailName("Jib");
    h.SetBoltRopeDiameter(600);
    rigfixture::Bytes expected;
    expected.Class("HeadsailRigMeasurements", 3).Int(2);
    expected.Class("HeadsailStayMeasurements", 1).Double(120000.0).Ints({0, 1});
    expected.Class("HeadsailStayMeasurements", 1).Double(90000.0).Ints({1, 0});
    expected.Double(0.0).Double(2.5).Double(0.0).Double(0.0).Text("Jib").Text("").Int(600).Text("").Text("");
    EXPECT_EQ(Store(h), expected.Get());
    HeadsailRigMeasurements back;
    Load(back, Store(h));
    EXPECT_EQ(Store(back), Store(h));

    // Schema 2 ends after the notes, with no bolt rope diameter, slides text or luff text.
    rigfixture::Bytes two;
    two.Class("HeadsailRigMeasurements", 2).Int(1).Class("HeadsailStayMeasurements", 1).Double(5.0).Ints({2, 3});
    two.Double(1.0).Double(2.0).Double(3.0).Double(4.0).Text("Genoa").Text("notes");
    HeadsailRigMeasurements second;
    // These fields are given values before loading to show that a field the older record lacks is
    // left alone rather than reset. Loading into a used object therefore keeps its 77 and "kept".
    second.SetBoltRopeDiameter(77);
    second.SetSlidesInfo("kept");
    rigfixture::LoadWhole(second, two);
    EXPECT_EQ(second.GetSailNotes(), "notes");
    EXPECT_EQ(second.GetTackAttachSetback(), 4.0);
    EXPECT_EQ(second.GetBoltRopeDiameter(), 77);
    EXPECT_EQ(second.GetSlidesInfo(), "kept");
    // Has to be an ASSERT, because the next line indexes the first stay and an empty vector would
    // make that undefined.
    ASSERT_EQ(second.GetStayMeasurements().size(), 1u);
    EXPECT_EQ(second.GetStayMeasurements()[0].GetStayIndex(), 3);

    // Schema 1 stops after the sail name, without even the notes. A stay count of zero is valid
    // and is followed directly by the four doubles.
    rigfixture::Bytes one;
    one.Class("HeadsailRigMeasurements", 1).Int(0).Double(1.0).Double(2.0).Double(3.0).Double(4.0).Text("First");
    HeadsailRigMeasurements first;
    rigfixture::LoadWhole(first, one);
    EXPECT_EQ(first.GetSailName(), "First");
    EXPECT_TRUE(first.GetSailNotes().IsEmpty());
}

TEST(SailRigMeasurementsTest, AStayCountBeyondTheArchiveIsRefusedBeforeAnythingIsMade)
{
    // The target already holds one stay, so a refused load can be checked for leaving the old list
    // in place. The same object serves all three passes, and a stay added or lost by one of them
    // would also show in the next.
    HeadsailRigMeasurements h;
    h.AddStayMeasurement(Stay(1.0, 0, 0));
    // The counts cover a number far beyond the data, one just a single record too high, and a
    // negative one, which must not turn into a huge unsigned size.
    for (int count : {1000000, 2, -1}) {
        SCOPED_TRACE(count);
        rigfixture::Bytes b;
        // One stay record where the count promises more.
        b.Class("HeadsailRigMeasurements", 3).Int(count).Class("HeadsailStayMeasurements", 1).Double(5.0).Ints({2, 3});
        b.Double(0.0).Double(0.0).Double(0.0).Double(0.0).Text("").Text("").Int(0).Text("").Text("");
        // A bad count has to surface as the archive's own exception type. Another exception, such
        // as a failed allocation for a million stays, would fail the test.
        EXPECT_THROW(Load(h, b.Get()), CArchiveException);
        EXPECT_EQ(h.GetStayMeasurements().size(), 1u);
    }
}

TEST(SailRigMeasurementsTest, TheSpinnakerAndTheBaseStoreNameAndNotesUnderTheirOwnRecords)
{
    // Name and notes follow the spinnaker's own class header directly, with no base class record
    // in between. Loading uses the hand-built bytes, not the output of Store, so reading is
    // checked independently of writing.
    SpinSailRigMeasurements spin;
    spin.SetSailName("A2");
    spin.SetSailNotes("x");
    rigfixture::Bytes expected;
    expected.Class("SpinSailRigMeasurements", 1).Text("A2").Text("x");
    EXPECT_EQ(Store(spin), expected.Get());
    SpinSailRigMeasurements back;
    Load(back, expected.Get());
    EXPECT_EQ(back.GetSailNotes(), "x");
}

// --- The measurement form ---------------------------------------------------------------

TEST(SailRigMeasurementsTest, FormLengthsAreMetresRoundedToWholeModelUnitsAndKeysAreExact)
{
    struct Case {
        const char* key;
        const char* value;
        int gate;
    };
    // A value is multiplied by 100000 and rounded to the nearest whole unit: 0.000004 gives 0.4
    // and so 0, while 0.000005 gives 0.5 and so 1. Leading blanks and text after the number are
    // tolerated, and text without a number gives 0. A key in other case or with a trailing blank
    // matches nothing.
    for (const Case& c : {Case{"GateHeight", "1.5", 150000}, Case{"GateHeight", "0.000004", 0},
                          Case{"GateHeight", "0.000005", 1}, Case{"GateHeight", " 2.25 m", 225000},
                          Case{"GateHeight", "none", 0}, Case{"gateheight", "1.5", 0}, Case{"GateHeight ", "1.5", 0}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // A fresh object per case means that the 0 expected for an unmatched key is the untouched
        // default and not a leftover from the case before.
        MainsailRigMeasurements m;
        m.SetXMLValue(c.key, c.value);
        EXPECT_EQ(m.GetGateHeight(), c.gate);
    }
    MainsailRigMeasurements m;
    m.SetXMLValue("ReefFoot3", "0.4");
    m.SetXMLValue("BoltRopeDiameter", "0.008");
    m.SetXMLValue("SlidesInfo", "12 slides\n");
    m.SetXMLValue("SailName", "Main");
    m.SetXMLValue("SailNotes", "line 1\nline 2");
    EXPECT_EQ(m.GetReefFoot3(), 40000);
    EXPECT_EQ(m.GetBoltRopeDiameter(), 800);
    EXPECT_EQ(m.GetSlidesInfo(), "12 slides\n");
    EXPECT_EQ(m.GetSailName(), "Main");
    EXPECT_EQ(m.GetSailNotes(), "line 1\r\nline 2");

    // Only the exact lower-case "true" switches the Cunningham on. "True", "TRUE", "1" and an
    // empty value leave it off.
    for (const char* on : {"true", "True", "1", "TRUE", ""}) {
        MainsailRigMeasurements c;
        c.SetXMLValue("HasCunningham", on);
        EXPECT_EQ(c.GetHasCunningham(), std::string(on) == "true") << on;
    }

    HeadsailRigMeasurements h;
    h.SetXMLValue("FeederHeight", "2.345678");
    h.SetXMLValue("BoltRopeDiameter", "0.006");
    // The tack pin height belongs to a stay record, not to the headsail. The key is passed over
    // here and must not create a stay, which the empty list below confirms.
    h.SetXMLValue("TackPinHeight", "1.0");
    h.SetXMLValue("LuffAttachType", "foil");
    h.SetXMLValue("SailName", "Jib");
    // The double field receives the whole model-unit value.
    EXPECT_EQ(h.GetFeederHeight(), 234568.0);
    EXPECT_EQ(h.GetBoltRopeDiameter(), 600);
    EXPECT_EQ(h.GetLuffAttachType(), "foil");
    EXPECT_EQ(h.GetSailName(), "Jib");
    EXPECT_TRUE(h.GetStayMeasurements().empty());

    // The spinnaker has no gate, so that key is ignored without an error. Each line feed in the
    // notes is expanded, including the one at the very end.
    SpinSailRigMeasurements spin;
    spin.SetXMLValue("SailNotes", "a\nb\n");
    spin.SetXMLValue("GateHeight", "1.0");
    EXPECT_EQ(spin.GetSailNotes(), "a\r\nb\r\n");
}

TEST(SailRigMeasurementsTest, StayIndicesAreHeldToTheIntRangeBeforeTruncation)
{
    struct Case {
        const char* value;
        int index;
    };
    // A one with 400 zeros is beyond the largest double, about 1.8e308, so this reaches the
    // overflow case of number parsing. The string is declared outside the loop because the case
    // holds only a pointer into its buffer.
    const std::string longNumber = "1" + std::string(400, '0');
    // Fractions are cut towards zero, so 3.9 gives 3 and -2.5 gives -2. Converting a double
    // outside the int range is undefined in C++, so 1e12 has to be clamped to INT_MAX before the
    // conversion. "nan" has to be caught as well, because comparisons against the limits do not
    // stop it; it ends as 0.
    for (const Case& c : {Case{"3", 3}, Case{"3.9", 3}, Case{"-2.5", -2}, Case{" 7 of 9", 7}, Case{"abc", 0},
                          Case{"1e12", INT_MAX}, Case{"-1e12", INT_MIN}, Case{"nan", 0},
                          Case{longNumber.c_str(), INT_MAX}}) {
        SCOPED_TRACE(c.value);
        HeadsailStayMeasurements s;
        s.SetXMLValue("MastIndex", c.value);
        s.SetXMLValue("StayIndex", c.value);
        EXPECT_EQ(s.GetMastIndex(), c.index);
        EXPECT_EQ(s.GetStayIndex(), c.index);
    }
    // The pin height is rounded like the other form lengths, 12345.6 to 12346, whereas the indices
    // above are truncated. The misspelt key leaves the mast index at 0, and a key that belongs to
    // a sail is ignored.
    HeadsailStayMeasurements s;
    s.SetXMLValue("TackPinHeight", "0.123456");
    s.SetXMLValue("mastindex", "4");
    s.SetXMLValue("SailName", "ignored");
    EXPECT_EQ(s.GetTackPinHeight(), 12346.0);
    EXPECT_EQ(s.GetMastIndex(), 0);
}

// --- Reports ------------------------------------------------------------------------------

TEST(SailRigMeasurementsTest, TheMainsailReportListsItsLengthsInReportOrderWithTheCunninghamOnlyWhenRigged)
{
    // The expected texts are in metres, so the units are fixed before any report is made.
    MetresScope metres;
    MainsailRigMeasurements m;
    m.SetSailName("Main");
    m.SetSailNotes("Notes\r\nhere");
    m.SetSlidesInfo("slides");
    m.SetLuffAttachType("bolt");
    // The report shows two decimals: 800 units are 0.008 m and print as 0.01m, and a clew car
    // depth of 2500 prints as 0.03m. The bolt rope line also has a blank before its line end,
    // which the comparison requires.
    m.SetBoltRopeDiameter(800);
    m.SetClewCarWidth(5000);
    m.SetClewCarDepth(2500);
    m.SetCunninghamHeight(30000);
    m.SetTackAttachmentHeight(10000);
    m.SetTackAttachmentSetback(2000);
    m.SetGateHeight(150000);
    m.SetGateLength(20000);
    m.SetSlideStop(40000);
    m.SetReefHookSetback(3000);
    m.SetReefHookHeight(60000);
    m.SetReefHeight1(100000);
    m.SetReefHeight4(400000);
    m.SetReefFoot1(50000);
    m.SetReefFoot4(200000);
    // The expected text is split where the Cunningham line belongs, so one pair of strings serves
    // both the report without it and the report with it.
    const std::string head = "Main Sail Name: Main\r\n\r\n"
                             "Notes: \r\n\r\nNotes\r\nhere\r\n\r\n"
                             "Slides Config: slides\r\n"
                             "Luff Attachment: bolt\r\n"
                             "Bolt Rope Diameter: 0.01m \r\n"
                             "Clew Car Width: 0.05m\r\n"
                             "Clew Car Depth: 0.03m\r\n";
    // Reef heights and feet that were never set are still listed as 0.00m; only the Cunningham
    // line depends on a switch.
    const std::string tail = "Tack Attachment Height: 0.10m\r\n"
                             "Tack Attachment Setback: 0.02m\r\n"
                             "Gate Height: 1.50m\r\n"
                             "Gate Length: 0.20m\r\n"
                             "Slide Stop: 0.40m\r\n"
                             "Reef Hook Setback: 0.03m\r\n"
                             "Reef Hook Height: 0.60m\r\n"
                             "Reef Height 1: 1.00m\r\n"
                             "Reef Height 2: 0.00m\r\n"
                             "Reef Height 3: 0.00m\r\n"
                             "Reef Height 4: 4.00m\r\n"
                             "Reef Foot 1: 0.50m\r\n"
                             "Reef Foot 2: 0.00m\r\n"
                             "Reef Foot 3: 0.00m\r\n"
                             "Reef Foot 4: 2.00m\r\n";
    // The Cunningham height is already 30000 here, but its switch is off and the line stays out.
    // The switch decides, not a height other than zero.
    EXPECT_EQ(std::string(m.ToString().GetString()), head + tail);
    m.SetHasCunningham(true);
    EXPECT_EQ(std::string(m.ToString().GetString()), head + "Cunningham Height: 0.30m\r\n" + tail);
}

TEST(SailRigMeasurementsTest, TheHeadsailReportEndsWithOneLinePerStayCountedFromOne)
{
    MetresScope metres;
    HeadsailRigMeasurements h;
    h.SetSailName("Jib");
    h.SetBoltRopeDiameter(600);
    h.SetPreFeederHeight(50000);
    h.SetFeederHeight(75000);
    // 1250 units are 0.0125 m and print as 0.01m. The setback after it is negative to show that
    // the sign survives into the report.
    h.SetFoilSetBack(1250);
    h.SetTackAttachSetback(-4000);
    // Empty notes and empty texts keep their headings and line ends, so the layout does not shrink
    // when a sail is only partly measured.
    const std::string own = "Head Sail Name: Jib\r\n\r\n"
                            "Notes: \r\n\r\n\r\n\r\n"
                            "Slides Config: \r\n"
                            "Luff Attachment: \r\n"
                            "Bolt Rope Diameter: 0.01m \r\n"
                            "Pre Feeder Height: 0.50m\r\n"
                            "Feeder Height: 0.75m\r\n"
                            "Foil SetBack: 0.01m\r\n"
                            "Tack Attach Setback: -0.04m\r\n";
    EXPECT_EQ(std::string(h.ToString().GetString()), own);
    h.AddStayMeasurement(Stay(120000.0, 0, 1));
    h.AddStayMeasurement(Stay(95000.0, 1, 0));
    EXPECT_EQ(std::string(h.ToString().GetString()), own +
                                                          "Mast 1 Stay 2: Tack Pin Height: 1.20m \r\n"
                                                          "Mast 2 Stay 1: Tack Pin Height: 0.95m \r\n");

    // An index at the top of the int range is still counted on by one.
    EXPECT_EQ(std::string(Stay(0.0, INT_MAX, 0).ToString().GetString()),
              "Mast 2147483648 Stay 1: Tack Pin Height: 0.00m \r\n");

    // Changes the same global object that the MetresScope above holds, so its destructor still
    // restores the original units. In millimetres the factor is 100 units, and 120000 prints as
    // 1200.00mm.
    GlobalSettings* settings = GetGlobalSettings();
    settings->SetUiUnits(GlobalSettings::UNITS_MM);
    EXPECT_EQ(std::string(Stay(120000.0, 0, 0).ToString().GetString()), "Mast 1 Stay 1: Tack Pin Height: 1200.00mm \r\n");
}

TEST(SailRigMeasurementsTest, TheBaseAndTheSpinnakerReportNameAndNotes)
{
    // No MetresScope is needed, since these two reports contain no lengths. They differ only in
    // the heading before the name.
    SailRigMeasurements base;
    base.SetSailName("Any");
    base.SetSailNotes("n");
    EXPECT_EQ(std::string(base.ToString().GetString()), "Sail Name: Any\r\n\r\nNotes: \r\n\r\nn\r\n\r\n");
    SpinSailRigMeasurements spin;
    spin.SetSailName("A2");
    EXPECT_EQ(std::string(spin.ToString().GetString()), "Spin Sail Name: A2\r\n\r\nNotes: \r\n\r\n\r\n\r\n");
}
