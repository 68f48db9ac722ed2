// Lines entered into the mesher's constraints one at a time: resampled to the mesh
// size, clipped to a reefed foot, their ends landed on the lines already present and
// every line they cross split where they cross it, so that lines share nodes.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Nodes are columns of two rows. The second row, read as y here, holds the model's z.
Point2d NodeAt(const cm2::dense2D<double>& nodes, unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); }

template <class P>
Point2d Plane(const P& p)
{
    // Drops the model's y and puts z in the plane's y, matching the rows of the node matrix.
    return Point2d(static_cast<double>(p.x), static_cast<double>(p.z));
}

template <class P>
P* CopyPoints(const P* pts, int& n)
{
    // The caller owns the new array and frees it with delete[]. A negative count is taken as 0.
    return newarray::Copy(std::span<const P>(pts, static_cast<size_t>(std::max(n, 0))), n);
}

// The line's resampling to m points (exponent 1), or a copy of a line too short to
// resample.
template <class P>
P* Resample(P* pts, int& n, int m)
{
    if (pts == nullptr || n < 2)
        return CopyPoints(pts, n);
    // Interpolate takes the count by reference, so n is set from what it leaves there and not from
    // m.
    int count = m;
    P* out = GeomUtil::Interpolate(pts, n, count, 1.0);
    n = count;
    return out;
}

void AppendNode(cm2::dense2D<double>& nodes, const Point2d& p) { nodes.push_back(p.x, p.y); }

unsigned LastNode(const cm2::dense2D<double>& nodes) { return static_cast<unsigned>(nodes.cols() - 1); }

// A chain never takes a column from a node to itself: the mesher would refuse it.
void AppendColumn(cm2::dense2D<unsigned>& out, unsigned a, unsigned b)
{
    if (a != b)
        out.push_back(a, b);
}

} // namespace

// ---- Resampling.

namespace {

// At least 4 points, trunc(length / at + 1); a copy when at is not above 0.
template <class P>
P* ResampleAt(P* pts, int& n, double at)
{
    // Beyond the minimum of 4 points the pieces are never shorter than the length asked for. A
    // line of 2000 at 300 gives trunc(7.67) = 7 points and six pieces of about 333, while a line
    // of 300 is raised to 4 points and gets pieces of 100.
    if (at <= 0.0 || pts == nullptr || n < 2)
        return CopyPoints(pts, n);
    return Resample(pts, n, std::max(4, static_cast<int>(GeomUtil::SumLength(pts, n) / at + 1.0)));
}

// At least 2 points, trunc(length / at + 1.5), in place; nothing when at is not above 0.
template <class P>
void ResampleInPlace(P** pts, int& n, double at)
{
    // Adding 1.5 rounds the number of pieces to the nearest: at 300, a length of 1000 gives 4
    // points and 1100 gives 5. The old array is released with delete[], so it must come from new[]
    // and no other pointer to it may be used afterwards.
    if (at <= 0.0 || pts == nullptr || *pts == nullptr || n < 2)
        return;
    P* out = Resample(*pts, n, std::max(2, static_cast<int>(GeomUtil::SumLength(*pts, n) / at + 1.5)));
    delete[] *pts;
    *pts = out;
}

} // namespace

Point3i* CMMeshBuilder::InterpolateSegLen(Point3i* pts, int& n, double length) { return ResampleAt(pts, n, length); }

Point3d* CMMeshBuilder::InterpolateSegLen(Point3d* pts, int& n, double length) { return ResampleAt(pts, n, length); }

void CMMeshBuilder::InterpolateThis(Point3i** pts, int& n, double length) { ResampleInPlace(pts, n, length); }

void CMMeshBuilder::InterpolateThis(Point3d** pts, int& n, double length) { ResampleInPlace(pts, n, length); }

// ---- Preparing a line.

Point3i* CMMeshBuilder::ProcessPointsForInsert(Point3i* pts, int& n)
{
    if (!m_reefingApplies)
        return InterpolateSegLen(pts, n, m_elemSize);
    // Clipping comes before resampling, so that the points are spread over what is left of the
    // line. The clipped array is temporary, and the caller owns just the resampled one.
    const std::unique_ptr<Point3i[]> clipped(ClipPointsToReefedFoot(pts, n));
    return InterpolateSegLen(clipped.get(), n, m_elemSize);
}

Point3d* CMMeshBuilder::ProcessPointsForInsert(Point3d* pts, int& n)
{
    // The result may be null with n = 0, for empty input or for a line that the reefed foot
    // removes altogether, so the caller has to allow for no line.
    if (pts == nullptr || n < 1) {
        n = 0;
        return nullptr;
    }
    // One size serves the whole line, taken at the height of its middle entry (pts[2] of 5) before
    // any clipping. Without a boundary builder it is the general element size.
    const double length = m_boundaryBuilder ? m_boundaryBuilder->GetSizeAt(pts[n / 2].z) : m_elemSize;
    if (m_reefedFootSegments.empty())
        return InterpolateSegLen(pts, n, length);
    const std::unique_ptr<Point3d[]> clipped(ClipPointsToReefedFoot(pts, n));
    if (!clipped) {
        n = 0;
        return nullptr;
    }
    return InterpolateSegLen(clipped.get(), n, length);
}

// Cuts the line at the foot only when its two ends lie strictly on opposite sides of it. With the
// foot at 500 under both ends, a line from 200 to 900 is cut at 500. One from 600 to 900 is kept
// whole, and so is one from 100 to 300, which the Point3d overload would drop.
Point3i* CMMeshBuilder::ClipPointsToReefedFoot(Point3i* pts, int& n)
{
    std::vector<Point3i> foot = GetEdgeFromNodes3i(m_reefedFootSegments);
    if (foot.empty() || pts == nullptr || n < 1)
        return CopyPoints(pts, n);
    const int nf = static_cast<int>(foot.size());
    Point3i under1, under2;
    // An end beyond the foot's reach has no height under it: the line is kept whole.
    if (!GeomUtil::PolylinePlaneIntersect(foot.data(), nf, pts[0], Point3d(1, 0, 0), under1) ||
        !GeomUtil::PolylinePlaneIntersect(foot.data(), nf, pts[n - 1], Point3d(1, 0, 0), under2))
        return CopyPoints(pts, n);
    // Each end is compared with the foot's height at that end's own x, as the foot may slope. The
    // cut is level, at the height found for the first end.
    const int h1 = under1.z, h2 = under2.z;
    const int z0 = pts[0].z, z1 = pts[n - 1].z;
    if ((z0 < h1 && z1 > h2) || (z0 > h1 && z1 < h2)) {
        int m = 0;
        Point3i* out = GeomUtil::StripBelowZ(pts, n, h1, m);
        n = m;
        return out;
    }
    return CopyPoints(pts, n);
}

// Unlike the integer overload, this one returns null and n = 0 for an empty foot or a line below
// it. ProcessPointsForInsert therefore checks for a foot before calling.
Point3d* CMMeshBuilder::ClipPointsToReefedFoot(Point3d* pts, int& n)
{
    std::vector<Point3d> foot = GetEdgeFromNodes3d(m_reefedFootSegments);
    if (foot.empty() || pts == nullptr || n < 1) {
        n = 0;
        return nullptr;
    }
    const int nf = static_cast<int>(foot.size());
    const std::vector<Point3d> hits = GeomUtil::PolylinePolylineIntersectXZ(pts, n, foot.data(), nf);
    // A single crossing has a clear part above it, and the line is stripped below that height.
    // With none or several, the line's middle point decides against the foot's middle point:
    // higher keeps the line whole, otherwise it is dropped.
    if (hits.size() == 1) {
        int m = 0;
        Point3d* out = GeomUtil::StripBelowZ(pts, n, hits.front().z, m);
        n = m;
        return out;
    }
    if (pts[n / 2].z > foot[static_cast<size_t>(nf / 2)].z)
        return CopyPoints(pts, n);
    n = 0;
    return nullptr;
}

// ---- A line set as a polyline.

std::vector<Point2d> CMMeshBuilder::GetEdgeFromNodes(const SegmentMatrix& lineSet) const
{
    // Relies on the columns forming a chain, each starting where the one before ended. Only the
    // first column's start is read, then each column's end: (4,7), (7,9) gives nodes 4, 7, 9.
    std::vector<Point2d> out;
    if (lineSet.empty())
        return out;
    out.reserve(lineSet.cols() + 1);
    out.push_back(NodeAt(m_boundaryNodes, lineSet(0, 0)));
    for (size_t c = 0; c < lineSet.cols(); ++c)
        out.push_back(NodeAt(m_boundaryNodes, lineSet(1, c)));
    return out;
}

std::vector<Point3i> CMMeshBuilder::GetEdgeFromNodes3i(const SegmentMatrix& lineSet) const
{
    std::vector<Point3i> out;
    // The plane's y goes back to the model's z, with y set to 0. Fractions are cut off here, while
    // the Point3d version keeps them.
    for (const Point2d& p : GetEdgeFromNodes(lineSet))
        out.emplace_back(modelunits::truncate(p.x), 0, modelunits::truncate(p.y));
    return out;
}

std::vector<Point3d> CMMeshBuilder::GetEdgeFromNodes3d(const SegmentMatrix& lineSet) const
{
    std::vector<Point3d> out;
    for (const Point2d& p : GetEdgeFromNodes(lineSet))
        out.emplace_back(p.x, 0.0, p.y);
    return out;
}

// ---- Lines whose ends lie on lines.

int CMMeshBuilder::AttachToLines(Point2d p, double snap, NodeMatrix& nodes, LineSetList& lines) const
{
    // Joins p to the first set in list order that comes within snap, which need not be the nearest
    // one, so the order of the list matters. It returns the shared node's index, or -1 if no set
    // is close enough.
    for (SegmentMatrix* set : lines) {
        // Each set starts again from p, so a position found on a rejected set does not carry over.
        Point2d q = p;
        int segment = -1;
        double distance = 0.0;
        const int node = getSegmentToInsert(q, segment, nodes, *set, distance);
        if (segment < 0 || !(distance < snap))
            continue;
        if (node >= 0)
            return node;
        // The node is appended before the split, because insertSegment is given its index. An
        // existing node near the spot is reused above, and the set stays as it is.
        AppendNode(nodes, q);
        insertSegment(static_cast<int>(LastNode(nodes)), segment, *set);
        return static_cast<int>(LastNode(nodes));
    }
    return -1;
}

template <class P>
std::unique_ptr<CMMeshBuilder::SegmentMatrix> CMMeshBuilder::InsertSeam(const P* pts, int n, double snap,
                                                                        NodeMatrix& nodes, LineSetList& lines)
{
    // Joins just the two ends to the present lines. The points between become new nodes and are
    // not tested for crossings. A line of 5 points with its ends on different nodes adds 3 inner
    // nodes and 4 columns. If either end finds no line within snap, the result is null.
    if (pts == nullptr || n < 2)
        return nullptr;
    const int start = AttachToLines(Plane(pts[0]), snap, nodes, lines);
    if (start < 0)
        return nullptr;
    auto line = std::make_unique<SegmentMatrix>(2, 0);
    unsigned prev = static_cast<unsigned>(start);
    for (int i = 1; i + 1 < n; ++i) {
        AppendNode(nodes, Plane(pts[i]));
        AppendColumn(*line, prev, LastNode(nodes));
        prev = LastNode(nodes);
    }
    const int end = AttachToLines(Plane(pts[n - 1]), snap, nodes, lines);
    if (end < 0)
        return nullptr;
    AppendColumn(*line, prev, static_cast<unsigned>(end));
    // Two points whose ends land on the same node leave no column, since AppendColumn refuses a
    // node joined to itself.
    if (line->empty())
        return nullptr;
    return line;
}

std::unique_ptr<CMMeshBuilder::SegmentMatrix> CMMeshBuilder::InsertSeamPointsIntersectTest(Point3i* pts, int n,
                                                                                           NodeMatrix& nodes,
                                                                                           LineSetList& lines)
{
    // The integer overload snaps with m_seamTolerance, the Point3d one with m_inputTolerance.
    return InsertSeam(pts, n, m_seamTolerance, nodes, lines);
}

std::unique_ptr<CMMeshBuilder::SegmentMatrix> CMMeshBuilder::InsertSeamPointsIntersectTest(Point3d* pts, int n,
                                                                                           NodeMatrix& nodes,
                                                                                           LineSetList& lines)
{
    return InsertSeam(pts, n, m_inputTolerance, nodes, lines);
}

// ---- Lines that cross other lines.

template <class P>
void CMMeshBuilder::InsertCrossing(const P* pts, int n, SegmentMatrix* start, SegmentMatrix* end,
                                   const LineSetList& lines, SegmentMatrix* out)
{
    // Walks the line from point to point and builds its chain of columns in out. Wherever it
    // crosses a set in lines, that set is split at a shared node. The start and end sets are left
    // out of the crossing search and joined separately, the start first and the end after the
    // walk.
    if (pts == nullptr || n < 1 || out == nullptr)
        return;
    NodeMatrix& nodes = m_boundaryNodes;
    const double tol = m_inputTolerance;

    // The start lands on the start set wherever it lies; a set that no projection
    // reaches leaves the line starting at a free node of its own.
    unsigned prev = 0;
    {
        Point2d q = Plane(pts[0]);
        int segment = -1;
        double distance = 0.0;
        const int node = start ? getSegmentToInsert(q, segment, nodes, *start, distance) : -1;
        if (node >= 0) {
            prev = static_cast<unsigned>(node);
        } else if (segment >= 0) {
            AppendNode(nodes, q);
            prev = LastNode(nodes);
            insertSegment(static_cast<int>(prev), segment, *start);
        } else {
            AppendNode(nodes, Plane(pts[0]));
            prev = LastNode(nodes);
        }
    }
    unsigned next = static_cast<unsigned>(nodes.cols());
    // cur is the place reached on the line and prev the node where the chain ends. Each step moves
    // them on together, and a change to one without the other would join the wrong places.
    Point2d cur = Plane(pts[0]);
    // A crossing at a node of the end set (a seam's end on the luff) is where the line
    // reaches it: going on would lay the line along the end set's own segments.
    const auto reachedEnd = [&]() {
        if (end == nullptr || out->empty())
            return false;
        for (size_t c = 0; c < end->cols(); ++c)
            if ((*end)(0, c) == prev || (*end)(1, c) == prev)
                return true;
        return false;
    };

    // Each step either moves along the line or splits a crossed set; the cap only
    // guards against a crossing that keeps reporting itself.
    long guard = 4L * (n + 16) * (static_cast<long>(lines.size()) + 1) + 1000;
    // The index moves on only when a target point has been reached. After a crossing within a
    // piece the same target is tried again from the crossing, so several crossings of one piece
    // are found in turn. For 10 points and 2 sets the cap is 4 * 26 * 3 + 1000 = 1312 steps.
    for (int i = 1; i < n && guard-- > 0;) {
        const Point2d target = Plane(pts[i]);
        Intersect x;
        if (!GetNearestIntersect(cur, target, x, lines, start, end)) {
            AppendNode(nodes, target);
            next = LastNode(nodes);
            AppendColumn(*out, prev, next);
            prev = next++;
            cur = target;
            ++i;
            continue;
        }
        if (x.end < 0) {
            // A crossing at one of the set's nodes uses that node and splits nothing. Otherwise a
            // new node is added and the crossed segment is split at it, so that both lines hold
            // the same index.
            if (x.node >= 0) {
                AppendColumn(*out, prev, static_cast<unsigned>(x.node));
                prev = static_cast<unsigned>(x.node);
            } else {
                AppendNode(nodes, x.point);
                next = LastNode(nodes);
                insertSegment(static_cast<int>(next), x.segment, *x.lineSet);
                AppendColumn(*out, prev, next);
                prev = next++;
            }
            cur = x.point;
        } else if (x.node < 0) {
            if (x.end == 1) {
                // The crossing is the target within the tolerance: the target becomes
                // the shared node at once, so the crossed set is never split at a node
                // that does not exist yet.
                AppendNode(nodes, target);
                next = LastNode(nodes);
                insertSegment(static_cast<int>(next), x.segment, *x.lineSet);
                AppendColumn(*out, prev, next);
                prev = next++;
                cur = target;
                ++i;
            } else {
                // The crossing lies at the place already reached, so the chain's present node
                // becomes the shared one and the crossed set is split there. No column is added.
                insertSegment(static_cast<int>(prev), x.segment, *x.lineSet);
                cur = x.point;
            }
        } else if (x.end == 0) {
            // The place reached coincides with a node of the crossed set. The last column is
            // turned to that node, so the two lines share it and do not merely end side by side.
            // An empty chain simply starts from it.
            if (!out->empty())
                (*out)(1, out->cols() - 1) = static_cast<unsigned>(x.node);
            prev = static_cast<unsigned>(x.node);
            cur = x.point;
        } else if (i < n - 1) {
            // An inner point of the line coincides with an existing node, so the chain takes that
            // node and goes on to the next point without adding one.
            AppendColumn(*out, prev, static_cast<unsigned>(x.node));
            prev = static_cast<unsigned>(x.node);
            cur = target;
            ++i;
        } else {
            // At the line's last point nothing is joined here and the index stays. The search is
            // repeated from the crossing.
            cur = x.point;
        }
        if (x.node >= 0 && reachedEnd())
            return;
    }

    if (out->empty() || end == nullptr)
        return;
    // The end: snapped onto the end set, or carried to where the last piece meets it.
    const size_t last = out->cols() - 1;
    Point2d q = Plane(pts[n - 1]);
    int segment = -1;
    double distance = 0.0;
    const int node = getSegmentToInsert(q, segment, nodes, *end, distance);
    // Within the tolerance the end takes over a node of the end set, or splits the set at the
    // chain's own last node. Farther away, the last piece has to meet the set, or the end stays
    // free.
    if (segment >= 0 && distance < tol) {
        if (node >= 0) {
            const unsigned chainEnd = (*out)(1, last);
            if (chainEnd == LastNode(nodes) && chainEnd != static_cast<unsigned>(node) &&
                (*out)(0, last) != static_cast<unsigned>(node)) {
                // Just the last node can be erased, because removing an earlier column would shift
                // the indices used in the line sets. With nodes 0 to 20, a chain end of 20 and a
                // landing node of 7, column (19,20) becomes (19,7) and node 20 goes. A chain end
                // that is not the last node stays, and only the column is turned.
                nodes.erase_col(chainEnd);
                (*out)(1, last) = static_cast<unsigned>(node);
            } else if ((*out)(0, last) != static_cast<unsigned>(node)) {
                (*out)(1, last) = static_cast<unsigned>(node);
            }
        } else {
            insertSegment(static_cast<int>((*out)(1, last)), segment, *end);
        }
        return;
    }
    const unsigned a = (*out)(0, last), b = (*out)(1, last);
    Point2d crossing;
    int crossed = -1, endFlag = -1, crossedNode = -1;
    if (!getSegmentToInsert(NodeAt(nodes, a), NodeAt(nodes, b), crossing, crossed, nodes, *end, endFlag, crossedNode))
        return;
    // The chain's last node is moved to the crossing, which trims an overshoot past the end set.
    // If the crossing lies at a node of the set, the column is turned to that node, unless it
    // would then join the node to itself.
    nodes(0, b) = crossing.x;
    nodes(1, b) = crossing.y;
    if (crossedNode >= 0 && static_cast<unsigned>(crossedNode) != a)
        (*out)(1, last) = static_cast<unsigned>(crossedNode);
    else if (crossedNode < 0)
        insertSegment(static_cast<int>(b), crossed, *end);
}

bool CMMeshBuilder::InsertPointsIntersectTest(Point3i* pts, int n, SegmentMatrix* start, SegmentMatrix* end,
                                              LineSetList lines, SegmentMatrix* out)
{
    // The answer is true whatever was inserted, so the outcome is to be read from out. The list is
    // a copy, but its entries are pointers, so splits reach the caller's own sets.
    InsertCrossing(pts, n, start, end, lines, out);
    return true;
}

bool CMMeshBuilder::InsertPointsIntersectTest(Point3d* pts, int n, SegmentMatrix* start, SegmentMatrix* end,
                                              LineSetList lines, SegmentMatrix* out)
{
    InsertCrossing(pts, n, start, end, lines, out);
    return true;
}

bool CMMeshBuilder::GetNearestIntersect(Point2d a, Point2d b, Intersect& out, const LineSetList& lines,
                                        const SegmentMatrix* ignore1, const SegmentMatrix* ignore2) const
{
    bool found = false;
    std::vector<Intersect> hits;
    // Each set reports its first crossing in column order; shortening the piece to
    // the nearest one found and asking again finds the nearest along it. The cap only
    // guards against two crossings that keep trading places.
    for (int pass = 0; pass < 64; ++pass) {
        hits.clear();
        for (SegmentMatrix* set : lines) {
            if (set == ignore1 || set == ignore2)
                continue;
            Intersect x;
            // The record is fresh for each set and is used only on success, as getSegmentToInsert
            // can write its outputs and still return false.
            if (!getSegmentToInsert(a, b, x.point, x.segment, m_boundaryNodes, *set, x.end, x.node, 1))
                continue;
            // From the second pass on, b is the crossing just found. One this close to it is the
            // same crossing again, and accepting it would keep the loop going up to the cap.
            if (pass > 0 && (x.point - b).norm() < m_minIntersectionDistance)
                continue;
            x.lineSet = set;
            hits.push_back(x);
        }
        if (hits.empty())
            break;
        // Sets at equal distance keep their order in the list, so the earlier one wins.
        std::stable_sort(hits.begin(), hits.end(), [&a](const Intersect& l, const Intersect& r) {
            return (l.point - a).norm() < (r.point - a).norm();
        });
        out = hits.front();
        b = out.point;
        found = true;
    }
    return found;
}

bool CMMeshBuilder::SegmentIntersectTest(Point2d a, Point2d b, Point2d c, Point2d d, Point2d& out) const
{
    // Near touches are tried before the true crossing, and they return the exact end or node
    // instead of a computed point. With a tolerance of 5 and c lying 3 from a-b, the result is c
    // itself, so the caller measures a distance of 0 and reuses that node. A node equal to a is
    // passed over, because the line already stands on it.
    const double t = m_inputTolerance;
    if (GeomUtil::LinePointDistance(c, d, b) < t) {
        out = b;
        return true;
    }
    if (GeomUtil::LinePointDistance(a, b, c) < t && !(c == a)) {
        out = c;
        return true;
    }
    if (GeomUtil::LinePointDistance(a, b, d) < t && !(d == a)) {
        out = d;
        return true;
    }
    // Only result 1 counts, so a piece that runs along the segment gives no crossing unless one of
    // the near tests above caught it.
    return GeomUtil::LineLineIntersect(a, b, c, d, out) == 1;
}

// ---- Crossings of a piece with a segment set.

bool CMMeshBuilder::getSegmentToInsert(Point2d a, Point2d b, Point2d& crossing, int& segment, const NodeMatrix& nodes,
                                       const SegmentMatrix& segments, int& end, int& node, int mode) const
{
    const double tol = m_inputTolerance;
    // Segments whose boxes lie farther than the tolerance from the piece's box cannot
    // meet it.
    const double loX = std::min(a.x, b.x) - tol, hiX = std::max(a.x, b.x) + tol;
    const double loY = std::min(a.y, b.y) - tol, hiY = std::max(a.y, b.y) + tol;
    for (size_t s = 0; s < segments.cols(); ++s) {
        const unsigned u = segments(0, s), v = segments(1, s);
        const Point2d p = NodeAt(nodes, u), q = NodeAt(nodes, v);
        if (std::max(p.x, q.x) < loX || std::min(p.x, q.x) > hiX || std::max(p.y, q.y) < loY ||
            std::min(p.y, q.y) > hiY)
            continue;
        Point2d x;
        if (!SegmentIntersectTest(a, b, p, q, x))
            continue;
        segment = static_cast<int>(s);
        crossing = x;
        // Says how the crossing relates to both lines. node is the nearer of the segment's ends
        // within the tolerance, or -1. end is 0 at a, 1 at b and -1 in between, with a tie going
        // to b.
        const double d1 = (x - p).norm(), d2 = (x - q).norm();
        node = (d1 < tol || d2 < tol) ? static_cast<int>(d1 < d2 ? u : v) : -1;
        const double da = (x - a).norm(), db = (x - b).norm();
        end = (da < tol || db < tol) ? (db <= da ? 1 : 0) : -1;
        // A crossing exactly at a does not end the search unless mode is negative. This lets a
        // walk that has just stopped on a crossing look beyond it.
        if (da > 0.0 || mode < 0)
            return true;
    }
    return false;
}

bool CMMeshBuilder::getSegmentToInsert(Point2d a, Point2d b, const NodeMatrix& nodes, SegmentMatrix& segments,
                                       Intersect& out, int excludedNode) const
{
    // Unlike the overload above, which returns the first crossing in column order, this one goes
    // through every segment and keeps the crossing farthest from a. At equal distance the earlier
    // segment stays.
    const double tol = m_inputTolerance;
    bool found = false;
    double farthest = -1.0;
    const auto consider = [&](Intersect x, bool always) {
        // The excluded node rules out crossings and overlaps, but not the near misses below, which
        // are passed with always set.
        if (!always && excludedNode >= 0 && x.node == excludedNode)
            return;
        const double d = (x.point - a).norm();
        if (d > farthest) {
            farthest = d;
            x.lineSet = &segments;
            out = x;
            found = true;
        }
    };
    for (size_t s = 0; s < segments.cols(); ++s) {
        const unsigned u = segments(0, s), v = segments(1, s);
        const Point2d p = NodeAt(nodes, u), q = NodeAt(nodes, v);
        Intersect x;
        x.segment = static_cast<int>(s);
        const auto nodeNear = [&](const Point2d& at) {
            if ((p - at).norm() < tol)
                return static_cast<int>(u);
            if ((q - at).norm() < tol)
                return static_cast<int>(v);
            return -1;
        };
        const int kind = GeomUtil::LineLineIntersect(a, b, p, q, x.point);
        if (kind == 1) {
            x.node = nodeNear(x.point);
            x.end = (a - x.point).norm() < tol ? 0 : ((b - x.point).norm() < tol ? 1 : -1);
            consider(x, false);
        } else if (kind == 2) {
            // Result 2 is handled as a piece running along the segment, and the point is b or q,
            // whichever is nearer to a. With a reach of 70 and q at 100 it is b, marked as neither
            // an end nor a node. When the two distances agree within the tolerance, b and q count
            // as one place and node v is shared.
            const double reach = (b - a).norm(), far = (q - a).norm();
            const bool close = std::abs(reach - far) < tol;
            x.point = reach < far ? b : q;
            x.end = close ? 1 : -1;
            x.node = close ? static_cast<int>(v) : -1;
            consider(x, false);
        } else if (GeomUtil::LinePointDistance(p, q, b) < 100.0) {
            // There is no crossing, but the piece ends within 100 units of the segment, so the
            // closest point on it is taken. The far end b is tried before a, and end records which
            // of them it was.
            x.point = GeomUtil::FindClosestPointOnLine(p, q, b);
            x.end = 1;
            x.node = nodeNear(x.point);
            consider(x, true);
        } else if (GeomUtil::LinePointDistance(p, q, a) < 100.0) {
            x.point = GeomUtil::FindClosestPointOnLine(p, q, a);
            x.end = 0;
            x.node = nodeNear(x.point);
            consider(x, true);
        }
    }
    return found;
}

int CMMeshBuilder::inside_test(const SegmentMatrix& segments, Point3i p) const
{
    // Returns 1 inside, 0 on the outline and -1 outside, by counting how often the outline winds
    // round p in the x-z plane. An empty outline, or an index with no integer node, also gives -1.
    // The segments may come in any order but must run the same way round.
    if (segments.empty())
        return -1;
    int winding = 0;
    const auto node = [this](unsigned i) -> const Point3i& { return m_builderNodes[i]; };
    for (size_t s = 0; s < segments.cols(); ++s) {
        if (segments(0, s) >= m_builderNodes.size() || segments(1, s) >= m_builderNodes.size())
            return -1;
        const Point3i& a = node(segments(0, s));
        const Point3i& b = node(segments(1, s));
        if (a.x == p.x && a.z == p.z)
            return 0;
        const int side = GeomUtil::IsPointLeft(Point2d(p.x, p.z), Point2d(a.x, a.z), Point2d(b.x, b.z), 1e-5);
        // Side 0 only says that p is in line with the segment. The range test confines it to the
        // segment itself, so a point on its extension is not taken for the outline.
        const bool within = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.z, b.z) <= p.z &&
                            p.z <= std::max(a.z, b.z);
        if (side == 0 && within)
            return 0;
        // Each segment covers its lower end but not its upper one, so a corner level with p is not
        // counted twice. For a square from (0,0) to (10,10) run anticlockwise and p = (5,5), the
        // rising edge at x = 10 adds 1 and the falling edge at x = 0 adds nothing, so p is inside.
        // Run clockwise, the count is -1, which also means inside.
        if (a.z <= p.z && p.z < b.z && side > 0)
            ++winding;
        else if (b.z <= p.z && p.z < a.z && side < 0)
            --winding;
    }
    return winding != 0 ? 1 : -1;
}
