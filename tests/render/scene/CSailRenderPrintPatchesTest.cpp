// Patch pages with printouts: the reference main's tack patch given a stack ply and
// twelve gore plies (or the gore plies alone) prints thirteen printouts, twelve filling
// the first page cell by cell and the last alone in the top-left cell of the second,
// whatever inactive patches come before it in the sail's list. On the panel sheet a
// symmetric spinnaker's tack patch is drawn twice, mirrored about the middle between
// tack and clew, and its clew patch not at all.
#include "render/scene/CSailRender.h"

#include "support/CrossCutSail.h"

#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace printpatchestest {

using PatchesKind = platform::RecordingCanvas::Kind;

constexpr int kPatchesW = 1700, kPatchesH = 2200, kPatchesDpi = 200;
constexpr int kGorePlies = 12;

// The reference main with its tack patch made printable; the sail's other default
// patches stay as they are (inactive, no printouts).
struct PrintablePatches {
    testsupport::CrossCutSail main{referencedesigns::SailKind::Main};
    CSailPatch* tack = nullptr;

    explicit PrintablePatches(bool withStack)
    {
        int index = 0;
        tack = main.sail->GetPatch(PatchLocation::Tack, 0, index);
        tack->SetActive(true);
        if (withStack)
            Add(CPatchLayer::Stack, 40.0, 0);
        // Each gore ply of its own size and gore count, so that every printout differs.
        for (int k = 0; k < kGorePlies; ++k)
            Add(CPatchLayer::Gores, 36.0 - 2.0 * k, 3 + k % 4);
    }
    void Add(CPatchLayer::patch_type type, double size, int gores)
    {
        auto* ply = new CPatchLayer(main.sail.get(), tack, size, size, type, false, false);
        if (gores > 0)
            ply->SetNumGores(gores);
        tack->GetLayerList().push_back(ply);
    }
};

// The cell (column + 3 row) each printout primitive lies in; -1 for one outside every
// cell. The page's white fill and the heading above the cells are left out.
std::vector<int> PatchCells(const platform::RecordingCanvas& page, std::vector<std::string>* texts = nullptr)
{
    const int w = (kPatchesW - 200) / 3;
    const int h = static_cast<int>(0.8 * 0.25 * kPatchesH);
    const double top = 0.1 * kPatchesH;
    std::vector<int> cells;
    for (const auto& p : page.Primitives()) {
        if (p.kind == PatchesKind::FillRectangle || p.points.empty())
            continue;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& q : p.points) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // The heading and its text cells.
        if (y0 < top && (p.kind == PatchesKind::Text || y1 < top))
            continue;
        const int column = static_cast<int>(std::floor(x0 / w));
        const int row = static_cast<int>(std::floor((y0 - top) / h));
        const bool inside = column >= 0 && column < 3 && row >= 0 && row < 4 && x1 < (column + 1) * w &&
                            y1 <= top + (row + 1) * h;
        cells.push_back(inside ? column + 3 * row : -1);
        if (texts && p.kind == PatchesKind::Text)
            texts->push_back(p.text);
    }
    return cells;
}

// The texts of one printout drawn by itself.
std::vector<std::string> PrintoutTexts(CSailPatch& patch, int single)
{
    platform::RecordingCanvas canvas(kPatchesW, kPatchesH);
    {
        Gdiplus::Graphics g(&canvas);
        g.SetPageUnit(Gdiplus::UnitPixel);
        patch.DrawPrintoutSingle(g, Point2i(300, 600), 0.001, false, single, false);
    }
    std::vector<std::string> texts;
    for (const auto& t : canvas.OfKind(PatchesKind::Text))
        texts.push_back(t.text);
    return texts;
}

} // namespace printpatchestest

using namespace printpatchestest;

TEST(CSailRenderPrintPatchesTest, ThirteenPrintoutsFillOnePageAndTheTopLeftCellOfTheNext)
{
    for (bool withStack : {true, false}) {
        SCOPED_TRACE(withStack ? "a stack ply and twelve gore plies" : "twelve gore plies alone");
        PrintablePatches t(withStack);
        // Inactive patches ahead of the tack patch in the list must take no cell.
        size_t before = 0;
        for (CSailPatch* p : t.main.sail->GetPatchList()) {
            if (p == t.tack)
                break;
            ++before;
        }
        SCOPED_TRACE(before);
        EXPECT_EQ(t.tack->GetNumPrintoutSingle(), kGorePlies + 1);
        CSailRender render(&t.main.pattern);
        ASSERT_EQ(render.GetNumPatchPages(), 2);

        platform::RecordingPageDevice printer(kPatchesW, kPatchesH, kPatchesDpi);
        printer.StartDoc("patches");
        render.PrintPatches(&printer, CString("Patches"), false, 1);
        printer.EndPage();
        render.PrintPatches(&printer, CString("Patches"), false, 2);
        printer.EndPage();
        ASSERT_EQ(printer.Pages().size(), 2u);

        const std::vector<int> first = PatchCells(*printer.Pages()[0]);
        EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0) << "every printout in its cell";
        EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 12u) << "all twelve cells used";

        std::vector<std::string> texts;
        const std::vector<int> second = PatchCells(*printer.Pages()[1], &texts);
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(std::set<int>(second.begin(), second.end()), std::set<int>{0});
        // The printout on the second page is the patch's last, the last gore ply's.
        const std::vector<std::string> last = PrintoutTexts(*t.tack, kGorePlies);
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(texts, last);
        EXPECT_NE(texts, PrintoutTexts(*t.tack, kGorePlies - 1));
    }
}

namespace printpatchestest {

std::vector<platform::RecordingCanvas::Primitive> SheetPolylines(CSailRender& render, CBasicSail& sail)
{
    platform::RecordingCanvas canvas(3000, 3000);
    {
        Gdiplus::Graphics g(&canvas);
        g.SetPageUnit(Gdiplus::UnitPixel);
        render.print_patches(g, &sail);
    }
    return canvas.OfKind(PatchesKind::Polyline);
}

} // namespace printpatchestest

TEST(CSailRenderPrintPatchesTest, SpinnakerSheetMirrorsTheTackPatchAndLeavesTheClewPatchOut)
{
    testsupport::CrossCutSail spinnaker(referencedesigns::SailKind::Spinnaker);
    CBasicSail& sail = *spinnaker.sail;
    int index = 0;
    CSailPatch* tack = sail.GetPatch(PatchLocation::Tack, 0, index);
    CSailPatch* clew = sail.GetPatch(PatchLocation::Clew, 0, index);
    ASSERT_TRUE(tack && clew);
    for (CSailPatch* patch : {tack, clew}) {
        patch->SetActive(true);
        patch->GetLayerList().push_back(new CPatchLayer(&sail, patch, 30.0, 30.0, CPatchLayer::Stack, false, false));
    }
    constexpr double s = 0.001;
    const Point2i origin(1200, 2800);
    CSailRender render(&spinnaker.pattern);
    render.SetPrintFrame(s, origin, false);

    // The tack patch by itself, for comparison.
    platform::RecordingCanvas alone(3000, 3000);
    {
        Gdiplus::Graphics g(&alone);
        g.SetPageUnit(Gdiplus::UnitPixel);
        tack->DrawPrintout(g, origin, s, false);
    }
    const auto once = alone.OfKind(PatchesKind::Polyline);
    ASSERT_FALSE(once.empty());

    // No clew printout, and the tack's twice: as itself, then mirrored about the middle
    // between tack and clew.
    const auto lines = SheetPolylines(render, sail);
    ASSERT_EQ(lines.size(), 2 * once.size());
    const double axis = origin.x + s * (sail.GetOrigin(MAST_MAX_BEND).x + static_cast<double>(sail.GetClew().x)) / 2;
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(lines[i].points, once[i].points);
        const auto& mirrored = lines[once.size() + i].points;
        ASSERT_EQ(mirrored.size(), once[i].points.size());
        for (size_t k = 0; k < mirrored.size(); ++k) {
            EXPECT_NEAR(mirrored[k].x + once[i].points[k].x, 2 * axis, 1.5);
            EXPECT_NEAR(mirrored[k].y, once[i].points[k].y, 0.5);
        }
    }

    // On a main the clew patch is drawn and the tack patch once.
    PrintablePatches main(true);
    CSailPatch* mainClew = main.main.sail->GetPatch(PatchLocation::Clew, 0, index);
    mainClew->SetActive(true);
    mainClew->GetLayerList().push_back(
        new CPatchLayer(main.main.sail.get(), mainClew, 30.0, 30.0, CPatchLayer::Stack, false, false));
    CSailRender mainRender(&main.main.pattern);
    mainRender.SetPrintFrame(s, origin, false);
    platform::RecordingCanvas mainAlone(3000, 3000);
    {
        Gdiplus::Graphics g(&mainAlone);
        g.SetPageUnit(Gdiplus::UnitPixel);
        main.tack->DrawPrintout(g, origin, s, false);
        mainClew->DrawPrintout(g, origin, s, false);
    }
    EXPECT_EQ(SheetPolylines(mainRender, *main.main.sail).size(), mainAlone.OfKind(PatchesKind::Polyline).size());
}
