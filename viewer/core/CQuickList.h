// An owner-data report list: it stores no cell contents. Whenever it draws a cell,
// needs its text, searches by typing or shows a tool tip it fills one cell record by
// asking its parent, and draws the cell from it: check box, image, progress bar and
// text, each in colours the parent may choose. Within the focused row it keeps a
// navigation column that Left, Right and clicks move, and edits a cell in place,
// telling the parent at the start and end of the edit. The toolkit's widget supplies
// the view's state and windows through QuickListView; the parent answers through
// QuickListParent, its records living for the call.
#pragma once

#include "platform/Rect.h"
#include "viewer/core/ListControlTypes.h"

#include <memory>
#include <string>

class CQuickList;

// One cell's request; every field is reset before each request.
struct CListCellInfo {
    std::string text;
    std::string toolTip;
    bool noSelectionColours = false;
    bool editable = false;
    bool bold = false;
    bool italic = false;
    UINT textFormat = listctl::DT_END_ELLIPSIS | listctl::DT_SINGLELINE | listctl::DT_VCENTER;
    int image = -1;
    bool hasImageList = false;
    bool imageWithoutSelectionBackground = true;
    bool centreImage = false;
    int imageSelectedStyle = 4;
    UINT checkBoxStyle = 0;
    bool checkBox = false;
    bool centreCheckBox = false;
    bool checkBoxWithoutSelectionBackground = true;
    int progressMaximum = -1;
    int progressValue = 0;
    COLORREF progressColour = listctl::CLR_DEFAULT;
    COLORREF progressTextColour = listctl::CLR_DEFAULT;
    int progressEdge = 10;
    COLORREF textColour = listctl::CLR_DEFAULT;
    COLORREF backgroundColour = listctl::CLR_DEFAULT;
    COLORREF hotTextColour = listctl::CLR_DEFAULT;
    COLORREF selectedTextColour = listctl::CLR_DEFAULT;
    COLORREF selectedBackgroundColour = listctl::CLR_DEFAULT;
    COLORREF selectedBackgroundColourNoFocus = listctl::CLR_DEFAULT;
    COLORREF navigationTextColour = listctl::CLR_DEFAULT;
    COLORREF navigationBackgroundColour = listctl::CLR_DEFAULT;
    int row = 0;
    int column = 0;
    bool selected = false;
    bool hot = false;

    void Reset(int r, int c) { *this = CListCellInfo{}; row = r; column = c; }
};

struct QuickListCellClick {
    int row = 0;
    int column = 0;
    bool onImage = false;
    bool onCheckBox = false;
};

class QuickListParent {
public:
    virtual ~QuickListParent() = default;
    // Fill any field of the record.
    virtual void GetCell(CQuickList& list, CListCellInfo& cell) = 0;
    // False refuses the move of the navigation column.
    virtual bool CanEnterColumn(CQuickList&, int /*previous*/, int /*next*/) { return true; }
    virtual void CellClick(CQuickList&, const QuickListCellClick&) {}
    // A right click on the header: the column (-1 for none), the screen position.
    virtual void ColumnContext(CQuickList&, int /*column*/, CPoint /*screen*/) {}
    // An edit lost the focus while ending on focus loss is off.
    virtual void EditDone(CQuickList&) {}
    // True prevents the edit; the parent may replace the record's text.
    virtual bool BeginLabelEdit(CQuickList&, listctl::LabelEditRecord&) { return false; }
    virtual void EndLabelEdit(CQuickList&, const listctl::LabelEditRecord&) {}
    // Type-ahead left to the parent (find column -2); the row found or -1.
    virtual int FindItem(CQuickList&, int /*start*/, const std::string& /*text*/) { return -1; }
};

// The widget's side: its state and the windows it makes.
class QuickListView {
public:
    virtual ~QuickListView() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    // HDF_LEFT, HDF_RIGHT or HDF_CENTER.
    virtual int ColumnFormat(int column) const = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual int FocusedRow() const = 0;
    virtual int HotRow() const { return -1; }
    virtual bool HasFocus() const = 0;
    virtual bool FullRowSelect() const = 0;
    virtual bool ShowSelectionAlways() const = 0;
    // The cell in client coordinates; empty when the row or column is out of range.
    virtual CRect CellRect(int row, int column) const = 0;
    virtual CRect ClientRect() const = 0;
    virtual int TopRow() const = 0;
    virtual int RowsPerPage() const = 0;
    // The left edge of row 0 in client coordinates (negative when scrolled).
    virtual int RowLeft() const = 0;
    // The image's size, or 0 x 0 when the list has no image list or no such image.
    virtual bool HasImageList() const { return false; }
    virtual CSize ImageSize(int /*image*/) const { return CSize(0, 0); }
    // False when the row cannot be brought into view.
    virtual bool EnsureRowVisible(int row) = 0;
    virtual void ScrollHorizontally(int dx) = 0;
    virtual void InvalidateRect(const CRect& rect) = 0;
    // The in-place edit's window: opened over the rectangle with the alignment, the
    // whole text selected and the caret at its end, focused.
    virtual void OpenEdit(const CRect& rect, int alignment, const std::string& text) = 0;
    virtual std::string EditText() const = 0;
    virtual void CloseEdit() = 0;
    virtual void TakeFocus() = 0;
};

// The open in-place edit's record.
struct CQuickEdit {
    int row = 0;
    int column = 0;
    std::string initialText;
    bool endOnFocusLoss = true;
    bool ending = false;
};

class CQuickList {
public:
    CQuickList(QuickListView& view, QuickListParent* parent) : m_view(view), m_parent(parent) {}
    ~CQuickList();
    CQuickList(const CQuickList&) = delete;
    CQuickList& operator=(const CQuickList&) = delete;

    // Settings, set by the owner after construction.
    int m_findColumn = -1;
    bool m_editOnReturn = true;
    bool m_editOnF2 = true;
    bool m_editOnDoubleClick = true;
    bool m_editOnTyping = false;
    bool m_endEditOnFocusLoss = true;
    bool m_navigation = true;
    std::string m_emptyText;

    void SetParent(QuickListParent* parent) { m_parent = parent; }
    QuickListView& View() { return m_view; }

    // The record filled for the cell; it is reused for every request.
    virtual const CListCellInfo& GetCellInfo(int row, int column);

    int GetNavigationColumn() const { return m_navigationColumn; }
    int GetLastEndKey() const { return m_lastEndKey; }
    const CQuickEdit* GetCurrentEdit() const { return m_edit.get(); }
    int GetFocusedItem() const { return m_view.FocusedRow(); }

    // Cell geometry from a cell rectangle and its record; image sizes from the view.
    CRect CellRect(int row, int column) const;
    static CRect CheckBoxRect(const CRect& cell, const CListCellInfo& info, bool exact);
    CRect ImageRect(const CRect& cell, const CListCellInfo& info, bool exact) const;
    CRect TextRect(const CRect& cell, const CListCellInfo& info) const;
    // The bar's frame, and the bar inside it; empty without a progress bar.
    CRect ProgressRect(const CRect& cell, const CListCellInfo& info) const;
    static CRect ProgressInnerRect(const CRect& progress, const CListCellInfo& info);
    // The filled width of a bar of the inner width.
    static int ProgressFillWidth(const CListCellInfo& info, int innerWidth);

    // Colours of a cell as the record asks; plain draws as if not selected.
    listctl::ResolvedColour Background(const CListCellInfo& info, bool plain) const;
    listctl::ResolvedColour TextColour(const CListCellInfo& info, bool plain, bool force) const;
    listctl::ResolvedColour ProgressBackground(const CListCellInfo& info) const;
    listctl::ResolvedColour ProgressColour(const CListCellInfo& info) const;
    listctl::ResolvedColour ProgressTextColour(const CListCellInfo& info) const;
    // The navigation cell of the focused row while the list has the focus.
    bool HasFocusRect(const CListCellInfo& info) const;
    bool IsNavigationCell(const CListCellInfo& info) const;
    // The text as drawn: every "&" doubled, for a drawing that takes "&&" as "&".
    static std::string DoubledAmpersands(const std::string& text);

    // Type-ahead: the row found, -1 for none.
    int FindItem(int start, const std::string& text);
    // Tool tips: the id of the cell (row x 1000 + column + 1), -1 with an open edit or
    // off the cells; the tip text of a cell, at most 80 characters, empty for none.
    int ToolTipId(int row, int column) const;
    std::string ToolTipText(int row, int column);

    bool TryNavigateToColumn(int column);
    void SetNavigationColumn(int column);
    void MakeColumnVisible(int column);
    bool ClampToVisibleRows(int& first, int& last) const;
    void RedrawCheckBoxes(int first, int last, int column);
    void RedrawText(int first, int last, int column);

    // Keys and characters: true when handled here, false for the default handling.
    bool OnKeyDown(int key);
    bool OnChar(int character, int repeat);
    // A left click at the client point on the cell (a hit from the view).
    void OnClick(int row, int column, CPoint point);
    void OnDoubleClick(int row, int column, CPoint point);
    // Scrolling and the wheel end an open edit first.
    void OnScroll();
    void OnHeaderRightClick(int column, CPoint screen);

    // In-place editing.
    bool EditSubItem(int row, int column, const std::string& initial = {});
    // The edit's keys and focus: Return, Escape, and the loss of its focus.
    void OnEditReturn() { EndEdit(false, 13); }
    void OnEditEscape() { EndEdit(true, 27); }
    void OnEditFocusLost();
    void EndEdit(bool cancelled, int key);

    // The empty-list text's rectangle below the header's first item; empty when the
    // list has rows or no text.
    bool ShowsEmptyText() const { return m_view.RowCount() == 0 && !m_emptyText.empty(); }

private:
    void OnEndEdit(int row, int column, const std::string& text, bool cancelled, int key);
    void HitCellArea(int row, int column, CPoint point, bool& onImage, bool& onCheckBox);

    QuickListView& m_view;
    QuickListParent* m_parent;
    std::unique_ptr<CQuickEdit> m_edit;
    int m_lastEndKey = 0;
    int m_navigationColumn = 0;
    CListCellInfo m_cell;
};
