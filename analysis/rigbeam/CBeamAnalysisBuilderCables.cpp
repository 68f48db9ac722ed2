// The builder's wires: every enabled wire of the rig as wire elements, a wire end's node
// by what it is attached to, a wire laid through a polyline of nodes (runners over their
// junctions, stays through their headsails' luffs), and the shroud offset.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "geometry/GeomUtil.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <set>

namespace {

// Whether b lies "above" a for the wire's fittings: at the first of z, x and y in which
// they differ, b's is the greater; equal points rise.
bool Rising(const Point3d& a, const Point3d& b)
{
    if (a.z != b.z)
        return b.z > a.z;
    if (a.x != b.x)
        return b.x > a.x;
    if (a.y != b.y)
        return b.y > a.y;
    return true;
}

// A forestay carries its headsail's luff only as the one forestay, the first of three or
// the second of two: the stay the sail was designed on in the rig's split forestays.
bool ForestayCarriesLuff(int ordinal, int total)
{
    return (total == 1 && ordinal == 0) || (total == 3 && ordinal == 0) || (total == 2 && ordinal == 1);
}

CString UnattachedLine(const RigCable& cable)
{
    CString line;
    line.Format("%s has an end with nothing to attach to. \n", static_cast<const char*>(cable.getName()));
    return line;
}

CString UpperName(const RigCable& cable)
{
    CString name = cable.getName();
    name.MakeUpper();
    return name;
}

} // namespace

void CBeamAnalysisBuilder::BuildCableElements(bool withSails)
{
    // The enabled wires by their place in the model's list: each is built where it lies,
    // and what the build learns of it (its element, its polyline) is written there.
    std::vector<int> enabled;
    enabled.reserve(static_cast<size_t>(rigCables.numberRigCables()));
    for (int i = 0; i < rigCables.numberRigCables(); ++i) {
        const RigCable& c = rigCables.getRigCable(i);
        if (c.isEnabled() && c.GetUserEnabled())
            enabled.push_back(i);
    }
    auto wire = [&](size_t k) -> RigCable& { return rigCables.getRigCable(enabled[k]); };
    const int forestays = static_cast<int>(std::count_if(enabled.begin(), enabled.end(), [&](int i) {
        return rigCables.getRigCable(i).getCableType() == RigCable::ForeStay;
    }));
    int forestayOrdinal = -1;
    for (size_t i = 0; i < enabled.size(); ++i) {
        RigCable& cable = wire(i);
        const RigCable::CableType type = cable.getCableType();
        if (type == RigCable::ForeStay)
            ++forestayOrdinal;
        if (!cable.HasLength())
            continue;
        if (withSails && (type == RigCable::ForeStay || type == RigCable::InnerStay || type == RigCable::FishermanStay)) {
            StructAnalysisFEM* headsail = nullptr;
            if (type != RigCable::ForeStay || ForestayCarriesLuff(forestayOrdinal, forestays)) {
                int stay = 0;
                if (type == RigCable::InnerStay)
                    stay = cable.GetMastIndex0() == 0 ? cable.getCableIndex() + 1 : cable.getCableIndex();
                headsail = GetHeadsailByForestayIndex(stay, cable.GetMastIndex0(), type == RigCable::FishermanStay);
            }
            if (headsail != nullptr) {
                BuildFullForestay(cable, headsail, UpperName(cable), false);
                continue;
            }
        }
        if (type == RigCable::Runner || type == RigCable::CheckStay) {
            std::vector<Point3d> junctions;
            for (size_t j = i + 1; j < enabled.size(); ++j) {
                const RigCable::CableType branch = wire(j).getCableType();
                if (branch != RigCable::Deflector && branch != RigCable::RunnerLower)
                    break;
                if (branch == RigCable::Deflector)
                    junctions.push_back(GeomUtil::ToMeters(wire(j).getEndPoint1()));
            }
            const Point3d P0 = GeomUtil::ToMeters(cable.getEndPoint0());
            const Point3d P1 = GeomUtil::ToMeters(cable.getEndPoint1());
            std::vector<Point3d> polyline = {P1};
            if (P0.z <= P1.z) {
                std::sort(junctions.begin(), junctions.end(), [](const Point3d& a, const Point3d& b) { return a.x > b.x; });
                for (const Point3d& q : junctions)
                    if (P0.x < q.x && q.x < P1.x)
                        polyline.push_back(q);
            } else {
                std::sort(junctions.begin(), junctions.end(), Point3d::CompareZAscending);
                for (const Point3d& q : junctions)
                    if (P1.z < q.z && q.z < P0.z)
                        polyline.push_back(q);
            }
            polyline.push_back(P0);
            AddCablePolyline(cable, polyline, UpperName(cable));
            continue;
        }
        BuildStraightCable(cable);
    }
    ApplyShroudLongitudinalOffset();
}

bool CBeamAnalysisBuilder::BuildStraightCable(RigCable& cable)
{
    const Point3d P0 = GeomUtil::ToMeters(cable.getEndPoint0());
    const Point3d P1 = GeomUtil::ToMeters(cable.getEndPoint1());
    // A boom end hangs only on the boom of its own mast; without that boom (a model
    // without sails has none) the wire is left out, as the rig means it to be.
    auto boomMissing = [&](const Point3d& p, RigCable::Attachment attachment, int mast) {
        int k = 0;
        return attachment == RigCable::Boom && !(FindClosestBoomNodeAtP(p, k) > 0 && k == mast);
    };
    if (boomMissing(P0, cable.GetAttachment0(), cable.GetMastIndex0()) ||
        boomMissing(P1, cable.GetAttachment1(), cable.GetMastIndex1()))
        return false;
    const size_t nodeCount = nodes.getNodes().size();
    int E0 = -1;
    int E1 = -1;
    const bool tied0 = AddCableNode(P0, E0, cable.GetAttachment0(), false);
    const bool tied1 = AddCableNode(P1, E1, cable.GetAttachment1(), false);
    Point3d at0;
    Point3d at1;
    // An end that found nothing to hang on leaves the wire out, and says so: no element
    // may name a node that is not there.
    if (!nodes.GetNodePosition(E0, at0) || !nodes.GetNodePosition(E1, at1)) {
        RemoveNodesFrom(nodeCount);
        RecordBuildError(UnattachedLine(cable));
        return false;
    }
    if (!(tied0 || tied1) || E0 == E1)
        return true;
    const CableProperties& props = cable.getCableProperties();
    BeamElem e(props, E0, E1);
    const bool rising = Rising(at0, at1);
    const double lower = props.GetLowerAttachWeight().value;
    const double upper = props.GetUpperAttachWeight().value;
    e.SetNode0Weight(rising ? lower : upper);
    e.SetNode1Weight(rising ? upper : lower);
    cable.setIndex(elements.addElement(e));
    return true;
}

void CBeamAnalysisBuilder::RemoveNodesFrom(size_t nodeCount)
{
    const std::vector<Node>& list = nodes.getNodes();
    if (list.size() <= nodeCount)
        return;
    std::set<int> gone;
    for (size_t i = nodeCount; i < list.size(); ++i)
        gone.insert(list[i].getNodeID());
    std::vector<int> links;
    for (const auto& [id, e] : elements.getElements())
        if (gone.count(e.node0Id) != 0 || gone.count(e.node1Id) != 0)
            links.push_back(id);
    for (int id : links)
        elements.removeElement(id);
    for (int id : gone)
        nodes.removeNode(id);
    InvalidatePositionIndex();
}

void CBeamAnalysisBuilder::ApplyShroudLongitudinalOffset()
{
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        MastCore* owner = StrutOwner(m);
        if (owner == nullptr)
            continue;
        // The diagonal pair just above the top spreaders: the cap shrouds' lower ends.
        const int n = static_cast<int>(owner->GetSpreaders().size());
        const RigCable* port = rigCables.FindRigCable(RigCable::Diagonal, n, RigCable::Port, m);
        const RigCable* starboard = rigCables.FindRigCable(RigCable::Diagonal, n, RigCable::Starboard, m);
        Node a;
        Node b;
        if (port == nullptr || starboard == nullptr || !FindNodeAt(GeomUtil::ToMeters(port->getEndPoint1()), a) ||
            !FindNodeAt(GeomUtil::ToMeters(starboard->getEndPoint1()), b))
            continue;
        const Point3d shift(md.GetShroudLongitudinalOffset(), 0.0, 0.0);
        a.setPosition(a.getPosition() + shift);
        nodes.SetNode(a);
        // Both ends may be one node: read it again after the first move.
        nodes.getNode(b.getNodeID(), b);
        b.setPosition(b.getPosition() + shift);
        nodes.SetNode(b);
        InvalidatePositionIndex();
    }
}

bool CBeamAnalysisBuilder::AddCableNode(const Point3d& p, int& nodeId, int attachment, bool newNode)
{
    switch (attachment) {
    case RigCable::Hull: {
        // A deck end is a support, not a tie.
        const Node* existing = NodeAt(p);
        if (existing != nullptr && existing->getIsSupported()) {
            nodeId = existing->getNodeID();
        } else {
            nodeId = nodes.addNode(p, true);
        }
        return false;
    }
    case RigCable::Mast:
        nodeId = AddMastAttachment(p, newNode, false);
        return nodeId != -1;
    case RigCable::Spreader:
    case RigCable::Crane: {
        const Node* existing = NodeAt(p);
        if (existing == nullptr)
            return false;
        nodeId = existing->getNodeID();
        return true;
    }
    case RigCable::Gaff:
        nodeId = AddGaffAttachment(p);
        return nodeId != -1;
    case RigCable::Junction:
        if (const Node* existing = NodeAt(p)) {
            nodeId = existing->getNodeID();
        } else {
            nodeId = nodes.addNode(p, false);
        }
        return true;
    case RigCable::Boom: {
        int k = 0;
        const int boomNode = FindClosestBoomNodeAtP(p, k);
        if (boomNode < 0 || rig == nullptr) {
            nodeId = -1;
            return false;
        }
        nodeId = nodes.addNode(p, false);
        const double h = GeomUtil::ToMeters(rig->GetBoomSection(k).y) / 2.0;
        elements.emplaceElement(BeamElem::Boom, h, h, boomNode, nodeId, k, 0);
        return true;
    }
    default:
        return false;
    }
}

void CBeamAnalysisBuilder::AddCablePolyline(RigCable& cable, const std::vector<Point3d>& points, const char* keyName)
{
    if (points.size() < 2)
        return;
    int firstKind = cable.GetAttachment1();
    int lastKind = cable.GetAttachment0();
    if (cable.GetAttachment0() == RigCable::Hull) {
        firstKind = RigCable::Hull;
        lastKind = cable.GetAttachment1();
    }
    if ((firstKind == RigCable::Mast || firstKind == RigCable::Crane) && lastKind == RigCable::Junction &&
        points.back().z > points.front().z) {
        firstKind = cable.GetAttachment0();
        lastKind = cable.GetAttachment1();
    }

    const size_t nodeCount = nodes.getNodes().size();
    std::vector<int> ids(points.size(), -1);
    AddCableNode(points.front(), ids.front(), firstKind, false);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        ids[i] = nodes.addNode(points[i], false);
    }
    AddCableNode(points.back(), ids.back(), lastKind, false);
    Point3d first;
    Point3d last;
    // An end that found nothing to hang on leaves the wire out: no element may name a
    // node that is not there.
    if (!nodes.GetNodePosition(ids.front(), first) || !nodes.GetNodePosition(ids.back(), last)) {
        RemoveNodesFrom(nodeCount);
        RecordBuildError(UnattachedLine(cable));
        return;
    }
    const bool rising = Rising(first, last);

    CableProperties& props = cable.getCableProperties();
    // The sum only reads the points; its interface predates const.
    const double total = GeomUtil::SumLength(const_cast<Point3d*>(points.data()), static_cast<int>(points.size()));
    const double lower = props.GetLowerAttachWeight().value;
    const double upper = props.GetUpperAttachWeight().value;
    std::vector<int> elementIds;
    elementIds.reserve(ids.size() - 1);
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        BeamElem e(props, ids[i], ids[i + 1]);
        // A tuning length is shared out by length; a tuning load holds on every piece.
        if (!props.TuningUseLoad())
            e.preload = props.GetTuningLength().value * GetElementLength(e) / total;
        if (i == 0)
            e.SetNode0Weight(rising ? lower : upper);
        if (i + 2 == ids.size())
            e.SetNode1Weight(rising ? upper : lower);
        elementIds.push_back(elements.addElement(e));
    }
    if (keyName != nullptr)
        cable.SetBeamDataID(cableMap.AddRigCableEntry(std::move(ids), std::move(elementIds)));
    std::vector<Point3i> polyline;
    polyline.reserve(points.size());
    for (const Point3d& p : points)
        polyline.push_back(GeomUtil::FromMeters(p));
    cable.SetPolyline(polyline);
}
