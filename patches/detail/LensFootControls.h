// The inner control points of a lens foot edge as sampled, each with its foot on the
// edge's chord: what the editor's picks and both drawings mark.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"

#include <vector>

namespace lensfoot {

struct ControlOnEdge {
    int index = 0;     // control point (and Bezier span) number, from 1
    Point2d onCurve;   // the edge point at the span's start
    Point2d onChord;   // its foot on the chord, within the chord
};

inline std::vector<ControlOnEdge> InnerControls(const std::vector<Point2d>& edge, int nCurves, int perCurve)
{
    std::vector<ControlOnEdge> out;
    if (edge.size() < 2)
        return out;
    for (int i = 1; i < nCurves; ++i) {
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(perCurve);
        if (at >= edge.size())
            break;
        const Point2d C = edge[at];
        out.push_back(ControlOnEdge{i, C, GeomUtil::FindClosestPointOnLine(edge.front(), edge.back(), C)});
    }
    return out;
}

} // namespace lensfoot
