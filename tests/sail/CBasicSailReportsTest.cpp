// The sail's corner chord angles, the box of its corners, the foot at a fore-and-aft
// position, the luff factors and limits, the mast carrying it, the pole angle and the
// section reports as comma-separated text.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "TestSails.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ScratchFolder.h"
#include "support/TestRigs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// An upright main without a rig: tack at the origin, luff 1 000 000, foot 400 000
// along x to a clew at the tack's height, no headboard.
void MakeUprightMain(CBasicSail& sail)
{
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(400000, false, false);
    sail.SetHeadBoardWidth(0, false);
    // The clew is placed by its height, not by the leech, so the corners come out at (400000, 0,
    // 0) and (0, 0, 1000000). Tests below use these numbers directly.
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(0);
}

// The user's unit held for one test.
struct UiUnitsHeld {
    GlobalSettings& settings = *GetGlobalSettings();
    // Members initialise in declaration order, before the constructor body, so this holds the unit
    // in force before the new one is set.
    GlobalSettings::UiUnits_t old = settings.GetUiUnits();
    explicit UiUnitsHeld(GlobalSettings::UiUnits_t units) { settings.SetUiUnits(units); }
    // Also runs when a failed ASSERT returns early from the test, so the changed unit does not
    // leak into later tests.
    ~UiUnitsHeld() { settings.SetUiUnits(old); }
};

std::string ReadReport(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are on disk, which the report comparison depends on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The space before the newline is part of the expected text.
const char* const kHeader = "Position, Camber, Draft, Twist, Entry Angle, Exit Angle, Roach \n";

} // namespace

TEST(CBasicSailReportsTest, ChordAnglesOfAnUprightMainCloseTheTriangle)
{
    CBasicSail sail;
    MakeUprightMain(sail);
    // The angles below are worked out from exactly this triangle, so the test stops if the corners
    // differ.
    ASSERT_EQ(sail.GetClew(), Point3i(400000, 0, 0));
    ASSERT_EQ(sail.GetHeadAft(), Point3i(0, 0, 1000000));
    // The throat starts at 1 so that the zero expected later must have been written by the call.
    double tack = 0, clew = 0, head = 0, throat = 1;
    sail.GetCornerChordAngles(tack, clew, head, throat);
    // The corner at the tack is a right angle. With about 1.1903 at the clew and 0.3805 at the
    // head, the three add up to pi.
    EXPECT_NEAR(tack, 1.570796326794895, 1e-12);
    EXPECT_NEAR(clew, std::atan2(1000000.0, 400000.0), 1e-12);
    EXPECT_NEAR(head, std::atan2(400000.0, 1000000.0), 1e-12);
    EXPECT_EQ(throat, 0.0);
}

TEST(CBasicSailReportsTest, TheBoxIsWidenedByTheCornersAndAZeroSeedKeepsTheOrigin)
{
    CBasicSail sail;
    MakeUprightMain(sail);
    sail.SetLuffLength(1000000, false);
    Point3i lo(0, 0, 0);
    Point3i hi(0, 0, 0);
    // Both points are input and output: the box grows from what they hold on entry.
    sail.GetBoundingBox(lo, hi);
    EXPECT_EQ(lo, Point3i(0, 0, 0));
    EXPECT_EQ(hi, Point3i(400000, 0, 1000000));
    // A seed beyond the sail stays in the box.
    Point3i far(-50, 9000000, 7);
    // Copied before the call changes the first point, so both ends of the box start from the same
    // seed.
    Point3i farHi(far);
    sail.GetBoundingBox(far, farHi);
    // Each axis is taken separately: x keeps the seed's -50, while y falls from 9000000 to 0 and z
    // from 7 to 0.
    EXPECT_EQ(far, Point3i(-50, 0, 0));
    EXPECT_EQ(farHi, Point3i(400000, 9000000, 1000000));
}

TEST(CBasicSailReportsTest, TheFootAtXIsOnTheFootBetweenTackAndClewAndZeroOutside)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The crossing builds the dirty sail itself; the expected foot is read after it.
    const Point3i before = sail->GetFootAtX(-100000000);
    // The zero point stands for no crossing, so a caller cannot tell it from a foot point at the
    // origin.
    EXPECT_EQ(before, Point3i(0, 0, 0));
    int n = 0;
    // The caller owns the returned array and must free it with delete[]; n receives its length.
    std::unique_ptr<Point3i[]> foot(sail->GetFootPoints(n));
    ASSERT_GE(n, 2);
    const int mid = (foot[0].x + foot[n - 1].x) / 2;
    const Point3i at = sail->GetFootAtX(mid);
    EXPECT_EQ(at.x, mid);
    // The foot may curve away from the line between its ends, so z gets a margin of 20000 units,
    // which is 200 mm.
    EXPECT_GE(at.z, std::min(foot[0].z, foot[n - 1].z) - 20000);
    EXPECT_LE(at.z, std::max(foot[0].z, foot[n - 1].z) + 20000);
    // Min and max are used so that the check does not depend on which end of the foot has the
    // smaller x.
    for (int outside : {std::min(foot[0].x, foot[n - 1].x) - 1000, std::max(foot[0].x, foot[n - 1].x) + 1000})
        EXPECT_EQ(sail->GetFootAtX(outside), Point3i(0, 0, 0)) << outside;
}

TEST(CBasicSailReportsTest, TheMastBendFactorIsTheLargestBendOverTheLuff)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    EXPECT_EQ(sail.computeF1(), 0.0);
    CRigData rig;
    testrigs::Bend(rig, 30000.0);
    sail.SetRigData(rig);
    // 30000 of bend over a luff of 1000000 gives 0.03; the tolerance allows 100 units of bend.
    EXPECT_NEAR(sail.computeF1(), 0.03, 1e-4);
    sail.SetLuffLength(0, false);
    // A zero luff gives 0 instead of a division by zero.
    EXPECT_EQ(sail.computeF1(), 0.0);
}

TEST(CBasicSailReportsTest, TheFannedLuffFactorIsItsLargestOffsetOverTheLuff)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    const double f2 = sail->computeF2();
    int n = 0;
    const Point2d* fanned = sail->GetMeasure().ComputeFannedLuff(n);
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        largest = std::max(largest, std::fabs(fanned[i].y));
    // Without this, two zero results would agree and the comparison below would prove nothing.
    EXPECT_GT(largest, 0.0);
    EXPECT_DOUBLE_EQ(f2, largest / sail->GetLuffLength());
}

TEST(CBasicSailReportsTest, TheGenoaAreaLimitNeedsARig)
{
    CBasicSail sail;
    // Starts at 5 to show that a failing call still resets the output to 0.
    double area = 5.0;
    EXPECT_FALSE(sail.GetGenoaSailAreaLimit(area));
    EXPECT_EQ(area, 0.0);
    CRigData rig;
    rig.SetForestayHeight(1400000);
    rig.SetForestayBase(450000);
    sail.SetRigData(rig);
    EXPECT_TRUE(sail.GetGenoaSailAreaLimit(area));
    EXPECT_DOUBLE_EQ(area, 1400000 * 0.765 * 450000);
}

TEST(CBasicSailReportsTest, TheLuffBelowTheTackSpansTheTackHeight)
{
    CBasicSail sail;
    MakeUprightMain(sail);
    sail.SetTackHeight(20000);
    // The luff is upright, so its extension down from the tack is exactly as long as the tack is
    // high.
    EXPECT_DOUBLE_EQ(sail.GetForestayToTack(), 20000.0);
    sail.SetLuffLength(0, false);
    // A luff of zero length has no direction to extend, and the result is 0.
    EXPECT_EQ(sail.GetForestayToTack(), 0.0);
}

TEST(CBasicSailReportsTest, TheCarryingMastFollowsTheTypeAndTheMount)
{
    // Types 0, 4, 5 and 9 give their own mount, while 2, 3 and 7 give mast 0 whatever the mount.
    // Type 1 depends on the flag: with mount 2 it gives 2 as a fisherman and 0 otherwise.
    const struct {
        int type;
        bool fisherman;
        int mount;
        int mast;
    } cases[] = {{0, false, 2, 2}, {4, false, 1, 1}, {5, false, 1, 1}, {9, false, 3, 3}, {1, true, 2, 2},
                 {1, false, 2, 0}, {2, false, 2, 0}, {3, false, 1, 0},  {7, false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CBasicSail sail;
        sail.SetSailType(static_cast<CBasicSail::SailType_t>(c.type));
        sail.SetIsFisherman(c.fisherman);
        sail.SetRigMount(c.mount);
        EXPECT_EQ(sail.GetMastIndex(), c.mast);
    }
}

TEST(CBasicSailReportsTest, OnlyASpinnakersPoleAngleMarksItsRig)
{
    for (auto type : {CBasicSail::Spinnaker, CBasicSail::Asym, CBasicSail::Main}) {
        CRigData rig;
        CBasicSail sail;
        sail.SetSailType(type);
        sail.SetRigData(rig);
        // Cleared after the sail is set up, so that a mark seen later can come only from the pole
        // angle.
        rig.ClearGeomChanged();
        sail.SetSpinPoleAngle(12.5);
        EXPECT_EQ(sail.GetSpinPoleAngle(), 12.5);
        EXPECT_EQ(rig.IsGeomChanged(), type != CBasicSail::Main) << type;
    }
}

// A report for people: its degree signs in UTF-8, as the screen shows them.
TEST(CBasicSailReportsTest, TheSectionReportWritesEachSectionWithUtf8DegreeSigns)
{
    UiUnitsHeld mm(GlobalSettings::UNITS_MM);
    CBasicSail sail;
    testsails::RemoveSections(sail);
    // The arguments are not in column order: the position 0.25 comes sixth but prints first as
    // 25.00%. The roach 1500 prints as 15.000mm, so a millimetre is 100 units.
    sail.GetSections().push_back(new CSailSection(sail, 12.5, 45.0, 3.25, 20.0, -10.0, 0.25, 1500));
    sail.GetSections().push_back(new CSailSection(sail, 8.0, 50.0, 12.0, 15.5, -6.125, 0.8, 0));
    const std::string expected = std::string(kHeader) +
                                 "25.00%, 12.500%, 45.000%, 3.250°, 20.000°, -10.000°, 15.000mm \n"
                                 "80.00%, 8.000%, 50.000%, 12.000°, 15.500°, -6.125°, 0.000mm \n";
    // The numbers and the degree sign do not follow the host's locale.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old != nullptr ? old : "C";
    // If the host lacks this locale the call fails and changes nothing, and the check then runs
    // under the previous one.
    std::setlocale(LC_ALL, "de_DE.utf8");
    std::ostringstream out;
    out.imbue(std::locale::classic());
    sail.WriteSectionDataCSV(out);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(out.str(), expected);

    testsupport::ScratchFolder folder;
    const std::string path = folder / "sections.csv";
    ASSERT_TRUE(sail.WriteSectionDataCSV(path.c_str()));
    // The file form ends its lines with CR LF where the stream form writes LF alone, so the
    // expected text is converted.
    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ReadReport(path), crlf);
}

TEST(CBasicSailReportsTest, AReportThatCannotBeWrittenLeavesNothingBehind)
{
    CBasicSail sail;
    testsupport::ScratchFolder folder;
    // The folder "missing" does not exist, so the file cannot be opened.
    EXPECT_FALSE(sail.WriteSectionDataCSV((folder / "missing/sections.csv").c_str()));
    EXPECT_FALSE(sail.WritePredictedSectionDataCSV((folder / "missing/sections.csv").c_str()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(CBasicSailReportsTest, ThePredictedReportPutsThePredictedShapeBesideTheDesignedPosition)
{
    UiUnitsHeld metres(GlobalSettings::UNITS_M);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->GetSurface(0.0);
    std::ostringstream designed;
    std::ostringstream predicted;
    sail->WriteSectionDataCSV(designed);
    sail->WritePredictedSectionDataCSV(predicted);
    std::istringstream a(designed.str());
    std::istringstream b(predicted.str());
    std::string la;
    std::string lb;
    ASSERT_TRUE(std::getline(a, la) && std::getline(b, lb));
    // getline strips the newline, so it is put back before comparing with the header.
    EXPECT_EQ(la + "\n", kHeader);
    EXPECT_EQ(la, lb);
    for (CSailSection* s : sail->GetSections()) {
        ASSERT_TRUE(std::getline(a, la) && std::getline(b, lb));
        char fields[64];
        // The prefix stops after the twist; the predicted entry and exit angles are not checked
        // here.
        std::snprintf(fields, sizeof fields, "%.2f%%, %.3f%%, %.3f%%, %.3f°, ", s->GetPosition() * 100,
                      s->GetPredictedCamber(), s->GetPredictedDraft(), s->GetTwist());
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(lb.rfind(fields, 0), 0u) << lb;
        // Position and roach are the designed ones.
        EXPECT_EQ(la.substr(0, la.find(',')), lb.substr(0, lb.find(',')));
        // From the last comma on, a row holds only the roach.
        EXPECT_EQ(la.substr(la.rfind(',')), lb.substr(lb.rfind(',')));
    }
    // After the header and one row per section nothing may follow.
    EXPECT_FALSE(std::getline(b, lb));
}
