// A hit target of the fibre and tape editors: the screen position, the model point it
// stands for, and which item of which owner it picks.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"

// Kind of the picked item; the fibre and tape editors give the values their meaning.
enum fiberSelType_t : int {};

class fiberSelectPoint {
public:
    Point2i screenPoint;
    Point3i modelPoint;
    int pickRadius = 0; // pixels
    int index = -1;
    int ownerId = -1;   // put in by the owning fibre bundle or tape group
    fiberSelType_t selType = fiberSelType_t{};
    int data = 0;       // set by the owner after construction
    bool enabled = true;

    fiberSelectPoint() = default;
    fiberSelectPoint(Point2i screen, Point3i model, int pickRadius, int index, int ownerId, fiberSelType_t type)
        : screenPoint(screen), modelPoint(model), pickRadius(pickRadius), index(index), ownerId(ownerId),
          selType(type)
    {
    }

    // A record that names both its point and its owner.
    explicit operator bool() const { return index != -1 && ownerId != -1; }
};
