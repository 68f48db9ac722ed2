// The four point-list forms the library exports.
#include "geometry/PolyLine.h"

template class PolyLine<Point2i>;
template class PolyLine<Point3i>;
template class PolyLine<Point2d>;
template class PolyLine<Point3d>;
