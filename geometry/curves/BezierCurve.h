// The cubic Bezier curve on model-unit control points: the building block of the luff,
// leech, foot, section and seam curves and of every surface patch boundary.
//
// The four integer control points are the truth. Four double copies of them serve
// single-point evaluation, tangents and every search; they are refreshed only by the
// operations that say so (the setters, MakeStraightLine, ControlFromTangents, Split,
// the fits and the sampled Evaluate). straighten, reverse, split and writes through
// GetControlPoint change the integer points only, so a caller that evaluates single
// points after them first refreshes (SetControlPoints with the curve's own points).
// Parameter t runs from 0 at P0 to 1 at P3; tangents are dP/dt, not unit vectors.
// Integer results round half up, floor(v + 0.5), unless a member says otherwise.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/detail/CubicBernstein.h"
#include "platform/Assert.h"

#include <cstdio>
#include <vector>

class CDC;
class MeshWriter;
class SailSurface;
namespace Gdiplus {
class Color;
class Graphics;
}

class BezierCurve {
public:
    // All eight points zero.
    BezierCurve() = default;
    // The other curve's integer points, with fresh double copies.
    explicit BezierCurve(BezierCurve* other);
    // A zero curve, fitted to the samples when there are more than three (FitCurve).
    BezierCurve(const Point3i* pts, int n);

    void SetControlPoints(const Point3i p[4])
    {
        for (int i = 0; i < 4; ++i)
            m_points[i] = p[i];
        make_doubles();
    }
    // x, y, z of P0, P1, P2 and P3.
    void SetControlPoints(const int* v);
    // i must be 0 to 3.
    void SetControlPoint(int i, Point3i p);
    // i must be 0 to 3 (checked in Debug builds only); no refresh of the double copies.
    Point3i& GetControlPoint(int i)
    {
        QUORR_ASSERT(i >= 0 && i < 4);
        return m_points[i];
    }
    const Point3i& GetControlPoint(int i) const
    {
        QUORR_ASSERT(i >= 0 && i < 4);
        return m_points[i];
    }

    // Straight from a to b with the inner points at thirds of the chord, the thirds in
    // integer division (P2 = P0 + 2d, not P3 - d).
    void MakeStraightLine(Point3i a, Point3i b);
    // The same between the curve's own ends; integer points only.
    void straighten();
    // Runs the curve the other way; integer points only.
    void reverse();
    // P1 = start + T0/3 and P2 = end - T1/3, the thirds in integer division: the
    // tangents are derivatives, so a tangent of length L gives a handle of L/3.
    void ControlFromTangents(const Point3i& start, const Point3i& end, const Point3i& startTangent,
                             const Point3i& endTangent);
    // start, end, start tangent, end tangent as 12 integers.
    void ControlFromTangents(const int* v);

    Point3i Evaluate(double t) const { return Evaluate(cubicbernstein::PointWeights(t)); }
    // The point at the parameter whose weights these are: one set serves every curve
    // evaluated at that parameter.
    Point3i Evaluate(const cubicbernstein::Weights& w) const { return cubicbernstein::RoundedCombine(m_doubles, w); }
    // A new array (delete[]) of the samples from t0 to t1 at the step, always ending
    // with the point at t1: SampleCount(t0, t1, step) points. Refreshes the double
    // copies first.
    Point3i* Evaluate(double t0, double t1, double step);
    // How many points Evaluate(t0, t1, step) gives: floor((t1 - t0)/step + 0.5) + 1, at
    // least 2; 2 (the two ends) where no sampling exists: a step not above zero, t1
    // before t0, a count that is no number. A count beyond the int range saturates.
    static int SampleCount(double t0, double t1, double step);
    // The same samples in a vector, for the library's own use.
    std::vector<Point3i> Sample(double t0, double t1, double step);
    Point3i TangentAt(double t) const;

    // de Casteljau at t in doubles; both halves share the rounded middle point and get
    // fresh double copies.
    void Split(BezierCurve& left, BezierCurve& right, double t) const;
    // Halves at t = 0.5 in closed form; integer points of the halves only.
    void split(BezierCurve* left, BezierCurve* right) const;

    // Length of the 100-chord polyline of 101 samples.
    double Length();
    // Length from t = 0 to t by recursive subdivision.
    double Length(double t) const;
    // Length of the left piece of a Split at t, by its 100-chord polyline.
    double LengthQuick(double t) const;
    // The largest x of the 101 samples, ends included.
    int GetMaxDepth();
    void putPointsInFloatArray(float (&a)[4][3]) const;
    // The control points and the 21 samples as text; a null file writes nothing.
    void Dump(FILE* file);

    // ---- Searches and intersections (BezierCurveSearch.cpp). They read the double
    // ---- copies, round points to integers and return their last estimate when they
    // ---- run out of steps; only the plane crossings report failure.
    // The point whose x is x, by bisection; x must increase along the curve.
    Point3i SearchOnX(double x) const;
    double FindtAtX(int x) const;
    // Secant search on the rounded z; the first step may lie up to 0.05 beyond t = 1.
    double FindtAtZ(int z) const;
    // By x when the curve runs more along x than along z, else by z.
    double FindtAt(Point3i p) const;
    // Parameter at an arc length from P0, by the 100-chord length.
    double FindtAtLength(int length);
    // The point at a straight distance from p, walking from P0.
    Point3i FindPointDistance(Point3i p, int distance) const;
    // The point at a distance from p along the surface; t receives the parameter after
    // the last step; returns the remaining error in model units.
    int FindPointDistance(SailSurface* surface, Point3i p, int distance, Point3i& out, double& t) const;
    // The point equally far from a and b along the surface; returns the remaining
    // difference in model units.
    int FindEquiPoint(SailSurface* surface, Point3i a, Point3i b, Point3i& out, double& t) const;
    // Crossing with the plane through p with normal n. False when the chord P0-P3 does
    // not cross it or the bisection collapses; out and t are then undefined.
    bool PlaneIntersectPoint(Point3i p, Point3d n, Point3i& out, double& t) const;
    bool PlaneIntersectPoint(Point3i p, Point3i n, Point3i& out, double& t) const;
    bool PlaneIntersectPoint(Point3i p, Point3i n, Point3i& out) const;
    // Crossing with the plane through a that holds the segment a-b and the y
    // direction when a and b share their y; the plane is not bounded by a and b.
    bool SegmentIntersectPoint(Point3i a, Point3i b, Point3i& out) const;

    // ---- Drawing, from the 21 samples (BezierCurveDraw.cpp).
    void DrawGL(double yScale);
    void DrawMesh(MeshWriter& writer);
    // Side view on a device context: x negated when mirrored, device point
    // (floor(x*scale + origin.x + 10 + 0.5), floor(height + origin.y - 20 - z*scale + 0.5)).
    void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale, bool mirror);
    // Side view with GDI+ at ((x - origin.x)/scale, (origin.y - z)/scale), truncated.
    void DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror);

    // ---- Fitting to samples (BezierCurveFit.cpp). The first and last samples become
    // ---- P0 and P3; fewer than four samples leave the curve unchanged.
    // Handle lengths searched in the x-z plane; P1 and P2 truncated, with y = 0.
    void FitCurve(const Point3i* pts, int n);
    // Each (a, b) becomes the integer point (trunc(b), 0, trunc(a)), then FitCurve.
    void FitCurveYX(const Point2d* pts, int n);
    // The digitised-curve fitter in three dimensions; refreshes the double copies
    // whatever n is.
    void FitCurveXYZ(const Point3i* pts, int n);
    // Mean distance from the points to the 200-sample polyline of the curve; n >= 1.
    double DistanceError(const Point3i* pts, int n);

private:
    // Tolerance of the x search, in model units.
    static constexpr double BEZ_TOL = 1e-5;

    void make_doubles()
    {
        for (int i = 0; i < 4; ++i)
            m_doubles[i] = Point3d(m_points[i]);
    }
    // Control point i as its double copy rounds: the integer point itself while the copy
    // is fresh, without rounding it again.
    Point3i RoundedCopy(int i) const
    {
        const Point3d& d = m_doubles[i];
        const Point3i& p = m_points[i];
        return d.x == p.x && d.y == p.y && d.z == p.z ? p : Point3i(d);
    }
    double LengthRec(double t, double a, double b, int depth) const;
    bool IsFlatFast() const;

    Point3i m_points[4];
    Point3d m_doubles[4];
};
