// The constrained triangle mesher of the sail plane. Given hard nodes and constraint
// edges (one closed outer loop, counter-clockwise, and any inner lines), it fills the
// region inside the loop with triangles graded from the constraint segment lengths.
//
// What a caller may rely on:
// - only the inside of the outer loop (the chain that starts with edge column 0) is
//   meshed; closed inner loops are lines, not holes;
// - the input nodes come first in the output, unchanged and in order, and every input
//   edge is an edge of the mesh, never split;
// - new nodes lie strictly inside; the smallest angle is about 20 degrees wherever the
//   input allows it; with the free-node option, new nodes are then moved to improve
//   the worst angles and input nodes never move;
// - triangles are counter-clockwise in (x, z); neighbour k lies across the edge
//   opposite node k and is -1 across the outer loop; each node names one triangle
//   that holds it;
// - the result is deterministic and does not depend on the unit (a shape in model units
//   near 1e5 and the same shape in metres mesh alike).
// Error codes: 0 success, -199 out of memory, -106 the outer loop is open, has fewer
// than three nodes, crosses or touches itself, -105 an edge names no node, has no
// length, crosses another edge or passes through a node other than its ends, or lies
// outside the loop, -104 two input nodes coincide or a node lies outside the loop.
// Headers of the triangulation library stay in the source file: this header shows
// plain types only.
#pragma once

#include "analysis/mesh/mesher/DenseArrays.h"

namespace cm2::triamesh {

enum ErrorCode : int {
    kNoError = 0,
    kNodeError = -104,
    kEdgeError = -105,
    kBoundaryError = -106,
    kOutOfMemory = -199,
};

class mesher {
public:
    struct settings_type {
        // Move the new nodes (never the input nodes) after refinement to lift the
        // worst angles.
        bool optimiseFreeNodes = false;
        // Smallest angle sought, in degrees; the refinement keeps it below 30.
        double minAngleDegrees = 20.7;
    };

    struct data_type {
        data_type() = default;
        data_type(const dense2D<double>& hardNodes, const dense2D<unsigned>& hardEdges)
            : nodes(hardNodes), edges(hardEdges)
        {
        }

        // In: the hard nodes (2 x N, (x, z)); out: all nodes, the input ones first.
        dense2D<double> nodes;
        // In: the constraint edges (2 x E).
        dense2D<unsigned> edges;
        // Out: triangles (3 x T), neighbours (3 x T), per node one triangle.
        dense2D<unsigned> triangles;
        dense2D<int> neighbours;
        dense1D<unsigned> nodeTriangle;
        int errorCode = 0;
        // The smallest angle of the triangles, degrees (0 without triangles).
        double minAngle = 0.0;
    };

    settings_type settings;

    // Meshes data in place; data.errorCode holds the result, which is also returned.
    int run(data_type& data) const;
};

} // namespace cm2::triamesh
