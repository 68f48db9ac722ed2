// How far one edge of a printed panel bows away from its chord: five samples along the
// chord and the two corners of the panel's outline the edge runs between.
#pragma once

#include "geometry/Point2d.h"

#include <cstdint>

struct PanelEdgeCurveData {
    static constexpr int kSamples = 5;
    // (distance along the chord, distance from the chord to the edge) at 1/6 ... 5/6
    // of the chord, model units.
    Point2d samples[kSamples] = {};
    // Positions in the chained outline's corner list of the corners where the edge
    // starts and ends; set by whoever fills the record.
    int32_t fromCorner;
    int32_t toCorner;

    PanelEdgeCurveData() {}
};
