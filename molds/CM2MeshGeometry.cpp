// The analysis mesh's geometry: the walk along the sail's edges, corner directions,
// Voronoi nodes and areas, centres, point location and interpolation.
#include "molds/CM2Mesh.h"
#include "geometry/ModelRounding.h"

#include "geometry/GeomUtil.h"

#include <cmath>
#include <memory>

namespace {
using modelunits::kFullPi;

// A failed walk ends its list with -1, and two coincident nodes have no direction:
// both give the zero vector, as a list too short for a pair does.
Point3d PairDir(int from, int to, const Point3d* nodes)
{
    if (from < 0 || to < 0)
        return Point3d();
    // Unit vector from the first node to the second: (0, 0, 0) to (3, 0, 4) has length 5 and gives
    // (0.6, 0, 0.8).
    const Point3d d = nodes[to] - nodes[from];
    const double len = d.norm();
    return len > 0.0 ? d / len : Point3d();
}

// Points from the corner where the list starts into the edge.
Point3d FirstPairDir(const std::vector<int>& list, const Point3d* nodes)
{
    if (list.size() < 2)
        return Point3d();
    return PairDir(list[0], list[1], nodes);
}

// Runs from the last node back to the one before it, so it too points from a corner into the edge.
Point3d LastPairDir(const std::vector<int>& list, const Point3d* nodes)
{
    if (list.size() < 2)
        return Point3d();
    const size_t k = list.size();
    return PairDir(list[k - 1], list[k - 2], nodes);
}

// Squared distance in the XZ plane: the 2D point's y is compared with z, and the node's own y is
// ignored. (1, 2) and (4, 9, 6) give 9 + 16 = 25.
double DistXZ2(const Point2d& p, const Point3d& q)
{
    const double dx = q.x - p.x;
    const double dz = q.z - p.y;
    return dx * dx + dz * dz;
}
} // namespace

// Walks once round the sail, tack to clew to head leech to head luff and back to the tack. Each
// list holds both its corners, so neighbouring lists share one. The walk appends without clearing,
// so the lists must be empty at the call, and the neighbour table and node element lists must
// already be filled. Equal start and end corners give a list of one node.
void CM2Mesh::build_edge_indices()
{
    auto walk = [&](std::vector<int>& list, int start, int end) {
        list.push_back(start);
        int current = start;
        // A boundary that turns the walk back and forth would never reach its end:
        // no true edge has more steps than the mesh has nodes.
        for (int steps = 0; current != end && current != -1; ++steps) {
            if (steps >= GetNumNodes()) {
                list.push_back(-1);
                return;
            }
            // A step that finds no candidate returns -1, which is stored as the end mark before
            // the loop stops.
            current = get_next_edge_index(m_nodes[static_cast<size_t>(end)], current);
            list.push_back(current);
        }
    };
    walk(m_footNodes, m_tack, m_clew);
    walk(m_leechNodes, m_clew, m_headLeech);
    walk(m_headNodes, m_headLeech, m_headLuff);
    walk(m_luffNodes, m_headLuff, m_tack);
}

// Gathers the boundary nodes joined to the current one and takes the one whose direction in XZ
// deviates least from the straight line to the target. With angles of 0.2 and 2.9 the first wins;
// on a tie the earlier candidate stays. The previous node is not known here, so nothing forbids a
// step back.
int CM2Mesh::get_next_edge_index(const Point3d& target, int current) const
{
    // One list per thread, kept between the steps of a walk instead of made at each.
    thread_local std::vector<int> candidates;
    candidates.clear();
    const std::span<const int> around = NodeElemList(current);
    // Entry 0 of a node's list is its count, so the elements start at 1.
    for (size_t i = 1; i < around.size(); ++i)
        get_valid_next_points(candidates, around[i], current);
    const Point3d& here = m_nodes[static_cast<size_t>(current)];
    const Point3d towards = target - here;
    int best = -1;
    double bestKey = kFullPi;
    for (int c : candidates) {
        const double key = std::fabs(towards.angle_betweenXZ(m_nodes[static_cast<size_t>(c)] - here));
        if (key < bestKey) {
            bestKey = key;
            best = c;
        }
    }
    return best;
}

// Appends the far end of each boundary edge of the element that touches the node. Without a
// complete neighbour table nothing is added, and the walk then ends with -1.
void CM2Mesh::get_valid_next_points(std::vector<int>& out, int elem, int node) const
{
    if (m_neighbours.rows != GetNumElems() || m_neighbours.cols < 3)
        return;
    const std::array<int, 3> n = ElemNodes(elem);
    // Neighbour k lies across the edge opposite node k.
    const int ends[3][2] = {{n[1], n[2]}, {n[0], n[2]}, {n[0], n[1]}};
    // A neighbour of -1 marks a boundary edge. For nodes {4, 7, 9} with -1 in column 2 the edge is
    // 4-7, so node 7 yields 4. An element with two boundary edges at the node yields two.
    for (int k = 0; k < 3; ++k) {
        if (m_neighbours(elem, k) != -1)
            continue;
        if (ends[k][0] == node)
            out.push_back(ends[k][1]);
        else if (ends[k][1] == node)
            out.push_back(ends[k][0]);
    }
}

// The luff list runs from the head down to the tack, so its last pair is the segment at the tack,
// which counts as the first. The head list runs from leech to luff and is swapped likewise, while
// foot and leech read in list order. The positions come from the caller and must be numbered like
// the mesh's nodes.
Point3d CM2Mesh::GetFirstLuffSegmentDir(const Point3d* nodes) const { return LastPairDir(m_luffNodes, nodes); }
Point3d CM2Mesh::GetLastLuffSegmentDir(const Point3d* nodes) const { return FirstPairDir(m_luffNodes, nodes); }
Point3d CM2Mesh::GetFirstFootSegmentDir(const Point3d* nodes) const { return FirstPairDir(m_footNodes, nodes); }
Point3d CM2Mesh::GetLastFootSegmentDir(const Point3d* nodes) const { return LastPairDir(m_footNodes, nodes); }
Point3d CM2Mesh::GetFirstLeechSegmentDir(const Point3d* nodes) const { return FirstPairDir(m_leechNodes, nodes); }
Point3d CM2Mesh::GetLastLeechSegmentDir(const Point3d* nodes) const { return LastPairDir(m_leechNodes, nodes); }
Point3d CM2Mesh::GetFirstHeadSegmentDir(const Point3d* nodes) const { return LastPairDir(m_headNodes, nodes); }
Point3d CM2Mesh::GetLastHeadSegmentDir(const Point3d* nodes) const { return FirstPairDir(m_headNodes, nodes); }

namespace {
// The mesh's Voronoi node of an element: its incentre.
void ElemIncentres(const std::vector<Point3d>& nodes, const std::vector<CM2Mesh::MeshElem>& elems, Point3d* out)
{
    // The output must have room for one point per element.
    for (size_t i = 0; i < elems.size(); ++i) {
        const int* n = elems[i].nodes;
        out[i] = GeomUtil::GetTriangleIncentre(nodes[static_cast<size_t>(n[0])], nodes[static_cast<size_t>(n[1])],
                                               nodes[static_cast<size_t>(n[2])]);
    }
}
} // namespace

// The caller owns the returned array and frees it with delete[]. m_voronoiNodes is not touched.
Point3d* CM2Mesh::compute_voronoi_nodes() const
{
    const std::vector<MeshElem>& elems = Elems();
    auto* out = new Point3d[elems.size()];
    ElemIncentres(m_nodes, elems, out);
    return out;
}

// Pending data is settled first, so that a later first build does not write over the nodes
// computed here.
void CM2Mesh::ComputeVoronoiNodes()
{
    EnsureDerived();
    m_voronoiNodes.resize(Elems().size());
    ElemIncentres(m_nodes, Elems(), m_voronoiNodes.data());
}

// Fills the normals, Voronoi nodes and node element lists in one go. It writes the incentres
// directly, because ComputeVoronoiNodes would ask for the derived data while it is still being
// built.
void CM2Mesh::BuildPendingDerived() const
{
    // Readers on other threads wait on the lock until both are whole.
    m_derivedBuild.Settle([this] {
        ElemNormalsInto(m_normals);
        m_voronoiNodes.resize(Elems().size());
        ElemIncentres(m_nodes, Elems(), m_voronoiNodes.data());
        m_nodeElems.assign(m_loadedNodeElemStart.size(), std::vector<int>());
        for (size_t i = 0; i < m_loadedNodeElemStart.size(); ++i) {
            // The loaded lists lie in one flat array, each with its count first. A record {3, 5,
            // 8, 9} is copied as four entries, so the count stays in slot 0.
            const int* list = m_loadedNodeElems.get() + m_loadedNodeElemStart[i];
            m_nodeElems[i].assign(list, list + 1 + list[0]);
        }
    });
}

// Reads the loaded flat array while the build is pending, so a lookup does not force it. Both
// forms carry the count at index 0. The span only views the storage and must not be kept across a
// change to it; a negative or unknown node gives an empty one.
std::span<const int> CM2Mesh::NodeElemList(int node) const
{
    if (node < 0)
        return {};
    const auto k = static_cast<size_t>(node);
    if (m_derivedBuild.Pending()) {
        if (k >= m_loadedNodeElemStart.size())
            return {};
        const int* list = m_loadedNodeElems.get() + m_loadedNodeElemStart[k];
        return {list, static_cast<size_t>(list[0]) + 1};
    }
    if (k >= m_nodeElems.size())
        return {};
    return m_nodeElems[k];
}

// Shares each element's area among its three nodes: x, y and z of a result belong to nodes 0, 1
// and 2. Returns null when there are no Voronoi nodes; otherwise the caller frees the array with
// delete[].
Point3d* CM2Mesh::get_voronoi_elem_areas() const
{
    EnsureDerived();
    if (m_voronoiNodes.empty())
        return nullptr;
    const std::vector<MeshElem>& elems = Elems();
    auto* out = new Point3d[elems.size()];
    for (size_t i = 0; i < elems.size(); ++i) {
        const int* n = elems[i].nodes;
        const Point3d& p0 = m_nodes[static_cast<size_t>(n[0])];
        const Point3d& p1 = m_nodes[static_cast<size_t>(n[1])];
        const Point3d& p2 = m_nodes[static_cast<size_t>(n[2])];
        const Point3d& v = m_voronoiNodes[i];
        const Point3d m01 = p0 + (p1 - p0) / 2.0;
        const Point3d m02 = p0 + (p2 - p0) / 2.0;
        const Point3d m12 = p1 + (p2 - p1) / 2.0;
        // Edge midpoints and incentre cut the element into six triangles, two at each node. With
        // the right angle at node 0 and legs of 3 to node 1 and 4 to node 2, the inradius is 1 and
        // the shares are 1.75, 2 and 2.25, together the full area of 6.
        out[i] = Point3d(GeomUtil::TriArea(m01, v, p0) + GeomUtil::TriArea(m02, v, p0),
                         GeomUtil::TriArea(m12, v, p1) + GeomUtil::TriArea(m01, v, p1),
                         GeomUtil::TriArea(m12, v, p2) + GeomUtil::TriArea(m02, v, p2));
    }
    return out;
}

// Returns a new[] array that the caller must free.
Point3d* CM2Mesh::GetElemCentres() const
{
    const std::vector<MeshElem>& elems = Elems();
    auto* out = new Point3d[elems.size()];
    for (size_t i = 0; i < elems.size(); ++i) {
        const int* n = elems[i].nodes;
        const Point3d& p0 = m_nodes[static_cast<size_t>(n[0])];
        const Point3d& p1 = m_nodes[static_cast<size_t>(n[1])];
        const Point3d& p2 = m_nodes[static_cast<size_t>(n[2])];
        // Intersects the medians from nodes 2 and 1, which meet in the centroid.
        LineLineProjIntersectInPlane(p0, p1, p2, p2, p0 + (p1 - p0) / 2.0, p1, p0 + (p2 - p0) / 2.0, out[i]);
    }
    return out;
}

// Intersects line d-e with line f-g inside the plane through a, b and c. Those three must not lie
// on one line, or det is zero. out is written in either case, so check the result before using it.
bool CM2Mesh::LineLineProjIntersectInPlane(Point3d a, Point3d b, Point3d c, Point3d d, Point3d e, Point3d f,
                                           Point3d g, Point3d& out)
{
    const Point3d u = b - a;
    const Point3d w = c - a;
    const double uu = u.dot(u), uw = u.dot(w), ww = w.dot(w);
    const double det = uu * ww - uw * uw;
    // Coordinates of a point along w and u, with any offset from the plane dropped. For a
    // triangle's medians the four points become (1, 0), (0, 0.5), (0, 1) and (0.5, 0), which meet
    // at (1/3, 1/3).
    auto plane = [&](const Point3d& q) {
        const double qu = (q - a).dot(u);
        const double qw = (q - a).dot(w);
        return Point2d((qw * uu - qu * uw) / det, (qu * ww - qw * uw) / det);
    };
    Point2d hit;
    const int code = GeomUtil::LineLineProjectedIntersect(plane(d), plane(e), plane(f), plane(g), hit);
    out = a + w * hit.x + u * hit.y;
    return code != 0;
}

bool CM2Mesh::PointInElem2dSI(const Point2d& p, int elem) const
{
    // Callers ask this of every element in turn: a mesh whose elements are still to be
    // made leaves through a call that makes them and asks again, so the usual path makes
    // no call and keeps no frame.
    if (m_elemsBuild.Pending()) [[unlikely]]
        return PointInPendingElem2dSI(p, elem);
    if (m_nodes.empty())
        return false;
    const int* n = m_elems[static_cast<size_t>(elem)].nodes;
    const Point3d& q0 = m_nodes[static_cast<size_t>(n[0])];
    const Point3d& q1 = m_nodes[static_cast<size_t>(n[1])];
    const Point3d& q2 = m_nodes[static_cast<size_t>(n[2])];
    // The area is signed, and dividing by it makes the weights independent of the winding. For
    // corners (0, 0), (4, 0), (0, 4) and point (1, 1) the area is 8, l0 is 0.5 and l1 is 0.25.
    const double area = ((q2.z - q0.z) * (q1.x - q0.x) - (q1.z - q0.z) * (q2.x - q0.x)) / 2.0;
    const double l0 = ((p.y - q1.z) * (q2.x - q1.x) - (q2.z - q1.z) * (p.x - q1.x)) / 2.0 / area;
    const double l1 = ((p.y - q2.z) * (q0.x - q2.x) - (p.x - q2.x) * (q0.z - q2.z)) / 2.0 / area;
    // The edge between nodes 0 and 1 counts as inside, apart from its ends; the other two edges do
    // not. An area of exactly zero gives infinities or NaN, which fail these tests.
    return l0 > 0.0 && l1 > 0.0 && l0 + l1 <= 1.0;
}

bool CM2Mesh::PointInPendingElem2dSI(const Point2d& p, int elem) const
{
    BuildPendingElems();
    // The elements are no longer pending by now, so this second call runs the test itself and does
    // not come back here.
    return PointInElem2dSI(p, elem);
}

// Mean of the three node values weighted by inverse squared distance in XZ. Squared distances 1,
// 4, 4 with values 10, 20, 30 give 22.5 / 1.5 = 15. The values are indexed by mesh node, not by
// corner.
double CM2Mesh::GetInterpolatedFromValuesOnNodes(const Point2d& p, const double* values, int elem) const
{
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    double d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = DistXZ2(p, m_nodes[static_cast<size_t>(n[k])]);
    // A point exactly on a node takes that node's value, since its weight would divide by zero.
    for (int k = 0; k < 3; ++k)
        if (d[k] == 0.0)
            return values[n[k]];
    double sum = 0.0, weights = 0.0;
    for (int k = 0; k < 3; ++k) {
        sum += values[n[k]] / d[k];
        weights += 1.0 / d[k];
    }
    return sum / weights;
}

// Finds the element's node nearest to the point, then averages over all elements around that node,
// weighted by inverse squared distance to their Voronoi nodes. The values are indexed by element.
double CM2Mesh::GetInterpolatedFromValuesOnElems(const Point2d& p, const double* values, int elem) const
{
    // Needed because m_nodeElems and m_voronoiNodes are read directly below, without
    // NodeElemList's detour for pending data.
    EnsureDerived();
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    int nearest = n[0];
    double best = DistXZ2(p, m_nodes[static_cast<size_t>(n[0])]);
    for (int k = 1; k < 3; ++k) {
        const double d = DistXZ2(p, m_nodes[static_cast<size_t>(n[k])]);
        if (d < best) {
            best = d;
            nearest = n[k];
        }
    }
    const std::vector<int>& around = m_nodeElems[static_cast<size_t>(nearest)];
    double sum = 0.0, weights = 0.0;
    for (size_t i = 1; i < around.size(); ++i) {
        const int f = around[i];
        const double w = DistXZ2(p, m_voronoiNodes[static_cast<size_t>(f)]);
        if (w <= 0.0)
            return values[f];
        sum += values[f] / w;
        weights += 1.0 / w;
    }
    // A node without elements gives 0.
    return weights > 0.0 ? sum / weights : 0.0;
}

// Picks the edge closest to the point and returns the element across it. A result of -1 means a
// boundary edge, a bad element index or an incomplete neighbour table.
int CM2Mesh::GetElementNeighbourAtPoint(int elem, const Point3d& p) const
{
    if (elem < 0 || elem >= GetNumElems() || m_neighbours.rows != GetNumElems() || m_neighbours.cols < 3)
        return -1;
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    const Point3d& p0 = m_nodes[static_cast<size_t>(n[0])];
    const Point3d& p1 = m_nodes[static_cast<size_t>(n[1])];
    const Point3d& p2 = m_nodes[static_cast<size_t>(n[2])];
    const double d0 = GeomUtil::LinePointDistance(p1, p2, p);
    const double d1 = GeomUtil::LinePointDistance(p0, p2, p);
    const double d2 = GeomUtil::LinePointDistance(p0, p1, p);
    // Edge k is opposite node k, which matches the table's columns. Ties go to the higher number:
    // distances 1, 1, 5 choose edge 1.
    const int k = (d0 < d1 && d0 < d2) ? 0 : (d1 < d2 ? 1 : 2);
    return m_neighbours(elem, k);
}
