// A bicubic Bezier patch as the faces the 3D writers write: the 20 x 20 cells of its
// grid at parameter steps of 0.05, each with its corners in the ladder order of
// MeshWriter::WriteFace (P(r, k), P(r, k+1), P(r+1, k), P(r+1, k+1)).
#pragma once

#include "geometry/Point3d.h"

#include <functional>

namespace bezierpatch {

using FaceSink = std::function<void(Point3d a, Point3d b, Point3d c, Point3d d)>;

// Calls face for every cell of the patch of the 16 control points (row by row);
// nothing for a null array.
void ForEachFace(Point3d* control, const FaceSink& face);

} // namespace bezierpatch
