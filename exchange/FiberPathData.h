// One fibre group of a 3DM model: its paths, the name the reader gives the group and
// the identifier of the fibre head configuration that lays it.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <vector>

struct FiberPathData {
    std::vector<std::vector<Point3d>> paths;
    CString name;
    int configId = 0;
};
