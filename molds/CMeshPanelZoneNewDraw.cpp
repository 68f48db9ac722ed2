// The panel zone tree drawn: panels and patches in OpenGL, filled panels with their
// alignment lines and patches in 2D, and the zone curves and cuts as seams.
#include "molds/CMeshPanel.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPatchZoneNew.h"

#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"

namespace {
using Line2 = std::vector<Point2d>;
} // namespace

// Patch zones come after the zone's own panels and the whole subtree below it, so the patches are
// submitted last.
void CMeshPanelZoneNew::DrawGL() const
{
    for (const auto& panel : m_panels)
        panel->DrawGL();
    for (const auto& child : m_children)
        child->DrawGL();
    for (const auto& zone : m_patchZones)
        zone->DrawGL();
}

void CMeshPanelZoneNew::DrawPanelsFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours,
                                         Point2i offset, double scale) const
{
    // Only leaves draw panels here. Patches are left to DrawPatchesFilled, which has to be called
    // afterwards if they are to lie on top.
    if (!m_children.empty()) {
        for (const auto& child : m_children)
            child->DrawPanelsFilled(g, colours, offset, scale);
        return;
    }
    for (const auto& panel : m_panels) {
        panel->DrawFilled(g, colours, offset, scale);
        // The alignment lines follow the fill, which would otherwise cover them. Note that scale
        // and offset change places between the two calls.
        panel->DrawAlignment(g, scale, offset);
    }
}

void CMeshPanelZoneNew::DrawPatchesFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours,
                                          Point2i offset, double scale) const
{
    // Children are not visited, so this must be called on the zone that holds the patches.
    for (const auto& zone : m_patchZones)
        zone->DrawPatchesFilled(g, colours, offset, scale);
}

void CMeshPanelZoneNew::DrawSeams(Gdiplus::Graphics& g, const colourRef& colour, Point2i offset, double scale) const
{
    // The GDI+ colour constructor takes alpha first, then red, green and blue.
    const Gdiplus::Color pen(colour.GetAlphab(), colour.GetRedb(), colour.GetGreenb(), colour.GetBlueb());
    auto draw = [&](const Line2& line) {
        if (line.empty())
            return;
        Line2 copy(line);
        UiUtils::DrawCurve(g, copy.data(), static_cast<int>(copy.size()), pen, offset, scale, 1.0, false);
    };
    for (const Line2* curve : {&m_luff, &m_leech, &m_foot, &m_head})
        draw(*curve);
    for (const Line2& cut : m_cuts)
        draw(cut);
    // A seam between two child zones is part of both their boundaries, so it is drawn once for
    // each.
    for (const auto& child : m_children)
        child->DrawSeams(g, colour, offset, scale);
}
