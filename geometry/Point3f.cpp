// Single-precision 3D point: its length in float.
#include "geometry/Point3f.h"

#include <cmath>

float Point3f::norm() const { return std::sqrt(x * x + y * y + z * z); }
