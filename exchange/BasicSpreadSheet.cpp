// The table's cells and the number text every report shares.
#include "exchange/BasicSpreadSheet.h"

#include <locale>
#include <sstream>

std::pair<int, int> BasicSpreadSheet::Key(int x, int y, bool relative) const
{
    return relative ? std::pair<int, int>(x + m_active.first, y + m_active.second) : std::pair<int, int>(x, y);
}

void BasicSpreadSheet::SetCell(int x, int y, const CString& text, bool relative)
{
    if (text.IsEmpty())
        return;
    m_cells[Key(x, y, relative)] = text.GetString();
}

void BasicSpreadSheet::SetCell(int x, int y, double value, bool relative)
{
    // The classic locale keeps the decimal point whatever the host's locale says.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    SetCell(x, y, CString(out.str().c_str()), relative);
}

std::string BasicSpreadSheet::GetCell(int x, int y, bool relative) const
{
    const auto it = m_cells.find(Key(x, y, relative));
    return it == m_cells.end() ? std::string() : it->second;
}

std::string& BasicSpreadSheet::operator()(int x, int y, bool relative) { return m_cells[Key(x, y, relative)]; }

void BasicSpreadSheet::SetActiveCell(int x, int y, bool relative)
{
    m_active = Key(x, y, relative);
}
