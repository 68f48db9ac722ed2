// The rig's non-linear beam and cable solver: one call solves the loaded beam model of a
// rig (masts, spars, attachments and wires) statically, or raises the loads of a solved
// model until it buckles. All 34 arguments are passed by address; see the entry point.
#pragma once

#include <cstdint>

// The solver word (argument 22). The caller may write kMastBeamCancelled into it while
// the solver runs; it is read between iterations. Every other value is the solver's.
enum MastBeamStatus : int32_t {
    kMastBeamRunning = -1,
    kMastBeamSuccess = 0,
    // A load step found no equilibrium within the iteration cap, even cut back.
    kMastBeamNotConverged = 1,
    // A static run reached a state whose tangent stiffness is not positive definite
    // (buckled, or a mechanism such as a node held only by slack wires); a buckling run
    // whose start state is already unstable.
    kMastBeamStabilityLost = 2,
    // A count, node, element, link or runner number out of range, a value that is not
    // finite, a zero-length element, a link loop or a non-positive stiffness.
    kMastBeamBadInput = 3,
    kMastBeamCancelled = 4,
    // A buckling run that kept its stability up to its load limit: a factor of 11, or a
    // thousand increments where those reach further.
    kMastBeamNoBuckling = 5,
};

// What a solver word means, for the analysis' messages; "unknown solver status" for a
// value the solver never writes.
const char* MastBeamStatusText(int32_t status);

// What the last call on this thread did, for timings and diagnostics.
struct MastBeamRunFigures {
    int32_t equations = 0;        // after condensation by links and restraints
    int64_t tangentNonZeros = 0;  // lower triangle, diagonal included
    int64_t factorNonZeros = 0;   // the LDLᵀ factor's L, diagonal included
    int32_t iterations = 0;       // Newton iterations over the whole run
    int32_t loadSteps = 0;        // load steps and cut-back steps solved
};
MastBeamRunFigures MastBeamLastRunFigures();

// Degrees of freedom are six per node (x, y, z, then rotations about x, y, z); node and
// degree-of-freedom numbers are 1-based; the last `supportCount` nodes are held.
// On success (solver word 0) the solver overwrites the node loads (applied loads, and
// reactions at held degrees of freedom), the end values (T, Q, A_long, A_lat, B_long,
// B_lat), the state (positions and rotation vectors) and the buckled flags, and in a
// buckling run the step count, the buckling factors and the mode shapes. On any other
// status it writes none of them (the step count shows the steps reached). It never
// touches the factors and modes when the mode count is 0, so a static run may pass null.
extern "C" void MASTBEAM_mp_NLBEAM(
    const int32_t* elementCount, const int32_t* nodeCount, const int32_t* supportCount, const int32_t* loadSteps,
    const double* dampingSquared, const double* minimumError, const float* youngs, const float* shear,
    float* nodeLoads, float* endValues, const int32_t* firstNode, const int32_t* secondNode, const float* area,
    const float* staticMomentX, const float* staticMomentY, const float* staticMomentZ, double* state,
    const double* reference, const int32_t* solverSetting, int32_t* stepCount, const int32_t* analysisKind,
    int32_t* solverWord, const int32_t* elementKind, const int32_t* links, const int32_t* restraints,
    const float* prescribed, const float* laminateMatrices, const float* bucklingIncrement,
    const int32_t* modeCount, double* bucklingFactors, double* modeShapes, int32_t* buckledFlags,
    const int32_t* runnerLinks, const int32_t* runnerLinkCount);
