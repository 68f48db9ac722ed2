/*
 * Turns one cell record into rectangles and colours, and routes keys, clicks, scrolling and focus
 * changes to column navigation and in-place editing. GetCellInfo is the source for the rest: it
 * combines the view's state with the parent's answer in m_cell, which the next request overwrites.
 * Geometry is chained, so the check box limits the image, the image limits the text, and the
 * progress bar lies inside the text area. An edit begins in EditSubItem, exists while m_edit is
 * set, and finishes through EndEdit and OnEndEdit.
 */
#include "viewer/core/CQuickList.h"

#include <algorithm>

using namespace listctl;

CQuickList::~CQuickList() = default;

// The returned reference is to m_cell, so a caller that needs two cells at once, or calls the
// parent while using the record, must copy it.
const CListCellInfo& CQuickList::GetCellInfo(int row, int column)
{
    // The order matters: the reset clears the previous cell, the view's state is filled in next,
    // and the parent comes last so that it can read or override those values.
    m_cell.Reset(row, column);
    const bool full = m_view.FullRowSelect();
    // Without full row selection only column 0 can count as selected. A list without the focus
    // shows its selection only if the view asks for that.
    m_cell.selected = m_view.IsRowSelected(row) && (column == 0 || full) &&
                      (m_view.HasFocus() || m_view.ShowSelectionAlways());
    m_cell.hot = m_view.HotRow() == row;
    m_cell.hasImageList = m_view.HasImageList();
    m_cell.imageWithoutSelectionBackground = !full;
    const int align = m_view.ColumnFormat(column) & HDF_JUSTIFYMASK;
    if (align == HDF_CENTER)
        m_cell.textFormat |= DT_CENTER;
    else if (align != 0)
        m_cell.textFormat |= DT_RIGHT;
    if (m_parent)
        m_parent->GetCell(*this, m_cell);
    return m_cell;
}

CRect CQuickList::CellRect(int row, int column) const
{
    if (row < 0 || row >= m_view.RowCount() || column < 0 || column >= m_view.ColumnCount())
        return CRect();
    return m_view.CellRect(row, column);
}

// The box is a square as high as the cell. With exact false the result reaches back to the cell's
// left edge, which gives the space the image and text must leave free rather than the area to draw
// or hit.
CRect CQuickList::CheckBoxRect(const CRect& cell, const CListCellInfo& info, bool exact)
{
    if (!info.checkBox)
        return CRect();
    const int side = cell.Height();
    CRect box(cell.left, cell.top, cell.left + side, cell.bottom);
    if (info.centreCheckBox) {
        const int middle = (cell.left + cell.right) / 2;
        box.left = middle - side / 2;
        // Rounding up here keeps the full side for odd heights: in a cell from 0 to 100 with a
        // height of 17, the middle is 50 and the box runs from 42 to 59.
        box.right = middle + (side + 1) / 2;
    }
    if (!exact)
        box.left = cell.left;
    return box;
}

// With exact true this is the area the picture covers, used for hit tests; with exact false it is
// the full-height strip up to the picture's right edge, after which the text starts. It is empty
// when there is no usable image or no width left beside the check box.
CRect CQuickList::ImageRect(const CRect& cell, const CListCellInfo& info, bool exact) const
{
    if (info.image < 0 || !info.hasImageList)
        return CRect();
    const CSize image = m_view.ImageSize(info.image);
    if (image.cx <= 0 || image.cy <= 0)
        return CRect();
    CRect area = cell;
    const CRect box = CheckBoxRect(cell, info, false);
    area.left = info.checkBox ? box.right : cell.left + 1;
    if (area.Width() <= 0)
        return CRect();
    const int width = std::min(area.Width(), static_cast<int>(image.cx));
    // An image one pixel higher than the cell keeps its height; from two pixels on it is cut to
    // the cell. In a cell 16 high, an image of 17 stays 17 and one of 18 becomes 16.
    const int height = area.Height() + 1 < image.cy ? area.Height() : static_cast<int>(image.cy);
    const int left = info.centreImage ? (area.left + area.right) / 2 - image.cx / 2 : area.left;
    if (!exact)
        return CRect(area.left, area.top, left + width, area.bottom);
    // The maximum keeps an image that is higher than the area from starting above the cell.
    const int top = std::max(static_cast<int>(area.top), (area.top + area.bottom) / 2 - height / 2);
    return CRect(left, top, left + width, top + height);
}

// Text starts after the image strip if there is one, otherwise after the check box, otherwise at
// the cell's left edge. The image strip already begins to the right of the check box, so the two
// are not added up.
CRect CQuickList::TextRect(const CRect& cell, const CListCellInfo& info) const
{
    CRect text = cell;
    const CRect image = ImageRect(cell, info, false);
    if (!image.IsRectNull())
        text.left = image.right;
    else if (info.checkBox)
        text.left = CheckBoxRect(cell, info, false).right;
    return text;
}

// A maximum of zero or less, including the default of -1, means no bar. A text area of 20 to 120
// by 0 to 18 gives a frame of 21 to 118 by 1 to 17.
CRect CQuickList::ProgressRect(const CRect& cell, const CListCellInfo& info) const
{
    if (info.progressMaximum <= 0)
        return CRect();
    CRect bar = TextRect(cell, info);
    bar.top += 1;
    bar.bottom -= 1;
    bar.left += 1;
    bar.right -= 2;
    return bar;
}

CRect CQuickList::ProgressInnerRect(const CRect& progress, const CListCellInfo& info)
{
    CRect inner = progress;
    if (info.progressEdge != 0)
        inner.DeflateRect(2, 2);
    return inner;
}

// The early returns keep the result between 0 and innerWidth and rule out a division by zero.
int CQuickList::ProgressFillWidth(const CListCellInfo& info, int innerWidth)
{
    if (info.progressMaximum <= 0 || info.progressValue <= 0)
        return 0;
    if (info.progressValue >= info.progressMaximum)
        return innerWidth;
    // The product is formed in long long because value times width can exceed an int. A value of 3
    // out of 8 in a width of 100 gives 300 / 8, cut down to 37.
    return static_cast<int>(static_cast<long long>(info.progressValue) * innerWidth / info.progressMaximum);
}

// Compares the column alone, so it is true in that column for every row; callers add the test for
// selection or the focused row.
bool CQuickList::IsNavigationCell(const CListCellInfo& info) const
{
    return m_navigation && info.column == m_navigationColumn;
}

// Precedence is unselected or plain, then the navigation cell with focus, then the selection
// colour for the current focus state.
ResolvedColour CQuickList::Background(const CListCellInfo& info, bool plain) const
{
    if (plain || !info.selected)
        return ResolvedColour::Of(info.backgroundColour, COLOR_WINDOW);
    const bool focus = m_view.HasFocus();
    if (IsNavigationCell(info) && focus)
        return ResolvedColour::Of(info.navigationBackgroundColour, COLOR_HOTLIGHT);
    const COLORREF stored = focus ? info.selectedBackgroundColour : info.selectedBackgroundColourNoFocus;
    // The default is settled here because its system colour depends on more than the field: hot
    // tracking counts when navigation is off, and otherwise focus decides between the highlight
    // and the button face.
    if (stored == CLR_DEFAULT) {
        if (!m_navigation && info.hot)
            return {ResolvedColour::System, 0, COLOR_HOTLIGHT};
        return {ResolvedColour::System, 0, focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE};
    }
    return ResolvedColour::Of(stored, COLOR_HIGHLIGHT);
}

// With force the selection's text colours apply even to an unselected or plain cell. Selection is
// tested before the hot state, so a selected cell under the mouse keeps its selection colour.
ResolvedColour CQuickList::TextColour(const CListCellInfo& info, bool plain, bool force) const
{
    const bool focus = m_view.HasFocus();
    if ((!plain && info.selected) || force) {
        if (IsNavigationCell(info) && focus)
            return ResolvedColour::Of(info.navigationTextColour, COLOR_HIGHLIGHTTEXT);
        return ResolvedColour::Of(info.selectedTextColour, focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    if (info.hot)
        return ResolvedColour::Of(info.hotTextColour, COLOR_HOTLIGHT);
    return ResolvedColour::Of(info.textColour, COLOR_WINDOWTEXT);
}

ResolvedColour CQuickList::ProgressBackground(const CListCellInfo& info) const
{
    return ResolvedColour::Of(info.backgroundColour, COLOR_WINDOW);
}

ResolvedColour CQuickList::ProgressColour(const CListCellInfo& info) const
{
    return ResolvedColour::Of(info.progressColour, COLOR_HIGHLIGHT);
}

ResolvedColour CQuickList::ProgressTextColour(const CListCellInfo& info) const
{
    return ResolvedColour::Of(info.progressTextColour, COLOR_HIGHLIGHTTEXT);
}

bool CQuickList::HasFocusRect(const CListCellInfo& info) const
{
    return IsNavigationCell(info) && info.row == m_view.FocusedRow() && m_view.HasFocus();
}

std::string CQuickList::DoubledAmpersands(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

// Searches a single column: the navigation column for -1, otherwise m_findColumn itself. Each row
// tried costs a request to the parent, since the list holds no text.
int CQuickList::FindItem(int start, const std::string& text)
{
    if (m_findColumn == -2)
        return m_parent ? m_parent->FindItem(*this, start, text) : -1;
    const int column = m_findColumn == -1 ? m_navigationColumn : m_findColumn;
    const int rows = m_view.RowCount();
    if (rows <= 0)
        return -1;
    // A start outside the list, such as one past the last row, begins again at the top.
    if (start < 0 || start >= rows)
        start = 0;
    for (int i = 0; i < rows; ++i) {
        // Wraps round so that each row is tried once: with 5 rows and a start of 3 the order is 3,
        // 4, 0, 1, 2.
        const int row = (start + i) % rows;
        if (StartsWithNoCase(GetCellInfo(row, column).text, text))
            return row;
    }
    return -1;
}

int CQuickList::ToolTipId(int row, int column) const
{
    if (m_edit || row < 0 || column < 0 || row >= m_view.RowCount() || column >= m_view.ColumnCount())
        return -1;
    // Row 2, column 3 gives 2004. The added 1 keeps the first cell's id from being 0, and ids stay
    // distinct while there are at most 1000 columns.
    return row * 1000 + column + 1;
}

std::string CQuickList::ToolTipText(int row, int column)
{
    if (ToolTipId(row, column) < 0)
        return {};
    std::string tip = GetCellInfo(row, column).toolTip;
    if (tip.size() > 80)
        tip.resize(80);
    return tip;
}

// The range test makes Left in the first column and Right in the last do nothing, and the parent
// is asked only about columns that exist.
bool CQuickList::TryNavigateToColumn(int column)
{
    if (!m_navigation || column < 0 || column >= m_view.ColumnCount())
        return false;
    if (m_parent && !m_parent->CanEnterColumn(*this, m_navigationColumn, column))
        return false;
    SetNavigationColumn(column);
    return true;
}

// Does not ask the parent or check the range for the stored value; TryNavigateToColumn does both
// first.
void CQuickList::SetNavigationColumn(int column)
{
    // Scrolling comes first because the rectangles invalidated below are in client coordinates and
    // move with it.
    MakeColumnVisible(column);
    const int top = m_view.TopRow();
    const int last = std::min(top + m_view.RowsPerPage(), m_view.RowCount() - 1);
    const bool showing = m_view.HasFocus() || m_view.ShowSelectionAlways();
    for (int row = top; row <= last && showing; ++row) {
        if (!m_view.IsRowSelected(row))
            continue;
        // m_navigationColumn still holds the old column here, so both the cell left and the cell
        // entered are repainted; assigning it earlier would leave the old one highlighted.
        m_view.InvalidateRect(CellRect(row, m_navigationColumn));
        m_view.InvalidateRect(CellRect(row, column));
    }
    m_navigationColumn = column;
}

void CQuickList::MakeColumnVisible(int column)
{
    if (column < 0 || column >= m_view.ColumnCount())
        return;
    int x = m_view.RowLeft();
    for (int c = 0; c < column; ++c)
        x += m_view.ColumnWidth(c);
    const CRect client = m_view.ClientRect();
    // With a row left of -30 and a first column 50 wide, column 1 starts at x = 20. It stays put
    // if its right edge also fits; otherwise scrolling by x brings its left edge to the client's
    // left edge.
    if (x >= 0 && x + m_view.ColumnWidth(column) <= client.right)
        return;
    m_view.ScrollHorizontally(x);
    m_view.InvalidateRect(client);
}

// Returns false, with both arguments untouched, when the range lies wholly above or below the
// view. The list must have rows, since std::clamp needs top <= bottom; the redraw methods check
// that first.
bool CQuickList::ClampToVisibleRows(int& first, int& last) const
{
    const int top = m_view.TopRow();
    // The row after the last full one is included, as it may be partly visible: top 10 with 20
    // rows per page reaches row 30.
    const int bottom = std::min(top + m_view.RowsPerPage(), m_view.RowCount() - 1);
    if ((first < top && last < top) || (first > bottom && last > bottom))
        return false;
    first = std::clamp(first, top, bottom);
    last = std::clamp(last, top, bottom);
    return true;
}

void CQuickList::RedrawCheckBoxes(int first, int last, int column)
{
    if (m_view.RowCount() == 0 || !ClampToVisibleRows(first, last))
        return;
    // Copies are taken because the second request reuses the record behind the first. The union of
    // the two end rectangles also covers the rows between them.
    CListCellInfo a = GetCellInfo(first, column);
    CRect area = CheckBoxRect(CellRect(first, column), a, true);
    CListCellInfo b = GetCellInfo(last, column);
    const CRect other = CheckBoxRect(CellRect(last, column), b, true);
    area.UnionRect(&area, &other);
    m_view.InvalidateRect(area);
}

void CQuickList::RedrawText(int first, int last, int column)
{
    if (m_view.RowCount() == 0 || !ClampToVisibleRows(first, last))
        return;
    CListCellInfo a = GetCellInfo(first, column);
    CRect area = TextRect(CellRect(first, column), a);
    CListCellInfo b = GetCellInfo(last, column);
    const CRect other = TextRect(CellRect(last, column), b);
    area.UnionRect(&area, &other);
    m_view.InvalidateRect(area);
}

// Keys handled here return true even when the parent refuses the move or the edit, so the default
// handling does not act on them as well.
bool CQuickList::OnKeyDown(int key)
{
    if (!m_navigation)
        return false;
    switch (key) {
    case VK_RETURN:
        if (!m_editOnReturn)
            return false;
        EditSubItem(m_view.FocusedRow(), m_navigationColumn);
        return true;
    case VK_F2:
        if (!m_editOnF2)
            return false;
        EditSubItem(m_view.FocusedRow(), m_navigationColumn);
        return true;
    case VK_LEFT:
        TryNavigateToColumn(m_navigationColumn - 1);
        return true;
    case VK_RIGHT:
        TryNavigateToColumn(m_navigationColumn + 1);
        return true;
    default:
        return false;
    }
}

// Control characters and the space are left to the default handling. The character is repeated by
// the key's repeat count, so "a" with a count of 3 passes "aaa" to the edit.
bool CQuickList::OnChar(int character, int repeat)
{
    if (!m_editOnTyping || character <= 32)
        return false;
    EditSubItem(m_view.FocusedRow(), m_navigationColumn,
                std::string(static_cast<std::size_t>(std::max(repeat, 1)), static_cast<char>(character)));
    return true;
}

void CQuickList::HitCellArea(int row, int column, CPoint point, bool& onImage, bool& onCheckBox)
{
    const CListCellInfo info = GetCellInfo(row, column);
    const CRect cell = CellRect(row, column);
    onCheckBox = CheckBoxRect(cell, info, true).PtInRect(point);
    onImage = ImageRect(cell, info, true).PtInRect(point);
}

// The parent hears of the click even if navigation is off or the column was refused.
void CQuickList::OnClick(int row, int column, CPoint point)
{
    if (row < 0 || column < 0)
        return;
    TryNavigateToColumn(column);
    QuickListCellClick click{row, column, false, false};
    HitCellArea(row, column, point, click.onImage, click.onCheckBox);
    if (m_parent)
        m_parent->CellClick(*this, click);
}

void CQuickList::OnDoubleClick(int row, int column, CPoint point)
{
    if (row < 0 || column < 0 || !m_editOnDoubleClick)
        return;
    bool onImage = false;
    bool onCheckBox = false;
    HitCellArea(row, column, point, onImage, onCheckBox);
    // A double click on the image or check box does not open the edit.
    if (!onImage && !onCheckBox)
        EditSubItem(row, column);
}

void CQuickList::OnScroll()
{
    if (m_edit)
        EndEdit(false, 0);
}

void CQuickList::OnHeaderRightClick(int column, CPoint screen)
{
    if (m_parent)
        m_parent->ColumnContext(*this, column, screen);
}

// Returns true once the edit window is open. A missing or hidden row, a column narrower than 5
// pixels, a cell not marked editable or a veto by the parent gives false, and an edit already open
// then stays open.
bool CQuickList::EditSubItem(int row, int column, const std::string& initial)
{
    // The row is brought into view before its rectangle is taken, as that may scroll the list.
    if (row < 0 || row >= m_view.RowCount() || !m_view.EnsureRowVisible(row))
        return false;
    if (column < 0 || column >= m_view.ColumnCount() || m_view.ColumnWidth(column) < 5)
        return false;
    const CListCellInfo info = GetCellInfo(row, column);
    if (!info.editable)
        return false;
    LabelEditRecord record;
    record.row = row;
    record.column = column;
    record.text = info.text;
    // Four times the text, but at least 2048: 100 characters give 2048 and 600 give 2400.
    record.bufferSize = std::max<std::size_t>(4 * info.text.size(), 2048);
    if (m_parent && m_parent->BeginLabelEdit(*this, record))
        return false;
    // The parent writes into a buffer of that size, its terminator included.
    std::string text = record.text.substr(0, record.bufferSize - 1);
    text += initial;

    CRect rect = TextRect(CellRect(row, column), info);
    rect.right = std::min(rect.right, m_view.ClientRect().right);
    rect.top -= 1;
    rect.bottom += 2;

    if (m_edit)
        EndEdit(false, 0);
    m_edit = std::make_unique<CQuickEdit>(CQuickEdit{row, column, text, m_endEditOnFocusLoss, false});
    m_view.OpenEdit(rect, m_view.ColumnFormat(column) & HDF_JUSTIFYMASK, text);
    return true;
}

// Closing the edit window can itself take the focus away, so an edit that is gone or marked as
// ending is ignored.
void CQuickList::OnEditFocusLost()
{
    if (!m_edit || m_edit->ending)
        return;
    if (m_edit->endOnFocusLoss)
        EndEdit(false, 0);
    else if (m_parent)
        m_parent->EditDone(*this);
}

void CQuickList::EndEdit(bool cancelled, int key)
{
    if (!m_edit)
        return;
    m_edit->ending = true;
    // The text must be read while the window still exists. m_edit is emptied before CloseEdit, so
    // a focus loss raised by the closing finds no edit and cannot end it twice.
    const std::string text = m_view.EditText();
    const std::unique_ptr<CQuickEdit> edit = std::move(m_edit);
    m_view.CloseEdit();
    OnEndEdit(edit->row, edit->column, text, cancelled, key);
}

void CQuickList::OnEndEdit(int row, int column, const std::string& text, bool cancelled, int key)
{
    // Stored before the parent is called, so that the parent can read the ending key from within
    // EndLabelEdit; 0 means the edit was ended without Return or Escape.
    m_lastEndKey = key;
    m_view.TakeFocus();
    LabelEditRecord record;
    record.row = row;
    record.column = column;
    // The parent is told of a cancelled edit too; hasText separates that from an edit that left an
    // empty text.
    record.hasText = !cancelled;
    if (!cancelled)
        record.text = text;
    record.bufferSize = record.text.size();
    if (m_parent)
        m_parent->EndLabelEdit(*this, record);
    // The cell is requested again after the parent has had the new text, so the repainted area
    // follows its current image and check box.
    const CListCellInfo info = GetCellInfo(row, column);
    m_view.InvalidateRect(TextRect(CellRect(row, column), info));
}
