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
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <vector>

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
        sail->GetMaterialColour(cover.GetMaterial(static_cast<int>(j)), rgba);
        Gdiplus::Pen pen(Gdiplus::Color(255, rgba[0], rgba[1], rgba[2]), 4.0f);
        const auto draw = [&](Point3i* points, int n) {
            draw_lines(g, pen, points, n);
            delete[] points;
        };
        int n = 0;
        if (cover.GetPlyCover()) {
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

void CSailRender::DrawSheetCovers(Gdiplus::Graphics& g, CBasicSail* sail)
{
    std::vector<Panel2d*> drawing;
    bool filled = false;
    for (int k = 0; k < static_cast<int>(sail->GetUVCovers().size()); ++k) {
        CUVCover* cover = sail->GetUVCovers()[k];
        if (cover && cover->GetPlyCover()) {
            if (!filled) {
                m_pattern->GetRootZone().GetAllPanelsDrawing(m_pattern, sail, drawing);
                filled = true;
            }
            if (drawing.size() >= 2)
                cover->BuildSecondPlyPanels(drawing, true);
        }
        draw_uvcover(g, sail, k);
    }
}

void CSailRender::print_patches(Gdiplus::Graphics& g, CBasicSail* sail)
{
    if (!sail)
        return;
    const bool spinnaker = sail->GetSailType() == CBasicSail::Spinnaker;
    for (CSailPatch* patch : sail->GetPatchList()) {
        if (!patch)
            continue;
        const PatchLocation::Type at = patch->GetLocation();
        if (spinnaker && (at == PatchLocation::Clew || at == PatchLocation::ReefLeech || at == PatchLocation::Peak))
            continue;
        patch->DrawPrintout(g, m_printOrigin, m_printScale, m_mirror);
        if (spinnaker && (at == PatchLocation::Tack || at == PatchLocation::ReefLuff || at == PatchLocation::Throat)) {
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
