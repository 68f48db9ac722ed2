// The settings' numbering style and panel label separator set for a test and put back
// after it, for the tests of the labels the zones give their panels.
#pragma once

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

class LabelSettings {
public:
    LabelSettings(int numbering, const CString& separator)
        : m_numbering(static_cast<int>(GetGlobalSettings()->GetNumberingStyle())),
          m_separator(GetGlobalSettings()->GetPanelLabelSeparator())
    {
        GetGlobalSettings()->SetNumberingStyle(numbering);
        GetGlobalSettings()->SetPanelLabelSeparator(separator);
    }
    ~LabelSettings()
    {
        GetGlobalSettings()->SetNumberingStyle(m_numbering);
        GetGlobalSettings()->SetPanelLabelSeparator(m_separator);
    }
    LabelSettings(const LabelSettings&) = delete;
    LabelSettings& operator=(const LabelSettings&) = delete;

private:
    int m_numbering;
    CString m_separator;
};
