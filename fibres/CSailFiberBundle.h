// One fibre group of a fibre-laid sail: a family of fibre paths laid across the sail
// between a source and a destination, bounded by two outline curves, with the number
// of paths and their spacing law, the head configuration that lays them, a name, a
// group colour, links to the neighbouring bundles and the cached machine paths.
//
// Points and curves the bundle keeps are in its normalised frame: x in fractions of
// the mold's foot length and z in fractions of its luff length, both from the tack, y
// in model units. Paths and the distribution curve are in model units.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/SurfacePath3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <vector>

class BezierCurve;
class CArchive;
class CEditableCurve;
class CFiberHeadConfig;
class CFiberMachine;
class CSailMold;
class CVSPanelSailMold;
class FiberKeyPoints;
class LineList3D;
class MeshWriter;
class Model3D;
class fiberSelectPoint;
struct GLUquadric;
class panelWriter;
class Point2d;

class CSailFiberBundle : public CObject {
    DECLARE_SERIAL(CSailFiberBundle)

public:
    // Where the bundle starts or ends.
    enum fiber_endpoint_t : int {
        luff = 0,
        leech = 1,
        tack = 2,
        clew = 3,
        head = 4,
        free_end = 5,
        reef_end = 6,
        batten_end = 7,
    };
    // Where the ends of the outlines lie on the mold.
    enum end_kind_t : int { kind_luff = 0, kind_leech = 1, kind_free = 5, kind_foot = 8 };

    using Chain = std::list<BezierCurveD*>;

    // What a pick record of the bundle stands for, held in the record's data.
    enum sel_subtype_t : int {
        sub_end_point = 0,
        sub_inner_point = 1,
        sub_quarter_point = 2,
        sub_not_selected = 3,
        sub_distribution = 4,
        sub_weighting = 6,
        sub_snap = 7,
    };
    // Item indices of the handles.
    enum handle_t : int { handle_distribution = 8, handle_first_quarter = 9, handle_weighting = 15 };

    // Used when loading: the owner sets the mold.
    CSailFiberBundle();
    // Both outlines from srcPt to dstPt; no mold and no curves built.
    CSailFiberBundle(fiber_endpoint_t src, Point3i srcPt, fiber_endpoint_t dst, Point3i dstPt, bool straight);
    // The default outlines for the two endpoints on the mold; n is the reef or batten
    // number of a reef or batten source.
    CSailFiberBundle(fiber_endpoint_t src, fiber_endpoint_t dst, int n, int unused, CSailMold* mold, bool straight);
    // Takes the outlines, settings and links, not the paths; the copy is marked changed.
    CSailFiberBundle(const CSailFiberBundle& other);
    CSailFiberBundle& operator=(const CSailFiberBundle&) = delete;
    ~CSailFiberBundle() override;

    // --- normalised frame ---------------------------------------------------------
    // A model point of a normalised one.
    Point3d scale_data(const Point3d& p) const;
    // Scales x and z of n points in place, without the tack.
    void scale_data(Point3d* pts, int n) const;
    // The normalised point of a model point; y is dropped.
    Point3d scale_data_rev(const Point3d& p) const;
    // A model-unit curve in the normalised frame.
    BezierCurveD curve_convert(const BezierCurve& c) const;

    // --- accessors ------------------------------------------------------------------
    CSailMold* GetMold() const { return mold; }
    void SetMold(CSailMold* m);
    void SetSrcLocation(int i, fiber_endpoint_t location);
    void SetDstLocation(int i, fiber_endpoint_t location);
    fiber_endpoint_t GetSrcLocation(int i) const { return srcLocation[i == 0 ? 0 : 1]; }
    fiber_endpoint_t GetDstLocation(int i) const { return dstLocation[i == 0 ? 0 : 1]; }
    void SetSrcPoint(int i, Point3i p);
    void SetDstPoint(int i, Point3i p);
    Point3i GetSrcPoint(int i) const;
    Point3i GetDstPoint(int i) const;
    void SetSpread(double s);
    double GetSpread() const { return spread; }
    void SetWeight(double w);
    double GetWeight() const { return weight; }
    double GetSpreadLog() const { return spreadLog; }
    double GetWeightLog() const { return weightLog; }
    // Frees the paths and the string paths first.
    void SetNumPaths(int n);
    int GetNumPaths() const { return numPaths; }
    void SetNumFibers(int n);
    int GetNumFibers() const { return numFibers; }
    int GetNumStrings() const { return numStrings; }
    void SetEdgeCurve(int i, const BezierCurveD& c);
    // The single segment of the first (last) edge-point chain when the chains are one
    // segment each, else the outline.
    BezierCurveD GetEdgeCurve(int i) const;
    const Point3d& GetEdgeQuarterPoint(int curve, int k) const { return edgeQuarterPoints[curve == 0 ? 0 : 1][k]; }
    const BezierCurveD& GetDistCurve() const { return distCurve; }
    const BezierCurveD& GetDistDisplayCurve() const { return distDisplayCurve; }
    // Moves both outlines by -d.
    void Move(Point3d d);
    const colourRef& GetGroupCol() const { return groupCol; }
    void SetGroupCol(const colourRef& c) { groupCol = c; }
    void SetHeadConfig(int id) { headConfig = id; }
    int GetHeadConfig() const { return headConfig; }
    void SetGroupIndex(int i) { groupIndex = i; }
    int GetGroupIndex() const { return groupIndex; }
    void SetName(const CString& n) { name = n; }
    const CString& GetName() const { return name; }
    void SetReef(int r) { reef = r; }
    int GetReef() const { return reef; }
    void SetBatten(int b) { batten = b; }
    int GetBatten() const { return batten; }
    bool IsLeechSpecial() const { return leechSpecial; }
    bool IsLuffSpecial() const { return luffSpecial; }
    bool IsMultiSeg() const { return multiSeg; }
    bool Show() const { return show; }
    void SetShow(bool s) { show = s; }
    bool ShowAll() const { return showAll; }
    void SetShowAll(bool s);
    bool GetSelected() const { return selected; }
    void SetSelected(bool s);
    // The spread curve k (owned; the old one is deleted), 0 to 3.
    void SetCurve(CEditableCurve* curve, int k);
    CEditableCurve* GetCurve(int k) const;
    void SetUseSpreadFunc(bool b) { useSpreadFunc = b; }
    bool GetUseSpreadFunc() const { return useSpreadFunc; }
    void SetSpreadCurveScale(double s) { spreadCurveScale = s; }
    double GetSpreadCurveScale() const { return spreadCurveScale; }
    const std::vector<double>& GetSpreadTable() const { return spreadTable; }
    double GetInterpolateWeighting() const { return interpolateWeighting; }
    void SetInterpolateWeighting(double w) { interpolateWeighting = w; }
    void SetPhysicalWeight(double w) { physicalWeight = w; }
    double GetPhysicalWeight() const { return physicalWeight; }
    double GetPhysicalWeightGlue() const { return physicalWeightGlue; }
    // The machine id the layout lays the bundle with.
    void SetSystem(int machineId) { machine = machineId; }
    int GetSystem() const { return machine; }
    bool GetStraightOutline() const { return straightOutline; }
    void SetStraightOutline(bool b);
    int GetEditingViewBundleID() const { return editingViewBundleID; }
    void SetEditingViewBundleID(int id) { editingViewBundleID = id; }

    // --- change marks ------------------------------------------------------------
    // Marking changed sets the path, view and both editing-view marks.
    void MarkChanged();
    void SetDirty(bool b);
    bool GetDirty() const { return dirty; }
    void SetViewDirty(bool b) { viewDirty = b; }
    bool GetViewDirty() const { return viewDirty; }
    bool GetAllPathsDirty() const { return allPathsDirty; }
    bool GetSurfacePointsDirty() const { return surfacePointsDirty; }
    void SetEditingViewDirtyMainPath() { editingViewDirtyMainPath = true; }
    void ResetEditingViewDirtyMainPath() { editingViewDirtyMainPath = false; }
    bool GetEditingViewDirtyMainPath() const { return editingViewDirtyMainPath; }
    void SetEditingViewDirtyAllPaths() { editingViewDirtyAllPaths = true; }
    void ResetEditingViewDirtyAllPaths() { editingViewDirtyAllPaths = false; }
    bool GetEditingViewDirtyAllPaths() const { return editingViewDirtyAllPaths; }
    void SetGLMatrices(const double* modelview, const double* projection, const int* viewport);

    // numPaths + 2, less the path shared with the next bundle or lying on the leech.
    int GetNumberOfPathsActual() const;
    bool get_has_multiseg_edgepoints() const;
    // The multi-segment outlines, first to last; the segments are the bundle's.
    std::list<Chain>& GetEdgePoints() { return edgePoints; }

    // --- links ----------------------------------------------------------------------
    // This bundle's next is other; other's previous is this.
    void LinkWith(CSailFiberBundle* other, int thisIndex, int otherIndex, bool quiet);
    void SetLink(CSailFiberBundle* other, int index, bool quiet);
    CSailFiberBundle* GetLink(int k) const { return link[k == 0 ? 0 : 1]; }
    // Gives this bundle edge points when other has them and it has not; takes them
    // away (or adds one) when it has them and other has not.
    void CheckEdgepointLinksConsistency(CSailFiberBundle* other, bool add);
    // Dissolves the whole chain of bundles linked to this one.
    void RemoveLinks();
    void GetLinks(int out[2]) const;
    void GetLinkIndex(int out[2]) const;
    void SwapLinkIndex(int a, int b);
    // Bundle k of the layout was deleted.
    void UpdateLinksDeleted(int k);

    // --- spacing and interpolation -----------------------------------------------------
    double compute_interp_frac(int i);
    double compute_interp_frac(int k, int i);
    BezierCurveD curve_intrepolator(int i);
    // The caller owns the result.
    BezierCurveD* curve_intrepolator(const BezierCurveD& a, const BezierCurveD& b, int i);
    // Also moves a's inner control points; the caller owns the result.
    BezierCurveD* curve_intrepolatorWeighted(BezierCurveD& a, const BezierCurveD& b, int unused);
    // The caller owns the list and its segments.
    Chain* multi_curve_interpolator(int i);
    Point3d midPoint_interpolator(Point3d* points, int n, int k, int i);
    void setEndPointLocations();
    int GetSrcKind() const { return srcKind; }
    int GetDstKind() const { return dstKind; }
    void build_dist_curve(double height, double position, double unused);
    void UpdateDistrib(Point3d p);
    void updateInterpolationWeighting(Point3d p);
    void CreateSpreadFuncFromCurve();
    // Crossings of the measuring line p1-p2 (or the deniers crossing it, with a head
    // configuration).
    double DensityIntersect(Point3i p1, Point3i p2, int machineId);
    void BuildDensityMap(Point3i* samples, Point2d* out, int n, int halfLength);

    // --- outlines and paths -------------------------------------------------------------
    void init_bezier();
    void get_leech_chain();
    void get_luff_chain();
    void rebuild();
    // A curve or chain sampled at the fibre point spacing, relative to the tack; a new
    // array, or null and 0 for an empty chain.
    Point3d* buildPath(const BezierCurveD& curve, int& n) const;
    Point3d* buildPath(Chain& chain, int& n) const;
    void SmoothOffSailSegments(Point3d* p, bool* flags, int n);
    // The built paths (rebuilt first when changed); counts gets the point counts.
    int GetPathCount(int i) const;
    const Point3d* GetPath(int i) const;
    const bool* GetPathFlags(int i) const;

    // --- materials, lengths, output ---------------------------------------------------------
    void GetMaterialIDSet(std::set<int>& ids) const;
    double GetLength();
    void GetMaterialLengths(int** ids, double** lengths, double** weights, double** glueWeights, int& n);
    void buildEveryPath(CFiberHeadConfig* config, CFiberMachine* machine);
    // The string paths of path row alone; needs a machine.
    void buildAllPaths(Point3d* path, int n, bool* flags, int row, CFiberHeadConfig* config, CFiberMachine* machine);
    Point3d* copyParallel(Point3d* path, int n, bool* flags, int offset, bool* outFlags);
    void clearAllPaths();
    // The built paths, rebuilt first when changed: a pointer per path (null for one
    // without points) and, in counts, their point counts. Both arrays are the
    // bundle's, valid until its paths change.
    Point3d** GetFiberPaths(int** counts);
    // Every string's path, by path then string, built for the machine of that id (which
    // the bundle keeps), with counts as above and strings the configuration's number
    // of strings; a missing string path is null. Null, the outputs untouched, without
    // a head configuration. The arrays are the bundle's, valid until the strings change.
    Point3d*** GetAllFiberPaths(int** counts, int& strings, int machineId);
    // The string path j along path i, or null.
    const Point3d* GetStringPath(int i, int j) const;
    const bool* GetStringPathFlags(int i, int j) const;
    // The handed-out paths as line strips: whole, or only their on-sail segments.
    void GetPathLineSegments3D(LineList3D& lines, bool wholePaths);
    // Every string's path of the strings laying that material.
    void GetPathLineSegments3DAll(LineList3D& lines, int materialId, bool wholePaths);
    // The same strings as fibre tubes of the given width, flagged unless whole.
    void GetPathLineSegmentsGeom3DAll(Model3D& model, int materialId, bool wholePaths, double width);
    // The handed-out paths (every string's path when showAll) carried onto the sail
    // through each panel of the panel mold the bundle is laid on; rebuilt only when the
    // projection is marked stale. A path crossing several panels gives one surface path
    // per panel.
    void RebuildSurfacePoints(CVSPanelSailMold* mold, int unused);
    const std::vector<SurfacePath3d>& GetSurfacePoints() const { return surfacePoints; }
    // The surface paths of one material id (-1: the plain paths) as line strips, or as
    // fibre tubes of the given width.
    void GetSurfacePoints3d(LineList3D& lines, CVSPanelSailMold* mold, int unused, int materialId);
    void GetSurfacePointsGeom3d(Model3D& model, CVSPanelSailMold* mold, int unused, int materialId, double width);
    void DrawMesh(MeshWriter& writer, int groupIndex, int machineId);
    void DrawGroupMesh(MeshWriter& writer, Point3d* path, int n, bool* flags, int row, CFiberHeadConfig* config,
                       CFiberMachine* machine);
    void WriteMoldProjection(int group, panelWriter* writer);
    void DrawFibersToPanels();
    void ResetEdgePoints();
    // Moves the outlines and chains from the mold of `from` to that of `to`.
    void ScaleImportedFibers(FiberKeyPoints& from, FiberKeyPoints& to);
    void StraightenOutline();
    void FlipX();
    void ApplyPathMultiplier(double factor);

    // --- drawing and picking --------------------------------------------------------------
    // Draws the handed-out paths (every string's path when showAll), and for a
    // selected bundle given a pick list its handles, appending their pick records
    // (owned by the caller). Needs a current GL context; stores the view's matrices.
    void DrawGL(std::list<fiberSelectPoint*>* picks, int groupIndex, int machineId, bool onSailOnly,
                bool drawHandles);
    void DrawGroupGL(Point3d* path, int n, bool* flags, int row, CFiberHeadConfig* config, CFiberMachine* machine,
                     bool onSailOnly);
    void DrawHandlesGL(bool selectedLook);
    void DrawControlPoints(GLUquadric* quadric, std::list<fiberSelectPoint*>* picks, double r);
    void DrawControlPointsNotSelected(GLUquadric* quadric, double r);
    void DrawSelectPoint(Point3i p, int index, std::list<fiberSelectPoint*>* picks);
    void DrawSnapControlPoints(std::list<fiberSelectPoint*>* picks);
    // The surface paths in their colours, raised off the surface to stay visible.
    void DrawSurfaceProjectedPathsGL(CVSPanelSailMold* mold, int unused);
    // The same records without drawing, window position (0, 0).
    void PushControlPoints(std::vector<fiberSelectPoint>& out);
    void PushControlPointsNotSelected(std::vector<fiberSelectPoint>& out);
    void PushSnapControlPoints(std::vector<fiberSelectPoint>& out);
    void PushSelectPoint(Point3i p, int index, std::vector<fiberSelectPoint>& out, int subType, bool valid);
    // The tangent-line pairs and the distribution curve's segments and axis.
    void GetHandlePoints3D(std::vector<Point3f>& out);
    void GeDistroPoints3D(std::vector<Point3f>& curve, std::vector<Point3f>& axis);
    // Index of the distribution handle: 8, or past every chain's points.
    int GetDistributionHandleIndex() const;
    // Where the interpolation-weighting handle is drawn, model units.
    Point3d GetWeightingHandle() const;
    // The handle size of the stored view: 15 pixels at the near plane in model units.
    double handle_size() const;

    // --- editing ---------------------------------------------------------------------
    // Splits the outlines into chains of two segments at their middles (or the single
    // segments of a layout of more than two chains).
    void AddEdgePoint();
    // Folds every chain back to one segment.
    void DeleteEdgePoint();
    // A guide outline halfway between the first two.
    void AddMidPath();
    // Drags the picked handle to the mouse (at the picked point's depth) or to p.
    void UpdateUI(fiberSelectPoint* pick, Point2i mouse);
    void UpdateUI(fiberSelectPoint* pick, Point3d p);
    void update_multi_ui(fiberSelectPoint* pick, Point3d p);
    // Moves the whole bundle so that the picked outline end lands on the point.
    void UpdateUIMove(fiberSelectPoint* pick, Point2i mouse);
    void UpdateUIMove(fiberSelectPoint* pick, Point3d p);
    // Removes the picked guide outline; never the first or the last.
    void DeleteMidPath(fiberSelectPoint* pick);
    void MakeOutlinesParallel(fiberSelectPoint* pick);

    // --- archive ------------------------------------------------------------------------
    // The record; the two flags add the built paths and every string's path when
    // storing. Loading merges the stored head configuration into the library, and
    // raises the archive exception for an outline or guide curve point that is no
    // number or lies beyond the farthest stored mold fraction (its out-of-sail
    // coordinate beyond the longest stored length), or more than 10000 inner paths.
    void Serialize(CArchive& ar, bool writePaths, bool writeAllPaths);
    // A bundle is never stored through an object pointer: only the form above writes it.
    void Serialize(CArchive&) override {}

private:
    struct StringPaths {
        std::vector<std::vector<Point3d>> points;
        std::vector<std::unique_ptr<bool[]>> flags;
    };

    // Every control point handle of the selected look, in index order: model point,
    // item index and sub-type.
    void visit_control_points(const std::function<void(const Point3d&, int, int)>& visit);
    // The tangent-line pairs of the outlines drawn, model points.
    void visit_tangents(const std::function<void(const Point3d&, const Point3d&)>& visit);
    // The inner control points of the unselected look.
    void visit_inner_points(const std::function<void(const Point3d&)>& visit);
    bool mouse_to_model(const fiberSelectPoint& pick, Point2i mouse, Point3d& out) const;
    void mark_with_neighbours();
    static void delete_chain(Chain& chain);
    static void copy_chain(const Chain& from, Chain& to);
    void free_paths();
    void allocate_paths();
    // n is read once the arguments are evaluated, so a call may pass the count its
    // own second argument fills in.
    void set_path(int i, Point3d* pts, const int& n);
    // The offset of each string across the path for the machine's origin (centred
    // without a machine).
    static std::vector<int> string_offsets(const CFiberHeadConfig& config, const CFiberMachine* machine);
    // Visits string path j of every handed-out path, for each string j laying the
    // material, after building every string's path; nothing without a configuration.
    void visit_material_strings(int materialId,
                                const std::function<void(const Point3d*, const bool*, int)>& visit);
    // The paths the mesh and mold outputs hand out: [first, last].
    void mesh_path_range(int& first, int& last) const;
    // The number of paths the panels, line lists and projections hand out.
    int handed_out_paths() const;
    // Snaps a normalised point onto the edge of an end kind.
    Point3d snap_to_kind(const Point3d& p, int kind) const;
    void edge_midpoints(Point3d& mA, Point3d& mB, double& D, double& g) const;
    double spread_fraction(double c) const;
    double table_fraction(int i) const;
    // Curve-dependent fraction of the spread curve k, when it applies.
    bool curve_fraction(int k, double t, double& c);
    void rebuild_leech();
    void rebuild_luff();
    void rebuild_special(Chain& edgeChain, bool smooth);
    void rebuild_multiSeg();
    void init_bezier_src(fiber_endpoint_t dst);
    void init_bezier_reef();
    void init_bezier_batten();
    void init_bezier_leech();
    void read_head_config(CArchive& ar);
    void read_paths(CArchive& ar, UINT schema);
    void write_paths(CArchive& ar, const CFiberHeadConfig& config, bool writeAllPaths);

    CSailMold* mold = nullptr; // not owned
    fiber_endpoint_t srcLocation[2] = {luff, luff};
    fiber_endpoint_t dstLocation[2] = {luff, luff};
    bool leechSpecial = false;
    bool luffSpecial = false;
    bool multiSeg = false;
    Point3d srcPoint[2];
    Point3d dstPoint[2];
    BezierCurveD edgeCurve[2];
    Point3d edgeQuarterPoints[2][3];
    std::list<Chain> edgePoints;
    int reef = -1;
    int batten = -1;
    int srcKind = kind_free;
    int dstKind = kind_free;
    BezierCurveD distCurve;
    BezierCurveD distDisplayCurve;
    double spread = 1.0;
    double weight = 1.0;
    double spreadLog = 0.0;
    double weightLog = 0.5;
    int numPaths = 4;
    int numFibers = 1;
    int numStrings = 0;
    int headConfig = 0;
    int machine = 0;
    int groupIndex = 0;
    CString name;
    CSailFiberBundle* link[2] = {nullptr, nullptr}; // not owned
    int linkIndex[2] = {0, 0};
    Chain leechChain;
    Chain pathChain;
    Chain luffChain;
    double footLength = 1.0;
    double luffLength = 1.0;
    bool dirty = true;
    bool show = true;
    bool showAll = false;
    bool allPathsDirty = true;
    bool selected = false;
    bool viewDirty = true;
    // numPaths + 2 entries once built; empty before.
    std::vector<std::vector<Point3d>> paths;
    std::vector<std::unique_ptr<bool[]>> pathFlags;
    // Per path, numStrings machine paths; empty when none are built.
    std::vector<StringPaths> allPaths;
    // The pointer tables GetFiberPaths and GetAllFiberPaths hand out.
    std::vector<Point3d*> pathTable;
    std::vector<int> pathCountTable;
    std::vector<std::vector<Point3d*>> stringTableRows;
    std::vector<Point3d**> stringTable;
    double glModelview[16] = {};
    double glProjection[16] = {};
    int glViewport[4] = {};
    std::vector<double> spreadTable;
    std::unique_ptr<CEditableCurve> spreadCurves[4];
    bool useSpreadFunc = false;
    double interpolateWeighting = 1.0;
    bool straightOutline = false;
    double physicalWeight = 0.0;
    double physicalWeightGlue = 0.0;
    bool surfacePointsDirty = true;
    std::vector<SurfacePath3d> surfacePoints;
    colourRef groupCol;
    bool editingViewDirtyMainPath = true;
    bool editingViewDirtyAllPaths = true;
    int editingViewBundleID = 0;
    double spreadCurveScale = 10000.0;
};
