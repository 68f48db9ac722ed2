// The largest bends, sags and rotations of a solved rig, with where along their chords
// they lie, and the deflection curve they are read from.
#include "analysis/rigbeam/BeamAnalysisResults.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "geometry/GeomUtil.h"
#include "rig/RigCable.h"

#include <cmath>

namespace {

// Stays and mast bend maxima are measured against the plane through their chord and a
// point well forward.
const Point3d kStayReferencePoint(10.0, 0.0, 0.0);

// The unit vector, or zero for a zero vector (no direction to divide by).
Point3d UnitOrZeroOfResults(const Point3d& v)
{
    // The test on n keeps a zero vector from dividing by zero; (0, 3, 4) has norm 5 and gives (0,
    // 0.6, 0.8).
    const double n = v.norm();
    return n > 0.0 ? v / n : Point3d(0.0, 0.0, 0.0);
}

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

// Chains three steps: the stay's cable gives its node ids, the ids give a deflection curve against
// the plane through the chord and the forward reference point, and ScanMaxBend picks the largest
// component. A cable without nodes gives an empty curve, so the result is again 0 with both
// references untouched.
double BeamAnalysisResults::GetMaxForestaySagLatLong(double& positionPercent, double& position, bool lateral,
                                                     int forestay, bool fisherman) const
{
    RigCable cable;
    if (analysis == nullptr || !analysis->GetForestayCable(forestay, fisherman, cable))
        return 0.0;
    const std::vector<int> ids = analysis->getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    return GetCurveMaxBendLatLong(ids, kStayReferencePoint, positionPercent, position, lateral);
}

// Measures the straight distance to the chord, without a reference plane, so fore-and-aft and
// lateral sag are combined and no sign arises.
double BeamAnalysisResults::GetMaxForestaySagTotal(double& /*positionPercent*/, double& /*position*/, int forestay,
                                                   bool fisherman) const
{
    RigCable cable;
    if (analysis == nullptr || !analysis->GetForestayCable(forestay, fisherman, cable))
        return 0.0;
    const std::vector<int> ids = analysis->getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    const Nodes& nodes = analysis->getNodes();
    Node first;
    Node last;
    // Both end nodes are needed because they define the chord; a node missing in between is merely
    // skipped in the loop below.
    if (ids.empty() || !nodes.getNode(ids.front(), first) || !nodes.getNode(ids.back(), last))
        return 0.0;
    double largest = 0.0;
    for (int id : ids) {
        Node n;
        if (!nodes.getNode(id, n))
            continue;
        // The end nodes lie on the chord themselves, so in effect the nodes between them decide
        // the maximum.
        largest = std::max(largest,
                           GeomUtil::LinePointDistance(first.getFinalPos(), last.getFinalPos(), n.getFinalPos()));
    }
    return largest;
}

double BeamAnalysisResults::GetMaxMastBendLong(double& positionPercent, double& position, int mast) const
{
    return GetMaxMastBendLatLong(positionPercent, position, false, mast);
}

double BeamAnalysisResults::GetMaxMastBendLat(double& positionPercent, double& position, int mast) const
{
    return GetMaxMastBendLatLong(positionPercent, position, true, mast);
}

// Unlike the stays, the bend is taken from points on the mast's aft face rather than from the node
// positions, so the chord runs between the first and last of those points.
double BeamAnalysisResults::GetMaxMastBendLatLong(double& positionPercent, double& position, bool lateral,
                                                  int mast) const
{
    if (analysis == nullptr)
        return 0.0;
    const std::vector<int> ids = analysis->getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast));
    if (ids.empty())
        return 0.0;
    const std::vector<Point3d> points = analysis->GetMastAftFacePoints(ids, true, false, mast);
    return GetCurveMaxBendLatLong(points, kStayReferencePoint, positionPercent, position, lateral);
}

// The returned points are not positions: x holds a distance, y a rotation and z a relative
// rotation. GetMaxMastAngleDef scans y, while GetMaxMastAngleTwist and GetMastTwist use z.
std::vector<Point3d> BeamAnalysisResults::GetMastRotations(int mast) const
{
    std::vector<Point3d> out;
    if (analysis == nullptr)
        return out;
    const Nodes& nodes = analysis->getNodes();
    std::vector<Node> chain;
    for (int id : nodes.GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast))) {
        Node n;
        if (nodes.getNode(id, n))
            chain.push_back(n);
    }
    // Two nodes are the least that give a mast axis direction; chain[1] is read below on the
    // strength of this check.
    if (chain.size() < 2)
        return out;
    const Point3d first = chain.front().getFinalPos();
    const Point3d last = chain.back().getFinalPos();
    // Uses the same direction, first node to second, as the loop's first pass, so the first
    // entry's relative rotation comes out as 0.
    const double t0 = chain[0].getAngularDeformation(UnitOrZeroOfResults(chain[1].getFinalPos() - first));
    Point3d d;
    out.reserve(chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        const Point3d p = chain[i].getFinalPos();
        // The axis at a node points to the next one. The last node has no next, so d, declared
        // outside the loop for this purpose, keeps the direction of the final segment.
        if (i + 1 < chain.size())
            d = UnitOrZeroOfResults(chain[i + 1].getFinalPos() - p);
        const double t = chain[i].getAngularDeformation(d);
        // The distance is that of the node's foot on the chord, not the length along the bent
        // mast.
        const double s = (GeomUtil::FindClosestPointOnLine(first, last, p) - first).norm();
        out.emplace_back(s, t, t - t0);
    }
    return out;
}

// Position is cleared before the scan, so a mast without rotations gives 0 for both. Only a
// strictly larger magnitude replaces the held one: rotations 0.02, -0.03 and 0.03 return 0.03 at
// the second node, and the sign is lost.
double BeamAnalysisResults::GetMaxMastAngleDef(double& position, int mast) const
{
    position = 0.0;
    double largest = 0.0;
    for (const Point3d& r : GetMastRotations(mast))
        if (std::fabs(r.y) > largest) {
            largest = std::fabs(r.y);
            position = r.x;
        }
    return largest;
}

// Scans the rotation relative to the first node, so a mast that turns as a whole by the same angle
// everywhere has no twist.
double BeamAnalysisResults::GetMaxMastAngleTwist(double& position, int mast) const
{
    position = 0.0;
    double largest = 0.0;
    for (const Point3d& r : GetMastRotations(mast))
        if (std::fabs(r.z) > largest) {
            largest = std::fabs(r.z);
            position = r.x;
        }
    return largest;
}

// Needs a non-null analysis, which it does not check. If either end node is not found the curve is
// empty, since the chord would otherwise run between the wrong points; inner nodes not found are
// dropped, so the curve can be shorter than nodeIds.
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

// Splits each point's offset from the chord into a part across the plane and a part within it.
// With a chord from (0, 0, 0) to (0, 0, 10) and the reference at (10, 0, 0), the point (0.2, 0.1,
// 5) gives x = 5, y = -0.1 and z = -0.2; in percent that is 50, -1 and -2.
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
    curve.reserve(points.size());
    // A chord of no length spans no plane: every point gets zero deflections.
    if (chordLength == 0.0) {
        curve.assign(points.size(), Point3d(0.0, 0.0, 0.0));
        return curve;
    }
    // The plane's unit normal, which decides both signs below. If the reference lies on the
    // chord's line it is zero, and then neither sign test changes anything.
    const Point3d u = UnitOrZeroOfResults(chord.cross_prod(reference - p0));
    for (const Point3d& p : points) {
        const Point3d c = GeomUtil::FindClosestPointOnLine(p0, pn, p);
        const Point3d v = GeomUtil::ProjectPointOnPlane(p0, pn, reference, p);
        double x = (c - p0).norm();
        double y = (v - p).norm();
        // The vector runs from the point to its projection, so a point on the side the normal
        // faces gets a negative lateral deflection.
        if ((v - p).dot(u) < 0.0)
            y = -y;
        double z = (v - c).norm();
        // Within the plane, a point on the reference point's side of the chord sags
        // negatively.
        const Point3d side = chord.cross_prod(v - p0);
        if (side.norm() > 0.0 && u.dot(side) > 0.0)
            z = -z;
        // Scaling comes after the signs and uses one factor for all three values; the early return
        // above guarantees that the chord length is not zero here.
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
    // The curve is asked for in metres because ScanMaxBend works out the percentage itself from
    // the curve's last point.
    return ScanMaxBend(GetCurveBendLatLong(nodeIds, reference, false), positionPercent, position, lateral);
}

double BeamAnalysisResults::GetCurveMaxBendLatLong(const std::vector<Point3d>& points, const Point3d& reference,
                                                   double& positionPercent, double& position, bool lateral)
{
    return ScanMaxBend(GetCurveBendLatLong(points, reference, false), positionPercent, position, lateral);
}

// Compares magnitudes but returns the signed value: deflections 0, -0.2, 0.2, 0 give -0.2 at the
// second point, because an equal magnitude does not replace the first.
double BeamAnalysisResults::ScanMaxBend(const std::vector<Point3d>& curve, double& positionPercent,
                                        double& position, bool lateral)
{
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
    // Recomputed from whatever the position holds, the caller's value when nothing bent.
    const double chord = curve.back().x;
    // The last point closes the chord, so its x is the chord length: a position of 4 on a chord of
    // 16 gives 25 percent. A chord of zero length gives 0 instead of a division by zero.
    positionPercent = chord != 0.0 ? position / chord * 100.0 : 0.0;
    return largest;
}
