// The closed, discretised boundary of a sail in its own plane for the mesher: the four
// edges (foot, leech, head, luff) spaced by an element-size function, with the fixed
// points on them (batten ends, slides) kept as exact nodes; and, once cuts and battens
// have added inner lines, the re-discretisation of the boundary and all those lines
// into one consistent node set. Points (x, y, z) are taken as (x, z) in the plane, and
// a plane point (u, v) stands for (u, 0, v).
//
// Calling order: set the edges, tolerance and batten ratio; build one size function;
// add the fixed points; GetBoundary2D once; add inner lines; SmoothMesh at most once.
#pragma once

#include "analysis/mesh/LinearFunction.h"
#include "analysis/mesh/mesher/DenseArrays.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "molds/MeshFixedPoints.h"
#include "platform/CString.h"

#include <list>
#include <vector>

class MeshBoundaryBuilder {
public:
    using NodeMatrix = cm2::dense2D<double>;
    using SegmentMatrix = cm2::dense2D<unsigned>;

    MeshBoundaryBuilder() = default;
    MeshBoundaryBuilder(const MeshBoundaryBuilder&) = default;
    MeshBoundaryBuilder& operator=(const MeshBoundaryBuilder&) = default;
    ~MeshBoundaryBuilder() = default;

    void SetLuffPoints(const Point3d* points, int n) { Assign(m_luff, points, n); }
    void SetLeechPoints(const Point3d* points, int n) { Assign(m_leech, points, n); }
    void SetFootPoints(const Point3d* points, int n) { Assign(m_foot, points, n); }
    void SetHeadPoints(const Point3d* points, int n) { Assign(m_head, points, n); }
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    void SetBattenRatio(double ratio) { m_battenRatio = ratio; }

    // Size by height: size at the foot growing linearly to size x ratio at the head
    // (the other way with reverse), never above the chord divided into minDivisions
    // parts, never below 5 mm.
    void BuildSizeFunction(double size, double ratio, int minDivisions, bool reverse);
    // Size by distance from the nearer end of a piece: sizeNear there, growing on a
    // cosine to sizeFar at range and constant beyond.
    void BuildSizeFunctionCosine(double sizeFar, double sizeNear, double range);
    double GetSizeAt(double x) const { return m_sizeFunction.GetValueAt(x); }
    const LinearFunction& GetSizeFunction() const { return m_sizeFunction; }
    bool GetSizeByHeight() const { return m_sizeByHeight; }

    // Placed on the first edge (leech, luff, foot, head) that passes within the
    // tolerance; silently dropped when none does.
    void AddFixedPoint(Point3d p, CString name);
    // Only when p lies more than the clearance above the first foot point.
    void AddFixedPoint(Point3d p, double clearance, CString name);
    // The line p1-p2, extended by its own length at both ends, is placed on every edge
    // it crosses within the tolerance of p1 or p2.
    void AddFixedPoints(Point3d p1, Point3d p2, CString name);
    // Only when p1 lies more than the clearance above the first foot point and p2 more
    // than it above the last.
    void AddFixedPoints(Point3d p1, Point3d p2, double clearance, CString name);
    // Named nodes, kept through SmoothMesh and found again by position.
    void SetFixedPoint(Point3d p, int nodeIndex, CString name);
    // Writes the node index of the named node, when there is one.
    void UpdateFixedPoint(Point3d p, int& nodeIndex, CString name);

    // Appends the closed loop tack -> clew -> head -> tack to the (empty) matrices.
    void GetBoundary2D(NodeMatrix& nodes, SegmentMatrix& segments);
    int GetTackIndex() const { return m_tack; }
    int GetClewIndex() const { return m_clew; }
    int GetHeadLeechIndex() const { return m_headLeech; }
    int GetHeadLuffIndex() const { return m_headLuff; }
    MeshFixedPoints& GetFixedPointData() { return m_edgeFixedPoints; }

    // Re-discretises the boundary loop of segmentsIn (corners at this builder's four
    // indices), the hard lines and the batten lines into a new node matrix that
    // replaces nodes. segmentsOut receives the new foot, leech, head, luff, hard-line and
    // batten-line segments in that order, each node pair once; each batten matrix is
    // replaced by its new segments, while the hard-line matrices keep their old indices.
    // Segments are graded (see GradeNearNodes) after the corners and named nodes are
    // numbered, so those keep their indices.
    void SmoothMesh(NodeMatrix& nodes, SegmentMatrix& segmentsOut, SegmentMatrix& segmentsIn,
                    std::list<SegmentMatrix*> hardLines, std::vector<SegmentMatrix*> battenLines);

private:
    static void Assign(std::vector<Point3d>& list, const Point3d* points, int n);
    bool CheckFixed(int node) const;
    void BuildBoundary();
    // The piece points[a..b] discretised, all its nodes but the last appended to out.
    void AddBoundaryPoints(std::vector<Point2d>& out, const std::vector<Point3d>& points, int a, int b,
                           double factor) const;
    // The polyline discretised piece by piece between its split indices (every split
    // becomes a node), its last point appended last.
    void AddBoundaryPoints(std::vector<Point2d>& out, const std::vector<Point3d>& points, std::vector<int> splits,
                           double factor) const;
    void AddBoundaryPoints(std::vector<Point2d>& out, const std::vector<Point3d>& points,
                           const std::vector<int>& splits) const
    {
        AddBoundaryPoints(out, points, splits, 1.0);
    }
    bool InsertFixedPoint(std::vector<Point3d>& points, std::vector<int>& splits, Point3d p, MeshFixedPoint::Edge edge,
                          const CString& name);
    bool InsertFixedPoint(std::vector<Point3d>& points, std::vector<int>& splits, Point3d p1, Point3d p2,
                          MeshFixedPoint::Edge edge, const CString& name);
    SegmentMatrix SmoothEdge(const NodeMatrix& oldNodes, NodeMatrix& newNodes,
                             const std::vector<const SegmentMatrix*>& lines, const SegmentMatrix& chain,
                             double factor) const;
    void GetNodePoints(const NodeMatrix& nodes, const std::vector<const SegmentMatrix*>& lines,
                       const SegmentMatrix& chain, std::vector<Point3d>& points, std::vector<int>& splits) const;
    void UpdateFixedPoints(const NodeMatrix& nodes);
    static bool IsFixedPoint(unsigned node, const SegmentMatrix& chain, const std::vector<const SegmentMatrix*>& lines);
    void AddPoints(NodeMatrix& nodes, SegmentMatrix& segments, const std::vector<Point2d>& points) const;
    // Splits the chains' segments where a node close to one end would otherwise close
    // a triangle on the segment with an angle at its far end below the mesher's
    // smallest angle: the mesher never splits an input edge, so a long edge beside a
    // short one (a batten end near a seam end, a narrow head) must be graded here. New
    // nodes are appended; every chain holding a split segment takes the new node.
    void GradeNearNodes(NodeMatrix& nodes, const std::vector<SegmentMatrix*>& chains) const;
    static void get_points_between(const SegmentMatrix& segments, SegmentMatrix& out, int a, int b);
    static int FindPoint(const NodeMatrix& nodes, const Point2d& p, double distance);

    std::vector<Point2d> m_foot2D;
    std::vector<Point2d> m_leech2D;
    std::vector<Point2d> m_head2D;
    std::vector<Point2d> m_luff2D;
    std::vector<Point3d> m_foot;
    std::vector<Point3d> m_leech;
    std::vector<Point3d> m_head;
    std::vector<Point3d> m_luff;
    std::vector<int> m_footSplits;
    std::vector<int> m_leechSplits;
    std::vector<int> m_headSplits;
    std::vector<int> m_luffSplits;
    MeshFixedPoints m_namedFixed;
    int m_tack = 0;
    int m_clew = 0;
    int m_headLeech = 0;
    int m_headLuff = 0;
    LinearFunction m_sizeFunction;
    bool m_sizeByHeight = true;
    // Model units (or metres for a packaged mold).
    double m_tolerance = 10.0;
    double m_battenRatio = 1.0;
    MeshFixedPoints m_edgeFixedPoints;
};
