// A cross cut of a reference sail, straight across at one height in per cent of the luff
// and the leech, resampled to a count: the edges of the benches' cross panels.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include <vector>

namespace referencecut {

inline std::vector<Point3i> Cut(CBasicSail& sail, double pct, int count)
{
    int n = 0;
    std::vector<Point3i> pts = newarray::Take(sail.GetCrossCutPoints(pct, pct, n), n);
    GeomUtil::Interpolate(pts, count);
    return pts;
}

} // namespace referencecut
