// Integer points and element class records of the boat archives.
#include "hull/detail/BoatArchive.h"

namespace boatarchive {

void Store(CArchive& ar, const Point3i& p)
{
    ar << p.x << p.y << p.z;
}

void Load(CArchive& ar, Point3i& p)
{
    int x = 0;
    int y = 0;
    int z = 0;
    ar >> x >> y >> z;
    p = Point3i(x, y, z);
}

UINT ReadElementClass(CArchive& ar, const CRuntimeClass* own, UINT foreignSchema)
{
    UINT schema = 0;
    const CRuntimeClass* stored = ar.ReadClass(nullptr, &schema);
    if (stored == nullptr || !stored->IsDerivedFrom(own))
        return foreignSchema;
    return schema;
}

} // namespace boatarchive
