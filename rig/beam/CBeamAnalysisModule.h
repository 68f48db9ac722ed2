// The older form of the rig's beam and cable model that older documents hold: one
// mast as a flat list of nodes and elements addressed by index, with its stays,
// shrouds, extra stays, spar panels, tuning, applied and sail loads and the results
// of one solve. Metres, newtons, radians.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/CableProperties.h"
#include "rig/beam/BeamElem.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/ShroudCables.h"
#include "rig/library/BeamMaterial.h"
#include "rig/library/CompositeMaterial.h"

#include <deque>
#include <vector>

class CArchive;
class CRigData;
class MeshWriter;

class CBeamAnalysisModule : public CObject {
    DECLARE_SERIAL(CBeamAnalysisModule)

public:
    // The main stays the object holds.
    static const int NUM_STAYS;
    // The version the tuning record writes.
    static const int TUNING_FILE_VER;

    // Only the forestay and backstay have wires here; the rest are load vectors.
    enum StayType : int { Forestay = 0, Backstay = 1, Vang = 2, Sheet = 3, Outhaul = 4 };

    // A model node, or a solved one (its load then the solved load).
    struct MastNode {
        Point3d position;
        Point3d rotation;
        Point3d load;
        Point3d moment;
        bool supported = false;
        // 2 for a node read in the current form, 1 for an old one or one made here.
        int version = 1;
    };

    // The section and material of one spar panel.
    struct MastPanel {
        MastPanel();
        BeamMaterial material;
        double wallThickness = 0.0;
        // Torsion constant, lateral and longitudinal second moments of area, m4.
        Point3d inertias{0.00003, 0.00002, 0.00001};
        double area = 0.005;
        // Copied, not stored.
        bool flag0 = false;
        bool flag1 = false;
        CompositeMaterial longitudinalComposite;
        CompositeMaterial transverseComposite;
        double sectionSize0 = 0.2;
        double sectionSize1 = 0.1;
        CString sectionShape;
    };

    // The nodes of one spreader: both tips, the two mast nodes where the diagonals from
    // below end (the second tip's side first) and the mast node at the root.
    struct SpreaderNodes {
        int tip0 = -1;
        int tip1 = -1;
        int diagonalEnd1 = -1;
        int diagonalEnd0 = -1;
        int root = -1;
    };

    // The elements of one shroud level; a forward diagonal uses the last two.
    struct ShroudElems {
        int verticalLeeward = -1;
        int verticalWindward = -1;
        int diagonalLeeward = -1;
        int diagonalWindward = -1;
    };

    struct SpreaderElems {
        std::vector<int> windward;
        std::vector<int> leeward;
    };

    struct ExtraStayData {
        int upperNode = -1;
        double value = 0.0;
        Point3d upperPoint;
        bool flag = false;
        Point3d lowerPoint;
        int lowerNode = -1;
        CString name;
        int index = -1;
        std::vector<int> nodes;
        std::vector<int> elements;
    };

    struct DiamondData {
        double values[3] = {0.0, 0.0, 0.0};
        Point3d points[3];
        int ints[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        CString name;
        int index = -1;
        std::vector<int> elements;
    };

    CBeamAnalysisModule();
    // Copies the model, its loads and results, its stays and shrouds, the gooseneck and
    // buckling factors and the rig it refers to; the extra stays, their records, the
    // diamond records and the forward diagonal records start empty.
    CBeamAnalysisModule(const CBeamAnalysisModule& other);
    CBeamAnalysisModule& operator=(const CBeamAnalysisModule&) = delete;
    ~CBeamAnalysisModule() override = default;

    CRigData* GetRig() const { return m_rig; }
    void SetRig(CRigData* rig) { m_rig = rig; }
    void SetUsePreBend(bool u) { m_usePreBend = u; }
    // The iterations first, then the load steps (the stored form has them the other
    // way round).
    void SetAnalysisSettings(int iterations, int steps)
    {
        m_iterations = iterations;
        m_steps = steps;
    }
    double GetMaxDisp() const { return m_maxDisp; }
    Point3d GetMaxDispPos() const { return m_maxDispPos; }
    void SetBackstayChainPlatePos(const Point3d& p) { m_backstayChainPlatePos = p; }
    double GetForestayAppliedLoad() const { return m_forestayAppliedLoad; }
    void SetForestayAppliedLoad(double n) { m_forestayAppliedLoad = n; }
    double GetBackstayAppliedLoad() const { return m_backstayAppliedLoad; }
    void SetBackstayAppliedLoad(double n) { m_backstayAppliedLoad = n; }
    double GetSpreaderAppliedLoad() const { return m_spreaderAppliedLoad; }
    void SetSpreaderAppliedLoad(double n) { m_spreaderAppliedLoad = n; }
    Point3d GetBoomAppliedLoad() const { return m_boomAppliedLoad; }
    void SetBoomAppliedLoad(const Point3d& p) { m_boomAppliedLoad = p; }
    Point3d GetDiagAppliedLoad() const { return m_diagonalAppliedLoad; }
    void SetDiagonalAppliedLoad(const Point3d& p) { m_diagonalAppliedLoad = p; }
    Point3d GetMastTopAppliedLoad() const { return m_mastTopAppliedLoad; }
    void SetMastTopAppliedLoad(const Point3d& p) { m_mastTopAppliedLoad = p; }
    double GetHeel() const { return m_heel; }
    void SetHeel(double h) { m_heel = h; }
    bool GetCompositeAnalysis() const { return m_compositeAnalysis; }
    void SetCompositeAnalysis(bool c) { m_compositeAnalysis = c; }
    bool GetLongTranMats() const { return m_longTranMats; }
    void SetLongTranMats(bool l) { m_longTranMats = l; }
    bool GetUseCustomElemArea() const { return m_useCustomElemArea; }
    void SetUseCustomElemArea(bool u) { m_useCustomElemArea = u; }
    double GetCableInertiaFactor() const { return m_cableInertiaFactor; }
    void SetCableInertiaFactor(double f) { m_cableInertiaFactor = f; }
    double GetGooseNeckInertiaFactor() const { return m_gooseneckInertiaFactor; }
    void SetGooseNeckInertiaFactor(double f) { m_gooseneckInertiaFactor = f; }
    double getBucklingSafetyFactor() const { return m_bucklingSafetyFactor; }
    void setBucklingSafetyFactor(double f) { m_bucklingSafetyFactor = f; }
    double GetBaseTuning() const { return m_baseTuning; }
    void SetBaseTuning(double t) { m_baseTuning = t; }
    bool GetIncludeSailForces() const { return m_includeSailForces; }
    bool GetIncludeWeightForces() const { return m_includeWeightForces; }
    bool GetIncludeExternalForces() const { return m_includeExternalForces; }
    Point3i GetMastStepConstraints() const { return m_mastStepConstraints; }
    void SetMastStepConstraints(const Point3i& c) { m_mastStepConstraints = c; }
    Point3d GetCenterOfMass() const { return m_centerOfMass; }
    double GetTotalWeight() const { return m_totalWeight; }
    std::vector<ExtForcePnt>& GetExternalForcesList() { return m_extForces; }
    double GetDispFoot() const { return m_dispFoot; }
    void SetDispFoot(double d) { m_dispFoot = d; }
    double GetDispJack() const { return m_dispJack; }
    void SetDispJack(double d) { m_dispJack = d; }
    double GetDispCollar() const { return m_dispCollar; }
    void SetDispCollar(double d) { m_dispCollar = d; }
    MastPanel* GetBoomPanel() { return &m_boomPanel; }
    MastPanel* GetSpreaderPanel() { return &m_spreaderPanel; }
    MastPanel* GetCranePanel() { return &m_cranePanel; }
    MastPanel* GetBuryPanel() { return &m_buryPanel; }
    void SetBoomProp(const MastPanel& p) { m_boomPanel = p; }
    void SetSpreaderProp(const MastPanel& p) { m_spreaderPanel = p; }
    void SetCraneProp(const MastPanel& p) { m_cranePanel = p; }
    void SetBuryProp(const MastPanel& p) { m_buryPanel = p; }
    int GetNumShrouds() const { return static_cast<int>(m_shrouds.size()); }
    int GetNumExtraStays() const { return static_cast<int>(m_extraStays.size()); }
    int GetNumMastPanels() const { return static_cast<int>(m_mastPanels.size()); }
    bool GetHasResults() const { return !m_resultNodes.empty(); }
    bool HasForestay() const { return !m_forestayElements.empty(); }
    // A collar node that is not the mast base node.
    bool HasCollar() const { return m_collarNode >= 0 && m_collarNode != m_mastBaseNode; }
    bool CheckValid() const { return true; }

    // Null outside the list.
    MastPanel* GetPanel(int n);
    void SetPanelProp(int n, const MastPanel& p);
    // The forestay or backstay; null for the sail controls.
    CableProperties* GetCableProperties(StayType t);
    // Location l of shroud level n; null outside the levels or past location 3.
    CableProperties* GetCableProperties(ShroudCables::Loc l, int n);
    // Extra stay n; null outside the list.
    CableProperties* GetCableProperties(int n);
    void SetAllStayDiameter(double d);
    void SetAllShroudDiameter(double d);
    void SetAllShrouds(const CableProperties& c);
    void SetAllStays(const CableProperties& c);
    // "Forestay", "Backstay", "Vang", "Sheet", "Outhaul"; empty for any other value.
    static CString GetStayText(StayType t);

    // Size the shroud and extra stay lists from the rig (and take an older model's
    // wires and tuning over), the mast panel list (and the older model's panels), and
    // the external forces (and the older model's forces and applied loads). The rig
    // must be set.
    void InitCables(const CBeamAnalysisModule* old = nullptr);
    void InitPanels(const CBeamAnalysisModule* old = nullptr);
    void InitExternals(const CBeamAnalysisModule* old = nullptr);

    // Schema 22; reading appends to the lists of a freshly made object.
    void Serialize(CArchive& ar) override;
    // The tuning of the stays, shrouds and extra stays alone, version 4, with no class
    // record. Records naming more stays or shroud levels than the object holds have
    // the surplus read and dropped.
    void SerializeTuningSettings(CArchive& ar);

    // Loads, tensions, checks, node operations and drawing of a built or loaded model.
    Point3d GetLoadCollar();
    Point3d GetLoadBackstayChainPlate();
    Point3d GetLoadForestayChainPlate();
    Point3d GetLoadBase();
    double GetCableTension(StayType t, bool& valid);
    double GetCableTension(ShroudCables::Loc l, int n, bool leeward, bool& valid);
    double GetExtraCableTension(int n, bool& valid);
    double GetDiamondCableTension(int n, int k, bool leeward);
    double GetPanelTension(int n);
    double GetSpreaderTension(int n, bool leeward);
    Point3d GetPortShroudBaseLoad();
    Point3d GetStarboardShroudBaseLoad();
    double GetShroudBaseLoad();
    CableProperties* GetShroudData(int n, CString& name, double& value);
    CableProperties* GetExtraStayData(int n, CString& name, double& value);
    bool CheckRigValid(bool checkBoom, bool checkShroud, bool checkForestay);
    static bool CheckValidVal(double x);
    bool GetVengValid();
    bool GetSheetValid();
    double GetMastLength();
    double GetForestayLength();
    double GetMaxDispDistance();
    void DrawNodesGL(bool drawLoads, bool fitToSize);
    void DrawDisplacedNodesGL(bool drawLoads, double scale, bool fitToSize, bool markCompressedCables);
    void DrawDisplacementsGL(double scale, double lineWidth, bool fitToSize);
    void DrawDisplacements(MeshWriter& writer, double scale);
    Point3d get_boom_end_applied_load() const { return m_boomAppliedLoad; }

protected:
    // Called by the builder once the elements are in place; nothing to do here.
    void apply_mast_properties() {}
    void apply_heel();
    Point3d get_elem_tension(int i);
    double get_forestay_tension();
    Point3d get_forestay_applied_load();
    Point3d get_backstay_applied_load(Point3d& moment);
    int get_mast_panel(int a, int b);
    int get_closest_node(const Point3d& p);
    Point3d get_corresponding_point(Point3d* pts, int n, const Point3d& p);
    void swap_node(int a, int b);
    static bool swap_test(const MastNode& a, const MastNode& b);

    // The shroud level count the rig asks for.
    int RigShroudLevels(bool withForwardDiagonal) const;
    int RigExtraStayCount() const;

    CRigData* m_rig = nullptr;
    int m_mastIndex = 0;
    bool m_usePreBend = false;
    int m_steps = 0;
    int m_iterations = 0;
    std::vector<MastNode> m_nodes;
    std::vector<MastNode> m_resultNodes;
    std::vector<BeamElem> m_elements;
    double m_maxDisp = 0.0;
    Point3d m_maxDispPos;
    Point3d m_backstayChainPlatePos;
    double m_forestayAppliedLoad = 0.0;
    double m_backstayAppliedLoad = 0.0;
    double m_spreaderAppliedLoad = 0.0;
    Point3d m_boomAppliedLoad;
    Point3d m_diagonalAppliedLoad;
    Point3d m_mastTopAppliedLoad;
    double m_heel = 0.0;
    CableProperties m_stays[2];
    std::vector<ShroudCables> m_shrouds;
    std::vector<CableProperties> m_extraStays;
    // Key nodes, in their stored order.
    int m_boomNode = -1;
    int m_reservedNode0 = -1;
    int m_mastTopNode = -1;
    int m_forestayNode = -1;
    int m_shroudHeadNode0 = -1;
    int m_shroudHeadNode1 = -1;
    int m_mastBaseNode = 0;
    int m_forestayBaseNode = -1;
    int m_reservedNode1 = -1;
    int m_vangBoomNode = -1;
    int m_vangMastNode = -1;
    int m_sheetDeckNode = -1;
    int m_sheetBoomNode = -1;
    int m_shroudTopNode = -1;
    int m_luffEndNode = -1;
    std::vector<ExtraStayData> m_extraStayData;
    std::vector<SpreaderNodes> m_spreaderNodes;
    std::vector<DiamondData> m_diamonds;
    std::deque<int> m_forestayNodes;
    std::vector<int> m_mastNodes;
    std::deque<ShroudElems> m_shroudElems;
    std::vector<ShroudElems> m_fwdDiagonalElems;
    std::vector<int> m_forestayElements;
    std::vector<int> m_mastElements;
    int m_baseElement = -1;
    int m_backstayElement = -1;
    int m_vangElement = -1;
    int m_sheetElement = -1;
    bool m_useCustomElemArea = true;
    bool m_compositeAnalysis = false;
    bool m_longTranMats = false;
    std::vector<SpreaderElems> m_spreaderElems;
    std::vector<ExtForcePnt> m_extForces;
    std::vector<MastPanel> m_mastPanels;
    MastPanel m_cranePanel;
    MastPanel m_boomPanel;
    MastPanel m_spreaderPanel;
    MastPanel m_buryPanel;
    double m_cableInertiaFactor = 1.0;
    double m_gooseneckInertiaFactor = 1.0;
    double m_bucklingSafetyFactor = 1.0;
    int m_collarNode = -1;
    double m_baseTuning = 0.0;
    bool m_includeSailForces = false;
    bool m_includeWeightForces = false;
    bool m_includeExternalForces = false;
    double m_totalWeight = 0.0;
    double m_totalMastSailForce = 0.0;
    Point3i m_mastStepConstraints;
    Point3d m_centerOfMass;
    double m_dispFoot = 0.0;
    double m_dispJack = 0.0;
    double m_dispCollar = 0.0;
    Point3d m_sheetLoad;
    Point3d m_vangLoad;
    Point3d m_outhaulLoad;
};

// The module's record forms. Writers raise the read-only archive error on a loading
// archive, readers the write-only one on a storing archive.
CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::MastNode& n);
CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::MastNode& n);
CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::SpreaderNodes& n);
CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::SpreaderNodes& n);
CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::ShroudElems& e);
CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::ShroudElems& e);
CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::ExtraStayData& d);
CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::ExtraStayData& d);
CArchive& operator<<(CArchive& ar, const CBeamAnalysisModule::DiamondData& d);
CArchive& operator>>(CArchive& ar, CBeamAnalysisModule::DiamondData& d);
