// The combo list's core under a scripted parent: the cell hit test, the editors each
// column opens, the drop-down's size, scrolling to a column, the character filter and
// paste, the end of an edit, cell colours, and the editors shared between lists.
#include "viewer/core/CComboListCtrl.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace listctl;

namespace {

// Rows of 20 pixels below a 20-pixel header, columns 30, 100, 8 and 60 wide.
class ClFakeView : public ComboListView {
public:
    // In an unscrolled row the columns start at 0, 30, 130 and 138 and end at 198, the right edge
    // RowBounds returns. The click points in the tests depend on these numbers, so changing a
    // width means changing them as well.
    std::vector<int> widths{30, 100, 8, 60};
    int rows = 3;
    int clientRight = 300;
    int focusedRow = -1;
    bool checkBoxes = false;
    std::map<int, bool> checks;
    bool toggleOnClick = false;
    std::map<std::pair<int, int>, std::string> texts;
    std::vector<int> scrolls;
    int defaultClicks = 0;
    bool focus = false;
    // The open editor.
    enum { None, Combo, Edit } open = None;
    CRect editorRect;
    int dropWidth = 0;
    // Starts at a value that is neither an index nor the usual -1 for no selection, so a test can
    // tell whether SelectComboItem was called.
    int comboSelection = -2;
    std::string editorText;

    int RowCount() const override { return rows; }
    int TopRow() const override { return 0; }
    int RowsPerPage() const override { return 8; }
    // Row 1 spans y 40 to 60. Rows outside the list give an empty rectangle.
    CRect RowBounds(int row) const override
    {
        if (row < 0 || row >= rows)
            return CRect();
        return CRect(0, 20 + 20 * row, 198, 40 + 20 * row);
    }
    int ColumnCount() const override { return static_cast<int>(widths.size()); }
    int ColumnWidth(int c) const override { return widths[static_cast<std::size_t>(c)]; }
    CRect ClientRect() const override { return CRect(0, 0, clientRight, 200); }
    bool HasCheckBoxes() const override { return checkBoxes; }
    bool GetCheck(int row) const override { return checks.count(row) && checks.at(row); }
    // Does one of two things, as toggleOnClick says: flips the row's check or focuses the row,
    // never both. The row comes from integer division, so y 45 gives 25 / 20 = 1.
    void DefaultClick(CPoint point, bool, bool) override
    {
        ++defaultClicks;
        const int row = (point.y - 20) / 20;
        if (toggleOnClick)
            checks[row] = !GetCheck(row);
        else
            focusedRow = row;
    }
    bool IsRowFocused(int row) const override { return row == focusedRow; }
    void SetRowFocused(int row) override { focusedRow = row; }
    bool HasFocus() const override { return focus; }
    void TakeFocus() override { focus = true; }
    std::string ItemText(int row, int column) const override
    {
        const auto it = texts.find({row, column});
        return it == texts.end() ? std::string() : it->second;
    }
    void SetItemText(int row, int column, const std::string& text) override { texts[{row, column}] = text; }
    bool EnsureRowVisible(int row) override { return row >= 0 && row < rows; }
    // Records the distance without moving any cell, so later rectangles are still the unscrolled
    // ones.
    void ScrollHorizontally(int dx) override { scrolls.push_back(dx); }
    // Leaves editorText as it was; tests set that field by hand to play the user's typing before
    // they send a key.
    void OpenCombo(const CRect& rect, int width, const std::vector<std::string>&) override
    {
        open = Combo;
        editorRect = rect;
        dropWidth = width;
    }
    void SelectComboItem(int index) override { comboSelection = index; }
    void OpenEdit(const CRect& rect, const std::string& text) override
    {
        open = Edit;
        editorRect = rect;
        editorText = text;
    }
    std::string EditorText() const override { return editorText; }
    void CloseEditor() override { open = None; }
};

class ClScriptedParent : public ComboListParent {
public:
    std::vector<std::string> choices;
    std::vector<LabelEditRecord> ends;
    std::vector<std::pair<int, int>> dialogs;
    void GetComboList(CComboListCtrl&, int, std::vector<std::string>& out) override { out = choices; }
    void EndEdit(CComboListCtrl&, int, const LabelEditRecord& r) override { ends.push_back(r); }
    void EditByDialog(CComboListCtrl&, int row, int column) override { dialogs.emplace_back(row, column); }
};

struct ClFixture : ::testing::Test {
    ClFakeView view;
    ClScriptedParent parent;
    // Declared after the view and the parent it refers to, so it is destroyed first. That matters
    // because a list that goes away with an open edit still closes it through its view.
    CComboListCtrl list{view, &parent};
    ClFixture()
    {
        // Row 1 alone has texts; other cells read as empty. Column 3 gets no setting below and so
        // opens the plain edit.
        view.texts[{1, 1}] = "Dacron";
        view.texts[{1, 3}] = "0.50";
        list.SetComboColumn(1, true);
        list.SetDialogColumn(2, true);
        list.SetReadOnlyColumn(0, true);
    }
};

TEST_F(ClFixture, HitTestTakesBothColumnEdgesAndNothingBesideTheCells)
{
    // A shared edge belongs to the column on its left: x 30 is still column 0 and x 31 the first
    // of column 1. The misses are y 85, below the last row's end at 80, and y 10, in the header.
    struct Case {
        int x, y;
        bool hit;
        int row, column;
    } cases[] = {{0, 25, true, 0, 0},  {30, 25, true, 0, 0},  {31, 25, true, 0, 1}, {130, 45, true, 1, 1},
                 {197, 65, true, 2, 3}, {10, 85, false, 0, 0}, {10, 10, false, 0, 0}};
    for (const Case& c : cases) {
        int row = -1;
        int column = -1;
        EXPECT_EQ(list.HitTestCell(CPoint(c.x, c.y), row, column), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        }
    }
    // Below the last row: not even the selection changes.
    list.OnLButtonDown(CPoint(10, 150), false, false);
    EXPECT_EQ(view.defaultClicks, 0);
}

TEST_F(ClFixture, ColumnsOpenTheirEditors)
{
    parent.choices = {"Aramid", "Dacron", "dacron light"};
    // The point is row 1, column 1, holding "Dacron". Index 1 matches; "dacron light" stands later
    // in the list and is not taken.
    list.OnLButtonDown(CPoint(60, 45), false, false);
    ASSERT_EQ(view.open, ClFakeView::Combo);
    EXPECT_EQ(view.comboSelection, 1) << "the first choice beginning with the cell text";
    // Three choices: 13 rows below the cell; 2.5 times as wide.
    EXPECT_EQ(view.editorRect, CRect(30, 40, 130, 60 + 13 * 20));
    EXPECT_EQ(view.dropWidth, 250);
    // More choices do not always mean a taller list: 9 choices give 19 rows, but 12 give 11.
    EXPECT_EQ(CComboListCtrl::DropDownRows(12), 11);
    EXPECT_EQ(CComboListCtrl::DropDownRows(9), 19);

    // Return stores the choice and tells the parent.
    view.editorText = "Aramid";
    // The key goes to the shared combo, which finds the list it is open over and ends the edit
    // there.
    CInPlaceCombo::GetInstance()->OnChar(VK_RETURN);
    EXPECT_EQ(view.open, ClFakeView::None);
    ASSERT_EQ(parent.ends.size(), 1u);
    EXPECT_EQ(view.ItemText(1, 1), "Aramid");

    list.OnLButtonDown(CPoint(160, 45), false, false);
    ASSERT_EQ(view.open, ClFakeView::Edit);
    EXPECT_EQ(view.editorText, "0.50");
    // Drops the edit by hand instead of ending it. No key is sent, and clearing m_list leaves the
    // shared edit pointing at no list for the clicks that follow.
    view.open = ClFakeView::None;
    CInPlaceEditComboList::GetInstance()->m_list = nullptr;

    // A dialog column asks the parent; read-only opens nothing.
    list.OnLButtonDown(CPoint(133, 45), false, false);
    // x 133 falls in the 8-pixel column 2, which runs from 130 to 138.
    EXPECT_EQ(parent.dialogs, (std::vector<std::pair<int, int>>{{1, 2}}));
    list.OnLButtonDown(CPoint(10, 45), false, false);
    EXPECT_EQ(view.open, ClFakeView::None);
}

TEST_F(ClFixture, ModifierClicksAndCheckBoxTogglesOnlySelect)
{
    // Either flag alone holds the editor back, while the view's default click still runs for both,
    // hence the count of 2.
    list.OnLButtonDown(CPoint(160, 45), true, false);
    list.OnLButtonDown(CPoint(160, 45), false, true);
    EXPECT_EQ(view.open, ClFakeView::None);
    EXPECT_EQ(view.defaultClicks, 2);

    view.checkBoxes = true;
    view.toggleOnClick = true;
    // Row 1 already has the focus from the two clicks above, so a missing focus cannot be why no
    // editor opens. What sets this click apart is that the row's check changes during the default
    // click.
    list.OnLButtonDown(CPoint(160, 45), false, false);
    EXPECT_TRUE(view.GetCheck(1));
    EXPECT_EQ(view.open, ClFakeView::None) << "a toggling click opens no editor";
}

TEST_F(ClFixture, EscapeRestoresThePreviousTextAndStillReports)
{
    view.focusedRow = 1;
    list.OnLButtonDown(CPoint(160, 45), false, false);
    ASSERT_EQ(view.open, ClFakeView::Edit);
    // Stands for typing. Escape must discard this and report the text the cell had when the edit
    // opened.
    view.editorText = "0.75";
    CInPlaceEditComboList::GetInstance()->OnKeyDown(VK_ESCAPE);
    ASSERT_EQ(parent.ends.size(), 1u);
    EXPECT_EQ(parent.ends[0].text, "0.50");
    EXPECT_EQ(view.ItemText(1, 3), "0.50");
    // The fake starts without the focus, so the list must have asked for it along the way.
    EXPECT_TRUE(view.focus);

    // The combo over an empty cell stores the empty text again.
    list.OnLButtonDown(CPoint(60, 25), false, false);
    ASSERT_EQ(view.open, ClFakeView::Combo);
    view.editorText = "Aramid";
    CInPlaceCombo::GetInstance()->OnChar(VK_ESCAPE);
    // The record is the telling check here: an absent cell also reads as empty, so the stored text
    // alone would not show that "Aramid" was dropped.
    EXPECT_EQ(parent.ends.back().text, "");
    EXPECT_EQ(view.ItemText(0, 1), "");
}

TEST_F(ClFixture, NarrowComboColumnsOpenNothing)
{
    list.SetComboColumn(2, true);
    // The dialog setting from the fixture is removed, which leaves the width of 8 pixels as the
    // reason for refusing.
    list.SetDialogColumn(2, false);
    EXPECT_EQ(list.ShowInPlaceCombo(1, 2, {"a"}, "", -1), nullptr);
    EXPECT_EQ(view.open, ClFakeView::None);
}

TEST_F(ClFixture, ScrollToColumnBringsTheCellIntoTheClient)
{
    view.clientRight = 150;
    CRect rect(0, 20, 198, 40);
    // Column 3 ends at 198, which is 48 past the client's right edge of 150. The list scrolls by
    // 48 and shifts the caller's rectangle, narrowing it to the cell: 138 - 48 = 90 up to 150.
    EXPECT_EQ(list.ScrollToColumn(3, rect), 138 + 60 - 150);
    EXPECT_EQ(rect, CRect(90, 20, 150, 40));
    view.clientRight = 300;
    // The row starts 100 pixels left of the client, so column 1 starts at -100 + 30 = -70.
    // Scrolling by -70 brings its left edge to 0.
    CRect left(-100, 20, 98, 40);
    EXPECT_EQ(list.ScrollToColumn(1, left), -70) << "a column left of the client scrolls by its position";
    EXPECT_EQ(left, CRect(0, 20, 100, 40));
    CRect inside(0, 20, 198, 40);
    EXPECT_EQ(list.ScrollToColumn(1, inside), 0);
}

TEST(CComboListFilter, CharactersAndPastes)
{
    // Declared first so that it is in place for the whole test and collects the beeps.
    platform::CapturingMessageSink sink;
    CInPlaceEditComboList edit;
    edit.m_validChars = "0123456789.";
    EXPECT_TRUE(edit.FilterChar('7'));
    // These are the codes of Ctrl+C, backspace, Ctrl+V and Ctrl+X. They pass although m_validChars
    // lacks them; otherwise a filtered edit could not be corrected, copied from or pasted into.
    for (int control : {3, 8, 22, 24})
        EXPECT_TRUE(edit.FilterChar(control)) << control;
    EXPECT_FALSE(edit.FilterChar('a'));
    EXPECT_EQ(sink.Beeps().size(), 1u);
    EXPECT_TRUE(edit.PasteAllowed("1.5"));
    // One foreign character, the comma, refuses the whole paste. An empty text has none and is
    // allowed.
    EXPECT_FALSE(edit.PasteAllowed("1,5"));
    EXPECT_TRUE(edit.PasteAllowed(""));
    EXPECT_EQ(sink.Beeps().size(), 1u) << "a refused paste makes no sound";

    // Without valid characters everything is typed and pasted.
    edit.m_validChars.clear();
    EXPECT_TRUE(edit.FilterChar('a'));
    EXPECT_TRUE(edit.PasteAllowed("any text, 1,5"));
}

TEST(CComboListColours, TableKeepsLinearPlacesAndIgnoresOutside)
{
    ClFakeView view;
    CComboListCtrl list(view, nullptr);
    // Two rows of three columns. A cell's entry is row * columns + column, so (1, 2) is entry 5,
    // while row 2 lies outside: setting it does nothing and reading it gives no value. Entries
    // inside that were never set read as white.
    list.SetCellColourTableSize(2, 3);
    list.SetCellColour(1, 2, 0x123456);
    list.SetCellColour(2, 0, 0x654321);
    EXPECT_EQ(list.CellColour(1, 2), 0x123456u);
    EXPECT_EQ(list.CellColour(0, 0), 0xFFFFFFu);
    EXPECT_FALSE(list.CellColour(2, 0).has_value());
    // Resizing to three rows of two keeps the entries in line, not at their row and column: entry
    // 5 is now (2, 1), since 2 * 2 + 1 = 5.
    list.SetCellColourTableSize(3, 2);
    EXPECT_EQ(list.CellColour(2, 1), 0x123456u) << "entry 5 keeps its place";
    EXPECT_EQ(list.CellColour(0, 0), 0xFFFFFFu);

    list.SetComboVScroll(true);
    // The setting adds one bit to the base style, and switching it off takes exactly that bit away
    // again.
    EXPECT_EQ(list.GetComboStyle(), 0x508008C3u | 0x00200000u);
    list.SetComboVScroll(false);
    EXPECT_EQ(list.GetComboStyle(), 0x508008C3u);
}

TEST(CComboListShared, DestroyingOneListLeavesOthersAbleToEdit)
{
    ClFakeView firstView;
    ClFakeView secondView;
    ClScriptedParent parent;
    CComboListCtrl second(secondView, &parent);
    {
        CComboListCtrl first(firstView, &parent);
        first.OnLButtonDown(CPoint(160, 45), false, false);
        ASSERT_EQ(firstView.open, ClFakeView::Edit);
        EXPECT_TRUE(CInPlaceEditComboList::Exists());
    }
    // The shared edit goes away with the list it was open over, even though second still exists.
    // The next click must therefore create a new one.
    EXPECT_FALSE(CInPlaceEditComboList::Exists());
    EXPECT_EQ(firstView.open, ClFakeView::None);
    second.OnLButtonDown(CPoint(160, 45), false, false);
    EXPECT_EQ(secondView.open, ClFakeView::Edit);
    secondView.editorText = "2";
    // The edit takes Return through OnKeyDown, where the combo takes it through OnChar.
    CInPlaceEditComboList::GetInstance()->OnKeyDown(VK_RETURN);
    EXPECT_EQ(secondView.ItemText(1, 3), "2");

    // One edit in the whole program: an edit open over the second list ends, its text
    // stored, when a third list opens one.
    ClFakeView thirdView;
    CComboListCtrl third(thirdView, &parent);
    second.OnLButtonDown(CPoint(160, 45), false, false);
    secondView.editorText = "3";
    // This click belongs to another list, yet it must first end the edit over second, store "3"
    // through secondView, and only then attach the edit to third.
    third.OnLButtonDown(CPoint(160, 45), false, false);
    EXPECT_EQ(secondView.open, ClFakeView::None);
    EXPECT_EQ(secondView.ItemText(1, 3), "3");
    EXPECT_EQ(thirdView.open, ClFakeView::Edit);
    EXPECT_EQ(CInPlaceEditComboList::GetInstance()->m_list, &third);
}

} // namespace
