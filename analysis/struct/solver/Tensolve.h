// Our membrane solver of a sail: the two entry points the structural run calls, with
// the argument order, types and array layouts the run's callers were built for. Both
// solve the same model on one core: total-Lagrangian constant-strain triangles, optional
// tension-field wrinkling, battens as bending chains and (sail-and-rig entry only) the
// luff-sag cable model coupled to the luff.
//
// Layouts: node and element numbers are 1-based; node tables (connectivity, batten
// segments) are column-major (all first nodes, then all second, ...); per-node arrays
// hold x, y, z per node; element stiffness matrices are entry-major (entry k of element
// e at k * E + e, k in the matrix's row-by-row order); the strain components come back
// as three blocks of E values (eps x, eps y, gamma xy in the element frame).
//
// The solver's own choices:
// - Element frame: x along the first edge (node 1 to node 2), z the normal; the
//   principal angle is measured from the first edge about the normal.
// - Material: the element's D matrix (mode > 1 analysis types) or the isotropic plane
//   stress matrix of E and nu, times the element's thickness (stress resultants in N/m;
//   stresses are given back in pascals).
// - A flat, slack start has no out-of-plane stiffness and this entry receives no
//   pre-stress, so the solver adds a small pre-tension of its own: an isotropic membrane
//   force of kStartPreTension times the membrane stiffness E t (N/m) during the first
//   iterations of the first load step, removed before convergence is judged. It never
//   remains in the answer.
// - Wrinkling (analysis type odd): a tension-field law per element on the principal
//   strains: taut (both principal stresses >= 0) keeps the full stiffness; wrinkled
//   (one principal stress < 0) carries uniaxial tension along the first principal
//   direction only, with the wrinkling factor as the remaining fraction of the full
//   stiffness; slack (first principal strain <= 0) keeps only that fraction. Wrinkled
//   elements carry no compression beyond it. The amount is the missing compressive
//   strain, the direction the angle of the wrinkles (the tension direction) from the
//   first edge.
// - Battens: chains of axial bars with rotational springs between consecutive
//   segments (no rotation unknowns): a spring of stiffness coefficient * E I / L on the
//   change of angle between the two segments. Per segment the batten pre-stress comes
//   back as P, 0, m1y, m1z, m2y, m2z (axial force and end moments).
// - Load stepping over the given steps (at least 1), Newton iterations per step with a
//   backtracking line search; damping > 0 adds a diagonal stabiliser of damping /
//   (1 + iteration) times the mean diagonal, removed as the iterations converge. The
//   step has converged when the largest out-of-balance force, relative to the largest
//   applied nodal force (or 1 N), is below the minimum error.
// - The luff-sag cable model: bars of the cable model's elements (tension-only for
//   cables, kinds 2 and 3) with their ends on the cable nodes; every coupled cable
//   node is tied to its sail node by a stiff spring. Its supported nodes (the last
//   `supportCount`) are held.
#pragma once

#include <atomic>
#include <cstdint>

// Statuses written into the status word. Every output array is written when the status
// is kTensolveSuccess and none is written otherwise.
enum TensolveStatus : int32_t {
    kTensolveSuccess = 0,
    // A count, node number, element or value that the model cannot use: a node number
    // out of range, a degenerate element, a value that is not finite, a missing array.
    kTensolveBadInput = 1,
    // A load step found no equilibrium within the iteration cap.
    kTensolveNotConverged = 2,
    // The tangent stiffness could not be factorised (a mechanism: a node held by
    // nothing, a model without holds).
    kTensolveSingular = 3,
    // The model's arrays could not be allocated.
    kTensolveOutOfMemory = 4,
    // Written by the caller's run (never by the solver) when the analysis lacks an
    // array the call needs (loads, holds, prescribed displacements, element matrices).
    kTensolveMissingInput = 5,
};

// The small pre-tension of a slack start, as a fraction of E t.
inline constexpr double kStartPreTension = 1e-4;

// The sail-and-rig entry: the 66 arguments of the structural run's call, in order.
// Arguments 8 to 11 and 59 are the shared block's progress and status words.
extern "C" void SAILRIG_mp_RUNSAILRIG(
    const int32_t* analysisType, const int32_t* solver, const double* damping, const double* minimumError,
    const int32_t* solverOption, const int32_t* indexCopy, const int32_t* loadSteps, std::atomic<int32_t>* iteration,
    std::atomic<int32_t>* loadStep, std::atomic<double>* residual, std::atomic<int32_t>* status,
    const int32_t* elementCount, const int32_t* nodeCount, const int32_t* battenSegmentCount, double* nodes,
    float* strainCorrection, float* battenPreStress, const float* loads, const int32_t* connectivity,
    const int32_t* constraints, const float* youngs, const float* poisson, const float* thickness,
    const double* dMatrices, const float* elementThickness, const float* wrinklingFactor,
    const int32_t* battenNodes, const float* battenSections, const float* battenYoungs,
    const int32_t* battenNodeCount, const float* battenCoefficient, double* finalLoads, float* stress1,
    float* stress2, float* vonMises, float* principalAngle, float* strain1, float* strain2,
    float* wrinklingAmount, float* wrinklingDirection, void* unused, const float* cableArea,
    const float* cableMomentX, const float* cableMomentY, const float* cableMomentZ, const float* cableYoungs,
    const float* cableShear, const int32_t* cableWorkA, const int32_t* cableKind, const int32_t* cableFirst,
    const int32_t* cableSecond, const int32_t* cableWorkB, const int32_t* cableNodeCount,
    const int32_t* cableElementCount, const int32_t* supportCount, double* cableNodes, float* cableElementLoads,
    float* cableNodeResults, std::atomic<double>* cableResidual, const int32_t* index,
    const int32_t* luffCouplings, const int32_t* luffCouplingCount, const float* prescribed,
    const double* cableReference, const double* meshNodes, float* strainComponents);

// The older entry (37 arguments): the same core without cables, prescribed
// displacements, wrinkling outputs or strain components; the pre-stress array is taken
// as the elements' initial membrane stresses (pascals, x, y, xy in the element frame)
// and given back as the final ones.
extern "C" void TENSOLVE_mp_RUNSAILANALYSIS(
    const int32_t* analysisType, const int32_t* loadSteps, const double* damping, const double* minimumError,
    float* preStress, const int32_t* nodeCount, const int32_t* elementCount, double* nodes,
    const int32_t* connectivity, const float* loads, const int32_t* constraints, const float* youngs,
    const float* poisson, const float* thickness, const double* dMatrices, const float* elementThickness,
    float* stress1, float* stress2, float* vonMises, float* principalAngle, double* finalLoads,
    const int32_t* solver, std::atomic<int32_t>* status, std::atomic<double>* residual,
    const int32_t* solverOption, std::atomic<int32_t>* iteration, std::atomic<int32_t>* loadStep,
    const float* wrinklingFactor, const int32_t* battenSegmentCount, const int32_t* battenNodeCount,
    const int32_t* battenNodes, const float* battenYoungs, const float* battenCoefficient,
    const float* battenSections, float* battenPreStress, float* strain1, float* strain2);
