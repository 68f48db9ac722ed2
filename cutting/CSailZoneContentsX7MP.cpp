// A leaf zone's panels in the X7MP machine archive, laid out one after another as its
// layout style places them on the machine's sheet.
#include "cutting/CSailZone.h"
#include "cutting/CSailZoneContents.h"
#include "cutting/Panel2d.h"
#include "cutting/detail/PanelSheetLayout.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {
// Label buffers of the machines' records hold this many bytes.
constexpr int kLabelSize = 50;
} // namespace

// Lays the zone's panels out in index order: each is labelled, numbered and written at offset,
// then panelsheetlayout gives the next origin. offset is the method's own copy, so the caller
// learns the space used from the returned reach alone, which stays (0, 0) without panels.
Point2d CSailZoneContents::WritePanelsX7MP(CArchive& ar, CSailZone* zone, Point2d offset, int& counter)
{
    panelsheetlayout::ZoneLayout layout;
    layout.style = m_style;
    layout.flipped = m_flipped;
    layout.seamOrder = m_seamOrder;
    layout.segments = GetNumSegments();
    if (m_sail) {
        const CBasicSail::SailType_t type = m_sail->GetSailType();
        layout.spinnakerZone = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
        layout.spinnakerLeech = type == CBasicSail::Spinnaker && IsLeech();
        if (m_style == PanelEnums::ZONE_RADIAL_FWD) {
            layout.tack = m_sail->GetOrigin(MAST_MAX_BEND);
            layout.clew = m_sail->GetClewSurface();
        }
    }

    Point2d reached(0.0, 0.0);
    const int n = GetNumDevPanels();
    for (int i = 0; i < n; ++i) {
        Panel2d* panel = m_devPanels[static_cast<size_t>(i)].get();
        char label[kLabelSize];
        GetPanelLabel(zone, i, counter, label, kLabelSize, false);
        panel->SetPanelNumber(GetPanelNum());
        panel->SetSubPanelNum(i);
        panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(i)));
        const Point2d extent = panel->WritePanelX7MP(ar, label, offset);

        // Must follow the write, as extent is the size of the panel just written at the old
        // origin.
        offset = panelsheetlayout::NextOrigin(layout, i, offset, extent);
        // Stacked panels add up their heights, each with its gap: heights 100 and 200 with a gap
        // of 10 give 110, then 320.
        if (panelsheetlayout::StacksPanels(layout))
            reached.y += extent.y + panelsheetlayout::Gap(layout);
        reached.y = std::max(reached.y, extent.y);
        // offset is already the next origin here. When flipped, x can run negative, so the reach
        // takes its magnitude; CSailZone applies the direction itself when it steps to the next
        // zone.
        const double width = offset.x + extent.x;
        reached.x = std::max(reached.x, m_flipped ? std::fabs(width) : width);
    }
    return reached;
}
