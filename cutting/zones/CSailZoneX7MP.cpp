// The zone tree's walk of the X7MP machine archive: where each zone's panels are laid.
#include "cutting/zones/CSailZone.h"

#include "cutting/detail/PanelSheetLayout.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

// Lays a leaf zone's panels through its contents, or walks the child zones in order, shifting a
// by-value offset after each child while the counter runs on by reference across the tree.
Point2d CSailZone::WritePanelsX7MP(CArchive& ar, Point2d offset, int& counter)
{
    if (m_zones.empty())
        return m_contents.WritePanelsX7MP(ar, this, offset, counter);
    const bool flipped = GetGlobalSettings()->GetFlipped();
    Point2d reached(0.0, 0.0);
    for (CSailZone* zone : m_zones) {
        reached = zone->WritePanelsX7MP(ar, offset, counter);
        const CSailCut& top = zone->GetTopCut();
        if (top.GetTop() == 0.0 || top.GetBottom() == 0.0) {
            // With offset.y 10 and reached.y 5, the next child starts at 15 plus kZoneGap.
            offset.y = reached.y + panelsheetlayout::kZoneGap + offset.y;
        } else {
            offset.x = panelsheetlayout::MoveAcross(offset.x, 2.0 * reached.x + panelsheetlayout::kZoneGap, flipped);
        }
    }
    return reached;
}
