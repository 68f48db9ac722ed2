// Line lists in tests: how many segments a list holds and where its vertices lie.
#pragma once

#include "geometry/Point3d.h"
#include "render/LineList3D.h"

namespace testsupport {

// Whole segments: two vertices each.
inline int SegmentCount(const LineList3D& lines) { return static_cast<int>(lines.GetData().size() / 2); }

inline Point3d VertexPoint(const LineList3D::Vertex& v) { return Point3d(v.x, v.y, v.z); }

} // namespace testsupport
