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
#include <list>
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
    // out is written whenever the segment is not parallel, also when false is returned;
    // a crossing beyond the int range saturates.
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
    // 35 points from a to b bulging by depth in the side view, deepest at fraction pos
    // of the chord (a circular arc for pos 0 or 0.5); flip or a negative depth bulges
    // to the other side. The inner points walk the chord in 34 truncated integer steps.
    static Point3i* GetCurvedCutShape(const Point3i& a, const Point3i& b, double pos, double depth, int& n, bool flip);
    // The same offset by the editable shape curve, stretched to the chord.
    static Point3i* GetCurvedCutShape(const Point3i& a, const Point3i& b, class CEditableCurve shape, int& n,
                                      bool flip);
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
    // Segment i of a polyline joins points i and i + 1; there is no closing segment.
    // Arc length is the running sum of segment lengths from the first point.

    // Array growth, insertion and copies. The T** forms replace the caller's array:
    // the old one (from array new, or null with a count of 0) is freed.
    static void ArrayPushBack(Point3i** arr, int& n, Point3i* more, int m);
    static void ArrayPushBack(Point2d** arr, int& n, Point2d p);
    static void ArrayPushFront(Point2d** arr, int& n, Point2d p);
    // A zero-filled array of newCount points starting with the oldCount old ones;
    // old is freed.
    static Point3i* renew(Point3i* old, int oldCount, int newCount);
    static Point2d* renew(Point2d* old, int oldCount, int newCount);
    // index 0 prepends, index n appends; an index outside 0..n is clamped to it.
    static void insert_point(Point3i p, int index, Point3i** arr, int& n);
    // Null for a null or empty input.
    static Point2d* CopyPoints(Point2d* pts, int n);
    // Always an array, empty for n <= 0.
    static Point3i* CopyPoints(Point3i* pts, int n);
    static Point3d* CopyPoints(Point3d* pts, int n);
    // Appends p unless an equal point is among the first n; a full array is left
    // as it is.
    static void AddUnique(Point3i* arr, int& n, int capacity, Point3i p);

    // Order and in-place transforms.
    static void Reverse(Point2d* pts, int n);
    static void Reverse(Point3i* pts, int n);
    static void Reverse(Point3d* pts, int n);
    // Each form keeps its own rule, which stored outlines depend on. The array forms
    // never leave fewer than two points and always keep the last one:
    // integer array: a point closer than tol to the last point kept is dropped;
    static void RemoveDuplicates(Point3i** arr, int& n, int tol);
    // Point2d array: a point closer than 10 units to its successor is dropped, and
    // the first point always stays;
    static void RemoveDuplicates(Point2d** arr, int& n);
    // Point3d array: a point within 1e-5 of its successor in each coordinate is
    // dropped.
    static void RemoveDuplicates(Point3d** arr, int& n);
    // Vectors, in place: a point closer than tol to the last point kept is erased,
    // the last point included.
    static void RemoveDuplicates(std::vector<Point3d>& pts, double tol);
    static void RemoveDuplicates(std::vector<Point3i>& pts, double tol);
    static void RemoveDuplicates(std::vector<Point2d>& pts, double tol);
    // x := 2 * x0 - x.
    static void MirrorPointsX(Point2d* pts, int n, int x0);
    static void MirrorPointsX(Point3i* pts, int n, int x0);
    static void MirrorPointsX(Point3d* pts, int n, int x0);
    static void flipx(Point2d* pts, int n);
    // Counter-clockwise by angle radians about c.
    static void RotateAbout(Point2d* pts, int n, Point2d c, double angle);
    // Moves the polyline sideways by d, to the right of its direction of travel for
    // d > 0. The XZ form works on (x, z) and truncates each new coordinate.
    static void TranslateOrthogonal(Point2d* pts, int n, double d);
    static void TranslateOrthogonalXZ(Point3i* pts, int n, int d);

    // Measures and positions.
    static double SumLength(Point2d* pts, int n);
    static double SumLength(Point2i* pts, int n);
    static double SumLength(Point3i* pts, int n);
    static double SumLength(Point3d* pts, int n);
    // min and max are left untouched for a null or empty array.
    static void GetPolylineBoundingBox(Point2d* pts, int n, Point2d& min, Point2d& max);
    static void GetPolylineBoundingBox(Point3i* pts, int n, Point3i& min, Point3i& max);
    static void GetPolylineBoundingBox(Point3d* pts, int n, Point3d& min, Point3d& max);
    // Widens the caller's range (x the lowest, y the highest y seen).
    static void FindMinMaxY(Point2d* pts, int n, Point2d& range);
    // The percentage (0 to 100) of the length at which a polyline advancing in x
    // (or z) reaches x (or z).
    static double FindEdgePosX(Point3i* pts, int n, int x);
    static double FindEdgePosZ(Point3i* pts, int n, int z);
    // The point of the infinite line through a and b at x; all zeros when a.x = b.x.
    static Point3i PointAtX(Point3i a, Point3i b, double x);
    static Point3d PointAtX(Point3d a, Point3d b, double x);
    static Point2d PointAtX(Point2d a, Point2d b, double x);
    // Linear interpolation of a polyline ascending in the named coordinate; outside
    // its range the nearer end point.
    static Point3d PointAtZ(Point3d* pts, int n, double z);
    static Point2d PointAtX(Point2d* pts, int n, double x);
    static Point2d PointAtY(Point2d* pts, int n, double y);
    // Where the polyline meets the horizontal line at height z, and the arc length
    // up to there (the whole length when it does not).
    static Point3i PolylineLineFracAtZ(Point3i* pts, int n, int z, double& len);
    // Inserts p on the nearest segment whose perpendicular foot it has, when nearer
    // than tol.
    static bool InsertPoint(Point2d p, std::vector<Point2d>& pts, double tol);

    // Points at a position along a polyline; the zero point when out of range.
    static Point3i PointOnPolyLine(Point3i* pts, int n, double s);
    static Point3d PointOnPolyLine(Point3d* pts, int n, double s);
    // Up to 1e-4 beyond the total length still gives the last point.
    static Point2d PointOnPolyLine(Point2d* pts, int n, double s);
    static Point2i PointOnPolyLine(Point2i* pts, int n, double s);
    // tangent: the unnormalised direction of the segment holding the point.
    static Point2d PointOnPolyLineWithTangent(Point2d* pts, int n, double s, Point2d& tangent);
    static Point3i PointOnPolyLinePercentage(Point3i* pts, int n, double pct);
    static Point3d PointOnPolyLinePercentage(Point3d* pts, int n, double pct);
    static Point2d PointOnPolyLinePercentage(Point2d* pts, int n, double pct);
    static Point2i PointOnPolyLinePercentage(Point2i* pts, int n, double pct);
    // d is a straight distance from the first point, not an arc length.
    static Point2d PointOnPolyLineStraightDistance(Point2d* pts, int n, double d);
    // Where the perpendicular through the point at d (or pct percent) along the chord
    // from the first to the last point meets the polyline.
    static Point2i PointOnPolyLineChord(Point2i* pts, int n, double d);
    static Point2i PointOnPolyLineChordPercentage(Point2i* pts, int n, double pct);
    static Point3i PointOnPolyLineChordPercentage(Point3i* pts, int n, double pct);

    // Sub-polylines: new arrays of capacity n. Fewer than 2 input points give null and
    // m = 0; a position beyond the polyline gives an empty array (m = 0).
    // From the first point to arc length d (the whole polyline when d is beyond it).
    static Point3i* GetPointsFromPolyLine(Point3i* pts, int n, double d, int& m);
    static Point3d* GetPointsFromPolyLine(Point3d* pts, int n, double d, int& m);
    static Point2d* GetPointsFromPolyLine(Point2d* pts, int n, double d, int& m);
    static std::vector<Point3i> GetPointsFromPolyLine(std::vector<Point3i>& pts, int d);
    // The trailing part of arc length d: the array form from the last point backwards,
    // the vector form in the order of the input.
    static Point3i* GetPointsFromPolyLineReverse(Point3i* pts, int n, double d, int& m);
    static std::vector<Point3i> GetPointsFromPolyLineReverse(std::vector<Point3i>& pts, int d);
    // Between arc lengths s0 and s1 (either order), then trimmed of a second or
    // second-last point crowding its end.
    static Point3i* GetPointsFromPolyLine(Point3i* pts, int n, double s0, double s1, int& m);
    static Point3d* GetPointsFromPolyLine(Point3d* pts, int n, double s0, double s1, int& m);
    static Point2d* GetPointsFromPolyLine(Point2d* pts, int n, double s0, double s1, int& m);
    // From arc length d to the last point, trimmed.
    static Point3i* GetPointsFromPolyLineFromStartPos(Point3i* pts, int n, double d, int& m);
    static Point2d* GetPointsFromPolyLineFromStartPos(Point2d* pts, int n, double d, int& m);
    // Between the crossings with the vertical planes through the side-view lines a-b
    // and c-e. A first crossing on the first segment makes the part start at the first
    // point; with no second crossing the part runs to the last point.
    static Point3i* GetPointsFromPolyLine(Point3i* pts, int n, Point3i a, Point3i b, Point3i c, Point3i e, int& m);
    // Before or after the first crossing with the line from a to five times past b.
    // A null or empty input gives null and leaves m unwritten.
    static Point2d* GetPointsFromPolyLine(Point2d* pts, int n, Point2d a, Point2d b, int& m, bool before);
    static std::vector<Point2d> GetPointsFromPolyLine(std::vector<Point2d> pts, Point2d a, Point2d b, bool before);

    // Resampling by arc length into m new points along the straight segments; the
    // double argument is not used.
    static Point3i* InterpolateStraightEdges(Point3i* pts, int n, int& m, double unused);
    static Point3d* InterpolateStraightEdges(Point3d* pts, int n, int& m, double unused);
    static Point2d* InterpolateStraightEdges(Point2d* pts, int n, int& m, double unused);
    // Cosine spacing, dense at both ends.
    static Point3i* InterpolateCosine(Point3i* pts, int n, int& m);
    static Point3d* InterpolateCosine(Point3d* pts, int n, int& m);

    // Closest points. A segment is a candidate when p's perpendicular foot falls on it;
    // of equally near candidates the earlier segment wins. frac is the foot's share
    // (0 to 1) of the length, -1 when there is no candidate (out is then zero).
    static bool FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, double& frac, Point3i& out);
    static bool FindClosestPointOnPolyLineFraction(Point3d* pts, int n, Point3d p, double& frac, Point3d& out);
    static bool FindClosestPointOnPolyLineFraction(Point2d* pts, int n, Point2d p, double& frac, Point2d& out);
    static bool FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, double& frac);
    static bool FindClosestPointOnPolyLineFraction(Point3d* pts, int n, Point3d p, double& frac);
    static bool FindClosestPointOnPolyLineFraction(Point2d* pts, int n, Point2d p, double& frac);
    // q is a side-view (x, z) position; the polyline is probed along the axis across
    // its main direction. No crossing: false, frac and out untouched.
    static bool FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point2d q, double& frac, Point3i& out);
    // At the first crossing with the plane through p; none: false, frac and out
    // untouched.
    static bool FindIntersectPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, Point3d normal, double& frac, Point3i& out);
    // The nearest foot (the integer form accepts parameters within tol beyond the
    // segment ends); with no candidate and useEnds, the nearer end point (the last
    // one on a tie). False leaves out untouched.
    static bool FindClosestPointOnPolyLine(Point3i* pts, int n, Point3i p, Point3i& out, bool useEnds, double tol);
    static bool FindClosestPointOnPolyLine(Point3d* pts, int n, Point3d p, Point3d& out, bool useEnds);
    static bool FindClosestPointOnPolyLine(Point2d* pts, int n, Point2d p, Point2d& out, bool useEnds);
    static bool FindClosestPointOnPolyLine(Point2i* pts, int n, Point2i p, Point2i& out, bool useEnds);
    // 1.7976931348623157e308 for a null or empty array.
    static double FindDistanceToPolyLine(Point3i* pts, int n, Point3i p);
    static double FindDistanceToPolyLine(Point2d* pts, int n, Point2d p);
    static double FindDistanceToPolyLine(Point2i* pts, int n, Point2i p);
    // The part from the first point to the foot nearest q, or between the feet nearest
    // q1 and q2; null when a position has no foot.
    static Point2d* GetPointsFromPolyLineByPositions(Point2d* pts, int n, Point2d q, int& m);
    static Point2d* GetPointsFromPolyLineByPositions(Point2d* pts, int n, Point2d q1, Point2d q2, int& m);
    static Point3i* GetPointsFromPolyLineByPositions(Point3i* pts, int n, Point3i q1, Point3i q2, int& m);
    static Point3d* GetPointsFromPolyLineByPositions(Point3d* pts, int n, Point3d q1, Point3d q2, int& m);
    // The part between the first crossing with the segment a1-a2 and the next crossing
    // with b1-b2; null and m = 0 when either is missing or both are the same point.
    static Point2d* GetSegmentPointsPlanes(Point2d* pts, int n, Point2d a1, Point2d a2, Point2d b1, Point2d b2, int& m);
    // The part between the crossings with two cutting polylines; a null cut stands for
    // the polyline's own end. With extend, a polyline stopping short of cutB is carried
    // along its last segment to it.
    static Point2d* GetSegmentPointsPlanes(Point2d* pts, int n, Point2d* cutA, int nA, Point2d* cutB, int nB, int& m, bool extend);
    // The offset that moves the line a-b parallel to itself onto the nearest point
    // (the integer form uses each point's (x, z)).
    static Point2d TranslateToTouching(Point2d a, Point2d b, Point3i* pts, int n);
    static Point2d TranslateToTouching(Point2d a, Point2d b, Point2d* pts, int n);

    // Spline resampling through CInterpolate (chord-length parameter, end slopes from
    // the end chords). m <= 0 on entry chooses the count: n below 40, otherwise 41.
    // power > 1 crowds the points toward the first end. Integer results truncate.
    static Point3i* Interpolate(Point3i* pts, int n, int& m, double power);
    static Point3d* Interpolate(Point3d* pts, int n, int& m, double power);
    static Point2d* Interpolate(Point2d* pts, int n, int& m);
    // Replace the contents by m points; vectors of fewer than 2 points, or m < 2,
    // stay as they are.
    static void Interpolate(std::vector<Point3i>& pts, int m);
    static void Interpolate(std::vector<Point3d>& pts, int m);
    static void Interpolate(std::vector<Point2d>& pts, int m);
    // Points on the spline at equal straight distances (the last one takes the
    // remainder): about len apart, or m given by the caller when len < 0.
    static Point2d* InterpolateConstSegmentLength(Point2d* pts, int n, int& m, double len);
    static Point3i* InterpolateConstSegmentLength(Point3i* pts, int n, int& m, double len);
    // m points on the spline through a spaced like b's segments read from b's end;
    // m is capped at nb.
    static Point2d* InterpolateMatchingPolylines(Point2d* a, int na, Point2d* b, int nb, int& m);
    // [end section: polylines]

    // ---- Bezier-list and surface queries (GeomUtilBezier.cpp)
    // [section: bezier]
    // Ordered lists of cubic Bezier curves queried as one curve: the curves are tried
    // in list order, consecutive curves are expected to join (and to rise in z where
    // heights are asked for), and the lists are only read.
    // The plane through p1 and p2 passes through p1 with normal
    // (p1.z - p2.z, p2.y - p1.y, p2.x - p1.x): for p1 and p2 of equal y, the plane that
    // holds the line p1-p2 and the y direction. The first curve it crosses gives out;
    // false for an empty list or no crossing.
    static bool BezierCurvePlaneIntersect(std::list<class BezierCurve*>* curves, Point3i p1, Point3i p2,
                                          Point3i& out);
    static bool BezierCurvePlaneIntersect(class BezierChain* chain, Point3i p1, Point3i p2, Point3i& out);
    static bool BezierCurvePlaneIntersect(class BezierChainD* chain, Point3d p1, Point3d p2, Point3d& out);
    // The first crossing with the 2D line a-b (the curves' x-y projection).
    static bool BezierCurvePlaneIntersect(BezierChainD* chain, Point2d a, Point2d b, Point2d& out);
    // As above; when no curve crosses, the crossing with a straight extension at the
    // start (the infinite line through the first curve's points at t = 0.1 and 0) or
    // the end (the chord between the last curve's points at t = 0.9 and 1), with the
    // plane's normal taken without y. False for an empty list.
    static bool BezierCurvePlaneIntersectProjected(BezierChain* chain, Point3i p1, Point3i p2, Point3i& out);
    static bool BezierCurvePlaneIntersectProjected(std::list<BezierCurve*>* curves, Point3i p1, Point3i p2,
                                                   Point3i& out);
    // The chain's (x, y) sampled at parameter steps of 0.05 between its crossings with
    // the lines a1-a2 and b1-b2, curve by curve: from the a crossing (or t = 0) to the b
    // crossing (or t = 1); a curve crossed by neither line gives nothing. A new array of
    // m points, null when there are none; m is set, whatever it held on entry.
    static Point2d* BezierCurveSegmentPlanes(BezierChainD* chain, Point2d a1, Point2d a2, Point2d b1, Point2d b2,
                                             int& m);
    // The tangent (dP/dt) or point of the first curve whose height span holds p.z, ends
    // included (so a joint's height belongs to the earlier curve); (0, 0, 0) when none.
    static Point3i BezierListTangentAt(std::list<BezierCurve*>* curves, Point3i p);
    static Point3d BezierListAtZ(std::list<class BezierCurveD*>& curves, Point3d p);
    // Every curve sampled at the step, 1 + trunc(1/step) samples each, the joints once:
    // a new array of n points (empty for an empty list or a step that is not positive).
    static Point3d* BezierListEvaluate(std::list<BezierCurveD*>& curves, double step, int& n);
    static Point3d* BezierListEvaluate(std::list<BezierCurve*>& curves, double step, int& n);
    // The point at half the length of the list sampled at steps of 0.05; the double is
    // not used.
    static Point3d BezierListEvaluate(std::list<BezierCurveD*>& curves, double unused);
    // The surface point above the side-view position q (q.x = x, q.y = z) from the first
    // patch that holds it.
    static bool PointOnSurface(std::list<class BezierPatch*>* patches, Point2d q, Point3i& out);
    // Surface points along the straight side-view path from a to b at the step: one for
    // each position a patch holds, then one for b, which keeps the array's earlier
    // content (zeros, or a in element 0) when no patch holds b. The walk ends at b, at
    // the capacity of trunc(|b - a|/step + 2) points, or when it stops closing on b.
    // A step that is not positive gives null with n = 0.
    static Point3i* PointsOnSurface(std::list<BezierPatch*>* patches, Point3i a, Point3i b, int& n, int step);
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

    // Clipping and point-in-polygon. Outlines are closed only when their last point
    // repeats their first: no closing edge is added (insidePolygon alone adds one).
    // Result codes are 1 inside or left, -1 outside or right, 0 on the line or outline.
    static int IsPointLeft(Point2d p, Point2d a, Point2d b, double tol);
    static int IsPointLeft(Point2i p, Point2i a, Point2i b);
    static int IsPointLeft(Point2d p, Point2d* pts, int n, double tol);
    static int PointInPerimeter(Point2d* pts, int n, Point2d p);
    static int PointInPerimeter(Point2i* pts, int n, Point2i p);
    static bool insidePolygon(Point2d* pts, int n, Point2d p);
    static double GetPolygonArea(Point2d* pts, int n);
    // Strip operations: a new array of the m points on the kept side, with the
    // crossings of the limit where the polyline leaves or re-enters it. Below keeps
    // the points at or above the limit, Above those at or below it.
    static Point3i* StripBelowZ(Point3i* pts, int n, int z, int& m);
    static Point3d* StripBelowZ(Point3d* pts, int n, double z, int& m);
    static Point3i* StripAboveZ(Point3i* pts, int n, int z, int& m);
    static Point3d* StripAboveZ(Point3d* pts, int n, double z, int& m);
    static Point3i* StripBelowX(Point3i* pts, int n, int x, int& m);
    static Point3d* StripBelowX(Point3d* pts, int n, double x, int& m);
    static Point2d* StripBelowX(Point2d* pts, int n, double x, int& m);
    static Point3i* StripAboveX(Point3i* pts, int n, int x, int& m);
    static Point3d* StripAboveX(Point3d* pts, int n, double x, int& m);
    static Point2d* StripAboveX(Point2d* pts, int n, double x, int& m);
    static Point2d* StripBelowY(Point2d* pts, int n, double y, int& m);
    static Point2d* StripAboveY(Point2d* pts, int n, double y, int& m);
    // The first run of the line inside the perimeter; cut is set (never cleared) when
    // the line crosses it.
    static std::vector<Point2d> GetPolylineCutToPerimeter(const std::vector<Point2d>& line, const std::vector<Point2d>& perimeter, bool& cut);
    static std::vector<Point2d> GetPolylineCutToPerimeter(const std::vector<Point2d>& line, const std::vector<Point2d>& perimeter);
    // The same in the side view, with 3D points of the polyline.
    static std::vector<Point3i> GetPolylineCutToPerimeter(Point3i* pts, int n, const std::vector<Point2d>& perimeter);
    static std::vector<Point3d> GetPolylineCutToPerimeter(Point3d* pts, int n, const std::vector<Point2d>& perimeter);
    // Every run of the line inside the perimeter.
    static std::vector<std::vector<Point2d>> GetPolylinesCutToPerimeter(const std::vector<Point2d>& line, const std::vector<Point2d>& perimeter);
    // The first run of the line outside the perimeter; the in-place form replaces the
    // array (null when nothing is left) and tells whether the polyline changed.
    static std::vector<Point2d> GetPolylineCutToOutsidePerimeter(const std::vector<Point2d>& line, const std::vector<Point2d>& perimeter);
    static bool GetPolylineCutToOutsidePerimeter(Point2d*& pts, int& n, const std::vector<Point2d>& perimeter);
    // Where a band of halfWidth either side of the line a-b, run from a towards b, last
    // crosses the closed polygon: of the crossings beyond a of the band's two edge
    // lines, the farthest, as the point a + t (b - a) on the line itself. False when
    // neither edge line crosses the polygon beyond a (or a and b coincide).
    static bool GetIntersectionVuvi3(Point2d a, Point2d b, Point2d& out, const std::vector<Point2d>& polygon,
                                     double halfWidth);
    // Removes the part of the polyline inside region; with join the remainder is
    // joined along path. True when the polyline changed.
    static bool GetPolylineSimpleDifference(Point2d*& pts, int& n, const std::vector<Point2d>& region, std::vector<Point2d> path, bool join);
    static bool GetPolylineSimpleDifference(std::vector<Point2d>& pts, const std::vector<Point2d>& region, const std::vector<Point2d>& path, bool join);

    // Slicing and cutting panel edges with a cutting polyline (panel coordinates in
    // model units). Pieces run from the polyline's first point to its last and share
    // their boundary points; the caller owns every array returned.
    static std::vector<std::pair<int, Point2d*>> SlicePolyline(Point2d* pts, int n, Point2d* cut, int m);
    // Cuts the k polylines of the set with the cut and reconnects them in place;
    // returns how many polylines the cut crosses, whether or not anything changed.
    static int CutAndAddPolylines(Point2d**& polys, int*& counts, int k, Point2d* cut, int n, bool insertCut, bool guessCorner);
    // [end section: intersections]
};
