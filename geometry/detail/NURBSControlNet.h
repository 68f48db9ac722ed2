// Transforms of the homogeneous control points of NURBS curves and surfaces. A stored
// point is (w X, w Y, w Z, w): the linear part of a transform applies to it as it
// stands, a translation is weighted by w, so that a rational curve or surface moves
// whole. With unit weights the stored coordinates move exactly as given.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point4d.h"

#include <vector>

class MyMatrix;

namespace nurbscontrolnet {

// As MyMatrix * Point3d: 3x3 linear, 4x4 affine without division, zero for other sizes.
void Transform(std::vector<Point4d>& points, const MyMatrix& m);
// By angle (radians, right-handed) about the axis through origin along direction.
void Rotate(std::vector<Point4d>& points, double angle, const Point3d& direction, const Point3d& origin);
void Move(std::vector<Point4d>& points, const Point3d& d);

} // namespace nurbscontrolnet
