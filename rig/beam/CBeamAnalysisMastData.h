// The structural model's data of one mast: the panels of its mast, spreaders,
// diamonds, jumpers and single spars, how it is held at its step, the loads the user
// puts on it, and the largest displacement of the last solve. Most values are deltas,
// so that one data set can be applied to another as an edit. SI units.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/Delta.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/MastPanel.h"
#include "rig/beam/SpreaderLoad.h"

#include <vector>

class CArchive;
class CRigData;
class Elements;

class CBeamAnalysisMastData : public CObject {
    DECLARE_SERIAL(CBeamAnalysisMastData)

public:
    // How a mast's panels give their sections: 0 material and wall (the section from
    // the spar's dimensions or its design section), 1 a library section, 2 material
    // and section values, 3 stiffness values.
    enum PanelMode : int { MaterialAndWall = 0, LibrarySection = 1, SectionValues = 2, StiffnessValues = 3 };
    // 0 holds the mast's rotation about its axis at the rotation angle; any other
    // value leaves it free.
    enum ZRotationType : int { HeldAtAngle = 0, Free = 1 };

    CBeamAnalysisMastData();
    // Built from the rig for mast m (0 the main mast, n the extra mast n). Without a
    // rig, or for an extra mast the rig lacks, std::out_of_range.
    CBeamAnalysisMastData(CRigData* rig, int m);
    // A copy of `previous` fitted to the rig's spreader, diamond and jumper counts and
    // section names for mast m; the same errors.
    CBeamAnalysisMastData(CRigData* rig, int m, const CBeamAnalysisMastData& previous);
    CBeamAnalysisMastData(const CBeamAnalysisMastData& other);
    CBeamAnalysisMastData& operator=(const CBeamAnalysisMastData& other);
    ~CBeamAnalysisMastData() override = default;
    void CopyFromRef(const CBeamAnalysisMastData& other);

    // Schema 12; reading empties the panel lists and external forces first.
    void Serialize(CArchive& ar) override;

    // One panel per break (collar, boom, spreaders, shroud, in that order, unsorted)
    // and a top panel, each with the solid ellipse of the mast's section at its middle
    // and the default panel's stiffnesses. Without a rig, or for an extra mast the rig
    // lacks, std::out_of_range.
    std::vector<MastPanel> GetDefaultPanels(CRigData* rig) const;
    // Resize a list (count 0 or more) with copies of its first panel, or default
    // panels, and number every panel from 1.
    void SetNumSpreaders(int n);
    void SetNumDiamonds(int n);
    void SetNumJumpers(int n);
    // Appends one line per panel in use whose material or section the libraries lack;
    // true when it appended any.
    bool CheckForMaterialErrors(CString& messages, const Elements& elements);
    // Refreshes every panel's material, section and laminate from the libraries.
    void AssignLibrarySectionProperties();
    // Names every panel's design section after the rig's section names for this mast.
    void InitDesignSectionLib(CRigData& rig);
    // Applies an edit: deltas add, absolute values replace; a data set of another
    // shape replaces everything it carries.
    void ApplyDelta(const CBeamAnalysisMastData& other);
    // The flags of every delta of the data set and of all its panels.
    void InitAllToDelta(bool flag);
    // Marks the results of the listed panels and the gaff and boom out of date.
    void SetResultsDirty();
    bool GetHasExternalLoads() const;

    std::vector<MastPanel>& GetMastPanels() { return mastPanels; }
    std::vector<MastPanel>& GetSpreaderPanels() { return spreaderPanels; }
    std::vector<MastPanel>& GetDiamondPanels() { return diamondPanels; }
    std::vector<MastPanel>& GetJumperPanels() { return jumperPanels; }
    void SetMastPanels(std::vector<MastPanel> p) { mastPanels = std::move(p); }
    void SetSpreaderPanels(std::vector<MastPanel> p) { spreaderPanels = std::move(p); }
    void SetDiamondPanels(std::vector<MastPanel> p) { diamondPanels = std::move(p); }
    void SetJumperPanels(std::vector<MastPanel> p) { jumperPanels = std::move(p); }
    int GetNumMastPanels() const { return static_cast<int>(mastPanels.size()); }
    int GetNumSpreaders() const { return static_cast<int>(spreaderPanels.size()); }
    int GetNumDiamonds() const { return static_cast<int>(diamondPanels.size()); }
    int GetNumJumpers() const { return static_cast<int>(jumperPanels.size()); }
    MastPanel& GetCranePanel() { return cranePanel; }
    MastPanel& GetGaffPanel() { return gaffPanel; }
    MastPanel& GetBoomPanel() { return boomPanel; }
    MastPanel& GetJackyardPanel() { return jackyardPanel; }
    MastPanel& GetTopsailYardPanel() { return topsailYardPanel; }
    void SetCranePanel(const MastPanel& p) { cranePanel = p; }
    void SetGaffPanel(const MastPanel& p) { gaffPanel = p; }
    void SetBoomPanel(const MastPanel& p) { boomPanel = p; }

    int GetMastIndex() const { return mastIndex; }
    void SetMastIndex(int m) { mastIndex = m; }
    bool GetPanelsAreDelta() const { return panelsAreDelta; }
    void SetPanelsAreDelta(bool d) { panelsAreDelta = d; }
    bool GetUseCollarConstraint() const { return useCollarConstraint; }
    void SetUseCollarConstraint(bool u) { useCollarConstraint = u; }
    bool GetFootIsForce() const { return footIsForce; }
    void SetFootIsForce(bool f) { footIsForce = f; }
    bool GetJackIsForce() const { return jackIsForce; }
    void SetJackIsForce(bool f) { jackIsForce = f; }
    Point3i GetMastStepConstraints() const { return mastStepConstraints; }
    void SetMastStepConstraints(const Point3i& c) { mastStepConstraints = c; }
    ZRotationType GetZrotationType() const { return zRotationType; }
    void SetZrotationType(ZRotationType t) { zRotationType = t; }
    double GetZrotationAngle() const { return zRotationAngle.value; }
    void SetZrotationAngle(double a) { zRotationAngle.value = a; }
    double GetMastStepOffset() const { return mastStepOffset.value; }
    void SetMastStepOffset(double v) { mastStepOffset.value = v; }
    double GetShroudLongitudinalOffset() const { return shroudLongitudinalOffset.value; }
    void SetShroudLongitudinalOffset(double v) { shroudLongitudinalOffset.value = v; }
    double GetDispFoot() const { return dispFoot.value; }
    void SetDispFoot(double v) { dispFoot.value = v; }
    double GetDispJack() const { return dispJack.value; }
    void SetDispJack(double v) { dispJack.value = v; }
    double GetDispCollar() const { return dispCollar.value; }
    void SetDispCollar(double v) { dispCollar.value = v; }
    double GetMaxDisp() const { return maxDisp; }
    void SetMaxDisp(double v) { maxDisp = v; }
    Point3d GetMaxDispPos() const { return maxDispPos; }
    void SetMaxDispPos(const Point3d& p) { maxDispPos = p; }
    Point3d GetBoomAppliedLoad() const { return boomAppliedLoad.value; }
    void SetBoomAppliedLoad(const Point3d& p) { boomAppliedLoad.value = p; }
    Point3d GetDiagAppliedLoad() const { return diagonalAppliedLoad.value; }
    void SetDiagonalAppliedLoad(const Point3d& p) { diagonalAppliedLoad.value = p; }
    Point3d GetMastTopAppliedLoad() const { return mastTopAppliedLoad.value; }
    void SetMastTopAppliedLoad(const Point3d& p) { mastTopAppliedLoad.value = p; }
    Point3d GetMastCustomAppliedLoad() const { return mastCustomAppliedLoad.value; }
    void SetMastCustomAppliedLoad(const Point3d& p) { mastCustomAppliedLoad.value = p; }
    double GetMastCustomAppliedLoadHeight() const { return mastCustomAppliedLoadHeight.value; }
    void SetMastCustomAppliedLoadHeight(double h) { mastCustomAppliedLoadHeight.value = h; }
    Point3d GetSheetLoad() const { return sheetLoad.value; }
    void SetSheetLoad(const Point3d& p) { sheetLoad.value = p; }
    Point3d GetVengLoad() const { return vengLoad.value; }
    void SetVengLoad(const Point3d& p) { vengLoad.value = p; }
    Point3d GetOuthaulLoad() const { return outhaulLoad.value; }
    void SetOuthaulLoad(const Point3d& p) { outhaulLoad.value = p; }
    PanelMode GetPanelSectionMode() const { return panelSectionMode; }
    void SetPanelSectionMode(PanelMode m) { panelSectionMode = m; }
    bool GetCompositeBeam() const { return compositeBeam; }
    void SetCompositeBeam(bool c) { compositeBeam = c; }
    bool GetLongTranMats() const { return longTranMats; }
    void SetLongTranMats(bool l) { longTranMats = l; }
    std::vector<ExtForcePnt> GetExtForces() const { return extForces; }
    void SetExtForces(std::vector<ExtForcePnt> f) { extForces = std::move(f); }
    std::vector<SpreaderLoad> GetSpreaderForces() const { return spreaderForces; }
    void SetSpreaderForces(std::vector<SpreaderLoad> f) { spreaderForces = std::move(f); }
    int GetSheetTravellerOffset() const { return sheetTravellerOffset; }
    void SetSheetTravellerOffset(int o) { sheetTravellerOffset = o; }
    bool GetRigUseSectionLib() const { return rigUseSectionLib; }

private:
    // The panels an operation walks: the four lists in order, then crane, gaff, boom,
    // jackyard and topsail yard.
    std::vector<MastPanel*> AllPanels();
    void FitToRig(CRigData* rig, int m);
    bool CheckForMaterialErrors(const MastPanel& panel, CString& messages) const;
    void AssignLibrarySectionProperties(MastPanel& panel);

    std::vector<ExtForcePnt> extForces;
    std::vector<MastPanel> mastPanels;
    std::vector<MastPanel> spreaderPanels;
    std::vector<MastPanel> diamondPanels;
    std::vector<MastPanel> jumperPanels;
    MastPanel cranePanel;
    MastPanel gaffPanel;
    MastPanel boomPanel;
    MastPanel jackyardPanel;
    MastPanel topsailYardPanel;
    int mastIndex = 0;
    bool panelsAreDelta = false;
    bool useCollarConstraint = true;
    bool footIsForce = false;
    bool jackIsForce = false;
    Point3i mastStepConstraints;
    ZRotationType zRotationType = HeldAtAngle;
    Delta<double> zRotationAngle;
    Delta<double> mastStepOffset;
    Delta<double> shroudLongitudinalOffset;
    Delta<double> dispFoot;
    Delta<double> dispJack;
    Delta<double> dispCollar;
    double maxDisp = 0.0;
    Point3d maxDispPos;
    Delta<Point3d> boomAppliedLoad;
    Delta<Point3d> diagonalAppliedLoad;
    Delta<Point3d> mastTopAppliedLoad;
    Delta<Point3d> mastCustomAppliedLoad;
    Delta<double> mastCustomAppliedLoadHeight;
    Delta<Point3d> sheetLoad;
    Delta<Point3d> vengLoad;
    Delta<Point3d> outhaulLoad;
    PanelMode panelSectionMode = MaterialAndWall;
    bool compositeBeam = false;
    bool longTranMats = false;
    std::vector<SpreaderLoad> spreaderForces;
    int sheetTravellerOffset = 0;
    bool rigUseSectionLib = false;
};
