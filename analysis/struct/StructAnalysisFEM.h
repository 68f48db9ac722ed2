// The membrane finite-element analysis of one sail: its structural mesh, the run's
// settings (material model, load case, solver, steps, damping, error, pre-stress,
// wrinkling, battens, luff sag), the nodal loads, holds and prescribed displacements with
// the per-group loads the user edits, and the results of the last run. The design
// program makes one per sail, the aero-elastic loop runs it again per iteration, the rig
// analysis reads its corner loads, and the viewer stores it in its project document as
// "StructAnalysisFEM" (schema 27). SI units: metres, newtons, pascals.
//
// The analysis owns its mesh, its luff-sag cable model and every array below; a null
// array is absent. Arrays handed out by the queries are new (delete[]) with their length
// through the int reference; the plain getters return the members themselves.
#pragma once

#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/StructAnalysisMode.h"
#include "fibres/library/CFiberScrim.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/CBasicSail.h"
#include "settings/Material.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBeamAnalysisNew;
class CM2Mesh;
class CRigData;
class BasicSpreadSheet;
class CStructMesh;
class StructuralResults;
struct StructSharedData;

class StructAnalysisFEM : public CObject {
    DECLARE_SERIAL(StructAnalysisFEM)

public:
    using StructAnalysisMode = ::StructAnalysisMode;
    enum StructLoadSource : std::int32_t {
        LIGHT_WIND = 0,
        MEDIUM_WIND = 1,
        STRONG_WIND = 2,
        AERO_OUTPUT = 3,
        VTK = 4,
    };
    // Which head nodes take the head group's load.
    enum HalyardPos : std::int32_t {
        HALYARD_HEAD_EDGE = 0,
        HALYARD_HEAD_LUFF = 1,
        HALYARD_NODE = 2,
    };
    // The keys of the applied-load map.
    enum LoadGroup : int {
        GROUP_LUFF = 0,
        GROUP_FOOT = 1,
        GROUP_CLEW = 2,
        GROUP_HEAD = 3,
        GROUP_LEECH = 4,
        GROUP_TACK = 5,
    };

    // Takes the mesh (may be null); both sheeting angles take sheetingAngle (degrees).
    StructAnalysisFEM(CStructMesh* mesh, CString sailName, double sheetingAngle, int rigMountIndex, bool fisherman);
    // For reading from an archive: no mesh, counts and angles 0.
    StructAnalysisFEM();
    // A results copy: the settings, the mesh and, when other has results, its result and
    // node arrays; not the materials, scrim, applied loads, luff-sag model or previous
    // nodes. The display ranges start at (0, 0).
    StructAnalysisFEM(const StructAnalysisFEM& other);
    StructAnalysisFEM& operator=(const StructAnalysisFEM&) = delete;
    ~StructAnalysisFEM() override;

    // ---- Settings. Each stores its arguments (minErr and damping widened to double),
    // ---- takes ownership of loads (N points; null gives N zero loads) and rebuilds the
    // ---- holds and prescribed displacements from the applied-load map.
    void SetAnalysisSettingsIso(Point3d* loads, int steps, float minErr, float damping, int solver, float prex,
                                float prey, StructLoadSource source, Material material, float wrinklingFactor,
                                bool wrinklingEnabled);
    void SetAnalysisSettingsOrtho(Point3d* loads, int steps, float minErr, float damping, int solver, float prex,
                                  float prey, StructLoadSource source, std::vector<Material>& materials,
                                  float wrinklingFactor, bool wrinklingEnabled);
    void SetAnalysisSettingsFib(Point3d* loads, int steps, float minErr, float damping, int solver, float prex,
                                float prey, StructLoadSource source, float wrinklingFactor, bool wrinklingEnabled);
    void SetAnalysisSettingsFibAndOrtho(Point3d* loads, int steps, float minErr, float damping, int solver,
                                        float prex, float prey, StructLoadSource source, CFiberScrim scrim,
                                        float wrinklingFactor, bool wrinklingEnabled);
    void SetAnalysisSettingsTape(Point3d* loads, int steps, float minErr, float damping, int solver, float prex,
                                 float prey, StructLoadSource source, float wrinklingFactor, bool wrinklingEnabled);
    // Other's luff-sag and halyard options, then the settings call of other's mode with
    // its values (its error and damping narrowed to float). A mode outside the list
    // copies the options only.
    void SetAnalysisSettings(Point3d* loads, StructAnalysisFEM& other);

    // ---- Pre-stress (3 per element), strain correction (3 per element) and batten
    // ---- pre-stress (6 per batten segment), carried between aero-elastic iterations.
    // ---- The getters return new arrays, null with a count of 0 when absent.
    float* GetPreStress(int& count);
    void SetPreStress(float* values, int count);
    float* GetStrainCorrection(int& count);
    void SetStrainCorrection(float* values, int count);
    float* GetBattenPreStress(int& count);
    void SetBattenPreStress(float* values, int count);

    // ---- Mesh and nodes.
    // Replaces the owned mesh; the counts stay.
    void SetMesh(CStructMesh* mesh);
    CStructMesh* GetStartingMesh() const { return m_mesh.get(); }
    CBasicSail::SailType_t GetSailType() const;
    void SetDeformedMesh(Point3d* nodes, int count);
    void SetDispNodesPrev(Point3d* nodes);
    Point3d* GetDispNodesPrev() const { return m_dispNodesPrev.get(); }
    bool GetValidStateForAeroElastic() const { return m_hasResults && m_constraints; }
    // Degrees.
    double GetBoomAngleVert() const;
    double GetBoomAngleHorz();
    // A new array of perRow x rows points: the grid moved by the displacements of the
    // last run (angles in radians); the grid itself is left as given.
    Point3d* GetDisplacedNodes(Point3d* grid, int perRow, int rows, bool mapEdges, double angleX,
                               double angleLuff);
    void ClearResultData();

    void Serialize(CArchive& ar) override;

    // ---- The run. Clears the results, builds the luff-sag model from the shared
    // ---- block's rig when the luff sag is used, turns the luff vertical, calls the
    // ---- solver (index handed on unchanged), installs its outputs when the status word
    // ---- is 0, turns the sail back and finds the largest displacement and von Mises
    // ---- stress. Success shows as hasResults() and the status word; after a failure
    // ---- both maxima are 0 and the strain, wrinkling, correction and pre-stress
    // ---- arrays keep their earlier contents.
    void RunStructuralAnalysis(StructSharedData* shared, int index);

    // ---- Loads, holds and rig coupling.
    void SetAppliedLoad(AppliedLoadDisplacement& record, int group);
    AppliedLoadDisplacement GetAppliedLoad(int group) const;
    const std::map<int, AppliedLoadDisplacement>& GetAppliedLoads() const { return m_appliedLoads; }
    void InitLoads(StructAnalysisFEM* other);
    void ApplyCustomLoadsDisplacement(AppliedLoadDisplacement record, int group);
    void InitLoadsConstraintsDisplacement();
    // The share of the group records' loads (a halyard at the head, a sheet at the clew)
    // that the set-up puts on mesh node `node`, newtons, in the run's frame; zero for a
    // node no loaded group holds.
    Point3d GroupLoadAt(int node) const;
    // The nodes a load group acts on.
    std::vector<int> GroupNodes(int group) const;
    // (2/3) F Lu / (8 d) + W; W alone for a mesh with no deflection.
    double GetAutoHalyardLoad();
    double GetAutoHalyardLoad(Material& material, Point3d* loads);
    void SetHalyardLoad(double value);
    double GetHalyardLoad() const;
    Point3d GetRigAnalysisHalyardLoad() const { return m_rigAnalysisHalyardLoad; }
    void SetRigAnalysisHalyardLoad(const Point3d& p) { m_rigAnalysisHalyardLoad = p; }
    // Turns a point and a free vector about the luff line by the aero sheeting angle.
    void AdustForSheetingAngle(Point3d& point, Point3d& vector) const;
    // The sail's pull on whatever holds mesh node `node` after the last run, newtons, in
    // the sail's frame (not turned by the sheeting): on each axis the run held, the
    // whole reaction there, the cloth's pull together with the load applied at the node;
    // on each free axis a group load pulls (a halyard, a sheet), that load turned round;
    // nothing on the other free axes, whose load the cloth carries on to the holds.
    // Summed over the nodes it is the load applied to the sail less the group loads:
    // the pressures. Zero without a result or for a node outside the mesh; the final
    // load as it stands when the run's holds are not known (a sail read back).
    Point3d SailPullAt(int node) const;
    Point3d ComputeHalyardLoad();
    Point3d ComputeHalyardLoadTopsail();
    Point3d ComputeOuthaulLoadTopsail(CRigData* rig);
    void GetCableLoads(Point3d& sheet, Point3d& vang, Point3d& gooseneck, Point3d& outhaul, CRigData* rig);
    void BuildLuffSagModel(CRigData* rig);
    void AttachToMast(CRigData* rig);
    void SetMastLuffDisplacements(CRigData* rig);
    // Radians: the luff's angle from the vertical.
    double GetLuffAngle() const;

    // ---- Result queries.
    CString GetLoadSrc() const;
    std::string GetLoadSourceText() const;
    std::string GetSolverText() const;
    CString GetIsoMatName() const;
    CString GetOrthoMatName(int i) const;

    double GetMaxDisplacement();
    double GetMaxDisplacement(StructAnalysisFEM* other, Point3d& position);
    Point3d GetMaxDisplacementPosition();
    double GetMaxDisplacementPreviousIteration() const;
    double GetMaxStress();
    Point3d GetMaxStressPosition();

    double* GetDisplacementTotal(int& n) const;
    double* GetDisplacementTotal(int& n, StructAnalysisFEM* other) const;
    double* GetDisplacementX(int& n) const;
    double* GetDisplacementY(int& n) const;
    double* GetDisplacementZ(int& n) const;
    Point3d* GetDisplacementVectors(int& n) const;
    double* GetVonMises(int& n) const;
    double* GetStress1Principle(int& n) const;
    double* GetStress2Principle(int& n) const;
    double* GetPrinStrain1(int& n) const;
    double* GetPrinStrain2(int& n) const;
    double* GetLoadMagnitudes(int& n) const;
    Point2d* GetWrinkleData(int& n) const;
    bool* GetWrinkles(int& n) const;
    Point3d* GetStress1PincipleVectors(int& n) const;
    Point3d* GetStress2PincipleVectors(int& n) const;
    Point3d* GetStressTotalPincipleVectors(int& n) const;
    double* GetFiberElongationNodeVals(Point3d dir, int);

    void GetMinMaxVonm(double& min, double& max) const;
    void GetMinMaxStress1(double& min, double& max) const;
    void GetMinMaxStress2(double& min, double& max) const;
    void GetMinMaxStrain1(double& min, double& max) const;
    void GetMinMaxStrain2(double& min, double& max) const;
    void GetMinMaxDispX(double& min, double& max) const;
    void GetMinMaxDispY(double& min, double& max) const;
    void GetMinMaxDispZ(double& min, double& max) const;
    // max in percent; each considered segment keeps its strain.
    void GetMinMaxFiberStrain(double& min, double& max, bool allGroups);

    // Plain strain along the direction in the element's frame; 0 without strain data.
    double GetFiberElongation(Point3d dir, int elem) const;
    double GetFiberElongation(Point3d a, Point3d b, int elem) const;
    double GetFiberElongation(Point3d a, Point3d b, double t, int elem) const;

    std::vector<int> GetSelectedFiberGroups();
    void SetSelectedFiberGroups(std::vector<int> groups) { m_selectedFiberGroups = std::move(groups); }
    bool IsSelectedFiberGroup(int g) const;
    Point2d GetUsrMaxFiberStrain();
    void SetUsrMaxFiberStrain(Point2d range);

    Point3d GetTackTension() const;
    Point3d GetClewTension() const;
    Point3d GetHeadTension() const;
    Point3d GetTackTensionTopsail() const;
    Point3d GetClewTensionTopsail() const;
    Point3d GetHeadTensionTopsail() const;
    // Radians from the first edge, positive towards the second; valid false for no
    // tension.
    double GetTackTensionAngle(bool& valid) const;
    double GetClewTensionAngle(bool& valid) const;
    double GetHeadTensionAngle(bool& valid) const;
    double GetTackTensionAngleTopsail(bool& valid) const;
    double GetClewTensionAngleTopsail(bool& valid) const;
    double GetHeadTensionAngleTopsail(bool& valid) const;

    Point3i GetClewConstraint() const;
    Point3i GetHeadConstraint() const;
    Point3i GetLeechConstraint() const;
    Point3i GetLuffConstraint() const;
    Point3i GetFootConstraint() const;

    // New (the caller's), or null without results.
    StructuralResults* GetResults();
    void RotateYAboutTack(double angle);
    void TranslateMesh(Point3d t);
    int GetBoomMountedGenoaMastIndex(CRigData& rig) const;

    // ---- The sail on the analysis mesh. Each works on the displaced nodes of the last
    // ---- run when displaced is set (on the undeformed nodes when there are none), in
    // ---- metres; percentages run from 0 to 100. None changes the object.
    // The luff from the tack to the head, the leech from the clew to the head, the foot
    // from the tack to the clew: 0 or less the first point, 100 or more the last.
    Point3d GetLuffAt(double percentage, bool displaced) const;
    Point3d GetLeechAt(double percentage, bool displaced) const;
    Point3d GetFootAt(double percentage, bool displaced) const;
    // The point's own x and z with the y of the first element whose x-z triangle holds
    // it; the point unchanged outside the mesh.
    Point3d ProjectPointOnSurface(Point3d p, bool displaced) const;
    Point3d GetProjectedPointOnCurvedSurface(Point3d p, bool displaced) const;
    // count points along the straight chord from the luff to the leech at the height
    // percentage, projected on the surface; the head nodes from luff to leech at 100
    // or more.
    std::vector<Point3d> GetSectionCurve(double percentage, int count, bool displaced, bool unused) const;
    // The mesh cut by the horizontal plane through the luff point, each crossing on the
    // smooth curve of its edge, ordered by x; the foot or head nodes at exactly 0 or 100.
    std::vector<Point3d> GetProjectedSectionCurve(double percentage, int unused, bool displaced) const;
    // Signed depths of the edges against their straight lines at a distance (metres)
    // along the straight line from the tack (luff, foot) or clew (leech).
    double GetLuffCurveDepth(double distance, bool displaced) const;
    double GetFootCurveDepth(double distance, bool displaced) const;
    double GetLeechCurveDepth(double distance, bool displaced) const;
    // Distance of the leech from its straight line at the percentage, measured about
    // the vertical through the reference point; never negative.
    double GetRoach(double percentage, Point3d reference, bool displaced) const;
    // Unit normal of the surface at a node (zero for a node without elements).
    Point3d FindNodeNormal(int node, bool displaced) const;
    // The cubic along the mesh edge from a to b, its ends following the surface.
    BezierCurveD FindCurve(int a, int b, bool displaced) const;
    // A node is inside the sail exactly when its elements close a fan about it.
    bool IsNodeOnEdge(int node, bool unused) const;

    // ---- Reports. The stream forms write nothing when their source data is missing.
    // Writes the solver model's three input files into the current folder, named after
    // the sail (the name made safe as one file name).
    void WriteAnalysisInput();
    void WriteFinalLoads(CString path);
    void WriteFinalNodes(CString path);
    void WritePrincipalStress(std::ostream& out);
    void WriteLoadsCSV(std::ostream& out);
    void WriteLuffLoadsCSV(std::ostream& out);
    void WriteLuffLoadsCSV(BasicSpreadSheet& sheet);
    void WriteCornerLoadsCSV(std::ostream& out);
    void WriteCornerLoadsCSV(BasicSpreadSheet& sheet);
    void WriteReactionLoadsCSV(BasicSpreadSheet& sheet);
    // The flying shape's section table; nothing without a rig.
    void WriteFlyingShapeCSV(BasicSpreadSheet& sheet, CRigData* rig, int sailNumber);

    // ---- Accessors.
    // A run finished and the result arrays are valid.
    bool hasResults() const { return m_hasResults; }
    // Whether the mesh is there with its four corners among its nodes: what every
    // operation that reads a corner needs.
    bool HasCorners() const;
    bool GetHasStrainData() const { return m_prinStrain1 && m_prinStrain2; }
    bool GetHasNonPrincipalStrainData() const { return m_strainComponents != nullptr; }
    int GetNumNodes() const { return m_numNodes; }
    int GetNumElems() const { return m_numElems; }
    Point3d* GetDeformedMeshNodes() const { return m_displacedNodes.get(); }
    Point3d* GetFinalLoads() const { return m_finalLoads.get(); }
    Point3i* GetConstraints() const { return m_constraints.get(); }
    Point3d* GetLoads() const { return m_loads.get(); }
    Point3d* GetDisplacements() const { return m_displacements.get(); }
    float GetPrex() const { return m_prex; }
    float GetPrey() const { return m_prey; }
    void SetPre(float p) { m_prex = m_prey = p; }
    float GetWrinklingAlpha() const { return m_wrinklingFactor; }
    bool GetWrinklingEnabled() const { return m_wrinklingEnabled; }
    double GetSheetingAngle() const { return m_sheetingAngle; }
    void SetSheetingAngle(double a) { m_sheetingAngle = a; }
    double GetAeroSheetingAngle() const { return m_aeroSheetingAngle; }
    void SetAeroSheetingAngle(double a) { m_aeroSheetingAngle = a; }
    int GetNumSteps() const { return m_numSteps; }
    void SetNumSteps(int n) { m_numSteps = n; }
    int GetSolver() const { return m_solver; }
    void SetSolver(int s) { m_solver = s; }
    double GetMinErr() const { return m_minErr; }
    void SetMinErr(double e) { m_minErr = e; }
    double GetDamping() const { return m_damping; }
    void SetDamping(double d) { m_damping = d; }
    StructLoadSource GetLoadSource() const { return m_loadSource; }
    CString GetSailName() const { return m_sailName; }
    int GetRigMountIndex() const { return m_rigMountIndex; }
    void SetRigMountIndex(int i) { m_rigMountIndex = i; }
    StructAnalysisMode GetMode() const { return m_mode; }
    Material& GetIsoMaterial() { return m_isoMaterial; }
    void SetIsoMaterial(Material& material) { m_isoMaterial = material; }
    std::vector<Material>& GetOrthoMats() { return m_orthoMaterials; }
    CFiberScrim& GetFiberScrim() { return m_fiberScrim; }
    HalyardPos GetHalyardPos() const { return m_halyardPos; }
    void SetHalyardPos(HalyardPos p) { m_halyardPos = p; }
    bool GetUseLuffSag() const { return m_useLuffSag; }
    void SetUseLuffSag(bool v) { m_useLuffSag = v; }
    bool GetLuffSagForestayTension() const { return m_forestayTensionGiven; }
    void SetLuffSagForestayTension(bool v) { m_forestayTensionGiven = v; }
    double GetLuffSagForestayTensionVal() const { return m_forestayTension; }
    void SetLuffSagForestayTensionVal(double v) { m_forestayTension = v; }
    CBeamAnalysisNew* GetLuffSagModel() const { return m_luffSagModel.get(); }
    bool GetUseMastBendDisplacement() const { return m_useMastBendDisplacement; }
    void SetUseMastBendDisplacement(bool v) { m_useMastBendDisplacement = v; }
    bool GetUseLuffSlides() const { return m_useLuffSlides; }
    void SetUseLuffSlides(bool v) { m_useLuffSlides = v; }
    bool GetFisherman() const { return m_fisherman; }
    void SetFisherman(bool v) { m_fisherman = v; }
    bool GetBattensEnabled() const { return m_battensEnabled; }
    void SetBattensEnabled(bool v) { m_battensEnabled = v; }
    double GetDisplayLuffAngle() const { return m_displayLuffAngle; }

    // The user's colour ranges (minimum, maximum).
    Point2d GetUsrMaxDispX() const { return m_usrRanges[RANGE_DISP_X]; }
    Point2d GetUsrMaxDispY() const { return m_usrRanges[RANGE_DISP_Y]; }
    Point2d GetUsrMaxDispZ() const { return m_usrRanges[RANGE_DISP_Z]; }
    Point2d GetUsrMaxVonm() const { return m_usrRanges[RANGE_VONM]; }
    Point2d GetUsrMaxStress1() const { return m_usrRanges[RANGE_STRESS1]; }
    Point2d GetUsrMaxStress2() const { return m_usrRanges[RANGE_STRESS2]; }
    Point2d GetUsrMaxStrain1() const { return m_usrRanges[RANGE_STRAIN1]; }
    Point2d GetUsrMaxStrain2() const { return m_usrRanges[RANGE_STRAIN2]; }
    Point2d GetUsrMaxFiberStrainGlobal() const { return m_usrMaxFiberStrainGlobal; }
    void SetUsrMaxDispX(Point2d r) { m_usrRanges[RANGE_DISP_X] = r; }
    void SetUsrMaxDispY(Point2d r) { m_usrRanges[RANGE_DISP_Y] = r; }
    void SetUsrMaxDispZ(Point2d r) { m_usrRanges[RANGE_DISP_Z] = r; }
    void SetUsrMaxVonm(Point2d r) { m_usrRanges[RANGE_VONM] = r; }
    void SetUsrMaxStress1(Point2d r) { m_usrRanges[RANGE_STRESS1] = r; }
    void SetUsrMaxStress2(Point2d r) { m_usrRanges[RANGE_STRESS2] = r; }
    void SetUsrMaxStrain1(Point2d r) { m_usrRanges[RANGE_STRAIN1] = r; }
    void SetUsrMaxStrain2(Point2d r) { m_usrRanges[RANGE_STRAIN2] = r; }
    void SetUsrMaxFiberStrainGlobal(Point2d r) { m_usrMaxFiberStrainGlobal = r; }

protected:
    enum UsrRange {
        RANGE_DISP_X = 0,
        RANGE_DISP_Y,
        RANGE_DISP_Z,
        RANGE_VONM,
        RANGE_STRESS1,
        RANGE_STRESS2,
        RANGE_STRAIN1,
        RANGE_STRAIN2,
        RANGE_COUNT
    };

    // The settings calls' shared part, after the mode's own material is stored.
    void StoreSettings(Point3d* loads, int steps, float minErr, float damping, int solver, float prex, float prey,
                       StructLoadSource source, StructAnalysisMode mode, float wrinklingFactor,
                       bool wrinklingEnabled);
    // The luff's loads (the corners' tensions at its ends) projected on the luff line and
    // summed: a main's or genoa's halyard, or a gaff topsail's.
    Point3d HalyardPull(bool topsail);
    // One node's share of a group record's load, in the run's frame.
    Point3d GroupShare(const AppliedLoadDisplacement& record, size_t nodes) const;
    // One of the mesh's edge-segment directions at a corner, on given node positions.
    using EdgeDirection = Point3d (CM2Mesh::*)(const Point3d*) const;
    // Corner tension: the force minus the group's applied load (turned into the mesh
    // frame), fitted onto the two edge directions (on the displaced nodes) with
    // components pulling the other way dropped; net receives the force less the applied
    // load. Zero without a result.
    Point3d CornerTension(const Point3d& force, int group, EdgeDirection first, EdgeDirection second,
                          Point3d* net) const;
    double CornerTensionAngle(const Point3d& tension, EdgeDirection first, EdgeDirection second, bool& valid) const;
    // The sum of the nodes' final loads; nodes outside the mesh add nothing.
    Point3d SumFinalLoads(const std::vector<int>& nodes) const;
    // A corner's node index, -1 without a mesh.
    int CornerNode(int (CM2Mesh::*corner)() const) const;
    // The nodes a displacement is measured on: those of the result that the mesh has too.
    int MeasuredNodes() const;
    double* DisplacementComponent(int axis, int& n) const;
    void MinMaxDisplacement(int axis, double& min, double& max) const;
    // The luff-sag model's own file defines these, beside the model's class.
    struct LuffSagModelDeleter {
        void operator()(CBeamAnalysisNew* model) const;
    };
    void SerializeLuffSagModel(CArchive& ar);
    void RotateLuffSagModel(double angle, const Point3d& tack);
    // The node positions the geometry queries read, null without a mesh.
    const Point3d* QueryNodes(bool displaced) const;
    // An edge list's node positions, in list order or reversed.
    std::vector<Point3d> EdgePolyline(const std::vector<int>& nodes, bool reversed, bool displaced) const;
    // An edge's point at a distance (metres) along its straight line from the first
    // corner, with the straight line's nearest point to it and the percentage asked of
    // the edge; false without corners or when the corners coincide.
    using EdgeAt = Point3d (StructAnalysisFEM::*)(double, bool) const;
    bool EdgeDepthPoints(int (CM2Mesh::*from)() const, int (CM2Mesh::*to)() const, EdgeAt at, double distance,
                         bool displaced, double& percentage, Point3d& p, Point3d& c) const;
    // The base name of the solver input files.
    CString AnalysisInputBaseName() const;
    // Loads, in the archive form, the parts that follow the results blocks.
    void LoadSettings(CArchive& ar, UINT schema);
    void LoadOlderAppliedLoads(CArchive& ar);
    void StoreResults(CArchive& ar) const;
    void LoadResults(CArchive& ar, UINT schema);

    std::unique_ptr<float[]> m_stress1;
    std::unique_ptr<float[]> m_stress2;
    std::unique_ptr<float[]> m_vonMises;
    std::unique_ptr<float[]> m_prinAngle;
    std::unique_ptr<float[]> m_prinStrain1;
    std::unique_ptr<float[]> m_prinStrain2;
    std::unique_ptr<float[]> m_preStress;
    std::unique_ptr<float[]> m_strainComponents;
    std::unique_ptr<float[]> m_strainCorrection;
    std::unique_ptr<float[]> m_wrinklingAmount;
    std::unique_ptr<float[]> m_wrinklingDirection;
    std::unique_ptr<Point3d[]> m_finalLoads;
    float m_prex = 10000.0f;
    float m_prey = 10000.0f;
    float m_wrinklingFactor = 0.01f;
    bool m_wrinklingEnabled = false;
    int m_battenSegmentCount = 0;
    std::unique_ptr<float[]> m_battenPreStress;
    double m_sheetingAngle = 0.0;
    double m_aeroSheetingAngle = 0.0;
    int m_numNodes = 0;
    int m_numElems = 0;
    std::unique_ptr<CStructMesh> m_mesh;
    std::unique_ptr<Point3d[]> m_displacedNodes;
    std::unique_ptr<Point3d[]> m_dispNodesPrev;
    std::unique_ptr<Point3i[]> m_constraints;
    std::unique_ptr<Point3d[]> m_loads;
    std::unique_ptr<Point3d[]> m_displacements;
    int m_numSteps = 0;
    int m_solver = 3;
    double m_minErr = 1e-6;
    double m_damping = 100.0;
    double m_maxStress = -1.0;
    double m_maxDisplacement = -1.0;
    Point3d m_maxStressPos;
    Point3d m_maxDisplacementPos;
    StructLoadSource m_loadSource = AERO_OUTPUT;
    bool m_hasResults = false;
    CString m_sailName;
    int m_rigMountIndex = 0;
    StructAnalysisMode m_mode = STRUCT_ISOTROPIC;
    Material m_isoMaterial;
    std::vector<Material> m_orthoMaterials;
    CFiberScrim m_fiberScrim;
    Point2d m_usrRanges[RANGE_COUNT];
    std::map<int, AppliedLoadDisplacement> m_appliedLoads;
    HalyardPos m_halyardPos = HALYARD_HEAD_EDGE;
    bool m_useLuffSag = false;
    bool m_forestayTensionGiven = false;
    double m_forestayTension = 0.0;
    std::unique_ptr<CBeamAnalysisNew, LuffSagModelDeleter> m_luffSagModel;
    Point3d m_rigAnalysisHalyardLoad;
    bool m_useMastBendDisplacement = false;
    bool m_useLuffSlides = false;
    bool m_fisherman = false;
    std::vector<int> m_selectedFiberGroups;
    std::vector<Point2d> m_usrMaxFiberStrain;
    Point2d m_usrMaxFiberStrainGlobal;
    bool m_battensEnabled = true;
    double m_displayLuffAngle = 0.0;
};
