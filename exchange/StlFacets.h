// The ASCII STL of a sail's node grid: its solid lines, its facets and the cells of a
// grid written as the edge band or the centre of the sail. Every STL writer of the
// suite writes through here, whatever grid it places.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <span>

namespace platform {
class TextFileWriter;
}

namespace stlfacets {

// "solid <name>" or "endsolid <name>" (keyword is "solid" or "endsolid").
void WriteSolidLine(platform::TextFileWriter& out, const char* keyword, const CString& name);

// One facet of the points as given, its normal (c - a) x (b - a) scaled to unit length:
// against the right-hand normal of the vertex order, as the stored files have always
// had it. A facet of no area has the normal (0, 0, 0), which readers work out for
// themselves. Numbers in general notation with six significant digits.
void WriteFacet(platform::TextFileWriter& out, const Point3d& a, const Point3d& b, const Point3d& c);

// The edge band of a grid's cells: rowBand cell rows along the foot and the head,
// colBand cells of every row along the luff and the leech. No band: 0 and 0.
struct CellBand {
    int rowBand = 0;
    int colBand = 0;
};

// Both facets of every cell of the nu x nv grid (row-major, node 0 the tack) that lies
// in the band (edge true) or outside it (edge false), row by row from the foot: cell
// (r, k) with corner b = r nu + k as (b, b + nu, b + 1) and (b + 1, b + nu, b + nu + 1).
void WriteCells(platform::TextFileWriter& out, std::span<const Point3d> grid, int nu, int nv, CellBand band, bool edge);

} // namespace stlfacets
