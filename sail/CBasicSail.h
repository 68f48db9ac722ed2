// The sail design object: one sail's principal dimensions, shape switches and design
// record, its corners as designed and as the built surface has them, and the built
// surface with the turned copies that spinnakers and dhow sails need. Cutting
// patterns, panels, patches, fibres and molds all hold a CBasicSail* and query it.
//
// Lengths are int model units (1e-5 m), points Point3i in the boat frame (x aft, y
// across, z up). Point arrays returned are new[] and the caller's (delete[]).
//
// The corners follow the rig the sail is set on (its mast or forestay, the mast's rake
// and bend state) from a tack that still stands at the origin; a sail without a rig
// has its luff upright.
// The sail never deletes its rig, hull, cutting pattern or layouts.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Rect.h"
#include "platform/Time.h"
#include "render/CGLEnabledView.h"
#include "rig/ActiveMast.h"
#include "sail/CAsymQuickData.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailSlide.h"
#include "sail/CSpinQuickData.h"
#include "sail/ShowSpacingsOption.h"
#include "sail/details/SailWindowLinkGroup.h"

#include <cstdio>
#include <iosfwd>
#include <list>
#include <vector>

class BezierChain;
class BezierChainD;
class BezierCurve;
class CDC;
class CEditableCurve;
class CHullData;
class CLensFootPatch;
class CRigData;
class CSailCuttingPattern;
class CSailFiberLayout;
class CSailPatch;
class CSailSection;
class CUDTapeLayout;
class LeechCurve;
class LineList3D;
class MeshWriter;
namespace Gdiplus {
class Graphics;
}
class LuffCurve;
class RotatedSailSurface;
class SailSurfaceImageData;
class CRetrievalDetailPatch;
class CRireVavuruImport3DM;
class CSailBatten;
class CSailDraftStrip;
class CSailImage;
class CSailImageVector;
class CSailReefPoint;
class MeshReefingOptions;
class CSailTellTale;
class CSailZone;
class CSailTrimLine;
class CSailWindow;
class CViewOpt2D;
class CPen;
class CSpreaderDetailPatch;
class CUVCover;
class ReefSlideData;
class selectPoint;

// 0 straight, 1 smooth, 2 hollow: the luff type and the leech style.
enum LeechStyle_t : int;
// The direction rule of a standard batten set (sail/CSailBatten.h).
enum BattenDirection_t : int;
// Where a reinforcement patch sits (patches/PatchLocation.h).
namespace PatchLocation {
enum Type : int;
}

// Posted to the main window (wParam 0, lParam the sail) when a sail is drawn or its
// displayed reef is set: the views redraw on it.
constexpr UINT WM_DESIGN_CHANGED = 0x8000u + 1;

// The editor's current selection on a sail: the kind of object, its index and a
// sub-index; (0, -1, -1) when nothing is selected.
struct SelectPointInfo {
    int kind = 0;
    int index = -1;
    int subIndex = -1;
};

class CBasicSail : public CObject {
    DECLARE_SERIAL(CBasicSail)
public:
    // 6 and 8 carry no name and fall into every default branch.
    enum SailType_t : int { Main = 0, Genoa = 1, Spinnaker = 2, Asym = 3, Gaff = 4, GaffLow = 5, Dhow = 7, GaffTopsail = 9 };

    static constexpr int kNumMaterials = 10;
    static constexpr int kNumCustomMeasureBars = 3;

    // A sail without rig or hull: the fixed default lengths.
    CBasicSail();
    // A sail set on the rig's main mast: luff, foot and LP come from the rig. Neither
    // the rig nor the hull is owned.
    CBasicSail(CRigData& rig, CHullData& hull);
    ~CBasicSail() override;
    CBasicSail(const CBasicSail&) = delete;
    CBasicSail& operator=(const CBasicSail&) = delete;

    // ---- Design record.
    // The design file's name without folder and extension.
    CString GetDesignName() const;
    const CString& GetFileName() const { return m_fileName; }
    void SetFileName(CString name) { m_fileName = name; }
    const COleDateTime& GetDate() const { return m_date; }
    void SetDate(const COleDateTime& date) { m_date = date; }
    CString& GetBoatInfo() { return m_boat; }
    void SetBoatInfo(const CString& s) { m_boat = s; }
    CString& GetClientInfo() { return m_client; }
    void SetClientInfo(const CString& s) { m_client = s; }
    CString& GetComments() { return m_comments; }
    void SetComments(const CString& s) { m_comments = s; }
    CString GetJobNumber() const { return m_jobNumber; }
    void SetJobNumber(const CString& s) { m_jobNumber = s; }

    // ---- Rig, hull and the objects that hold the sail (none owned).
    // Throws the text "No Rig Data CBasicSail::GetRigData()" (a const char*) for a
    // sail without a rig; callers that may meet one ask HasRigData first.
    CRigData& GetRigData() const;
    bool HasRigData() const { return m_rig != nullptr; }
    // A different rig marks the geometry dirty.
    void SetRigData(CRigData* rig);
    CHullData* GetHullData() const { return m_hull; }
    void SetHullData(CHullData* hull) { m_hull = hull; }
    // The mast carrying the sail (0 main, n > 0 extra mast n - 1); for a genoa the
    // rig-wide forestay index.
    int GetRigMount() const { return m_rigMount; }
    void SetRigMount(int mount) { m_rigMount = mount; }
    void SetLocalRig(bool on) { m_localRig = on; }
    CSailCuttingPattern* GetCuttingPattern() const { return m_cuttingPattern; }
    void SetCuttingPattern(CSailCuttingPattern* pattern) { m_cuttingPattern = pattern; }
    CSailFiberLayout* GetFiberLayout() const { return m_fiberLayout; }
    void SetFiberLayout(CSailFiberLayout* layout) { m_fiberLayout = layout; }
    CUDTapeLayout* GetTapeLayout() const { return m_tapeLayout; }
    void SetTapeLayout(CUDTapeLayout* layout) { m_tapeLayout = layout; }
    // A genoa on a forestay of an extra mast whose forward end rides on that mast's
    // boom; the index (zero-based) of that extra mast, else -1.
    bool IsBoomMountedGenoa() const { return GetBoomMountedGenoaMastIndex() >= 0; }
    int GetBoomMountedGenoaMastIndex() const;
    // The head: one cubic through the gaff (head) curve's ends and its deepest point;
    // the foot: the single fitted cubic of the foot curve data. Both owned by the data.
    BezierCurve* GetHeadBezierCurve();
    BezierCurve* GetFootBezierCurve();

    // ---- Further shape settings (plain reads).
    int GetFinihsedLP() const { return m_finishedLP; }
    void SetFinihsedLP(int v) { m_finishedLP = v; }
    void SetFinihsedDiagonal(int v) { m_finishedDiagonal = v; }
    int GetHeadBoardHeight() const { return m_headBoardHeight; }
    void SetHeadBoardHeight(int h) { m_headBoardHeight = h; m_geomDirty = true; }
    bool GetAutoConverge() const { return m_autoConverge; }
    void SetAutoConverge(bool on) { m_autoConverge = on; }
    bool GetForceUpdate() const { return m_forceUpdate; }
    // Always sets the flag, whatever the argument: callers of the exported form rely
    // on a call forcing the next rebuild.
    void SetForceUpdate(bool) { m_forceUpdate = true; }
    double GetSheetingAngle() const { return m_sheetingAngle; }
    void SetSheetingAngle(double a) { m_sheetingAngle = a; m_geomDirty = true; }
    // Fraction of the luff.
    double GetSheetingPosition() const { return m_sheetingPosition; }
    void SetSheetingPosition(double p) { m_sheetingPosition = p; m_geomDirty = true; }
    double GetSpinPoleAngle() const { return m_spinPoleAngle; }
    bool GetHeadPointByLeech() const { return m_headByLeech; }
    void SetHeadPointByLeech(bool on) { m_headByLeech = on; }
    bool GetSpinLeechPerp() const { return m_spinLeechPerp; }
    void SetSpinLeechPerp(bool on) { m_spinLeechPerp = on; }
    bool GetEnforceGirth() const { return m_enforceGirth; }
    void SetEnforceGirth(bool on) { m_enforceGirth = on; }
    bool GetGaffSpreadSection() const { return m_gaffSpreadSection; }
    bool GetCodeZeroSail() const { return m_codeZero; }
    bool GetIsFisherman() const { return m_isFisherman; }
    void SetIsFisherman(bool on) { m_isFisherman = on; m_geomDirty = true; }
    bool HasCunningham() const { return m_hasCunningham; }
    void SetHasCunningham(bool on) { m_hasCunningham = on; }
    // Percent of the luff.
    double GetCunninghamHeight() const { return m_cunninghamHeight; }
    void SetCunninghamHeight(double percent) { m_cunninghamHeight = percent; }
    // The cunningham height in model units of the luff in use (finished in finished
    // mode).
    double GetCunninghamHeightAbs() const;
    // Stores h as a percentage of the luff in use; a luff of 0 leaves it unchanged.
    void SetCunninghamHeightAbs(double h);
    bool GetIsCunningHamHeightAbs() const { return m_cunninghamHeightAbs; }
    int GetLeechStyle() const { return m_leechStyle; }
    const std::vector<double>& GetLeechHollow() const { return m_leechHollow; }
    int GetNumLeechSegments() const { return m_numLeechSegments; }
    int GetLuffType() const { return m_luffType; }
    bool GetRoachInnerEnd() const { return m_roachInnerEnd; }
    void SetRoachInnerEnd(bool on) { m_roachInnerEnd = on; }
    bool GetBattensUseAngle() const { return m_battensUseAngle; }
    void SetBattensUseAngle(bool on) { m_battensUseAngle = on; }
    bool GetUseAutoTopBatten() const { return m_useAutoTopBatten; }
    BattenDirection_t GetAutoBattenDirection() const { return static_cast<BattenDirection_t>(m_autoBattenDirection); }
    void SetAutoBattenDirection(BattenDirection_t d) { m_autoBattenDirection = d; }
    bool GetUseForeAftMaxHandleLength() const { return m_useForeAftMaxHandleLength; }
    int GetSetback() const { return m_setback; }
    // Only the drawing changes: marks the view dirty.
    void SetSetback(int s) { m_setback = s; m_viewDirty = true; }
    int GetMeasuredGirth() const { return m_measuredGirth; }
    // A spinnaker's or asymmetric's girth is also its design LP.
    void SetMeasuredGirth(int g);
    // Where the girth target is measured: 0 a quarter, 1 half, 2 three quarters up.
    enum GirthLoc_t : int { GirthQuarter = 0, GirthHalf = 1, GirthThreeQuarter = 2 };
    GirthLoc_t GetGirthLoc() const { return static_cast<GirthLoc_t>(m_girthLoc); }
    // Spinnakers and asymmetrics measure at half height whatever is asked.
    void SetGirthLoc(GirthLoc_t loc);
    // A forced rebuild with the girth target among the convergence's targets; the
    // flags it changes are restored.
    void BuildWithGirthSize();
    // The girth the convergence aims at, measured on the surface already built: no
    // rebuild happens and the geometry-dirty flag is left as it was.
    int GetGirthNoRebuild();
    // That girth, and the roach parameter at the height of the leech point halfway
    // between clew and head, also without a rebuild.
    void GetGirthAndRoachNoRebuild(double& girth, double& roach);
    // Every design section's parameter times f (with battens, the roach of every
    // batten instead); a factor that is not a finite number changes nothing.
    void ScaleParam(CSailSection::ParamType_t p, double f);
    int GetQuickRoachValue() const { return m_quickRoachValue; }
    double GetPredictionLuffOffsetFrac() const { return m_predictionLuffOffsetFrac; }
    bool GetPredictionLuffOffsetMode() const { return m_predictionLuffOffsetMode; }
    double GetPredictionFootFrac() const { return m_predictionFootFrac; }
    bool GetDetailPatchesUseAbs() const { return m_detailPatchesUseAbs; }
    int GetSplitClewBoomOffset() const { return m_splitClewBoomOffset; }
    bool GetInitialUpdate() const { return m_initialUpdate; }
    void SetInitialUpdate(bool on) { m_initialUpdate = on; }
    void SetStaticTranslate(bool on) { m_staticTranslate = on; }
    void SetProjectFile(CString file) { m_projectFile = file; }
    bool GetSailglanceExport() const { return m_sailglanceExport; }
    bool GetMaterialsUseLibrary() const { return m_materialsUseLibrary; }
    void SetMaterialsUseLibrary(bool on) { m_materialsUseLibrary = on; }
    void SetCorvinFeaturesEnabled(bool on) { m_corvinFeaturesEnabled = on; }
    bool GetMarrenCustomEnabled() const { return m_marrenCustom; }
    void SetMarrenCustomEnabled(bool on) { m_marrenCustom = on; }
    bool GetExtraDirty() const { return m_extraDirty; }
    void SetExtraDirty(bool dirty) { m_extraDirty = dirty; }
    bool IsBasicLeechDirty() const { return m_basicLeechDirty; }
    // The split clew's lower-leech batten is placed afresh at its next request.
    bool GetSplitClewBattenRebuild() const { return m_splitClewBattenRebuild; }

    // ---- Materials: ten slots, each a colour, a name and a 3D material id.
    // Slots run from 0 to 9; any other slot (compared unsigned, so negatives too)
    // reads slot 0's colour, id 0 or the name "Material", leaves an out-buffer
    // untouched and stores nothing (CBasicSailMaterials.cpp).
    const colourRef& GetMaterialColour(int slot) const;
    // The four floats R, G, B, A.
    void GetMaterialColour(int slot, float* out) const;
    // The four bytes R, G, B, A, each floor(component x 255 + 0.5).
    void GetMaterialColour(int slot, unsigned char* out) const;
    void SetMaterialColour(const colourRef& c, int slot);
    CString GetMaterialName(int slot) const;
    void SetMaterialName(int slot, const CString& name);
    int GetMaterialID(int slot) const;
    void SetMaterialID(int slot, int id);
    bool GetUse3DMaterials() const { return m_use3DMaterials; }
    void SetUse3DMaterials(bool on) { m_use3DMaterials = on; }
    const colourRef& GetDraftStripeCol() const { return m_draftStripeColour; }
    void SetDraftStripeCol(const colourRef& c) { m_draftStripeColour = c; }
    const colourRef& GetTrimStripeCol() const { return m_trimStripeColour; }
    void SetTrimStripeCol(const colourRef& c) { m_trimStripeColour = c; }
    int GetDraftStripeWidth() const { return m_draftStripeWidth; }
    void SetDraftStripeWidth(int w) { m_draftStripeWidth = w; }
    int GetTrimStripeWidth() const { return m_trimStripeWidth; }
    void SetTrimStripeWidth(int w) { m_trimStripeWidth = w; }
    // Name and value of custom measurement bar 0 to 2; other indices read "" and 0
    // and store nothing.
    void GetCustomMeasureBarData(int i, CString& name, double& value) const;
    void SetCustomMeasureBarData(int i, const CString& name, double value);
    const colourRef& GetRasterOutputBackgroundColourPanel() const { return m_rasterBackground; }
    bool GetRasterOutputBackgroundColourPanelEnabled() const { return m_rasterBackgroundEnabled; }

    // ---- Quick-design data.
    CAsymQuickData& GetAsymQuickData() { return m_asymQuickData; }
    CSpinQuickData& GetSpinQuickData() { return m_spinQuickData; }

    // ---- Quick design: a depth and the fraction of the edge where it lies shape an
    // ---- edge curve, or set a value of every section. The percent forms take the
    // ---- depth in percent of the edge (or absolute) and the position in percent.
    // The edge curves keep their end points; the luff's and the head's depth turns to
    // the side the sail type bulges. None marks the geometry dirty.
    void SetLuffCurveQuick(double depth, double percent, bool absolute);
    void SetLuffCurveQuick(int depth, double pos);
    void SetLateralLuffCurveQuick(double depth, double percent, bool absolute);
    void SetLateralLuffCurveQuick(int depth, double pos);
    void SetFootCurveQuick(double depth, double percent, bool absolute);
    void SetFootCurveQuick(int depth, double pos);
    void SetHeadCurveQuick(int depth, double pos);
    // The roach of every section along the leech; the sail's battens are deleted
    // first. A batten count asks for a standard batten set to carry the roach instead
    // (until the sail can make one, it changes nothing but the stored depth).
    void SetLeechCurveQuick(int depth, double pos, int battens, BattenDirection_t direction, bool battenFlag);
    // The roach of every batten, or of every section when the sail has no battens.
    void SetRoachQuick(double roach, double percent, bool absolute);
    // The luff twist depth of every section.
    void SetLuffOffsetQuick(double offset, double percent, bool absolute);
    void SetLuffOffsetQuick(double fraction, double pos);
    // The girth curve over the luff, met by a spinnaker's or an asymmetric's sections;
    // the girth is kept as the luff perpendicular.
    void SetGirthQuick(double girth, double percent, bool absolute);
    void SetGirthQuick(int girth, double pos);
    // Replaces a symmetric spinnaker's sections from three cambers and three ellipse
    // values at the foot, the shoulder (pos, a fraction of the luff) and the head.
    void SetSpinShapeQuick(double* const cambers, double* const ellipses, double pos, int count);
    void GetLuffCurveQuick(int& depth, double& pos) const { depth = m_luffQuickDepth; pos = m_luffQuickPos; }
    void GetFootCurveQuick(int& depth, double& pos) const { depth = m_footQuickDepth; pos = m_footQuickPos; }
    void GetHeadCurveQuick(int& depth, double& pos) const { depth = m_headQuickDepth; pos = m_headQuickPos; }
    // With the sail's batten count.
    void GetLeechCurveQuick(int& depth, double& pos, int& battens) const;
    // Set by the girth of an asymmetric until the section build takes it.
    bool GetAsymGirthMark() const { return m_asymGirthMark; }

    // ---- Drawing.
    // Frees the OpenGL list of the current handle (a current context is needed when it
    // holds one) and gives the sail a fresh, empty handle.
    void CreateGLDisplayList();
    CGLEnabledView::CGLDispList* GetGLDisplayList() const { return m_displayList; }

    // ---- Reinforcement patches (owned).
    std::vector<CSailPatch*>& GetPatchList() { return m_patches; }
    int GetNumPatches() const { return static_cast<int>(m_patches.size()); }
    CSailPatch* GetPatch(int i) const { return m_patches[i]; }
    // Replaces the patches by the default set of the sail type: Clew, Tack, Peak and
    // Throat for a Gaff Low, head (9), Peak and Throat for a Gaff Topsail, else Head,
    // Clew and Tack.
    void InitDefaultPatches();

    // ---- Owned details (never null).
    CLensFootPatch* GetLensFootPatch() const { return m_lensFootPatch; }
    SailSurfaceImageData* GetSurfaceImageData() const { return m_surfaceImageData; }
    // Takes the set over (the old one is freed) and gives it this sail. The set the
    // sail already holds and a null set are refused: the sail always holds one.
    void SetSurfaceImageData(SailSurfaceImageData* data);

    // ---- Linked windows, each group by the windows' indices.
    std::vector<SailWindowLinkGroup>& GetWindowLinks() { return m_windowLinks; }
    // The window (by its index) is cut as a panel of a ply group: it belongs to a group
    // with the ply flag while the settings export window panels. Otherwise the window
    // is marked on the panels like any other.
    bool FindPlyWindow(int window) const;

    // ---- Display state.
    double GetParamScale() const { return m_paramScale; }
    void SetParamScale(double s) { m_paramScale = s; }
    double GetDataScale() const { return m_dataScale; }
    void SetDataScale(double s) { m_dataScale = s; }
    // Only the drawing changes: marks the view dirty.
    void Set3DScale(double s) { m_3DScale = s; m_viewDirty = true; }
    bool GetMarkSpreaders() const { return m_markSpreaders; }
    void SetMarkSpreaders(bool on) { m_markSpreaders = on; }
    bool getShowMesh() const { return m_showMesh; }
    bool getShowSurface() const { return m_showSurface; }
    bool getShowBattens() const { return m_showBattens; }
    bool getShowMast() const { return m_showRig; }
    // The view offset and the vertical render scale.
    void GetOffsets(Point2i& offset, double& scale) const { offset = m_vOffset; scale = m_vRenderScale; }
    const Point2i& GetSectionOffset() const { return m_sectionOffset; }
    double GetSectionZoom() const { return m_sectionZoom; }
    // The 2D design views' zoom and offset, 0 until a view sets them.
    double GetVZoom() const { return m_vZoom; }
    const Point2i& GetVOffset() const { return m_vOffset; }

    // ---- The 2D design view (V: outline, curves, details, rig) and the section view
    // ---- (H) fitted to a client area of width x height pixels
    // ---- (CBasicSailDesignView.cpp). Zoom scales about the window's top-left corner
    // ---- before the pan is added. An extent that truncates to 0 has no scale: the
    // ---- view is left as it was.
    // The whole sail, with room for the rig in front of a genoa (or more room left of
    // an asymmetric) when rigRoom is set.
    void SetVRenderScale(int width, int height, double zoom, CPoint pan, bool rigRoom);
    // One patch's plies; mirrored places the patch for a mirrored view.
    void calculate_scale_patch_zoom(CSailPatch* patch, int width, int height, double zoom, CPoint pan,
                                    bool mirrored);
    // The lens foot patch and the ground at least 1 m below the tack; V zoom 1, the
    // pan kept.
    void SetLensFootPatchScaleOffset(int width, int height);
    // The section view from the sail's horizontal size; the height is not read.
    void SetHRenderScale(int width, int height, double zoom, CPoint pan);
    const Point2i& GetVPan() const { return m_vPan; }
    // The V offset as a drawing of the view maps with it: in the front view a main,
    // gaff, gaff-low or dhow sail on an extra mast is seen from that mast. Without a
    // rig such a sail throws (GetRigData) when needRig is set and is left unshifted
    // otherwise.
    Point2i DesignViewOrigin(int view, bool needRig);
    // The parameter plots' scales (pixels per plotted unit) of the curve drawn last.
    double GetPlotXScale() const { return m_plotXScale; }
    double GetPlotYScale() const { return m_plotYScale; }

    // ---- The outline in the 2D design view (CBasicSailOutlineViews.cpp): view 1 front,
    // ---- 2 side; the two ints after the view go to the sections and battens. The
    // ---- GDI+ forms mirror the side view when asked; pick lists are the caller's.
    void DrawSections(CDC* dc, ViewAxisType_t axis, int width, int height);
    void DrawSections(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, bool mirror);
    // The built surface's foot and head; in the front view a mast sail on an extra
    // mast without a rig throws (GetRigData).
    void DrawHeadFootCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, bool mirror);
    // The device form empties the list first (deleting its records): afterwards it
    // holds the batten handles only.
    void DrawBattens(CDC* dc, ViewAxisType_t axis, int width, int height, std::list<selectPoint*>& picks);
    void DrawBattens(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height,
                     std::list<selectPoint*>* picks, bool mirror);
    // Every detail group with handles; the GDI+ form draws a group with handles in its
    // view mode and without them under its flag alone. Window groups pass over indices
    // that name no window.
    void DrawDetails(CDC* dc, ViewAxisType_t axis, int width, int height, std::list<selectPoint*>& picks);
    void DrawDetails(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height,
                     std::list<selectPoint*>* picks, const CViewOpt2D& options, bool mirror);
    void DrawLeechDiag(CDC* dc, ViewAxisType_t axis, int width, int height);
    void DrawLeechDiag(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, bool mirror);
    // cut leaves out what lies below the foot and above the head.
    void DrawMaxCurve(CDC* dc, ViewAxisType_t axis, int width, int height);
    void DrawMaxCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, bool cut, bool mirror);
    // The patches filled, their largest plies' outlines, or every ply's outline; a
    // symmetric spinnaker shows its luff-side patches on both sides. The forms with a
    // view draw in the side view only, at the design view's offset and scale.
    void DrawPatchs(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i offset, double scale, bool mirror);
    void DrawPatchsLargest(Gdiplus::Graphics& g, ViewAxisType_t axis, bool mirror);
    void DrawPatchsLargest(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    void DrawPatchsOutlines(Gdiplus::Graphics& g, ViewAxisType_t axis, bool mirror);
    void DrawPatchsOutlines(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);

    // ---- The luff and leech in the 2D design view (CBasicSailEdgeCurveViews.cpp); in
    // ---- the side view, labels of the distances between the battens along the edge
    // ---- in the display unit ("%.4f", no unit name). The GDI+ forms may draw the built
    // ---- surface's edge in place of the design curve; a symmetric spinnaker's leech
    // ---- has no labels.
    void DrawLuffCurve(CDC* dc, ViewAxisType_t axis, int width, int height, bool spacings);
    void DrawLuffCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height,
                       ShowSpacingsOption spacings, bool surfaceEdge, bool mirror);
    void DrawLeechCurve(CDC* dc, ViewAxisType_t axis, int width, int height, bool spacings);
    void DrawLeechCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height,
                        ShowSpacingsOption spacings, bool surfaceEdge, bool mirror);
    // The leech labels between the given batten leech points (the caller's array):
    // the gaps, or the summed distance at each point; under a split clew the upper
    // leech counts from the built surface's clew.
    void DrawLeechCurveBattenSpacings(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                      Point3i* battens, int count);
    void DrawLeechCurveBattenSpacingsAbs(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                         Point3i* battens, int count);

    // ---- The rig behind the sail in the 2D design view (CBasicSailRigViews.cpp), for
    // ---- one mast bend state: the mast band, the boom, the spreaders and, in the side
    // ---- view, the stays. Nothing without a rig; an asymmetric spinnaker's rig is
    // ---- drawn in the spinnaker's own plane (DrawRigAsym). A sail on an extra mast the
    // ---- rig does not have throws std::out_of_range.
    void DrawRig(CDC* dc, ViewAxisType_t axis, int width, int height, ActiveMast state, bool spreaders);
    void DrawRig(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, ActiveMast state,
                 bool spreaders, bool mirror);
    void DrawRigAsym(CDC* dc, ViewAxisType_t axis, int width, int height, ActiveMast state, bool spreaders);
    void DrawRigAsym(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, ActiveMast state,
                     bool spreaders);

    // ---- Parameter curves and tables for the editor (CBasicSailParamCurves.cpp). The
    // ---- curve arrays are nc curves of np points (new[], the caller's), x in percent
    // ---- of the luff, y the value (the exit angle negated).
    // relative: the forward camber in percent of the camber; straight: one segment of
    // two points between consecutive points (null, nc = np = 0, below two points).
    Point3d* GetParamCurvePts(int type, int& nc, int& np, bool relative, bool straight);
    Point3d* GetParamCurvePtsPredicted(int type, int& nc, int& np, bool relative, bool straight);
    // The built sail's matching curve; null, the counts untouched, for a type without
    // one. flag: camber as depths at the sections, forward camber relative.
    Point3d* GetParamBackgroundCurve(int type, int& nc, int& np, bool flag);
    // One row per section: six columns of value pairs (five with the predicted values).
    Point2d* GetMoldData(int& rows, int& columns);
    Point2d* GetMoldDataPredicted(int& rows, int& columns);
    // Replaces every design section by the rows, keeping the edge profiles over height.
    // Any shape but five or six columns, and an empty table, shows "Imported mold data
    // has invalid format." and changes nothing.
    void SetMoldData(Point2d* table, int rows, int columns);
    // Heights over the design luff, values over the design foot (the offset over the
    // luff length); new[] tables of count points, the caller's.
    Point2d* GetRoachData(int& count);
    Point2d* GetLuffRoachData(int& count);
    Point2d* GetOffsetData(int& count);
    Point2d* GetGirthData(int& count);
    void SetRoachData(Point2d* table, int count);
    void SetLuffRoachData(Point2d* table, int count);
    void SetOffsetData(Point2d* table, int count);
    void SetGirthData(Point2d* table, int count);
    // The battens that are not luff-to-foot battens, in list order (the sail's).
    std::vector<CSailBatten*> GetLeechBattens();
    // The first selected one and its index; null and -1 when none.
    CSailSection* GetSelectedSection(int& index);
    CSailBatten* GetSelectedBatten(int& index);
    // Clears the list's selection and selects index (of the leech battens for
    // SelectLeechBatten); null when the index names none.
    CSailSection* SelectSection(int index);
    CSailBatten* SelectBatten(int index);
    CSailBatten* SelectLeechBatten(int index);
    // An inner section's position (kept outside -0.5 to 2); the section is marked dirty,
    // the sail not, and the list not sorted.
    void EditSectionHeight(double position, int index);
    // Twist and roach 0 at the foot and the head section.
    void ForceConstants();
    // Takes an inner section out of the list (not destroyed) and marks the geometry.
    void DeleteSection(int index);

    // ---- Parameter plots on a device context (CBasicSailParamPlots.cpp). Each plot
    // ---- stores its origin in the V offset and its scales in the plot scales, which
    // ---- UIEditParam inverts; control points are appended to the pick list as kind 5
    // ---- (parameter) or 4 (data).
    void DrawParam(CDC* dc, int width, int height, Point3d* pts, int nc, int np, CString units, bool widenAngles,
                   bool notSections, std::list<selectPoint*>* picks, CPen* pen);
    void DrawData(CDC* dc, int width, int height, Point3d* pts, int nc, int np, CString units,
                  std::list<selectPoint*>* picks, CPen* pen);
    // A scale of (0, 0) fits it (and the origin) to the curve and draws the axis; later
    // calls draw on the same scale.
    void DrawData(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, Point3d* pts, int nc, int np,
                  CString units, CPen* pen, std::list<selectPoint*>* picks);
    void DrawData2(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, Point3d* a, Point3d* b, int nc,
                   int np, CString units, CPen* penA, CPen* penB, std::list<selectPoint*>* picks);
    // A filled circle of radius 3.
    void DrawMarker(CDC* dc, int x, int y, unsigned long colour);
    void DrawLabel(CDC* dc, int x, int y, double value, CString suffix);
    void DrawCamber(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawDraft(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawTwist(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawEntry(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawExit(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawEntryMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawExitMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawMaxMag(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawRoach(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawLuffRoach(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawLuffTwist(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawGirth(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    void DrawEllipse(CDC* dc, int width, int height, std::list<selectPoint*>* picks);
    // The edges laid flat beside the real ones; the pick list is emptied first.
    void DrawFannedLeech(CDC* dc, int width, int height, std::list<selectPoint*>& picks);
    void DrawFannedLuff(CDC* dc, int width, int height, Point3i* luff, int count, std::list<selectPoint*>& picks);

    // ---- Edits from the 2D views (CBasicSailDesignEdits.cpp). A section index outside
    // ---- the list throws std::out_of_range; batten and detail indices outside theirs
    // ---- are ignored. With all, the other sections (battens) are scaled in proportion,
    // ---- unless the old value was 0.
    void EditSectionParam(double value, int index, int type, bool all);
    // A drag on the parameter plot drawn last: the value at the cursor's height.
    void UIEditParam(int type, int index, CPoint point, bool all);
    // Every section's value times fraction + 1.
    void EditParamScale(int type, double fraction);
    // The largest section value, at least 0.
    double GetParamMax(int type);
    // A drag of a detail's handle in the design view.
    void UIUpdateDetail(selectPoint* pick, bool mirror, double angle);
    // A window where the user clicked in the design view.
    void AddWindowUI(Point2i point, bool mirror);
    void StartWindowGroup() { m_openWindowGroup.clear(); }
    void AddWindowToLinkGroup(int window) { m_openWindowGroup.push_back(window); }
    void EndWindowGroup();
    void DeleteWindowLink(int group);
    // The extent and area of a group's windows (indices naming no window skipped);
    // outputs with too few windows keep the caller's values.
    void GetWindowDims(int group, int& width, int& height, double& area);
    // Removes the window, the link groups that hold it, and renumbers the rest.
    void DeleteWindow(int window);

    // ---- The section editor's views: the plan view's scale (pixels per model unit)
    // ---- and offset, where sections are drawn in place, and the zoom and pan of the
    // ---- aligned section view. Plain stores.
    double GetHRenderScale() const { return m_hRenderScale; }
    const Point2i& GetHOffset() const { return m_hOffset; }
    void SetHRenderScale(double s) { m_hRenderScale = s; }
    void SetHOffset(Point2i offset) { m_hOffset = offset; }
    void SetSectionZoom(double zoom) { m_sectionZoom = zoom; }
    void SetSectionOffset(Point2i pan) { m_sectionOffset = pan; }
    // Every design section's aft mid magnitude from its proportions, in list order.
    void SetDefaultMidMagAft();

    // ---- Kind of sail and switches.
    SailType_t GetSailType() const { return m_sailType; }
    // Marks the geometry and all that is derived from it dirty (SetGeomDirty); a Gaff
    // Topsail also gets its head-parallel section on and its parallel foot off.
    void SetSailType(SailType_t type);
    bool GetFootParallel() const { return m_footParallel; }
    void SetFootParallel(bool on) { m_footParallel = on; }
    bool GetRelativeMode() const { return m_relativeMode; }
    void SetRelativeMode(bool on) { m_relativeMode = on; }

    // ---- Lengths. In finished-lengths mode a setter told finished writes the
    // ---- finished length, any other call the design length; all mark the geometry
    // ---- dirty.
    void SetLuffLength(int length, bool finished);
    void SetLeechLength(int length, bool finished);
    void SetFootLength(int length, bool finished, bool scaleBattens);
    void SetGaffLength(int length, bool finished);
    void SetGaffDiagonal(int length, bool finished);
    // The finished length in finished-lengths mode, else the design length.
    int GetLuffLength() const { return m_usingFinishedLengths ? m_finishedLuff : m_luff; }
    int GetLeechLength() const { return m_usingFinishedLengths ? m_finishedLeech : m_leech; }
    int GetGaffLength() const { return m_usingFinishedLengths ? m_finishedGaff : m_gaff; }
    int GetGaffDiagonal() const { return m_usingFinishedLengths ? m_finishedDiagonal : m_diagonal; }
    // As the others, except that a Gaff Topsail always answers its design foot.
    int GetFootLength();
    bool GetUsingFinishedLengths() const { return m_usingFinishedLengths; }
    void SetUsingFinishedLengths(bool on) { m_usingFinishedLengths = on; }
    // -1 until set.
    int GetFinihsedLuff() const { return m_finishedLuff; }
    int GetFinihsedFoot() const { return m_finishedFoot; }
    int GetFinihsedLeech() const { return m_finishedLeech; }
    int GetFinihsedGaff() const { return m_finishedGaff; }
    int GetFinihsedDiagonal() const { return m_finishedDiagonal; }
    // The luff length plus the gaff for Gaff and Dhow sails.
    int GetFullLuffLength() const;
    int GetLuffRope() const { return m_luffRope; }
    // Only the drawing changes: marks the view dirty.
    void SetLuffRope(int length);

    // ---- Headboard, clew and tack.
    int GetHeadBoardWidth() const { return m_headBoardWidth; }
    int GetFinishedHeadBoardWidth() const { return m_finishedHeadBoardWidth; }
    void SetHeadBoardWidth(int width, bool finished);
    // Degrees; 0 means that no angle is given (the headboard lies along x).
    double GetHeadBoardAngle() const { return m_headBoardAngle; }
    void SetHeadBoardAngle(double degrees);
    bool GetDiagIncHeadBoard() const { return m_diagIncHeadBoard; }
    void SetDiagIncHeadBoard(bool on);
    bool GetClewPosByLeech() const { return m_clewByLeech; }
    // The clew's height above the tack; a clew placed by the leech measures it on the
    // built surface first.
    int GetClewHeight();
    // Stores h, switches the tack angle off and recomputes the leech (gaff sails: the
    // diagonal) from it.
    void SetClewHeight(int h);
    bool GetUseTackAngle() const { return m_useTackAngle; }
    void SetUseTackAngle(bool on);
    // Radians; setting it switches the tack angle on.
    double GetTackAngle() const { return m_tackAngle; }
    void SetTackAngle(double radians);
    double GetTackHeight() const { return m_tackHeight; }
    void SetTackHeight(double height);
    // Degrees.
    double GetGaffTwist() const { return m_gaffTwist; }
    void SetGaffTwist(double degrees);

    // ---- Corners as designed.
    // The tack; also kept as the cached origin.
    Point3i GetOrigin(ActiveMast mast);
    Point3i GetClew();
    // The side from the tack that a clew placed by its leech closes the foot and leech
    // on: the luff, or for a main whose leech is measured from the headboard's aft end,
    // the tack to that end.
    double GetClewTriangleSide();
    // The head's luff end, or with luffEnd false its leech end: a main's or genoa's
    // head moved aft by the headboard when the diagonal includes it.
    Point3i GetHead(bool luffEnd, ActiveMast mast);
    Point3i GetHeadFwd() { return GetHead(true, MAST_MAX_BEND); }
    // The leech end of the headboard; the peak of a low-aspect gaff sail.
    Point3i GetHeadAft();
    // The throat of gaff-rigged sails, kept from the last call while the geometry was
    // dirty (a Gaff Low follows its head always); (0, 0, 0) for other sails.
    Point3i GetThroat();
    Point3i GetThroat(ActiveMast mast);

    // ---- Corners as the built surface has them.
    Point3i GetClewSurface();
    Point3i GetHeadSurface();
    Point3i GetHeadAftSurface();

    // ---- Design sections (the sail owns them; kept by ascending position).
    std::vector<CSailSection*>& GetSections() { return m_sections; }
    int GetNumSections() const { return static_cast<int>(m_sections.size()); }
    // The first and the last design section; the sail must have one.
    CSailSection& GetFootSection() { return *m_sections.front(); }
    CSailSection& GetHeadSection() { return *m_sections.back(); }
    // Any section above the head, any below the foot; each answer is kept.
    bool HasHighSections();
    bool HasNegSections();
    // The first section at or above pos, or the one before it when that lies above
    // pos; null when none lies at or above pos.
    CSailSection* GetSectionAt(double pos);

    // ---- The basic leech, widths and angles the design sections stand on.
    // On the basic leech at the height of the clew-to-head-aft line at pos, or at z;
    // the offsets are not used.
    Point3i GetSimpleLeechAt(double pos, int offset);
    Point3i GetSimpleLeechAtZ(int z, int offset);
    // Widths at a luff position, truncated: luff to leech, and luff to the basic leech.
    int GetWidthAt(double pos);
    int GetLeechWidth(double pos);
    // The luff curve's depth at a luff position (mains and genoas; 0 otherwise).
    int GetLuffCurveDepthAt(double pos);
    // The foot round: the largest offset of the foot curve's chain through all its
    // points (0 for a foot without round), rebuilt first when the curve changed.
    int GetFootRound();
    // The largest batten roach; 0 without battens or when no roach is positive.
    int GetMaxRoach() const;
    // Radians: the head's inclination from its luff end to the head-aft point.
    double GetPeakAngle();
    // Luff to the basic leech in x, from the straight luff at pos.
    int GetWidthStraightLuff(double pos);
    // The foot curve's offset at distance d along the foot.
    int GetFootRoundAt(double d);
    // ---- Edge angles in the side view, radians. Luff and leech: from the edge point at
    // ---- pos toward a point a little further along, in 0 to pi.
    double GetLuffAngleAt(double pos);
    double GetLeechAngleAt(double pos);
    // From the tack to the foot section at pos 0; from its aft half to the clew at any
    // other pos. The sail must have a design section.
    double GetFootAngleAt(double pos);
    // The line from the luff at luffPos to the leech at leechPos (fractions); reverse
    // does not change it.
    double GetCrossCutAngleAt(double luffPos, double leechPos, double reverse);
    // A genoa's lean of the straight luff from the upright, an asymmetric's straight
    // luff from the horizontal; 0 for other sails.
    double GetStraightLuffAngle();
    // The corner at the built clew between the head-aft point and the tack: pi when a
    // side at the clew has no length.
    double GetClewAngle();
    // Radians from 0 to 2 pi: the section line's angle in the side view at pos.
    float GetSectionAngleAtPosition(float pos);
    // The leech through the clew and the head-aft point (the battens' leech ends when
    // the sail carries battens), kept by the sail and rebuilt when marked dirty.
    LeechCurve* build_basic_leech();

    // ---- Built edges: the luff, the curve through the sections' deepest points and
    // ---- the leech (the sail's own; straight and empty until the first build).
    LuffCurve& GetLuffBCurve() { return *m_luffCurve; }
    BezierChain& GetMaxBCurve() { return *m_maxCurve; }
    LeechCurve& GetLeechBCurve() { return *m_leechCurve; }
    // The section that carries the foot round: a copy of the given one; flags the
    // geometry dirty.
    void SetFootCurve(const CSailSection& section);
    CSailSection& GetFootCurveSection() { return m_footCurveSection; }
    // The section at the clew, when the section build made one; null otherwise.
    CSailSection* GetClewSection() const { return m_clewSection; }

    // ---- The design sections replaced whole.
    // Deletes every design section. The clew, head and throat sections the section
    // build marked were members of the list and are forgotten with it: they answer
    // null until a build marks them again, and the surface has no sections until the
    // next build. Every replacement of the list goes here.
    void DeleteSections();

    // ---- Editable edge curves (never null).
    CEditableCurve* GetLuffCurveData() { return m_luffCurveData; }
    CEditableCurve* GetLateralLuffCurveData() { return m_lateralLuffCurveData; }
    CEditableCurve* GetGaffCurveData() { return m_gaffCurveData; }
    CEditableCurve* GetFootCurveData() { return m_footCurveData; }
    CEditableCurve* GetSplitClewCurve() { return m_splitClewCurve; }

    // ---- Split clew: the lower leech runs from a corner on the foot up to the clew.
    bool GetSplitClewEnabled() const { return m_splitClewEnabled; }
    void SetSplitClewEnabled(bool on) { m_splitClewEnabled = on; }
    bool GetSplitClewSectionEnabled() const { return m_splitClewSectionEnabled; }
    void SetSplitClewSectionEnabled(bool on) { m_splitClewSectionEnabled = on; }
    // A split clew without a section of its own: below the clew the leech follows the
    // split clew's corner curve.
    bool GetUsingSplitClewCustomLeech() const { return m_splitClewEnabled && !m_splitClewSectionEnabled; }
    int GetSplitClewClewHeight() const { return m_splitClewClewHeight; }
    void SetSplitClewClewHeight(int h) { m_splitClewClewHeight = h; }
    int GetSplitClewFootLength() const { return m_splitClewFootLength; }
    void SetSplitClewFootLength(int length) { m_splitClewFootLength = length; }
    int GetSplitClewSectionLowerLeechLength() const { return m_splitClewSectionLowerLeech; }
    void SetSplitClewSectionLowerLeechLength(int length) { m_splitClewSectionLowerLeech = length; }
    // Both switches on, and the clew not placed by the leech or the section's lower
    // leech longer than the finished leech.
    bool GetUsingSplitClewSection() const;
    Point3i GetSplitClewLowerCorner();
    // The upper corner is the clew as the surface has it.
    Point3i GetSplitClewUpperCorner() { return GetClewSurface(); }
    // Places the split clew's upper corner on the built surface.
    void ComputeSplitClewPosition();
    Point3i* GetSplitClewLowerLeechPoints(int& n);
    // The leech above the clew up to the aft head corner when the split clew's section
    // is in use, else the surface's whole leech edge. New (the caller's).
    Point3i* GetSplitClewUpperLeechPoints(int& n);
    // Scales the split-clew curve to the straight distance from the clew to the lower
    // corner (split clew on only).
    void UpdateSplitClewCurve();
    int GetSplitClewLeechCornerHeight() { return GetClewSurface().z; }
    // Polyline lengths of the lower and the upper leech, truncated.
    int GetSplitClewLowerLeechLength();
    int GetSplitClewUpperLeechLength();

    // ---- Details.
    // Leech ends of the battens up the leech (luff-to-foot battens left out): a placed
    // section's leech point, else the batten's own; null with n = 0 without battens.
    Point3i* GetBattenLeechPoints(int& n, bool ownLowerClew, bool addSplitClewBatten);
    // The luff ends of every batten; null with n = 0 without battens. New; the caller's.
    Point3i* GetBattenLuffPoints(int& n);
    // The reef shown in the display; negative for none.
    int GetDisplayReefingPoint() const { return m_displayReefingPoint; }
    // Stores the index (-1 the whole sail), marks the centre of effort and the view out
    // of date and tells the main window that the design changed (WM_APP + 1, wParam 0,
    // lParam the sail), also when the index is the one shown already.
    void SetDisplayReefingPoint(int index);
    bool GetUseRollerReefing() const { return m_useRollerReefing; }
    void SetUseRollerReefing(bool on) { m_useRollerReefing = on; }

    // ---- The built surface.
    bool IsGeomDirty() const { return m_geomDirty; }
    // Marks the sections dirty, sets the geometry and basic-leech flags to the
    // argument, then marks everything derived from the geometry dirty whatever the
    // argument.
    void SetGeomDirty(bool dirty);
    bool IsViewDirty() const { return m_viewDirty; }
    void SetViewDirty(bool dirty) { m_viewDirty = dirty; }
    // The surface for a wind-side angle (radians), rebuilt first when the geometry is
    // dirty: an asymmetric's slice for a positive angle, else the copy turned toward
    // the angle's side, else the sail's own surface. Every surface handed out has this
    // sail as its owner.
    SailSurface& GetSurface(double angle);
    // Rebuilds under the system-wide rebuild lock "rebuild_sail_surface", which every
    // sail of every thread waits for and a rebuild on the same thread takes again at
    // once: the build, the turned copies of spinnakers, asymmetrics and dhows, the
    // dependants' dirty marks and the predicted luff line.
    void rebuild_surface();
    // ---- One build of the surface, without the lock: the section list, the luff,
    // ---- maximum-depth and leech chains, two patches per band between consecutive
    // ---- surface sections, and the turned copies (a dhow's at pi/5 with mirrored
    // ---- heel, where a rebuild turns it by pi/7). A sail with fewer than two design
    // ---- sections keeps the surface and edges it has.
    void build_surface();
    // The throat section of gaff and dhow sails, the girths, the clew and head-corner
    // sections, the sort, and the surface section list.
    void build_sections();
    // The leech, luff and maximum-depth chains.
    void build_vecticals();
    void build_leech();
    // Moves the sections' leech and maximum points onto the chains' joints.
    void rebuild_sections();
    // With sections below the foot: chooses or makes the section at the clew height;
    // without: puts the first section at the foot. Automatic sections (flagged, not
    // user) are the build's own and deleted here; adopted ones keep their values.
    void build_clew_section();
    // The same for the aft head corner and the last section.
    void build_head_section();
    // The design sections that the patches run through, merged with the battens'.
    const std::vector<CSailSection*>& GetSurfaceSections() const { return m_surfaceSections; }
    CSailSection* GetHeadCornerSection() const { return m_headSection; }
    CSailSection* GetThroatSection() const { return m_throatSection; }
    // Where the maximum-depth line meets the foot and the head; its first and last
    // points when it misses them.
    Point3i GetMaxCurveFootIntersect() const { return m_maxCurveFootIntersect; }
    Point3i GetMaxCurveHeadIntersect() const { return m_maxCurveHeadIntersect; }
    // A fresh chain through the design sections' points of maximum depth; the
    // caller's.
    BezierChain* GetBasicMaxCurve();
    // Each stores the setting, places the predicted sections again at once and marks
    // the view dirty.
    void SetPredictionLuffOffsetFrac(double f);
    void SetPredictionFootFrac(double f);
    void SetPredictionLuffOffsetMode(bool on);
    // nu = design foot / spacing by nv = design luff / spacing + 1 points, rows from
    // the foot, each from luff to leech; a genoa's grid starts at x = 0. Null with both
    // counts 0 for a spacing that is not positive.
    Point3i* GetMesh(int spacing, int& nu, int& nv);
    // Foot of the built surface (the foot curve when sections lie below the foot), cut
    // at the split clew's lower corner when the split clew has no section.
    Point3i* GetFootPoints(int& n);
    // The pattern's knockback (two points) and cut-out as OpenGL line strips over the
    // surface, red when the cut setting is on, else green; either is skipped when its
    // data leaves it out.
    void DrawKnockbackCutoutGL(Point3i* knockback, Point3i cutout);
    // The details in immediate-mode OpenGL, in sail coordinates: reefs, draft stripes,
    // tell-tales, windows, pictures (vector ones in the plane, raster ones 100 units
    // off it), window links, spreader marks, slides, the Cunningham mark and the
    // parasail detail, at line widths of one to three times lineWidth; the line width
    // is lineWidth again afterwards. window reaches the pictures' textures, depthWrite
    // the pictures.
    void DrawDetailsGL(double lineWidth, HWND window, bool depthWrite);
    // A black cross 2000 units wide in the sail plane at each spreader point of the
    // displayed reef; a spreader without a point on the sail gets none.
    void DrawSpreaderMarksGL();
    // A short line in the current colour along the first three points of the cut across
    // the surface at percent of the luff.
    void DrawCunninghamGL(double percent);
    // The sail's display list, compiled again (posting the design-changed message)
    // only when the view or the geometry has changed since; the list holds DrawGL with
    // line width 1.
    CGLEnabledView::CGLDispList* GetGLDispList(HWND window, bool depthWrite, bool normalise);
    // Draws the sail placed in its rig, the elements its display flags choose, in the
    // current context. list is not used. normalise applies the older views' scale and
    // centring first, and leaves them on the caller's matrix; depthWrite false keeps
    // the surface from hiding the lines behind it; notify posts the design-changed
    // message before anything is drawn. The matrix stack is left as found otherwise,
    // with clip plane 0 and colour material off.
    void DrawGL(CGLEnabledView::CGLDispList* list, HWND window, double lineWidth, bool depthWrite, bool normalise,
                bool notify);
    // The chords of the sail's corners in the current colour: tack to head and clew to
    // aft head (a gaff or dhow sail through its throat, a gaff low with its head).
    void DrawChordsGL();
    // One black girth line over the surface from the luff to the leech point at the
    // fraction of the leech; a box says so where the luff is not met. Always 0.
    int DrawGirthGL(double fraction);
    // The sail's blocks through the writer, the sail placed on its rig by the writer's
    // transform (no setback, no reef): the same elements as DrawGL, each in a block of
    // its own, and always a "sheets" block. Each block stands on the layer of its kind
    // ("surface", ...) and is named so; with a sail name, which several sails in one
    // file need, it is named "<sailName>_<kind>" ("main_surface"). The writer is left
    // with no transform, offset or rotation.
    void DrawMesh(MeshWriter& w, const CString& sailName = CString());
    // The details through the writer, without a block of their own.
    void DrawDetailsMesh(MeshWriter& w);
    // The Cunningham mark: the first two steps of the cut across the surface at percent
    // of the luff.
    void DrawCunninghamMesh(MeshWriter& w, double percent);
    // The same lines appended to a line list as strips in the same colours, the
    // knockback's last line without a final point that turns off it by more than 0.1
    // radian (a stub the strip would show at the foot).
    void GetKnockbackCutoutGeom(Point3i* knockback, Point3i cutout, LineList3D& lines);
    // The same lines in the side view (x across, z up; x negated with mirror), black,
    // one segment between each two neighbouring points.
    void DrawKnockbackCutout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror, Point3i* knockback,
                             Point3i cutout);

    // ---- Foot and edge crossings. A cut is the vertical plane through a and b (their
    // ---- x and z; y is not used); a hit fills out, a miss leaves it alone.
    // The built foot, else the built foot section, else (a sail never built) the
    // straight foot from the tack to the clew in the side view (y = 0).
    bool GetFootIntersect(Point3i a, Point3i b, Point3i& out);
    // Only on a built surface: its head curve, or its top edge.
    bool GetHeadIntersect(Point3i a, Point3i b, Point3i& out);
    // The built luff curve; no surface is needed.
    bool GetLuffIntersect(Point3i a, Point3i b, Point3i& out);
    // The foot as one cubic split where the max curve meets it: part 0 from the tack,
    // any other part after it. New (the caller's); null when the max curve misses the
    // foot.
    BezierCurve* GetFootCurve(int part);
    // Degrees above the horizontal of the line from the tack to the surface's clew.
    double GetFootAngle();
    // Degrees in [0, 360): a genoa's boom direction set by its sheeting angle; the
    // sheeting angle of other sails.
    double GetBoomAngleHorz();

    // ---- Where the sail stands in its rig for display, its sheet lead lines and the
    // ---- luff points they start from.
    // The placement of the sail's own frame in its rig. The first flag has no effect;
    // tack is written for every type (the pole end for a spinnaker placed on its
    // pole), clew only for a spinnaker placed on its pole. Without a rig only the
    // sheeting turn of mains, gaff and gaff-low sails and topsails is applied.
    MyMatrix GetSailAlignmentGL(bool, Point3i& clew, Point3i& tack, bool sheeting);
    // The shift of the setback and luff rope square to the luff, aft for an upright
    // luff.
    MyMatrix GetSetbackGL();
    // The same shift on the current OpenGL matrix.
    void ApplySetbackGL();
    // The OpenGL form: pushes the matrix, multiplies the placement (sheeting on) and
    // the setback, then applies the displayed reef (which pushes once more). Nothing
    // is popped: the drawing pops both levels after it has drawn.
    void DoSailAlignmentGL(bool normalise, Point3i& clew, Point3i& tack);
    // The older views' normalising scale: 2 over the sail's mast height (a gaff or dhow
    // sail, or a sail without rig: its luff, plus the gaff for those two), or over the
    // hull's stern x when the mast is shorter than that.
    double GetScaleGL();
    // The older views' centring: the negated point of maximum depth of the section at
    // half height (y 0), or with static translation the main mast's point at half the
    // luff; the surface is rebuilt first when dirty.
    Point3d GetTranslateGL();
    // glScaled by GetScaleGL, then glTranslated by GetTranslateGL.
    void TranslateScaleGL();
    // The height of the half-height section's point of maximum depth at the scale of
    // the sail's reference length; 0 without such a section.
    double GetZOffsetGL();
    // Scale, centring, placement, setback and the displayed reef's move as one matrix.
    MyMatrix GetFullSailTransformGL();
    // The tack shift (the result), the luff turn (radians) and its pivot when the mast
    // goes from its maximum bend to bend state a; all zero without a rig and for
    // spinnakers, asymmetrics, dhows and types 6 and 8. A reef is taken into account
    // when ignoreReef is false and a valid reef is shown.
    Point3i GetDisplayRotationAndOffset(ActiveMast a, double& angle, Point3i& offset, bool ignoreReef);

    // ---- The displayed reef in 3D: the part below the reef cut away by OpenGL clip
    // ---- plane 0 and the rest turned and lowered so that the reef's luff point (the
    // ---- roller luff point when rolled) stands on the tack. A sail without a rig, or
    // ---- an index outside the reef list, shows the whole sail.
    // Degrees about y that turn the reefed sail's luff onto the rig's luff line; 0
    // when no reef is shown, for spinnakers and for a rolled genoa.
    double GetReefingRotationAngle();
    // Pushes the matrix, then cuts and moves for the displayed reef (only the push
    // when none is shown). Pair it with RemoveReefingClipping or one glPopMatrix.
    void ApplyReefingClipping();
    // The genoa's cut and move, without a push of its own.
    void ApplyGenoaReefingClipping();
    // Disables clip plane 0 and pops the matrix.
    void RemoveReefingClipping();
    // The reef's move as a matrix, with the cut plane's normal and a point of it
    // before the move; the identity, outputs untouched, when no reef is shown. Every
    // sail type, the genoa included, takes the same form here.
    MyMatrix GetReefClipping(Point3d& normal, Point3d& point);
    // Appends, in the sail's own frame: a genoa's and an asymmetric's lead along the
    // surface from the luff to the clew and on to the deck (a strip); a spinnaker's and
    // an asymmetric's sheet, halyard and tack lines to its rig (segments; none without
    // a rig). Every line is black.
    void GetSheetLeadGeom3D(LineList3D& lines);
    // The point at fraction pos of the design luff on the straight line from the tack
    // toward the head, offset added to the height; (0, 0, 0) for a gaff or dhow sail.
    Point3i GetStraightLuffAt(double pos, int offset);
    // The straight luff at height z (absolute for a sail on a rig).
    Point3i GetStraightLuffAtZ(int z);
    // The luff point at fraction pos of the design luff, offset added to its height.
    Point3i GetLuffAt(double pos, int offset);
    // The leech point at the height of the luff point at pos: the clew at pos 0.
    Point3i GetLeechAt(double pos, int offset);
    // The leech point at height z (absolute, or above the tack); always absolute.
    Point3i GetLeechAtZ(int z, bool absolute);
    // The luff point at height z (absolute, or above the tack when absolute is false):
    // the straight luff moved by the editable luff curves. Mains, gaff-low sails,
    // topsails and genoas; a spinnaker's luff point stands over the tack, an
    // asymmetric's on its luff curve.
    Point3i GetLuffAtZ(int z, bool absolute);
    // The split clew's lower leech at height z: its first point for a z below that
    // point, (0, 0, 0) where the lower leech does not reach z.
    Point3i GetClewCornerCurvePointAtZ(int z);
    // The same at x: its first point for an x before that point's.
    Point3i GetClewCornerCurvePointAtX(int x);
    // The built luff where the cut from the luff at luffPos to the leech at leechPos
    // meets it; (0, 0, 0) when it does not. Rebuilds first when the geometry is dirty.
    Point3i GetLuffSurface(double luffPos, double leechPos);
    // The same cut between the luff and the leech at height z, without the rebuild.
    Point3i GetLuffSurfaceZ(int z, bool absolute);
    // The same at the height of the luff point at luff fraction pos.
    Point3i GetLuffSurfaceAtPosition(double pos) { return GetLuffSurfaceZ(GetLuffAt(pos, 0).z, true); }
    // The built leech from the clew to the aft head corner (a dhow's one point per
    // 100 mm, at least 20; with the split clew's lower leech in front when it has no
    // section). New (the caller's).
    Point3i* GetLeechPoints(int& n);
    // The split clew's lower leech followed by the given leech above the clew (the
    // crossing at the clew's height left out); new, m points. Null when the split
    // clew is off or its lower leech has no points.
    Point3i* GetLeechPointsAdjustedForSplitClew(Point3i* pts, int n, int& m);
    // The same for the stretch zmin to zmax: a copy of the given points when zmin is
    // not below the clew; else the lower leech cut to the stretch, followed, when zmax
    // lies above the clew, by the given points above it. New, m points.
    Point3i* GetPartialLeechPointsAdjustedForSplitClew(Point3i* pts, int n, int& m, int zmin, int zmax);

    // ---- Edge lengths measured on the built surface along geodesics.
    int GetSurfaceLuff();
    int GetSurfaceFoot();
    int GetSurfaceLeech();
    int GetSurfaceHead();

    // ---- Girths and lengths measured over the built surface (model units; "not found"
    // ---- is 0 and, where a luff point is missing, one error box).
    // The leech measurement points: each equidistant from two others along the leech
    // (half from clew and head, quarter below it, three-quarter and seven-eighths above).
    Point3i GetHalfLeechPoint();
    Point3i GetQuarterLeechPoint();
    Point3i GetThreeQuarterLeechPoint();
    Point3i GetSevenEigthsLeechPoint();
    Point3i GetTopLeechPoint(int which);
    // The leech at pos (0 clew, 1 head) of the surface path from clew to aft head.
    Point3i GetLeechMeasurePoint(double pos);
    int GetGirth(Point3i leechPoint);
    int GetGirth(double pos);
    // The girths at the quarter, half and three-quarter leech points; always 1.
    int GetStandardGirths(int& quarter, int& half, int& threeQuarter);
    int GetHalfHalfGirth();
    int GetDiagonalGirth();
    // Over the surface from a luff point to a leech point; toStraightBattens carries a
    // hollow leech's girth out to the line through the battens' leech ends.
    int MeasureGirth(Point3i luffPoint, Point3i leechPoint, bool toStraightBattens);
    bool GetStraightBattenLeechIntersection(Point3i p1, Point3i p2, Point3i& out);
    int GetSurfaceLP();
    int GetSurfaceLowerLeechMeasurement();
    int GetSurfaceLowerFootMeasurement();
    // Halfway along the foot's first two surface edges (a spinnaker: the end of the first,
    // or where its centre line meets the foot when sections lie below the foot).
    Point3i GetMidFootPoint();
    // The head (a main's moved aft by the headboard when the diagonal includes it); a
    // spinnaker's is the top of its maximum-depth line, (0, 0, 0) without a surface.
    Point3i GetMidHeadPoint();
    // The centre line at pos (0 foot, 1 head) of its length: the maximum-depth line,
    // ended on the foot when sections lie below it; (0, 0, 0) without the line.
    Point3i GetMidlineAt(double pos);
    // Up the middle of the sail from the mid foot to the head (a spinnaker: its
    // maximum-depth line, ended on the foot and the head when its sections reach past
    // them).
    int GetVerticalGirth();
    // The split clew's lower-leech batten, placed afresh after every change from the two
    // split-clew batten values (its distance down from the head along the straight leech
    // and its span from the luff): null unless the split clew's section is in use and
    // both values are above 0. The sail's own; never in the batten list.
    CSailBatten* GetSplitClewLowerLeechBatten();
    // Value 0 the batten's distance from the head, 1 its span from the luff; a plain store.
    void SetSplitClewBattenValue(int i, int value) { m_splitClewBattenValues[i] = value; }
    // The main surface as it stands, not rebuilt: what measuring a changed sail's
    // edges reads.
    SailSurface& GetSurfaceAsBuilt() { return m_surface; }

    // ---- Finished-length convergence: the design lengths moved until the built
    // ---- sail measures the finished ones.
    // True outside finished-lengths mode; else whether the built sail meets its type's
    // tolerances (built first when dirty).
    bool GetFinishedConverged();
    // Builds a dirty sail and runs its type's convergence; true when anything changed.
    bool ConvergeFinished();
    bool is_converged_main();
    bool is_converged_genoa();
    bool is_converged_spin();
    bool is_converged_asym();
    bool is_converged_gaff();
    bool is_converged_gaff_top();
    bool converge_main();
    bool converge_spin();
    bool converge_gaff_top();
    bool converge_genoa();
    bool converge_asym();
    bool converge_gaff();

    // ---- Lengths that follow each other, and the edges of the built surface as point
    // ---- sets (new[], the caller's; a zero count comes with null).
    // In finished-lengths mode a finished call sets the finished LP, except for
    // spinnakers and asymmetrics, whose design LP it sets.
    void SetLuffPerp(int lp, bool finished);
    // A clew placed by the leech measures the LP on the built luff (not for
    // spinnakers and asymmetrics) and keeps it; the design LP.
    int GetLuffPerp();
    // Percent of the forestay base of the rig mount (J); nothing and 0 without a rig
    // or with a J of 0.
    void SetLuffPerpRel(double percent, bool finished);
    double GetLuffPerpRel();
    // Radians between the gaff and the luff's upward line; setting it recomputes the
    // design leech of a four-sided sail. The getter measures the angle on the corners
    // and keeps it unless the head point is placed by the leech.
    void SetThroatAngle(double radians);
    double GetThroatAngle();
    // The foot curve rescaled to the design foot.
    void UpdateFootCurve();
    // A tack height of -1 (a sail stored before it had one) becomes the rig mount's
    // tack pin; needs a rig, nothing without one.
    void LoadOldRigTackHeight();
    // The luff from tack to head: a smooth luff as the surface's edge, a straight or
    // hollow one laid on the surface between its end points.
    Point3i* GetLuffPoints(int& n);
    // Between two absolute heights, crossings inserted.
    Point3i* GetLuffPoints(int zmin, int zmax, int& n);
    // The leech between two absolute heights.
    Point3i* GetLeechPoints(int zmin, int zmax, int& n);
    // The stretch of the built luff (leech) edge curve `length` long: from the tack
    // (clew) for start 0, back from the head for start 1, else up from the edge point
    // at luff position start. n is always the count returned (a start above the whole
    // edge gives the start point alone).
    Point3i* GetLuffPoints(double start, double length, int& n);
    Point3i* GetLeechPoints(double start, double length, int& n);
    // The head; a positive n on entry asks for that many points.
    Point3i* GetHeadPoints(int& n);
    // The luff curve's points from the throat (down the luff for a negative direction,
    // up the gaff for a positive one), points within 10 units of the one kept before
    // them dropped; new[] (the caller's), null with n = 0 for a luff without a throat.
    Point3i* GetLuffPointsFromThroat(int direction, double length, int& n);
    // The point at fraction t of the foot's (head's) length from its first point.
    Point3i GetFootAt(double t);
    Point3i GetHeadAt(double t);
    // The tack and the head, the ends between which a straight or hollow luff runs.
    std::vector<Point3i> GetLuffHollowEndPoints();

    // ---- Cross cuts and positions carried between edges. Luff and leech positions are
    // ---- fractions (a leech position is the luff position of its height); the cross
    // ---- cuts take percentages, and the GetLeechPos conversions answer them.
    // The surface points from the built luff at luffPct to the leech at leechPct; the
    // two end points alone (n = 2) on a surface without patches.
    Point3i* GetCrossCutPoints(double luffPct, double leechPct, int& n);
    Point3i* GetCrossCutPoints(double luffPct, double leechPct, Point3i luff, Point3i leech, int& n);
    // The surface cut by the plane through p with that normal, by ascending x.
    Point3i* GetCrossCutPoints(Point3i p, Point3i normal, bool bottomUp, double tolerance, int& n);
    // The point at fraction t of the cross cut's length.
    Point3i GetCrossCutPointAt(double luffPct, double leechPct, double t);
    Point3i* GetCrossCutGeodesicPoints(double luffPct, double leechPct, int& n);
    Point3i* GetCrossCutGeodesicPoints(double luffPct, double leechPct, Point3i a, Point3i b, int& n);
    // Always null with n = 0.
    Point3i* GetSectionCutPoints(double luffPct, double leechPct, int& n);
    // Where a line from the luff at luffPos meets the leech, in percent: square to the
    // straight leech, at angleDeg from it, parallel to the head, level, or at the
    // height of the straight clew-head line's point (foot parallel).
    double GetLeechPosOrthog(double luffPos);
    double GetLeechPosAngle(double luffPos, double angleDeg);
    double GetLeechPosHeadParallel(double luffPos);
    double GetLeechPosWaterPara(double luffPos);
    double GetLeechPosFootParalell(double x);
    // The luff position (fraction) where the line from the luff at luffPos to its
    // leech end, moved offset square to itself, meets the luff; false on a miss.
    bool GetLuffPosLeechAngle(double luffPos, int offset, double& out, double angleDeg);
    bool GetLuffPosWaterParallel(double luffPos, int offset, double& out);
    bool GetLuffPosFootParallel(double luffPos, int offset, double& out);
    // The line parallel to the straight leech from the foot at footPos: its luff
    // position (1.1 when it passes above the head), its head position (0 on a miss).
    double GetLuffPosLeechParallel(double footPos);
    double GetHeadPosLeechParallel(double footPos);
    // The same line moved offset square to itself from the foot: footOut its foot
    // position along the foot section (a fraction of the section's length), edgeOut
    // the luff (head) position where it meets that edge; false when the foot section
    // is not met (the head form also when the head is not). edgePos is not used.
    bool GetFootLuffLeechParallel(int offset, double edgePos, double footPos, double& footOut, double& edgeOut);
    bool GetFootHeadLeechParallel(int offset, double edgePos, double footPos, double& footOut, double& edgeOut);
    // The luff position of a point of the straight luff (along the gaff above a
    // throat); 0 for a sail without a luff.
    double HeightToLuffPos(Point3i p);
    // The luff position at the height of the point at fraction x of the straight
    // clew-head line.
    double ToLuffPos(double x);
    // The fraction of the straight leech where the level line from the luff at x meets
    // it.
    double ToLeechPos(double x);

    // ---- Regular grids of the sail: nu x nv points (new[], the caller's), row by row
    // ---- from the foot, each row from luff to leech; null when the grid cannot be
    // ---- made (fewer than two points a row or column, no surface to sample).
    // The grid placed in the rig (the luff along the rig's luff from the tack); with
    // localX its first point at x = 0 (an asymmetric stays at its own origin). Gaff and
    // dhow sails are sampled in two halves meeting at the throat (no grid when
    // luff + gaff is 0). With wingColumns >= 1 and wingLength > 0 the rows start with that many
    // wing-mast points ahead of the luff (nu + wingColumns a row).
    Point3i* GetMesh(int nu, int nv, bool smooth, bool localX, MeshReefingOptions& reef, int wingColumns,
                     int wingLength);
    // The grid as sampled on the surface, before resampling and placement.
    // With reefing options asked and valid the rows start on the reef line (or the
    // rolled foot) instead of the foot.
    Point3i* GetBasicMesh(int nu, int nv, bool smooth, bool localX, MeshReefingOptions& reef);
    // Rows and points spaced by cosine, denser at the edges.
    Point3i* GetMeshCosine(int nu, int nv, bool localX);
    // Ahead of the luff: wing-mast columns, the old grid replaced.
    void BuildWingMastPoints(Point3i** grid, int nu, int nv, int wingColumns, int wingLength);
    // A reefed grid placed on the rig: a genoa's turned onto its stay from the tack;
    // any other moved to the tack and aligned by the rig from the tack, the clew (the
    // foot row's last point) and a luff point (a gaff's first row where the luff stops
    // turning, else the head row's first point). Only with a rig.
    void DoMeshTransformToReefedPosition(Point3i* grid, int nu, int nv);
    // An asymmetric's grid turned to the rig's spinnaker luff angle and, without
    // localX, moved to the pole end at the tack height; only with a rig.
    void DoMeshTransformAsym(Point3i* grid, int nu, int nv, bool localX);
    // The built leech where the cut from the luff at luffPos toward the basic leech at
    // simpleLeechPos meets it; (0, 0, 0) on a miss. Rebuilds first when dirty.
    Point3i GetLeechSurface(double luffPos, double simpleLeechPos);
    // "Curves.txt" (empty) and "Mesh.txt" (one line) in the current folder.
    void ExportMesh();
    // The grid (GetMesh, no wing, not local) in three passes x, y, z of 32-bit
    // little-endian ints, a newline byte before each row after the first. False, and
    // whatever stood at path left alone, when the file cannot be made or the grid
    // cannot be built.
    bool ExportMeshBin(const char* path, int nu, int nv);

    // ---- The sail's record (schema 78, read back to schema 1) and two parts of it
    // ---- that store on their own.
    // Loading replaces the lists and values in place; counts are checked against the
    // bytes left before anything is made, and an interrupted read keeps what was read.
    void Serialize(CArchive& ar) override;
    // The ten material colours and names; surplus stored entries are read and dropped.
    void SerializePanelMaterials(CArchive& ar);
    // The details: cunningham, reefs, stripes, tell-tales, windows, pictures and slides.
    // The version gates reading only; offsetsFromPositions has each slide group read
    // recompute its offsets from its positions.
    void SerializeDetails(CArchive& ar, int version, bool offsetsFromPositions);
    // Sorts the reefs (stable) by luff position, or by foot position when reefing by
    // rolling.
    void UpdateReefOrder();
    // Drops duplicated patches (the one nearest the end survives) and reef patches of
    // reefs the sail does not have; the survivors keep their order.
    void CleanPatchList();
    // A genoa read from an archive before schema 69 takes its old forestay index when
    // the rig has that forestay; the old index is then spent (-1).
    void CheckRigMountIndexOldVersion();
    int GetOldRigMount() const { return m_oldRigMount; }
    // The design foot as stored, whatever the mode and type.
    int GetFootSerial() const { return m_foot; }

    // ---- Details on the sail (each list owns its elements).
    std::vector<CSailBatten*>& GetBattenList() { return m_battens; }
    unsigned int GetNumBattens() const { return static_cast<unsigned int>(m_battens.size()); }

    // ---- The batten list, kept in leech order. Adding stores a copy (the caller keeps
    // ---- its batten) and recounts the leech segments.
    void AddBatten(CSailBatten* b);
    // A standard set of count battens spaced evenly up the leech, each aimed by dir.
    void AddBattens(int count, BattenDirection_t dir, bool full);
    // A set of battens square to the leech; with autoTop the top one sits at the head.
    void AddIMSBattens(int count, bool autoTop);
    // Percent of the luff where a batten at leechPos (percent) following dir meets it.
    double GetBattenLuffPos(double leechPos, BattenDirection_t dir, double angle);
    // The host's main window hears of the batten (WM_BATTEN_DELETED, sent) before it
    // is deleted; an index beyond the list removes nothing.
    void DeleteBatten(int index);
    void SetBattenOrientation(BattenDirection_t dir);
    // Luff-to-foot battens first in foot order, then the leech battens from the clew.
    void SortBattens();
    void SetBattensFollowLuffCurve(bool on);
    // The 2D design views' scale (screen pixels per model unit), with GetVOffset.
    double GetVRenderScale() const { return m_vRenderScale; }
    void SetVRenderScale(double s) { m_vRenderScale = s; }
    // A batten finds its luff point at a height the way the sail's own edges do.
    friend class CSailBatten;
    std::vector<CSailReefPoint*>& GetReefingPoints() { return m_reefPoints; }
    std::vector<CSailDraftStrip*>& GetDraftStripes() { return m_draftStripes; }
    std::vector<CSailTellTale*>& GetTellTales() { return m_tellTales; }
    std::vector<CSailWindow*>& GetWindows() { return m_windows; }
    // Raster and vector pictures; the separate vector list is stored only by
    // SerializeDetails.
    std::vector<CSailImage*>& GetImages() { return m_images; }
    std::vector<CSailImageVector*>& GetVectorImages() { return m_vectorImages; }
    CSailSlide& GetLuffSlides() { return m_luffSlides; }
    CSailSlide& GetFootSlides() { return m_footSlides; }
    CSailSlide& GetGaffSlides() { return m_gaffSlides; }
    std::vector<CUVCover*>& GetUVCovers() { return m_uvCovers; }
    std::vector<CRetrievalDetailPatch*>& GetDetailPatches() { return m_retrievalPatches; }
    std::vector<CSpreaderDetailPatch*>& GetSpreaderPatches() { return m_spreaderPatches; }
    std::vector<CSpreaderDetailPatch*>& GetStanchionPatches() { return m_stanchionPatches; }
    int GetNumSpreaderPatches() const { return static_cast<int>(m_spreaderPatches.size()); }
    int GetNumStanchionPatches() const { return static_cast<int>(m_stanchionPatches.size()); }
    std::vector<CSailTrimLine*>& GetTrimLines() { return m_trimLines; }

    // ---- Spreader and stanchion detail patches (CBasicSailDetailPatches.cpp). A
    // ---- spreader patch's reef index 0 is the full sail, k the sail reefed at reef
    // ---- k - 1. The automatic set-ups append: they never clear a list first.
    // One point per rig spreader (the rig's order) where its tip's height meets the
    // sail, one spreader length in from the luff (a genoa: as far in as the tip is
    // from the forestay); a main's reef 0 .. reefs - 1 raises the heights by that
    // reef's luff point above the tack, any other value gives the full sail. A new
    // array the caller deletes; null with n = 0 for sails other than mains and genoas,
    // without a rig, or for a rig without spreaders. A missing spreader, or a main's
    // spreader reaching past the line across the sail, gives (0, 0, 0).
    Point3i* GetSpreaderPoints(int& n, int reef);
    // The first spreader patch with both indices, or null.
    CSpreaderDetailPatch* FindSpreaderPatch(int spreaderIndex, int reefIndex);
    // A patch fitted to each spreader point of the full sail (and of every reef when
    // asked); a patch whose fit falls outside its edge is dropped.
    void InitSpreaderPatchesAuto(bool includeReefs);
    // Cuts the list to count, or appends disabled patches spread evenly between the
    // last patch's edge position and the edge's end.
    void InitSpreaderPatchesManual(int count);
    void InitStanchionPatchesManual(int count);
    // Fits each patch to its spreader point again; patches whose spreader or reef is
    // gone are deleted.
    void ReinitSpreaderPatches();
    void DeleteAllSpreaderPatches();
    // A foot patch for each post of the hull's first stanchion set standing strictly
    // between tack and clew; a hull without stanchion sets changes nothing.
    void InitStanchionPatchesAuto(CHullData& hull);
    // Moves the patches, in list order, onto those posts again and deletes the
    // patches left over.
    void ReinitStanchionPatches(CHullData& hull);
    void DeleteAllStanchionPatches();

    // ---- The reinforcement patch list (CBasicSailPatchList.cpp). Reef patches (reef
    // ---- luff and reef leech) are told apart by their reef number as well.
    // The patch at the location (and reef); one is made and appended when the list
    // has none, except a gaff low's head, which is null. index is its position.
    CSailPatch* GetPatch(PatchLocation::Type location, int reef, int& index);
    // The same by the location's name ("Head" ... "Peak", "Outer Head" the peak,
    // compared exactly); a name of no location gives null, index -1 and no patch.
    CSailPatch* GetPatch(const CString& name, int reef, int& index);
    // An active patch has a ply cut from the sail's panels; a spinnaker's clew, reef
    // leech and peak patches, which mirror others, are not looked at.
    bool HasPlyPatchLayers();
    // A spinnaker's details are mirrored across its centre line.
    bool HasSymmetricDetails() const { return m_sailType == Spinnaker; }
    bool HasSpinHeadCornerPatches() const { return HasSymmetricDetails(); }
    // On a spinnaker: tack, reef luff and throat patches are mirrored to the other side,
    // where the clew, reef leech and peak patches are replaced by those mirrors.
    bool GetPatchHasSymmetricEquivalent(PatchLocation::Type location) const;
    bool GetPatchHasSymmetricReplacement(PatchLocation::Type location) const;
    // Deletes the reef patches of the reef; those of higher reefs move down one reef
    // and their plies are made again.
    void DeleteReefPatch(int reef);
    // Made empty at the first request; the sail keeps it.
    ReefSlideData& GetReefSlideData();
    CCorvinParasailDetail& GetCorvinData() { return m_corvinData; }
    CSailMeasure& GetMeasure() { return m_measure; }
    // The design imported from a 3DM file; null for a sail designed here.
    CRireVavuruImport3DM* GetImportData3DM() const { return m_import3DM; }
    bool Is3DMDesign() const { return m_import3DM != nullptr; }
    // Takes the import over (the old one is freed).
    void SetImportData3DM(CRireVavuruImport3DM* data);
    SelectPointInfo GetSelInfo() const { return m_selInfo; }
    void SetSelInfo(const SelectPointInfo& info) { m_selInfo = info; }
    bool GetMarkMeasurements() const { return m_markMeasurements; }
    void SetMarkMeasurements(bool on) { m_markMeasurements = on; }
    bool GetMarkReefedSpreaders() const { return m_markReefedSpreaders; }
    void SetMarkReefedSpreaders(bool on) { m_markReefedSpreaders = on; }
    void SetSplitClewScaleBattensMode(bool on) { m_splitClewScaleBattensMode = on; }
    // Per batten, its luff-side and leech-side ends, from which the convergence of a
    // split-clew main places the battens again.
    void SetScalebattensReferenceData(const std::vector<Point3i>& luffEnds, const std::vector<Point3i>& leechEnds)
    {
        m_scaleBattensLuffEnds = luffEnds;
        m_scaleBattensLeechEnds = leechEnds;
    }
    // The working lengths of the split-clew section (0 not yet set).
    int GetSplitClewBattenValue(int i) const { return m_splitClewBattenValues[i]; }

    // ---- Relative updates: in relative mode the sections' (and battens') offsets
    // ---- scale with the edge they hang on (CBasicSailDimensions.cpp); an old length
    // ---- that is not positive (a new sail) leaves everything as it is.
    // Scales every section's luff twist depth and luff roach by luff / oldLuff.
    void LuffRelativeUpdate(int oldLuff);
    // Scales every section's roach by leech / oldLeech, rounded half up.
    void LeechRelativeUpdate(int oldLeech);
    // A spinnaker's section girths scale by newFoot / oldFoot, rounded half up.
    void GirthRelativeUpdate(int oldFoot, int newFoot);
    // Not for spinnakers and asymmetrics: the sections' roach and the battens' length
    // and roach by newFoot / oldFoot, then the foot curve to newFoot.
    void UpdateRoachBattens(int newFoot, int oldFoot);
    // Replaces the design sections by copies of the source's and takes its roach (and
    // a spinnaker's luff twist depth and luff roach) over height, scaled to this
    // sail's luff; a spinnaker also takes the source's quick data.
    void CopySurfaceData(CBasicSail* source);

    // ---- The spinnakers' quick-design plots in the 2D design view and their drags:
    // ---- the asymmetric's, and the symmetric spinnaker's (which marks the geometry).
    void DrawQuickGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void UIEditParam(int type, int handle, Point2i point) { UIEditParam(type, handle, CPoint(point.x, point.y), false); }

    // ---- The symmetric spinnaker's camber plot (drawn from its quick data whatever
    // ---- the sail's type) and its sections written again from its quick data.
    void DrawQuickCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles);
    void QuickEditReBuild();

    // The 2D design view's zoom and screen origin, which the plots take.
    void SetVZoom(double zoom) { m_vZoom = zoom; }
    void SetVOffset(Point2i offset) { m_vOffset = offset; }

    // ---- Options and display flags. The 3D display flags choose what the 3D drawing
    // ---- and the mesh export show; they are not stored. Every setter here is a plain
    // ---- store unless its comment says how it marks the sail.
    void ShowRig(bool on) { m_showRig = on; }
    void ShowSurface(bool on) { m_showSurface = on; }
    void ShowMesh(bool on) { m_showMesh = on; }
    void ShowSections(bool on) { m_showSections = on; }
    void ShowChords(bool on) { m_showChords = on; }
    void ShowVerticals(bool on) { m_showVerticals = on; }
    void ShowSheetLines(bool on) { m_showSheetLines = on; }
    void ShowBattens(bool on) { m_showBattens = on; }
    void ShowPanels(bool on) { m_showPanels = on; }
    void ShowSeams(bool on) { m_showSeams = on; }
    void ShowPatches(bool on) { m_showPatches = on; }
    void ShowPatchesOutlines(bool on) { m_showPatchOutlines = on; }
    bool ShowPatchesOutlines() const { return m_showPatchOutlines; }
    void ShowDetails(bool on) { m_showDetails = on; }
    void ShowTangents(bool on) { m_showTangents = on; }
    void ShowGeodesics(bool on) { m_showGeodesics = on; }
    bool GetShowGeodesics() const { return m_showGeodesics; }

    // Only a gaff topsail has head-parallel sections: false on every other type,
    // whatever is stored.
    bool GetHeadParallelSection() const { return m_sailType == GaffTopsail && m_headParallelSection; }
    void SetHeadParallelSection(bool on) { m_headParallelSection = on; }
    void SetGaffSpreadSection(bool on) { m_gaffSpreadSection = on; }
    // A plain store: the caller marks the geometry when it wants the clew placed anew.
    void SetClewPosByLeech(bool on) { m_clewByLeech = on; }
    void SetUseForeAftMaxHandleLength(bool on) { m_useForeAftMaxHandleLength = on; }
    void SetUseAutoTopBatten(bool on) { m_useAutoTopBatten = on; }
    void SetIsCunningHamHeightAbs(bool on) { m_cunninghamHeightAbs = on; }
    void SetDetailPatchesUseAbs(bool on) { m_detailPatchesUseAbs = on; }
    void SetCodeZeroSail(bool on) { m_codeZero = on; }
    void SetSailglanceExport(bool on) { m_sailglanceExport = on; }
    void SetRasterOutputBackgroundColourPanelEnabled(bool on) { m_rasterBackgroundEnabled = on; }
    void SetRasterOutputBackgroundColourPanel(const colourRef& c) { m_rasterBackground = c; }
    // The sail shown on starboard tack; not stored.
    bool GetShowStarboardTack() const { return m_showStarboardTack; }
    void SetShowStarboardTack(bool on) { m_showStarboardTack = on; }
    // Degrees: a spinnaker's sheeting angle as it is; any other sail's negated on
    // starboard tack.
    double GetSheetingAngleDisplay3D() const;
    // A spinnaker is symmetric and never shown inverted.
    bool GetShowInvertedSailSurface() const { return m_sailType != Spinnaker && m_showStarboardTack; }
    // A gaff low, a gaff topsail, and a spinnaker with sections above the head.
    bool GetUsesHeadCurve();
    bool GetSpinSailHeadCurveEnabled();
    // The parasail feature set is on, the sail is a spinnaker or an asymmetric, and
    // its parasail detail is enabled.
    bool IsCorvinCustomDetailEnabled() const;
    // Every section may be deleted; the message is left untouched.
    bool CanDeleteSection(int index, CString& message) const;

    // The battens the surface is built through, in list order: neither intermediate
    // nor imported. A spinnaker's or asymmetric's battens are made intermediate first
    // (their stored flag changes). The battens stay the sail's.
    std::vector<CSailBatten*> GetSurfaceBattens();

    // The luff hollow: one fraction of the segment length per luff segment, a segment
    // between two full, ordinary (not intermediate, not vertical) battens. Reading
    // sizes the stored list to that count (kept leading values, added ones 0) without
    // marking anything.
    std::vector<double> GetLuffHollow();
    // Marks the geometry dirty.
    void SetLuffHollow(const std::vector<double>& hollow);
    // Marks the geometry dirty only when the type changes.
    void SetLuffType(LeechStyle_t type);
    // A hollow leech (2) first gets one segment per gap between design sections
    // (without battens) or between ordinary battens. Raises only the geometry-dirty
    // flag, whatever the style.
    void SetLeechStyle(LeechStyle_t style);
    // Resizes the hollow values (kept leading values, added ones 0); marks nothing. A
    // negative count is refused.
    void SetNumLeechSegments(int n);
    // 0 for an i outside the segments.
    double GetLeechHollow(int i) const;
    // Stores v for an i inside the segments; raises the geometry-dirty flag in every
    // case.
    void SetLeechHollow(int i, double v);
    // The hollow of segment i in model units, from the built hollow leech (rebuilt
    // first when dirty); 0 unless the leech style is hollow and i is a segment.
    int GetLeechHollowAbs(int i);
    // Stores v as a fraction of segment i's width (left as it was for a zero width);
    // raises the geometry-dirty flag in every case.
    void SetLeechHollowAbs(int i, int v);

    // ---- Design section list and parameter curves over height. Positions are
    // ---- fractions of the luff (0 foot, 1 head); the curves take percent of the luff,
    // ---- and for the length parameters (6, 7, 8, 18) percent times trunc(luff / 100).
    // ---- A parameter is given by its number (1 camber, 2 draft, 3 twist, 4 entry and
    // ---- 5 exit angle, 6 roach, 7 luff twist depth, 8 luff roach, 10 mid magnitude
    // ---- aft, 15 entry, 16 mid and 17 exit magnitude, 18 girth, 19 ellipse).
    // Rebuilds the section list from four cambers and four drafts at the foot, a third,
    // two thirds and the head (count > 0); the count is stored in every case.
    void SetSectionsQuick(double camber[4], double draft[4], double twist, int count);
    void GetSectionsQuick(double camber[4], double draft[4], double& twist, int& count) const;
    // Inserts s in position order. A position outside -0.5 to 2 is refused silently;
    // one a section already has shows "Section already exists at that position" and is
    // refused. A refused section stays the caller's.
    void InsertSection(CSailSection* s);
    // A new section at pos between the first neighbours at least gap away on both
    // sides; false with fewer than two sections or no such gap.
    bool InsertSectionAtPosition(double pos, double gap);
    // A new section below the first (0.05 lower, above -0.45), above the last (0.05
    // higher, below 2) or midway between sections index - 1 and index. False when the
    // list is empty, the new position is out of bounds or the section is refused.
    bool InsertSectionAt(int index);
    // CreateSectionAt and InsertSection: the new section whether or not the list took it
    // (then it is the caller's).
    CSailSection* InsertSectionAt(double pos);
    // A new section (the caller's, not inserted) whose every parameter is read off the
    // parameter curves of the sections at pos.
    CSailSection* CreateSectionAt(double pos);
    // The first section above pos when it is the lowest, else the nearer of it and the
    // one below (the upper on a tie); the last section when none lies above pos; null
    // for an empty list.
    CSailSection* FindClosestSection(double pos);
    bool IsSectionAt(double pos) const;
    // Ascending by position: for each place from the first, every later section lower
    // than the one there is exchanged into it. Sections at equal positions may change
    // places.
    void sort_sections();
    // The parameter over height, one point per section (the clew section left out when
    // sections lie below the foot); a roach curve of a sail with battens runs through
    // the battens' roaches from 0 at the foot to 0 at the head. New: the caller's.
    BezierChainD* BuildParamCurve(int type);
    // True when the sail has no batten of its own (none, or only imported ones).
    bool GetUseSectionRoach() const;
    // The parameter curve's value at x percent of the luff.
    double get_param_at(int type, double x);
    // The same; a gaff or dhow sail reads its curve through a section at the throat,
    // made for the call when none lies there. The section list is left as it was.
    double GetParamAt(int type, double x);
    // Each inner section's value becomes half its own plus half the straight line
    // between its neighbours; the automatic clew and head sections take no part. Marks
    // the geometry and the view dirty.
    void SmoothParam(int type);
    // The same for the one listed section index (7 smooths the luff twist angle).
    void SmoothParam(int type, int index);
    // Puts the inner sections' values on the straight line between the end sections;
    // the roach with battens is made proportional to the leech position instead.
    void StraightParam(int type);

    // ---- Where the sail's details stand on its leech.
    // The height of the simple leech point of luff position pos: clew to aft head
    // corner, the clew being the split clew's lower corner when the split clew is on.
    int GetSimpleLeechZAtPos(double pos);

    // ---- Materials folded into range, and the sail type names
    // ---- (CBasicSailMaterials.cpp).
    // Every material number kept by the sail's details that is at or above limit
    // becomes replacement: the reinforcement patches' plies, the lens foot patch, the
    // batten pockets, the reef bands and eyelets, the window link groups and the sun
    // covers. The table stays as it is.
    void SetMaxMaterials(int limit, int replacement);
    // The type's name; "" for a type without one (6, 8 and any other value).
    static CString SailTypeEnumToStr(SailType_t type);
    // The type whose name equals the text exactly (case counts); Main for any other.
    static SailType_t SailTypeEnumFromStr(const CString& name);

    // ---- One sail made from another or from outside data (CBasicSailScaling.cpp).
    void SetRigData(CRigData& rig) { SetRigData(&rig); }
    // The lengths scaled from the sail's rig to the new one, each product truncated
    // toward zero; relative mode is switched on first and stays on. The new rig is not
    // attached. A zero mast-minus-boom height, boom length, forestay length, forestay
    // base or spinnaker span on the rig scaled from changes nothing; a sail without a
    // rig throws GetRigData's text unchanged.
    void ScaleRireVavuruToRig(CRigData& rig);
    // The source's design sections, lengths, shape switches, edge curves and quick
    // values; copies of its battens are appended to this sail's own.
    void CopyShapeData(CBasicSail* source);
    // This sail becomes the source through an archive in memory and shares its rig,
    // cutting pattern and fibre layout. A source without a rig throws the text
    // "No Rig Data CBasicSail::GetRigData()" (a const char*) with this sail untouched.
    void CopyBasicSail(CBasicSail& source);
    // Takes the import over (the old one is freed), sets the type and builds a main or
    // a headsail design from the import's chord lengths; other types keep the import
    // and nothing more.
    void CreateDesign(CRireVavuruImport3DM* import, SailType_t type);

    // ---- Corner angles, positions on the sail and the section reports
    // ---- (CBasicSailReports.cpp).
    // Radians between the straight chords at each corner; throat 0 without a throat.
    void GetCornerChordAngles(double& tack, double& clew, double& head, double& throat);
    // Radians between the two edges at each corner as a reinforcement patch lays into
    // it (CBasicSailCornerAngles.cpp); throat 0 on sails without a throat.
    void GetCornerAngles(double& tack, double& clew, double& head, double& throat);
    // Widens the caller's box by the head, the aft head corner, the tack, the clew and
    // the throat (the throat is (0, 0, 0) on a sail without one).
    void GetBoundingBox(Point3i& lo, Point3i& hi);
    // The first crossing of the vertical through x with the built foot (rebuilt first
    // when dirty); (0, 0, 0) when none.
    Point3i GetFootAtX(int x);
    // The mast bend's largest offset and the fanned luff's largest offset, each over
    // the luff in use; 0 for a luff of 0.
    double computeF1();
    double computeF2();
    // Forestay height x 0.765 x forestay base of the main forestay; false and 0 without
    // a rig.
    bool GetGenoaSailAreaLimit(double& area);
    // The length of the straight luff that spans the tack height.
    double GetForestayToTack();
    // ---- The cutting pattern's reports beside the printed panel sheet
    // ---- (CBasicSailPrintReports.cpp). Without a pattern the seam text is its header
    // ---- alone and the material text empty.
    // The pattern's panels are developed first; zone's seam widths close the list
    // when the root zone holds panels itself.
    CString GetDesignSeamAllowanceData();
    CString GetDesignDataPanel(CSailZone* zone);
    // Each used material's area and its panels' labels, five to a line.
    CString GetMaterialAreaData();
    // ---- Plain-text reports of the design (CBasicSailTextReports.cpp,
    // ---- CBasicSailDesignTables.cpp): "\n" line ends, tab-separated fields, lengths
    // ---- in the user's unit. Free text (boat, client, comments, and in the production
    // ---- sheet the file lines) has each '%' doubled, so the report can serve as a
    // ---- format; missing parts leave their block out.
    CString GetDesignInfoText();
    CString GetDesignFileNameText();
    CString GetDesignCommentText();
    // The "Design Data" heading, the type line and the type's measurements; rows that
    // need the rig are left out for a sail without one.
    CString GetMeasurementText();
    CString GetBattenText();
    CString GetReefText();
    // The draft stripes numbered from 1, each with its luff and leech heights.
    CString GetDraftStripesText();
    // The slide list of the luff (0), foot (1) or gaff (2); empty for any other value.
    CString GetSlidesText(CSailSlide::slide_location_type location);
    CString GetLuffText();
    // The fanned luff and the luff before broadseam, laid from a cross-cut layout of the
    // sail's own.
    CString GetFannedLuffText();
    // Design info, extra (when not null), measurements, battens, reef points, luff
    // curve and fanned luff.
    CString GetProductionData(const CString* extra);
    // The section, chord and fanned-foot tables joined.
    CString GetDesignData();
    // The production sheet (with extra, when not null) and then the design data, as a
    // reader sees them: each doubled '%' written once. Nothing with a null file; the
    // file stays the caller's to open and close.
    void WriteDesignData(std::FILE* file, const CString* extra);
    CString GetDesignSectionData();
    CString GetDesignChordData();
    CString GetDesignFannedFootData();
    // The mast that carries the sail.
    int GetMastIndex();
    // A spinnaker's or asymmetric's pole angle also marks its rig's geometry changed.
    void SetSpinPoleAngle(double angle);
    // The design (predicted) sections as comma-separated lines, the degree sign the
    // byte 248, the roach in the user's unit. The path forms replace the file only
    // when it is written whole; false (the file left as it was) otherwise.
    void WriteSectionDataCSV(std::ostream& out);
    void WritePredictedSectionDataCSV(std::ostream& out);
    bool WriteSectionDataCSV(const char* path);
    bool WritePredictedSectionDataCSV(const char* path);

private:
    // Frees every detail the sail owns (the destructor's part for them).
    void DeleteDetails();
    // The schema-78 layout, and the layout of schemas 1 to 6 in metres.
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar, UINT v);
    void LoadRecordInMetres(CArchive& ar, UINT v);
    // The steps every version ends with.
    void FinishLoad();
    // The two builders of CreateDesign (CBasicSailScaling.cpp).
    void CreateMainsail(CRireVavuruImport3DM* import);
    void CreateHeadsail(CRireVavuruImport3DM* import);
    // The section table, one line a section from the values given.
    void WriteSectionTable(std::ostream& out, bool predicted);
    // The cunningham, the reefs, draft stripes, tell-tales and windows, in both
    // records that hold them; loading replaces the lists.
    void SerializeDetailLists(CArchive& ar);
    // The initialisation both constructors share, after every member is constructed.
    void Init();
    // A gaff or dhow sail's luff point on its gaff, rel above the tack O, the throat T.
    Point3i GaffPointAtZ(int rel, const Point3i& T, const Point3i& O);
    // The main's and genoa's headboard from the head's luff end: aft along x, or with
    // an angle, square to the top of the luff at that angle.
    Point3i HeadboardEnd(const Point3i& head);
    Point3i ComputeThroat(ActiveMast mast);
    // Clew constructions shared by the sail types.
    Point3i ClewByHeightOrAngle(const Point3i& tack);
    Point3i ClewByLeechFromHead(const Point3i& tack, const Point3i& head);
    Point3i GaffClew(const Point3i& tack, const Point3i& luffTop);
    Point3i MainClew(const Point3i& tack);
    Point3i MainLeechTop();
    Point3i Peak(ActiveMast mast);
    // The rake of the mast that carries the sail, 0 without a rig.
    double MountMastAngle(ActiveMast mast);
    // A genoa's luff angle above the horizontal: its forestay's, or without a rig the
    // angle whose cosine is foot over luff.
    double GenoaLuffAngle();
    // Where the luff between the luff point L and the leech point R meets the cut
    // through them; (0, 0, 0) when it does not.
    Point3i LuffCut(const Point3i& L, const Point3i& R);
    // GetLeechAt, GetLuffSurface and GetLeechSurface from the luff points at their
    // positions already found, so that a row's two ends share one luff lookup:
    // luffAtLeech is the luff point at leechPos, luffAtLuff the one at luffPos.
    Point3i LeechAtFromLuff(double pos, int offset, const Point3i& luffAtPos);
    Point3i LuffSurfaceFrom(const Point3i& luffAtLuff, const Point3i& luffAtLeech, double leechPos);
    Point3i LeechSurfaceFrom(const Point3i& luffAtLuff, double simpleLeechPos);
    // The split clew's lower leech cut at x (atX) or at height z by value.
    Point3i ClewCornerCurvePointAt(int value, bool atX);
    // The hoist of a main or gaff sail up its mast, the mast base in z; (0, 0, L)
    // without a rig.
    Point3i MastHoist(ActiveMast mast);
    // The luff end of a genoa's head on its forestay; a forestay index the rig does not
    // have becomes 0 in the sail.
    Point3i GenoaHead(ActiveMast mast);
    // Installs the five-point quick curve between the curve's own ends; a foot curve
    // without a span spans the design foot.
    void SetQuickEdge(CEditableCurve& curve, int depth, double pos, bool footSpan);
    void UpdateLuffCurve();
    // The turned copies with the angles of a rebuild (inRebuild) or of a bare build.
    void BuildTurnedSurfaces(bool inRebuild);
    void DeleteTurnedSurfaces();
    // The cutting pattern's marks for rebuilding after a change of the surface.
    void MarkPatternDirty();
    // The predicted luff line and the predicted sections placed on it.
    void build_prediction_luff_curves();
    // The patch grid, and where the maximum-depth line meets foot and head.
    void BuildPatches();
    void FindMaxCurveIntersections();
    // Length of the geodesic a-b on the surface, 0 below two points.
    static double GeodesicLength(SailSurface& surface, Point3i a, Point3i b);
    // The design changes of the convergence's steps, with their side effects.
    void ConvergeLuff(int luff);
    void ConvergeLeech(int leech);
    void ConvergeFoot(int foot);
    void ConvergeHeadboard(int width);
    void ConvergeLP(int lp);
    void ConvergeGaff(int gaff);
    void ConvergeDiagonal(int diagonal);
    // The geometry and every design section marked clean after a convergence that
    // leaves the sail as built.
    void ClearConvergedDirty();

    // ---- Finished-length convergence: the run of the sail type's iteration and the
    // ---- split-clew main's own iteration.
    // The convergence of the sail type (none for types 6 and 8), guarded against
    // starting again from a query inside it; true when anything changed.
    bool RunConvergence();
    // The rounds every iteration runs; they settle the girth target and step the roach
    // towards it.
    friend class ConvergenceLoop;
    // The roach parameter at the height of the leech point halfway between clew and
    // head, read without a rebuild.
    double GetRoachAtGirthHeight();
    // The main's iteration while its split-clew section is in use; the closest set is
    // put back, unbuilt, after twenty builds.
    bool converge_main_split_clew();
    // Every batten placed again between its two reference points, when the split
    // clew scales its battens and one pair is given per batten.
    void ReplaceSplitClewBattens();
    // Set while a convergence runs: a rebuild a query starts inside it only builds.
    bool m_converging = false;
    // Raised while build_surface runs: a query inside the build that finds the sail
    // dirty takes the surface as it stands instead of starting the build again.
    bool m_buildingSurface = false;

    // The tack of a sail on its mast (a topsail on the topsail's tack) and of a genoa
    // on its forestay, split forestays included.
    Point3i MastTack(ActiveMast mast, bool topsail);
    Point3i GenoaTack();
    // The bent mast's tack, topsail tack and hoist, each taken from the rig once while
    // the rows of one grid are laid (the sail and its rig unchanged meanwhile) and
    // asked again at every edge point otherwise.
    struct HeldMastPoints {
        bool on = false;
        bool hasTack = false;
        bool hasTopsailTack = false;
        bool hasHoist = false;
        Point3i tack;
        Point3i topsailTack;
        Point3i hoist;
    };
    // Holds the mast points and the surface's corner heights for one grid's rows and
    // gives back what was held before when it ends.
    class RowsHold;
    // The centres of the windows a link group names, skipping indices outside the list.
    std::vector<Point3i> WindowGroupCentres(const std::vector<int>& windows);
    // how: 0 layout, 1 largest outline, 2 every outline of a valid patch.
    void DrawPatchesWith(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror, int how);
    // The designed or predicted parameter curve (GetParamCurvePts).
    Point3d* ParamCurve(int type, int& nc, int& np, bool relative, bool straight, bool predicted);
    // The stored girths over height (the clew section left out below the foot).
    BezierChainD* StoredGirthCurve();
    // A normalised edge table of type 6, 7, 8 or 18, and its values written back.
    Point2d* EdgeTable(int type, int& count);
    void SetEdgeTable(int type, Point2d* table, int count);
    // The plots' shared scale fitted and its axis drawn when scale is (0, 0).
    void FitSharedScale(CDC* dc, int width, int height, Point2d& scale, Point2i& origin, double xmin, double xmax,
                        double ymin, double ymax, const CString& units);
    // A section plot's parameter curve through the points (x then times xFactor), and
    // its data curve in the data colour.
    void PlotParam(CDC* dc, int width, int height, std::vector<Point3d> through, double step, const CString& units,
                   bool widenAngles, bool notSections, std::list<selectPoint*>* picks, double xFactor = 1.0);
    void PlotData(CDC* dc, int width, int height, std::vector<Point3d> pts, int nc, int np, const CString& units,
                  std::list<selectPoint*>* picks);
    // Sections and verticals rebuilt when the geometry is dirty.
    void PrepareSections();
    // The proportional edit of the others: every section's value or batten's roach
    // but the edited one's times ratio.
    void ScaleOtherSections(int type, const CSailSection* edited, double ratio);
    void ScaleOtherBattens(const CSailBatten* edited, double ratio);
    void SetPatchOutlinesDirty();
    // The forestay base of the rig mount, the rig's own for a stay it does not have.
    int MountForestayBase() const;

    // The leech position (percent) where the line from L toward end meets the leech.
    double LeechPosAlong(const Point3i& L, const Point3i& end);
    bool LuffPosOfOffsetLine(const Point3i& L, const Point3i& R, int offset, double& out);
    // The head fraction from its first point to where the line F-G (moved to pass
    // through it) crosses it; false with fewer than two points or past the head.
    bool HeadFractionAlong(const Point3i& F, const Point3i& G, double& fraction);
    // The two foot forms of the leech-parallel line, to the luff or to the head.
    bool FootLeechParallel(bool toHead, int offset, double footPos, double& footOut, double& edgeOut);

    // The reef the 3D display shows: null without a rig or for an index outside the
    // reef list.
    CSailReefPoint* DisplayedReef();
    // Where the luff curve meets the cutting plane from k toward the clew c; k itself
    // when it misses.
    Point3i ReefLuffCrossing(const Point3i& k, const Point3i& c);
    // The setback and luff rope as a shift square to the luff; 0 for a luff of no
    // length.
    Point3d SetbackShift();
    // The length the older views' scale and height offset normalise by.
    double ReferenceLengthGL();
    // The knockback's and the cut-out's lines over the surface (new arrays each, the
    // caller's), empty where the data leaves them out.
    std::vector<std::vector<Point3i>> KnockbackLines(Point3i* knockback);
    std::vector<std::vector<Point3i>> CutoutLines(Point3i cutout);

    // The grid's pieces: a row between the built luff and leech at two positions, the
    // foot and the head resampled (cosine-spaced when asked); empty on failure.
    std::vector<Point3i> MeshRow(double luffPos, double leechPos, int nu, bool cosine);
    std::vector<Point3i> MeshFootRow(int nu, bool cosine);
    std::vector<Point3i> MeshHeadRow(int nu, bool cosine);
    // The foot, the rows between and the head, nu x nv, rebuilt first when dirty.
    std::vector<Point3i> SurfaceRows(int nu, int nv, bool cosine);
    // From a reef line at luff and leech positions (percent) to the head.
    std::vector<Point3i> ReefedRows(std::vector<Point3i> first, double luffPos, double leechPos, int nu, int nv);
    // From the rolled foot up a rolled luff to the leech, no head row.
    std::vector<Point3i> RollerReefedRows(std::vector<Point3i> first, const MeshReefingOptions& reef, int nu, int nv);
    // Percent of the luff: luff over luff + gaff; 0 without either.
    double GetThroatPointMeshPosition();
    Point3i* GetGaffMeshToThroatPoint(int nu, int nv, int reefIndex);
    Point3i* GetGaffMeshAboveThroatPoint(int nu, int nv);
    // Tests ask for a reefed lower half, which no grid of the sail asks for yet.
    friend struct GaffMeshProbe;
    void DoMeshTransformDhow(Point3i* grid, int nu, int nv);
    void PlaceMeshInRig(std::vector<Point3i>& grid, int width, int nv, bool localX);
    void TurnOntoRigLuff(std::vector<Point3i>& grid, int width, int nv);

    // Links and placement (not owned).
    CRigData* m_rig = nullptr;
    CHullData* m_hull = nullptr;
    int m_rigMount = 0;
    bool m_localRig = false;
    int m_oldRigMount = -1;
    CSailCuttingPattern* m_cuttingPattern = nullptr;
    CSailFiberLayout* m_fiberLayout = nullptr;
    CUDTapeLayout* m_tapeLayout = nullptr;

    // Design record.
    CString m_projectFile;
    bool m_initialUpdate = false;
    bool m_staticTranslate = false;
    bool m_sailglanceExport = false;
    bool m_materialsUseLibrary = false;
    bool m_corvinFeaturesEnabled = false;
    bool m_marrenCustom = false;
    CString m_fileName;
    COleDateTime m_date;
    CString m_boat;
    CString m_client;
    CString m_comments;
    CString m_jobNumber;

    SailType_t m_sailType = Main;
    bool m_headParallelSection = false;
    bool m_footParallel = false;
    bool m_relativeMode = false;

    // Design and finished lengths; -1 is not set.
    int m_luff = 0;
    int m_foot = 0;
    int m_leech = 0;
    int m_gaff = 0;
    int m_diagonal = 0;
    int m_luffPerp = 0;
    int m_finishedLuff = -1;
    int m_finishedFoot = -1;
    int m_finishedLeech = -1;
    int m_finishedGaff = -1;
    int m_finishedDiagonal = -1;
    int m_finishedLP = -1;
    bool m_usingFinishedLengths = false;
    bool m_forceUpdate = false;
    bool m_autoConverge = true;
    int m_luffRope = 0;
    int m_setback = 0;
    int m_headBoardHeight = 0;

    int m_headBoardWidth = 0;
    int m_finishedHeadBoardWidth = -1;
    double m_headBoardAngle = 0.0;
    bool m_diagIncHeadBoard = true;
    int m_clewHeight = 0;
    bool m_clewByLeech = true;
    bool m_useTackAngle = false;
    double m_tackAngle = 0.0;
    double m_tackHeight = 0.0;
    double m_gaffTwist = 0.0;
    double m_throatAngle = 0.0;
    double m_sheetingAngle = 0.0;
    double m_sheetingPosition = 0.0;
    double m_spinPoleAngle = 0.0;
    bool m_headByLeech = false;
    bool m_spinLeechPerp = true;
    bool m_enforceGirth = true;
    bool m_gaffSpreadSection = false;
    bool m_codeZero = false;
    bool m_isFisherman = false;
    bool m_hasCunningham = false;
    double m_cunninghamHeight = 0.0;
    bool m_cunninghamHeightAbs = false;
    int m_leechStyle = 0;
    std::vector<double> m_leechHollow;
    int m_numLeechSegments = 0;
    int m_luffType = 0;
    std::vector<double> m_luffHollow;
    bool m_roachInnerEnd = false;
    bool m_battensUseAngle = true;
    bool m_useAutoTopBatten = false;
    int m_autoBattenDirection = 0;
    bool m_useForeAftMaxHandleLength = false;
    int m_measuredGirth = 0;
    int m_girthLoc = 1;
    int m_quickRoachValue = 0;
    double m_predictionLuffOffsetFrac = 1.0;
    bool m_predictionLuffOffsetMode = true;
    double m_predictionFootFrac = 1.0;
    bool m_detailPatchesUseAbs = false;

    // Quick-design data: the section inputs in their argument order, then the edge
    // depths and positions, which stay 0 until a setter or an archive fills them.
    CSpinQuickData m_spinQuickData;
    CAsymQuickData m_asymQuickData;
    double m_sectionsQuickA[4] = {};
    double m_sectionsQuickB[4] = {};
    double m_sectionsQuickC = 0.0;
    int m_sectionsQuickN = 0;
    int m_luffQuickDepth = 0;
    double m_luffQuickPos = 0.0;
    int m_leechQuickDepth = 0;
    double m_leechQuickPos = 0.0;
    int m_footQuickDepth = 0;
    double m_footQuickPos = 0.0;
    int m_headQuickDepth = 0;
    double m_headQuickPos = 0.0;
    double m_luffOffsetQuickDepth = 0.0;
    double m_luffOffsetQuickPos = 0.0;
    int m_girthQuick = 0;
    double m_girthQuickPos = 0.0;
    bool m_asymGirthMark = false;

    // Materials and colours.
    colourRef m_materialColour[kNumMaterials];
    CString m_materialName[kNumMaterials];
    int m_materialID[kNumMaterials] = {};
    bool m_use3DMaterials = false;
    colourRef m_draftStripeColour;
    colourRef m_trimStripeColour;
    int m_draftStripeWidth = 0;
    int m_trimStripeWidth = 0;
    colourRef m_rasterBackground;
    bool m_rasterBackgroundEnabled = false;
    std::vector<CSailPatch*> m_patches;
    CLensFootPatch* m_lensFootPatch = nullptr;
    SailSurfaceImageData* m_surfaceImageData = nullptr;
    std::vector<SailWindowLinkGroup> m_windowLinks;
    std::vector<int> m_openWindowGroup;
    CString m_customMeasureBarName[kNumCustomMeasureBars];
    double m_customMeasureBarValue[kNumCustomMeasureBars] = {};

    Point3i m_origin;
    Point3i m_throat;
    HeldMastPoints m_heldMast;

    std::vector<CSailSection*> m_sections;
    bool m_hasHighSections = false;
    bool m_hasNegSections = false;

    CSailSection m_footCurveSection;
    // Members of the design sections that the section build marks; not owned apart.
    CSailSection* m_clewSection = nullptr;
    CSailSection* m_headSection = nullptr;
    CSailSection* m_throatSection = nullptr;
    // Tests mark sections as the section build does, to see every replacement of the
    // list forget them.
    friend struct MarkedSectionsProbe;
    LuffCurve* m_luffCurve = nullptr;
    BezierChain* m_maxCurve = nullptr;
    LeechCurve* m_leechCurve = nullptr;
    // The sections the patches run through (borrowed from the design sections and the
    // battens).
    std::vector<CSailSection*> m_surfaceSections;
    // A hollow leech reads its values at every rebuild: they live here.
    std::vector<double> m_builtLeechHollow;
    std::vector<double> m_basicLeechHollow;
    Point3i m_maxCurveFootIntersect;
    Point3i m_maxCurveHeadIntersect;
    // Built on demand from the surface; null until then.
    LeechCurve* m_basicLeechCurve = nullptr;
    CEditableCurve* m_luffCurveData = nullptr;
    CEditableCurve* m_lateralLuffCurveData = nullptr;
    CEditableCurve* m_gaffCurveData = nullptr;
    CEditableCurve* m_footCurveData = nullptr;
    CEditableCurve* m_splitClewCurve = nullptr;

    bool m_splitClewEnabled = false;
    bool m_splitClewSectionEnabled = false;
    int m_splitClewClewHeight = 0;
    int m_splitClewFootLength = 0;
    int m_splitClewSectionLowerLeech = 0;
    Point3i m_splitClewPosition;
    int m_splitClewBoomOffset = 0;
    bool m_splitClewBattenRebuild = true;
    CSailBatten* m_splitClewBatten = nullptr; // owned
    int m_splitClewBattenValues[2] = {};
    bool m_splitClewScaleBattensMode = false;

    int m_displayReefingPoint = -1;
    bool m_useRollerReefing = false;

    // Display: what the 3D drawing shows, its scales, and the 2D views' state (0
    // until a view sets it).
    bool m_showRig = false;
    bool m_showSurface = false;
    bool m_showMesh = false;
    bool m_showSections = false;
    bool m_showChords = false;
    bool m_showVerticals = false;
    bool m_showSheetLines = false;
    bool m_showBattens = false;
    bool m_showPanels = false;
    bool m_showSeams = false;
    bool m_showPatches = false;
    bool m_showPatchOutlines = false;
    bool m_showDetails = false;
    bool m_showTangents = false;
    bool m_showGeodesics = false;
    bool m_showStarboardTack = false;
    bool m_markSpreaders = false;
    bool m_markMeasurements = false;
    bool m_markReefedSpreaders = false;
    double m_3DScale = 1.0;
    double m_paramScale = 1.0;
    double m_dataScale = 1.0;
    double m_vRenderScale = 0.0;
    double m_hRenderScale = 0.0;
    double m_vZoom = 0.0;
    double m_sectionZoom = 0.0;
    Point2i m_vOffset;
    Point2i m_hOffset;
    Point2i m_sectionOffset;
    Point2i m_vPan;
    double m_plotXScale = 0.0;
    double m_plotYScale = 0.0;

    bool m_geomDirty = true;
    bool m_viewDirty = true;
    bool m_extraDirty = true;
    bool m_basicLeechDirty = true;
    bool m_girthSizeBuild = false;
    // One name for every sail: rebuilds of all sails wait for each other.
    CString m_mutexName;
    CGLEnabledView::CGLDispList* m_displayList = nullptr;
    SailSurface m_surface;
    RotatedSailSurface* m_negativeSurface = nullptr;
    RotatedSailSurface* m_positiveSurface = nullptr;
    std::vector<RotatedSailSurface*> m_slices;
    // Details on the sail, owned.
    std::vector<CSailBatten*> m_battens;
    std::vector<CSailReefPoint*> m_reefPoints;
    std::vector<CSailDraftStrip*> m_draftStripes;
    std::vector<CSailTellTale*> m_tellTales;
    std::vector<CSailWindow*> m_windows;
    std::vector<CSailImage*> m_images;
    std::vector<CSailImageVector*> m_vectorImages;
    CSailSlide m_luffSlides{CSailSlide::Luff};
    CSailSlide m_footSlides{CSailSlide::Foot};
    CSailSlide m_gaffSlides{CSailSlide::Gaff};
    std::vector<CUVCover*> m_uvCovers;
    std::vector<CRetrievalDetailPatch*> m_retrievalPatches;
    std::vector<CSpreaderDetailPatch*> m_spreaderPatches;
    std::vector<CSpreaderDetailPatch*> m_stanchionPatches;
    std::vector<CSailTrimLine*> m_trimLines;
    ReefSlideData* m_reefSlideData = nullptr;
    CCorvinParasailDetail m_corvinData;
    CRireVavuruImport3DM* m_import3DM = nullptr;
    CSailMeasure m_measure{this};
    SelectPointInfo m_selInfo;
    std::vector<Point3i> m_scaleBattensLuffEnds;
    std::vector<Point3i> m_scaleBattensLeechEnds;
};
