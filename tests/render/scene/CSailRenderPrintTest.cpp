// The cutting pattern's printed heading and panel-detail pages on a recording printer:
// the title prefix by sail type and the three job lines, entries paged by perPage, a
// piece's corner letters, its distance lines pair by pair and its seam shapes, the
// pages of the reference main cut across, and a detail page through Cairo to PDF.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "exchange/PrintEntityOutputData.h"
#include "platform/CairoCanvas.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sailrenderprinttest {

using SheetKind = platform::RecordingCanvas::Kind;

// Strings keep the order in which the page hands them out, so a whole page can be compared with a
// literal list, as is done for the page past the last panel.
std::vector<std::string> Texts(const platform::RecordingCanvas& page)
{
    std::vector<std::string> out;
    for (const auto& p : page.OfKind(SheetKind::Text))
        out.push_back(p.text);
    return out;
}

// Matches whole strings, trailing spaces included. Texts known only by their start are found with
// rfind(prefix, 0) == 0, which holds just when the prefix stands at position 0.
bool Has(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// A square piece of side 10 m with corners at its outline's corners.
PrintEntityOutputData SquarePiece(const char* label, int corners = 4)
{
    PrintEntityOutputData d;
    d.label = label;
    d.width = 1000000;
    d.length = 1000000;
    d.area = 1e12;
    d.boundsMin = Point2d(0, 0);
    d.boundsMax = Point2d(1000000, 1000000);
    // Corners are spread evenly on a circle of radius 500000 about the middle of the bounds. Four
    // give (1000000, 500000), (500000, 1000000), (0, 500000) and (500000, 0), so neighbours are
    // hypot(500000, 500000), about 707107, apart.
    for (int k = 0; k < corners; ++k) {
        const double a = 2 * 3.14159265358979 * k / corners;
        d.corners.emplace_back(500000 + 500000 * std::cos(a), 500000 + 500000 * std::sin(a));
    }
    d.outline = d.corners;
    // The outline closes by repeating its first corner; the corner list does not, so no corner is
    // lettered twice. front() needs at least one corner.
    d.outline.push_back(d.corners.front());
    return d;
}

// Expected lengths go through the settings' own formatting, so the tests hold in whatever unit is
// in force. Without global settings a default-constructed object formats them.
CString LengthText(double v)
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->ToUiUnitStr(v) : GlobalSettings().ToUiUnitStr(v);
}

// Declaration order matters: pattern is given the address of sail, and render that of pattern, so
// each must be built before its user and destroyed after it. The page is 8.5 by 11 inches: 1700 by
// 2200 pixels at 200 to the inch.
struct PrintFixture {
    platform::RecordingPageDevice printer{1700, 2200, 200};
    CBasicSail sail;
    CSailCuttingPattern pattern;
    CSailRender render{&pattern};
    PrintFixture()
    {
        pattern.SetSail(&sail);
        printer.StartDoc("sheets");
    }
};

} // namespace sailrenderprinttest

using namespace sailrenderprinttest;

TEST(CSailRenderPrintTest, HeadingTitlePrefixAndJobLines)
{
    struct Case {
        CBasicSail::SailType_t type;
        const char* client;
        const char* job;
        const char* title;
        const char* second;
    };
    // The four rows take client and job through both, job only, client only and neither. The last
    // type also has no title prefix, so neither the colon nor a sail name may appear.
    const Case cases[] = {
        {CBasicSail::Main, "Kite Co", "J42", "Mainsail: Panels", "Kite Co Job Number: J42"},
        {CBasicSail::Genoa, "", "J42", "Genoa: Panels", "Job Number: J42"},
        {CBasicSail::Dhow, "Kite Co", "", "Gaff Sail: Panels", "Kite Co"},
        {CBasicSail::GaffTopsail, "", "", "Panels", ""},
    };
    for (const Case& c : cases) {
        // A fresh printer for each case keeps Pages()[0] the page of that case.
        PrintFixture f;
        f.sail.SetSailType(c.type);
        f.sail.SetClientInfo(CString(c.client));
        f.sail.SetJobNumber(CString(c.job));
        f.printer.StartPage();
        f.render.print_header(&f.printer, CString("Panels"));
        f.printer.EndPage();
        const auto texts = f.printer.Pages()[0]->OfKind(SheetKind::Text);
        ASSERT_GE(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.title);
        EXPECT_EQ(texts[0].points[0].x, 200.0) << "an inch in";
        EXPECT_EQ(texts[0].points[0].y, 100.0);
        // With neither client nor job there is no second line to compare, so the count of texts is
        // left open.
        if (*c.second) {
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[1].text, c.second);
            EXPECT_GT(texts[1].points[0].y, 100.0);
        }
    }
}

TEST(CSailRenderPrintTest, PatchDetailsPagePerPageAndListCornerPairs)
{
    PrintFixture f;
    std::vector<PrintEntityOutputData> pieces;
    for (const char* label : {"P1", "P2", "P3", "P4"})
        pieces.push_back(SquarePiece(label));
    PanelEdgeCurveData shape;
    // Corner numbers start at 0 for "a", so 1 to 2 is the seam found below as "bc".
    shape.fromCorner = 1;
    shape.toCorner = 2;
    for (int k = 0; k < PanelEdgeCurveData::kSamples; ++k)
        shape.samples[k] = Point2d(1000.0 * (k + 1), 20.0);
    pieces[3].edgeCurves.push_back(shape);
    // Pointers are taken only once pieces has stopped growing, since a push_back could move the
    // elements and leave them dangling.
    std::vector<PrintEntityOutputData*> entries;
    for (auto& p : pieces)
        entries.push_back(&p);
    for (int page = 0; page < 2; ++page) {
        // The call starts its own page, so the test only ends it. With three entries to a page,
        // page 0 holds entries 0 to 2 and page 1 holds entry 3.
        f.render.PrintPatchDetails(&f.printer, CString("Patches"), page, 3, entries);
        f.printer.EndPage();
    }
    ASSERT_EQ(f.printer.Pages().size(), 2u);
    const auto first = Texts(*f.printer.Pages()[0]);
    const auto second = Texts(*f.printer.Pages()[1]);
    EXPECT_TRUE(Has(first, "P1") && Has(first, "P2") && Has(first, "P3"));
    EXPECT_FALSE(Has(first, "P4"));
    EXPECT_TRUE(Has(second, "P4"));
    EXPECT_TRUE(Has(second, "Mainsail: Patches")) << "heading after the details";
    const CString ab = LengthText(std::hypot(500000.0, 500000.0));
    // Four corners: ab ac ad, bc bd, cd, then an empty line that still takes its step.
    int pairs = 0;
    for (const std::string& t : second)
        if (t.rfind("ab: ", 0) == 0) {
            // "ac: " must follow the four characters of "ab: ", the length text and one space.
            EXPECT_EQ(t.find("ac: "), std::string("ab: ").size() + ab.GetLength() + 1) << t;
            EXPECT_NE(t.find("ad: "), std::string::npos);
            ++pairs;
        }
    EXPECT_EQ(pairs, 1);
    EXPECT_TRUE(Has(second, std::string("cd: ") + LengthText(std::hypot(500000.0, 500000.0)).GetString() + " "));
    EXPECT_TRUE(Has(second, "Seam Shape (Position, Depth)"));
    // The bracket is part of the search because the distance line of corner b starts with "bc: "
    // as well.
    const auto seam = std::find_if(second.begin(), second.end(), [](const std::string& t) { return t.rfind("bc: (", 0) == 0; });
    ASSERT_NE(seam, second.end());
    EXPECT_EQ(std::count(seam->begin(), seam->end(), '('), 5);
    for (const char* letter : {"a", "b", "c", "d"})
        EXPECT_TRUE(Has(second, letter)) << letter;
    // Four black rules on the first page: the top and below each of three rows.
    const auto rules = f.printer.Pages()[0]->OfKind(SheetKind::Polyline);
    // Rules run from half an inch inside the left edge to half an inch inside the right, 100 to
    // 1600 of 1700. Asking for two points leaves out the closed outlines, which have five.
    const int wide = static_cast<int>(std::count_if(rules.begin(), rules.end(), [](const auto& p) {
        return p.points.size() == 2 && p.points[0].x == 100.0 && p.points[1].x == 1600.0;
    }));
    EXPECT_EQ(wide, 4);
}

TEST(CSailRenderPrintTest, CornersPastTheEighthGoOnThroughTheAlphabet)
{
    PrintFixture f;
    // Ten corners reach indices 8 and 9, the letters i and j.
    PrintEntityOutputData piece = SquarePiece("ten", 10);
    std::vector<PrintEntityOutputData*> entries{&piece};
    f.render.PrintPatchDetails(&f.printer, CString("Patches"), 0, 1, entries);
    f.printer.EndPage();
    const auto texts = Texts(*f.printer.Pages()[0]);
    EXPECT_TRUE(Has(texts, "i"));
    EXPECT_TRUE(Has(texts, "j"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("ij: ", 0) == 0; }));
}

TEST(CSailRenderPrintTest, PanelDetailsOfTheReferenceMainAndToPdf)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    main.pattern.DevelopPanels(true, CSailCuttingPattern::convergeSilently, true);
    CSailRender render(&main.pattern);
    platform::RecordingPageDevice printer(1700, 2200, 200);
    printer.StartDoc("details");
    render.PrintPanelsDetails(&printer, CString("Details"), 0, 3);
    printer.EndPage();
    render.PrintPanelsDetails(&printer, CString("Details"), 1000, 3);
    printer.EndPage();
    ASSERT_EQ(printer.Pages().size(), 2u);
    const auto texts = Texts(*printer.Pages()[0]);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Distances")), 3);
    // The empty string is the heading's job line, recorded even though no client or job number is
    // set.
    EXPECT_EQ(Texts(*printer.Pages()[1]), (std::vector<std::string>{"Mainsail: Details", ""}))
        << "a page past the panels is empty but for the heading";
    // Each piece is drawn within its row's first column.
    for (const auto& line : printer.Pages()[0]->OfKind(SheetKind::Polyline)) {
        // Two-point lines include the rules across the page, which would break the column limit.
        // Only longer lines are held to it: 1700 / 3 is 566 in whole numbers, plus one pixel of
        // slack.
        if (line.points.size() <= 2)
            continue;
        for (const auto& p : line.points)
            EXPECT_LE(p.x, 1700 / 3 + 1);
    }

    CSailRender none(nullptr);
    platform::RecordingPageDevice empty(1700, 2200, 200);
    empty.StartDoc("none");
    // Without a pattern the call starts no page, so the test must. There is also no sail to give
    // the title a prefix.
    empty.StartPage();
    none.PrintPanelsDetails(&empty, CString("Details"), 0, 3);
    empty.EndPage();
    EXPECT_EQ(Texts(*empty.Pages()[0]), (std::vector<std::string>{"Details", ""})) << "heading only, no page started";

    // GTEST_SKIP leaves the test at once, so the checks that need no Cairo stand before it.
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    testsupport::ScratchFolder folder;
    const std::string path = folder / "details.pdf";
    platform::PdfPageDevice pdf(path, 1700, 2200, 200);
    ASSERT_GT(pdf.StartDoc("details"), 0);
    render.PrintPanelsDetails(&pdf, CString("Details"), 0, 3);
    pdf.EndPage();
    // The document is ended before the file is examined, so that the PDF is complete on disk.
    ASSERT_GT(pdf.EndDoc(), 0);
    EXPECT_TRUE(testsupport::PdfinfoAccepts(path));
}
