// The lattice text file of a sail: its nodes, the two triangles of every cell and the
// quadrilaterals of the (thinned) cells, as the structural pre-processors read it.
#pragma once

#include "geometry/Point3d.h"

#include <span>

namespace latticetext {

// Writes perRow x rows nodes (row-major) to path: a header of the node, triangle and
// quadrilateral counts, the cells per row and the quadrilaterals per row; one line per
// node; the triangles numbered from 1; then one quadrilateral per thinning x thinning
// block of cells, whose first field is the 1-based first row of its block. A block
// at the far side of a lattice that thinning does not divide ends at the last row or
// column. False, with the file left as it was, when it cannot be written.
bool Write(const char* path, std::span<const Point3d> nodes, int perRow, int rows, int thinning);

} // namespace latticetext
