// The lean copy of one bicubic patch: its sixteen control points in doubles and its
// side-view extents, evaluated by direct Bernstein sums. Built on the stack wherever many
// evaluations follow (areas, the surface's depth query, centre of effort, projection).
//
// P_(4r + c) is the point of row r (v direction, 0 at the bottom) and column c (u
// direction, 0 on the luff side), as CubicBezierPatch::GetControlsPointsFinal gives
// them; S(u, v) = sum B_c(u) B_r(v) P_(4r + c). The copy holds no reference to its
// patch and owns no memory.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CubicBezierPatch;

class CubicBezierPatchLean {
public:
    // A surface element for the centre of effort: triangle centroid and area.
    struct CentroidPoint {
        Point3d centroid;
        double area = 0.0;
    };

    CubicBezierPatchLean() = default;
    // The patch's control points and its outline box (zero until the patch has built
    // its outline).
    explicit CubicBezierPatchLean(CubicBezierPatch& patch);

    // Control points of the u-direction curve at v: Q_c = sum B_r(v) P_(4r + c).
    void Evaluate_U(double v, Point3d out[4]) const;
    // Control points of the v-direction curve at u: R_r = sum B_c(u) P_(4r + c).
    void Evaluate_V(double u, Point3d out[4]) const;
    Point3d EvaluateP3D(double u, double v) const;
    // EvaluateP3D rounded half up per coordinate.
    Point3i EvaluateP(double u, double v) const;
    // The patch itself within the margin [-0.1, 1.1] of both parameters; beyond it a
    // straight continuation with the slope of the last tenth of parameter.
    Point3d EvaluateP3DLinearBoundary(double u, double v) const;
    Point3d EvaluateP3DForProj(double u, double v) const { return EvaluateP3DLinearBoundary(u, v); }
    // dx/du and dz/dv.
    double GetXTangent(double u, double v) const;
    double GetZTangent(double u, double v) const;
    Point3d GetUTangent(double u, double v) const;
    Point3d GetVTangent(double u, double v) const;

    // Sample counts: a step h gives n = 1 - int(-1/h) samples at i/(n - 1), so every
    // grid reaches both ends (0.3 gives 0, 1/3, 2/3, 1). A step that is not positive and
    // finite, or one so fine that the grid would pass kMaxSamples a side, gives no array
    // (null) and counts 0.
    static constexpr int kMaxSamples = 2001;
    // new[] nu x nv points, element [i*nv + j] at (i/(nu - 1), j/(nv - 1)).
    Point3i* Evaluate(double hu, double hv, int& nu, int& nv) const;
    // new[] n points of the cubic p0 to p3.
    static Point3d* EvaluatePointsU(Point3d p0, Point3d p1, Point3d p2, Point3d p3, double step, int& n);
    // new[] n x n points, element [k*n + m] at u sample k and v sample m.
    Point3d* EvaluatePointsGrid(double step, int& n) const;
    // Area in square model units from two triangles per grid cell.
    double CalculateArea(double step) const;
    // Appends one element per triangle of CalculateArea, in the same order.
    void GetCentroidPoints(std::vector<CentroidPoint>& elements, double step) const;

    // Newton search for the patch point with p's x and z (at most 50 steps, done at a
    // residual of 2 units). x and z of p never change. With dist < 0 p.y is always
    // written; otherwise only when the residual is below dist, which then becomes the
    // residual (truncated). True when the residual is at most sqrt(8) units.
    bool PointAtXZ(Point3i& p, int& dist) const;
    bool PointAtXZ(Point3i& p) const;
    // (u, v) from p's position along the corner rows and columns, each in [0, 1].
    Point2d GetParamStartingGuess(Point3i& p) const;
    // Gauss-Newton projection of p onto the linearly extended patch from (u, v); u and v
    // receive the last parameters (unclamped), error the in-plane residual of the last
    // round. The result is the surface point rounded half up.
    Point3i ProjectPointOnSurface(Point3i p, double& u, double& v, double& error) const;

private:
    // One round of the projection from current towards target.
    void GetTangentPlaneDeltas(Point3d target, Point3d current, double u, double v, double& su, double& sv,
                               double& err) const;

    Point3d m_points[16];
    int m_minX = 0;
    int m_maxX = 0;
    int m_minZ = 0;
    int m_maxZ = 0;
};
