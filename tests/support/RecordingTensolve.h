// A test double of the membrane solver's sail-and-rig entry: records every scalar and
// copies every array it is handed (with whether the address was null), then writes a
// status and, when told, fills the outputs with values a test can recognise. Install
// it with RecordingTensolveScope; one recording at a time (tests run on one thread).
#pragma once

#include "analysis/struct/RunStructAnalysis.h"
#include "analysis/struct/solver/Tensolve.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace tensolvetest {

// A test can check what the bridge hands its solver without running one. The test makes a
// TensolveRecord, sets the status and perhaps fill, then opens a RecordingTensolveScope on it,
// which publishes the record through CurrentRecord and installs RecordingSailRig. The entry has no
// parameter for a context, so each call finds its record through that shared pointer, copies the
// inputs, then writes outputs and status. The copies stay readable after the scope ends, because
// the record belongs to the test.
template <class T>
struct RecordedArray {
    // Tells a null address from a valid one with nothing to copy, since both leave values empty.
    bool null = true;
    std::vector<T> values;
};

struct TensolveRecord {
    // Grows with each call, while the recorded inputs are overwritten and so describe the last
    // call.
    int calls = 0;
    // Starting at -1 keeps "never called" apart from a passed 0.
    int32_t analysisType = -1, solver = -1, solverOption = -1, indexCopy = -1, loadSteps = -1, index = -1;
    double damping = 0.0, minimumError = 0.0;
    // Counts that size the arrays: E elements, N nodes, S batten segments, Nb batten nodes, M
    // cable nodes, B cable elements, L luff couplings.
    int32_t E = 0, N = 0, S = 0, Nb = 0, M = 0, B = 0, supportCount = 0, L = 0;
    float youngs = 0.0f, poisson = 0.0f, thickness = 0.0f, wrinklingFactor = 0.0f, battenCoefficient = 0.0f;
    int32_t loadStepsInShared = -1;  // shared member 5 as the solver saw it
    bool unusedNull = false;
    RecordedArray<double> nodes, dMatrices, finalLoads, cableNodes, cableReference, meshNodes;
    RecordedArray<float> strainCorrection, battenPreStress, loads, elementThickness, battenSections, battenYoungs,
        cableArea, cableYoungs, cableElementLoads, prescribed, stress1;
    RecordedArray<int32_t> connectivity, constraints, battenNodes, cableKind, cableFirst, cableSecond,
        luffCouplings;
    // The status the double writes, and whether it fills the outputs.
    int32_t statusToWrite = kTensolveSuccess;
    // Called after recording, with the output arrays' owner free to write them; the
    // default moves every node by (0, 0.01, 0) and sets stress i to i + 1.
    std::function<void(double* nodes, float* vonMises, int32_t N, int32_t E)> fill;
};

// Returns a reference so that the scope can assign the pointer; being a static of an inline
// function, it is one object for the whole program. Null while no scope is open.
inline TensolveRecord*& CurrentRecord()
{
    static TensolveRecord* record = nullptr;
    return record;
}

// n counts values, not nodes or elements; a null p or an n of 0 or less gives empty values.
template <class T>
RecordedArray<T> Copy(const T* p, int64_t n)
{
    RecordedArray<T> r;
    r.null = p == nullptr;
    if (p != nullptr && n > 0)
        r.values.assign(p, p + n);
    return r;
}

// The scalar addresses it reads and the current record are dereferenced unchecked, so a scope must
// be open; arrays may be null as far as the copying goes.
inline void RecordingSailRig(
    const int32_t* analysisType, const int32_t* solver, const double* damping, const double* minimumError,
    const int32_t* solverOption, const int32_t* indexCopy, const int32_t* loadSteps, std::atomic<int32_t>*,
    std::atomic<int32_t>*, std::atomic<double>*, std::atomic<int32_t>* status, const int32_t* elementCount,
    const int32_t* nodeCount, const int32_t* battenSegmentCount, double* nodes, float* strainCorrection,
    float* battenPreStress, const float* loads, const int32_t* connectivity, const int32_t* constraints,
    const float* youngs, const float* poisson, const float* thickness, const double* dMatrices,
    const float* elementThickness, const float* wrinklingFactor, const int32_t* battenNodes,
    const float* battenSections, const float* battenYoungs, const int32_t* battenNodeCount,
    const float* battenCoefficient, double* finalLoads, float* stress1, float*, float* vonMises, float*, float*,
    float*, float*, float*, void* unused, const float* cableArea, const float*, const float*, const float*,
    const float* cableYoungs, const float*, const int32_t*, const int32_t* cableKind, const int32_t* cableFirst,
    const int32_t* cableSecond, const int32_t*, const int32_t* cableNodeCount, const int32_t* cableElementCount,
    const int32_t* supportCount, double* cableNodes, float* cableElementLoads, float*, std::atomic<double>*,
    const int32_t* index, const int32_t* luffCouplings, const int32_t* luffCouplingCount, const float* prescribed,
    const double* cableReference, const double* meshNodes, float*)
{
    TensolveRecord& r = *CurrentRecord();
    ++r.calls;
    r.analysisType = *analysisType;
    r.solver = *solver;
    r.damping = *damping;
    r.minimumError = *minimumError;
    r.solverOption = *solverOption;
    r.indexCopy = *indexCopy;
    r.loadSteps = *loadSteps;
    r.index = *index;
    r.E = *elementCount;
    r.N = *nodeCount;
    r.S = *battenSegmentCount;
    r.Nb = *battenNodeCount;
    r.M = *cableNodeCount;
    r.B = *cableElementCount;
    r.supportCount = *supportCount;
    r.L = *luffCouplingCount;
    r.youngs = *youngs;
    r.poisson = *poisson;
    r.thickness = *thickness;
    r.wrinklingFactor = *wrinklingFactor;
    r.battenCoefficient = *battenCoefficient;
    r.unusedNull = unused == nullptr;
    // Widened to 64 bits so the products below cannot overflow: 9 * E for 300,000,000 elements is
    // 2,700,000,000, beyond int32_t.
    const int64_t N = r.N, E = r.E, S = r.S, M = r.M, B = r.B;
    // The copies must come before the fill, because nodes is also an output that the default
    // moves.
    r.nodes = Copy(nodes, 3 * N);
    r.meshNodes = Copy(meshNodes, 3 * N);
    r.loads = Copy(loads, 3 * N);
    r.constraints = Copy(constraints, 3 * N);
    r.prescribed = Copy(prescribed, 3 * N);
    r.connectivity = Copy(connectivity, 3 * E);
    r.dMatrices = Copy(dMatrices, 9 * E);
    r.elementThickness = Copy(elementThickness, E);
    r.strainCorrection = Copy(strainCorrection, 3 * E);
    r.battenPreStress = Copy(battenPreStress, 6 * S);
    r.battenNodes = Copy(battenNodes, 2 * S);
    r.battenSections = Copy(battenSections, 2 * S);
    r.battenYoungs = Copy(battenYoungs, S);
    r.cableArea = Copy(cableArea, B);
    r.cableYoungs = Copy(cableYoungs, B);
    r.cableKind = Copy(cableKind, B);
    r.cableFirst = Copy(cableFirst, B);
    r.cableSecond = Copy(cableSecond, B);
    r.cableElementLoads = Copy(cableElementLoads, 6 * B);
    r.cableNodes = Copy(cableNodes, 6 * M);
    r.cableReference = Copy(cableReference, 6 * M);
    r.luffCouplings = Copy(luffCouplings, 2 * static_cast<int64_t>(r.L));
    r.finalLoads = Copy(finalLoads, 3 * N);
    r.stress1 = Copy(stress1, E);
    // Any other status leaves nodes and vonMises as they were passed.
    if (r.statusToWrite == kTensolveSuccess) {
        if (r.fill) {
            r.fill(nodes, vonMises, r.N, r.E);
        } else {
            // Three coordinates per node, so node 2 has its y at index 7.
            for (int64_t k = 0; k < N; ++k)
                nodes[3 * k + 1] += 0.01;
            for (int64_t e = 0; e < E; ++e)
                vonMises[e] = static_cast<float>(e + 1);
        }
    }
    // Stored on success and failure alike, after any outputs are written.
    status->store(r.statusToWrite, std::memory_order_relaxed);
}

// Installs the double over the bridge's solver for its lifetime.
class RecordingTensolveScope {
public:
    // Keeps only the record's address, so the record must outlive the scope.
    explicit RecordingTensolveScope(TensolveRecord& record)
    {
        // Set before the entry is installed, so the double never runs without a record.
        CurrentRecord() = &record;
        previous_ = RunStructAnalysis::SetSolverEntry(&RecordingSailRig);
    }
    ~RecordingTensolveScope()
    {
        // Undone in reverse order, for the same reason.
        RunStructAnalysis::SetSolverEntry(previous_);
        CurrentRecord() = nullptr;
    }
    // A copy would restore the entry and clear the record a second time.
    RecordingTensolveScope(const RecordingTensolveScope&) = delete;
    RecordingTensolveScope& operator=(const RecordingTensolveScope&) = delete;

private:
    RunStructAnalysis::SolverEntry previous_;
};

} // namespace tensolvetest
