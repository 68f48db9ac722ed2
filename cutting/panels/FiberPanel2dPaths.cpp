// A fibre path on the sail laid onto a fibre panel: each point located in the developed
// strip and carried into its flat triangle, points off the strip placed by the rules of
// the panel's border (the leech area beyond a bulging leech, the excess bands), and the
// point where the path crosses into the panel put on the edge's cut line.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/detail/FibreStripMap.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The vertical line a sail point is dropped along onto a triangle's plane, each way.
constexpr double kDropReach = 100000.0;
constexpr double kDropReachOneTriangle = 10000.0;
constexpr double kDropReachBorder = 500000.0;
// The far end of the side-view ray that counts a triangle's sides around a point.
constexpr double kRayEndZ = -500000.0;
constexpr double kParallelDrop = 1e-8;
constexpr double kPlaneSlack = 1e-4;
constexpr double kFlatSlack = 0.001;
// The leech bulges when its farthest point lies this far (radians) off its chord.
constexpr double kPokeAngle = 0.01;

Point3d Cross(const Point3d& u, const Point3d& v) { return u.cross_prod(v); }

// v scaled to unit length; a vector of no length stays as it is.
Point3d PathUnit(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? Point3d(v.x / n, v.y / n, v.z / n) : v;
}

Point2d Turn(Point2d v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

Point2d Scaled(Point2d v, double r) { return Point2d(v.x * r, v.y * r); }

// The angle at corner X between X-M and X-q of the triangle X, M, q; 0 when a side
// has no length.
double AngleAt(const Point3d& X, const Point3d& M, const Point3d& q)
{
    const double xm = (X - M).norm();
    const double xq = (q - X).norm();
    if (xm == 0.0 || xq == 0.0)
        return 0.0;
    const double c = (xm * xm + xq * xq - (q - M).normSquared()) / (2.0 * xq * xm);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The midpoint of two sail points in whole units (halves truncated).
Point3d WholeMidpoint(const Point3i& A, const Point3i& B)
{
    return Point3d((A.x + B.x) / 2, (A.y + B.y) / 2, (A.z + B.z) / 2);
}

// A sail point carried into a flat triangle about the corners A, C (a, c) and their
// midpoint: turned by theta from the pivot towards the midpoint of a and c.
struct PivotMap {
    Point2d pivot;
    double theta = 0.0;
    double r = 0.0;
    Point2d w;
    Point2d At(double sign) const { return pivot + Scaled(Turn(w, sign * theta), r); }
};

PivotMap MapAboutAC(const Point3d& q, const Point3i& A, const Point3i& C, Point2d a, Point2d b, Point2d c)
{
    const Point3d M = WholeMidpoint(A, C);
    const Point3d Ad(A);
    const Point3d Cd(C);
    const double alphaA = AngleAt(Ad, M, q);
    const double alphaC = AngleAt(Cd, M, q);
    PivotMap map;
    Point2d other;
    if (std::fabs(alphaA) > std::fabs(alphaC)) {
        map = {a, alphaA, (q - Ad).norm(), {}};
        other = c;
    } else {
        map = {c, alphaC, (q - Cd).norm(), {}};
        other = a;
    }
    const Point2d toB = b - map.pivot;
    const Point2d toOther = other - map.pivot;
    if (toB.x * toOther.x + toB.y * toOther.y < 0.0)
        map.theta = -map.theta;
    const Point2d m((a.x + c.x) / 2.0, (a.y + c.y) / 2.0);
    const Point2d d = m - map.pivot;
    const double len = d.norm();
    map.w = Point2d(d.x / len, d.y / len);
    return map;
}

// The crossing of the vertical (y) line through p, reach each way, with the plane
// through A of normal n; false when the line misses it.
bool DropOntoPlane(const Point3d& p, double reach, const Point3d& A, const Point3d& n, Point3d& out)
{
    return GeomUtil::LinePlaneIntersect(Point3d(p.x, p.y + reach, p.z), Point3d(p.x, p.y - reach, p.z), A, n, out);
}

// The developed strip as the panel holds it: its points on the sail and flat and its
// triangles (index triples).
struct Strip {
    const Point3i* pts3 = nullptr;
    const Point3i* tris = nullptr;
    const Point2d* pts2 = nullptr;
    int nt = 0;
    int limit = 0;
    explicit Strip(Panel2d& panel)
    {
        int n3 = 0;
        int n2 = 0;
        pts3 = panel.GetPoints3d(n3);
        tris = panel.GetTris(nt);
        pts2 = panel.GetPoints2d(n2);
        limit = std::min(n3, n2);
    }
    bool Present() const { return pts3 != nullptr && tris != nullptr && pts2 != nullptr && nt > 0; }
    // Whether triangle t exists and its corners are points of the strip.
    bool Holds(int t) const
    {
        if (!Present() || t < 0 || t >= nt)
            return false;
        const Point3i& T = tris[t];
        return std::min({T.x, T.y, T.z}) >= 0 && std::max({T.x, T.y, T.z}) < limit;
    }
};

} // namespace

namespace fibrestripmap {

int FindInStrip(Panel2d& panel, Point3i p, Point2d& out, Point3i& tri)
{
    const Strip strip(panel);
    const Point3i* pts3 = strip.pts3;
    const Point2d* pts2 = strip.pts2;
    const int nt = strip.nt;
    if (strip.Present()) {
        const Point2d side(p.x, p.z);
        const Point2d rayEnd(0.0, kRayEndZ);
        for (int t = 0; t < nt; ++t) {
            if (!strip.Holds(t))
                continue;
            const Point3i& T = strip.tris[t];
            const Point3i A = pts3[T.x];
            const Point3i B = pts3[T.y];
            const Point3i C = pts3[T.z];
            int crossings = 0;
            const Point2d sa(A.x, A.z);
            const Point2d sb(B.x, B.z);
            const Point2d sc(C.x, C.z);
            Point2d hit;
            for (auto [u, v] : {std::pair{sa, sb}, std::pair{sb, sc}, std::pair{sc, sa}}) {
                if (GeomUtil::LineLineIntersect(side, rayEnd, u, v, hit) != 0)
                    ++crossings;
            }
            const Point3d n = PathUnit(Cross(Point3d(B) - Point3d(A), Point3d(C) - Point3d(A)));
            const Point3d P0(p.x, p.y + kDropReach, p.z);
            const Point3d drop(0.0, -2.0 * kDropReach, 0.0);
            const double along = drop.dot(n);
            Point3d q(p);
            bool onPlane = false;
            if (std::fabs(along) > kParallelDrop) {
                const double s = (Point3d(A) - P0).dot(n) / along;
                if ((s >= 0.0 && s <= 1.0) || std::fabs(s - 1.0) <= kPlaneSlack) {
                    q = Point3d(Point3i(P0 + drop * s));
                    onPlane = true;
                }
            }
            if (!onPlane && crossings != 1 && crossings != 2)
                continue;
            const double area = ((B.x - A.x) * static_cast<double>(C.z - A.z) -
                                 (C.x - A.x) * static_cast<double>(B.z - A.z)) / 2.0;
            const double wA = ((C.x - B.x) * (q.z - B.z) - (q.x - B.x) * static_cast<double>(C.z - B.z)) / 2.0 / area;
            const double wB = ((A.x - C.x) * (q.z - C.z) - (q.x - C.x) * static_cast<double>(A.z - C.z)) / 2.0 / area;
            if (!(wA > 0.0 && wB > 0.0 && wA + wB <= 1.0))
                continue;
            if (!onPlane)
                q = Point3d(Point3i(GeomUtil::ProjectPointOnPlane(Point3d(A), Point3d(B), Point3d(C), Point3d(p))));
            tri = T;
            const Point2d a = pts2[T.x];
            const Point2d b = pts2[T.y];
            const Point2d c = pts2[T.z];
            const PivotMap map = MapAboutAC(q, A, C, a, b, c);
            Point2d flat = map.At(1.0);
            const double area2 = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
            const double wa = ((c.x - b.x) * (flat.y - b.y) - (c.y - b.y) * (flat.x - b.x)) / 2.0 / area2;
            const double wb = ((a.x - c.x) * (flat.y - c.y) - (a.y - c.y) * (flat.x - c.x)) / 2.0 / area2;
            if (wa > -kFlatSlack && wb > -kFlatSlack && wa + wb <= 1.0 + kFlatSlack) {
                out = flat;
                return kFound;
            }
            flat = map.At(-1.0);
            if (GeomUtil::TriangleInsideTest(a, b, c, flat, kFlatSlack) || GeomUtil::TriangleInsideTestSimple(a, b, c, flat)) {
                out = flat;
                return kFound;
            }
            // The flat image left its triangle: the neighbours in the strip may hold it.
            if (t < nt - 2 && MapIntoTriangle(panel, t + 1, Point3d(p), out))
                return kFound;
            return t > 0 && MapIntoTriangle(panel, t - 1, Point3d(p), out) ? kFound : kRefused;
        }
    }
    return kNone;
}

bool MapIntoTriangle(Panel2d& panel, int t, Point3d p, Point2d& out)
{
    const Strip strip(panel);
    if (!strip.Holds(t))
        return false;
    const Point3i* pts3 = strip.pts3;
    const Point2d* pts2 = strip.pts2;
    const Point3i& T = strip.tris[t];
    const Point3i A = pts3[T.x];
    const Point3i B = pts3[T.y];
    const Point3i C = pts3[T.z];
    const Point3d n = PathUnit(Cross(Point3d(B) - Point3d(A), Point3d(C) - Point3d(A)));
    Point3d onPlane;
    if (DropOntoPlane(p, kDropReachOneTriangle, Point3d(A), n, onPlane))
        p = onPlane;
    const Point2d a = pts2[T.x];
    const Point2d b = pts2[T.y];
    const Point2d c = pts2[T.z];
    const PivotMap map = MapAboutAC(p, A, C, a, b, c);
    for (double sign : {1.0, -1.0}) {
        const Point2d flat = map.At(sign);
        if (GeomUtil::TriangleInsideTestSimple(a, b, c, flat)) {
            out = flat;
            return true;
        }
    }
    return false;
}

void BuildPoke(Panel2d& panel, Poke poke)
{
    poke.built = true;
    int n = 0;
    Point2d* R = panel.GetCutPoints(3, n);
    if (R == nullptr || n < 1)
        return;
    const double dy = R[n - 1].y - R[0].y;
    const double theta = dy != 0.0 ? std::atan((R[n - 1].x - R[0].x) / dy) : 0.0;
    int k = 0;
    double farthest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d =
            std::fabs(std::cos(theta) * (R[i].x - R[0].x) - std::sin(theta) * (R[i].y - R[0].y));
        if (d > farthest) {
            farthest = d;
            k = i;
        }
    }
    poke.point = R[k];
    int n3 = 0;
    std::unique_ptr<Point3i[]> right(panel.GetRight3d(n3));
    if (right && n3 == n)
        poke.point3d = right[k];
    const Point2d u = R[k] - R[0];
    const Point2d v = R[n - 1] - R[0];
    const double lengths = u.norm() * v.norm();
    const double dot = u.x * v.x + u.y * v.y;
    const double x = lengths == 0.0 || dot == 0.0 ? 0.0 : dot / lengths;
    poke.has = std::acos(std::clamp(x, -1.0, 1.0)) > kPokeAngle;
}

bool InBattenArea(Panel2d& panel, Poke poke, Point3i p, Point2d& out)
{
    if (!poke.built)
        BuildPoke(panel, poke);
    if (!poke.has)
        return false;
    const Strip strip(panel);
    if (!strip.Holds(strip.nt - 1))
        return false;
    const Point3i* pts3 = strip.pts3;
    const Point2d* pts2 = strip.pts2;
    const Point3i& T = strip.tris[strip.nt - 1];
    const Point3d A(pts3[T.x]);
    const Point3d B(pts3[T.z]);
    const Point2d a2 = pts2[T.x];
    const Point2d b2 = pts2[T.z];
    if (!(A.z < p.z && p.z < B.z))
        return false;
    const Point3d normal = PathUnit(Cross(B - A, Point3d(poke.point3d) - A));
    // A poke point at the leech's start spans no plane: nothing to lay the point on.
    if (normal.norm() == 0.0)
        return false;
    Point3d q(0.0, 0.0, 0.0);
    Point3d hit;
    if (DropOntoPlane(Point3d(p), kDropReachBorder, A, normal, hit))
        q = hit;
    const Point3d M((A.x + B.x) / 2.0, (A.y + B.y) / 2.0, (A.z + B.z) / 2.0);
    const double alphaA = AngleAt(A, M, q);
    const double alphaB = AngleAt(B, M, q);
    Point2d pivot;
    double angle = 0.0;
    double r = 0.0;
    Point2d dir;
    if (std::fabs(alphaB) > std::fabs(alphaA)) {
        pivot = a2;
        angle = -alphaA;
        r = (q - A).norm();
        dir = (b2 - a2).normal();
    } else {
        pivot = b2;
        angle = alphaB;
        r = (q - B).norm();
        dir = (a2 - b2).normal();
    }
    if (b2.x > a2.x)
        angle = -angle;
    out = pivot + Scaled(Turn(dir, angle), r);

    int nb = 0;
    int ntop = 0;
    int nr = 0;
    Point2d* bottom = panel.GetCutPoints(0, nb);
    Point2d* top = panel.GetCutPoints(2, ntop);
    Point2d* right = panel.GetCutPoints(3, nr);
    if (bottom == nullptr || nb < 1 || top == nullptr || ntop < 1 || right == nullptr || nr < 1)
        return false;
    if (GeomUtil::TriangleInsideTest(bottom[nb - 1], top[ntop - 1], poke.point, out, 0.0))
        return true;
    std::vector<Point2d> area(right, right + nr);
    area.push_back(top[ntop - 1]);
    area.push_back(bottom[nb - 1]);
    area.push_back(right[0]);
    return GeomUtil::insidePolygon(area.data(), static_cast<int>(area.size()), out);
}

} // namespace fibrestripmap

void FiberPanel2d::FetchTopAndBottom()
{
    if (topAndBottomFetched)
        return;
    topAndBottomFetched = true;
    int n = 0;
    std::unique_ptr<Point3i[]> top(Get3dTopPoints(n));
    if (top)
        topPoints3d.assign(top.get(), top.get() + n);
    n = 0;
    std::unique_ptr<Point3i[]> bottom(Get3dBottomPoints(n));
    if (bottom)
        bottomPoints3d.assign(bottom.get(), bottom.get() + n);
}

bool FiberPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri)
{
    return find2d_from_3d_triangle(p, out, tri, false);
}

bool FiberPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri, bool tryExcess)
{
    using namespace fibrestripmap;
    const int held = FindInStrip(*this, p, out, tri);
    if (held != kNone)
        return held == kFound;
    if (check_batten_area(p, out))
        return true;
    return tryExcess && (check_leech_excess(p, out) || check_luff_excess(p, out));
}

bool FiberPanel2d::check_in2d(int t, Point3d p, Point2d& out)
{
    return fibrestripmap::MapIntoTriangle(*this, t, p, out);
}

bool FiberPanel2d::check_start_intersect(Point3i a, Point3i b, Point2d& out)
{
    FetchTopAndBottom();
    Point3i hit;
    double t = 0.0;
    int n = 0;
    for (int edge : {0, 2}) {
        std::vector<Point3i>& E = edge == 0 ? bottomPoints3d : topPoints3d;
        Point2d* cut = GetCutPoints(edge, n);
        if (cut == nullptr || n < 1 || E.size() < 2)
            continue;
        if (GeomUtil::PolylinePlaneIntersect(E.data(), static_cast<int>(E.size()), a, b, hit, t) &&
            t < GeomUtil::SumLength(cut, n)) {
            out = GeomUtil::PointOnPolyLine(cut, n, t);
            return true;
        }
    }
    return IntersectSideEdges(a, b, out);
}

bool FiberPanel2d::check_end_intersect(Point3i a, Point3i b, Point2d& out)
{
    FetchTopAndBottom();
    Point3i hit;
    double t = 0.0;
    int n = 0;
    Point2d* top = GetCutPoints(2, n);
    if (top != nullptr && n >= 1 && topPoints3d.size() >= 2 &&
        GeomUtil::PolylinePlaneIntersect(topPoints3d.data(), static_cast<int>(topPoints3d.size()), a, b, hit, t) &&
        t < GeomUtil::SumLength(topPoints3d.data(), static_cast<int>(topPoints3d.size()))) {
        out = GeomUtil::PointOnPolyLine(top, n, t);
        return true;
    }
    Point2d* bottom = GetCutPoints(0, n);
    if (bottom != nullptr && n >= 1 && bottomPoints3d.size() >= 2 &&
        GeomUtil::PolylinePlaneIntersect(bottomPoints3d.data(), static_cast<int>(bottomPoints3d.size()), a, b, hit, t)) {
        const double length3d = GeomUtil::SumLength(bottomPoints3d.data(), static_cast<int>(bottomPoints3d.size()));
        if (t == length3d)
            out = bottom[n - 1];
        else
            // Beyond the cut line's length this is the origin, which the flattening
            // leaves out.
            out = t <= GeomUtil::SumLength(bottom, n) ? GeomUtil::PointOnPolyLine(bottom, n, t) : Point2d(0.0, 0.0);
        return true;
    }
    return IntersectSideEdges(a, b, out);
}

bool FiberPanel2d::IntersectSideEdges(Point3i a, Point3i b, Point2d& out)
{
    int n = 0;
    int nl = 0;
    std::unique_ptr<Point3i[]> left(GetLeft3d(nl));
    Point2d* leftCut = GetCutPoints(1, n);
    if (intersect_side_edge(a, b, leftCut, n, left.get(), nl, out))
        return true;
    int nr = 0;
    std::unique_ptr<Point3i[]> right(GetRight3d(nr));
    Point2d* rightCut = GetCutPoints(3, n);
    return intersect_side_edge(a, b, rightCut, n, right.get(), nr, out);
}

bool FiberPanel2d::intersect_side_edge(Point3i a, Point3i b, Point2d* cut, int nCut, Point3i* side, int nSide,
                                       Point2d& out)
{
    if (cut == nullptr || nCut < 1 || side == nullptr || nSide < 2)
        return false;
    Point3i h;
    double t = 0.0;
    if (!GeomUtil::PolylinePlaneIntersect(side, nSide, a, b, h, t))
        return false;
    const double rise = static_cast<double>(side[nSide - 1].z) - side[0].z;
    // A side edge without height has no fraction to carry.
    if (rise == 0.0)
        return false;
    const double f = (h.z - side[0].z) / rise;
    out = GeomUtil::PointOnPolyLine(cut, nCut, f * GeomUtil::SumLength(cut, nCut));
    return true;
}

void FiberPanel2d::build_poke_points()
{
    fibrestripmap::BuildPoke(*this, {pokePoint, pokePoint3d, hasPoke, pokePointsBuilt});
}

bool FiberPanel2d::check_batten_area(Point3i p, Point2d& out)
{
    return fibrestripmap::InBattenArea(*this, {pokePoint, pokePoint3d, hasPoke, pokePointsBuilt}, p, out);
}

// The flat image of C is not needed: the point turns about a or b alone.
Point2d FiberPanel2d::check_triangle_3d(Point3i p, Point3i A, Point3i B, Point3i C, Point2d a, Point2d b, Point2d)
{
    const Point3d Ad(A);
    const Point3d Bd(B);
    const Point3d Cd(C);
    const Point3d n = PathUnit(Cross(Bd - Ad, Cd - Ad));
    Point3d q(0.0, 0.0, 0.0);
    Point3d hit;
    if (DropOntoPlane(Point3d(p), kDropReachBorder, Ad, n, hit))
        q = hit;
    const Point3d M = WholeMidpoint(A, B);
    const double alphaA = AngleAt(Ad, M, q);
    const double alphaB = AngleAt(Bd, M, q);
    const bool atA = std::fabs(alphaB) > std::fabs(alphaA);
    const Point2d pivot = atA ? a : b;
    double theta = atA ? alphaA : alphaB;
    const double r = atA ? (q - Ad).norm() : (q - Bd).norm();
    const Point2d other = atA ? b : a;
    const double s = Cross(Bd - Ad, Cd - Ad).dot(Cross(Bd - Ad, q - Ad));
    const bool cl = C.x > A.x;
    if (atA ? (s >= 0.0) == cl : (s >= 0.0) != cl)
        theta = -theta;
    return pivot + Scaled(Turn((other - pivot).normal(), theta), r);
}

bool FiberPanel2d::check_leech_excess(Point3i p, Point2d& out) { return InExcessBand(p, out, true); }

bool FiberPanel2d::check_luff_excess(Point3i p, Point2d& out) { return InExcessBand(p, out, false); }

bool FiberPanel2d::InExcessBand(Point3i p, Point2d& out, bool leechSide)
{
    int n = 0;
    Point2d* cut = GetCutPoints(leechSide ? 3 : 1, n);
    const double e = leechSide ? leechExcess : luffExcess;
    const Strip strip(*this);
    const int t = leechSide ? strip.nt - 1 : 0;
    if (!(leechSide ? GetLeech() : GetLuff()) || !(e > 0.0) || cut == nullptr || n <= 1 || !strip.Holds(t))
        return false;
    const Point3i* pts3 = strip.pts3;
    const Point2d* pts2 = strip.pts2;
    // The leech band lies beyond the strip's last triangle, the luff band before its
    // first: the same construction turned the other way.
    const double side = leechSide ? 1.0 : -1.0;
    const Point3i& T = strip.tris[t];
    const Point3i A = pts3[T.x];
    const Point3i B = pts3[T.z];
    const Point2d d = Point2d(B.x - A.x, B.z - A.z).normal();
    const Point3i moved(modelunits::roundHalfUp(A.x + side * e * d.y), A.y,
                        modelunits::roundHalfUp(A.z - side * e * d.x));
    if (!(A.z < p.z && p.z < B.z))
        return false;
    const Point2d e1 = cut[0].translate_orthogonal(cut[1], side * e);
    const Point2d e2 = cut[n - 1].translate_orthogonal(cut[n - 2], -side * e);
    const Point2d a = leechSide ? pts2[T.x] : cut[0];
    const Point2d b = leechSide ? pts2[T.z] : cut[n - 1];
    out = check_triangle_3d(p, A, B, moved, a, b, e1);
    Point2d band[] = {a, e1, e2, b, a};
    return GeomUtil::PointInPerimeter(band, 5, out) != -1;
}

void FiberPanel2d::AddFiberPath(Point3i* points, int count, int group, int headConfig)
{
    if (points == nullptr || count < 1)
        return;
    FetchTopAndBottom();
    // One point more than the path may come: the point where it enters the panel.
    std::vector<Point2d> buffer;
    buffer.reserve(static_cast<size_t>(count) + 1);
    bool inside = false;
    Point3i tri;
    for (int i = 0; i < count; ++i) {
        const Point3i& p = points[i];
        Point2d mapped;
        if (find2d_from_3d_triangle(p, mapped, tri, true)) {
            Point2d entry;
            if (!inside && i > 0 && check_start_intersect(points[i - 1], p, entry))
                buffer.push_back(entry);
            // A path that starts on the panel is on it from its first point: where it
            // leaves, it ends on the edge.
            inside = true;
            buffer.push_back(mapped);
        } else if (inside) {
            Point2d exit;
            // A bottom crossing beyond the cut line's length comes back as the origin,
            // which is no exit: the flattening leaves it out too.
            if (check_end_intersect(points[i - 1], p, exit) && !(exit.x == 0.0 && exit.y == 0.0))
                buffer.push_back(exit);
        }
    }
    if (buffer.size() > 1) {
        int n = 0;
        Point2d* line = newarray::Copy(buffer, n);
        add_detail_line(line, n, group, headConfig);
    }
}
