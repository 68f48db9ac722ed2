// The outline of a sun cover: from a position on one sail edge to a position on
// another, as a parallel line or a spline through control points, and its width.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "patches/COutline.h"

#include <vector>

class CUVCoverOutline : public COutline {
    DECLARE_SERIAL(CUVCoverOutline)
public:
    CUVCoverOutline() = default;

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
    void SetWidths(int w0, int w1) { m_width0 = w0; m_width1 = w1; }
    int GetWidthEdge() const { return m_widthEdge; }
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

private:
    int m_srcEdge = 0;
    int m_destEdge = 0;
    double m_srcPos = 0.0;
    double m_destPos = 0.0;
    int m_width0 = 0;
    int m_widthEdge = 0;
    bool m_byFinishedLengths = false;
    int m_width1 = 0;
};
