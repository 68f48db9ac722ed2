// The sail surface's geodesic entry, forwarded to its own geodesic object.
#include "geometry/SailSurface.h"

SailSurface::SailSurface() : m_geodesic(*this) {}

SailSurface::~SailSurface() = default;

Point3i* SailSurface::ComputeGeodesic(Point3i from, Point3i to, int& n, double power)
{
    if (Empty()) {
        n = 0;
        return nullptr;
    }
    return m_geodesic.ComputeGeodesic(from, to, n, power);
}

void SailSurface::SetSpin(bool /*spin*/) { m_geodesic.SetSpin(); }

void SailSurface::SetHybridCross(bool hybridCross) { m_geodesic.SetHybridCross(hybridCross); }
