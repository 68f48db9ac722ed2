// The zone tree's walk of the X7MP machine archive: where each zone's panels are laid.
#include "cutting/CSailZone.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {
// Space left between the panels of neighbouring zones.
constexpr double kZoneGap = 15000;
} // namespace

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
            offset.y = reached.y + kZoneGap + offset.y;
        } else {
            const double step = 2.0 * reached.x + kZoneGap;
            offset.x += flipped ? -step : step;
        }
    }
    return reached;
}
