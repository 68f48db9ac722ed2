// One tow path of a UD-tape layout on the sail surface: its colour, tow width, centre
// line and the two edges.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/colourRef.h"

#include <vector>

class SurfacePath3d {
public:
    colourRef colour;   // opaque black until the layout colours it
    double width = 0.0; // the tow width, set by the tape layout
    std::vector<Point3d> centreLine;
    std::vector<Point3d> leftEdge;
    std::vector<Point3d> rightEdge;
    int materialId = -1;
    int towIndex = -1;
    int groupIndex = -1;
};
