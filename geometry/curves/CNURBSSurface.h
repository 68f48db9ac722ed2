// A rational B-spline surface, as IGES files and imported hulls and sails give it: a
// net of homogeneous control points with float knots in each direction. It evaluates,
// tessellates into points and unit normals, finds surface points at a given x and z,
// samples edges and meshes, measures area and luff length, moves its control net,
// draws itself and keeps its archive form. For sails u runs from the foot (0) to the
// head (1) and v from the luff (0) to the leech (1).
#pragma once

#include "geometry/detail/NURBSBasis.h"
#include "geometry/Point3d.h"
#include "geometry/Point4d.h"
#include "geometry/colourRef.h"
#include "platform/Object.h"

#include <vector>

class CArchive;
class MyMatrix;

class CNURBSSurface : public CObject {
    DECLARE_SERIAL(CNURBSSurface)

public:
    // Empty, colour (0.3, 0.1, 0.8, 0.45).
    CNURBSSurface();
    CNURBSSurface(const CNURBSSurface& other) = default;
    CNURBSSurface& operator=(const CNURBSSurface& other) = default;
    ~CNURBSSurface() override;

    // nU x nV homogeneous control points (w X, w Y, w Z, w), the point of u-index i and
    // v-index j at i nV + j; nU + pU + 1 u knots and nV + pV + 1 v knots, or the default
    // knots for a null pointer. Arguments that cannot make a surface (negative counts, a
    // degree outside 0 .. nurbsbasis::kMaxDegree, no control points for a positive
    // count) leave the surface as it was.
    void Init(const Point4d* cp, int pU, int pV, int nU, int nV, const float* uKnots, const float* vKnots);
    // The same with the control points as 4 nU nV doubles, x, y, z, w per point.
    void Init(const double* cp, int pU, int pV, int nU, int nV, const float* uKnots, const float* vKnots);

    // Counts, degrees, control points and knots (each counted), the colour (read from
    // schema 2 on). Loading replaces the surface only when the stored counts agree.
    void Serialize(CArchive& ar) override;

    // The point at unit parameters (u, v); (0, 0, 0) while a direction has fewer control
    // points than its order.
    Point3d Evaluate(double u, double v) const;
    // With the first derivatives with respect to the u and v knot parameters.
    Point3d Evaluate(double u, double v, Point3d& Cu, Point3d& Cv) const;

    // (nu + 1) x (nv + 1) points and unit normals, u samples outer. Counts below 1 are
    // ignored. Where the surface gives no normal (a collapsed edge such as the head of a
    // triangular sail) the normal of the nearest sample along u that has one is used.
    void TessellateSurface(int nu, int nv);
    const std::vector<Point3d>& GetTessellatedPoints() const { return tessellatedPoints; }
    const std::vector<Point3d>& GetTessellatedNormals() const { return tessellatedNormals; }
    int GetTessellationsU() const { return tessellationsU; }
    int GetTessellationsV() const { return tessellationsV; }

    // The surface point with p's x and z: writes p.y; true when found within 1e-4.
    bool PointAtXZ(Point3d& p) const;
    // On the iso-line of u, with p's x: writes p.y and p.z.
    bool PointAtX(Point3d& p, double u) const;
    // On the iso-line of v, with p's z: writes p.x and p.y.
    bool PointAtZ(Point3d& p, double v) const;
    bool GetOffset(Point3d& p) const { return PointAtXZ(p); }

    // n points from a to b (as given), stepped in x and z and completed by PointAtXZ;
    // stepped in x on the iso-line u; stepped in z on the iso-line v. Null for n < 2.
    Point3d* GetSurfacePoints(Point3d a, Point3d b, int n) const;
    Point3d* GetSurfacePoints(Point3d a, Point3d b, int n, double u) const;
    Point3d* GetVerticalSurfacePoints(Point3d a, Point3d b, int n, double v) const;
    // nUp rows of nAcross points, row k at k nAcross, from the foot up and from the
    // luff to the leech; null when either count is below 2.
    Point3d* GetMesh(int nAcross, int nUp) const;

    // n points along the luff (v = 0), the leech (v = 1), the foot (u = 0) or the head
    // (u = 1) at even parameter steps; no array for n < 2.
    Point3d* EvaluateLeft(int n) const;
    Point3d* EvaluateRight(int n) const;
    Point3d* EvaluateBase(int n) const;
    Point3d* EvaluateTop(int n) const;

    Point3d GetTack() const;
    Point3d GetClew() const;
    Point3d GetHeadFwd() const;
    Point3d GetHeadAft() const;

    // Polyline length of EvaluateLeft(100).
    double GetLuffCurveLength() const;
    // Area of a 20 x 20 tessellation of a working copy; this surface's tessellation is
    // left alone.
    double GetSurfaceArea() const;

    // Control-net transforms. A stored point is (w X, w Y, w Z, w), so translations are
    // weighted by w: a rational surface then moves whole, and one with unit weights
    // moves exactly as its stored coordinates do.
    void RotateCP(MyMatrix& m);
    void RotateCP(double angle, Point3d direction, Point3d origin);
    void MoveCP(Point3d d);

    void SetColour(colourRef c) { colour = c; }
    void SetColour(double r, double g, double b, double a);
    colourRef& GetColour() { return colour; }

    int GetDegreeU() const { return degreeU; }
    int GetDegreeV() const { return degreeV; }
    int GetNumControlPointsU() const { return controlPointCountU; }
    int GetNumControlPointsV() const { return controlPointCountV; }
    int GetNumNonEmptySpansU() const { return nonEmptySpansU; }
    int GetNumNonEmptySpansV() const { return nonEmptySpansV; }
    const std::vector<Point4d>& GetControlPoints() const { return controlPoints; }
    const std::vector<float>& GetUKnots() const { return uKnots; }
    const std::vector<float>& GetVKnots() const { return vKnots; }

    // The last tessellation as quad strips along v, one per u step, in the surface
    // colour through colour-material; with the control points as dots, each u-row of the
    // net in its own random colour. Nothing before the first tessellation.
    void DrawGL(bool showControlPoints, bool wireframe);
    // Through the GLU NURBS renderer, sampled at the tessellation counts per unit of
    // knot parameter.
    void DrawGLU();

private:
    void SetTessellations(int nu, int nv);
    int GetUKnotSpan(double t) const;
    int GetVKnotSpan(double t) const;
    void RebuildBasis();
    bool CanEvaluate() const { return !uCoefficients.empty() && !vCoefficients.empty(); }
    const Point4d& ControlPoint(int i, int j) const
    {
        return controlPoints[static_cast<size_t>(i) * static_cast<size_t>(controlPointCountV) + j];
    }
    // S_k and T_k: the u-weighted sums of the control-point column of each v basis
    // function on the spans (su, sv).
    void PartialSums(int su, int sv, const float* Nu, const float* dNu, Point4d* S, Point4d* T) const;
    // The point and derivatives from the partial sums and the v basis.
    Point3d Combine(const Point4d* S, const Point4d* T, const float* Nv, const float* dNv, Point3d& Cu,
                    Point3d& Cv) const;
    void FillMissingNormals(const std::vector<bool>& missing);

    std::vector<Point3d> tessellatedPoints;
    std::vector<Point3d> tessellatedNormals;
    std::vector<Point4d> controlPoints;
    std::vector<float> uCoefficients;
    std::vector<float> vCoefficients;
    std::vector<float> uKnots;
    std::vector<float> vKnots;
    nurbsbasis::SampleTable uSamples;
    nurbsbasis::SampleTable vSamples;
    int degreeU = 0;
    int degreeV = 0;
    int orderU = 0;
    int orderV = 0;
    int knotCountU = 0;
    int knotCountV = 0;
    int controlPointCountU = 0;
    int controlPointCountV = 0;
    int nonEmptySpansU = 0;
    int nonEmptySpansV = 0;
    int tessellationsU = 0;
    int tessellationsV = 0;
    // The sample tables hold the current knots and degrees; cleared by every change of
    // them, so that the tables are never read with another order.
    bool samplesCurrent = false;
    colourRef colour;
};
