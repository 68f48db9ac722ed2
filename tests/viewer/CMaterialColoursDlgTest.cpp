// The material colours dialog's handlers on the reference main: the number of
// materials, names, alpha and colour edits going straight into the sail, the zoom
// slider's label, the preview's fit, user zoom and panel cycling.
#include "viewer/core/CMaterialColoursDlg.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/colourRef.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/demo/ReferenceProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace listctl;

namespace {

// The material list as a table of texts; no editor windows.
class McListView : public ComboListView {
public:
    std::vector<std::pair<std::string, int>> columns;
    int rows = 0;
    std::map<std::pair<int, int>, std::string> texts;
    void SetColumns(const std::vector<std::pair<std::string, int>>& c) override { columns = c; }
    // Forgets the texts as well, so the dialog has to fill the cells again after each change of
    // the row count.
    void SetRowCount(int r) override
    {
        rows = r;
        texts.clear();
    }
    int RowCount() const override { return rows; }
    int TopRow() const override { return 0; }
    int RowsPerPage() const override { return 10; }
    // With no row bounds a click cannot find a cell, so these tests call the list's and the
    // dialog's handlers directly.
    CRect RowBounds(int) const override { return CRect(); }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }
    int ColumnWidth(int c) const override { return columns[static_cast<std::size_t>(c)].second; }
    CRect ClientRect() const override { return CRect(0, 0, 400, 300); }
    void DefaultClick(CPoint, bool, bool) override {}
    bool IsRowFocused(int) const override { return false; }
    void SetRowFocused(int) override {}
    bool HasFocus() const override { return true; }
    void TakeFocus() override {}
    std::string ItemText(int row, int column) const override
    {
        const auto it = texts.find({row, column});
        return it == texts.end() ? std::string() : it->second;
    }
    void SetItemText(int row, int column, const std::string& text) override { texts[{row, column}] = text; }
    bool EnsureRowVisible(int) override { return true; }
    void ScrollHorizontally(int) override {}
    void OpenCombo(const CRect&, int, const std::vector<std::string>&) override {}
    void SelectComboItem(int) override {}
    void OpenEdit(const CRect&, const std::string&) override {}
    std::string EditorText() const override { return {}; }
    void CloseEditor() override {}
};

class McHost : public MaterialColoursHost {
public:
    COLORREF answer = 0;
    bool accept = true;
    COLORREF started = 0;
    std::string label;
    int invalidations = 0;
    // Writes the answer even when it then returns false. A dialog that ignored the return value
    // would therefore take over a cancelled colour and fail the test.
    bool ChooseColour(COLORREF start, COLORREF& chosen) override
    {
        started = start;
        chosen = answer;
        return accept;
    }
    void SetZoomLabel(const std::string& l) override { label = l; }
    void Invalidate() override { ++invalidations; }
};

struct McFixture : ::testing::Test {
    // The order of these members matters: dlg comes last and is destroyed first, while the sail's
    // document, the list, its view and the host still exist.
    CSailglanceDoc doc;
    McListView view;
    // Made without a parent. Attaching the dialog in the constructor is what lets the end of an
    // edit reach it.
    CComboListCtrl list{view, nullptr};
    McHost host;
    CBasicSail* main = nullptr;
    std::unique_ptr<CMaterialColoursDlg> dlg;

    // The steps build on each other: the document must be filled before a sail can be taken from
    // it, and the list and host must be attached before OnInitDialog, which sets the columns, the
    // rows and the zoom label.
    McFixture()
    {
        referenceproject::FillReferenceProject(doc, true);
        main = doc.GetSail(0);
        dlg = std::make_unique<CMaterialColoursDlg>(main);
        dlg->Attach(&list, &host, 1);
        dlg->OnInitDialog();
    }
    // Plays a finished in-place edit: the text is put into the cell first and then reported to the
    // list, which passes it on to the dialog.
    void Edit(int row, int column, const std::string& text)
    {
        view.SetItemText(row, column, text);
        LabelEditRecord record;
        record.row = row;
        record.column = column;
        record.text = text;
        list.OnEndLabelEdit(record);
    }
};

TEST_F(McFixture, OpensWithThePatternsMaterialsInFourColumns)
{
    EXPECT_EQ(dlg->GetNumMaterials(), 3);
    EXPECT_EQ(dlg->GetHiddenItemCount(), 3);
    ASSERT_EQ(view.columns.size(), 4u);
    EXPECT_EQ(view.columns[1], (std::pair<std::string, int>{"Name", 160}));
    EXPECT_EQ(view.rows, 3);
    // The first column counts from 1, so row 2 shows "3".
    EXPECT_EQ(view.ItemText(2, 0), "3");
    EXPECT_EQ(view.ItemText(0, 1), std::string(main->GetMaterialName(0).GetString()));
    // Column 2 shows its material through the cell's background colour.
    EXPECT_EQ(list.CellColour(1, 2), main->GetMaterialColour(1).GetRGB());
    EXPECT_TRUE(list.IsDialogColumn(2));
    EXPECT_TRUE(list.IsReadOnlyColumn(0));
    EXPECT_FALSE(list.IsComboColumn(1));
    EXPECT_EQ(host.label, " 100% ");
}

TEST_F(McFixture, CountsOneToNineOnly)
{
    platform::CapturingMessageSink sink;
    // Each of these falls outside 1 to 9 or is empty, and leaves both the pattern and the list at
    // three. None of them is reported either: the message count after "x" below is still 1.
    for (const char* text : {"0", "10", "12", "", "-1"}) {
        dlg->OnNumberChanged(text);
        EXPECT_EQ(main->GetCuttingPattern()->GetNumMaterials(), 3) << text;
        EXPECT_EQ(view.rows, 3) << text;
    }
    dlg->OnNumberChanged("x");
    EXPECT_EQ(sink.Messages().size(), 1u) << "a text that is no integer is reported";
    EXPECT_EQ(view.rows, 3);
    // An accepted count must reach three places together: the cutting pattern, the rows of the
    // list and the hidden item count.
    dlg->OnNumberChanged("5");
    EXPECT_EQ(main->GetCuttingPattern()->GetNumMaterials(), 5);
    EXPECT_EQ(view.rows, 5);
    EXPECT_EQ(dlg->GetHiddenItemCount(), 5);
}

TEST_F(McFixture, EditsGoStraightIntoTheSail)
{
    Edit(1, 1, "Aramid");
    EXPECT_STREQ(main->GetMaterialName(1).GetString(), "Aramid");

    // A text that is no number becomes alpha 0; the old alpha is not kept.
    Edit(0, 3, "abc");
    EXPECT_EQ(main->GetMaterialColour(0).a, 0.0f);
    Edit(0, 3, "1.5");
    EXPECT_EQ(main->GetMaterialColour(0).a, 1.5f) << "stored unclamped";
    EXPECT_EQ(view.ItemText(0, 3), "1.5") << "the cell keeps what was typed";

    // The colour chooser starts from the colour and keeps the alpha.
    colourRef start = main->GetMaterialColour(2);
    // start is a copy, so the new alpha reaches the sail only when the colour is set again on the
    // next line.
    start.SetAlpha(0.25f);
    main->SetMaterialColour(start, 2);
    host.answer = RGB(10, 200, 30);
    dlg->EditByDialog(list, 2, 2);
    EXPECT_EQ(host.started, start.GetRGB());
    const colourRef& chosen = main->GetMaterialColour(2);
    EXPECT_EQ(chosen.GetRGB(), RGB(10, 200, 30));
    // A COLORREF carries red, green and blue but no alpha, so the dialog must take the alpha from
    // the old colour; otherwise choosing a colour would lose the 0.25.
    EXPECT_EQ(chosen.a, 0.25f);
    EXPECT_EQ(view.ItemText(2, 3), "0.25");
    EXPECT_EQ(list.CellColour(2, 2), RGB(10, 200, 30));

    // A cancelled chooser changes nothing; other columns open no chooser.
    host.accept = false;
    host.answer = RGB(1, 2, 3);
    dlg->EditByDialog(list, 2, 2);
    EXPECT_EQ(main->GetMaterialColour(2).GetRGB(), RGB(10, 200, 30));
    // Cleared so that a call can be seen: material 2 is now RGB(10, 200, 30), and opening the
    // chooser would leave that nonzero value here.
    host.started = 0;
    dlg->EditByDialog(list, 2, 3);
    EXPECT_EQ(host.started, 0u);

    // Closing the dialog (Cancel) leaves every edit in the sail.
    dlg.reset();
    EXPECT_STREQ(main->GetMaterialName(1).GetString(), "Aramid");
}

TEST_F(McFixture, ZoomLabelsTheSlidersSteps)
{
    // The labels are compared with their padding: 10 % has one more leading space than 100 %,
    // which makes the two equally long.
    struct Case {
        int position;
        const char* label;
    } cases[] = {{0, "  10% "}, {4, " 100% "}, {5, " 120% "}, {13, " 1000% "}};
    for (const Case& c : cases) {
        dlg->OnZoomSlider(c.position);
        EXPECT_EQ(host.label, c.label) << c.position;
        EXPECT_EQ(dlg->GetZoomIndex(), c.position);
    }
    // The loop ended on position 13, or 1000 %, so the zoom to be kept is 10.
    dlg->OnZoomSlider(20);
    EXPECT_EQ(dlg->Canvas().GetUserZoom(), 10.0) << "a position off the table keeps the zoom";
}

TEST_F(McFixture, FitPlacesTheFootAboveTheBottomAndCentresTheSpan)
{
    CMaterialColoursWnd& canvas = dlg->Canvas();
    // A new canvas has its fit pending, and the first paint carries it out, since the client size
    // is known only then.
    canvas.Paint(425, 308);
    EXPECT_FALSE(canvas.IsFitPending());
    const Point3i foot = main->GetMaxCurveFootIntersect();
    const Point3i origin = main->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = main->GetClew();
    // The foot belongs 20 pixels above the bottom edge, at 288; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(canvas.ScreenY(foot.z), 308 - 20, 1);
    const int left = canvas.ScreenX(origin.x);
    const int right = canvas.ScreenX(clew.x);
    // A centred span has equal margins, so its two ends add up to the client width. Each end is
    // rounded by itself, hence the tolerance of 2.
    EXPECT_NEAR(left + right, 425, 2);
    // A span shrunk to a point in the middle would pass the centring check, so its width is
    // checked too.
    EXPECT_GT(right - left, 50);

    // Zoom about the centre: the picture's centre stays put.
    const double cx = (212.5 - canvas.m_originX) / canvas.m_zoom;
    dlg->OnZoomSlider(8);
    EXPECT_NEAR((212.5 - canvas.m_originX) / (canvas.m_zoom * canvas.GetUserZoom()), cx, 2.0 / canvas.m_zoom);
}

TEST(CMaterialColoursFit, NoFitForAnEmptySailOrATinyClient)
{
    CSailglanceDoc doc;
    referenceproject::FillReferenceProject(doc, false);
    // Too little width or too little height alone is enough to prevent the fit, and 80 by 80 is
    // still too small.
    for (const auto& size : {std::pair{50, 300}, std::pair{425, 40}, std::pair{80, 80}}) {
        // Each size needs a fresh canvas, as the fit is tried at the first paint and not repeated.
        CMaterialColoursWnd canvas(doc.GetSail(0));
        canvas.Paint(size.first, size.second);
        EXPECT_EQ(canvas.m_zoom, 1.0) << size.first << "x" << size.second;
        EXPECT_EQ(canvas.m_originX, 0);
        EXPECT_EQ(canvas.m_originY, 0);
    }
    // A sail of no width: its foot shrunk to nothing.
    CBasicSail empty;
    empty.SetFootLength(0, false, false);
    // Makes sure of the premise: with the clew directly below the origin's x the span is zero, and
    // no zoom can be worked out from it.
    ASSERT_EQ(empty.GetClew().x, empty.GetOrigin(MAST_MAX_BEND).x);
    CMaterialColoursWnd canvas(&empty);
    canvas.Paint(425, 308);
    EXPECT_EQ(canvas.m_zoom, 1.0);
    EXPECT_FALSE(canvas.IsFitPending()) << "the fit is tried once";
}

TEST_F(McFixture, DoubleClicksCycleAPanelsMaterial)
{
    CMaterialColoursWnd& canvas = dlg->Canvas();
    canvas.Paint(425, 308);
    // The panel areas come from painting; the hit test below searches these screen shapes.
    ASSERT_GE(canvas.PanelAreas().size(), 3u);
    // The middle of a panel in the middle of the sail.
    auto it = canvas.PanelAreas().begin();
    std::advance(it, canvas.PanelAreas().size() / 2);
    const ui_rect& area = **it;
    // The mean of the four corners does not depend on their order, and for a convex panel it lies
    // inside.
    const int x = (area.p[0].x + area.p[1].x + area.p[2].x + area.p[3].x) / 4;
    const int y = (area.p[0].y + area.p[1].y + area.p[2].y + area.p[3].y) / 4;
    CSailZone* zone = nullptr;
    const int panel = canvas.HitTestPanel(x, y, zone);
    ASSERT_EQ(panel, area.panelNum);
    ASSERT_NE(zone, nullptr);
    // Starts with the material before any click. With three materials the panel goes from 0 to 1
    // to 2 and then wraps to 0.
    std::vector<int> seen{zone->GetZoneData().GetMaterial(zone, panel)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(canvas.OnLButtonDblClk(x, y));
        seen.push_back(zone->GetZoneData().GetMaterial(zone, panel));
        // Paints again after each change, so the next double click meets panel areas drawn with
        // the new material.
        canvas.Paint(425, 308);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // Far outside every panel nothing changes.
    EXPECT_FALSE(canvas.OnLButtonDblClk(2, 2));
}

TEST(CMaterialColoursHit, CornerOrdersAndOneCrossing)
{
    // The areas are placed by hand and nothing is painted, so no sail is needed.
    CMaterialColoursWnd canvas(nullptr);
    // A four-cornered area with p0, p1 along the top and p2, p3 along the bottom.
    auto* four = new ui_rect;
    four->p[0] = Point2i(10, 10);
    four->p[1] = Point2i(50, 10);
    // The corners run left to right in both rows, not round the outline. Walking them in index
    // order would cross over in the middle, so the hit test has to reorder them.
    four->p[2] = Point2i(10, 50);
    four->p[3] = Point2i(50, 50);
    four->panelNum = 4;
    canvas.PanelAreas().push_back(four);
    // Six corners: p4 and p5 are the left and right points between them.
    auto* six = new ui_rect(*four);
    // The added points stick out 10 pixels on either side at half height, which turns the copied
    // square into a hexagon.
    six->p[5] = Point2i(60, 30);
    six->p[4] = Point2i(0, 30);
    six->panelNum = 6;
    canvas.PanelAreas().push_back(six);
    CSailZone* zone = nullptr;
    // This point lies in both shapes, and the earlier area wins.
    EXPECT_EQ(canvas.HitTestPanel(30, 40, zone), 4);
    // At y 30 the square ends at x 50 and the hexagon at x 60, so x 55 tells them apart.
    EXPECT_EQ(canvas.HitTestPanel(55, 30, zone), 6) << "inside the six corners only";
    EXPECT_EQ(canvas.HitTestPanel(70, 30, zone), -1);
    EXPECT_EQ(canvas.HitTestPanel(5, 5, zone), -1);
}

} // namespace
