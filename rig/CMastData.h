// One extra mast of a rig (a mizzen or any mast after the main mast): what every mast
// holds (MastCore: dimensions, section list, bend curves and bend-state tubes, boom,
// shrouds, diagonals, runners, spreaders, diamonds, jumpers, gaff, forestays, flicker,
// section library names) and its own position. The rig delegates its queries for
// mast n > 0 to it.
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
#include "rig/MastCore.h"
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

class CMastData : public CObject, public MastCore {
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

    // --- Members (the rest are MastCore's) -------------------------------------------
    int GetMastBase() const { return m_mastBase; }
    int GetMastOffset() const { return m_mastOffset; }
    int GetMastHeight() const { return m_mastHeight; }
    int GetMastRake() const { return m_mastRake; }
    void SetActiveMast(ActiveMast s) { m_activeMast = s; }
    int GetBoomLength() const { return m_boomLength; }
    void SetBoomSection(Point2i v) { m_boomSection = v; }
    void SetBoomCrossSection(boom_section_t v) { m_boomCrossSection = v; }
    int GetBoomHeight() const { return m_boomHeight; }
    double GetBoomAngle() const { return m_boomAngle; }
    void SetBoomAngle(double v) { m_boomAngle = v; }
    double GetBoomAngleVert() const { return m_boomAngleVert; }
    void SetBoomAngleVert(double v) { m_boomAngleVert = v; }
    int GetCraneLength() const;
    bool GetRunnerHasCrane() const { return m_mainRunner.GetCraneLength() > 0; }
    void SetHasBackstay(bool v) { m_hasBackstay = v; }
    bool GetHasMizzenStay() const { return m_hasBackstay; }
    void SetHasMizzenStay(bool v) { m_hasBackstay = v; }
    // Unlike the rig's, these leave the tubes as they are, but for the height and boom
    // height (which rescale the bend curves too) and the check stay.
    void SetMastBase(int v) { m_mastBase = v; }
    void SetMastOffset(int v) { m_mastOffset = v; }
    void SetMastHeight(int v);
    void SetBoomLength(int v) { m_boomLength = v; }
    void SetBoomHeight(int v);
    void SetBackstayPosition(int v) { m_backstayPosition = v; }
    void SetCraneLength(int v) { m_craneLength = v; }
    void SetShroudHeight(int v) { m_shroudHeight = v; }
    void SetShroudTopOffset(int v) { m_shroudTopOffset = v; }
    void SetShroudBaseHalfWidth(int v) { m_shroudBaseHalfWidth = v; }
    void SetShroudBaseHeight(int v) { m_shroudBaseHeight = v; }
    void SetShroudBaseOffset(int v) { m_shroudBaseOffset = v; }
    void SetIncludeCheckStay(bool v) { m_mainRunner.SetIncludeCheck(v); SetGeomDirty(); }
    // MastCore's own, declared again for the callers that take them as &CMastData
    // members (see MastCore.h).
    void SetMastRake(int v) { MastCore::SetMastRake(v); }
    void SetPinOffset(int v) { MastCore::SetPinOffset(v); }
    void SetSplitDistance(int v) { MastCore::SetSplitDistance(v); }
    void SetRotationOffset(int v) { MastCore::SetRotationOffset(v); }
    CRigGaff* GetGaffData() { return m_gaff; }
    std::vector<CForeTriangle*>& GetForestays() { return m_forestays; }
    // Null when i is outside the list.
    CForeTriangle* GetForestay(int i) const;
    // A new stay named "Stay %d" with the new count, linked to this mast.
    CForeTriangle* AddForestay();
    bool GetShowCrane() const { return m_showCrane; }
    Point3i GetDhowTack() const { return m_dhowTack; }
    void SetDhowTack(Point3i v) { m_dhowTack = v; }
    double GetDhowRake() const { return m_dhowRake; }
    void SetDhowRake(double v) { m_dhowRake = v; }
    CString GetMastSectionLibName() const { return m_mastSectionLibName; }
    CString GetBoomSectionLibName() const { return m_boomSectionLibName; }
    CString GetCraneSectionLibName() const { return m_craneSectionLibName; }
    void SetRigUseSectionLib(bool v) { m_useSectionLib = v; }

    // --- Sections ------------------------------------------------------------------
    int GetMastDimLong() const;
    int GetMastDimTran() const;
    // At a height (library entry, or the section list over the raked height); -1 when
    // there is none.
    int GetMastSectionLongAt(int height) const;
    int GetMastSectionTranAt(int height) const;
    // GetMastSectionLongAt at each point's height (z), in order: the section table's
    // heights, which follow the mast's rake, worked out once for the whole run.
    std::vector<int> GetMastSectionLongAtHeightsOf(const Point3i* pts, int count) const;
    // GetMastSectionLongAt (x) and GetMastSectionTranAt (y) at each height, in order,
    // the table's heights worked out once.
    std::vector<Point2i> GetMastSectionsAtHeights(const std::vector<int>& heights) const;

    // --- Geometry (CMastDataGeometry.cpp) --------------------------------------------
    int GetBoomPos() const { return m_boomHeight + m_mastBase; }
    // asin(rake / height); exactly 0 for a zero rake.
    double GetMastAngle() const;
    // Rake = sin(angle) x height, truncated.
    void SetMastAngle(double angle);
    using MastCore::calculate_medium_bend;
    MastTube& GetMastTubeMax();
    MastTube& GetMastTubePre();
    MastTube& GetMastTubeMid();
    BezierChain* GetMastCurveXZ();
    BezierChain* GetMastCurveYZ();
    BezierChain* GetMastCurvePreXZ();
    // Into the tube (valid until it is rebuilt), or null with count 0.
    Point3i* GetMastPointsFromBase(ActiveMast s, int& count);
    Point3i* GetActiveMastPointsFromBase(int& count) override { return GetMastPointsFromBase(m_activeMast, count); }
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
    void GetMastRotationAxis(Point3i& foot, Point3i& top) override;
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
    // Sets colour material on itself: an extra mast may be drawn without the rig.
    void DrawDeflectorGL(int height, int length, int offset, Point3i target, const colourRef& spars,
                         const colourRef& wires) override;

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
    void DrawMastCurveGL(Point3i* points, int count, const colourRef& colour) override;
    Point3i mastLineAt(int height) override { return GetMastPositionAt(height, false, m_activeMast); }
    int sectionLongAt(int height) override { return GetMastSectionLongAt(height); }
    int sectionTranAt(int height) override { return GetMastSectionTranAt(height); }
    // The centre-line point at a height in the active state, the mast base added.
    Point3i cableMastPoint(int height);
    shroudwires::Layout shroudLayout();
    // Replaces the three bend curves with copies of these.
    void copyCurves(CEditableCurve* curveMax, CEditableCurve* curveLateral, CEditableCurve* curvePre);
    const class MastPanelSectionInfo* libraryEntry() const;
    void refreshTube(MastTube& tube) const;
    // Calls emit(i, section) for i below count, section(z, longitudinal) giving what
    // sectionAt gives, with the table's heights worked out once for all of them.
    template <class Emit>
    void forEachSectionAt(int count, Emit emit) const;
    int sectionAt(int height, bool longitudinal) const;
    BoomFittings boomFittings();

    int m_mastOffset = 500000;
    bool m_showCrane = false;
};
