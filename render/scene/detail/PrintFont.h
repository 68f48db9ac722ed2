// What the printed sheets share for their text: Arial of a point size selected on the
// printer until the scope ends, and the settings the sheets read (the library's, or
// their defaults where no library is loaded).
#pragma once

#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace printtext {

class PrintFont {
public:
    PrintFont(CDC* dc, int points) : m_dc(dc)
    {
        m_font.CreatePointFont(points * 10, "Arial", dc);
        m_previous = dc->SelectObject(&m_font);
    }
    ~PrintFont() { m_dc->SelectObject(m_previous); }
    PrintFont(const PrintFont&) = delete;
    PrintFont& operator=(const PrintFont&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_previous;
};

inline const GlobalSettings& PrintSettings()
{
    if (const GlobalSettings* settings = GetGlobalSettings())
        return *settings;
    static const GlobalSettings defaults;
    return defaults;
}

} // namespace printtext
