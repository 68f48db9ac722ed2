// The aero-elastic analysis: the sails' pressures load their structures, the
// structures deflect, the deflected shapes are analysed again, until the sails stop
// moving by more than a tolerance. Two paths: the in-file path on one sail over the
// library's grid solver, and the membrane path on several sails over their membrane
// analyses, run on the caller's worker thread with progress posted to a window. What
// it keeps (finals, totals, counts) is stored with the project's analysis sets.
#pragma once

#include "analysis/struct/StructSharedData.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/HostMessages.h"

#include <mutex>
#include <vector>

class AeroAnalysisModule;
class AeroMultiSail;
class CAeroSailData;
class CRigData;
class CStructMesh;
class Material;
class StructAnalysis;
class StructAnalysisFEM;

// Posted to the block's window: wParam 0, lParam 1 when an iteration starts, 2 when
// its aerodynamic phase is done.
constexpr UINT WM_ANALYSIS_PROGRESS = WM_APP + 12;

// How a run or continue call of the loop ended. It is true once the loop is done,
// settled or unable to go on, so that `while (!loop.ContinueAeroElasticFEM(false))`
// ends either way; Converged and Failed tell the two apart.
class AeroElasticOutcome {
public:
    enum State { kGoingOn, kConverged, kFailed };
    constexpr AeroElasticOutcome(State state = kGoingOn) : m_state(state) {}
    explicit operator bool() const { return m_state != kGoingOn; }
    bool Converged() const { return m_state == kConverged; }
    bool Failed() const { return m_state == kFailed; }
    State GetState() const { return m_state; }
    bool operator==(const AeroElasticOutcome&) const = default;

private:
    State m_state;
};

class AeroElasticAnalysis : public CObject {
    DECLARE_SERIAL(AeroElasticAnalysis)
public:
    // The structural block of the membrane path with the window that follows the run
    // and the name of the sail being solved. The caller owns it and keeps it alive
    // for the run. The worker writes the name while the window's thread may read it:
    // both go through the lock.
    class AEThreadSharedData : public StructSharedData {
    public:
        AEThreadSharedData() = default;
        AEThreadSharedData(const AEThreadSharedData&) = delete;
        AEThreadSharedData& operator=(const AEThreadSharedData&) = delete;

        CString GetSailName() const;
        void SetSailName(const CString& name);

        // The window the progress messages go to; none posts nothing.
        HWND window = nullptr;

    private:
        mutable std::mutex m_nameLock;
        CString m_sailName;
    };

    // Nothing to run; for reading from an archive.
    AeroElasticAnalysis();
    // The in-file path on the first sail of aero and the grid analysis structure
    // (neither owned; both must outlive the runs).
    AeroElasticAnalysis(AeroMultiSail* aero, StructAnalysis* structure);
    // The membrane path: one membrane analysis per sail of aero, in the order of the
    // sails (a null entry keeps its sail's lattice and takes no part), and the rig.
    // None of them is owned.
    AeroElasticAnalysis(AeroMultiSail* aero, std::vector<StructAnalysisFEM*>* structures, CRigData* rig);
    AeroElasticAnalysis(const AeroElasticAnalysis&) = delete;
    AeroElasticAnalysis& operator=(const AeroElasticAnalysis&) = delete;
    // Frees the finals, the totals and everything reading created.
    ~AeroElasticAnalysis() override;

    // Writes schema 5 and reads schemas 0 to 5 (a later one as 5); schemas 2 and 3 hold
    // a single-sail analysis and an in-file structural analysis in place of the
    // multi-sail result and the membrane analyses. Stored counts are checked against
    // the bytes left before anything is allocated, and a damaged record changes
    // nothing. Without a final multi-sail result an empty one is written, and without
    // membrane analyses a count of 0.
    void Serialize(CArchive& ar) override;

    // ---- In-file path. Converged when the last structural run moved no node by the
    // ---- tolerance or more. Runs up to the iteration cap. Failed: an input it cannot
    // ---- run (no sail, no doubled grid), an aerodynamic or grid run that failed, or a
    // ---- loop that can run no iteration without having settled (a cap of 0, a
    // ---- tolerance of the starting measure).
    AeroElasticOutcome RunAeroElastic();
    AeroElasticOutcome ContinueAeroElastic();

    // ---- Membrane path: one iteration a call, on the caller's worker thread (null
    // ---- shared: a block of the call's own, with no window). Converged when no sail
    // ---- moved by the tolerance or more in it and, after a run's first iteration, no
    // ---- sail's aerodynamic force changed from the iteration before by the force
    // ---- tolerance or more. A list shorter than the sails raises
    // ---- std::out_of_range. Failed: no sails or no membrane list, no sail taking
    // ---- part, a membrane without a mesh, an aerodynamic run that failed (the
    // ---- iteration then runs no structure) or a structural run that gave no result
    // ---- (the other sails still run).
    AeroElasticOutcome RunAeroElasticFEM(AEThreadSharedData* shared);
    // reuse: analyse the current lattices again without moving them.
    AeroElasticOutcome ContinueAeroElasticFEM(bool reuse);

    // The nodal loads (newtons; a new array of the mesh's node count, the caller's)
    // of a sail's lattice pressures on its membrane mesh: each cell's force taken back
    // into the structural frame (heeled back, then turned back by sheetingDegrees about
    // the mesh's luff), spread over its ring and handed to the nodes of the elements
    // under it (seen in x and z) by their barycentric weights; a piece beyond the mesh
    // goes to the element nearest it. The loads add up to the lattice's force. Null when
    // the lattice has no pressures or the mesh no elements.
    static Point3d* MembraneLoads(const CAeroSailData& aero, CStructMesh& mesh, double sheetingDegrees);

    // The sails' result of the last iteration; null when none.
    AeroMultiSail* GetFinalAeroMulti() const { return m_finalAeroMulti; }
    // The membrane analyses of the last iteration; null when none.
    std::vector<StructAnalysisFEM*>* GetFinalStructFEM() const { return m_finalStructFEM; }
    StructAnalysis* GetFinalStruct() const { return m_finalStruct; }
    // Only from records of schema 2 and 3; null otherwise.
    AeroAnalysisModule* GetFinalAero() const { return m_finalAero; }
    std::vector<StructAnalysisFEM*>* GetStructList() const { return m_inputFEM; }
    CRigData* GetRig() const { return m_rig; }
    // The last iteration's movement (metres); 1.0 before the first.
    double GetUMax() const { return m_uMax; }
    int GetNIters() const { return m_nIters; }
    double GetTolerance() const { return m_tolerance; }
    // Membrane path: the largest change of a sail's aerodynamic force in the last
    // iteration, as a share of that sail's force before it (0 after a run's first
    // iteration, 1.0 when a later one had nothing to compare with), and the share below
    // which the forces count as settled.
    double GetForceChange() const { return m_forceChange; }
    static constexpr double GetForceTolerance() { return kForceTolerance; }
    int GetIterationCap() const { return m_maxIters; }

    // Each node's accumulated displacement length over the in-file iterations: a new
    // copy (the caller's) and its count; null with 0 when there is none.
    double* GetDisplacementTotal(int& count) const;
    const std::vector<double>& GetDispTotal() const { return m_dispTotal; }
    double GetMaxDispTotal() const { return m_maxDispTotal; }
    int GetMaxDispTotalNode() const { return m_maxDispTotalNode; }
    // The displaced position of the node with the largest total in the final grid;
    // (0, 0, 0) when the index is outside it or there is no final grid analysis.
    Point3d GetMaxDispTotalPosition() const;
    int GetLatticeNodesPerRow() const { return m_latticeNodesPerRow; }
    int GetLatticeRows() const { return m_latticeRows; }

    // Takes ownership (for hosts that assemble a result, and for tests).
    void SetFinalAeroMulti(AeroMultiSail* aero);
    void AddFinalStructFEM(StructAnalysisFEM* analysis);
    void SetDispTotal(std::vector<double> displacements, double largest, int node);
    void SetLoopSizes(int iterations, int nodesPerRow, int rows);

private:
    void ConstructorHelper();
    void Load(CArchive& ar, UINT schema);
    void Store(CArchive& ar);
    void FreeFinalStructFEM();

    // One in-file iteration; false when the aerodynamic or the grid run failed.
    bool InFileIteration();
    // The in-file loop under its condition; the number of iterations run.
    int InFileLoop();
    // One membrane iteration: the lattices, the aerodynamic run, the structures.
    void MembraneIteration();
    AeroElasticOutcome Outcome() const;
    // The sail of the multi-sail analysis the next iteration analyses at index k.
    CAeroSailData* NewLattice(CAeroSailData& source, StructAnalysisFEM* current) const;
    // The structural run of sail i; its movement, or a negative value when it gave none
    // (no mesh, a failed run).
    double SolveSail(int i, StructAnalysisFEM*& current, StructAnalysisFEM* input, CAeroSailData& aero,
                     AEThreadSharedData& shared);
    // The loads sail i's membrane takes this iteration: the last ones moved towards the
    // new aerodynamic loads by a share that each iteration adapts (Aitken's rule on the
    // change of the loads), so that a part of the sail whose loads swing from one side to
    // the other as it moves (a free foot) settles instead of flapping from iteration to
    // iteration. `loads` holds the new aerodynamic loads (count of them) and is
    // overwritten; they are taken whole where relax is false or the sail has no wind
    // loads of that count from the last iteration.
    void RelaxLoads(int i, Point3d* loads, int count, bool relax);

    // In declaration order of the design, so that a reader of either finds the other.
    std::vector<double> m_dispTotal;
    double m_maxDispTotal = 0.0;
    int m_maxDispTotalNode = 0;
    StructAnalysis* m_inputStruct = nullptr;
    AeroAnalysisModule* m_finalAero = nullptr;
    // Also the current grid analysis while the in-file path runs.
    StructAnalysis* m_finalStruct = nullptr;
    AeroMultiSail* m_inputAero = nullptr;
    std::vector<StructAnalysisFEM*>* m_inputFEM = nullptr;
    AEThreadSharedData* m_shared = nullptr;
    // Also the current multi-sail analysis and membrane list while a path runs: the
    // current objects become the finals at the end of every call, so one pointer
    // owns each.
    AeroMultiSail* m_finalAeroMulti = nullptr;
    std::vector<StructAnalysisFEM*>* m_finalStructFEM = nullptr;
    CRigData* m_rig = nullptr;
    double m_uMax = 1.0;
    // In-file: the displaced grid; membrane path: the last lattice built.
    std::vector<Point3d> m_displacedNodes;
    // In-file: the element stresses handed to the next grid run.
    std::vector<double> m_stresses;
    bool m_reuse = false;
    // This call met an input it cannot use or a run that failed.
    bool m_failed = false;
    const bool* m_boundary = nullptr;
    const Material* m_material = nullptr;
    int m_latticeNodesPerRow = 0;
    int m_latticeRows = 0;
    int m_nIters = 0;
    // Membrane path, per sail: the last change of the loads it was offered, the share
    // of it taken and the wind loads it took (without its groups' loads). None is
    // stored: a loaded loop starts its relaxation again.
    std::vector<std::vector<Point3d>> m_loadChange;
    std::vector<double> m_loadShare;
    std::vector<std::vector<Point3d>> m_windLoads;
    double m_tolerance = 0.01;
    int m_maxIters = 10;
    // A sail moving less than the tolerance can still carry loads that change from one
    // iteration to the next (the genoa's lift by 7 % while the main moved 8 mm): the
    // answer is the forces, so they must have settled too.
    static constexpr double kForceTolerance = 0.005;
    // The in-file path does not measure it: 0 leaves its test to the movement.
    double m_forceChange = 0.0;
};
