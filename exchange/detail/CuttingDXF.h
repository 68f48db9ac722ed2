// What the two DXF cutting writers share: the kind a polyline's name selects and the
// placement of a pattern's points in the file.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

class GlobalSettings;

namespace cuttingdxf {

enum class LineKind { Cut, Plot, Other };

// By the name's first letter in either case: "c" cut, "p" plot, anything else other.
LineKind KindOf(const char* name);

// The pattern point turned counter-clockwise by rotation degrees, moved by offset (model
// units) and divided by the DXF unit's factor.
Point2d Place(Point2d p, Point2d offset, double rotationDegrees, const GlobalSettings& settings);

// The 3D point turned about y by rotation degrees, x moved by offset.x and z by offset.y,
// rounded to whole model units and divided by the factor.
Point3d Place3d(const Point3d& p, Point2d offset, double rotationDegrees, const GlobalSettings& settings);

} // namespace cuttingdxf
