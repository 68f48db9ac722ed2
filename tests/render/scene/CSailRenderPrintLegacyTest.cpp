// The older cross-cut panels on a printer context: both cut lines in blue, the number
// by numbering style centred between the lines' middles, a panel of several parts left
// out; text centred whatever its turn and sized by the device; the origin added before
// rounding in the mapping.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"

#include "cutting/legacy/CSailPanel.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace printlegacytest {

using LegacyKind = platform::RecordingCanvas::Kind;

// A 300 dpi page, drawn on between StartPage and Done.
struct LegacyPage {
    platform::RecordingPageDevice printer{2000, 2000, 300};
    LegacyPage()
    {
        printer.StartDoc("legacy");
        printer.StartPage();
    }
    const platform::RecordingCanvas& Done()
    {
        printer.EndPage();
        return *printer.Pages().back();
    }
};

// A flat panel 1 m wide and 2 m high in the side plane, laid by hand.
CSailPanel::Boundary LegacyRectangle()
{
    CSailPanel::Boundary b;
    b.bottom.points = {{0, 0, 0}, {50000, 0, 0}, {100000, 0, 0}};
    b.top.points = {{0, 0, 200000}, {100000, 0, 200000}};
    return b;
}

// The centre of a text's cell on the page, from its turned top-left corner.
platform::PointD LegacyTextCentre(const platform::RecordingCanvas::Primitive& text)
{
    platform::RecordingCanvas measure;
    const platform::TextExtent e = measure.MeasureText(text.text, text.font);
    const double a = text.font.angle * std::numbers::pi / 180.0;
    const double u = e.width / 2, v = e.Height() / 2;
    return {text.points[0].x + u * std::cos(a) + v * std::sin(a), text.points[0].y - u * std::sin(a) + v * std::cos(a)};
}

struct LegacyStyle {
    int saved = static_cast<int>(GetGlobalSettings()->GetNumberingStyle());
    explicit LegacyStyle(int style) { GetGlobalSettings()->SetNumberingStyle(style); }
    ~LegacyStyle() { GetGlobalSettings()->SetNumberingStyle(saved); }
};

} // namespace printlegacytest

using namespace printlegacytest;

TEST(CSailRenderPrintLegacyTest, CrossPanelDrawsBothCutLinesAndItsNumberBetweenThem)
{
    struct Case {
        int style;
        const char* text;
        int counterAfter;
    };
    // The panel is fifth in its layout; the caller's counter stands at 7.
    const Case cases[] = {{0, "5", 7}, {1, "7", 8}, {2, "5", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        LegacyStyle style(c.style);
        CSailPanel panel(60.0, 30.0);
        panel.SetPanelNum(4);
        panel.SetBoundary(LegacyRectangle());
        // Without a pattern the boundary laid by hand stands.
        CSailRender render(nullptr);
        render.SetPrintFrame(0.005, Point2i(100, 1500), false);
        LegacyPage page;
        int counter = 7;
        render.draw_panel(&page.printer, &panel, counter);
        const platform::RecordingCanvas& drawn = page.Done();
        EXPECT_EQ(counter, c.counterAfter);

        const auto lines = drawn.OfKind(LegacyKind::Polyline);
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.pen.width, 2.0);
            EXPECT_EQ(line.pen.colour, (platform::Rgba{0, 0, 255, 255}));
        }
        ASSERT_EQ(lines[0].points.size(), 3u);
        EXPECT_EQ(lines[0].points[0], (platform::PointD{100, 1500}));
        EXPECT_EQ(lines[0].points[2], (platform::PointD{600, 1500}));
        EXPECT_EQ(lines[1].points[1], (platform::PointD{600, 500}));

        const auto texts = drawn.OfKind(LegacyKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        const platform::PointD centre = LegacyTextCentre(texts[0]);
        EXPECT_NEAR(centre.x, 350.0, 1.0);
        EXPECT_NEAR(centre.y, 1000.0, 1.0);
    }
}

TEST(CSailRenderPrintLegacyTest, PanelsOfSeveralPartsAndOneLineOnlyDrawNoNumber)
{
    CSailRender render(nullptr);
    render.SetPrintFrame(0.005, Point2i(100, 1500), false);
    int counter = 1;

    CSailPanel parted(60.0, 30.0);
    parted.SetBoundary(LegacyRectangle());
    parted.SetNumSegments(3);
    LegacyPage none;
    render.draw_panel(&none.printer, &parted, counter);
    render.draw_panel(&none.printer, nullptr, counter);
    EXPECT_TRUE(none.Done().Primitives().empty());

    LegacyStyle style(1);
    CSailPanel open(60.0, 30.0);
    CSailPanel::Boundary b = LegacyRectangle();
    b.top.points.clear();
    open.SetBoundary(b);
    LegacyPage bottomOnly;
    render.draw_cross_panel(&bottomOnly.printer, &open, counter);
    const platform::RecordingCanvas& drawn = bottomOnly.Done();
    EXPECT_EQ(drawn.OfKind(LegacyKind::Polyline).size(), 1u);
    EXPECT_TRUE(drawn.OfKind(LegacyKind::Text).empty());
    EXPECT_EQ(counter, 1) << "no number, no step";
}

TEST(CSailRenderPrintLegacyTest, CrossPanelOnASailDrawsTheBoundaryLaidOnIt)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main, false);
    ASSERT_TRUE(main.pattern.AddCrossCut(40.0, 40.0));
    CSailPanel panel(40.0, 0.0);
    CSailRender render(&main.pattern);
    render.SetPrintFrame(0.0001, Point2i(200, 1800), true);
    LegacyPage page;
    int counter = 1;
    render.draw_cross_panel(&page.printer, &panel, counter);
    const platform::RecordingCanvas& drawn = page.Done();
    const auto lines = drawn.OfKind(LegacyKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), panel.GetBoundary().bottom.points.size());
    EXPECT_EQ(lines[1].points.size(), panel.GetBoundary().top.points.size());
    // Mirrored: the sail runs to the left of the origin, the upper line above the foot.
    for (const auto& line : lines)
        for (const auto& p : line.points)
            EXPECT_LE(p.x, 200.5);
    EXPECT_LT(lines[1].points[0].y, lines[0].points[0].y);
    EXPECT_EQ(drawn.OfKind(LegacyKind::Text).size(), 1u);
}

TEST(CSailRenderPrintLegacyTest, TextIsCentredWhateverItsTurnAndSizedByTheDevice)
{
    CSailRender render(nullptr);
    for (double angle : {0.0, 90.0, 30.0, -45.0}) {
        SCOPED_TRACE(angle);
        LegacyPage page;
        render.text_out(&page.printer, 700, 900, angle, "12");
        const auto texts = page.Done().OfKind(LegacyKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.family, "Arial");
        EXPECT_DOUBLE_EQ(texts[0].font.angle, angle);
        platform::RecordingCanvas measure;
        // 90 units at 72 per inch on a 300 dpi page.
        EXPECT_NEAR(measure.MeasureText("12", texts[0].font).Height(), 375.0, 0.5);
        const platform::PointD centre = LegacyTextCentre(texts[0]);
        EXPECT_NEAR(centre.x, 700.0, 1.0);
        EXPECT_NEAR(centre.y, 900.0, 1.0);
    }
    LegacyPage page;
    render.text_out(&page.printer, 0, 0, 0.0, nullptr);
    render.text_out(nullptr, 0, 0, 0.0, "1");
    EXPECT_TRUE(page.Done().Primitives().empty());
}

TEST(CSailRenderPrintLegacyTest, ScreenSpaceAddsTheOriginBeforeRounding)
{
    struct Case {
        Point3i p;
        bool mirror;
        int x, y;
    };
    // Half a scale of 0.5 on an origin of (100, 200): exact halves round up after the
    // origin is added, so y = 200 - 2.5 lands on 198 (the sheet's own mapping gives 197).
    const Case cases[] = {
        {{3, 0, 5}, false, 102, 198},
        {{3, 0, 5}, true, 99, 198},
        {{-4, 0, -6}, false, 98, 203},
        {{0, 0, 0}, false, 100, 200},
    };
    for (const Case& c : cases) {
        CSailRender render(nullptr);
        render.SetPrintFrame(0.5, Point2i(100, 200), c.mirror);
        const Gdiplus::Point at = render.TransformToScreenSpace(c.p);
        EXPECT_EQ(at.X, c.x) << c.p.x << " " << c.mirror;
        EXPECT_EQ(at.Y, c.y) << c.p.z;
    }
}
