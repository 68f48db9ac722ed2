// Which seam record each panel of a zone is cut with: the zone's own three widths, or
// the record the user set for that panel, or, for a radial or vertical zone beside a
// vertical parent laid out with one record, the parent's.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"

#include <algorithm>

CPanelSeamData CSailZoneContents::GetPanelSeamData()
{
    return CPanelSeamData(m_crossSeamWidth, m_radialSeamWidth, m_splitSeamWidth);
}

size_t CSailZoneContents::ProperSeamDataLength() const
{
    // A vertical zone's panels all share the one record.
    return m_style == PanelEnums::ZONE_VERTICAL ? 1u : m_cuts.size() + 1;
}

std::vector<CPanelSeamData>& CSailZoneContents::GetPanelSeamCustomData()
{
    const size_t proper = ProperSeamDataLength();
    if (m_seamData.size() != proper) {
        const CPanelSeamData fill = m_seamData.empty() ? GetPanelSeamData() : m_seamData.back();
        m_seamData.resize(proper, fill);
    }
    return m_seamData;
}

CPanelSeamData CSailZoneContents::GetPanelSeamData(int i)
{
    const CPanelSeamData fallback = GetPanelSeamData();
    const bool radial = m_style == PanelEnums::ZONE_RADIAL_AFT || m_style == PanelEnums::ZONE_RADIAL_FWD;
    const bool vertical = m_style == PanelEnums::ZONE_VERTICAL;
    const auto entry = [&](int k) -> const CPanelSeamData* {
        return k >= 0 && k < static_cast<int>(m_seamData.size()) ? &m_seamData[static_cast<size_t>(k)] : nullptr;
    };
    if (m_usePanelCustomData && !m_seamData.empty()) {
        if (vertical) {
            CPanelSeamData record = m_seamData.front();
            record.radialSeam = m_radialSeamWidth;
            record.verticalSeam = m_splitSeamWidth;
            return record;
        }
        // A panel the list does not reach (the seams changed since the editor last
        // sized it) is cut with the zone's own widths, radial zones included.
        const CPanelSeamData* own = entry(i);
        if (own == nullptr)
            return fallback;
        CPanelSeamData record = *own;
        if (radial)
            record.verticalSeam = m_splitSeamWidth;
        return record;
    }
    if (!radial && !vertical)
        return fallback;
    CSailZone* parent = m_parentZone != nullptr ? m_parentZone->GetParent() : nullptr;
    if (parent == nullptr)
        return fallback;
    // Only a parent whose top cut ends on a side edge passes its record down.
    const CSailCut& top = parent->GetTopCut();
    CSailZoneContents& up = parent->GetZoneData();
    if ((top.GetLeft() == 0.0 && top.GetRight() == 0.0) || !up.GetUsePanelCustomData())
        return fallback;
    const std::vector<CPanelSeamData>& theirs = up.GetPanelSeamCustomData();
    if (theirs.size() != 1)
        return fallback;
    CPanelSeamData record = theirs.front();
    record.radialSeam = m_radialSeamWidth;
    record.verticalSeam = m_splitSeamWidth;
    return record;
}
