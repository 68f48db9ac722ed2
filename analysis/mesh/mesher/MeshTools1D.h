// Discretisation of curves for the mesher: nodes spaced along a spline through a
// polyline by the element sizes wanted at its points, and chains turned into edges.
#pragma once

#include "analysis/mesh/mesher/DenseArrays.h"

namespace cm2::meshtools1D {

// The polyline's points are the columns of pos named by indices, whose first and last
// entries repeat the end points (0, 0, 1, ..., m-1, m-1 for the first m columns).
// The spline through them (centripetal Catmull-Rom) is cut so that each element is
// about as long as the size interpolated along it (sizes holds one size per column of
// pos, in pos's unit); the new nodes are appended to pos as columns. indicesOut lists
// the nodes in order: the first point's column, the new columns, the last point's
// column; params the node positions along the curve as fractions of its element count.
// The curve length is refined for at most maxPasses passes. closed is not supported
// and must be false. Returns 0, or -1 when fewer than two indices are given, an index
// names no column, a size is missing, or the sizes would cut the curve into more than
// about a million elements (pos is then unchanged).
int mesh_spline(dense2D<double>& pos, const dense1D<unsigned>& indices, const dense1D<float>& sizes, bool closed,
                dense1D<unsigned>& indicesOut, dense1D<double>& params, unsigned maxPasses = 20);

// The chain i0, i1, ..., in becomes the edges (i0, i1), (i1, i2), ...: a 2 x n matrix
// that replaces edges.
void indices_to_connectE2(const dense1D<unsigned>& indices, dense2D<unsigned>& edges);

} // namespace cm2::meshtools1D
