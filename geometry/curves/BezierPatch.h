// The Bezier patch of degree six bounded by four cubic curves: it fills its inner net
// from the boundaries alone so that it meets each boundary with a cross-boundary
// tangent blended from its two neighbours. Sail and hull patches are built through it
// and reduced to bicubic patches; the hull surfaces and the point-on-surface queries
// use it directly.
//
// Net N[k][l]: rows k = 0 (bottom) to 6 (top), points l = 0 (left) to 6 (right).
// S(s, t) = sum B6_k(t) B6_l(s) N[k][l], s along the rows (left to right), t along the
// columns (bottom to top); operations with two parameters take them as (s, t).
// Every curve or array this patch hands out is new and belongs to the caller: curves
// with delete, arrays with delete[]. The patch keeps no caches.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/curves/SexticBezierCurve.h"

#include <cstdio>
#include <vector>

class BezierCurve;

class BezierPatch {
public:
    // Raises the four curves and builds strips, inner points and net; the curves stay
    // the caller's.
    BezierPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right);
    BezierPatch(const BezierPatch& other) = default;
    BezierPatch& operator=(const BezierPatch& other) = default;
    ~BezierPatch() = default;

    // ---- The final net, as the bicubic reduction reads it. No range checks.
    // Net row k (0 bottom to 6 top) as a sextic running from left to right.
    const SexticBezierCurve& GetNetRow(int k) const { return m_net[k]; }
    const Point3i& GetNetPoint(int k, int l) const { return m_net[k].GetControlPoint(l); }

    // ---- Evaluation (BezierPatchEval.cpp).
    // Grid of (1 + trunc(1/ds)) x (1 + trunc(1/dt)) points, out[k*nt + m] at the k-th s
    // and m-th t sample; the samples are accumulated multiples of the steps, so the last
    // may stop just short of the edge. Null for a step that is not positive.
    Point3i* Evaluate(double ds, double dt) const;
    // Grid over a parameter window; both counts are written before the grid is filled.
    // A start beyond the patch gives an empty array and zero counts.
    Point3i* Evaluate(double s0, double ds, double t0, double dt, int* ns, int* nt) const;
    // New iso-curve t = const from the left to the right edge.
    SexticBezierCurve* Evaluate_U(double t) const;
    // New iso-curve s = const from the bottom to the top edge.
    SexticBezierCurve* Evaluate_V(double s) const;
    Point3i EvaluateP(double s, double t) const;

    // dS/ds (along the rows) and dS/dt, from the sextic iso-curves' integer tangents.
    Point3d GetNonNormalisedTangentT(double s, double t) const;
    Point3d GetNonNormalisedTangentS(double s, double t) const;
    // x of dS/ds.
    double GetXTangent(double s, double t) const;
    // z of dS/dt.
    double GetZTangent(double s, double t) const;
    // Unit vector of (dS/dt) x (dS/ds); not-a-number where that product is zero.
    Point3d GetSurfaceNormal(double s, double t) const;
    // Normals at the plain multiples of the steps, in the order of Evaluate(ds, dt).
    Point3d* GetSurfaceNormals(double ds, double dt) const;

    Point3i GetBottomLeft() const { return GetNetPoint(0, 0); }
    Point3i GetBottomRight() const { return GetNetPoint(0, 6); }
    Point3i GetTopLeft() const { return GetNetPoint(6, 0); }
    Point3i GetTopRight() const { return GetNetPoint(6, 6); }
    // New cubics reduced from net row 0, row 6, column 0 and column 6: only their
    // integer points are set, so a caller refreshes the double copies before it
    // evaluates single points.
    BezierCurve* GetBottom() const;
    BezierCurve* GetTop() const;
    BezierCurve* GetLeft() const;
    BezierCurve* GetRight() const;

    // ---- Queries (BezierPatchQuery.cpp).
    // Area in square model units from two triangles per cell of the step grid.
    double CalculateArea(double step) const;
    // The surface point above the side-view position (xz.x = x, xz.y = z), from the
    // flat-faced 21 x 21 grid; the corners and the bottom, right and top edges are never
    // found, nor a point more than 1 m (100000 units) from y = 0.
    bool FindPoint(Point2d xz, Point3i& out) const;
    // Whether (p.x, p.z) lies inside the quadrilateral of the four corners.
    bool InsideTest(const Point3i& p) const;
    // Depth search: writes p.y (never x or z) and returns true when the side-view
    // residual is at most sqrt(8) units. The depth is written when dist < 0 on entry, or
    // when the residual is below dist, which then becomes the residual (truncated).
    // The first form runs with dist = 10; the normal of the three-argument form is not
    // written; the five-argument form writes the unit normal and the final s and t.
    bool PointAtXZ(Point3i& p) const;
    bool PointAtXZ(Point3i& p, Point3d& n, int& dist) const;
    bool PointAtXZ(Point3i& p, Point3d& n, int& dist, double& s, double& t) const;

    // ---- Plane cuts (BezierPatchCut.cpp); the plane passes through p0 with normal n.
    // One cubic from the first to the second cut edge (visited left, top, right,
    // bottom); only out's integer points are written. False, out untouched, when fewer
    // than two corner chords are cut.
    bool PlaneIntersect(Point3i p0, Point3i n, BezierCurve& out) const;
    // The points where the plane meets the patch, in order along the cut, swept along
    // iso-curves at the step and completed with the edge crossings. *out receives a new
    // array of 1 + trunc(1/step) entries, of which the result counts those in use; 0
    // with *out untouched when fewer than two corner chords are cut.
    int PlaneIntersections(Point3i p0, Point3d n, double step, Point3i** out) const;
    int PlaneIntersections(Point3i p0, Point3i n, double step, Point3i** out) const;

    // ---- Transform, drawing and dumps (BezierPatchDraw.cpp).
    // The 49 net points about z by angles.z, then about x by angles.x, each stage
    // truncated toward zero; angles.y is not used. Boundary curves, strips and inner
    // curves stay as built.
    void RotatePatch(Point3d angles);
    // Wire frame of the 11 x 11 grid in the current colour.
    void DrawGL() const;
    // The net rows and columns as line strips; the argument is not used.
    void DrawMeshGL(int unused) const;
    // Net columns, x, y and z lines of "%8.4f " each; a null file writes nothing.
    void Dump(FILE* file) const;
    // The 36 points of the 0.2 grid, one "%8.4f %8.4f %8.4f" line each.
    void DumpMesh(FILE* file) const;

private:
    // Net column l (0 left to 6 right) as a sextic running from bottom to top.
    SexticBezierCurve NetColumn(int l) const;
    // The iso-curves as values, for the members that use them and drop them at once.
    SexticBezierCurve IsoCurveU(double t) const;
    SexticBezierCurve IsoCurveV(double s) const;
    // The depth search shared by the PointAtXZ forms; s and t receive the last
    // parameters.
    bool SearchXZ(Point3i& p, int& dist, double& s, double& t) const;
    // The Evaluate(ds, dt) grid, for the patch's own use: empty where Evaluate gives null.
    std::vector<Point3i> Grid(double ds, double dt) const;
    void build_off_boundary();
    void build_internal();
    void build_final();

    // The boundary curves raised to degree six.
    SexticBezierCurve m_bottom;
    SexticBezierCurve m_top;
    SexticBezierCurve m_left;
    SexticBezierCurve m_right;
    // Cross-boundary strips: entry k points from boundary point k into the patch.
    Point3d m_stripRight[7];  // A, along the right edge, bottom to top
    Point3d m_stripLeft[7];   // B, along the left edge, bottom to top
    Point3d m_stripTop[7];    // C, along the top edge, left to right
    Point3d m_stripBottom[7]; // D, along the bottom edge, left to right
    // Inner curve j holds net row 2 + j, columns 2 to 4, as its points 2 to 4.
    SexticBezierCurve m_inner[3];
    SexticBezierCurve m_net[7];
    // Kept for the exported layout; nothing fills it.
    MyMatrix m_matrix;
};
