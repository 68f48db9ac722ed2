// What the zone tree tells about its panels' materials, and whether a zone lies in the
// parasail's opening.
#include "cutting/zones/CSailZone.h"

#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

void CSailZone::GetMaterialUse(int counts[10])
{
    if (m_zones.empty()) {
        m_contents.GetMaterialUse(counts);
        return;
    }
    // Each sub-zone counts afresh, so that every leaf is counted once.
    for (CSailZone* zone : m_zones) {
        int own[10] = {};
        zone->GetMaterialUse(own);
        for (int m = 0; m < 10; ++m)
            counts[m] += own[m];
    }
}

bool CSailZone::IsCorvinOpening() const
{
    if (m_sail == nullptr || m_parent == nullptr || !m_sail->IsCorvinCustomDetailEnabled())
        return false;
    return m_parent->GetZoneNum() == m_sail->GetCorvinData().GetOpeningZone();
}

int CSailZone::GetCorvinOpeningCount() const
{
    return IsCorvinOpening() ? m_sail->GetCorvinData().GetNumLeechPanels() : 0;
}
