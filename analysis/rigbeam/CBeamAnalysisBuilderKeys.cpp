// The builder's key mast nodes, the heel of its loads and the turn of the whole model.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "geometry/GeomUtil.h"
#include "rig/CRigData.h"

// Gives names to nodes that exist already, so BuildMast calls it after adding the mast's polyline.
// A mast without nodes gets no names.
void CBeamAnalysisBuilder::AssignKeyNodeIndices(int m)
{
    if (rig == nullptr)
        return;
    const CString polyline = GetMastNodeName(m);
    const std::vector<int> mastIds = nodes.GetKeyNodePolyline(polyline);
    if (mastIds.empty())
        return;
    CBeamAnalysisMastData* md = FindMastData(m);
    const double base = GeomUtil::ToMeters(rig->GetMastBase(m));
    auto pos = [&](double h) { return MastHeightAt(m, h); };
    auto lookup = [&](double z) { return MastNodeAtZ(m, z); };
    // The mast's first node is its base: no other key name may fall on it.
    auto assign = [&](const CString& name, double z) {
        // A negative id means no mast node at that height; the name is then left unassigned.
        const int id = lookup(z);
        if (id >= 0 && id != mastIds.front())
            nodes.AddKeyNodeID(name, id);
    };

    if (md != nullptr) {
        // The forces are edited in a copy, which SetExtForces must put back. A force with no node
        // at its height goes back unchanged.
        std::vector<ExtForcePnt> forces = md->GetExtForces();
        for (ExtForcePnt& f : forces) {
            Node n;
            const int id = lookup(f.height);
            if (id >= 0 && nodes.getNode(id, n)) {
                f.attached = true;
                f.nodeId = id;
                f.nodePosition = n.getPosition();
            }
        }
        md->SetExtForces(forces);
    }
    nodes.AddKeyNodeID(GetNodeNameMastTop(m), mastIds.back());
    nodes.AddKeyNodeID(GetNodeNameMastBase(m), mastIds.front());
    // The load's height is measured from the mast base: 5 m on a base at 1.2 m is looked up at 6.2
    // m. A zero load or height gets no name.
    if (md != nullptr && md->GetMastCustomAppliedLoadHeight() > 0.0 && md->GetMastCustomAppliedLoad().norm() > 0.0)
        assign(GetNodeNameMastCustom(m), md->GetMastCustomAppliedLoadHeight() + base);
    if (rig->GetMastCollarHeight(m) > 0.0)
        assign(GetNodeNameMastCollar(m), pos(rig->GetMastCollarHeight(m)));
    if (rig->GetBoomHeight(m) > 0)
        assign(GetNodeNameMastBoom(m), pos(rig->GetBoomHeight(m)));
    if (rig->GetShroudHeight(m) > 0)
        assign(GetNodeNameMastShroudTop(m), pos(rig->GetShroudHeight(m)));
    // The spinnaker's points are named on the first mast alone.
    if (m == 0) {
        if (rig->GetSpinHoist() > 0)
            assign(GetNodeNameMastSpinHoist(m), pos(rig->GetSpinHoist()));
        if (rig->GetSpinPoleHeight() > 0)
            assign(GetNodeNameMastSpinPole(m), pos(rig->GetSpinPoleHeight()));
    }
    // The vang point is absolute already: no base is added.
    const double vangZ = GeomUtil::ToMeters(rig->GetVangPos(m).z);
    if (vangZ > 0.0)
        assign(GetNodeNameMastVang(m), vangZ);
    // The mainsail's own head height wins. Otherwise boom height plus P is used: 1500 and 12000
    // model units give 13500, which pos() turns into a z.
    double luffEnd = 0.0;
    if (MainsailHeadHeight(m, luffEnd))
        assign(GetNodeNameMastLuffEnd(m), luffEnd);
    else if (rig->GetBoomHeight(m) + rig->GetMaxP(m) > 0)
        assign(GetNodeNameMastLuffEnd(m), pos(rig->GetBoomHeight(m) + rig->GetMaxP(m)));
}

void CBeamAnalysisBuilder::ApplyHeel()
{
    // Written as a negation so that a heel that is not a number is turned away too, along with
    // zero and negative ones.
    if (!(heel > 0.0))
        return;
    // Loads are vectors: they turn with the model but do not move with the centre.
    for (Node& n : nodes.getNodes()) {
        n.SetWeightLoad(n.GetWeightLoad().rotateX(heel));
        n.SetExternalLoad(n.GetExternalLoad().rotateX(heel));
        n.SetDragLoad(n.GetDragLoad().rotateX(heel));
    }
}

// Positions turn about the centre, while loads turn in direction only, as moving a vector's origin
// means nothing.
void CBeamAnalysisBuilder::RotateYAbout(double angle, const Point3d& centre)
{
    for (Node& n : nodes.getNodes()) {
        n.setPosition(n.getPosition().rotateYabout(centre, angle));
        n.setFinalPos(n.getFinalPos().rotateYabout(centre, angle));
        n.SetSailLoad(n.GetSailLoad().rotateY(angle));
        n.SetWeightLoad(n.GetWeightLoad().rotateY(angle));
        n.SetExternalLoad(n.GetExternalLoad().rotateY(angle));
        n.setFinalLoad(n.getFinalLoad().rotateY(angle));
    }
    // The nodes have moved, so an index built on their old positions would give wrong lookups.
    InvalidatePositionIndex();
}
