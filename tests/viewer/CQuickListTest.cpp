// The quick list's core under a scripted parent: cell requests and their geometry and
// colours, navigation, type-ahead, tool tips and the in-place edit's records.
#include "viewer/core/CQuickList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace listctl;

namespace {

// A list of fixed 20-pixel rows and the given column widths, nothing scrolled.
class QlFakeView : public QuickListView {
public:
    // Unscrolled, the columns start at 0, 60 and 100 and end at 150. Click points and expected
    // rectangles in the tests follow from this.
    std::vector<int> widths{60, 40, 50};
    std::vector<int> formats{HDF_LEFT, HDF_CENTER, HDF_RIGHT};
    int rows = 5;
    int focused = 0;
    int hot = -1;
    std::vector<int> selectedRows{0};
    bool focus = true;
    bool fullRow = false;
    bool showSelAlways = false;
    bool imageList = false;
    int clientWidth = 300;
    int rowLeft = 0;
    std::vector<int> scrolls;
    std::vector<CRect> invalidated;
    bool editOpen = false;
    CRect editRect;
    std::string editText;
    int focusTaken = 0;

    int RowCount() const override { return rows; }
    int ColumnCount() const override { return static_cast<int>(widths.size()); }
    int ColumnWidth(int c) const override { return widths[static_cast<std::size_t>(c)]; }
    int ColumnFormat(int c) const override { return formats[static_cast<std::size_t>(c)]; }
    bool IsRowSelected(int r) const override
    {
        return std::find(selectedRows.begin(), selectedRows.end(), r) != selectedRows.end();
    }
    int FocusedRow() const override { return focused; }
    int HotRow() const override { return hot; }
    bool HasFocus() const override { return focus; }
    bool FullRowSelect() const override { return fullRow; }
    bool ShowSelectionAlways() const override { return showSelAlways; }
    // Adds up the widths to the left of the column. There is no header here, so row 2 spans y 40
    // to 60.
    CRect CellRect(int r, int c) const override
    {
        int left = rowLeft;
        for (int i = 0; i < c; ++i)
            left += widths[static_cast<std::size_t>(i)];
        return CRect(left, r * 20, left + widths[static_cast<std::size_t>(c)], r * 20 + 20);
    }
    CRect ClientRect() const override { return CRect(0, 0, clientWidth, 200); }
    int TopRow() const override { return 0; }
    int RowsPerPage() const override { return 10; }
    int RowLeft() const override { return rowLeft; }
    bool HasImageList() const override { return imageList; }
    // Images 0 to 2 measure 16 by 16; a higher index, or having no image list, gives an empty
    // size, which is how the core learns that there is nothing to draw.
    CSize ImageSize(int image) const override { return imageList && image < 3 ? CSize(16, 16) : CSize(0, 0); }
    bool EnsureRowVisible(int r) override { return r >= 0 && r < rows; }
    // Only records the distance; the cells stay where they are.
    void ScrollHorizontally(int dx) override { scrolls.push_back(dx); }
    void InvalidateRect(const CRect& r) override { invalidated.push_back(r); }
    void OpenEdit(const CRect& r, int, const std::string& text) override
    {
        editOpen = true;
        editRect = r;
        editText = text;
    }
    std::string EditText() const override { return editText; }
    // Leaves editText in place, so a test can still read it after the edit has closed.
    void CloseEdit() override { editOpen = false; }
    void TakeFocus() override { ++focusTaken; }
};

// A parent that answers from a table of texts and records what it is told.
class QlScriptedParent : public QuickListParent {
public:
    std::vector<std::vector<std::string>> texts;
    bool checkBoxes = false;
    bool editable = true;
    bool refuseColumns = false;
    int beginAnswer = 0;
    std::string replaceText;
    std::vector<QuickListCellClick> clicks;
    std::vector<LabelEditRecord> begins;
    std::vector<LabelEditRecord> ends;
    int editDone = 0;

    // Fills in the record the core has already reset; a row outside the table keeps the reset
    // text. Check boxes appear in column 1 alone, and the tip of 100 characters is longer than the
    // list lets through.
    void GetCell(CQuickList&, CListCellInfo& cell) override
    {
        if (cell.row < static_cast<int>(texts.size()))
            cell.text = texts[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
        cell.editable = editable;
        cell.checkBox = checkBoxes && cell.column == 1;
        cell.toolTip = std::string(100, 't');
    }
    bool CanEnterColumn(CQuickList&, int, int) override { return !refuseColumns; }
    void CellClick(CQuickList&, const QuickListCellClick& c) override { clicks.push_back(c); }
    void EditDone(CQuickList&) override { ++editDone; }
    // The record is stored before the text is replaced, so begins shows what the core sent and not
    // the parent's answer. Returning true prevents the edit.
    bool BeginLabelEdit(CQuickList&, LabelEditRecord& r) override
    {
        begins.push_back(r);
        if (!replaceText.empty())
            r.text = replaceText;
        return beginAnswer == 1;
    }
    void EndLabelEdit(CQuickList&, const LabelEditRecord& r) override { ends.push_back(r); }
};

struct QlFixture : ::testing::Test {
    QlFakeView view;
    QlScriptedParent parent;
    // Declared after the view and the parent it refers to, so it is destroyed before them.
    CQuickList list{view, &parent};
    QlFixture()
    {
        // Rows 1 and 3 both begin with "gen", in different case, which gives the type-ahead two
        // matches to choose between.
        parent.texts = {{"Main", "a", "1"}, {"genoa", "b", "2"}, {"Jib", "c", "3"}, {"Gennaker", "d", "4"},
                        {"mizzen", "e", "5"}};
    }
};

TEST_F(QlFixture, CellRequestsCarryAlignmentAndSelectionRules)
{
    // DT_LEFT is zero, so a left-aligned column shows the bare base format; the other two add
    // their alignment bit to it.
    EXPECT_EQ(list.GetCellInfo(0, 0).textFormat, 0x8024u);
    EXPECT_EQ(list.GetCellInfo(0, 1).textFormat, 0x8024u | DT_CENTER);
    EXPECT_EQ(list.GetCellInfo(0, 2).textFormat, 0x8024u | DT_RIGHT);

    // Selected only in column 0 or with full-row select, and only with the focus or
    // show-selection-always.
    struct Case {
        bool fullRow, focus, always;
        int column;
        bool selected;
    } cases[] = {{false, true, false, 0, true},  {false, true, false, 1, false}, {true, true, false, 1, true},
                 {true, false, false, 1, false}, {true, false, true, 2, true},   {false, false, true, 0, true}};
    // The same view is changed between requests, so this also shows that the selection is worked
    // out anew for each one. In the fourth case full-row select does not help, as neither the
    // focus nor show-selection-always is there.
    for (const Case& c : cases) {
        view.fullRow = c.fullRow;
        view.focus = c.focus;
        view.showSelAlways = c.always;
        EXPECT_EQ(list.GetCellInfo(0, c.column).selected, c.selected) << c.fullRow << c.focus << c.always << c.column;
    }
    // The record is reset for every request.
    EXPECT_EQ(list.GetCellInfo(3, 2).text, "4");
    EXPECT_EQ(list.GetCellInfo(3, 2).image, -1);
    EXPECT_EQ(list.GetCellInfo(3, 2).progressEdge, 10);
}

TEST_F(QlFixture, CheckBoxImageTextAndProgressAreas)
{
    CListCellInfo info;
    const CRect cell(100, 20, 200, 40);
    EXPECT_TRUE(CQuickList::CheckBoxRect(cell, info, true).IsRectNull());
    info.checkBox = true;
    // The box is a square with the cell's height as its side, at the left edge.
    EXPECT_EQ(CQuickList::CheckBoxRect(cell, info, true), CRect(100, 20, 120, 40));
    info.centreCheckBox = true;
    // Centred means (100 - 20) / 2 = 40 pixels in from the left.
    EXPECT_EQ(CQuickList::CheckBoxRect(cell, info, true), CRect(140, 20, 160, 40));
    // With false the rectangle covers everything from the cell's left edge to the end of the box.
    // That is the space taken from the text, which therefore starts at 160.
    EXPECT_EQ(CQuickList::CheckBoxRect(cell, info, false), CRect(100, 20, 160, 40));
    EXPECT_EQ(list.TextRect(cell, info), CRect(160, 20, 200, 40));

    // An image after an uncentred check box, vertically centred in the cell.
    info.centreCheckBox = false;
    info.image = 1;
    EXPECT_TRUE(list.ImageRect(cell, info, true).IsRectNull()) << "no image list";
    view.imageList = true;
    // The view now has an image list and the record says so too; the check above ran with neither
    // set.
    info.hasImageList = true;
    // The image follows the box at x 120, and (20 - 16) / 2 = 2 pixels stay free above and below.
    // The text then starts at 120 + 16 = 136.
    EXPECT_EQ(list.ImageRect(cell, info, true), CRect(120, 22, 136, 38));
    EXPECT_EQ(list.TextRect(cell, info), CRect(136, 20, 200, 40));
    info.image = 7;
    EXPECT_TRUE(list.ImageRect(cell, info, true).IsRectNull()) << "no such image";

    info.image = 1;
    info.progressMaximum = 100;
    const CRect bar = list.ProgressRect(cell, info);
    // Measured against the text area of 136 to 200, the bar is set in by 1 pixel on the left, top
    // and bottom and by 2 on the right. The inner rectangle takes off 2 more on each side.
    EXPECT_EQ(bar, CRect(137, 21, 198, 39));
    EXPECT_EQ(CQuickList::ProgressInnerRect(bar, info), CRect(139, 23, 196, 37));
}

// The width is value * width / maximum, cut to a whole number: 50 * 73 / 100 = 36.5 gives 36.
// Values outside the range are clamped to an empty or full bar, and a maximum of 0 gives an empty
// bar instead of a division by zero.
TEST(CQuickListProgress, FilledWidthInIntegers)
{
    struct Case {
        int value, maximum, width, filled;
    } cases[] = {{50, 100, 73, 36}, {100, 100, 73, 73}, {150, 100, 73, 73}, {0, 100, 73, 0},
                 {-5, 100, 73, 0},  {1, 3, 10, 3},      {5, 0, 73, 0}};
    for (const Case& c : cases) {
        CListCellInfo info;
        info.progressValue = c.value;
        info.progressMaximum = c.maximum;
        EXPECT_EQ(CQuickList::ProgressFillWidth(info, c.width), c.filled) << c.value << "/" << c.maximum;
    }
}

TEST_F(QlFixture, ColoursResolveBySelectionFocusAndNavigation)
{
    CListCellInfo info = list.GetCellInfo(0, 0);
    // The navigation cell of a selected row with the focus.
    EXPECT_EQ(list.Background(info, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_HOTLIGHT}));
    EXPECT_EQ(list.TextColour(info, false, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_HIGHLIGHTTEXT}));
    // With the second argument true, the same cell gets the plain window colour despite being
    // selected and under navigation.
    EXPECT_EQ(list.Background(info, true), (ResolvedColour{ResolvedColour::System, 0, COLOR_WINDOW}));
    // A colour given in the record comes back as a plain value and takes the place of the system
    // colour.
    info.navigationBackgroundColour = 0x463C8C;
    EXPECT_EQ(list.Background(info, false), (ResolvedColour{ResolvedColour::Value, 0x463C8C, 0}));
    EXPECT_TRUE(list.HasFocusRect(info));

    // Off the navigation column: the selected colours, by focus.
    view.fullRow = true;
    // The record has to be requested again after each change to the view, since its selected flag
    // was worked out at the time of the request.
    info = list.GetCellInfo(0, 1);
    EXPECT_EQ(list.Background(info, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_HIGHLIGHT}));
    view.focus = false;
    view.showSelAlways = true;
    info = list.GetCellInfo(0, 1);
    EXPECT_EQ(list.Background(info, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_BTNFACE}));
    EXPECT_EQ(list.TextColour(info, false, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_WINDOWTEXT}));
    // CLR_NONE is passed on as no colour at all, not as a value to paint with.
    info.selectedBackgroundColourNoFocus = CLR_NONE;
    EXPECT_TRUE(list.Background(info, false).IsNone());

    // Hot rows: their text colour; the hot-light background only without navigation.
    view.hot = 2;
    // Row 2 is hot but neither selected nor focused, so the hot colour shows in its text and no
    // focus rectangle is drawn.
    info = list.GetCellInfo(2, 0);
    EXPECT_EQ(list.TextColour(info, false, false), (ResolvedColour{ResolvedColour::System, 0, COLOR_HOTLIGHT}));
    EXPECT_FALSE(list.HasFocusRect(info));
}

TEST(CQuickListText, AmpersandsDoubledForTheDesktopRuleOnly)
{
    // In Win32 text drawing an ampersand marks the next character for underlining, and a doubled
    // one prints as a single one. Each is doubled by itself, so an existing pair becomes four.
    EXPECT_EQ(CQuickList::DoubledAmpersands("Main & Jib &&"), "Main && Jib &&&&");
}

TEST_F(QlFixture, TypeAheadWrapsIgnoresCaseAndDefersWithMinusTwo)
{
    EXPECT_EQ(list.FindItem(0, "GEN"), 1);
    // The search goes forward from the given row, so from row 2 it meets Gennaker before it could
    // wrap round to genoa.
    EXPECT_EQ(list.FindItem(2, "gen"), 3);
    EXPECT_EQ(list.FindItem(4, "gen"), 1) << "wraps past the last row";
    EXPECT_EQ(list.FindItem(99, "j"), 2) << "a start past the end starts at 0";
    // The cell must begin with the search text, not the other way round, so "Main" is no match.
    EXPECT_EQ(list.FindItem(0, "Mainsail"), -1) << "longer than every text";
    list.m_findColumn = 2;
    EXPECT_EQ(list.FindItem(0, "4"), 3);
    list.m_findColumn = -2;
    EXPECT_EQ(list.FindItem(0, "gen"), -1) << "left to the parent";
}

TEST_F(QlFixture, ToolTipIdsAndTextLength)
{
    // The id is row * 1000 + column + 1, here 3000 + 2 + 1. The added 1 keeps the first cell's id
    // from being 0.
    EXPECT_EQ(list.ToolTipId(3, 2), 3003);
    EXPECT_EQ(list.ToolTipId(0, 0), 1);
    EXPECT_EQ(list.ToolTipId(9, 0), -1);
    // The parent offered 100 characters; the list cuts the tip to 80.
    EXPECT_EQ(list.ToolTipText(1, 1).size(), 80u);
    ASSERT_TRUE(list.EditSubItem(1, 0));
    EXPECT_EQ(list.ToolTipId(3, 2), -1) << "no tips while an edit is open";
}

TEST_F(QlFixture, NavigationKeysAndRefusal)
{
    // The key counts as handled even at the first column, where nothing moves. The same holds at
    // the last column and when the parent refuses.
    EXPECT_TRUE(list.OnKeyDown(VK_LEFT));
    EXPECT_EQ(list.GetNavigationColumn(), 0);
    EXPECT_TRUE(list.OnKeyDown(VK_RIGHT));
    EXPECT_TRUE(list.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(list.GetNavigationColumn(), 2);
    EXPECT_TRUE(list.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(list.GetNavigationColumn(), 2);
    EXPECT_TRUE(view.scrolls.empty()) << "the columns fit: nothing scrolls";

    parent.refuseColumns = true;
    EXPECT_TRUE(list.OnKeyDown(VK_LEFT));
    EXPECT_EQ(list.GetNavigationColumn(), 2);

    // A column past the client's right edge scrolls into view.
    parent.refuseColumns = false;
    // Column 1 spans 60 to 100 and no longer fits into 80 pixels. The list scrolls by 60, which
    // brings the column's left edge to 0, and not just by the 20 pixels that stick out.
    view.clientWidth = 80;
    list.TryNavigateToColumn(1);
    ASSERT_EQ(view.scrolls.size(), 1u);
    EXPECT_EQ(view.scrolls[0], 60);

    list.m_navigation = false;
    EXPECT_FALSE(list.OnKeyDown(VK_LEFT)) << "default handling without navigation";
}

TEST_F(QlFixture, ClicksReportCheckBoxesAndChangeNoState)
{
    parent.checkBoxes = true;
    // The cell spans x 60 to 100 and its box the first 20 pixels, so x 65 is on the box and x 95
    // beside it. The list merely reports the click and leaves changing the check to the parent.
    list.OnClick(2, 1, CPoint(65, 45));
    ASSERT_EQ(parent.clicks.size(), 1u);
    EXPECT_TRUE(parent.clicks[0].onCheckBox);
    EXPECT_EQ(list.GetNavigationColumn(), 1);
    list.OnClick(2, 1, CPoint(95, 45));
    EXPECT_FALSE(parent.clicks[1].onCheckBox);
    EXPECT_EQ(list.GetCurrentEdit(), nullptr);

    // A double click on the check box edits nothing; on the text it edits.
    list.OnDoubleClick(2, 1, CPoint(65, 45));
    EXPECT_FALSE(view.editOpen);
    list.OnDoubleClick(2, 1, CPoint(95, 45));
    EXPECT_TRUE(view.editOpen);
}

TEST_F(QlFixture, EditStartsWithParentsTextAndEndsWithKeys)
{
    parent.replaceText = "Renamed";
    // The parent's replacement takes the place of the cell text, and the extra characters are then
    // appended to it.
    ASSERT_TRUE(list.EditSubItem(1, 0, "xy"));
    ASSERT_EQ(parent.begins.size(), 1u);
    EXPECT_EQ(parent.begins[0].text, "genoa");
    // 2048 is the least size offered. The text of 600 characters further down gets four times its
    // length, 2400.
    EXPECT_EQ(parent.begins[0].bufferSize, 2048u);
    EXPECT_EQ(view.editText, "Renamedxy");
    // The cell spans y 20 to 40; the edit sticks out 1 pixel above and 2 below.
    EXPECT_EQ(view.editRect, CRect(0, 19, 60, 42));

    view.editText = "Typed";
    list.OnEditReturn();
    ASSERT_EQ(parent.ends.size(), 1u);
    EXPECT_TRUE(parent.ends[0].hasText);
    EXPECT_EQ(parent.ends[0].text, "Typed");
    EXPECT_EQ(list.GetLastEndKey(), 13);
    EXPECT_FALSE(view.editOpen);

    ASSERT_TRUE(list.EditSubItem(1, 0));
    list.OnEditEscape();
    // Escape sends a record without text, unlike the combo list, which reports the cell's old text
    // again.
    EXPECT_FALSE(parent.ends[1].hasText);
    EXPECT_EQ(list.GetLastEndKey(), 27);

    // The buffer grows with long texts; a parent answering 1 prevents the edit.
    parent.texts[2][0] = std::string(600, 'x');
    parent.beginAnswer = 1;
    parent.replaceText.clear();
    EXPECT_FALSE(list.EditSubItem(2, 0));
    // The parent was asked, and its record is kept, although its answer then prevented the edit.
    EXPECT_EQ(parent.begins.back().bufferSize, 2400u);
    EXPECT_FALSE(view.editOpen);

    // Not editable, or a column under 5 pixels: no edit and no request.
    parent.beginAnswer = 0;
    parent.editable = false;
    // Remembers the number of requests, to show that both refusals below happen before the parent
    // is asked.
    const std::size_t asked = parent.begins.size();
    EXPECT_FALSE(list.EditSubItem(1, 0));
    parent.editable = true;
    view.widths[1] = 4;
    EXPECT_FALSE(list.EditSubItem(1, 1));
    EXPECT_EQ(parent.begins.size(), asked);
}

TEST_F(QlFixture, FocusLossEndsOrTellsTheParentAndAnotherEditEndsTheFirst)
{
    ASSERT_TRUE(list.EditSubItem(0, 0));
    list.OnEditFocusLost();
    EXPECT_EQ(parent.ends.size(), 1u);
    // 0 means that no key ended the edit; Return and Escape leave 13 and 27.
    EXPECT_EQ(list.GetLastEndKey(), 0);

    // From here on a focus loss calls EditDone and leaves the edit running, so the parent has to
    // end it. No end record is sent, and the count stays at 1.
    list.m_endEditOnFocusLoss = false;
    ASSERT_TRUE(list.EditSubItem(0, 0));
    list.OnEditFocusLost();
    EXPECT_EQ(parent.editDone, 1);
    EXPECT_TRUE(view.editOpen) << "the edit stays open";
    EXPECT_EQ(parent.ends.size(), 1u);

    // The edit over row 0 is still open from the step before, so this call has to end it before it
    // can open its own.
    ASSERT_TRUE(list.EditSubItem(3, 0));
    EXPECT_EQ(parent.ends.size(), 2u) << "opening a second edit ends the first";
    EXPECT_EQ(list.GetCurrentEdit()->row, 3);
    list.OnScroll();
    EXPECT_EQ(parent.ends.size(), 3u) << "scrolling ends the edit";
}

TEST_F(QlFixture, TypingStartsAnEditWithTheRepeatedCharacter)
{
    EXPECT_FALSE(list.OnChar('a', 1)) << "editing on typing is off";
    list.m_editOnTyping = true;
    view.focused = 2;
    // A space starts no edit even with editing on typing switched on.
    EXPECT_FALSE(list.OnChar(' ', 1));
    // The second argument is the repeat count. The edit opens on the focused row 2 in the
    // navigation column 0 and appends the character three times to "Jib".
    EXPECT_TRUE(list.OnChar('q', 3));
    EXPECT_EQ(view.editText, "Jibqqq");
}

} // namespace
