// A smooth curve through given model-unit points, one cubic segment per pair of
// neighbours: the sail's vertical curves, the maximum-depth curve, mast bend curves
// and the integer form of the editable curves. It can be split at given heights
// (its intermediates), the heights of the design sections.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/detail/ChainSegments.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"

#include <list>
#include <vector>

class CDC;
class MeshWriter;

class BezierChain final {
public:
    // One degree in radians, from pi written to 14 decimals (0.017453292519943278, not
    // the full-precision value): stored shapes were built with it.
    static constexpr double d2r = modelunits::kDegree;

    BezierChain();
    // Copies the points and builds the chain.
    BezierChain(Point3i* pts, int n);
    // Copies the points and builds the chain with the given end angles (degrees).
    BezierChain(Point3i* pts, int n, Point3d startTangent, Point3d endTangent);
    ~BezierChain();
    BezierChain(const BezierChain&) = delete;
    BezierChain& operator=(const BezierChain&) = delete;

    // Inserts p before position index (n appends); returns the new count. The
    // segments stay as they are until the next ReBuild.
    int AddPoint(Point3i p, int index);
    int PushPoint(Point3i p);
    // Split heights (only z is used), taken in the given order, which must rise;
    // n <= 0 clears them. Returns n; no rebuild.
    int SetIntermediates(Point3i* pts, int n);

    // End angles from the end chords, then the tangents and the segments. Needs at
    // least two points; with fewer the chain has no segments.
    void ReBuild();
    // The given end angles (degrees), then the tangents and the segments.
    void ReBuild(Point3d startTangent, Point3d endTangent);

    std::list<BezierCurve*>& GetCurve() { return curves; }
    std::list<BezierCurve*>::iterator GetIterBegin() { return curves.begin(); }
    std::list<BezierCurve*>::iterator GetIterEnd() { return curves.end(); }
    // The last segment; null for a chain without segments.
    BezierCurve* GetLast();

    Point3i* GetPoints(int& n) { n = numPoints; return points; }
    const Point3d& GetStartTangent() const { return startTangent; }
    const Point3d& GetEndTangent() const { return endTangent; }
    // Column k is the tangent vector at point k.
    const MyMatrix& GetTangents() const { return tangents; }

    // Each segment as a line strip with its y scaled.
    void DrawGL(double yScale);
    virtual void DrawMesh(MeshWriter& w);
    // axis 0 the x-y view, 1 the y-z view, 2 the x-z view (unmirrored); others nothing.
    void Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale);
    void DrawXY(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawYZ(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale, bool mirror);

    // 1 + trunc(1 / step) samples per segment, joints twice; the caller deletes the array.
    Point3i* Evaluate(int* nCurves, int* perCurve, double step);
    // No sampling over a parameter range: null, n unchanged.
    Point3i* Evaluate(double from, double to, double step, int& n);

    // y at abscissa x, 0 where no chord holds x strictly.
    double InterpY(double x);
    // The chain point at height z; (0, 0, 0) outside [P_0.z, P_(n-1).z]. The segment is
    // picked by the points' heights and read from the list by index, so on a chain
    // split at intermediates it is not the piece of that segment.
    Point3i GetPointAtZ(double z);
    // As GetPointAtZ, continued straight beyond the ends.
    Point3i GetPointAtZProjected(double z);
    // Derivative of the chain at the height p.z; (0, 0, 0) outside.
    Point3i GetTangentAt(Point3i p);
    // The point at straight distance d from p, on the first segment that starts within
    // d of p and ends at least d from it; (0, 0, 0) when none does.
    Point3i GetPointDistance(Point3i p, int d);
    // Crossings with c seen in the x-z view.
    std::vector<Point3i> IntersectXZ(BezierCurve c);

private:
    void calc_end_tangents();
    // The end angles again from the built segments, without the bending factors.
    void recalc_end_tangents();
    void calc_inter_tangents();
    void v_tangent(const Point3d& startVector, const Point3d& endVector);
    void build_bezier();

    Point3i* points = nullptr;
    int numPoints = 0;
    Point3d startTangent;
    Point3d endTangent;
    MyMatrix tangents;
    Point3i* intermediates = nullptr;
    int numIntermediates = 0;
    std::list<BezierCurve*> curves;
};
