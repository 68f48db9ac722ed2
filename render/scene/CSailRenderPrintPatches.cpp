// The panel sheet's sun covers and patches: each cover panel in its material's colour,
// a second-ply cover by its top and bottom lines and ply outline; every reinforcement
// patch printout, a symmetric spinnaker's tack, reef-luff and throat patches once more
// mirrored onto the other half, then the batten pockets and reef bands.
#include "render/scene/CSailRender.h"

#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/CUVCover.h"
#include "patches/PatchLocation.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>

#include <vector>

// Draws nothing for an index out of range or an empty slot, so callers can pass any k.
void CSailRender::draw_uvcover(Gdiplus::Graphics& g, CBasicSail* sail, int k)
{
    if (!sail || k < 0 || k >= static_cast<int>(sail->GetUVCovers().size()) || !sail->GetUVCovers()[k])
        return;
    CUVCover& cover = *sail->GetUVCovers()[k];
    auto& panels = cover.GetPanels();
    for (size_t j = 0; j < panels.size(); ++j) {
        UVPanel2d* panel = panels[j];
        if (!panel)
            continue;
        unsigned char rgba[4] = {0, 0, 0, 255};
        // The material goes by the panel's position in the list, so null panels still use up an
        // index. The material's alpha is ignored and the pen is always opaque.
        sail->GetMaterialColour(cover.GetMaterial(static_cast<int>(j)), rgba);
        Gdiplus::Pen pen(Gdiplus::Color(255, rgba[0], rgba[1], rgba[2]), 4.0f);
        // The panel's point arrays are the caller's to free, so this draws and releases in one
        // step. The ply outline further down is a vector and goes to draw_lines directly.
        const auto draw = [&](Point3i* points, int n) {
            draw_lines(g, pen, points, n);
            delete[] points;
        };
        int n = 0;
        if (cover.GetPlyCover()) {
            // The call stands in its own statement so that n is filled before it is passed on;
            // inside one argument list the order would not be fixed.
            Point3i* top = panel->Get3dTopPoints(n);
            draw(top, n);
            Point3i* bottom = panel->Get3dBottomPoints(n);
            draw(bottom, n);
            std::vector<Point3i> ply = panel->GetPlyOutlinePoints3d();
            draw_lines(g, pen, ply.data(), static_cast<int>(ply.size()));
        } else {
            Point3i* outline = panel->GetOutline3D(n);
            draw(outline, n);
        }
    }
}

// Rebuilds each second-ply cover from the panels as drawn on the sheet, then draws the covers in
// list order. Both sail and m_pattern must be set, which PrintPanels checks before it starts the
// pattern.
void CSailRender::DrawSheetCovers(Gdiplus::Graphics& g, CBasicSail* sail)
{
    std::vector<Panel2d*> drawing;
    bool filled = false;
    for (int k = 0; k < static_cast<int>(sail->GetUVCovers().size()); ++k) {
        CUVCover* cover = sail->GetUVCovers()[k];
        if (cover && cover->GetPlyCover()) {
            // The panel list is gathered at the first ply cover and shared by later ones, so a
            // sail without such covers does not pay for it.
            if (!filled) {
                m_pattern->GetRootZone().GetAllPanelsDrawing(m_pattern, sail, drawing);
                filled = true;
            }
            // With fewer than two panels the cover is not rebuilt, and is drawn with the panels it
            // already has.
            if (drawing.size() >= 2)
                cover->BuildSecondPlyPanels(drawing, true);
        }
        draw_uvcover(g, sail, k);
    }
}

// Draws the patches first, then the batten and reef extras over them, with the scale, origin and
// mirror that are current at the call.
void CSailRender::print_patches(Gdiplus::Graphics& g, CBasicSail* sail)
{
    if (!sail)
        return;
    const bool spinnaker = sail->GetSailType() == CBasicSail::Spinnaker;
    for (CSailPatch* patch : sail->GetPatchList()) {
        if (!patch)
            continue;
        const PatchLocation::Type at = patch->GetLocation();
        // On a spinnaker these locations are left out because the mirrored copies of the tack,
        // reef-luff and throat patches stand in for them.
        if (spinnaker && (at == PatchLocation::Clew || at == PatchLocation::ReefLeech || at == PatchLocation::Peak))
            continue;
        patch->DrawPrintout(g, m_printOrigin, m_printScale, m_mirror);
        if (spinnaker && (at == PatchLocation::Tack || at == PatchLocation::ReefLuff || at == PatchLocation::Throat)) {
            // Half the pixel distance from the origin to tack x plus clew x. Moving the origin by
            // twice this and flipping x reflects the patch about the middle of the foot. With
            // scale 0.01, tack at 0 and clew at 8000, centre is 40 and the second origin lies 80
            // to the right: a point at x 500 falls at 5 and its copy at 80 - 5 = 75. On a mirrored
            // sheet x runs leftwards, so the shift is subtracted.
            const double centre =
                m_printScale * (sail->GetOrigin(MAST_MAX_BEND).x + static_cast<double>(sail->GetClew().x)) / 2;
            const int x = static_cast<int>(m_mirror ? m_printOrigin.x - 2 * centre : m_printOrigin.x + 2 * centre);
            patch->DrawPrintout(g, Point2i(x, m_printOrigin.y), m_printScale, !m_mirror);
        }
    }
    for (CSailBatten* batten : sail->GetBattenList())
        if (batten)
            batten->ExtraPatches().Draw(*sail, *batten, g, m_printOrigin, m_printScale, m_mirror);
    for (CSailReefPoint* reef : sail->GetReefingPoints())
        if (reef)
            reef->ExtraPatches().Draw(*sail, *reef, g, m_printOrigin, m_printScale, m_mirror);
}

namespace {

// Patch printouts on a page: three columns by four rows.
constexpr int kPatchColumns = 3;
// Used for both the page count and the page layout. It must stay a multiple of kPatchColumns, and
// its four rows match the quarter in the cell height below.
constexpr int kPatchCells = 12;
// Model units of margin round a patch in its cell.
constexpr double kPatchMargin = 10000.0;

} // namespace

int CSailRender::GetNumPatchPages()
{
    CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr;
    if (!sail)
        return 0;
    int total = 0;
    for (CSailPatch* patch : sail->GetPatchList())
        if (patch)
            total += patch->GetNumPrintoutSingle();
    // Rounds up to whole pages: 24 printouts need 2, 25 need 3, and none gives 0.
    return (total + kPatchCells - 1) / kPatchCells;
}

// Prints one page of patch printouts in a grid. The page number starts at 1 and dc must not be
// null, as it is used unchecked.
void CSailRender::PrintPatches(CDC* dc, const CString& title, bool fill, int page)
{
    const GlobalSettings* settings = GetGlobalSettings();
    m_mirror = settings ? settings->GetFlipped() : false;
    m_fill = fill;
    m_pageWidth = dc->GetDeviceCaps(HORZRES);
    m_pageHeight = dc->GetDeviceCaps(VERTRES);
    const int W = m_pageWidth;
    const int H = m_pageHeight;
    CFont font;
    font.CreatePointFont(100, "Arial", dc);
    CFont* previous = dc->SelectObject(&font);
    if (auto* device = dynamic_cast<platform::PageDevice*>(dc))
        device->StartPage();
    {
        // The Graphics object lives in its own block so that it is gone before GDI calls use the
        // same device context again for the font and heading.
        Gdiplus::Graphics g(dc->GetSafeHdc());
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.FillRectangle(&white, 0, 0, W, H);
        CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr;
        const int w = (W - 200) / kPatchColumns;
        // Four rows take 80 percent of the page height, and the rows start 10 percent down.
        const int h = static_cast<int>(0.8 * 0.25 * H);
        // Index of the page's first printout, counted over all patches: 0 for page 1, 12 for page
        // 2. The loop therefore walks the list from its start for each page.
        const int first = kPatchCells * (page - 1);
        int i = 0;
        bool pageFull = false;
        for (size_t p = 0; sail && p < sail->GetPatchList().size() && !pageFull; ++p) {
            CSailPatch* patch = sail->GetPatchList()[p];
            // A patch without printouts (inactive, or without plies) takes no cell: the
            // page count has none for it, and a cell taken would push the printouts
            // after it past the last page.
            if (!patch || patch->GetNumPrintoutSingle() == 0)
                continue;
            Point2d lo, hi;
            patch->GetBoundingBox(lo, hi);
            lo = Point2d(lo.x - kPatchMargin, lo.y - kPatchMargin);
            hi = Point2d(hi.x + kPatchMargin, hi.y + kPatchMargin);
            const double bw = hi.x - lo.x, bh = hi.y - lo.y;
            bool more = true;
            // i counts printouts across patches while single restarts for each patch. Both move on
            // at continue too, so skipped printouts keep their place in the numbering.
            for (int single = 0; more; ++single, ++i) {
                const int l = i - first;
                if (l < 0) {
                    // The call is needed even for a printout that belongs to an earlier page,
                    // because its return value tells whether the patch has another one.
                    more = patch->DrawPrintoutSingle(g, Point2i(0, 0), 1.0, m_mirror, single, true);
                    continue;
                }
                if (l >= kPatchCells || bw <= 0 || bh <= 0) {
                    more = patch->DrawPrintoutSingle(g, Point2i(0, 0), 1.0, m_mirror, single, true);
                    continue;
                }
                // The smaller ratio fits both ways: a 1000 by 600 cell and a 50000 by 40000 box
                // give 0.02 and 0.015, so 0.015 is used.
                const double s = std::min(w / bw, h / bh);
                // Sets the origin so that the box sits centred across the cell. With w 1000, s
                // 0.015, bw 50000 and lo.x -10000 it is 500 - 375 + 150 = 275, and the box runs
                // from 125 to 875. Mirrored, lo.x lands on the right edge instead.
                const double centre = m_mirror ? w / 2.0 + s * bw / 2 + s * lo.x : w / 2.0 - s * bw / 2 - s * lo.x;
                const int ox = static_cast<int>(centre) + (l % kPatchColumns) * w;
                // Cells fill row by row: l = 7 is column 1, row 2. Adding s * lo.y + h brings the
                // box's lowest edge to the bottom of the cell.
                const int oy = static_cast<int>((l / kPatchColumns) * h + 0.1 * H + static_cast<int>(s * lo.y + h));
                more = patch->DrawPrintoutSingle(g, Point2i(ox, oy), s, m_mirror, single, false);
                pageFull = pageFull || l == kPatchCells - 1;
            }
        }
        g.Flush();
    }
    // The local font has to be out of the context before it is destroyed.
    dc->SelectObject(previous);
    print_header(dc, title);
}
