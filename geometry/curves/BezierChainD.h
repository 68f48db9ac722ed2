// A smooth curve through given double points, one cubic segment per pair of
// neighbours, without rounding to model units: the double and relative forms of the
// editable curves, closed loops and curves sampled adaptively for drawing.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"

#include <list>
#include <vector>

class CDC;

class BezierChainD {
public:
    // One degree in radians, from pi written to 14 decimals, as the model-unit chain.
    static constexpr double d2r = modelunits::kDegree;

    BezierChainD();
    BezierChainD(Point3d* pts, int n);
    // The model-unit values taken as doubles unchanged.
    BezierChainD(Point3i* pts, int n);
    BezierChainD(Point3d* pts, int n, Point3d startTangent, Point3d endTangent);
    // A copy takes the points and builds itself again: the end angles come from the
    // points, not from the other chain.
    BezierChainD(const BezierChainD& other);
    BezierChainD& operator=(const BezierChainD& other);
    ~BezierChainD();

    // Replaces the points by a copy and rebuilds.
    void SetPoints(Point3d* pts, int n);
    // Inserts p before position index (n appends); returns the new count; no rebuild.
    int AddPoint(Point3d p, int index);
    int PushPoint(Point3d p);
    // The chain's own array and count.
    Point3d* GetPoints(int& n) { n = numPoints; return points; }

    // Needs at least two points; with fewer the chain has no segments.
    void ReBuild();
    void ReBuild(Point3d startTangent, Point3d endTangent);

    std::list<BezierCurveD*>::iterator GetIterBegin() { return curves.begin(); }
    std::list<BezierCurveD*>::iterator GetIterEnd() { return curves.end(); }
    int GetNumCurves() const { return static_cast<int>(curves.size()); }
    const Point3d& GetStartTangent() const { return startTangent; }
    const Point3d& GetEndTangent() const { return endTangent; }
    const MyMatrix& GetTangents() const { return tangents; }

    // For a closed chain whose last point repeats the first: the handles at the
    // joint are taken from a chain through (P_(n-2), P_0, P_1), so the joint is smooth.
    void LoopTangents();

    void DrawGL();
    // axis 1 the y-z view, 2 the x-z view; the x-y view is drawn by DrawXY2 only.
    void Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale);
    void DrawXY(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawXY2(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawYZ(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale);

    // Each segment sampled adaptively (flat pieces shorter than maxLength), in segment
    // order; a joint appears once for each of its two segments.
    Point3d* EvaluateMinSpacing(int& n, double maxLength);
    // 1 + trunc(1 / step) samples per segment, joints twice.
    Point3d* Evaluate(int* nCurves, int* perCurve, double step);
    // The same samples in a vector, for the library's own use.
    std::vector<Point3d> Sample(int* nCurves, int* perCurve, double step);

    // The chain point at height z; (0, 0, 0) outside [P_0.z, P_(n-1).z].
    Point3d GetPointAtZ(double z);
    // y at abscissa x, inclusive of the points' x; beyond the ends the end segments
    // are continued straight. 0 where nothing applies.
    double InterpY(double x);

private:
    void calc_end_tangents();
    void calc_inter_tangents();
    void v_tangent(const Point3d& startVector, const Point3d& endVector);
    void build_bezier();
    void clear_curves();
    BezierCurveD* curve_at(int k) const;

    Point3d* points = nullptr;
    int numPoints = 0;
    Point3d startTangent;
    Point3d endTangent;
    MyMatrix tangents;
    std::list<BezierCurveD*> curves;
};
