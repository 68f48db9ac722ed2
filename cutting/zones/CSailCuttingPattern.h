// A sail's cutting pattern: the cloth and seam settings, excesses and tablings every
// panel of the sail takes, the zone tree whose leaves hold the seam layouts, and the
// older cross-cut layout (cross cuts and their panels) of designs made before zones,
// which is turned into zones when such a design is read. A change of the sail's shape
// marks all of it for rebuilding. The sail only points at its pattern; the pattern's
// owner frees it.
#pragma once

#include "cutting/zones/CSailZone.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <map>
#include <vector>

class CArchive;
class CBasicSail;
class CDC;
class CSailCrossCut;
class CSailPanel;
class MeshWriter;
class CUserPoint;
class Panel2d;
class UVPanel2d;
class panelWriter;
struct PrintEntityOutputData;
class SailWindowPanel;
struct panelSelectPoint;

class CSailCuttingPattern : public CObject {
    DECLARE_SERIAL(CSailCuttingPattern)
public:
    // Style of the older layout; stored and read back as a number.
    enum panel_style_t { panelStyle0 = 0 };
    // Direction of the older layout's cross cuts, and the rule that places a cross
    // cut's leech end: at right angles to the leech, parallel to the foot, parallel to
    // the water, at a given angle to the leech.
    enum layout_style { orthogonalToLeech = 0, parallelToFoot = 1, horizontal = 2, angleToLeech = 3 };
    // Whether developing converges the finished lengths: 0 without asking, 1 asking
    // when they are not converged, any other value never.
    enum ask_converge_mode { convergeSilently = 0, askToConverge = 1, neverConverge = 2 };
    using CrossCutMap = std::map<double, CSailCrossCut*>;

    // No sail; the root zone is the whole sail: bottom cut at 0, top cut at 1.
    CSailCuttingPattern();
    ~CSailCuttingPattern() override;
    CSailCuttingPattern(const CSailCuttingPattern&) = delete;
    CSailCuttingPattern& operator=(const CSailCuttingPattern&) = delete;

    // Schema 15, read back to schema 2 (a record of schema 1 or below changes
    // nothing). A record of schema 6 or below holds the older layout, which is turned
    // into zones as it is read.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    // The zone tree takes the sail too.
    void SetSail(CBasicSail* sail);

    // ---- Lengths in model units (1e-5 m).
    int GetClothWidth() const { return m_s.clothWidth; }
    void SetClothWidth(int w) { m_s.clothWidth = w; }
    // The seam widths: with propagate the root zone's contents and every top-level
    // zone take the width too.
    int GetCrossSeamWidth() const { return m_s.crossSeamWidth; }
    void SetCrossSeamWidth(int width, bool propagate);
    int GetRadialSeamWidth() const { return m_s.radialSeamWidth; }
    void SetRadialSeamWidth(int width, bool propagate);
    int GetSplitSeamWidth() const { return m_s.splitSeamWidth; }
    void SetSplitSeamWidth(int width, bool propagate);
    int GetBattenLeechSeamWidth() const { return m_s.battenLeechSeamWidth; }
    void SetBattenLeechSeamWidth(int width, bool propagate);
    int GetLuffExcess() const { return m_s.luffExcess; }
    void SetLuffExcess(int v) { m_s.luffExcess = v; }
    int GetLeechExcess() const { return m_s.leechExcess; }
    void SetLeechExcess(int v) { m_s.leechExcess = v; }
    int GetFootExcess() const { return m_s.footExcess; }
    void SetFootExcess(int v) { m_s.footExcess = v; }
    int GetGaffExcess() const { return m_s.gaffExcess; }
    void SetGaffExcess(int v) { m_s.gaffExcess = v; }
    int GetLuffTabling() const { return m_s.luffTabling; }
    void SetLuffTabling(int v) { m_s.luffTabling = v; }
    int GetLeechTabling() const { return m_s.leechTabling; }
    void SetLeechTabling(int v) { m_s.leechTabling = v; }
    int GetFootTabling() const { return m_s.footTabling; }
    void SetFootTabling(int v) { m_s.footTabling = v; }
    int GetGaffTabling() const { return m_s.gaffTabling; }
    void SetGaffTabling(int v) { m_s.gaffTabling = v; }
    bool GetCrossCutFlat() const { return m_s.crossCutFlat; }
    void SetCrossCutFlat(bool on) { m_s.crossCutFlat = on; }

    // ---- The knockback cut-out: two knockback points and the cut-out point.
    // The first of the two points.
    Point3i* GetKnockbackData() { return m_s.knockback; }
    void SetKnockbackData(Point3i first, Point3i second)
    {
        m_s.knockback[0] = first;
        m_s.knockback[1] = second;
    }
    Point3i GetCutoutData() const { return m_s.cutout; }
    void SetCutoutData(Point3i p) { m_s.cutout = p; }
    // -1 while any coordinate of the cut-out point is 0; else 1 when both knockback
    // points have a non-zero z, otherwise 0.
    int GetCutoutNum() const;

    // ---- Materials: indices 0 to 9.
    int GetNumMaterials() const { return m_s.numMaterials; }
    // Clamped to 1..10. The zone tree (the root's contents and the top-level zones)
    // and the sail fold every material at or above n into n - 1.
    void SetNumMaterials(int n);
    // How many of the ten materials the zone tree's panels and the sail's sun covers
    // use.
    int GetMaterialCount();
    // The used materials in ascending order and their panel counts; at most
    // capacity of each is written. Returns how many are used.
    int GetUsedMaterials(int* materials, int* counts, int capacity);

    // ---- The older layout's settings.
    panel_style_t GetLayoutStyle() const { return m_layoutStyle; }
    void SetLayoutStyle(panel_style_t s) { m_layoutStyle = s; }
    BezierCurveD* GetLeechCurve() { return &m_s.leechCurve; }
    int GetCrossPanelWidth() const { return m_crossPanelWidth; }
    void SetCrossPanelWidth(int w) { m_crossPanelWidth = w; }
    int GetNumCrossPanels() const { return m_numCrossPanels; }
    void SetNumCrossPanels(int n) { m_numCrossPanels = n; }
    layout_style GetCrossLayoutStyle() const { return m_crossLayoutStyle; }
    void SetCrossLayoutStyle(layout_style s) { m_crossLayoutStyle = s; }
    // Percent of the luff.
    double GetFirstSeamPosition() const { return m_firstSeamPosition; }
    void SetFirstSeamPosition(double p) { m_firstSeamPosition = p; }
    // Degrees.
    double GetLeechAngle() const { return m_leechAngle; }
    void SetLeechAngle(double a) { m_leechAngle = a; }
    void EnableUserLeech(bool on) { m_s.userLeech = on; }
    bool GetUserLeechEnabled() const { return m_s.userLeech; }

    // ---- The older layout: cross cuts by luff position (percent, owned) and the
    // ---- panels between them from the foot up (owned).
    CrossCutMap::iterator CrossCuts_begin() { return m_crossCuts.begin(); }
    CrossCutMap::iterator CrossCuts_end() { return m_crossCuts.end(); }
    int GetNumCrossCuts() const { return static_cast<int>(m_crossCuts.size()); }
    // The i-th cross cut from the foot; null outside the map.
    CSailCrossCut* CrossCuts_at(int i);
    // The cross cut stored under exactly that luff position, else the first whose own
    // luff position equals it; null when none does.
    CSailCrossCut* GetCutAt(double luffPos);
    std::vector<CSailPanel*>& GetPanelList() { return m_panels; }
    int GetNumPanels() const { return static_cast<int>(m_panels.size()); }
    // Null outside the list.
    CSailPanel* GetPanel(int i);
    // The sub-panels of every panel of the older layout: 1 for a panel without
    // segments, else the segments of both its parts.
    int GetNumTotalPanels() const;
    std::vector<CSailPanel*>::iterator Panels_begin() { return m_panels.begin(); }
    std::vector<CSailPanel*>::iterator Panels_end() { return m_panels.end(); }

    // ---- The older layout laid out, edited and checked. Positions are percent of the
    // ---- luff and of the leech; a panel's number is its index in the list.
    // A new cross cut under key luffPos; false (the held cut kept) when the key is taken.
    // The panels are left alone.
    bool AddCrossCut(double luffPos, double leechPos);
    // Removes cross cut i and panel i; the panel above takes the removed one's bottom.
    // False when either is missing.
    bool DeleteCrossCut(int i);
    // A cross cut halfway between cut i and the next one up (above) or down, with a panel
    // for the new strip. False for i outside the cuts, or when the halfway key is taken.
    bool InsertCrossCut(int i, bool above);
    // The other pattern's cross-cut positions, each with a new default panel below it
    // and one from the last cut to the head. False without another pattern.
    bool CopyCrossCuts(CSailCuttingPattern* other);
    // Cross cuts spaced for panels of width model units, from first (percent; 0 starts
    // at the foot), the leech ends placed by style (angle in degrees for
    // angleToLeech). Gaff and dhow sails are spaced by the sail's own panel search at
    // the full width. False, the layout untouched, without a sail or for a width no
    // wider than the cross seam, or a luff of no length.
    bool SetCrossCutsWidth(int width, layout_style style, double first, double angle);
    // Cross cuts for count panels, evenly spaced from the foot, or from first for the
    // styles square or at an angle to the leech. Cuts already there are kept when their
    // number fits, else added from the head down or removed from the foot up and moved
    // to the even spacing. Count 0 removes the layout. False without a sail.
    bool SetCrossCuts(unsigned count, layout_style style, double first, double angle);
    // Radians: the direction of the style's cuts relative to the luff.
    double GetCutAngle(layout_style style, double angle);
    // Checks every panel against the cloth less the cross seam: panels and codes get
    // new arrays (the caller's, delete[]) as long as the panel list, of which the first
    // count hold each panel reporting a problem and its code. True when any did; with
    // no panels both arrays are null and the answer false.
    bool PanelCheck(int& count, int** panels, int** codes);
    // ---- The 2D panel editor's requests, handed to panel number panel (nothing
    // ---- without a handle or for a panel outside the list). part: 0 the whole panel,
    // ---- 1 and 2 the parts of a bi-radial one.
    // Every panel numbered by its index and drawn in outline; only panel selPanel (not
    // -1) shows the handles of its part selPart. Both lists are emptied (their records
    // deleted) and filled anew.
    void DrawRadials(CDC* dc, Point2i origin, double scale, bool flip, std::list<panelSelectPoint*>* handles,
                     std::list<ui_rect*>* areas, int selPanel, int selPart);
    // Every panel numbered by its index and filled in its materials' colours.
    void DrawRadialsFilled(CDC* dc, Point2i origin, double scale, bool flip, std::list<ui_rect*>* areas);
    // A drag of the handle's seam end to the mouse.
    void UpdateRadials(Point2i origin, double scale, int panel, int part, bool flip, panelSelectPoint* handle,
                       Point2i mouse);
    // The end of a drag: a bi-radial panel's end on its mid seam snaps to the other
    // part's ends there, an end on the upper (lower) cross cut to the seam ends of the
    // panel above (below).
    void SnapRadials(Point2i origin, double scale, int panel, int part, bool flip, panelSelectPoint* handle,
                     Point2i mouse);
    // The next material for the part's sub-panel.
    void UI_CycleMaterial(int panel, int part);

    // ---- The zone tree.
    CSailZone& GetRootZone() { return m_rootZone; }
    // The pattern's zones (owned).
    std::vector<CSailZone*>& GetZoneList() { return m_zoneList; }
    // The one zone of the tree the editor has chosen; null when none is.
    CSailZone* GetSelZone() { return m_rootZone.FindSelectedZone(); }
    // Chooses the zone (the root included), and no other.
    void SetSelZone(CSailZone* zone);
    // Empty for no zone, the root and a zone without parent; "Zone n" for a top-level
    // zone, "Zone n\c" for a zone of a top-level zone (n counts from 1, c from 'a').
    CString GetZoneLabel(CSailZone* zone);

    // Replays the zone tree's recorded layout script: the seams, the zones or both.
    void ExecuteSavedLayoutScript(bool seams, bool zones) { m_rootZone.ExecuteLayoutScript(seams, zones); }

    // ---- Handed to the root zone: the zones drawn flat in the design editor, and the
    // ---- developed panels of one material.
    // The root takes the pattern's sail first, so a tree read before the sail was set
    // draws on it too.
    void DrawZones(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip, std::list<selectPoint*>* handles,
                   std::list<ui_rect*>* rectangles);
    // The leaves' panels painted in their materials with their alignment marks, on
    // the pattern's sail; the handle list is not used.
    void DrawZonesFilled(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                         std::list<selectPoint*>* handles, std::list<ui_rect*>* rectangles);
    // The zones' seams and boundaries in OpenGL (the colour is not used) and to a 3D
    // exporter.
    void DrawGL(double scale, float* colour);
    void DrawMesh(MeshWriter& writer);
    void GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material)
    {
        m_rootZone.GetPanelsByMaterial(panels, material);
    }

    // ---- Broadseam: the total (model units) and its ratio to the sail's luff length.
    void SetBroadseamData(int total);
    int GetTotalBroadseam() const { return m_totalBroadseam; }
    double GetBroadseamRatio() const { return m_broadseamRatio; }

    // ---- Mitre-cut layout settings.
    int GetMitreCutSeamTopSel() const { return m_s.mitreCutSeamTopSel; }
    void SetMitreCutSeamTopSel(int v) { m_s.mitreCutSeamTopSel = v; }
    int GetMitreCutSeamBotSel() const { return m_s.mitreCutSeamBotSel; }
    void SetMitreCutSeamBotSel(int v) { m_s.mitreCutSeamBotSel = v; }
    int GetMitreCutTopAlignSel() const { return m_s.mitreCutTopAlignSel; }
    void SetMitreCutTopAlignSel(int v) { m_s.mitreCutTopAlignSel = v; }
    int GetMitreCutBotAlignSel() const { return m_s.mitreCutBotAlignSel; }
    void SetMitreCutBotAlignSel(int v) { m_s.mitreCutBotAlignSel = v; }
    int GetMitreCutTopSeamWidth() const { return m_s.mitreCutTopSeamWidth; }
    void SetMitreCutTopSeamWidth(int v) { m_s.mitreCutTopSeamWidth = v; }
    int GetMitreCutBotSeamWidth() const { return m_s.mitreCutBotSeamWidth; }
    void SetMitreCutBotSeamWidth(int v) { m_s.mitreCutBotSeamWidth = v; }

    // The schema of the archive the pattern was read from; 0 for a new pattern.
    int GetImportVersion() const { return m_importVersion; }

    // The panels the window and parasail reinforcement operations built (owned by the
    // pattern; copies of the lists).
    std::vector<SailWindowPanel*> GetWindowPanels() const { return m_windowPanels; }
    std::vector<Panel2d*> GetCorvinPatches() const { return m_corvinPatches; }

    // ---- The parasail opening's reinforcement panels (CSailCuttingPatternCorvin.cpp).
    // Every reinforcement panel at its zone's output position plus offset, in the
    // opening's material; nothing while the opening is off or when material is neither
    // -1 (every material) nor the opening's.
    void WriteCorvinPatches(panelWriter& writer, Point2d offset, int material);

    // ---- Rebuild marks.
    // Marks the boundary of every panel of the older layout dirty and the zone tree.
    void InvalidateBoundaries();
    void SetZoneDirty() { m_rootZone.SetDirty(); }
    // The zone tree's 3D geometry, and the covers' second-ply panels with it.
    void Set3DGeomDirty();
    // The cover plies' second panels must be built again.
    void SetPlyCountDirty() { m_plyCountDirty = true; }
    bool GetPlyCountDirty() const { return m_plyCountDirty; }
    // Raises the mark first when a ply cover of the sail has no second-ply panels.
    bool GetUVPlyPanelCountDirty();
    // The pattern's own rebuild marks: the layout (seams and zones laid out again),
    // the panels (developed flat again) and the output drawn from them.
    void SetLayoutDirty() { m_layoutDirty = true; }
    void SetPanelsDirty() { m_panelsDirty = true; }
    void SetOutputDirty() { m_outputDirty = true; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    bool ArePanelsDirty() const { return m_panelsDirty; }
    bool IsOutputDirty() const { return m_outputDirty; }
    // What a rebuild of the pattern leaves: no mark set.
    void ClearRebuildFlags();

    // ---- Development (CSailCuttingPatternDevelop.cpp).
    // An unset split seam width (0) takes the radial one; the finished lengths are
    // converged as mode says; every leaf zone develops its panels; the details are
    // marked into them when asked; with trimCuts every panel trims the knockback
    // cut-out's extra cuts; the window panels of the last development are dropped.
    void DevelopPanels(bool drawDetails, ask_converge_mode mode, bool trimCuts);
    // The fibre panel set: the finished lengths converged when the user agrees, every
    // leaf's fibre panels developed, then the details marked with the cut-out as a
    // plain line.
    void DevelopFiberPanels(int fibreSet);

    // ---- Reinforcement patch plies (CSailCuttingPatternPlies.cpp). The pairs of a
    // ---- spinnaker are tack onto clew, throat onto peak and each reef's luff onto
    // ---- its leech; a pair missing either patch is passed over and no patch is made.
    // On a spinnaker the second patch of each pair takes the first one's plies mirrored.
    void EnforcePatchSymmetry();
    // The plies cut from the panels for the 3D view: cross panels whole when every
    // drawing panel is one, else the radial panels the zones find under each ply.
    void DevelopPlyPatchesDrawing();

    // ---- The sail's sun covers (CSailCuttingPatternCovers.cpp).
    // Every cover's panels rebuilt after the zone tree's: a ply cover's as plies of
    // the developed panels (labelled and numbered from 1 as the cutting file has
    // them), any other's between its own cuts. Nothing without a sail.
    void DevelopUVCovers();
    // Each ply cover's plies counted anew: the zone tree is developed once, at the
    // first ply cover, and every ply cover builds its plies from those panels. The
    // ply count is no longer dirty.
    void SetUVPlyPanelCount();
    // Each cover of the sail written to the cutting file in turn, the next one placed
    // 0.1 m beyond the widest panel of the one before; a ply cover's plies at their
    // pattern panels' places. option is the material to write (-1 every one). Nothing
    // without a sail.
    void WriteUVCovers(panelWriter& writer, Point2d offset, int option);

    // ---- Cutting files of the developed panels (CSailCuttingPatternOutput.cpp).
    // Every developed panel, through the zone tree from the origin, labels counted
    // from 1; option is the material to write (-1 all).
    void WritePanels(panelWriter& writer, int option);
    // The text report of every developed panel's edges, then the summed luff, leech and
    // foot lengths; written whole or not at all (an unopenable path writes nothing).
    void WritePanelDetails(CString path);
    // Develops the zone tree again and writes every panel's edges on the sail.
    void WriteMoldProjection(panelWriter* writer);

    // ---- The X7MP machine archive.
    // The panel archive: version 1, the root's own developed panel count, then every
    // fibre panel's record in zone-tree order. A loading archive raises the archive
    // exception and reads nothing.
    void WritePanelsX7MP(CArchive& ar);

    // ---- The developed panels' places in the cutting file and the patches' printed
    // ---- pieces (CSailCuttingPatternOutput.cpp).
    // Where the panel of that label was placed in the cutting file; false when no
    // panel has it.
    bool GetPanelOutputFileOffset(CString label, Point2d& offset);
    // One printable piece (the caller's) per developed piece of every active patch's
    // plies, each ply numbered from 0 within its patch; nothing without a sail.
    void GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& entities);

    // ---- Detail marks: every detail of the sail marked into the developed panels
    // ---- through the root zone's mark operations, in a fixed order. Lines go with
    // ---- width -1 and line type 0 unless a step says otherwise.
    static constexpr int SPREADERMARK_SIZE = 5000;
    static constexpr int MEASUREMENTMARK_SIZE = 5000;
    // Nothing without a sail. cutoutAsLine draws the cut-out as a plain line (type 0)
    // whatever the settings say (the fibre panels' pass).
    void DrawDetails(bool cutoutAsLine);
    void DrawJobNumberText(CBasicSail* sail);
    // The cross-cut line at the Cunningham's height (its first three points, or as
    // many as it has), a luff mark and the text "C" beside it.
    void DrawCunninghamToPanels(CBasicSail* sail);
    // The knockback outline as geodesics (type 1 when the settings cut it, else 0),
    // when both knockback heights are set; the cut-out's three sides when all three of
    // its values are.
    void DrawKnockbackCutoutToPanel(CBasicSail* sail, bool cutoutAsLine);
    // A geodesic loop through each linked window group; a group naming a window the
    // sail does not have is not drawn.
    void DrawWindowGroups(CBasicSail* sail);
    // A cross and "S" at each spreader point, then at each reef's when asked.
    void DrawSpreaderMarks(CBasicSail* sail);
    // Girth marks and the two points of each custom measurement the library knows.
    void DrawMeasurementPoints(CBasicSail* sail);
    // Each sun cover's inner outline, end to end, as one line.
    void DrawUVCoverMarks(CBasicSail* sail);
    // By the point's edge: an L on the foot or head, a luff or leech mark; nothing for
    // a null point or another edge.
    void DrawUserPoint(CUserPoint* point, CBasicSail* sail);
    // ---- The sail's patches in the panels: each patch's plies lose the knockback,
    // ---- cut-out and detail lines of the last pass, and an active patch takes the
    // ---- pattern's knockback and cut-out again; each active patch marks where its
    // ---- plies end, then each retrieval, spreader and stanchion patch its place.
    void DrawKnockbackCutoutToPatches(CBasicSail* sail);
    void DrawPatchMarks(CBasicSail* sail);
    // ---- The older layout's panels holding a detail's luff end and leech end (by
    // ---- luff percentages or by the points). Both outputs are nulled first; a missing
    // ---- luff panel is reported in an error box and gives false, a missing leech
    // ---- panel gives false with the luff panel set. Without a sail, false and no box.
    bool FindDetailPanels(double luffPercent, double leechPercent, CSailPanel** luffPanel, CSailPanel** leechPanel);
    bool FindDetailPanels(double luffPercent, double leechPercent, Point3i luffPoint, Point3i leechPoint,
                          CSailPanel** luffPanel, CSailPanel** leechPanel);
    // The root zone takes the fibre group; first and second are handed on unchanged.
    void DrawFibersToPanels(Point3d** paths, int count, int* counts, int first, int second);
    // Each older-layout panel lays the fibre path onto its own fibre panel; group and
    // path are handed on unchanged.
    void DrawFibersToPanels(Point3i* path, int count, int group, int pathIndex);

    // ---- Window panels (CSailCuttingPatternWindows.cpp).
    // One window panel per group of at least three linked windows of the sail: the
    // geodesic loop through them laid flat in a panel enclosing them. A plain group's
    // panel is seamed, mirrored with the settings and aligned. A ply group instead gives
    // a ply piece for each developed panel of its zone that it crosses, and leaves that
    // panel up to two pieces of itself cut at the window. The panels join the pattern's
    // list, which the caller has emptied.
    void DevelopWindowPanels();

private:
    // A new ply panel (the caller's) of a copy of the developed panel, mirrored first
    // when flip is set; a bare ply panel for a panel of no known kind.
    Panel2d* get_working_ply_panel(Panel2d* panel, bool flip);

private:
    // ---- Reinforcement patch plies (CSailCuttingPatternPlies.cpp).
    // Every ply of the sail cut from its developed panels gets its pieces.
    void DevelopSecondPlies();
    // On a spinnaker the second patch of each pair takes the first one's ply pieces
    // mirrored.
    void EnforcePatchPanelSymmetry();

    // Turns the older layout just read into zones, then drops it.
    void convert_old_layout();
    // Deletes every cross cut and panel of the older layout.
    void DeleteOldLayout();
    // ---- The older layout's generation.
    bool SetCrossCutsWidthGaff(int width, layout_style style, double first, double angle);
    // The leech position (percent) of a cross cut at luff position t (percent) by
    // style; other for a style the table does not hold.
    double LeechPosByStyle(layout_style style, double t, double angle, double other);
    // A new panel at the end of the list, numbered by its index.
    void AppendPanel(double top, double bottom);

    // ---- The parasail opening's reinforcement panels (CSailCuttingPatternCorvin.cpp).
    // Rebuilds the list: plies of the radial panels above and below the opening cut
    // along the opening's top and bottom curves, one beside it along its luff-side
    // curve, each with a mirrored copy for the other half of the sail.
    void DevelopCorvinReinforcementPanels();
    // A new ply (the caller's) from a radial copy of panel, mirrored first while the
    // settings mirror panels, cut straight along the seam of edge row; null for a
    // panel that is not radial.
    UVPanel2d* get_corvin_uvpanel(Panel2d* panel, int row);
    // Cuts the ply along the first stretch of the curve that lies in it; false, the
    // ply unchanged, when none does (a cut that then crosses no cut line still counts).
    bool cut_corvin_ply(UVPanel2d* panel, Point3i* curve, int count, bool flag);
    // One curve's walk over the panels beside it: the first half's plies cut along
    // the curve and bowed, each mirrored onto its partner in the second half.
    struct CorvinCurve {
        Point3i* points = nullptr;
        int count = 0;
        int row = 0;
        bool side = false;
        int bow = 0;
        int edge = 0;
    };
    void AddCorvinCurvePlies(const std::vector<Panel2d*>& panels, const CorvinCurve& curve);
    // The panel's ply cut along the curve and bowed; null (nothing kept) when the
    // curve misses it.
    UVPanel2d* CorvinCurvePly(Panel2d* panel, const CorvinCurve& curve);
    // A mirrored copy of the ply for the other half, labelled as partner.
    void AddCorvinMirror(UVPanel2d* ply, int row, Panel2d* partner);

    // The settings the archive holds, read whole before the pattern takes them.
    struct Stored {
        int clothWidth = 0;
        int crossSeamWidth = 0;
        int radialSeamWidth = 0;
        int splitSeamWidth = 0;
        int battenLeechSeamWidth = 0;
        int luffExcess = 0;
        int leechExcess = 0;
        int footExcess = 0;
        int gaffExcess = 0;
        int luffTabling = 0;
        int leechTabling = 0;
        int footTabling = 0;
        int gaffTabling = 0;
        bool crossCutFlat = false;
        // Kept in the archive from schema 3 on; nothing reads it.
        bool archivedFlag = false;
        Point3i knockback[2];
        Point3i cutout;
        int numMaterials = 4;
        BezierCurveD leechCurve;
        bool userLeech = false;
        int mitreCutSeamTopSel = 0;
        int mitreCutSeamBotSel = 0;
        int mitreCutTopAlignSel = 0;
        int mitreCutBotAlignSel = 0;
        int mitreCutTopSeamWidth = 0;
        int mitreCutBotSeamWidth = 0;
    };

    CBasicSail* m_sail = nullptr;
    Stored m_s;
    panel_style_t m_layoutStyle = panelStyle0;
    int m_crossPanelWidth = 0;
    int m_numCrossPanels = 0;
    layout_style m_crossLayoutStyle = orthogonalToLeech;
    double m_firstSeamPosition = 0.0;
    double m_leechAngle = 0.0;
    CrossCutMap m_crossCuts;
    std::vector<CSailPanel*> m_panels;
    CSailZone m_rootZone;
    int m_totalBroadseam = 0;
    double m_broadseamRatio = 0.0;
    bool m_plyCountDirty = true;
    std::vector<Panel2d*> m_corvinPatches;
    int m_importVersion = 0;
    std::vector<SailWindowPanel*> m_windowPanels;
    std::vector<CSailZone*> m_zoneList;
    bool m_layoutDirty = true;
    bool m_panelsDirty = true;
    bool m_outputDirty = true;
};
