// Paths on the sail flattened into the pieces of them that lie on a developed fibre
// panel, each ready to lay: cut at the panel's edges, cleaned of crowded points and
// smoothed.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/detail/FibrePieces.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The list is taken non-const because SumLength gets a plain Point2d pointer to its data.
double FlattenLineLength(std::vector<Point2d>& line)
{
    return GeomUtil::SumLength(line.data(), static_cast<int>(line.size()));
}

double Distance(const Point3i& a, const Point3i& b) { return (Point3d(b) - Point3d(a)).norm(); }

// The limits may come in either order. A value on a limit, or limits that are equal, give false.
bool StrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

bool Between(double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); }

// A piece joins the one before when it sets off within this of the way that one ended.
constexpr double kJoinAngle = 0.17453292519943278;

} // namespace

// Maps a 3D point on the panel's left or right edge to the flat edge by its distance along that
// edge. On false, out has not been written.
bool FiberPanel2d::check_point_edge(Point3i p, Point2d& out)
{
    if (topPoints3d.empty() || bottomPoints3d.empty())
        return false;
    const Point3i& b0 = bottomPoints3d.front();
    const Point3i& t0 = topPoints3d.front();
    // The height of p must lie strictly between bottom and top at one end of the strip at least.
    if (!(b0.z < p.z && p.z < t0.z) && !(bottomPoints3d.back().z < p.z && p.z < topPoints3d.back().z))
        return false;
    // The x range of the first bottom and top points decides for the left edge; any other x goes
    // to the right one.
    const bool left = StrictlyBetween(p.x, b0.x, t0.x);
    int n3 = 0;
    int n2 = 0;
    // Both arrays belong to this method from here on, so each early return frees them.
    std::unique_ptr<Point3i[]> side(left ? GetLeft3d(n3) : GetRight3d(n3));
    std::unique_ptr<Point2d[]> flat(left ? GetLeft2d(n2) : GetRight2d(n2));
    if (!side || !flat || n3 < 2 || n2 < 1)
        return false;
    double s = 0.0;
    for (int i = 0; i + 1 < n3; ++i) {
        if (side[i].z < p.z && p.z < side[i + 1].z) {
            if (!Between(p.x, side[i].x, side[i + 1].x))
                return false;
            // The 3D length walked so far is used as the length along the flat edge. With a first
            // segment of 300 and p 120 into the second, the flat point is taken 420 along.
            out = GeomUtil::PointOnPolyLine(flat.get(), n2, s + Distance(side[i], p));
            return true;
        }
        s += Distance(side[i], side[i + 1]);
    }
    return false;
}

// Each inner point becomes a 1-2-1 weighted mean of itself and its neighbours, while both ends
// stay put. Heights 0, 4, 0 become 0, 2, 0.
void FiberPanel2d::smooth_path(std::vector<Point2d>& points)
{
    if (points.size() < 3)
        return;
    // The means are read from a copy; otherwise each point would be pulled by a neighbour already
    // smoothed.
    const std::vector<Point2d> q = points;
    for (size_t i = 1; i + 1 < q.size(); ++i)
        points[i] = Point2d((q[i - 1].x + 2.0 * q[i].x + q[i + 1].x) / 4.0,
                            (q[i - 1].y + 2.0 * q[i].y + q[i + 1].y) / 4.0);
}

// Moves the two ends of a piece onto the top or bottom cut line, along the direction of the two
// points next to each end.
void FiberPanel2d::check_projected_intersect(std::vector<Point2d>& points)
{
    const size_t n = points.size();
    if (!projectedCheck || n <= 2)
        return;
    int nTop = 0;
    int nBottom = 0;
    Point2d* top = GetCutPoints(2, nTop);
    Point2d* bottom = GetCutPoints(0, nBottom);
    // Only a line that meets both cut lines tells which of them the end belongs to.
    auto carry = [&](Point2d& end, Point2d a, Point2d b) {
        Point2d onTop;
        Point2d onBottom;
        if (GeomUtil::PolylineLineProjectedIntersect(top, nTop, a, b, onTop) == 0 ||
            GeomUtil::PolylineLineProjectedIntersect(bottom, nBottom, a, b, onBottom) == 0)
            return;
        // The nearer crossing wins, and equal distances go to the top line.
        end = (onBottom - end).norm() < (onTop - end).norm() ? onBottom : onTop;
    };
    carry(points[0], points[1], points[2]);
    carry(points[n - 1], points[n - 2], points[n - 3]);
}

// Walks the path once, gathering flat points in buffer[0..k) and closing a piece when the path
// leaves the panel or ends. New pieces are appended, so those of earlier paths stay in the list.
void fibrepieces::Flatten(const Point3d* points, int count, const PointRules& rules, PieceList& pieces)
{
    if (points == nullptr || count < 1)
        return;
    // A piece can gain an edge point beyond its own points.
    const size_t room = static_cast<size_t>(count) + 2;
    std::vector<Point2d> buffer(room, Point2d(0.0, 0.0));
    int k = 0;
    bool inside = false;
    bool mark = false;
    for (int i = 0; i < count; ++i) {
        const Point3i p = Point3i(points[i]);
        const Point3i prev = i > 0 ? Point3i(points[i - 1]) : p;
        bool found = rules.find(p, buffer[k]);
        // A path may start right on an edge. Such a start counts as inside, so no entry crossing
        // is looked for.
        if (i == 0) {
            if (!found)
                found = rules.pointEdge(p, buffer[k]);
            if (found)
                inside = true;
        }
        // This rule is optional: flatten_path leaves it unset, and the test then skips it.
        if (!found && rules.luffEdge && rules.luffEdge(p, buffer[k])) {
            found = true;
            if (i == 0)
                inside = true;
        }
        if (i > 0 && found && !inside) {
            Point2d e;
            bool entered = rules.startCross(prev, p, e);
            // When the last step shows no crossing, the line from two points back is tried.
            if (!entered && i > 1)
                entered = rules.startCross(Point3i(points[i - 2]), p, e);
            // The crossing goes in ahead of the point just found, which moves up one place. A
            // crossing within 5 units of that point is left out.
            if (entered && (buffer[k] - e).norm() > 5.0) {
                buffer[k + 1] = buffer[k];
                buffer[k] = e;
                ++k;
            }
            inside = true;
        }
        if (!found && inside) {
            Point2d e;
            // A crossing at exactly (0, 0) is read as none. Otherwise the crossing takes the
            // outside point's place, and the piece closes at the next point that maps nowhere.
            if (rules.endCross(prev, p, e) && !(e.x == 0.0 && e.y == 0.0)) {
                buffer[k] = e;
                found = true;
            }
        }
        if (i == count - 1 && !found) {
            Point2d e;
            if (rules.pointEdge(p, e)) {
                buffer[k] = e;
                found = true;
                Point2d s;
                // A lone point before the end: the piece runs through where its last
                // segment crosses the edge.
                if (k == 1 && i > 0 && rules.startCross(prev, p, s)) {
                    buffer[2] = buffer[1];
                    buffer[1] = s;
                    k = 2;
                }
            }
        }
        if (found)
            ++k;
        bool close = (found && i == count - 1) || (!found && k > 0);
        // A single point that maps nowhere between points that do leaves the piece going.
        if (close && !found && i < count - 1 && rules.find(Point3i(points[i + 1]), buffer[k]))
            close = false;
        if (!close)
            continue;
        if (k > 1) {
            std::vector<Point2d> piece(buffer.begin(), buffer.begin() + k);
            // Pieces of two to four points must be longer than 500 after truncation: 500.7 is
            // dropped, 501 is kept. Five points or more pass at any length.
            if (k > 4 || std::trunc(FlattenLineLength(piece)) > 500.0) {
                GeomUtil::RemoveDuplicates(piece, 10.0);
                // Checked again because thinning may leave a single point or hardly any length.
                if (piece.size() >= 2 && std::trunc(FlattenLineLength(piece)) >= 1.0) {
                    // The ends are moved before smoothing, which then keeps them in place and
                    // evens out the points beside them.
                    rules.projected(piece);
                    FiberPanel2d::smooth_path(piece);
                    FiberPanel2d::smooth_path(piece);
                    auto made = std::make_unique<Piece>();
                    made->points = std::move(piece);
                    // False for the first piece kept from this path and true for later ones, so a
                    // continued piece has its forerunner just before it in the list.
                    made->continued = mark;
                    pieces.push_back(std::move(made));
                    mark = true;
                }
                std::fill(buffer.begin(), buffer.end(), Point2d(0.0, 0.0));
            }
        }
        k = 0;
        inside = false;
    }
    // Only the last two pieces are considered, and the flag ensures that they come from the same
    // path.
    if (pieces.size() < 2 || !pieces.back()->continued)
        return;
    std::vector<Point2d>& last = pieces.back()->points;
    std::vector<Point2d>& before = pieces[pieces.size() - 2]->points;
    const size_t m = before.size();
    // d1 points backwards from the start of the last piece, d2 forwards at the end of the one
    // before. On a straight run they are opposite, so the angle is pi and the difference below is
    // 0.
    const Point2d d1 = last[0] - last[1];
    const Point2d d2 = before[m - 1] - before[m - 2];
    if (modelunits::kPi - std::fabs(d1.angle_between(d2)) < kJoinAngle) {
        before.insert(before.end(), last.begin(), last.end());
        pieces.pop_back();
    }
}

void FiberPanel2d::flatten_path(const Point3d* points, int count)
{
    if (points == nullptr || count < 1)
        return;
    // Must come before flattening: check_point_edge finds nothing while the top or bottom points
    // are empty.
    FetchTopAndBottom();
    Point3i tri;
    fibrepieces::PointRules rules;
    rules.find = [&](Point3i p, Point2d& out) { return find2d_from_3d_triangle(p, out, tri, true); };
    rules.pointEdge = [this](Point3i p, Point2d& out) { return check_point_edge(p, out); };
    rules.startCross = [this](Point3i a, Point3i b, Point2d& out) { return check_start_intersect(a, b, out); };
    rules.endCross = [this](Point3i a, Point3i b, Point2d& out) { return check_end_intersect(a, b, out); };
    rules.projected = [this](std::vector<Point2d>& piece) { check_projected_intersect(piece); };
    fibrepieces::Flatten(points, count, rules, pieces);
}
