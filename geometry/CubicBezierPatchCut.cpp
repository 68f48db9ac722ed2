// Cuts of a bicubic patch with a plane: one cubic across the patch, or the ordered
// points where the plane meets it, swept along iso-curves and completed with the
// crossings of the patch edges.
#include "geometry/CubicBezierPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

using modelunits::roundHalfUp;

namespace {

// Handle length of the cut curve, as a share of the chord between its ends.
constexpr double kCutHandleShare = 0.35;
// A crossing counts as lying in the plane within this distance (model units).
constexpr double kOnPlane = 1.0;
// The sweep runs on while its parameter is within this of the far edge, so that
// accumulated steps still reach it.
constexpr double kSweepEndSlack = 1e-6;
// Sweeps finer than this many samples are refused.
constexpr int kMaxSweepSamples = 2001;

// The unit of d rounded per component: each of -1, 0 or 1. A zero direction (the planes
// are parallel) gives the zero vector.
Point3i RoundedUnit(const Point3d& d)
{
    const double length = d.norm();
    if (!(length > 0.0) || !std::isfinite(length))
        return Point3i(0, 0, 0);
    return Point3i(roundHalfUp(d.x / length), roundHalfUp(d.y / length), roundHalfUp(d.z / length));
}

// The corner chords left, top, right and bottom that the plane cuts.
template <class Normal>
void CutChords(const Point3i corners[4], const Point3i& p0, const Normal& n, bool cut[4])
{
    // left P00-P30, top P30-P33, right P33-P03, bottom P00-P03
    const Point3i& p00 = corners[0];
    const Point3i& p30 = corners[1];
    const Point3i& p33 = corners[2];
    const Point3i& p03 = corners[3];
    Point3i ignored;
    cut[0] = GeomUtil::LinePlaneIntersect(p00, p30, p0, n, ignored);
    cut[1] = GeomUtil::LinePlaneIntersect(p30, p33, p0, n, ignored);
    cut[2] = GeomUtil::LinePlaneIntersect(p33, p03, p0, n, ignored);
    cut[3] = GeomUtil::LinePlaneIntersect(p00, p03, p0, n, ignored);
}

// The result list of PlaneIntersections with its two ends.
class CutList {
public:
    CutList(Point3i* entries, int& m) : m_entries(entries), m_count(m) {}
    bool Empty() const { return m_count == 0; }
    const Point3i& First() const { return m_entries[0]; }
    const Point3i& Last() const { return m_entries[m_count - 1]; }
    void Append(const Point3i& p) { m_entries[m_count++] = p; }
    void InsertFront(const Point3i& p)
    {
        std::copy_backward(m_entries, m_entries + m_count, m_entries + m_count + 1);
        m_entries[0] = p;
        ++m_count;
    }
    void Replace(bool first, const Point3i& p) { m_entries[first ? 0 : m_count - 1] = p; }
    // Adds p at the chosen end.
    void Add(bool first, const Point3i& p) { first ? InsertFront(p) : Append(p); }

private:
    Point3i* m_entries;
    int& m_count;
};

} // namespace

bool CubicBezierPatch::PlaneIntersect(Point3i p0, Point3i n, BezierCurve& out)
{
    const Point3i corners[4] = {GetControlPoint(0, 0), GetControlPoint(3, 0), GetControlPoint(3, 3),
                                GetControlPoint(0, 3)};
    bool cut[4];
    CutChords(corners, p0, n, cut);

    Point3i crossing[2];
    Point3d normal[2];
    int found = 0;
    for (int edge = 0; edge < 4 && found < 2; ++edge) {
        if (!cut[edge])
            continue;
        BezierCurve* curve = edge == 0 ? GetLeft() : edge == 1 ? GetTop() : edge == 2 ? GetRight() : GetBottom();
        Point3i point;
        double u = 0.0;
        // A chord that is cut while its curve is not (the curve bulges away from the
        // plane) gives no crossing to build on.
        if (!curve->PlaneIntersectPoint(p0, n, point, u))
            continue;
        Point3i alongS;
        Point3i alongT;
        switch (edge) {
        case 0:
            alongT = curve->TangentAt(u);
            alongS = Evaluate_U(u)->TangentAt(0.0);
            break;
        case 1:
            alongS = curve->TangentAt(u);
            alongT = Evaluate_V(u)->TangentAt(1.0);
            break;
        case 2:
            alongT = curve->TangentAt(u);
            alongS = Evaluate_U(u)->TangentAt(1.0);
            break;
        default:
            alongS = curve->TangentAt(u);
            alongT = Evaluate_V(u)->TangentAt(0.0);
            break;
        }
        crossing[found] = point;
        // Tangents some 1e5 units long give normals near 1e10 and meeting lines near
        // 1e15: all formed in doubles, which hold these integer products exactly.
        normal[found] = Point3d(alongS).cross_prod(Point3d(alongT));
        ++found;
    }
    if (found < 2)
        return false;

    const Point3i& a = crossing[0];
    const Point3i& b = crossing[1];
    // Direction of the line where the tangent plane meets the cutting plane.
    const Point3i unitA = RoundedUnit(normal[0].cross_prod(Point3d(n)));
    const Point3i unitB = RoundedUnit(normal[1].cross_prod(Point3d(n)));
    const double handle = kCutHandleShare * Point3d(b - a).norm();
    out.GetControlPoint(0) = a;
    out.GetControlPoint(1) = a - unitA * handle;
    out.GetControlPoint(2) = b + unitB * handle;
    out.GetControlPoint(3) = b;
    return true;
}

int CubicBezierPatch::PlaneIntersections(Point3i p0, Point3i n, double step, Point3i** out)
{
    return PlaneIntersections(p0, Point3d(n), step, out);
}

int CubicBezierPatch::PlaneIntersections(Point3i p0, Point3d n, double step, Point3i** out)
{
    if (!(step > 0.0) || !std::isfinite(step) || out == nullptr)
        return 0;
    const double samples = 1.0 - std::trunc(-1.0 / step);
    if (!(samples <= kMaxSweepSamples))
        return 0;
    const int count = static_cast<int>(samples);

    const Point3i corners[4] = {GetControlPoint(0, 0), GetControlPoint(3, 0), GetControlPoint(3, 3),
                                GetControlPoint(0, 3)};
    bool cut[4];
    CutChords(corners, p0, n, cut);
    if (cut[0] + cut[1] + cut[2] + cut[3] < 2)
        return 0;

    const Point3d unit = n * (1.0 / n.norm());
    auto inPlane = [&](const Point3i& q, double limit, bool inclusive) {
        const double d = std::fabs((Point3d(q) - Point3d(p0)).dot(unit));
        return inclusive ? d <= limit : d < limit;
    };
    // Sweep along the t-curves for a plane that lies more across z than across x,
    // else along the s-curves.
    const bool alongT = std::fabs(n.z) > std::fabs(n.x);
    const bool reversed = alongT && n.x < 0.0;

    // The accumulated step may land a sample beyond count, and the ends may add two
    // points: the buffer and the result hold count + 2.
    const int capacity = count + 2;
    Point3i* buffer = new Point3i[capacity]();
    int m = 0;
    double w = 0.0;
    do {
        if (w > 1.0)
            w = 1.0;
        BezierCurve* curve = alongT ? Evaluate_V(w) : Evaluate_U(w);
        Point3i q;
        double par = 0.0;
        if (curve->PlaneIntersectPoint(p0, n, q, par) && inPlane(q, kOnPlane, false) && m < capacity)
            buffer[m++] = q;
        w += step;
    } while (w - 1.0 < kSweepEndSlack);

    Point3i* result = new Point3i[capacity]();
    *out = result;
    for (int i = 0; i < m; ++i)
        result[i] = reversed ? buffer[m - 1 - i] : buffer[i];
    delete[] buffer;

    // Edge points, each through its edge slot.
    auto edgePoint = [&](BezierCurve* edge, Point3i& q) {
        double par = 0.0;
        return edge->PlaneIntersectPoint(p0, n, q, par) && inPlane(q, kOnPlane, true);
    };
    Point3i bottomPoint, rightPoint, topPoint, leftPoint;
    bool bottomPending = edgePoint(GetBottom(), bottomPoint);
    bool rightPending = edgePoint(GetRight(), rightPoint);
    bool topPending = edgePoint(GetTop(), topPoint);
    const bool leftPending = edgePoint(GetLeft(), leftPoint);

    CutList list(result, m);
    enum class Handled { None, Left, Bottom, Top };
    Handled first = Handled::None;
    if (m < count) {
        if (leftPending) {
            if (list.Empty())
                list.Append(leftPoint);
            else if (list.First().x > list.Last().x) {
                if (list.Last() != leftPoint)
                    list.Append(leftPoint);
            } else if (list.First() != leftPoint) {
                list.InsertFront(leftPoint);
            }
            first = Handled::Left;
        } else if (bottomPending) {
            if (!list.Empty()) {
                if (list.First().z >= list.Last().z) {
                    if (list.Last() != bottomPoint)
                        list.Append(bottomPoint);
                } else if (list.First() != bottomPoint) {
                    list.InsertFront(bottomPoint);
                }
                bottomPending = false;
            }
            first = Handled::Bottom;
        } else if (topPending) {
            if (list.Empty()) {
                list.Append(topPoint);
                topPending = false;
            } else {
                const bool atFirst = !(rightPending && list.First().z < list.Last().z);
                if ((atFirst ? list.First() : list.Last()) != topPoint) {
                    list.Add(atFirst, topPoint);
                    topPending = false;
                }
            }
            first = Handled::Top;
        }
    }

    if (m < count) {
        // An empty list takes the point as its only entry.
        if (rightPending && (list.Empty() || list.First() != rightPoint)) {
            if (list.Empty()) {
                list.Append(rightPoint);
            } else {
                const bool atFirst = (list.First().z > list.Last().z && first == Handled::Left) ||
                                     (list.First().z < list.Last().z && first == Handled::Top) || reversed;
                if ((atFirst ? list.First() : list.Last()) != rightPoint) {
                    if (m > 2)
                        list.Replace(atFirst, rightPoint);
                    else
                        list.Add(atFirst, rightPoint);
                }
            }
        } else if (bottomPending && (list.Empty() || list.First() != bottomPoint)) {
            if (list.Empty()) {
                list.Append(bottomPoint);
            } else {
                const bool atFirst = list.First().z < list.Last().z;
                if ((atFirst ? list.First() : list.Last()) != bottomPoint) {
                    if (m > 2)
                        list.Replace(atFirst, bottomPoint);
                    else if (list.First().z >= list.Last().z)
                        list.Append(bottomPoint);
                    else
                        list.InsertFront(bottomPoint);
                }
            }
        } else if (topPending && (list.Empty() || list.First() != topPoint)) {
            if (list.Empty()) {
                list.Append(topPoint);
            } else {
                const bool atFirst = (first == Handled::Left && m == 1) || list.First().z > list.Last().z;
                if ((atFirst ? list.First() : list.Last()) != topPoint) {
                    if (m > 2)
                        list.Replace(atFirst, topPoint);
                    else
                        list.Add(atFirst, topPoint);
                }
            }
        }
    }

    if (reversed) {
        Point3i* turned = new Point3i[std::max(m, 1)]();
        for (int i = 0; i < m; ++i)
            turned[i] = result[m - 1 - i];
        delete[] result;
        *out = turned;
    }
    return m;
}
