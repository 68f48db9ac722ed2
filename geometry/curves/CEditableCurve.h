// A plane curve the user edits point by point in the design views: the foot and
// split-clew curves, mast bend curves, curved-cut offsets and section templates.
// x is the position along a length (rising from 0), y the offset there. It keeps its
// control points in archives and turns them on demand into Bezier forms in which the
// curve's x is the height z and its y the x, so that height queries give the offset.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Types.h"

class BezierChain;
class BezierChainD;
class BezierCurve;
class BezierCurveD;
class CArchive;
class CSailSection;

class CEditableCurve : public CObject {
    DECLARE_SERIAL(CEditableCurve)

public:
    CEditableCurve();
    CEditableCurve(Point2d* pts, int n);
    // An arch of five points over the length, as high as the section's camber
    // (percent of the length) at its middle.
    CEditableCurve(CSailSection* section, int length);
    // Copies take the points only: no name, no colour, no derived forms.
    explicit CEditableCurve(CEditableCurve* other);
    CEditableCurve(const CEditableCurve& other);
    CEditableCurve operator=(const CEditableCurve& other);
    ~CEditableCurve() override;

    // The point count and the points (x, y); name, colour and derived forms are not
    // stored. A loaded curve is dirty.
    void Serialize(CArchive& ar) override;

    int GetNumPoints() const { return numPoints; }
    // The curve's own array and count.
    Point2d* GetPoints(int& n) { n = numPoints; return points; }
    // (0, 0) for an index outside the points.
    Point2d GetPoint(int i) const;
    // The point in percent of the length (both coordinates).
    Point2d GetPointRelative(int i) const;
    // The last x truncated; 0 without points.
    int GetMaxLength() const;

    // Editing marks the curve dirty; none rebuilds. Relative values are in percent of
    // the current length.
    void SetPoints(Point2d* pts, int n, bool relative);
    void UpdatePoint(int i, Point2d p, bool relative, bool noSort, bool xOnly);
    // Only for points 1 .. n-1: the first point's offset stays. With scaleAll every
    // offset is scaled by the same factor as point i's.
    void UpdatePointY(int i, double y, bool relative, bool scaleAll);
    // Only for the inner points; the points are sorted by x afterwards.
    void UpdatePointX(int i, double x, bool relative);
    // Inserts p in x order (falling curves too); the first point of an empty curve is
    // stored without marking the curve dirty.
    void AddPoint(Point2d p);
    // An index outside the points removes the last one; an empty curve is left alone.
    void DeletePoint(int i);
    void StraightLine();
    // y_i = (y_(i-1) + 2 y_i + y_(i+1)) / 4 for the inner points, from the old values.
    void SmoothCurve();
    void SmoothCurve(int i);
    // To a new length; without a length to scale from, the points are spread evenly.
    // The last x becomes the length exactly.
    void Scale(double length, bool scaleY);
    // Negates every offset and rebuilds the forms at once.
    void Invert();

    void SetColor(COLORREF c) { colour = c; }
    COLORREF GetColor() const { return colour; }
    void SetName(const CString& n) { name = n; }
    CString GetName() const { return name; }
    bool IsDirty() const { return dirty; }

    // The derived forms, rebuilt first when the curve is dirty or the form is missing.
    // They stay the curve's and become invalid at the next rebuild.
    BezierChain* GetCurve();
    BezierChainD* GetCurveD();
    BezierChainD* GetCurveRelative();
    BezierCurve* GetSimpleCurve();
    BezierCurveD* GetSimpleCurveD();
    // Rebuilds the relative forms at every call (all forms when the curve is dirty).
    BezierCurveD* GetSimpleCurveRelative();

    // Largest offset of the chain through every point, which the built edge follows:
    // the single cubic keeps its handles on the lines from its ends through their
    // neighbours, so with those on the chord it stays straight however far the middle
    // point is raised.
    int GetMaxDepth();
    // One cubic through the ends of the chain and its deepest point (a quadratic raised
    // to a cubic, so its largest offset is that point's), rebuilt with the other forms;
    // it stays the curve's.
    BezierCurve* GetDepthCurve();
    // The offset at position x (0 outside the curve): integer, double and relative
    // (x and result in percent of the length).
    int GetYAt(double x);
    double GetYAtD(double x);
    double GetYAtRelative(double x);
    // Unit direction (along, offset) of the integer form at position x; (0, 0) where
    // the curve gives no direction.
    Point2d GetTangentAt(double x);
    // Sum of the distances from the double form's samples to the data polyline,
    // measured along the offset direction.
    double DistanceError(Point2d* data, int n);
    // Five control points placed on the data: its ends, and its crossings at half the
    // turning point, the turning point and halfway from there to the end.
    void FitCurveToPoints(Point2d* data, int n);
    // The 3D data unrolled into the plane of its chord first; side chooses the sign
    // of the offsets.
    void FitCurveToPoints(Point3d* data, int n, Point3d side);

private:
    double get_relative_scale_factor() const;
    void rebuild_all();
    void rebuild_bezierInt();
    void rebuild_bezierRelative();
    void rebuild_bezierD();
    void free_forms();
    void sort_points();
    void sort_points_fixed_ends();
    double find_turning_point(Point2d* data, int n);

    Point2d* points = nullptr;
    int numPoints = 0;
    // Not set by any constructor in the stored design; starts black here.
    COLORREF colour = 0;
    CString name;
    bool dirty = true;
    BezierChain* curve = nullptr;
    BezierChainD* curveRelative = nullptr;
    BezierChainD* curveD = nullptr;
    BezierCurve* simpleCurve = nullptr;
    BezierCurveD* simpleCurveRelative = nullptr;
    BezierCurveD* simpleCurveD = nullptr;
    BezierCurve* depthCurve = nullptr;
};
