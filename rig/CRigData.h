// The whole rig of a boat: the main mast's data (what every mast holds in MastCore:
// mast, boom, shrouds, diagonals, runners, bend curves, sections; and its own main
// forestay and main spinnaker hoist) and the extra masts, forestays, spinnaker hoists
// and fittings it owns. Sails place themselves with its geometry queries; documents
// store it through its archive.
//
// Index conventions shared by every query: mast 0 is the main mast, n > 0 the extra
// mast n - 1 (a missing one falls back to the main mast unless a query says
// otherwise); forestay 0 is the main forestay, 1..F this rig's own list, then the
// extra masts' lists in mast order (GetMountLocation); spinnaker hoist 0 is the main
// hoist, n > 0 the list's hoist n - 1. Lengths are model units (1e-5 m); x runs aft,
// y to starboard, z up.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/ActiveMast.h"
#include "rig/CFlickerData.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigDataNotes.h"
#include "rig/InnerCapDiagonals.h"
#include "rig/MastCore.h"
#include "rig/MastSection.h"
#include "rig/MastTube.h"
#include "rig/RigCable.h"

#include <vector>

class BezierChain;
class CArchive;
class CEditableCurve;
class MeshWriter;
class MyMatrix;
class Model3D;
class CForeTriangle;
class CMastData;
class RigCables;
namespace shroudwires {
struct Layout;
}

// A mast's boom angles in degrees, as the boom end points take them.
struct BoomAnglePair {
    double boomAngle = 0.0;
    double boomVertAngle = 0.0;
};
class CRigDiamond;
class CRigGaff;
class CRigSpreader;

// An angle mark of the drawings: the angle between (firstArm - vertex) and
// (secondArm - vertex). kind 0 is a vertical wire at a spreader tip, 1 a diagonal at a
// spreader tip, 2 a diagonal at the mast; cable is the wire's place in the mast's list
// of spreader and cap wires.
struct SpreaderAnglePos {
    Point3i firstArm;
    Point3i secondArm;
    Point3i vertex;
    int kind = 0;
    int cable = 0;
    int mast = 0;
    bool flag = false;
};
class CRigTrack;
class CSpinHoist;
class BasicSpreadSheet;
class DXFRender2D;
namespace Gdiplus {
class Graphics;
}

// The view of a two-dimensional technical drawing.
enum PlaneAxis : int { PLANE_XZ = 0, PLANE_XY = 1, PLANE_YZ = 2 };

class CRigData : public CObject, public MastCore {
    DECLARE_SERIAL(CRigData)

public:
    // Which line of a boom GetBoomEndPoints gives.
    enum BoomPosType : int { BoomUpper = 0, BoomLower = 1, BoomCentre = 2 };

    // The defaults of a new rig; the flag has no effect. Every construction resets the
    // module-wide forestay vertical height to 300000.
    explicit CRigData(bool unused = false);
    CRigData(const CRigData&) = delete;
    CRigData& operator=(const CRigData&) = delete;
    ~CRigData() override;

    // Schema 51; every older schema from 0 on is read (see CRigDataArchive.cpp).
    void Serialize(CArchive& ar) override;

    // A single-mast, single-forestay rig from one mast and one forestay of source.
    void CopySimple(CRigData& source, int mastIndex, int forestayIndex);
    // A full copy of source except the display and transient members.
    void DeepCopy(CRigData& source);

    // The module-wide forestay vertical height that rig construction resets and
    // SetForestayLength overwrites.
    static double GetForestayVerticalHeight();
    static bool GetUseMastCentreReference() { return m_useMastCentreReference; }
    static void SetUseMastCentreReference(bool v) { m_useMastCentreReference = v; }

    // --- Lists -------------------------------------------------------------------
    CMastData* AddMast();
    CForeTriangle* AddForestay();
    CSpinHoist* AddSpinHoist();
    // Remove entry i from the list without destroying it; a bad index does nothing.
    void DeleteMast(int i);
    void DeleteSpinHoist(int i);
    CMastData* GetMastData(int i) const;
    CSpinHoist* GetSpinHoist(int i) const;
    int GetNumMasts() const { return static_cast<int>(m_masts.size()); }
    int GetNumSpinHoists() const { return static_cast<int>(m_spinHoists.size()); }
    // Zero-based: rig-wide forestay index i + 1.
    CForeTriangle* GetForestay(int i) const;
    void GetMountLocation(int f, int& mast, int& stay) const;
    int GetMastOffset(int n) const;
    CRigGaff* GetGaffData(int n = 0) const;
    void SetGaffTwistAngle(int n, double a);
    std::vector<CRigTrack*>& GetTracks() { return m_tracks; }

    // --- Per-mast and per-forestay values ----------------------------------------
    int GetMastHeight(int n = 0) const;
    int GetMastRake(int n = 0) const;
    int GetMastBase(int n = 0) const;
    int GetBoomLength(int n = 0) const;
    int GetBoomHeight(int n = 0) const;
    int GetBoomPos(int n = 0) const;
    int GetForestayBase(int f = 0) const;
    int GetForestayHeight(int f = 0) const;
    int GetForestayPin(int f = 0) const;
    int GetTackPin(int f = 0) const;
    double GetBoomAngle(int n = 0) const;
    double GetBoomAngleVert(int n = 0) const;
    void SetBoomAngle(int n, double a);
    void SetBoomAngleVert(int n, double a);
    int GetCraneLength(int n) const;
    CString GetMastSectionLibName(int n = 0) const;
    CString GetBoomSectionLibName(int n = 0) const;
    CString GetCraneSectionLibName(int n = 0) const;
    void SetMastSectionLibName(const CString& v) { m_mastSectionLibName = v; }
    void SetBoomSectionLibName(const CString& v) { m_boomSectionLibName = v; }
    void SetCraneSectionLibName(const CString& v) { m_craneSectionLibName = v; }
    bool GetRigUseSectionLib() const { return m_useSectionLib; }
    // Also copied into every extra mast.
    void SetRigUseSectionLib(bool v);
    Point3i GetDhowTack(int n) const;
    void SetDhowTack(int n, Point3i p);
    double GetDhowRake(int n) const;
    void SetDhowRake(int n, double r);

    // --- Section list --------------------------------------------------------------
    // 500 and 200 for an empty list.
    int GetMastDimLong() const;
    int GetMastDimTran() const;

    // --- Rebuild flags, bend state and tubes ------------------------------------------
    // Also raises the change flag.
    void SetGeomDirty() override;
    bool IsGeomChanged() const { return m_geomChanged; }
    void ClearGeomChanged() { m_geomChanged = false; }
    void SetActiveMast(ActiveMast s);
    MastTube& GetMastTubeMax();
    MastTube& GetMastTubePre();
    MastTube& GetMastTubeMid();
    bool GetIsMastCurveFromBoom() const { return m_mastCurveFromBoom; }
    void SetIsMastCurveFromBoom(bool on);
    BezierChain* GetMastCurveXZ(int n = 0);
    BezierChain* GetMastCurveYZ(int n = 0);
    BezierChain* GetMastCurvePreXZ(int n = 0);
    bool IsFractional() const { return m_forestayHeight == m_mastHeight; }

    // --- Geometry queries (CRigDataQueries.cpp, CRigDataForestays.cpp) ------------------
    double GetMastAngle(int n, ActiveMast s);
    double GetMastAngle(int n) { return GetMastAngle(n, m_activeMast); }
    // Rake = sin(angle) x height, truncated; no rebuild flags.
    void SetMastAngle(double angle, int n);
    // -1 when there is no section.
    int GetMastSectionLongAt(int n, int z);
    int GetMastSectionTranAt(int n, int z);
    // GetMastSectionLongAt (x) and GetMastSectionTranAt (y) at each height, in order,
    // the section table's heights worked out once.
    std::vector<Point2i> GetMastSectionsAt(int n, const std::vector<int>& heights);
    int GetMastSectionLongAt(int n, int z, double& maxWidthPosition);
    // At the height along the raked main mast (always the main mast's angle).
    int GetMastSectionLongAtZRef(int n, int z);
    int GetMastSectionTranAtZRef(int n, int z);
    // Into the tube (valid until it is rebuilt), or null with count 0.
    Point3i* GetMastPointsFromBase(int n, ActiveMast s, int& count);
    // A new array in metres; the caller frees it.
    Point3d* GetCentreLineMastPointsFromBaseAbsSI(ActiveMast s, int& count, int n);
    Point3i GetMastPositionAt(int n, int z, bool fromBoom, ActiveMast s);
    Point3i GetMastPositionAt(int n, int z, bool fromBoom) { return GetMastPositionAt(n, z, fromBoom, m_activeMast); }
    Point3i GetMastPositionAt(int n, int z, double bend, bool fromBoom);
    Point3i GetMastPositionAtCentreline(int n, int z, bool fromBoom, ActiveMast s);
    Point3i GetMastPositionAtCentreline(int n, int z, bool fromBoom)
    {
        return GetMastPositionAtCentreline(n, z, fromBoom, m_activeMast);
    }
    Point3i GetMastPositionAtFwdFace(int n, int z, bool fromBoom, ActiveMast s);
    Point3i GetMastPositionAtFwdFace(int n, int z, bool fromBoom)
    {
        return GetMastPositionAtFwdFace(n, z, fromBoom, m_activeMast);
    }
    Point3i GetMastTop(int n);
    Point3i GetBoomPosition(int n, ActiveMast s);
    Point3i GetBoomPosition(int n) { return GetBoomPosition(n, m_activeMast); }
    Point3i GetMainTackPosition(int n, int tackHeight, ActiveMast s);
    Point3i GetMainHoistPosition(int n, int luff, int tackHeight, ActiveMast s);
    Point3i GetGaffTopsailTackPosition(int n, int z, ActiveMast s);
    // The gaff topsail's head: up the topsail yard when the mast's gaff carries one, else
    // up the mast like a mainsail's; z from the mast base.
    Point3i GetGaffTopsailHoistPosition(int n, int luff, int z, ActiveMast s);
    Point3i GetFishermanLowerPoint(int n);
    Point3i GetFishermanHoistPoint(int n);
    // The vang's mast and boom points and the sheet's boom and hull points of mast n,
    // as an extra mast computes its own (the main mast's from the boom position).
    Point3i GetVangPos(int n);
    Point3i GetVangBoomPos(bool rotated, int n);
    Point3i GetSheetBoomPos(bool rotated, int n);
    // A new array of 3k + 1 (extend: 3k + 4) control points; the caller frees it.
    static Point3i* GetMastCurveControlPoints(int& count, double angle, CEditableCurve* curve, bool extend,
                                              double extension);

    double GetForestayAngle(int f, ActiveMast s);
    double GetForestayAngle(int f) { return GetForestayAngle(f, m_activeMast); }
    int GetForestayLength(int f);
    // Derives the forestay height from a wanted length; lengths the stay cannot have
    // (L <= base + rake) leave the heights as they are.
    void SetForestayLength(int length);
    Point3i GetForestayPosition(int f);
    Point3i GetForestayPositionAt(int f, int d, ActiveMast s);
    Point3i GetForestayPositionAt(int f, int d) { return GetForestayPositionAt(f, d, m_activeMast); }
    Point3i GetForestayPositionAtZ(int f, int z, ActiveMast s);
    Point3i GetForestayPositionAtZ(int f, int z) { return GetForestayPositionAtZ(f, z, m_activeMast); }
    Point3i GetForestayHoistPoint(int f, int luff, double tackHeight, ActiveMast s);

    Point3i GetSpinPoleEndPoint(int h, bool unrotated);
    Point3i GetSpinPoleStartPoint(int h);
    Point3i GetSpinMastPoint(int h);
    double GetSpinLuffAngle(int h);
    Point3i GetSpinSheetPoint();
    Point3i GetSpinGuySheetPoint();

    void ScaleRigAttachments(double factor);
    void UpdateOffsetsToMastCentreReference();
    void GetMastRotationAxis(Point3i& foot, Point3i& top) override;
    void GetRotationRealLocation(Point3i& p);

    // --- OpenGL drawing (CRigDataDraw.cpp) -------------------------------------------------
    // The whole rig in the spar and wire colours into the current context; the
    // model-view matrix is left as found. Further hoists end with the rig's pole angle
    // and extra masts with its bend state.
    void DrawGL(const colourRef& spars, const colourRef& wires, bool simpleCables, double lineWidth, bool drawBoom,
                bool rotateRig, bool drawSpinPoles);
    // The same in the settings' colours; nothing when the draw-rig-data flag is off.
    void DrawGL(bool simpleCables, double lineWidth, bool drawBoom, bool rotateRig, bool drawSpinPoles);
    // One forestay deflector on the main mast (see MastCore), in the colour material
    // state the rig's drawing has set.
    void DrawDeflectorGL(int height, int length, int offset, Point3i target, const colourRef& spars,
                         const colourRef& wires) override;

    // --- Mesh output (CRigDataMesh.cpp) ------------------------------------------------
    // The main mast, boom and gaff, the block "rig" (spreader sets, diamonds and jumpers
    // turned by the mast's rotation, wires, crane, fisherman stay, tracks, spinnaker
    // pole, vang and mainsheet) and, on a multi-mast rig, every extra mast. The
    // writer's rotation is left at angle 0 about the main mast's axis.
    void DrawMesh(MeshWriter& w);
    // The block of mast n ("mast", "Mizzen%d"); top receives its last point. The
    // writer's rotation is the mast's during the block and 0 after it.
    void DrawMastCurveMesh(MeshWriter& w, int n, Point3i& top);
    // The boom of mast n ("boom", "Mizzen%d-boom") in the writer's mode.
    void DrawBoomMesh(MeshWriter& w, int n);
    // A polyface mesh of oval rings of the sections along the points.
    static void DrawMastCurvePolyFaceMesh(MeshWriter& w, Point3i* points, Point2d* sections, int count, int zOffset,
                                          int xOffset);
    // The library section's outline (grown by grow) at centre, square to direction,
    // appended to out as line segments, two points each; nothing for a missing entry.
    static void PushSectionPoints(Point3i centre, Point3d direction, const CString& name, std::vector<Point3f>& out,
                                  int grow, bool flip, bool toFront);
    // The library section's tube along the points, moved from the aft face to the
    // line of greatest width; nothing for a missing entry.
    static void PushSectionMast(Model3D& model, Point3i* points, int count, const CString& name, double angle);

    // --- Library section checks --------------------------------------------------------
    static bool DoLibrarySectionErrorCheck(const CString& name, const CString& label, CString& text);
    static bool DoLibrarySectionErrorCheck(const CString& name, const CString& label, int index, CString& text);

    // --- Rig set-up from a few sail-plan figures (CRigDataSetup.cpp) ---------------------
    // The main mast becomes a copy of extra mast `source` (see the file for what is
    // and is not taken); the rig's geometry is marked dirty.
    void CopyMainMastData(CMastData& source);
    // Boom, vang, backstay and sheeting defaults from the mainsail's foot length E.
    void SetEValue(double e);
    // Crane, boom height, spinnaker pole height and MaxP from the luff length P.
    void SetPValue(double p);
    // Fills shroud base values that are 0, then appends `count` spreaders evenly up
    // the shrouds with lengths on an ellipse; angle in radians. A spreader whose
    // height lies outside the ellipse (or an ellipse without height) gets length 0.
    void InitialiseSpreaders(int count, double angle, int shroudBaseHalfWidth);
    // Appends one default diamond and sets the shroud base from the half width.
    void InitaliseDiamond(double angle, int shroudBaseHalfWidth);

    // --- Design checks of the main mast and the extra masts (CRigDataDesignCheck.cpp) ---
    // Each appends its messages (each ending "\n") to text and says whether it did.
    bool DoRigDesignErrorCheck(CString& text);
    bool DoRigDesignAttachmentHeightErrorCheck(CString& text);
    bool DoRigSpreaderDiagonalsErrorCheck(CString& text);
    bool DoRigDiamondCableErrorCheck(CString& text);
    bool DoRigSectionsErrorCheck(CString& text);

    // --- Fittings, wires and cranes drawn and exported (CRigDataFittingsDraw.cpp) -------
    // Every main-mast spreader set whose height is not 0, in OpenGL or to the writer.
    void DrawSpreaders(colourRef& colour);
    void DrawSpreaders(MeshWriter& w);
    // Every diamond, then every jumper of the main mast; the second colour is not used.
    void drawDiamonds(colourRef& colour, colourRef& second);
    void drawDiamonds(MeshWriter& w);
    // The enabled wires of the list: rods of the cable drawing width, lines, or the
    // writer's named lines under each wire's unique name; the ends are placed by the
    // rotation of the mast they sit on.
    void DrawCables(RigCables& cables, colourRef& colour);
    void DrawCablesSimple(RigCables& cables, colourRef& colour, float lineWidth);
    void DrawCables(MeshWriter& w, RigCables& cables);
    // The backstay (or runner) crane and the forestay crane as OpenGL lines; the
    // export writes the backstay crane alone, as the line "Crane".
    void DrawCrane(const colourRef& colour);
    void DrawCrane(MeshWriter& w);

    // --- Technical drawings (CRigDataTechnical.cpp) ----------------------------------------
    // One mast in bend state s: side (x, z), plan (y, x) or front (y, z) view. The
    // rig's bend state is the one it had before when they return; a mast index that
    // names no mast draws nothing.
    void DrawRigTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                          PlaneAxis axis);
    void DrawRigTechnicalXZ(DXFRender2D& dxf, int mast, ActiveMast s);
    void DrawRigTechnicalYZ(DXFRender2D& dxf, int mast, ActiveMast s);
    // The mast's side silhouette filled in the 3D spar colour with its boom and
    // spreader marks.
    void DrawRigXZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s, bool straight);
    // Closed outlines: the side (x, z) up the forward face and down the mast line, the
    // front (y, z) a band of the section's width; 2n points for n mast points (100 for
    // a straight mast). The last argument of the front form is not used.
    std::vector<Point2d> GetMastOutlinePointsXZ(int mast, ActiveMast s, bool straight);
    std::vector<Point2d> GetMastOutlinePointsYZ(int mast, ActiveMast s, bool unused);

    // --- Report (CRigDataReport.cpp) --------------------------------------------------------
    // The main mast's figures, sections and spreader sets as text, lengths in metres.
    CString GetTextPrint();
    // One block of seven rows per mast from the sheet's active cell, lengths in the
    // display unit; the active cell moves past the blocks.
    void WriteRigData(BasicSpreadSheet& sheet);

    // --- Plain members (the rest are MastCore's) ------------------------------------
    // The shared forms that the per-mast forms (taking n) would otherwise hide.
    using MastCore::GetBackstayOffset;
    using MastCore::GetBackstayPosition;
    using MastCore::GetBoomCrossSection;
    using MastCore::GetBoomSection;
    using MastCore::GetHasBackstay;
    using MastCore::GetMastBendDataXZ;
    using MastCore::GetMastBendDataYZ;
    using MastCore::GetMastCollarHeight;
    using MastCore::GetMaxE;
    using MastCore::GetMaxP;
    using MastCore::GetRotationAngle;
    using MastCore::GetRotationOffset;
    using MastCore::GetSheetBoomOffset;
    using MastCore::GetSheetHullOffset;
    using MastCore::GetShroudBaseHalfWidth;
    using MastCore::GetShroudBaseHeight;
    using MastCore::GetShroudBaseOffset;
    using MastCore::GetShroudHeight;
    using MastCore::GetShroudTopOffset;
    using MastCore::GetVengOffset;
    using MastCore::SetRotationAngle;
    using MastCore::SetRotationOffset;
    // Every change of the main mast's size, boom, stays and runner raises the rebuild
    // flags.
    void SetMastHeight(int h);
    void SetMastBase(int v) { m_mastBase = v; SetGeomDirty(); }
    void SetBoomLength(int v) { m_boomLength = v; SetGeomDirty(); }
    void SetBoomSection(Point2i v) { m_boomSection = v; SetGeomDirty(); }
    void SetBoomCrossSection(int v) { m_boomCrossSection = v; SetGeomDirty(); }
    void SetBoomHeight(int h);
    void SetBackstayPosition(int v) { m_backstayPosition = v; SetGeomDirty(); }
    void SetCraneLength(int v) { m_craneLength = v; SetGeomDirty(); }
    void SetHasBackstay(bool v) { m_hasBackstay = v; SetGeomDirty(); }
    void SetShroudHeight(int v) { m_shroudHeight = v; SetGeomDirty(); }
    void SetShroudTopOffset(int v) { m_shroudTopOffset = v; SetGeomDirty(); }
    void SetShroudBaseHalfWidth(int v) { m_shroudBaseHalfWidth = v; SetGeomDirty(); }
    void SetShroudBaseHeight(int v) { m_shroudBaseHeight = v; SetGeomDirty(); }
    void SetShroudBaseOffset(int v) { m_shroudBaseOffset = v; SetGeomDirty(); }
    void SetIncludeCheckStay(int v) { m_mainRunner.SetIncludeCheck(v != 0); SetGeomDirty(); }
    // MastCore's own, declared again for the callers that take them as &CRigData
    // members (see MastCore.h).
    void SetMastRake(int v) { MastCore::SetMastRake(v); }
    void SetMaxP(int v) { MastCore::SetMaxP(v); }
    void SetMaxE(int v) { MastCore::SetMaxE(v); }
    void SetDiagBaseHalfWidth(int v) { MastCore::SetDiagBaseHalfWidth(v); }
    void SetFwdDiagBaseOffset(int v) { MastCore::SetFwdDiagBaseOffset(v); }
    void SetFishermanLowerAttach(int v) { MastCore::SetFishermanLowerAttach(v); }
    void SetPinOffset(int v) { MastCore::SetPinOffset(v); }
    void SetSplitDistance(int v) { MastCore::SetSplitDistance(v); }
    Point3i GetShroudBasePosition() const { return Point3i(m_shroudBaseOffset, m_shroudBaseHalfWidth, m_shroudBaseHeight); }

    int GetBoomTackOffset() const { return m_boomTackOffset; }
    void SetBoomTackOffset(int v) { m_boomTackOffset = v; }
    int GetForestayLengthValue() const { return m_forestayLength; }
    void SetForestayBase(int v) { m_forestayBase = v; SetGeomDirty(); }
    void SetForestayHeight(int v) { m_forestayHeight = v; SetGeomDirty(); }
    int GetLLMax() const { return m_LLMax; }
    void SetLLMax(int v) { m_LLMax = v; }
    int GetSpinPoleLength() const { return m_spinPoleLength; }
    void SetSpinPoleLength(int v) { m_spinPoleLength = v; SetGeomDirty(); }
    int GetSpinPoleHeight() const { return m_spinPoleHeight; }
    void SetSpinPoleHeight(int v) { m_spinPoleHeight = v; SetGeomDirty(); }
    int GetSpinHoist() const { return m_spinHoist; }
    void SetSpinHoist(int v) { m_spinHoist = v; SetGeomDirty(); }
    int GetSpinHoistToTip() const { return m_spinHoistToTip; }
    void SetSpinHoistToTip(int v) { m_spinHoistToTip = v; }
    bool GetSpinBowsprit() const { return m_spinBowsprit; }
    void SetSpinBowsprit(bool v) { m_spinBowsprit = v; SetGeomDirty(); }
    int GetSpinBobstayHeight() const { return m_spinBobstayHeight; }
    void SetSpinBobstayHeight(int v) { m_spinBobstayHeight = v; }
    int GetSpinBobstayOffset() const { return m_spinBobstayOffset; }
    void SetSpinBobstayOffset(int v) { m_spinBobstayOffset = v; }
    bool GetIncludeLowers() const { return m_includeLowers; }
    void SetIncludeLowers(bool v) { m_includeLowers = v; SetGeomDirty(); }

    int GetSpinDist() const { return m_spinDist; }
    void SetSpinDist(int v) { m_spinDist = v; SetGeomDirty(); }
    int GetSpinOffset() const { return m_spinOffset; }
    void SetSpinOffset(int v) { m_spinOffset = v; SetGeomDirty(); }
    bool IsSpinHeightWater() const { return !m_spinHeightFromTop; }
    void SetSpinHeightFromTop(bool v) { m_spinHeightFromTop = v; }
    int GetGuyDist() const { return m_guyDist; }
    void SetGuyDist(int v) { m_guyDist = v; SetGeomDirty(); }
    int GetGuyOffset() const { return m_guyOffset; }
    void SetGuyOffset(int v) { m_guyOffset = v; SetGeomDirty(); }
    bool IsGuyHeightWater() const { return !m_guyHeightFromTop; }
    void SetGuyHeightFromTop(bool v) { m_guyHeightFromTop = v; }
    void SetForestayPin(int v) { m_forestayPin = v; SetGeomDirty(); }
    void SetTackPin(int v) { m_tackPin = v; SetGeomDirty(); }

    bool GetMultiMast() const { return m_multiMast; }
    void SetMultiMast(bool v) { m_multiMast = v; }
    bool GetMultiStay() const { return m_multiStay; }
    void SetMultiStay(bool v) { m_multiStay = v; }
    // Radians.
    double GetSpinPoleAngle() const { return m_spinPoleAngle; }
    void SetSpinPoleAngle(double v) { m_spinPoleAngle = v; }
    int GetCableDrawRadius() const { return m_cableDrawRadius; }
    bool getDrawRigData() const { return m_drawRigData; }
    void setDrawRigData(bool v) { m_drawRigData = v; }
    int GetAftspritLen() const { return m_aftspritLen; }
    void SetAftspritLen(int v) { m_aftspritLen = v; }
    int GetAftspritBaseOffset() const { return m_aftspritBaseOffset; }
    void SetAftspritBaseOffset(int v) { m_aftspritBaseOffset = v; }
    int GetAftspritBaseHeight() const { return m_aftspritBaseHeight; }
    void SetAftspritBaseHeight(int v) { m_aftspritBaseHeight = v; }
    int GetAftspritEndHeight() const { return m_aftspritEndHeight; }
    void SetAftspritEndHeight(int v) { m_aftspritEndHeight = v; }
    int GetAftspritDiameter() const { return m_aftspritDiameter; }
    void SetAftspritDiameter(int v) { m_aftspritDiameter = v; }
    int GetSplitForestayOffset() const { return m_splitForestayOffset; }
    void SetSplitForestayOffset(int v) { m_splitForestayOffset = v; }
    int GetSplitForestayDistance() const { return m_splitForestayDistance; }
    void SetSplitForestayDistance(int v) { m_splitForestayDistance = v; }
    int GetForestayCrane() const { return m_forestayCrane; }
    void SetForestayCrane(int v) { m_forestayCrane = v; }
    int GetForestayDeflector() const { return m_forestayDeflector; }
    void SetForestayDeflector(int v) { m_forestayDeflector = v; }
    bool GetArchived() const { return m_archived; }
    bool GetCablesInAnalysisMode() const { return m_cablesInAnalysisMode; }
    void SetCablesInAnalysisMode(bool v) { m_cablesInAnalysisMode = v; }
    bool GetIsShroudBaseOffsetFromMast() const { return m_shroudBaseOffsetFromMast; }
    void SetIsShroudBaseOffsetFromMast(bool v) { m_shroudBaseOffsetFromMast = v; }
    bool GetDiagBaseOffsetFromMast() const { return m_diagBaseOffsetFromMast; }
    void SetDiagBaseOffsetFromMast(bool v) { m_diagBaseOffsetFromMast = v; }
    bool GetRakeFromForetriangle() const { return m_rakeFromForetriangle; }
    void SetRakeFromForetriangle(bool v) { m_rakeFromForetriangle = v; }
    bool GetShowStarboardTack() const { return m_showStarboardTack; }
    void SetShowStarboardTack(bool v) { m_showStarboardTack = v; }

    // --- Wire generation ---
    // The whole rig's wires in their fixed order: the main mast's, then the vang and
    // mainsheet of every boomed mast (analysis mode), then on a multi-mast rig each
    // extra mast's wires, its fisherman stay and the stays from the mast before it.
    // boomAngles: null, or one record per mast in mast-index order.
    RigCables rigCables(bool analysisMode, const BoomAnglePair* boomAngles);
    // The same in bend state activeMast; the rig's bend state is left as found.
    RigCables rigCables(ActiveMast activeMast, bool analysisMode);
    RigCables rigCablesMainMast();
    // Part 0, 1 or 2 of the main forestay into out; false when that part does not exist.
    bool rigForeStayCable(RigCable& out, int part);
    // Empty unless mast m is the aftmost mast and has a backstay.
    RigCables GetRigBackStayCables(int m);
    RigCables rigCablesInnerForestay(int m);
    // The fisherman stay from mast m to the mast behind it.
    std::vector<RigCable> GetRigCablesFisherman(int m);
    // Moves the wire's mast-borne ends by their mast's rotation.
    void ApplyRigRotation(RigCable& cable);
    int GetShroudBaseOffsetFromMastBaseReference();
    int GetDiagBaseOffsetFromMastBaseReference();
    int GetFwdDiagBaseOffsetFromMastBaseReference();

    // One wire list per diamond strut, sorted by height and numbered from 1, then one
    // per jumper, sorted and numbered the same way.
    std::vector<RigCables> rigDiamondCables();

    // --- Bend states, rake solving, section names, notes, check stays, accessors,
    // --- boom geometry and alignment (one block; other concerns add their own beside it)

    // The forestay length the tube gives: from the stay's deck end to the mast's
    // forward face at the forestay height, square to the raked mast.
    int CalculateForestayLengthFromTube(const MastTube& tube);
    // The rig's rake becomes the pre-bend tube's (solved when the rake is taken from
    // the foretriangle).
    void RecalculateRakeFromForestayLength();
    // The section library name of spreader, diamond or jumper `index` of mast `n`;
    // empty when the mast or the index does not exist.
    CString GetSpreaderSectionLibName(int n, int index);
    CString GetDiamondSectionLibName(int n, int index);
    CString GetJumperSectionLibName(int n, int index);
    // The main mast's runner set `settings` as wires; `extraIndex` 0 names the main
    // set, n >= 1 extra set n. A masthead crane carries the runner when its length is
    // positive.
    RigCables rigCheckStayRunnerCables(CRigCheckStay settings, int extraIndex);
    // Every extra runner set of the main mast, in list order, numbered from 1.
    RigCables rigExtraCheckStayCables();

    // Mast rotation of any mast (0 the main mast); the backwards turn undoes the real one.
    void GetMastRotationAxis(int n, Point3i& foot, Point3i& top);
    void GetRotationRealLocation(int n, Point3i& p);
    void GetRotationBackwardsLocation(Point3i& p);
    void GetRotationBackwardsLocation(int n, Point3i& p);
    int GetRotationOffset(int n) const;
    void SetRotationOffset(int n, int v);
    double GetRotationAngle(int n) const;
    void SetRotationAngle(int n, double v);

    // Rig-wide forestay indices: the main forestay, the main mast's list, then each
    // extra mast's list.
    int GetTotalForestayMountCount() const;
    // The main mast's tube points of the current bend state: the tube's own storage,
    // not to be freed by the caller.
    Point3i* GetActiveMastPointsFromBase(int& count) override;
    // From the forestay base to the mast's reference point (aft face, or centre).
    int GetShroudBaseForestayOffsetReference();

    // Per-mast values: the extra mast's for an existing extra mast n, else the main
    // mast's.
    int GetBoomCrossSection(int n) const;
    Point2i GetBoomSection(int n) const;
    int GetBackstayPosition(int n) const;
    Point2d GetBackstayOffset(int n) const;
    int GetMaxP(int n) const;
    int GetMaxE(int n) const;
    int GetShroudBaseHalfWidth(int n) const;
    int GetShroudBaseHeight(int n) const;
    int GetShroudBaseOffset(int n) const;
    CEditableCurve* GetMastBendDataXZ(int n);
    CEditableCurve* GetMastBendDataYZ(int n);
    int GetShroudHeight(int n) const;
    int GetShroudTopOffset(int n) const;
    Point2d GetVengOffset(int n) const;
    double GetSheetBoomOffset(int n) const;
    Point3d GetSheetHullOffset(int n) const;
    // The stored collar height's whole part (truncated toward zero).
    double GetMastCollarHeight(int n) const;
    // False for a mast beyond the extra masts.
    bool GetHasBackstay(int n) const;
    bool GetHasMizzenStay(int n) const { return GetHasBackstay(n); }
    bool GetRunnerHasCrane(int n) const;
    // The backstay, or, where a further mast follows, the fisherman stay runs from a
    // crane; false for a mast that does not exist.
    bool GetHasCrane(int n) const;
    // 0 unless the mast has a crane or its runner one.
    int GetBackstayCraneLength(int n) const;

    // Boom faces: the forward and aft ends of mast n's boom face for the angles
    // (degrees): turned about the face's centre by minus the vertical angle, then
    // about the line from there to the mast top by the boom angle. Absolute adds the
    // mast base to z; otherwise the mast offset is taken off x.
    void GetBoomEndPoints(int mast, BoomPosType type, double boomAngle, double boomVertAngle, bool absolute,
                          Point3i& start, Point3i& end);
    void GetBoomEndPoints(int mast, BoomPosType type, bool absolute, Point3i& start, Point3i& end);
    // The aft end of the bottom face, absolute.
    Point3i GetBoomEndBottomFace(int n, double boomAngle, double boomVertAngle);
    // With the stored angles when swung, with both angles 0 otherwise.
    Point3i GetBoomEndBottomFace(bool swung, int n);
    // The mainsheet's hull fitting, its hull offset's y mirrored on starboard tack; the
    // traveller form places the car sideways by the offset and never mirrors.
    Point3i GetSheetHullPos(int n);
    Point3i GetSheetHullPos(int n, int travellerOffset);
    // The vang's length between its fittings; 0 without a boom.
    double GetVengLength(int n);
    // A spinnaker sheeting point: longitudinal aft of the forestay base, lateral out,
    // and the height above water or (from top) the distance below the halyard point;
    // (0, 0, 0) unless all three are positive. A distance shorter than the horizontal
    // run gives the halyard point's height.
    Point3i GetSheetPointPosition(int height, int longitudinal, int lateral, bool fromTop);
    // The spinnaker sheet and guy heights in either form, whichever is stored.
    int GetSpinHeight();
    int GetSpinHeightWater();
    void SetSpinHeight(int v) { m_spinHeight = v; m_spinHeightFromTop = true; }
    void SetSpinHeightWater(int v) { m_spinHeight = v; m_spinHeightFromTop = false; }
    int GetGuyHeight();
    int GetGuyHeightWater();
    void SetGuyHeight(int v) { m_guyHeight = v; m_guyHeightFromTop = true; }
    void SetGuyHeightWater(int v) { m_guyHeight = v; m_guyHeightFromTop = false; }

    // The angle (radians) from the line tack - mast point at the head's height to the
    // luff tack - head, in the fore-and-aft plane; the Point3d forms take metres.
    double GetAngleBetweenHoistPosition(const Point3d& tack, const Point3d& head, int n);
    double GetAngleBetweenHoistPosition(const Point3i& tack, const Point3i& head, int n);
    // The 3x3 rotation that swings the clew into the x-z plane about the luff, then
    // turns the luff onto the mast about y. Corners are relative to a point on the luff
    // axis. A sail without a luff (head on the tack) gets an empty matrix.
    MyMatrix GetTransformToAlignToRig(const Point3d& tack, const Point3d& clew, const Point3d& head, int n);
    MyMatrix GetTransformToAlignToRig(const Point3i& tack, const Point3i& clew, const Point3i& head, int n);
    // The tangent of the main mast's fore-and-aft bend curve (pre-bend or maximum) at a
    // height along the mast, turned by the mast's rake.
    Point3d GetTangentAt(double height, bool pre);
    // The box of one mast's whole rig; the main mast's spans at least 50000 each way in
    // x and y and reaches 50000 below the base. A missing extra mast leaves the box.
    void GetBoundingBox(Point3i& min, Point3i& max, int n);
    // The mast's side area seen from abeam along its fore-and-aft bend curve, and with
    // spreaders each pair's inner and outer widths times its length; square model units.
    double GetSparsProjectedArea(int n, bool withSpreaders);
    // The angle marks of the port spreader and cap wires of a mast: at the spreader tips
    // and, for diagonals, at the mast.
    std::vector<SpreaderAnglePos> GetSpreaderAngles(int n);
    // Forestay k's ends over all masts (GetMountLocation), the lower first; left as
    // passed when the stay has no wire.
    void GetForestayEndPoints(int k, Point3i& lower, Point3i& upper);
    // The box of one mast's tube at maximum bend and its spreader wires; the main mast's
    // spans at least 50000 each way. A missing extra mast leaves the box.
    void GetBoundingBoxMast(Point3i& min, Point3i& max, int n);
    // The main backstay's first wire, and its second with a flicker batten.
    double GetBackstayLength();

private:
    // The GDI+ views of DrawRigTechnical.
    void DrawRigTechnicalXZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                            PlaneAxis axis);
    void DrawRigTechnicalXY(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                            PlaneAxis axis);
    void DrawRigTechnicalYZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                            PlaneAxis axis);

    std::vector<SpreaderAnglePos> spreaderAngleMarks(const RigCables& wires, int n);
    RigCables rigCables_Spreaders();
    RigCables rigCapCables();
    shroudwires::Layout shroudLayout();
    // The top of the main mast's bend line, mast base included.
    Point3i mainMastTop();
    int baseReference(int offset, bool fromMast);
    // The per-mast values the stays read: the rig's own for 0, extra mast m's otherwise.
    int stayPinOffset(int m) const;
    int staySplitDistance(int m) const;
    CFlickerData& stayFlicker(int m);

    void replaceCurve(CEditableCurve*& slot, CEditableCurve* fresh);
    MastTube& tubeOf(ActiveMast s);
    void refreshTube(MastTube& tube) const;
    CMastData* extraMast(int n) const; // mast index n > 0 that exists, else null
    int sectionAt(int n, int z, bool longitudinal);
    // The spars' drawn boom: the two ends of mast n's boom with its stored angles, its
    // upper line, lower line or centre line (with the section library, the centre is
    // the line of the section's greatest width), turned by the mast's rotation.
    void sparBoomLine(int mast, BoomPosType type, Point3i& start, Point3i& end);
    static void SetForestayVerticalHeight(double v);
    // The boom's depth above (D) and below (U) its centre line.
    void boomDepthSplit(int n, int& above, int& below);
    int spinWaterToTop(int height, int longitudinal, int lateral);
    int spinTopToWater(int height, int longitudinal, int lateral);
    // The spinnaker halyard point on the main mast's forward face, absolute.
    Point3i spinHalyardPoint();
    void writeMastShell(MeshWriter& w, int n);
    void DrawMastCurveGL(Point3i* points, int count, const colourRef& colour) override;
    Point3i mastLineAt(int height) override { return GetMastPositionAt(0, height, false, m_activeMast); }
    int sectionLongAt(int height) override { return GetMastSectionLongAt(0, height); }
    int sectionTranAt(int height) override { return GetMastSectionTranAt(0, height); }
    void drawPBands(const colourRef& c1);
    void drawMainBoom(const Point3i& g, int zG, const Point3i& top, double swing, double tilt, const colourRef& c1);
    void drawAftsprit(const colourRef& c1);
    void drawSheetMarkers();

    static bool m_useMastCentreReference;

    bool m_mastCurveFromBoom = true;
    int m_boomTackOffset = 0;
    int m_forestayLength = 1720000;
    int m_forestayBase = 300000;
    int m_forestayHeight = 1693635;
    int m_LLMax = 0;
    int m_spinPoleLength = 400000;
    int m_spinPoleHeight = 400000;
    int m_spinHoist = 1720000;
    int m_spinHoistToTip = 0;
    bool m_spinBowsprit = false;
    int m_spinBobstayHeight = 0;
    int m_spinBobstayOffset = 0;
    bool m_includeLowers = false;
    bool m_geomChanged = true;
    std::vector<CRigTrack*> m_tracks;
    int m_spinDist = 0;
    int m_spinHeight = 0;
    int m_spinOffset = 0;
    bool m_spinHeightFromTop = false;
    int m_guyDist = 0;
    int m_guyHeight = 0;
    int m_guyOffset = 0;
    bool m_guyHeightFromTop = false;
    int m_forestayPin = 0;
    int m_tackPin = 0;
    std::vector<CMastData*> m_masts;
    std::vector<CSpinHoist*> m_spinHoists;
    bool m_multiMast = false;
    bool m_multiStay = true;
    // Radians; the literal is the stored design's quarter turn.
    double m_spinPoleAngle = 0.7853981633974475;
    int m_cableDrawRadius = 500;
    bool m_drawRigData = true;
    int m_aftspritLen = 0;
    int m_aftspritBaseOffset = 0;
    int m_aftspritBaseHeight = 0;
    int m_aftspritEndHeight = 0;
    int m_aftspritDiameter = 0;
    int m_splitForestayOffset = 0;
    int m_splitForestayDistance = 0;
    int m_forestayCrane = 0;
    int m_forestayDeflector = 0;
    bool m_archived = true;
    bool m_cablesInAnalysisMode = false;
    bool m_shroudBaseOffsetFromMast = true;
    // Left open by the stored design; true like its shroud twin, so archives older
    // than schema 43 add no foot offset to the diagonal bases.
    bool m_diagBaseOffsetFromMast = true;
    bool m_rakeFromForetriangle = false;
    bool m_showStarboardTack = false;
};
