// An external force on a mast through up to two points, attached to the beam node at
// its application height. Metres, newtons, newton-metres.
#pragma once

#include "geometry/Point3d.h"

class CArchive;

class ExtForcePnt {
public:
    // The version the stored form writes.
    static const int schemaVer;

    ExtForcePnt() = default;
    void CopyFromRef(const ExtForcePnt& other) { *this = other; }

    // Its own version word, then the points and forces, height, moments, node; from
    // version 2 the attached flag (an older point reads as attached).
    void Serialize(CArchive& ar);

    Point3d point0;
    Point3d point1;
    Point3d force0;
    Point3d force1;
    // Height on the mast; -1 when not set.
    double height = -1.0;
    // Moments about z at the two points.
    double moment0 = 0.0;
    double moment1 = 0.0;
    Point3d nodePosition;
    int nodeId = -1;
    bool attached = false;
};
