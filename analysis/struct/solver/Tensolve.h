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
// - Material: the element's D matrix (analysis types 2 and 3) or the isotropic plane
//   stress matrix of E and nu, times the element's thickness (stress resultants in N/m;
//   stresses are given back in pascals). The strain correction (3 per element) is
//   taken off the element's strain and comes back unchanged.
// - A flat, slack start has no out-of-plane stiffness and this entry receives no
//   pre-stress, so the solver steadies its tangent with a small pre-tension of its own:
//   an isotropic membrane force of kStartPreTension times the mean membrane stiffness
//   (N/m), taken into the tangent's geometric part only, where the compression of the
//   current stress is left out too (so that the tangent stays positive definite where
//   the membrane buckles). The forces never see it: the answer is the exact equilibrium.
// - Wrinkling (analysis type odd): the tension-field law of analysis/struct/TensionFieldLaw.h
//   per element, for its own stiffness (isotropic or a woven cloth's): taut (both
//   principal stress resultants >= 0) keeps the full stiffness; wrinkled carries a
//   uniaxial tension, free to contract across it, along the direction where the
//   element's law leaves no minor principal stress (for an isotropic cloth the first
//   principal strain's); slack (first principal strain of the strain with the
//   pre-stress's own <= 0) carries nothing. Neither carries compression; the
//   wrinkling factor (0 to 1) is the fraction of the full stiffness the tangent's
//   steadying keeps for them. Outputs: the amount is the contraction across the
//   tension beyond the elastic one (slack: minus the second principal strain), the
//   direction the angle of the tension from the first edge (radians); both 0 for taut
//   elements.
// - Battens: a bar per segment (E w t axial) and, at each joint of consecutive
//   segments, a bending spring of E I / L^3 (I = w t^3 / 12, L the mean segment
//   length) on the joint's second difference of positions from its rest shape: no
//   rotation unknowns. The axial pre-load P in the batten pre-stress is the bars'
//   initial force. Per segment the pre-stress comes back as P (the final axial force),
//   0, m1y, m1z, m2y, m2z: the joint moments at its ends in the segment's frame (x
//   along it, y normal to it and the world's y).
// - Load stepping over the given steps (at least 1); the held axes move to their
//   prescribed positions in the same proportion. Newton iterations per step over a
//   Cholesky factorisation of Newton's own tangent plus a share of its steadying (the
//   pre-tension and the left-out compression above, and the wrinkling factor's share
//   of a wrinkled or slack element's stiffness): all of it as a load step starts, then
//   the share scaled after each iteration by the out-of-balance force's ratio after to
//   before, kept between 1e-4 and 1 (raised tenfold while the sum is not positive
//   definite), with a backtracking line search (halving a step until it lowers the
//   potential energy enough or the out-of-balance force). A step has converged when
//   the largest out-of-balance force over the free axes, over the largest force acting
//   (applied load or reaction, 1 N at least), is below the minimum error (1e-6 when it
//   is not above 0); 200 iterations without that is kTensolveNotConverged.
// - The luff-sag cable model: its cables (kinds 2 and 3) are tension-only bars, their
//   pre-load the initial force; its beams and attachments (kinds 0 and 1) are the rig
//   solver's co-rotational frame element (six unknowns at each end: the translations and
//   a rotation), with the isotropic section of E, G, the area and the static moments
//   (torsion constant, I y, I z; each must be above 0) and the element loads given as
//   its initial end results. Its last `supportCount` nodes are held (rotations too); a
//   node that no beam reaches keeps its rotation. Every coupled cable node is tied to
//   its sail node by a spring 1000 times stiffer than the stiffest member (E A / L).
//   Per node the results are its force (x, y, z), then its moment; the nodes' table
//   gives the position, then the rotation vector since the start. Per element the loads
//   come back as a cable's axial force and five zeros, or a beam's end results (thrust,
//   torque, A long, A lat, B long, B lat). The solver option, the index and the solver
//   choice are not used.
// - Damping and the batten coefficient are accepted and do nothing: the line search
//   above takes the place of damping, and the battens' bending springs need no
//   coefficient.
// - Final nodal loads: the applied load on a free axis; on a held axis the pull of the
//   sail on its fixing (the reaction turned round), so that over the whole model the
//   free axes' loads sum to the held axes' pulls.
// - Progress: the load step (1-based), the iteration within it and the out-of-balance
//   force (newtons) of the last iteration, stored relaxed as they change.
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
