// One zone of a sail's cutting pattern: a region of the sail laid out with seams of its
// own, holding its sub-zones. Its boundary and contents, and separately its 3D
// geometry, are rebuilt when marked; a change of the sail's shape marks them.
#pragma once

#include "cutting/zones/CSailCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSeamCutRecord.h"
#include "cutting/zones/CZoneCutRecord.h"
#include "cutting/zones/PanelEnums.h"
#include "cutting/development/ZoneSeamGenConfig.h"
#include "geometry/BoundingBox3i.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/details/PanelRasterImage3dData.h"

#include <cstdio>
#include <list>
#include <string>
#include <vector>

class CArchive;
class CBasicSail;
class CPatchLayer;
class CSailCuttingPattern;
class MeshWriter;
class Panel2d;
class RadialPanel2d;
class newPanelSelectPoint;
class panelWriter;
class selectPoint;
struct PanelMaterialEntry;
struct UIInputState;
struct ui_rect;
namespace Gdiplus {
class Graphics;
}
// Where a reinforcement patch sits (patches/PatchLocation.h).
namespace PatchLocation {
enum Type : int;
}
class CrossPanel2d;

class CSailZone : public CObject {
    DECLARE_SERIAL(CSailZone)
public:
    // Default cuts, no parent.
    CSailZone();
    // Takes the parent's number of sewing marks.
    explicit CSailZone(CSailZone* parent);
    // Takes only the four end coordinates of each cut, not their curves.
    CSailZone(CSailZone* parent, CSailCut& bottom, CSailCut& top);
    // Destroys the whole subtree.
    ~CSailZone() override;
    // The zone and its subtree, depth-first; loading replaces the sub-zones.
    void Serialize(CArchive& ar) override;
    CSailZone(const CSailZone&) = delete;
    CSailZone& operator=(const CSailZone&) = delete;

    // Takes the sub-zone over as its parent; a sub-zone without a sail takes this
    // zone's.
    void AddZone(CSailZone* zone);
    const std::vector<CSailZone*>& GetZones() const { return m_zones; }

    // Marks this zone and every zone below it for rebuilding.
    void SetDirty();
    // Marks the 3D geometry of this zone and every zone below it, the sub-zones first.
    void Set3DGeomDirty();
    bool IsDirty() const { return m_dirty; }
    bool Is3DGeomDirty() const { return m_3DGeomDirty; }
    // What a rebuild of the zone leaves: nothing stale.
    void ClearDirty()
    {
        m_dirty = false;
        m_3DGeomDirty = false;
    }

    // ---- Details the sail lays on the zone (stripes, pictures, attachment lines):
    // ---- each goes down the tree to every leaf, whose contents draw it into the
    // ---- developed panels it touches. The zone it was handed to also keeps a copy, in
    // ---- the order given (the marks of the last detail pass); the caller keeps its
    // ---- arrays.
    struct Detail {
        enum Kind { Line, LuffMark, LeechMark, Text, SeamIntersects, FootMark, Cross, LMark, HeadMark, JobText, FiberGroup };
        Kind kind = Line;
        std::vector<Point3i> points;
        // A line's width, a mark's size.
        double size = 0.0;
        int lineType = 0;
        // null text is kept as empty.
        std::string text;
        // Per seam of the zone below the opening, 1 to mark its crossing.
        std::vector<int> flags;
        // ---- A cross aligned with a line: its arms' direction and their two lengths
        // ---- (along, across); zero for a square cross.
        Point3d direction{0.0, 0.0, 0.0};
        Point2d crossSize;
        // ---- A fibre group's paths and the two values handed on with it unchanged.
        std::vector<std::vector<Point3d>> fibers;
        int fiberFirst = 0;
        int fiberSecond = 0;
    };
    void DrawLineDetail(Point3i* points, int n, double width, int lineType);
    void DrawLuffMark(Point3i at, double size, const char* text);
    void DrawLeechMark(Point3i at, double size, const char* text);
    void DrawFootMark(Point3i at, double size, const char* text);
    // A cross of that size marking one point.
    void DrawDetailCross(Point3i at, double size);
    void DrawDetailText(Point3i at, const char* text);
    void DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> flags);
    // ---- A cross at a point of a line on the sail, turned along the line's unit
    // ---- direction, size (along the line, across it).
    void DrawDetailCross(Point3i at, Point3d direction, Point2d size);
    // An L of that size at a window's point: both arms the same size.
    void DrawDetailL(Point3i at, double size);
    const std::vector<Detail>& GetDetails() const { return m_details; }
    // Forgets the kept copies (the panels keep what was drawn into them).
    void ClearDetails();

    // ---- The tree, the boundary cuts and the sail. A zone's cuts are fractions of
    // ---- its parent: left and right (luff side, leech position) for a horizontal
    // ---- zone, top and bottom (along the parent's top and bottom edges) for a
    // ---- vertical one.
    CSailZone* GetParent() const { return m_parent; }
    bool IsRoot() const { return m_root; }
    void SetRoot() { m_root = true; }
    bool GetParentIsRoot() const { return m_parent != nullptr && m_parent->m_root; }
    // Null outside the list.
    CSailZone* GetSubZone(int i) const;
    int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
    CSailCut& GetBottomCut() { return m_bottomCut; }
    CSailCut& GetTopCut() { return m_topCut; }
    void GetTopCut(Point2d& topLeft, Point2d& bottomRight) const;
    void GetBottomCut(Point2d& topLeft, Point2d& bottomRight) const;
    // which 0 the bottom cut, 1 the top cut, else nothing; the zone and its direct
    // sub-zones must find their edges again.
    void SetCut(int which, double top, double bottom, double left, double right);
    bool GetIsHorizontalZone() const { return m_topCut.GetLeft() != 0.0 || m_topCut.GetRight() != 0.0; }
    // The sail of the whole tree below; the edges are found again.
    void SetSail(CBasicSail* sail);
    CBasicSail* GetSail() const { return m_sail; }
    CSailZoneContents& GetZoneData() { return m_contents; }
    // Sets the contents' foot, head, luff and leech flags from the cuts.
    void SetZoneBorders() { m_contents.SetPanelBorders(this); }
    bool IsFoot() const { return m_contents.IsFoot(); }
    bool IsHead() const { return m_contents.IsHead(); }
    bool IsLuff() const { return m_contents.IsLuff(); }
    bool IsLeech() const { return m_contents.IsLeech(); }

    // ---- The four edges on the sail surface (model units): the root's are the
    // ---- sail's foot, head, luff and leech; a sub-zone's are laid by its parent from
    // ---- its cuts. Left and right run bottom to top, bottom and top left to right.
    // The zone's own arrays (null with n = 0 when missing), rebuilt first when marked.
    Point3i* GetBottomEdge(int& n);
    Point3i* GetTopEdge(int& n);
    Point3i* GetLeftEdge(int& n);
    Point3i* GetRightEdge(int& n);
    double GetLeftLength() const { return m_leftLength; }
    double GetRightLength() const { return m_rightLength; }
    double GetTopLength() const { return m_topLength; }
    double GetBottomLength() const { return m_bottomLength; }
    void UpdateBoundary();
    // A sub-zone's edge from its cuts {bottom, top}, laid by this zone as its parent
    // (new[], the caller's; null with n = 0 when there is none).
    Point3i* GetBottomEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetTopEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetLeftEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    Point3i* GetRightEdge(CSailCut (*cuts)[2], int& n, bool horizontal);
    // The cut's curve on the surface of that angle, from start to end (new[], the
    // caller's; null with n = 0 without a sail or a curve). The factor spaces the
    // geodesic's points.
    Point3i* ComputeSurfaceCurve(int& n, CSailCut& cut, Point3i start, Point3i end, double factor, bool aft,
                                 double angle);
    // The angle of the surface the zone's cross cuts are laid on (an asymmetric's).
    double GetZoneCrossCutSurfaceAngle();
    // The curve of a cross cut of the whole sail (fractions of the root) from its luff
    // end to the leech curve (new[], the caller's). The flag carries nothing.
    Point3i* ComputeSurfaceCurve(int& n, CSailCut& cut, bool);
    // Whether the point lies inside the zone seen from the side (x, z); false while an
    // edge is missing.
    bool PointInsideZone(Point3i p);
    // ---- Whether an edge of the zone bows: its cut has a curve form of its own, or
    // ---- it carries the flattening adjustment of a cut between the root's sub-zones.
    bool GetTopCurved();
    bool GetBottomCurved();
    bool GetLeftCurved();
    bool GetRightCurved();
    // ---- The flattening adjustment: with the root's straight zone seam flag set, each
    // ---- cut between the root's sub-zones is reshaped so that the panel above it (the
    // ---- straight-bottom setting) or below it develops with a straight edge.
    // Whether the child's bottom (top) cut takes the adjustment; asked of its parent.
    bool GetHasBottomEdgeWithFlatteningAdjustment(CSailZone* child);
    bool GetHasTopEdgeWithFlatteningAdjustment(CSailZone* child);
    // The reshaped cut as the child's bottom (top) edge (new[], the caller's); null when
    // this side of the cut is not the one reshaped or the cut cannot be.
    Point3i* GetBottomEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n);
    Point3i* GetTopEdgeWithFlattenedZone(CSailZone* child, CSailCut& cut, int& n);
    // Whether the zone's top (bottom) edge lies on a reshaped cut.
    bool GetHasFlattenedTopEdge();
    bool GetHasFlattenedBotEdge();
    // A flat test panel between two cross cuts of this zone, developed with its cut
    // lines (the caller's); null when either cut has no curve on the surface.
    CrossPanel2d* DevelopSimpleCrossPanel(CSailCut& bottom, CSailCut& top);

    // ---- The parasail opening's questions to the root zone. Top-level zones are
    // ---- numbered from 0 up the sail.
    // The top and bottom cuts of top-level zone index; an index of 0 or less, or past
    // the last zone, leaves both untouched.
    void GetCorvinZoneCuts(int index, CSailCut& upper, CSailCut& lower) const;
    // Their (luff, leech) fractions, on the same terms.
    void GetCorvinZoneCutPosition(int index, Point2d& upper, Point2d& lower) const;
    // The seam count of the first sub-zone of the top-level zone below index; 0 unless
    // 0 < index and index + 1 < the number of zones, or when that zone has no
    // sub-zone.
    int GetCorvinOpeningBotSeamCount(int index) const;
    // The vertical patch cut beside the sail's opening at that offset from its first
    // seam, on the luff side (first) or the leech side; null, false, when the sail's
    // parasail detail is off or its opening is not a zone.
    Point3i* GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int& n, bool first);
    bool GetCorvinVerticalPatchCutEndPoints(CBasicSail* sail, double offset, int, bool first, Point3i& a,
                                            Point3i& b);
    // Where the line crosses the flagged seams of the zone below the opening; empty
    // when the sail's parasail detail is off or the opening is the lowest zone.
    std::vector<Point3i> GetCorvinLineAttachSeamPoints(CBasicSail* sail, Point3i* points, int n,
                                                       std::vector<int> flags);

    // ---- Raster pictures laid on the zone tree. An inner zone passes each picture to
    // ---- every sub-zone in order; a leaf hands it to its contents' panels and keeps a
    // ---- copy (until ClearDetails) unless its boundary box lies clear of the picture's
    // ---- box in x or in z (boxes that touch overlap).
    void DrawDetailRasterImage(PanelRasterImage3dData& image);
    // The box of the zone's four edges, found again first when marked: the top edge's
    // box grown by the bottom, right and left edges (a missing top edge starts it at
    // the zero point).
    BoundingBox3i CalculateBoundaryBounds();
    const std::vector<PanelRasterImage3dData>& GetRasterImages() const { return m_rasterImages; }

    // ---- Tree operations: the sub-zone list, numbering, splits, insertion and
    // ---- deletion, copies, settings passed down the tree, selection, labels and the
    // ---- halves of a symmetric spinnaker. Operations that name a sub-zone by index do
    // ---- nothing for an index outside the list.
    const std::vector<CSailZone*>& GetZoneList() const { return m_zones; }
    int GetZoneNum() const { return m_zoneNum; }
    void SetZoneNum(int n) { m_zoneNum = n; }
    // Zones above this one up to the root, the root not counted (all of them when no
    // root lies above).
    int GetZoneLevel() const;
    // Asked of the parent: the first sub-zone whose bottom cut has exactly the end
    // coordinates of zone's top cut (the next), or whose top cut has those of zone's
    // bottom cut (the previous); null when none does or zone is null.
    CSailZone* GetNextZone(CSailZone* zone) const;
    CSailZone* GetPrevZone(CSailZone* zone) const;
    bool IsMitre() const { return m_mitre; }
    void SetMitre(bool on) { m_mitre = on; }
    bool IsSelected() const { return m_selected; }
    // Marks the cuts as written by an older design: their leech ends are fractions of
    // the straight clew-head line until the first boundary rebuild converts them.
    void SetConvertOld() { m_leechEndsConverted = false; }
    bool GetFiberPanelsDirty() const { return m_dirty; }
    void SetFiberPanelsDirty(bool on) { m_dirty = on; }
    int GetNumSewingMarks() const { return m_numSewingMarks; }
    // How the leaf's seams were made, and how the zone was divided: the operations
    // that make them write them, the replay reads them.
    CSeamCutRecord& GetSeamScriptData() { return m_seamCutRecord; }
    CZoneCutRecord& GetZoneCutRecord() { return m_zoneCutRecord; }
    ZoneSeamGenConfig GetGenConfig() const { return m_genConfig; }
    void SetGenConfig(ZoneSeamGenConfig config) { m_genConfig = config; }

    // Appends a sub-zone with these two cuts (default curves), the zone's sail and
    // the next zone number.
    CSailZone* AddZone(Point2d bottomTopLeft, Point2d bottomBottomRight, Point2d topTopLeft,
                       Point2d topBottomRight);
    // Splits a leaf into count zones side by side, from the luff, or stacked, from the
    // foot; firstWidth (a fraction) places the first cut when it is not 0 and below 1,
    // else the steps are even. A zone that has sub-zones is left as it is; a count
    // below 1 makes no sub-zone but is recorded.
    void SplitVerticalCount(int count, double firstWidth, PanelEnums::EnumCutStyle_t style, double angle);
    void SplitHorizontalCount(int count, double firstWidth, PanelEnums::EnumCutStyle_t style, double angle);
    // Below a cross-cut middle zone made of count panels of panelWidth (model units)
    // down from luffPosition (percent), a bottom and a top zone.
    void CreateHybridLayout(double luffPosition, double panelWidth, int count, PanelEnums::EnumCutStyle_t style,
                            bool option, PanelEnums::EnumSeamLocation_t location);
    // Halves sub-zone i (above false) or sub-zone i + 1 (above true) and puts the new
    // zone beside it; the moved cut loses its depth curve. Renumbers the list.
    void InsertZone(int i, bool above);
    // Removes sub-zone i; its neighbour above (below, for the first) grows over its
    // area, except for the last, which leaves its area uncovered.
    void DeleteZone(int i);
    // Destroys the sub-zones and the seams and forgets the recorded layout.
    void DeleteAll();
    void TrimExtraCuts(int n);

    // ---- The layout script: the recorded divisions and seam layouts made again,
    // ---- zones (replacing the sub-zones) and seams as asked.
    void ExecuteLayoutScript(bool seams, bool zones);
    // On a zone the replay made: takes source's records and replays them, or takes
    // source's layout where nothing is to be made again.
    void ExecuteLayoutScript(CSailZone* source, bool seams, bool zones);
    // Makes this zone's subtree and contents a copy of other's; this zone's own cuts,
    // flags, records and settings stay. The new zones get no sail.
    void Copy(CSailZone* other);

    // ---- Settings passed to the whole subtree.
    void SetEnforceStraight(bool on);
    void SetEnforceStraightZone(bool on);
    void SetTrueRadial(bool on);
    void SetCrossSeamWidth(int width);
    void SetRadialSeamWidth(int width);
    void SetSplitSeamWidth(int width);
    void SetBattenLeechSeamWidth(int width);
    void SetNumSewingMarks(int n);
    // Every material entry of limit or more becomes value.
    void SetMaxMaterials(int limit, int value);
    void SetCuttingPattern(CSailCuttingPattern* pattern);
    // Sub-zones follow only when there are any.
    void SetSelected(bool on);
    // The flag is set on zone alone, cleared on every other zone of the subtree.
    void SetSelectedZone(CSailZone* zone);
    bool GetIsSelectedZone() const { return m_selectedZone; }
    // This zone when chosen, else the first chosen zone depth-first, else null.
    CSailZone* FindSelectedZone();

    // The zone's label from the root's sub-zone down: horizontal zones by number from
    // 1, vertical zones below the root by capitals, other vertical zones by small
    // letters; "/" between pieces unless compact. Empty for the root.
    CString GetZoneLabelNumber(bool compact) const;

    // The hybrid layout's word on its final panel's error (model units): a box with
    // the error in millimetres when it is more than half a millimetre either way.
    // True when the box was shown.
    static bool ReportPanellingError(double error);

    // ---- The two halves of a spinnaker split down the middle.
    // One of exactly two sub-zones, with a cut at 0.5 top and bottom.
    bool GetIsBiRadialSpinZone() const;
    // zone is the second of this zone's two halves.
    bool IsSpinFlipChildZone(CSailZone* zone) const;
    // The other half that a half's seams are mirrored onto: the zone must be the first
    // or last of its parent's two sub-zones (below the root, one with a cut at 0.5 top
    // and bottom); null otherwise.
    CSailZone* GetSpinSymmetricPartner() const;
    // The partner's contents take this half's seams mirrored.
    void CopySpinSymmetric();

    // ---- Development, output, detail marks and panel queries, walked down the tree:
    // ---- a leaf asks its contents, an inner zone each sub-zone in list order (the
    // ---- developing and drawing walks number the sub-zones first).
    // Drops the contents' panels; with a pattern, develops each leaf (forced), then
    // straightens the seam shared by a band's two side-by-side zones and mirrors a
    // symmetric spinnaker's first half onto its second.
    void DevelopPanels(CSailCuttingPattern* pattern);
    void DevelopPanelsFiber(CSailCuttingPattern* pattern, int option);
    void DoPostFiberFlips();
    void BuildSeams();
    void DrawGL(double scale);
    void DrawMesh(MeshWriter& writer);
    // Appends every leaf's cached 3D outlines (its seams, then its boundary), shared
    // with the leaf, not copied.
    void Get3DOutlinesAndCuts(std::vector<polyLine3i*>& out);
    // The contents' panels: the fibre set while the contents draw fibres. The array is
    // new[] (the caller frees it, not the panels, which stay the contents'); null with
    // count 0 when there are none.
    int GetNumPanels();
    Panel2d** GetDevPanels(int& count);
    // A leaf counts its seams plus one.
    int GetTotalNumPanels();
    int GetTotalNumDevPanels();
    int GetMaterialCount();
    // An L whose arms have those sizes (crossSize holds them).
    void DrawDetailL(Point3i at, double width, double height);
    // The job's text, at no point of the sail.
    void SetJobDetailText(CString text);
    void DrawHeadMark(Point3i at, double size, const char* text);
    // Each of the count paths copied (a null path or count array copies none).
    void DrawFiberGroup(Point3d** paths, int count, int* counts, int first, int second);
    // Returns what the last leaf returned; an inner zone sets its sub-zones' panels
    // side by side from offset.
    Point2d WritePanels(panelWriter& writer, int option, Point2d offset, int& counter);
    Point2d WritePanelsX7MP(CArchive& ar, Point2d offset, int& counter);
    void WritePanelDetails(FILE* file, int& a, int& b, int& c);
    void WriteMoldProjection(panelWriter* writer);
    // False when no leaf knows the label.
    bool GetPanelOutputFileOffset(CString label, Point2d& offset);
    void GetAllPanels(std::vector<Panel2d*>& panels, int& counter);
    void GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& numbers);
    void GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, std::vector<Panel2d*>& panels);
    void GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, std::vector<Panel2d*>& panels,
                             std::vector<int>& numbers);
    void GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material);
    void GetPanelsByMaterial(std::vector<PanelMaterialEntry>& entries, int material, int& counter);
    void GetSecondPlyRadials(CPatchLayer* layer, PatchLocation::Type location, std::vector<RadialPanel2d*>& panels,
                             std::vector<int>& numbers);
    void GetSecondPlyDrawing(CPatchLayer* layer, PatchLocation::Type location, std::vector<RadialPanel2d*>& panels,
                             std::vector<int>& numbers);
    // The panels of the zone holding p on the surface.
    void GetAllPanelsInZoneAt(std::vector<Panel2d*>& panels, Point3i p);
    // The parasail opening's neighbours: the parent's number is one above or below
    // the opening's; false while the sail's parasail detail is off.
    bool IsCorvinSurrounding();
    bool IsCorvinSurroundingAbove();
    bool IsCorvinSurroundingBelow();
    // Unchanged while the detail is off.
    void GetCorvinSeamAllows(int& cross, int& vertical, int& vertical2);
    void GetCorvinOpeningTopPanels(int index, std::vector<Panel2d*>& panels);
    void GetCorvinOpeningBotPanels(int index, std::vector<Panel2d*>& panels);
    void GetCorvinOpeningPanels(int index, std::vector<Panel2d*>& panels);

    // ---- The design editor's flat view of the tree (GDI+): outlines, contents and
    // ---- material fills with their pick handles, boundary drags and snapping.
    void DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip, std::list<selectPoint*>* handles,
                     std::list<ui_rect*>* rects, bool option);
    void DrawOutline(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                     std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>* rects);
    void DrawContents(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip, std::list<selectPoint*>* handles,
                      std::list<ui_rect*>* rects);
    void DrawContents(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                      std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>* rects);
    void DrawContentsMaterial(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                              std::list<ui_rect*>* rects, bool option);
    // Moves a boundary cut after the mouse; nothing for a null handle.
    void UiUpdateBoundaryPos(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse, bool flip);
    void UiUpdateBoundaryPos(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip);
    void UpdateUI(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse, bool flip);
    void UpdateUI(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip, UIInputState& input);
    void UpdateUISnap(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse, bool flip);
    void UpdateUISnap(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip,
                      UIInputState& input);
    void NextMaterial(int panel);
    void NextAlignment(int panel);

    // ---- Materials and the parasail's opening.
    // Adds the panels of every leaf below (or of this leaf) per material into counts;
    // the caller clears it.
    void GetMaterialUse(int counts[10]);
    // The zone's parent is the opening zone of the sail's parasail detail; false while
    // the detail is off.
    bool IsCorvinOpening() const;
    // The opening's leech panel count in an opening zone, else 0.
    int GetCorvinOpeningCount() const;

private:
    // fn on this zone, then on each zone below it, depth-first.
    template <class Fn>
    void ForEachInSubtree(Fn&& fn)
    {
        fn(*this);
        for (CSailZone* zone : m_zones)
            zone->ForEachInSubtree(fn);
    }
    // A root read from an older design whose two sub-zones a mitre split made.
    bool IsOldMitreRoot() const;
    // What a split writes into the zone cut record.
    void RecordSplit(bool horizontal, int count, double firstWidth, PanelEnums::EnumCutStyle_t style, double angle);
    // Destroys the sub-zones and empties the list; nothing else changes.
    void DestroySubZones();
    // A new sub-zone between cuts a and b with the zone's sail and that number, not
    // yet in the list.
    CSailZone* MakeSubZone(CSailCut& a, CSailCut& b, int number);
    // The luff end of the mitre cut from the clew (the peak of a gaff topsail) along
    // the bisector of the foot and the leech, and its leech end; false when the zone
    // is not the root or its edges are missing.
    bool MitreCut(double& luffEnd, double& leechEnd);
    // The leech end of a horizontal split's cut at luff position l below 1.
    double SplitLeechEnd(PanelEnums::EnumCutStyle_t style, double l, double angle, double keep);
    // Converts the leech ends of the cuts of an older design, once, for a zone below
    // the root.
    void convertOldCuts();
    // The geodesic factor of cross cuts: 1.0 on spinnakers, else 1.4.
    double GeodesicFactor() const;
    // The leech end of a cross cut of the whole sail at leech position r.
    Point3i LeechCurvePointAt(double r);
    Point3i LeechSurfacePointAt(double r);
    double GetZoneCrossCutSurfaceAngle(CSailCut (*cuts)[2], bool bottom);
    // The surface curve of a cut across a horizontal sub-zone, from the luff side to
    // the leech side.
    Point3i* CrossEdge(CSailCut& cut, int& n, bool bottomOfZone, CSailCut (*cuts)[2]);
    // The surface curve of a vertical sub-zone's side cut.
    Point3i* VerticalCutEdge(CSailCut& cut, int& n);
    // Before a sub-zone's edge: n = 0, this zone's own edges laid; false without a
    // sail to lay on.
    bool ReadyToLaySubZoneEdge(int& n);
    // The cut reshaped so that the panel above (StraightBottom) or below it develops
    // with a straight edge along it; null for a cut at 0 or with a curve form. The
    // second cut carries nothing.
    Point3i* GetFlattenedCrossCutPointsStraightBottom(CSailCut& cut, CSailCut& other, int& n);
    Point3i* GetFlattenedCrossCutPointsStraightTop(CSailCut& cut, CSailCut& other, int& n);
    // The shared rounds of both: the test cut beside the cut, the test panel's edge
    // that lies on the cut.
    Point3i* FlattenCrossCut(CSailCut& cut, CSailCut& beside, bool cutIsTop, int& n);
    // Whether the cut is drawn by a curve of its own (depth curve, custom or Bezier)
    // rather than the geodesic or a depth function.
    static bool IsCurvedCut(const CSailCut& cut)
    {
        return cut.IsUserCurved() || cut.IsUserCustomCurved() || cut.IsBezierCurved();
    }
    // Whether the top (bottom) edge bows: a reshaped cut on the way up to the root, or
    // the curve form of the first horizontal zone's cut met there.
    bool CrossEdgeCurved(bool top);
    // The child's neighbours in this zone's list.
    bool HasNextZone(const CSailZone* child) const;
    bool HasPrevZone(const CSailZone* child) const;
    // The zone whose contents answer the opening's vertical patch cut.
    CSailZone* CorvinOpeningTarget(CBasicSail* sail, bool first) const;

    // ---- The 2D view's drags (CSailZoneEdit.cpp).
    // The boundary drag of both handle kinds at one edit location: the handle's
    // screen point follows a whole-cut move, value takes the new fraction for
    // locations 0 to 5. heightRatio: the leech end is placed by the screen heights of
    // the parent's right corners.
    void DragBoundary(Point2i origin, double scale, int location, Point2i& handleScreen, double& value,
                      Point2i mouse, bool flip, bool heightRatio);
    // A handle on the curve of the top cut (the point's control index names it).
    void DragTopCutCurve(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip);
    // The zone whose seams a dragged seam end at that location snaps to, or null.
    // nearest: the select-point form's choice by the nearest cut end.
    CSailZone* SnapPartner(int location, double value, bool nearest);
    // After a drag: the zone's boundary and every boundary below it are found again.
    void MarkEditedBoundariesDirty();

    std::vector<PanelRasterImage3dData> m_rasterImages;
    std::vector<Detail> m_details;
    CSailCut m_bottomCut;
    CSailCut m_topCut;
    bool m_root = false;
    CBasicSail* m_sail = nullptr;
    CSailZone* m_parent = nullptr;
    std::vector<CSailZone*> m_zones;
    CSailZoneContents m_contents;
    std::vector<Point3i> m_topEdge, m_bottomEdge, m_leftEdge, m_rightEdge;
    double m_leftLength = 0.0, m_rightLength = 0.0, m_topLength = 0.0, m_bottomLength = 0.0;
    bool m_boundaryDirty = true;
    bool m_dirty = true;
    bool m_3DGeomDirty = true;

    // ---- Tree state.
    bool m_selected = true;
    bool m_mitre = false;
    bool m_leechEndsConverted = true;
    int m_zoneNum = 0;
    // Carried through the archive; nothing reads it.
    int m_spare = 0;
    int m_numSewingMarks = 0;
    bool m_selectedZone = false;
    CSeamCutRecord m_seamCutRecord;
    CZoneCutRecord m_zoneCutRecord;
    ZoneSeamGenConfig m_genConfig;

    // ---- The development walk's own step (CSailZoneDevelop.cpp).
private:
    // A band of the root split into two side-by-side zones, each developed into one
    // cross panel, with the zone seam to be straight: one panel's side along the seam
    // is made straight and the other's takes that straight line with its own shape
    // taken off, so the two sew together.
    void StraightenSharedVerticalSeam();
    // A spinnaker split down the middle: the second half's panels become mirrored
    // copies of the first half's.
    void MirrorSpinnakerHalf(CBasicSail* sail);
};
