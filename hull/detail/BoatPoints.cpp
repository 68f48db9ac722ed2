// Scaling and constrained moves of the hull model's handles.
#include "hull/detail/BoatPoints.h"

namespace boatpoints {

void Scale(SelectablePoint3i& p, double factor)
{
    p.point = p.point * factor;
}

void MoveTo(SelectablePoint3i& p, const Point3i& to)
{
    if (MoveX(p))
        p.point.x = to.x;
    if (MoveY(p))
        p.point.y = to.y;
    if (MoveZ(p))
        p.point.z = to.z;
}

} // namespace boatpoints
