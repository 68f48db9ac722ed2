// One section traced on a photograph of a sail: the traced points in the picture's
// plane from luff to leech, and the forward and aft cubic halves fitted to them (the
// first ends at the point of greatest depth). The sail's photograph records keep a
// list of these and derive design sections from their smoothed points.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point2d.h"
#include "platform/Object.h"

#include <vector>

class CArchive;

class SimpleSectionCurve : public CObject {
    DECLARE_SERIAL(SimpleSectionCurve)

public:
    // No points, both halves at the origin, not selected.
    SimpleSectionCurve();
    // The traced points; halves at the origin, not selected.
    explicit SimpleSectionCurve(const std::vector<Point2d>& pts);
    SimpleSectionCurve(const SimpleSectionCurve& other);
    SimpleSectionCurve& operator=(const SimpleSectionCurve& other);
    ~SimpleSectionCurve() override;

    // The points, both halves and the selection mark.
    void Copy(const SimpleSectionCurve& other);

    // Schema 1: the point count and the points (x, y), then the eight control points
    // of the two halves (x, y, z). The selection mark is not stored. A damaged or
    // unknown record raises the archive exception and leaves the curve as it was.
    void Serialize(CArchive& ar) override;

    BezierCurveD GetBezierCurve1() const { return m_curve1; }
    BezierCurveD GetBezierCurve2() const { return m_curve2; }
    void SetBezierCurve1(BezierCurveD curve);
    void SetBezierCurve2(BezierCurveD curve);

    // x and y of the forward half's first and last control points and of the aft
    // half's last one.
    Point2d GetStartPosition() const;
    Point2d GetMaxPosition() const;
    Point2d GetEndPosition() const;

    // With three points or more, a smooth chain through them sampled at t = 0, 0.1,
    // .., 1 on each span (11 points a span, the joints twice); else the points.
    std::vector<Point2d> GetSmoothPoints() const;

    const std::vector<Point2d>& GetPoints() const { return m_points; }
    // Inserts p into the segment it lies on within tol; false when none is that close.
    bool AddPoint(Point2d p, double tol);
    // Only inner points are removed: the ends of the trace stay.
    void DeletePoint(int i);

    bool GetSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

private:
    std::vector<Point2d> m_points;
    BezierCurveD m_curve1;
    BezierCurveD m_curve2;
    bool m_selected = false;
};
