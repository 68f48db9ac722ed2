// Printer devices: page size and resolution answered before the first page, pages
// counted and kept in order, printer-call errors, and PDF files that pdfinfo opens,
// their lines and words drawn as such, written whole or not at all.
#include "platform/PageDevice.h"

#include "platform/CairoCanvas.h"
#include "platform/RecordingCanvas.h"

#include "support/FileReaders.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

TEST(PageDeviceTest, RecordingDeviceKeepsEachPageAndAnswersBeforeTheFirst)
{
    platform::RecordingPageDevice printer(850, 1100, 100);
    EXPECT_EQ(printer.StartPage(), platform::SP_ERROR) << "no document yet";
    ASSERT_GT(printer.StartDoc("Sheets"), 0);
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 850);
    EXPECT_EQ(printer.GetDeviceCaps(VERTRES), 1100);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 100);
    EXPECT_GT(printer.GetTextExtent(CString("Luff")).cx, 0);
    EXPECT_EQ(printer.EndPage(), platform::SP_ERROR) << "no page open";
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(printer.StartPage(), 0);
        EXPECT_EQ(printer.StartPage(), platform::SP_ERROR) << "one page at a time";
        printer.MoveTo(10 * page, 0);
        printer.LineTo(100, 100);
        ASSERT_GT(printer.EndPage(), 0);
    }
    ASSERT_GT(printer.EndDoc(), 0);
    EXPECT_TRUE(printer.Delivered());
    EXPECT_EQ(printer.GetPageCount(), 2);
    ASSERT_EQ(printer.Pages().size(), 2u);
    const auto lines = printer.Pages()[1]->OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.front().x, 10.0);
    // A new document starts without the old pages; an aborted one delivers nothing.
    ASSERT_GT(printer.StartDoc("Again"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    printer.AbortDoc();
    EXPECT_TRUE(printer.Pages().empty());
    EXPECT_FALSE(printer.Delivered());
}

TEST(PageDeviceTest, PdfDevicePrintsPagesThatPdfinfoReads)
{
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    testsupport::ScratchFolder folder;
    const std::string path = folder / "sheets.pdf";
    // A4 at 72 dpi: one pixel a point.
    platform::PdfPageDevice printer(path, 595, 842, 72);
    ASSERT_GT(printer.StartDoc("Main sheets"), 0);
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(printer.StartPage(), 0);
        printer.Rectangle(50, 50, 300, 200);
        printer.TextOut(60, 60, CString("Panel 1"));
        ASSERT_GT(printer.EndPage(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "written whole at the end";
    ASSERT_GT(printer.EndDoc(), 0) << printer.Error();
    ASSERT_TRUE(testsupport::PdfinfoAccepts(path));
    const std::string info = testsupport::PdfInfo(path);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    // The page's pixels are kept for a picture of the last page.
    ASSERT_NE(printer.LastPage(), nullptr);
}

TEST(PageDeviceTest, PdfDevicePrintsLinesAndWordsAsSuchAndKeepsAPictureAPicture)
{
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    testsupport::ScratchFolder folder;
    const std::string path = folder / "sheets.pdf";
    // Letter at 300 dpi, as the sheets print: a pixel is 0.24 point.
    platform::PdfPageDevice printer(path, 2550, 3300, 300);
    ASSERT_GT(printer.StartDoc("Main sheets"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    printer.MoveTo(300, 300);
    printer.LineTo(2250, 300);
    printer.TextOut(600, 900, CString("Three-quarter width (MTW): 1.381m"));
    platform::RgbaImage swatch(8, 6);
    for (int y = 0; y < swatch.height; ++y)
        for (int x = 0; x < swatch.width; ++x) {
            std::uint8_t* p = swatch.At(x, y);
            p[0] = static_cast<std::uint8_t>(30 * x);
            p[1] = static_cast<std::uint8_t>(40 * y);
            p[2] = 128;
            p[3] = 255;
        }
    printer.GetCanvas()->DrawImage(swatch, platform::RectD{1200, 1500, 400, 300});
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0) << printer.Error();
    ASSERT_TRUE(testsupport::PdfinfoAccepts(path));

    const std::string words = testsupport::PdfText(path);
    EXPECT_NE(words.find("Three-quarter width (MTW): 1.381m"), std::string::npos) << words;
    const std::string fonts = testsupport::PdfFonts(path);
    EXPECT_TRUE(std::regex_search(fonts, std::regex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+\n"))) << "embedded:\n"
                                                                                                         << fonts;
    // The swatch is the file's one picture, at its own size: the page is none.
    const std::string images = testsupport::PdfImages(path);
    EXPECT_TRUE(std::regex_search(images, std::regex("\n +1 +0 +image +8 +6 "))) << images;
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
    // Pixels are scaled to points: the text's left edge, 600 pixels in, is 144 points in.
    std::smatch box;
    const std::string boxes = testsupport::PdfText(path, true);
    ASSERT_TRUE(std::regex_search(boxes, box, std::regex("xMin=\"([0-9.]+)\"[^>]*>Three-quarter<"))) << boxes;
    EXPECT_NEAR(std::stod(box[1]), 144.0, 0.5);
    // The picture of the page stays for LastPage, at the device's size.
    ASSERT_NE(printer.LastPage(), nullptr);
    EXPECT_EQ(printer.LastPage()->GetWidth(), 2550);
    EXPECT_EQ(printer.LastPage()->GetHeight(), 3300);
}

TEST(PageDeviceTest, PdfDeviceThatCannotWriteReportsItAndLeavesTheOldFile)
{
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    testsupport::ScratchFolder folder;
    platform::PdfPageDevice nowhere(folder / "missing/folder/sheets.pdf", 100, 100, 72);
    ASSERT_GT(nowhere.StartDoc("x"), 0);
    ASSERT_GT(nowhere.StartPage(), 0);
    EXPECT_EQ(nowhere.EndDoc(), platform::SP_ERROR);
    EXPECT_FALSE(nowhere.Error().empty());

    // A document without pages is refused and the file already there stays.
    const std::string kept = folder.WriteBytes("kept.pdf", "old");
    platform::PdfPageDevice empty(kept, 100, 100, 72);
    ASSERT_GT(empty.StartDoc("x"), 0);
    EXPECT_EQ(empty.EndDoc(), platform::SP_ERROR);
    std::ifstream in(kept);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}
