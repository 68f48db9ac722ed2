// A rational B-spline curve, as DXF spline entities and the photo-shape tool's traced
// lines give it: homogeneous control points and float knots, evaluated through the
// polynomial basis of geometry/NURBSBasis.h, with its archive form and a few measures.
#pragma once

#include "geometry/detail/NURBSBasis.h"
#include "geometry/Point3d.h"
#include "geometry/Point4d.h"
#include "geometry/colourRef.h"
#include "platform/Object.h"

#include <vector>

class CArchive;
class MyMatrix;

class CNURBSCurve : public CObject {
    DECLARE_SERIAL(CNURBSCurve)

public:
    // Empty, all counts 0, colour (0.3, 0.1, 0.8, 0.45).
    CNURBSCurve();
    CNURBSCurve(const CNURBSCurve& other) = default;
    CNURBSCurve& operator=(const CNURBSCurve& other) = default;
    ~CNURBSCurve() override;

    // n homogeneous control points (w X, w Y, w Z, w) and n + degree + 1 knots, or the
    // default knots for a null pointer. Arguments that cannot make a curve (a negative
    // count, a degree outside 0 .. nurbsbasis::kMaxDegree, no control points for a
    // positive count) leave the curve as it was.
    void Init(const Point4d* cp, int degree, int n, const float* knots);
    // The same with the control points as 4n doubles, x, y, z, w per point.
    void Init(const double* cp, int degree, int n, const float* knots);

    // Count, degree, the control points and the knots (both counted), the colour.
    // Loading replaces the curve only when the stored counts agree with each other.
    void Serialize(CArchive& ar) override;

    // The point at unit parameter u in [0, 1]; (0, 0, 0) for a curve with fewer
    // control points than its order.
    Point3d Evaluate(double u) const;
    // With the first derivative with respect to the knot parameter in d.
    Point3d Evaluate(double u, Point3d& d) const;

    // Length of the control polygon over all four stored components.
    double GetLength() const;
    // Componentwise extremes of the control points divided by their weights;
    // (2147483647, ...) and (-2147483648, ...) without control points.
    Point3d GetBBmin() const;
    Point3d GetBBmax() const;

    // Transforms the control points as MyMatrix * Point3d does (3x3 linear, 4x4 affine,
    // other sizes give zero). The translation of an affine matrix is weighted, so a
    // rational curve moves whole.
    void RotateCP(MyMatrix& m);

    void SetColour(double r, double g, double b, double a);
    const colourRef& GetColour() const { return colour; }

    int GetDegree() const { return degree; }
    int GetOrder() const { return order; }
    int GetNumControlPoints() const { return controlPointCount; }
    int GetNumKnots() const { return knotCount; }
    int GetNumNonEmptySpans() const { return nonEmptySpans; }
    const std::vector<Point4d>& GetControlPoints() const { return controlPoints; }
    const std::vector<float>& GetKnots() const { return knots; }

    // The surface queries with the curve standing in for a surface whose second
    // parameter plays no part (the curve has no slope across it).
    bool PointAtXZ(Point3d& p) const;
    bool PointAtX(Point3d& p, double u) const;
    bool PointAtZ(Point3d& p, double u) const;
    bool GetOffset(Point3d& p) const { return PointAtXZ(p); }
    Point3d* GetSurfacePoints(Point3d a, Point3d b, int n) const;
    Point3d* GetSurfacePoints(Point3d a, Point3d b, int n, double u) const;
    Point3d* GetVerticalSurfacePoints(Point3d a, Point3d b, int n, double u) const;
    Point3d* GetMesh(int nAcross, int nUp) const;
    // n points at u = 0 .. 1; no array for n < 2.
    Point3d* EvaluateRight(int n) const;
    // n copies of the point at u = 0, respectively u = 1; no array for n < 2.
    Point3d* EvaluateBase(int n) const;
    Point3d* EvaluateTop(int n) const;

private:
    void SetTessellations(int n);
    void TessellateSurface(int n);
    int GetUKnotSpan(double t) const;
    int IndexToSpan(double i) const;
    void RebuildBasis();
    bool CanEvaluate() const { return !coefficients.empty(); }
    // The sum of basis-weighted control points over span s, and of their derivatives.
    void WeightedSums(int span, const float* N, const float* dN, Point4d& A, Point4d& D) const;

    std::vector<Point3d> tessellatedPoints;
    std::vector<Point4d> controlPoints;
    std::vector<float> coefficients;
    std::vector<float> knots;
    nurbsbasis::SampleTable samples;
    int degree = 0;
    int order = 0;
    int knotCount = 0;
    int controlPointCount = 0;
    int nonEmptySpans = 0;
    int tessellations = 0;
    // The sample tables hold the current knots; cleared by every change of knots or
    // degree, so that the tables are never read with another order.
    bool samplesCurrent = false;
    colourRef colour;
};
