// The material model of a structural analysis: which element properties the membrane
// model takes from the mesh.
#pragma once

#include <cstdint>

// Stored as an int32; a value outside the list is possible in a damaged record, and the
// operations that take a mode say what they do with one.
enum StructAnalysisMode : std::int32_t {
    // One sailcloth for the whole sail.
    STRUCT_ISOTROPIC = 0,
    // Each element's panel and patch plies of the caller's material list.
    STRUCT_ORTHOTROPIC = 1,
    // The element's fibres in a film matrix.
    STRUCT_FIBER = 2,
    // The element's fibres laminated with a scrim.
    STRUCT_FIBER_SCRIM = 3,
    // The element's UD-tape pieces.
    STRUCT_UD_TAPE = 4,
};
