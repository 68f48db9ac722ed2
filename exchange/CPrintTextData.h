// Blocks of tabbed text placed on printer pages: a sail's panel sheet and its reports
// stack them down the pages or set them beside one another, right-aligned to the
// page. Every measure comes from the device context that will print (the height of a
// capital T is the line height, its pixels per inch turn inches into pixels), so a
// layout is only good for the device it was measured on.
#pragma once

#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <array>
#include <vector>

class CDC;

class CPrintTextBlock {
public:
    static constexpr int kTabCount = 20;

    CPrintTextBlock() = default;
    explicit CPrintTextBlock(const CString& paragraph) { AddParagraph(paragraph); }

    // One line a line feed; a trailing line feed adds no empty line, an empty text
    // one empty line.
    void AddParagraph(const CString& text);
    void AddLine(const CString& line);
    // All columns, or the one at index (0 to 19; others are ignored).
    void SetTabSpacingInches(double inches);
    void SetTabSpacingInches(double inches, int index);

    // Device pixels, measured again only after the text or the tabs changed.
    Point2d GetSize(CDC* dc);
    double GetExtentY(CDC* dc);
    // The lines from the position down, a T's height apart, with the frame when asked.
    void Print(CDC* dc);

    int GetPageIndex() const { return m_pageIndex; }
    void SetPageIndex(int page) { m_pageIndex = page; }
    Point2d GetPosition() const { return m_position; }
    void SetPosition(const Point2d& p) { m_position = p; }
    void SetPositionX(double x) { m_position.x = x; }
    void SetPositionY(double y) { m_position.y = y; }
    bool GetPageBreak() const { return m_pageBreak; }
    void SetPageBreak(bool on) { m_pageBreak = on; }
    bool GetDrawBorder() const { return m_drawBorder; }
    void SetDrawBorder(bool on) { m_drawBorder = on; }
    const std::vector<CString>& GetLines() const { return m_lines; }

private:
    using TabStops = std::array<int, kTabCount + 1>;

    TabStops Stops(CDC* dc) const;
    void CalculateBlockSize(CDC* dc);
    void TabbedTextOutA(CDC* dc, const CString& text, int x, int y, const int* stops, int count);
    int TabbedTextOutExtent(CDC* dc, const CString& text, const int* stops, int count);

    std::vector<CString> m_lines;
    int m_pageIndex = 0;
    Point2d m_position{0.0, 0.0};
    Point2d m_size{0.0, 0.0};
    bool m_sizeStale = true;
    bool m_pageBreak = false;
    std::array<double, kTabCount> m_tabSpacing{0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7,
                                               0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7};
    bool m_drawBorder = false;
};

// Owns its blocks. A copy shares the blocks of the original, so only one of the two
// may outlive the other: copies are not allowed here.
class CPrintTextData {
public:
    enum Alignment { Below = 0, Right = 1, BelowAtOffset = 2 };

    CPrintTextData() = default;
    ~CPrintTextData();
    CPrintTextData(const CPrintTextData&) = delete;
    CPrintTextData& operator=(const CPrintTextData&) = delete;

    void AddTextBlock(CPrintTextBlock* block);
    // Null, and nothing added, for an empty text.
    CPrintTextBlock* AddTextBlockParagraph(const CString& text);
    // Beside or below related (at the page's top-left offset inches in without one).
    void AddTextBlockAndPosition(CDC* dc, CPrintTextBlock* block, CPrintTextBlock* related, Alignment alignment,
                                 double offsetInches);
    // Below above and clear of avoid, with room for beside next to it; appended where
    // it stands unless both above and avoid are given.
    void AddTextBlockAndPosition(CDC* dc, CPrintTextBlock* block, CPrintTextBlock* above, CPrintTextBlock* avoid,
                                 double offsetInches, CPrintTextBlock* beside);

    // Down the pages from firstPage, a new page when a block would pass the bottom or
    // asks for one.
    void SortVerticalLayout(CDC* dc, int firstPage);
    // Against the right margin, each block on its own or all at the first one's x.
    void SortHorizontalLayoutRightAlign(CDC* dc, bool sameX);
    CPrintTextBlock* GetBottomBlock(CDC* dc);
    int GetMaxPageIndex() const;
    Point2d GetTopLeft() const;
    void Print(CDC* dc, int page);
    void Clear();
    bool Empty() const { return m_blocks.empty(); }
    const std::vector<CPrintTextBlock*>& GetBlocks() const { return m_blocks; }

private:
    std::vector<CPrintTextBlock*> m_blocks;
};
