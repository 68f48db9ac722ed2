// The seam editor's hit areas of a zone: the outline of the whole zone or of one panel
// on the screen, with the zone and panel the host's pick hands back.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/detail/EditorScreen.h"
#include "cutting/zones/ui_rect.h"

#include <memory>

using editorscreen::ToScreen;

// The corners keep the order given, c0 to c3 in p[0] to p[3], and the new area belongs to the
// caller. Its zone number comes from this object's m_panelNum, its panel number from the argument.
ui_rect* CSailZoneContents::build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror, Point3i c0,
                                          Point3i c1, Point3i c2, Point3i c3, int panel)
{
    auto* area = new ui_rect;
    const Point3i corners[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i)
        area->p[i] = ToScreen(corners[i], offset, scale, mirror);
    area->zoneNum = m_panelNum;
    area->panelNum = panel;
    area->zone = zone;
    return area;
}

void CSailZoneContents::build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror,
                                      std::list<ui_rect*>* list, Point3i* a, Point3i* b, int panel)
{
    // Both a and b must point to at least two points, since elements 0 and 1 of each are read
    // below.
    if (list == nullptr || a == nullptr || b == nullptr)
        return;
    auto area = std::make_unique<ui_rect>();
    // The four screen points are handed over for ordering instead of being stored as they come.
    editorscreen::OrderQuadCorners({ToScreen(a[1], offset, scale, mirror), ToScreen(b[1], offset, scale, mirror),
                                    ToScreen(a[0], offset, scale, mirror), ToScreen(b[0], offset, scale, mirror)},
                                   *area);
    area->zoneNum = m_panelNum;
    area->panelNum = panel;
    area->zone = zone;
    // The list holds plain pointers, so from here on its owner has to free the area.
    list->push_back(area.release());
}

void CSailZoneContents::build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror,
                                      std::list<ui_rect*>* list, Point3i* a, Point3i* b, Point3i e, Point3i f,
                                      int panel)
{
    if (list == nullptr || a == nullptr || b == nullptr)
        return;
    auto area = std::make_unique<ui_rect>();
    // Here the six corners are stored in exactly this order, without the reordering of the
    // four-corner version: e lands in p[4] and f in p[5].
    const Point3i corners[6] = {a[1], b[1], a[0], b[0], e, f};
    for (int i = 0; i < 6; ++i)
        area->p[i] = ToScreen(corners[i], offset, scale, mirror);
    area->zoneNum = m_panelNum;
    area->panelNum = panel;
    area->zone = zone;
    list->push_back(area.release());
}
