// The zone tree in the 3D view, to a 3D exporter and to the callers of its outlines:
// every leaf draws its seams and boundary from its contents' cache of outlines.
#include "cutting/zones/CSailZone.h"

void CSailZone::DrawGL(double scale)
{
    if (m_zones.empty()) {
        m_contents.DrawGLAndCache(this, scale, nullptr);
        return;
    }
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->SetZoneNum(static_cast<int>(i));
        m_zones[i]->DrawGL(scale);
    }
}

void CSailZone::DrawMesh(MeshWriter& writer)
{
    if (m_zones.empty()) {
        m_contents.DrawMesh(writer, this);
        return;
    }
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->SetZoneNum(static_cast<int>(i));
        m_zones[i]->DrawMesh(writer);
    }
}

void CSailZone::Get3DOutlinesAndCuts(std::vector<polyLine3i*>& out)
{
    if (m_zones.empty()) {
        m_contents.Get3DOutlinesAndCuts(this, out);
        return;
    }
    for (CSailZone* zone : m_zones)
        zone->Get3DOutlinesAndCuts(out);
}
