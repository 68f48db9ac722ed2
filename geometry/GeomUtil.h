// The static geometry toolbox over points and heap point arrays that every subsystem
// calls: distances, intersections, projections, polyline measures, resampling,
// clipping, smoothing and interpolation, unit conversion.
//
// Arrays are passed as a pointer and an int count. An operation returning a new
// array allocates it with array new and hands its count back through an int&; an
// empty result is still an allocated array. An operation taking T** and int&
// replaces the caller's array. "Not found" is a false result, the zero point, null,
// 0, -1 or the largest double, as each operation says.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <cstdio>
#include <vector>

class GeomUtil {
public:
    // ---- Lines, planes, rays and triangles; arcs, ovals and section shapes; laying
    // ---- 3D polylines flat (GeomUtilLines.cpp, GeomUtilShapes.cpp)
    // [section: lines]
    // Segments run from a to b; t is the parameter of a + t*(b - a). XZ forms work in
    // the side view (x, z). Integer results round half up, floor(v + 0.5), unless a
    // member says otherwise. Tolerances are fixed absolute constants (see
    // GeomUtilLines.cpp); callers rely on their exact values.

    // Closest points, projections and parameters. A zero-length segment a-b has no
    // direction: these answer a (distance to a, parameter 0).
    static Point3i FindClosestPointOnLine(const Point3i& a, const Point3i& b, const Point3i& p);
    static Point3d FindClosestPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p);
    static Point2d FindClosestPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p);
    // t receives the unclamped parameter.
    static Point3i FindClosestPointOnLine(const Point3i& a, const Point3i& b, const Point3i& p, double& t);
    static Point3d FindClosestPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p, double& t);
    static Point2d FindClosestPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p, double& t);
    // Distance to the segment.
    static double LinePointDistance(const Point2d& a, const Point2d& b, const Point2d& p);
    static double LinePointDistance(const Point3d& a, const Point3d& b, const Point3d& p);
    // Distance to the infinite line through a and b.
    static double LinePointDistanceProjected(const Point2d& a, const Point2d& b, const Point2d& p);
    static Point2d ProjectPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p);
    static Point3d ProjectPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p);
    static double GetTParamAt(const Point2d& a, const Point2d& b, const Point2d& p);
    // a + (b - a)*f.
    static Point3i PointOnVector(const Point3i& a, const Point3i& b, double f);
    static Point3d PointOnVector(const Point3d& a, const Point3d& b, double f);
    // The point at distance len from b back toward a (beyond a when len > |b - a|).
    static Point3i PointOnVectorLen(const Point3i& a, const Point3i& b, double len);
    static Point3d PointOnVectorLen(const Point3d& a, const Point3d& b, double len);
    static Point2d PointOnVectorLen(const Point2d& a, const Point2d& b, double len);
    // Point i of n evenly spaced from a to b (a when n < 2).
    static Point3d interp(const Point3d& a, const Point3d& b, int i, int n);
    static Point3d interp_along(const Point3d& a, const Point3d& b, const Point3d& dir, double t);

    // Segments and lines in 2D: 0 no intersection, 1 one point, 2 collinear overlap
    // (out = the end of the overlap farthest along c->d).
    static int LineLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out);
    static int LineProjectedLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                          Point2d& out);
    static int LineLineProjectedIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                          Point2d& out);
    // out always receives the rounded crossing of the double form, (0, 0) when none.
    static int LineLineIntersect(const Point2i& a, const Point2i& b, const Point2i& c, const Point2i& d, Point2i& out);
    // y interpolated along a-b; out untouched on false.
    static bool LineLineIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                    Point3i& out);
    static bool LineLineIntersectXZ(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                    Point3d& out);
    // out is always written, with y = 0.
    static int LineLineProjectedIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                            Point3i& out);
    static int LineLineProjectedIntersectXZ(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                            Point3d& out);
    // Whether p, known to lie on the line through a and b, lies on the closed segment.
    static bool inSegment(const Point2d& p, const Point2d& a, const Point2d& b);
    static bool InSegmentXZ(const Point3i& p, const Point3i& a, const Point3i& b);
    // How many of the four side-view edges of rect the segment meets (corners count twice).
    static int RectLineIntersect(const Point3i& a, const Point3i& b, const Point3i* rect);

    // Rays start at a and run through b. out is written whatever the result.
    static bool RayLineProjectedIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                          Point2d& out);
    static bool RayLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out);
    static bool RayRayIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out);
    static bool RayLineProjectedIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                            Point3i& out);
    static bool RayLineIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                   Point3i& out);
    static bool RayRayIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                  Point3i& out);

    // Segments and planes (plane through p with normal n). The acceptance windows of
    // the parameter differ by form and are part of each contract.
    static bool LinePlaneIntersect(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& n,
                                   Point3d& out);
    static bool LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3i& n,
                                   Point3i& out);
    // out is written whenever the segment is not parallel, also when false is returned.
    static bool LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n,
                                   Point3i& out);
    // The vertical plane through the side-view line p0-p1 ((x, z) held as a Point2d).
    static bool LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point2d& p0, const Point2d& p1,
                                   Point3i& out);
    static bool LinePlaneIntersect(const Point3d& a, const Point3d& b, const Point2d& p0, const Point2d& p1,
                                   Point3d& out);
    // The infinite line through a and b; false only when it is parallel to the plane.
    static bool ProjectedLinePlaneIntersect(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& n,
                                            Point3d& out);
    static bool ProjectedLinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n,
                                            Point3i& out);
    static bool CutAtX(const Point3i& a, const Point3i& b, int x, Point3i& out);
    static bool CutAtZ(const Point3i& a, const Point3i& b, int z, Point3i& out);
    static bool CutAtX(const Point3d& a, const Point3d& b, double x, Point3d& out);
    static bool CutAtZ(const Point3d& a, const Point3d& b, double z, Point3d& out);
    // out = (0, 0) on false.
    static bool CutAtX(const Point2d& a, const Point2d& b, double x, Point2d& out);
    static bool CutAtY(const Point2d& a, const Point2d& b, double y, Point2d& out);
    // The line where two planes meet, as the points a and a + direction; parallel
    // planes give false with a and b untouched.
    static bool PlanePlaneIntersect(const Point3d& p1, const Point3d& n1, const Point3d& p2, const Point3d& n2,
                                    Point3d& a, Point3d& b);
    static bool PlanePlaneIntersect(const Point3i& p1, const Point3i& n1, const Point3i& p2, const Point3i& n2,
                                    Point3i& a, Point3i& b);

    // Planes, sides and frames.
    static Point3d ProjectPointOnPlane(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p);
    static double PointPlaneDistance(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p);
    // Distance to a plane tilted by 0.4 rad about the side-view line a-b.
    static double PointPlaneDistance(const Point3d& a, const Point3d& b, const Point3d& p);
    // Mirror image of p in the plane through q with normal n (p itself for a zero normal).
    static void PointPlaneReflect(const Point3d& p, const Point3d& n, const Point3d& q, Point3d& out);
    // The 3D form takes the two points first, the 2D form the line first.
    static bool SameSide(const Point3d& p1, const Point3d& p2, const Point3d& a, const Point3d& b);
    static bool SameSide(const Point2d& a, const Point2d& b, const Point2d& p1, const Point2d& p2);
    // False only when p lies strictly on the same side of both directed lines.
    static bool IsPointBetween(const Point2d& p, const Point2d& a1, const Point2d& a2, const Point2d& b1,
                               const Point2d& b2);
    static bool isCoPlanar(const std::vector<Point3d>& pts, double tol);
    static bool isCoPlanar(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d, double tol);
    // 3 x 3: rows are the unit direction p0 -> p1, the horizontal axis to its left and
    // the third axis of the frame.
    static MyMatrix GetLocalAxisTransform(const Point3d& p0, const Point3d& p1);
    // Both angles in [0, 2*pi).
    static void GetSheetHeelRotation(const Point3d& a, const Point3d& b, const Point3d& c, double& first,
                                     double& second);

    // Triangles a, b, c; the tested point comes last.
    static double TriArea(const Point3i& a, const Point3i& b, const Point3i& c);
    static double TriArea(const Point3d& a, const Point3d& b, const Point3d& c);
    static double TriArea(const Point2d& a, const Point2d& b, const Point2d& c);
    // Positive when a, b, c run counter-clockwise.
    static double TriAreaSigned(const Point2d& a, const Point2d& b, const Point2d& c);
    // (weight of a, weight of b).
    static Point2d GetBarycentricCoords(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p);
    static Point2d GetBarycentricCoords(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p,
                                        double area);
    // (weight of b, weight of c).
    static Point2d GetBarycentricCoords(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p);
    static bool TriangleInsideTest(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double tol);
    static bool TriangleInsideTestSimple(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p);
    static Point3d GetTriangleIncentre(const Point3d& a, const Point3d& b, const Point3d& c);
    static Point3d GetTriangleCircumcentre(const Point3d& a, const Point3d& b, const Point3d& c);
    static double GetTriangleCircumcircleRadius(const Point3d& a, const Point3d& b, const Point3d& c);

    // Unit conversion; a model unit is 1e-5 m.
    static double ToMeters(int v);
    static Point3d ToMeters(const Point3i& p);
    static Point2d ToMeters(const Point2d& p);
    static int FromMeters(double m);
    static Point3i FromMeters(const Point3d& p);
    static Point2i FromMeters(const Point2d& p);
    static double ToInch(int v);
    static Point2d ToInch(const Point2d& p);
    static Point3d ToInch(const Point3i& p);
    static Point2d FromInch(const Point2d& p);
    static int FromInch(double v);
    static double Mps2Knts(double v);
    static double Knts2Mps(double v);

    // Arcs, ovals, section shapes and smoothed meshes (GeomUtilShapes.cpp). Results are
    // new arrays from array new with their count in n.
    // segments + 1 points of the ellipse (a cos t, b sin t), the last repeating the first.
    static Point2d* ComputeOval(double a, double b, int& n, int segments);
    // 33 points of the ellipse with half-axes a/2 and b/2; *dirs (when dirs is not
    // null) receives a second new array of their radial unit directions.
    static Point3d* compute_oval(double a, double b, Point3d** dirs, int& n);
    // s, the points of the arc about c at 5 degree steps, e.
    static Point2d* make_arc(const Point2d& c, const Point2d& s, const Point2d& e, bool ccw, int& n);
    // 33 points of a spar section outline; frac places the widest point from the front.
    static Point3i* GetSectionShapeOuter(int length, int width, double frac, int& n);
    static Point3i* GetSectionShapeInner(int length, int width, double frac, double front, double side, double back,
                                         int& n);
    static Point3d* GetSectionShapeOuter3d(double length, double width, double frac, int& n);
    static Point3d* GetSectionShapeInner3d(double length, double width, double frac, double front, double side,
                                           double back, int& n);
    // Grids are rows x cols points stored row by row. Null for an empty or missing grid.
    static Point3i* SmoothedQuadMeshHorizonalCurves(const Point3i* grid, int cols, int rows, bool cosine, int newCols);
    static Point3i* SmoothedQuadMeshVerticalCurves(const Point3i* grid, int cols, int rows, int newRows);
    static Point3i* SmoothedQuadMeshHorizonalAndVerticalCurves(const Point3i* grid, int cols, int rows, bool cosine,
                                                               int newCols, int newRows);
    static Point3d* SmoothedQuadMeshHorizonalCurves(const Point3d* grid, int cols, int rows, bool cosine, int newCols);
    static Point3d* SmoothedQuadMeshVerticalCurves(const Point3d* grid, int cols, int rows, int newRows);
    static Point3d* SmoothedQuadMeshHorizonalAndVerticalCurves(const Point3d* grid, int cols, int rows, bool cosine,
                                                               int newCols, int newRows);
    // Replaces *path by a new array (the old one is freed): inner points weighted 1-2-1.
    static void SmoothPath(Point2d** path, int n);
    // The reference edge with the developed edge's shape taken off; k = m, or 0 and
    // null when an array is missing, a count is below 3 or the edge has no chord.
    static Point2d* FlattenEdge(const Point2d* edge, int n, const Point2d* ref, int m, int& k);

    // Laying 3D polylines flat (GeomUtilFlatten.cpp): new arrays of n Point2d whose
    // segments keep their 3D lengths; null for an empty polyline.
    static Point2d* RotateTo2D(const Point3i* pts, int& n, bool aboutX);
    static Point2d* RotateTo2D(const Point3i* pts, int& n);
    static Point2d* RotateTo2DZ(const Point3i* pts, int& n);
    // Placed between a and b, in inches.
    static Point2d* RotateTo2D(const Point2d& a, const Point2d& b, const Point3i* pts, int& n);
    static Point2d* RotateTo2DY(const Point2d& a, const Point2d& b, const Point3i* pts, int& n, bool reverse);
    // [end section: lines]

    // ---- Smoothing splines and interpolation (GeomUtilSpline.cpp)
    // [section: splines]
    // H arrays (calloc, freed with free): two 32-bit ints (rows, cols) in the first
    // 8 bytes, then the values row by row. Each call keeps its working state to
    // itself, so calls may run on several threads at once.

    // Zero-filled; null when a count is negative or the block cannot be sized.
    static double* AllocHArray(long rows, long cols);
    // Piecewise cubic Hermite interpolation of data at the abscissae at. chordParam 1:
    // every column interpolated over the normalised chord length; 0 with 2 columns:
    // y(x); 0 otherwise: the last column is the parameter. slopes (rows x interpolated
    // columns) may be null: then slope method 0..5 chooses them. mode 0 values,
    // negative first derivatives, positive integrals from the first row. A new H array
    // of one row per abscissa, or null for no data or a table that cannot be sized.
    static double* CInterpolate(double* data, double* at, double slopeScale, short chordParam, double* slopes,
                                short method, short mode);
    // Cubic smoothing spline of (x, y) data with strictly increasing x; weights null
    // for all 1.0; lambda < 0 chooses the smoothing parameter (below -2 against a
    // moving median, else a moving mean); at null for the data's x. Rows of
    // (abscissa, value).
    static double* SmoothSpline(double* data, double* weights, double lambda, double* at, short mode);
    static bool SmoothY3d(Point3i* pts, int n);
    static bool SmoothX3d(Point3i* pts, int n);
    static void SmoothVectors(Point3d* v, int n, int iterations);
    static void SmoothVectors(Point3i* v, int n, int iterations);
    // [end section: splines]

    // ---- Point-array editing, polyline measure, sampling, extraction, closest points,
    // ---- spline resampling (GeomUtilPolyline.cpp, GeomUtilSampling.cpp)
    // [section: polylines]
    // [end section: polylines]

    // ---- Bezier-list and surface queries (GeomUtilBezier.cpp)
    // [section: bezier]
    // [end section: bezier]

    // ---- Polyline intersections, clipping and point-in-polygon, slicing and cutting
    // ---- (GeomUtilIntersect.cpp, GeomUtilClip.cpp)
    // [section: intersections]
    // Polyline intersections. A polyline of fewer than 2 points has no segment and
    // yields no hit. First-hit forms stop at the first segment that reports one (a
    // crossing at an inner vertex is found on the segment ending there); their out
    // holds a meaningful value only when they report a hit. The "all hits" forms test
    // every segment, so a crossing exactly at an inner vertex is listed once for each
    // segment meeting there; hits are appended to the caller's vector, never cleared.

    // Vertical plane through the side-view line a-b ((x, z) held as a Point2d).
    static bool PolylinePlaneIntersect(Point3i* pts, int n, Point2d a, Point2d b, Point3i& out);
    static bool PolylinePlaneIntersect(Point3d* pts, int n, Point2d a, Point2d b, Point3d& out);
    // Plane through p with the given normal.
    static bool PolylinePlaneIntersect(Point3d* pts, int n, Point3d p, Point3d normal, Point3d& out);
    static bool PolylinePlaneIntersect(Point3i* pts, int n, Point3i p, Point3d normal, Point3i& out);
    // As above; with no hit, the extension of the first segment (or, when that one is
    // parallel to the plane, of the last) meets the plane.
    static bool PolylineProjectedPlaneIntersect(Point3d* pts, int n, Point3d p, Point3d normal, Point3d& out);
    static bool PolylineProjectedPlaneIntersect(Point3i* pts, int n, Point3i p, Point3d normal, Point3i& out);
    // Every crossing with the vertical plane through a-b, appended as (x, z).
    static bool PolylinePlaneIntersects(Point3i* pts, int n, Point2d a, Point2d b, std::vector<Point2d>& hits);
    // First crossing with the side-view segment a-b; len receives the 3D arc length up
    // to it, or the whole 3D length when nothing is hit.
    static bool PolylinePlaneIntersect(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len);
    static bool PolylinePlaneIntersect(Point3d* pts, int n, Point3d a, Point3d b, Point3d& out, double& len);
    static bool PolylineLineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len);
    static bool PolylineLineIntersectYZ(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len);
    // 2D polyline and the segment a-b.
    static bool PolylineLineIntersect(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out);
    static bool PolylineLineIntersects(Point2d* pts, int n, Point2d a, Point2d b, std::vector<Point2d>& hits);
    // Every hit, nearest to a first (equal distances in no defined order).
    static std::vector<Point2d> PolylineLineIntersect(Point2d* pts, int n, Point2d a, Point2d b);
    // 2D polyline and the infinite line through a and b, filtered by quadrant.
    static int PolylineLineProjectedIntersect(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out);
    static int PolylineLineProjectedIntersect(Point2i* pts, int n, Point2i a, Point2i b, Point2d& out);
    static bool PolylineLineProjectedIntersectClosest(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out);
    // Polyline A against polyline B, hits in (A segment, B segment) order, unmerged.
    static std::vector<Point2d> PolylinePolylineIntersect(Point2d* A, int na, Point2d* B, int nb);
    static std::vector<Point3d> PolylinePolylineIntersectXZ(Point3d* A, int na, Point3d* B, int nb);
    static std::vector<Point3i> PolylinePolylineIntersectXZ(Point3i* A, int na, Point3i* B, int nb);
    // The 3D point of A's segment at each side-view crossing.
    static std::vector<Point3i> PolylinePolylineIntersect(Point3i* A, int na, Point3i* B, int nb);
    // Each side-view crossing with the depth of A and of B.
    static std::vector<std::pair<Point3i, Point3i>> PolylinePolylineIntersectXZ_pairs(Point3i* A, int na, Point3i* B, int nb);
    static std::vector<std::pair<Point3d, Point3d>> PolylinePolylineIntersectXZ_pairs(Point3d* A, int na, Point3d* B, int nb);
    // As the plain forms, then the rays extending both polylines beyond both ends.
    static std::vector<Point2d> ProjectedPolylinePolylineIntersect(Point2d* A, int na, Point2d* B, int nb);
    static std::vector<Point3i> ProjectedPolylinePolylineIntersectXZ(Point3i* A, int na, Point3i* B, int nb);
    // The ray from a through b against a polyline; the projected forms also try the
    // rays extending the polyline beyond its two ends.
    static std::vector<Point2d> RayPolylineIntersect(Point2d* pts, int n, Point2d a, Point2d b);
    static std::vector<Point3i> RayPolylineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b);
    static std::vector<Point2d> RayProjectedPolylineIntersect(Point2d* pts, int n, Point2d a, Point2d b);
    static std::vector<Point3i> RayProjectedPolylineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b);
    // The crossing of the segment a-b with poly farthest along a->b.
    static bool GetIntersectionAtMaxT(const Point2d& a, const Point2d& b, const std::vector<Point2d>& poly, Point2d& out);
    // Where a band of half-width d about the line a-b last meets poly, as a point of
    // the line a-b.
    static bool GetIntersectionSorrel3(Point2d a, Point2d b, Point2d& out, const std::vector<Point2d>& poly, double d);
    // [end section: intersections]
};
