// The port and starboard loads of one spreader, newtons.
#pragma once

#include "geometry/Point3d.h"

class SpreaderLoad {
public:
    SpreaderLoad() = default;
    SpreaderLoad& operator+=(const SpreaderLoad& other)
    {
        port += other.port;
        starboard += other.starboard;
        return *this;
    }

    Point3d port;
    Point3d starboard;
};
