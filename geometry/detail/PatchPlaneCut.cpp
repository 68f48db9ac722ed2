// Plane cut of a patch: the sweep along iso-curves and the rules by which the edge
// crossings join its ends.
#include "geometry/detail/PatchPlaneCut.h"

#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/detail/SegmentPlaneCrossing.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>

namespace patchplanecut {

namespace {

// A swept or edge point counts only within one model unit of the plane.
constexpr double kOnPlane = 1.0;
// The sweep runs on while its parameter is within this of 1.
constexpr double kSweepSlack = 1e-6;

// The result list: `capacity` entries of which the first m are in use. Nothing is
// added once it is full.
class CutList {
public:
    CutList(Point3i* entries, int m, int capacity) : m_entries(entries), m_count(m), m_capacity(capacity) {}

    int Count() const { return m_count; }
    bool Full() const { return m_count >= m_capacity; }
    Point3i& First() { return m_entries[0]; }
    Point3i& Last() { return m_entries[m_count - 1]; }

    void Append(const Point3i& p)
    {
        if (!Full())
            m_entries[m_count++] = p;
    }
    void InsertFront(const Point3i& p)
    {
        if (Full())
            return;
        std::copy_backward(m_entries, m_entries + m_count, m_entries + m_count + 1);
        m_entries[0] = p;
        ++m_count;
    }
    void Add(const Point3i& p, bool atFront) { atFront ? InsertFront(p) : Append(p); }

private:
    Point3i* m_entries;
    int m_count;
    int m_capacity;
};

struct Pending {
    bool set = false;
    Point3i point;
};

enum class FirstEnd { None, Left, Bottom, Top };

// The first end of the list takes the left edge point, else the bottom one, else the
// top one; it returns which edge it handled.
FirstEnd JoinFirstEnd(CutList& list, Pending& left, Pending& bottom, Pending& top, const Pending& right)
{
    if (left.set) {
        if (list.Count() == 0)
            list.Append(left.point);
        else if (list.First().x > list.Last().x) {
            if (list.Last() != left.point)
                list.Append(left.point);
        } else if (list.First() != left.point) {
            list.InsertFront(left.point);
        }
        return FirstEnd::Left;
    }
    if (bottom.set) {
        // An empty list keeps the bottom point for the second end.
        if (list.Count() > 0) {
            if (list.First().z >= list.Last().z) {
                if (list.Last() != bottom.point)
                    list.Append(bottom.point);
            } else if (list.First() != bottom.point) {
                list.InsertFront(bottom.point);
            }
            bottom.set = false;
        }
        return FirstEnd::Bottom;
    }
    if (top.set) {
        if (list.Count() == 0) {
            list.Append(top.point);
            top.set = false;
        } else {
            const bool atLast = right.set && list.First().z < list.Last().z;
            if ((atLast ? list.Last() : list.First()) != top.point) {
                list.Add(top.point, !atLast);
                top.set = false;
            }
        }
        return FirstEnd::Top;
    }
    return FirstEnd::None;
}

// With more than two entries the edge point replaces the chosen end entry (a sweep
// point just inside the edge); with fewer it is added at that end.
void PlaceAtEnd(CutList& list, const Point3i& p, bool atFront)
{
    Point3i& chosen = atFront ? list.First() : list.Last();
    if (chosen == p)
        return;
    if (list.Count() > 2)
        chosen = p;
    else
        list.Add(p, atFront);
}

// The second end takes the first of the right, bottom and top points still pending.
void JoinSecondEnd(CutList& list, const Pending& right, const Pending& bottom, const Pending& top, FirstEnd first,
                   bool reversed)
{
    auto pendingAndNew = [&](const Pending& e) { return e.set && (list.Count() == 0 || list.First() != e.point); };
    const Pending* chosen = pendingAndNew(right) ? &right : pendingAndNew(bottom) ? &bottom : pendingAndNew(top) ? &top : nullptr;
    if (chosen == nullptr)
        return;
    // An empty list has no ends to compare: the point becomes its only entry.
    if (list.Count() == 0) {
        list.Append(chosen->point);
        return;
    }
    const int firstZ = list.First().z;
    const int lastZ = list.Last().z;
    bool atFront = false;
    if (chosen == &right)
        atFront = (firstZ > lastZ && first == FirstEnd::Left) || (firstZ < lastZ && first == FirstEnd::Top) || reversed;
    else if (chosen == &bottom)
        atFront = firstZ < lastZ;
    else
        atFront = (first == FirstEnd::Left && list.Count() == 1) || firstZ > lastZ;
    PlaceAtEnd(list, chosen->point, atFront);
}

} // namespace

bool Intersections(const Point3i (&chords)[4][2], Point3i p0, Point3d n, double step, int surplus,
                   std::vector<Point3i>& out, const IsoCrossing& isoCrossing, const EdgeCrossing& edgeCrossing)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    int cut = 0;
    for (int i = 0; i < 4; ++i) {
        // Only whether the chord is cut counts: its crossing is never rounded to a point.
        double toPlane = 0.0;
        double along = 0.0;
        if (segmentplanecrossing::CrossingParameter(chords[i][0], chords[i][1], p0, n, toPlane, along))
            ++cut;
    }
    if (cut < 2)
        return false;

    const int count = modelunits::truncate(curvesamples::GridSide(step));
    // The unit normal serves only the distance tests; the curve crossings use n itself.
    const Point3d u = n * (1.0 / n.norm());
    auto onPlane = [&](const Point3i& q) { return std::fabs(Point3d(q - p0).dot(u)); };

    // Mostly horizontal planes are swept along the t-curves, in increasing s; others
    // along the s-curves, in increasing t.
    const bool tCurves = std::fabs(n.z) > std::fabs(n.x);
    const bool reversed = tCurves && n.x < 0.0;
    // An accumulated step just below 1/step's whole part can sweep once more than the
    // count; points beyond the result's room are dropped rather than written past its
    // end.
    const int room = count + surplus;
    std::vector<Point3i> result(static_cast<std::size_t>(room));
    int m = 0;
    double w = 0.0;
    do {
        if (w > 1.0)
            w = 1.0;
        Point3i q;
        if (isoCrossing(tCurves, w, q) && onPlane(q) < kOnPlane && m < room)
            result[m++] = q;
        w += step;
    } while (w - 1.0 < kSweepSlack);
    if (reversed)
        std::reverse(result.begin(), result.begin() + m);

    Pending bottom, right, top, left;
    auto edgePoint = [&](Edge edge, Pending& pending) {
        Point3i q;
        if (edgeCrossing(edge, q) && onPlane(q) <= kOnPlane) {
            pending.set = true;
            pending.point = q;
        }
    };
    edgePoint(Edge::Bottom, bottom);
    edgePoint(Edge::Right, right);
    edgePoint(Edge::Top, top);
    edgePoint(Edge::Left, left);

    CutList list(result.data(), m, count);
    FirstEnd first = FirstEnd::None;
    if (!list.Full())
        first = JoinFirstEnd(list, left, bottom, top, right);
    if (!list.Full())
        JoinSecondEnd(list, right, bottom, top, first, reversed);
    result.resize(static_cast<std::size_t>(list.Count()));
    if (reversed)
        std::reverse(result.begin(), result.end());
    out = std::move(result);
    return true;
}

int IntersectionsToArray(const Point3i (&chords)[4][2], Point3i p0, Point3d n, double step, int surplus,
                         Point3i** out, const IsoCrossing& isoCrossing, const EdgeCrossing& edgeCrossing)
{
    std::vector<Point3i> points;
    if (!Intersections(chords, p0, n, step, surplus, points, isoCrossing, edgeCrossing))
        return 0;
    int m = 0;
    *out = newarray::Copy(points, m);
    return m;
}

} // namespace patchplanecut
