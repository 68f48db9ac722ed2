// The imported design's patch lines marked into the cutting pattern's flat panels, so
// that the cutting files show where the designer's patches lie.
#include "exchange/CRireVavuruImport3DM.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/GeomUtil.h"

void CRireVavuruImport3DM::DrawDetailsToPanels(CSailCuttingPattern* pattern, CBasicSail*)
{
    if (pattern == nullptr)
        return;
    for (Polyline3DM& line : m_patchLines) {
        const int n = static_cast<int>(line.points.size());
        if (n == 0)
            continue;
        pattern->GetRootZone().DrawLineDetail(line.points.data(), n, GeomUtil::SumLength(line.points.data(), n),
                                              PanelEnums::DETAIL_LINE);
    }
}
