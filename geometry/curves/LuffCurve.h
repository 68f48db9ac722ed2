// The luff, the front edge of a sail: a smooth chain of cubic segments through the
// luff points from tack to head, which the sail asks for points at heights, points
// near the throat, trimmed pieces and drawings. LuffCurve is the base of the luff
// kinds, which choose how the luff is shaped.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"

#include <list>

class CDC;
class MeshWriter;
namespace Gdiplus {
class Graphics;
class Color;
} // namespace Gdiplus

class LuffCurve {
public:
    // One degree in radians, from pi written to 14 decimals, as the Bezier chains.
    static constexpr double d2r = modelunits::kDegree;

    virtual ~LuffCurve();
    LuffCurve(const LuffCurve&) = delete;
    LuffCurve& operator=(const LuffCurve&) = delete;

    // The throat of the luff kinds that have one; the base has none and returns 0.
    virtual int SetSplitPoint(Point3i p);
    // Points along the luff from the throat; the base has no throat: n = 0, null.
    virtual Point3i* GetPointsFromThroat(int direction, double length, int& n);
    // End angles, tangents and segments, as the Bezier chain builds them.
    virtual void ReBuild();
    virtual void DrawMesh(MeshWriter& w);

    int AddPoint(Point3i p, int index);
    int PushPoint(Point3i p);
    // Split heights, kept in the given order (not sorted); n <= 0 clears them.
    // Returns n; no rebuild.
    int SetIntermediates(Point3i* pts, int n);
    // The luff's own point array (not a copy) and its count.
    Point3i* GetBasePoints(int& n) { n = numPoints; return points; }

    std::list<BezierCurve*>& GetCurve() { return curves; }
    std::list<BezierCurve*>::iterator GetIterBegin() { return curves.begin(); }
    std::list<BezierCurve*>::iterator GetIterEnd() { return curves.end(); }
    // The last segment; null for a luff without segments.
    BezierCurve* GetLast();
    const Point3d& GetStartTangent() const { return startTangent; }
    const Point3d& GetEndTangent() const { return endTangent; }

    // The luff point at height z, from the segment whose own heights hold z;
    // (0, 0, 0) below the first segment, above the head or without points.
    Point3i GetPointAtZ(double z);
    Point3i GetTangentAt(Point3i p);
    // The point of the last segment at height (head - d); meaningful only within it.
    Point3i GetPointFromTop(int d);
    // New list of new segments trimmed to the heights of a and b; the caller owns both.
    std::list<BezierCurve*>* GetCutCurve(Point3i a, Point3i b);
    // Smallest x of the samples turned by angle (radians) in the x-z plane, each new
    // minimum truncated toward zero; 10000000 without segments.
    int GetMinXVal(double angle);

    void DrawGL(double yScale);
    void Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale);
    void DrawXY(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawYZ(CDC* dc, int width, int height, Point2i origin, double scale);
    void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale, bool mirror);
    void DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror);
    Point3i* Evaluate(int* nCurves, int* perCurve, double step);
    Point3i* Evaluate(double from, double to, double step, int& n);
    double InterpY(double x);

protected:
    LuffCurve();
    // Copies the points and builds them with this class's own ReBuild, whatever the
    // luff kind being constructed.
    LuffCurve(Point3i* pts, int n);

    void calc_end_tangents();
    void calc_inter_tangents();
    void v_tangent(const Point3d& startVector, const Point3d& endVector);
    void build_bezier();

    Point3i* points = nullptr;
    int numPoints = 0;
    Point3d startTangent;
    Point3d endTangent;
    int numIntermediates = 0;
    Point3i* intermediates = nullptr;
    MyMatrix tangents;
    std::list<BezierCurve*> curves;
};
