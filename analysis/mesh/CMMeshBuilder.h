// Turns a designed sail into its analysis mesh: the closed boundary in the sail's own
// plane (x aft, z up, model units), the constraint lines, the constrained triangle
// mesher, the lift onto the sail surface and the placement in the rig. The builder is
// itself the mesh it fills; its archive form and run-time class are CM2Mesh's, so a
// stored builder reads back as a plain mesh.
#pragma once

#include "analysis/mesh/MeshBoundaryBuilder.h"
#include "analysis/mesh/mesher/DenseArrays.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/RectArray.h"
#include "molds/CM2Mesh.h"
#include "molds/MeshReefingOptions.h"
#include "platform/CString.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CMeshPanelZone;
class CMeshPanelZoneNew;
class CMeshPatchZone;
class CNURBSSurface;
class CRigData;
class CSailZone;
class CTarnelMold;
class DXFSailMold;

class CMMeshBuilder : public CM2Mesh {
public:
    using NodeMatrix = cm2::dense2D<double>;
    using SegmentMatrix = cm2::dense2D<unsigned>;
    // Line sets: one segment matrix per edge, seam, cut or batten, in the order they
    // went in (the edge sets first).
    using LineSetList = std::list<SegmentMatrix*>;

    // One crossing of a piece of line with a line set. node: the crossed segment's end
    // within the tolerance of the crossing (the nearer, the second on a tie), else -1;
    // end: 1 when the crossing lies within the tolerance of the piece's end and not
    // farther from it than from its start, 0 when near its start, else -1.
    struct Intersect {
        int node = -1;
        int end = -1;
        int segment = -1;
        SegmentMatrix* lineSet = nullptr;
        Point2d point;
    };

    CMMeshBuilder();
    // The mesh only: the builder's own members start as a new builder's do.
    CMMeshBuilder(const CMMeshBuilder& o);
    CMMeshBuilder& operator=(const CMMeshBuilder&) = delete;
    ~CMMeshBuilder() override;

    // Radians: fibre pieces of one element whose angles all lie closer than this form one
    // direction of the structural model.
    inline static double m_fibGroupAngleCriteria = 0.2;

    // Meshes the sail (see the parameter list in the builder's notes: luff segment
    // count, shift to the first node, keep the base segment length, tolerance in metres,
    // head size fraction, fibres, patches, panel seams, battens, zones, rig (may be
    // null), hoist, halyard offset in model units, minimum horizontal segments, reefing,
    // batten ratio, cosine distribution, its range as a luff fraction, tapes). A failure
    // shows a box and leaves the mesher's code on the mesh; a null sail changes nothing
    // but marks the mesh invalid.
    void BuildMesh(CBasicSail* sail, int luffSegments, bool shiftToFirstNode, bool keepSegmentLength,
                   double tolerance, double headFraction, bool fibres, bool patches, bool panelSeams, bool battens,
                   bool zones, CRigData* rig, int hoist, double halyardOffset, int minHorizontalSegments,
                   MeshReefingOptions reefing, double battenRatio, bool useCosine, double cosineRangeLuffFraction,
                   bool tapes);

    // A free surface: its own units, no snapping (tolerance 0), no inserted lines;
    // the metre nodes hold the mesher's nodes as they stand (the integer nodes stay
    // empty), each given its depth on the surface.
    void BuildMesh(CNURBSSurface* surface, int luffSegments, double headFraction, int minHorizontalSegments,
                   bool useCosine, double cosineRangeLuffFraction);
    // A DXF mold: tolerance in metres; the metre nodes hold the mold's model units,
    // each given its depth by the mold. The last flag is not used.
    void BuildMesh(DXFSailMold* mold, int luffSegments, bool shiftToFirstNode, bool keepSegmentLength,
                   double tolerance, double headFraction, bool);
    // A packaged mold (metres): its zone tree (may be null) gives cuts, with cuts set,
    // and plies; patches add the patch outlines and plies; battens, halyard node, fibre
    // groups and reef as the mold has them. tolerance and halyardOffset in the mold's
    // units; rigArgument is handed to the reefed-position transform.
    void BuildMesh(CTarnelMold* mold, CRigData* rig, CMeshPanelZoneNew* zones, std::vector<colourRef> colours,
                   int rigArgument, int luffSegments, double headFraction, bool cuts, double tolerance,
                   double halyardOffset, int minHorizontalSegments, double battenRatio, bool patches, bool useCosine,
                   double cosineRangeLuffFraction);
    // The packaged mold's zone tree of the last build with cuts; not owned.
    const CMeshPanelZoneNew* GetMoldZones() const { return m_moldZones; }

    // One line per boundary segment, "first  second\n"; the file replaces its target only
    // when it is complete, and a file that cannot be written is passed over in silence.
    void WriteBoundarySegments(CString path) const;

    // The boundary of each source: nodes (2 x N, x and z) and the closed loop of
    // segments, with the corner indices and fixed points set on the mesh. The double is
    // not used (the mesh's head fraction serves); a null source does nothing.
    void GetBoundary2D(CBasicSail* sail, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);
    void GetBoundary2D(CTarnelMold* mold, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);
    void GetBoundary2D(CNURBSSurface* surface, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);
    // A DXF mold's edges discretised by the builder itself (no boundary builder): the
    // luff segment count is clamped to 10..100; the head fraction becomes the mesh's.
    void GetBoundary2D(DXFSailMold* mold, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments,
                       double headFraction);

    // The edges handed to the boundary builder: new arrays in model units (metres for a
    // packaged mold) that the caller frees; null with a count of 0 when there are none.
    Point3d* GetLuffBoundaryPoints(CBasicSail* sail, int& count);
    Point3d* GetLeechBoundaryPoints(CBasicSail* sail, int& count);
    Point3d* GetHeadBoundaryPoints(CBasicSail* sail, int& count);
    Point3d* GetFootBoundaryPoints(CBasicSail* sail, int& count);
    Point3d* GetLuffBoundaryPoints(CTarnelMold* mold, int& count);
    Point3d* GetLeechBoundaryPoints(CTarnelMold* mold, int& count);
    Point3d* GetHeadBoundaryPoints(CTarnelMold* mold, int& count);
    Point3d* GetFootBoundaryPoints(CTarnelMold* mold, int& count);

    void AddFixedBoundaryPoints(CBasicSail* sail);
    void AddFixedBoundaryPoints(CTarnelMold* mold);
    // The cunningham as a boundary node, when the sail has one well above the tack (or
    // the reef).
    void add_cunningham_point(CBasicSail* sail, SegmentMatrix& segments);

    // Moves a reefed mesh onto the rig: its tack to the sail's tack, then aligned.
    void TransformToReefedPosition(CBasicSail* sail, CRigData* rig, int hoist);
    void TransformToReefedPosition(Point3d origin, CRigData* rig, int hoist);

    // The boundary node a point snaps to. The point is moved onto the nearest segment
    // (projection parameter within [-0.001, 1.001]), whose index is written to
    // segment (-1 when there is none) and its distance to distance; the result is the
    // segment's end within the tolerance (the nearer; the second on a tie), else -1.
    int getSegmentToInsert(Point2d& p, int& segment, const NodeMatrix& nodes, const SegmentMatrix& segments,
                           double& distance) const;
    int getSegmentToInsert(Point2d& p, int& segment, const NodeMatrix& nodes, const SegmentMatrix& segments) const;
    // Segment s = (u, v) becomes (u, node) followed by (node, v).
    static void insertSegment(int node, int segment, SegmentMatrix& segments);

    const NodeMatrix& GetBoundaryNodes() const { return m_boundaryNodes; }
    const SegmentMatrix& GetBoundarySegments() const { return m_boundarySegments; }
    const SegmentMatrix& GetMesherEdges() const { return m_mesherEdges; }
    const MeshBoundaryBuilder* GetBoundaryBuilder() const { return m_boundaryBuilder.get(); }
    Point3d GetHalyardPoint() const { return m_halyardPoint; }
    const std::vector<Point3i>& GetNodes3i() const { return m_builderNodes; }
    // The smallest angle of the elements in the sail's plane (x and z of the integer
    // nodes), degrees; 180 without elements.
    double SmallestAngleDegrees() const;
    // The panel-zone tree of the last build with zones; null before.
    const CMeshPanelZone* GetPanelZones() const { return m_panelZones.get(); }

    // ---- Lines entered into the mesher's constraints. Integer points are model units;
    // ---- double points are in the build's units. Only (x, z) of a point is used.

    // A new line set of the line from the line set its start lands on to the one its end
    // lands on (the first of the list within the snapping distance: the seam tolerance
    // for integer points, the intersection tolerance for double points); null when an
    // end lands on none. The splits made for an accepted start stay.
    std::unique_ptr<SegmentMatrix> InsertSeamPointsIntersectTest(Point3i* pts, int n, NodeMatrix& nodes,
                                                                 LineSetList& lines);
    std::unique_ptr<SegmentMatrix> InsertSeamPointsIntersectTest(Point3d* pts, int n, NodeMatrix& nodes,
                                                                 LineSetList& lines);
    // Appends to out the chain of the line from the start set to the end set, splitting
    // every line set of the list it crosses (the start and end sets aside) at a node it
    // shares with them. Works on the builder's boundary nodes; always true.
    bool InsertPointsIntersectTest(Point3i* pts, int n, SegmentMatrix* start, SegmentMatrix* end, LineSetList lines,
                                   SegmentMatrix* out);
    bool InsertPointsIntersectTest(Point3d* pts, int n, SegmentMatrix* start, SegmentMatrix* end, LineSetList lines,
                                   SegmentMatrix* out);
    // Whether a-b meets c-d within the intersection tolerance: b near c-d, then c, then
    // d near a-b (each only when it is not a), then a proper crossing.
    bool SegmentIntersectTest(Point2d a, Point2d b, Point2d c, Point2d d, Point2d& out) const;
    // An empty line set that the builder keeps until its next build.
    SegmentMatrix* NewLineSet();
    // The first matching line set of the list, with the builder's boundary nodes.
    SegmentMatrix* CompareEdges(Point3i* pts, int n, const LineSetList& lines) const;

    // The first segment of the set, in order, that a-b meets; the search passes over a
    // meeting at a itself unless mode is negative.
    bool getSegmentToInsert(Point2d a, Point2d b, Point2d& crossing, int& segment, const NodeMatrix& nodes,
                            const SegmentMatrix& segments, int& end, int& node, int mode = 0) const;
    // Of all the set's meetings with a-b (touching within 100 model units of an end
    // counts), the one farthest from a; meetings at the excluded node do not count.
    bool getSegmentToInsert(Point2d a, Point2d b, const NodeMatrix& nodes, SegmentMatrix& segments, Intersect& out,
                            int excludedNode) const;
    // Winding test of p against the set over the mesh's nodes: 1 inside, 0 on a segment
    // or node, -1 outside or for an empty set.
    int inside_test(const SegmentMatrix& segments, Point3i p) const;

    // Batten lines from the leech set to the closing set through the cuts, one segment
    // matrix per batten that passes the validity test against the foot; each adds a
    // mesh batten. The last double is not used.
    std::vector<std::unique_ptr<SegmentMatrix>> AddBattenPoints(CBasicSail* sail, SegmentMatrix& leech,
                                                                SegmentMatrix& closing, SegmentMatrix& foot,
                                                                const LineSetList& cuts, double battenRatio, double);
    // Battens of a packaged mold: lines and, per line, (width, thickness, Young's
    // modulus). The two points and the last double are not used.
    std::vector<std::unique_ptr<SegmentMatrix>> AddBattenPoints(const std::vector<std::vector<Point3d>>& lines,
                                                                const std::vector<Point3d>& data, Point3d, Point3d,
                                                                SegmentMatrix& leech, SegmentMatrix& luff,
                                                                SegmentMatrix& foot, const LineSetList& cuts,
                                                                double battenRatio, double);
    // False when the line starts or ends below a first node of the set, ends within half
    // a base segment length of one of its segments or crosses one.
    bool TestForValidBatten(Point3i* pts, int n, const SegmentMatrix& segments) const;
    bool TestForValidBatten(Point3d* pts, int n, const SegmentMatrix& segments) const;
    bool TestForValidBatten(Point2d a, Point2d b, const SegmentMatrix& segments) const;

    // The angle in radians from the element's local x axis (node 0 to node 1) to the
    // direction, in [-pi, pi]: positive when the direction turns towards node 2 about
    // the element normal. A zero direction, or one square to the axis, gives pi/2.
    double GetAngleWithElemLocalXAxis(Point3d direction, int element) const;
    // Metres: from the point (metres) to the segment node 0 - node 1 of the element.
    double GetDistanceToElemLocalXAxis(Point3d point, int element) const;

    // The side of p against the first segment of the set whose x (z) range holds p's x
    // (z), its first end inclusive: 1 left, -1 right, 0 on it; -1 when no segment spans
    // it. nodes are indexed by the segments.
    static int FindIsLeftAtX(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p);
    static int FindIsLeftAtZ(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p);

protected:
    // In x and z only: 1 when p lies left of the direction a to b (x to the right, z
    // up), -1 right, 0 on the line (within 1e-5 of the doubled area) or when a is b.
    static int is_point_left(Point3i a, Point3i b, Point3i p);
    static int is_point_left(Point3d a, Point3d b, Point3d p);

    // ---- The DXF mold's boundary, model units, only x and z read. Sets the base segment
    // ---- length (luff length / n), the head fraction and the corner indices. With
    // ---- minimum horizontal segments above 0 the edges are splines sized by the chord;
    // ---- else with 0 < h < 1 by the chord's fraction of the way to the head; else the
    // ---- edges are resampled evenly.
    void get_boundary_2D(Point3d* luff, int nLuff, Point3d* leech, int nLeech, Point3d* head, int nHead, Point3d* foot,
                         int nFoot, NodeMatrix& nodes, SegmentMatrix& segments, int n, double h);
    void add_foot_boundary(Point3d* foot, int n, NodeMatrix& nodes);
    void add_leech_boundary(Point3d* leech, int n, Point3d* luff, int nLuff, NodeMatrix& nodes);
    void add_head_boundary(Point3d* head, int n, NodeMatrix& nodes);
    void add_luff_boundary(Point3d* luff, int n, Point3d* leech, int nLeech, NodeMatrix& nodes);

    // ---- Plies: each element's panel ply, then one per covering patch layer. The sail
    // ---- passes read the integer nodes, the packaged-mold passes the metre nodes.

    // The panel ply from the builder's panel-zone tree; nothing without one.
    void SetElementPanelMaterialProperties(MeshElem* elems, int count);
    // The panel ply from a packaged mold's zone tree.
    void SetElementPanelMaterialProperties(CMeshPanelZoneNew* zones, MeshElem* elems, int count);
    // One ply per layer of the sail's patch zones covering the element, in zone order.
    void SetElementPatchMaterialProperties(MeshElem* elems, int count,
                                           const std::vector<std::unique_ptr<CMeshPatchZone>>& zones);
    void SetElementPatchMaterialProperties(CMeshPanelZoneNew* zones, MeshElem* elems, int count);
    // The sail passes' sample point, halfway along the median from node 2, halving half
    // up on the integer nodes.
    Point3i ElemSamplePoint(const MeshElem& e) const;
    // One zone per active patch with layers, its layers sorted, appended to out.
    void CreatePatchZones(CBasicSail* sail, std::vector<std::unique_ptr<CMeshPatchZone>>& out);

    // ---- Fibre and tape pieces of the elements. Positions handed in are model units;
    // ---- the pieces are stored in metres.

    // Fibre groups, fibre materials and the string and path pieces of every element from
    // the sail's fibre layout; a warning box counts the bundles whose head
    // configuration is unknown. Nothing without a sail or a layout.
    void SetElementsFiberProperties(CBasicSail* sail);
    // The same from a packaged mold's fibre groups; the group's paths are converted to
    // model units in place (they are the mold's working arrays).
    void SetElementsFiberProperties(CTarnelMold* mold);
    // Each element the path crosses gets one piece from the first two points it
    // collected (second list with path set, else first). boxes: the element boxes sorted
    // by bottom; bounds: their union. Always true.
    bool AddFiberPath(Point3d* pts, int n, int material, Box2d* boxes, Box2d bounds, int bundle, bool path);
    // Tape materials and the tape pieces of every element from the sail's tape layout,
    // and the has-tape flag; nothing without the layout's mold and tape machine.
    void SetElementsTapeProperties(CBasicSail* sail);
    // One tow between its left and right edges; towWidth in model units. elementBoxes,
    // when given, holds every element's box (get_elem_AABB) by index.
    void AddTapePath(Point3d* left, Point3d* right, int leftCount, int rightCount, int material, int pathIndex,
                     int towIndex, int towWidth, const Box2d* elementBoxes = nullptr);
    // Where the polyline enters and leaves the element (or ends inside it), appended to
    // out; bounds are the polyline's.
    void GetElemPathIntersections(Point3d* pts, int n, Box2d bounds, int element, std::vector<Point3d>& out);
    // The same with the element's box already at hand.
    void ElemPathIntersections(const Point3d* pts, int n, const Box2d& bounds, int element, const Box2d& box,
                               std::vector<Point3d>& out);
    // The other edge of a tow whose edge a-b crosses the triangle: the triangle's
    // nodes on the given side (+1 left, -1 right) within towWidth + 100 of a-b. Always
    // true.
    bool FindTapeSegmentOppSide(Point3d n0, Point3d n1, Point3d n2, Point3d a, Point3d b, int side, int towWidth,
                                Point3d& out0, Point3d& out1);
    // Crossings of a-b with the element's edges (x-z), appended; two points in the list
    // are then put in order along a-b.
    void elem_edge_intersection(int element, Point3d a, Point3d b, std::vector<Point3d>& out);
    // x and z bounds of the element's integer nodes, id the element.
    Box2d get_elem_AABB(int element) const;
    // Drops every point that a later point repeats exactly: the later copy stays.
    static void remove_duplicates(std::vector<Point3d>& pts);

    // ---- Resampling and preparing a line for insertion: new arrays, the caller's.
    // At least 4 points about length apart; a copy when length is not above 0.
    Point3i* InterpolateSegLen(Point3i* pts, int& n, double length);
    Point3d* InterpolateSegLen(Point3d* pts, int& n, double length);
    // At least 2 points about length apart, in place; nothing when length is not above 0.
    void InterpolateThis(Point3i** pts, int& n, double length);
    void InterpolateThis(Point3d** pts, int& n, double length);
    Point3i* ProcessPointsForInsert(Point3i* pts, int& n);
    // Null when the line lies wholly below the reefed foot.
    Point3d* ProcessPointsForInsert(Point3d* pts, int& n);
    Point3i* ClipPointsToReefedFoot(Point3i* pts, int& n);
    Point3d* ClipPointsToReefedFoot(Point3d* pts, int& n);
    std::vector<Point2d> GetEdgeFromNodes(const SegmentMatrix& lineSet) const;
    std::vector<Point3i> GetEdgeFromNodes3i(const SegmentMatrix& lineSet) const;
    std::vector<Point3d> GetEdgeFromNodes3d(const SegmentMatrix& lineSet) const;
    // The crossing nearest to a along a-b with the sets of the list (the two ignored
    // ones aside).
    bool GetNearestIntersect(Point2d a, Point2d b, Intersect& out, const LineSetList& lines,
                             const SegmentMatrix* ignore1, const SegmentMatrix* ignore2) const;

    // ---- Seams, zone sides and patch outlines.
    void GetPanelSeams(CBasicSail* sail, NodeMatrix& nodes, LineSetList& lines);
    void AddPanelZoneCuts(NodeMatrix& nodes, LineSetList& lines, const LineSetList& parentEdges, CSailZone* zone,
                          CMeshPanelZone* parent);
    void CreateMeshPanelZones(CSailZone* zone, CMeshPanelZone* parent);
    void CreateMeshPanelZones(CTarnelMold* mold, CMeshPanelZone* parent);
    // The packaged mold's zone seams, primary first; the boundary takes the splits.
    LineSetList AddPanelZoneCuts(CTarnelMold* mold, SegmentMatrix& boundary);
    void AddPatchCuts(CTarnelMold* mold, SegmentMatrix& boundary, LineSetList& cuts);
    bool AddCut(Point3i* pts, int n, NodeMatrix& nodes, LineSetList& lines, LineSetList& zoneEdges,
                const LineSetList& parentEdges);
    bool compareEdge(Point3i* pts, int n, const NodeMatrix& nodes, const SegmentMatrix& lineSet) const;
    bool compareEdges(Point3i* pts, int n, const NodeMatrix& nodes, const LineSetList& lines) const;
    SegmentMatrix* getMatchingEdge(Point3i* pts, int n, const NodeMatrix& nodes, const LineSetList& lines) const;
    // The node at the point's projection onto the set (an end within the tolerance, or a
    // new node splitting the segment); -1 when no segment takes the projection.
    int InsertPoint(Point3d p, NodeMatrix& nodes, SegmentMatrix& lineSet);
    void UpdateBattenSegments(std::vector<SegmentMatrix*> battens);
    static RectArray<int> get_rect_array(const SegmentMatrix& segments);
    NodeMatrix& BoundaryNodes() { return m_boundaryNodes; }

    // The halyard node at arc length (luff length - offset) along the luff points: an
    // end of the nearest boundary segment within the tolerance, or a new node that
    // splits it.
    void InsertHalyardPoint(Point3i* luff, int count, double offset, NodeMatrix& nodes, SegmentMatrix& segments);
    void InsertHalyardPoint(Point3d* luff, int count, double offset, NodeMatrix& nodes, SegmentMatrix& segments);
    static void get_points_between(const SegmentMatrix& segments, SegmentMatrix& out, int a, int b);
    // The text of the box for a mesher code (with its leading blank); empty for a code
    // the mesher does not name.
    static const char* GetMeshErrorText(int code);
    // Collects every element around node reachable from element through neighbours
    // that hold the node.
    void add_neighbours(std::vector<int>& list, int node, int element) const;

private:
    template <class P>
    std::unique_ptr<SegmentMatrix> InsertSeam(const P* pts, int n, double snap, NodeMatrix& nodes, LineSetList& lines);
    template <class P>
    void InsertCrossing(const P* pts, int n, SegmentMatrix* start, SegmentMatrix* end, const LineSetList& lines,
                        SegmentMatrix* out);
    int AttachToLines(Point2d p, double snap, NodeMatrix& nodes, LineSetList& lines) const;
    void AddBatten(std::unique_ptr<SegmentMatrix> line, double youngs, double width, double thickness,
                   std::vector<std::unique_ptr<SegmentMatrix>>& out);
    // The zone walk common to both forms: the mesh zone, its sides (prepared and
    // inserted, or resampled only), its sub-zones, cuts, style and panels.
    void WalkZone(CSailZone* zone, CMeshPanelZone* parent, NodeMatrix* nodes, LineSetList* lines,
                  const LineSetList* parentEdges);
    void InsertHalyardNode(const Point2d& at, NodeMatrix& nodes, SegmentMatrix& segments);
    // After the boundary is discretised anew (corners and halyard renumbered): the
    // named halyard node when an offset put one on the luff, else the head-luff corner.
    void FindHalyardAfterSmoothing(double halyardOffset);
    // The boundary builder's work common to the three sources: a new builder with the
    // edges, tolerance and size function; then, after the fixed points, the boundary.
    void StartBoundary(const std::vector<Point3d>& foot, const std::vector<Point3d>& leech,
                       const std::vector<Point3d>& luff, const std::vector<Point3d>& head, bool handBattenRatio,
                       bool gaffTopsail);
    void FinishBoundary(NodeMatrix& nodes, SegmentMatrix& segments);
    double ElemAngleFromIntegerNodes(const MeshElem& e, const Point3d& d) const;
    // The same rule on the metre nodes, as GetAngleWithElemLocalXAxis takes it.
    double ElemAngleFromMetreNodes(const MeshElem& e, const Point3d& d) const;
    // Appends to each element one ply per (material, alignment) pair the query gives,
    // its angle from the metre nodes or the integer nodes.
    using PlyQuery = std::function<void(const MeshElem&, std::vector<int>&, std::vector<Point3d>&)>;
    void AppendPlies(MeshElem* elems, int count, bool metreNodes, const PlyQuery& query) const;
    Point3d ElemIncentre(const MeshElem& e) const;
    static int FindIsLeftAlong(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p,
                               bool alongZ);
    // The element size at each leech (and luff) station of the chord-based boundary.
    std::vector<double> StationSizes(const std::vector<Point3d>& leech, const std::vector<Point3d>& luff) const;
    // The builder's own state as every build starts it: empty matrices and line sets,
    // no battens, halyard point or zone tree.
    void ResetBuildState();
    // The edge sets become the mesher's edges, nothing else.
    void EdgeSetsAsMesherEdges();
    // The mesher on the boundary nodes and mesher edges; on success the metre nodes as
    // the mesher gives them, the elements, and each node's triangle; on failure the box
    // and the boundary as nodes.
    bool RunMesherOnSource(cm2::dense1D<unsigned>& nodeTriangle);
    // The signed angle from e1 to d about e1 x e2: the rule every ply, fibre and tape
    // piece takes its angle by.
    static double AngleToLocalAxis(const Point3d& e1, const Point3d& e2, const Point3d& d);
    // The element boxes sorted by bottom and their union; false without elements.
    bool SortedElementBoxes(std::vector<Box2d>& boxes, Box2d& bounds) const;
    // The box for the mesher's code; the boundary becomes the nodes, rounded to model
    // units and in metres when modelUnits is set, else as they stand.
    void ReportFailure(const NodeMatrix& boundary, bool modelUnits);
    void TakeElements(const cm2::dense2D<unsigned>& triangles, const cm2::dense2D<int>& neighbours);
    // Normals, Voronoi nodes, node-to-element lists (from each node's mesher triangle)
    // and edge lists of the nodes and elements as they stand.
    void FinishTopology(const cm2::dense1D<unsigned>& nodeTriangle);
    // The four edge line sets of the boundary (no head set when the head corners are
    // one node).
    void EdgeSets(SegmentMatrix& foot, SegmentMatrix& leech, SegmentMatrix& head, SegmentMatrix& luff) const;
    void ClearMesh();

protected:
    SegmentMatrix m_boundarySegments;
    SegmentMatrix m_mesherEdges;
    NodeMatrix m_boundaryNodes;
    // Model units.
    double m_seamTolerance = 4000.0;
    std::unique_ptr<MeshBoundaryBuilder> m_boundaryBuilder;
    SegmentMatrix m_reefedFootSegments;
    bool m_includeBattens = false;
    // Model units.
    double m_minIntersectionDistance = 1.0;
    // Model units; zero until a halyard node was inserted.
    Point3d m_halyardPoint;
    std::unique_ptr<CMeshPanelZone> m_panelZones;
    CMeshPanelZoneNew* m_moldZones = nullptr;
    // The last packaged-mold fibre group's string paths (the mold's arrays, valid until
    // its next GetAllFiberPaths), their point counts, strings and paths.
    Point3d*** m_moldFibrePaths = nullptr;
    int* m_moldFibreCounts = nullptr;
    int m_moldFibreStrings = 0;
    int m_moldFibrePathCount = 0;
    // Line sets made during a build (seams, zone sides, cuts): freed by the next build.
    std::vector<std::unique_ptr<SegmentMatrix>> m_lineSets;
};
