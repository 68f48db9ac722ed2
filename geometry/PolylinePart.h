// The part of a polyline between two arc lengths, running from the first towards the
// second: an edge or outline cut between two positions either way round.
#pragma once

#include "geometry/GeomUtil.h"

#include <algorithm>

namespace polylinepart {

// pts from arc length a to arc length b (new[], the caller's; n its count). A part
// that runs to the polyline's end (toEnd set for whichever of a and b lies further
// along) is cut from its start to the last point, so that the end is not trimmed.
template <class P>
P* Between(P* pts, int count, double a, double b, bool aToEnd, bool bToEnd, int& n)
{
    n = 0;
    if (b > a)
        return bToEnd ? GeomUtil::GetPointsFromPolyLineFromStartPos(pts, count, a, n)
                      : GeomUtil::GetPointsFromPolyLine(pts, count, a, b, n);
    P* part = aToEnd ? GeomUtil::GetPointsFromPolyLineFromStartPos(pts, count, b, n)
                     : GeomUtil::GetPointsFromPolyLine(pts, count, b, a, n);
    if (part != nullptr)
        std::reverse(part, part + n);
    return part;
}

} // namespace polylinepart
