// The sail bar's handlers on a three-sail document whose genoa has a fibre layout,
// with two analysis sets: the lists' cells and row colours, the check boxes, sail
// selection, the angle edits and the material colours button.
#include "viewer/core/CSailChoiceDialogBar.h"

#include "ReferenceDesigns.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "molds/CVSSailMold.h"
#include "sail/CBasicSail.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/demo/ReferenceProject.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace listctl;

namespace {

// Stands in for the window that owns the bar. It records what the bar asks for, so the tests can
// check the calls themselves as well as the document state they leave behind.
class BarTestHost : public SailChoiceBarHost {
public:
    std::map<SailBarList, int> rows;
    std::vector<SailBarList> rowCountCalls;
    std::vector<std::pair<int, int>> redrawn;
    bool sheetEnabled = true;
    bool fibreEnabled = true;
    // The angles start at -1, so a value that ShowAngles never delivered stands out from one it
    // did.
    double sheet = -1, pole = -1, heel = -1;
    int viewsRedrawn = 0;
    bool colourAnswer = true;
    std::vector<CBasicSail*> colourRuns;
    std::vector<int> badEdits;

    void SetRowCount(SailBarList list, int n) override
    {
        rows[list] = n;
        rowCountCalls.push_back(list);
    }
    // Only row and column are kept, so comparisons against this record say nothing about which
    // list was redrawn.
    void RedrawCell(SailBarList, int row, int column) override { redrawn.emplace_back(row, column); }
    void EnableSheetEdit(bool on) override { sheetEnabled = on; }
    void EnableFibreList(bool on) override { fibreEnabled = on; }
    void ShowAngles(double s, double p, double h) override
    {
        sheet = s;
        pole = p;
        heel = h;
    }
    void RedrawAllViews() override { ++viewsRedrawn; }
    // colourAnswer plays the user's choice in the colour dialog: true for OK, false for Cancel.
    bool RunMaterialColours(CBasicSail* sail) override
    {
        colourRuns.push_back(sail);
        return colourAnswer;
    }
    void BadNumber(int id) override { badEdits.push_back(id); }
};

// Sail 0 is the main, 1 the genoa and 2 the spinnaker added here. Only the genoa gets a fibre
// layout from this fixture, so selecting sail 0 or 1 switches the fibre list between its disabled
// and enabled states.
struct BarFixture : ::testing::Test {
    CSailglanceDoc doc;
    CVSSailMold* mold = nullptr;
    CSailFiberLayout layout;
    BarTestHost host;
    // The bar gets its document through a callable and reports to the host, so both are declared
    // before it: they are constructed first and destroyed after it.
    CSailChoiceDialogBar bar{[this] { return &doc; }, host};

    BarFixture()
    {
        referenceproject::FillReferenceProject(doc);
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        // release() gives the sail up to the document. The ampersand in the name lets a test check
        // that the cell text comes through unaltered.
        doc.AddSail(boat.Sail(referencedesigns::SailKind::Spinnaker).release(), nullptr, "Kite & Co");
        CBasicSail* genoa = doc.GetSail(1);
        mold = new CVSSailMold(genoa);
        layout.SetMold(mold);
        // Two bundles give the fibre group list two rows when the genoa is selected: row 0 runs
        // from tack to head, row 1 from clew to head.
        layout.AddNewBundle(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0, 5, 100, false);
        layout.AddNewBundle(CSailFiberBundle::clew, CSailFiberBundle::head, 0, 0, 5, 100, false);
        genoa->SetFiberLayout(&layout);
        // The first set holds an aero result only; the second has no aero result, just an empty
        // structural vector.
        doc.AddAnalysisSet("Light", new AeroMultiSail, nullptr);
        doc.AddAnalysisSet("Fresh", nullptr, new std::vector<StructAnalysisFEM*>);
        bar.OnInitDialog();
    }
    // Members are destroyed in reverse order, so layout goes before doc. Detaching it here keeps
    // the genoa from pointing at a dead layout while the document is torn down. The mold is a raw
    // pointer owned by the fixture, so it is deleted by hand.
    ~BarFixture() override
    {
        doc.GetSail(1)->SetFiberLayout(nullptr);
        delete mold;
    }
    // Asks for a cell the way a list would: Reset names the row and column, then GetCell fills in
    // the same object.
    CListCellInfo Cell(SailBarList list, int row, int column)
    {
        CListCellInfo cell;
        cell.Reset(row, column);
        bar.GetCell(list, cell);
        return cell;
    }
};

TEST_F(BarFixture, TheRelayFillsTheSailAndAnalysisListsButNotTheFibres)
{
    // Drops the calls recorded while the fixture ran OnInitDialog, so the comparison below covers
    // OnDesignChanged alone.
    host.rowCountCalls.clear();
    bar.OnDesignChanged();
    EXPECT_EQ(host.rows[SailBarList::Sails], 3);
    EXPECT_EQ(host.rows[SailBarList::Analyses], 2);
    EXPECT_EQ(host.rowCountCalls, (std::vector<SailBarList>{SailBarList::Sails, SailBarList::Analyses}));

    const CListCellInfo name = Cell(SailBarList::Sails, 2, 0);
    EXPECT_EQ(name.text, "Kite & Co");
    EXPECT_FALSE(name.editable);
    const CListCellInfo shown = Cell(SailBarList::Sails, 2, 1);
    EXPECT_TRUE(shown.checkBox);
    EXPECT_EQ(shown.checkBoxStyle, DFCS_CHECKED);
    // Analysis sets start unchecked.
    EXPECT_EQ(Cell(SailBarList::Analyses, 0, 1).checkBoxStyle, 0u);
    EXPECT_EQ(Cell(SailBarList::Analyses, 1, 2).checkBoxStyle, 0u);
    EXPECT_EQ(Cell(SailBarList::Analyses, 1, 0).text, "Fresh");
}

// Colours depend on whether the row is even or odd: rows 0 and 4 expect identical values, row 1 a
// different set, while the hot text colour is shared. A COLORREF is laid out as 0xBBGGRR, so
// 0x14050A means red 10, green 5, blue 20.
TEST(CSailChoiceBarColours, RowParityTable)
{
    struct Case {
        int row;
        COLORREF text, background, selectedText, selectedBackground, noFocus, navText, navBackground;
    } cases[] = {{0, 0x14050A, 0xFFB4B4, 0x80C8F0, 0x60001E, 0x781414, 0xE6DCC8, 0x463C8C},
                 {1, 0x280A28, 0xFFDCDC, 0x80FAF0, 0x60321E, 0x783C14, 0xE6C8C8, 0x4646A0},
                 {4, 0x14050A, 0xFFB4B4, 0x80C8F0, 0x60001E, 0x781414, 0xE6DCC8, 0x463C8C}};
    for (const Case& c : cases) {
        CListCellInfo cell;
        cell.Reset(c.row, 1);
        CSailChoiceDialogBar::SetRowColours(cell);
        EXPECT_EQ(cell.textColour, c.text) << c.row;
        EXPECT_EQ(cell.backgroundColour, c.background) << c.row;
        EXPECT_EQ(cell.hotTextColour, 0x960AAAu) << c.row;
        EXPECT_EQ(cell.selectedTextColour, c.selectedText) << c.row;
        EXPECT_EQ(cell.selectedBackgroundColour, c.selectedBackground) << c.row;
        EXPECT_EQ(cell.selectedBackgroundColourNoFocus, c.noFocus) << c.row;
        EXPECT_EQ(cell.navigationTextColour, c.navText) << c.row;
        EXPECT_EQ(cell.navigationBackgroundColour, c.navBackground) << c.row;
    }
    // The factor is a whole number and at least 1: 192 against a base of 96 gives 2, while 0 and
    // 72 would divide down to 0 and are raised to 1.
    EXPECT_EQ(DpiFactor(96, 96), 1);
    EXPECT_EQ(DpiFactor(192, 144), 2);
    EXPECT_EQ(DpiFactor(0, 192), 1);
    EXPECT_EQ(DpiFactor(72, 72), 1) << "a factor of 0 would hide every column";
    EXPECT_EQ(CSailChoiceDialogBar::Columns(SailBarList::FibreGroups, 2)[2],
              (std::pair<std::string, int>{"Show All", 150}));
}

TEST_F(BarFixture, SailClicksSelectAndOnlyTheCheckBoxToggles)
{
    // The last flag says whether the click hit the check box. Here it did not, so the row is
    // selected but the sail stays shown and no view is redrawn.
    bar.OnCellClick(SailBarList::Sails, {0, 0, false, false});
    EXPECT_TRUE(doc.IsSailShown(0));
    EXPECT_EQ(bar.GetSelectedSail(), 0);
    EXPECT_EQ(host.viewsRedrawn, 0);
    EXPECT_TRUE(host.sheetEnabled);
    EXPECT_FALSE(host.fibreEnabled) << "the main has no fibre layout";
    EXPECT_EQ(host.rows[SailBarList::FibreGroups], 0);

    // One click on the box does two things: it hides the sail, which was shown, and selects its
    // row. A hidden sail still enables its fibre list.
    bar.OnCellClick(SailBarList::Sails, {1, 1, false, true});
    EXPECT_FALSE(doc.IsSailShown(1));
    EXPECT_EQ(host.viewsRedrawn, 1) << "the sail goes at once";
    EXPECT_EQ(bar.GetSelectedSail(), 1);
    EXPECT_TRUE(host.fibreEnabled);
    EXPECT_EQ(host.rows[SailBarList::FibreGroups], 2);
    EXPECT_EQ(host.sheet, doc.GetSail(1)->GetSheetingAngle());
}

TEST_F(BarFixture, FibreGroupTogglesMarkTheSelectedSailForRebuild)
{
    // Clicks in the fibre list act on the selected sail, so the genoa must be selected first.
    bar.SelectSail(1);
    CSailFiberBundle* group = layout.GetFiberAt(1);
    EXPECT_EQ(Cell(SailBarList::FibreGroups, 1, 2).checkBoxStyle & DFCS_INACTIVE, 0u);
    bar.OnCellClick(SailBarList::FibreGroups, {1, 1, false, true});
    EXPECT_FALSE(group->Show());
    EXPECT_TRUE(doc.GetSailRebuild(1));
    EXPECT_EQ(host.viewsRedrawn, 1);
    // Hiding the group also changes how its show-all box is drawn, so both cells of the row need a
    // redraw.
    EXPECT_EQ(host.redrawn, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_NE(Cell(SailBarList::FibreGroups, 1, 2).checkBoxStyle & DFCS_INACTIVE, 0u)
        << "show-all is inactive while its group is hidden";

    doc.SetSailRebuild(1, false);
    const bool all = group->ShowAll();
    // The group is still hidden from the click above, yet its show-all flag toggles: the inactive
    // style affects the drawing, not the click.
    bar.OnCellClick(SailBarList::FibreGroups, {1, 2, false, true});
    EXPECT_NE(group->ShowAll(), all);
    EXPECT_TRUE(doc.GetSailRebuild(1));

    // A click off the check boxes changes nothing.
    doc.SetSailRebuild(1, false);
    bar.OnCellClick(SailBarList::FibreGroups, {1, 0, false, false});
    EXPECT_FALSE(doc.GetSailRebuild(1));
    // Without a selected sail the fibre cells keep only their colours.
    bar.SelectSail(-1);
    EXPECT_EQ(Cell(SailBarList::FibreGroups, 0, 0).text, "");
    EXPECT_FALSE(host.fibreEnabled);
}

TEST_F(BarFixture, AnalysisTogglesUpdateTheResultModeAndRedrawOncePerClick)
{
    // Sets start unchecked, so this click turns the aero result on and leaves design mode;
    // repeating it turns the result off and brings design mode back.
    bar.OnCellClick(SailBarList::Analyses, {0, 1, false, true});
    EXPECT_TRUE(doc.IsAeroResultShown(0));
    EXPECT_FALSE(doc.IsDesignMode());
    EXPECT_EQ(Cell(SailBarList::Analyses, 0, 1).checkBoxStyle, DFCS_CHECKED);
    EXPECT_EQ(host.viewsRedrawn, 1) << "the result shows at once";
    bar.OnCellClick(SailBarList::Analyses, {0, 1, false, true});
    EXPECT_TRUE(doc.IsDesignMode());
    EXPECT_EQ(host.viewsRedrawn, 2);
    bar.OnCellClick(SailBarList::Analyses, {1, 2, false, true});
    EXPECT_EQ(host.viewsRedrawn, 3);
    // A click beside the check boxes changes nothing and draws nothing.
    bar.OnCellClick(SailBarList::Analyses, {1, 0, false, false});
    EXPECT_EQ(host.viewsRedrawn, 3);
}

TEST_F(BarFixture, OkReadsSheetPoleHeelInOrderAndStopsAtABadEdit)
{
    bar.SelectSail(0);
    // The blanks around the 4 are accepted; the pole angle is checked further down, after the
    // failing edit has left it alone.
    bar.OnOK("12.5", " 4 ", "7");
    EXPECT_DOUBLE_EQ(doc.GetSail(0)->GetSheetingAngle(), 12.5);
    EXPECT_DOUBLE_EQ(doc.GetHeelAngle(), 7.0);
    EXPECT_TRUE(doc.GetRigChanged());

    bar.OnOK("3", "x", "9");
    EXPECT_EQ(host.badEdits, std::vector<int>{CSailChoiceDialogBar::kPoleEdit});
    EXPECT_DOUBLE_EQ(bar.m_sheetAngle, 3.0) << "read before the bad edit";
    EXPECT_DOUBLE_EQ(bar.m_poleAngle, 4.0);
    EXPECT_DOUBLE_EQ(doc.GetHeelAngle(), 7.0) << "read after it: kept";
    // A bad edit stops the reading but not the applying: the 3 read before it still reaches the
    // selected sail.
    EXPECT_DOUBLE_EQ(doc.GetSail(0)->GetSheetingAngle(), 3.0);
}

TEST_F(BarFixture, EditColoursNeedsASelectedSailAndOnlyOkMarksIt)
{
    // Nothing is selected after OnInitDialog, so the button is disabled, and calling its handler
    // directly must not open the dialog either.
    EXPECT_FALSE(bar.IsEditColoursEnabled());
    bar.OnEditColours();
    EXPECT_TRUE(host.colourRuns.empty());

    bar.SelectSail(2);
    EXPECT_TRUE(bar.IsEditColoursEnabled());
    host.colourAnswer = false;
    bar.OnEditColours();
    EXPECT_FALSE(doc.GetSailRebuild(2)) << "Cancel";
    host.colourAnswer = true;
    bar.OnEditColours();
    EXPECT_TRUE(doc.GetSailRebuild(2));
    // The cancelled run is recorded too, so the spinnaker appears twice.
    EXPECT_EQ(host.colourRuns, (std::vector<CBasicSail*>{doc.GetSail(2), doc.GetSail(2)}));

    // A bar whose callable returns no document must survive a selection and keep the button
    // disabled.
    CSailChoiceDialogBar orphan([] { return static_cast<CSailglanceDoc*>(nullptr); }, host);
    orphan.SelectSail(0);
    EXPECT_FALSE(orphan.IsEditColoursEnabled());
}

} // namespace
