// The force vectors of imported loads drawn as lines in the current OpenGL context.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

namespace forcevectors {

// One line per point, from the point (colour 0, 0, 0, 0) to point + 5 x force (the end
// colour, opaque); pairs beyond the shorter list are not drawn.
void DrawGL(const std::vector<Point3d>& points, const std::vector<Point3d>& forces, unsigned char endRed,
            unsigned char endGreen, unsigned char endBlue);

} // namespace forcevectors
