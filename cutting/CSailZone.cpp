// The zone tree's rebuild marks.
#include "cutting/CSailZone.h"

CSailZone::~CSailZone()
{
    for (CSailZone* zone : m_zones)
        delete zone;
}

void CSailZone::SetDirty()
{
    m_dirty = true;
    for (CSailZone* zone : m_zones)
        zone->SetDirty();
}

void CSailZone::Set3DGeomDirty()
{
    for (CSailZone* zone : m_zones)
        zone->Set3DGeomDirty();
    m_3DGeomDirty = true;
}
