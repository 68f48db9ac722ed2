// The fibre radial panel's machine, copies and paths.
#include "cutting/panels/FiberRadialPanel2d.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

// Sets up a radial panel with the fibre machine it is laid by, looked up once by key in the global
// library and kept beside that key, and appends finished paths to the panel's own list.
FiberRadialPanel2d::FiberRadialPanel2d(int fiberHeadKey)
    : fibreMachineId(fiberHeadKey), fibreMachine(GetGlobalSettings()->GetFiberMachineLib().Find(fiberHeadKey))
{
}

FiberRadialPanel2d::FiberRadialPanel2d(FiberRadialPanel2d* other)
{
    // A null source leaves the panel as default-built: machine id 0, no machine, no 3D edges.
    if (other == nullptr)
        return;
    CopyFromPointer(other);
    topPoints3d = other->topPoints3d;
    bottomPoints3d = other->bottomPoints3d;
    fibreMachineId = other->fibreMachineId;
    fibreMachine = other->fibreMachine;
    projectedCheck = other->projectedCheck;
}

FiberRadialPanel2d::~FiberRadialPanel2d() = default;

void FiberRadialPanel2d::add_detail_line(Point2d* points, int count, int group, int headConfig)
{
    paths.push_back(FiberPanel2d::MakeFibrePath(points, count, group, headConfig));
}
