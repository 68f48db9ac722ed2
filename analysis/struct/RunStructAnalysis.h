// One call of the membrane solver for a structural analysis: flattens the analysis
// object's mesh, loads, holds, material model, battens and luff-sag cable model into
// the solver's arrays (see analysis/struct/solver/Tensolve.h for their layouts), calls
// the solver and hands its outputs back through the result getters. The bridge owns
// every array it makes; the getters hand out new arrays the caller owns (delete[]).
#pragma once

#include "analysis/struct/StructAnalysisMode.h"
#include "analysis/struct/solver/Tensolve.h"
#include "geometry/Point3d.h"

#include <cstdint>
#include <vector>

class CBeamAnalysisNew;
class StructAnalysisFEM;
struct StructSharedData;

class RunStructAnalysis {
public:
    // The solver entry: our SAILRIG_mp_RUNSAILRIG unless a test installs another.
    using SolverEntry = decltype(&SAILRIG_mp_RUNSAILRIG);
    using OlderSolverEntry = decltype(&TENSOLVE_mp_RUNSAILANALYSIS);
    // Installs `entry` (null: the default) and returns the one it replaces.
    static SolverEntry SetSolverEntry(SolverEntry entry);
    static OlderSolverEntry SetOlderSolverEntry(OlderSolverEntry entry);

    // The analysis is not owned and must outlive the bridge. The batten coefficient is
    // 0.29, every other member 0 or empty.
    explicit RunStructAnalysis(StructAnalysisFEM* analysis);
    RunStructAnalysis(const RunStructAnalysis&) = delete;
    RunStructAnalysis& operator=(const RunStructAnalysis&) = delete;
    ~RunStructAnalysis();

    // Prepares every array, calls the sail-and-rig entry, hands the cable results to
    // the luff-sag model and returns true when the status word is 0 afterwards. An
    // analysis without its loads, holds or prescribed displacements, or a material
    // model whose matrices cannot be made, is refused without calling the solver:
    // status kTensolveMissingInput, false.
    bool Run(StructSharedData* shared, int mode, int index);

    // ---- Preparation steps, in the order Run calls them. Each returns false when an
    // ---- array it needs is absent (nothing is called after that).
    bool InitMeshData();
    bool InitIsoMaterialProperties();
    bool InitOrthoMaterialProperties();
    bool InitFibMaterialProperties();
    bool InitFibPlusMaterialProperties();
    bool InitUDTapeMaterialProperties();
    void InitBattenData();
    void InitOutputArrays();
    void InitSettings();
    void InitBeamData();

    // ---- The two solver calls; Run uses the first.
    void RunFortranSailRig(StructSharedData* shared, int index);
    void RunFortran(StructSharedData* shared);

    // ---- Results: new arrays (the caller's); null when the source is absent.
    Point3d* GetDisplacedNodesResult() const;
    Point3d* GetLoadsResult() const;
    float* GetStress1Result() const;
    float* GetStress2Result() const;
    float* GetVonMisesResult() const;
    float* GetThetaPResult() const;
    float* GetStrain1Result() const;
    float* GetStrain2Result() const;
    float* GetWrinklingAmountResult() const;
    float* GetWrinlingDirectionResult() const;
    float* GetPreStressResult() const;
    float* GetStrainCorrectionResult() const;
    float* GetStrainResult() const;
    // 6 S values; null when there is no batten pre-stress or S <= 0.
    float* GetBattenPreStressResult() const;

    int GetNumNodes() const { return m_numNodes; }
    int GetNumElems() const { return m_numElems; }
    int GetNumBattenSegments() const { return m_numBattenSegments; }

private:
    // Takes the mesh's per-element matrices (entry-major) and thicknesses (plus
    // `addedThickness`), releasing both arrays; false when either is null.
    template <class Matrix>
    bool TakeMaterial(Matrix* matrices, float* thicknesses, float addedThickness);

    StructAnalysisFEM* m_analysis = nullptr;
    CBeamAnalysisNew* m_luffSagModel = nullptr;
    int32_t m_numNodes = 0;
    int32_t m_numElems = 0;
    std::vector<double> m_nodes;
    std::vector<int32_t> m_connectivity;
    std::vector<float> m_loads;
    std::vector<int32_t> m_constraints;
    float m_youngs = 0.0f;
    float m_poisson = 0.0f;
    float m_thickness = 0.0f;
    std::vector<double> m_dMatrices;
    std::vector<float> m_elementThickness;
    std::vector<float> m_stress1;
    std::vector<float> m_stress2;
    std::vector<float> m_vonMises;
    std::vector<float> m_principalAngle;
    std::vector<float> m_strain1;
    std::vector<float> m_strain2;
    std::vector<double> m_finalLoads;
    std::vector<float> m_preStress;
    int32_t m_numBattenSegments = 0;
    int32_t m_numBattenNodes = 0;
    std::vector<float> m_battenYoungs;
    float m_battenCoefficient = 0.29f;
    std::vector<int32_t> m_battenNodes;
    std::vector<float> m_battenSections;
    std::vector<float> m_battenPreStress;
    StructAnalysisMode m_mode = STRUCT_ISOTROPIC;
    double m_minErr = 0.0;
    double m_damping = 0.0;
    int32_t m_loadSteps = 0;
    int32_t m_analysisType = 0;
    int32_t m_solver = 0;
    float m_wrinklingFactor = 0.0f;
    int32_t m_cableNodeCount = 0;
    int32_t m_cableElementCount = 0;
    int32_t m_cableSupportCount = 0;
    std::vector<float> m_cableArea;
    std::vector<float> m_cableMomentX;
    std::vector<float> m_cableMomentY;
    std::vector<float> m_cableMomentZ;
    std::vector<float> m_cableYoungs;
    std::vector<float> m_cableShear;
    std::vector<int32_t> m_cableWorkA;
    std::vector<float> m_strainCorrection;
    std::vector<float> m_wrinklingAmount;
    std::vector<float> m_wrinklingDirection;
    std::vector<int32_t> m_cableKind;
    std::vector<int32_t> m_cableFirst;
    std::vector<int32_t> m_cableSecond;
    std::vector<int32_t> m_cableWorkB;
    std::vector<double> m_cableNodes;
    std::vector<float> m_cableElementLoads;
    std::vector<float> m_cableNodeResults;
    std::vector<int32_t> m_luffCouplings;
    int32_t m_luffCouplingCount = 0;
    std::vector<float> m_prescribed;
    std::vector<double> m_cableReference;
    std::vector<double> m_meshNodes;
    std::vector<float> m_strainComponents;
};
