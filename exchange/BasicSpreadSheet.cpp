// The table's cells, its column letters, merging and its CSV form.
#include "exchange/BasicSpreadSheet.h"

#include "geometry/ModelRounding.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>

namespace {

// Keeps text cells in a map ordered by row and then column, so that only filled cells take space.
// Key turns each coordinate pair into a map key, adding the active cell when the call is relative,
// and the overloads with column letters go through FromAlpha first. The largest row, the outline
// and the CSV output rely on the map's order or on Cleanup having removed empty texts.
constexpr int kLetters = 26;

// Coordinates far out add up without wrapping round.
int AddClamped(long long a, long long b) { return modelunits::clampToInt(a + b); }

} // namespace

BasicSpreadSheet::BasicSpreadSheet(BasicSpreadSheet&& other) noexcept
    : m_cells(std::move(other.m_cells)), m_active(other.m_active)
{
    // A moved-from map is valid but its content is unspecified; clearing it makes the source
    // reliably empty.
    other.m_cells.clear();
}

BasicSpreadSheet& BasicSpreadSheet::operator=(BasicSpreadSheet&& other) noexcept
{
    // Without this test, assigning a sheet to itself would clear its own cells.
    if (this != &other) {
        m_cells = std::move(other.m_cells);
        other.m_cells.clear();
        m_active = other.m_active;
    }
    return *this;
}

std::pair<int, int> BasicSpreadSheet::Key(int x, int y, bool relative) const
{
    // With the active cell at (2, 3), a relative (1, -1) means (3, 2). Sums beyond the int range
    // stop at its ends.
    return relative ? std::pair<int, int>(AddClamped(x, m_active.first), AddClamped(y, m_active.second))
                    : std::pair<int, int>(x, y);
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
    // Six significant digits: 1234567 is stored as "1.23457e+06".
    out << value;
    SetCell(x, y, CString(out.str().c_str()), relative);
}

void BasicSpreadSheet::SetCell(int x, const std::string& column, const CString& text, bool relative)
{
    SetCell(x, FromAlpha(column), text, relative);
}

std::string BasicSpreadSheet::GetCell(int x, int y, bool relative) const
{
    const auto it = m_cells.find(Key(x, y, relative));
    return it == m_cells.end() ? std::string() : it->second;
}

std::string BasicSpreadSheet::GetCell(int x, const std::string& column, bool relative) const
{
    return GetCell(x, FromAlpha(column), relative);
}

// The reference stays valid while other cells are added, but not once Clear or Cleanup removes
// this cell; Cleanup also runs inside WriteToCSVFile and GetBottomRightOutline.
std::string& BasicSpreadSheet::operator()(int x, int y, bool relative) { return m_cells[Key(x, y, relative)]; }

std::string& BasicSpreadSheet::operator()(int x, const std::string& column, bool relative)
{
    return (*this)(x, FromAlpha(column), relative);
}

// A relative move adds to the old active cell, since Key reads m_active before it is replaced.
void BasicSpreadSheet::SetActiveCell(int x, int y, bool relative) { m_active = Key(x, y, relative); }

void BasicSpreadSheet::SetActiveCell(int x, const std::string& column, bool relative)
{
    SetActiveCell(x, FromAlpha(column), relative);
}

void BasicSpreadSheet::GetActiveCell(int& x, int& y) const
{
    x = m_active.first;
    y = m_active.second;
}

void BasicSpreadSheet::GetActiveCell(int& x, std::string& column) const
{
    x = m_active.first;
    // Column 0 comes back as an empty string, which FromAlpha turns into 0 again.
    column = ToAlpha(m_active.second);
}

int BasicSpreadSheet::GetMaxX() const
{
    // The map is ordered by row first: the last key holds the largest row.
    return m_cells.empty() ? 0 : std::max(0, m_cells.rbegin()->first.first);
}

int BasicSpreadSheet::GetMaxY() const
{
    int most = 0;
    // The map's order says nothing about the largest column over all rows, so every cell is looked
    // at.
    for (const auto& cell : m_cells)
        most = std::max(most, cell.first.second);
    return most;
}

void BasicSpreadSheet::Clear()
{
    m_cells.clear();
    m_active = {0, 0};
}

void BasicSpreadSheet::Cleanup() { std::erase_if(m_cells, [](const auto& cell) { return cell.second.empty(); }); }

void BasicSpreadSheet::Merge(const BasicSpreadSheet& other, bool overwrite, bool relative)
{
    for (const auto& [key, text] : other.m_cells) {
        // Only this table's active cell moves the keys; the other's is ignored. With (5, 2)
        // active, the other's cell (0, 1) lands on (5, 3).
        const auto target = Key(key.first, key.second, relative);
        if (!overwrite && m_cells.count(target))
            continue;
        m_cells[target] = text;
    }
}

void BasicSpreadSheet::WriteToCSVFile(const char* path)
{
    // Comes before the sizes are taken, so that empty cells made by operator() do not add rows or
    // columns to the file.
    Cleanup();
    const int rows = GetMaxX();
    const int columns = GetMaxY();
    platform::TextFileWriter file;
    if (!file.Open(path))
        return;
    std::string line;
    for (int row = 0; row <= rows; ++row) {
        line.clear();
        // Cells (0, 0) = "a" and (1, 2) = "b" give the lines "a,,," and ",,b,". An empty table
        // still gives one line with a single comma.
        for (int column = 0; column <= columns; ++column) {
            const auto it = m_cells.find({row, column});
            if (it != m_cells.end())
                line += it->second;
            line += ',';
        }
        file.WriteLine(line);
    }
    file.Commit();
}

void BasicSpreadSheet::ReadFromCSVFile(const char* path, bool clear)
{
    if (clear)
        Clear();
    platform::TextFileReader file;
    if (!file.Open(path))
        return;
    std::string line;
    for (long long number = 0; file.ReadLine(line); ++number) {
        const int row = AddClamped(m_active.first, number);
        long long field = 0;
        std::size_t start = 0;
        // Equality lets the empty field after a closing comma, or an empty line, take one pass
        // that stores nothing.
        while (start <= line.size()) {
            std::size_t end = line.find(',', start);
            if (end == std::string::npos)
                end = line.size();
            // Empty fields are skipped but still counted: with (2, 1) active, a first line "a,,b"
            // fills (2, 1) and (2, 3) and leaves (2, 2) alone.
            if (end > start)
                m_cells[{row, AddClamped(m_active.second, field)}] = line.substr(start, end - start);
            start = end + 1;
            ++field;
        }
    }
}

int BasicSpreadSheet::FromAlpha(const std::string& letters)
{
    long long value = 0;
    for (char c : letters) {
        const int digit = std::toupper(static_cast<unsigned char>(c)) - 'A';
        // Clamping at each letter keeps the next multiplication within long long however long the
        // text is. "BA" runs 1, then 1 * 26 + 0 = 26.
        value = modelunits::clampToInt(value * kLetters + digit);
    }
    return static_cast<int>(value);
}

std::string BasicSpreadSheet::ToAlpha(int column)
{
    std::string letters;
    // Yields the lowest digit first, hence the reversal below: 28 gives "C", then "B", and becomes
    // "BC".
    for (; column > 0; column /= kLetters)
        letters.push_back(static_cast<char>('A' + column % kLetters));
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::vector<std::pair<int, int>> BasicSpreadSheet::GetBottomRightOutline()
{
    Cleanup();
    std::vector<std::pair<int, int>> outline;
    // Within a row the columns rise, so the last one seen is the largest: cells (0, 1), (0, 4) and
    // (2, 0) give (0, 4) and (2, 0).
    for (const auto& cell : m_cells) {
        if (outline.empty() || outline.back().first != cell.first.first)
            outline.emplace_back(cell.first.first, cell.first.second);
        else
            outline.back().second = cell.first.second;
    }
    return outline;
}
