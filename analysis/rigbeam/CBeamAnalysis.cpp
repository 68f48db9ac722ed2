// The older model's analysis class: construction, sail analyses and the rebuild of its
// load flags.
#include "analysis/rigbeam/CBeamAnalysis.h"

#include "analysis/struct/StructAnalysisFEM.h"
#include "platform/MessageSink.h"
#include "rig/CRigData.h"

CBeamAnalysis::CBeamAnalysis() = default;

CBeamAnalysis::CBeamAnalysis(StructAnalysisFEM* mainsail, StructAnalysisFEM* headsail, CRigData* rig)
    : m_mainsail(mainsail), m_headsail(headsail)
{
    m_rig = rig;
}

CBeamAnalysis::CBeamAnalysis(const CBeamAnalysis& other)
    : CBeamAnalysisModule(other), m_mainsail(other.m_mainsail), m_headsail(other.m_headsail)
{
}

CBeamAnalysis::~CBeamAnalysis() = default;

void CBeamAnalysis::SetProjectData(StructAnalysisFEM* mainsail, StructAnalysisFEM* headsail, CRigData* rig)
{
    m_rig = rig;
    m_mainsail = mainsail;
    m_headsail = headsail;
}

bool CBeamAnalysis::GetHasSailForces() const
{
    return (m_mainsail && m_mainsail->hasResults()) || (m_headsail && m_headsail->hasResults());
}

bool CBeamAnalysis::HoldsStoredModel() const
{
    return !m_nodes.empty() || !m_resultNodes.empty() || !m_elements.empty();
}

bool CBeamAnalysis::HasRigKeyNodes() const
{
    for (int n : {m_boomNode, m_reservedNode0, m_mastTopNode, m_forestayNode, m_shroudHeadNode0, m_shroudHeadNode1,
                  m_forestayBaseNode, m_reservedNode1, m_vangBoomNode, m_vangMastNode, m_sheetDeckNode,
                  m_sheetBoomNode, m_shroudTopNode, m_luffEndNode})
        if (n >= 0 && static_cast<size_t>(n) < m_nodes.size())
            return true;
    return false;
}

void CBeamAnalysis::ResetModel()
{
    m_elements.clear();
    m_nodes.clear();
    // The displaced nodes were the old model's answer; none of them belongs to the new one.
    m_resultNodes.clear();
    m_shroudElems.clear();
    m_forestayNodes.clear();
    m_mastNodes.clear();
    m_forestayElements.clear();
    m_mastElements.clear();
    m_extraStayData.clear();
    m_diamonds.clear();
    for (int* n : {&m_boomNode, &m_reservedNode0, &m_mastTopNode, &m_forestayNode, &m_shroudHeadNode0,
                   &m_shroudHeadNode1, &m_mastBaseNode, &m_forestayBaseNode, &m_reservedNode1, &m_vangBoomNode,
                   &m_vangMastNode, &m_sheetDeckNode, &m_sheetBoomNode, &m_shroudTopNode, &m_luffEndNode})
        *n = -1;
    m_backstayElement = -1;
}

void CBeamAnalysis::BuildElems(bool boom, bool checkShrouds, bool sailForces, bool heel, bool, bool forestay,
                               bool, bool weightForces, double)
{
    if (!m_rig)
        return;
    // A model laid out from a rig is laid out again from the rig as it stands now; one
    // that holds loaded data with no key node the rig places has nothing to rebuild it
    // from, and emptying it would lose it.
    if (HoldsStoredModel() && !HasRigKeyNodes()) {
        MessageBoxA(nullptr,
                    "This rig model holds stored nodes, elements or results without the key nodes a rig places, so it "
                    "cannot be rebuilt from the rig; it was kept as it is.",
                    "Rig Analysis", MB_OK | MB_ICONERROR);
        return;
    }
    const ActiveMast before = m_rig->GetActiveMast();
    m_rig->SetActiveMast(m_usePreBend ? MAST_PRE_BEND : MAST_MAX_BEND);

    m_includeSailForces = sailForces;
    m_includeWeightForces = weightForces;
    m_includeExternalForces =
        m_boomAppliedLoad.norm() > 0.0 || m_mastTopAppliedLoad.norm() > 0.0 || m_diagonalAppliedLoad.norm() > 0.0;

    // The check shows its own warnings; the build goes on whatever it finds.
    CheckRigValid(boom, checkShrouds, forestay);
    ResetModel();

    // The vang-and-sheet, shroud, forestay and extra-stay steps start from the mast's key
    // nodes, which the reset has just cleared and nothing derives again: they would add
    // nothing, so only the boom step, which says so itself, is run.
    if (boom)
        BoomStep();
    apply_mast_properties();
    if (heel)
        apply_heel();
    MastForceStep();
    m_rig->SetActiveMast(before);
}

void CBeamAnalysis::BoomStep()
{
    auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < m_nodes.size(); };
    if (!m_includeSailForces || !m_mainsail || !m_mainsail->hasResults() || !valid(m_boomNode) ||
        !valid(m_mastBaseNode) || !valid(m_mastTopNode))
        return;
    Point3d gooseneck;
    GetCableLoads(m_sheetLoad, m_vangLoad, gooseneck, m_outhaulLoad);
    m_nodes[static_cast<size_t>(m_boomNode)].load += gooseneck;
    if (m_vangBoomNode > 0 && valid(m_vangBoomNode))
        m_nodes[static_cast<size_t>(m_vangBoomNode)].load += m_vangLoad;
}

void CBeamAnalysis::MastForceStep()
{
    auto add = [&](int i, const Point3d& load) {
        if (i >= 0 && static_cast<size_t>(i) < m_nodes.size())
            m_nodes[static_cast<size_t>(i)].load += load;
    };
    add(m_mastTopNode, m_mastTopAppliedLoad);
    add(m_shroudTopNode, m_diagonalAppliedLoad);
    add(m_boomNode, get_boom_end_applied_load());
}
