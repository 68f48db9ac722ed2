#include "analysis/rigbeam/BeamAnalysisResults.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "geometry/GeomUtil.h"
#include "rig/RigCable.h"

#include <cmath>

namespace {

// Stays are measured against the plane through their chord and a point well forward.
const Point3d kStayReferencePoint(10.0, 0.0, 0.0);

} // namespace

double BeamAnalysisResults::GetMaxForestaySagLong(double& positionPercent, double& position, int forestay,
                                                  bool fisherman) const
{
    return GetMaxForestaySagLatLong(positionPercent, position, false, forestay, fisherman);
}

double BeamAnalysisResults::GetMaxForestaySagLat(double& positionPercent, double& position, int forestay,
                                                 bool fisherman) const
{
    return GetMaxForestaySagLatLong(positionPercent, position, true, forestay, fisherman);
}

double BeamAnalysisResults::GetMaxForestaySagLatLong(double& positionPercent, double& position, bool lateral,
                                                     int forestay, bool fisherman) const
{
    RigCable cable;
    if (analysis == nullptr || !analysis->GetForestayCable(forestay, fisherman, cable))
        return 0.0;
    const std::vector<int> ids = analysis->getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    return GetCurveMaxBendLatLong(ids, kStayReferencePoint, positionPercent, position, lateral);
}

std::vector<Point3d> BeamAnalysisResults::GetCurveBendLatLong(const std::vector<int>& nodeIds,
                                                              const Point3d& reference, bool percent) const
{
    const Nodes& nodes = analysis->getNodes();
    Node first;
    Node last;
    if (nodeIds.empty() || !nodes.getNode(nodeIds.front(), first) || !nodes.getNode(nodeIds.back(), last))
        return {};
    std::vector<Point3d> points;
    points.reserve(nodeIds.size());
    for (int id : nodeIds) {
        Node n;
        if (nodes.getNode(id, n))
            points.push_back(n.getFinalPos());
    }
    return GetCurveBendLatLong(points, reference, percent);
}

std::vector<Point3d> BeamAnalysisResults::GetCurveBendLatLong(const std::vector<Point3d>& points,
                                                              const Point3d& reference, bool percent)
{
    std::vector<Point3d> curve;
    if (points.empty())
        return curve;
    const Point3d p0 = points.front();
    const Point3d pn = points.back();
    const Point3d chord = pn - p0;
    const double chordLength = chord.norm();
    const Point3d u = chord.cross_prod(reference - p0).normal();
    curve.reserve(points.size());
    for (const Point3d& p : points) {
        const Point3d c = GeomUtil::FindClosestPointOnLine(p0, pn, p);
        const Point3d v = GeomUtil::ProjectPointOnPlane(p0, pn, reference, p);
        double x = (c - p0).norm();
        double y = (v - p).norm();
        if ((v - p).dot(u) < 0.0)
            y = -y;
        double z = (v - c).norm();
        // Within the plane, a point on the reference point's side of the chord sags
        // negatively.
        const Point3d side = chord.cross_prod(v - p0);
        if (side.norm() > 0.0 && u.dot(side) > 0.0)
            z = -z;
        if (percent) {
            const double f = 100.0 / chordLength;
            x *= f;
            y *= f;
            z *= f;
        }
        curve.emplace_back(x, y, z);
    }
    return curve;
}

double BeamAnalysisResults::GetCurveMaxBendLatLong(const std::vector<int>& nodeIds, const Point3d& reference,
                                                   double& positionPercent, double& position, bool lateral) const
{
    const std::vector<Point3d> curve = GetCurveBendLatLong(nodeIds, reference, false);
    if (curve.empty())
        return 0.0;
    double largest = 0.0;
    for (const Point3d& p : curve) {
        const double v = lateral ? p.y : p.z;
        if (std::fabs(v) > std::fabs(largest)) {
            largest = v;
            position = p.x;
        }
    }
    positionPercent = position / curve.back().x * 100.0;
    return largest;
}
