// The sail surface's geodesic entry.
#include "geometry/SailSurface.h"

SailSurface::~SailSurface() = default;

Point3i* SailSurface::ComputeGeodesic(Point3i /*from*/, Point3i /*to*/, int& n, double /*power*/)
{
    // No patch can be added to this surface yet, and a surface without patches has
    // no geodesic.
    n = 0;
    return nullptr;
}
