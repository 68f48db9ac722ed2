// The run of a closed chain of segments between two of its nodes, shared by the mesh
// builder and its boundary builder.
#pragma once

#include "analysis/mesh/mesher/DenseArrays.h"

namespace segmentchains {

// Empties out and copies into it, in order, the segments from the one whose first node
// is a to the one whose second node is b. Columns are visited from the first; a column
// leaving a switches collecting on (meeting another one switches it off); reaching the
// end while collecting goes on once from column 0. Nothing happens when a equals b;
// out stays empty when no segment leaves a.
void PointsBetween(const cm2::dense2D<unsigned>& segments, cm2::dense2D<unsigned>& out, unsigned a, unsigned b);

} // namespace segmentchains
