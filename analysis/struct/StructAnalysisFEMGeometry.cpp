// The sail on its analysis mesh: points along the edges, projections on the surface,
// straight and cut sections, edge depths, the roach, and what the plane cut rests on
// (the edge-node test, node normals and the smooth cubic along an element edge).
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Crossings of a section closer than this (metres) are one point.
constexpr double kSectionPointGap = 1e-5;

// An empty edge gives a default point, and percentages outside 0 to 100 are held to the end
// points. A NaN percentage fails both comparisons and so gives the last point.
Point3d EdgePoint(std::vector<Point3d>& pts, double percentage)
{
    if (pts.empty())
        return Point3d();
    if (percentage <= 0.0)
        return pts.front();
    if (percentage < 100.0)
        return GeomUtil::PointOnPolyLinePercentage(pts.data(), static_cast<int>(pts.size()), percentage);
    return pts.back();
}

// A point turned about the vertical through c onto the half-plane y = c.y, x > c.x.
Point3d TurnOntoRadius(const Point3d& p, const Point3d& c)
{
    // Height and horizontal distance from c are kept: a point 3 off in x and 4 off in y ends 5 off
    // in x, with its z unchanged.
    return p.rotateZabout(c, (p - c).get_angleXY());
}

double HorizontalDistance(const Point3d& p, const Point3d& c) { return std::hypot(p.x - c.x, p.y - c.y); }

// Unit vector, or zero for a vector without length (or one that is not finite).
Point3d UnitOrNull(const Point3d& v)
{
    const double length = v.norm();
    // The negated comparison also catches a NaN length, which a plain length <= 0.0 would let
    // through to the division.
    if (!(length > 0.0) || !std::isfinite(length))
        return Point3d();
    return v / length;
}

// Counts the pairs of equal node numbers. Two make a common edge, one is a mere corner, and three
// mean the same element, so an element does not count as its own neighbour; the walk in
// IsNodeOnEdge relies on that.
bool ShareEdge(const CM2Mesh::MeshElem& a, const CM2Mesh::MeshElem& b)
{
    int shared = 0;
    for (int i : a.nodes)
        for (int j : b.nodes)
            shared += i == j;
    return shared == 2;
}

} // namespace

// Without a mesh the result is null, so callers that have tested the pointer may use m_mesh
// directly. The displaced array is taken only while m_numNodes covers the mesh's own node count,
// because callers index it with node numbers of the mesh.
const Point3d* StructAnalysisFEM::QueryNodes(bool displaced) const
{
    if (!m_mesh)
        return nullptr;
    // A query for the flying shape before any run reads the design shape.
    if (displaced && m_displacedNodes && m_numNodes >= m_mesh->GetNumNodes())
        return m_displacedNodes.get();
    return m_mesh->GetNodes3d();
}

std::vector<Point3d> StructAnalysisFEM::EdgePolyline(const std::vector<int>& nodes, bool reversed,
                                                     bool displaced) const
{
    std::vector<Point3d> out;
    const Point3d* pos = QueryNodes(displaced);
    if (!pos)
        return out;
    const int count = m_mesh->GetNumNodes();
    out.reserve(nodes.size());
    // Node numbers outside the mesh are dropped, so the polyline can be shorter than the list, or
    // empty. Callers have to test the points they get, not the list they passed.
    for (int n : nodes)
        if (n >= 0 && n < count)
            out.push_back(pos[n]);
    if (reversed)
        std::reverse(out.begin(), out.end());
    return out;
}

// The luff list is read backwards so that 0 falls at the tack, the corner GetLuffCurveDepth
// measures from, and the percentage climbs the same way as on the leech.
Point3d StructAnalysisFEM::GetLuffAt(double percentage, bool displaced) const
{
    if (!m_mesh)
        return Point3d();
    std::vector<Point3d> pts = EdgePolyline(m_mesh->GetLuffNodeVec(), true, displaced);
    return EdgePoint(pts, percentage);
}

Point3d StructAnalysisFEM::GetLeechAt(double percentage, bool displaced) const
{
    if (!m_mesh)
        return Point3d();
    std::vector<Point3d> pts = EdgePolyline(m_mesh->GetLeechNodeVec(), false, displaced);
    return EdgePoint(pts, percentage);
}

Point3d StructAnalysisFEM::GetFootAt(double percentage, bool displaced) const
{
    if (!m_mesh)
        return Point3d();
    std::vector<Point3d> pts = EdgePolyline(m_mesh->GetFootNodeVec(), false, displaced);
    return EdgePoint(pts, percentage);
}

// Projects along y: the point keeps its x and z and takes its place on the first element whose
// outline in the x-z plane contains it. If folds put several elements over the same spot, the
// order of the elements decides.
Point3d StructAnalysisFEM::ProjectPointOnSurface(Point3d p, bool displaced) const
{
    const Point3d* pos = QueryNodes(displaced);
    if (!pos)
        return p;
    const CM2Mesh::MeshElem* elems = m_mesh->GetElems();
    const int count = std::min(m_numElems, m_mesh->GetNumElems());
    const Point2d at(p.x, p.z);
    for (int e = 0; e < count; ++e) {
        const Point3d& q0 = pos[elems[e].nodes[0]];
        const Point3d& q1 = pos[elems[e].nodes[1]];
        const Point3d& q2 = pos[elems[e].nodes[2]];
        const Point2d a(q0.x, q0.z), b(q1.x, q1.z), c(q2.x, q2.z);
        if (!GeomUtil::TriangleInsideTest(a, b, c, at, 0.0))
            continue;
        const Point2d l = GeomUtil::GetBarycentricCoords(a, b, c, at);
        // The third weight is what the other two leave of 1: weights of 0.25 and 0.25 give the
        // last corner 0.5. They are found in x-z but applied to the full points, which supplies
        // the y.
        return q0 * l.x + q1 * l.y + q2 * (1.0 - l.x - l.y);
    }
    // A point beside the mesh comes back unchanged, and the caller gets no sign of it.
    return p;
}

Point3d StructAnalysisFEM::GetProjectedPointOnCurvedSurface(Point3d p, bool displaced) const
{
    return ProjectPointOnSurface(p, displaced);
}

// Samples the straight chord between luff and leech at equal steps and moves the inner points onto
// the sail. A count of 5 gives the fractions 0.25, 0.5 and 0.75 between the two ends; 2 or less
// gives just the ends. From 100 percent up, the head nodes are returned as they are and count
// plays no part.
std::vector<Point3d> StructAnalysisFEM::GetSectionCurve(double percentage, int count, bool displaced, bool) const
{
    if (!m_mesh)
        return {};
    if (percentage >= 100.0)
        return EdgePolyline(m_mesh->GetHeadNodeVec(), true, displaced);
    const Point3d luff = GetLuffAt(percentage, displaced);
    const Point3d leech = GetLeechAt(percentage, displaced);
    const double chord = (luff - leech).norm();
    std::vector<Point3d> out{luff};
    for (int i = 1; i < count - 1; ++i) {
        // The stored sections were sampled at single-precision fractions.
        const float f = static_cast<float>(i) / static_cast<float>(count - 1);
        Point3d p = GeomUtil::PointOnVectorLen(leech, luff, f * chord);
        if (percentage > 0.0)
            p = ProjectPointOnSurface(p, displaced);
        else
            p.y = GetFootAt(100.0 * f, displaced).y;
        out.push_back(p);
    }
    out.push_back(leech);
    return out;
}

// Cuts the mesh with the horizontal plane through the luff point. The cut is made in two passes:
// first against straight element edges, to find which ones cross, then against their smooth
// cubics, to place the points.
std::vector<Point3d> StructAnalysisFEM::GetProjectedSectionCurve(double percentage, int, bool displaced) const
{
    std::vector<Point3d> out;
    const Point3d* pos = QueryNodes(displaced);
    if (!pos)
        return out;
    if (percentage == 100.0 || percentage == 0.0) {
        out = EdgePolyline(percentage == 100.0 ? m_mesh->GetHeadNodeVec() : m_mesh->GetFootNodeVec(), false,
                           displaced);
    } else {
        const Point3d origin = GetLuffAt(percentage, displaced);
        const Point3d up(0.0, 0.0, 1.0);
        const CM2Mesh::MeshElem* elems = m_mesh->GetElems();
        const int count = std::min(m_numElems, m_mesh->GetNumElems());
        // An edge shared by two elements is cut once: the first element that names it
        // keeps it, in whichever order it names the nodes.
        std::unordered_set<unsigned long long> seen;
        std::vector<std::pair<int, int>> edges;
        for (int e = 0; e < count; ++e) {
            const int* n = elems[e].nodes;
            for (const auto& [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
                Point3d hit;
                if (!GeomUtil::LinePlaneIntersect(pos[n[i]], pos[n[j]], origin, up, hit))
                    continue;
                // Both orders of an edge give one key, the smaller node in the upper 32 bits: 7 to
                // 3 and 3 to 7 both become 3 above 7.
                const auto lo = static_cast<unsigned long long>(std::min(n[i], n[j]));
                const auto hi = static_cast<unsigned long long>(std::max(n[i], n[j]));
                if (seen.insert(lo << 32 | hi).second) {
                    // Entry k of edges belongs to entry k of out. The second pass overwrites
                    // points by that index, so nothing may sort or remove points before it has
                    // finished.
                    edges.emplace_back(n[i], n[j]);
                    out.push_back(hit);
                }
            }
        }
        for (size_t k = 0; k < edges.size(); ++k) {
            const BezierCurveD curve = FindCurve(edges[k].first, edges[k].second, displaced);
            Point3d hit;
            double t = 0.0;
            // If the cubic does not meet the plane, the crossing of the straight edge stays.
            if (curve.PlaneIntersectPoint(origin, up, hit, t))
                out[k] = hit;
        }
    }
    // The crossings come in element order; sorting by x turns them into a line across the sail and
    // brings near-equal points together for the pass below.
    std::stable_sort(out.begin(), out.end(), [](const Point3d& a, const Point3d& b) { return a.x < b.x; });
    // Each point is compared with its successor once; the scan steps on by one point
    // whether or not it dropped one.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if ((out[i + 1] - out[i]).norm() < kSectionPointGap)
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i + 1));
    return out;
}

// Shared by the three depth methods, which choose the two corners and the edge function. On false
// the three outputs are left untouched. HasCorners has to come before the corner indices are used
// on the node array.
bool StructAnalysisFEM::EdgeDepthPoints(int (CM2Mesh::*from)() const, int (CM2Mesh::*to)() const, EdgeAt at,
                                        double distance, bool displaced, double& percentage, Point3d& p,
                                        Point3d& c) const
{
    const Point3d* pos = QueryNodes(displaced);
    if (!pos || !HasCorners())
        return false;
    const Point3d start = pos[((*m_mesh).*from)()];
    const Point3d end = pos[((*m_mesh).*to)()];
    const double length = (end - start).norm();
    if (!(length > 0.0))
        return false;
    // The distance is measured on the straight line between the corners and becomes a share of it:
    // 3 along a line of 12 asks for the edge point at 25 percent.
    percentage = 100.0 * distance / length;
    p = (this->*at)(percentage, displaced);
    c = GeomUtil::FindClosestPointOnLine(start, end, p);
    return true;
}

// The depth is negative where the edge lies at smaller x than the straight line from tack to head.
// An edge that cannot be measured gives 0, the same as a straight one.
double StructAnalysisFEM::GetLuffCurveDepth(double distance, bool displaced) const
{
    double percentage = 0.0;
    Point3d p, c;
    if (!EdgeDepthPoints(&CM2Mesh::GetTackIndex, &CM2Mesh::GetHeadLuffIndex, &StructAnalysisFEM::GetLuffAt, distance,
                         displaced, percentage, p, c))
        return 0.0;
    const double depth = (p - c).norm();
    return p.x < c.x ? -depth : depth;
}

double StructAnalysisFEM::GetFootCurveDepth(double distance, bool displaced) const
{
    double percentage = 0.0;
    Point3d p, c;
    if (!EdgeDepthPoints(&CM2Mesh::GetTackIndex, &CM2Mesh::GetClewIndex, &StructAnalysisFEM::GetFootAt, distance,
                         displaced, percentage, p, c))
        return 0.0;
    // The foot is measured in its own height: the foot point counts as lying at y = 0.
    const double depth = std::sqrt((p.x - c.x) * (p.x - c.x) + c.y * c.y + (p.z - c.z) * (p.z - c.z));
    // A foot point above the straight line counts as negative, one below it as positive.
    return p.z > c.z ? -depth : depth;
}

double StructAnalysisFEM::GetLeechCurveDepth(double distance, bool displaced) const
{
    double percentage = 0.0;
    Point3d p, c;
    if (!EdgeDepthPoints(&CM2Mesh::GetClewIndex, &CM2Mesh::GetHeadLeechIndex, &StructAnalysisFEM::GetLeechAt,
                         distance, displaced, percentage, p, c))
        return 0.0;
    const Point3d u = GetLuffAt(percentage, displaced);
    // Both turned onto the plane through the luff point, so the leech's twist away
    // from the luff does not count as depth.
    const Point3d pt = TurnOntoRadius(p, u);
    // The turn leaves heights alone, so a difference in z between the two points still counts in
    // the depth.
    const Point3d ct = TurnOntoRadius(c, u);
    const double depth = (pt - ct).norm();
    // Negative where the leech lies nearer to the luff point, seen from above, than its straight
    // line does.
    return HorizontalDistance(p, u) < HorizontalDistance(c, u) ? -depth : depth;
}

// Measures between the leech and its straight line at a plane square to that line. Both points are
// first turned about the vertical through reference, so a difference in direction around it drops
// out. The result carries no sign.
double StructAnalysisFEM::GetRoach(double percentage, Point3d reference, bool displaced) const
{
    if (!m_mesh)
        return 0.0;
    std::vector<Point3d> leech = EdgePolyline(m_mesh->GetLeechNodeVec(), false, displaced);
    if (leech.size() < 2)
        return 0.0;
    const Point3d a = leech.front();
    const Point3d b = leech.back();
    const Point3d q = a + (b - a) * (percentage / 100.0);
    // This runs from q to the end of the line, so it shrinks as the percentage grows and vanishes
    // at 100.
    const Point3d normal = b - q;
    // At the head the plane has no direction: the leech meets its line there.
    if (!(normal.norm() > 0.0))
        return 0.0;
    Point3d f(0.0, 0.0, 0.0);
    GeomUtil::PolylineProjectedPlaneIntersect(leech.data(), static_cast<int>(leech.size()), q, normal, f);
    const double roach = (TurnOntoRadius(f, reference) - TurnOntoRadius(q, reference)).norm();
    return std::isfinite(roach) ? roach : 0.0;
}

Point3d StructAnalysisFEM::FindNodeNormal(int node, bool displaced) const
{
    const Point3d* pos = QueryNodes(displaced);
    if (!pos)
        return Point3d();
    int count = 0;
    const int* list = m_mesh->GetElemsConnectedToNode(node, count);
    if (!list || count <= 0)
        return Point3d();
    const CM2Mesh::MeshElem* elems = m_mesh->GetElems();
    auto areaNormals = [&] {
        Point3d sum;
        for (int k = 0; k < count; ++k) {
            const int* n = elems[list[k]].nodes;
            // Each cross product is twice its element's area long, so larger elements weigh more
            // in the sum.
            sum += (pos[n[1]] - pos[n[0]]).cross_prod(pos[n[2]] - pos[n[0]]);
        }
        return sum;
    };
    if (!IsNodeOnEdge(node, displaced))
        return UnitOrNull(areaNormals());

    // An edge node's surface is continued from its nearest interior neighbour, along
    // the edge through a neighbour on the edge.
    int inner = -1;
    int along = -1;
    // The scan ends with the first element that holds an interior node, but finishes that element.
    // The node along the edge may come from an earlier one.
    for (int k = 0; k < count && inner < 0; ++k)
        for (int n : elems[list[k]].nodes) {
            if (!IsNodeOnEdge(n, displaced))
                inner = n;
            else if (n != node)
                along = n;
        }
    // A corner in a single element whose other nodes are all on the edge has no interior
    // neighbour, so its two other nodes serve instead: in 5, 8, 9, node 8 gets 5 and 9.
    if (inner < 0 && count == 1) {
        const int* n = elems[list[0]].nodes;
        const int others[2] = {n[0] == node ? n[1] : n[0], n[2] == node ? n[1] : n[2]};
        inner = others[0];
        along = others[1];
    }
    if (inner < 0 || along < 0)
        return UnitOrNull(areaNormals());
    // This does not recurse without end: FindCurve asks for normals at interior nodes, and those
    // return above with the area sum. The node is passed first so that parameter 0 is its own end.
    const Point3d t1 = FindCurve(node, inner, displaced).TangentAt(0.0);
    const Point3d t2 = FindCurve(node, along, displaced).TangentAt(0.0);
    const Point3d normal = UnitOrNull(t1.cross_prod(t2));
    // Parallel or vanishing tangents have no usable cross product, and the area sum steps in.
    return normal.norm() > 0.0 ? normal : UnitOrNull(areaNormals());
}

// Both nodes index the node array unchecked, so they must be valid. The control points start at
// the thirds of the chord, which is a straight line; between two edge nodes it stays that way.
BezierCurveD StructAnalysisFEM::FindCurve(int a, int b, bool displaced) const
{
    BezierCurveD curve;
    const Point3d* pos = QueryNodes(displaced);
    if (!pos)
        return curve;
    const Point3d p0 = pos[a];
    const Point3d p3 = pos[b];
    const double length = (p0 - p3).norm();
    Point3d ctrl[4] = {p0, p0 + (p3 - p0) / 3.0, p0 + (p3 - p0) * (2.0 / 3.0), p3};
    const bool aEdge = IsNodeOnEdge(a, displaced);
    const bool bEdge = IsNodeOnEdge(b, displaced);
    if (!(aEdge && bEdge)) {
        // An edge end has no surface beyond it: it takes the interior end's normal
        // mirrored across the plane normal to the chord.
        const Point3d chord = p0 - p3;
        auto mirrored = [&](const Point3d& n) {
            Point3d out;
            GeomUtil::PointPlaneReflect(n, chord, Point3d(), out);
            return out;
        };
        Point3d na, nb;
        if (aEdge) {
            nb = FindNodeNormal(b, displaced);
            // With a chord along x, a normal of (0.6, 0.8, 0) is mirrored to (-0.6, 0.8, 0), which
            // bends both ends alike.
            na = mirrored(nb);
        } else {
            na = FindNodeNormal(a, displaced);
            nb = bEdge ? mirrored(na) : FindNodeNormal(b, displaced);
        }
        // This is square to the chord: for (3, 1, 4) it is (-4, 0, 3), with product -12 + 12 = 0.
        // Tangents square to it keep the curve in the plane through the chord and the y direction,
        // so in x-z the curve stays on the straight edge. A chord along y makes it zero, and the
        // line stays straight.
        const Point3d m(-chord.z, 0.0, chord.x);
        // A tangent that vanishes (normal along the chord's plane normal) leaves that
        // end's straight third.
        const Point3d ta = UnitOrNull(na.cross_prod(m));
        if (ta.norm() > 0.0) {
            ctrl[1] = p0 + ta * (length / 3.0);
            // The cross product can point away from the other end. On a chord of 3, such a control
            // point lies 4 from p3 and is flipped to lie 2 from it.
            if ((ctrl[1] - p3).norm() > length)
                ctrl[1] = p0 - ta * (length / 3.0);
        }
        const Point3d tb = UnitOrNull(nb.cross_prod(m));
        if (tb.norm() > 0.0) {
            ctrl[2] = p3 + tb * (length / 3.0);
            if ((ctrl[2] - p0).norm() > length)
                ctrl[2] = p3 - tb * (length / 3.0);
        }
    }
    curve.SetControlPoints(ctrl);
    return curve;
}

// Walks from element to element around the node, across shared edges. Getting back to the first
// element means the node is enclosed; running out of neighbours means it is on the edge. Unknown
// or too few elements count as edge.
bool StructAnalysisFEM::IsNodeOnEdge(int node, bool) const
{
    if (!m_mesh)
        return true;
    int count = 0;
    const int* list = m_mesh->GetElemsConnectedToNode(node, count);
    if (!list || count < 2)
        return true;
    const CM2Mesh::MeshElem* elems = m_mesh->GetElems();
    auto neighbours = [&](int e, int f) { return ShareEdge(elems[e], elems[f]); };
    const int start = list[0];
    int previous = start;
    int current = -1;
    for (int k = 1; k < count && current < 0; ++k)
        if (neighbours(start, list[k]))
            current = list[k];
    if (current < 0)
        return true;
    // An enclosing ring closes within count steps; the bound stops the walk where elements join in
    // a way that does not lead back to the start.
    for (int step = 0; step < count; ++step) {
        int next = -1;
        // Barring the previous element keeps the walk from turning back. With three elements it
        // goes from the first to the second, then the third, then finds the first again.
        for (int k = 0; k < count && next < 0; ++k)
            if (list[k] != previous && neighbours(current, list[k]))
                next = list[k];
        if (next < 0)
            return true;
        if (next == start)
            return false;
        previous = current;
        current = next;
    }
    return true;
}
