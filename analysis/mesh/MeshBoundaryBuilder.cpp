/*
 * Turns the foot, leech, head and luff polylines into a closed ring of mesh nodes and segments in
 * the x-z plane, spaced by a size table, and later respaces that ring together with the lines
 * inside the sail. The size table and the fixed points have to be in place before GetBoundary2D,
 * which cuts the edges at the fixed points and records the node indices of the four corners.
 * SmoothMesh uses those indices to find the edges again, builds a new node set and then renews the
 * indices, so it depends on GetBoundary2D having run on the same nodes.
 */
#include "analysis/mesh/MeshBoundaryBuilder.h"

#include "analysis/mesh/detail/SegmentChains.h"
#include "analysis/mesh/mesher/MeshTools1D.h"
#include "analysis/mesh/mesher/TriaMesher.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>

namespace {

// Rows in a size table, and also the number of stations at which leech and luff are compared.
constexpr int kSizeRows = 100;
// Passes of the spline discretisation of one piece.
constexpr unsigned kBoundarySplinePasses = 20;
// Grading passes: each pass at most splits every segment once, and the splits grow
// away from the close node by the distance to it, so a few passes settle.
constexpr int kGradingPasses = 24;
// A split leaves this share of the segment at its far end at least.
constexpr double kGradingFarShare = 0.2;

// The sail's z becomes the y of the 2D point, and the sail's own y is dropped.
Point2d BoundaryPlane(const Point3d& p) { return Point2d(p.x, p.z); }

// An insertion at position j moves every later point up one place; a split at j
// itself keeps its value.
void RaiseSplitsAbove(std::vector<int>& splits, int j)
{
    for (int& s : splits)
        if (s > j)
            ++s;
}

void AppendBoundaryNode(MeshBoundaryBuilder::NodeMatrix& nodes, const Point2d& p) { nodes.push_back(p.x, p.y); }

} // namespace

// Replaces the list; a null array or a negative count empties it.
void MeshBoundaryBuilder::Assign(std::vector<Point3d>& list, const Point3d* points, int n)
{
    list.assign(points, points + std::max(0, points ? n : 0));
}

// Tabulates element size against height. At each station the width from leech to luff is divided
// into whole elements, and the smaller of that share and a linear taper from size to size * ratio
// is taken. If leech or luff has fewer than two points the table is empty and reads as 0.
void MeshBoundaryBuilder::BuildSizeFunction(double size, double ratio, int minDivisions, bool reverse)
{
    std::vector<Point2d> rows;
    if (m_leech.size() >= 2 && m_luff.size() >= 2) {
        int m = kSizeRows;
        const std::unique_ptr<Point3d[]> leech(
            GeomUtil::Interpolate(m_leech.data(), static_cast<int>(m_leech.size()), m, 1.0));
        m = kSizeRows;
        const std::unique_ptr<Point3d[]> luff(
            GeomUtil::Interpolate(m_luff.data(), static_cast<int>(m_luff.size()), m, 1.0));
        const double top = size * ratio;
        // 5 mm, whether the edges are in model units or in metres.
        const double floor = size >= 500.0 ? 500.0 : 0.005;
        rows.reserve(kSizeRows);
        for (int i = 0; i < kSizeRows; ++i) {
            const Point3d& l = leech[static_cast<size_t>(i)];
            const Point3d& u = luff[static_cast<size_t>(i)];
            const double w = (l - u).norm();
            // Adding 1 before truncating keeps the share below size: a width of 260000 at size
            // 50000 gives 6.2, so 6 divisions of 43333. minDivisions can only make the share
            // smaller.
            const int k = modelunits::truncate(w / size + 1.0);
            const int d = std::max(k, minDivisions);
            const double s1 = w / d;
            // Runs from 0.01 to 1, so the last row has the full taper. With size 20000 and ratio
            // 0.5 the first row gets 19900 and the last 10000; reversed, they get 10100 and 20000.
            double t = (i + 1) / static_cast<double>(kSizeRows);
            if (reverse)
                t = 1.0 - t;
            const double s2 = (1.0 - t) * size + t * top;
            double s = std::min(s1, s2);
            if (s < floor)
                s = floor;
            // The rows follow the order of the edge points, so leech and luff must both run upward
            // for the table to ascend as LinearFunction needs.
            rows.emplace_back((u.z + l.z) * 0.5, s);
        }
    }
    m_sizeFunction.SetValues(std::move(rows));
}

// Tabulates size against distance, from sizeNear at 0 to sizeFar at range. The cosine is flat at
// the start, so sizes grow slowly at first: from 10 to 50, half the range gives about 21.7 where a
// straight line would give 30.
void MeshBoundaryBuilder::BuildSizeFunctionCosine(double sizeFar, double sizeNear, double range)
{
    // Makes AddBoundaryPoints look sizes up by distance to the nearer end of a piece, which is
    // what the x of this table means.
    m_sizeByHeight = false;
    std::vector<Point2d> rows;
    rows.reserve(kSizeRows);
    for (int i = 0; i < kSizeRows; ++i) {
        const double t = i / static_cast<double>(kSizeRows - 1);
        rows.emplace_back(t * range, (sizeFar - sizeNear) * (1.0 - std::cos(t * modelunits::kPi * 0.5)) + sizeNear);
    }
    m_sizeFunction.SetValues(std::move(rows));
}

// The first edge within tolerance takes the point, in the order leech, luff, foot, head, so a
// point at a corner splits one edge and not two. A point near no edge is dropped without notice.
void MeshBoundaryBuilder::AddFixedPoint(Point3d p, CString name)
{
    if (InsertFixedPoint(m_leech, m_leechSplits, p, MeshFixedPoint::Leech, name))
        return;
    if (InsertFixedPoint(m_luff, m_luffSplits, p, MeshFixedPoint::Luff, name))
        return;
    if (InsertFixedPoint(m_foot, m_footSplits, p, MeshFixedPoint::Foot, name))
        return;
    InsertFixedPoint(m_head, m_headSplits, p, MeshFixedPoint::Head, name);
}

void MeshBoundaryBuilder::AddFixedPoint(Point3d p, double clearance, CString name)
{
    // Height is measured from the first foot point and has to exceed the clearance strictly;
    // without a foot nothing is added.
    if (m_foot.empty() || !(p.z - m_foot.front().z > clearance))
        return;
    AddFixedPoint(p, name);
}

// Unlike the single-point version this tries all four edges without stopping, since a line across
// the sail meets more than one. Each edge takes at most one point per call.
void MeshBoundaryBuilder::AddFixedPoints(Point3d p1, Point3d p2, CString name)
{
    InsertFixedPoint(m_leech, m_leechSplits, p1, p2, MeshFixedPoint::Leech, name);
    InsertFixedPoint(m_luff, m_luffSplits, p1, p2, MeshFixedPoint::Luff, name);
    InsertFixedPoint(m_foot, m_footSplits, p1, p2, MeshFixedPoint::Foot, name);
    InsertFixedPoint(m_head, m_headSplits, p1, p2, MeshFixedPoint::Head, name);
}

void MeshBoundaryBuilder::AddFixedPoints(Point3d p1, Point3d p2, double clearance, CString name)
{
    // The foot runs from tack to clew, so p1 is measured against the tack and p2 against the clew.
    // One end too low rejects the pair.
    if (m_foot.empty() || !(p1.z - m_foot.front().z > clearance) || !(p2.z - m_foot.back().z > clearance))
        return;
    AddFixedPoints(p1, p2, name);
}

void MeshBoundaryBuilder::SetFixedPoint(Point3d p, int nodeIndex, CString name)
{
    m_namedFixed.AddPoint(p, nodeIndex, name);
}

// Looks up by name and ignores the point. An unknown name leaves nodeIndex unchanged, so callers
// can pass in their current value.
void MeshBoundaryBuilder::UpdateFixedPoint(Point3d, int& nodeIndex, CString name)
{
    const int found = m_namedFixed.FindPointsIndex(name);
    if (found >= 0)
        nodeIndex = found;
}

// Consults the named points alone; the points placed on edges by AddFixedPoint are kept in a
// separate list.
bool MeshBoundaryBuilder::CheckFixed(int node) const { return m_namedFixed.IsFixed(node); }

bool MeshBoundaryBuilder::InsertFixedPoint(std::vector<Point3d>& points, std::vector<int>& splits, Point3d p,
                                           MeshFixedPoint::Edge edge, const CString& name)
{
    for (size_t j = 1; j < points.size(); ++j) {
        // The projection onto the segment is inserted instead of p, so the edge keeps its shape
        // when p lies slightly off it.
        const Point3d c = GeomUtil::FindClosestPointOnLine(points[j - 1], points[j], p);
        if ((c - p).norm() < m_tolerance) {
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(j), c);
            RaiseSplitsAbove(splits, static_cast<int>(j));
            splits.push_back(static_cast<int>(j));
            m_edgeFixedPoints.AddPoint(c, edge, name);
            return true;
        }
    }
    return false;
}

// Splits the edge where the line through p1 and p2 crosses it, provided the crossing is within
// tolerance of one of the two points. Distances are taken in the x-z plane, and the first crossing
// that fits ends the search.
bool MeshBoundaryBuilder::InsertFixedPoint(std::vector<Point3d>& points, std::vector<int>& splits, Point3d p1,
                                           Point3d p2, MeshFixedPoint::Edge edge, const CString& name)
{
    const Point2d a = BoundaryPlane(p1), b = BoundaryPlane(p2);
    // The segment a-b extended by its own length at both ends.
    const Point2d from = a * 2.0 - b, to = b * 2.0 - a;
    for (size_t i = 1; i < points.size(); ++i) {
        Point2d x;
        if (GeomUtil::LineLineIntersect(BoundaryPlane(points[i - 1]), BoundaryPlane(points[i]), from, to, x) == 0)
            continue;
        if (!((x - a).norm() < m_tolerance || (x - b).norm() < m_tolerance))
            continue;
        const int at = static_cast<int>(i);
        // A crossing on an existing point marks that point as the split, because inserting a
        // second one there would create a segment of almost no length.
        if ((x - BoundaryPlane(points[i - 1])).norm() < m_tolerance) {
            splits.push_back(at - 1);
        } else if ((x - BoundaryPlane(points[i])).norm() < m_tolerance) {
            splits.push_back(at);
        } else {
            points.insert(points.begin() + at, Point3d(x.x, 0.0, x.y));
            RaiseSplitsAbove(splits, at);
            splits.push_back(at);
        }
        m_edgeFixedPoints.AddPoint(Point3d(x.x, 0.0, x.y), edge, name);
        return true;
    }
    return false;
}

// Spaces one piece, points a to b inclusive, and appends its nodes without the last one. The next
// piece starts with that point, so adding it here would put it in the list twice.
void MeshBoundaryBuilder::AddBoundaryPoints(std::vector<Point2d>& out, const std::vector<Point3d>& points, int a,
                                            int b, double factor) const
{
    const int m = b - a + 1;
    if (m <= 0)
        return;
    cm2::dense1D<unsigned> indices;
    indices.reserve(static_cast<size_t>(m) + 2);
    // The end points are listed twice: three points give the indices 0, 0, 1, 2, 2.
    indices.push_back(0);
    for (int j = 0; j < m; ++j)
        indices.push_back(static_cast<unsigned>(j));
    indices.push_back(static_cast<unsigned>(m - 1));
    NodeMatrix coords(2, 0);
    coords.reserve(static_cast<size_t>(m) * 2);
    cm2::dense1D<float> sizes;
    sizes.reserve(static_cast<size_t>(m));
    const Point3d& first = points[static_cast<size_t>(a)];
    const Point3d& last = points[static_cast<size_t>(b)];
    for (int j = a; j <= b; ++j) {
        const Point3d& p = points[static_cast<size_t>(j)];
        coords.push_back(p.x, p.z);
        // With a table by distance, both ends of a piece get the near size and its middle the
        // largest, so nodes gather around splits and corners.
        const double at = m_sizeByHeight ? p.z : std::min((p - first).norm(), (p - last).norm());
        sizes.push_back(static_cast<float>(m_sizeFunction.GetValueAt(at) * factor));
    }
    cm2::dense1D<unsigned> nodes;
    cm2::dense1D<double> params;
    // Sizes the spline refuses leave the edge's own points as its nodes.
    if (cm2::meshtools1D::mesh_spline(coords, indices, sizes, false, nodes, params, kBoundarySplinePasses) != 0) {
        for (int j = a; j < b; ++j)
            out.push_back(BoundaryPlane(points[static_cast<size_t>(j)]));
        return;
    }
    // The node numbers refer to columns of coords, so positions are read back from there and not
    // from points.
    for (size_t k = 0; k + 1 < nodes.size(); ++k)
        out.emplace_back(coords(0, nodes[k]), coords(1, nodes[k]));
}

// Cuts the edge at its splits and spaces each piece by itself, which keeps a node at every split.
// The splits are taken by value because they are extended and sorted here.
void MeshBoundaryBuilder::AddBoundaryPoints(std::vector<Point2d>& out, const std::vector<Point3d>& points,
                                            std::vector<int> splits, double factor) const
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return;
    // The last point closes the final piece: ten points with splits 6 and 3 become the ends 3, 6,
    // 9 and the pieces 0-3, 3-6 and 6-9.
    splits.push_back(n - 1);
    std::sort(splits.begin(), splits.end());
    int from = 0;
    for (int s : splits) {
        AddBoundaryPoints(out, points, from, s, factor);
        from = s;
    }
    // No piece adds its own end, so the end of the whole edge is added once here.
    out.push_back(BoundaryPlane(points.back()));
}

// Appends to the four 2D lists without clearing them, so they have to be empty beforehand.
void MeshBoundaryBuilder::BuildBoundary()
{
    AddBoundaryPoints(m_foot2D, m_foot, m_footSplits, 1.0);
    AddBoundaryPoints(m_leech2D, m_leech, m_leechSplits, 1.0);
    AddBoundaryPoints(m_head2D, m_head, m_headSplits, 1.0);
    AddBoundaryPoints(m_luff2D, m_luff, m_luffSplits, 1.0);
}

// Lays the ring tack, clew, head at leech, head at luff and back to tack. Each side omits the
// corner where the next one begins, so neighbouring edges must share their end points. With 5
// foot, 9 leech, 3 head and 8 luff points and no earlier nodes, the corners are 0, 4, 12 and 14,
// and the ring has 21 nodes.
void MeshBoundaryBuilder::GetBoundary2D(NodeMatrix& nodes, SegmentMatrix& segments)
{
    BuildBoundary();
    // A matrix that already has two rows keeps its columns and the ring is added after them; any
    // other shape is replaced by an empty one.
    if (nodes.rows() != 2)
        nodes = NodeMatrix(2, 0);
    if (segments.rows() != 2)
        segments = SegmentMatrix(2, 0);
    const size_t base = nodes.cols();
    m_tack = static_cast<int>(base);
    for (size_t i = 0; i + 1 < m_foot2D.size(); ++i)
        AppendBoundaryNode(nodes, m_foot2D[i]);
    m_clew = static_cast<int>(nodes.cols());
    for (size_t i = 0; i + 1 < m_leech2D.size(); ++i)
        AppendBoundaryNode(nodes, m_leech2D[i]);
    m_headLeech = static_cast<int>(nodes.cols());
    // Head and luff are stored running away from the tack side, so they are walked backwards to
    // keep the ring in one direction. A head of fewer than two points adds nothing and the two
    // head corners get the same index.
    for (size_t i = m_head2D.size(); i > 1; --i)
        AppendBoundaryNode(nodes, m_head2D[i - 1]);
    m_headLuff = static_cast<int>(nodes.cols());
    for (size_t i = m_luff2D.size(); i > 1; --i)
        AppendBoundaryNode(nodes, m_luff2D[i - 1]);
    const size_t n = nodes.cols();
    for (size_t i = base; i + 1 < n; ++i)
        segments.push_back(static_cast<unsigned>(i), static_cast<unsigned>(i + 1));
    // Closes the ring from the last luff node to the tack.
    if (n > base)
        segments.push_back(static_cast<unsigned>(n - 1), static_cast<unsigned>(base));
    std::vector<Point3d> points;
    points.reserve(n);
    // Starts at 0 and not at base, so that a position in points equals the node index.
    for (size_t i = 0; i < n; ++i)
        points.emplace_back(nodes(0, i), 0.0, nodes(1, i));
    m_edgeFixedPoints.AssignNodeIndices(points);
}

void MeshBoundaryBuilder::get_points_between(const SegmentMatrix& segments, SegmentMatrix& out, int a, int b)
{
    segmentchains::PointsBetween(segments, out, static_cast<unsigned>(a), static_cast<unsigned>(b));
}

// Returns the first node closer than distance, not the nearest, or -1. The comparison is strict,
// so a distance of 0 matches nothing.
int MeshBoundaryBuilder::FindPoint(const NodeMatrix& nodes, const Point2d& p, double distance)
{
    for (size_t c = 0; c < nodes.cols(); ++c)
        if (std::hypot(nodes(0, c) - p.x, nodes(1, c) - p.y) < distance)
            return static_cast<int>(c);
    return -1;
}

bool MeshBoundaryBuilder::IsFixedPoint(unsigned node, const SegmentMatrix& chain,
                                       const std::vector<const SegmentMatrix*>& lines)
{
    for (const SegmentMatrix* line : lines) {
        // The chain is recognised by address, so callers must pass the very object that is in
        // lines; a copy would report all its own nodes as fixed.
        if (line == &chain)
            continue;
        for (size_t c = 0; c < line->cols(); ++c)
            if ((*line)(0, c) == node || (*line)(1, c) == node)
                return true;
    }
    return false;
}

// Reads a chain back into points and collects as splits the places where another line touches it
// or a named point sits. The segments must be in order and head to tail, since after the first
// node just their second ends are read.
void MeshBoundaryBuilder::GetNodePoints(const NodeMatrix& nodes, const std::vector<const SegmentMatrix*>& lines,
                                        const SegmentMatrix& chain, std::vector<Point3d>& points,
                                        std::vector<int>& splits) const
{
    points.clear();
    splits.clear();
    if (chain.cols() == 0)
        return;
    auto point = [&](unsigned v) { return Point3d(nodes(0, v), 0.0, nodes(1, v)); };
    const unsigned first = chain(0, 0);
    points.push_back(point(first));
    if (IsFixedPoint(first, chain, lines))
        splits.push_back(0);
    if (CheckFixed(static_cast<int>(first)))
        splits.push_back(0);
    for (size_t k = 0; k < chain.cols(); ++k) {
        const unsigned v = chain(1, k);
        points.push_back(point(v));
        const int at = static_cast<int>(k) + 1;
        // A touch at the last node needs no split, because AddBoundaryPoints ends its final piece
        // there anyway.
        if (k + 1 < chain.cols() && IsFixedPoint(v, chain, lines))
            splits.push_back(at);
        if (CheckFixed(static_cast<int>(v)))
            splits.push_back(at);
    }
}

// Snaps each point to an existing node within tolerance before adding a new one. This is how lines
// spaced separately come to share their corners and crossings.
void MeshBoundaryBuilder::AddPoints(NodeMatrix& nodes, SegmentMatrix& segments, const std::vector<Point2d>& points) const
{
    int previous = -1;
    for (const Point2d& p : points) {
        int node = FindPoint(nodes, p, m_tolerance);
        if (node < 0) {
            AppendBoundaryNode(nodes, p);
            node = static_cast<int>(nodes.cols() - 1);
        }
        // Two points that fall on one node would make an edge without length.
        if (previous >= 0 && previous != node)
            segments.push_back(static_cast<unsigned>(previous), static_cast<unsigned>(node));
        previous = node;
    }
}

// Respaces one chain: its shape comes from the old nodes, the result goes into the new ones. A
// larger factor gives longer segments.
MeshBoundaryBuilder::SegmentMatrix MeshBoundaryBuilder::SmoothEdge(const NodeMatrix& oldNodes, NodeMatrix& newNodes,
                                                                   const std::vector<const SegmentMatrix*>& lines,
                                                                   const SegmentMatrix& chain, double factor) const
{
    std::vector<Point3d> points;
    std::vector<int> splits;
    GetNodePoints(oldNodes, lines, chain, points, splits);
    std::vector<Point2d> spaced;
    AddBoundaryPoints(spaced, points, splits, factor);
    SegmentMatrix out(2, 0);
    AddPoints(newNodes, out, spaced);
    return out;
}

namespace {

// Unsigned, in [0, pi].
double AngleBetween(const Point2d& u, const Point2d& v) { return std::fabs(u.angle_between(v)); }

} // namespace

// Splits segments that are too long for a node close to one of their ends, as such a triangle
// would have too sharp an angle at the far end. For a segment from (0,0) to (10,0) and a node at
// (0,1) that angle is about 5.7 degrees; if it is below the limit, a node is put at (1,0), as far
// from the near end as the close node is.
void MeshBoundaryBuilder::GradeNearNodes(NodeMatrix& nodes, const std::vector<SegmentMatrix*>& chains) const
{
    // Without a snapping distance there is no length below which a split would make
    // two nodes one.
    if (!(m_tolerance > 0.0))
        return;
    // The limit comes from the mesher's default settings, converted to radians for comparison with
    // AngleBetween.
    const double smallest = cm2::triamesh::mesher::settings_type{}.minAngleDegrees / modelunits::kDegreesPerRadian;
    // A node that sees the segment past this angle at the near end lies behind it.
    const double behind = modelunits::kHalfPi + smallest;
    const double shortest = 2.0 * m_tolerance;
    const auto at = [&nodes](unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); };
    const auto cross = [](const Point2d& u, const Point2d& v) { return u.x * v.y - u.y * v.x; };
    for (int pass = 0; pass < kGradingPasses; ++pass) {
        // Neighbours of each node, rebuilt on every pass because splits add nodes and change which
        // ones are joined.
        std::vector<std::vector<unsigned>> joined(nodes.cols());
        for (const SegmentMatrix* chain : chains)
            for (size_t c = 0; c < chain->cols(); ++c) {
                joined[(*chain)(0, c)].push_back((*chain)(1, c));
                joined[(*chain)(1, c)].push_back((*chain)(0, c));
            }
        // A line from the far end between the segment and the node hides the node, or
        // the small angle is one the lines themselves make: no split mends either.
        const auto hidden = [&](unsigned farNode, unsigned nearNode, const Point2d& p) {
            const Point2d f = at(farNode), along = at(nearNode) - f, to = p - f;
            const double angle = AngleBetween(along, to);
            for (unsigned m : joined[farNode]) {
                if (m == nearNode)
                    continue;
                const Point2d d = at(m) - f;
                // Equal signs of the cross products put the other line on the same side as the
                // node; with an angle no larger than the node's it lies in between.
                if (cross(along, d) * cross(along, to) >= 0.0 && AngleBetween(along, d) <= angle)
                    return true;
            }
            return false;
        };
        // The nodes by x: a segment only looks at those within its reach.
        std::vector<unsigned> byX(nodes.cols());
        for (unsigned c = 0; c < byX.size(); ++c)
            byX[c] = c;
        std::sort(byX.begin(), byX.end(), [&nodes](unsigned l, unsigned r) { return nodes(0, l) < nodes(0, r); });
        bool split = false;
        for (SegmentMatrix* chain : chains) {
            for (size_t s = 0; s < chain->cols(); ++s) {
                // Copied out because the splitting below rewrites this column, and the values are
                // still needed to find the segment in the other chains.
                const unsigned u = (*chain)(0, s), v = (*chain)(1, s);
                const Point2d a = at(u), b = at(v);
                const double length = (b - a).norm();
                if (length < shortest)
                    continue;
                // The nearest node that closes a bad triangle on the segment.
                double cut = length;
                bool fromA = true;
                // A cut no longer than this leaves the required share at the far end: at most 8 on
                // a segment of length 10.
                const double reach = (1.0 - kGradingFarShare) * length;
                // A node within reach of either end has an x within reach of the segment's x
                // range, so the sorted list can be entered and left at those bounds.
                const auto first = std::lower_bound(byX.begin(), byX.end(), std::min(a.x, b.x) - reach,
                                                    [&nodes](unsigned c, double x) { return nodes(0, c) < x; });
                for (auto it = first; it != byX.end() && nodes(0, *it) <= std::max(a.x, b.x) + reach; ++it) {
                    const unsigned w = *it;
                    if (w == u || w == v)
                        continue;
                    const Point2d p = at(w);
                    const double da = (p - a).norm(), db = (p - b).norm();
                    const double dn = std::min(da, db);
                    // Keeps the nearest candidate so far. Distances below the tolerance are
                    // skipped, since a cut there would place a node on top of the segment's end.
                    if (dn >= cut || dn < m_tolerance || dn > reach)
                        continue;
                    const bool nearA = da <= db;
                    const Point2d& near = nearA ? a : b;
                    const Point2d& far = nearA ? b : a;
                    if (AngleBetween(far - near, p - near) > behind || AngleBetween(near - far, p - far) >= smallest ||
                        hidden(nearA ? v : u, nearA ? u : v, p))
                        continue;
                    cut = dn;
                    fromA = nearA;
                }
                // cut still has its starting value, so no node asked for a split.
                if (cut >= length)
                    continue;
                const Point2d& from = fromA ? a : b;
                const Point2d& to = fromA ? b : a;
                AppendBoundaryNode(nodes, from + (to - from) * (cut / length));
                const unsigned fresh = static_cast<unsigned>(nodes.cols() - 1);
                // The new node lies on the segment: its directions are the segment's.
                joined.push_back({u, v});
                // Every chain that holds the segment takes the node, so that no edge
                // passes through it.
                for (SegmentMatrix* other : chains)
                    for (size_t c = 0; c < other->cols(); ++c) {
                        // Another chain may run through the segment the other way, so both
                        // directions are compared.
                        const unsigned p = (*other)(0, c), q = (*other)(1, c);
                        if ((p == u && q == v) || (p == v && q == u)) {
                            // The segment p-q becomes p-fresh and fresh-q in that chain's own
                            // direction, which keeps the chain head to tail.
                            const unsigned column[2] = {fresh, q};
                            (*other)(1, c) = fresh;
                            other->insert_col(c + 1, column);
                            // Steps over the inserted half, which needs no comparison.
                            ++c;
                        }
                    }
                split = true;
            }
        }
        if (!split)
            return;
    }
}

void MeshBoundaryBuilder::UpdateFixedPoints(const NodeMatrix& nodes)
{
    std::vector<Point3d> points;
    points.reserve(nodes.cols());
    for (size_t c = 0; c < nodes.cols(); ++c)
        points.emplace_back(nodes(0, c), 0.0, nodes(1, c));
    m_namedFixed.UpdateNodeIndices(points);
}

// Respaces the ring and the inner lines on a new node set that replaces nodes. battenLines are
// rewritten with the new indices, while hardLines are only read, so their columns still refer to
// the old nodes afterwards.
void MeshBoundaryBuilder::SmoothMesh(NodeMatrix& nodes, SegmentMatrix& segmentsOut, SegmentMatrix& segmentsIn,
                                     std::list<SegmentMatrix*> hardLines, std::vector<SegmentMatrix*> battenLines)
{
    SegmentMatrix luff(2, 0), leech(2, 0), foot(2, 0), head(2, 0);
    get_points_between(segmentsIn, luff, m_headLuff, m_tack);
    get_points_between(segmentsIn, leech, m_clew, m_headLeech);
    get_points_between(segmentsIn, foot, m_tack, m_clew);
    // Equal corner indices mean the sail has no head edge, and there is no chain to extract.
    const bool hasHead = m_headLeech != m_headLuff;
    if (hasHead)
        get_points_between(segmentsIn, head, m_headLeech, m_headLuff);

    // Holds the addresses of the chains themselves, as IsFixedPoint tells a chain from the others
    // by address.
    std::vector<const SegmentMatrix*> lines;
    for (const SegmentMatrix* l : hardLines)
        lines.push_back(l);
    for (const SegmentMatrix* l : battenLines)
        lines.push_back(l);
    lines.push_back(&foot);
    lines.push_back(&leech);
    if (hasHead)
        lines.push_back(&head);
    lines.push_back(&luff);

    NodeMatrix fresh(2, 0);
    fresh.reserve(nodes.cols());
    // The corners are renumbered as the edges are laid: the foot starts the new set at 0, and the
    // last node after each edge is the next corner. The old indices must already have been used
    // for the extraction above. The luff ends on the tack, where AddPoints reuses node 0.
    m_tack = 0;
    SegmentMatrix newFoot = SmoothEdge(nodes, fresh, lines, foot, 1.0);
    m_clew = static_cast<int>(fresh.cols()) - 1;
    SegmentMatrix newLeech = SmoothEdge(nodes, fresh, lines, leech, 1.0);
    m_headLeech = static_cast<int>(fresh.cols()) - 1;
    SegmentMatrix newHead(2, 0);
    if (hasHead)
        newHead = SmoothEdge(nodes, fresh, lines, head, 1.0);
    m_headLuff = static_cast<int>(fresh.cols()) - 1;
    SegmentMatrix newLuff = SmoothEdge(nodes, fresh, lines, luff, 1.0);

    UpdateFixedPoints(fresh);

    std::vector<SegmentMatrix> newBattens;
    newBattens.reserve(battenLines.size());
    // m_battenRatio scales the sizes along battens: 0.5 would halve them. The results stay in the
    // order of battenLines, which the copy at the end relies on.
    for (const SegmentMatrix* l : battenLines)
        newBattens.push_back(SmoothEdge(nodes, fresh, lines, *l, m_battenRatio));
    std::vector<SegmentMatrix> newHard;
    for (const SegmentMatrix* l : hardLines)
        newHard.push_back(SmoothEdge(nodes, fresh, lines, *l, 1.0));

    // The corners and the named nodes keep their indices: grading only appends.
    std::vector<SegmentMatrix*> chains{&newFoot, &newLeech, &newHead, &newLuff};
    // Addresses are taken once the vectors are full, since a later push_back could move the
    // elements.
    for (SegmentMatrix& s : newHard)
        chains.push_back(&s);
    for (SegmentMatrix& s : newBattens)
        chains.push_back(&s);
    GradeNearNodes(fresh, chains);

    // Lines that run together (a reef line along a seam) share their nodes here: each
    // edge goes to the mesher once.
    segmentsOut = SegmentMatrix(2, 0);
    std::set<std::pair<unsigned, unsigned>> laid;
    for (const SegmentMatrix* chain : chains)
        for (size_t c = 0; c < chain->cols(); ++c) {
            const unsigned a = (*chain)(0, c), b = (*chain)(1, c);
            // The key is sorted, so 7-3 and 3-7 count as one edge. The first one laid keeps its
            // direction, and the boundary chains come first.
            if (laid.insert(std::minmax(a, b)).second)
                segmentsOut.push_back(a, b);
        }
    // Replaced this late because each SmoothEdge call above still reads the old nodes.
    nodes = std::move(fresh);
    for (size_t i = 0; i < battenLines.size(); ++i)
        *battenLines[i] = newBattens[i];
}
