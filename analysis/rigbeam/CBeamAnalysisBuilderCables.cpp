// The builder's wires: a wire end's node by what it is attached to, and a wire laid
// through a polyline of nodes.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "geometry/GeomUtil.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

bool CBeamAnalysisBuilder::AddCableNode(const Point3d& p, int& nodeId, int attachment, bool newNode)
{
    Node existing;
    switch (attachment) {
    case RigCable::Hull: {
        // A deck end is a support, not a tie.
        if (FindNodeAt(p, existing) && existing.getIsSupported()) {
            nodeId = existing.getNodeID();
        } else {
            Node n(p, true);
            nodeId = nodes.addNode(n);
        }
        return false;
    }
    case RigCable::Mast:
        nodeId = AddMastAttachment(p, newNode, false);
        return nodeId != -1;
    case RigCable::Spreader:
    case RigCable::Crane:
        if (!FindNodeAt(p, existing))
            return false;
        nodeId = existing.getNodeID();
        return true;
    case RigCable::Gaff:
        nodeId = AddGaffAttachment(p);
        return nodeId != -1;
    case RigCable::Junction:
        if (FindNodeAt(p, existing)) {
            nodeId = existing.getNodeID();
        } else {
            Node n(p, false);
            nodeId = nodes.addNode(n);
        }
        return true;
    case RigCable::Boom: {
        int k = 0;
        const int boomNode = FindClosestBoomNodeAtP(p, k);
        if (boomNode < 0 || rig == nullptr) {
            nodeId = -1;
            return false;
        }
        Node n(p, false);
        nodeId = nodes.addNode(n);
        const double h = GeomUtil::ToMeters(rig->GetBoomSection(k).y) / 2.0;
        BeamElem link(BeamElem::Boom, h, h, boomNode, nodeId, k, 0);
        elements.addElement(link);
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

    std::vector<int> ids(points.size(), -1);
    AddCableNode(points.front(), ids.front(), firstKind, false);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Node n(points[i], false);
        ids[i] = nodes.addNode(n);
    }
    AddCableNode(points.back(), ids.back(), lastKind, false);
    Node first;
    Node last;
    // An end that found nothing to hang on leaves the wire out: no element may name a
    // node that is not there.
    if (!nodes.getNode(ids.front(), first) || !nodes.getNode(ids.back(), last)) {
        for (size_t i = 1; i + 1 < points.size(); ++i)
            nodes.removeNode(ids[i]);
        return;
    }
    const Point3d a = first.getPosition();
    const Point3d b = last.getPosition();
    bool rising = true;
    if (a.z != b.z)
        rising = b.z > a.z;
    else if (a.x != b.x)
        rising = b.x > a.x;
    else if (a.y != b.y)
        rising = b.y > a.y;

    CableProperties& props = cable.getCableProperties();
    std::vector<Point3d> chain(points);
    const double total = GeomUtil::SumLength(chain.data(), static_cast<int>(chain.size()));
    const double lower = props.GetLowerAttachWeight().value;
    const double upper = props.GetUpperAttachWeight().value;
    std::vector<int> elementIds;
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
        cable.SetBeamDataID(cableMap.AddRigCableEntry(ids, elementIds));
    std::vector<Point3i> polyline;
    polyline.reserve(points.size());
    for (const Point3d& p : points)
        polyline.push_back(GeomUtil::FromMeters(p));
    cable.SetPolyline(polyline);
    rigCables.SetRigCable(cable);
}
