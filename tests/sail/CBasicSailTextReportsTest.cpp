// The design's text reports on the reference boat: the production sheet's blocks in
// order with the free text's percent signs doubled, the measurement rows by type and
// unit, luff-rope rows, spinnaker hoists by rig mount, battens last first in both
// forms, reef points, the luff curve's two signs, the fanned luff's table, and the
// design data's section, chord, corner and fanned-foot tables, the draft stripes and
// slides, and the design data file with each doubled percent sign written once.
#include "sail/CBasicSail.h"

#include "sail/CSailSection.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/TextEncoding.h"
#include "rig/CRigData.h"
#include "rig/CSpinHoist.h"
#include "sail/ReportText.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace textreportstest {

using referencedesigns::SailKind;

std::vector<std::string> ReportLines(const CString& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text.GetString());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Formats a length in the UI unit in force at the moment of the call. Expected rows built with it
// follow the global settings, so it must be called under the same unit as the report it is
// compared with.
std::string L(double v) { return GetGlobalSettings()->ToUiUnitStr(v).GetString(); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines of a block: from the line equal to first up to the next empty line.
std::vector<std::string> Block(const std::string& text, const std::string& first)
{
    // The heading is matched as a whole line and is not returned. A heading that does not occur
    // gives an empty vector, which is why the callers assert the size before they index.
    const std::vector<std::string> lines = ReportLines(CString(text.c_str()));
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines) {
        if (line == first)
            in = true;
        else if (in && line.empty())
            break;
        else if (in)
            out.push_back(line);
    }
    return out;
}

// Takes a copy of the global units and fold position and puts them back on scope exit, also when a
// failed ASSERT leaves the test early. Declare it before changing either setting, or the changed
// value is what gets restored.
struct SettingsHeld {
    GlobalSettings& settings = *GetGlobalSettings();
    GlobalSettings::UiUnits_t units = settings.GetUiUnits();
    double fold = 0.0;
    bool relative = true;
    // The fold position comes back through reference arguments, so it is read here in the body and
    // not in a member initializer as the units are.
    SettingsHeld() { settings.GetFannedLuffFoldPosition(fold, relative, false); }
    ~SettingsHeld()
    {
        settings.SetUiUnits(units);
        settings.SetFannedLuffFoldPosition(fold, relative, false);
    }
};

// The reference main with two battens (listed at 20 % then 60 % up the leech, the
// upper one full), a reef, a 30 mm luff rope and design texts with percent signs.
struct TextReportsMain {
    // The boat is declared before the sail, so the sail is destroyed first, while the boat and its
    // rig still exist.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    TextReportsMain()
    {
        // The values after the flag are position, length, angle and roach, as the expected batten
        // rows show: 20.000%, 120000, 90.000 and 5000.
        sail->GetBattenList().push_back(new CSailBatten(*sail, false, 20.0, 120000, 90.0, 5000));
        sail->GetBattenList().push_back(new CSailBatten(*sail, true, 60.0, 150000, 85.5, 7000));
        auto* reef = new CSailReefPoint;
        // The luff and leech positions are set in percent, while the offset is a length; the
        // expected reef row gets its positions from the reef's absolute getters.
        reef->SetLuffPos(15.0);
        reef->SetLeechPos(15.0);
        reef->SetOffset(8000);
        reef->SetNumEyelets(4);
        sail->GetReefingPoints().push_back(reef);
        // Lengths are in hundredths of a millimetre, so 3000 is the 30 mm rope.
        sail->SetLuffRope(3000);
        // The percent sign tells treated fields from untreated ones: the job number is expected
        // back as J%7, while the boat and comment texts come back with the sign doubled.
        sail->SetJobNumber(CString("J%7"));
        sail->SetDate(COleDateTime(2026, 12, 16, 0, 0, 0));
        sail->SetBoatInfo(CString("Sloop 50% off"));
        sail->SetClientInfo(CString("A. Client"));
        sail->SetComments(CString("10% more"));
        sail->SetFileName(CString("/jobs/50%/main.sai"));
        sail->SetProjectFile(CString("/jobs/boat.prj"));
        // Rebuilt last, after the battens, reef and rope are in place, so that the tests take
        // their measurements from the finished sail.
        sail->rebuild_surface();
    }
};

} // namespace textreportstest

using namespace textreportstest;

TEST(CBasicSailTextReportsTest, DesignInformationDoublesPercentSignsOnlyInFreeText)
{
    TextReportsMain m;
    // The whole text is compared, so the order of the rows, the space that opens each free text
    // line and the single sign in J%7 are all fixed here.
    EXPECT_EQ(std::string(m.sail->GetDesignInfoText().GetString()),
              "Job No: J%7\nInitial Design Date: 16/12/2026\nBoat: \n Sloop 50%% off\nClient: \n A. Client\n");
    EXPECT_EQ(std::string(m.sail->GetDesignCommentText().GetString()), "Comments: \n 10%% more\n");
    // Asked for by itself, the file name block keeps the path's single percent sign. The
    // production sheet doubles it in the same path, so the two forms need separate expectations.
    EXPECT_EQ(std::string(m.sail->GetDesignFileNameText().GetString()),
              "Design File: \n /jobs/50%/main.sai\nProject File: \n /jobs/boat.prj\n");
    // A sail with a local rig has no project file row. An empty job number likewise drops its
    // whole row, label included.
    m.sail->SetLocalRig(true);
    m.sail->SetJobNumber(CString());
    COleDateTime invalid;
    // An invalid date does not drop its row: day, month and year are each written as -1.
    invalid.SetStatus(COleDateTime::invalid);
    m.sail->SetDate(invalid);
    EXPECT_EQ(std::string(m.sail->GetDesignFileNameText().GetString()), "Design File: \n /jobs/50%/main.sai\n");
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means "starts with". The other tests use the same idiom.
    EXPECT_EQ(std::string(m.sail->GetDesignInfoText().GetString()).rfind("Initial Design Date: -1/-1/-1\nBoat: ", 0),
              0u);
}

TEST(CBasicSailTextReportsTest, MainMeasurementsWithAndWithoutLuffRope)
{
    TextReportsMain m;
    CSailMeasure& measure = m.sail->GetMeasure();
    std::string text = m.sail->GetMeasurementText().GetString();
    // The text opens with an empty line, then the title, its rule and the sail type; the rows
    // begin after the Measurements heading.
    ASSERT_EQ(text.rfind("\nDesign Data\n============================\n\nMain\n\nMeasurements\n", 0), 0u) << text;
    const std::vector<std::string> rows = Block(text, "Measurements");
    const double F = measure.GetFootLength();
    // The list is compared as a whole, so a missing, extra or reordered row fails. The rope's
    // width is added once to the foot and once to the head. The widths are girths at fractions of
    // the height, from 0.875 down to 0.25.
    const std::vector<std::string> expected = {
        "\tLuff geodesic:\t" + L(measure.GetLuffLength()),
        "\tLeech geodesic:\t" + L(measure.GetLeechLength()),
        "\tFoot geodesic:\t" + L(F),
        "\tHead geodesic:\t" + L(measure.GetHeadLength()),
        "\tFoot(Inc Luff Rope):\t" + L(F + 3000),
        "\tHead(Inc Luff Rope):\t" + L(measure.GetHeadLength() + 3000),
        "\tUpper width (MUW):\t" + L(measure.GetGirth(0.875)),
        "\tThree-quarter width (MTW):\t" + L(measure.GetGirth(0.75)),
        "\tHalf width (MHW):\t" + L(measure.GetGirth(0.5)),
        "\tQuarter width (MQW):\t" + L(measure.GetGirth(0.25)),
        "\tFoot median:\t" + L(measure.GetVerticalGirth()),
        "\tORC Mainsail area:\t" + std::string(GetGlobalSettings()->ToUiUnitSqrStr(measure.GetMainsailAreaORC())),
        "\tSurface area:\t" + std::string(GetGlobalSettings()->ToUiUnitSqrStr(measure.ComputeSurfaceArea())),
        "\tClew height:\t" + L(m.sail->GetClewHeight()),
        "\tMast rake:\t" + L(m.boat.rig->GetMastRake(0)),
    };
    EXPECT_EQ(rows, expected);

    // Without a rope both added rows disappear, rather than repeating the plain foot and head
    // lengths. The shared label part covers the two of them.
    m.sail->SetLuffRope(0);
    text = m.sail->GetMeasurementText().GetString();
    EXPECT_FALSE(Contains(text, "Inc Luff Rope")) << text;
}

TEST(CBasicSailTextReportsTest, FeetAreWrittenWithThreeDecimalsAndAreasInSquareFeet)
{
    TextReportsMain m;
    SettingsHeld held;
    // From here the reports are written in feet; the held copy puts the earlier unit back when the
    // test ends.
    held.settings.SetUiUnits(GlobalSettings::UNITS_FT);
    // One foot is 304.8 mm, or 30480 internal units, so this rope adds exactly 1.000 to the
    // written foot length. A foot of 152400 units, for example, would read 6.000Ft.
    m.sail->SetLuffRope(30480);
    const std::string text = m.sail->GetMeasurementText().GetString();
    char foot[64];
    std::snprintf(foot, sizeof foot, "\tFoot(Inc Luff Rope):\t%4.3fFt\n", (m.sail->GetMeasure().GetFootLength() + 30480) / 30480.0);
    EXPECT_TRUE(Contains(text, foot)) << text;
    // The squared sign is the single byte 0xB2. Including the start of the next row ties the match
    // to the area row directly above Surface area, not to just any area in the text.
    EXPECT_TRUE(Contains(text, "Ft\xB2\n\tSurface area:\t")) << "ORC area row in square feet";
}

TEST(CBasicSailTextReportsTest, GenoaRowsCarryTheForestayAndJ)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    const std::string text = genoa->GetMeasurementText().GetString();
    const std::vector<std::string> rows = Block(text, "Measurements");
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // round to a huge index.
    ASSERT_GE(rows.size(), 3u) << text;
    EXPECT_TRUE(Contains(text, "\nGenoa\n\nMeasurements\n\tLuff geodesic:\t")) << text;
    EXPECT_TRUE(Contains(text, "\tThree-quarter width (HTW): \t"));
    // The forestay height is looked up by the sail's own rig mount, and the two rig rows close the
    // block, hence the indexing from the end.
    EXPECT_EQ(rows[rows.size() - 2], "\tForestay height:\t" + L(boat.rig->GetForestayHeight(genoa->GetRigMount())));
    EXPECT_EQ(rows.back(), "\tJ:\t" + L(boat.rig->GetForestayBase(0)));
    EXPECT_FALSE(Contains(text, "Inc Luff Rope"));
}

TEST(CBasicSailTextReportsTest, SpinnakerHoistRowsFollowTheRigMount)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CSpinHoist* extra = boat.rig->AddSpinHoist();
    // The hoist height and pole length are set to values of their own, so the row shows which
    // hoist the report took them from.
    extra->SetSpinHoist(1234500);
    extra->SetSpinPoleLength(250000);
    extra->SetSpinIsBowsprit(true);
    std::unique_ptr<CBasicSail> spinnaker = boat.Sail(SailKind::Spinnaker);
    // On a bowsprit the last row is J instead of the pole length: the bowsprit's length, here
    // 250000, plus the forestay base.
    const std::string J = L(250000.0 + boat.rig->GetForestayBase(0));
    struct Case {
        int mount;
        std::string hoist;
        std::string last;
    };
    // Mount 0 is the rig's own hoist and mount 1 the first added one. Mount 2 has no hoist behind
    // it and must fall back to the rig's own, not fail or leave the rows out.
    const Case cases[] = {
        {0, L(boat.rig->GetSpinHoist()), "\tPole Length:\t" + L(boat.rig->GetSpinPoleLength())},
        {1, L(1234500), "\tJ:\t" + J},
        // No second extra hoist: the rig's own.
        {2, L(boat.rig->GetSpinHoist()), "\tPole Length:\t" + L(boat.rig->GetSpinPoleLength())},
    };
    for (const Case& c : cases) {
        // The same sail is moved from mount to mount, so each text must follow the current mount
        // and keep nothing from the one before.
        spinnaker->SetRigMount(c.mount);
        const std::string text = spinnaker->GetMeasurementText().GetString();
        const std::vector<std::string> rows = Block(text, "Measurements");
        ASSERT_GE(rows.size(), 2u) << text;
        EXPECT_EQ(rows[0].rfind("\tLeech length (SLE):\t", 0), 0u);
        EXPECT_EQ(rows[rows.size() - 2], "\tHoist height:\t" + c.hoist) << "mount " << c.mount;
        EXPECT_EQ(rows.back(), c.last) << "mount " << c.mount;
        EXPECT_TRUE(Contains(text, "\tMaximum width (")) << text;
    }
}

TEST(CBasicSailTextReportsTest, BattensLastFirstInBothForms)
{
    TextReportsMain m;
    CSailBatten* lower = m.sail->GetBattenList()[0];
    CSailBatten* upper = m.sail->GetBattenList()[1];
    const std::vector<std::string> rows = ReportLines(m.sail->GetBattenText());
    // An empty line, the heading, the column titles and one row for each of the two battens.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "Battens");
    EXPECT_EQ(rows[2], "\tPosition\tLength\tRoach\tAngle\tLuff\tLeech\tFull");
    // The full batten's length is asked of the batten, not expected to be the 150000 it was made
    // with. The degree sign is the single byte 0xF8. A batten that is not full ends after its last
    // value, with no empty column.
    EXPECT_EQ(rows[3], "\t60.000%\t" + L(upper->GetLength()) + "\t" + L(7000) + "\t85.500\xF8\t" +
                           L(upper->GetLuffPositionAbs(false)) + "\t" + L(upper->GetLeechPositionAbs(false)) + "\tFull");
    EXPECT_EQ(rows[4], "\t20.000%\t" + L(120000) + "\t" + L(5000) + "\t90.000\xF8\t" +
                           L(lower->GetLuffPositionAbs(false)) + "\t" + L(lower->GetLeechPositionAbs(false)));

    // The production sheet lists the same battens in the same order but without the Luff and Leech
    // columns.
    const std::string production = m.sail->GetProductionData(nullptr).GetString();
    const std::vector<std::string> sheet = Block(production, "Battens");
    ASSERT_EQ(sheet.size(), 3u) << production;
    EXPECT_EQ(sheet[0], "\tPosition\tLength\tRoach\tAngle\tFull");
    EXPECT_EQ(sheet[1], "\t60.000%\t" + L(upper->GetLength()) + "\t" + L(7000) + "\t85.500\xF8\tFull");
    EXPECT_EQ(sheet[2], "\t20.000%\t" + L(120000) + "\t" + L(5000) + "\t90.000\xF8");

    // The list is emptied before the battens are deleted, so the sail does not hold pointers to
    // freed objects. With no battens the text is empty and has no heading either.
    m.sail->GetBattenList().clear();
    delete lower;
    delete upper;
    EXPECT_TRUE(m.sail->GetBattenText().IsEmpty());
}

TEST(CBasicSailTextReportsTest, ReefPointsAndTheLuffCurveInBothForms)
{
    TextReportsMain m;
    CSailReefPoint* reef = m.sail->GetReefingPoints()[0];
    const std::string luff = L(reef->GetLuffPosAbs(m.sail.get()));
    const std::string leech = L(reef->GetLeechPosAbs(m.sail.get()));
    // The spacing before Offset differs between the two forms: spaces here, a tab in the
    // production sheet checked below.
    EXPECT_EQ(std::string(m.sail->GetReefText().GetString()),
              "\nReefing Points\n\t 1, Luff: " + luff + " ;  Leech: " + leech + " ;   Offset: " + L(8000) +
                  " ;  Number Eyelets: 4\n");

    CEditableCurve* curve = m.sail->GetLuffCurveData();
    ASSERT_NE(curve, nullptr);
    const int n = curve->GetNumPoints();
    ASSERT_GE(n, 2);
    const std::vector<std::string> rows = ReportLines(m.sail->GetLuffText());
    // Two lines come before the points: the empty one and the heading.
    ASSERT_EQ(rows.size(), static_cast<size_t>(n) + 2);
    EXPECT_EQ(rows[1], "Luff Curve");
    const std::string production = m.sail->GetProductionData(nullptr).GetString();
    EXPECT_TRUE(Contains(production, "\nReefing Points\n\t 1, Luff: " + luff + " ;  Leech: " + leech + " ;  \t Offset: "))
        << production;
    const std::vector<std::string> sheet = Block(production, "Luff Curve");
    // At least n and not exactly n, because the block may run on past the curve's own points.
    ASSERT_GE(sheet.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Both forms list the curve from its last point to its first.
        const Point2d p = curve->GetPoint(n - 1 - i);
        const std::string x = L(std::floor(p.x + 0.5));
        // This text negates the depth before rounding, while the sheet rounds it as it stands.
        // Halves round upwards in both, so a depth of 12.5 gives -12 here and 13 in the sheet.
        // Negating the sheet's rounded value would be off by one at such halves.
        EXPECT_EQ(rows[static_cast<size_t>(i) + 2], "\t" + x + ",\t" + L(std::floor(0.5 - p.y))) << i;
        EXPECT_EQ(sheet[static_cast<size_t>(i)], "\t" + x + ",\t" + L(std::floor(p.y + 0.5))) << i;
    }
}

TEST(CBasicSailTextReportsTest, ProductionSheetBlocksInOrder)
{
    TextReportsMain m;
    // A single percent sign in the caller's extra text must come through as it is: the sheet
    // doubles signs in its own texts but not in this one.
    const CString extra("Made for 5% wind");
    const std::string text = m.sail->GetProductionData(&extra).GetString();
    // The expected start runs through to the Design Data title, which fixes the place of the extra
    // text after the file names. The path's percent sign is doubled here.
    const std::string head = "Design Info\n============================\n\nJob No: J%7\nInitial Design Date: 16/12/2026\n"
                             "Boat: \n Sloop 50%% off\nClient: \n A. Client\nComments: \n 10%% more\n"
                             "Design File: \n /jobs/50%%/main.sai\nProject File: \n /jobs/boat.prj\n"
                             "Made for 5% wind\n\nDesign Data\n";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    // The newlines on both sides make each search match a whole heading line, not the same word
    // inside a row.
    const size_t measurements = text.find("\nMeasurements\n");
    const size_t battens = text.find("\nBattens\n");
    const size_t reefs = text.find("\nReefing Points\n");
    const size_t luff = text.find("\nLuff Curve\n");
    const size_t fanned = text.find("\n\tFanned Luff (@ ");
    EXPECT_TRUE(measurements < battens && battens < reefs && reefs < luff && luff < fanned) << text;
    // The main has no draft stripes, so the sheet leaves out their heading too.
    EXPECT_FALSE(Contains(text, "Draft Stripes"));
    EXPECT_EQ(text.back(), '\n');
}

TEST(CBasicSailTextReportsTest, FannedLuffTableFromTheFoldSetting)
{
    TextReportsMain m;
    SettingsHeld held;
    const std::string text = m.sail->GetFannedLuffText().GetString();
    // The expected fold is 5 percent of the distance between the clew and the mast origin along x,
    // cut down to a whole unit: 500010 apart gives 25000.5 and so 25000. This relies on the 5
    // percent relative fold being in force when the test starts.
    const int extent = static_cast<int>((m.sail->GetClew().x - m.sail->GetOrigin(MAST_MAX_BEND).x) * 5.0 / 100.0);
    const std::vector<std::string> rows = ReportLines(CString(text.c_str()));
    // An empty line, the heading and eleven rows from 100% down to 0%.
    ASSERT_EQ(rows.size(), 13u) << text;
    EXPECT_EQ(rows[1], "\tFanned Luff (@ 5.00% [" + L(extent) + "]) \t\tBefore BSeam");
    EXPECT_EQ(rows[2].rfind("\t100% (", 0), 0u) << rows[2];
    // The luff is laid from the origin: its first point is the last row, at 0 (the
    // offset may carry the sign of a rounding residue).
    EXPECT_EQ(rows.back().rfind("\t0% (" + L(0) + ") :\t", 0), 0u) << rows.back();
    // Reads the number that follows the colon and tab. The tolerance accepts a written -0.000,
    // which a text comparison with 0.000 would refuse.
    EXPECT_NEAR(std::stod(rows.back().substr(rows.back().find(":\t") + 2)), 0.0, 0.0005) << rows.back();
    for (size_t i = 2; i < rows.size(); ++i)
        EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), '\t'), 3) << rows[i];

    // An absolute fold distance is written as a length.
    double position = 20000.0;
    bool relative = false;
    held.settings.SetFannedLuffFoldPosition(position, relative, false);
    // The fold is a global setting that was changed without going through the sail, so the measure
    // is marked dirty by hand before the table is asked for again.
    m.sail->GetMeasure().SetDirty();
    const std::string production = m.sail->GetProductionData(nullptr).GetString();
    EXPECT_TRUE(Contains(production, "\n\tFanned Luff (@ " + L(20000) + " ) \tBefore BSeam\n\t100% (")) << production;
}

TEST(CBasicSailTextReportsTest, DesignDataSectionsChordsCornersAndFannedFoot)
{
    TextReportsMain m;
    const std::string text = m.sail->GetDesignData().GetString();
    const std::vector<CSailSection*>& sections = m.sail->GetSections();
    ASSERT_GE(sections.size(), 3u);
    const std::vector<std::string> rows = Block(text, "Section Data");
    // One row for each section, plus the column titles.
    ASSERT_EQ(rows.size(), sections.size() + 1) << text;
    EXPECT_EQ(rows[0], "\tPosition\tCamber\tDraft\tTwist\tEntry\tExit\tRoach\tFwd Camb\tAft Camb");
    char first[32];
    // Positions are stored as fractions and written in percent with two decimals, so 1.0 reads
    // 100.00%.
    std::snprintf(first, sizeof first, "\t%.2f%%\t ", sections.back()->GetPosition() * 100.0);
    EXPECT_EQ(rows[1].rfind(first, 0), 0u) << "the last section first: " << rows[1];
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), '\t'), 9);

    const GlobalSettings& s = *GetGlobalSettings();
    char luff[64];
    // The chord rows write the converted number with four decimals and then the unit, so the
    // expectation is formatted here and not with L().
    std::snprintf(luff, sizeof luff, "\nChord Data\n\tLuff P : %.4f%s\n\tFoot E : ", s.ToUiUnits(m.sail->GetLuffLength()),
                  s.GetUiUnitStr().GetString());
    EXPECT_TRUE(Contains(text, luff)) << text;
    EXPECT_TRUE(Contains(text, "Include Headboard in Diagonal: Diagonal from "));
    const std::vector<std::string> corners = Block(text, "Corner Angles");
    // No empty line separates the corner angles from the fanned foot, so the block runs on into
    // it.
    ASSERT_EQ(corners.size(), 7u) << "header, three corners, then the fanned foot's heading and two lines";
    EXPECT_EQ(corners[0], "\t\tCorner \tChord");
    EXPECT_EQ(corners[1].rfind("\tTack: \t", 0), 0u);
    // The corner and the chord angle each carry a degree sign, written here as the byte 0xB0 and
    // not the 0xF8 of the batten rows.
    EXPECT_EQ(std::count(corners[2].begin(), corners[2].end(), '\xB0'), 2) << corners[2];
    EXPECT_EQ(corners[4], "Fanned Foot Curve Depths");
    EXPECT_EQ(corners[5], "\t25.0%\t50.0%\t75.0%");
    EXPECT_EQ(std::count(corners[6].begin(), corners[6].end(), '\t'), 3) << corners[6];

    // A gaff main has a fourth corner, so its chords gain the throat and a plain diagonal, and the
    // headboard form of the diagonal goes.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> gaff = boat.Sail(SailKind::GaffMain);
    const std::string chords = gaff->GetDesignChordData().GetString();
    EXPECT_TRUE(Contains(chords, "\tThroat: \t")) << chords;
    EXPECT_TRUE(Contains(chords, "\tDiagonal :\t"));
    EXPECT_FALSE(Contains(chords, "Include Headboard"));
}

TEST(CBasicSailTextReportsTest, ASailWithoutRigLeavesOutTheRigRowsInsteadOfThrowing)
{
    // One type for each set of rig rows: mast rake, forestay with J, and hoist with pole length.
    for (CBasicSail::SailType_t type : {CBasicSail::Main, CBasicSail::Genoa, CBasicSail::Spinnaker}) {
        CBasicSail sail;
        sail.SetSailType(type);
        ASSERT_FALSE(sail.HasRigData());
        std::string text;
        ASSERT_NO_THROW(text = sail.GetMeasurementText().GetString()) << type;
        EXPECT_TRUE(Contains(text, "\nMeasurements\n\t")) << text;
        // All five labels are checked against each type, so a row that strays into another type's
        // report is caught as well.
        for (const char* row : {"Mast rake", "Forestay height", "\tJ:", "Hoist height", "Pole Length"})
            EXPECT_FALSE(Contains(text, row)) << type << ": " << row;
    }
}

TEST(CBasicSailTextReportsTest, EachTypeHasItsTypeLineAndItsOwnRows)
{
    struct Case {
        SailKind kind;
        const char* typeLine;
        const char* firstRow;
        const char* ownRow;
        int sectionColumns;
    };
    // The gaff main and the dhow share a type line and a first row; their own row tells them
    // apart. The last number counts the tabs in a section row: 11 for the asymmetric, 7 for the
    // spinnaker, 9 for the others.
    const Case cases[] = {
        {SailKind::Asym, "Asymmetric", "\tLuff length (SLU):\t", "\tClosest Pt:\t", 11},
        {SailKind::GaffMain, "Gaff - High Aspect Ratio", "\tLuff Geodesic:\t", "\tGirth (50%-50%):\t ", 9},
        {SailKind::Dhow, "Gaff - High Aspect Ratio", "\tLuff Geodesic:\t", "\tDiagonal Girth:\t", 9},
        {SailKind::GaffLow, "Gaff Low Aspect Ratio", "\tLuff Geodesic:\t", "\tHead Geodesic:\t", 9},
        {SailKind::GaffTopsail, "Gaff Topsail", "\tLuff geodesic:\t", "\tIRC Headsail area:\t", 9},
        {SailKind::Spinnaker, "Spinnaker", "\tLeech length (SLE):\t", "\tIRC Spinnaker Area:\t", 7},
    };
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        const std::string text = sail->GetMeasurementText().GetString();
        const std::vector<std::string> lines = ReportLines(CString(text.c_str()));
        ASSERT_GE(lines.size(), 8u) << text;
        EXPECT_EQ(lines[4], c.typeLine) << text;
        EXPECT_EQ(lines[7].rfind(c.firstRow, 0), 0u) << lines[7];
        EXPECT_TRUE(Contains(text, c.ownRow)) << text;
        EXPECT_FALSE(Contains(text, "\tForestay height:\t")) << "a genoa's row only";
        const std::vector<std::string> sections = Block(sail->GetDesignSectionData().GetString(), "Section Data");
        ASSERT_GE(sections.size(), 2u);
        // Titles and values must have the same number of tabs, or the columns would no longer line
        // up.
        EXPECT_EQ(std::count(sections[0].begin(), sections[0].end(), '\t'), c.sectionColumns) << sections[0];
        EXPECT_EQ(std::count(sections[1].begin(), sections[1].end(), '\t'), c.sectionColumns) << sections[1];
    }
}

TEST(CBasicSailTextReportsTest, DraftStripesNumberedFromOneAndSlidesByLocation)
{
    TextReportsMain m;
    // With no stripes the text is empty, without a heading.
    EXPECT_EQ(std::string(m.sail->GetDraftStripesText().GetString()), "");
    m.sail->GetDraftStripes().push_back(new CSailDraftStrip(25.0, 30.0));
    m.sail->GetDraftStripes().push_back(new CSailDraftStrip(75.0, 70.0));
    CSailDraftStrip& first = *m.sail->GetDraftStripes()[0];
    CSailDraftStrip& second = *m.sail->GetDraftStripes()[1];
    CBasicSail* sail = m.sail.get();
    // Stripes are numbered in list order, first to last, unlike the battens, which are written
    // last first.
    EXPECT_EQ(std::string(m.sail->GetDraftStripesText().GetString()),
              "\nDraft Stripes\n\t1, Luff: " + L(first.GetLuffPosAbs(sail)) + " ; Leech: " + L(first.GetLeechPosAbs(sail)) +
                  " ;\n\t2, Luff: " + L(second.GetLuffPosAbs(sail)) + " ; Leech: " + L(second.GetLeechPosAbs(sail)) + " ;\n");

    m.sail->GetFootSlides().SetAllSlidePositions({0.25, 0.5, 0.75}, static_cast<int>(m.sail->GetFootLength()));
    m.sail->GetFootSlides().SetNumber(3);
    const std::string foot = m.sail->GetSlidesText(CSailSlide::Foot).GetString();
    EXPECT_EQ(foot.rfind("\nFoot Slides\n\t 1, Position: ", 0), 0u) << foot;
    // The sail's text must be exactly what the slides of that location write themselves, so the
    // location does nothing but choose the set.
    EXPECT_EQ(foot, std::string(m.sail->GetFootSlides().GetSlidesText(sail).GetString()));
    EXPECT_EQ(std::string(m.sail->GetSlidesText(CSailSlide::Luff).GetString()),
              std::string(m.sail->GetLuffSlides().GetSlidesText(sail).GetString()));
    // A value that stands for no location gives an empty text, not the slides of some other edge.
    for (int other : {-1, 3})
        EXPECT_EQ(std::string(m.sail->GetSlidesText(static_cast<CSailSlide::slide_location_type>(other)).GetString()), "")
            << other;
}

TEST(CBasicSailTextReportsTest, PercentPairsReadLeftToRightBecomeOneSign)
{
    // Each pair is consumed before the next is looked for: in a%%%b the first two signs become one
    // and the third stays, giving a%%b. A lone sign is left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"50%% off", "50% off"}, {"%%%%", "%%"}, {"a%%%b", "a%%b"}, {"5% wind", "5% wind"}, {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(std::string(reporttext::SinglePercents(CString(in)).GetString()), out) << in;
}

TEST(CBasicSailTextReportsTest, DesignDataFileHoldsBothSheetsWithSinglePercentSigns)
{
    TextReportsMain m;
    // With no file the call must simply return.
    m.sail->WriteDesignData(nullptr, nullptr);
    // The sheet copies the extra text as it comes and the file then halves the pairs, so a caller
    // who wants one sign in the file passes two.
    const CString extra("Made for 5%% wind");
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("before\n", file);
    m.sail->WriteDesignData(file, &extra);
    // The file is left open and positioned after the text: the caller may go on.
    std::fputs("after\n", file);
    // Going from writing to reading on one stream needs a repositioning call in between; this one
    // also returns to the start.
    std::rewind(file);
    std::string written;
    // The byte is kept as an int so that the value 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        written.push_back(static_cast<char>(c));
    std::fclose(file);

    // The file is the sheets' text for people on this system: single percent signs, and
    // the degree bytes (248 after an angle, 0xB0 at the corners) and the squared sign in
    // UTF-8; the sheets themselves keep their bytes for printing.
    std::string production = m.sail->GetProductionData(&extra).GetString();
    std::string design = m.sail->GetDesignData().GetString();
    EXPECT_TRUE(Contains(production, "\t85.500\xF8\t")) << "the batten's angle in the sheet";
    // The expected text is worked out here by separate code, not with the report helper, so a
    // fault in the helper cannot hide itself.
    for (std::string* text : {&production, &design}) {
        // Erasing one sign leaves its partner at the same index, and the search goes on behind it.
        // Four signs thus become two and three become two, as reading in pairs requires.
        for (size_t at = text->find("%%"); at != std::string::npos; at = text->find("%%", at + 1))
            text->erase(at, 1);
        // The order matters: 0xF8 turns into C2 B0, so if it came before the 0xB0 pass, its new B0
        // byte would be replaced a second time. For the same reason the search resumes after the
        // inserted bytes, where restarting at the match would loop for ever.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"\xB0", "\xC2\xB0"}, {"\xB2", "\xC2\xB2"},
                                       {"\xF8", "\xC2\xB0"}})
            for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
                text->replace(at, from.size(), to);
    }
    // The two marker lines show that the text starts at the file's current position and that
    // nothing follows the second sheet.
    EXPECT_EQ(written, "before\n" + production + design + "after\n");
    EXPECT_TRUE(platform::IsValidUtf8(written));
    EXPECT_TRUE(Contains(written, "\t85.500\xC2\xB0\t")) << written;
    // Expects the metric unit to be in force, as the areas here are written in square metres.
    EXPECT_TRUE(Contains(written, "m\xC2\xB2")) << written;
    EXPECT_TRUE(Contains(written, "Boat: \n Sloop 50% off\nClient: ")) << written;
    EXPECT_TRUE(Contains(written, "Design File: \n /jobs/50%/main.sai\n"));
    EXPECT_TRUE(Contains(written, "Made for 5% wind\n"));
    EXPECT_FALSE(Contains(written, "%%"));
}
