// Geometry the UD-tape groups share with the mold.
#pragma once

#include "geometry/Point2d.h"

class CSailMold;

class CUDTapeUtils {
public:
    // Moves s and e to where the band of half width r along s-e enters and leaves the
    // mold (the edge crossings of its side lines and the corners between them; with
    // r = 0 the line's own crossings), each then moved margin away from the other.
    // False when fewer than two points are found, s and e then left as they were. A
    // zero-length line finds nothing.
    static bool FindPathEnds(Point2d& s, Point2d& e, CSailMold* mold, double r, int margin);
};
