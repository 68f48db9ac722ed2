// The rig beam analysis: builds the loaded beam and cable model of a rig from the rig
// and the structural analyses of its sails, hands it to the non-linear beam solver and
// takes the solution back into the model's nodes, elements and cables.
#pragma once

#include "analysis/rigbeam/CBeamAnalysisBuilder.h"
#include "analysis/rigbeam/nlbeam/MastBeamSolver.h"
#include "platform/CString.h"
#include "rig/beam/MastPanelResults.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CableProperties;
class CRigData;
class StructAnalysisFEM;
struct BoomAnglePair;
struct MastBeamAnalysisDlgData;

class CBeamAnalysisNew : public CBeamAnalysisBuilder {
public:
    // The block the caller's worker thread passes to RunAnalysis; the caller owns it.
    // While the solver runs, another thread may read the solver word and the step count
    // (and write kMastBeamCancelled into the word) through the accessors, never
    // otherwise: the solver reads and writes both atomically too.
    struct ThreadSharedData {
        int32_t ReadSolverWord() const { return std::atomic_ref<const int32_t>(solverWord).load(); }
        void WriteSolverWord(int32_t v) { std::atomic_ref<int32_t>(solverWord).store(v); }
        int32_t ReadStepCount() const { return std::atomic_ref<const int32_t>(stepCount).load(); }
        void WriteStepCount(int32_t v) { std::atomic_ref<int32_t>(stepCount).store(v); }

        // After a buckling run, the load increments reached.
        alignas(std::atomic_ref<int32_t>::required_alignment) int32_t stepCount = 0;
        int32_t iterations = 0;
        int32_t loadSteps = 0;
        // MastBeamStatus: 0 once the solve succeeded.
        alignas(std::atomic_ref<int32_t>::required_alignment) int32_t solverWord = kMastBeamRunning;
        // 1 static, 5 buckling.
        int32_t analysisKind = 1;
        int32_t solverSetting = 0;
    };

    // The solver's entry: our MASTBEAM_mp_NLBEAM unless a test installs another.
    using SolverEntry = decltype(&MASTBEAM_mp_NLBEAM);
    // Installs `entry` (null: the default) and returns the one it replaces.
    static SolverEntry SetSolverEntry(SolverEntry entry);

    CBeamAnalysisNew();
    // Neither the sails nor the rig are owned; both must outlive the analysis.
    CBeamAnalysisNew(std::vector<StructAnalysisFEM*> sails, CRigData* rig);
    // The base part and the same sail pointers; the panel cache starts empty.
    CBeamAnalysisNew(const CBeamAnalysisNew& other);
    CBeamAnalysisNew& operator=(const CBeamAnalysisNew&) = delete;
    ~CBeamAnalysisNew() override;

    // --- Settings ----------------------------------------------------------------------
    // Shrouds, sail forces, (unused), backstay, forestay, weight forces, gaff, segment
    // length in metres.
    void SetSettings(bool includeShrouds, bool includeSailForces, bool unused, bool includeBackstay,
                     bool includeForestay, bool includeWeightForces, bool includeGaff, double segmentLength);
    // The dialog's heel is in degrees; the model keeps radians.
    void ApplyDlgData(const MastBeamAnalysisDlgData* d);
    // Replaces the rig and the sails; a model read from an older archive takes each
    // sail's stored halyard load into its lock record.
    void SetProjectData(std::vector<StructAnalysisFEM*> sails, CRigData* rig);
    void SetIncludeSailForces(bool v) { includeSailForces = v; }

    // --- Copies and drawing ------------------------------------------------------------
    // Nodes, elements and cables of the other model.
    void InitElements(CBeamAnalysisNew* other);
    void CopyElements(CBeamAnalysisNew* other);
    // Marks the model as solved, so that it is drawn as such.
    void ForceDraw() { hasResults = true; }

    // --- Names, checks and queries -------------------------------------------------------
    CString GetStayName(int sailIndex) const;
    // Both append to the message and never clear it; true when they appended.
    bool CheckForSailErrors(CString& messages);
    bool CheckForMaterialErrors(CString& messages);
    bool GetHasSailForces() const;
    bool HasMainsail() const { return GetMainsail(0) != nullptr; }
    bool HasHeadsail() const { return GetHeadsail(0) != nullptr; }
    bool HasSpinsail() const { return GetSpinnaker() != nullptr; }
    // A gaff-low mainsail.
    bool HasGaffsail() const;
    bool GetHasMainsailForces() const;
    bool GetHasHeadsailForces() const;
    bool GetPanelResultsStale() const { return panelResultsStale; }

    // --- The luff-sag model ----------------------------------------------------------------
    // The model of the first headsail's stay alone, tuned to `tuningLoad` newtons, with
    // nodes where the sail's luff acts on it.
    void BuildLuffSagElements(CableProperties props, bool withWeights, double tuningLoad);

    // --- Solution --------------------------------------------------------------------------
    // Solves the model, static or buckling, on the caller's block. Refuses, without
    // calling the solver, a model with a build error or an element, constraint or
    // support naming a node that is not there (solver word kMastBeamBadInput). The
    // results are stored only when the solver reports success; false otherwise.
    bool RunAnalysis(ThreadSharedData* d);
    // Stores a solution: positions and rotations (6 per node), element end results
    // (6 per element, sorted order), node loads (6 per node), buckled flags (6 per free
    // node) and mode shapes, either of the last two null.
    void SetResults(const double* state, const float* endResults, const float* nodeLoads, const int32_t* buckled,
                    const double* modes, int modeCount);
    void CalculateMaxDisplacements();

protected:
    std::vector<BoomAnglePair> GetBoomAngleData() override;
    // The initial bend moments of each mast's elements, from its pre-bend.
    void ComputeMoments();
    void ComputeMoments(int m);
    // Weight loads on the nodes (when `apply`), and the total weight and centre of mass.
    void CalculateTotalWeights(bool apply);

private:
    // What makes the model unfit for the solver, one line each; empty when nothing.
    // `position` gives container positions by node id, `sorted` the solver's elements.
    class NodePositions;
    CString FindUnsolvableModel(const NodePositions& position, const std::vector<Elements::SortedElementRef>& sorted);

    bool panelResultsStale = true;
    std::vector<MastPanelResults> panelResults;
};
