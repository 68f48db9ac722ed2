// A report list whose cells are edited where they stand: a left click on a cell of the
// focused row opens, by the cell's column, a drop-down of choices the parent supplies
// (CInPlaceCombo), a text box with an optional filter of valid characters
// (CInPlaceEditComboList), or a dialog the parent opens itself; read-only columns open
// nothing. Cells may carry their own background colours. When an edit ends the list
// stores the text in the cell and tells its parent. One combo and one edit serve every
// list of the program, so one edit is open at a time.
#pragma once

#include "platform/Rect.h"
#include "viewer/core/ListControlTypes.h"

#include <optional>
#include <utility>
#include <string>
#include <vector>

class CComboListCtrl;

class ComboListParent {
public:
    virtual ~ComboListParent() = default;
    // The choices of a combo column, to fill before the combo opens.
    virtual void GetComboList(CComboListCtrl&, int /*column*/, std::vector<std::string>& /*choices*/) {}
    // After the ended edit's text was stored in the cell.
    virtual void EndEdit(CComboListCtrl&, int /*listId*/, const listctl::LabelEditRecord&) {}
    virtual void EditByDialog(CComboListCtrl&, int /*row*/, int /*column*/) {}
};

// The widget's side: its rows and columns, its stored texts and the editor windows.
class ComboListView {
public:
    virtual ~ComboListView() = default;
    virtual bool IsReportView() const { return true; }
    // The columns (header, width in pixels) and the number of rows, all texts empty.
    virtual void SetColumns(const std::vector<std::pair<std::string, int>>& /*columns*/) {}
    virtual void SetRowCount(int /*rows*/) {}
    virtual int ControlId() const { return 0; }
    virtual int RowCount() const = 0;
    virtual int TopRow() const = 0;
    virtual int RowsPerPage() const = 0;
    // The row's bounds in client coordinates; empty for no such row.
    virtual CRect RowBounds(int row) const = 0;
    virtual int ColumnCount() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual CRect ClientRect() const = 0;
    virtual bool HasCheckBoxes() const { return false; }
    virtual bool GetCheck(int /*row*/) const { return false; }
    // The control's own handling of the press: selection, and the check box.
    virtual void DefaultClick(CPoint point, bool shift, bool control) = 0;
    virtual bool IsRowFocused(int row) const = 0;
    virtual void SetRowFocused(int row) = 0;
    virtual bool EditLabels() const { return true; }
    virtual bool HasFocus() const = 0;
    virtual void TakeFocus() = 0;
    virtual std::string ItemText(int row, int column) const = 0;
    virtual void SetItemText(int row, int column, const std::string& text) = 0;
    virtual bool EnsureRowVisible(int row) = 0;
    virtual void ScrollHorizontally(int dx) = 0;
    // Editor windows over the rectangle: a drop-down of the choices (its list the given
    // width), or a text box; each takes the focus.
    virtual void OpenCombo(const CRect& rect, int dropWidth, const std::vector<std::string>& choices) = 0;
    virtual void SelectComboItem(int index) = 0;
    virtual void OpenEdit(const CRect& rect, const std::string& text) = 0;
    virtual std::string EditorText() const = 0;
    virtual void CloseEditor() = 0;
};

// The shared drop-down editor.
class CInPlaceCombo {
public:
    static CInPlaceCombo* GetInstance();
    static void DeleteInstance();
    static bool Exists();

    // Stores the cell, the choices and the text to restore; opens the window over the
    // list when none is open.
    void ShowComboCtrl(const CRect& rect, CComboListCtrl* list, int row, int column,
                       const std::vector<std::string>& choices, const std::string& text, int selection);
    // Escape cancels; both Escape and Return give the focus back to the list.
    void OnChar(int character);
    void OnCloseUp();
    void OnFocusLost();

    int m_row = -1;
    int m_column = -1;
    bool m_cancelled = false;
    std::string m_previousText;
    std::vector<std::string> m_choices;
    // The list whose window the editor is open over; null while closed.
    CComboListCtrl* m_list = nullptr;
};

// The shared text editor.
class CInPlaceEditComboList {
public:
    static CInPlaceEditComboList* GetInstance();
    static void DeleteInstance();
    static bool Exists();

    void ShowEditCtrl(const CRect& rect, CComboListCtrl* list, int row, int column, const std::string& validChars,
                      const std::string& text);
    // Escape cancels; both Escape and Return give the focus back to the list.
    void OnKeyDown(int key);
    // True when the typed character goes in; a character outside the valid ones beeps,
    // except the copy, backspace, paste and cut controls.
    bool FilterChar(int character) const;
    // True when the clipboard's text may be pasted.
    bool PasteAllowed(const std::string& clipboard) const;
    void OnFocusLost();

    int m_row = -1;
    int m_column = -1;
    bool m_cancelled = false;
    std::string m_validChars;
    std::string m_initialText;
    CComboListCtrl* m_list = nullptr;
};

class CComboListCtrl {
public:
    CComboListCtrl(ComboListView& view, ComboListParent* parent) : m_view(view), m_parent(parent) {}
    // Deletes the shared editors, so the next list to edit makes new ones.
    ~CComboListCtrl();
    CComboListCtrl(const CComboListCtrl&) = delete;
    CComboListCtrl& operator=(const CComboListCtrl&) = delete;

    ComboListView& View() { return m_view; }
    void SetParent(ComboListParent* parent) { m_parent = parent; }

    void SetComboColumn(int column, bool enable) { SetMember(m_comboColumns, column, enable); }
    void SetReadOnlyColumn(int column, bool enable) { SetMember(m_readOnlyColumns, column, enable); }
    void SetDialogColumn(int column, bool enable) { SetMember(m_dialogColumns, column, enable); }
    bool IsComboColumn(int column) const { return Holds(m_comboColumns, column); }
    bool IsReadOnlyColumn(int column) const { return Holds(m_readOnlyColumns, column); }
    bool IsDialogColumn(int column) const { return Holds(m_dialogColumns, column); }
    void SetValidChars(const std::string& chars) { m_validChars = chars; }
    void SetComboVScroll(bool on);
    UINT GetComboStyle() const { return m_comboStyle; }
    // The style the in-place text editor is created with.
    UINT GetEditStyle() const { return m_editStyle; }

    void SetCellColourTableSize(int rows, int columns);
    void SetCellColour(int row, int column, COLORREF colour);
    // The cell's own background, none outside the table.
    std::optional<COLORREF> CellColour(int row, int column) const;

    void OnLButtonDown(CPoint point, bool shift, bool control);
    bool HitTestCell(CPoint point, int& row, int& column) const;
    // The scroll made; the rectangle becomes the cell.
    int ScrollToColumn(int column, CRect& rect);
    CInPlaceCombo* ShowInPlaceCombo(int row, int column, const std::vector<std::string>& choices,
                                    const std::string& text, int selection);
    CInPlaceEditComboList* ShowInPlaceEdit(int row, int column, const std::string& text);
    // The ended edit: store its text and tell the parent.
    void OnEndLabelEdit(const listctl::LabelEditRecord& record);
    // The control's own label editing: true refuses it.
    bool OnBeginLabelEdit(int column) const { return IsReadOnlyColumn(column); }
    // Scrolling takes the focus first, which ends an open edit.
    void OnScroll();

    // The drop-down's depth below the cell, in rows, for n choices.
    static int DropDownRows(int choices) { return choices < 10 ? choices + 10 : 11; }

private:
    static void SetMember(std::vector<int>& set, int column, bool enable);
    static bool Holds(const std::vector<int>& set, int column);
    bool CellRectFor(int row, int column, int minimumWidth, CRect& rect);
    void EndOpenEditor();

    ComboListView& m_view;
    ComboListParent* m_parent;
    std::vector<int> m_comboColumns;
    std::vector<int> m_readOnlyColumns;
    std::vector<int> m_dialogColumns;
    std::string m_validChars;
    UINT m_editStyle = 0x000001C0u;
    UINT m_comboStyle = 0x508008C3u;
    std::vector<COLORREF> m_cellColours;
    int m_tableColumns = 0;
    int m_tableRows = 0;
};
