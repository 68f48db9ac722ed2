// Turns a designed sail into its analysis mesh: the closed boundary in the sail's own
// plane (x aft, z up, model units), the constraint lines, the constrained triangle
// mesher, the lift onto the sail surface and the placement in the rig. The builder is
// itself the mesh it fills; its archive form and run-time class are CM2Mesh's, so a
// stored builder reads back as a plain mesh.
#pragma once

#include "analysis/mesh/MeshBoundaryBuilder.h"
#include "analysis/mesh/mesher/DenseArrays.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "molds/CM2Mesh.h"
#include "molds/MeshReefingOptions.h"
#include "platform/CString.h"

#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CNURBSSurface;
class CRigData;
class CTarnelMold;

class CMMeshBuilder : public CM2Mesh {
public:
    using NodeMatrix = cm2::dense2D<double>;
    using SegmentMatrix = cm2::dense2D<unsigned>;

    CMMeshBuilder() = default;
    // The mesh only: the builder's own members start as a new builder's do.
    CMMeshBuilder(const CMMeshBuilder& o);
    CMMeshBuilder& operator=(const CMMeshBuilder&) = delete;
    ~CMMeshBuilder() override;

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

    // One line per boundary segment, "first  second\n"; the file replaces its target only
    // when it is complete, and a file that cannot be written is passed over in silence.
    void WriteBoundarySegments(CString path) const;

    // The boundary of each source: nodes (2 x N, x and z) and the closed loop of
    // segments, with the corner indices and fixed points set on the mesh. The double is
    // not used (the mesh's head fraction serves); a null source does nothing.
    void GetBoundary2D(CBasicSail* sail, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);
    void GetBoundary2D(CTarnelMold* mold, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);
    void GetBoundary2D(CNURBSSurface* surface, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments, double);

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

protected:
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
    void InsertHalyardNode(const Point2d& at, NodeMatrix& nodes, SegmentMatrix& segments);
    // The boundary builder's work common to the three sources: a new builder with the
    // edges, tolerance and size function; then, after the fixed points, the boundary.
    void StartBoundary(const std::vector<Point3d>& foot, const std::vector<Point3d>& leech,
                       const std::vector<Point3d>& luff, const std::vector<Point3d>& head, bool handBattenRatio,
                       bool gaffTopsail);
    void FinishBoundary(NodeMatrix& nodes, SegmentMatrix& segments);
    void ReportFailure(const NodeMatrix& boundary);
    void ClearMesh();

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
};
