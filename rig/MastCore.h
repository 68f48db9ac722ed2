// What the rig's main mast (CRigData) and each extra mast (CMastData) hold alike: the
// mast's size and boom, section list, bend curves, medium bend and bend-state tubes,
// shroud and diagonal bases, inner cap diagonals, main and extra runners, spreaders,
// diamonds, jumpers, gaff, inner forestays, vang, sheet and backstay offsets, collar,
// dhow tack, pin and split, flicker, fisherman stay, rotation, notes and section
// library names; with the accessors both give alike, their common start, copies and
// end, and the drawing both masts make alike. Each mast keeps its own archive order,
// its defaults that differ, its per-mast queries and the setters that differ.
// Lengths are model units; x runs aft, y to starboard, z up.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "rig/ActiveMast.h"
#include "rig/CFlickerData.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigDataNotes.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/MastSection.h"
#include "rig/MastTube.h"

#include <vector>

class CArchive;
class CEditableCurve;
class CForeTriangle;
class CRigDiamond;
class CRigGaff;
class CRigSpreader;

// A setter that callers' tables take by member address (&CRigData::SetMaxP) must be
// declared by the class they name: such a mast declares it again, handing on to the
// one here.
class MastCore {
public:
    MastCore(const MastCore&) = delete;
    MastCore& operator=(const MastCore&) = delete;

    // Marks every bend-state tube for its rebuild; the rig also raises its change flag.
    virtual void SetGeomDirty();
    // Whether the tube of a state waits for its rebuild (nothing is rebuilt here).
    bool IsTubeDirty(ActiveMast s) const
    {
        return s == MAST_PRE_BEND ? m_tubePre.dirty : s == MAST_MID_BEND ? m_tubeMid.dirty : m_tubeMax.dirty;
    }
    ActiveMast GetActiveMast() const { return m_activeMast; }
    void SetMastRake(int v) { m_mastRake = v; SetGeomDirty(); }

    // --- What each mast answers its own way, for the drawing below -----------------
    // The axis the mast turns about by its rotation angle.
    virtual void GetMastRotationAxis(Point3i& foot, Point3i& top) = 0;
    // The tube points of the active bend state (the tube's own storage), or null with
    // count 0.
    virtual Point3i* GetActiveMastPointsFromBase(int& count) = 0;
    // One forestay deflector on this mast: a block at the mast `length` below the
    // stay's head at `height` (moved `offset` aft of the mast's forward face) and two
    // wires to the head and to the stay towards `target`; nothing for a length below 1.
    virtual void DrawDeflectorGL(int height, int length, int offset, Point3i target, const colourRef& spars,
                                 const colourRef& wires) = 0;

    // --- Section list --------------------------------------------------------------
    std::vector<mastSection>& GetMastSections() { return m_sections; }
    void SetMastDim(int longitudinal, int transverse);
    void MakeDefaultSectionList();
    // -1 when the list is empty or i is outside it.
    int GetMastSectionLong(int i) const;
    int GetMastSectionTran(int i) const;

    // --- Boom, backstay and crane --------------------------------------------------
    Point2i GetBoomSection() const { return m_boomSection; }
    // 0 rectangular (drawn as a box), anything else oval.
    int GetBoomCrossSection() const { return m_boomCrossSection; }
    int GetBackstayPosition() const { return m_backstayPosition; }
    int GetCraneLengthValue() const { return m_craneLength; }
    bool GetHasBackstay() const { return m_hasBackstay; }
    int GetMaxP() const { return m_P; }
    void SetMaxP(int v) { m_P = v; SetGeomDirty(); }
    int GetMaxE() const { return m_E; }
    void SetMaxE(int v) { m_E = v; SetGeomDirty(); }

    // --- Bend curves and lists -------------------------------------------------------
    CEditableCurve* GetMastBendDataXZ() { return m_curveMax; }
    CEditableCurve* GetMastBendDataYZ() { return m_curveLateral; }
    CEditableCurve* GetMastBendDataPreXZ() { return m_curvePre; }
    polyLine3i& GetMastBendDataMed() { return m_mediumBend; }
    std::vector<CRigSpreader*>& GetSpreaders() { return m_spreaders; }
    std::vector<CRigDiamond*>& GetDiamonds() { return m_diamonds; }
    std::vector<CRigDiamond*>& GetJumpers() { return m_jumpers; }
    std::vector<CRigCheckStay>& GetExtraCheckStays() { return m_extraCheckStays; }
    // Null when i is outside the list.
    CRigSpreader* GetSpreader(int i) const;
    CRigDiamond* GetDiamond(int i) const;
    CRigDiamond* GetJumper(int i) const;
    // The mast's own forestay list (the rig's main forestay is not in it).
    int GetNumForestays() const { return static_cast<int>(m_forestays.size()); }
    // Removes stay i from the list without destroying it; a bad index does nothing.
    void DeleteForestay(int i);

    // --- Shrouds and diagonals -----------------------------------------------------
    int GetShroudHeight() const { return m_shroudHeight; }
    int GetShroudTopOffset() const { return m_shroudTopOffset; }
    int GetShroudBaseHalfWidth() const { return m_shroudBaseHalfWidth; }
    int GetShroudBaseHeight() const { return m_shroudBaseHeight; }
    int GetShroudBaseOffset() const { return m_shroudBaseOffset; }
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

    // --- Main runner -----------------------------------------------------------------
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
    int GetRunnerDeflector() const { return m_mainRunner.GetRunnerDeflector(); }
    void SetRunnerDeflector(int v) { m_mainRunner.SetRunnerDeflector(v); SetGeomDirty(); }
    int GetRunnerCheckstayDeflector() const { return m_mainRunner.GetCheckstayDeflector(); }
    void SetRunnerCheckstayDeflector(int v) { m_mainRunner.SetCheckstayDeflector(v); SetGeomDirty(); }

    // --- Fittings' offsets, flicker, fisherman stay, rotation, notes ------------------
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
    void SetMastSectionLibName(const CString& v) { m_mastSectionLibName = v; }
    void SetBoomSectionLibName(const CString& v) { m_boomSectionLibName = v; }
    void SetCraneSectionLibName(const CString& v) { m_craneSectionLibName = v; }
    bool GetRigUseSectionLib() const { return m_useSectionLib; }

protected:
    // A mast of this height, its shrouds reaching its top: the default section list,
    // the three straight bend curves over the height above the boom, the medium bend
    // along them and an unrigged gaff.
    explicit MastCore(int mastHeight);
    // Frees the spreaders, diamonds, jumpers, forestays, bend curves and gaff.
    virtual ~MastCore();

    // --- Copies: what both masts' copy forms take alike -----------------------------
    // The base, height, rake, boom (length, height, section, kind), backstay position,
    // crane, backstay flag, collar, shroud top, section list, sheet, vang and backstay
    // offsets, dhow tack and rake, pin, split and rotation.
    void copyPlainValues(const MastCore& other);
    // The shroud, diagonal and forward diagonal bases, the inner cap diagonals and the
    // main runner's reference values.
    void copyStayBases(const MastCore& other);

    // The bend curves scaled to a new bend length; the medium bend from the maximum
    // and pre-bend curves (left as it is without either).
    void rescaleCurves(double length);
    void calculate_medium_bend();
    // The spreaders, diamonds and jumpers measured from the mast's centre line.
    void updateFittingsToMastCentreReference();

    // --- Archive pieces both records hold ----------------------------------------------
    // The mast, boom and crane section library names, in that order, either way.
    void serializeSectionLibNames(CArchive& ar);
    // An old record's single diamond (top, bottom and strut heights, length, offset,
    // incline as six int32): the diamond list becomes that diamond alone, or empty
    // for a strut height of 0. Returns the new diamond for the caller to link.
    CRigDiamond* readOldDiamond(CArchive& ar);

    // --- Drawing both masts make alike (MastCoreDraw.cpp) --------------------------------
    // The start of a mast's OpenGL drawing: the spar material without emission, colour
    // material on, the model-view matrix pushed and, with turn, turned by the
    // rotation angle about the mast's axis; then the mast along the active tube in
    // the spar colour. Gives the tube points (count 0: none) for what hangs from the
    // mast top.
    Point3i* beginMastDrawing(bool turn, const colourRef& spars, int& count);
    // One deflector as DrawDeflectorGL describes it; colourMaterial switches colour
    // material on first, for a mast drawn without the rig's set-up.
    void drawDeflector(int height, int length, int offset, const Point3i& target, const colourRef& spars,
                       const colourRef& wires, bool colourMaterial);
    // The deflector of every stay of the forestay list, each towards its tack `xOffset`
    // less the stay's base and the foot section ahead of the mast.
    void drawStayDeflectors(int xOffset, const colourRef& spars, const colourRef& wires);
    // The mast in its own way: along tube points, and the mast line of the active
    // state at a height (rig frame, mast base not added) with its sections there.
    virtual void DrawMastCurveGL(Point3i* points, int count, const colourRef& colour) = 0;
    virtual Point3i mastLineAt(int height) = 0;
    virtual int sectionLongAt(int height) = 0;
    virtual int sectionTranAt(int height) = 0;

    ActiveMast m_activeMast = MAST_MAX_BEND;
    int m_mastBase = 0;
    int m_mastHeight;
    int m_mastRake = 0;
    std::vector<mastSection> m_sections;
    int m_boomLength = 540000;
    Point2i m_boomSection{10000, 10000};
    int m_boomCrossSection = 0;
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
    MastTube m_tubeMax;
    MastTube m_tubePre;
    MastTube m_tubeMid;
    std::vector<CRigSpreader*> m_spreaders;
    int m_shroudHeight;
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
    std::vector<CRigCheckStay> m_extraCheckStays;
    std::vector<CRigDiamond*> m_diamonds;
    std::vector<CRigDiamond*> m_jumpers;
    CRigGaff* m_gaff = nullptr;
    std::vector<CForeTriangle*> m_forestays;
    Point2d m_vangOffset{0.0, 0.0};
    double m_sheetBoomOffset = 0.0;
    Point3d m_sheetHullOffset{0.0, 0.0, 0.0};
    Point2d m_backstayOffset{0.0, 0.0};
    double m_mastCollarHeight = 0.0;
    Point3i m_dhowTack;
    double m_dhowRake = 0.0;
    int m_pinOffset = 0;
    int m_splitDistance = 0;
    CFlickerData m_flicker;
    bool m_hasFishermanStay = false;
    int m_fishermanHeadOffset = 0;
    int m_fishermanLowerAttach = 0;
    bool m_hasFishermanChainplate = false;
    int m_rotationOffset = 0;
    double m_rotationAngle = 0.0;
    CRigDataNotes m_notes;
    CString m_mastSectionLibName;
    CString m_boomSectionLibName;
    CString m_craneSectionLibName;
    bool m_useSectionLib = false;
};
