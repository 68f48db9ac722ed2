// Rig beam models built by hand for the rig plots of the analysis scene: a one-mast
// rig (base, spreader, top, a shroud and a backstay to the hull) and a two-mast rig,
// with loads, supports, mast step settings, a tuned cable and, when asked, results
// written straight into the nodes and elements (no solver runs).
#pragma once

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "rig/CableProperties.h"
#include "rig/RigCable.h"
#include "rig/beam/CBeamAnalysisMastData.h"

#include <memory>
#include <vector>

namespace rigbeamscene {

// A model whose centre of mass the tests may set.
class HandRig : public CBeamAnalysisNew {
public:
    using CBeamAnalysisNew::centerOfMass;

    int AddNode(Point3d p, bool supported)
    {
        Node n(p, supported);
        return getNodes().addNode(n);
    }
    int AddElement(BeamElem::Type type, double sectionLong, double sectionTran, int a, int b, int mast = 0)
    {
        BeamElem e(type, sectionLong, sectionTran, a, b, type == BeamElem::Cable ? -1 : mast, 0);
        return getElements().addElement(e);
    }
    Node* NodeById(int id)
    {
        for (Node& n : getNodes().getNodes())
            if (n.getNodeID() == id)
                return &n;
        return nullptr;
    }
    BeamElem& Element(int id) { return getElements().getElements().at(id); }
};

// Ids of the one-mast rig's parts.
struct OneMastIds {
    int base, mid, top, plate, tip, bow;
    int lowerMast, upperMast, spreader, shroud, backstay, forestay;
};

// The one-mast rig: a 10 m mast with a spreader at 5 m, the shroud from its tip to a
// chain plate at (1.5, 0, 0), a backstay from the top to (-2, 0, 0) and a forestay to the
// bow at (3, 0, 0). A sail load of 100 N at mid height, 50 N of weight at the top, a drag
// load too small to draw. Mast step held fore and aft and sideways, the foot moved 10 mm,
// the jack pushing 500 N, the collar (at mid height) held with no displacement. The
// backstay is a rig cable tuned by -12 mm.
inline std::unique_ptr<HandRig> OneMastRig(OneMastIds* ids = nullptr)
{
    auto rig = std::make_unique<HandRig>();
    OneMastIds k{};
    k.base = rig->AddNode(Point3d(0, 0, 0), true);
    k.mid = rig->AddNode(Point3d(0, 0, 5), false);
    k.top = rig->AddNode(Point3d(0, 0, 10), false);
    k.plate = rig->AddNode(Point3d(1.5, 0, 0), true);
    k.tip = rig->AddNode(Point3d(0.7, 0, 5), false);
    k.bow = rig->AddNode(Point3d(3, 0, 0), true);
    const int stern = rig->AddNode(Point3d(-2, 0, 0), true);
    k.lowerMast = rig->AddElement(BeamElem::MastSegment, 0.2, 0.12, k.base, k.mid);
    k.upperMast = rig->AddElement(BeamElem::MastSegment, 0.2, 0.12, k.mid, k.top);
    k.spreader = rig->AddElement(BeamElem::Spreader, 0.05, 0.02, k.mid, k.tip);
    k.shroud = rig->AddElement(BeamElem::Cable, 0.006, 0.006, k.tip, k.plate);
    k.backstay = rig->AddElement(BeamElem::Cable, 0.006, 0.006, k.top, stern);
    k.forestay = rig->AddElement(BeamElem::Cable, 0.006, 0.006, k.top, k.bow);
    Nodes& nodes = rig->getNodes();
    nodes.AddKeyNodeID("MAST_BASE", k.base);
    nodes.AddKeyNodeID("MAST_TOP", k.top);
    nodes.AddKeyNodeID("COLLAR", k.mid);
    rig->getElements().SetKeyElemPolyline("MAST", {k.lowerMast, k.upperMast});
    rig->NodeById(k.mid)->SetSailLoad(Point3d(100, 0, 0));
    rig->NodeById(k.top)->SetWeightLoad(Point3d(0, 0, -50));
    rig->NodeById(k.tip)->SetDragLoad(Point3d(0.001, 0, 0));

    CBeamAnalysisMastData data;
    data.SetMastIndex(0);
    data.SetMastStepConstraints(Point3i(0, 1, 1));
    data.SetDispFoot(0.01);
    data.SetDispJack(500.0);
    data.SetJackIsForce(true);
    data.SetUseCollarConstraint(true);
    data.SetDispCollar(0.0);
    rig->AddMastData(data);

    RigCable backstay(Point3i(-200000, 0, 0), Point3i(0, 0, 1000000), RigCable::BackStay, RigCable::Hull,
                      RigCable::Mast);
    backstay.setIndex(k.backstay);
    CableProperties props;
    props.SetDiameter(0.006);
    props.SetTuningLength(-0.012);
    backstay.setCableProperties(props);
    rig->getRigCables().addCable(backstay);
    if (ids)
        *ids = k;
    return rig;
}

// The same rig solved by hand: every node moved by (0.01 z, 0, -0.001 z) and turned by
// 0.1 z mrad about y, the shroud and backstay in tension (2000 N, 1500 N) and the
// forestay in compression (-300 N).
inline std::unique_ptr<HandRig> SolvedOneMastRig(OneMastIds* ids = nullptr)
{
    OneMastIds k{};
    auto rig = OneMastRig(&k);
    for (Node& n : rig->getNodes().getNodes()) {
        const Point3d p = n.getPosition();
        n.setFinalPos(p + Point3d(0.01 * p.z, 0, -0.001 * p.z));
        n.setTheta(Point3d(0, 1e-4 * p.z, 0));
    }
    rig->Element(k.shroud).axialForce = 2000.0;
    rig->Element(k.backstay).axialForce = 1500.0;
    rig->Element(k.forestay).axialForce = -300.0;
    rig->centerOfMass = Point3d(0.1, 0, 4);
    rig->ForceDraw();
    if (ids)
        *ids = k;
    return rig;
}

} // namespace rigbeamscene
