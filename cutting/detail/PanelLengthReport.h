// The lines of the panel length report that every zone kind writes alike: a flat
// panel's edge and seam lengths and the lengths of its side edges on the sail.
#pragma once

#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"

#include <cstdio>
#include <memory>

namespace panellengthreport {

// The length along one of the panel's edges on the sail (a new copy, freed here); 0
// for an edge of fewer than two points.
inline double EdgeLength3d(Panel2d& panel, Point3i* (Panel2d::*edge)(int&))
{
    int n = 0;
    const std::unique_ptr<Point3i[]> points((panel.*edge)(n));
    return points && n > 1 ? GeomUtil::SumLength(points.get(), n) : 0.0;
}

// The flat edges (the extra edge only when it has a length), the top seam when it has
// one, then the right and left edges on the sail and a blank line. "%4f" pads to four
// characters and keeps six decimals, as the report always has.
inline void WriteEdgeLengths(FILE* f, Panel2d& panel)
{
    std::fprintf(f, "Bottom Edge: %4f ", panel.GetEdgeLength(0));
    std::fprintf(f, "Left Edge: %4f ", panel.GetEdgeLength(1));
    std::fprintf(f, "Top Edge: %4f ", panel.GetEdgeLength(2));
    std::fprintf(f, "Right Edge: %4f ", panel.GetEdgeLength(3));
    if (const double extra = panel.GetEdgeLength(4); extra > 0.0)
        std::fprintf(f, "Extra Edge: %4f ", extra);
    if (const double seam = panel.GetSeamLength(2); seam != 0.0)
        std::fprintf(f, "\nTop Seam: %4f ", seam);
    std::fprintf(f, "Right Edge(3D): %4f ", EdgeLength3d(panel, &Panel2d::GetRight3d));
    std::fprintf(f, "Left Edge(3D): %4f ", EdgeLength3d(panel, &Panel2d::GetLeft3d));
    std::fprintf(f, "\n\n");
}

} // namespace panellengthreport
