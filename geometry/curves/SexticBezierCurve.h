// The Bezier curve of degree six on model-unit points: the patch bounded by four cubic
// curves raises its boundaries to this degree so that boundary and inner rows match,
// works on them, and reduces them back to cubics when it hands its edges on.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <cstdio>
#include <vector>

class BezierCurve;

class SexticBezierCurve {
public:
    // All points zero.
    SexticBezierCurve() = default;
    // Degree elevation of the cubic's integer points, each new point rounded.
    explicit SexticBezierCurve(BezierCurve* cubic);

    void SetControlPoints(const Point3i* p);
    // x, y, z of Q0 to Q6.
    void SetControlPoints(const int* v);
    // No range check.
    Point3i& GetControlPoint(int i) { return m_points[i]; }
    const Point3i& GetControlPoint(int i) const { return m_points[i]; }

    // A new cubic (delete) with the same ends and end directions; only its integer
    // points are set, its double copies stay zero until refreshed.
    BezierCurve* Reduce() const;

    // The sum over the seven terms in doubles, rounded once.
    Point3i Evaluate(double t) const;
    // A new array (delete[]) of trunc((t1 - t0)/step) + 1 samples at accumulated steps
    // from t0, without a last sample forced onto t1; each term is rounded before the
    // terms are added, so a sample can differ by a few units from Evaluate(t).
    Point3i* Evaluate(double t0, double t1, double step) const;
    // The same samples in a vector, for the library's own use.
    std::vector<Point3i> Sample(double t0, double t1, double step) const;
    Point3i TangentAt(double t) const;

    // Crossing with the plane through p with normal n; ends are accepted within 5 units.
    bool PlaneIntersectPoint(Point3i p, Point3d n, Point3i& out, double& t) const;

    // Point-wise sum of the control points.
    SexticBezierCurve operator+(const SexticBezierCurve& other) const;

    void DrawGL() const;
    void Dump(FILE* file) const;

private:
    // C(6, i) = 720/(i!(6 - i)!).
    static constexpr double kBinomial[7] = {1.0, 6.0, 15.0, 20.0, 15.0, 6.0, 1.0};

    Point3i m_points[7];
};
