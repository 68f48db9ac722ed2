// The packaged mold's surface and edges: depths from the vertical chains with the
// edges as fallback, edge points by height, position or chord fractions, edges at a
// spacing, reef points and rows of surface points.
#include "molds/CTarnelMold.h"
#include "molds/detail/TarnelPolylines.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/BezierChainD.h"

#include <cmath>
#include <memory>

namespace {

// Finds depths on the sail's surface and points on its four edges. GetOffset is the core: it cuts
// the chain of each grid column at the point's height, runs one chain across the cuts and reads
// the depth at the point's x, turning to the edges when that fails. The column chains are built
// from the grid on first use and kept in m_verticals. Edge lookups go through Crossing, and a
// failed one yields the origin. GetSurfacePoints calls GetOffset point by point, and the arrays
// returned belong to the caller.
const Point3d kUp(0.0, 0.0, 1.0);
// GetOffset takes a chain result equal to the origin as no answer.
const Point3d kTarnelSurfaceOrigin;

// Fewer than two points make no segment to cross. The intersection gets a copy, so the stored edge
// stays unchanged; callers read out only after true.
bool Crossing(const CTarnelMold::Polyline& edge, Point3d at, Point3d normal, Point3d& out)
{
    if (edge.size() < 2)
        return false;
    CTarnelMold::Polyline copy(edge);
    return GeomUtil::PolylinePlaneIntersect(copy.data(), static_cast<int>(copy.size()), at, normal, out);
}

// The edge point at p's height; (0, 0, 0) and false when the edge does not reach it.
bool AtHeight(const CTarnelMold::Polyline& edge, Point3d& p)
{
    Point3d hit;
    if (Crossing(edge, p, kUp, hit)) {
        p = hit;
        return true;
    }
    p = Point3d();
    return false;
}

// Applying it twice gives the point back, which lets lookups by height serve for lookups by x.
Point3d Exchanged(const Point3d& p) { return Point3d(p.z, p.y, p.x); }

bool TarnelSurfaceFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The edge point at p's x: the same crossing with x and z exchanged.
bool AtX(const CTarnelMold::Polyline& edge, Point3d& p)
{
    CTarnelMold::Polyline turned;
    turned.reserve(edge.size());
    for (const Point3d& q : edge)
        turned.push_back(Exchanged(q));
    Point3d hit;
    // After the exchange x stands in the place of height: for p = (3, 0, 1) the edge is searched
    // at height 3.
    if (Crossing(turned, Exchanged(p), kUp, hit)) {
        p = Exchanged(hit);
        return true;
    }
    p = Point3d();
    return false;
}

} // namespace

// A spacing of zero returns the edge's points as stored. Otherwise the count comes from length
// over spacing plus one, rounded down: a length of 10.3 at 0.5 gives 21 points.
Point3d* CTarnelMold::EdgeCurve(const Polyline& edge, int& count, double spacing, bool head) const
{
    if (spacing == 0.0)
        return newarray::Copy(edge, count);
    const double wanted = tarnelpolylines::Length(edge) / spacing + 1.0;
    // The limits are tested before the cast, because a value that is not finite or too large has
    // no defined conversion to int. The head still gets two points in that case.
    int n = std::isfinite(wanted) && wanted < 1e6 ? static_cast<int>(wanted) : 0;
    if (head && n < 2)
        n = 2;
    Polyline kept;
    // Points closer than 1e-5 to the last one kept are dropped before resampling.
    for (const Point3d& p : edge)
        if (kept.empty() || (p - kept.back()).norm() >= 1e-5)
            kept.push_back(p);
    // A count below one (a negative or unusable spacing) or an empty edge gives no points.
    if (n < 1 || kept.empty()) {
        count = 0;
        return newarray::Copy(Polyline(), count);
    }
    if (n == 1)
        return newarray::Copy(Polyline{kept.front()}, count);
    return newarray::Copy(tarnelpolylines::Resample(kept, n), count);
}

Point3d* CTarnelMold::GetLuffCurve(int& count, double spacing) const
{
    return EdgeCurve(m_luff, count, spacing, false);
}
Point3d* CTarnelMold::GetLeechCurve(int& count, double spacing) const
{
    return EdgeCurve(m_leech, count, spacing, false);
}
Point3d* CTarnelMold::GetFootCurve(int& count, double spacing) const
{
    return EdgeCurve(m_foot, count, spacing, false);
}
Point3d* CTarnelMold::GetHeadCurve(int& count, double spacing) const { return EdgeCurve(m_head, count, spacing, true); }

double CTarnelMold::GetLuffCurveLength() const { return tarnelpolylines::Length(m_luff); }
double CTarnelMold::GetLeechCurveLength() const { return tarnelpolylines::Length(m_leech); }
double CTarnelMold::GetFootCurveLength() const { return tarnelpolylines::Length(m_foot); }
double CTarnelMold::GetHeadCurveLength() const { return tarnelpolylines::Length(m_head); }

void CTarnelMold::BuildVerticals()
{
    for (int c = 0; c < m_columns; ++c) {
        Polyline column;
        column.reserve(static_cast<size_t>(m_rows));
        // A repeated point gives the chain a segment of no length to divide by: a
        // column that collapses (a degenerate model) keeps its distinct points only.
        for (int r = 0; r < m_rows; ++r)
            if (column.empty() || GridAt(r, c) != column.back())
                column.push_back(GridAt(r, c));
        // A column with fewer than two distinct points gets no chain, so a position in m_verticals
        // is not a column number.
        if (column.size() >= 2)
            m_verticals.emplace_back(column.data(), static_cast<int>(column.size()));
    }
}

// Writes only p.y and leaves x and z alone. True means the depth came from the surface or from an
// edge within tolerance.
bool CTarnelMold::GetOffset(Point3d& p)
{
    // A luff shorter than 20 narrows the distance at which a point counts as lying on an edge.
    const double tolerance = GetLuffCurveLength() < 20.0 ? 0.01 : 0.05;
    if (m_verticals.empty())
        BuildVerticals();
    Polyline kept;
    kept.reserve(m_verticals.size());
    for (BezierChainD& chain : m_verticals) {
        const Point3d q = chain.GetPointAtZ(p.z);
        // Cuts are kept in column order with x and z exchanged, because a chain is read by z and
        // the next reading goes by x. Repeated cuts are dropped, as they would give the cross
        // chain a segment of no length.
        if (q != kTarnelSurfaceOrigin && TarnelSurfaceFinite(q) && (kept.empty() || Exchanged(q) != kept.back()))
            kept.push_back(Exchanged(q));
    }
    // Fewer than three cuts are not enough for the cross chain, and the edges decide instead.
    if (kept.size() > 2) {
        BezierChainD across(kept.data(), static_cast<int>(kept.size()));
        const Point3d q = across.GetPointAtZ(p.x);
        if (q != kTarnelSurfaceOrigin && TarnelSurfaceFinite(q)) {
            p.y = q.y;
            return true;
        }
    }

    // Each lookup overwrites its argument, so each edge gets its own copy of p.
    Point3d leech = p;
    Point3d luff = p;
    Point3d head = p;
    Point3d foot = p;
    const bool onLeech = AtHeight(m_leech, leech);
    const bool onLuff = AtHeight(m_luff, luff);
    const bool onHead = AtX(m_head, head);
    const bool onFoot = AtX(m_foot, foot);
    // The first edge within tolerance wins, in the order leech, luff, head, foot. With a tolerance
    // of 0.01, a point at x = 4.005 takes the depth of a leech at x = 4.
    if (onLeech && std::abs(p.x - leech.x) < tolerance) {
        p.y = leech.y;
        return true;
    }
    if (onLuff && std::abs(p.x - luff.x) < tolerance) {
        p.y = luff.y;
        return true;
    }
    if (onHead && std::abs(p.z - head.z) < tolerance) {
        p.y = head.y;
        return true;
    }
    if (!onFoot)
        return false;
    if (std::abs(p.z - foot.z) < tolerance) {
        p.y = foot.y;
        return true;
    }
    // The lowest row, from the clew towards the luff; the segment at the tack is not
    // searched.
    for (int k = m_columns - 1; k >= 2; --k) {
        const Point3d a = GridAt(0, k - 1);
        const Point3d b = GridAt(0, k);
        if (a.x < p.x && p.x < b.x) {
            // Straight interpolation: between x = 2 with depth 0.1 and x = 3 with depth 0.3, a
            // point at 2.25 gets 0.15. The result is still false, so this depth is an estimate for
            // a point off the sail.
            p.y = b.y - (b.x - p.x) / (b.x - a.x) * (b.y - a.y);
            break;
        }
    }
    return false;
}

// These four lookups overwrite p even when they fail, so a caller that still needs its point must
// keep a copy, as check_foot does.
bool CTarnelMold::GetLuffAt(Point3d& p) const { return AtHeight(m_luff, p); }
bool CTarnelMold::GetLeechAt(Point3d& p) const { return AtHeight(m_leech, p); }
bool CTarnelMold::GetFootAt(Point3d& p) const { return AtX(m_foot, p); }
bool CTarnelMold::GetHeadAt(Point3d& p) const { return AtX(m_head, p); }

namespace {

Point3d ChordCrossing(const CTarnelMold::Polyline& edge, Point3d p, Point3d q)
{
    // The normal is square to the chord in the x-z plane, so the cutting plane holds the chord and
    // the y direction. A chord from (0, 0, 0) to (4, 0, 3) gives (-3, 0, 4). An edge that is not
    // crossed returns the origin.
    const Point3d normal(-(q.z - p.z), 0.0, q.x - p.x);
    Point3d hit;
    if (!Crossing(edge, p, normal, hit))
        return Point3d();
    return hit;
}

} // namespace

// Draws a chord from fraction a of the line between tack and top of the luff to fraction b of the
// line between clew and head, and returns where the luff crosses it.
Point3d CTarnelMold::GetLuffAt(double a, double b) const
{
    const Point3d tack = GetTack();
    const Point3d q = GetClew() + (GetHeadAft() - GetClew()) * b;
    Point3d p;
    if (m_type != GaffMainsail) {
        p = tack + (TopLuff() - tack) * a;
    } else {
        // The gaff's luff line breaks at the throat.
        const double s1 = (m_throat - tack).norm();
        const double s2 = (TopLuff() - m_throat).norm();
        // The share of the broken line below the throat. With lengths 6 and 2, u is 0.75: a =
        // 0.375 lies halfway to the throat and a = 0.875 halfway from there to the top.
        const double u = s1 + s2 > 0.0 ? s1 / (s1 + s2) : 0.0;
        if (a < u)
            p = tack + (m_throat - tack) * (a / u);
        else
            p = u < 1.0 ? m_throat + (TopLuff() - m_throat) * ((a - u) / (1.0 - u)) : m_throat;
    }
    return ChordCrossing(m_luff, p, q);
}

Point3d CTarnelMold::GetLeechAt(double a, double b) const
{
    const Point3d tack = GetTack();
    const Point3d q = GetClew() + (GetHeadAft() - GetClew()) * b;
    // The forward end lies on the straight line from tack to head for every sail type, without the
    // break at the throat that the luff lookup makes for a gaff.
    const Point3d p = tack + (GetHeadFwd() - tack) * a;
    return ChordCrossing(m_leech, p, q);
}

bool CTarnelMold::EdgeIntersectPlane(Point3d& p, Point3d& q) const
{
    // Edges are tried in this order and the first one crossed ends the search. On success q, which
    // helped to define the plane, is replaced by the crossing.
    for (const Polyline* edge : {&m_luff, &m_leech, &m_foot, &m_head}) {
        if (edge->size() < 2)
            continue;
        Polyline copy(*edge);
        Point3d hit;
        double length = 0.0;
        if (GeomUtil::PolylinePlaneIntersect(copy.data(), static_cast<int>(copy.size()), p, q, hit, length)) {
            q = hit;
            return true;
        }
    }
    return false;
}

Point3d CTarnelMold::GetReefLuffPosition() const
{
    // The fraction is taken on the straight line from tack to head, and the point is then moved
    // onto the luff at the same height.
    Point3d p = GetTack() + (GetHeadFwd() - GetTack()) * m_reefLuffHeight;
    GetLuffAt(p);
    return p;
}

Point3d CTarnelMold::GetReefLeechPosition() const
{
    // Uses the same line as the luff position, so equal fractions give equal heights on both
    // edges.
    Point3d p = GetTack() + (GetHeadFwd() - GetTack()) * m_reefLeechHeight;
    GetLeechAt(p);
    return p;
}

double CTarnelMold::GetThroatPointMeshPosition() const
{
    if (m_type != GaffMainsail)
        return 100.0;
    const Point3d h = GetHeadFwd();
    const double below = (h - GetTack()).norm();
    const double whole = (TopLuff() - h).norm() + below;
    // A percentage of the two lengths together: 6 below and 2 above give 75. Lengths of zero give
    // 100, the value for sails without a gaff.
    return whole > 0.0 ? 100.0 * below / whole : 100.0;
}

// A count of zero is filled in from the spacing, and other counts below two become two. Both ends
// are stored as given and not dropped onto the surface.
Point3d* CTarnelMold::GetSurfacePoints(Point3d a, Point3d b, int& count, double spacing)
{
    if (count == 0) {
        // A length of 10 at spacing 0.2 gives 51 points; a length of 2 would give 11 and is raised
        // to 20.
        const double wanted = std::floor((b - a).norm() / spacing + 0.5) + 1.0;
        // A spacing of zero or a non-number asks for no particular count: the least.
        count = std::isfinite(wanted) && wanted < 1e6 ? static_cast<int>(wanted) : 20;
        if (count < 20)
            count = 20;
    } else if (count < 2) {
        count = 2;
    }
    const auto n = static_cast<size_t>(count);
    Polyline pts(n);
    pts[0] = a;
    const double dx = (b.x - a.x) / (count - 1);
    const double dz = (b.z - a.z) / (count - 1);
    for (size_t i = 1; i + 1 < n; ++i) {
        // Each point starts with its predecessor's depth, so where GetOffset finds none the row
        // carries on at the neighbour's depth instead of falling to zero.
        pts[i] = Point3d(pts[i - 1].x + dx, pts[i - 1].y, pts[i - 1].z + dz);
        GetOffset(pts[i]);
    }
    pts[n - 1] = b;
    return newarray::Copy(pts);
}
