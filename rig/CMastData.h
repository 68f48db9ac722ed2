// One extra mast of a rig (a mizzen or any mast after the main mast): its dimensions
// and position, section list, bend curves and bend-state tubes, boom, shrouds,
// diagonals, runners, spreaders, diamonds, jumpers, gaff, forestays, flicker and
// section library names. The rig delegates its queries for mast n > 0 to it.
// Lengths are model units; x runs aft, y to starboard, z up; mast-local points are
// relative to the mast foot.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/ActiveMast.h"
#include "rig/CFlickerData.h"
#include "rig/CRigCheckStay.h"
#include "rig/BoomFittings.h"
#include "rig/CRigDataNotes.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/MastSection.h"
#include "rig/MastTube.h"
#include "rig/RigCable.h"

#include <vector>

class BezierChain;
class CArchive;
class CEditableCurve;
class MeshWriter;
class CForeTriangle;
class CRigData;
class CRigDiamond;
class CRigGaff;
class CRigSpreader;
namespace shroudwires {
struct Layout;
}

class CMastData : public CObject {
    DECLARE_SERIAL(CMastData)

public:
    // 0 rectangular (drawn as a box), anything else oval.
    using boom_section_t = int;

    CMastData();
    // The dimensions, fittings and curves; boom angles 0 and the rest at its defaults.
    CMastData(const CMastData& other);
    CMastData& operator=(const CMastData&) = delete;
    ~CMastData() override;

    // Schema 22; every older schema from 0 on is read.
    void Serialize(CArchive& ar) override;

    // The dimensions and the maximum-bend curve of another mast; the tubes are not
    // marked (a caller that needs fresh geometry calls SetGeomDirty).
    void CopySimple(const CMastData& other);
    // This mast becomes a copy of the rig's main mast; its offset stays.
    void CopyMainMastData(CRigData& rig);

    // --- Members ------------------------------------------------------------------
    int GetMastBase() const { return m_mastBase; }
    void SetMastBase(int v) { m_mastBase = v; }
    int GetMastOffset() const { return m_mastOffset; }
    void SetMastOffset(int v) { m_mastOffset = v; }
    int GetMastHeight() const { return m_mastHeight; }
    void SetMastHeight(int v);
    int GetMastRake() const { return m_mastRake; }
    void SetMastRake(int v) { m_mastRake = v; SetGeomDirty(); }
    ActiveMast GetActiveMast() const { return m_activeMast; }
    void SetActiveMast(ActiveMast s) { m_activeMast = s; }
    std::vector<mastSection>& GetMastSections() { return m_sections; }
    int GetBoomLength() const { return m_boomLength; }
    void SetBoomLength(int v) { m_boomLength = v; }
    Point2i GetBoomSection() const { return m_boomSection; }
    void SetBoomSection(Point2i v) { m_boomSection = v; }
    boom_section_t GetBoomCrossSection() const { return m_boomCrossSection; }
    void SetBoomCrossSection(boom_section_t v) { m_boomCrossSection = v; }
    int GetBoomHeight() const { return m_boomHeight; }
    void SetBoomHeight(int v);
    double GetBoomAngle() const { return m_boomAngle; }
    void SetBoomAngle(double v) { m_boomAngle = v; }
    double GetBoomAngleVert() const { return m_boomAngleVert; }
    void SetBoomAngleVert(double v) { m_boomAngleVert = v; }
    int GetBackstayPosition() const { return m_backstayPosition; }
    void SetBackstayPosition(int v) { m_backstayPosition = v; }
    int GetCraneLength() const;
    int GetCraneLengthValue() const { return m_craneLength; }
    void SetCraneLength(int v) { m_craneLength = v; }
    bool GetRunnerHasCrane() const { return m_mainRunner.GetCraneLength() > 0; }
    bool GetHasBackstay() const { return m_hasBackstay; }
    void SetHasBackstay(bool v) { m_hasBackstay = v; }
    bool GetHasMizzenStay() const { return m_hasBackstay; }
    void SetHasMizzenStay(bool v) { m_hasBackstay = v; }
    int GetMaxP() const { return m_P; }
    void SetMaxP(int v) { m_P = v; SetGeomDirty(); }
    int GetMaxE() const { return m_E; }
    void SetMaxE(int v) { m_E = v; SetGeomDirty(); }
    CEditableCurve* GetMastBendDataXZ() { return m_curveMax; }
    CEditableCurve* GetMastBendDataYZ() { return m_curveLateral; }
    CEditableCurve* GetMastBendDataPreXZ() { return m_curvePre; }
    polyLine3i& GetMastBendDataMed() { return m_mediumBend; }
    std::vector<CRigSpreader*>& GetSpreaders() { return m_spreaders; }
    int GetShroudHeight() const { return m_shroudHeight; }
    void SetShroudHeight(int v) { m_shroudHeight = v; }
    int GetShroudTopOffset() const { return m_shroudTopOffset; }
    void SetShroudTopOffset(int v) { m_shroudTopOffset = v; }
    int GetShroudBaseHalfWidth() const { return m_shroudBaseHalfWidth; }
    void SetShroudBaseHalfWidth(int v) { m_shroudBaseHalfWidth = v; }
    int GetShroudBaseHeight() const { return m_shroudBaseHeight; }
    void SetShroudBaseHeight(int v) { m_shroudBaseHeight = v; }
    int GetShroudBaseOffset() const { return m_shroudBaseOffset; }
    void SetShroudBaseOffset(int v) { m_shroudBaseOffset = v; }
    int GetDiagBaseHalfWidth() const { return m_diagBaseHalfWidth; }
    void SetDiagBaseHalfWidth(int v) { m_diagBaseHalfWidth = v; SetGeomDirty(); }
    int GetDiagBaseHeight() const { return m_diagBaseHeight; }
    void SetDiagBaseHeight(int v) { m_diagBaseHeight = v; SetGeomDirty(); }
    int GetDiagBaseOffset() const { return m_diagBaseOffset; }
    void SetDiagBaseOffset(int v) { m_diagBaseOffset = v; SetGeomDirty(); }
    int GetFwdDiagBaseHalfWidth() const { return m_fwdDiagBaseHalfWidth; }
    void SetFwdDiagBaseHalfWidth(int v) { m_fwdDiagBaseHalfWidth = v; SetGeomDirty(); }
    int GetFwdDiagBaseHeight() const { return m_fwdDiagBaseHeight; }
    void SetFwdDiagBaseHeight(int v) { m_fwdDiagBaseHeight = v; SetGeomDirty(); }
    int GetFwdDiagBaseOffset() const { return m_fwdDiagBaseOffset; }
    void SetFwdDiagBaseOffset(int v) { m_fwdDiagBaseOffset = v; SetGeomDirty(); }
    // i outside 0..2: false and (0, 0); setters ignore it.
    bool IncludeInnerCapDiagonal(int i) const { return m_innerCaps.Included(i); }
    void SetIncludeInnerCapDiagonal(int i, bool b) { m_innerCaps.SetIncluded(i, b); }
    Point2i GetInnerCapDiagonalOffset(int i) const { return m_innerCaps.Offset(i); }
    void SetInnerCapDiagonalOffset(int i, Point2i p) { m_innerCaps.SetOffset(i, p); }
    void SetInnerCapDiagonalOffsetX(int i, int x) { m_innerCaps.SetOffsetX(i, x); }
    void SetInnerCapDiagonalOffsetY(int i, int y) { m_innerCaps.SetOffsetY(i, y); }
    CRigCheckStay& GetMainRunner() { return m_mainRunner; }
    int GetRunnerAttachHeight() const { return m_mainRunner.GetAttachHeight(); }
    void SetRunnerAttachHeight(int v) { m_mainRunner.SetAttachHeight(v); SetGeomDirty(); }
    int GetRunnerChainDist() const { return m_mainRunner.GetChainplateMastDist(); }
    void SetRunnerChainDist(int v) { m_mainRunner.SetChainplateMastDist(v); SetGeomDirty(); }
    int GetRunnerChainOffset() const { return m_mainRunner.GetChainplateWidth(); }
    void SetRunnerChainOffset(int v) { m_mainRunner.SetChainplateWidth(v); SetGeomDirty(); }
    int GetRunnerChainHeight() const { return m_mainRunner.GetChainplateHeight(); }
    void SetRunnerChainHeight(int v) { m_mainRunner.SetChainplateHeight(v); SetGeomDirty(); }
    int GetCheckstayAttachHeight() const { return m_mainRunner.GetCheckAttachHeight(); }
    void SetCheckstayAttachHeight(int v) { m_mainRunner.SetCheckAttachHeight(v); SetGeomDirty(); }
    int GetCheckStayAttachDistance() const { return m_mainRunner.GetCheckAttachDist(); }
    void SetCheckStayAttachDistance(int v) { m_mainRunner.SetCheckAttachDist(v); SetGeomDirty(); }
    bool GetIncludeCheckStay() const { return m_mainRunner.GetIncludeCheck(); }
    void SetIncludeCheckStay(bool v) { m_mainRunner.SetIncludeCheck(v); SetGeomDirty(); }
    int GetRunnerDeflector() const { return m_mainRunner.GetRunnerDeflector(); }
    void SetRunnerDeflector(int v) { m_mainRunner.SetRunnerDeflector(v); SetGeomDirty(); }
    int GetRunnerCheckstayDeflector() const { return m_mainRunner.GetCheckstayDeflector(); }
    void SetRunnerCheckstayDeflector(int v) { m_mainRunner.SetCheckstayDeflector(v); SetGeomDirty(); }
    std::vector<CRigDiamond*>& GetDiamonds() { return m_diamonds; }
    std::vector<CRigDiamond*>& GetJumpers() { return m_jumpers; }
    CRigGaff* GetGaffData() { return m_gaff; }
    std::vector<CForeTriangle*>& GetForestays() { return m_forestays; }
    int GetNumForestays() const { return static_cast<int>(m_forestays.size()); }
    // Null when i is outside the list.
    CRigSpreader* GetSpreader(int i) const;
    CRigDiamond* GetDiamond(int i) const;
    CRigDiamond* GetJumper(int i) const;
    CForeTriangle* GetForestay(int i) const;
    // A new stay named "Stay %d" with the new count, linked to this mast.
    CForeTriangle* AddForestay();
    // Removes stay i from the list without destroying it; a bad index does nothing.
    void DeleteForestay(int i);
    Point2d GetVengOffset() const { return m_vangOffset; }
    void SetVengOffset(Point2d v) { m_vangOffset = v; }
    double GetSheetBoomOffset() const { return m_sheetBoomOffset; }
    void SetSheetBoomOffset(double v) { m_sheetBoomOffset = v; }
    Point3d GetSheetHullOffset() const { return m_sheetHullOffset; }
    void SetSheetHullOffset(Point3d v) { m_sheetHullOffset = v; }
    Point2d GetBackstayOffset() const { return m_backstayOffset; }
    void SetBackstayOffset(Point2d v) { m_backstayOffset = v; }
    double GetMastCollarHeight() const { return m_mastCollarHeight; }
    void SetMastCollarHeight(double v) { m_mastCollarHeight = v; }
    int GetPinOffset() const { return m_pinOffset; }
    void SetPinOffset(int v) { m_pinOffset = v; }
    int GetSplitDistance() const { return m_splitDistance; }
    void SetSplitDistance(int v) { m_splitDistance = v; }
    std::vector<CRigCheckStay>& GetExtraCheckStays() { return m_extraCheckStays; }
    bool GetShowCrane() const { return m_showCrane; }
    Point3i GetDhowTack() const { return m_dhowTack; }
    void SetDhowTack(Point3i v) { m_dhowTack = v; }
    double GetDhowRake() const { return m_dhowRake; }
    void SetDhowRake(double v) { m_dhowRake = v; }
    CFlickerData& GetFlicker() { return m_flicker; }
    bool GetHasFishermanStay() const { return m_hasFishermanStay; }
    void SetHasFishermanStay(bool v) { m_hasFishermanStay = v; }
    int GetFishermanHeadOffset() const { return m_fishermanHeadOffset; }
    void SetFishermanHeadOffset(int v) { m_fishermanHeadOffset = v; }
    int GetFishermanLowerAttach() const { return m_fishermanLowerAttach; }
    void SetFishermanLowerAttach(int v) { m_fishermanLowerAttach = v; }
    bool GetHasFishermanChainplate() const { return m_hasFishermanChainplate; }
    void SetHasFishermanChainplate(bool v) { m_hasFishermanChainplate = v; }
    int GetRotationOffset() const { return m_rotationOffset; }
    void SetRotationOffset(int v) { m_rotationOffset = v; }
    // Degrees.
    double GetRotationAngle() const { return m_rotationAngle; }
    void SetRotationAngle(double v) { m_rotationAngle = v; }
    CRigDataNotes& GetNotes() { return m_notes; }
    CString GetMastSectionLibName() const { return m_mastSectionLibName; }
    void SetMastSectionLibName(const CString& v) { m_mastSectionLibName = v; }
    CString GetBoomSectionLibName() const { return m_boomSectionLibName; }
    void SetBoomSectionLibName(const CString& v) { m_boomSectionLibName = v; }
    CString GetCraneSectionLibName() const { return m_craneSectionLibName; }
    void SetCraneSectionLibName(const CString& v) { m_craneSectionLibName = v; }
    bool GetRigUseSectionLib() const { return m_useSectionLib; }
    void SetRigUseSectionLib(bool v) { m_useSectionLib = v; }

    // --- Sections ------------------------------------------------------------------
    void SetMastDim(int longitudinal, int transverse);
    void MakeDefaultSectionList();
    int GetMastDimLong() const;
    int GetMastDimTran() const;
    // -1 when the list is empty or i is outside it.
    int GetMastSectionLong(int i) const;
    int GetMastSectionTran(int i) const;
    // At a height (library entry, or the section list over the raked height); -1 when
    // there is none.
    int GetMastSectionLongAt(int height) const;
    int GetMastSectionTranAt(int height) const;

    // --- Geometry (CMastDataGeometry.cpp) --------------------------------------------
    void SetGeomDirty();
    // Whether the tube of a state waits for its rebuild (nothing is rebuilt here).
    bool IsTubeDirty(ActiveMast s) const
    {
        return s == MAST_PRE_BEND ? m_tubePre.dirty : s == MAST_MID_BEND ? m_tubeMid.dirty : m_tubeMax.dirty;
    }
    int GetBoomPos() const { return m_boomHeight + m_mastBase; }
    // asin(rake / height); exactly 0 for a zero rake.
    double GetMastAngle() const;
    // Rake = sin(angle) x height, truncated.
    void SetMastAngle(double angle);
    void calculate_medium_bend();
    MastTube& GetMastTubeMax();
    MastTube& GetMastTubePre();
    MastTube& GetMastTubeMid();
    BezierChain* GetMastCurveXZ();
    BezierChain* GetMastCurveYZ();
    BezierChain* GetMastCurvePreXZ();
    // Into the tube (valid until it is rebuilt), or null with count 0.
    Point3i* GetMastPointsFromBase(ActiveMast s, int& count);
    Point3i* GetActiveMastPointsFromBase(int& count) { return GetMastPointsFromBase(m_activeMast, count); }
    // New arrays (the caller frees them) merging a fore-and-aft chain and the lateral
    // chain at step 0.05: the chain with more samples gives the heights (ties: the
    // fore-and-aft chain); null with count 0 when neither has samples.
    Point3i* GetMastMaxPoints(int& count);
    Point3i* GetMastPrePoints(int& count);
    // The medium bend points, recalculated, with the lateral chain's offset as y; null
    // when there are none.
    Point3i* GetMastMediumPoints(int& count);
    Point3i GetMastPositionAt(int height, bool fromBoom, ActiveMast s);
    Point3i GetMastPositionAt(int height, bool fromBoom) { return GetMastPositionAt(height, fromBoom, m_activeMast); }
    // Mast-local: no mast offset is added.
    Point3i GetMastPositionAt(int height, double t, bool fromBoom);
    Point3i GetMastPositionAtCentreline(int height, bool fromBoom, ActiveMast s);
    Point3i GetMastPositionAtFwdFace(int height, bool fromBoom, ActiveMast s);
    Point3i GetBoomPosition(ActiveMast s) { return GetMastPositionAt(0, true, s); }
    Point3i GetBoomPosition() { return GetBoomPosition(m_activeMast); }
    Point3i GetMainHoistPosition(int hoist, int tack, ActiveMast s);
    Point3i GetMastTop();
    void GetBoundingBox(Point3i& min, Point3i& max) const;
    void GetMastRotationAxis(Point3i& foot, Point3i& top);
    void GetRotationRealLocation(Point3i& p);
    void GetRotationBackwardsLocation(Point3i& p);
    Point3i GetBoomEnd();
    Point3i GetSheetBoomPos(bool rotated);
    Point3i GetVangBoomPos(bool rotated);
    Point3i GetSheetHullPos();
    Point3i GetVangPos();
    int GetVengLength();

    void UpdateOffsetsToMastCentreReference();

    // --- Wires (CMastDataCables.cpp): new lists, pairs starboard first ---------------
    // The shrouds and diagonals at the spreaders, the inner cap diagonals, then the
    // cap shrouds.
    RigCables GetRigCableSpreaders();
    RigCables GetRigCapCables();
    // One list of every diamond's wires, then every jumper's, each sorted by height.
    RigCables GetRigCableDiamonds();
    // A runner set, windward wires first, then their lee twins; nothing without an
    // attach height. number 0 is the main runner, n > 0 extra runner n.
    RigCables GetRigCableRunners(CRigCheckStay stay, int number, bool starboardTack);
    // The mast's own wires (spreaders, struts, runners, extra runners, the rig's
    // backstay, inner forestays and gaff halyards of this mast) with the mast index
    // given to unassigned wires and "_M%d" appended to every name.
    RigCables GetRigCables(CRigData& rig, int mastIndex);
    // The bounding box widened by the maximum-bend tube and the spreader wires.
    void GetBoundingBoxMast(Point3i& min, Point3i& max);

    // --- OpenGL drawing (CMastDataDraw.cpp) ----------------------------------------------
    // The mast, turned by its own rotation, with its boom whatever drawBoom says; its
    // vang and sheet only with drawBoom. The model-view matrix is left as found.
    void DrawGL(CRigData* rig, const colourRef& spars, const colourRef& wires, float lineWidth, bool drawBoom,
                bool hasBackstay);
    void DrawDeflectorGL(int height, int length, int offset, Point3i target, const colourRef& spars,
                         const colourRef& wires);

    // --- Mesh output (CMastDataMesh.cpp) -----------------------------------------------
    // Extra mast n (1 for the first): its mast and boom blocks through the rig, then
    // its rigging block "Mizzen%d-rigging" with the crane when it has a mizzen stay.
    void DrawMesh(MeshWriter& w, CRigData* rig, int n);
    // The mast line from given points, without a block, in the writer's mode.
    void DrawMastCurveMesh(MeshWriter& w, Point3i* points, int count);

    // --- Design checks (CMastDataChecks.cpp): append to text, true when they did ----
    bool DoRigDesignAttachmentHeightErrorCheck(CString& text);
    bool DoRigSpreaderDiagonalsErrorCheck(CString& text);
    bool DoRigDiamondCableErrorCheck(CString& text);
    bool DoRigSectionsErrorCheck(CString& text);
    bool DoRigDesignErrorCheck(CString& text);

private:
    void deleteOwned();
    void DrawMastCurveGL(Point3i* points, int count, const colourRef& colour);
    // The centre-line point at a height in the active state, the mast base added.
    Point3i cableMastPoint(int height);
    shroudwires::Layout shroudLayout();
    // Replaces the three bend curves with copies of these.
    void copyCurves(CEditableCurve* curveMax, CEditableCurve* curveLateral, CEditableCurve* curvePre);
    // The plain values both copy forms take: place, size, boom, backstay, crane,
    // collar, shroud top, section list, sheet and vang offsets, dhow, pin, split and
    // rotation.
    void copySharedValues(const CMastData& other);
    void rescaleCurves();
    const class MastPanelSectionInfo* libraryEntry() const;
    void refreshTube(MastTube& tube) const;
    int sectionAt(int height, bool longitudinal) const;
    BoomFittings boomFittings();

    int m_mastBase = 0;
    int m_mastOffset = 500000;
    int m_mastHeight = 1520000;
    int m_mastRake = 0;
    ActiveMast m_activeMast = MAST_MAX_BEND;
    std::vector<mastSection> m_sections;
    int m_boomLength = 540000;
    Point2i m_boomSection{10000, 10000};
    boom_section_t m_boomCrossSection = 0;
    int m_boomHeight = 40000;
    double m_boomAngle = 0.0;
    double m_boomAngleVert = 0.0;
    int m_backstayPosition = 100000;
    int m_craneLength = 10000;
    bool m_hasBackstay = true;
    int m_P = 0;
    int m_E = 0;
    CEditableCurve* m_curveMax = nullptr;
    CEditableCurve* m_curveLateral = nullptr;
    CEditableCurve* m_curvePre = nullptr;
    polyLine3i m_mediumBend;
    std::vector<CRigSpreader*> m_spreaders;
    int m_shroudHeight = 1520000;
    int m_shroudTopOffset = 0;
    int m_shroudBaseHalfWidth = 0;
    int m_shroudBaseHeight = 0;
    int m_shroudBaseOffset = 0;
    int m_diagBaseHalfWidth = 0;
    int m_diagBaseHeight = 0;
    int m_diagBaseOffset = 0;
    int m_fwdDiagBaseHalfWidth = 0;
    int m_fwdDiagBaseHeight = 0;
    int m_fwdDiagBaseOffset = 0;
    InnerCapDiagonals m_innerCaps;
    CRigCheckStay m_mainRunner;
    std::vector<CRigDiamond*> m_diamonds;
    std::vector<CRigDiamond*> m_jumpers;
    CRigGaff* m_gaff = nullptr;
    std::vector<CForeTriangle*> m_forestays;
    Point2d m_vangOffset{0.0, 0.0};
    double m_sheetBoomOffset = 0.0;
    Point3d m_sheetHullOffset{0.0, 0.0, 0.0};
    Point2d m_backstayOffset{0.0, 0.0};
    double m_mastCollarHeight = 0.0;
    int m_pinOffset = 0;
    int m_splitDistance = 0;
    std::vector<CRigCheckStay> m_extraCheckStays;
    bool m_showCrane = false;
    Point3i m_dhowTack;
    double m_dhowRake = 0.0;
    CFlickerData m_flicker;
    bool m_hasFishermanStay = false;
    int m_fishermanHeadOffset = 0;
    int m_fishermanLowerAttach = 0;
    bool m_hasFishermanChainplate = false;
    int m_rotationOffset = 0;
    double m_rotationAngle = 0.0;
    MastTube m_tubeMax;
    MastTube m_tubePre;
    MastTube m_tubeMid;
    CRigDataNotes m_notes;
    CString m_mastSectionLibName;
    CString m_boomSectionLibName;
    CString m_craneSectionLibName;
    bool m_useSectionLib = false;
};
