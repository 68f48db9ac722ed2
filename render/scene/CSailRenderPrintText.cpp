// The two text sheets of the cutting pattern's print job: the sail's production data,
// paged, and its design data on one page, each line laid out on eight tab stops an
// inch in from the left, the production data's blocks as tables. The caller starts and
// ends every page.
#include "render/scene/CSailRender.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/Dc.h"
#include "render/scene/detail/PrintFont.h"
#include "sail/CBasicSail.h"
#include "sail/ReportText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kTabStops = 8;

// The sheets print the reports as the design data file holds them, but a user's '%'
// once and the degree sign as a degree sign.
CString Printed(const CString& report) { return reporttext::DrawnDegreeSigns(reporttext::SinglePercents(report)); }

// The text's lines between its line feeds; a last piece without one is a line too.
// The first search may start past the first character, as the production sheet's does.
std::vector<CString> SplitLines(const CString& text, int firstSearch)
{
    std::vector<CString> lines;
    int start = 0;
    for (int end = text.Find('\n', firstSearch); end >= 0; end = text.Find('\n', start)) {
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    if (start < text.GetLength())
        lines.push_back(text.Mid(start));
    return lines;
}

// Stops at dpi + k * (three quarters of an inch), from the page's left edge.
std::array<int, kTabStops> TabStops(int dpi)
{
    std::array<int, kTabStops> stops{};
    const int step = static_cast<int>(0.75 * dpi);
    for (int k = 0; k < kTabStops; ++k)
        stops[k] = dpi + k * step;
    return stops;
}

CBasicSail* PatternSail(CSailCuttingPattern* pattern) { return pattern ? pattern->GetSail() : nullptr; }

// A line's cells between its tabs.
std::vector<CString> TabCells(const CString& line)
{
    std::vector<CString> cells;
    int start = 0;
    for (int tab = line.Find('\t'); tab >= 0; tab = line.Find('\t', start)) {
        cells.push_back(line.Mid(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(line.Mid(start));
    return cells;
}

// Where each cell of each line starts. Consecutive lines of as many cells form a table
// and share its columns, each at the first stop past the widest cell before it: a long
// label moves its block's values together and a short one leaves its value in the
// block's column, where line by line each value would sit on the first stop past its
// own label. Past the last stop a column starts a blank after the widest cell. A line
// alone lies as TabbedTextOut lays it.
std::vector<std::vector<int>> TableCellStarts(CDC* dc, const std::vector<std::vector<CString>>& lines, int left,
                                              const std::array<int, kTabStops>& stops)
{
    const int space = dc->GetTextExtent(CString(" ")).cx;
    std::vector<std::vector<int>> starts(lines.size());
    for (size_t first = 0; first < lines.size();) {
        const size_t columns = lines[first].size();
        size_t end = first + 1;
        while (end < lines.size() && lines[end].size() == columns)
            ++end;
        std::vector<int> column(columns, left);
        for (size_t k = 1; k < columns; ++k) {
            int widest = column[k - 1];
            for (size_t i = first; i < end; ++i)
                widest = std::max(widest, column[k - 1] + static_cast<int>(dc->GetTextExtent(lines[i][k - 1]).cx));
            const auto stop = std::upper_bound(stops.begin(), stops.end(), widest);
            column[k] = stop != stops.end() ? *stop : widest + space;
        }
        for (size_t i = first; i < end; ++i)
            starts[i] = column;
        first = end;
    }
    return starts;
}

} // namespace

void CSailRender::PrintProduction(CDC* dc, const CString& title, int page)
{
    CBasicSail* sail = PatternSail(m_pattern);
    if (sail) {
        const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
        const int H = dc->GetDeviceCaps(VERTRES);
        const std::array<int, kTabStops> stops = TabStops(dpi);
        std::vector<std::vector<CString>> lines;
        for (const CString& line : SplitLines(Printed(sail->GetProductionData(nullptr)), 1))
            lines.push_back(TabCells(line));
        printtext::PrintFont font(dc, 10);
        const UINT align = dc->SetTextAlign(TA_LEFT | TA_TOP);
        const int lineHeight = dc->GetTextExtent(CString("T")).cy;
        const std::vector<std::vector<int>> starts = TableCellStarts(dc, lines, dpi, stops);
        int current = 1;
        int y = static_cast<int>(1.2 * dpi);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (current == page)
                for (size_t k = 0; k < lines[i].size(); ++k)
                    if (!lines[i][k].IsEmpty())
                        dc->TextOut(starts[i][k], y, lines[i][k]);
            y += lineHeight;
            if (y > H - dpi && i + 1 < lines.size()) {
                ++current;
                if (current == page)
                    print_header(dc, title);
                y = 2 * dpi;
            }
        }
        dc->SetTextAlign(align);
    }
    print_header(dc, title);
}

void CSailRender::PrintDesign(CDC* dc, const CString& title, int /*page*/)
{
    if (CBasicSail* sail = PatternSail(m_pattern)) {
        const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
        const std::array<int, kTabStops> stops = TabStops(dpi);
        const std::vector<CString> lines = SplitLines(Printed(sail->GetDesignData()), 0);
        printtext::PrintFont font(dc, 8);
        const UINT align = dc->SetTextAlign(TA_LEFT | TA_TOP);
        const int lineHeight = dc->GetTextExtent(CString("T")).cy;
        int y = dpi;
        for (const CString& line : lines) {
            dc->TabbedTextOut(dpi, y, line, kTabStops, stops.data(), 0);
            y += lineHeight;
        }
        dc->SetTextAlign(align);
    }
    print_header(dc, title);
}
