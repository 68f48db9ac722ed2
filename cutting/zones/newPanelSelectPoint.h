// A pick handle of the zone split editor: where a zone boundary handle was drawn and
// which end it moves. The editor host owns the records; a drag reads the location and
// the screen point and writes the value (and the screen point while a whole cut moves).
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"

class CSailZone;

class newPanelSelectPoint {
public:
    // An edit location (the codes of selectPoint.h's edit_location).
    int location = 0;
    Point2i screen;
    // The handle's position value: a fraction of the parent zone after a boundary drag.
    double value = 0.0;
    Point2d extra{0.0, 0.0};
    int radius = 0;
    // The contents' zone number when drawn; read as the seam index by seam drags.
    int index = 0;
    CSailZone* zone = nullptr; // not owned

    newPanelSelectPoint() = default;
    newPanelSelectPoint(int location, Point2i screen, double value, int radius, int index, CSailZone* zone)
        : location(location), screen(screen), value(value), radius(radius), index(index), zone(zone)
    {
    }
};
