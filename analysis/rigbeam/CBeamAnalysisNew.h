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
    // The sail analyses the model is built from, in their order (not owned).
    std::vector<StructAnalysisFEM*> GetStructs() const { return sails; }

    // --- Build and loads ---------------------------------------------------------------------
    // Builds the whole model from scratch and loads it: spars and wires, with sails their
    // loads, the initial mast moments, external loads and weights, then (with sails) the
    // spar drag of a non-zero wind (m/s) and the heel.
    void BuildElements(bool withSails, bool withWeights, bool includeGaff, bool freeSpreaderRotation,
                       double segmentLength, Point3d wind);
    // Applies the sail, external and weight loads again on the built model; they add to
    // what the nodes hold.
    void ResetForces();
    // True when the spinnaker halyard or pole load of the last table computation is not zero.
    bool GetHadSpinnakerForces() const;
    // The aerodynamic drag of the masts, spreaders, diamonds and wires, ½·1.225·V²·A with
    // no drag coefficient, half to each node when `apply`. `centre` is the |F|-weighted
    // mean of the element midpoints (the origin when nothing takes drag), `area` m².
    void ComputeDragForces(Point3d wind, Point3d& centre, Point3d& total, double& area, bool apply);
    // The drag loads the nodes hold, and their |F|-weighted centre (the origin for none).
    void GetTotalDragForce(Point3d& centre, Point3d& total) const;
    // The main boom's statics for mast m: sheet, vang, gooseneck and outhaul loads (N).
    // The outputs keep their values when mast m has no mainsail or misses its boom, top
    // or base key node.
    void GetCableLoads(Point3d& sheet, Point3d& vang, Point3d& goose, Point3d& outhaul, int m);
    // The sail's pull at its clew (StructAnalysisFEM::SailPullAt: the whole reaction and
    // the sheet's pull), turned by its sheeting angle with `adjust`; zero for a null sail
    // or one without loads.
    Point3d GetClewLoad(StructAnalysisFEM* sail, bool adjust) const;
    // The sail load on mast m at height z (m): the mast node's, else, when that is zero,
    // the one of the node at its aft face; zero when no node is there.
    Point3d GetMastSailLoadAtZ(int m, double z) const;
    // What the last application of the sail loads took at a sail's tack and clew,
    // newtons, in the rig's frame with the sail in its sailing position: the tack's pull
    // on the boom's gooseneck end when the boom carries it, else at the foot of the luff;
    // the clew's on the boom's end when the boom carries it, else the pull that the boom's
    // statics or, for a headsail, its sheet take. Zero where nothing was taken: a sail
    // the model does not load, or a corner that found no node.
    struct SailCornerLoads {
        Point3d tack;
        Point3d clew;
    };
    SailCornerLoads GetSailCornerLoads(const StructAnalysisFEM* sail) const;

    // --- Stresses and panel results (Pa) ------------------------------------------------------
    // The von Mises stresses at four points of the section at the second end, then the
    // same four at the first end: a new array of 8 the caller frees with delete[].
    double* GetElementStress(const BeamElem& e) const;
    // Panel i of mast m: the stored maximum while the panel is clean, else recomputed and
    // stored. 0 for an index out of range.
    double GetMaxStressMastPanel(int i, int m);
    // Recomputed on every call and stored in the strut's panel; 0 out of range.
    double GetMaxStressJumper(int i, int m);
    double GetMaxStressSpreader(int i, int m, bool starboard);
    double GetMaxStressDiamond(int i, int m, bool starboard);
    // Over the model's crane or gaff elements of mast m; nothing is stored.
    double GetMaxStressCrane(int m) const;
    double GetMaxStressGaff(int m) const;
    // Rebuilds the cached rows of every mast that has its base and top key nodes.
    void ComputePanelResults();
    // The row's maxima over the elements of the named key element polyline.
    void ComputePanelResults(MastPanelResults& row, const CString& name) const;
    // The row's maxima over the elements of mast panel j of mast m.
    void ComputeMastPanelResults(MastPanelResults& row, int m, int j) const;
    // The row's maxima over the model's elements of that type on mast m; true when any.
    bool ComputeMastPanelResults(MastPanelResults& row, int m, BeamElem::Type type) const;
    // Appends copies of the cached rows of that mast and type (rebuilding a stale cache).
    void GetPanelResults(int mast, MastPanelResults::Type type, std::vector<MastPanelResults>& rows);
    // True when the full boom is modelled and mast m's boom spar has elements.
    bool GetHasBoomResults(int m) const;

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

    // --- External and inertial loads ------------------------------------------------------
    // The mast data's applied, spreader and external-point loads, the spinnaker's, and
    // the inertial loads; all add to what the nodes hold.
    void ApplyExternalForces();
    // The spinnaker analysis' tack tension flattened to the deck, and its head tension;
    // zero without a spinnaker.
    Point3d GetSpinPoleAeroLoad() const;
    Point3d GetSpinHalyardAeroLoad() const;
    // The halyard and pole loads of the spinnaker table, else the spinnaker analysis'
    // head load; once, after the mast data's loads.
    void ApplySpinnakerLoads();
    // Pitching about a pivot at the aftmost extra mast (never forward of x = 0).
    void ApplyInertialLoads();

    // --- Sail loads -------------------------------------------------------------------------
    // Every luff carried on a mast, stay or topsail yard leaves the halyard load it put
    // on the rig (zero when its head found no node) on its sail, where the reports read it.
    void ApplySailForces();
    void ApplyMastSailForces();
    void ApplyForestaySailForces();
    void ApplyGaffSparSailForces();
    void ApplyBoomSparSailForces();
    void ApplyGaffTopSailForces();
    // One edge's loads onto its nodes (as many as forces): the along-edge parts of all
    // but the last force (the tack's, which its fitting takes where it is) go up the
    // halyard at the node at `head`, along the edge's own line; the rest is smoothed (the
    // last force held out with `holdLast`) and added, so that the nodes take the forces'
    // whole sum. `halyardLoad` receives the halyard's load when the head node exists.
    // The luff direction is the spar's at the head; the edge's own line serves instead.
    void ApplySailForces(std::vector<Node> edgeNodes, std::vector<Point3d> forces, const Point3d& head,
                         const Point3d& luffDirection, const Point3d& halyardDirection, Point3d& halyardLoad,
                         const CString& sailName, bool holdLast);
    // One pass that moves part of each force onto its neighbours by distance, keeping
    // the sum; a single force stays as it is.
    static void ApplyForceSmoothing(std::vector<Node> edgeNodes, std::vector<Point3d>& forces);
    // The listed node nearest p (a later one only when strictly nearer); 0 for an empty
    // list, which is a real id, so callers ask only with a non-empty list.
    int GetClosestNodeOnNodePolyline(const Point3d& p, const std::vector<int>& ids) const;
    // Adds to the node's sail load and, on a mast node, to the masts' total.
    void AddSailLoad(int id, const Point3d& load);
    // Mast m's axis from its top to its foot (m), for the current bend state.
    Point3d MastAxisDown(int m) const;
    // A node at mast node's aft face, tied to the mast; the one a previous application
    // tied when there is one; -1, nothing left behind, when the tie fails.
    int AftFaceNode(int mastNodeId, int m);
    // A node that counts as the mast's for the total sail force.
    void MarkMastSailNode(int id);
    // Records what this application took at a sail's corner; the first record of a
    // corner stands (the boom's, applied before the luffs).
    void RecordSailTack(const StructAnalysisFEM* sail, const Point3d& load);
    void RecordSailClew(const StructAnalysisFEM* sail, const Point3d& load);

private:
    // What makes the model unfit for the solver, one line each; empty when nothing.
    // `position` gives container positions by node id, `sorted` the solver's elements.
    class NodePositions;
    CString FindUnsolvableModel(const NodePositions& position, const std::vector<Elements::SortedElementRef>& sorted);

    // The element's eight stresses into `out`, its length given: the panel results
    // have it at hand and need no array of their own per element.
    void ElementStresses(const BeamElem& e, double length, double* out) const;
    // The signed largest of the element's eight stresses, its length given.
    double GetElementStressMax(const BeamElem& e, double length) const;
    // Heights of mast m's base and top key nodes; false when either is missing.
    bool MastEndHeights(int m, double& zb, double& zt) const;
    // The first mast panel whose top lies above the element's mid-height; -1 for none.
    // `length` is set to the element's length, found on the way.
    int MastPanelOf(const BeamElem& e, int m, double zb, double zt, double& length) const;
    // The signed largest stress of the polyline's elements; their thrusts folded into
    // `maxThrust` when given.
    double FoldPolylineStresses(const CString& name, double* maxThrust) const;
    double StoreStrutStress(std::vector<MastPanel>& panels, int i, const CString& name);
    // Mast m's panel rows (one per panel, or with `only` >= 0 the one row of that panel;
    // -2 matches none) folded over its mast elements in one pass.
    void FoldMastPanels(int m, std::vector<MastPanelResults>& rows, int only) const;

    bool panelResultsStale = true;
    std::vector<MastPanelResults> panelResults;
    // While sail loads are applied: the ids of every mast's nodes (aft-face nodes
    // included, sorted) and the vector sum of what they received.
    std::vector<int> mastSailNodes;
    Point3d mastSailLoad;
    // The corner loads of the last application, per sail; emptied as it starts.
    struct CornerRecord {
        const StructAnalysisFEM* sail = nullptr;
        SailCornerLoads loads;
        bool tackTaken = false;
        bool clewTaken = false;
    };
    std::vector<CornerRecord> cornerRecords;
    CornerRecord& CornerRecordOf(const StructAnalysisFEM* sail);
};
