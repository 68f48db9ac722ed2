// The derived values of the lattice's rings and segments and their water-plane images.
#include "analysis/aero/VortexControlPoint.h"

AeroCell::AeroCell(bool trailingEdge, const Point3d& c1, const Point3d& c2, const Point3d& c3, const Point3d& c4,
                   const Point3d& centre)
    : c1(c1), c2(c2), c3(c3), c4(c4), trailingEdge(trailingEdge), centre(centre)
{
    const Point3d d1 = c3 - c1;
    const Point3d d2 = c4 - c2;
    area = 0.5 * d1.cross_prod(d2).norm();
    const Point3d n = d2.cross_prod(d1);
    normal = n / n.norm();
    for (int i = 0; i < 4; ++i) {
        edge[i] = Corner((i + 1) % 4) - Corner(i);
        unitEdge[i] = edge[i] / edge[i].norm();
    }
}

AeroCell AeroCell::Image() const
{
    return AeroCell(trailingEdge, WaterPlaneImage(c1), WaterPlaneImage(c2), WaterPlaneImage(c3), WaterPlaneImage(c4),
                    WaterPlaneImage(centre));
}

VortexSeg::VortexSeg(const Point3d& start, const Point3d& end, bool flag)
    : start(start), end(end), mid((start + end) * 0.5), flag(flag)
{
}

VortexSeg VortexSeg::Image() const { return VortexSeg(WaterPlaneImage(start), WaterPlaneImage(end), flag); }
