// The outline of a sun cover: from a position on one sail edge to a position on
// another, as a parallel line or a spline through control points, and its width.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "patches/COutline.h"

#include <vector>

class CUVCoverOutline : public COutline {
    DECLARE_SERIAL(CUVCoverOutline)
public:
    CUVCoverOutline() = default;
    CUVCoverOutline(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, CBasicSail* sail, double sourcePosition,
                    double destinationPosition, bool isSpline);
    // A copy takes the ends, the sail, the spline flag, both widths and the control
    // points; the width edge, the finished-lengths flag and the stored base points stay
    // the copy's own (the defaults for a new outline).
    CUVCoverOutline(const CUVCoverOutline& other);
    CUVCoverOutline& operator=(const CUVCoverOutline& other);
    ~CUVCoverOutline() override = default;

    void SetData(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, double sourcePosition,
                 double destinationPosition, bool isSpline);

    // Schema 4. A stored control-point count of 0 keeps the points there are.
    void Serialize(CArchive& ar) override;

    // Edges as the sail numbers them (0 foot, 1 luff, 2 leech, ...); positions percent.
    int GetSrcEdge() const { return m_srcEdge; }
    int GetDestEdge() const { return m_destEdge; }
    double GetSrcPos() const { return m_srcPos; }
    double GetDestPos() const { return m_destPos; }
    void SetEnds(int srcEdge, double srcPos, int destEdge, double destPos)
    {
        m_srcEdge = srcEdge;
        m_srcPos = srcPos;
        m_destEdge = destEdge;
        m_destPos = destPos;
        SetDirty();
    }
    bool GetSpline() const { return m_isSpline; }
    void SetSpline(bool on) { SetIsSpline(on); }
    // Open for editing: the sampled polylines are dropped first.
    std::vector<Point2d>& GetControlPoints()
    {
        SetDirty();
        return m_controlPoints;
    }

    // A point in percent of the foot (x) and luff (y) from the sail's origin as a flat
    // point; (0, 0) without a sail.
    Point2d relativeToAbs(Point2d p) override;
    // The flat point at a percentage of an edge's length: a sail edge's, or (edge 5)
    // this outline's; (0, 0) without points.
    Point2d relativeToAbs(double percent, EdgeEnum::EdgeType edge);
    // The flat points (x, z) of the ends on their edges.
    Point2d GetAbsSrc() override;
    Point2d GetAbsDest() override;
    int GetWidth0() const { return m_width0; }
    int GetWidth1() const { return m_width1; }
    void SetWidth1(int w) { m_width1 = w; }
    void SetWidths(int w0, int w1) { m_width0 = w0; m_width1 = w1; }
    int GetWidthEdge() const { return m_widthEdge; }
    EdgeEnum::EdgeType GetEdgeWidth() const { return static_cast<EdgeEnum::EdgeType>(m_widthEdge); }
    void SetWidthEdge(int e) { m_widthEdge = e; }
    bool GetByFinishedLengths() const { return m_byFinishedLengths; }
    void SetByFinishedLengths(bool on) { m_byFinishedLengths = on; }

    // ---- The ends placed from flat points, and flat points taken back into percent.
    // A flat point as percent of the foot (x) and luff (y) from the sail's origin;
    // (0, 0) without a sail.
    Point2d absToRelative(Point2d p) override;
    // The position (percent, 0 to 100) of the point of a sail edge nearest p.
    double absToRelative(Point2d p, int edge);
    // An end placed on its edge nearest p; pressed again against the same corner it
    // turns the corner onto the adjoining edge.
    void SetSrcAbs(Point2d p) override;
    void SetDestAbs(Point2d p) override;
    // The edge met at the corner a position of 0 or 100 stands at, and the corner's
    // position on it.
    static int GetNextEdge(int edge, double& position);
    // An end moved to the point of its edge nearest p; at a corner (0 or 100) it is
    // measured again on the edge met there.
    void UpdateEdgePoint(double& position, EdgeEnum::EdgeType& edge, Point2d p);
    // Whether a line parallel to the edge belongs to a cover walking clockwise.
    static bool is_edge_clockwise(EdgeEnum::EdgeType edge);

    // ---- The outline as a line parallel to one sail edge (CUVCoverOutlineParallel.cpp).
    // The line at width0 from the edge (tapering to width1 when they differ), measured
    // flat or along the surface, trimmed to the sail and resampled to a point per
    // 0.1 m; its ends become the outline's ends (on the luff and leech for a foot or
    // head line, on the foot and head for a luff or leech line) and the points between
    // its control points. False, the outline as it was, when no line of two points lies
    // inside the sail.
    bool GenerateParallel(int width0, int width1, EdgeEnum::EdgeType edge, bool byFinishedLengths);

protected:
    // The first sail edge other than edge that the ray from start along direction
    // meets within twice the luff length, tried luff, leech, foot, head.
    bool FindSailEdgeProjectedIntersect(Point3i start, Point3d direction, int edge, Point3i& hit);
    // The surface point whose geodesic distance from start along direction is width;
    // false when no edge lies ahead, it lies within 1 mm or the strip does not fit
    // before it.
    bool FindSurfacePointAtWidth(double width, Point3i start, Point3d direction, int edge, Point3i& out);
    // The edge's points moved into the sail by width (flat (x, z)); on the surface the
    // points that cannot be placed are left out.
    polyLine2d ProjectParallelPoints(int width, bool onSurface, EdgeEnum::EdgeType edge);
    // The same with the width going from width0 at the first point to width1 at the
    // last, inner points taking it by their place along a-b.
    polyLine2d ProjectParallelPoints(int width0, int width1, bool onSurface, EdgeEnum::EdgeType edge, Point2d a,
                                     Point2d b);
    // The sail's side-view outline: the foot back from the clew (its two points at the
    // tack left out), the luff, the head, the leech back to the clew.
    polyLine2d GetSailPerimeter();

private:
    // The edge's surface points and the factor that turns their normals into the sail.
    Point3i* SurfaceEdgePoints(EdgeEnum::EdgeType edge, int& n, double& side);

    int m_srcEdge = 0;
    int m_destEdge = 0;
    double m_srcPos = 0.0;
    double m_destPos = 0.0;
    int m_width0 = 100000;
    int m_widthEdge = EdgeEnum::Leech;
    bool m_byFinishedLengths = false;
    int m_width1 = 100000;
};
