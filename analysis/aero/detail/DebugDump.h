// The debug log of the vortex-lattice runs ("debug_out.txt"): matrices, strengths,
// displacements, rings and segments in the forms the logs have always had. Every
// writer here formats numbers in the "C" locale and flushes what it wrote.
#pragma once

#include "geometry/Point3d.h"

#include <cstdio>
#include <span>

namespace aerodump {

// The title (a format taking the row and column counts), then one "(x, y, z) " entry
// per element with a line break after each row of the row-major matrix.
void Matrix(FILE* f, const char* title, int rows, int cols, std::span<const Point3d> v);
// The banner of a further pass of the solution, numbered from 1.
void Iteration(FILE* f, int pass);
// "Gammai: " and one strength per line.
void Gamma(FILE* f, std::span<const double> gamma);
// "displacement (n)" and one point per line.
void Displacement(FILE* f, std::span<const Point3d> d);
// A ring: its corners, area, control point, normal, edges and unit edges, trailing flag.
void Cell(FILE* f, const Point3d (&verts)[4], double area, const Point3d& cpoint, const Point3d& norm,
          const Point3d (&edges)[4], const Point3d (&unitEdges)[4], bool trailing);
// A segment: start, end, control point and trailing flag, then a blank line.
void Segment(FILE* f, const Point3d& start, const Point3d& end, const Point3d& cpoint, bool trailing);

} // namespace aerodump
