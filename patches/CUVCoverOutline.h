// The outline of a sun cover: from a position on one sail edge to a position on
// another, as a parallel line or a spline through control points, and its width.
#pragma once

#include "geometry/Point2d.h"
#include "platform/Object.h"

#include <vector>

class CUVCoverOutline : public CObject {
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
    }
    bool GetSpline() const { return m_spline; }
    void SetSpline(bool on) { m_spline = on; }
    std::vector<Point2d>& GetControlPoints() { return m_controlPoints; }
    int GetWidth0() const { return m_width0; }
    int GetWidth1() const { return m_width1; }
    void SetWidths(int w0, int w1) { m_width0 = w0; m_width1 = w1; }
    int GetWidthEdge() const { return m_widthEdge; }
    void SetWidthEdge(int e) { m_widthEdge = e; }
    bool GetByFinishedLengths() const { return m_byFinishedLengths; }
    void SetByFinishedLengths(bool on) { m_byFinishedLengths = on; }

private:
    int m_srcEdge = 0;
    int m_destEdge = 0;
    double m_srcPos = 0.0;
    double m_destPos = 0.0;
    bool m_spline = false;
    Point2d m_base[2];
    std::vector<Point2d> m_controlPoints;
    int m_width0 = 0;
    int m_widthEdge = 0;
    bool m_byFinishedLengths = false;
    int m_width1 = 0;
};
