/*
 * Lays out blocks of tabbed text on numbered pages and draws them on a device context, with
 * positions and sizes in device pixels. A block splits its text into lines, cuts each line at its
 * tabs and measures itself when its size is asked for. The container owns its blocks and places
 * them one by one relative to others, or all together in a column. Relative placement reads the
 * position, size and page of earlier blocks, so those must be placed first. Printing then draws
 * the blocks whose page index matches.
 */
#include "exchange/CPrintTextData.h"

#include "platform/Dc.h"

#include <algorithm>

namespace {

int PixelsPerInch(CDC* dc) { return dc->GetDeviceCaps(LOGPIXELSX); }
// One height serves every line, whatever its text, so measuring and drawing use the same step.
int LineHeight(CDC* dc) { return dc->GetTextExtent("T", 1).cy; }
// Where the stacked layouts start on a page, below the sheet's heading.
int TopOfPage(CDC* dc) { return static_cast<int>(1.2 * PixelsPerInch(dc)); }

// Cut after each tab, the tab kept with the piece before it.
std::vector<CString> TabSegments(const CString& text)
{
    // "a\tb\tc" gives "a\t", "b\t" and "c". A segment's index is therefore the number of tabs
    // before it, which is what picks its tab stop.
    std::vector<CString> segments;
    const char* s = text.GetString();
    const int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (s[i] == '\t') {
            segments.emplace_back(s + start, i + 1 - start);
            start = i + 1;
        }
    if (start < n)
        segments.emplace_back(s + start, n - start);
    return segments;
}

// A lone tab is an empty column: nothing is drawn, but it keeps its index, so the text after it
// still lands on its own stop.
bool Skipped(const CString& segment) { return segment.IsEmpty() || segment == CString("\t"); }

} // namespace

void CPrintTextBlock::AddParagraph(const CString& text)
{
    const char* s = text.GetString();
    const int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (s[i] == '\n') {
            m_lines.emplace_back(s + start, i - start);
            start = i + 1;
        }
    // A line feed at the end adds no further line, so "a\nb\n" gives two lines, while an empty
    // text gives one empty line that takes up height.
    if (start < n || n == 0)
        m_lines.emplace_back(s + start, n - start);
    m_sizeStale = true;
}

void CPrintTextBlock::AddLine(const CString& line)
{
    m_lines.push_back(line);
    m_sizeStale = true;
}

// The value is the distance from one stop to the next, not a position from the left edge.
void CPrintTextBlock::SetTabSpacingInches(double inches)
{
    m_tabSpacing.fill(inches);
    m_sizeStale = true;
}

void CPrintTextBlock::SetTabSpacingInches(double inches, int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    m_tabSpacing[index] = inches;
    m_sizeStale = true;
}

// Stop 0 is the block's left edge and each further stop adds its spacing: 0.5 inch at 300 dpi
// gives 0, 150, 300 and so on. Each sum is cut to whole pixels before the next is added.
CPrintTextBlock::TabStops CPrintTextBlock::Stops(CDC* dc) const
{
    const int dpi = PixelsPerInch(dc);
    TabStops stops{};
    for (int k = 0; k < kTabCount; ++k)
        stops[k + 1] = static_cast<int>(stops[k] + m_tabSpacing[k] * dpi);
    return stops;
}

void CPrintTextBlock::TabbedTextOutA(CDC* dc, const CString& text, int x, int y, const int* stops, int count)
{
    const std::vector<CString> segments = TabSegments(text);
    for (size_t j = 0; j < segments.size(); ++j) {
        if (Skipped(segments[j]))
            continue;
        const int stop = static_cast<int>(j) < count ? stops[j] : 0;
        // The tab has done its work in placing the segment; drawn, fonts show it as a box.
        const CString& segment = segments[j];
        // Skipped has already ruled out empty segments, so reading the last character is valid.
        const int length = segment.GetLength() - (segment.GetString()[segment.GetLength() - 1] == '\t' ? 1 : 0);
        dc->TextOut(x + stop, y, segment.GetString(), length);
    }
}

int CPrintTextBlock::TabbedTextOutExtent(CDC* dc, const CString& text, const int* stops, int count)
{
    int widest = 0;
    const std::vector<CString> segments = TabSegments(text);
    for (size_t j = 0; j < segments.size(); ++j) {
        if (Skipped(segments[j]))
            continue;
        const int stop = static_cast<int>(j) < count ? stops[j] : 0;
        // The last segment need not reach furthest: with stops 0 and 100, a first segment 150 wide
        // and a second 20 wide give 150, not 120.
        widest = std::max(widest, stop + static_cast<int>(dc->GetTextExtent(segments[j]).cx));
    }
    return widest;
}

void CPrintTextBlock::CalculateBlockSize(CDC* dc)
{
    const TabStops stops = Stops(dc);
    int width = 0;
    for (const CString& line : m_lines)
        width = std::max(width, TabbedTextOutExtent(dc, line, stops.data(), static_cast<int>(stops.size())));
    m_size = Point2d(width, static_cast<double>(m_lines.size()) * LineHeight(dc));
}

// The size is kept until the lines or tab spacings change. Any new setter that alters how the text
// is measured must set m_sizeStale as well; moving the block need not.
Point2d CPrintTextBlock::GetSize(CDC* dc)
{
    if (m_sizeStale) {
        CalculateBlockSize(dc);
        m_sizeStale = false;
    }
    return m_size;
}

double CPrintTextBlock::GetExtentY(CDC* dc) { return m_position.y + GetSize(dc).y; }

// Draws at the stored position without looking at the page index; the container chooses the blocks
// of a page.
void CPrintTextBlock::Print(CDC* dc)
{
    const TabStops stops = Stops(dc);
    const int x = static_cast<int>(m_position.x);
    const int step = LineHeight(dc);
    int y = static_cast<int>(m_position.y);
    for (const CString& line : m_lines) {
        TabbedTextOutA(dc, line, x, y, stops.data(), static_cast<int>(stops.size()));
        y += step;
    }
    if (!m_drawBorder)
        return;
    const int dpi = PixelsPerInch(dc);
    const int m = static_cast<int>(0.08 * dpi);
    const int left = static_cast<int>(m_position.x - m);
    const int top = static_cast<int>(m_position.y - m);
    // The right edge lies at least one inch short of the page width, so bordered blocks of
    // different widths end in line: 2100 for a width of 2400 at 300 dpi. Wider text pushes it
    // further out.
    const int right = std::max(dc->GetDeviceCaps(HORZRES) - dpi, static_cast<int>(left + m_size.x + 2 * m));
    const int bottom = static_cast<int>(top + m_size.y + 2 * m);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
    // The pen is a local object, so the old one must be selected again before it is destroyed.
    dc->SelectObject(previous);
}

CPrintTextData::~CPrintTextData() { Clear(); }

// Ownership passes to the list, which deletes the block in Clear. It must come from new and be
// added only once, or it would be deleted twice.
void CPrintTextData::AddTextBlock(CPrintTextBlock* block) { m_blocks.push_back(block); }

// An empty text adds no block and gives null, so callers must test the result. The pointer stays
// owned by the list and is invalid after Clear.
CPrintTextBlock* CPrintTextData::AddTextBlockParagraph(const CString& text)
{
    if (text.IsEmpty())
        return nullptr;
    auto* block = new CPrintTextBlock(text);
    m_blocks.push_back(block);
    return block;
}

void CPrintTextData::AddTextBlockAndPosition(CDC* dc, CPrintTextBlock* block, CPrintTextBlock* related,
                                             Alignment alignment, double offsetInches)
{
    const int top = TopOfPage(dc);
    const int d = PixelsPerInch(dc);
    const int t = LineHeight(dc);
    // With nothing to relate to, the block starts at the top of page 0.
    if (!related) {
        block->SetPosition(Point2d(d * offsetInches, top));
        block->SetPageIndex(0);
    } else if (alignment == Right) {
        const Point2d at = related->GetPosition();
        // One line height separates the two: x 100, width 200, line height 40 and 0.5 inch at 300
        // dpi give 100 + 200 + 40 + 150 = 490.
        block->SetPosition(Point2d(at.x + related->GetSize(dc).x + t + d * offsetInches, at.y));
        block->SetPageIndex(related->GetPageIndex());
    } else {
        const Point2d at = related->GetPosition();
        double y = at.y + related->GetSize(dc).y + t;
        int page = related->GetPageIndex();
        // A block ending exactly at the page height stays. One that does not fit moves on by a
        // single page, even if it is taller than a page.
        if (y + block->GetSize(dc).y > dc->GetDeviceCaps(VERTRES)) {
            ++page;
            y = top;
        }
        // Below measures the offset from the related block's left edge, the remaining alignments
        // from the page's.
        const double x = d * offsetInches + (alignment == Below ? at.x : 0.0);
        block->SetPosition(Point2d(x, y));
        block->SetPageIndex(page);
    }
    m_blocks.push_back(block);
}

// The position is set only when both above and avoid are given; otherwise the block is added where
// it stands.
void CPrintTextData::AddTextBlockAndPosition(CDC* dc, CPrintTextBlock* block, CPrintTextBlock* above,
                                             CPrintTextBlock* avoid, double offsetInches, CPrintTextBlock* beside)
{
    if (above && avoid) {
        const int gap = static_cast<int>(1.5 * LineHeight(dc));
        Point2d need = block->GetSize(dc);
        if (beside) {
            const Point2d other = beside->GetSize(dc);
            // Room is reserved for beside as well, so that a page with space for this block also
            // has it for the neighbour. The neighbour itself is not moved here.
            need = Point2d(gap + other.x + need.x, std::max(need.y, other.y));
        }
        const double x = PixelsPerInch(dc) * offsetInches;
        double y = above->GetExtentY(dc) + gap;
        int page = above->GetPageIndex();
        // Only a real overlap sends the block under avoid. With above ending at 500, avoid
        // starting at x 1000 and ending at 800, a gap of 60 and offset 0, a width of 1100 gives y
        // 860, a width of 900 gives 560.
        if (avoid->GetExtentY(dc) > above->GetExtentY(dc) && x + need.x > avoid->GetPosition().x)
            y = avoid->GetExtentY(dc) + gap;
        if (y + need.y > dc->GetDeviceCaps(VERTRES)) {
            ++page;
            y = TopOfPage(dc);
        }
        block->SetPosition(Point2d(x, y));
        block->SetPageIndex(page);
    }
    m_blocks.push_back(block);
}

// Blocks follow in list order. With page height 3000, top 360 and gap 60, heights 1500, 1000 and
// 400 give y 360, then 1920, then 360 on the next page, because 2980 + 400 passes the end.
void CPrintTextData::SortVerticalLayout(CDC* dc, int firstPage)
{
    const int top = TopOfPage(dc);
    const int gap = static_cast<int>(1.5 * LineHeight(dc));
    const int pageHeight = dc->GetDeviceCaps(VERTRES);
    int page = firstPage;
    double y = top;
    for (CPrintTextBlock* block : m_blocks) {
        const double height = block->GetSize(dc).y;
        if (y + height > pageHeight || block->GetPageBreak()) {
            ++page;
            y = top;
        }
        block->SetPosition(Point2d(0.0, y));
        block->SetPageIndex(page);
        y += height + gap;
    }
}

void CPrintTextData::SortHorizontalLayoutRightAlign(CDC* dc, bool sameX)
{
    const int margin = static_cast<int>(0.5 * PixelsPerInch(dc));
    const int pageWidth = dc->GetDeviceCaps(HORZRES);
    double x = 0.0;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        CPrintTextBlock* block = m_blocks[i];
        const double width = block->GetSize(dc).x;
        // With sameX the first block's x serves all, lining up left edges instead of right ones.
        // For page width 2400, margin 150 and widths 500 and 300, x is 1750 and 1950, or 1750
        // twice.
        if (i == 0 || !sameX)
            x = pageWidth - width - margin;
        block->SetPositionX(x);
    }
}

CPrintTextBlock* CPrintTextData::GetBottomBlock(CDC* dc)
{
    CPrintTextBlock* bottom = nullptr;
    double lowest = 0.0;
    for (CPrintTextBlock* block : m_blocks) {
        const double y = block->GetExtentY(dc);
        // The page counts before the height, because y starts again on each page. Equal blocks
        // keep the earlier one, and an empty list gives null.
        if (!bottom || block->GetPageIndex() > bottom->GetPageIndex() ||
            (block->GetPageIndex() == bottom->GetPageIndex() && y > lowest)) {
            bottom = block;
            lowest = y;
        }
    }
    return bottom;
}

int CPrintTextData::GetMaxPageIndex() const
{
    int page = 0;
    for (const CPrintTextBlock* block : m_blocks)
        page = std::max(page, block->GetPageIndex());
    return page;
}

Point2d CPrintTextData::GetTopLeft() const
{
    if (m_blocks.empty())
        return Point2d(0.0, 0.0);
    // Starting from a real block matters: from (0, 0) the minimum could never be greater than
    // zero.
    Point2d corner = m_blocks.front()->GetPosition();
    for (const CPrintTextBlock* block : m_blocks) {
        corner.x = std::min(corner.x, block->GetPosition().x);
        corner.y = std::min(corner.y, block->GetPosition().y);
    }
    return corner;
}

void CPrintTextData::Print(CDC* dc, int page)
{
    for (CPrintTextBlock* block : m_blocks)
        if (block->GetPageIndex() == page)
            block->Print(dc);
}

void CPrintTextData::Clear()
{
    for (CPrintTextBlock* block : m_blocks)
        delete block;
    // Emptying the list drops the deleted pointers, so a later Clear, such as the destructor's,
    // finds nothing to delete again.
    m_blocks.clear();
}
