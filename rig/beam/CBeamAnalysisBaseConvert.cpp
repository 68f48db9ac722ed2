// An older beam model turned into the current one: settings, nodes and elements under
// new ids, the main mast's key names, the rig's cables with the older properties and
// element links, and the main mast's panels. Older indices that lie outside the older
// lists are skipped rather than followed.
#include "rig/beam/CBeamAnalysisBase.h"

#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisModule.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The sign is tested before the cast, since a negative int cast to size_t becomes a huge value.
// With three entries, 0 to 2 pass while -1 and 3 fail; an empty list passes nothing.
template <class List>
bool InList(const List& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

// The converted ids of the older indices, those outside the list left out.
template <class Indices>
std::vector<int> Converted(const Indices& older, const std::vector<int>& ids)
{
    // The result keeps the order and the repeats of the older list but can be shorter than it:
    // with ids {10, 11, 12}, the older {2, -1, 0} gives {12, 10}.
    std::vector<int> out;
    for (int i : older)
        if (InList(ids, i))
            out.push_back(ids[static_cast<size_t>(i)]);
    return out;
}

// Only the four section values are copied, so whatever else the target panel holds stays as it
// was. ConvertPanels depends on this when it writes older sections over the rig's default panels.
void TakeSection(MastPanel& to, const CBeamAnalysisModule::MastPanel& from)
{
    to.material = from.material;
    to.wallThickness.value = from.wallThickness;
    to.areaMoments.value = from.inertias;
    to.area.value = from.area;
}

} // namespace

// The order of the steps matters. Nodes come before elements, because elements are rewired through
// nodeIds, and both id lists must be complete before key names and cables are translated. The
// settings and the rig must be in place before ConvertPanels, which reads maxDisp, maxDispPos and
// rig from this object.
void CBeamAnalysisBase::ConvertOldBeamAnalysis(CBeamAnalysisModule& old, CRigData* newRig)
{
    usePreBend = old.m_usePreBend;
    numSteps = old.m_steps;
    numIters = old.m_iterations;
    maxDisp = old.m_maxDisp;
    maxDispPos = old.m_maxDispPos;
    backstayChainPlatePos = old.m_backstayChainPlatePos;
    forestayAppliedLoad = old.m_forestayAppliedLoad;
    backstayAppliedLoad = old.m_backstayAppliedLoad;
    spreaderAppliedLoad = old.m_spreaderAppliedLoad;
    heel = old.m_heel;
    cableInertiaFactor = old.m_cableInertiaFactor;
    baseTuning = old.m_baseTuning;
    includeSailForces = old.m_includeSailForces;
    includeWeightForces = old.m_includeWeightForces;
    includeExternalForces = old.m_includeExternalForces;
    totalMastSailForce = old.m_totalMastSailForce;
    totalWeight = old.m_totalWeight;
    centerOfMass = old.m_centerOfMass;
    sheetLoad = old.m_sheetLoad;
    vangLoad = old.m_vangLoad;
    outhaulLoad = old.m_outhaulLoad;
    // The views of the displaced shape test this flag and draw nothing when the older model had no
    // result nodes.
    hasResults = !old.m_resultNodes.empty();

    std::vector<int> nodeIds;
    for (size_t i = 0; i < old.m_nodes.size(); ++i) {
        const CBeamAnalysisModule::MastNode& o = old.m_nodes[i];
        Node n;
        n.setPosition(o.position);
        n.setMoment(o.moment);
        n.setIsSupported(o.supported);
        // Results pair with nodes by position in the two lists. A node past the end of the result
        // list is added without a rotation, final position or final load being set.
        if (i < old.m_resultNodes.size()) {
            const CBeamAnalysisModule::MastNode& r = old.m_resultNodes[i];
            n.setTheta(r.rotation);
            n.setFinalPos(r.position);
            n.setFinalLoad(r.load);
        }
        // One id is pushed for every older node, so nodeIds[i] is the new id of older node i.
        // Skipping a node here would shift all later lookups.
        nodeIds.push_back(nodes.addNode(n));
    }
    std::vector<int> elementIds;
    for (const BeamElem& o : old.m_elements) {
        BeamElem e = o;
        // A negative index turns into the largest size_t, so at() throws std::out_of_range for it
        // just as for one past the end. Both ends must resolve before the element is added.
        e.node0Id = nodeIds.at(static_cast<size_t>(o.node0Id < 0 ? -1 : o.node0Id));
        e.node1Id = nodeIds.at(static_cast<size_t>(o.node1Id < 0 ? -1 : o.node1Id));
        elementIds.push_back(elements.addElement(e));
    }
    rig = newRig;
    ConvertKeyIDs(old, nodeIds, elementIds);
    // Without a rig there are no cables to link and the step is left out; ConvertPanels still runs
    // and handles the null rig itself.
    if (rig)
        ConvertCableProperties(old, rig->rigCables(false, nullptr), elementIds);
    ConvertPanels(old);
}

void CBeamAnalysisBase::ConvertKeyIDs(const CBeamAnalysisModule& old, const std::vector<int>& nodeIds,
                                      const std::vector<int>& elementIds)
{
    // One empty id list is enough to leave out all the key names, even those that need only nodes.
    if (nodeIds.empty() || elementIds.empty())
        return;
    const std::pair<int, const char*> keys[] = {
        {old.m_collarNode, "COLLAR"},     {old.m_boomNode, "BOOM"},         {old.m_mastBaseNode, "MAST_BASE"},
        {old.m_mastTopNode, "MAST_TOP"}, {old.m_shroudTopNode, "SHROUD_TOP"}, {old.m_luffEndNode, "LUFF_END"},
    };
    for (const auto& [index, name] : keys)
        if (InList(nodeIds, index))
            nodes.AddKeyNodeID(name, nodeIds[static_cast<size_t>(index)]);
    // The node list alone decides whether the pair of polylines is set. The element polyline goes
    // in under the same name even if it comes out empty.
    if (!old.m_mastNodes.empty()) {
        nodes.SetKeyNodePolyline("MAST", Converted(old.m_mastNodes, nodeIds));
        elements.SetKeyElemPolyline("MAST", Converted(old.m_mastElements, elementIds));
    }
    if (!old.m_forestayNodes.empty()) {
        nodes.SetKeyNodePolyline("FORESTAY", Converted(old.m_forestayNodes, nodeIds));
        elements.SetKeyElemPolyline("FORESTAY", Converted(old.m_forestayElements, elementIds));
    }
}

void CBeamAnalysisBase::ConvertCableProperties(CBeamAnalysisModule& old, const RigCables& cables,
                                               const std::vector<int>& elementIds)
{
    // The copy has to come before the property calls below, since assigning rigCables later would
    // replace whatever they had written there.
    rigCables = cables;
    cablesTube = kCablesTubeUnknown;
    auto withElement = [&](const CableProperties& p, RigCable::CableType type, int index,
                           RigCable::CablePosition position, int olderElement) {
        SetCableProperties(p, elementIds.at(static_cast<size_t>(olderElement < 0 ? -1 : olderElement)), type, index,
                           position);
    };
    // The -1 stands in for an element id when a cable has properties but no element to link to.
    auto without = [&](const CableProperties& p, RigCable::CableType type, int index, RigCable::CablePosition position) {
        SetCableProperties(p, -1, type, index, position);
    };

    // A forestay of one element links by that element's new id.
    if (old.m_forestayElements.size() == 1 && InList(elementIds, old.m_forestayElements.front()))
        withElement(old.m_stays[CBeamAnalysisModule::Forestay], RigCable::ForeStay, 0, RigCable::PositionUnspecified,
                    old.m_forestayElements.front());
    else
        without(old.m_stays[CBeamAnalysisModule::Forestay], RigCable::ForeStay, 0, RigCable::PositionUnspecified);

    if (old.m_backstayElement >= 0)
        withElement(old.m_stays[CBeamAnalysisModule::Backstay], RigCable::BackStay, 0, RigCable::PositionUnspecified,
                    old.m_backstayElement);
    else
        without(old.m_stays[CBeamAnalysisModule::Backstay], RigCable::BackStay, 0, RigCable::PositionUnspecified);

    for (int i = 0; i < old.GetNumShrouds(); ++i) {
        ShroudCables& level = old.m_shrouds[static_cast<size_t>(i)];
        const CableProperties diagonal = *level.GetCableProperties(ShroudCables::Diagonal);
        const CableProperties vertical = *level.GetCableProperties(ShroudCables::Vertical);
        // Windward elements become port cables and leeward ones starboard. Where the level has a
        // record, a negative element index means that no call is made for that cable.
        if (InList(old.m_shroudElems, i) && !elementIds.empty()) {
            const CBeamAnalysisModule::ShroudElems& r = old.m_shroudElems[static_cast<size_t>(i)];
            if (r.verticalWindward >= 0)
                withElement(vertical, RigCable::Straight, i, RigCable::Port, r.verticalWindward);
            if (r.verticalLeeward >= 0)
                withElement(vertical, RigCable::Straight, i, RigCable::Starboard, r.verticalLeeward);
            if (r.diagonalWindward >= 0)
                withElement(diagonal, RigCable::Diagonal, i, RigCable::Port, r.diagonalWindward);
            if (r.diagonalLeeward >= 0)
                withElement(diagonal, RigCable::Diagonal, i, RigCable::Starboard, r.diagonalLeeward);
        } else {
            // With no record for the level, or no elements at all, both sides still get their
            // vertical and diagonal properties, four calls in all, but no element link.
            for (RigCable::CablePosition side : {RigCable::Port, RigCable::Starboard}) {
                without(vertical, RigCable::Straight, i, side);
                without(diagonal, RigCable::Diagonal, i, side);
            }
        }
    }

    int innerStays = 0;
    // Stays and their records pair by position, so the shorter list sets how many can be
    // converted.
    const size_t extras = std::min(old.m_extraStays.size(), old.m_extraStayData.size());
    for (size_t i = 0; i < extras; ++i) {
        const CBeamAnalysisModule::ExtraStayData& record = old.m_extraStayData[i];
        // The lower-case copy lets the two whole-name tests ignore case, while the InnerStay test
        // searches the untouched name and does depend on case.
        CString lower = record.name;
        lower.MakeLower();
        RigCable::CableType type = RigCable::Unspecified;
        int index = 0;
        if (lower == "runner") {
            type = RigCable::Runner;
        } else if (lower == "checkstay") {
            type = RigCable::CheckStay;
        } else if (record.name.Find("InnerStay") >= 0) {
            // Numbered by the order they come in, not by their names.
            type = RigCable::InnerStay;
            // The names "InnerStay3", "runner", "InnerStay1" in that order give inner stay 0, a
            // runner with index 0, and inner stay 1.
            index = innerStays++;
        } else {
            continue;
        }
        if (record.flag && !record.elements.empty() && !elementIds.empty())
            withElement(old.m_extraStays[i], type, index, RigCable::PositionUnspecified, record.elements.front());
        else
            without(old.m_extraStays[i], type, index, RigCable::PositionUnspecified);
    }
}

void CBeamAnalysisBase::ConvertPanels(CBeamAnalysisModule& old)
{
    // With no rig the data is default-constructed and the panel list is empty, so the older mast
    // panels are not carried over, while the crane, step and collar settings below still are.
    CBeamAnalysisMastData data = rig ? CBeamAnalysisMastData(rig, 0) : CBeamAnalysisMastData();
    std::vector<MastPanel> panels = rig ? data.GetDefaultPanels(rig) : std::vector<MastPanel>();
    if (!panels.empty()) {
        size_t shift = 0;
        // A collar at node 1 or above gives the first panel the bury section and moves the older
        // mast panels up one place. With four new panels, older panel 0 then goes to 1, 2 goes to
        // 3, and 3 also goes to 3.
        if (old.m_collarNode >= 1) {
            TakeSection(panels.front(), old.m_buryPanel);
            shift = 1;
        }
        // Surplus older panels all land on the last, the last of them prevailing.
        for (size_t i = 0; i < old.m_mastPanels.size(); ++i)
            TakeSection(panels[std::min(i + shift, panels.size() - 1)], old.m_mastPanels[i]);
    }
    MastPanel crane;
    TakeSection(crane, old.m_cranePanel);
    for (MastPanel& p : data.GetSpreaderPanels())
        TakeSection(p, old.m_spreaderPanel);
    // Diamond panels take the same older section as the spreaders.
    for (MastPanel& p : data.GetDiamondPanels())
        TakeSection(p, old.m_spreaderPanel);
    data.SetPanelSectionMode(old.m_useCustomElemArea ? CBeamAnalysisMastData::SectionValues
                                                     : CBeamAnalysisMastData::MaterialAndWall);
    data.SetMastPanels(std::move(panels));
    data.SetCranePanel(crane);
    data.SetMastStepConstraints(old.m_mastStepConstraints);
    data.SetDispFoot(old.m_dispFoot);
    data.SetDispJack(old.m_dispJack);
    data.SetDispCollar(old.m_dispCollar);
    data.SetMaxDisp(maxDisp);
    data.SetMaxDispPos(maxDispPos);
    // The entry is appended, so any already in mastData stay in front of it. It is moved from here
    // and must not be used afterwards.
    mastData.push_back(std::move(data));
    SetElementMaterialProperties();
}
