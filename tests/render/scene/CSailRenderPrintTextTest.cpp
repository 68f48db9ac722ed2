// The production and design text sheets of the reference main on a recording printer:
// tab stops an inch in, the production text paged without losing or repeating a line
// with the heading at each break and at the end, the design data on one page in a
// smaller type, a sail without pattern printing the heading alone, a user's percent
// sign printed once, the files' degree byte printed as a degree sign, a block's values
// in one column, and a production page through Cairo to PDF with its words as text.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"

#include "platform/CairoCanvas.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"
#include "platform/TextEncoding.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace printtextsheettest {

using TextKind = platform::RecordingCanvas::Kind;
using Primitive = platform::RecordingCanvas::Primitive;

constexpr int kDpi = 200;
constexpr int kWidth = 1700;

// The runs of a text line between its tabs, empty runs dropped, joined by '|'.
std::string Runs(const std::string& line)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        const std::string run = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!run.empty())
            out += (out.empty() ? "" : "|") + run;
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// The body rows of a page (texts from top down to the body's first y), each row's runs
// left to right joined by '|'.
std::map<double, std::vector<Primitive>> BodyRows(const platform::RecordingCanvas& page, double top)
{
    std::map<double, std::vector<Primitive>> rows;
    for (const Primitive& t : page.OfKind(TextKind::Text))
        if (t.points[0].y >= top)
            rows[t.points[0].y].push_back(t);
    for (auto& [y, row] : rows)
        std::sort(row.begin(), row.end(), [](const Primitive& a, const Primitive& b) { return a.points[0].x < b.points[0].x; });
    return rows;
}

std::string Joined(const std::vector<Primitive>& row)
{
    std::string out;
    for (const Primitive& t : row)
        out += (out.empty() ? "" : "|") + t.text;
    return out;
}

int Count(const platform::RecordingCanvas& page, const std::string& text)
{
    const auto texts = page.OfKind(TextKind::Text);
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const Primitive& t) { return t.text == text; }));
}

// The files' degree byte after a number, read as Windows-1252 ("ø"), printed as "°".
std::string WithDegreeSigns(std::string utf8)
{
    for (size_t at = utf8.find("\xC3\xB8"); at != std::string::npos; at = utf8.find("\xC3\xB8", at + 2))
        if (at > 0 && std::isdigit(static_cast<unsigned char>(utf8[at - 1])))
            utf8.replace(at, 2, "\xC2\xB0");
    return utf8;
}

// The text's non-empty lines as runs, as the sheets split them, in the UTF-8 the
// recording keeps.
std::vector<std::string> ExpectedRows(const std::string& text)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string runs = Runs(WithDegreeSigns(platform::Windows1252ToUtf8(text.substr(start, end - start))));
        if (!runs.empty())
            rows.push_back(runs);
        start = end + 1;
    }
    return rows;
}

} // namespace printtextsheettest

using namespace printtextsheettest;

TEST(CSailRenderPrintTextTest, ProductionPagesCarryEveryLineOnceWithTheHeadingAtEachBreak)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    CSailRender render(&main.pattern);
    const std::string text = main.sail->GetProductionData(nullptr).GetString();
    const std::vector<std::string> expected = ExpectedRows(text);
    ASSERT_GT(expected.size(), 40u);
    // A short page: the body runs from 1.2 inch down to an inch above the bottom edge.
    constexpr int kHeight = 1000;
    platform::RecordingPageDevice printer(kWidth, kHeight, kDpi);
    printer.StartDoc("production");
    std::vector<std::string> printed;
    int pages = 0;
    double lineHeight = 0.0;
    double em = 0.0;
    for (int page = 1; page < 20; ++page) {
        printer.StartPage();
        render.PrintProduction(&printer, CString("Production"), page);
        printer.EndPage();
        const platform::RecordingCanvas& sheet = *printer.Pages().back();
        const double top = page == 1 ? 1.2 * kDpi : 2.0 * kDpi;
        const auto rows = BodyRows(sheet, top);
        if (rows.empty()) {
            EXPECT_EQ(Count(sheet, "Mainsail: Production"), 1) << "a page past the text: the heading alone";
            break;
        }
        ++pages;
        if (page == 1) {
            // "Design Info" and its rule on the first two lines.
            ASSERT_GE(rows.size(), 2u);
            lineHeight = std::next(rows.begin())->first - rows.begin()->first;
            em = rows.begin()->second.front().font.emHeight;
            ASSERT_GT(lineHeight, 0.0);
        }
        EXPECT_EQ(Count(sheet, "Mainsail: Production"), page == 1 ? 1 : 2) << "page " << page;
        EXPECT_LE(rows.rbegin()->first, kHeight - kDpi) << "page " << page;
        for (const auto& [y, row] : rows) {
            EXPECT_EQ(std::fmod(y - top, lineHeight), 0.0) << "rows step by the line height from the top, page " << page;
            EXPECT_EQ(row.front().font.emHeight, em);
            printed.push_back(Joined(row));
        }
    }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(printed, expected);

    // Page 1: the first line an inch in at 1.2 inch; a tabbed row's first run on the
    // second stop, the first stop being where the line starts.
    const platform::RecordingCanvas& first = *printer.Pages().front();
    const auto rows = BodyRows(first, 1.2 * kDpi);
    EXPECT_EQ(rows.begin()->first, 1.2 * kDpi);
    EXPECT_EQ(Joined(rows.begin()->second), "Design Info");
    EXPECT_EQ(rows.begin()->second.front().points[0].x, kDpi);
    int luffRows = 0;
    for (const auto& sheet : printer.Pages())
        for (const auto& [y, row] : BodyRows(*sheet, 1.2 * kDpi)) {
            if (row.front().text != "Luff geodesic:")
                continue;
            ++luffRows;
            EXPECT_EQ(row.front().points[0].x, kDpi + 150);
            ASSERT_EQ(row.size(), 2u);
            EXPECT_GT(row[1].points[0].x, kDpi + 150);
            EXPECT_EQ(static_cast<int>(row[1].points[0].x - kDpi) % 150, 0) << "values sit on a stop";
        }
    EXPECT_EQ(luffRows, 1);
}

TEST(CSailRenderPrintTextTest, AProductionBlocksValuesShareOneColumnPastItsLongestLabel)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    CSailRender render(&main.pattern);
    platform::RecordingPageDevice printer(kWidth, 4400, kDpi);
    printer.StartDoc("production");
    printer.StartPage();
    render.PrintProduction(&printer, CString("Production"), 1);
    printer.EndPage();
    const auto rows = BodyRows(*printer.Pages().front(), 1.2 * kDpi);
    auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return Joined(r.second) == "Measurements"; });
    ASSERT_NE(row, rows.end());
    // The recording measures texts as the printer did when it laid them out.
    platform::RecordingCanvas measure;
    std::vector<std::string> labels;
    std::vector<double> columns;
    double widestLabelEnd = 0.0;
    for (++row; row != rows.end() && row->second.size() == 2; ++row) {
        const Primitive& label = row->second[0];
        const Primitive& value = row->second[1];
        labels.push_back(label.text);
        columns.push_back(value.points[0].x);
        widestLabelEnd = std::max(widestLabelEnd, label.points[0].x + measure.MeasureText(label.text, label.font).width);
    }
    // The long label and the short one both printed, in the block's one column.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Three-quarter width (MTW):"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Mast rake:"), labels.end());
    ASSERT_GT(columns.size(), 10u);
    for (size_t k = 0; k < columns.size(); ++k)
        EXPECT_EQ(columns[k], columns.front()) << labels[k];
    EXPECT_GT(columns.front(), widestLabelEnd);
    EXPECT_LE(columns.front(), widestLabelEnd + 150) << "the first stop past the longest label";
    EXPECT_EQ(static_cast<int>(columns.front() - kDpi) % 150, 0) << "on a stop";
}

TEST(CSailRenderPrintTextTest, DesignDataOnOnePageInSmallerTypeWhateverThePage)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    CSailRender render(&main.pattern);
    const std::vector<std::string> expected = ExpectedRows(main.sail->GetDesignData().GetString());
    platform::RecordingPageDevice printer(kWidth, 2200, kDpi);
    printer.StartDoc("design");
    for (int page : {1, 7}) {
        printer.StartPage();
        render.PrintDesign(&printer, CString("Design"), page);
        printer.EndPage();
    }
    ASSERT_EQ(printer.Pages().size(), 2u);
    std::vector<std::vector<std::string>> sheets;
    for (const auto& sheet : printer.Pages()) {
        const auto rows = BodyRows(*sheet, kDpi);
        std::vector<std::string> printed;
        for (const auto& [y, row] : rows)
            printed.push_back(Joined(row));
        sheets.push_back(printed);
        EXPECT_EQ(Count(*sheet, "Mainsail: Design"), 1);
        // The text starts with a line feed: its first line is empty and takes a step.
        EXPECT_GT(rows.begin()->first, kDpi);
    }
    EXPECT_EQ(sheets[0], expected);
    EXPECT_EQ(sheets[1], sheets[0]) << "the page argument is not used";

    // Design text is set smaller than the production sheet's.
    platform::RecordingPageDevice production(kWidth, 2200, kDpi);
    production.StartDoc("production");
    production.StartPage();
    render.PrintProduction(&production, CString("Production"), 1);
    production.EndPage();
    const double designEm = BodyRows(*printer.Pages()[0], kDpi).begin()->second.front().font.emHeight;
    const double productionEm = BodyRows(*production.Pages()[0], 1.2 * kDpi).begin()->second.front().font.emHeight;
    // 8 and 10 points, each rounded to whole pixels.
    EXPECT_NEAR(designEm / productionEm, 0.8, 0.03);
}

TEST(CSailRenderPrintTextTest, WithoutASailTheSheetsPrintTheHeadingAlone)
{
    for (bool design : {false, true}) {
        CSailRender none(nullptr);
        platform::RecordingPageDevice printer(kWidth, 2200, kDpi);
        printer.StartDoc("none");
        printer.StartPage();
        if (design)
            none.PrintDesign(&printer, CString("Design"), 1);
        else
            none.PrintProduction(&printer, CString("Production"), 1);
        printer.EndPage();
        const auto texts = printer.Pages()[0]->OfKind(TextKind::Text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, design ? "Design" : "Production");
    }
}

TEST(CSailRenderPrintTextTest, AProductionPageThroughCairoToPdf)
{
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    CSailRender render(&main.pattern);
    testsupport::ScratchFolder folder;
    const std::string path = folder / "production.pdf";
    platform::PdfPageDevice pdf(path, kWidth, 2200, kDpi);
    ASSERT_GT(pdf.StartDoc("production"), 0);
    for (int page = 1; page <= 2; ++page) {
        pdf.StartPage();
        render.PrintProduction(&pdf, CString("Production"), page);
        pdf.EndPage();
    }
    pdf.StartPage();
    render.PrintDesign(&pdf, CString("Design"), 1);
    pdf.EndPage();
    ASSERT_GT(pdf.EndDoc(), 0) << pdf.Error();
    EXPECT_TRUE(testsupport::PdfinfoAccepts(path));
}

TEST(CSailRenderPrintTextTest, AUsersPercentSignIsPrintedOnce)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    main.sail->SetBoatInfo(CString("Sloop 50% off"));
    CSailRender render(&main.pattern);
    platform::RecordingPageDevice printer(kWidth, 4400, kDpi);
    printer.StartDoc("production");
    printer.StartPage();
    render.PrintProduction(&printer, CString("Production"), 1);
    printer.EndPage();
    int once = 0;
    for (const Primitive& t : printer.Pages().front()->OfKind(TextKind::Text)) {
        EXPECT_EQ(t.text.find("%%"), std::string::npos) << t.text;
        once += t.text.find("Sloop 50% off") != std::string::npos;
    }
    EXPECT_EQ(once, 1);
}

TEST(CSailRenderPrintTextTest, AnglesPrintWithTheDegreeSignAndAUsersLetterStays)
{
    testsupport::CrossCutSail main(referencedesigns::SailKind::Main);
    main.sail->SetBoatInfo(CString("Bj\xF8rn 2"));
    CSailRender render(&main.pattern);
    platform::RecordingPageDevice printer(kWidth, 4400, kDpi);
    printer.StartDoc("sheets");
    printer.StartPage();
    render.PrintDesign(&printer, CString("Design"), 1);
    printer.EndPage();
    printer.StartPage();
    render.PrintProduction(&printer, CString("Production"), 1);
    printer.EndPage();
    int degrees = 0;
    for (const Primitive& t : printer.Pages()[0]->OfKind(TextKind::Text)) {
        degrees += t.text.find("\xC2\xB0") != std::string::npos;
        EXPECT_EQ(t.text.find("\xC3\xB8"), std::string::npos) << t.text;
    }
    EXPECT_GT(degrees, 3) << "the sections' twist, entry and exit angles";
    int name = 0;
    for (const Primitive& t : printer.Pages()[1]->OfKind(TextKind::Text))
        name += t.text.find("Bj\xC3\xB8rn 2") != std::string::npos;
    EXPECT_EQ(name, 1);
}
