// A drop-down list control of the design code's dialogs: strings kept in the order
// they were added (the box is never sorted, so string k stays string k) and at most
// one of them selected. The box keeps its strings and selection itself; a host that
// shows it in a real control derives from it and mirrors each change.
#pragma once

#include "platform/CString.h"
#include "platform/Window.h"

#include <vector>

// The answer of a list query that finds nothing (no selection, no such string).
inline constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    ~CComboBox() override = default;

    // Appends the string; returns its index.
    virtual int AddString(const CString& text);
    // The selected string's index, CB_ERR for none.
    virtual int GetCurSel() const;
    // Selects string i (CB_ERR clears the selection); CB_ERR, and the selection
    // cleared, for an index outside the strings.
    virtual int SetCurSel(int i);
    virtual int GetCount() const;
    // String i; empty for an index outside the strings.
    virtual CString GetLBText(int i) const;
    // Removes every string and the selection.
    virtual void ResetContent();

private:
    std::vector<CString> m_strings;
    int m_selection = CB_ERR;
};
