// The bicubic Bezier patch of the sail surface: one quadrangle of the sail between two
// design sections and two vertical curves, with its evaluation, depth and area queries
// and its plane cuts.
//
// Sixteen integer control points in model units are the truth: P[i][j], row i = 0
// (bottom) to 3 (top), column j = 0 (left, luff side) to 3 (right). The surface point is
// S(s, t) = sum B_i(t) B_j(s) P[i][j]; s runs along the rows (left 0 to right 1), t up
// the columns (bottom 0 to top 1), and every two-parameter member takes (s, t).
//
// Every evaluation goes through the row and column curves, copies of the net that only
// Rebuild (and RotatePatch) refresh: after SetControlPoint, reverse or flipAboutY the
// iso-curves, EvaluateP, tangents and normals still show the old surface, while the two
// grid evaluations already sample the edited control rows. The iso-curves, tangents and
// searches write into the patch's scratch curves and edge slots, so even queries need
// the patch to themselves.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <cstdio>
#include <span>
#include <vector>

class BezierPatch;

class CubicBezierPatch {
public:
    // ---- Construction (CubicBezierPatch.cpp). The given curves and patches stay the
    // ---- caller's.
    // Bounded by four cubic curves: the corners and rows 0 and 3 come from the bottom
    // and top curves, the left and right curves give only their handle vectors; the
    // inner handles of rows 1 and 2 take the proportions of the bottom and top rows.
    CubicBezierPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right);
    // The bicubic reduction of a sextic-bounded patch's net.
    explicit CubicBezierPatch(BezierPatch* patch);
    // Sixteen points row by row, points[4i + j] = P[i][j], each rounded half up.
    explicit CubicBezierPatch(const Point3d* points);
    // The other patch's net with fresh curves; no outline until a query builds one.
    CubicBezierPatch(const CubicBezierPatch& other);
    // A deep copy as the copy constructor makes it: the patch never shares its curves.
    CubicBezierPatch& operator=(const CubicBezierPatch& other);
    ~CubicBezierPatch() = default;

    // Refreshes the row and column curves from the control rows.
    void Rebuild() { build_vert_and_horz_curves(); }

    // ---- Evaluation. Iso-curves belong to the patch and are overwritten by the next
    // ---- call of the same member; arrays are the caller's (delete[]).
    // The iso-curve t = const, from the left edge to the right edge.
    BezierCurve* Evaluate_U(double t);
    // The iso-curve s = const, from the bottom edge to the top edge.
    BezierCurve* Evaluate_V(double s);
    Point3i EvaluateP(double s, double t);
    // ns x nt points, out[k*nt + m] at the k-th s and m-th t sample, with
    // ns = 1 + trunc(1/ds): the samples are the first ns of the row sampling, so a step
    // that does not divide 1 may stop short of the far edge (0.4 gives 0, 0.4, 0.8).
    // Null for a step that is not positive and finite.
    Point3i* Evaluate(double ds, double dt);
    // The grid over the window from (s0, t0); the counts are written first. Null, with
    // both counts 0, for a step that is not positive and finite.
    Point3i* Evaluate(double s0, double ds, double t0, double dt, int* ns, int* nt);
    // Unit normals at the plain multiples (k*ds, m*dt) of the Evaluate(ds, dt) grid,
    // same count and order.
    Point3d* GetSurfaceNormals(double ds, double dt);

    // ---- Tangents and normal: derivatives of the integer iso-curves, unguarded (a zero
    // ---- divisor gives an infinity or not-a-number).
    // dS/ds.
    Point3d GetNonNormalisedTangentT(double s, double t);
    // dS/dt.
    Point3d GetNonNormalisedTangentS(double s, double t);
    Point3d GetTangentT(double s, double t);
    Point3d GetTangentS(double s, double t);
    double GetXTangent(double s, double t);
    double GetZTangentDT(double s, double t);
    // y/x of dS/ds.
    double GetYTangentDT(double s, double t);
    double GetXTangentDS(double s, double t);
    double GetZTangent(double s, double t);
    // y/z of dS/dt.
    double GetYTangentDS(double s, double t);
    // Unit vector of (dS/dt) x (dS/ds).
    Point3d GetSurfaceNormal(double s, double t);

    // ---- Control points, corners and edges.
    // (0, 0, 0) when row or col is outside 0 to 3.
    Point3i GetControlPoint(int row, int col) const;
    // Ignored outside 0 to 3; the row and column curves wait for Rebuild.
    void SetControlPoint(int row, int col, Point3i p);
    Point3i GetBottomLeft() const { return GetControlPoint(0, 0); }
    Point3i GetBottomRight() const { return GetControlPoint(0, 3); }
    Point3i GetTopLeft() const { return GetControlPoint(3, 0); }
    Point3i GetTopRight() const { return GetControlPoint(3, 3); }
    // The edge curves (column curves 0 and 3, row curves 3 and 0), also kept in the
    // patch's edge slots; they belong to the patch.
    BezierCurve* GetLeft();
    BezierCurve* GetRight();
    BezierCurve* GetTop();
    BezierCurve* GetBottom();
    void putPointsInFloatArray(float (&a)[4][4][3]) const;
    // out[4i + j] = P[i][j], sixteen entries: what the lean evaluation copy is made of.
    void GetControlsPointsFinal(Point3d* out) const;

    // ---- Transforms, drawing and dumps (CubicBezierPatchDraw.cpp for drawing).
    // About z by angles.z, then about x by angles.x, each coordinate truncated; drops
    // the outline and rebuilds the curves. angles.y is not used.
    void RotatePatch(Point3d angles);
    // Reverses every control row; curves wait for Rebuild.
    void reverse();
    // As reverse, and y negated.
    void flipAboutY();
    // The control net as line strips, y scaled.
    void DrawGL(double yScale);
    // The shaded patch from an 11 x 11 grid, its wire frame and its normals.
    void DrawMeshGL(int unused);
    // The net, column by column, x then y then z rows of "%8.4f ".
    void Dump(FILE* file);
    // The 36 points of the 0.2 grid, one "%8.4f %8.4f %8.4f" line each.
    void DumpMesh(FILE* file);

    // ---- Side-view queries (CubicBezierPatchQuery.cpp).
    // Whether (p.x, p.z) lies inside the outline; a point on it is outside.
    bool InsideTest(Point3i& p);
    // (minimum, maximum) of the outline's box; (0, 0) before the outline exists.
    Point2i GetMinmax_x() const;
    Point2i GetMinmax_z() const;
    // The surface point above (xz.x, xz.y) from the flat faces of a 21 x 21 grid; out is
    // untouched when no face holds the point.
    bool FindPoint(Point2d xz, Point3i& out);
    // Depth search: writes the surface's y at p's x and z into p.y (x and z stay).
    // True when the side-view residual is at most sqrt(8) units. With dist < 0 the
    // depth is always written; otherwise only when the residual beats dist, which then
    // becomes the residual. The depth may be written also on false.
    bool PointAtXZ(Point3i& p, Point3d& n, int& dist);
    // The second search (30 steps, started from the corner chords); also gives the unit
    // normal and the parameters.
    bool PointAtXZ(Point3i& p, Point3d& n, int& dist, double& s, double& t);
    bool PointAtXZ(Point3i& p);
    bool PointAtXZ(Point3i& p, int& dist);
    bool PointAtXZ(Point3i& p, Point3d& n);
    // Areas in square model units (1e-10 m2) from the triangles of the step grid.
    double CalculateArea(double step);
    // Area right of the side-view line a->b (below it when a->b runs towards larger x);
    // above is set when the whole patch lies on the other side.
    double CalculateAreaBelow(double step, Point3i a, Point3i b, bool& above);
    double CalculateAreaBelow(double step, Point3i* line, int n, bool& above);
    double CalculateAreaLeft(double step, Point3i a, Point3i b);

    // ---- Plane cuts (CubicBezierPatchCut.cpp); the plane runs through p0 with normal n.
    // One cubic across the patch between the first two cut edges (left, top, right,
    // bottom); only out's integer points are written. False, out untouched, when fewer
    // than two edges are cut.
    bool PlaneIntersect(Point3i p0, Point3i n, BezierCurve& out);
    // The points where the plane cuts the patch, swept along iso-curves at the step and
    // completed with edge points; *out receives a new array (delete[]) and the count is
    // returned. 0 with *out untouched when fewer than two corner chords are cut.
    int PlaneIntersections(Point3i p0, Point3d n, double step, Point3i** out);
    int PlaneIntersections(Point3i p0, Point3i n, double step, Point3i** out);

private:
    // The patch-list surface builds the outlines of its patches itself.
    friend class CubicBezierSurface;

    CubicBezierPatch();
    // The end of every constructor: no outline, fresh double copies, fresh curves.
    void finish_construction();
    void build_vert_and_horz_curves();
    void build_control_poly();
    // Drops the outline and everything derived from it.
    void drop_control_poly();
    // The share of a cut grid cell that counts towards an area.
    double get_fraction_below(Point2d, Point2d, Point2d, Point2d, Point2d, Point2d) const;
    // Fills out (ns x nt, column by column) with the grid from (s0, t0) at the steps.
    void sample_columns(double s0, double ds, int ns, double t0, double dt, int nt, std::span<Point3i> out);
    // The step grid of the areas with its size (n a side); empty when refused.
    std::vector<Point3i> area_grid(double step, int& n);
    // The two Evaluate grids, for the patch's own use: empty where Evaluate gives null.
    std::vector<Point3i> Grid(double ds, double dt);
    std::vector<Point3i> Grid(double s0, double ds, double t0, double dt, int* ns, int* nt);

    // Control rows: the truth of the patch.
    BezierCurve m_controlRows[4];
    // Copies of the control rows and the columns of the net, with fresh double copies;
    // every evaluation reads these.
    BezierCurve m_rowCurves[4];
    BezierCurve m_columnCurves[4];
    // Edge slots, pointing into the row and column curves; they own nothing.
    BezierCurve* m_left = nullptr;
    BezierCurve* m_right = nullptr;
    BezierCurve* m_top = nullptr;
    BezierCurve* m_bottom = nullptr;
    // Side-view control polygon (14 entries) and the 41-entry outline; empty until built.
    std::vector<Point2i> m_controlPoly;
    std::vector<Point2i> m_outline;
    // The outline's heights widened by a tenth of each bound.
    int m_lowZ = 0;
    int m_highZ = 0;
    // Box of the outline.
    int m_minX = 0;
    int m_maxX = 0;
    int m_minZ = 0;
    int m_maxZ = 0;
    // Results of Evaluate_U and Evaluate_V.
    BezierCurve m_sCurve;
    BezierCurve m_tCurve;
};
