// The structural mesh's values between nodes, elements and points, the nodes'
// tributary areas, their constraint flags and the test of a membrane force's direction.
#include "analysis/struct/CStructMesh.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <memory>

namespace {

// Carries values between the mesh's elements, its nodes and points of the plane, sums the nodes'
// tributary areas and marks which nodes are held. Points are matched with elements by x and z
// alone, so a Point2d here holds z in its y. Methods that return a pointer release a new array,
// which the caller then owns. Constraint flags are written in passes, a later one replacing an
// earlier.
double DistXZ2(const Point2d& p, const Point3d& q)
{
    const double dx = p.x - q.x, dz = p.y - q.z;
    return dx * dx + dz * dz;
}

} // namespace

// Takes the plain mean of the elements around each node, whatever their sizes: values 2, 4 and 9
// give 5.
double* CStructMesh::GetInterpolatedNodeValuesFromElemValues(const double* values) const
{
    std::unique_ptr<double[]> out = newarray::Make<double>(m_nodes.size());
    if (!HasNodeElemLists())
        return out.release();
    for (int i = 0; i < GetNumNodes(); ++i) {
        int count = 0;
        const int* around = GetElemsConnectedToNode(i, count);
        double sum = 0.0;
        for (int k = 0; k < count; ++k)
            sum += values[around[k]];
        // A node that no element uses has no value to take.
        out[static_cast<size_t>(i)] = count > 0 ? sum / count : 0.0;
    }
    return out.release();
}

// Linear over elem, since the third weight is what the first two leave of 1. For a p outside elem
// a weight turns negative and the result extrapolates.
double CStructMesh::GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(const Point2d& p,
                                                                                   const double* values,
                                                                                   int elem) const
{
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    const Point2d l = GeomUtil::GetBarycentricCoords(ToPoint2dXZ(m_nodes[static_cast<size_t>(n[0])]),
                                                     ToPoint2dXZ(m_nodes[static_cast<size_t>(n[1])]),
                                                     ToPoint2dXZ(m_nodes[static_cast<size_t>(n[2])]), p);
    return l.x * values[n[0]] + l.y * values[n[1]] + (1.0 - l.x - l.y) * values[n[2]];
}

// Weighs each node by its weight over its squared distance. Equal weights at distances 1 and 2
// give shares 0.5 and 0.125, so the nearer value counts for 0.8. At least one node is needed, or
// the quotient is 0 / 0.
double CStructMesh::GetInterpolatedFromValuesOnNodesWithNearestNeighbour(const Point2d& p, const double* values, int,
                                                                         const int* nodes, int count,
                                                                         const double* weights) const
{
    double total = 0.0;
    for (int k = 0; k < count; ++k)
        total += weights[k];
    double sum = 0.0, sumWeights = 0.0;
    for (int k = 0; k < count; ++k) {
        const double d2 = DistXZ2(p, m_nodes[static_cast<size_t>(nodes[k])]);
        if (d2 == 0.0)
            return values[nodes[k]];
        const double w = weights[k] / total / d2;
        sum += w * values[nodes[k]];
        sumWeights += w;
    }
    return sum / sumWeights;
}

int* CStructMesh::GetNodesConnectedToElement(int elem, int& count) const
{
    std::vector<int> nodes;
    for (int corner : Elems()[static_cast<size_t>(elem)].nodes) {
        int around = 0;
        const int* elems = HasNodeElemLists() ? GetElemsConnectedToNode(corner, around) : nullptr;
        for (int k = 0; k < around; ++k)
            for (int n : Elems()[static_cast<size_t>(elems[k])].nodes)
                nodes.push_back(n);
    }
    // Without the node lists, these three corners are the whole result.
    for (int n : Elems()[static_cast<size_t>(elem)].nodes)
        nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return newarray::Copy(nodes, count);
}

double* CStructMesh::GetVoronoiElemAreas() const
{
    const std::unique_ptr<Point3d[]> parts(get_voronoi_elem_areas());
    if (!parts)
        return nullptr;
    std::unique_ptr<double[]> out = newarray::Make<double>(m_nodes.size());
    const std::vector<MeshElem>& elems = Elems();
    // Component k of an element's part goes to its corner k, so a node sums its shares of the
    // elements that meet there.
    for (size_t e = 0; e < elems.size(); ++e)
        for (int k = 0; k < 3; ++k)
            out[static_cast<size_t>(elems[e].nodes[k])] += parts[e][k];
    return out.release();
}

namespace {

// Steps 1 and 2 of both flag forms: the inner nodes of the foot, leech and luff, then
// every head node.
void SetEdgeFlags(std::vector<Point3i>& flags, const std::vector<int>& foot, const std::vector<int>& leech,
                  const std::vector<int>& luff, const std::vector<int>& head, const Point3i& footFlags,
                  const Point3i& leechFlags, const Point3i& luffFlags, const Point3i& headFlags)
{
    auto set = [&](int node, const Point3i& f) {
        // A failed edge walk leaves -1 in its list.
        if (node >= 0 && node < static_cast<int>(flags.size()))
            flags[static_cast<size_t>(node)] = f;
    };
    auto inner = [&](const std::vector<int>& list, const Point3i& f) {
        // Leaves out both ends. The test is k + 1 < size() because size() - 1 would wrap round on
        // an empty list.
        for (size_t k = 1; k + 1 < list.size(); ++k)
            set(list[k], f);
    };
    inner(foot, footFlags);
    inner(leech, leechFlags);
    inner(luff, luffFlags);
    // Comes last and includes its ends, so the head wins on shared nodes.
    for (int node : head)
        set(node, headFlags);
}

bool IsNode(int node, const std::vector<Point3i>& flags) { return node >= 0 && node < static_cast<int>(flags.size()); }

} // namespace

// spec holds six triples in the enum's order. Corners are set after the edges, so they replace
// what an edge gave them.
Point3i* CStructMesh::GenerateConstraints(const Point3i* spec)
{
    enum { Luff, Foot, Clew, Head, Leech, Tack };
    std::vector<Point3i> flags(m_nodes.size(), Point3i(0, 0, 0));
    SetEdgeFlags(flags, m_footNodes, m_leechNodes, m_luffNodes, m_headNodes, spec[Foot], spec[Leech], spec[Luff],
                 spec[Head]);
    if (IsNode(m_headLuff, flags)) {
        auto either = [&](int a, int b) { return a != 0 || b != 0 ? 1 : 0; };
        // An axis is held here when the luff or the head holds it: (1, 0, 0) with (0, 0, 1) gives
        // (1, 0, 1).
        flags[static_cast<size_t>(m_headLuff)] = Point3i(either(spec[Luff].x, spec[Head].x),
                                                         either(spec[Luff].y, spec[Head].y),
                                                         either(spec[Luff].z, spec[Head].z));
    }
    if (IsNode(m_clew, flags))
        flags[static_cast<size_t>(m_clew)] = spec[Clew];
    // x and y follow the luff; only z comes from the tack's own entry.
    if (IsNode(m_tack, flags))
        flags[static_cast<size_t>(m_tack)] = Point3i(spec[Luff].x, spec[Luff].y, spec[Tack].z);
    // Last of all, so it overrides spec at both head corners.
    if (m_sailType == CBasicSail::GaffTopsail)
        for (int corner : {m_headLuff, m_headLeech})
            if (IsNode(corner, flags))
                flags[static_cast<size_t>(corner)] = Point3i(1, 1, 1);
    return newarray::Copy(flags);
}

// Reads fifteen values as triples: luff from 0, foot 3, clew 6, head 9, leech 12. The tack has
// none and is held in every axis, and luff and head are not joined at their corner.
Point3i* CStructMesh::GenerateConstraints(const bool* spec)
{
    auto triple = [&](int first) { return Point3i(spec[first] ? 1 : 0, spec[first + 1] ? 1 : 0, spec[first + 2] ? 1 : 0); };
    std::vector<Point3i> flags(m_nodes.size(), Point3i(0, 0, 0));
    SetEdgeFlags(flags, m_footNodes, m_leechNodes, m_luffNodes, m_headNodes, triple(3), triple(12), triple(0),
                 triple(9));
    if (IsNode(m_clew, flags))
        flags[static_cast<size_t>(m_clew)] = triple(6);
    if (IsNode(m_tack, flags))
        flags[static_cast<size_t>(m_tack)] = Point3i(1, 1, 1);
    return newarray::Copy(flags);
}

// Steps a little way from the node along direction and asks whether that lands, seen in x and z,
// in an element around it; at an edge, a direction leading off the mesh gives false.
bool CStructMesh::GetMembraneForceValid(int node, Point3d direction) const
{
    int count = 0;
    const int* around = HasNodeElemLists() ? GetElemsConnectedToNode(node, count) : nullptr;
    if (count == 0)
        return false;
    const int* first = Elems()[static_cast<size_t>(around[0])].nodes;
    // A twentieth of one neighbouring edge, so 0.1 for an edge of 2, keeps the step near the node.
    const double step =
        0.05 * (m_nodes[static_cast<size_t>(first[1])] - m_nodes[static_cast<size_t>(first[0])]).norm();
    direction.normalise();
    const Point3d at = m_nodes[static_cast<size_t>(node)] + direction * step;
    for (int k = 0; k < count; ++k)
        if (PointInElem2dSI(Point2d(at.x, at.z), around[k]))
            return true;
    return false;
}
