// The core of our membrane solver, behind the two entry points of Tensolve.h: one
// model in the entry points' layouts, solved by load steps and Newton iterations.
// Internal to the solver folder.
#pragma once

#include <atomic>
#include <cstdint>

namespace membrane {

// The arrays of one call, in the entry points' layouts; null where the call has none.
struct Problem {
    int32_t analysisType = 0;
    double damping = 0.0;
    double minimumError = 0.0;
    int32_t loadSteps = 1;
    int32_t nodeCount = 0;
    int32_t elementCount = 0;
    double* nodes = nullptr;            // in: start positions; out: displaced positions
    const double* meshNodes = nullptr;  // the unstressed positions; null: the start ones
    const int32_t* connectivity = nullptr;
    const float* loads = nullptr;
    const int32_t* constraints = nullptr;
    const float* prescribed = nullptr;  // on held axes, from the mesh positions
    float youngs = 0.0f;
    float poisson = 0.0f;
    float thickness = 0.0f;
    const double* dMatrices = nullptr;
    const float* elementThickness = nullptr;
    float wrinklingFactor = 0.0f;
    const float* strainCorrection = nullptr;  // subtracted from the element strains
    float* initialStress = nullptr;           // pascals per element (x, y, xy); in/out
    int32_t battenSegmentCount = 0;
    const int32_t* battenNodes = nullptr;
    const float* battenSections = nullptr;
    const float* battenYoungs = nullptr;
    float battenCoefficient = 0.0f;
    float* battenPreStress = nullptr;  // in: P per segment first; out: P, 0, m1y, m1z, m2y, m2z
    int32_t cableNodeCount = 0;
    int32_t cableElementCount = 0;
    int32_t cableSupportCount = 0;
    const float* cableArea = nullptr;
    const float* cableYoungs = nullptr;
    const float* cableShear = nullptr;
    // The sections' static moments: torsion constant, I y, I z (beams and attachments).
    const float* cableMomentX = nullptr;
    const float* cableMomentY = nullptr;
    const float* cableMomentZ = nullptr;
    const int32_t* cableKind = nullptr;
    const int32_t* cableFirst = nullptr;
    const int32_t* cableSecond = nullptr;
    double* cableNodes = nullptr;         // 6 per node: position in/out, rotation vector out
    float* cableElementLoads = nullptr;   // 6 per element: initial end results in, final ones out
    float* cableNodeResults = nullptr;    // 6 per node, out: force, then moment
    const int32_t* luffCouplings = nullptr;
    int32_t luffCouplingCount = 0;
};

struct Outputs {
    double* finalLoads;
    float* stress1;
    float* stress2;
    float* vonMises;
    float* principalAngle;
    float* strain1;
    float* strain2;
    float* wrinklingAmount;     // may be null
    float* wrinklingDirection;  // may be null
    float* strainComponents;    // may be null
};

struct Progress {
    std::atomic<int32_t>* iteration;
    std::atomic<int32_t>* loadStep;
    std::atomic<double>* residual;
    std::atomic<double>* cableResidual;
};

// A TensolveStatus. The outputs, the node positions and the in/out arrays are written
// only when the result is kTensolveSuccess.
int32_t Solve(const Problem& p, const Outputs& out, const Progress& progress);

// What the last call on this thread did, for the bench.
struct RunFigures {
    int32_t equations = 0;
    int32_t iterations = 0;
    int32_t loadSteps = 0;
    double assemblySeconds = 0.0;
    double factorSeconds = 0.0;
};
RunFigures LastRunFigures();

} // namespace membrane
