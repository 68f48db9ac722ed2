// The two text sheets of the cutting pattern's print job: the sail's production data,
// paged, and its design data on one page, each line laid out on eight tab stops an
// inch in from the left. The caller starts and ends every page.
#include "render/scene/CSailRender.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/Dc.h"
#include "render/scene/detail/PrintFont.h"
#include "sail/CBasicSail.h"
#include "sail/ReportText.h"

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

} // namespace

void CSailRender::PrintProduction(CDC* dc, const CString& title, int page)
{
    CBasicSail* sail = PatternSail(m_pattern);
    if (sail) {
        const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
        const int H = dc->GetDeviceCaps(VERTRES);
        const std::array<int, kTabStops> stops = TabStops(dpi);
        const std::vector<CString> lines = SplitLines(Printed(sail->GetProductionData(nullptr)), 1);
        printtext::PrintFont font(dc, 10);
        const UINT align = dc->SetTextAlign(TA_LEFT | TA_TOP);
        const int lineHeight = dc->GetTextExtent(CString("T")).cy;
        int current = 1;
        int y = static_cast<int>(1.2 * dpi);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (current == page)
                dc->TabbedTextOut(dpi, y, lines[i], kTabStops, stops.data(), 0);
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
