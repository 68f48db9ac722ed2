// A UD-tape group: one family of tape paths laid with one tow configuration over one
// region of the sail, radiating from a corner or line, parallel to a line, filling a
// patch outline or an ellipse, or blended between two curved edges. Points are in the
// sail's flat x-z frame (x, z), model units.
#pragma once

#include "fibres/CUDTapeOutline.h"
#include "fibres/CUDTapeUtils.h"
#include "fibres/UDTapeGroupTypes.h"
#include "fibres/library/CUDTapeConfig.h"
#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/SurfacePath3d.h"
#include "geometry/fiberSelectPoint.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <cmath>
#include <map>
#include <vector>

class CArchive;
class CUDMaterialEntry;
class CSailMold;
class CUDTapeMachine;
class CUDTapePath;

class CUDTapeGroup : public CObject {
    DECLARE_SERIAL(CUDTapeGroup)

public:
    // How far from the sail's edges new groups start, model units; read (truncated)
    // at every placement, so an editor may change it.
    static inline double EDGE_OFFSET_FROM_SAIL = 5000.0;

    CUDTapeGroup() = default;
    // The settings, edges, links and outline of the other; no paths, strings or
    // distribution curve, and everything marked for rebuilding.
    CUDTapeGroup(const CUDTapeGroup& other);
    CUDTapeGroup& operator=(const CUDTapeGroup&) = delete;
    // Deletes the paths and sub-paths it owns.
    ~CUDTapeGroup() override;

    // ---- Display names; "" for a value outside the lists. A numbered source shows
    // ---- its index plus one.
    static CString ToStr(UDTapeGroupStyle style);
    static CString ToStr(UDTapeGroupDest dest);
    static CString ToStr(UDTapeGroupSource source, int index);
    // Exact names only; anything else leaves style alone.
    static void FromStr(const CString& text, UDTapeGroupStyle& style);
    // Names in any case; anything else is the tack.
    static void FromStr(const CString& text, UDTapeGroupDest& dest);
    // The plain names exactly, else the first numbered word found in the text, whose
    // number less one becomes the index (the index given less one when no number
    // follows the word); text with neither leaves both alone.
    static void FromStr(const CString& text, UDTapeGroupSource& source, int& index);

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    bool GetShow() const { return show; }
    void SetShow(bool v) { show = v; }
    bool GetShowAll() const { return showAll; }
    void SetShowAll(bool v);
    bool GetSelected() const { return selected; }
    void SetSelected(bool v);
    int GetOverlap() const { return overlap; }
    void SetOverlap(int v) { SetPathInput(overlap, v); }
    int GetNumPaths() const { return numPaths; }
    void SetNumPaths(int v) { SetPathInput(numPaths, v); }
    // Radians. An angle that is not finite turns a fan by no measure and is not taken.
    float GetAngle() const { return angle; }
    void SetAngle(float v) { SetFinitePathInput(angle, v); }
    UDTapeGroupStyle GetStyle() const { return style; }
    void SetStyle(UDTapeGroupStyle s) { style = s; }
    UDTapeGroupSource GetSource() const { return source; }
    void SetSource(UDTapeGroupSource s) { source = s; }
    UDTapeGroupDest GetDestination() const { return destination; }
    void SetDestination(UDTapeGroupDest d) { destination = d; }
    int GetSourceIndex() const { return sourceIndex; }
    void SetSourceIndex(int i) { sourceIndex = i; }
    // The spread and weight of the paths across the group; a value that is not finite
    // places no path and is not taken.
    double GetSpread() const { return spread; }
    void SetSpread(double v) { SetFinitePathInput(spread, v); }
    double GetWeight() const { return weight; }
    void SetWeight(double v) { SetFinitePathInput(weight, v); }
    int GetGroupLinkID() const { return groupLinkId; }
    void SetGroupLinkID(int id) { groupLinkId = id; }
    int GetLinkIDEdge1() const { return linkIdEdge1; }
    void SetLinkIDEdge1(int id) { SetPathInput(linkIdEdge1, id); }
    int GetLinkIDEdge2() const { return linkIdEdge2; }
    void SetLinkIDEdge2(int id) { SetPathInput(linkIdEdge2, id); }
    const CUDTapeConfig& GetConfig() const { return config; }
    void SetConfig(const CUDTapeConfig& c) { config = c; }
    std::vector<SurfacePath3d>& GetSurfacePoints() { return surfaceStrings; }
    int GetEditingViewID() const { return editingViewId; }
    void SetEditingViewID(int id) { editingViewId = id; }
    bool GetEditingViewDirtyMainPath() const { return editingViewDirtyMainPath; }
    void SetEditingViewDirtyMainPath(bool v) { editingViewDirtyMainPath = v; }
    bool GetEditingViewDirtyAllPaths() const { return editingViewDirtyAllPaths; }
    void SetEditingViewDirtyAllPaths(bool v) { editingViewDirtyAllPaths = v; }
    bool GetUsesEdgeCurve() const { return style == UDTAPE_FIBER; }

    // Edge 1 runs from point 1 to point 2, edge 2 from point 3 to point 4 (i = 1 .. 4).
    const Point2d& GetEdgePoint(int i) const { return edgePoints[i - 1]; }
    void SetEdgePoint(int i, const Point2d& p) { edgePoints[i - 1] = p; }
    // Edge curve 1 or 2 of a "Fiber" group.
    BezierCurveD& GetEdgeCurve(int i) { return edgeCurves[i - 1]; }
    const BezierCurveD& GetEdgeCurve(int i) const { return edgeCurves[i - 1]; }
    const Point2d& GetDistributionHandle() const { return distributionHandle; }
    void SetDistributionHandle(const Point2d& p) { distributionHandle = p; }
    bool HasDistributionCurve() const { return hasDistributionCurve; }
    void SetHasDistributionCurve(bool v) { hasDistributionCurve = v; }
    CUDTapeOutline& GetOutline() { return outline; }
    const CUDTapeOutline& GetOutline() const { return outline; }
    const Point2d& GetEllipseCorner(int i) const { return ellipseCorners[i - 1]; }
    void SetEllipseCorner(int i, const Point2d& p) { ellipseCorners[i - 1] = p; }
    const Point2d& GetSavedEdgePoint(int i) const { return savedEdgePoints[i - 1]; }
    double GetSavedFootLength() const { return savedFootLength; }
    double GetSavedLuffLength() const { return savedLuffLength; }
    const std::vector<CUDTapePath*>& GetPaths() const { return paths; }
    const std::vector<CUDTapePath*>& GetFiberPaths() const { return fiberPaths; }

    bool GetPathsDirty() const { return pathsDirty; }
    void SetPathsDirty(bool v) { pathsDirty = v; }
    bool GetStringsDirty() const { return stringsDirty; }
    void SetStringsDirty(bool v) { stringsDirty = v; }
    bool GetFiberPathsDirty() const { return fiberPathsDirty; }
    void SetFiberPathsDirty(bool v) { fiberPathsDirty = v; }

    // ---- Path generation.
    // Where path i of the group lies across it, 0 to 1: i / (count - 1) crowded toward
    // one side by the spread and toward the middle or the sides by the weight; 0 for
    // a group of fewer than two paths.
    double GetPathSpreadParam(int i) const;
    // The straight pieces of a "Fiber" group's curved paths, each fitted between its
    // neighbours' ends, for the machine; kept until the paths change. The pieces stay
    // the group's.
    std::vector<CUDTapePath*> GetFiberSubPaths(CSailMold* mold, CUDTapeMachine* machine);

    // ---- Paths and tow strings on the mold.
    // Lays the paths afresh; without a machine the group is left without paths (and
    // still marked for rebuilding).
    void UpdatePaths(CSailMold* mold, CUDTapeMachine* machine);
    // Rebuilds the group's own strings (fitted) where they are out of date.
    void RebuildFiberStringsSailSurface3D(CSailMold* mold, CUDTapeMachine* machine);
    // Appends the group's strings, one per shown tow of every path (or one black
    // string per path when not every tow is shown), with their edges, tow and path
    // indices; fit squares tow edges up against the panels of a panel mold.
    void RebuildFiberStringsSailSurface3D(CSailMold* mold, CUDTapeMachine* machine,
                                          std::vector<SurfacePath3d>& out, bool fit);
    // Draws the strings in the sail view: translucent tapes when every tow is shown,
    // and every string's centre line in its colour.
    void DrawFiberStringsSailSurfaceGL(CSailMold* mold, CUDTapeMachine* machine);
    // The tape each material lays over all paths, added to entries; nothing without a
    // machine.
    void AddMaterialLengths(CSailMold* mold, CUDTapeMachine* machine, std::map<int, CUDMaterialEntry>& entries);
    // The deniers of the group's tows crossing the side-view segment a-b.
    double DensityIntersect(Point3i a, Point3i b, CSailMold* mold, CUDTapeMachine* machine);
    // The far end of the line start-end trimmed to the group's outline (a radial
    // patch) or to the mold; end as given where nothing is met.
    Point2d FindRadialEndPoint(Point2d start, Point2d end, int halfWidth, CSailMold* mold) const;

    // ---- The two edge curves of a "Fiber" group for its source and destination, in
    // ---- the mold's normalised frame (tack at the origin, x over the foot length, z
    // ---- over the luff length); the group's initialisation scales them back.
    void init_bezier_src_tack(CSailMold* mold);
    void init_bezier_src_clew(CSailMold* mold);
    void init_bezier_src_head(CSailMold* mold);
    // Between the luff and leech ends of the reef the source index numbers.
    void init_bezier_reef(CSailMold* mold);
    // Either side of the batten the source index numbers.
    void init_bezier_batten(CSailMold* mold);

    // ---- The editors' hit targets: the style's edge points or edge curves, the
    // ---- distribution handle, then the outline's or ellipse's points.
    void PushControlPoints(std::vector<fiberSelectPoint>& out, int id) const;
    static void PushControlPoint(std::vector<fiberSelectPoint>& out, Point3i p, int index, int id,
                                 fiberSelType_t kind);

    // ---- Placement on a mold by style and source; the placement is saved with the
    // ---- mold's foot and luff lengths for ScaleToMold.
    // Without the machine, parallel styles keep their overlap.
    void InitGroup(CSailMold* mold, UDTapeGroupStyle style, UDTapeGroupSource source, UDTapeGroupDest dest,
                   int sourceIndex, bool initOutline, CUDTapeMachine* machine);
    void InitRadialGroup(CSailMold* mold, UDTapeGroupSource source);
    void InitRadialPatchGroup(CSailMold* mold, UDTapeGroupSource source);
    void InitParallelGroup(CSailMold* mold, UDTapeGroupSource source);
    void InitFiberGroup(CSailMold* mold);
    void SaveOrigData(CSailMold* mold);
    // Places the group afresh on the mold and carries over how far it had been moved,
    // turned and stretched from its saved placement. A placement carried beyond a
    // stored length's reach from the origin is none: the group stays placed afresh,
    // with a fresh outline.
    void ScaleToMold(CSailMold* mold);
    // p as u, v in p - point 1 = u edge 1 + v edge 2; (0, 0) when the edges span nothing.
    Point2d GetPointInEdgeCoordinates(Point2d p) const;

    // ---- Editing.
    void MoveGroup(Point2d d);
    // A drag of control point, outline point or distribution handle index to p; whole
    // moves the group (or makes the ellipse a circle) instead.
    void UpdateSelectPoint(Point2d p, int index, fiberSelType_t kind, bool whole);
    void SetNewOutlinePoints(const std::vector<Point2d>& pts);
    bool HasOutline() const;
    void ToggleOutlineType();
    void UpdateLayupAngle();
    // The two halves of the distribution curve, from the middle of edge 1 to the
    // middle of edge 2, and the handle between them; rebuilt with the paths.
    void BuildDistCurve();
    const BezierCurveD& GetDistributionCurve(int i) const { return distributionCurve[i]; }

    // ---- Links between neighbouring groups.
    // Takes the other's edge as the linked edge of this group when the other is the
    // group an edge is linked to; otherwise nothing changes.
    void EnforceLink(const CUDTapeGroup& other);
    // The edge points from the ends of the edge curves.
    void init_edge_points_from_curve();

    // Schema 4; 1 to 3 read. A reading group takes the record only once it is read
    // whole; its paths and flags are left for the layout to rebuild. A point, saved
    // mold length or overlap beyond a stored length's reach (platform::kMaxStoredLength)
    // raises the archive exception.
    void Serialize(CArchive& ar) override;

private:
    // The spread position of path i of count.
    double spread_param(int i, int count) const;
    // Each lays its paths only where they meet the box: one cut to it, one that misses
    // it left out.
    void make_paths_radial(CSailMold* mold, int w, const CUDTapeUtils::LayingBox& box);
    void make_paths_parallel(CSailMold* mold, int w, const CUDTapeUtils::LayingBox& box);
    void make_paths_fiber(const CUDTapeUtils::LayingBox& box);
    CUDTapePath* add_path(Point2d start, Point2d end);
    // add_path of the part of start-end inside the box; false, nothing laid, when none is.
    bool lay_path(Point2d start, Point2d end, const CUDTapeUtils::LayingBox& box);
    // FindRadialEndPoint's trim of end, in place; false, end untouched, where the line
    // meets neither the outline nor the mold.
    bool trim_radial_end(Point2d start, Point2d& end, int halfWidth, CSailMold* mold) const;
    // The strings of the list form (drawing false) or of the sail view's own rebuild.
    void build_strings(CSailMold* mold, CUDTapeMachine& machine, std::vector<SurfacePath3d>& out, bool fit,
                       bool drawing);
    // The same on a panel mold: every tow carried onto the sail through each mold panel.
    void build_strings_panel(CSailMold* mold, CUDTapeMachine& machine, const std::vector<CUDTapePath*>& list,
                             std::vector<SurfacePath3d>& out, bool fit, bool drawing);
    void clear_paths();
    // A value the paths are laid from: a new one marks them for rebuilding.
    template <class T>
    void SetPathInput(T& field, T value)
    {
        field = value;
        pathsDirty = true;
    }
    // The same for a value the paths are turned or spread by as a real number.
    template <class T>
    void SetFinitePathInput(T& field, T value)
    {
        if (std::isfinite(value))
            SetPathInput(field, value);
    }

    // Pushes edge 1 (side +1) or edge 2 (side -1) out of the sail and back against edge,
    // the clearance short of it.
    void fit_edge(CSailMold* mold, int edge1or2, int side, EdgeEnum::EdgeType edge, int clearance);
    void fit_to_mold_edge(CSailMold* mold, int clearance);
    // The middles of the two edges (of the edge curves for "Fiber"), the distance
    // between them and the direction from the first to the second.
    bool edge_midpoints(Point2d& a, Point2d& b, double& len, double& theta) const;

    CString name;
    bool show = true;
    bool showAll = true;
    bool selected = false;
    int overlap = 0;
    int numPaths = 0;
    float angle = 0.0f;
    UDTapeGroupStyle style = UDTAPE_RADIAL;
    UDTapeGroupSource source = UDTAPE_SRC_TACK;
    UDTapeGroupDest destination = UDTAPE_DEST_CLEW;
    int sourceIndex = -1;
    double spread = 1.0;
    double weight = 1.0;
    int groupLinkId = 0;
    int linkIdEdge1 = 0;
    int linkIdEdge2 = 0;
    CUDTapeConfig config;
    std::vector<SurfacePath3d> surfaceStrings;
    int editingViewId = 0;
    bool editingViewDirtyMainPath = true;
    bool editingViewDirtyAllPaths = true;
    Point2d edgePoints[4];
    BezierCurveD edgeCurves[2];
    Point2d distributionHandle;
    BezierCurveD distributionCurve[2];
    bool hasDistributionCurve = false;
    bool pathsDirty = true;
    bool stringsDirty = true;
    bool fiberPathsDirty = true;
    std::vector<CUDTapePath*> paths;
    std::vector<CUDTapePath*> fiberPaths;
    CUDTapeOutline outline;
    Point2d ellipseCorners[2];
    Point2d savedEdgePoints[4];
    double savedFootLength = 0.0;
    double savedLuffLength = 0.0;
};
