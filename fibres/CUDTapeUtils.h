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

    // The side-view box a group lays its paths in: the mold's corners and edges, with a
    // quarter of the mold's larger side and the band's half width around them. A
    // group's stored edges, curves, outline or ellipse may reach a kilometre off the
    // mold; cut to this box, what is laid and sampled costs no more than the mold's size.
    struct LayingBox {
        // False without a mold: nothing is cut.
        bool bounded = false;
        Point2d lo;
        Point2d hi;
        // Cuts the segment s-e to its part inside; false, s and e as they were, when it
        // misses the box (or a point is not finite).
        bool Clip(Point2d& s, Point2d& e) const;
    };
    static LayingBox MoldLayingBox(CSailMold* mold, double halfWidth);
};
