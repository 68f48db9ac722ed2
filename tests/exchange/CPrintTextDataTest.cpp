// Printed text blocks on a recording printer of 100 pixels an inch: lines cut at line
// feeds, tabbed segments at their stops, the frame, and the blocks stacked down the
// pages, right-aligned and placed beside or below one another.
#include "exchange/CPrintTextData.h"

#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace printtext_test {

using TextKind = platform::RecordingCanvas::Kind;

// An 850 by 1100 pixel page at 100 pixels an inch, so an inch value in a test times 100 is its
// pixel value. The document is opened in the constructor, so a test can measure text straight away
// and open pages through Page.
struct Printer {
    platform::RecordingPageDevice dc{850, 1100, 100};
    Printer() { dc.StartDoc("text"); }
    // Expected heights are built from this measured value, so the tests hold whatever font the
    // device uses.
    int LineHeight() { return dc.GetTextExtent("T", 1).cy; }
    // Prints fn on one page and gives back what it drew.
    template <typename Fn> std::vector<platform::RecordingCanvas::Primitive> Page(Fn fn, TextKind kind)
    {
        // The page must be ended before its primitives are read: back() is then the page fn has
        // just drawn on.
        dc.StartPage();
        fn();
        dc.EndPage();
        return dc.Pages().back()->OfKind(kind);
    }
};

std::vector<CString> Lines(const char* text) { return CPrintTextBlock(CString(text)).GetLines(); }

} // namespace printtext_test

using namespace printtext_test;

TEST(CPrintTextDataTest, ParagraphsAreCutAtLineFeeds)
{
    struct Case {
        const char* text;
        std::vector<CString> lines;
    };
    // A final line feed ends the last line and opens no further one, so "one\n" is one line. Empty
    // text and a lone line feed both still give one empty line.
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << '"' << c.text << '"';
}

TEST(CPrintTextDataTest, TabbedSegmentsPrintAtTheirStopsAndSetTheSize)
{
    Printer p;
    CPrintTextBlock block(CString("A\tB\t\tC\nwide line"));
    // Index 1 is the gap between the stops at 70 and 120: 0.5 inch is 50 pixels. The gaps on
    // either side stay at 70, which puts the next stop at 190.
    block.SetTabSpacingInches(0.5, 1); // stops 0, 70, 120, 190
    block.SetTabSpacingInches(9.0, 20); // ignored
    // The fractions show where rounding happens: drawing drops them (50 and 200), while GetExtentY
    // below keeps the 0.9.
    block.SetPosition(Point2d(50.7, 200.9));
    const Point2d size = block.GetSize(&p.dc);
    const auto texts = p.Page([&] { block.Print(&p.dc); }, TextKind::Text);
    // The first line splits into A, B, an empty segment and C. The empty one draws nothing but
    // still uses up the stop at 120, so C lands on 190.
    ASSERT_EQ(texts.size(), 4u) << "the tab-only segment is skipped";
    EXPECT_EQ(texts[0].text, "A") << "the tab places the next segment and is not drawn";
    EXPECT_EQ(texts[0].points[0].x, 50.0);
    EXPECT_EQ(texts[0].points[0].y, 200.0);
    EXPECT_EQ(texts[1].points[0].x, 50.0 + 70);
    EXPECT_EQ(texts[2].text, "C");
    EXPECT_EQ(texts[2].points[0].x, 50.0 + 190);
    EXPECT_EQ(texts[3].points[0].y, 200.0 + p.LineHeight());
    EXPECT_EQ(size.y, 2.0 * p.LineHeight());
    const int cWidth = p.dc.GetTextExtent("C", 1).cx;
    const int wideWidth = p.dc.GetTextExtent("wide line", 9).cx;
    // The width is the farthest right end of any line, measured from the block's own x: here
    // either C's stop plus its width or the untabbed second line.
    EXPECT_EQ(size.x, std::max(190 + cWidth, wideWidth));
    // A change of the text is measured again.
    block.AddLine(CString("\t\t\t\t\t\t\tfar"));
    EXPECT_GT(block.GetSize(&p.dc).x, size.x);
    EXPECT_EQ(block.GetExtentY(&p.dc), 200.9 + 3.0 * p.LineHeight());
}

TEST(CPrintTextDataTest, BorderReachesTheRightMarginAndRestoresThePen)
{
    Printer p;
    CPrintTextBlock block(CString("x"));
    block.SetDrawBorder(true);
    block.SetPosition(Point2d(100, 300));
    const Point2d size = block.GetSize(&p.dc);
    CPen own(PS_SOLID, 5, RGB(1, 2, 3));
    // Selected before printing, so the check at the end can tell that the border's own pen was
    // swapped out again.
    p.dc.SelectObject(&own);
    const auto lines = p.Page([&] { block.Print(&p.dc); }, TextKind::Polyline);
    ASSERT_FALSE(lines.empty());
    double right = 0, bottom = 0;
    // The extremes are taken over all polylines, so the checks don't depend on how many strokes
    // make up the frame.
    for (const auto& l : lines)
        for (const auto& pt : l.points) {
            right = std::max(right, pt.x);
            bottom = std::max(bottom, pt.y);
        }
    // The frame stands 8 pixels outside the text: 100 - 8 = 92.
    EXPECT_EQ(lines.front().points.front().x, 92.0);
    EXPECT_EQ(right, 850 - 100) << "a short block's frame runs to an inch from the page edge";
    // The top edge is 300 - 8 = 292, and the height gains 8 pixels above and 8 below, cut to a
    // whole pixel.
    EXPECT_EQ(bottom, static_cast<int>(292 + size.y + 16));
    EXPECT_EQ(p.dc.GetCurrentPen(), &own);
}

TEST(CPrintTextDataTest, VerticalLayoutBreaksPagesAndRightAlignKeepsTheFirstX)
{
    Printer p;
    const int t = p.LineHeight();
    const int gap = static_cast<int>(1.5 * t);
    CPrintTextData data;
    // Empty text yields no block and leaves the container empty, so callers must check the result
    // before using it.
    EXPECT_EQ(data.AddTextBlockParagraph(CString("")), nullptr);
    EXPECT_TRUE(data.Empty());
    EXPECT_EQ(data.GetBottomBlock(&p.dc), nullptr);
    CPrintTextBlock* a = data.AddTextBlockParagraph(CString("short"));
    CPrintTextBlock* b = data.AddTextBlockParagraph(CString("a much longer line\nand a second"));
    CPrintTextBlock* c = data.AddTextBlockParagraph(CString("broken"));
    c->SetPageBreak(true);
    std::string tall;
    // Rounded down, so the tall block just fits a page when it starts at 120. Starting below
    // another block it would need at least one line more than there is room for, which forces it
    // onto page 4.
    const int fit = (1100 - 120) / t; // lines that fit below the top of a page
    for (int i = 0; i < fit; ++i)
        tall += "row\n";
    CPrintTextBlock* d = data.AddTextBlockParagraph(CString(tall.c_str()));
    data.SortVerticalLayout(&p.dc, 2);
    EXPECT_EQ(a->GetPageIndex(), 2);
    EXPECT_EQ(a->GetPosition().y, 120.0);
    EXPECT_EQ(b->GetPosition().y, 120.0 + t + gap);
    EXPECT_EQ(c->GetPageIndex(), 3) << "asked for a page break";
    EXPECT_EQ(c->GetPosition().y, 120.0);
    EXPECT_EQ(d->GetPageIndex(), 4) << "would pass the bottom";
    EXPECT_EQ(data.GetMaxPageIndex(), 4);
    EXPECT_EQ(data.GetBottomBlock(&p.dc), d);

    data.SortHorizontalLayoutRightAlign(&p.dc, false);
    // Each block is aligned by its own width to a margin of 50 pixels, so blocks of different
    // widths get different x values.
    EXPECT_EQ(a->GetPosition().x, 850 - a->GetSize(&p.dc).x - 50);
    EXPECT_EQ(b->GetPosition().x, 850 - b->GetSize(&p.dc).x - 50);
    data.SortHorizontalLayoutRightAlign(&p.dc, true);
    // With the flag set, b takes the x of the first block instead of one worked out from its own
    // width.
    EXPECT_EQ(b->GetPosition().x, a->GetPosition().x);
    EXPECT_EQ(data.GetTopLeft().x, a->GetPosition().x);
    EXPECT_EQ(data.GetTopLeft().y, 120.0);

    // The 3 is the page index given by the layout, not a count of device pages: a and b on 2 and d
    // on 4 are left out.
    const auto texts = p.Page([&] { data.Print(&p.dc, 3); }, TextKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "broken");
}

TEST(CPrintTextDataTest, BlocksArePlacedBesideAndBelowOthers)
{
    Printer p;
    const int t = p.LineHeight();
    CPrintTextData data;
    auto* first = new CPrintTextBlock(CString("first\nblock"));
    // With no related block, the offset counts from the page's left edge (0.5 inch is 50) and y is
    // the top start of 120.
    data.AddTextBlockAndPosition(&p.dc, first, nullptr, CPrintTextData::Below, 0.5);
    EXPECT_EQ(first->GetPosition().x, 50.0);
    EXPECT_EQ(first->GetPosition().y, 120.0);
    auto* right = new CPrintTextBlock(CString("right"));
    data.AddTextBlockAndPosition(&p.dc, right, first, CPrintTextData::Right, 0.0);
    // The gap to the right is one line height, and the tops stay level.
    EXPECT_EQ(right->GetPosition().x, 50.0 + first->GetSize(&p.dc).x + t);
    EXPECT_EQ(right->GetPosition().y, 120.0);
    auto* below = new CPrintTextBlock(CString("below"));
    data.AddTextBlockAndPosition(&p.dc, below, first, CPrintTextData::Below, 0.25);
    EXPECT_EQ(below->GetPosition().x, 75.0) << "offset added to the related block's x";
    EXPECT_EQ(below->GetPosition().y, 120.0 + 2 * t + t);
    auto* atMargin = new CPrintTextBlock(CString("margin"));
    data.AddTextBlockAndPosition(&p.dc, atMargin, first, CPrintTextData::BelowAtOffset, 0.25);
    // BelowAtOffset ignores the related block's x: 0.25 inch from the page edge is 25, where Below
    // gave 50 + 25.
    EXPECT_EQ(atMargin->GetPosition().x, 25.0);

    // Below the first block but clear of the taller one on its right.
    auto* tall = new CPrintTextBlock(CString("1\n2\n3\n4\n5\n6"));
    // Starts level with the first block but is six lines high against two, and at x 10 it lies in
    // the way of a block placed under the first.
    tall->SetPosition(Point2d(10, 120));
    data.AddTextBlock(tall);
    const int gap = static_cast<int>(1.5 * t);
    auto* under = new CPrintTextBlock(CString("under"));
    data.AddTextBlockAndPosition(&p.dc, under, first, tall, 0.0, nullptr);
    // The lower of the two bottoms counts, and this overload leaves one and a half line heights
    // where Below left one.
    EXPECT_EQ(under->GetPosition().y, 120.0 + 6 * t + gap);
    auto* narrow = new CPrintTextBlock(CString("n"));
    tall->SetPosition(Point2d(800, 120));
    data.AddTextBlockAndPosition(&p.dc, narrow, first, tall, 0.0, nullptr);
    EXPECT_EQ(narrow->GetPosition().y, 120.0 + 2 * t + gap) << "clear of the tall block sideways";
    auto* loose = new CPrintTextBlock(CString("loose"));
    loose->SetPosition(Point2d(7, 8));
    data.AddTextBlockAndPosition(&p.dc, loose, first, nullptr, 0.0, nullptr);
    EXPECT_EQ(loose->GetPosition().x, 7.0) << "appended where it stands";
    EXPECT_EQ(data.GetBlocks().size(), 8u);
    data.Clear();
    EXPECT_TRUE(data.Empty());
}
