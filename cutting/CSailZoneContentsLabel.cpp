// The labels the zone's panels are written and cut under.
#include "cutting/CSailZone.h"
#include "cutting/CSailZoneContents.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>

namespace {
// The settings' numbering style that numbers every panel of the sail in one run.
constexpr int kRunningNumbers = 1;
} // namespace

void CSailZoneContents::GetPanelLabel(CSailZone* zone, int index, int& counter, char* buffer, int size, bool)
{
    if (buffer == nullptr || size <= 0)
        return;
    // The separator is the user's text and the zone label grows with the tree's depth:
    // the label is cut at the buffer, never written past it.
    const size_t room = static_cast<size_t>(size);
    // The parasail opening's zone is numbered by the opening's own leech panels.
    const int count = zone && zone->IsCorvinOpening() ? zone->GetCorvinOpeningCount() : GetNumCuts() + 1;
    if (static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) == kRunningNumbers) {
        std::snprintf(buffer, room, "%d", counter);
        ++counter;
        return;
    }
    // Without its zone a panel is numbered as a root panel would be.
    const bool rootLike = zone == nullptr || zone->IsRoot();
    if (rootLike && (m_style == PanelEnums::ZONE_CROSS_CUT || m_style == PanelEnums::ZONE_VERTICAL)) {
        std::snprintf(buffer, room, "%d", index + 1);
        return;
    }
    const CString zoneLabel = zone ? zone->GetZoneLabelNumber(true) : CString();
    if (!m_trueRadial) {
        std::snprintf(buffer, room, "%s", zoneLabel.GetString());
        return;
    }
    int number = 0;
    if (zone && zone->GetZoneNum() > 0) {
        // A vertical zone on the leech of a split whose seams run backwards is numbered
        // from its far end.
        const bool inverted = m_style == PanelEnums::ZONE_VERTICAL && !m_seamOrder && IsLeech() && m_biSplit;
        number = inverted ? count - index : index + 1;
    } else {
        number = m_seamOrder ? index + 1 : count - index;
    }
    if (zoneLabel.IsEmpty())
        std::snprintf(buffer, room, "%d", number);
    else
        std::snprintf(buffer, room, "%s%s%d", zoneLabel.GetString(),
                      GetGlobalSettings()->GetPanelLabelSeparator().GetString(), number);
}
