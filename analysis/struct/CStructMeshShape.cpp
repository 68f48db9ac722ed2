// The sail's shape on the structural mesh: its largest deflection, points along its luff
// and leech, the surface point over a point of the plane, and section curves.
#include "analysis/struct/CStructMesh.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/BezierCurveD.h"

#include <algorithm>

namespace {

// The section's depths are sampled at eight inner points, at ninths of the chord.
constexpr int kSectionSamples = 9;
constexpr double kSectionStep = 0.05;

} // namespace

double CStructMesh::GetMaxDeflection() const
{
    if (m_nodes.empty())
        return 0.0;
    const Point3d head = GetHeadLuff(), tack = GetTack(), clew = GetClew();
    double most = 0.0;
    for (const Point3d& p : m_nodes)
        most = std::max(most, (p - GeomUtil::ProjectPointOnPlane(head, tack, clew, p)).norm());
    return most;
}

namespace {

// The positions of an edge list's nodes, passing over the -1 a failed walk leaves.
std::vector<Point3d> EdgePoints(const std::vector<int>& list, const Point3d* nodes, int count)
{
    std::vector<Point3d> out;
    for (int n : list)
        if (n >= 0 && n < count)
            out.push_back(nodes[n]);
    return out;
}

} // namespace

Point3d CStructMesh::GetLuffAt(double percentage)
{
    std::vector<Point3d> luff = EdgePoints(m_luffNodes, m_nodes.data(), GetNumNodes());
    std::reverse(luff.begin(), luff.end());
    return GeomUtil::PointOnPolyLinePercentage(luff.data(), static_cast<int>(luff.size()), percentage);
}

Point3d CStructMesh::GetLeechAt(double percentage)
{
    std::vector<Point3d> leech = EdgePoints(m_leechNodes, m_nodes.data(), GetNumNodes());
    return GeomUtil::PointOnPolyLinePercentage(leech.data(), static_cast<int>(leech.size()), percentage);
}

Point3d CStructMesh::ProjectPointOnSurface(Point3d p) const
{
    const Point2d at(p.x, p.z);
    for (const MeshElem& e : Elems()) {
        const Point3d& n0 = m_nodes[static_cast<size_t>(e.nodes[0])];
        const Point3d& n1 = m_nodes[static_cast<size_t>(e.nodes[1])];
        const Point3d& n2 = m_nodes[static_cast<size_t>(e.nodes[2])];
        if (GeomUtil::TriangleInsideTest(ToPoint2dXZ(n0), ToPoint2dXZ(n1), ToPoint2dXZ(n2), at, 0.0)) {
            const Point2d l = GeomUtil::GetBarycentricCoords(ToPoint2dXZ(n0), ToPoint2dXZ(n1), ToPoint2dXZ(n2), at);
            return n0 * l.x + n1 * l.y + n2 * (1.0 - l.x - l.y);
        }
    }
    return p;
}

std::vector<Point3d> CStructMesh::BuildSectionCurve(double percentage)
{
    const Point3d luff = GetLuffAt(percentage), leech = GetLeechAt(percentage);
    const double chord = (luff - leech).norm();
    // The chord point at a fraction of the chord from the luff.
    auto onChord = [&](double fraction) { return GeomUtil::PointOnVectorLen(leech, luff, fraction * chord); };
    std::vector<Point3d> depths{Point3d(0.0, 0.0, 0.0)};
    for (int i = 1; i < kSectionSamples; ++i) {
        // In single precision, as the sections have always been sampled.
        const double a = static_cast<float>(i) / static_cast<float>(kSectionSamples);
        const Point3d chordPoint = onChord(a);
        const Point3d surface = ProjectPointOnSurface(chordPoint);
        depths.emplace_back(a, 0.0, surface.y - chordPoint.y);
    }
    depths.emplace_back(1.0, 0.0, 0.0);
    BezierCurveD curve;
    curve.FitCurve(depths.data(), static_cast<int>(depths.size()));
    std::vector<Point3d> out;
    for (const Point3d& e : curve.Sample(0.0, 1.0, kSectionStep))
        out.push_back(onChord(e.x) + Point3d(0.0, e.z, 0.0));
    return out;
}
