// A reinforcement patch at one corner or point of a sail: its location, the reef it
// belongs to, its plies, and the stack seam settings its plies share. The plies'
// outlines, development and records come with the reinforcement patches; until then
// a patch with plies can be neither stored nor read.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "patches/CPatchLayer.h"
#include "patches/PatchLocation.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <string>
#include <vector>

class CBasicSail;
namespace Gdiplus {
class Graphics;
}
class CPatchLayer;
class CSailCuttingPattern;
class panelWriter;
class CSailReefPoint;
class MeshWriter;
class Point2d;
class Panel2d;
class Point3i;
class SailSurface;

class CSailPatch : public CObject {
    DECLARE_SERIAL(CSailPatch)
public:
    CSailPatch() = default;
    // A patch of the sail at the location (9 for a gaff topsail's head).
    CSailPatch(CBasicSail* sail, PatchLocation::Type location) : m_sail(sail), m_location(location) {}
    // Copies of the other's plies and its settings on the same sail; the copy starts
    // active, with no ply selected and the patch's stack settings reaching its plies.
    CSailPatch(const CSailPatch& other);
    // Takes the other's sail, reef, location, limit, copies of its plies and its stack
    // settings; the active flag stays this patch's own. Assigning itself does nothing.
    CSailPatch& operator=(const CSailPatch& other);
    // Deletes the plies.
    ~CSailPatch() override;

    // Schema 15, with every ply's record. Loading replaces the plies; a damaged
    // record raises the archive exception and keeps the plies read before it. The
    // stack settings then reach the plies unless each ply keeps its own.
    void Serialize(CArchive& ar) override;
    // Deletes every ply.
    void ClearLayers();
    // ---- Ply management and the patch editor's scaling (CSailPatchLayers.cpp).
    // A copy of ply i goes in before it, taking its index; nothing outside the plies.
    void CopyLayer(int i);
    // Ply i leaves the list and is deleted; nothing outside the plies.
    void DeleteLayer(int i);
    void SetSelectedLayer(int i) { m_selectedLayer = i; }
    // The plies of a group (CPatchLayer::GetLayerGroup), or every ply but skip, scaled
    // by f. ScaleAll hands any factor to the plies (which refuse f <= 0); the others
    // change nothing unless f > 0.
    void ScaleAll(double f, int group);
    void ScaleWidthAll(double f, int group);
    void ScaleLengthAll(double f, int group);
    // A ply laid as upsideDown asks has its width (its length) scaled, any other ply
    // its length (its width); off a reef the plies are never upside down.
    void ScaleWidthAll(double f, int group, bool upsideDown);
    void ScaleLengthAll(double f, int group, bool upsideDown);
    // The reef base widths; each ply, its gores and their widths are laid again.
    void ScaleReefBaseAll(double f, int group);
    void ScaleAll(double f, const CPatchLayer* skip);
    void ScaleWidthAll(double f, const CPatchLayer* skip);
    void ScaleLengthAll(double f, const CPatchLayer* skip);
    void ScaleReefBaseAll(double f, const CPatchLayer* skip);
    void ScaleLengthsFixedAspectRatio();
    // A value typed for the ply in the patch editor (model units when absolute, else
    // percent): by the editor options it scales the ply or its whole group, every size
    // together or this one, or the ply alone takes it. A ply with no size to scale
    // from keeps its sizes.
    void SetLengthEditUI(float value, bool absolute, CPatchLayer* layer);
    void SetWidthEditUI(float value, bool absolute, CPatchLayer* layer);
    void SetReefBaseEditUI(float value, bool absolute, CPatchLayer* layer);
    // An alignment to the corner's edges (3) becomes 0 on the patch and its plies
    // where the location has no such edges.
    void CheckStackSeamsConsistency();
    // The patch's stack settings go to every ply, unless each ply keeps its own.
    void UpdateStackAlignmentLayers();

    CBasicSail* GetSail() const { return m_sail; }
    CBasicSail* GetSailData() const { return m_sail; }
    void SetSailData(CBasicSail* sail) { m_sail = sail; }
    PatchLocation::Type GetLocation() const { return m_location; }
    void SetLocation(PatchLocation::Type location) { m_location = location; }
    // The reef (0-based) of a reef luff or reef leech patch.
    int GetReefNum() const { return m_reefNum; }
    void SetReefNum(int reef) { m_reefNum = reef; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    // ---- Labels (CSailPatchLabels.cpp).
    // The places' short names in cut and printed names.
    static constexpr const char* m_HeadLabel = "H";
    static constexpr const char* m_TackLabel = "T";
    static constexpr const char* m_ClewLabel = "C";
    static constexpr const char* m_ReefLuffLabel = "TR";
    static constexpr const char* m_ReefLeechLabel = "CR";
    static constexpr const char* m_CunningLabel = "CU";
    static constexpr const char* m_ThroatLabel = "TH";
    static constexpr const char* m_PeakLabel = "P";
    // The parameter step at which a spinnaker's centre line is sampled for its head
    // plies (spelled as the design has it).
    static constexpr double m_BezeirRes = 0.025;
    // The short name of the patch's place in cut and printed names ("T" for the tack,
    // "TR" for a reef's luff end ...); null for a place without one.
    const char* GetPositionLabel() const;
    // The same label, empty where there is none.
    std::wstring GetPositionLabelW() const;
    // The sail edges the ply's first and second edge runs follow, as the patch editor
    // names them ("Luff", "Foot", "Reef/Leech" ...); empty where the place has none.
    CString GetEdge1Text() const;
    CString GetEdge2Text() const;
    int GetLimit() const { return m_limit; }
    void SetLimit(int limit) { m_limit = limit; }
    // The plies, innermost first; the patch owns them.
    std::vector<CPatchLayer*>& GetLayerList() { return m_layers; }
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }
    // Every ply's material at or above limit becomes m.
    void SetMaxMaterials(int limit, CPatchLayer::patch_material m);
    // Null outside the plies.
    CPatchLayer* GetLayer(int i) const;
    // Marks every ply's outline, and of the gore plies the gores and their widths, as
    // each flag asks.
    void SetDirty(bool outline, bool gores, bool goreWidths);
    // Every ply's outline is made again on its next use (after each build of the sail).
    void SetOutlineDirty();
    double GetStackSeamWidth() const { return m_stackSeamWidth; }
    void SetStackSeamWidth(double w) { m_stackSeamWidth = w; }
    double GetStackClothWidth() const { return m_stackClothWidth; }
    void SetStackClothWidth(double w) { m_stackClothWidth = w; }
    int GetStackAlignment() const { return m_stackAlignment; }
    void SetStackAlignment(int a) { m_stackAlignment = a; }
    int GetStackAlignmentAngle() const { return m_stackAlignmentAngle; }
    void SetStackAlignmentAngle(int a) { m_stackAlignmentAngle = a; }
    bool GetStackAlignmentEnabled() const { return m_stackAlignmentEnabled; }
    void SetStackAlignmentEnabled(bool on) { m_stackAlignmentEnabled = on; }
    bool GetStackSetByLayer() const { return m_stackSetByLayer; }
    void SetStackSetByLayer(bool on) { m_stackSetByLayer = on; }
    double GetStackAlignmentAngleToEdge() const { return m_stackAlignmentAngleToEdge; }
    void SetStackAlignmentAngleToEdge(double a) { m_stackAlignmentAngleToEdge = a; }
    int GetSelectedLayer() const { return m_selectedLayer; }

    // ---- The sail's corners in the side view (x, z), which stack seams may line up
    // ---- with; (0, 0) without a sail (CSailPatchCorners.cpp).
    Point2d GetSailTack() const;
    Point2d GetSailClew() const;
    Point2d GetSailHeadFwd() const;
    Point2d GetSailHeadAft() const;

    // ---- The runs along the two sail edges a ply follows from the patch corner, for
    // head, tack, clew, throat and peak patches: new arrays (the caller's) with their
    // counts, null without a ply or sail. Edge 1 runs the ply's width, edge 2 its length;
    // flat, edge 2 is turned so the corner keeps the angle it has on the sail.
    Point3i* GetEdge1Points3d(CPatchLayer* layer, int& n);
    Point3i* GetEdge2Points3d(CPatchLayer* layer, int& n);
    Point2d* GetEdge1Points(CPatchLayer* layer, int& n, bool raw);
    Point2d* GetEdge2Points(CPatchLayer* layer, int& n, bool raw);
    // Both runs on the sail joined through the corner, which appears once: the first
    // run (edge 2 when edge2First) reversed, then the other from its second point.
    Point3i* GetSailEdgePoints3d(CPatchLayer* layer, int& n, bool edge2First);
    // Where edge 1 and edge 2 start on the sail and the patch's corner; (0, 0, 0)
    // without a sail or at a place without one. A head's edge 1 starts at the top of
    // the leech (alternative) or at the head's forward end; edge 2 takes no choice.
    Point3i GetEdge1StartPoint(bool alternative) const;
    Point3i GetEdge2StartPoint(bool alternative) const;
    Point3i GetOrigin3D() const;
    // The trailing length of the sail's cross cut from a percent of the luff to a
    // percent of the leech (from the leech end), on the sail or laid flat.
    Point3i* GetCrossPointsLeech3d(double luffPercent, double leechPercent, double length, int& n);
    Point2d* GetCrossPointsLeech(double luffPercent, double leechPercent, double length, int& n);
    // The reef plies' own turn of a developed edge 2 about its first point (reef luff and
    // reef leech only): the flat corner between the runs becomes the sail's, measured
    // whole up to a reef angle of two thirds of pi, else as twice the angle to a cut at
    // half the reef angle (a wrap-around ply always so, at pi).
    void RotateReefEdge2(Point2d* edge2, int n2, CPatchLayer* layer);
    // Direction of the flat run's chord (radians); 0 without a run.
    double GetEdge1Angle(CPatchLayer* layer);
    double GetEdge2Angle(CPatchLayer* layer);
    // The angle between the two sail edges at the corner (radians, 0 to pi), measured on
    // a ply a tenth of the luff long, or at a head board 100 mm deep unless standardHead.
    double GetPatchAngle(bool standardHead);

    // ---- Symmetric spinnakers (CSailPatchSymmetry.cpp): the tack, reef luff and
    // ---- throat patches are mirrored across the sail onto the clew, reef leech and
    // ---- peak patches about the vertical half way between tack and clew.
    // False without a sail or off a spinnaker.
    bool HasSymmetricEquivalent() const;
    bool IsReplacedSymmetricPatch() const;
    // False, and the patch made inactive, where the sail offers no such place (a gaff
    // low's head, a reef the sail no longer has, a Cunningham it lacks, a gaff's or
    // dhow's peak); never makes the patch active again.
    bool GetValidPatchLocation();
    // This patch becomes the source's mirror image at the mirrored location, with the
    // source's active flag.
    void SymmetricReplacePatchLayers(CSailPatch* source);
    // Each ply takes the ply pieces of the source's ply of the same index, mirrored;
    // nothing when the two patches hold different numbers of plies.
    void SymmetricReplacePatchPanels(CSailPatch* source);
    // The sail, and every ply's sail and patch (and their gores').
    void SetParentData(CBasicSail* sail);
    // Where the patch has its place, each ply keeps its outline's control points for
    // export.
    void SetOutlineExportData();
    // ---- Marks of the patch in the cutting pattern and the knockback and cut-out it
    // ---- takes from it (CSailPatchMarks.cpp).
    // Longest ply first (relative length); plies of equal length keep their order.
    static bool CompareLength(const CPatchLayer* a, const CPatchLayer* b);
    void SortLayers();
    // Edge marks (size 5000, no text) at the far ends of the longest ply's edge runs,
    // by location; a head patch marks its first standard-head ply and its first other
    // ply. Sorts the plies; nothing without plies.
    void DrawPatchMarks(CSailCuttingPattern* pattern);
    // The knockback outline laid flat in the plies' frame, from the pattern's two
    // knockback points: the luff point at the first height, the notch points, the
    // point before the foot end and the foot end. Empty but for a tack patch with
    // plies whose two knockback heights are set.
    std::vector<Point2d> GetKnockback(Point3i* knockbackData);
    // Every ply forgets the detail lines, knockback and cut-out of the last pass.
    void ClearDetailLines();
    // The knockback onto every ply (plies sorted longest first): as the line cut from
    // the ply when the settings cut the knockback, else as one detail line a side.
    void DrawKnockback(Point3i* knockbackData);
    // The cut-out of a clew patch (x from the clew along the foot, y its length along
    // the foot, z its depth; all three set) onto every ply: as the polygon cut from the
    // ply when the settings cut it, else as its three inner sides as detail lines.
    void DrawCutout(Point3i cutoutData);

    // ---- Development before the cutting files, and outline edits on every ply
    // ---- (CSailPatchOutput.cpp).
    // Keeps the panel and index; an active patch then develops every ply with its
    // gores and shows the "Patch Development Issue" box when a ply develops badly.
    void DevelopPatches(CSailCuttingPattern* pattern, Panel2d* panel, int index);
    // Writes every ply of an active patch, longest first (the plies stay so sorted),
    // each of the material filter (all for a negative one) and marked where the other
    // plies end; a ply exported several times is written that often 10 mm apart.
    // Answers position.
    Point2d Write(panelWriter& writer, Point2d position, int materialFilter);
    // ---- Printed sheets, seams over the plies, boxes and scale (CSailPatchPrintout.cpp).
    // The sail's luff length, which the plies' relative sizes are taken of; 1 without a
    // sail.
    double getAbsFactor() const;
    // Widen the caller's box (its values are part of the result) over every ply: on
    // the sail, or flat.
    void GetBoundingBox(Point3i& min, Point3i& max);
    void GetBoundingBox(Point2d& min, Point2d& max);
    // Every ply filled, in the sail's layout.
    void DrawLayout(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // Every ply's outline, at a place the sail offers.
    void DrawOutlines(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // The outline of the ply of greatest relative length (the first of equals).
    void DrawLargestOutline(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // The seam lines of every stack ply cut by stack seams.
    void DrawStackLayerSeams(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // Pages of a valid active patch: the first page, which shows every ply, and one per
    // ply that is not a stack ply without seams; none without plies. These are the
    // pages DrawPrintoutSingle draws before it answers false.
    int GetNumPrintoutSingle();
    // Page 0 holds every ply, a later page p the p-th ply with a page of its own; true
    // when a further page follows. Nothing is drawn when measureOnly.
    bool DrawPrintoutSingle(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror, int page,
                            bool measureOnly);
    // Every ply of a valid active patch on one sheet.
    void DrawPrintout(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // ---- The preview, the limit arc and the 3D stack (CSailPatchPreview.cpp,
    // ---- CSailPatchDraw3D.cpp).
    // Every ply of a valid patch fitted into width x height pixels, the corner 10 pixels
    // from the left and 20 from the bottom, with the limit arc; nothing without plies.
    void Draw(Gdiplus::Graphics& g, int width, int height);
    // The red arc at the limit's distance round the patch corner, between the two
    // edges; nothing for a limit of 0.
    void DrawLimit(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror);
    // The pixel position of the patch's corner on the sail, 10 pixels lower; the flag
    // is not read.
    Point2i get_patch_offset(Point2i offset, double scale, bool unused);
    // The plies of a valid active patch, longest first, each drawn twice 1 mm apart
    // after the other along the patch normal, and once more on the windward side when
    // the settings show windward patches.
    void DrawGL(double lineWidth, bool drawSurface, bool drawOutline);
    // The plies of a valid active patch, longest first, to the writer.
    void DrawMesh(MeshWriter& writer);
    // Empty when every ply is sound; else the place's name and the plies' reports.
    std::string CheckGoodDevelopment();
    // The name of piece panel of ply layer: label, (reef number,) the panel label
    // separator and the 1-based numbers.
    CString GetPlyPanelLabel(int layer, int panel) const;
    // Adds the plies' materials to counts (ten slots at least).
    void GetMaterialUse(int* counts) const;
    // Every other ply of the selected ply's group (or each chosen ply) takes its
    // outline; plies that wrap round a reef and plies that do not never mix.
    void SnapToSelectedOutline(CPatchLayer* selected);
    void SnapToSelectedOutline(CPatchLayer* selected, const std::vector<bool>& chosen);
    void MirrorOutlines(bool negateX, bool negateY);
    // The plies' outlines are made again; the angle has never been applied.
    void RotateOutlinePoints(double angle);
    void RotateOutlines(double angle);
    // Where the patch has its place, every ply fits its imported outline.
    void ScaleImportedOutline();
    // Every ply's length and width change places, its outline turned over with them.
    void SwapEdgeWidths();

    // ---- Reef plies: the run that closes a wrap-around ply, the reef angle a ply
    // ---- starts from, and the largest ply sizes the reef cuts reach for
    // ---- (CSailPatchReefRuns.cpp, CSailPatchEdgeRuns.cpp).
    // The cut along the reef line over the ply's reef base width from the reef's luff
    // or leech point (a Cunningham ply: across from the Cunningham eye); null for other
    // locations, without a ply or sail, and for a reef number outside the sail's reefs.
    Point3i* GetReefBasePoints3d(CPatchLayer* layer, int& n);
    Point2d* GetReefBasePoints(CPatchLayer* layer, int& n);
    // The angle (radians) at a reef luff point between the luff going up and the reef
    // line, or at a reef leech point between the leech going up and the line to the
    // luff; 1.0 for other locations and without a sail or reef.
    double GetReefAngleDefault();
    // Every reef ply that does not wrap around takes the default reef angle.
    void ResetReefAngles();
    // A gaff sail's reef luff plies stored before the cut was aimed along the luff
    // with the gaff keep the direction their cut had then.
    void FixOldGaffReefPatches();
    // Moves each point by indent to the right of the run's direction (aft of a run
    // going up), in place; a run of fewer than two points stays.
    static void ApplyIndentToVerticalEdge(Point2d* pts, int n, int indent);
    static void ApplyIndentToVerticalEdge(Point3i* pts, int n, int indent);
    // Runs from a point of the luff or leech (start), length model units along it;
    // negative runs down. The older rule measures the luff by its stored length.
    Point3i* GetLuffPointsReef3d(Point3i start, double length, int& n);
    Point3i* GetLuffPointsReef3dOldVersion(Point3i start, double length, int& n);
    Point3i* GetLeechPointsReef3d(Point3i start, double length, int& n);
    // Cuts over the surface, length long, leaving the luff aft (the leech forward) at
    // angle to the edge's direction; the edge run is first kept indent in from it.
    Point3i* GetReefLuffCrossCut3d(Point3i luffPoint, double length, int& n, double angle, int indent);
    Point3i* GetReefLuffCrossCut3dOldVersion(Point3i luffPoint, double length, int& n, double angle, int indent);
    Point3i* GetReefLeechCrossCut3d(Point3i leechPoint, double length, int& n, double angle, int indent);
    // Roller reefing: the cut from the reef's foot point up to the leech, from either
    // end, and the run along the foot at the reef's foot position moved by offset. The
    // angle is not used; a reef index outside the sail's reefs gives null.
    Point3i* GetRollerReefCrossCut3d(int reef, double length, int& n, double angle, int offset);
    Point3i* GetRollerReefCrossCut3dLeech(int reef, double length, int& n, double angle, int offset);
    Point3i* GetRollerReefFootPoints3d(int reef, double length, int offset, int& n);
    // Largest absolute ply length, width, reef base width (model units) and the
    // largest length or width; 0 without plies.
    double GetMaxLength() const;
    double GetMaxWidth() const;
    double GetMaxReefWidth() const;
    double GetLargestEdgeLength() const;

private:
    // Which primitive run an edge follows, from where (percent, or an end or direction
    // switch) and how far (model units; negative walks back).
    struct EdgeRun {
        enum Kind { None, Head, Luff, Leech, GaffHigh, Foot, UpperLeech, LowerLeech, Throat } kind = None;
        double from = 0.0;
        double length = 0.0;
        // Reef and Cunningham runs start at a point on the sail or at a reef; the cuts
        // leave it at an angle, kept in from the edge by an indent or moved along the
        // foot by an offset.
        enum ReefKind {
            NoReef, ReefLuff, ReefLeech, ReefLuffCut, ReefLeechCut, RollerCut, RollerCutLeech, RollerFoot, LuffCross
        } reef = NoReef;
        Point3i at{};
        int reefIndex = 0;
        double angle = 0.0;
        int indent = 0;
        int offset = 0;
    };
    EdgeRun ChooseReefRun(CPatchLayer* layer, bool edge2) const;
    Point3i* BuildReefRun3d(const EdgeRun& run, int& n);
    // The same laid flat.
    Point2d* BuildReefRun(const EdgeRun& run, int& n);
    // The start of edge 1 (-1 its alternative), of edge 2, or the corner (0).
    Point3i StartPointAt(int edge) const;
    // The sail's reef at the index; null outside its reefs.
    CSailReefPoint* ReefAt(int index) const;
    // Placement of the preview: the largest ply's box with the corner fitted into
    // width x height pixels; an extent of 0 takes its scale from the other (1 when
    // both are 0).
    void calc_offset_scale(int width, int height, Point2i& offset, double& scale);
    // The plies by decreasing relative length, equals in list order.
    std::vector<CPatchLayer*> PliesLongestFirst() const;
    // A negative reef angle asked of the ply becomes the default, kept in the ply.
    void SettleReefAngle(CPatchLayer* layer);
    // The sail's cross cut between a percent of the luff and of the leech, both ends
    // raised by dz, from the luff end for length.
    Point3i* GetCrossPointsLuff3d(double luffPercent, double leechPercent, double length, int dz, int& n);
    // A reef run laid flat; a spinnaker's is first turned to the depth of its start.
    Point2d* DevelopReefRun(Point3i* pts, int& n);
    EdgeRun ChooseEdgeRun(CPatchLayer* layer, bool edge2) const;
    Point3i* BuildRun3d(const EdgeRun& run, int& n);
    Point2d* BuildRun(const EdgeRun& run, int& n);
    bool HasEdgeRuns(const CPatchLayer* layer) const;
    // Runs of length b (model units; negative walks back) from a percent of the edge,
    // or from the forward / aft end (fromAft, fromClew not 0).
    Point3i* GetHeadPoints3d(int fromAft, double length, int& n);
    Point3i* GetLuffPoints3d(double from, double length, int& n);
    Point3i* GetLeechPoints3d(double from, double length, int& n);
    Point3i* GetGaffHighPoints3d(double from, double length, int& n);
    Point3i* GetFootPoints3d(int fromClew, double length, int& n);
    Point3i* GetUpperLeechPoints3d(double length, int& n);
    Point3i* GetLowerLeechPoints3d(double length, int& n);
    Point2d* GetHeadPoints(int fromAft, double length, int& n);
    Point2d* GetLuffPoints(double from, double length, int& n);
    Point2d* GetLeechPoints(double from, double length, int& n);
    Point2d* GetGaffHighPoints(double from, double length, int& n);
    Point2d* GetFootPoints(int fromClew, double length, int& n);
    Point2d* GetUpperLeechPoints(double length, int& n);
    Point2d* GetLowerLeechPoints(double length, int& n);
    Point2d* GetHighAspectThroatEdge(int direction, double length, int& n);
    // Lays a luff or leech run flat edgewise; a spinnaker's is first turned to one depth.
    Point2d* DevelopAlongEdge(Point3i* pts, int& n);
    void RotateEdge2(CPatchLayer* layer, Point2d* edge2, int n2);
    // ---- The indent step (CSailPatchEdgeIndent.cpp): how the run of an indented ply
    // ---- moves, and the run after it (the same array, or a new one when cut).
    enum class IndentKind { None, Sideways, CutToOther };
    IndentKind EdgeIndentKind(CPatchLayer* layer, bool edge2, bool flat);
    // The point of the foot (edge 1) or of the clew's corner (edge 2) at x.
    Point3i IndentCorner(bool edge2, int x) const;
    Point2d* IndentEdge(CPatchLayer* layer, bool edge2, Point2d* run, int& n);
    Point3i* IndentEdge3d(CPatchLayer* layer, bool edge2, Point3i* run, int& n);
    // The plan-view direction of the sail between a and b, from the surface near each end.
    double GetSurfaceAngle(const Point3i& a, const Point3i& b);
    // The angle at c of the triangle c p q, from geodesic lengths over the surface.
    static double SurfaceCornerAngle(SailSurface& surface, const Point3i& c, const Point3i& p, const Point3i& q);
    // The x of the vertical half way between the sail's tack and clew (model units).
    int GetSymmetryLineX() const;
    // The developed luff run's point at height z: (0, 0) without a run.
    Point2d GetLuffAtZ2d(int z);

    CBasicSail* m_sail = nullptr;
    PatchLocation::Type m_location = PatchLocation::Head;
    int m_reefNum = 0;
    int m_limit = 0;
    bool m_active = true;
    // The panel and index last given to DevelopPatches; neither copied nor stored.
    Panel2d* m_developPanel = nullptr;
    int m_developIndex = 0;
    std::vector<CPatchLayer*> m_layers;

    // Which of a ply's sizes the editor scales.
    enum class EditSize { Length, Width, ReefBase };
    // The plies of a group, or every ply but one.
    struct LayerChoice {
        int group = 0;
        const CPatchLayer* skip = nullptr;
        bool byGroup = true;
        static LayerChoice Group(int g) { return {g, nullptr, true}; }
        static LayerChoice AllBut(const CPatchLayer* layer) { return {0, layer, false}; }
        bool Takes(const CPatchLayer* layer) const;
    };
    void ScaleSize(EditSize size, double f, const LayerChoice& choice);
    // Every size and the outline of the chosen plies; the plies refuse f <= 0.
    void ScaleEvery(double f, const LayerChoice& choice);
    void SetSizeEditUI(EditSize size, float value, bool absolute, CPatchLayer* layer);

    // The plies' own records; a damaged one raises after the plies read before it.
    void ReadPlies(CArchive& ar, bool withClassRecord);
    // The plies of the older stack and radial records.
    void ReadLegacyPlies(CArchive& ar);
    double m_stackSeamWidth = 1000.0;
    double m_stackClothWidth = 100000.0;
    int m_stackAlignment = 0;
    int m_stackAlignmentAngle = 0;
    bool m_stackAlignmentEnabled = false;
    bool m_stackSetByLayer = false;
    double m_stackAlignmentAngleToEdge = 0.0;
    int m_selectedLayer = -1;
};
