// The picture's projection grid as its drawing and building code read it: the node
// that nothing placed on the sail.
#pragma once

#include "geometry/Point3i.h"

#include <climits>

namespace picturegrid {

// Every coordinate of a node that nothing placed holds this.
constexpr int kMissing = INT_MAX;
inline const Point3i kMissingNode(kMissing, kMissing, kMissing);

inline bool IsMissing(const Point3i& p)
{
    return p.x == kMissing || p.y == kMissing || p.z == kMissing;
}

} // namespace picturegrid
