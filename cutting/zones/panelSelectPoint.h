// A pick handle on a seam end of an older-layout panel in its 2D editor: which edge the
// end lies on, where it was drawn and where along its edge it sits, so that a drag can
// move the seam end along that edge. The caller's list owns every record.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"

struct panelSelectPoint {
    // Handles on an older-layout panel's seam ends carry this object kind.
    static constexpr int kLegacySeamEnd = 3;
    // The edges a seam end lies on.
    enum edge_kind_t { topEdge = 2, bottomEdge = 3, leftEdge = 4, rightEdge = 5 };

    int edge_kind = 0;
    Point2i screen_point{0, 0};
    // Percent along the edge; 0 for an end supplied where the seam met too few edges.
    double edge_position = 0.0;
    Point2d extra{0.0, 0.0};
    int object_kind = kLegacySeamEnd;
    // The seam's number in drawing order from 0; a bi-radial panel's mid seam is not counted.
    int cut_index = 0;
};
