// The imported panel's data: construction, copies, its archive record, the edge
// setters and the panel built from 3D edges.
#include "cutting/import/DAZPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"

#include <cmath>

// Holds a panel as four edges, each flat and in 3D, with triangle strips, resampled top and bottom
// lines and details, and copies, stores and builds them. The edge setters turn each polyline so
// that the four form one closed chain: down the luff, along the bottom towards larger x, up the
// leech and back along the top. CreateFromEdges sorts loose polylines into these roles, calls the
// setters, and lets GetEdgesValid2d decide whether the chain closes. The setters add to what an
// edge already holds, so building expects empty edges.
IMPLEMENT_SERIAL(DAZPanel2d, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Bytes per stored element, passed along with each count that is read. They must follow what the
// store functions write.
constexpr ULONGLONG kPoint2dBytes = 16;
constexpr ULONGLONG kPoint3dBytes = 24;
// 44 bytes: the four measures and three vertex numbers that StoreStrip writes for a triangle.
constexpr ULONGLONG kTriBytes = 4 * 8 + 3 * 4;
// Three empty strings (one length byte each) and a point count.
constexpr ULONGLONG kDetailBytes = 3 + 4;

template <class P>
void StorePoints(CArchive& ar, const std::vector<P>& pts)
{
    ar << static_cast<int>(pts.size());
    for (const P& p : pts)
        ar << p;
}

template <class P>
void LoadPoints(CArchive& ar, std::vector<P>& pts, ULONGLONG bytesEach)
{
    // The count stands ahead of the points, as StorePoints writes it. The old points are dropped,
    // so loading replaces an edge where the setters extend it.
    const int n = platform::ReadStoredCount(ar, bytesEach);
    pts.clear();
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        P p;
        ar >> p;
        pts.push_back(p);
    }
}

void StoreStrip(CArchive& ar, const std::vector<DAZPanel2d::Tri>& strip)
{
    ar << static_cast<int>(strip.size());
    // LoadStrip reads these seven values back in the same order; change both together.
    for (const DAZPanel2d::Tri& t : strip)
        ar << t.angle << t.len01 << t.len02 << t.len12 << t.vertex0 << t.vertex1 << t.vertex2;
}

void LoadStrip(CArchive& ar, std::vector<DAZPanel2d::Tri>& strip)
{
    const int n = platform::ReadStoredCount(ar, kTriBytes);
    strip.clear();
    strip.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        DAZPanel2d::Tri t;
        ar >> t.angle >> t.len01 >> t.len02 >> t.len12 >> t.vertex0 >> t.vertex1 >> t.vertex2;
        strip.push_back(t);
    }
}

// Drops y: (3, 1, 7) becomes (3, 7).
Point2d Flat(const Point3d& p) { return Point2d(p.x, p.z); }

// Appends the polyline in its order, or reversed when the edge's test says so.
template <class Edge, class Convert>
void AppendInChain(Edge& edge, const polyLine3d* e, bool reverse, Convert convert)
{
    if (e == nullptr || e->points.empty())
        return;
    if (reverse) {
        for (auto it = e->points.rbegin(); it != e->points.rend(); ++it)
            edge.points.push_back(convert(*it));
    } else {
        for (const Point3d& p : e->points)
            edge.points.push_back(convert(p));
    }
}

// Reads both end points, so the polyline must not be empty; the same holds for the three tests
// below. A luff given from z 0 to z 900 is reversed, and one with level ends stays as given.
bool LuffReversed(const polyLine3d* e) { return e->points.back().z > e->points.front().z; }
bool LeechReversed(const polyLine3d* e) { return e->points.front().z > e->points.back().z; }
bool BottomReversed(const polyLine3d* e) { return e->points.front().x > e->points.back().x; }
bool TopReversed(const polyLine3d* e) { return e->points.back().x > e->points.front().x; }

// Whole model units through a 32-bit integer, saturated beyond its range.
double Metres(double v) { return static_cast<double>(modelunits::roundHalfUp(v * 100000.0)); }

// An edge runs up or down when its height changes more than its fore-and-aft place.
bool IsVertical(const polyLine3d* e)
{
    // An empty polyline counts as horizontal, so one found vertical is sure to have points.
    // CreateFromEdges relies on this.
    if (e->points.empty())
        return false;
    const Point3d d = e->points.back() - e->points.front();
    // A change of 900 in z and 200 in x is vertical. Equal changes, or a single point, count as
    // horizontal.
    return std::fabs(d.z) > std::fabs(d.x);
}

} // namespace

DAZPanel2d::DAZPanel2d() = default;

DAZPanel2d::DAZPanel2d(const DAZPanel2d& other) : CObject() { CopyGeometry(other, true); }

DAZPanel2d DAZPanel2d::operator=(const DAZPanel2d& other)
{
    if (this != &other)
        CopyGeometry(other, false);
    return *this;
}

DAZPanel2d::~DAZPanel2d() = default;

// construction affects only the two resampled lines; the other members copied here are taken alike
// in both cases.
void DAZPanel2d::CopyGeometry(const DAZPanel2d& other, bool construction)
{
    m_upper = other.m_upper;
    m_fromCentre = other.m_fromCentre;
    m_topTwist = other.m_topTwist;
    m_bottomTwist = other.m_bottomTwist;
    m_top2d = other.m_top2d;
    m_bottom2d = other.m_bottom2d;
    m_luff2d = other.m_luff2d;
    m_leech2d = other.m_leech2d;
    m_top3d = other.m_top3d;
    m_bottom3d = other.m_bottom3d;
    m_luff3d = other.m_luff3d;
    m_leech3d = other.m_leech3d;
    m_stripA = other.m_stripA;
    m_stripB = other.m_stripB;
    // A new panel takes a resampled array only while it stands for the 3D edge's
    // points; an assignment takes the source's arrays as they are.
    m_hasTop2d = other.m_hasTop2d && (!construction || !other.m_top3d.points.empty());
    // Follows the flag just set: without it the line is emptied, so no points from before an
    // assignment remain.
    m_resampledTop = m_hasTop2d ? other.m_resampledTop : std::vector<Point2d>();
    m_hasBottom2d = other.m_hasBottom2d && (!construction || !other.m_bottom3d.points.empty());
    m_resampledBottom = m_hasBottom2d ? other.m_resampledBottom : std::vector<Point2d>();
    // Limits built from the previous edges must not pass for those of the copied ones.
    m_limitsBuilt = false;
}

void DAZPanel2d::Serialize(CArchive& ar)
{
    // Comes before any field in both directions, and before the schema is asked for when loading.
    ar.SerializeClass(RUNTIME_CLASS(DAZPanel2d));
    // The record carries no field names, so storing and loading must go through the same fields in
    // the same order.
    if (ar.IsStoring()) {
        StorePoints(ar, m_top2d.points);
        StorePoints(ar, m_bottom2d.points);
        StorePoints(ar, m_luff2d.points);
        StorePoints(ar, m_leech2d.points);
        StorePoints(ar, m_top3d.points);
        StorePoints(ar, m_bottom3d.points);
        StorePoints(ar, m_luff3d.points);
        StorePoints(ar, m_leech3d.points);
        // The resampled arrays go out as they are held: count 0 for a panel that
        // has none, never points that were not made.
        StorePoints(ar, m_hasTop2d ? m_resampledTop : std::vector<Point2d>());
        StorePoints(ar, m_hasBottom2d ? m_resampledBottom : std::vector<Point2d>());
        StoreStrip(ar, m_stripA);
        StoreStrip(ar, m_stripB);
        ar << m_upper << m_fromCentre << m_topTwist << m_bottomTwist;
        ar << static_cast<int>(m_details.size());
        for (const auto& d : m_details) {
            ar << d->kind << d->layer << d->text;
            // Counted from the points held, not taken from d->count, so the number written matches
            // the pairs that follow.
            const int m = static_cast<int>(d->points2d.size());
            ar << m;
            for (int k = 0; k < m; ++k) {
                ar << d->points2d[k];
                // A detail never placed in 3D stores the zero point.
                ar << (k < static_cast<int>(d->points3d.size()) ? d->points3d[k] : Point3d(0.0, 0.0, 0.0));
            }
        }
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    LoadPoints(ar, m_top2d.points, kPoint2dBytes);
    LoadPoints(ar, m_bottom2d.points, kPoint2dBytes);
    LoadPoints(ar, m_luff2d.points, kPoint2dBytes);
    LoadPoints(ar, m_leech2d.points, kPoint2dBytes);
    LoadPoints(ar, m_top3d.points, kPoint3dBytes);
    LoadPoints(ar, m_bottom3d.points, kPoint3dBytes);
    LoadPoints(ar, m_luff3d.points, kPoint3dBytes);
    LoadPoints(ar, m_leech3d.points, kPoint3dBytes);
    LoadPoints(ar, m_resampledTop, kPoint2dBytes);
    // Set whatever the count was: a panel stored without this line comes back with the flag on and
    // an empty line. The same goes for the bottom.
    m_hasTop2d = true;
    LoadPoints(ar, m_resampledBottom, kPoint2dBytes);
    m_hasBottom2d = true;
    LoadStrip(ar, m_stripA);
    LoadStrip(ar, m_stripB);
    ar >> m_upper >> m_fromCentre >> m_topTwist >> m_bottomTwist;
    // A record below schema 2 ends here. Reading on would take the bytes of whatever follows it as
    // details.
    if (schema < 2)
        return;
    const int n = platform::ReadStoredCount(ar, kDetailBytes);
    for (int i = 0; i < n; ++i) {
        auto d = std::make_unique<detail>();
        ar >> d->kind >> d->layer >> d->text;
        // Each point is stored as a flat and 3D pair, 16 + 24 = 40 bytes.
        const int m = platform::ReadStoredCount(ar, kPoint2dBytes + kPoint3dBytes);
        d->count = m;
        d->points2d.resize(static_cast<size_t>(m));
        // Sized like the flat points, so a detail stored without 3D points comes back with zero
        // points in their place.
        d->points3d.resize(static_cast<size_t>(m));
        for (int k = 0; k < m; ++k)
            ar >> d->points2d[k] >> d->points3d[k];
        m_details.push_back(std::move(d));
    }
}

void DAZPanel2d::set_luff_edge2d(polyLine3d* e)
{
    // The test has to come before LuffReversed, which reads the first and last points;
    // AppendInChain's own check would be too late. The other setters do the same.
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_luff2d, e, LuffReversed(e), Flat);
}

void DAZPanel2d::set_leech_edge2d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_leech2d, e, LeechReversed(e), Flat);
}

void DAZPanel2d::set_bottom_edge2d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_bottom2d, e, BottomReversed(e), Flat);
}

void DAZPanel2d::set_top_edge2d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_top2d, e, TopReversed(e), Flat);
}

namespace {
// Lets the 3D setters share AppendInChain with the flat ones, which pass Flat instead.
Point3d Same(const Point3d& p) { return p; }
} // namespace

// Uses the same direction test as set_luff_edge2d, so given the same polyline both versions of the
// luff run the same way, point for point.
void DAZPanel2d::set_luff_edge3d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_luff3d, e, LuffReversed(e), Same);
}

void DAZPanel2d::set_leech_edge3d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_leech3d, e, LeechReversed(e), Same);
}

void DAZPanel2d::set_bottom_edge3d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_bottom3d, e, BottomReversed(e), Same);
}

void DAZPanel2d::set_top_edge3d(polyLine3d* e)
{
    if (e != nullptr && !e->points.empty())
        AppendInChain(m_top3d, e, TopReversed(e), Same);
}

// Takes the edges in any order, but needs exactly two vertical and two horizontal ones.
bool DAZPanel2d::CreateFromEdges(polyLine3d* e1, polyLine3d* e2, polyLine3d* e3, polyLine3d* e4)
{
    if (e1 == nullptr || e2 == nullptr || e3 == nullptr || e4 == nullptr)
        return false;
    polyLine3d* v1 = nullptr;
    polyLine3d* v2 = nullptr;
    polyLine3d* h1 = nullptr;
    polyLine3d* h2 = nullptr;
    for (polyLine3d* e : {e1, e2, e3, e4}) {
        // The first of a kind fills the first place and later ones the second. Three vertical
        // edges therefore leave h2 null, and the check below refuses them.
        if (IsVertical(e))
            (v1 == nullptr ? v1 : v2) = e;
        else
            (h1 == nullptr ? h1 : h2) = e;
    }
    if (v1 == nullptr || v2 == nullptr || h1 == nullptr || h2 == nullptr)
        return false;
    // Needed before the first points are compared, since an empty polyline was sorted in as
    // horizontal.
    if (v1->points.empty() || v2->points.empty() || h1->points.empty() || h2->points.empty())
        return false;
    // The side whose first point has the smaller x becomes the luff; below, the edge starting
    // lower becomes the bottom.
    if (v1->points.front().x > v2->points.front().x)
        std::swap(v1, v2);
    if (h1->points.front().z > h2->points.front().z)
        std::swap(h1, h2);
    set_leech_edge2d(v2);
    set_luff_edge2d(v1);
    set_bottom_edge2d(h1);
    set_top_edge2d(h2);
    set_leech_edge3d(v2);
    set_luff_edge3d(v1);
    set_bottom_edge3d(h1);
    set_top_edge3d(h2);
    // A false result still leaves the edges filled.
    return GetEdgesValid2d();
}

// Builds a panel from two vertical edges and a bottom, closing it with a straight top between the
// sides.
bool DAZPanel2d::CreateFromEdges(polyLine3d* e1, polyLine3d* e2, polyLine3d* e3)
{
    if (e1 == nullptr || e2 == nullptr || e3 == nullptr)
        return false;
    polyLine3d* v1 = nullptr;
    polyLine3d* v2 = nullptr;
    polyLine3d* bottom = nullptr;
    for (polyLine3d* e : {e1, e2, e3}) {
        // A third vertical edge leaves bottom null, and a second horizontal one leaves v2 null, so
        // both mixes are refused below.
        if (IsVertical(e))
            (v1 == nullptr ? v1 : v2) = e;
        else if (bottom == nullptr)
            bottom = e;
    }
    // Only the bottom needs the empty test, because IsVertical never accepts an empty polyline.
    if (v1 == nullptr || v2 == nullptr || bottom == nullptr || bottom->points.empty())
        return false;
    if (v1->points.front().x > v2->points.front().x)
        std::swap(v1, v2);
    polyLine3d top;
    // Joins the last points of the two sides, so the chain closes only when both were given from
    // the bottom up. Sides that meet in one point give a top of that point twice, which still
    // closes.
    top.points = {v2->points.back(), v1->points.back()};
    set_leech_edge2d(v2);
    set_luff_edge2d(v1);
    set_bottom_edge2d(bottom);
    set_top_edge2d(&top);
    set_leech_edge3d(v2);
    set_luff_edge3d(v1);
    set_bottom_edge3d(bottom);
    set_top_edge3d(&top);
    return GetEdgesValid2d();
}

// Turns metres into whole model units, 100000 to the metre: 1.23456 becomes 123456. Running it
// twice would scale twice.
void DAZPanel2d::ConvertEdgesFromMeters()
{
    polyLine2d* flat[] = {&m_luff2d, &m_bottom2d, &m_leech2d, &m_top2d};
    // Must list the edges in the same order as flat, since the loop below pairs them by index.
    polyLine3d* solid[] = {&m_luff3d, &m_bottom3d, &m_leech3d, &m_top3d};
    for (polyLine2d* e : flat)
        for (Point2d& p : e->points)
            p = Point2d(Metres(p.x), Metres(p.y));
    for (int k = 0; k < 4; ++k) {
        const size_t n = std::min(flat[k]->points.size(), solid[k]->points.size());
        for (size_t i = 0; i < n; ++i) {
            Point3d& p = solid[k]->points[i];
            p = Point3d(Metres(p.x), Metres(p.y), Metres(p.z));
        }
    }
}

bool DAZPanel2d::GetEdgesValid2d() const
{
    if (m_luff2d.points.empty() || m_leech2d.points.empty() || m_bottom2d.points.empty() || m_top2d.points.empty())
        return false;
    // Corners must match exactly, with no tolerance. The setters copy coordinates without
    // arithmetic, so edges that share a corner point pass, while the smallest difference in x or z
    // fails.
    return (m_luff2d.points.back() - m_bottom2d.points.front()).norm() == 0.0 &&
           (m_bottom2d.points.back() - m_leech2d.points.front()).norm() == 0.0 &&
           (m_leech2d.points.back() - m_top2d.points.front()).norm() == 0.0 &&
           (m_top2d.points.back() - m_luff2d.points.front()).norm() == 0.0;
}

void DAZPanel2d::GetBoundingBox2d(Point2d& min, Point2d& max) const
{
    // The luff's box is the starting value, and the loop can only widen it.
    GeomUtil::GetPolylineBoundingBox(const_cast<Point2d*>(m_luff2d.points.data()),
                                     static_cast<int>(m_luff2d.points.size()), min, max);
    for (const polyLine2d* e : {&m_leech2d, &m_top2d, &m_bottom2d}) {
        // An empty edge has no box, so it must not take part in the minimum and maximum.
        if (e->points.empty())
            continue;
        Point2d lo, hi;
        GeomUtil::GetPolylineBoundingBox(const_cast<Point2d*>(e->points.data()), static_cast<int>(e->points.size()),
                                         lo, hi);
        min = Point2d::min(min, lo);
        max = Point2d::max(max, hi);
    }
}

double DAZPanel2d::HeadingXZ(const Point3d& v)
{
    // atan alone cannot tell opposite directions apart, so half a turn is added for negative x.
    // For x -1, z 1 it gives -45 degrees, corrected to 135; for x -1, z -1 the result is 225, not
    // -135 as atan2 would give.
    double h = std::atan(v.z / v.x);
    if (v.x < 0.0)
        h += kPi;
    return h;
}

bool DAZPanel2d::SortCompare(const DAZPanel2d* other) const
{
    if (other == nullptr)
        return false;
    auto length = [](const polyLine2d& e) {
        return e.points.empty() ? 0.0
                                : GeomUtil::SumLength(const_cast<Point2d*>(e.points.data()),
                                                      static_cast<int>(e.points.size()));
    };
    // Orders panels by the length of their flat bottom edge, an empty one counting as 0. Equal
    // lengths give false both ways, as a sort's comparison requires.
    return length(m_bottom2d) < length(other->m_bottom2d);
}
