// The leech, the back edge of a sail: the leech points from clew to head, the heights
// of the design sections that split it, the tangents of a smooth chain through the
// points and the cubic segments of the leech. It answers the sail's geometric queries
// and draws the leech; each leech kind builds the segments in its own ReBuild.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/detail/EdgeSpans.h"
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

// 0 the straight and the spinnaker leech, 1 the smooth leech, 2 the hollow leech.
enum LeechStyle_t : int {};

class LeechCurve {
public:
    // One degree in radians, from pi written to 14 decimals, as the Bezier chains.
    static constexpr double d2r = modelunits::kDegree;

    virtual ~LeechCurve();
    LeechCurve(const LeechCurve&) = delete;
    LeechCurve& operator=(const LeechCurve&) = delete;

    // Appends p as the last split height (no sorting, no rebuild); returns the count.
    virtual int AddItermediate(Point3i p);
    // a and b are not used: the leech is rebuilt whole.
    virtual void ReBuild(Point3i a, Point3i b);
    virtual void ReBuild() = 0;
    // The point at height z of the first segment whose own heights hold z; below the
    // clew the clew raised by one model unit, above the head the head, (0, 0, 0)
    // without points.
    virtual Point3i GetPointAtZ(double z);
    // As GetPointAtZ, continued straight beyond the first and last segments.
    virtual Point3i GetPointAtZProjected(double z);
    // The leech without the splits at the sections; here the segments themselves.
    virtual std::list<BezierCurve*>* GetSectionlessCurve();
    virtual std::list<BezierCurve*>* GetCutSectionlessCurve(Point3i a, Point3i b);
    // Segments alternate between the 3D verticals colour and green, so that the pieces
    // between the sections can be told apart.
    virtual void DrawGL(double yScale);
    virtual void DrawMesh(MeshWriter& w);
    virtual void Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale);
    virtual void Draw(CDC* dc, int, int);
    virtual void DrawXZ(CDC* dc, int width, int height, Point2i origin, double scale, bool mirror);
    virtual void DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror);
    virtual void DrawXY(CDC* dc, int width, int height, Point2i origin, double scale);
    virtual void DrawYZ(CDC* dc, int width, int height, Point2i origin, double scale);
    virtual Point3i* Evaluate(int* nCurves, int* perCurve, double step);
    virtual double InterpY(double x);

    // Split heights sorted by rising z; n <= 0 clears them. Returns n; no rebuild.
    int SetIntermediates(Point3i* pts, int n);
    int PushPoint(Point3i p);
    int AddPoint(Point3i p, int index);
    std::list<BezierCurve*>& GetCurve() { return curves; }
    std::list<BezierCurve*>::iterator GetIterBegin() { return curves.begin(); }
    std::list<BezierCurve*>::iterator GetIterEnd() { return curves.end(); }
    // The last segment; null for a leech without segments.
    BezierCurve* GetLast();
    Point3i* GetPoints(int& n) { n = numPoints; return points; }
    int GetNumIntermediates() const { return numIntermediates; }
    LeechStyle_t GetStyle() const { return style; }
    const Point3d& GetStartTangent() const { return startTangent; }
    const Point3d& GetEndTangent() const { return endTangent; }
    const MyMatrix& GetTangents() const { return tangents; }

    // New list of new segments of source trimmed to the heights of a and b; a cut
    // piece whose ends coincide is left out. The caller owns the list and segments.
    std::list<BezierCurve*>* GetCutCurve(Point3i a, Point3i b, std::list<BezierCurve*>* source);
    std::list<BezierCurve*>* GetCutCurve(Point3i a, Point3i b);
    double GetLength();
    // Largest x of the 21-point samples, never below 0.
    int GetMaxXVal();
    // Largest x of the samples turned by angle (radians) in the x-z plane, each new
    // maximum truncated toward zero; never below 0.
    int GetMaxXVal(double angle);

protected:
    explicit LeechCurve(LeechStyle_t style);
    // Copies the points (none when pts is null); the kind's own constructor builds.
    LeechCurve(LeechStyle_t style, const Point3i* pts, int n);

    // The end angles and tangents, every span of shape split at the intermediates, then
    // the chain's depth; fewer than two points leave no segments.
    void build_profiled(edgespans::SpanShape shape);

    // End angles and the tangent matrix for a leech kind's segments.
    void calc_tangent_matrix();
    void calc_end_tangents();
    void calc_inter_tangents();
    void v_tangent(const Point3d& startVector, const Point3d& endVector);

    Point3i* points = nullptr;
    int numPoints = 0;
    int numIntermediates = 0;
    Point3d startTangent;
    Point3d endTangent;
    LeechStyle_t style;
    Point3i* intermediates = nullptr;
    MyMatrix tangents;
    std::list<BezierCurve*> curves;

private:
    // The point beside the leech of GetPointAtZ: clew raised by one unit, or the head.
    Point3i beyond_ends(double z) const;
    // The first segment whose own heights hold z, or null.
    BezierCurve* segment_holding(double z) const;
};
