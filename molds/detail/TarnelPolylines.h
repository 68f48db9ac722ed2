// Polyline helpers of the packaged mold and its zone tree, in metres: resampling,
// lengths, strips and pieces between arc lengths.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <vector>

namespace tarnelpolylines {

// The mold works in metres; the rig and the kernel's thresholds in model units.
inline constexpr double kModelUnitsPerMetre = 100000.0;

// The (x, z) projection in the mold's side view: depth dropped.
std::vector<Point2d> Flat(const std::vector<Point3d>& pts);
// m points of a spline through the polyline at evenly spaced parameters, ends kept;
// a polyline of fewer than two points gives m copies of its point (none when empty).
std::vector<Point3d> Resample(const std::vector<Point3d>& pts, int m);
double Length(const std::vector<Point3d>& pts);
// The polyline with what lies above height z removed and the crossings kept.
std::vector<Point3d> StripAbove(const std::vector<Point3d>& pts, double z);
// The piece between arc lengths s0 < s1. The kernel's piece drops near-duplicate
// points measured in model units (1 cm and 1 mm), so metres are scaled to them and
// back: the same thresholds, not a rule that would drop real vertices.
std::vector<Point2d> PieceBetween(const std::vector<Point2d>& pts, double s0, double s1);
double Length(const std::vector<Point2d>& pts);
// Strictly inside the closed outline: a point on any of its segments is outside,
// horizontal ones included.
bool StrictlyInside(const std::vector<Point2d>& outline, Point2d p);

} // namespace tarnelpolylines
