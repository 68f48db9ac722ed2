// Stations, triangle strips and folds of an imported panel, and the mappings from the
// flat panel onto its folded 3D shape.
#include "cutting/import/DAZPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>

namespace {

// Flat y becomes height z and the depth is zero, so before any fold the 3D edges match the flat
// ones coordinate for coordinate.
Point3d LaidFlat(const Point2d& p) { return Point3d(p.x, 0.0, p.y); }

// The edge resampled at n stations of equal chord; empty when it cannot be.
std::vector<Point2d> Resampled(const polyLine2d& edge, int n)
{
    int m = n;
    return newarray::Take(GeomUtil::InterpolateConstSegmentLength(const_cast<Point2d*>(edge.points.data()),
                                                                  static_cast<int>(edge.points.size()), m, -1.0),
                          m);
}

// A detail point beside the panel is put on a rung when it lies this close to it (5 cm).
constexpr double kRungReach = 5000.0;
// The depth line of InsidePanel reaches 5 m either side of the point.
constexpr double kDepthReach = 500000.0;

// Heron's formula on squared side lengths, which returns the area itself. Sides 3, 4 and 5 give a,
// b, c as 9, 16 and 25 in some order, then (1538 - 962) / 16 = 36 and a root of 6. The clamp at
// zero matters for collinear points, where rounding can push the sum slightly negative and the
// root would be NaN.
double HeronSquared(const Point3d& p, const Point3d& q, const Point3d& r)
{
    const double a = (q - p).normSquared();
    const double b = (r - q).normSquared();
    const double c = (p - r).normSquared();
    return std::sqrt(std::max(0.0, (2.0 * a * b + 2.0 * b * c + 2.0 * c * a - a * a - b * b - c * c) / 16.0));
}

} // namespace

// Top and bottom are resampled to the same station count so that they can be paired into rungs;
// luff and leech keep their points as read. Any earlier fold is overwritten by the flat lay-out.
// The triangle strips are not rebuilt here, so they have to be created after this call.
void DAZPanel2d::Make3dPoints(int n)
{
    m_resampledBottom = Resampled(m_bottom2d, n);
    m_hasBottom2d = true;
    m_bottom3d.points.clear();
    for (const Point2d& p : m_resampledBottom)
        m_bottom3d.points.push_back(LaidFlat(p));
    m_resampledTop = Resampled(m_top2d, n);
    m_hasTop2d = true;
    m_top3d.points.clear();
    for (const Point2d& p : m_resampledTop)
        m_top3d.points.push_back(LaidFlat(p));
    m_leech3d.points.clear();
    for (const Point2d& p : m_leech2d.points)
        m_leech3d.points.push_back(LaidFlat(p));
    m_luff3d.points.clear();
    for (const Point2d& p : m_luff2d.points)
        m_luff3d.points.push_back(LaidFlat(p));
}

// The edges keep their own points, so top and bottom may differ in count. The resampled arrays are
// left alone, which is why HasStationFlatPoints has to compare them with the 3D edges before they
// are used.
void DAZPanel2d::Make3dPointsSimple()
{
    const std::pair<polyLine2d*, polyLine3d*> edges[] = {
        {&m_bottom2d, &m_bottom3d}, {&m_top2d, &m_top3d}, {&m_leech2d, &m_leech3d}, {&m_luff2d, &m_luff3d}};
    for (const auto& [flat, solid] : edges) {
        solid->points.clear();
        for (const Point2d& p : flat->points)
            solid->points.push_back(LaidFlat(p));
    }
}

// The match goes by point counts: 20 resampled points against a top of 7 read points means that
// the flat arrays no longer describe the stations.
bool DAZPanel2d::HasStationFlatPoints() const
{
    return m_hasTop2d && m_hasBottom2d && m_resampledTop.size() == m_top3d.points.size() &&
           m_resampledBottom.size() == m_bottom3d.points.size();
}

// Indices 0 to n-1 are the top read backwards, from luff to leech, and n to n+m-1 are the bottom
// in stored order. Top station k is therefore index k and the bottom station below it is n + k.
// With n = 4, index 0 is top[3], index 3 is top[0] and index 4 is bottom[0]. An index outside both
// ranges yields the origin.
Point3d DAZPanel2d::GetEdgePointByIndex(int i) const
{
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    if (i >= 0 && i < n)
        return m_top3d.points[n - 1 - i];
    if (i >= n && i < n + m)
        return m_bottom3d.points[i - n];
    return Point3d(0.0, 0.0, 0.0);
}

Point2d DAZPanel2d::GetEdgePointByIndex2D(int i) const
{
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    // Resampled points that no longer stand for the stations (after a plain lay-out)
    // are not read.
    if (!HasStationFlatPoints())
        return Point2d(0.0, 0.0);
    if (i >= 0 && i < n)
        return m_resampledTop[n - 1 - i];
    if (i >= n && i < n + m)
        return m_resampledBottom[i - n];
    return Point2d(0.0, 0.0);
}

// It uses the numbering of GetEdgePointByIndex, and an index out of range is ignored. Only the top
// and bottom points change; the luff and leech edges do not follow.
void DAZPanel2d::SetEdgePointByIndex(Point3d p, int i)
{
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    if (i >= 0 && i < n)
        m_top3d.points[n - 1 - i] = p;
    else if (i >= n && i < n + m)
        m_bottom3d.points[i - n] = p;
}

namespace {

// Row t of strip A's or strip B's pattern, with n top stations.
DAZPanel2d::Tri PatternTri(bool stripA, int t, int n)
{
    // Quad k lies between stations k and k + 1, and rows 2k and 2k + 1 are its two triangles.
    const int k = t / 2;
    DAZPanel2d::Tri tri;
    const bool even = t % 2 == 0;
    if (stripA) {
        if (even) {
            // With n = 4, row 0 is (0, 1, 4): a top segment, the rung 0-4 and the diagonal 1-4.
            // Row 1 is (5, 4, 1), a bottom segment with the rung 5-1 and the same diagonal.
            tri.vertex0 = k, tri.vertex1 = k + 1, tri.vertex2 = n + k;
        } else {
            tri.vertex0 = n + k + 1, tri.vertex1 = n + k, tri.vertex2 = k + 1;
        }
    } else {
        if (even) {
            // Strip B cuts the quad the other way. With n = 4, row 0 is (4, 5, 0) and row 1 is (1,
            // 0, 5), sharing the diagonal 0-5. In both strips vertex0-vertex2 stays the rung.
            tri.vertex0 = n + k, tri.vertex1 = n + k + 1, tri.vertex2 = k;
        } else {
            tri.vertex0 = k + 1, tri.vertex1 = k, tri.vertex2 = n + k + 1;
        }
    }
    return tri;
}

} // namespace

// The side lengths are taken from the 3D stations as they stand, so the strips belong right after
// the flat lay-out; made later, they would record a folded shape as the reference. Both strips are
// filled whatever upper says, since upper only picks the one GetTriStrip returns.
void DAZPanel2d::CreateTrianglesBoth(bool upper)
{
    m_upper = upper;
    m_fromCentre = false;
    const int n = static_cast<int>(m_top3d.points.size());
    m_stripA.clear();
    m_stripB.clear();
    // n stations make n - 1 quads and 2n - 2 triangles, so 4 stations give rows 0 to 5. With fewer
    // than 2 stations the loop does not run and the strips stay empty. The bottom must have n
    // stations as well, or its indices would read as the origin.
    for (int t = 0; t <= 2 * n - 3; ++t) {
        for (bool a : {true, false}) {
            Tri tri = PatternTri(a, t, n);
            tri.len01 = (GetEdgePointByIndex(tri.vertex0) - GetEdgePointByIndex(tri.vertex1)).norm();
            tri.len02 = (GetEdgePointByIndex(tri.vertex0) - GetEdgePointByIndex(tri.vertex2)).norm();
            tri.len12 = (GetEdgePointByIndex(tri.vertex1) - GetEdgePointByIndex(tri.vertex2)).norm();
            (a ? m_stripA : m_stripB).push_back(tri);
        }
    }
}

void DAZPanel2d::CreateTrianglesFromCentreBoth(bool upper)
{
    m_upper = upper;
    m_fromCentre = true;
    const int n = static_cast<int>(m_top3d.points.size());
    m_stripA.clear();
    m_stripB.clear();
    for (int t = 0; t <= 2 * n - 3; ++t) {
        // The luff half takes the other strip's diagonals, so each strip mirrors about
        // the middle of the panel.
        const bool swapped = t < n - 1;
        for (bool a : {true, false}) {
            Tri tri = PatternTri(swapped ? !a : a, t, n);
            tri.len01 = (GetEdgePointByIndex(tri.vertex0) - GetEdgePointByIndex(tri.vertex1)).norm();
            tri.len02 = (GetEdgePointByIndex(tri.vertex0) - GetEdgePointByIndex(tri.vertex2)).norm();
            tri.len12 = (GetEdgePointByIndex(tri.vertex1) - GetEdgePointByIndex(tri.vertex2)).norm();
            (a ? m_stripA : m_stripB).push_back(tri);
        }
    }
}

bool DAZPanel2d::GetIsUpperTriangulated(int t) const
{
    const int n = static_cast<int>(m_top3d.points.size());
    if (m_fromCentre && t < n - 1)
        return !m_upper;
    return m_upper;
}

void DAZPanel2d::RotatePanelPointsFromTriAxis(double angle, int t, bool forward)
{
    const std::vector<Tri>& strip = GetTriStrip();
    const Tri& tri = strip.at(static_cast<size_t>(t));
    const bool even = t % 2 == 0;
    const int first = (forward == even) ? tri.vertex0 : tri.vertex1;
    // Both axis points are copied before anything moves, so the axis stays fixed throughout the
    // turn.
    const Point3d a = GetEdgePointByIndex(first);
    const Point3d b = GetEdgePointByIndex(tri.vertex2);
    auto turn = [&](int v) { SetEdgePointByIndex(GetEdgePointByIndex(v).rotateAbout(a, b, angle), v); };
    if (forward) {
        // Along a strip each further triangle brings in one new vertex: vertex0 in odd rows and
        // vertex1 in even rows. Turning just that one moves a shared station once, not once per
        // triangle that touches it. Going backwards the roles swap, because the new vertex is then
        // on the luff side.
        for (size_t u = static_cast<size_t>(t) + 1; u < strip.size(); ++u)
            turn(u % 2 == 1 ? strip[u].vertex0 : strip[u].vertex1);
    } else {
        for (int u = t - 1; u >= 0; --u)
            turn(u % 2 == 1 ? strip[u].vertex1 : strip[u].vertex0);
    }
}

void DAZPanel2d::GetTriangleLongSideError(double& mean, double& max) const
{
    mean = 0.0;
    max = 0.0;
    const std::vector<Tri>& strip = GetTriStrip();
    if (strip.empty())
        return;
    double sum = 0.0;
    for (const Tri& tri : strip) {
        // The side compared is the rung, against its length when the strip was made. An inner rung
        // belongs to two triangles and counts twice in the mean: with 3 stations and only the
        // middle rung off by 4, the mean is 8 / 4 = 2 and the maximum is 4.
        const double e = std::fabs(tri.len02 - (GetEdgePointByIndex(tri.vertex0) - GetEdgePointByIndex(tri.vertex2)).norm());
        sum += e;
        max = std::max(max, e);
    }
    mean = sum / static_cast<double>(strip.size());
}

bool DAZPanel2d::TriangleHit(const Tri& tri, const Point2d& p, Point3d& out) const
{
    const Point2d p0 = GetEdgePointByIndex2D(tri.vertex0);
    const Point2d p1 = GetEdgePointByIndex2D(tri.vertex1);
    const Point2d p2 = GetEdgePointByIndex2D(tri.vertex2);
    // The area is signed, and the weights below divide by it, so either winding works. A zero area
    // means a collapsed triangle, which would divide by zero.
    const double area = ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2.0;
    if (area == 0.0)
        return false;
    // l0 and l1 are the shares of vertex0 and vertex1, and vertex2 takes the rest. For the flat
    // triangle (0,0), (4,0), (0,4) and p = (1,1), the area is 8 and the shares are 0.5, 0.25 and
    // 0.25. The same shares of the 3D corners give the folded point.
    const double l0 = ((p2.x - p1.x) * (p.y - p1.y) - (p2.y - p1.y) * (p.x - p1.x)) / 2.0 / area;
    const double l1 = ((p0.x - p2.x) * (p.y - p2.y) - (p0.y - p2.y) * (p.x - p2.x)) / 2.0 / area;
    // Points on a side count as inside. Writing the test as a negated condition also turns away
    // NaN shares.
    if (!(l0 >= 0.0 && l1 >= 0.0 && l0 + l1 <= 1.0))
        return false;
    out = GetEdgePointByIndex(tri.vertex0) * l0 + GetEdgePointByIndex(tri.vertex1) * l1 +
          GetEdgePointByIndex(tri.vertex2) * (1.0 - l0 - l1);
    return true;
}

// The first triangle of strip A that holds p decides, whichever strip is selected for folding.
// When it returns false, out is left untouched.
bool DAZPanel2d::Find3DPointFrom2D(Point2d p, Point3d& out)
{
    BuildLimits();
    if (p.x < m_boxMin.x || p.x > m_boxMax.x || p.y < m_boxMin.y || p.y > m_boxMax.y)
        return false;
    if (!HasStationFlatPoints())
        return false;
    for (const Tri& tri : m_stripA)
        if (TriangleHit(tri, p, out))
            return true;
    return false;
}

// Instead of scanning the whole strip, it bisects over the rungs to find the one quad that can
// hold p, then tries that quad's two triangles. This relies on the rungs being in order from luff
// to leech.
bool DAZPanel2d::Find3DPointFrom2DFast(Point2d p, Point3d& out)
{
    BuildLimits();
    if (p.x < m_boxMin.x || p.x > m_boxMax.x || p.y < m_boxMin.y || p.y > m_boxMax.y)
        return false;
    if (!HasStationFlatPoints())
        return false;
    const int n = static_cast<int>(m_top3d.points.size());
    int lo = 0;
    if (n >= 3 && static_cast<int>(m_resampledBottom.size()) >= n) {
        int hi = n - 1;
        int s = n / 2;
        int e = 0;
        do {
            const Point2d b = m_resampledBottom[s];
            const Point2d t = m_resampledTop[n - s - 1];
            // The cross product tells on which side of the rung, taken from bottom to top, p lies.
            // Zero or negative is the right-hand side, towards the leech when x grows that way,
            // and a point on the rung goes with the quad beyond it.
            const bool beyond = p == t || p == b || (t.x - b.x) * (p.y - b.y) - (t.y - b.y) * (p.x - b.x) <= 0.0;
            // lo is the last rung known to be passed and hi the first one not passed. With n = 5
            // and p between stations 2 and 3, s = 2 sets lo = 2, then s = 3 sets hi = 3 and the
            // gap of 1 ends the search. Rows 4 and 5 are tested next.
            if (beyond) {
                lo = s;
                e = hi - s;
                s = s + e / 2;
            } else {
                hi = s;
                e = s - lo;
                s = s - e / 2;
            }
        } while (e > 1);
    }
    for (size_t t : {static_cast<size_t>(2 * lo), static_cast<size_t>(2 * lo + 1)})
        if (t < m_stripA.size() && TriangleHit(m_stripA[t], p, out))
            return true;
    return false;
}

void DAZPanel2d::FindDetailPoints3D()
{
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    const bool mapped = HasStationFlatPoints() && n > 0 && m > 0;
    // The last image is carried on from point to point and from one detail to the next. A point
    // that finds no triangle and no rung repeats it, or gets the origin if nothing came before.
    Point3d last(0.0, 0.0, 0.0);
    for (const auto& d : m_details) {
        d->points3d.assign(d->points2d.size(), Point3d(0.0, 0.0, 0.0));
        // Without stations of the flat panel there is nowhere to place the details.
        if (!mapped)
            continue;
        for (size_t k = 0; k < d->points2d.size(); ++k) {
            const Point2d p = d->points2d[k];
            const Tri* hit = nullptr;
            for (const Tri& tri : m_stripA)
                if (GeomUtil::TriangleInsideTest(GetEdgePointByIndex2D(tri.vertex0), GetEdgePointByIndex2D(tri.vertex1),
                                                 GetEdgePointByIndex2D(tri.vertex2), p, 0.0)) {
                    hit = &tri;
                    break;
                }
            Point3d image = last;
            if (hit != nullptr) {
                const Point2d v1 = GetEdgePointByIndex2D(hit->vertex1);
                const Point2d v2 = GetEdgePointByIndex2D(hit->vertex2);
                const Point3d q0 = GetEdgePointByIndex(hit->vertex0);
                const Point3d q1 = GetEdgePointByIndex(hit->vertex1);
                const Point3d q2 = GetEdgePointByIndex(hit->vertex2);
                // The flat point is described by its distance from vertex1 and its angle there to
                // the diagonal, found by the law of cosines. Distances dist = 3, w = 4 and c = 5
                // give (9 + 16 - 25) / 24 = 0, a right angle.
                const double dist = (p - v1).norm();
                const double w = (v2 - v1).norm();
                const double c = (v2 - p).norm();
                // Rounding may take the cosine a hair past 1; it still means no angle.
                const double phi = (w != 0.0 && dist != 0.0)
                                       ? std::acos(std::clamp((dist * dist + w * w - c * c) / (2.0 * w * dist), -1.0, 1.0))
                                       : 0.0;
                const Point3d u = (q2 - q1) / (q2 - q1).norm();
                const Point3d normal = u.cross_prod((q0 - q1) / (q0 - q1).norm());
                // The distance is laid off along the folded diagonal and then swung by phi in the
                // plane of the 3D triangle.
                const Point3d start = q1 + u * dist;
                const Point3d minus = start.rotateAbout(q1, q1 + normal, -phi);
                const Point3d plus = start.rotateAbout(q1, q1 + normal, phi);
                // The arc cosine does not say on which side of the diagonal the point lay, so both
                // turns are tried. The one nearer to the third corner is on the triangle's own
                // side.
                image = (minus - q0).norm() < (plus - q0).norm() ? minus : plus;
            } else {
                const Point3d pf(p.x, 0.0, p.y);
                // The luff rung (station 0), then the leech rung (the last station).
                const std::pair<int, int> rungs[] = {{n - 1, 0}, {0, std::min(n, m) - 1}};
                bool placed = false;
                for (int r = 0; r < 2 && !placed; ++r) {
                    const Point3d top = LaidFlat(m_resampledTop[rungs[r].first]);
                    const Point3d bottom = LaidFlat(m_resampledBottom[rungs[r].second]);
                    const Point3d proj = GeomUtil::FindClosestPointOnLine(top, bottom, pf);
                    if ((proj - pf).norm() < kRungReach) {
                        const double span = (top - bottom).norm();
                        // The height along the flat rung is carried over as a fraction, and the
                        // sideways offset is dropped. A foot 30000 units up a rung of 120000 gives
                        // 0.25, a quarter of the way up the folded rung. A rung of no length
                        // places the point at its bottom end.
                        const double ratio = span > 0.0 ? (proj - bottom).norm() / span : 0.0;
                        const Point3d b3 = m_bottom3d.points[rungs[r].second];
                        const Point3d t3 = m_top3d.points[rungs[r].first];
                        image = b3 + (t3 - b3) * ratio;
                        placed = true;
                    }
                }
            }
            d->points3d[k] = image;
            last = image;
        }
    }
}

void DAZPanel2d::BuildLimits()
{
    // The limits are worked out once and then reused, so moving the edges later does not change
    // them while the flag is set.
    if (m_limitsBuilt)
        return;
    // The search for the highest z starts from 0, so the result is never negative. The lowest
    // starts from that highest value and looks at the bottom edge alone.
    m_highZ = 0.0;
    for (const Point3d& p : m_top3d.points)
        m_highZ = std::max(m_highZ, p.z);
    m_lowZ = m_highZ;
    for (const Point3d& p : m_bottom3d.points)
        m_lowZ = std::min(m_lowZ, p.z);
    m_boxMin = Point2d(0.0, 0.0);
    m_boxMax = Point2d(0.0, 0.0);
    GetBoundingBox2d(m_boxMin, m_boxMax);
    m_limitsBuilt = true;
}

// The test looks at the panel from the side, in x and z. On a hit, p.y is overwritten with the
// depth of the panel there, while x and z stay as given.
bool DAZPanel2d::InsidePanel(Point3d& p)
{
    BuildLimits();
    if (p.z < m_lowZ || p.z > m_highZ)
        return false;
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    bool any = false;
    auto side = [](const Point3d& q) { return Point2d(q.x, q.z); };
    for (int k = 0; k + 1 < n && k + 1 < m; ++k) {
        const Point3d b0 = m_bottom3d.points[k];
        const Point3d b1 = m_bottom3d.points[k + 1];
        const Point3d t0 = m_top3d.points[n - 1 - k];
        const Point3d t1 = m_top3d.points[n - 2 - k];
        const Point2d q(p.x, p.z);
        // A line along y through p is cut with the plane of the triangle. If no intersection is
        // reported, the depth becomes 0 and the point still counts as inside.
        auto depthFrom = [&](const Point3d& a, const Point3d& b, const Point3d& c) {
            const Point3d normal = (b - a).cross_prod(c - a).normal();
            Point3d hit;
            if (GeomUtil::LinePlaneIntersect(Point3d(p.x, p.y + kDepthReach, p.z), Point3d(p.x, p.y - kDepthReach, p.z),
                                             a, normal, hit))
                p.y = hit.y;
            else
                p.y = 0.0;
            any = true;
        };
        // Each quad is split along b1-t0, the diagonal of strip B's pattern. The else keeps a
        // point on that diagonal from being handled twice in one quad. The loop does not stop at a
        // hit, so where quads overlap in this view the last one sets the depth.
        if (GeomUtil::TriangleInsideTest(side(b0), side(b1), side(t0), q, 0.0))
            depthFrom(b0, b1, t0);
        else if (GeomUtil::TriangleInsideTest(side(b1), side(t0), side(t1), q, 0.0))
            depthFrom(b1, t0, t1);
    }
    return any;
}

double DAZPanel2d::GetPanelArea() const
{
    const int n = static_cast<int>(m_top3d.points.size());
    const int m = static_cast<int>(m_bottom3d.points.size());
    if (n == 0)
        return 0.0;
    double area = 0.0;
    // Quads are formed only as far as both edges have stations, and surplus points on the longer
    // edge add nothing. The result is in square model units; at 100000 units to the metre, one
    // square metre is 1e10.
    for (int k = 0; k + 1 < n && k + 1 < m; ++k) {
        const Point3d b0 = m_bottom3d.points[k];
        const Point3d b1 = m_bottom3d.points[k + 1];
        const Point3d t0 = m_top3d.points[n - 1 - k];
        const Point3d t1 = m_top3d.points[n - 2 - k];
        area += HeronSquared(b0, t0, b1) + HeronSquared(b1, t0, t1);
    }
    return area;
}
