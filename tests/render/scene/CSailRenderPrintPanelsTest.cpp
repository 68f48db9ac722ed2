// The zone tree on the printed panel sheet, on the reference main cut across: one
// outline a panel, filled only when asked, labels numbered in turn after a backslash,
// turned along the panel's top line, and the caller's counter advanced.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"

#include "patches/CSailPatch.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"
#include "support/SettingScope.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace printpanelstest {

using PanelsKind = platform::RecordingCanvas::Kind;

} // namespace printpanelstest

using namespace printpanelstest;

TEST(CSailRenderPrintPanelsTest, PanelsAreOutlinedFilledAndLabelledInTurn)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    // Panel numbers follow the labels of a zone not laid out true-radial, under
    // numbering style 0.
    main.root.GetZoneData().SetTrueRadial(false);
    // The numbering style is global and outlives the test. The old value is read by the member
    // initialiser before the constructor body sets 0, and the destructor puts it back even when a
    // failed ASSERT returns early.
    struct StyleZero {
        int saved = static_cast<int>(GetGlobalSettings()->GetNumberingStyle());
        StyleZero() { GetGlobalSettings()->SetNumberingStyle(0); }
        ~StyleZero() { GetGlobalSettings()->SetNumberingStyle(saved); }
    } style;
    // Canvas and counter are made anew for each pass, so the counts below belong to one drawing
    // and the labels start again at 1.
    for (bool fill : {false, true}) {
        platform::RecordingCanvas canvas(2000, 3000);
        Gdiplus::Graphics g(&canvas);
        // With the page unit set to pixels, the coordinates and pen widths compared below are in
        // canvas pixels.
        g.SetPageUnit(Gdiplus::UnitPixel);
        CSailRender render(&main.pattern);
        render.SetPrintFrame(0.0001, Point2i(200, 2800), false);
        render.SetPrintFill(fill);
        int counter = 1;
        render.draw_zone(g, &main.root, counter);
        g.Flush();
        const auto texts = canvas.OfKind(PanelsKind::Text);
        ASSERT_GE(texts.size(), 3u);
        // The counter holds the next free number: starting at 1, three labels leave it at 4.
        EXPECT_EQ(counter, 1 + static_cast<int>(texts.size())) << "the counter advances by the panel count";
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string suffix = "\\" + std::to_string(i + 1);
            // This has to stop the test before the substr below: for a text shorter than the
            // suffix the unsigned subtraction would wrap to a huge start position and substr would
            // throw.
            ASSERT_GE(texts[i].text.size(), suffix.size());
            EXPECT_EQ(texts[i].text.substr(texts[i].text.size() - suffix.size()), suffix) << texts[i].text;
            EXPECT_LE(texts[i].text.size(), 19u);
            EXPECT_LT(std::fabs(texts[i].font.angle), 45.0) << "a cross panel's label runs along its top";
        }
        const auto outlines = canvas.OfKind(PanelsKind::Polyline);
        size_t black3 = 0;
        // The assignment binds last, so the whole condition adds 1 or 0. Other polylines on the
        // canvas may have another pen and are not counted.
        for (const auto& p : outlines)
            black3 += p.closed && p.pen.width == 3.0 && p.pen.colour == platform::Rgba{0, 0, 0, 255};
        EXPECT_EQ(black3, texts.size());
        // A fill comes as a separate polygon beside the outline, so filling leaves the outline
        // count above unchanged.
        EXPECT_EQ(canvas.OfKind(PanelsKind::Polygon).size(), fill ? texts.size() : 0u);
        // Every panel lies in the sail's page area above the origin line.
        for (const auto& p : outlines)
            for (const auto& pt : p.points)
                EXPECT_LE(pt.y, 2800.5);
    }
}

TEST(CSailRenderPrintPanelsTest, PanelSheetDrawsThePatternLeftOfTheReportsAndCentresOfEffort)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    CSailRender render(&main.pattern);
    // 1700 by 2200 pixels at 200 dpi is a page of 8.5 by 11 inches.
    platform::RecordingPageDevice printer(1700, 2200, 200);
    printer.StartDoc("sheet");
    // PrintPanels starts the page itself but leaves it open. The caller opens the document before
    // and ends the page after, and only then reads the recorded page.
    render.PrintPanels(&printer, CString("Panels"), true);
    printer.EndPage();
    ASSERT_EQ(printer.Pages().size(), 1u);
    const auto& page = *printer.Pages()[0];
    std::vector<std::string> texts;
    // Starts far beyond the page, so if neither report title is found the check against the page
    // width of 1700 fails.
    double reportsX = 1e9;
    for (const auto& t : page.OfKind(PanelsKind::Text)) {
        texts.push_back(t.text);
        // Titles are compared whole, so the blank at the end of the second one counts. The smaller
        // x of the two is the left edge of the report column.
        if (t.text == "Seam Allowances" || t.text == "Materials ")
            reportsX = std::min(reportsX, t.points[0].x);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Mainsail: Panels"), texts.end());
    ASSERT_LT(reportsX, 1700.0) << "both reports printed";
    // The pattern stays left of the report column; the lowest point 200 pixels up.
    double maxX = 0, maxY = 0;
    size_t red = 0;
    for (const auto& p : page.OfKind(PanelsKind::Polyline)) {
        if (p.pen.colour == platform::Rgba{255, 0, 0, 255})
            ++red;
        // Only closed outlines 3 pixels wide are measured as panels; report rules and the red
        // cross must not widen the extent.
        if (!(p.closed && p.pen.width == 3.0))
            continue;
        for (const auto& pt : p.points) {
            maxX = std::max(maxX, pt.x);
            maxY = std::max(maxY, pt.y);
        }
    }
    EXPECT_LT(maxX, reportsX);
    // 200 pixels up from the bottom of a 2200 pixel page is y = 2000.
    EXPECT_NEAR(maxY, 2000.0, 60.0);
    EXPECT_GE(red, 2u) << "the centre-of-effort cross";
    EXPECT_EQ(page.OfKind(PanelsKind::StrokeEllipse).size(), 1u);
}

TEST(CSailRenderPrintPanelsTest, AMirroredAsymmetricSheetIsThePlainSheetMirrored)
{
    // The asymmetric is turned upright about its luff angle, the other way round when
    // the layout is mirrored: its panel outlines are the plain ones mirrored about one
    // vertical line.
    testsupport::CrossCutSail asym(referencedesigns::SailKind::Asym);
    // The flipped setting is in place before the renderer is built and the sheet printed. The
    // outlines are copied out point by point, since the printer and its pages end with the call.
    auto outlinesOf = [&](bool flipped) {
        testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
        CSailRender render(&asym.pattern);
        platform::RecordingPageDevice printer(1700, 2200, 200);
        printer.StartDoc("sheet");
        render.PrintPanels(&printer, CString("Panels"), false);
        printer.EndPage();
        std::vector<std::vector<platform::PointD>> outlines;
        for (const auto& p : printer.Pages().at(0)->OfKind(PanelsKind::Polyline))
            if (p.closed && p.pen.width == 3.0 && p.pen.colour == platform::Rgba{0, 0, 0, 255})
                outlines.push_back(p.points);
        return outlines;
    };
    const auto plain = outlinesOf(false);
    const auto mirrored = outlinesOf(true);
    // Must hold before the first outlines are indexed below, in both lists.
    ASSERT_GE(plain.size(), 3u);
    ASSERT_EQ(mirrored.size(), plain.size());
    // Two points mirrored about a line at x = a satisfy x + x' = 2a, so one pair gives the axis
    // for all. If the first pair is 300 and 900 the sum is 1200, and a plain point at 400 has to
    // appear at 800.
    const double axisTwice = plain[0][0].x + mirrored[0][0].x;
    double leftmost = 1e9, rightmost = -1e9;
    for (size_t i = 0; i < plain.size(); ++i) {
        // Outlines are compared index by index, so the mirrored sheet must keep both the order of
        // the panels and the order of the points within each.
        ASSERT_EQ(mirrored[i].size(), plain[i].size()) << i;
        for (size_t j = 0; j < plain[i].size(); ++j) {
            EXPECT_NEAR(mirrored[i][j].x, axisTwice - plain[i][j].x, 2.0) << i << "," << j;
            EXPECT_NEAR(mirrored[i][j].y, plain[i][j].y, 2.0) << i << "," << j;
            leftmost = std::min(leftmost, static_cast<double>(plain[i][j].x));
            rightmost = std::max(rightmost, static_cast<double>(plain[i][j].x));
        }
    }
    // Not a sheet that is its own mirror image: the asymmetric's luff and leech differ.
    EXPECT_GT(rightmost - leftmost, 100.0);
}

TEST(CSailRenderPrintPanelsTest, AnAsymmetricWithoutRigThrowsWithThePageStarted)
{
    testsupport::CrossCutSail asym(referencedesigns::SailKind::Asym);
    // The rig is taken away after the sail is fully set up, so it is the only thing the sheet
    // lacks.
    asym.sail->SetRigData(nullptr);
    CSailRender render(&asym.pattern);
    platform::RecordingPageDevice printer(1700, 2200, 200);
    printer.StartDoc("sheet");
    // What is thrown is a plain C string, not a std::exception, so a handler for the latter would
    // not catch it.
    EXPECT_THROW(render.PrintPanels(&printer, CString("Panels"), false), const char*);
    // The exception leaves after the page was started and nothing ends it on the way out: a caller
    // that catches it still has an open page on the device.
    EXPECT_TRUE(printer.InPage());
}

TEST(CSailRenderPrintPanelsTest, SunCoverPanelsInTheirMaterialColourAndNothingForAMissingCover)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    main.AddCover();
    // The cover's panels are built before drawing, and their number is what the lines are counted
    // against below.
    main.sail->GetUVCovers()[0]->BuildPanels();
    platform::RecordingCanvas canvas(2000, 3000);
    Gdiplus::Graphics g(&canvas);
    g.SetPageUnit(Gdiplus::UnitPixel);
    CSailRender render(&main.pattern);
    render.SetPrintFrame(0.0001, Point2i(200, 2800), false);
    // Index 1 is one past the single cover and -1 lies below the first. These calls and the null
    // sail come before the valid one because all four share a canvas that must still be empty.
    render.draw_uvcover(g, main.sail.get(), 1);
    render.draw_uvcover(g, main.sail.get(), -1);
    render.draw_uvcover(g, nullptr, 0);
    EXPECT_TRUE(canvas.Primitives().empty());
    render.draw_uvcover(g, main.sail.get(), 0);
    const auto lines = canvas.OfKind(PanelsKind::Polyline);
    ASSERT_EQ(lines.size(), main.sail->GetUVCovers()[0]->GetPanels().size());
    for (const auto& l : lines)
        EXPECT_EQ(l.pen.width, 4.0);
}

TEST(CSailRenderPrintPanelsTest, PatchPagesCountPrintoutsAndAPagePastThemHoldsOnlyTheHeading)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    int total = 0;
    for (CSailPatch* patch : main.sail->GetPatchList())
        total += patch->GetNumPrintoutSingle();
    CSailRender render(&main.pattern);
    // Twelve printouts fit a page and a started page counts whole: 12 give (12 + 11) / 12 = 1, 13
    // give 2, and none give 0.
    EXPECT_EQ(render.GetNumPatchPages(), (total + 11) / 12);
    platform::RecordingPageDevice printer(1700, 2200, 200);
    printer.StartDoc("patches");
    render.PrintPatches(&printer, CString("Patches"), false, 1);
    printer.EndPage();
    // Pages are numbered from 1, so the count plus one is the first page past the end; with no
    // printouts at all that is page 1 again.
    render.PrintPatches(&printer, CString("Patches"), false, render.GetNumPatchPages() + 1);
    printer.EndPage();
    // Each PrintPatches call opened a page of its own, even the one with no patches to show.
    ASSERT_EQ(printer.Pages().size(), 2u);
    // The default patches are not laid out yet: no printout, no patch page.
    EXPECT_EQ(printer.Pages()[0]->OfKind(PanelsKind::Polyline).empty(), total == 0);
    EXPECT_TRUE(printer.Pages()[1]->OfKind(PanelsKind::Polyline).empty());
    const auto texts = printer.Pages()[1]->OfKind(PanelsKind::Text);
    ASSERT_FALSE(texts.empty());
    // The heading is the first text drawn, made of the sail's kind and the title passed in.
    EXPECT_EQ(texts[0].text, "Mainsail: Patches");
}
