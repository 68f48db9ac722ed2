// The rig's text report and its sheet block, compared byte for byte.
#include "rig/CRigData.h"

#include "exchange/BasicSpreadSheet.h"
#include "geometry/curves/CEditableCurve.h"
#include "rig/CMastData.h"
#include "rig/CRigSpreader.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the display unit for one test and puts the one found back.
class UiUnitScope {
public:
    // Takes the settings object once and keeps the raw pointer, so constructor and destructor act
    // on the same object. The settings must outlive the scope, and nested scopes must end in
    // reverse order for each to restore the right unit.
    explicit UiUnitScope(GlobalSettings::UiUnits_t unit) : m_settings(GetGlobalSettings())
    {
        // The old unit has to be read before the new one is set, or the destructor would put the
        // test's own unit back.
        m_old = m_settings->GetUiUnits();
        m_settings->SetUiUnits(unit);
    }
    // Runs on a failed ASSERT or an exception as well, so a unit chosen here does not carry over
    // into later tests.
    ~UiUnitScope() { m_settings->SetUiUnits(m_old); }

private:
    GlobalSettings* m_settings;
    GlobalSettings::UiUnits_t m_old;
};

// The cells of one row of the sheet from column 0 to last.
std::vector<std::string> SheetRow(const BasicSpreadSheet& sheet, int x, int last)
{
    // The first index x is the row and y the column, and last is included: a last of 11 gives 12
    // strings. Cells never written come back as empty strings, which lets a test check the gaps
    // too.
    std::vector<std::string> out;
    for (int y = 0; y <= last; ++y)
        out.push_back(sheet.GetCell(x, y, false));
    return out;
}

} // namespace

// Lengths are held at 100000 units to the metre, so a height of 1250000 prints as 12.50 and a rake
// of 30000 as 0.30.
TEST(CRigDataReportTest, TextReportListsHeadlinesSectionsAndSpreadersInMetres)
{
    CRigData rig;
    rig.SetMastHeight(1250000);
    rig.SetMastRake(30000);
    rig.SetBoomHeight(40000);
    rig.SetBoomLength(540000);
    // The "X (m)" column holds the transverse dimension, "Y (m)" the fore-and-aft one.
    rig.GetMastSections() = {{20000, 12000, 0.5}, {15000, 9000, 1.0}};
    // The list holds raw pointers. These two stay valid until the test deletes them itself further
    // down.
    rig.GetSpreaders().push_back(new CRigSpreader(500000, 80000, 0));
    rig.GetSpreaders().push_back(new CRigSpreader(900000, 60000, 0));
    // Sections are numbered from 0 and spreaders from 1. A section's fraction 0.5 prints as 50.00
    // percent, and its 20000 by 12000 comes out as 0.12 then 0.20, the transverse value first.
    const std::string expected = "Mast Height(m):        12.50 \n"
                                 "Mast Rake(m):         0.30 \n"
                                 "Boom Height(m):         0.40 \n"
                                 "Boom Length(m):         5.40 \n"
                                 "\nSections \n"
                                 "           #   Height (%)        X (m)        Y (m) \n\n"
                                 "0        50.00         0.12         0.20\n"
                                 "1       100.00         0.09         0.15\n"
                                 "Spreaders \n"
                                 "           #   Height (m)   Length (m) \n\n"
                                 "1         5.00         0.80\n"
                                 "2         9.00         0.60\n";
    EXPECT_EQ(std::string(rig.GetTextPrint().GetString()), expected);

    rig.GetMastSections().clear();
    // Clearing a vector of raw pointers frees nothing, so the spreaders are deleted first and the
    // list is emptied before the rig is used again.
    for (CRigSpreader* s : rig.GetSpreaders())
        delete s;
    rig.GetSpreaders().clear();
    // With both lists empty the headings and the blank line under each column header must still be
    // printed; just the numbered rows go.
    const std::string headersOnly = "Mast Height(m):        12.50 \n"
                                    "Mast Rake(m):         0.30 \n"
                                    "Boom Height(m):         0.40 \n"
                                    "Boom Length(m):         5.40 \n"
                                    "\nSections \n"
                                    "           #   Height (%)        X (m)        Y (m) \n\n"
                                    "Spreaders \n"
                                    "           #   Height (m)   Length (m) \n\n";
    EXPECT_EQ(std::string(rig.GetTextPrint().GetString()), headersOnly);
}

TEST(CRigDataReportTest, SheetBlockOfOneMastCellByCell)
{
    // In millimetres 100 units make 1, so the rake of 50000 set below is expected as 500.
    UiUnitScope mm(GlobalSettings::UNITS_MM);
    CRigData rig;
    rig.SetMastRake(50000);
    // The lateral curve is half as long as the fore-and-aft one: its offsets are
    // scaled by the fore-and-aft length, so a constant 1000 reads as 2000.
    const double length = rig.GetMastBendDataXZ()->GetPoint(rig.GetMastBendDataXZ()->GetNumPoints() - 1).x;
    Point2d lateral[3] = {Point2d(0, 1000), Point2d(length / 4, 1000), Point2d(length / 2, 1000)};
    rig.GetMastBendDataYZ()->SetPoints(lateral, 3, false);
    // A straight slope shows where along the mast each column is read.
    Point2d foreAndAft[3] = {Point2d(0, 0), Point2d(length / 2, 5000), Point2d(length, 10000)};
    rig.GetMastBendDataXZ()->SetPoints(foreAndAft, 3, false);
    BasicSpreadSheet sheet;
    // Starting away from the origin shows that the block is placed relative to the active cell:
    // columns 0 and 1 have to stay empty in the rows below.
    sheet.SetActiveCell(1, 2, false);
    rig.WriteRigData(sheet);
    // Two rows for the title and the gap, then seven for the one mast: 1 + 2 + 7 is row 10. The
    // column returns to where it started.
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(1 + 2 + 7, 2));
    const std::string none;
    EXPECT_EQ(SheetRow(sheet, 1, 11), (std::vector<std::string>{none, none, "Rig Settings", none, none, none, none, none,
                                                           none, none, none, none}));
    EXPECT_EQ(SheetRow(sheet, 2, 11), std::vector<std::string>(12, none));
    EXPECT_EQ(SheetRow(sheet, 3, 11), (std::vector<std::string>{none, none, "Mast0", none, none, none, none, none, none,
                                                           none, none, none}));
    EXPECT_EQ(SheetRow(sheet, 4, 11), (std::vector<std::string>{none, none, "Mast Rake", "500", "mm", none, none, none,
                                                           none, none, none, none}));
    EXPECT_EQ(SheetRow(sheet, 5, 11), (std::vector<std::string>{none, none, none, none, "0", "12.5%", "25%", "50%", "75%",
                                                           "87.5%", "100%", none}));
    // The slope rises to 10000 units, so at 12.5% it stands at 1250 units, or 12.5 mm, and at 50%
    // at 50 mm. The last column is expected as 0 although the curve ends at 100 mm: the two end
    // columns do not show the curve's own offset.
    EXPECT_EQ(SheetRow(sheet, 6, 11), (std::vector<std::string>{none, none, none, "Mast Bend", "0", "12.5", "25", "50", "75",
                                                           "87.5", "0", "mm"}));
    // The scaled offset of 2000 units prints as 20 mm. The end columns again read 0, although the
    // curve is constant along its whole length.
    EXPECT_EQ(SheetRow(sheet, 7, 11), (std::vector<std::string>{none, none, none, "Lateral Bend", "0", "20", "20", "20",
                                                           "20", "20", "0", "mm"}));
    EXPECT_EQ(SheetRow(sheet, 8, 11), (std::vector<std::string>{none, none, "Mast Length", "17200", "Bend Length", "17200.5",
                                                           "mm", none, none, none, none, none}));
    // The seventh row of the block is left blank and separates it from a following mast.
    EXPECT_EQ(SheetRow(sheet, 9, 11), std::vector<std::string>(12, none));
}

TEST(CRigDataReportTest, EveryExtraMastGetsItsBlockSevenRowsOn)
{
    UiUnitScope metres(GlobalSettings::UNITS_M);
    CRigData rig;
    rig.SetMastRake(30000);
    // Each mast gets a different rake, so a block that read the wrong mast would show in the rake
    // row.
    rig.AddMast()->SetMastRake(20000);
    rig.AddMast()->SetMastRake(10000);
    BasicSpreadSheet sheet;
    rig.WriteRigData(sheet);
    // Two heading rows and three blocks of seven: 2 + 3 * 7 = 23.
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(23, 0));
    const char* const rakes[3] = {"0.3", "0.2", "0.1"};
    for (int i = 0; i < 3; ++i) {
        // The names fall on rows 2, 9 and 16, each with its rake one row below. The blank closing
        // rows are 8, 15 and 22.
        EXPECT_EQ(sheet.GetCell(2 + 7 * i, 0, false), "Mast" + std::to_string(i));
        EXPECT_EQ(SheetRow(sheet, 3 + 7 * i, 2), (std::vector<std::string>{"Mast Rake", rakes[i], "m"}));
        EXPECT_EQ(sheet.GetCell(8 + 7 * i, 0, false), "");
    }
}
