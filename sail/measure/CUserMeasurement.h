// A sailmaker's own measurement: between two user points, straight or along the sail
// surface, or from one point along the surface to the nearest place on an edge. Its
// points are named, and found by name in the measurement library for the sail's type.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <list>

class BezierChain;
class BezierCurve;
class CBasicSail;
class LineList3D;

class CUserMeasurement {
public:
    // Unnamed, straight, aimed at the luff.
    CUserMeasurement() = default;
    // Between two points.
    CUserMeasurement(const CString& name, const CString& point1, const CString& point2, bool straight);
    // From a point to an edge, along the surface.
    CUserMeasurement(const CString& name, const CString& point1, EdgeEnum::EdgeType edge);
    CUserMeasurement(const CUserMeasurement& other) = default;
    CUserMeasurement& operator=(const CUserMeasurement& other) = default;

    void CopyFromRef(const CUserMeasurement& other) { *this = other; }

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    const CString& GetPoint1Name() const { return point1Name; }
    void SetPoint1Name(const CString& n) { point1Name = n; }
    const CString& GetPoint2Name() const { return point2Name; }
    void SetPoint2Name(const CString& n) { point2Name = n; }
    bool GetStraight() const { return straight; }
    bool GetToCurve() const { return toCurve; }
    EdgeEnum::EdgeType GetCurveType() const { return curveType; }
    // Kept for the measurement's users; not interpreted here.
    int GetDefaultLimit() const { return defaultLimit; }
    void SetDefaultLimit(int limit) { defaultLimit = limit; }

    // The measurement on the sail (model units), its points found by name in the
    // library for the sail's type: straight, along the surface, or from the point over
    // the surface to the nearest place on the edge. withLuffRope carries a luff-side
    // end out to the luff rope allowance. 0 without a sail, for a missing point or a
    // path that cannot be measured.
    double GetValue(CBasicSail* sail, bool withLuffRope) const;
    // The surface path (for a straight measurement too) as a red line strip into the
    // current OpenGL context, or one strip into the list; nothing when it cannot be
    // measured.
    void DrawGL(CBasicSail* sail) const;
    void GetLines3D(CBasicSail* sail, LineList3D& lines) const;

    // The point of the sail's edge curves nearest to p: found is set false, then true
    // once a curve was tried; (0, 0, 0) for an edge without curves.
    static Point3i GetClosestPointOnCurve(CBasicSail* sail, Point3i p, EdgeEnum::EdgeType edge, bool& found);
    // Over the chain's or the list's curves, nearest first; found only ever set true.
    static Point3i GetClosestPointOnCurve(BezierChain& chain, Point3i p, bool& found);
    static Point3i GetClosestPointOnCurve(std::list<BezierCurve*>& curves, Point3i p, bool& found);
    // Three passes of ten parameter samples, each pass around the last best.
    static Point3i GetClosestPointOnCurve(BezierCurve& curve, Point3i p);

    // "Ver1 <name> 1 <point> <edge> <limit>" from a point to an edge, or
    // "Ver1 <name> 0 <point> <point> <straight> <limit>" between two points. A line
    // without "Ver" is of the older form, without the limit. Names are single words.
    bool FromStr(const CString& text);
    void ToStr(CString& out) const;

private:
    static constexpr int LINE_VERSION = 1;

    CString name;
    EdgeEnum::EdgeType curveType = EdgeEnum::Luff;
    bool straight = true;
    bool toCurve = false;
    CString point1Name;
    CString point2Name;
    int defaultLimit = 0;
};
