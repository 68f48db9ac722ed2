/*
 * Edits list cells in place through one combo and one edit that all lists in the program share. A
 * click finds the cell, ends any editor open on this list, lets the view handle the click and then
 * opens a combo, a parent dialog or an edit according to the column. An editor's m_list is both
 * its owner and its open flag. Enter, Escape, a closed drop-down, a scroll or a lost focus all end
 * in OnFocusLost, which hands a record to the list's OnEndLabelEdit; that writes the cell and
 * tells the parent.
 */
#include "viewer/core/CComboListCtrl.h"

#include "platform/MessageSink.h"

#include <algorithm>

using listctl::LabelEditRecord;

namespace {

// Created on first use and deleted by the destructor of a list, so a pointer from GetInstance must
// not be kept beyond that; the next GetInstance makes a new one.
CInPlaceCombo* g_combo = nullptr;
CInPlaceEditComboList* g_edit = nullptr;

} // namespace

// ---------------------------------------------------------------- the shared combo

CInPlaceCombo* CInPlaceCombo::GetInstance()
{
    if (!g_combo)
        g_combo = new CInPlaceCombo;
    return g_combo;
}

void CInPlaceCombo::DeleteInstance()
{
    delete g_combo;
    g_combo = nullptr;
}

bool CInPlaceCombo::Exists() { return g_combo != nullptr; }

void CInPlaceCombo::ShowComboCtrl(const CRect& rect, CComboListCtrl* list, int row, int column,
                                  const std::vector<std::string>& choices, const std::string& text, int selection)
{
    // One edit in the whole program: an edit still open elsewhere ends first.
    if (m_list)
        OnFocusLost();
    m_row = row;
    m_column = column;
    m_cancelled = false;
    m_choices = choices;
    const bool inRange = selection >= 0 && selection < static_cast<int>(choices.size());
    // The text that Escape puts back: the selected choice if the index is valid, otherwise the
    // text passed in. A click passes -1, so there it is the cell's own text.
    m_previousText = selection != -1 && inRange ? choices[static_cast<std::size_t>(selection)] : text;
    if (!m_list) {
        m_list = list;
        list->View().OpenCombo(rect, static_cast<int>(2.5 * rect.Width()), m_choices);
    }
    m_list->View().SelectComboItem(selection);
}

void CInPlaceCombo::OnChar(int character)
{
    if (!m_list)
        return;
    if (character == listctl::VK_ESCAPE)
        m_cancelled = true;
    if (character == listctl::VK_ESCAPE || character == listctl::VK_RETURN) {
        // If taking the focus already ends the edit through OnFocusLost, m_list is null by then
        // and the call below does nothing.
        m_list->View().TakeFocus();
        OnFocusLost();
    }
}

void CInPlaceCombo::OnCloseUp()
{
    if (!m_list)
        return;
    m_list->View().TakeFocus();
    OnFocusLost();
}

void CInPlaceCombo::OnFocusLost()
{
    CComboListCtrl* list = m_list;
    if (!list)
        return;
    LabelEditRecord record;
    record.row = m_row;
    record.column = m_column;
    // The editor's text has to be read before CloseEditor. A cancelled edit still produces a
    // record, carrying the old text, so the parent's EndEdit is called for it as well.
    record.text = m_cancelled ? m_previousText : list->View().EditorText();
    record.bufferSize = record.text.size();
    // Cleared before the editor closes, so that a focus loss raised by the closing returns at once
    // instead of ending the same edit twice.
    m_list = nullptr;
    list->View().CloseEditor();
    list->OnEndLabelEdit(record);
}

// ---------------------------------------------------------------- the shared edit

CInPlaceEditComboList* CInPlaceEditComboList::GetInstance()
{
    if (!g_edit)
        g_edit = new CInPlaceEditComboList;
    return g_edit;
}

void CInPlaceEditComboList::DeleteInstance()
{
    delete g_edit;
    g_edit = nullptr;
}

bool CInPlaceEditComboList::Exists() { return g_edit != nullptr; }

void CInPlaceEditComboList::ShowEditCtrl(const CRect& rect, CComboListCtrl* list, int row, int column,
                                         const std::string& validChars, const std::string& text)
{
    if (m_list)
        OnFocusLost();
    m_row = row;
    m_column = column;
    m_validChars = validChars;
    m_initialText = text;
    m_cancelled = false;
    if (!m_list) {
        m_list = list;
        list->View().OpenEdit(rect, text);
    }
}

void CInPlaceEditComboList::OnKeyDown(int key)
{
    if (!m_list)
        return;
    if (key == listctl::VK_ESCAPE)
        m_cancelled = true;
    if (key == listctl::VK_ESCAPE || key == listctl::VK_RETURN) {
        m_list->View().TakeFocus();
        OnFocusLost();
    }
}

bool CInPlaceEditComboList::FilterChar(int character) const
{
    // An empty filter lets everything through. The range test keeps codes that do not fit in one
    // byte from being cut down by the cast and matching a wrong character: 0x141 would otherwise
    // pass as 'A' (0x41).
    if (m_validChars.empty() || (character > 0 && character < 256 &&
                                 m_validChars.find(static_cast<char>(character)) != std::string::npos))
        return true;
    // Copy, backspace, paste and cut.
    if (character == 3 || character == 8 || character == 22 || character == 24)
        return true;
    MessageBeep(MB_ICONWARNING);
    return false;
}

bool CInPlaceEditComboList::PasteAllowed(const std::string& clipboard) const
{
    // Without a filter every text pastes.
    if (m_validChars.empty() || clipboard.empty())
        return true;
    // All or nothing: with the filter "0123456789", the text "12a" is refused whole rather than
    // pasted as "12".
    return std::all_of(clipboard.begin(), clipboard.end(),
                       [&](char c) { return m_validChars.find(c) != std::string::npos; });
}

void CInPlaceEditComboList::OnFocusLost()
{
    CComboListCtrl* list = m_list;
    if (!list)
        return;
    LabelEditRecord record;
    record.row = m_row;
    record.column = m_column;
    record.text = m_cancelled ? m_initialText : list->View().EditorText();
    record.bufferSize = record.text.size();
    // As in the combo, the owner is cleared first so that closing cannot re-enter this method with
    // the edit still open.
    m_list = nullptr;
    list->View().CloseEditor();
    list->OnEndLabelEdit(record);
}

// ---------------------------------------------------------------- the list

CComboListCtrl::~CComboListCtrl()
{
    // An editor open over this list goes with its window; one open over another list
    // ends there as a focus loss would end it, so that list keeps its edit.
    if (g_combo && g_combo->m_list) {
        if (g_combo->m_list == this) {
            // No record is sent here: the typed text is dropped, and neither the cell nor the
            // parent is touched while this list is being destroyed.
            g_combo->m_list = nullptr;
            m_view.CloseEditor();
        } else {
            g_combo->OnFocusLost();
        }
    }
    if (g_edit && g_edit->m_list) {
        if (g_edit->m_list == this) {
            g_edit->m_list = nullptr;
            m_view.CloseEditor();
        } else {
            g_edit->OnFocusLost();
        }
    }
    CInPlaceCombo::DeleteInstance();
    CInPlaceEditComboList::DeleteInstance();
}

void CComboListCtrl::SetMember(std::vector<int>& set, int column, bool enable)
{
    // A column is held at most once, so a single disable removes it however often it was enabled.
    const auto it = std::find(set.begin(), set.end(), column);
    if (enable && it == set.end())
        set.push_back(column);
    else if (!enable && it != set.end())
        set.erase(it);
}

bool CComboListCtrl::Holds(const std::vector<int>& set, int column)
{
    return std::find(set.begin(), set.end(), column) != set.end();
}

void CComboListCtrl::SetComboVScroll(bool on)
{
    constexpr UINT kVScroll = 0x00200000u;
    m_comboStyle = on ? (m_comboStyle | kVScroll) : (m_comboStyle & ~kVScroll);
}

void CComboListCtrl::SetCellColourTableSize(int rows, int columns)
{
    m_tableRows = rows;
    m_tableColumns = columns;
    // Negative counts are taken as zero, and the product is formed in 64 bits so that two large
    // ints do not overflow. Added entries start out white.
    const long long size = static_cast<long long>(std::max(rows, 0)) * std::max(columns, 0);
    m_cellColours.resize(static_cast<std::size_t>(size), 0xFFFFFFu);
}

void CComboListCtrl::SetCellColour(int row, int column, COLORREF colour)
{
    // Cells lie row by row: with 4 columns, row 2, column 1 is entry 9. An index outside the table
    // is ignored here and gives no colour in CellColour.
    const long long index = static_cast<long long>(column) + static_cast<long long>(row) * m_tableColumns;
    if (index >= 0 && index < static_cast<long long>(m_cellColours.size()))
        m_cellColours[static_cast<std::size_t>(index)] = colour;
}

std::optional<COLORREF> CComboListCtrl::CellColour(int row, int column) const
{
    const long long index = static_cast<long long>(m_tableColumns) * row + column;
    if (index < 0 || index >= static_cast<long long>(m_cellColours.size()))
        return std::nullopt;
    return m_cellColours[static_cast<std::size_t>(index)];
}

bool CComboListCtrl::HitTestCell(CPoint point, int& row, int& column) const
{
    if (!m_view.IsReportView())
        return false;
    const int top = m_view.TopRow();
    const int last = std::min(top + m_view.RowsPerPage(), m_view.RowCount());
    for (int r = top; r <= last; ++r) {
        const CRect bounds = m_view.RowBounds(r);
        if (!bounds.PtInRect(point))
            continue;
        int left = bounds.left;
        for (int c = 0; c < m_view.ColumnCount(); ++c) {
            const int width = m_view.ColumnWidth(c);
            // Both edges count, so a point on a shared border goes to the left column: with widths
            // 50 and 50 from 0, x = 50 is column 0.
            if (point.x >= left && point.x <= left + width) {
                row = r;
                column = c;
                return true;
            }
            left += width;
        }
    }
    return false;
}

int CComboListCtrl::ScrollToColumn(int column, CRect& rect)
{
    int x = rect.left;
    for (int c = 0; c < column; ++c)
        x += m_view.ColumnWidth(c);
    const int width = m_view.ColumnWidth(column);
    const CRect client = m_view.ClientRect();
    // A column starting outside the client area is scrolled by its whole x, which puts its left
    // edge at 0. One that starts inside but runs over the right edge moves just far enough: client
    // 0 to 300, x = 250, width 100 scrolls by 50, and the cell becomes 200 to 300.
    int scroll = x;
    if (x >= client.left && x <= client.right)
        scroll = x + width > client.right ? x + width - client.right : 0;
    if (scroll != 0)
        m_view.ScrollHorizontally(scroll);
    rect.left = x - scroll;
    rect.right = rect.left + width;
    return scroll;
}

bool CComboListCtrl::CellRectFor(int row, int column, int minimumWidth, CRect& rect)
{
    // The row is brought into view first, because that may scroll the list and change the bounds
    // read below.
    if (!m_view.EnsureRowVisible(row) || column < 0 || column >= m_view.ColumnCount() ||
        m_view.ColumnWidth(column) < minimumWidth)
        return false;
    rect = m_view.RowBounds(row);
    rect.right = std::min(rect.right, m_view.ClientRect().right);
    ScrollToColumn(column, rect);
    return true;
}

CInPlaceCombo* CComboListCtrl::ShowInPlaceCombo(int row, int column, const std::vector<std::string>& choices,
                                                const std::string& text, int selection)
{
    CRect rect;
    if (!CellRectFor(row, column, 10, rect))
        return nullptr;
    // The rectangle covers the cell plus the drop-down: a 20 pixel row with 5 drop-down rows
    // becomes 120 pixels high. Height is read before bottom changes.
    rect.bottom += rect.Height() * DropDownRows(static_cast<int>(choices.size()));
    CInPlaceCombo* combo = CInPlaceCombo::GetInstance();
    combo->ShowComboCtrl(rect, this, row, column, choices, text, selection);
    return combo;
}

CInPlaceEditComboList* CComboListCtrl::ShowInPlaceEdit(int row, int column, const std::string& text)
{
    CRect rect;
    if (!CellRectFor(row, column, 0, rect))
        return nullptr;
    CInPlaceEditComboList* edit = CInPlaceEditComboList::GetInstance();
    edit->ShowEditCtrl(rect, this, row, column, m_validChars, text);
    return edit;
}

void CComboListCtrl::EndOpenEditor()
{
    if (g_combo && g_combo->m_list == this)
        g_combo->OnFocusLost();
    if (g_edit && g_edit->m_list == this)
        g_edit->OnFocusLost();
}

void CComboListCtrl::OnLButtonDown(CPoint point, bool shift, bool control)
{
    int row = -1;
    int column = -1;
    if (!HitTestCell(point, row, column))
        return;
    // The press takes the focus from an open editor, which ends its edit.
    EndOpenEditor();
    if (m_view.HasCheckBoxes()) {
        const bool before = m_view.GetCheck(row);
        m_view.DefaultClick(point, shift, control);
        // A click that toggled the check box is used up by that and opens no editor.
        if (m_view.GetCheck(row) != before)
            return;
    } else {
        m_view.DefaultClick(point, shift, control);
    }
    if (!m_view.IsRowFocused(row))
        m_view.SetRowFocused(row);
    if (shift || control)
        return;
    // Read after EndOpenEditor, so it includes text that the click has just committed to this same
    // cell.
    const std::string text = m_view.ItemText(row, column);
    if (!m_view.IsRowFocused(row) || !m_view.EditLabels())
        return;
    // The first matching kind decides: a column marked both combo and read-only still opens the
    // combo.
    if (IsComboColumn(column)) {
        std::vector<std::string> choices;
        if (m_parent)
            m_parent->GetComboList(*this, column, choices);
        if (CInPlaceCombo* combo = ShowInPlaceCombo(row, column, choices, text, -1)) {
            for (std::size_t i = 0; i < combo->m_choices.size(); ++i) {
                // Preselects the first choice that matches the cell text. Escape is unaffected,
                // since the text to restore was stored when the combo opened.
                if (listctl::StartsWithNoCase(combo->m_choices[i], text)) {
                    m_view.SelectComboItem(static_cast<int>(i));
                    break;
                }
            }
        }
    } else if (IsDialogColumn(column)) {
        if (m_parent)
            m_parent->EditByDialog(*this, row, column);
    } else if (!IsReadOnlyColumn(column)) {
        ShowInPlaceEdit(row, column, text);
    }
}

void CComboListCtrl::OnEndLabelEdit(const LabelEditRecord& record)
{
    // The cell is written before the parent is told, so EndEdit finds the new text already in the
    // list.
    m_view.SetItemText(record.row, record.column, record.text);
    if (m_parent)
        m_parent->EndEdit(*this, m_view.ControlId(), record);
}

void CComboListCtrl::OnScroll()
{
    if (!m_view.HasFocus())
        m_view.TakeFocus();
    // The editor was placed over the cell's old position, so a scroll ends the edit and keeps its
    // text.
    EndOpenEditor();
}
