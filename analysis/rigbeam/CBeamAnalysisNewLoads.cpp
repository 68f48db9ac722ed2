// The loads on the rig model besides the sails': what the user applies to the mast,
// the spinnaker's halyard and pole, the wind's drag on spars and wires, their weight
// and the inertia of a pitching boat. Newtons, metres; the rig analysis has always
// used its own gravity and air density, not the analysis constants.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/SpreaderLoad.h"

#include <algorithm>

namespace {

constexpr double kGravity = 9.81;
constexpr double kAirDensity = 1.225;
const Point3d kZeroLoad(0.0, 0.0, 0.0);

// Adds `load` to what one of the node's loads holds, through the node's getter and setter.
template <class Get, class Set>
void AddToNodeLoad(Nodes& nodes, int id, const Point3d& load, Get get, Set set)
{
    // The node is fetched into a local, changed and written back. An id that is not in the model
    // is passed over and the load with it.
    Node n;
    if (!nodes.getNode(id, n))
        return;
    (n.*set)((n.*get)() + load);
    // The sum exists only in the local node until this call puts it back in the container.
    nodes.SetNode(n);
}

// Adds to what the node already carries, so a user's load and a spinnaker load that meet at one
// node sum up.
void AddExternalLoad(Nodes& nodes, int id, const Point3d& load)
{
    AddToNodeLoad(nodes, id, load, &Node::GetExternalLoad, &Node::SetExternalLoad);
}

// A named point that the model does not have is skipped without an error, so callers need not
// check which fittings were built.
void AddKeyExternalLoad(Nodes& nodes, const CString& key, const Point3d& load)
{
    Node n;
    if (nodes.GetKeyNode(key, n))
        AddExternalLoad(nodes, n.getNodeID(), load);
}

} // namespace

// Nothing is cleared here: each load is added to what the nodes hold, so the nodes must exist
// before the call, and a second call on the same nodes adds the loads again.
void CBeamAnalysisNew::ApplyExternalForces()
{
    for (size_t i = 0; i < mastData.size(); ++i) {
        const CBeamAnalysisMastData& md = mastData[i];
        const int m = md.GetMastIndex();
        AddKeyExternalLoad(nodes, GetNodeNameMastTop(m), md.GetMastTopAppliedLoad());
        AddKeyExternalLoad(nodes, GetNodeNameMastShroudTop(m), md.GetDiagAppliedLoad());
        AddKeyExternalLoad(nodes, GetNodeNameMastBoom(m), md.GetBoomAppliedLoad());
        AddKeyExternalLoad(nodes, GetNodeNameMastCustom(m), md.GetMastCustomAppliedLoad());
        const std::vector<SpreaderLoad> spreaders = md.GetSpreaderForces();
        for (size_t j = 0; j < spreaders.size(); ++j) {
            const int pos = static_cast<int>(i);
            const int sj = static_cast<int>(j);
            // The strut tips: the last node of each side's polyline.
            const std::vector<int> port = nodes.GetKeyNodePolyline(GetNodeNameSpreaderPort(pos, sj));
            // A side with no strut nodes gives an empty polyline, on which back() would be
            // undefined.
            if (!port.empty())
                AddExternalLoad(nodes, port.back(), spreaders[j].port);
            const std::vector<int> starboard = nodes.GetKeyNodePolyline(GetNodeNameSpreaderStarboard(pos, sj));
            if (!starboard.empty())
                AddExternalLoad(nodes, starboard.back(), spreaders[j].starboard);
        }
        for (const ExtForcePnt& f : md.GetExtForces()) {
            Node n;
            if (!f.attached || !nodes.getNode(f.nodeId, n))
                continue;
            // Both forces act at the node itself; the offset of their real points is made up for
            // by the moment below.
            n.SetExternalLoad(n.GetExternalLoad() + f.force0 + f.force1);
            const Point3d P = n.getPosition();
            Point3d moment(0.0, 0.0, 0.0);
            // The lever arms run from the node to each force's point. A force of 100 N along x,
            // 0.2 m above the node, gives 20 N·m about y. Two points at the origin count as not
            // given, and the forces then bring no moment.
            if (f.point0 != kZeroLoad || f.point1 != kZeroLoad)
                moment = (f.point0 - P).cross_prod(f.force0) + (f.point1 - P).cross_prod(f.force1);
            // These two are plain torques about the vertical axis, added whether or not the points
            // were given.
            moment.z += f.moment0 + f.moment1;
            n.setMoment(moment);
            nodes.SetNode(n);
        }
    }
    ApplySpinnakerLoads();
    if (includeInertialLoads)
        ApplyInertialLoads();
}

// The load has two possible sources. With a halyard area and a wind speed above zero it is
// computed from them and added as an external load; otherwise the head tension of the analysed
// spinnaker is used, if sail forces are on. Only the first mast is loaded.
void CBeamAnalysisNew::ApplySpinnakerLoads()
{
    Node hoist;
    const bool hasHoist = nodes.GetKeyNode(GetNodeNameMastSpinHoist(0), hoist);
    if (spinHalyardArea > 0.0 && spinHalyardAWS > 0.0) {
        ComputeSpinnakerLoads(spinHalyardAWS, spinAWA, spinHalyardArea, spinPoleAngle);
        if (hasHoist) {
            Point3d H = GetSpinHalyadLoad();
            Node top;
            Node base;
            if (nodes.GetKeyNode(GetNodeNameMastTop(0), top) && nodes.GetKeyNode(GetNodeNameMastBase(0), base)) {
                // The halyard's fall runs down inside the mast to the base.
                const Point3d D = base.getPosition() - top.getPosition();
                const double length = D.norm();
                // The fall pulls with the size of the halyard load along the line from mast top to
                // base. On a vertical mast a load of (300, 0, -400) N has size 500 N and becomes
                // (300, 0, -900) N.
                if (length > 0.0)
                    H = H + D * (H.norm() / length);
            }
            AddExternalLoad(nodes, hoist.getNodeID(), H);
        }
        Node pole;
        if (nodes.GetKeyNode(GetNodeNameMastSpinPole(0), pole) && spinIncludePole)
            AddExternalLoad(nodes, pole.getNodeID(), GetSpinPoleLoad());
    } else if (includeSailForces && hasHoist) {
        // Goes in as a sail load, so it also counts in the sails' total on the masts when the
        // hoist is a mast node. ApplySailForces must have run before, since it lists those nodes
        // and resets that total.
        AddSailLoad(hoist.getNodeID(), GetSpinHalyardAeroLoad());
    }
}

// Every case of the switch comes down to one angular acceleration in radians per second squared,
// about an athwartships axis at height zero. Each element's mass then loads its two end nodes.
void CBeamAnalysisNew::ApplyInertialLoads()
{
    double pivotX = 0.0;
    if (rig != nullptr)
        for (const CBeamAnalysisMastData& md : mastData) {
            const int m = md.GetMastIndex();
            // The extra masts are stored from zero, so mast 1 is entry 0. The first mast has no
            // entry and stands at x = 0, which is also the least the pivot can be.
            const CMastData* extra = m > 0 ? rig->GetMastData(m - 1) : nullptr;
            if (extra != nullptr)
                pivotX = std::max(pivotX, GeomUtil::ToMeters(extra->GetMastOffset()));
        }
    const Point3d pivot(pivotX, 0.0, 0.0);
    double a = 0.0;
    switch (inertialLoadType) {
    case SternAcceleration:
        // A linear acceleration at half the length from the pivot: 2 m/s² on a 10 m length gives 2
        // / 5 = 0.4 rad/s². A zero length gives no load.
        a = inertialLoA != 0.0 ? inertialSternAcc / (0.5 * inertialLoA) : 0.0;
        break;
    case PitchAcceleration:
        a = inertialPitchAcc * modelunits::kPi / 180.0;
        break;
    case PitchAngle: {
        // The peak acceleration of a harmonic pitch is the angular frequency squared times the
        // amplitude. A 4 s period and 10 degrees give 2.467 * 0.1745 = 0.43 rad/s². A zero period
        // gives none.
        const double w = inertialPitchPeriod != 0.0 ? 2.0 * modelunits::kPi / inertialPitchPeriod : 0.0;
        a = w * w * inertialPitchAngle * modelunits::kPi / 180.0;
        break;
    }
    default:
        // A type the settings do not know moves nothing.
        return;
    }
    for (auto& [id, e] : elements.getElements()) {
        Node n0;
        Node n1;
        if (e.type == BeamElem::Attachment || !nodes.getNode(e.node0Id, n0) || !nodes.getNode(e.node1Id, n1))
            continue;
        const Point3d r0 = n0.getPosition() - pivot;
        const Point3d r1 = n1.getPosition() - pivot;
        // One sixth of the element's mass; each end weighs its own arm twice and the other's once.
        // For 6 kg standing from z = 0 to z = 3, k is 1 and the ends take -3a and -6a along x,
        // together the mass times its mid-height of 1.5.
        const double k = e.GetLinearDensity() * (r1 - r0).norm() / 6.0;
        // The consistent load of a linearly varying acceleration about the pivot.
        AddExternalLoad(nodes, e.node0Id,
                        Point3d(-(2.0 * r0.z + r1.z) * k * a, 0.0, (2.0 * r0.x + r1.x) * k * a));
        AddExternalLoad(nodes, e.node1Id,
                        Point3d(-(2.0 * r1.z + r0.z) * k * a, 0.0, (2.0 * r1.x + r0.x) * k * a));
    }
}

Point3d CBeamAnalysisNew::GetSpinPoleAeroLoad() const
{
    const StructAnalysisFEM* spinnaker = GetSpinnaker();
    if (spinnaker == nullptr)
        return kZeroLoad;
    // Only the horizontal part of the tack's pull is passed on.
    Point3d load = spinnaker->GetTackTension();
    load.z = 0.0;
    return load;
}

Point3d CBeamAnalysisNew::GetSpinHalyardAeroLoad() const
{
    const StructAnalysisFEM* spinnaker = GetSpinnaker();
    return spinnaker != nullptr ? spinnaker->GetHeadTension() : kZeroLoad;
}

bool CBeamAnalysisNew::GetHadSpinnakerForces() const
{
    return GetSpinHalyadLoad() != kZeroLoad || GetSpinPoleLoad() != kZeroLoad;
}

// With `apply` false the nodes stay untouched and only the centre, total and area are worked out.
// The results are zeroed first, so a call without wind returns zeros.
void CBeamAnalysisNew::ComputeDragForces(Point3d wind, Point3d& centre, Point3d& total, double& area, bool apply)
{
    centre = kZeroLoad;
    total = kZeroLoad;
    area = 0.0;
    const double V = wind.norm();
    // Written as a negation so that a NaN speed is turned away too, before the division.
    if (!(V > 0.0))
        return;
    const Point3d d = wind / V;
    double weights = 0.0;
    for (auto& [id, e] : elements.getElements()) {
        if (e.type != BeamElem::MastSegment && e.type != BeamElem::Spreader && e.type != BeamElem::Cable &&
            e.type != BeamElem::Diamond)
            continue;
        Node n0;
        Node n1;
        if (!nodes.getNode(e.node0Id, n0) || !nodes.getNode(e.node1Id, n1))
            continue;
        // A strut's first section value is its chord across the flow.
        const double width = e.IsSpreaderSection() ? e.sectionLong : e.sectionTran;
        const Point3d p0 = n0.getPosition();
        const Point3d p1 = n1.getPosition();
        // A 10 m segment 0.2 m wide has 2 m²; at 10 m/s it takes 0.5 * 1.225 * 100 * 2 = 122.5 N,
        // of which each end node gets 61.25 N.
        const double A = (p1 - p0).norm() * width;
        // No drag coefficient: the spars have always been loaded with the dynamic
        // pressure on their projected area alone.
        const Point3d F = d * (0.5 * kAirDensity * V * V * A);
        if (apply) {
            AddToNodeLoad(nodes, e.node0Id, F / 2.0, &Node::GetDragLoad, &Node::SetDragLoad);
            AddToNodeLoad(nodes, e.node1Id, F / 2.0, &Node::GetDragLoad, &Node::SetDragLoad);
        }
        area += A;
        total = total + F;
        // Each element's midpoint counts by the size of its force; the sum is divided by the total
        // of those sizes after the loop.
        centre = centre + (p0 + p1) * (0.5 * F.norm());
        weights += F.norm();
    }
    centre = weights > 0.0 ? centre / weights : kZeroLoad;
}

// Reads back the drag that the nodes hold, so it is zero until ComputeDragForces has run with
// `apply` true. The centre weighs each node's position by the size of its drag.
void CBeamAnalysisNew::GetTotalDragForce(Point3d& centre, Point3d& total) const
{
    total = kZeroLoad;
    Point3d moment = kZeroLoad;
    double weights = 0.0;
    for (const Node& n : nodes.getNodes()) {
        const Point3d drag = n.GetDragLoad();
        total = total + drag;
        moment = moment + n.getPosition() * drag.norm();
        weights += drag.norm();
    }
    centre = weights > 0.0 ? moment / weights : kZeroLoad;
}

// The total weight and the centre of mass are renewed on every call; `apply` decides only whether
// the nodes are loaded as well.
void CBeamAnalysisNew::CalculateTotalWeights(bool apply)
{
    const Point3d g(0.0, 0.0, -kGravity);
    double totalMass = 0.0;
    Point3d massMoment(0.0, 0.0, 0.0);
    for (auto& [id, e] : elements.getElements()) {
        Node n0;
        Node n1;
        if (e.type == BeamElem::Attachment || !nodes.getNode(e.node0Id, n0) || !nodes.getNode(e.node1Id, n1))
            continue;
        const Point3d p0 = n0.getPosition();
        const Point3d p1 = n1.getPosition();
        const double mass = e.GetLinearDensity() * (p1 - p0).norm();
        const Point3d w = g * mass;
        if (apply) {
            // Through the container each time: the element's two nodes may be one.
            AddToNodeLoad(nodes, e.node0Id, w / 2.0 + g * e.node0Weight, &Node::GetWeightLoad, &Node::SetWeightLoad);
            // Half the element's own weight goes to each end, plus the lump held there. The lumps
            // are masses despite their name: 3 kg of element with a lump of 1 puts 2.5 kg, or 24.5
            // N, on that node.
            AddToNodeLoad(nodes, e.node1Id, w / 2.0 + g * e.node1Weight, &Node::GetWeightLoad, &Node::SetWeightLoad);
        }
        totalMass += mass + e.node0Weight + e.node1Weight;
        // The element's own mass acts at its midpoint, the lumps at their nodes.
        massMoment = massMoment + (p0 + p1) * (0.5 * mass) + p0 * e.node0Weight + p1 * e.node1Weight;
    }
    totalWeight = totalMass * kGravity;
    // A massless model has no centre to divide out: it stays at the origin.
    centerOfMass = totalMass > 0.0 ? massMoment / totalMass : Point3d(0.0, 0.0, 0.0);
}
