// The zone tree drawn flat in the design editor: every zone's outline and seams with the
// handles of the selected one, its panels filled by material, and the older cross-cut
// layout of the root made ready for the zone editor.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/selectPoint.h"

void CSailZone::DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                            std::list<selectPoint*>* handles, std::list<ui_rect*>* rects, bool option)
{
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->m_zoneNum = static_cast<int>(i);
        m_zones[i]->DrawOutline(g, origin, scale, flip, handles, rects, option);
    }
    const bool leaf = m_zones.empty();
    if (leaf)
        m_contents.SetPanelNum(m_zoneNum);
    m_contents.DrawOutline(this, g, origin, scale, flip, leaf && !m_selected ? nullptr : handles, rects, option);
}

void CSailZone::DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                            std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>* rects)
{
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->m_zoneNum = static_cast<int>(i);
        m_zones[i]->DrawOutline(g, origin, scale, flip, handles, rects);
    }
    const bool leaf = m_zones.empty();
    if (leaf)
        m_contents.SetPanelNum(m_zoneNum);
    m_contents.DrawOutline(this, g, origin, scale, flip, leaf && !m_selected ? nullptr : handles, rects);
}

void CSailZone::DrawContents(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                             std::list<selectPoint*>* handles, std::list<ui_rect*>* rects)
{
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->m_zoneNum = static_cast<int>(i);
        m_zones[i]->DrawContents(g, origin, scale, flip, handles, rects);
    }
    if (!m_zones.empty())
        return;
    m_contents.SetPanelNum(m_zoneNum);
    m_contents.Draw(this, g, origin, scale, flip, m_selected ? handles : nullptr, rects);
}

void CSailZone::DrawContents(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                             std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>* rects)
{
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->m_zoneNum = static_cast<int>(i);
        m_zones[i]->DrawContents(g, origin, scale, flip, handles, rects);
    }
    if (!m_zones.empty())
        return;
    m_contents.SetPanelNum(m_zoneNum);
    // Draws nothing: the zone editor reads an older design's root cross cuts by their
    // leech positions.
    m_contents.Draw(this, g, origin, scale, flip, handles, rects);
}

void CSailZone::DrawContentsMaterial(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                                     std::list<ui_rect*>* rects, bool option)
{
    for (CSailZone* zone : m_zones)
        zone->DrawContentsMaterial(g, origin, scale, flip, rects, option);
    if (m_zones.empty())
        m_contents.DrawFilled(this, g, origin, scale, flip, rects, option);
}
