// Delimited text tables.
#include "exchange/CCSVParser.h"

#include "platform/StreamNumbers.h"

namespace {

// Gives an empty string when the text holds nothing but the given characters; without that test
// substr would be asked to start at npos and would throw.
std::string Trimmed(const std::string& text, const char* characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

} // namespace

void CCSVParser::ReadFile(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Tables written on the desktop end their lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty())
        return;
    // The first line alone fixes the width: "a,b,c" gives 3 columns, while an empty first line
    // gives none and so a table in which no cell can be read.
    m_columns = static_cast<int>(ParseRow(lines.front()).size());
    m_rows = static_cast<int>(lines.size());
    // The table takes its new size; cells within it keep their text.
    m_cellCount = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    // The map is ordered by cell index, so cutting from lower_bound drops exactly the cells beyond
    // the new size.
    m_cells.erase(m_cells.lower_bound(m_cellCount), m_cells.end());
    for (size_t k = 0; k < lines.size(); ++k)
        AddRow(ParseRow(lines[k]), static_cast<int>(k));
}

// A separator at the end of a line opens one more, empty field: "a,,b," gives "a", "", "b" and "".
// An empty line gives no field at all.
std::vector<std::string> CCSVParser::ParseRow(const std::string& line) const
{
    std::vector<std::string> fields;
    if (line.empty())
        return fields;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(m_separator, start);
        fields.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return fields;
        start = at + 1;
    }
}

// An empty field removes the text its cell held before, while a field the line lacks leaves its
// cell alone. With 3 columns, row 2 and column 1 go to index 7.
void CCSVParser::AddRow(const std::vector<std::string>& fields, int row)
{
    for (size_t i = 0; i < fields.size() && i < static_cast<size_t>(m_columns); ++i) {
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + i;
        if (fields[i].empty())
            m_cells.erase(index);
        else
            m_cells[index] = fields[i];
    }
}

// Null means outside the table; a cell inside it without text points to one shared empty string,
// so callers can tell the two apart.
const std::string* CCSVParser::Cell(int row, int column) const
{
    static const std::string empty;
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    if (index >= m_cellCount)
        return nullptr;
    const auto found = m_cells.find(index);
    return found != m_cells.end() ? &found->second : &empty;
}

std::string CCSVParser::GetText(int row, int column) const
{
    const std::string* cell = Cell(row, column);
    // Blanks go first so that quotes behind them become the outer characters; blanks inside the
    // quotes stay.
    return cell != nullptr ? Trimmed(Trimmed(*cell, " \t"), "\"") : std::string();
}

bool CCSVParser::ParseDouble(int row, int column, double& value) const
{
    value = 0.0;
    const std::string* cell = Cell(row, column);
    if (cell == nullptr)
        return false;
    const char* p = cell->data();
    const char* end = p + cell->size();
    while (p != end && platform::IsStreamBlank(*p))
        ++p;
    bool ok = false;
    // Parsed into a local, so a failed parse leaves the caller with the 0 set above.
    double v = 0.0;
    platform::ParseStreamDouble(p, end, v, ok);
    if (ok)
        value = v;
    return ok;
}
