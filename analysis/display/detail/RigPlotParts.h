// What the rig beam analysis's plots share: nodes found by id once per drawing, the
// section an element is drawn with, and the labels of the mast step's settings.
#pragma once

#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "rig/beam/BeamElem.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/Node.h"

#include <string>
#include <unordered_map>

namespace rigplot {

// The style colour of every rig plot line list; the lists carry their own vertex colours.
inline const colourRef kWhite(1.0f, 1.0f, 1.0f);

// The deformed rig's colours, which its drawing and its key share: a cable with a
// buckled end, a slack cable (one the solve leaves pushing), the deformed rig material
// of a buckled spar, and the translucent material of the chain-plate loads.
inline const colourRef kBuckledCable(1.0f, 0.24f, 0.6f);
inline const colourRef kSlackCable(1.0f, 0.0f, 0.0f);
inline const colourRef kBuckledSpar(1.0f, 0.24f, 0.58f);
inline const colourRef kChainPlateLoad = [] {
    colourRef c(0.1f, 0.7f, 0.2f);
    c.SetAlpha(0.7f);
    return c;
}();

// The model's nodes by id, looked up once: a drawing walks every element.
class BeamLookup {
public:
    explicit BeamLookup(CBeamAnalysisBase& beam)
    {
        for (const Node& n : beam.getNodes().getNodes())
            m_nodes.emplace(n.getNodeID(), &n);
    }
    // Null for an id the model does not hold.
    const Node* Find(int id) const
    {
        const auto it = m_nodes.find(id);
        return it == m_nodes.end() ? nullptr : it->second;
    }
    // The element's two nodes; false, the outputs untouched, when either is missing.
    bool Nodes(const BeamElem& e, const Node*& first, const Node*& second) const
    {
        const Node* a = Find(e.node0Id);
        const Node* b = Find(e.node1Id);
        if (!a || !b)
            return false;
        first = a;
        second = b;
        return true;
    }
    // The undeformed positions of the element's nodes; false when either is missing.
    bool Ends(const BeamElem& e, Point3d& first, Point3d& second) const
    {
        const Node* a = nullptr;
        const Node* b = nullptr;
        if (!Nodes(e, a, b))
            return false;
        first = a->getPosition();
        second = b->getPosition();
        return true;
    }

private:
    std::unordered_map<int, const Node*> m_nodes;
};

// The long and the transverse size a spar is drawn with: a spreader's section lies
// across its own length, so its two sizes trade places.
struct Section {
    double length;
    double width;
};

inline Section SectionOf(const BeamElem& e)
{
    return e.IsSpreaderSection() ? Section{e.sectionTran, e.sectionLong} : Section{e.sectionLong, e.sectionTran};
}

// A step, jack or collar setting: newtons when it is a force, else metres shown in mm.
inline std::string StepLabel(double v, bool isForce)
{
    CString s;
    if (isForce)
        s.Format("%.4gN", v);
    else
        s.Format("%.1fmm", v * 1000.0);
    return s.GetString();
}

} // namespace rigplot
