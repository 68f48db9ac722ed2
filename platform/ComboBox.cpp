// The drop-down list's own strings and selection.
#include "platform/ComboBox.h"

// Keeps the strings in a vector and the selection as an index into it, or CB_ERR for none.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::AddString(const CString& text)
{
    m_strings.push_back(text);
    return static_cast<int>(m_strings.size()) - 1;
}

int CComboBox::GetCurSel() const { return m_selection; }

int CComboBox::SetCurSel(int i)
{
    // With three strings, 2 is selected, while 3 or -1 clears the selection and returns CB_ERR.
    m_selection = i >= 0 && i < GetCount() ? i : CB_ERR;
    return m_selection;
}

int CComboBox::GetCount() const { return static_cast<int>(m_strings.size()); }

CString CComboBox::GetLBText(int i) const
{
    return i >= 0 && i < GetCount() ? m_strings[static_cast<size_t>(i)] : CString();
}

void CComboBox::ResetContent()
{
    m_strings.clear();
    // A kept index would point past the emptied list.
    m_selection = CB_ERR;
}
