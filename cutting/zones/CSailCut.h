// A line along which the sail is divided: its two end points in the frame of the zone
// or panel that owns it, and how it runs over the surface between them (a geodesic, a
// curve of given depth, the user's custom curve, a cubic Bezier or a depth function).
#pragma once

#include "geometry/curves/CEditableCurve.h"
#include "geometry/Point2d.h"
#include "platform/Object.h"

#include <vector>

class CArchive;

class CSailCut : public CObject {
    DECLARE_SERIAL(CSailCut)
public:
    // End points 0, default curves.
    CSailCut();
    CSailCut(double top, double bottom, double left, double right);
    // Copies the end points, the Bezier form and the depth function; the depth curve
    // and the custom curve take their defaults.
    CSailCut(const CSailCut& other);
    // Copies everything.
    CSailCut& operator=(const CSailCut& other);
    ~CSailCut() override = default;

    // Schema 5, read back to schema 1: the end points, the depth curve with the two
    // handles, the custom curve, the Bezier flag, then the mid handle length before the
    // mid point. The depth function is never stored. Fields an older schema lacks keep
    // their values, but records of schemas 2 and 3 load with the default handles
    // whatever they hold. A record that fails part way leaves the cut as it was.
    void Serialize(CArchive& ar) override;

    // The curve description back to its defaults; end points and depth-function
    // points stay.
    void InitCurvesDefault();
    // Everything but the four end coordinates.
    void CopyCurveData(const CSailCut& other);

    // The first end point (top, left) and the second (bottom, right).
    Point2d GetTopLeft() const { return Point2d(m_top, m_left); }
    Point2d GetBottomRight() const { return Point2d(m_bottom, m_right); }
    void SetTopLeft(Point2d p)
    {
        m_top = p.x;
        m_left = p.y;
    }
    void SetBottomRight(Point2d p)
    {
        m_bottom = p.x;
        m_right = p.y;
    }
    double GetTop() const { return m_top; }
    double GetBottom() const { return m_bottom; }
    double GetLeft() const { return m_left; }
    double GetRight() const { return m_right; }
    void SetTop(double v) { m_top = v; }
    void SetBottom(double v) { m_bottom = v; }
    void SetLeft(double v) { m_left = v; }
    void SetRight(double v) { m_right = v; }

    bool IsUserCurved() const { return m_userCurved; }
    void SetUserCurved(bool on) { m_userCurved = on; }
    double GetDepth() const { return m_depth; }
    void SetDepth(double d) { m_depth = d; }
    double GetPosition() const { return m_position; }
    void SetPosition(double p) { m_position = p; }
    bool IsUserCustomCurved() const { return m_userCustomCurved; }
    void SetUserCustomCurved(bool on) { m_userCustomCurved = on; }
    CEditableCurve& GetCustomCurve() { return m_customCurve; }
    const CEditableCurve& GetCustomCurve() const { return m_customCurve; }
    bool IsBezierCurved() const { return m_bezierCurved; }
    void SetBezierCurved(bool on) { m_bezierCurved = on; }
    Point2d GetT1() const { return m_t1; }
    void SetT1(Point2d p) { m_t1 = p; }
    Point2d GetT2() const { return m_t2; }
    void SetT2(Point2d p) { m_t2 = p; }
    Point2d GetBezierMidPoint() const { return m_bezierMid; }
    void SetBezierMidPoint(Point2d p) { m_bezierMid = p; }
    double GetBezierMidHandleLength() const { return m_bezierMidHandle; }
    void SetBezierMidHandleLength(double l) { m_bezierMidHandle = l; }
    // (fraction of the chord, depth in model units) by ascending fraction.
    std::vector<Point2d> GetDepthFunction() const { return m_depthFunction; }
    void SetDepthFunction(std::vector<Point2d> f) { m_depthFunction = std::move(f); }
    bool GetUsesDepthFunction() const { return m_usesDepthFunction; }
    void SetUsesDepthFunction(bool on) { m_usesDepthFunction = on; }
    // The depth function's depth at t, interpolated along the segment whose x range
    // holds t (first x inclusive, next x exclusive); 0 outside [first x, last x) and
    // with fewer than two points.
    double GetDepthFromDepthFunctionAtT(double t) const;

    // The order of cuts by their second end point: a cut on the bottom edge lies above
    // one further up it, and above one ending on the left edge; a cut ending on the
    // right edge lies above one ending on the bottom edge.
    bool gt_vert(const CSailCut& other) const;

protected:
    // The depth curve with its two handles (schemas above 1) and the custom curve (above
    // 2), which the cut's record and the seam's hold alike.
    void StoreCurveItems(CArchive& ar);
    void LoadCurveItems(CArchive& ar, UINT schema);

private:
    // The part of the curve description that every copy takes.
    void CopyBezierAndDepthFunction(const CSailCut& other);

    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_left = 0.0;
    double m_right = 0.0;
    bool m_userCurved = false;
    double m_depth = 0.0;
    double m_position = 0.5;
    bool m_userCustomCurved = false;
    CEditableCurve m_customCurve;
    bool m_bezierCurved = false;
    Point2d m_t1{0.2, 0.05};
    Point2d m_t2{0.8, 0.05};
    Point2d m_bezierMid{0.5, 0.05};
    double m_bezierMidHandle = 0.15;
    std::vector<Point2d> m_depthFunction;
    bool m_usesDepthFunction = false;
};
