// The two solver entry points: argument checks and the hand-over to the membrane core.
#include "analysis/struct/solver/MembraneSolver.h"
#include "analysis/struct/solver/Tensolve.h"

namespace {

// Turns a scalar passed by pointer into a value, with a stand-by for a null pointer. T is deduced
// from both arguments, so the fallback's literal must have the pointee's exact type (0.0f for a
// float, 0.0 for a double) or the call does not compile.
template <class T>
T ValueAt(const T* p, T fallback)
{
    // Only a null pointer takes the fallback. A zero or negative value that is present goes
    // through as it is: a loadSteps pointing at 0 gives 0, a null one gives 1.
    return p != nullptr ? *p : fallback;
}

// What both entries hand the core alike: the run's settings, the mesh, its loads and
// holds, the material and the battens.
membrane::Problem CommonProblem(const int32_t* analysisType, const int32_t* loadSteps, const double* damping,
                                const double* minimumError, const int32_t* nodeCount, const int32_t* elementCount,
                                double* nodes, const int32_t* connectivity, const float* loads,
                                const int32_t* constraints, const float* youngs, const float* poisson,
                                const float* thickness, const double* dMatrices, const float* elementThickness,
                                const float* wrinklingFactor, const int32_t* battenSegmentCount,
                                const int32_t* battenNodes, const float* battenSections, const float* battenYoungs,
                                const float* battenCoefficient, float* battenPreStress)
{
    // Sets only what both entries receive. Each entry adds its own fields to the returned problem
    // before it solves.
    membrane::Problem p;
    // The fallback 0 is even, so a call without an analysis type runs without wrinkling.
    p.analysisType = ValueAt(analysisType, 0);
    p.damping = ValueAt(damping, 0.0);
    // A fallback of 0 asks for the solver's own tolerance, 1e-6, which applies whenever the value
    // is not above 0.
    p.minimumError = ValueAt(minimumError, 0.0);
    // Without a count the whole load goes on in a single step.
    p.loadSteps = ValueAt(loadSteps, 1);
    p.nodeCount = ValueAt(nodeCount, 0);
    p.elementCount = ValueAt(elementCount, 0);
    // Arrays are handed on as the caller's own pointers, with no copy or length check here, so
    // they must stay valid until the solve returns and must match the counts above.
    p.nodes = nodes;
    p.connectivity = connectivity;
    p.loads = loads;
    p.constraints = constraints;
    p.youngs = ValueAt(youngs, 0.0f);
    p.poisson = ValueAt(poisson, 0.0f);
    p.thickness = ValueAt(thickness, 0.0f);
    p.dMatrices = dMatrices;
    p.elementThickness = elementThickness;
    p.wrinklingFactor = ValueAt(wrinklingFactor, 0.0f);
    p.battenSegmentCount = ValueAt(battenSegmentCount, 0);
    p.battenNodes = battenNodes;
    p.battenSections = battenSections;
    p.battenYoungs = battenYoungs;
    p.battenCoefficient = ValueAt(battenCoefficient, 0.0f);
    // Goes in as the bars' initial forces and comes back as final forces and joint moments, six
    // values per segment.
    p.battenPreStress = battenPreStress;
    return p;
}

} // namespace


// Packs the arguments into one problem, one set of outputs and one set of progress words, solves
// on the calling thread, then publishes the status. The C linkage name carries no parameter types,
// so a caller built against another argument order would still link; keep the order as the header
// declares it.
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
    float* wrinklingAmount, float* wrinklingDirection, void* /*unused*/, const float* cableArea,
    const float* cableMomentX, const float* cableMomentY, const float* cableMomentZ,
    const float* cableYoungs, const float* cableShear, const int32_t* /*cableWorkA*/, const int32_t* cableKind,
    const int32_t* cableFirst, const int32_t* cableSecond, const int32_t* /*cableWorkB*/,
    const int32_t* cableNodeCount, const int32_t* cableElementCount, const int32_t* supportCount,
    double* cableNodes, float* cableElementLoads, float* cableNodeResults, std::atomic<double>* cableResidual,
    const int32_t* /*index*/, const int32_t* luffCouplings, const int32_t* luffCouplingCount,
    const float* prescribed, const double* cableReference, const double* meshNodes, float* strainComponents)
{
    (void)solverOption;
    (void)indexCopy;
    (void)solver;
    (void)battenNodeCount;
    (void)cableReference;
    // Many neighbouring parameters share a type, so a swapped pair, such as battenSections and
    // battenYoungs, would compile unnoticed.
    membrane::Problem p = CommonProblem(analysisType, loadSteps, damping, minimumError, nodeCount, elementCount,
                                        nodes, connectivity, loads, constraints, youngs, poisson, thickness,
                                        dMatrices, elementThickness, wrinklingFactor, battenSegmentCount,
                                        battenNodes, battenSections, battenYoungs, battenCoefficient,
                                        battenPreStress);
    p.meshNodes = meshNodes;
    p.prescribed = prescribed;
    p.strainCorrection = strainCorrection;
    // A null count becomes 0, which describes a sail without a cable model.
    p.cableNodeCount = ValueAt(cableNodeCount, 0);
    p.cableElementCount = ValueAt(cableElementCount, 0);
    // Counts held nodes from the end of the cable node table: with 5 nodes and 2 supports, nodes 4
    // and 5 are held.
    p.cableSupportCount = ValueAt(supportCount, 0);
    p.cableArea = cableArea;
    p.cableYoungs = cableYoungs;
    p.cableShear = cableShear;
    p.cableMomentX = cableMomentX;
    p.cableMomentY = cableMomentY;
    p.cableMomentZ = cableMomentZ;
    p.cableKind = cableKind;
    p.cableFirst = cableFirst;
    p.cableSecond = cableSecond;
    p.cableNodes = cableNodes;
    p.cableElementLoads = cableElementLoads;
    p.cableNodeResults = cableNodeResults;
    p.luffCouplings = luffCouplings;
    p.luffCouplingCount = ValueAt(luffCouplingCount, 0);
    // Filled by position, and every slot after finalLoads is a float pointer, so the order has to
    // follow the struct's fields exactly.
    membrane::Outputs o{finalLoads, stress1,           stress2,           vonMises, principalAngle,
                        strain1,    strain2,           wrinklingAmount,   wrinklingDirection, strainComponents};
    // The iteration comes before the load step; both are atomics of the same type, so exchanging
    // them would compile and mix up the reported progress.
    membrane::Progress progress{iteration, loadStep, residual, cableResidual};
    const int32_t result = membrane::Solve(p, o, progress);
    // Stored after the solve has returned. The relaxed order publishes the status word alone: a
    // thread that polls it needs some other synchronisation, such as a join, before it reads the
    // output arrays.
    if (status != nullptr)
        status->store(result, std::memory_order_relaxed);
}

// Runs the same core with no cable fields, prescribed displacements or strain correction set. Its
// argument order differs from the other entry's, for instance loadSteps comes second and the
// batten sections follow the coefficient.
extern "C" void TENSOLVE_mp_RUNSAILANALYSIS(
    const int32_t* analysisType, const int32_t* loadSteps, const double* damping, const double* minimumError,
    float* preStress, const int32_t* nodeCount, const int32_t* elementCount, double* nodes,
    const int32_t* connectivity, const float* loads, const int32_t* constraints, const float* youngs,
    const float* poisson, const float* thickness, const double* dMatrices, const float* elementThickness,
    float* stress1, float* stress2, float* vonMises, float* principalAngle, double* finalLoads,
    const int32_t* /*solver*/, std::atomic<int32_t>* status, std::atomic<double>* residual,
    const int32_t* /*solverOption*/, std::atomic<int32_t>* iteration, std::atomic<int32_t>* loadStep,
    const float* wrinklingFactor, const int32_t* battenSegmentCount, const int32_t* /*battenNodeCount*/,
    const int32_t* battenNodes, const float* battenYoungs, const float* battenCoefficient,
    const float* battenSections, float* battenPreStress, float* strain1, float* strain2)
{
    // The helper takes sections, Young's moduli, then coefficient, while this entry receives
    // moduli, coefficient, then sections; the names here do the reordering.
    membrane::Problem p = CommonProblem(analysisType, loadSteps, damping, minimumError, nodeCount, elementCount,
                                        nodes, connectivity, loads, constraints, youngs, poisson, thickness,
                                        dMatrices, elementThickness, wrinklingFactor, battenSegmentCount,
                                        battenNodes, battenSections, battenYoungs, battenCoefficient,
                                        battenPreStress);
    // Read as the starting membrane stresses in pascals and overwritten with the final ones, so a
    // caller that needs the starting values must keep a copy.
    p.initialStress = preStress;
    // The three null slots are the wrinkling amount, the wrinkling direction and the strain
    // components. Wrinkling itself can still run here, since the analysis type and the factor are
    // passed on.
    membrane::Outputs o{finalLoads, stress1, stress2, vonMises, principalAngle, strain1, strain2,
                        nullptr,    nullptr, nullptr};
    // No cable model runs from this entry, so there is no cable residual to report.
    membrane::Progress progress{iteration, loadStep, residual, nullptr};
    const int32_t result = membrane::Solve(p, o, progress);
    if (status != nullptr)
        status->store(result, std::memory_order_relaxed);
}
