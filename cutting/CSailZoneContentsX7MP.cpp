// A leaf zone's panels in the X7MP machine archive, laid out one after another as its
// layout style places them on the machine's sheet.
#include "cutting/CSailZone.h"
#include "cutting/CSailZoneContents.h"
#include "cutting/Panel2d.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {
// Space between a zone's panels; spinnaker panels lie twice as far apart.
constexpr double kPanelGap = 5000;
constexpr double kSpinnakerPanelGap = 10000;
// Label buffers of the machines' records hold this many bytes.
constexpr int kLabelSize = 50;
} // namespace

Point2d CSailZoneContents::WritePanelsX7MP(CArchive& ar, CSailZone* zone, Point2d offset, int& counter)
{
    Point2d reached(0.0, 0.0);
    const CBasicSail::SailType_t type = m_sail ? m_sail->GetSailType() : CBasicSail::Main;
    const bool spinnakerZone = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
    const double gap = spinnakerZone ? kSpinnakerPanelGap : kPanelGap;
    const int segments = GetNumSegments();
    const int n = GetNumDevPanels();
    for (int i = 0; i < n; ++i) {
        Panel2d* panel = m_devPanels[static_cast<size_t>(i)].get();
        char label[kLabelSize];
        GetPanelLabel(zone, i, counter, label, kLabelSize, false);
        panel->SetPanelNumber(GetPanelNum());
        panel->SetSubPanelNum(i);
        panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(i)));
        const Point2d extent = panel->WritePanelX7MP(ar, label, offset);

        switch (m_style) {
        case PanelEnums::ZONE_CROSS_CUT:
        case PanelEnums::ZONE_FAN_CUT:
            offset.y += extent.y + gap;
            reached.y += extent.y + gap;
            break;
        case PanelEnums::ZONE_RADIAL_AFT:
            offset.x += m_flipped ? -gap : gap;
            offset.y -= gap;
            break;
        case PanelEnums::ZONE_RADIAL_FWD:
            if (i == segments - 1) {
                // After the last segment the layout jumps back up by the clew's
                // height above the tack and across by its distance from it.
                const Point3i tack = m_sail ? m_sail->GetOrigin(MAST_MAX_BEND) : Point3i(0, 0, 0);
                const Point3i clew = m_sail ? m_sail->GetClewSurface() : Point3i(0, 0, 0);
                const double spread = segments * gap;
                offset.y += clew.z + spread - tack.z;
                if (spinnakerZone) {
                    if (m_flipped)
                        offset.x -= 1.5 * offset.x + spread;
                    else
                        offset.x += 2.5 * extent.x + spread;
                } else {
                    const double across = (clew.x - tack.x) + spread;
                    offset.x += m_flipped ? -across : across;
                }
            } else {
                const bool forward = (!m_flipped && i < segments) || (m_flipped && i >= segments);
                offset.x += forward ? gap : -gap;
                offset.y -= gap;
            }
            break;
        case PanelEnums::ZONE_VERTICAL: {
            const bool spinnakerLeech = type == CBasicSail::Spinnaker && IsLeech();
            const bool outward = (!m_flipped && !(spinnakerLeech && !m_seamOrder)) ||
                                 (m_flipped && spinnakerLeech);
            offset.x += extent.x + (outward ? gap : -gap);
            break;
        }
        default:
            break;
        }
        reached.y = std::max(reached.y, extent.y);
        const double width = offset.x + extent.x;
        reached.x = std::max(reached.x, m_flipped ? std::fabs(width) : width);
    }
    return reached;
}
