// Tow strings cut to the mold and squared up against a panel outline.
#include "fibres/detail/UDTapeStringFit.h"

#include "geometry/GeomUtil.h"
#include "molds/CSailMold.h"

#include <algorithm>
#include <cmath>

namespace udtape_strings {

namespace {
// A turn of the outline sharper than this makes a corner, radians (30 degrees).
constexpr double kCornerTurn = 0.5235987755982984;
// Edge strings are resampled at one point per 50 mm.
constexpr double kFitSpacing = 5000.0;

double Length(const std::vector<Point3d>& pts)
{
    double len = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        len += (pts[i] - pts[i - 1]).norm();
    return len;
}

double DistXZ(const Point3d& a, const Point3d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// m points along the string; a string of fewer than two points stays.
void Resample(std::vector<Point3d>& pts, int m) { GeomUtil::Interpolate(pts, m); }

// The last corner vertex within g of the segment p-q whose foot lies inside (tmin,
// tmax); turned tells how far the outline turns at vertex i.
template <class TurnFn>
bool FindCorner(const Point3d& p, const Point3d& q, double g, const std::vector<Point3i>& outline, double tmin,
                double tmax, TurnFn turned, Point3d& out)
{
    const size_t n = outline.size();
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
        const bool corner = i == 0 || i + 1 == n || std::fabs(turned(i)) > kCornerTurn;
        if (!corner)
            continue;
        const Point3d v(outline[i]);
        double t = 0.0;
        const Point3d foot = GeomUtil::FindClosestPointOnLine(p, q, v, t);
        const double d = (v - foot).norm();
        if (t > tmin && t < tmax && d > 0.0 && d < g) {
            out = v;
            found = true;
        }
    }
    return found;
}

// p moved s square to the direction toward next, in the side view.
Point3d Side(const Point3d& p, const Point3d& next, double s) { return p.translate_orthogonalXZ(next, s); }

// A crossing closer than this to the surface's own edge counts as on it (the depth
// lookup rounds to whole units).
constexpr double kEdgeSettle = 0.5;

// Puts the crossing of the mold's outline onto the surface. The outline is a polyline
// of measured points: between them its depth is a chord's, up to 0.6 mm off a curved
// sail, and the surface's own edge may pass a unit or two inside it. The depth is taken
// from the surface; a crossing the surface does not cover is moved along the line
// toward inside (a point of the line on the mold) to the nearest point it does cover.
Point3d SettleOnMold(CSailMold* mold, const Point3d& hit, const Point3d& inside)
{
    Point3d p = hit;
    if (mold->ComputeOffset(p))
        return p;
    const double span = DistXZ(hit, inside);
    // Steps doubling away from the crossing keep the answer beside it where the line
    // leaves and comes back over the sail (a roach); then halve between off and on.
    Point3d on = inside;
    double offAt = 0.0, onAt = span;
    for (double d = 1.0; d < span; d *= 2.0) {
        Point3d q = hit + (inside - hit) * (d / span);
        if (mold->ComputeOffset(q)) {
            on = q;
            onAt = d;
            break;
        }
        offAt = d;
    }
    while (onAt - offAt > kEdgeSettle) {
        const double mid = 0.5 * (offAt + onAt);
        Point3d q = hit + (inside - hit) * (mid / span);
        if (mold->ComputeOffset(q)) {
            on = q;
            onAt = mid;
        } else {
            offAt = mid;
        }
    }
    return on;
}
} // namespace

void clip_path_to_mold(CSailMold* mold, const std::vector<Point3d>& pts, std::vector<Point3d>& out)
{
    Point3d prev;
    bool prevOn = false;
    for (size_t i = 0; i < pts.size(); ++i) {
        Point3d p = pts[i];
        const bool on = mold->ComputeOffset(p);
        if (i > 0 && on != prevOn) {
            Point3d a = prev;
            Point3d b = p;
            // Entering: the string starts on the mold's outline, then goes on with the
            // point itself; leaving: the outline ends it.
            if (mold->EdgeIntersectPlane(a, b))
                out.push_back(SettleOnMold(mold, b, on ? p : prev));
        }
        if (on)
            out.push_back(p);
        prev = p;
        prevOn = on;
    }
}

bool find_outline_crossing(Point3d p, Point3d q, const std::vector<Point3i>& outline, Point3d& out)
{
    const double len = (p - q).norm();
    if (len == 0.0)
        return false;
    const Point3d start = p + (p - q) * (100.0 / len);
    double best = 1000000.0;
    bool found = false;
    for (size_t i = 1; i < outline.size(); ++i) {
        Point3d hit;
        // The outline first, so the crossing takes its depth.
        if (!GeomUtil::LineLineIntersectXZ(Point3d(outline[i - 1]), Point3d(outline[i]), start, q, hit))
            continue;
        const double d = DistXZ(hit, start);
        if (d < best) {
            best = d;
            out = hit;
            found = true;
        }
    }
    return found;
}

bool find_outline_corner(Point3d p, Point3d q, double g, const std::vector<Point3i>& outline, Point3d& out)
{
    return FindCorner(p, q, g, outline, -0.1, 1.1,
                      [&](size_t i) { return (outline[i] - outline[i - 1]).angle_betweenXZ(outline[i + 1] - outline[i]); },
                      out);
}

bool find_outline_corner_between(Point3d p, Point3d q, double g, const std::vector<Point3i>& outline, Point3d& out)
{
    return FindCorner(p, q, g, outline, 0.0, 1.0,
                      [&](size_t i) {
                          const Point3d a(outline[i] - outline[i - 1]);
                          const Point3d b(outline[i + 1] - outline[i]);
                          return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
                      },
                      out);
}

void align_edge_start(const std::vector<Point3i>& outline, double g, std::vector<Point3d>& a, std::vector<Point3d>& b,
                      double s)
{
    if (a.size() < 2 || b.size() < 2)
        return;
    const Point3d q = Side(a[0], a[1], s);
    size_t f = 0;
    for (size_t j = 1; j < b.size() && f == 0; ++j) {
        Point3d hit;
        if (GeomUtil::LineLineIntersectXZ(b[j - 1], b[j], a[0], q, hit))
            f = j;
    }
    if (f == 0)
        return;
    std::vector<Point3d> kept;
    for (size_t j = 0; j < f; ++j) {
        Point3d hit;
        if (find_outline_crossing(b[j], Side(b[j], b[j + 1], -s), outline, hit) &&
            GeomUtil::LinePointDistance(b[0], a[0], hit) > 100.0)
            kept.push_back(hit);
    }
    if (!kept.empty()) {
        // With a single crossing kept, the corner is looked for up to that crossing.
        Point3d corner;
        if (find_outline_corner(b[0], kept.size() > 1 ? kept[1] : kept[0], g, outline, corner))
            kept[0] = corner;
        a.insert(a.begin(), kept.begin(), kept.end());
        if (b.size() != a.size()) {
            const int tail = static_cast<int>(a.size()) - static_cast<int>(f);
            if (tail >= 2 && b.size() - f >= 2) {
                std::vector<Point3d> rest(b.begin() + static_cast<long>(f), b.end());
                Resample(rest, tail);
                b.resize(f);
                b.insert(b.end(), rest.begin(), rest.end());
            } else {
                Resample(b, static_cast<int>(a.size()));
            }
        }
        return;
    }
    Point3d corner;
    if (find_outline_corner(b[0], a[0], g, outline, corner))
        a[0] = corner;
    if (a.size() < b.size())
        Resample(a, static_cast<int>(b.size()));
    else if (b.size() < a.size())
        Resample(b, static_cast<int>(a.size()));
}

bool derive_edge_from_other(const std::vector<Point3i>& outline, double g, const std::vector<Point3d>& source,
                            std::vector<Point3d>& target, double s)
{
    target = source;
    const size_t n = source.size();
    if (n < 2)
        return true;
    Point3d hit;
    for (size_t k = 1; k + 1 < n; ++k)
        if (find_outline_crossing(source[k], Side(source[k], source[k + 1], s), outline, hit))
            target[k] = hit;
    for (size_t k = 1; k + 1 < n; ++k)
        if (find_outline_corner(target[k - 1], target[k], g, outline, hit))
            target[k] = hit;
    // An end on the outline takes the nearby corner; otherwise the outline across
    // from it.
    auto end = [&](size_t at, size_t inner, size_t neighbour, double side) {
        const Point3i rounded(source[at]);
        const bool onOutline =
            !outline.empty() &&
            GeomUtil::FindDistanceToPolyLine(const_cast<Point3i*>(outline.data()), static_cast<int>(outline.size()),
                                             rounded) < 10.0;
        if (onOutline && find_outline_corner(source[at], target[inner], g, outline, hit)) {
            target[at] = hit;
            return;
        }
        if (find_outline_crossing(source[at], Side(source[at], source[neighbour], side), outline, hit))
            target[at] = hit;
    };
    end(0, 1, 1, s);
    end(n - 1, n - 2, n - 2, -s);
    return true;
}

bool fit_edges_to_panel(std::vector<Point3d>& left, double w, std::vector<Point3d>& right,
                        const std::vector<Point3i>& outline, bool patch)
{
    if (left.size() < 2 && right.size() < 2)
        return false;
    for (std::vector<Point3d>* e : {&left, &right}) {
        if (e->size() < 2)
            continue;
        const int m = static_cast<int>(Length(*e) / kFitSpacing) + 1;
        if (m > 1)
            Resample(*e, m);
    }
    const double lenL = Length(left), lenR = Length(right);
    // A sliver beside a string four times longer is what the mapping left of an edge
    // that ran outside the panel.
    if (lenR < w && lenL > 4.0 * lenR)
        right.clear();
    else if (lenL < w && lenR > 4.0 * lenL)
        left.clear();
    const double g = 2.0 * w;
    const double side = 1.25 * w;
    if (left.size() >= 2 && right.size() >= 2) {
        const double r = w / std::max(Length(left), Length(right));
        auto squareStart = [&](double sign) {
            double t = 0.0;
            GeomUtil::FindClosestPointOnLine(left.front(), left.back(), right.front(), t);
            if (t < -r)
                align_edge_start(outline, g, left, right, sign * side);
            else if (t > r)
                align_edge_start(outline, g, right, left, -sign * side);
        };
        squareStart(1.0);
        std::reverse(left.begin(), left.end());
        std::reverse(right.begin(), right.end());
        squareStart(-1.0);
        if (left.size() != right.size()) {
            const int m = static_cast<int>(std::max(left.size(), right.size()));
            Resample(left, m);
            Resample(right, m);
        }
        std::reverse(left.begin(), left.end());
        std::reverse(right.begin(), right.end());
        Point3d corner;
        if (find_outline_corner_between(left.front(), right.front(), g, outline, corner)) {
            left.insert(left.begin(), corner);
            right.insert(right.begin(), corner);
        }
        if (!patch && find_outline_corner_between(left.back(), right.back(), g, outline, corner)) {
            left.push_back(corner);
            right.push_back(corner);
        }
        return left.size() == right.size();
    }
    if (left.size() >= 2)
        return derive_edge_from_other(outline, g, left, right, side);
    return derive_edge_from_other(outline, g, right, left, -side);
}

} // namespace udtape_strings
