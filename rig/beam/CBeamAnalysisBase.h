// The current beam-and-cable model of a rig: nodes, elements and constraints, the
// rig's cables as modelled and the map from each to its nodes and elements, one block
// of analysis data per mast, the analysis settings and loads, and the results the
// analysis writes back. SI units; angles in radians unless named in degrees.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/RigCable.h"
#include "rig/beam/CBeamAnalysisMastData.h"
#include "rig/beam/Elements.h"
#include "rig/beam/InternalConstraints.h"
#include "rig/beam/Nodes.h"
#include "rig/beam/RigCableNodeElemData.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CArchive;
class CRigData;
class MeshWriter;
class CBeamAnalysisModule;
class ExtForcePnt;
struct GLUquadric;
struct BoomAnglePair;

// One row of the spinnaker coefficients: apparent wind angle in degrees, lift and drag.
struct ORCSpiParameters {
    double awa = 0.0;
    double cl = 0.0;
    double cd = 0.0;
};

class CBeamAnalysisBase : public CObject {
    DECLARE_SERIAL(CBeamAnalysisBase)

public:
    static const int TUNING_FILE_VER;

    enum InertialLoadType_t : int { SternAcceleration = 0, PitchAcceleration = 1, PitchAngle = 2 };

    // The analysis's per-halyard record; the name is its key.
    class HalyardLock {
    public:
        HalyardLock() = default;
        HalyardLock(const CString& name, bool locked_, bool lockedAtMast_, double factor_)
            : halyardName(name), locked(locked_), lockedAtMast(lockedAtMast_), factor(factor_)
        {
        }

        CString halyardName;
        bool locked = false;
        bool lockedAtMast = false;
        double factor = 1.0;
        Point3d point;
    };

    CBeamAnalysisBase();
    // The whole model a copy solves and reports as its source does: settings, nodes,
    // elements, ties, cables with the map from each to its nodes and elements, mast data
    // and results (buckling blocks, reaction forces and wind included).
    CBeamAnalysisBase(const CBeamAnalysisBase& other);
    CBeamAnalysisBase& operator=(const CBeamAnalysisBase&) = delete;
    ~CBeamAnalysisBase() override = default;

    // One default pair per mast here; the analysis gives the rig's boom angles.
    virtual std::vector<BoomAnglePair> GetBoomAngleData();
    virtual std::vector<HalyardLock> GetHalyardLock() { return halyardLocks; }

    void Serialize(CArchive& ar) override;
    void SerializeTuningSettings(CArchive& ar);

    void Init(const CBeamAnalysisBase* other);
    void InitSettings(const CBeamAnalysisBase* other);
    void InitMastData(const CBeamAnalysisBase* other);
    void InitCables(const CBeamAnalysisBase* other, bool usePreBend);
    // The wires taken again from the rig when they were last taken on the other mast
    // tube than the one a build is about to use (pre-bent or straight), keeping each
    // wire's properties and its switch: a build lays the spars on the tube its setting
    // names, and wires taken on the other would end beside them. Wires whose tube is not
    // known (read from a store) are kept as they are.
    void TakeCablesOnTube(bool preBend);
    void InitExternals(const CBeamAnalysisBase* other);

    // --- Key names: the main mast's is the bare text, mast m > 0 adds "_M<m>" ---------
    static CString GetNodeNameMastStep(int m);
    static CString GetNodeNameMastBase(int m);
    static CString GetNodeNameMastTop(int m);
    static CString GetNodeNameMastBoom(int m);
    static CString GetNodeNameMastCollar(int m);
    static CString GetNodeNameMastShroudTop(int m);
    static CString GetNodeNameMastSpinHoist(int m);
    static CString GetNodeNameMastSpinPole(int m);
    static CString GetNodeNameMastVang(int m);
    static CString GetNodeNameMastLuffEnd(int m);
    static CString GetNodeNameMastCustom(int m);
    static CString GetNodeNameMastGaff(int m);
    static CString GetNodeNameMastGaffLow(int m);
    static CString GetNodeNameMastTopsailYard(int m);
    static CString GetNodeNameMastJackyard(int m);
    static CString GetMastNodeName(int m);
    static CString GetBoomSparNodeName(int m);
    static CString GetMastName(int m);
    // Item i of mast m's list; any mast other than 0 carries the suffix.
    static CString GetNodeNameSpreaderPort(int m, int i);
    static CString GetNodeNameSpreaderStarboard(int m, int i);
    static CString GetNodeNameDiamondPort(int m, int i);
    static CString GetNodeNameDiamondStarboard(int m, int i);
    static CString GetNodeNameJumper(int m, int i);

    // --- Mast list ------------------------------------------------------------------
    // Throws std::out_of_range outside the list.
    CBeamAnalysisMastData& GetMastData(int m) { return mastData.at(static_cast<size_t>(m < 0 ? -1 : m)); }
    int GetNumMasts() const { return static_cast<int>(mastData.size()); }
    void AddMastData(CBeamAnalysisMastData data) { mastData.push_back(std::move(data)); }

    // --- Halyard locks ----------------------------------------------------------------
    void SetHalyardLock(const std::vector<HalyardLock>& locks) { halyardLocks = locks; }
    // A copy of the named record, or a fresh one with the default flags (not added).
    HalyardLock GetHalyardLockData(const CString& name) const;
    // Overwrites the namesakes; adds nothing.
    void SetHalyardLockData(HalyardLock lock);
    bool GetDefaultLocked() const { return defaultLocked; }
    void SetDefaultLocked(bool v) { defaultLocked = v; }
    bool GetDefaultLockedAtMast() const { return defaultLockedAtMast; }
    void SetDefaultLockedAtMast(bool v) { defaultLockedAtMast = v; }
    bool GetLockPointsMissing() const { return lockPointsMissing; }

    // --- Buckling -------------------------------------------------------------------
    // The solver's output: 2n doubles of results and a further block handed on.
    void SetBucklingResults(int n, std::vector<double> results);
    void SetBucklingBlock2(std::vector<double> block) { bucklingBlock2 = std::move(block); }
    const std::optional<std::vector<double>>& GetBucklingResults() const { return bucklingResults; }
    const std::vector<double>& GetBucklingBlock2() const { return bucklingBlock2; }
    int GetBucklingResultCount() const { return bucklingResultCount; }
    double GetBucklingLoadFinal() const;
    void SetBucklingLoadFinalRaw(double f) { finalBucklingLoad = f; }

    // --- Accessors ------------------------------------------------------------------
    CRigData* GetRig() const { return rig; }
    void SetRig(CRigData* r) { rig = r; }
    Elements& getElements() { return elements; }
    Nodes& getNodes() { return nodes; }
    const Nodes& getNodes() const { return nodes; }
    InternalConstraints& getConstraints() { return constraints; }
    RigCables& getRigCables() { return rigCables; }
    RigCableNodeElemData& getRigCableNodeElemData() { return cableMap; }
    bool GetUsePreBend() const { return usePreBend; }
    void SetUsePreBend(bool v) { usePreBend = v; }
    bool GetIncludeForestay() const { return includeForestay; }
    void SetIncludeForestay(bool v) { includeForestay = v; }
    bool GetIncludeBackStay() const { return includeBackstay; }
    void SetIncludeBackStay(bool v) { includeBackstay = v; }
    bool GetIncludeShrouds() const { return includeShrouds; }
    void SetIncludeShrouds(bool v) { includeShrouds = v; }
    bool GetIncludeGaff() const { return includeGaff; }
    void SetIncludeGaff(bool v) { includeGaff = v; }
    bool GetIncludeVang() const { return includeVang; }
    void SetIncludeVang(bool v) { includeVang = v; }
    bool GetIncludeFullBoom() const { return includeFullBoom; }
    void SetIncludeFullBoom(bool v) { includeFullBoom = v; }
    bool GetFreeSpreaderRotation() const { return freeSpreaderRotation; }
    void SetFreeSpreaderRotation(bool v) { freeSpreaderRotation = v; }
    int GetNumSteps() const { return numSteps; }
    void SetNstep(int n) { numSteps = n; }
    int GetNumIters() const { return numIters; }
    double GetDamping() const { return damping; }
    void SetDamping(double v) { damping = v; }
    double GetMinErr() const { return minErr; }
    void SetMinErr(double v) { minErr = v; }
    int GetSmoothingIter() const { return smoothingIter; }
    void SetSmoothingIter(int n) { smoothingIter = n; }
    double GetSegmentLength() const { return segmentLength; }
    void SetSegmentLength(double v) { segmentLength = v; }
    double GetMaxDisp() const { return maxDisp; }
    Point3d GetMaxDispPos() const { return maxDispPos; }
    Point3d getBackstayChainPos() const { return backstayChainPlatePos; }
    void SetBackstayChainPlatePos(const Point3d& p) { backstayChainPlatePos = p; }
    double GetForestayAppliedLoad() const { return forestayAppliedLoad; }
    void SetForestayAppliedLoad(double v) { forestayAppliedLoad = v; }
    double GetBackstayAppliedLoad() const { return backstayAppliedLoad; }
    void SetBackstayAppliedLoad(double v) { backstayAppliedLoad = v; }
    double GetSpreaderAppliedLoad() const { return spreaderAppliedLoad; }
    void SetSpreaderAppliedLoad(double v) { spreaderAppliedLoad = v; }
    double GetSpinHalyardAWS() const { return spinHalyardAWS; }
    void SetSpinHalyardAWS(double v) { spinHalyardAWS = v; }
    double GetSpinHalyardArea() const { return spinHalyardArea; }
    void SetSpinHalyardArea(double v) { spinHalyardArea = v; }
    double GetSpinAWA() const { return spinAWA; }
    void SetSpinAWA(double v) { spinAWA = v; }
    double GetSpinPoleAngle() const { return spinPoleAngle; }
    void SetSpinPoleAngle(double v) { spinPoleAngle = v; }
    bool GetSpinIncludePole() const { return spinIncludePole; }
    void SetSpinIncludePole(bool v) { spinIncludePole = v; }
    double GetHeel() const { return heel; }
    void SetHeel(double v) { heel = v; }
    Point3d GetHeelingRefPos() const { return heelingRefPos; }
    void SetHeelingRefPos(const Point3d& p) { heelingRefPos = p; }
    bool GetIncludeSailForces() const { return includeSailForces; }
    bool GetIncludeWeightForces() const { return includeWeightForces; }
    void SetIncludeWeightForces(bool v) { includeWeightForces = v; }
    bool GetIncludeExternalForces() const { return includeExternalForces; }
    void SetIncludeExternalForces(bool v) { includeExternalForces = v; }
    double GetTotalWeight() const { return totalWeight; }
    double GetTotalMastSailForce() const { return totalMastSailForce; }
    Point3d GetCenterOfMass() const { return centerOfMass; }
    double GetInertialSternAcc() const { return inertialSternAcc; }
    void SetInertialSternAcc(double v) { inertialSternAcc = v; }
    double GetInertialLoA() const { return inertialLoA; }
    void SetInertialLoA(double v) { inertialLoA = v; }
    double GetInertialPitchAcc() const { return inertialPitchAcc; }
    void SetInertialPitchAcc(double v) { inertialPitchAcc = v; }
    double GetInertialPitchAngle() const { return inertialPitchAngle; }
    void SetInertialPitchAngle(double v) { inertialPitchAngle = v; }
    double GetInertialPitchPeriod() const { return inertialPitchPeriod; }
    void SetInertialPitchPeriod(double v) { inertialPitchPeriod = v; }
    InertialLoadType_t GetInertialLoadType() const { return inertialLoadType; }
    void SetInertialLoadType(InertialLoadType_t t) { inertialLoadType = t; }
    bool GetIncludeInertialLoads() const { return includeInertialLoads; }
    void SetIncludeInertialLoads(bool v) { includeInertialLoads = v; }
    double GetBaseTuning() const { return baseTuning; }
    void SetBaseTuning(double v) { baseTuning = v; }
    double GetCableInertiaFactor() const { return cableInertiaFactor; }
    void SetCableInertiaFactor(double v) { cableInertiaFactor = v; }
    double getBucklingSafetyFactor() const { return bucklingSafetyFactor; }
    void setBucklingSafetyFactor(double v) { bucklingSafetyFactor = v; }
    double GetBucklingLoadIncrement() const { return bucklingLoadIncrement; }
    void SetBucklingLoadIncrement(double v) { bucklingLoadIncrement = v; }
    int GetBucklingResultsIndex() const { return bucklingResultsIndex; }
    void SetBucklingResultsIndex(int k) { bucklingResultsIndex = k; }
    Point3d GetSheetLoad() const { return sheetLoad; }
    Point3d GetVengLoad() const { return vangLoad; }
    Point3d GetOuthaulLoad() const { return outhaulLoad; }
    bool GetHasResults() const { return hasResults; }
    bool GetHasStressResults() const { return hasStressResults; }
    // Set, m a mast of the model, and that mast not composite.
    bool GetHasStressResults(int m) const;
    void SetHasStressResults(bool v) { hasStressResults = v; }
    bool GetIsBucklingAnalysis() const { return isBucklingAnalysis; }
    void SetBucklingAnalysis(bool v) { isBucklingAnalysis = v; }
    Point3d GetSpinHalyadLoad() const { return spinHalyardLoad; }
    void SetSpinHalyadLoad(const Point3d& p) { spinHalyardLoad = p; }
    Point3d GetSpinTackLoad() const { return spinTackLoad; }
    Point3d GetSpinPoleLoad() const { return spinPoleLoad; }
    double GetSpinSheetLoad() const { return spinSheetLoad; }
    double GetSpinGuyLoad() const { return spinGuyLoad; }
    std::vector<std::pair<Point3d, double>> GetReactionForces() const { return reactionForces; }
    Point3d GetWindVel() const { return windVel; }
    const std::vector<ORCSpiParameters>& GetSpiTable() const { return spiTable; }

    // --- Checks before a solve -----------------------------------------------------------
    // Stops at the first failure and shows it in an "Error" box.
    bool CheckValid();
    // Every failure appends its line; true when anything was appended.
    bool CheckForRigModelErrors(CString& messages);
    bool CheckForCablePropertiesErrors(CString& messages);
    // False when a chosen height of the main mast lies above its top, one box each.
    bool CheckRigValid(bool checkBoom, bool checkShrouds, bool checkForestay);

    // --- Tensions and loads, newtons ----------------------------------------------------
    double GetElementTension(int elementId) const;
    Point3d GetElementTensionVector(int elementId) const;
    // The largest tension of the listed elements, never below 0.
    double GetCableTension(const std::vector<int>& elementIds) const;
    // A straight cable's element tension (may be negative), or its chain's largest.
    double GetCableTensionVal(const RigCable& cable) const;
    // Along the cable, pointing up; zero unless in tension.
    Point3d GetCableTension(const RigCable& cable) const;
    Point3d GetCableTension(RigCable::CableType type, int index, RigCable::CablePosition position) const;
    double GetCableFinalLength(const RigCable& cable) const;
    Point3d GetLoadBase(int mast) const;
    Point3d GetLoadCollar(int mast) const;
    Point3d GetLoadForestayChainPlate() const;
    // Hull attachment positions (metres) and the summed loads of the cables ending there.
    std::vector<std::pair<Point3d, Point3d>> GetLoadCableChainPlates() const;
    Point3d GetPortShroudBaseLoad() const;
    Point3d GetStarboardShroudBaseLoad() const;
    double GetShroudBaseLoad() const;
    // Largest by magnitude, keeping its sign.
    double GetPanelTension(int panel, int mast) const;
    double GetSpreaderTension(int spreader, int mast, bool starboard) const;
    double GetCraneTension() const;

    // --- Lengths, displacements and flags -----------------------------------------------
    double GetMastLength() const;
    double GetForestayLength() const;
    bool HasForestay() const;
    // A collar key node with id 0 counts as none.
    bool HasCollar() const;
    bool GetHasSpreaders() const;
    double GetMaxDisp(int mast) const;
    Point3d GetMaxDispPos(int mast) const;
    // Percent of the mast's length, base to top.
    double GetMaxDispDistance(int mast) const;
    double GetMastStepRotationAngle(int mast) const;
    static Point3d GetBendReferencePoint() { return Point3d(1000, 0, 0); }

    // --- Cables -------------------------------------------------------------------------
    bool GetCableExists(RigCable::CableType type, int index, RigCable::CablePosition position) const;
    void SetRigCableEnabled(bool enabled, RigCable::CableType type, int index, RigCable::CablePosition position);
    void SetRigCablesEnabled(bool enabled, RigCable::CableType type) { rigCables.SetRigCablesEnabled(enabled, type); }
    bool SetCableProperties(const CableProperties& props, RigCable::CableType type, int index,
                            RigCable::CablePosition position);
    bool SetCableProperties(const CableProperties& props, int externalIndex, RigCable::CableType type, int index,
                            RigCable::CablePosition position);
    bool GetCableProperties(CableProperties& out, RigCable::CableType type, int index,
                            RigCable::CablePosition position) const;

    // --- Elements and per-mast settings -------------------------------------------------
    double GetElementLength(const BeamElem& e) const;
    // Outputs unchanged when a node is missing.
    void GetElementPoints(const BeamElem& e, Point3d& first, Point3d& second) const;
    int GetPanelSectionMode(int mast) const;
    void SetPanelSectionMode(CBeamAnalysisMastData::PanelMode mode, int mast);
    bool GetCompositeAnalysis(int mast) const;
    void SetCompositeAnalysis(bool v, int mast);
    bool GetLongTranMats(int mast) const;
    void SetLongTranMats(bool v, int mast);
    bool GetRigDesignUseSectionLib(int mast) const;
    void ApplyPanelLibraryUpdate();
    // The element's section and material from a panel of its mast.
    void AssignElemProperties(BeamElem& e, MastPanel& panel);
    // Every element in ascending id: cables their computed section, spars their panel's
    // properties. Throws std::out_of_range for a spar of no mast of the model.
    void SetElementMaterialProperties();
    // Kilograms; a composite mast's element gets its properties first.
    double GetElementMass(BeamElem& e);
    // Square metres of the main mast's spars and the cables; 0 without a rig.
    double GetProjectedArea() const;

    // --- Geometry and stays -----------------------------------------------------------------
    // The aft face level with the node: half the mast's fore-and-aft section aft of
    // it, turned with the node; the heel only picks the section height.
    Point3d GetMastAftFacePoint(int nodeId, bool displaced, bool heeled, int mast) const;
    std::vector<Point3d> GetMastAftFacePoints(const std::vector<int>& nodeIds, bool displaced, bool heeled,
                                              int mast) const;
    CString GetForestayNodeIDText(int forestay, bool fisherman) const;
    bool GetForestayCable(int forestay, bool fisherman, RigCable& out) const;

    // --- Spinnaker ----------------------------------------------------------------------
    // The row at awa degrees, interpolated; above the last row its coefficients, and
    // zero coefficients for an angle that is not a number.
    ORCSpiParameters GetSpiParameters(double awa) const;
    // Halyard, tack and sheet loads; the pole and guy loads only with the pole flag.
    void ComputeSpinnakerLoads(double windSpeed, double awa, double area, double poleAngle);

    // --- Conversion of an older model (into a freshly made one) ----------------------------
    // Throws std::out_of_range when an older element names a node past the list.
    void ConvertOldBeamAnalysis(CBeamAnalysisModule& old, CRigData* rig);
    // The id lists hold, at each older index, the id that node or element received.
    void ConvertKeyIDs(const CBeamAnalysisModule& old, const std::vector<int>& nodeIds,
                       const std::vector<int>& elementIds);
    void ConvertCableProperties(CBeamAnalysisModule& old, const RigCables& cables, const std::vector<int>& elementIds);
    void ConvertPanels(CBeamAnalysisModule& old);

    // --- OpenGL drawing, metres in the model's frame ---------------------------------------
    // `scaled` scales the current matrix by 2 / mast height and leaves it so.
    void DrawNodesDebug(bool scaled);
    void DrawNodesGL(bool showLoads, bool scaled);
    void DrawDisplacedNodesGL(bool showLoads, double scale, bool showCompression);
    // The spars and wires with each node where `place` puts it, coloured as the
    // displaced drawing colours them (no compressed wire marked), heeled as the other
    // drawings are, with the centre of mass drawn at centreOfMass and the axis cross.
    // Nothing without results.
    void DrawPlacedNodesGL(const std::function<Point3d(const Node&)>& place, const Point3d& centreOfMass);
    void DrawDisplacementsGL(double scale, double lineWidth);
    void DrawExternalForcePoint(GLUquadric* quadric, double sphereRadius, double forceScale, const ExtForcePnt& force);
    // The support and chain-plate forces, forceScale metres per newton; each appends
    // to the reaction-force list.
    void DrawLoadMastBaseGL(GLUquadric* quadric, double forceScale);
    void DrawLoadCableChainPlatesGL(GLUquadric* quadric, double forceScale);
    void DrawLoadForestayChainPlateGL(GLUquadric* quadric, double forceScale);
    void DrawLoadBackstayChainPlateGL(GLUquadric* quadric, double forceScale);
    void DrawLoadShroudBaseGL(GLUquadric* quadric, double forceScale);
    void DrawCentreOfMassGL(GLUquadric* quadric, double sizeDivisor);
    void DrawCentreOfMassGL(GLUquadric* quadric, double sizeDivisor, const Point3d& at);
    void DrawNodeCrossSectionGL(const Node& node, const BeamElem& e, double scale);
    static void DrawAxes();
    static void DrawDiscGL(GLUquadric* quadric, Point3d centre, double radius, int axis);
    void DrawConstraintsGL(GLUquadric* quadric, double discRadius);
    void DrawTuningGL(GLUquadric* quadric);
    static void DrawRodGL(Point3d a, Point3d b, double width, double depth, double widestAt, Point3d rotationA,
                          Point3d rotationB, bool spreaderLike);

    // --- Result export ---------------------------------------------------------------------
    // The undeformed model, the node deflections, the deformed model and the support
    // forces as line blocks "Beam1", "Defs", "Final" and "Forces", in model units.
    void DrawDisplacements(MeshWriter& writer, double scale);

protected:
    // Appends the arrow's force to the reaction-force list.
    void DrawReaction(GLUquadric* quadric, const Point3d& from, const Point3d& to, double newtons);
    // Pushes the matrix and turns it by the heel about x through the heeling point.
    void PushHeeledGL() const;
    // Every element but the attachments at its nodes' places, in the current frame.
    void DrawElementsAtGL(const std::function<Point3d(const Node&)>& place, bool showCompression);
    double GetMastHeightMetres() const;
    // The largest support or chain-plate force the result drawings show, newtons.
    double GetMaxSupportForce() const;
    // The lowest of the cables (by end point 1); false when there are none.
    static bool LowestCable(std::vector<RigCable> cables, RigCable& out);
    bool GetVengValid() const;
    int GetMastPanel(BeamElem& e) const { return GetMastPanel(static_cast<const BeamElem&>(e)); }
    // Picks the element's panel by its type; throws std::out_of_range for an element
    // of no mast of the model or a mast panel number the mast lacks.
    void SetMastElementMaterialProperties(BeamElem& e);
    Point3d get_forestay_applied_load() const;
    // Along the backstay, with its moment about the mast top through `moment`.
    Point3d get_backstay_applied_load(Point3d& moment) const;
    bool GetSheetValid() const;
    bool IsMast(int m) const { return m >= 0 && m < GetNumMasts(); }
    // The forestay: the lowest centre-line one.
    bool FindForestay(RigCable& out) const;
    // The runs the collecting and the stopping checks share.
    bool RunModelChecks(const std::function<bool(const char*)>& fail) const;
    // The mast panel holding the element, by the mean height of its nodes; 0 when the
    // mast's base or top key node is missing or no panel reaches that high.
    int GetMastPanel(const BeamElem& e) const;
    // T along the chain's first element, first node to second; zero when that element
    // or a node of it is missing or T is not above 0.
    Point3d ChainLoad(const std::vector<int>& chain, double t) const;

    // Reads the forms of schemas 1 to 15.
    void LoadVersion1To15(CArchive& ar, UINT schema);
    // Stay cables of older archives get their entry from their key polylines.
    void RebuildCableMap();
    void ApplyDefaultLocked();

    Elements elements;
    Nodes nodes;
    InternalConstraints constraints;
    RigCables rigCables;
    // The tube the wires' ends were taken on (an ActiveMast), or kCablesTubeUnknown.
    static constexpr int kCablesTubeUnknown = -1;
    int cablesTube = kCablesTubeUnknown;
    RigCableNodeElemData cableMap;
    CRigData* rig = nullptr;
    bool usePreBend = false;
    bool includeForestay = true;
    bool includeBackstay = true;
    bool includeShrouds = true;
    bool includeGaff = false;
    bool freeSpreaderRotation = true;
    bool includeVang = true;
    bool includeFullBoom = true;
    int numSteps = 100;
    int numIters = 10;
    double damping = 10.0;
    double minErr = 1e-5;
    int smoothingIter = 25;
    double segmentLength = 1.0;
    double maxDisp = 0.0;
    Point3d maxDispPos;
    Point3d backstayChainPlatePos;
    double forestayAppliedLoad = 0.0;
    double backstayAppliedLoad = 0.0;
    double spreaderAppliedLoad = 0.0;
    double spinHalyardAWS = 0.0;
    double spinHalyardArea = 0.0;
    double spinAWA = 0.0;
    double spinPoleAngle = 0.0;
    bool spinIncludePole = false;
    double heel = 0.0;
    Point3d heelingRefPos;
    std::vector<CBeamAnalysisMastData> mastData;
    bool includeSailForces = false;
    bool includeWeightForces = false;
    bool includeExternalForces = false;
    double totalWeight = 0.0;
    double totalMastSailForce = 0.0;
    double inertialSternAcc = 0.0;
    double inertialLoA = 1.0;
    double inertialPitchAcc = 0.0;
    double inertialPitchAngle = 0.0;
    double inertialPitchPeriod = 0.0;
    InertialLoadType_t inertialLoadType = SternAcceleration;
    bool includeInertialLoads = false;
    Point3d centerOfMass;
    double baseTuning = 0.0;
    double cableInertiaFactor = 1.0;
    double bucklingSafetyFactor = 1.0;
    Point3d sheetLoad;
    Point3d vangLoad;
    Point3d outhaulLoad;
    // Absent until the solver or an archive supplies them; 2n doubles when present.
    std::optional<std::vector<double>> bucklingResults;
    std::vector<double> bucklingBlock2;
    int bucklingResultCount = 0;
    int bucklingResultsIndex = 0;
    std::vector<HalyardLock> halyardLocks;
    bool defaultLocked = false;
    bool defaultLockedAtMast = false;
    bool lockPointsMissing = false;
    bool hasResults = false;
    bool hasStressResults = false;
    bool isBucklingAnalysis = false;
    double bucklingLoadIncrement = 0.01;
    double finalBucklingLoad = 0.0;
    Point3d spinHalyardLoad;
    Point3d spinTackLoad;
    Point3d spinPoleLoad;
    double spinSheetLoad = 0.0;
    double spinGuyLoad = 0.0;
    std::vector<std::pair<Point3d, double>> reactionForces;
    Point3d windVel;
    std::vector<ORCSpiParameters> spiTable;
};
