// The cubic Bezier curve on double control points: section halves in any unit, fibre
// and tape paths, seam and reef shapes, arcs, and every curve the fits produce in
// doubles. The same operations as the model-unit cubic without rounding, plus adaptive
// sampling, a 2D line crossing, S-shape detection and removal, circular arcs, parallel
// copies and the parameter of greatest depth.
// Parameter t runs from 0 at P0 to 1 at P3; tangents are dP/dt, not unit vectors.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"

#include <cstdio>
#include <vector>

class CDC;

class BezierCurveD {
public:
    BezierCurveD() = default;
    // A zero curve, fitted to the samples when there are more than three (FitCurve).
    BezierCurveD(const Point3d* pts, int n);

    void SetControlPoints(const Point3d p[4]);
    // x, y, z of P0, P1, P2 and P3 as integers.
    void SetControlPoints(const int* v);
    // An index outside 0 to 3 is ignored.
    void SetControlPoint(int i, Point3d p);
    // No range check.
    Point3d& GetControlPoint(int i) { return m_points[i]; }
    const Point3d& GetControlPoint(int i) const { return m_points[i]; }
    void Scale(double f);
    // Each axis by its own factor.
    void Scale(Point3d f);

    // P1 = start + T0/3 and P2 = end - T1/3 (times the double third).
    void ControlFromTangents(const Point3d& start, const Point3d& end, const Point3d& startTangent,
                             const Point3d& endTangent);
    // start, end, start tangent, end tangent as 12 integers; the tangents are divided
    // by 3 in integer division first.
    void ControlFromTangents(const int* v);
    // Inner points at thirds of the chord between the curve's own ends.
    void MakeStraightLine();
    void MakeStraightLine(Point3d a, Point3d b);

    Point3d Evaluate(double t) const;
    // A new array (delete[]) of trunc((t1 - t0)/step) + 1 samples from t0, the last
    // replaced by the point at t1; a range shorter than one step gives the single point
    // at t1.
    Point3d* Evaluate(double t0, double t1, double step) const;
    // The same samples in a vector, for the library's own use.
    std::vector<Point3d> Sample(double t0, double t1, double step) const;
    // Adaptive sampling: pieces are halved until each is flat in the side view and
    // shorter than maxLength (0 means 10000); a new array of n points in parameter
    // order from P0 to P3. At most 65536 points (plus the ends of the pieces still
    // open then, one per halving): a longer curve is sampled coarser toward P3.
    Point3d* Evaluate(int& n, double maxLength) const;
    std::vector<Point3d> SampleAdaptive(double maxLength) const;
    Point3d TangentAt(double t) const;

    void Split(BezierCurveD& left, BezierCurveD& right, double t) const;
    // At t = 0.5.
    void Split(BezierCurveD& left, BezierCurveD& right) const;

    double Length() const;
    double Length(double t) const;

    // ---- Searches and intersections (BezierCurveDSearch.cpp).
    // Bisections to within 1e-6 of the target; x and z searches assume the coordinate
    // rises along the curve, FindtAtX and FindtAtY follow the direction of P0 to P3.
    Point3d SearchOnX(double x) const;
    double FindtAtX(double x) const;
    double FindtAtY(double y) const;
    double FindtAtZ(double z) const;
    // By x when the chord runs more along x than along y, else by y.
    double FindtAt2D(Point2d p) const;
    // Crossing with the plane through p with normal n; out and t are undefined on false.
    bool PlaneIntersectPoint(Point3d p, Point3d n, Point3d& out, double& t) const;
    // The plane through a with normal (a.z - b.z, b.y - a.y, b.x - a.x).
    bool PlaneIntersectPoint(Point3d a, Point3d b, Point3d& out) const;
    // Crossing of the curve's x-y projection with the segment a-b.
    bool LineIntersectPoint(Point2d a, Point2d b, Point2d& out, double& t) const;

    // ---- Shape (BezierCurveDShape.cpp).
    // True when the side-view curve crosses the segment between its inner points.
    bool IsSShapeXZ() const;
    // Moves one inner point onto the line from its far end through the other inner
    // point, keeping its distance from its own end.
    void RemoveSXZ();
    // A circular arc of the given depth from a to b, its handles parallel to x-z.
    void MakeBezierArc(Point3d a, Point3d b, double depth);
    // The other curve's shape on this curve's chord length, the chord turned parallel
    // to the other's in the side view; from P0 when keepStart, else from P3.
    void MakeParallel(BezierCurveD other, bool keepStart);
    // Parameter of the side-view point farthest from the chord; 0 when none.
    double ComputeMaxDepthParamXZ() const;
    // Parameter of the highest of 999 samples above P0; 0 when none is higher.
    double FindMaxZ() const;

    // ---- Drawing and dumps, from the 21 samples.
    void DrawGL() const;
    void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale) const;
    void Dump(FILE* file) const;

    // ---- Fitting (BezierCurveDFit.cpp). The first and last samples become P0 and P3;
    // ---- fewer than four samples leave the curve unchanged.
    // Free control-value search in x-z; P1, P2 with y = 0.
    void FitCurve(const Point3d* pts, int n);
    // Digitised-curve fit in x-z with both end tangents from the data.
    void FitCurveGG(const Point3d* pts, int n);
    // The same arriving level at the end; the third argument is not used.
    void FitCurveSectionFwd(const Point3d* pts, int n, double ignored);
    // The same leaving level at the start; the third argument is not used.
    void FitCurveSectionAft(const Point3d* pts, int n, double ignored);
    // Handle-length search in three dimensions.
    void FitCurveXYZ(const Point3d* pts, int n);
    // Sum of the distances from sample i to the curve point at i/(n - 1); n >= 2.
    double DistanceError(const Point3d* pts, int n) const;

private:
    // Tolerance of the coordinate searches and the length recursion.
    static constexpr double BEZ_TOL = 1e-6;

    void split(BezierCurveD& left, BezierCurveD& right) const;
    double LengthRec(double t, double a, double b, int depth) const;
    double LengthWhole(int depth) const;
    bool IsFlat() const;
    bool IsFlatXZ() const;
    double FindtAtAxis(double target, int axis, bool rising) const;

    Point3d m_points[4];
};
