// Tabbed text of the printed reports: runs moved to the tab stops from the tab origin,
// default stops of eight average characters, and the whole line's extent.
#include "platform/Dc.h"

#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace dctabbedtext {

// The left edges of the runs drawn, in order.
std::vector<int> RunStarts(platform::RecordingCanvas& canvas)
{
    std::vector<int> starts;
    for (const auto& t : canvas.OfKind(platform::RecordingCanvas::Kind::Text))
        starts.push_back(static_cast<int>(t.points.front().x));
    return starts;
}

} // namespace dctabbedtext

TEST(DcTabbedTextTest, RunsStartAtTheirTabStops)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    const int w = dc.GetTextExtent(CString("a")).cx; // every character is as wide here
    ASSERT_GT(w, 0);
    struct Case {
        std::vector<int> stops;
        int origin;
        std::vector<int> starts;
    };
    const Case cases[] = {
        // Several stops: the next one past the pen, one space past the last.
        {{10 * w, 20 * w}, 100, {100, 100 + 10 * w, 100 + 20 * w, 100 + 22 * w}},
        // One stop: its multiples.
        {{4 * w}, 100, {100, 100 + 4 * w, 100 + 8 * w, 100 + 12 * w}},
        // A tab origin left of the text shifts the grid of stops.
        {{4 * w}, 100 - w, {100, 100 + 3 * w, 100 + 7 * w, 100 + 11 * w}},
    };
    for (const Case& c : cases) {
        canvas.Reset();
        const CSize size = dc.TabbedTextOut(100, 50, CString("ab\tc\td\te"), static_cast<int>(c.stops.size()),
                                            c.stops.data(), c.origin);
        EXPECT_EQ(dctabbedtext::RunStarts(canvas), c.starts) << c.stops.size() << " " << c.origin;
        EXPECT_EQ(size.cx, c.starts.back() - 100 + w);
        EXPECT_GT(size.cy, 0);
    }
    // No stops: every eight average characters.
    canvas.Reset();
    dc.TabbedTextOut(0, 0, CString("a\tb"), 0, nullptr, 0);
    EXPECT_EQ(dctabbedtext::RunStarts(canvas), (std::vector<int>{0, 8 * w}));
    EXPECT_EQ(dc.GetTabbedTextExtent(CString("a\tb"), 0, nullptr).cx, 9 * w);
    // Right alignment places the whole line, not each run.
    dc.SetTextAlign(TA_RIGHT);
    canvas.Reset();
    const int stop = 4 * w;
    dc.TabbedTextOut(200, 0, CString("a\tb"), 1, &stop, 200);
    EXPECT_EQ(dctabbedtext::RunStarts(canvas), (std::vector<int>{200 - 5 * w, 200 - w}));
    EXPECT_EQ(dc.GetTextAlign(), TA_RIGHT);
}
