// A user measurement measured on a sail and drawn over its surface, and the nearest
// point of an edge curve that a point-to-edge measurement ends on.
#include "sail/measure/CUserMeasurement.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/Point3d.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "sail/measure/CUserPoint.h"
#include "sail/detail/CustomMeasurements.h"
#include "sail/detail/MeasureSearch.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// What a measurement stands on: its points' positions and the surface path between
// them (empty for a straight measurement until asked for).
struct Ends {
    const CUserPoint* point1 = nullptr;
    const CUserPoint* point2 = nullptr;
    Point3i end1;
    Point3i end2;
    std::vector<Point3i> path;
};

double PathLength(const std::vector<Point3i>& path)
{
    double length = 0.0;
    for (size_t i = 1; i < path.size(); ++i)
        length += (Point3d(path[i]) - Point3d(path[i - 1])).norm();
    return length;
}

bool IsGaffLow(CBasicSail& sail) { return sail.GetSailType() == CBasicSail::GaffLow; }

// A point on the luff, on a gaff-low sail's head, or at the very start of the head
// is measured from the luff rope.
bool ExtendsToLuffRope(CBasicSail& sail, const CUserPoint& point)
{
    const EdgeEnum::EdgeType edge = point.GetCurveType();
    return edge == EdgeEnum::Luff || (edge == EdgeEnum::Head && (IsGaffLow(sail) || point.GetDist() == 0.0));
}

Point3d Offset(const Point3d& along, double length)
{
    const Point3d v(-along.z, 0.0, along.x);
    const double norm = v.norm();
    // Corners that coincide give no side to carry the outline to.
    return norm == 0.0 ? Point3d(0.0, 0.0, 0.0) : v * (length / norm);
}

// The sail's outline carried out by the luff rope allowance R on the luff side (and on
// a gaff-low sail's head), closed on the head-aft point.
std::vector<Point3d> LuffRopeOutline(CBasicSail& sail, int R)
{
    const CBasicSail::SailType_t type = sail.GetSailType();
    const Point3d T = type == CBasicSail::Gaff || type == CBasicSail::GaffLow ? Point3d(sail.GetThroat())
                                                                              : Point3d(sail.GetHead(true, MAST_MAX_BEND));
    const Point3d O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3d luffOffset = Offset(T - O, R);
    std::vector<Point3d> outline{O};
    int n = 0;
    std::unique_ptr<Point3i[]> luff(sail.GetLuffPoints(n));
    for (int i = 0; i < n; ++i)
        outline.push_back(Point3d(luff[i]) + luffOffset);
    const Point3d headAft = sail.GetHeadAft();
    if (type == CBasicSail::GaffLow) {
        const Point3d throat = sail.GetThroat();
        const Point3d headOffset = Offset(headAft - throat, R);
        Point3d corner;
        if (n > 0)
            GeomUtil::LineLineProjectedIntersectXZ(outline[1], throat + luffOffset, throat + headOffset,
                                                   headAft + headOffset, corner);
        outline.push_back(corner);
        int m = 0;
        std::unique_ptr<Point3i[]> head(sail.GetHeadPoints(m));
        for (int i = 0; i < m; ++i)
            outline.push_back(Point3d(head[i]) + headOffset);
    }
    outline.push_back(headAft);
    return outline;
}

// How far E lies from the outline along the line from F through E: the nearest
// crossing within a segment; false when none is.
bool DistanceToOutline(const std::vector<Point3d>& outline, Point3d E, Point3d F, double& distance)
{
    double best = 2147483647.0;
    bool found = false;
    for (size_t i = 1; i < outline.size(); ++i) {
        const Point3d& a = outline[i - 1];
        const Point3d& b = outline[i];
        Point3d X;
        if (GeomUtil::LineLineProjectedIntersectXZ(E, F, a, b, X) != 1)
            continue;
        // X lies on the segment's line: its range along that line decides, so that a
        // segment without x or z extent is not missed by rounding.
        if (!GeomUtil::inSegment(Point2d(X.x, X.z), Point2d(a.x, a.z), Point2d(b.x, b.z)))
            continue;
        const double d = (X - E).norm();
        if (d < best) {
            best = d;
            found = true;
        }
    }
    if (found)
        distance = best;
    return found;
}

// Resolves the measurement's points and, unless it is straight, its surface path;
// false when a point or the nearest edge point is missing.
bool Resolve(const CUserMeasurement& m, CBasicSail& sail, bool alwaysPath, Ends& ends)
{
    CUserMeasurementLib* lib = custommeasurements::Library();
    if (lib == nullptr)
        return false;
    const CBasicSail::SailType_t type = sail.GetSailType();
    ends.point1 = lib->GetPoint(m.GetPoint1Name(), type);
    if (ends.point1 == nullptr)
        return false;
    ends.end1 = ends.point1->GetSailPosition(&sail);
    if (m.GetStraight() || !m.GetToCurve()) {
        ends.point2 = lib->GetPoint(m.GetPoint2Name(), type);
        if (ends.point2 == nullptr)
            return false;
        ends.end2 = ends.point2->GetSailPosition(&sail);
    } else {
        bool found = false;
        ends.end2 = CUserMeasurement::GetClosestPointOnCurve(&sail, ends.end1, m.GetCurveType(), found);
        if (!found)
            return false;
    }
    if (alwaysPath || !m.GetStraight())
        ends.path = measuresearch::Geodesic(sail.GetSurface(0.0), ends.end1, ends.end2);
    return true;
}

} // namespace

double CUserMeasurement::GetValue(CBasicSail* sail, bool withLuffRope) const
{
    Ends ends;
    if (sail == nullptr || !Resolve(*this, *sail, false, ends))
        return 0.0;
    double value = 0.0;
    if (straight) {
        value = (Point3d(ends.end1) - Point3d(ends.end2)).norm();
    } else {
        if (ends.path.size() < 2)
            return 0.0;
        value = PathLength(ends.path);
        const EdgeEnum::EdgeType e1 = ends.point1->GetCurveType();
        const EdgeEnum::EdgeType e2 = toCurve ? curveType : ends.point2->GetCurveType();
        if (!toCurve && ((e1 == EdgeEnum::Luff && e2 == EdgeEnum::Leech) ||
                         (e1 == EdgeEnum::Leech && e2 == EdgeEnum::Luff))) {
            // A hollow leech bridged by straight battens is measured out to the battens.
            const Point3i& last = ends.path.back();
            Point3i bridge;
            if (sail->GetStraightBattenLeechIntersection(ends.path[ends.path.size() - 2], last, bridge))
                value += (Point3d(bridge) - Point3d(last)).norm();
        }
    }

    const int R = sail->GetLuffRope();
    if (!withLuffRope || R == 0)
        return value;
    const bool extend1 = ExtendsToLuffRope(*sail, *ends.point1);
    const bool extend2 = ends.point2 != nullptr ? ExtendsToLuffRope(*sail, *ends.point2)
                                                : curveType == EdgeEnum::Luff ||
                                                      (curveType == EdgeEnum::Head && IsGaffLow(*sail));
    if (!extend1 && !extend2)
        return value;
    const std::vector<Point3d> outline = LuffRopeOutline(*sail, R);
    double extra = 0.0;
    if (extend1 && DistanceToOutline(outline, ends.end1, ends.end2, extra))
        value += extra;
    if (extend2 && DistanceToOutline(outline, ends.end2, ends.end1, extra))
        value += extra;
    return value;
}

void CUserMeasurement::DrawGL(CBasicSail* sail) const
{
    Ends ends;
    if (sail == nullptr || !Resolve(*this, *sail, true, ends) || ends.path.size() < 2)
        return;
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    for (const Point3i& p : ends.path)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void CUserMeasurement::GetLines3D(CBasicSail* sail, LineList3D& lines) const
{
    Ends ends;
    if (sail == nullptr || !Resolve(*this, *sail, true, ends) || ends.path.size() < 2)
        return;
    lines.InsertStrip(ends.path.data(), static_cast<int>(ends.path.size()));
}

// ---- Nearest point of an edge --------------------------------------------------------------------

Point3i CUserMeasurement::GetClosestPointOnCurve(BezierCurve& curve, Point3i p)
{
    constexpr int kPasses = 3;
    constexpr int kSamples = 10;
    const Point3d target(p);
    double lo = 0.0;
    double hi = 1.0;
    double best = 0.0;
    for (int pass = 0; pass < kPasses; ++pass) {
        double bestDistance = std::numeric_limits<double>::max();
        for (int i = 0; i < kSamples; ++i) {
            const double t = lo + static_cast<double>(i) / (kSamples - 1) * (hi - lo);
            const double d = (Point3d(curve.Evaluate(t)) - target).norm();
            if (d < bestDistance) {
                bestDistance = d;
                best = t;
            }
        }
        // The window around the best sample stays two ninths wide.
        const double half = 1.0 / (kSamples - 1);
        lo = std::max(0.0, best - half);
        hi = std::min(1.0, best + half);
    }
    return curve.Evaluate(best);
}

Point3i CUserMeasurement::GetClosestPointOnCurve(std::list<BezierCurve*>& curves, Point3i p, bool& found)
{
    Point3i result(0, 0, 0);
    double bestDistance = std::numeric_limits<double>::max();
    for (BezierCurve* curve : curves) {
        if (curve == nullptr)
            continue;
        const Point3i q = GetClosestPointOnCurve(*curve, p);
        found = true;
        const double d = (Point3d(q) - Point3d(p)).norm();
        if (d < bestDistance) {
            bestDistance = d;
            result = q;
        }
    }
    return result;
}

Point3i CUserMeasurement::GetClosestPointOnCurve(BezierChain& chain, Point3i p, bool& found)
{
    return GetClosestPointOnCurve(chain.GetCurve(), p, found);
}

Point3i CUserMeasurement::GetClosestPointOnCurve(CBasicSail* sail, Point3i p, EdgeEnum::EdgeType edge, bool& found)
{
    found = false;
    if (sail == nullptr)
        return Point3i(0, 0, 0);
    switch (edge) {
    case EdgeEnum::Foot: {
        std::unique_ptr<BezierCurve> fwd(sail->GetFootCurve(0));
        std::unique_ptr<BezierCurve> aft(sail->GetFootCurve(1));
        std::list<BezierCurve*> foot{fwd.get(), aft.get()};
        return GetClosestPointOnCurve(foot, p, found);
    }
    case EdgeEnum::Luff:
        return GetClosestPointOnCurve(sail->GetLuffBCurve().GetCurve(), p, found);
    case EdgeEnum::Leech:
        return GetClosestPointOnCurve(sail->GetLeechBCurve().GetCurve(), p, found);
    case EdgeEnum::Head: {
        CEditableCurve* gaff = sail->GetGaffCurveData();
        // The single cubic is built again first when the curve changed.
        BezierCurve* curve = gaff != nullptr ? gaff->GetSimpleCurve() : nullptr;
        std::list<BezierCurve*> head;
        if (curve != nullptr)
            head.push_back(curve);
        return GetClosestPointOnCurve(head, p, found);
    }
    case EdgeEnum::Midline:
        return GetClosestPointOnCurve(sail->GetMaxBCurve(), p, found);
    default:
        return Point3i(0, 0, 0);
    }
}
