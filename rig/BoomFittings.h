// Where an extra mast's boom end, vang and sheet fittings lie: from the mast point at
// the boom, the boom's depth, length and angles (degrees).
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

struct BoomFittings {
    Point3i boom;     // the mast point at the boom, mast base not included
    int mastBase = 0;
    int depth = 0;    // the boom section's depth
    int length = 0;
    double angle = 0.0;     // swing about the vertical, degrees
    double vertAngle = 0.0; // angle in the vertical plane, degrees

    // The bottom face of the boom's end, turned by both angles, each step truncated.
    Point3i End() const;
    // The point the distance along the boom's underside from the gooseneck: along the
    // unturned boom, or turned by both angles. A boom of length 0 has no direction:
    // the gooseneck's underside then.
    Point3i AlongBoom(bool rotated, double distance) const;
    // The sheet's hull point: the sheet's boom point on the unturned boom moved by the
    // hull offset rounded to model units, its z counted downwards.
    Point3i SheetHull(double sheetOffset, const Point3d& hullOffset) const;
};
